// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class CashReportService;

// The details pane of one cash entry, with edit, delete, the party's ledger and the photos.
class CashEntryDetails : public QWidget
{
    Q_OBJECT

public:
    explicit CashEntryDetails(QWidget *parent = nullptr);

    void setService(CashReportService *service);

private:
    void rebuild();

    QPointer<CashReportService> m_service;
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class HomeClassService;

// The business statement's pane: the "Account Statement" of the report's rows and its Download bar.
class PdfBusinessReport : public QWidget
{
    Q_OBJECT

public:
    explicit PdfBusinessReport(QWidget *parent = nullptr);
    void setService(HomeClassService *service);

private:
    QPointer<HomeClassService> m_service;
};

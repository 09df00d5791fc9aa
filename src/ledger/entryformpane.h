// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class HomeClassService;

// The entry form pane, drawn from the section's service.
class EntryFormPane : public QWidget
{
    Q_OBJECT

public:
    explicit EntryFormPane(QWidget *parent = nullptr);

    void setService(HomeClassService *service);

private:
    QPointer<HomeClassService> m_service;
};

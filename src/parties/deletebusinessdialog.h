// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <deletebynamedialog.h>

#include <commonmodel.h>

#include <QPointer>

class HomeClassService;

// The confirmation of a listed business's deletion: its name typed exactly.
class DeleteBusinessDialog : public DeleteByNameDialog
{
    Q_OBJECT

public:
    DeleteBusinessDialog(QWidget *window, HomeClassService *service, CommonModel business);
    static DeleteBusinessDialog *open(QWidget *window, HomeClassService *service,
                                      CommonModel business);

    // The Delete button: the service compares, the dialog closes on a match.
    void confirm() override;

private:
    QPointer<HomeClassService> m_service;
    CommonModel m_business;
};

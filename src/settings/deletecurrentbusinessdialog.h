// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <deletebynamedialog.h>

#include <QPointer>

class MoreService;

// "Delete Business" over the More section: deletes the current business
// once its name is typed exactly, and closes as the deletion starts.
class DeleteCurrentBusinessDialog : public DeleteByNameDialog
{
    Q_OBJECT

public:
    DeleteCurrentBusinessDialog(QWidget *window, MoreService *service, const QString &name);
    static DeleteCurrentBusinessDialog *open(QWidget *window, MoreService *service,
                                             const QString &name);

    void confirm() override;
    // The screen that follows the deletion of the last business.
    static void openAddBusiness();

private:
    QPointer<MoreService> m_service;
};

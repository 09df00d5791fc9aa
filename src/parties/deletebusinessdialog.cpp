// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "deletebusinessdialog.h"

#include <homeclassservice.h>

#include <QLineEdit>

// Confirms the deletion of a business by having its name typed. open() shows the dialog, and
// confirm() passes the typed text to the service and closes only on a true answer. The base class
// reads business.name before the move into m_business, because bases are initialised first.
DeleteBusinessDialog::DeleteBusinessDialog(QWidget *window, HomeClassService *service,
                                           CommonModel business)
    : DeleteByNameDialog(window, business.name, Look())
    , m_service(service)
    , m_business(std::move(business))
{
}

DeleteBusinessDialog *DeleteBusinessDialog::open(QWidget *window, HomeClassService *service,
                                                 CommonModel business)
{
    auto *dialog = new DeleteBusinessDialog(window, service, std::move(business));
    // The dialog deletes itself on closing, so callers must not keep the returned pointer beyond
    // that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showFocused();
    return dialog;
}

void DeleteBusinessDialog::confirm()
{
    if (!m_service)
        return;
    // A typed name that differs keeps the dialog and its text.
    if (m_service->confirmBusinessDelete(m_business, field()->text()))
        accept();
}

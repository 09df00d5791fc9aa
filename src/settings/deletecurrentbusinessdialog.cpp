// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "deletecurrentbusinessdialog.h"

#include "moreservice.h"

#include <addbusiness.h>
#include <homeclassservice.h>

#include <navigator.h>
#include <parentclass.h>
#include <providertree.h>

#include <QLineEdit>

namespace {

// Fits the shared delete-by-name dialog to the current business. Edits of the field go to the
// service as they happen, and confirm() then passes name() to the service, whose answer decides
// whether the dialog closes. openAddBusiness() is static and needs no open dialog: it replaces the
// navigator's top page by the page for adding a business.
DeleteByNameDialog::Look look()
{
    DeleteByNameDialog::Look look;
    look.pictureSize = 60;
    look.titleSize = ParentClass::changeSize(16);
    look.lineSize = ParentClass::changeSize(15);
    look.buttonSize = ParentClass::changeSize(16);
    look.centredLines = true;
    return look;
}

} // namespace

void DeleteCurrentBusinessDialog::openAddBusiness()
{
    Navigator *navigator = GlobalKey::navigatorKey();
    if (!navigator)
        return;
    // Made only after the navigator check, as a page without a parent would otherwise be left with
    // no owner.
    auto *page = new AddBusiness;
    page->setService(ProviderTree::of<HomeClassService>());
    navigator->pushReplacement(page);
}

DeleteCurrentBusinessDialog::DeleteCurrentBusinessDialog(QWidget *window, MoreService *service,
                                                         const QString &name)
    : DeleteByNameDialog(window, name, look())
    , m_service(service)
{
    // confirm() passes name() and not the field's text, so this connection is how the dialog tells
    // the service what was typed.
    connect(field(), &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_service)
            m_service->setTypedBusinessName(text);
    });
}

DeleteCurrentBusinessDialog *DeleteCurrentBusinessDialog::open(QWidget *window,
                                                               MoreService *service,
                                                               const QString &name)
{
    // The dialog deletes itself on closing, so a caller must not use the returned pointer after
    // that.
    auto *dialog = new DeleteCurrentBusinessDialog(window, service, name);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showFocused();
    return dialog;
}

void DeleteCurrentBusinessDialog::confirm()
{
    if (!m_service)
        return;
    // A wrong name keeps the dialog and the typed text; a match closes it
    // while the deletion runs on.
    if (m_service->confirmBusinessDelete(name()))
        accept();
}

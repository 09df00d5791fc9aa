// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "accessdenieddialog.h"

#include "kitkeys.h"
#include "kitstyle.h"

#include <parentclass.h>
#include <s.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Shows a fixed-width card with a title, a wrapped message and an OK button whose click accepts
// the dialog. The constructor only builds the content; open() creates the dialog, ties its
// lifetime to its closing, shows it over the window and returns it.
AccessDeniedDialog::AccessDeniedDialog(QWidget *window)
    : OverlayDialog(window)
{
    setObjectName(QStringLiteral("accessDeniedDialog"));
    // The local name hides the card() method even inside its own initialiser, so the this-> is
    // required for this to compile.
    QFrame *card = this->card();
    card->setFixedWidth(400);
    KitStyle::card(card, 20);

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 24, 24, 12);
    layout->setSpacing(12);

    auto *title = new QLabel(QStringLiteral("Access Denied"), card);
    title->setObjectName(QStringLiteral("accessDeniedTitle"));
    KitStyle::caption(title, KitStyle::Caption::Body, ParentClass::changeSize(16), QFont::Bold);
    layout->addWidget(title);

    auto *text = new QLabel(QStringLiteral("Contact to the account admin for access"), card);
    text->setObjectName(QStringLiteral("accessDeniedText"));
    text->setWordWrap(true);
    KitStyle::caption(text, KitStyle::Caption::Body, ParentClass::changeSize(14));
    layout->addWidget(text);

    auto *ok = new QPushButton(S::of().ok(), card);
    ok->setObjectName(QStringLiteral("accessDeniedOk"));
    KitKeys::setDefaultButton(this, ok);
    KitStyle::textButton(ok, ParentClass::changeSize(16), QFont::Normal);
    connect(ok, &QPushButton::clicked, this, &OverlayDialog::accept);
    auto *actions = new QHBoxLayout();
    // The stretch takes the spare width, which pushes OK to the trailing end of the row.
    actions->addStretch();
    actions->addWidget(ok);
    layout->addLayout(actions);
}

AccessDeniedDialog *AccessDeniedDialog::open(QWidget *window)
{
    auto *dialog = new AccessDeniedDialog(window);
    // Qt deletes the dialog once it has closed, so the pointer returned below must not be used
    // after that; a caller that keeps it can hold it in a QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showOver();
    return dialog;
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "deleteentrydialog.h"

#include <commonhelper.h>
#include <kitkeys.h>
#include <kitstyle.h>

#include <s.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Asks whether to delete an entry and runs the caller's function on OK. The constructor builds the
// card and takes over the function; Cancel rejects without calling it. open() is the short way in:
// it creates the dialog, makes it delete itself on closing and shows it.
DeleteEntryDialog::DeleteEntryDialog(QWidget *window, std::function<void()> onOk)
    : OverlayDialog(window)
{
    setObjectName(QStringLiteral("deleteEntryDialog"));
    QFrame *card = this->card();
    KitStyle::card(card, 12);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 20, 16, 8);
    layout->setSpacing(18);
    auto *title = new QLabel(S::of().delete_entry(), card);
    KitStyle::caption(title, KitStyle::Caption::Title, 18, QFont::Bold);
    layout->addWidget(title);

    auto *cancel = new QPushButton(S::of().cancel().toUpper(), card);
    cancel->setObjectName(QStringLiteral("deleteEntryCancel"));
    KitStyle::textButton(cancel);
    auto *ok = new QPushButton(S::of().ok().toUpper(), card);
    ok->setObjectName(QStringLiteral("deleteEntryOk"));
    KitStyle::textButton(ok);
    KitKeys::setDefaultButton(this, ok);
    connect(cancel, &QPushButton::clicked, this, &DeleteEntryDialog::reject);
    // The dialog is gone before the delete starts its database work.
    connect(ok, &QPushButton::clicked, this, [this, onOk = std::move(onOk)] {
        accept();
        // An empty std::function throws when called, so a caller without an action simply gets the
        // dialog closed.
        if (onOk)
            onOk();
    });
    auto *actions = new QHBoxLayout();
    actions->addStretch();
    actions->addWidget(cancel);
    actions->addWidget(ok);
    layout->addLayout(actions);
}

// The dialog owns itself once opened, so the returned pointer is good only until it closes; a
// caller that keeps it longer needs a QPointer.
DeleteEntryDialog *DeleteEntryDialog::open(QWidget *window, std::function<void()> onOk)
{
    auto *dialog = new DeleteEntryDialog(window, std::move(onOk));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showOver();
    return dialog;
}

QRect DeleteEntryDialog::cardGeometry() const
{
    // At most 360 wide, with 20 free on each side in a narrow window: a width of 300 gives 260.
    const int cardWidth = qMin(360, width() - 40);
    const int height = card()->sizeHint().height();
    return QRect((width() - cardWidth) / 2, (this->height() - height) / 2, cardWidth, height);
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "closeconfirmdialog.h"

#include "windowmanager.h"

#include <kitstyle.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the closing question on the overlay's card and wires its two answers: "No" rejects the
// overlay, "Yes" accepts it and then ends the process with code 0. open() is the way in for
// callers: it creates the dialog, has it delete itself on closing and shows it over the given
// window.
CloseConfirmDialog::CloseConfirmDialog(QWidget *window)
    : OverlayDialog(window)
{
    setObjectName(QStringLiteral("closeConfirmDialog"));
    QFrame *card = this->card();
    card->setFixedWidth(420);
    KitStyle::card(card, 16);

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 24, 16, 12);
    layout->setSpacing(18);

    auto *title = new QLabel(QStringLiteral("Are you sure you want to close this window?"), card);
    title->setObjectName(QStringLiteral("closeConfirmTitle"));
    title->setWordWrap(true);
    KitStyle::caption(title, KitStyle::Caption::Title, 16);
    layout->addWidget(title);

    auto button = [card](const QString &text, const QString &name) {
        auto *b = new QPushButton(text, card);
        b->setObjectName(name);
        KitStyle::textButton(b);
        return b;
    };
    QPushButton *no = button(QStringLiteral("No"), QStringLiteral("closeNo"));
    QPushButton *yes = button(QStringLiteral("Yes"), QStringLiteral("closeYes"));
    connect(no, &QPushButton::clicked, this, &OverlayDialog::reject);
    connect(yes, &QPushButton::clicked, this, [this] {
        accept();
        WindowManager::endProcess(0);
    });
    // Made without a parent: addLayout() below takes ownership. The stretch in front pushes both
    // buttons to the trailing edge.
    auto *actions = new QHBoxLayout();
    actions->addStretch();
    actions->addWidget(no);
    actions->addWidget(yes);
    layout->addLayout(actions);
}

CloseConfirmDialog *CloseConfirmDialog::open(QWidget *window)
{
    auto *dialog = new CloseConfirmDialog(window);
    // The caller does not own the returned pointer, which is good only until the dialog closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showOver();
    return dialog;
}

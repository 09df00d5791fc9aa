// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "calldialog.h"

#include "moreservice.h"

#include <kitkeys.h>
#include <kitstyle.h>

#include <hostsettings.h>
#include <parentclass.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

// Asks for confirmation before starting a call: a card with the question, the number and two
// buttons is laid over a window. open() creates the dialog, shows it and returns at once; Cancel
// then rejects it, while Yes accepts it and calls the service. The service is held through a
// QPointer, so if it is destroyed while the dialog is open, Yes only closes the dialog.
CallDialog::CallDialog(QWidget *window, MoreService *service)
    : OverlayDialog(window)
    , m_service(service)
{
    setObjectName(QStringLiteral("callDialog"));
    QFrame *card = this->card();
    card->setFixedWidth(400);
    KitStyle::card(card, 16);

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 24, 16, 12);
    layout->setSpacing(14);
    auto *title = new QLabel(QStringLiteral("Do you want to call Tolvarane helpline"), card);
    title->setObjectName(QStringLiteral("callDialogTitle"));
    title->setWordWrap(true);
    KitStyle::caption(title, KitStyle::Caption::Title, ParentClass::changeSize(17), QFont::Bold);
    layout->addWidget(title);
    auto *number = new QLabel(HostSettings::helplineText(), card);
    number->setObjectName(QStringLiteral("callDialogNumber"));
    number->setWordWrap(true);
    KitStyle::caption(number, KitStyle::Caption::Body, ParentClass::changeSize(15));
    layout->addWidget(number);

    auto *cancel = new QPushButton(QStringLiteral("Cancel"), card);
    cancel->setObjectName(QStringLiteral("callCancel"));
    KitStyle::textButton(cancel);
    auto *yes = new QPushButton(QStringLiteral("Yes"), card);
    yes->setObjectName(QStringLiteral("callYes"));
    KitStyle::textButton(yes);
    KitKeys::setDefaultButton(this, yes);
    connect(cancel, &QPushButton::clicked, this, &OverlayDialog::reject);
    connect(yes, &QPushButton::clicked, this, [this] {
        // The dialog is gone before the desktop takes the call.
        const QPointer<MoreService> service = m_service;
        // Accepting can end this dialog, so the service was copied to a local first and no member
        // is read after this line.
        accept();
        if (service)
            service->call(); // not awaited
    });
    auto *actions = new QHBoxLayout();
    actions->addStretch();
    actions->addWidget(cancel);
    actions->addWidget(yes);
    layout->addLayout(actions);
}

CallDialog *CallDialog::open(QWidget *context, MoreService *service)
{
    // The overlay gets the top-level window of the context, not the widget itself; a null context
    // gives a null window.
    auto *dialog = new CallDialog(context ? context->window() : nullptr, service);
    // The returned pointer holds only until the dialog closes, so a caller that keeps it should do
    // so in a QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showOver();
    return dialog;
}

// The base handler is not called, and an accepted press does not travel on to the parent widget.
void CallDialog::mousePressEvent(QMouseEvent *event)
{
    // A click beside the card stays in the veil and closes nothing.
    event->accept();
}

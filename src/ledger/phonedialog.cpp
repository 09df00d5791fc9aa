// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "phonedialog.h"

#include "homeclassservice.h"

#include <countrycodechip.h>
#include <kitkeys.h>
#include <kitstyle.h>
#include <s.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Builds the dialog that takes a party's phone number and passes it to the service. Each change of
// the field goes to the service at once, so Save sends only the party's name and relies on the
// service having the text. The service is held through a QPointer and tested before each use, as
// it can be destroyed while the dialog is open. Cancel just rejects and does not take back text
// already passed on.
PhoneDialog::PhoneDialog(QWidget *window, HomeClassService *service, CommonService *country,
                         const QString &partyName)
    : OverlayDialog(window)
    , m_service(service)
    , m_name(partyName)
{
    setObjectName(QStringLiteral("phoneDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFrame *card = this->card();
    KitStyle::card(card, 12);
    card->setMinimumWidth(380);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(18, 18, 18, 10);

    auto *title = new QLabel(S::of().enter_customer_s_phone_number(), card);
    KitStyle::caption(title, KitStyle::Caption::Title, 17, QFont::Bold);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    // Phone numbers read left to right in every language.
    auto *row = new QWidget(card);
    row->setLayoutDirection(Qt::LeftToRight);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 8, 0, 8);
    m_chip = new CountryCodeChip(country, row);
    auto *divider = new QFrame(row);
    divider->setFrameShape(QFrame::VLine);
    KitStyle::rule(divider);
    m_number = new QLineEdit(row);
    m_number->setPlaceholderText(S::of().mobile_number());
    m_number->setMaxLength(12);
    m_number->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    KitStyle::field(m_number);
    rowLayout->addWidget(m_chip);
    rowLayout->addWidget(divider);
    rowLayout->addWidget(m_number, 1);
    layout->addWidget(row);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cancel = new QPushButton(S::of().cancel(), card);
    m_save = new QPushButton(S::of().save(), card);
    KitStyle::textButton(m_cancel);
    KitStyle::textButton(m_save);
    KitKeys::setDefaultButton(this, m_save);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    // textChanged also fires when code sets the text, so a number filled in by a caller reaches
    // the service as a typed one does.
    connect(m_number, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_service)
            m_service->setPhoneNumberText(text);
    });
    connect(m_chip, &QAbstractButton::clicked, this, [this] {
        if (m_service)
            m_service->countryDialog(parentWidget());
    });
    connect(m_cancel, &QAbstractButton::clicked, this, &OverlayDialog::reject);
    connect(m_save, &QAbstractButton::clicked, this, [this] {
        // Service and name are copied to locals because accept() closes a dialog that deletes
        // itself on close; nothing after it may touch a member.
        QPointer<HomeClassService> service = m_service;
        const QString name = m_name;
        accept();
        if (service)
            service->savePhone(name);
    });
    // Focus waits for the event loop, after the constructor has returned. With the field as
    // context, the call is dropped if the field is gone by then.
    QTimer::singleShot(0, m_number, [number = m_number] { number->setFocus(); });
}

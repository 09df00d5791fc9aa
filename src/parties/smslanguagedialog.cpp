// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "smslanguagedialog.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <kitbutton.h>
#include <kitstyle.h>

#include <homeclassservice.h>
#include <parentclass.h>

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

// Offers two language buttons under a heading and outlines the one matching the service's stored
// language, read once here. A tap passes that button's code to saveNotifications and closes the
// dialog, which then deletes itself. With a null or since destroyed service the tap only closes.
SmsLanguageDialog::SmsLanguageDialog(QWidget *window, HomeClassService *service)
    : OverlayDialog(window)
{
    setObjectName(QStringLiteral("smsLanguageDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFrame *card = this->card();
    KitStyle::card(card, 16);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(14);

    auto *heading = new QLabel(service ? service->profile.smsDialogTitle : QString(), card);
    heading->setObjectName(QStringLiteral("smsLanguageTitle"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    KitStyle::caption(heading, KitStyle::Caption::Title, ParentClass::changeSize(17), QFont::Bold);
    layout->addWidget(heading);

    const QString current = service ? service->profile.smsLanguage : QString();
    const QPointer<HomeClassService> target(service);
    // Captures by reference, so it must not outlive the constructor; the click handler inside
    // copies its values because it runs after these locals are gone.
    const auto choice = [&](const QString &label, const QString &language) {
        auto *button = new KitButton(card);
        button->setText(label);
        button->setFixedHeight(48);
        // The unchosen button gets a border in the card's own fill; a stored code other than the
        // two below outlines neither.
        const QColor border = current == language ? QColor::fromRgba(ColorClass::accent)
                                                  : KitStyle::cardFill();
        button->setDecoration(CommonHelper::languageDecoreType(border));
        button->setTextColor(KitStyle::ink());
        connect(button, &QAbstractButton::clicked, this, [this, target, language] {
            if (target)
                target->saveNotifications(language);
            accept();
        });
        layout->addWidget(button);
        return button;
    };
    m_english = choice(QStringLiteral("English"), QStringLiteral("ENGLISH"));
    m_romanUrdu = choice(QStringLiteral("Roman Urdu"), QStringLiteral("URDU"));
    layout->addStretch();
}

QRect SmsLanguageDialog::cardGeometry() const
{
    // Centred in the window: at 1000 × 700 the card's corner is (350, 225).
    return QRect((width() - 300) / 2, (height() - 250) / 2, 300, 250);
}

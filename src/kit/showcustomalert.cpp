// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "showcustomalert.h"

#include "colorclass.h"
#include "commonhelper.h"
#include "kitkeys.h"
#include "kitstyle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Fills an overlay dialog's card with a title, a rule, wrapped content and one ok button, and
// gives that button to KitKeys as the default. Pressing it accepts the dialog and then runs the
// caller's action, if there is one. cardGeometry sizes and centres the card from the overlay's
// current width and the height its texts need there.
ShowCustomAlert::ShowCustomAlert(QWidget *window, const QString &title, const QString &content,
                                 std::function<void()> okAction)
    : OverlayDialog(window)
{
    setObjectName(QStringLiteral("customAlert"));
    // The width only sets the corner radius, so 600 will do without a window: it gives 12. Below a
    // width of 100 the 2 % would round down to 1 or 0, and the floor of 2 applies.
    const int windowWidth = window ? window->width() : 600;
    QFrame *card = this->card();
    // White with black texts in both themes.
    KitStyle::card(card, qMax(2, windowWidth * 2 / 100), ColorClass::color(ColorClass::white));

    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(24, 20, 24, 8);
    auto *titleLabel = new QLabel(title, card);
    titleLabel->setObjectName(QStringLiteral("customAlertTitle"));
    titleLabel->setFont(CommonHelper::font(18, QFont::Bold));
    KitStyle::tint(titleLabel, ColorClass::color(ColorClass::alertTitle));
    layout->addWidget(titleLabel);
    auto *rule = new QFrame(card);
    rule->setFixedHeight(1);
    KitStyle::rule(rule);
    layout->addWidget(rule);
    auto *contentLabel = new QLabel(content, card);
    contentLabel->setObjectName(QStringLiteral("customAlertContent"));
    contentLabel->setWordWrap(true);
    contentLabel->setFont(CommonHelper::font(14));
    KitStyle::tint(contentLabel, ColorClass::color(ColorClass::black));
    layout->addWidget(contentLabel);

    auto *ok = new QPushButton(QStringLiteral("ok"), card);
    ok->setObjectName(QStringLiteral("customAlertOk"));
    KitKeys::setDefaultButton(this, ok);
    KitStyle::textButton(ok, 14, QFont::Normal, ColorClass::color(ColorClass::black));
    // The dialog is accepted before the action runs, so the action finds the alert already
    // answered. An empty function is allowed and skipped; calling it would throw.
    connect(ok, &QPushButton::clicked, this, [this, okAction = std::move(okAction)] {
        accept();
        if (okAction)
            okAction();
    });
    auto *actions = new QHBoxLayout();
    actions->addStretch();
    actions->addWidget(ok);
    layout->addLayout(actions);
}

QRect ShowCustomAlert::cardGeometry() const
{
    // An overlay 600 wide gives margins of 24 and a card of 552.
    const int margin = width() * 4 / 100;
    const int cardWidth = width() - 2 * margin;
    // The wrapped content makes the height depend on the width, so the layout is asked for this
    // very width. A result of 0 or less means no such height is known, and the size hint stands
    // in.
    const int height = card()->heightForWidth(cardWidth) > 0 ? card()->heightForWidth(cardWidth)
                                                             : card()->sizeHint().height();
    return QRect(margin, (this->height() - height) / 2, cardWidth, height);
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "emptystatepane.h"

#include <kiticons.h>
#include <kitstyle.h>

#include <s.h>

#include <QLabel>
#include <QVBoxLayout>

// Stacks a picture and three lines of guidance in a centred column, all of it built in the
// constructor and owned by the pane. The picture's pixel ratio and the translated third line are
// read once, at construction. Layout spacing is zero, so the explicit 22 pixels after each item
// are the only gaps.
EmptyStatePane::EmptyStatePane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("emptyState"));
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(0);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("emptyStatePicture"));
    picture->setPixmap(KitIcons::cachedSvg(QStringLiteral(":/assets/svg/customer.svg"),
                                           QSize(200, 160), devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    layout->addSpacing(22);
    // The first two lines are the same in every language.
    const QStringList lines = {QStringLiteral("1- Add Customer"),
                               QStringLiteral("2- Add Entries and maintain your account"),
                               S::of().send_payment_reminders_3()};
    for (const QString &line : lines) {
        auto *label = new QLabel(line, this);
        KitStyle::caption(label, KitStyle::Caption::Body, 16);
        // AlignLeading follows the layout direction: the text starts at the left in left-to-right
        // languages and at the right in the others.
        label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        // Wraps rather than holding a narrow list wider than its room.
        label->setWordWrap(true);
        layout->addWidget(label);
        layout->addSpacing(22);
    }
}

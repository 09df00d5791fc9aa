// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "notbuiltpane.h"

#include "commonhelper.h"
#include "decoratedbox.h"
#include "kitstyle.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

// Fills an empty screen with a centred card that holds the section's title and a note below it.
void NotBuiltPane::fill(QWidget *screen, const QString &objectName, const QString &title)
{
    screen->setObjectName(objectName);
    KitStyle::screen(screen);
    // A widget takes one layout only, so the screen must come without one and be filled once.
    auto *layout = new QVBoxLayout(screen);
    layout->setAlignment(Qt::AlignCenter);
    auto *card = new DecoratedBox(CommonHelper::boxDecoration(), screen);
    // The side margins of 32 leave 420 - 64 = 356 pixels for the texts.
    card->setFixedWidth(420);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(8);
    column->addWidget(CommonHelper::CommonTextboldcenter(title, KitStyle::accent(), 20, card));
    QLabel *note = CommonHelper::CommonTextleftCenter(QStringLiteral("This section is not built yet."),
                                                      KitStyle::mutedInk(), 14, card);
    note->setObjectName(QStringLiteral("notBuiltYet"));
    column->addWidget(note);
    layout->addWidget(card);
}

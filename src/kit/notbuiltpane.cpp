// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "notbuiltpane.h"

#include "colorclass.h"
#include "commonhelper.h"
#include "decoratedbox.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

void NotBuiltPane::fill(QWidget *screen, const QString &objectName, const QString &title)
{
    screen->setObjectName(objectName);
    screen->setAttribute(Qt::WA_StyledBackground);
    screen->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; }")
                              .arg(objectName, CommonHelper::isDark() ? QStringLiteral("#151515")
                                                                      : QStringLiteral("#F2F2F2")));
    auto *layout = new QVBoxLayout(screen);
    layout->setAlignment(Qt::AlignCenter);
    auto *card = new DecoratedBox(CommonHelper::boxDecoration(), screen);
    card->setFixedWidth(420);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(8);
    column->addWidget(CommonHelper::CommonTextboldcenter(title, ColorClass::color(ColorClass::accent),
                                                         20, card));
    QLabel *note = CommonHelper::CommonTextleftCenter(QStringLiteral("This section is not built yet."),
                                                      ColorClass::color(ColorClass::greyText), 14, card);
    note->setObjectName(QStringLiteral("notBuiltYet"));
    column->addWidget(note);
    layout->addWidget(card);
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "more.h"

#include "moreservice.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <decoratedbox.h>

#include <QLabel>
#include <QVBoxLayout>

More::More(QWidget *parent)
    : QWidget(parent)
    , m_service(new MoreService(this))
{
    setObjectName(QStringLiteral("more"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#more { background: %1; }")
                      .arg(CommonHelper::isDark() ? QStringLiteral("#151515") : QStringLiteral("#F2F2F2")));
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    auto *card = new DecoratedBox(CommonHelper::boxDecoration(), this);
    card->setFixedWidth(420);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(8);
    column->addWidget(CommonHelper::CommonTextboldcenter(QStringLiteral("More"),
                                                         ColorClass::color(ColorClass::accent), 20, card));
    QLabel *note = CommonHelper::CommonTextleftCenter(QStringLiteral("This section is not built yet."),
                                                      ColorClass::color(ColorClass::greyText), 14, card);
    note->setObjectName(QStringLiteral("notBuiltYet"));
    column->addWidget(note);
    layout->addWidget(card);
}

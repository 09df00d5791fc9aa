// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "searchbox.h"

#include "commonhelper.h"
#include "kiticons.h"
#include "kitstyle.h"

#include <parentclass.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

SearchBox::SearchBox(const QString &fieldName, QWidget *parent)
    : DecoratedBox(CommonHelper::strokeboxDecoration(), parent)
{
    setShowsFocus(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 0, 14, 0);
    layout->setSpacing(8);
    auto *icon = new QLabel(this);
    icon->setPixmap(KitIcons::pixmap(QStringLiteral("search"), KitStyle::iconInk(), 22,
                                     devicePixelRatioF()));
    layout->addWidget(icon);
    m_field = new QLineEdit(this);
    m_field->setObjectName(fieldName);
    KitStyle::field(m_field, ParentClass::changeSize(16));
    layout->addWidget(m_field, 1);
}

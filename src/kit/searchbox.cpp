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
#include <QToolButton>

// Builds search fields in two forms. The constructor makes the object itself the outlined box with
// icon and field; withClear instead assembles a separate box with a clear button and hands back
// its parts. Nothing is connected here, so the caller reacts to the field's text and to the clear
// button.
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
    // The stretch gives the field all the width the icon leaves.
    layout->addWidget(m_field, 1);
}

// The field and the clear button are children of the box and are deleted with it, so the returned
// struct only points at them and must not be used after the box is gone. The parent must not be
// null, as the icon's pixel ratio is read from it.
SearchBox::WithClear SearchBox::withClear(const QString &fieldName, const QString &clearName,
                                          int height, int fontSize, QWidget *parent)
{
    WithClear parts;
    parts.box = CommonHelper::box(CommonHelper::strokeboxDecoration(), parent);
    parts.box->setFixedHeight(height);
    parts.box->setShowsFocus(true);
    auto *layout = new QHBoxLayout(parts.box);
    layout->setContentsMargins(10, 0, 6, 0);
    layout->setSpacing(6);
    auto *icon = new QLabel(parts.box);
    icon->setPixmap(KitIcons::pixmap(QStringLiteral("search"), KitStyle::iconInk(), 20,
                                     parent->devicePixelRatioF()));
    layout->addWidget(icon);
    parts.field = new QLineEdit(parts.box);
    parts.field->setObjectName(fieldName);
    KitStyle::field(parts.field, fontSize);
    layout->addWidget(parts.field, 1);
    parts.clear = new QToolButton(parts.box);
    parts.clear->setObjectName(clearName);
    KitStyle::iconButton(parts.clear);
    parts.clear->setIcon(KitIcons::icon(QStringLiteral("close"), KitStyle::iconInk(), 18));
    layout->addWidget(parts.clear);
    return parts;
}

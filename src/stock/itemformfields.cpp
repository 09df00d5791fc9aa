// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "itemformfields.h"

#include <commonhelper.h>
#include <decoratedbox.h>
#include <kitstyle.h>
#include <s.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

QLineEdit *addField(QVBoxLayout *layout, QWidget *parent, const QString &label,
                    const QString &hint, const QString &name)
{
    QLabel *caption = CommonHelper::CommonTextbold(label, KitStyle::titleInk(), 14, parent);
    caption->setObjectName(name + QStringLiteral("Label"));
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(caption);
    DecoratedBox *box = CommonHelper::outlinedBox(name + QStringLiteral("Box"), parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 12, 0);
    auto *field = new QLineEdit(box);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    KitStyle::field(field, 15);
    row->addWidget(field);
    layout->addWidget(box);
    layout->addSpacing(6);
    return field;
}

} // namespace

ItemFormFields::ItemFormFields(QVBoxLayout *layout, QWidget *parent, const QString &prefix)
    : QObject(parent)
{
    const S &s = S::of();
    name = addField(layout, parent, s.item_name(), s.name(), prefix + QStringLiteral("Name"));
    name->setMaxLength(kMaxName);
    unit = addField(layout, parent, s.unit(), s.unit(), prefix + QStringLiteral("Unit"));
    unit->setReadOnly(true);
    unit->setCursor(Qt::PointingHandCursor);
    unit->installEventFilter(this);
    saleRate = addField(layout, parent, s.rate_sale(), QStringLiteral("0"),
                        prefix + QStringLiteral("SaleRate"));
    purchaseRate = addField(layout, parent, s.rate_purchase(), QStringLiteral("0"),
                            prefix + QStringLiteral("PurchaseRate"));
    for (QLineEdit *rate : {saleRate, purchaseRate}) {
        rate->setMaxLength(kMaxRate);
        rate->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    // Names and numbers are typed left to right in every language.
    for (QLineEdit *field : {name, unit, saleRate, purchaseRate})
        field->setLayoutDirection(Qt::LeftToRight);
}

void ItemFormFields::show(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

bool ItemFormFields::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == unit) {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            emit unitRequested();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                emit unitRequested();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

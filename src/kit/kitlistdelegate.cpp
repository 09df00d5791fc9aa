// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kitlistdelegate.h"

#include "kitstyle.h"

#include <QPainter>
#include <QStyle>
#include <QTextOption>

KitListDelegate::KitListDelegate(int rowHeight, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_rowHeight(rowHeight)
{
}

QSize KitListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Every row alike, so a view with uniform sizes asks once.
    return QSize(qMax(0, option.rect.width()), m_rowHeight);
}

void KitListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    painter->save();
    const QRect row = option.rect;
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(row.adjusted(0, 0, 0, -1), KitStyle::rowHover());
    painter->save();
    paintRow(painter, option, index);
    painter->restore();
    painter->fillRect(QRect(row.left(), row.bottom(), row.width(), 1), KitStyle::rowRule());
    painter->restore();
}

QRect KitListDelegate::place(const QStyleOptionViewItem &option, const QRect &logical)
{
    return QStyle::visualRect(option.direction, option.rect,
                              logical.translated(option.rect.topLeft()));
}

void KitListDelegate::drawText(QPainter *painter, const QStyleOptionViewItem &option,
                               const QRect &logical, Qt::Alignment alignment, const QString &text)
{
    const QRect box = place(option, logical);
    QTextOption layout(QStyle::visualAlignment(option.direction, alignment));
    layout.setTextDirection(option.direction);
    layout.setWrapMode(QTextOption::NoWrap);
    painter->drawText(QRectF(box),
                      painter->fontMetrics().elidedText(text, Qt::ElideRight, box.width()), layout);
}

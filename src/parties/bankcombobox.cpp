// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "bankcombobox.h"

#include <banklogo.h>
#include <biditext.h>
#include <commonhelper.h>
#include <kitstyle.h>
#include <parentclass.h>

#include <QAbstractItemView>
#include <QPainter>
#include <QStyle>

namespace {
// Fills a combo box with bank logos and names and paints its closed state by hand, so that only
// the logo, the name and a focus frame appear. Rows keep the order of the list given to setBanks,
// which lets a caller use a row number as an index into that list.
constexpr int s_logo = 25;
}

BankComboBox::BankComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(QStringLiteral("bankDropDown"));
    setFrame(false);
    setIconSize(QSize(s_logo, s_logo));
    setMaxVisibleItems(10);
    setFont(CommonHelper::font(ParentClass::changeSize(15)));
    setCursor(Qt::PointingHandCursor);
}

void BankComboBox::setBanks(const QList<BankModel> &banks)
{
    // Clearing and refilling changes the current row; the blocker keeps those steps from emitting
    // signals.
    const QSignalBlocker blocker(this);
    clear();
    const qreal ratio = devicePixelRatioF();
    for (const BankModel &bank : banks)
        addItem(QIcon(BankLogo::pixmap(bank.icon, QSize(s_logo, s_logo), ratio)), bank.name);
    KitStyle::list(view());
}

void BankComboBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect().adjusted(4, 0, -4, 0);
    const QRect logo = QStyle::alignedRect(layoutDirection(), Qt::AlignLeading | Qt::AlignVCenter,
                                           QSize(s_logo, s_logo), area);
    itemIcon(currentIndex()).paint(&painter, logo);
    QRect text = area;
    // The name takes the space beside the logo, with a gap of 10. In a widget 200 wide, read left
    // to right, the logo covers 4 to 28 and the text starts at 38.
    if (layoutDirection() == Qt::RightToLeft)
        text.setRight(logo.left() - 10);
    else
        text.setLeft(logo.right() + 10);
    painter.setPen(KitStyle::ink());
    painter.setFont(font());
    BidiText::drawLine(&painter, text,
                       QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading | Qt::AlignVCenter),
                       currentText());
    if (hasFocus())
        KitStyle::paintFocusFrame(&painter, QRectF(rect()).adjusted(1, 1, -1, -1), 8);
}

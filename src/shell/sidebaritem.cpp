// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sidebaritem.h"

#include <colorclass.h>
#include <kitaccessible.h>
#include <commonhelper.h>
#include <kiticons.h>
#include <kitkeys.h>
#include <kitstyle.h>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {
// Both the least height an item asks for and the fixed length of the selection bar.
constexpr int kMinHeight = 80;
constexpr int kBarWidth = 4;
constexpr int kIconSize = 30;
constexpr int kGap = 5;

// Shared by sizeHint and paintEvent, so the height reserved for the label matches the font it is
// drawn in.
QFont labelFont()
{
    return CommonHelper::font(12, QFont::DemiBold);
}

QColor onSidebar()
{
    return ColorClass::color(ColorClass::white);
}
} // namespace

SidebarItem::SidebarItem(const QString &label, const QString &selectedIcon,
                         const QString &unselectedIcon, const QString &hoverIcon, bool selected,
                         std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_selectedIcon(selectedIcon)
    , m_unselectedIcon(unselectedIcon)
    , m_hoverIcon(hoverIcon)
    , m_selected(selected)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("sidebarItem"));
    // An entry of the sidebar's choice: pressed as Space presses it.
    KitAccessible::setChosen(this, selected);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // Includes click focus, which also stops MyApp::releaseFocusOnTap from clearing the focus when
    // an enabled item is clicked.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SidebarItem::setSelected(bool selected)
{
    // Sidebar::setSelectedKey calls this on its whole list; items whose state stays the same skip
    // the repaint.
    if (m_selected == selected)
        return;
    m_selected = selected;
    KitAccessible::setChosen(this, selected);
    update();
}

// Hover wins over selection, so a selected entry under the pointer still shows the hover icon.
QString SidebarItem::currentIcon() const
{
    if (m_hovered)
        return m_hoverIcon;
    return m_selected ? m_selectedIcon : m_unselectedIcon;
}

QSize SidebarItem::sizeHint() const
{
    const QFontMetrics metrics(labelFont());
    // A label 20 high gives 71, raised to 80; only a label higher than 29 makes the item grow.
    const int content = 8 + kIconSize + kGap + metrics.height() + 8;
    return QSize(100, qMax(kMinHeight, content));
}

QSize SidebarItem::minimumSizeHint() const
{
    return sizeHint();
}

void SidebarItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hovered)
        painter.fillRect(rect(), onSidebar());

    QRect content = rect();
    if (m_selected) {
        // Centred when the item is taller than the bar: at height 86 it starts at y 3.
        const QRect bar(0, (height() - kMinHeight) / 2, kBarWidth, kMinHeight);
        painter.fillRect(QStyle::visualRect(layoutDirection(), rect(), bar), onSidebar());
        const QRect rest(kBarWidth, 0, width() - kBarWidth, height());
        // The icon and label centre in what the bar leaves. At width 100 that is 96, so the icon
        // sits at x 37, against 35 when unselected; right to left, bar and remainder swap sides.
        content = QStyle::visualRect(layoutDirection(), rect(), rest);
    }

    const QFont font = labelFont();
    const QFontMetrics metrics(font);
    const int blockHeight = kIconSize + kGap + metrics.height();
    const int top = content.top() + (content.height() - blockHeight) / 2;
    const QRect icon(content.left() + (content.width() - kIconSize) / 2, top, kIconSize, kIconSize);
    painter.drawPixmap(icon, KitIcons::cachedSvg(currentIcon(), icon.size(), devicePixelRatioF()));

    painter.setFont(font);
    painter.setPen(m_hovered ? KitStyle::accent() : onSidebar());
    const QRect text(content.left() + 2, top + kIconSize + kGap, content.width() - 4, metrics.height());
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop, m_label);

    if (hasFocus() && m_keyboardFocus)
        KitStyle::paintFocusFrame(&painter, QRectF(rect()).adjusted(2, 2, -2, -2), 4);
}

void SidebarItem::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void SidebarItem::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

// Acts on release, so dragging off the item before letting go cancels the tap. The callback must
// leave this item alive, because the base handler still runs on it afterwards.
void SidebarItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
    QWidget::mouseReleaseEvent(event);
}

void SidebarItem::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
         || event->key() == Qt::Key_Space)
        && m_onTap) {
        m_onTap();
        // Returning here leaves the key event accepted, so it does not travel on to the parent
        // widget.
        return;
    }
    QWidget::keyPressEvent(event);
}

void SidebarItem::focusInEvent(QFocusEvent *event)
{
    // Remembered here because paintEvent cannot ask how the focus came. The base handler schedules
    // the repaint.
    m_keyboardFocus = KitKeys::byKeyboard(event->reason());
    QWidget::focusInEvent(event);
}

void SidebarItem::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    QWidget::focusOutEvent(event);
}

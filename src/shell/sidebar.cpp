// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sidebar.h"

#include "sidebaritem.h"

#include <kitstyle.h>

#include <QPainter>
#include <QVBoxLayout>

// Hands out one static table that the constructor walks to build the column, so row order is
// screen order. The label is what the user reads and the key is what sectionChosen carries; they
// can differ, as in the first row, whose key is the one HomeScreen starts with.
const QList<Sidebar::Entry> &Sidebar::entries()
{
    static const QList<Entry> list = {
        {"Home", "Tolvarane", ":/assets/svg/pelmobook.svg", ":/assets/svg/pelmobookOrange.svg"},
        {"Cash Book", "Cash Book", ":/assets/svg/cashBook_white.svg", ":/assets/svg/cashBook.svg"},
        {"Bill Book", "Bill Book", ":/assets/svg/ic_bill_book_white.svg",
         ":/assets/svg/ic_bill_book_2.svg"},
        {"Stock Book", "Stock Book", ":/assets/svg/stockbook_white.svg",
         ":/assets/svg/stockbook.svg"},
        {"Staff Book", "Staff Book", ":/assets/svg/ic_staff_book_white.svg",
         ":/assets/svg/ic_staff_book.svg"},
        {"More", "More", ":/assets/svg/moreWhite.svg", ":/assets/svg/moreOrange.svg"},
    };
    return list;
}

Sidebar::Sidebar(const QString &selectedKey, QWidget *parent)
    : QWidget(parent)
    , m_selectedKey(selectedKey)
{
    setObjectName(QStringLiteral("sidebar"));
    setFixedWidth(100);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Keeps the items together at the top; otherwise spare height would be spread between them.
    layout->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    for (const Entry &entry : entries()) {
        const QString key = QLatin1String(entry.key);
        // The unselected icon is the same white drawing; only the bar marks the choice.
        auto *item = new SidebarItem(QLatin1String(entry.label), QLatin1String(entry.icon),
                                     QLatin1String(entry.icon), QLatin1String(entry.hoverIcon),
                                     key == m_selectedKey,
                                     [this, key] { emit sectionChosen(key); }, this);
        item->setProperty("sectionKey", key);
        layout->addWidget(item);
        m_items.append(item);
    }
}

// Moves the mark without emitting sectionChosen. A click only emits, so the mark stays put until
// this is called; a key that no entry has leaves no item marked.
void Sidebar::setSelectedKey(const QString &key)
{
    m_selectedKey = key;
    for (SidebarItem *item : std::as_const(m_items))
        item->setSelected(item->property("sectionKey").toString() == key);
}

void Sidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Items fill their background only under the pointer, so this colour shows behind the rest.
    painter.fillRect(rect(), KitStyle::accent());
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "clickbox.h"

#include "kitaccessible.h"

#include <QKeyEvent>
#include <QMouseEvent>

// Runs the stored action when the left button is released inside the box or when Enter or Space is
// pressed; with no action set, those keys go on to the base class.
ClickBox::ClickBox(const BoxDecoration &decoration, std::function<void()> onClick,
                   QWidget *parent)
    : DecoratedBox(decoration, parent)
    , m_onClick(std::move(onClick))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setShowsFocus(true);
    KitAccessible::install();
}

void ClickBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The release also arrives when the pointer has left the box, so dragging off cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && m_onClick)
        m_onClick();
}

void ClickBox::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from the parent and brings the release here.
    event->accept();
}

void ClickBox::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
         || event->key() == Qt::Key_Space)
        && m_onClick)
        m_onClick();
    else
        DecoratedBox::keyPressEvent(event);
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <searchbox.h>

#include <QColor>
#include <QString>

class DecoratedBox;
class QPainter;
class QRect;
class QStyleOptionViewItem;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

// The pieces the day list and the one-day pane are both made of, and how
// they repaint: the panes rebuild on every notification of their service, so
// a label is touched only when its text or colour did change.
class CashPaneParts
{
public:
    CashPaneParts() = delete;

    static void setText(QLabel *label, const QString &text);
    static void setTint(QLabel *label, const QColor &colour);

    // The light bar over a pane, `height` high.
    static QFrame *bar(const QString &name, int height, QWidget *parent);
    // An accent icon without a frame.
    static QToolButton *iconButton(const QString &name, const QString &icon, QWidget *parent);
    // A page holding the kit's spinner, centred.
    static QWidget *spinnerPage(const QString &spinnerName, QWidget *parent);

    // Dates, times and amounts in a list row: placed like KitListDelegate::drawText
    // (mirrored in a right-to-left row) but always read left to right, so
    // "-250.0" and "20 Mar 24" keep their order.
    static void drawLeftToRight(QPainter *painter, const QStyleOptionViewItem &option,
                                const QRect &logical, Qt::Alignment alignment, const QString &text);

    // An outlined search box: the icon, the field, a clear button after it.
    using SearchBox = ::SearchBox::WithClear;
    static SearchBox searchBox(const QString &fieldName, const QString &clearName, int height,
                               QWidget *parent);
};

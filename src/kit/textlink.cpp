// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "textlink.h"

#include "biditext.h"
#include "commonhelper.h"
#include "kitstyle.h"
#include "panewidth.h"

#include <QPainter>
#include <QStyle>

// A button painted as one line of text with an optional icon before it. The size hints,
// shownText() and paintEvent() share one sum: the frame on both sides, the icon and its gap, then
// the text. A change to that sum has to be made in all of them, or a link at its hinted width
// would start to elide.
TextLink::TextLink(const QString &content, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(content);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    // Narrower than its text when the pane is: the text elides.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

TextLink *TextLink::make(const QString &content, const QString &name, qreal pixelSize,
                         QWidget *parent)
{
    auto *link = new TextLink(content, parent);
    link->setObjectName(name);
    link->setFont(CommonHelper::font(pixelSize, QFont::DemiBold));
    return link;
}

QSize TextLink::sizeHint() const
{
    // A 40 pixel text with a 16 pixel icon asks for 40 + 16 + 6 + 2 * 3 = 68 pixels.
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(text());
    if (!icon().isNull())
        width += iconSize().width() + kGap;
    const int height = qMax(metrics.height(), icon().isNull() ? 0 : iconSize().height());
    return QSize(width + 2 * kFrame, height + 2 * kFrame);
}

QSize TextLink::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + kGap;
    // The smaller of the two, so a text narrower than the ellipsis never gets a minimum above its
    // size hint.
    return {qMin(hint.width(), QFontMetrics(font()).horizontalAdvance(QStringLiteral("…")) + iconWidth + 2 * kFrame),
            hint.height()};
}

QString TextLink::shownText() const
{
    const int iconWidth = icon().isNull() ? 0 : iconSize().width() + kGap;
    const QFontMetrics metrics(font());
    // At the hinted 68 pixels this gives back 68 - 6 - 22 = 40, just the text's advance.
    const int room = width() - 2 * kFrame - iconWidth;
    // The size hint measures by advance; elidedText alone cuts a text that is given exactly that.
    if (metrics.horizontalAdvance(text()) <= room)
        return text();
    return metrics.elidedText(text(), Qt::ElideRight, qMax(0, room));
}

void TextLink::paintEvent(QPaintEvent *)
{
    const QString shown = shownText();
    // Done at paint time, when the width that decides on eliding is the current one.
    PaneWidth::showWholeText(this, text(), shown != text(), &m_ownToolTip);
    QPainter painter(this);
    // The underline goes on a copy, as changing the widget's own font while painting would ask for
    // another update.
    QFont look = font();
    look.setUnderline(underMouse());
    painter.setFont(look);
    painter.setPen(KitStyle::accent());
    QRect area = rect().adjusted(kFrame, 0, -kFrame, 0);
    if (!icon().isNull()) {
        // Worked out left to right and mirrored after: in a 68 pixel link the icon covers 3 to 18,
        // and the text begins at 18 + 1 + 6 = 25. The + 1 is there because QRect::right() is the
        // last pixel inside.
        const QRect iconArea(area.left(), (height() - iconSize().height()) / 2, iconSize().width(),
                             iconSize().height());
        icon().paint(&painter, QStyle::visualRect(layoutDirection(), rect(), iconArea));
        area.setLeft(iconArea.right() + 1 + kGap);
        area = QStyle::visualRect(layoutDirection(), rect(), area);
    }
    // Placed by the layout's direction, read by the text's own.
    BidiText::drawLine(&painter, area,
                       QStyle::visualAlignment(layoutDirection(), Qt::AlignVCenter | Qt::AlignLeading), shown);
    if (hasFocus())
        KitStyle::paintFocusFrame(&painter, QRectF(rect()), 4);
}

void TextLink::enterEvent(QEnterEvent *event)
{
    // The underline is chosen in paintEvent(), so crossing the edge needs a repaint.
    update();
    QAbstractButton::enterEvent(event);
}

void TextLink::leaveEvent(QEvent *event)
{
    update();
    QAbstractButton::leaveEvent(event);
}

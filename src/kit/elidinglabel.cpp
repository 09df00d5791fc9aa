// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "elidinglabel.h"

#include "panewidth.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextOption>

// Keeps a single line of plain text inside the label's width, cutting it with an ellipsis when it
// does not fit. elides() decides whether that applies; wrapped, multi-line, rich or pixmap content
// is left to QLabel. shownText() measures the text against the present font and contents
// rectangle, and painting and the tooltip both use its answer. That answer is not stored, so a
// change of text, mode, size or font runs updateToolTip() again.
ElidingLabel::ElidingLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // Its whole text when there is room, down to the ellipsis when there is not.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

ElidingLabel::ElidingLabel(const QString &text, QWidget *parent)
    : ElidingLabel(parent)
{
    setText(text);
}

void ElidingLabel::setText(const QString &text)
{
    QLabel::setText(text);
    updateToolTip();
}

void ElidingLabel::setElideMode(Qt::TextElideMode mode)
{
    m_mode = mode;
    updateToolTip();
    update();
}

bool ElidingLabel::elides() const
{
    if (wordWrap() || text().isEmpty() || text().contains(u'\n') || !pixmap().isNull())
        return false;
    return textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
}

QString ElidingLabel::shownText() const
{
    if (!elides())
        return text();
    // paintEvent() insets by the margin on both sides, so the same is taken off here: contents 100
    // wide with a margin of 4 leave 92.
    const int width = contentsRect().width() - 2 * margin();
    if (fontMetrics().horizontalAdvance(text()) <= width)
        return text();
    // A label narrower than its two margins gives a negative width, which is raised to 0.
    return fontMetrics().elidedText(text(), m_mode, qMax(0, width));
}

bool ElidingLabel::isElided() const
{
    return shownText() != text();
}

QSize ElidingLabel::minimumSizeHint() const
{
    const QSize hint = QLabel::minimumSizeHint();
    if (!elides())
        return hint;
    const int frame = width() - contentsRect().width();
    // Room for the ellipsis alone: a 10 wide ellipsis, a margin of 2 and a frame of 6 give 10 + 4
    // + 6 = 20.
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2 * margin() + frame, hint.height()};
}

void ElidingLabel::paintEvent(QPaintEvent *event)
{
    if (!elides()) {
        QLabel::paintEvent(event);
        return;
    }
    // Setters inherited from QLabel, such as setMargin(), bypass this class, so the tooltip
    // catches up at the repaint.
    updateToolTip();
    QPainter painter(this);
    drawFrame(&painter); // a style sheet's background and border
    painter.setPen(palette().color(foregroundRole()));
    QTextOption option(QStyle::visualAlignment(layoutDirection(), alignment()));
    // The run's own direction decides where its ellipsis stands.
    option.setTextDirection(text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    painter.drawText(QRectF(contentsRect().adjusted(margin(), margin(), -margin(), -margin())),
                     shownText(), option);
}

void ElidingLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateToolTip();
}

bool ElidingLabel::event(QEvent *event)
{
    // QLabel goes first, so the text is measured with the new font.
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::Polish)
        updateToolTip();
    return handled;
}

void ElidingLabel::updateToolTip()
{
    PaneWidth::showWholeText(this, text(), isElided(), &m_ownToolTip);
}

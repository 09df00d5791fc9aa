// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "kitstyle.h"

#include "kitaccessible.h"
#include "colorclass.h"
#include "commonhelper.h"
#include "fieldfocus.h"
#include "kitbutton.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

namespace {

// The theme is read at the time of the call. A style sheet built from the result keeps those
// colours after a theme change until the styling method is called again.
QColor themed(QRgb light, QRgb dark)
{
    return ColorClass::color(CommonHelper::isDark() ? dark : light);
}

// Keeps the alpha, which plain name() would drop, in the alpha-first order that Qt style sheets
// read: half-transparent black becomes "#80000000".
QString css(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

// In pixels, shared by the buttons' style sheets and paintFocusFrame(), so that both kinds of
// focus frame are equally thick.
constexpr int kFocusWidth = 2;

// A hint too long for its field shows elided (QLineEdit cuts it) and whole
// as the field's tooltip, read again whenever the field paints.
class HintToolTip : public QObject
{
public:
    // The field is the parent, so the filter is freed with it and needs no other owner.
    explicit HintToolTip(QLineEdit *field)
        : QObject(field)
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Cast only a field that still is one: events reach the filter while
        // the field is being destroyed too.
        auto *field = event->type() == QEvent::Paint && watched == parent() ? qobject_cast<QLineEdit *>(watched)
                                                                             : nullptr;
        if (field) {
            const QString hint = field->placeholderText();
            // Room as QLineEdit gives its text: the contents less its 2 px margins.
            const int room = field->contentsRect().marginsRemoved(field->textMargins()).width() - 4
                             - iconsWidth(field);
            // A typed text hides the hint, so the tip goes while there is one. With contents 200
            // px wide, no text margins and one 20 px icon the room is 176 px: a hint of 176 px
            // fits, one of 177 px counts as cut.
            const bool cut = field->text().isEmpty() && field->fontMetrics().horizontalAdvance(hint) > room;
            const QString tip = cut ? hint : QString();
            // A tooltip set by other code differs from the one remembered here and is left alone.
            // The second test keeps an unchanged tip from being set again at each paint.
            if (field->toolTip() == m_tip && tip != m_tip) {
                field->setToolTip(tip);
                m_tip = tip;
            }
        }
        // The base class returns false, so the field still gets its paint event.
        return QObject::eventFilter(watched, event);
    }

private:
    // The actions' icons at either end, which take their room from the text.
    static int iconsWidth(const QLineEdit *field)
    {
        int width = 0;
        // Visibility is asked relative to the field, so that an icon counts even while the window
        // around the field is hidden.
        for (const QWidget *icon : field->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
            if (icon->isVisibleTo(field))
                width += icon->width();
        return width;
    }

    // The tip this filter set last, empty at first; it tells the filter's own tooltip from one set
    // elsewhere.
    QString m_tip;
};

} // namespace

QColor KitStyle::ink()
{
    return themed(ColorClass::black, ColorClass::white);
}

// Shares white with ink() on the dark theme; only the light theme has a colour of its own for
// titles.
QColor KitStyle::titleInk()
{
    return themed(ColorClass::titleInk, ColorClass::white);
}

QColor KitStyle::mutedInk()
{
    return themed(ColorClass::greyText, ColorClass::greyTextDark);
}

QColor KitStyle::accent()
{
    return ColorClass::color(ColorClass::accent);
}

QColor KitStyle::cardFill()
{
    return themed(ColorClass::white, ColorClass::cardDark);
}

QColor KitStyle::sheetFill()
{
    return themed(ColorClass::colorBackground, ColorClass::colorBackgroundDark);
}

QColor KitStyle::surface()
{
    return themed(ColorClass::colorBackground, ColorClass::colorBackgroundDark);
}

// On the dark theme this is the same fill as surface() and sheetFill(); only on the light theme
// does a page stand out from them, in white.
QColor KitStyle::pageFill()
{
    return themed(ColorClass::white, ColorClass::colorBackgroundDark);
}

QColor KitStyle::iconInk()
{
    return ColorClass::color(ColorClass::appbarInk);
}

// Takes the same black as ink() on the light theme, but has its own shade on the dark one.
QColor KitStyle::rowInk()
{
    return themed(ColorClass::black, ColorClass::rowInkDark);
}

QColor KitStyle::rowHover()
{
    return themed(ColorClass::rowHover, ColorClass::rowHoverDark);
}

QColor KitStyle::rowRule()
{
    return ColorClass::color(ColorClass::rowRule);
}

QColor KitStyle::stroke()
{
    return ColorClass::color(ColorClass::stroke);
}

QColor KitStyle::hover()
{
    return themed(ColorClass::accentWash, ColorClass::appbarDark);
}

QColor KitStyle::veil()
{
    return ColorClass::color(ColorClass::veil);
}

QColor KitStyle::heavyVeil()
{
    return ColorClass::color(ColorClass::heavyVeil);
}

QColor KitStyle::focus()
{
    // The theme's highlight: the accent, a brighter orange on the dark theme.
    return QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

// The object name is written into the sheet, so it must be set before this call: after a later
// renaming the rule no longer matches. The card's earlier style sheet is replaced.
void KitStyle::card(QFrame *card, int radius, const QColor &fill)
{
    card->setAttribute(Qt::WA_StyledBackground);
    // By object name, so that the frames inside the card keep their own look.
    if (card->objectName().isEmpty())
        card->setObjectName(QStringLiteral("kitCard"));
    // The arg() with two strings fills %1 and %2 in one pass; the next one fills the lowest marker
    // left, %3.
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: %3px; }")
                            .arg(card->objectName(), css(fill))
                            .arg(radius));
}

void KitStyle::screen(QWidget *screen, const QColor &fill)
{
    // Without this attribute a plain QWidget subclass does not paint the background its style
    // sheet gives it.
    screen->setAttribute(Qt::WA_StyledBackground);
    if (screen->objectName().isEmpty())
        screen->setObjectName(QStringLiteral("kitScreen"));
    screen->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; }")
                              .arg(screen->objectName(), css(fill)));
}

void KitStyle::caption(QLabel *label, Caption role, qreal pixelSize, int weight)
{
    // A negative weight asks for the role's own: bold for a title, normal for the others. Zero and
    // above is passed on as it is.
    const int fallback = role == Caption::Title ? QFont::Bold : QFont::Normal;
    label->setFont(CommonHelper::font(pixelSize, weight < 0 ? fallback : weight));
    switch (role) {
    case Caption::Title:
        tint(label, titleInk());
        break;
    case Caption::Body:
        tint(label, ink());
        break;
    case Caption::Muted:
        tint(label, mutedInk());
        break;
    }
}

// The sheet is compared and replaced as a whole, so a label tinted here cannot keep other style
// rules of its own. A theme change alters the colour's text and so gets through the comparison.
void KitStyle::tint(QLabel *label, const QColor &color)
{
    // Panes tint on every repaint; an unchanged sheet costs a restyle.
    const QString sheet = QStringLiteral("color: %1; background: transparent;").arg(css(color));
    if (label->styleSheet() != sheet)
        label->setStyleSheet(sheet);
}

// The gradient runs from left to right, and the text is white on both themes, so both colours have
// to be dark enough to read it on.
void KitStyle::chip(QLabel *label, const QColor &from, const QColor &to)
{
    label->setStyleSheet(
        QStringLiteral("color: %1; border-radius: 9px; background: "
                       "qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %2, stop:1 %3);")
            .arg(css(QColor::fromRgba(ColorClass::white)), css(from), css(to)));
}

// The size is fixed because the circle depends on it: the corner radius is half the side, 18 for a
// diameter of 36. An odd diameter rounds down, 35 to 17.
void KitStyle::disc(QLabel *label, int diameter, const QColor &fill, const QColor &ink)
{
    label->setFixedSize(diameter, diameter);
    label->setStyleSheet(QStringLiteral("border-radius: %1px; background: %2; color: %3;")
                             .arg(diameter / 2)
                             .arg(css(fill), css(ink)));
}

// QLabel derives from QFrame, so the first rule would frame the labels inside the box too; the
// second takes that border off and gives them the box's colour.
void KitStyle::outline(QFrame *box, const QColor &color, int radius)
{
    box->setStyleSheet(QStringLiteral("QFrame { border: 1px solid %1; border-radius: %2px; }"
                                      "QLabel { border: none; color: %1; }")
                           .arg(css(color))
                           .arg(radius));
}

// The transparent border is there at rest, so that the focus frame does not
// move the text.
void KitStyle::textButton(QPushButton *button, qreal pixelSize, int weight, const QColor &ink)
{
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(CommonHelper::font(pixelSize, weight));
    const QString sheet =
        QStringLiteral("QPushButton { color: %1; border: %4px solid transparent; border-radius: 6px;"
                       " padding: 6px 12px; background: transparent; }"
                       "QPushButton:hover { background: %2; }"
                       "QPushButton:focus { border-color: %3; }")
            .arg(css(ink), css(hover()), css(focus()))
            .arg(kFocusWidth);
    // Spares the restyle when nothing has changed, as in tint(). The colours are part of the text
    // compared, so a call after a theme change does set the new sheet.
    if (button->styleSheet() != sheet)
        button->setStyleSheet(sheet);
}

// KitButton takes its look from a decoration instead of a style sheet. The radius matches the 6 px
// of the QPushButton form; hover and focus colours are not set here.
void KitStyle::textButton(KitButton *button, qreal pixelSize, int weight, const QColor &ink)
{
    button->setFont(CommonHelper::font(pixelSize, weight));
    button->setTextColor(ink);
    BoxDecoration look;
    look.radius = 6;
    button->setDecoration(look);
}

// At rest the border has the colour of the fill. It cannot be seen but holds its 2 px, so the text
// stays in place when the focus recolours it.
void KitStyle::filledButton(QPushButton *button, qreal pixelSize, int radius)
{
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(CommonHelper::font(pixelSize, QFont::Bold));
    // The frame is drawn in the ink colour: an accent frame would not show on
    // the accent fill.
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: %2; border: %5px solid %2;"
                       " border-radius: %4px; padding: 7px 20px; }"
                       "QPushButton:focus { border-color: %3; }")
            .arg(css(ColorClass::color(ColorClass::white)), css(accent()), css(ink()))
            .arg(radius)
            .arg(kFocusWidth));
}

// The rules match QToolButton and its subclasses. Another kind of button gets the cursor, but
// neither the frame nor the hover shade.
void KitStyle::iconButton(QAbstractButton *button)
{
    KitAccessible::install();
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: %3px solid transparent;"
                                         " border-radius: 4px; background: transparent; }"
                                         "QToolButton:hover { background: %2; }"
                                         "QToolButton:focus { border-color: %1; }")
                              .arg(css(focus()), css(rowHover()))
                              .arg(kFocusWidth));
}

void KitStyle::field(QLineEdit *field, qreal pixelSize)
{
    FieldFocus::install();
    // A field may be styled again, for a new theme or size. The property marks it as having its
    // filter, so that repeated calls do not pile up more of them.
    if (!field->property("kitHintToolTip").toBool()) {
        field->setProperty("kitHintToolTip", true);
        new HintToolTip(field);
    }
    field->setFrame(false);
    field->setFont(CommonHelper::font(pixelSize));
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; border: none; }")
                             .arg(css(ink())));
}

// The line is drawn as a background with no frame around it. Its thickness is not set here and
// comes from the caller's size or layout.
void KitStyle::rule(QFrame *line)
{
    line->setFrameShape(QFrame::NoFrame);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(css(stroke())));
}

// Only the vertical bar is styled. Of its 8 px the margins take 2 on each side, which leaves a 4
// px handle that the 2 px radius rounds fully. The minimum height keeps the handle large enough to
// grab in a very long list, and the zero heights remove the arrow buttons.
void KitStyle::list(QAbstractScrollArea *list)
{
    list->setStyleSheet(QStringLiteral(
        "QAbstractScrollArea { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }"
        "QScrollBar::handle:vertical { background: %1; border-radius: 2px; min-height: 40px; }"
        "QScrollBar::handle:vertical:hover { background: %2; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
                            .arg(css(ColorClass::color(ColorClass::scrollHandle)),
                                 css(ColorClass::color(ColorClass::scrollHandleHover))));
}

void KitStyle::paintFocusFrame(QPainter *painter, const QRectF &box, qreal radius)
{
    // Item painting goes on with the same painter, so the pen, brush and render hint changed here
    // are put back at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    // A pen is centred on its path. Moving the path in by half the width, 1 px, keeps the outer
    // ring inside the box, over its first 2 px.
    const qreal half = kFocusWidth / 2.0;
    // Two rings, so that the frame shows on the accent fills as on the light ones.
    painter->setPen(QPen(focus(), kFocusWidth));
    painter->drawRoundedRect(box.adjusted(half, half, -half, -half), radius, radius);
    painter->setPen(QPen(cardFill(), 1));
    // Puts the middle of the 1 px ring at 2.5 px, so that it covers the third pixel, right against
    // the outer ring.
    const qreal inner = kFocusWidth + 0.5;
    // The inner corners are 2 px tighter to follow the outer ones: a radius of 6 gives 4. Below 2
    // the limit of zero makes them square instead of negative.
    painter->drawRoundedRect(box.adjusted(inner, inner, -inner, -inner), qMax<qreal>(0, radius - 2),
                             qMax<qreal>(0, radius - 2));
    painter->restore();
}

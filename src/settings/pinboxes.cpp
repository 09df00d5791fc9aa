// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pinboxes.h"

#include <boxdecoration.h>
#include <colorclass.h>
#include <kitaccessible.h>

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>

namespace {

// Collects the PIN from key presses and paints a row of boxes that shows only how far it has got.
// Two states are kept apart: the digits in m_text, which textChanged reports, and the count in
// m_filled, which alone decides how the boxes are painted. Nothing here copies one to the other,
// so a listener to textChanged has to call setFilled() before a typed digit shows.
bool isAsciiDigit(const QString &text)
{
    // Keys such as the arrows carry empty text and fail the length test. The range is compared by
    // hand because QChar::isDigit() would also take digits of other scripts.
    return text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9';
}

} // namespace

PinBoxes::PinBoxes(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pinBoxes"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFixedSize(sizeHint());
    // A password field to a screen reader: it is told the digits' count by
    // the boxes, never the digits.
    KitAccessible::setSecret(this);
}

PinBoxes::~PinBoxes()
{
    wipe();
}

// Listeners get the already empty text. With nothing typed no signal goes out, so a slot may call
// this from textChanged without looping.
void PinBoxes::clear()
{
    if (m_text.isEmpty())
        return;
    wipe();
    emit textChanged(m_text);
}

// Overwrites the digits before the memory is given back.
void PinBoxes::wipe()
{
    m_text.fill(u'\0');
    m_text.clear();
}

void PinBoxes::setFilled(int count)
{
    count = qBound(0, count, kLength);
    if (count == m_filled)
        return;
    m_filled = count;
    update();
}

QRect PinBoxes::boxRect(int index) const
{
    // Right to left, the first digit sits in slot 3, so its box starts at x = 3 * (40 + 10) = 150.
    const int slot = layoutDirection() == Qt::RightToLeft ? kLength - 1 - index : index;
    return QRect(slot * (kBox + kGap), 0, kBox, kBox);
}

QSize PinBoxes::sizeHint() const
{
    return QSize(kLength * kBox + (kLength - 1) * kGap, kBox);
}

QVariant PinBoxes::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnabled)
        return false;
    if (query == Qt::ImHints)
        return int(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    return {};
}

void PinBoxes::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < kLength; ++i) {
        BoxDecoration box;
        box.fill = ColorClass::color(i < m_filled ? ColorClass::accent : ColorClass::white);
        box.border = ColorClass::color(ColorClass::appbarInk);
        box.borderWidth = 1;
        box.radius = kRadius;
        box.paint(&painter, QRectF(boxRect(i)));
    }
}

void PinBoxes::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
}

void PinBoxes::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is left out, so digits from the number pad still count.
    const Qt::KeyboardModifiers chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & chords)) {
        if (!m_text.isEmpty()) {
            m_text.chop(1);
            emit textChanged(m_text);
        }
        event->accept();
        return;
    }
    if (!(event->modifiers() & chords) && isAsciiDigit(event->text())) {
        // A fifth digit is dropped without a signal, yet accepted, so it does not travel on to the
        // parent.
        if (m_text.size() < kLength) {
            m_text.append(event->text());
            emit textChanged(m_text);
        }
        event->accept();
        return;
    }
    // Escape, Tab and the rest are the screen's; shortcuts such as paste or
    // copy reach nothing here.
    event->ignore();
}

void PinBoxes::inputMethodEvent(QInputMethodEvent *event)
{
    event->accept(); // composed text never enters the PIN
}

void PinBoxes::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}

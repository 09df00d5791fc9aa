// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "loadingoverlay.h"
#include "kitlog.h"

#include "colorclass.h"
#include "commonhelper.h"
#include "decoratedbox.h"
#include "fadingcircle.h"
#include "kitaccessible.h"
#include "kiticons.h"
#include "kitstyle.h"

#include <apptimer.h>
#include <s.h>

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// One shared layer, built on first use, serves the loading indicator, toasts and errors. The
// static calls lead to present(), which sets the state, fills the box, attaches the layer to the
// top window and takes or returns the keyboard focus. Toasts and errors end by a timer, the
// indicator through dismiss(), and both ways lead to finish(). A running number ties each timer to
// the showing that started it.
QPointer<LoadingOverlay> s_overlay;
constexpr int s_toastBottom = 60;
} // namespace

LoadingOverlay::LoadingOverlay()
{
    setObjectName(QStringLiteral("loadingOverlay"));
    setFocusPolicy(Qt::StrongFocus);
    // It holds the focus while the work runs: read as the busy indicator it is.
    KitAccessible::setRole(this, QAccessible::ProgressBar);
    KitAccessible::setName(this, [] { return S::of().please_wait(); });

    BoxDecoration light;
    light.fill = ColorClass::color(ColorClass::white);
    light.radius = 10;
    light.shadow = BoxShadow{ColorClass::color(ColorClass::toastShadow), QPointF(0, 2), 4, 0};
    m_box = new DecoratedBox(light, this);
    m_box->setObjectName(QStringLiteral("loadingBox"));
    auto *layout = new QVBoxLayout(m_box);
    layout->setContentsMargins(18, 16, 20, 17);
    layout->setSpacing(10);
    m_indicator = new FadingCircle(45, m_box);
    // Dark on the white box in both themes.
    const QColor ink = ColorClass::color(ColorClass::toastInk);
    m_indicator->setColor(ink);
    layout->addWidget(m_indicator, 0, Qt::AlignHCenter);
    m_icon = new QLabel(m_box);
    m_icon->setPixmap(KitIcons::pixmap(QStringLiteral("close"), ink, 45));
    m_icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_text = new QLabel(m_box);
    m_text->setObjectName(QStringLiteral("loadingText"));
    m_text->setFont(CommonHelper::font(14));
    KitStyle::tint(m_text, ink);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    layout->addWidget(m_text);
}

LoadingOverlay *LoadingOverlay::instance()
{
    return s_overlay;
}

LoadingOverlay *LoadingOverlay::ensure()
{
    // A QPointer reads null again once the layer has been deleted, so the next use builds a new
    // one instead of touching a dead object.
    if (!s_overlay)
        s_overlay = new LoadingOverlay();
    return s_overlay;
}

void LoadingOverlay::show(const QString &status)
{
    ensure()->present(State::Loading, status);
}

void LoadingOverlay::dismiss()
{
    // Only the indicator is dismissed; a toast or an error runs out by itself.
    if (s_overlay && s_overlay->m_state == State::Loading)
        s_overlay->finish();
}

void LoadingOverlay::showToast(const QString &text)
{
    ensure()->present(State::Toast, text);
}

void LoadingOverlay::showError(const QString &text)
{
    ensure()->present(State::Error, text);
}

bool LoadingOverlay::isShow()
{
    return s_overlay && s_overlay->m_state != State::Hidden;
}

void LoadingOverlay::forgetFocus()
{
    if (s_overlay)
        s_overlay->m_previousFocus.clear();
}

QString LoadingOverlay::text() const
{
    return m_text->text();
}

void LoadingOverlay::present(State state, const QString &text)
{
    // Without a host the call ends before anything has changed: state, text and a pending timer
    // stay as they were.
    QWidget *host = topHost();
    if (!host) {
        qCDebug(lcKit) << "loading overlay without a window:" << text;
        return;
    }
    // Only the indicator holds the keys while its work runs; a toast or an
    // error leaves them where the user is typing.
    const bool holdsKeys = state == State::Loading;
    // A second show() finds the focus on the layer itself. Recording that would lose the field
    // that is to get the keys back.
    if (holdsKeys && !hasFocus())
        m_previousFocus = QApplication::focusWidget();
    m_state = state;
    m_indicator->setVisible(state == State::Loading);
    m_icon->setVisible(state == State::Error);
    m_text->setText(text);
    m_text->setVisible(!text.isEmpty());
    attachTo(host);
    // A first toast gets 1 and a second one, a moment later, 2. The first timer then finds 1
    // against 2 and leaves the second toast its full time.
    const quint64 showing = ++m_showing;
    if (state != State::Loading) {
        AppTimer::singleShot(toastMilliseconds, this, [this, showing] {
            if (showing == m_showing)
                finish();
        });
    }
    // Needs the state and the text set above, since both decide the size and place of the box.
    placeBox();
    // Qualified because the static show() hides the inherited one: a plain call would enter
    // present() again without end.
    QWidget::show();
    bringToFront();
    if (holdsKeys)
        setFocus(Qt::OtherFocusReason);
    else if (hasFocus())
        giveFocusBack(); // the indicator's work is over
    // A layer that is already visible is not repainted by show(), and the veil has to go when a
    // toast follows the indicator.
    update();
}

void LoadingOverlay::giveFocusBack()
{
    // The field may have been deleted or hidden while the work ran. The first leaves the QPointer
    // null, the second fails the visibility test.
    if (m_previousFocus && m_previousFocus->isVisible())
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    m_previousFocus.clear();
}

void LoadingOverlay::finish()
{
    // Makes a timer that is still pending stale, so it cannot end a later showing.
    ++m_showing;
    m_state = State::Hidden;
    // Read before hide(), because a hidden widget loses the focus and the answer would then be
    // false.
    const bool hadFocus = hasFocus();
    hide();
    if (hadFocus)
        giveFocusBack();
    m_previousFocus.clear();
}

void LoadingOverlay::resizeEvent(QResizeEvent *event)
{
    placeBox();
    WindowOverlay::resizeEvent(event);
}

void LoadingOverlay::placeBox()
{
    // In a layer 400 wide the box may take 320 and the text 280. The 40 between them make room for
    // the side margins of 18 and 20.
    const int maxWidth = qMax(160, width() * 4 / 5);
    m_text->setMaximumWidth(maxWidth - 40);
    m_box->setMaximumWidth(maxWidth);
    m_box->adjustSize();
    QSize size = m_box->sizeHint().boundedTo(QSize(maxWidth, height()));
    // A long text wraps: the box is as tall as its lines at the width it gets.
    if (m_box->hasHeightForWidth())
        size.setHeight(qMin(height(), qMax(size.height(), m_box->heightForWidth(size.width()))));
    // The indicator and errors keep a minimum size even without a text, while a toast shrinks to
    // fit its own.
    if (m_state != State::Toast)
        size = size.expandedTo(QSize(100, 90));
    const int x = (width() - size.width()) / 2;
    // With a height of 800, a toast 50 high starts at 690 and leaves 60 free below it.
    const int y = m_state == State::Toast ? height() - s_toastBottom - size.height()
                                          : (height() - size.height()) / 2;
    m_box->setGeometry(x, y, size.width(), size.height());
}

void LoadingOverlay::paintEvent(QPaintEvent *)
{
    // A faint veil under the indicator; toasts leave the screen as it is.
    if (m_state == State::Loading) {
        QPainter painter(this);
        painter.fillRect(rect(), ColorClass::color(ColorClass::faintVeil));
    }
}


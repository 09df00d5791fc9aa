// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "loginloader.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <fadingcircle.h>
#include <kitstyle.h>
#include <loadingoverlay.h>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A text drawn with a light band that sweeps across it.
class ShimmerLabel : public QLabel
{
public:
    using QLabel::QLabel;

    void setPhase(qreal phase)
    {
        m_phase = phase;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const qreal band = 0.25;
        // The band's centre starts and ends a full band width outside the text: phase 0 gives
        // -0.25, 0.5 gives 0.5 and 1 gives 1.25. At phase 0.5 the stops are base at 0.25, white at
        // 0.5 and base at 0.75.
        const qreal at = -band + m_phase * (1 + 2 * band);
        QLinearGradient sweep(0, 0, width(), 0);
        const QColor base = ColorClass::color(ColorClass::shimmer);
        sweep.setColorAt(0, base);
        // Stops must lie within 0 to 1, hence the clamping. A later stop replaces an earlier one
        // at the same place, so the order counts: at phase 0 all three fall on 0 and the base
        // colour, set last, wins.
        sweep.setColorAt(qBound(0.0, at - band, 1.0), base);
        sweep.setColorAt(qBound(0.0, at, 1.0), Qt::white);
        sweep.setColorAt(qBound(0.0, at + band, 1.0), base);
        sweep.setColorAt(1, base);
        painter.setPen(QPen(QBrush(sweep), 1));
        painter.setFont(font());
        painter.drawText(contentsRect(), int(alignment()), text());
    }

private:
    qreal m_phase = 0;
};

// At 40 ms a tick and 1.5 s a sweep, the phase grows by about 0.027 each tick, so a sweep takes
// some 37 ticks.
constexpr int kTickMs = 40;
constexpr qreal kSweepSeconds = 1.5;

} // namespace

LoginLoader::LoginLoader(QWidget *window)
    : WindowOverlay(window)
{
    setObjectName(QStringLiteral("loginLoader"));
    setFocusPolicy(Qt::StrongFocus);
    hide();

    m_column = new QWidget(this);
    auto *layout = new QVBoxLayout(m_column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *spinner = new FadingCircle(45, m_column);
    spinner->setColor(Qt::white);
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    auto *progress = new ShimmerLabel(m_column);
    progress->setObjectName(QStringLiteral("loaderProgress"));
    progress->setFont(CommonHelper::font(16, QFont::Bold));
    progress->setAlignment(Qt::AlignCenter);
    // Held as a QLabel because ShimmerLabel is local to this source; tick() casts it and m_wait
    // back, so both must stay ShimmerLabels.
    m_progress = progress;
    layout->addWidget(m_progress);
    auto *wait = new ShimmerLabel(QStringLiteral("Please Wait"), m_column);
    wait->setObjectName(QStringLiteral("loaderWait"));
    wait->setFont(CommonHelper::font(14));
    wait->setAlignment(Qt::AlignCenter);
    m_wait = wait;
    layout->addWidget(m_wait);
    setProgressText(QStringLiteral("0"));

    m_ticker.setInterval(kTickMs);
    connect(&m_ticker, &QTimer::timeout, this, &LoginLoader::tick);
    // The indicator is made on its first use and may move between windows, so
    // its showing is watched application-wide.
    qApp->installEventFilter(this);
    // An indicator already up sent its Show event before the filter was there, so its state is
    // read once here.
    followIndicator();
}

LoginLoader::~LoginLoader()
{
    // The filter goes first, so that the indicator's show() in giveBack() does not call back into
    // a layer being destroyed.
    qApp->removeEventFilter(this);
    giveBack();
}

void LoginLoader::setProgressText(const QString &progress)
{
    m_progress->setText(progress + QStringLiteral("/100 Loading Data.."));
    placeColumn();
}

QString LoginLoader::progressLine() const
{
    return m_progress->text();
}

void LoginLoader::setStandingIn(bool on)
{
    if (m_standingIn == on)
        return;
    m_standingIn = on;
    // giveBack() has to run here, since followIndicator() hides this layer but does not show the
    // indicator again.
    if (!on)
        giveBack();
    followIndicator();
}

bool LoginLoader::indicatorLoadsHere() const
{
    const LoadingOverlay *indicator = LoadingOverlay::instance();
    return indicator && indicator->state() == LoadingOverlay::State::Loading
           && indicator->host() == host();
}

void LoginLoader::followIndicator()
{
    const bool loading = m_standingIn && host() && indicatorLoadsHere();
    if (loading) {
        LoadingOverlay *indicator = LoadingOverlay::instance();
        // This also runs when the indicator is shown again under a layer already up.
        // m_hidIndicator records that the layer hid it, which giveBack() needs to know.
        if (!indicator->isHidden()) {
            indicator->hide();
            m_hidIndicator = true;
        }
        // A new showing fits the layer and restarts the sweep; a repeated call while it is up goes
        // straight on to raise() and the focus.
        if (isHidden()) {
            refit();
            show();
            m_phase = 0;
            m_ticker.start();
        }
        raise();
        if (!hasFocus())
            setFocus(Qt::OtherFocusReason);
        return;
    }
    m_ticker.stop();
    if (!isHidden())
        hide();
    // A toast, an error or nothing: the indicator shows its own picture again.
    if (!indicatorLoadsHere())
        m_hidIndicator = false;
}

void LoginLoader::giveBack()
{
    LoadingOverlay *indicator = LoadingOverlay::instance();
    // Not into a window that is closing.
    const bool windowShows = host() && host()->isVisible();
    // The indicator returns if this layer hid it and it still loads over this window.
    // indicatorLoadsHere() also proves the pointer is not null before isHidden() is called on it.
    if (m_hidIndicator && windowShows && indicatorLoadsHere() && indicator->isHidden()) {
        indicator->show();
        indicator->raise();
    }
    m_hidIndicator = false;
}

bool LoginLoader::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched == LoadingOverlay::instance()) {
        // After the indicator's own showing has run to its end, before it paints.
        QMetaObject::invokeMethod(this, &LoginLoader::followIndicator, Qt::QueuedConnection);
    }
    return WindowOverlay::eventFilter(watched, event);
}

void LoginLoader::tick()
{
    m_phase += kTickMs / (kSweepSeconds * 1000);
    // Subtracting 1 instead of resetting to 0 keeps the overshoot, so the sweep's pace stays even.
    if (m_phase > 1)
        m_phase -= 1;
    static_cast<ShimmerLabel *>(m_progress)->setPhase(m_phase);
    static_cast<ShimmerLabel *>(m_wait)->setPhase(m_phase);
    // The indicator has no signal of its own: a dismiss shows here as a change of state.
    if (!indicatorLoadsHere() || !m_standingIn)
        followIndicator();
}

void LoginLoader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), KitStyle::heavyVeil());
}

void LoginLoader::resizeEvent(QResizeEvent *event)
{
    placeColumn();
    WindowOverlay::resizeEvent(event);
}

void LoginLoader::placeColumn()
{
    // The column is at least 260 wide: with a hint of 180 in a window 800 wide, it stands at x =
    // (800 - 260) / 2 = 270.
    const QSize size = m_column->sizeHint().expandedTo(QSize(260, 0));
    m_column->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2,
                          size.width(), size.height());
}


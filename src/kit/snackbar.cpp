// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "snackbar.h"

#include "colorclass.h"
#include "commonhelper.h"
#include "kitstyle.h"

#include <apptimer.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

// A message bar that lays itself along the bottom edge of its parent window and closes itself
// after a while. The constructor builds the label and watches the window, present() closes the bar
// already up, places and shows this one and starts the timer, and the event filter calls place()
// again on each resize. The window must not be null. Closing also deletes the bar, so a pointer to
// it is not to be kept past that.
SnackBar::SnackBar(const QString &text, const QColor &background, QWidget *window)
    : QWidget(window)
    , m_background(background)
{
    setObjectName(QStringLiteral("snackBar"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    m_label = new QLabel(text, this);
    m_label->setObjectName(QStringLiteral("snackBarText"));
    m_label->setWordWrap(true);
    m_label->setFont(CommonHelper::font(14));
    m_label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // Light text on dark bars, dark text on light ones.
    const bool light = background.lightnessF() > 0.6;
    KitStyle::tint(m_label, ColorClass::color(light ? ColorClass::black : ColorClass::white));
    layout->addWidget(m_label);
    window->installEventFilter(this);
}

SnackBar *SnackBar::current(QWidget *window)
{
    if (!window)
        return nullptr;
    // A closed bar waiting for its deletion is still a child but hidden, so hidden ones are passed
    // over.
    const auto bars = window->findChildren<SnackBar *>(Qt::FindDirectChildrenOnly);
    for (SnackBar *bar : bars)
        if (!bar->isHidden())
            return bar;
    return nullptr;
}

void SnackBar::present(int milliseconds)
{
    QWidget *window = parentWidget();
    if (SnackBar *earlier = current(window); earlier && earlier != this)
        earlier->close();
    place();
    show();
    raise();
    // A second present() on the same bar makes this 2, so the first timer, holding 1, no longer
    // closes it early.
    const quint64 showing = ++m_showing;
    AppTimer::singleShot(milliseconds, this, [this, showing] {
        if (showing == m_showing)
            close();
    });
}

QString SnackBar::text() const
{
    return m_label->text();
}

void SnackBar::place()
{
    QWidget *window = parentWidget();
    if (!window)
        return;
    // 32 and 28 are the layout's margins added up: a 40 pixel text gives a bar of 68, a 17 pixel
    // one gives 45, raised to 48.
    const int height = qMax(48, m_label->heightForWidth(window->width() - 32) + 28);
    setGeometry(0, window->height() - height, window->width(), height);
}

bool SnackBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void SnackBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "backrequest.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Recognises back requests and runs a callback when one reaches a screen. install() marks the
// screen with this property, which isInstalled() reads, and gives it an event filter as a child
// object.
const char kInstalled[] = "kitBackRequest";

class BackFilter : public QObject
{
public:
    BackFilter(QWidget *screen, std::function<void()> onBack)
        : QObject(screen)
        , m_screen(screen)
        , m_onBack(std::move(onBack))
    {
        screen->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_screen || !BackRequest::is(event))
            return false;
        // Both the accept and the true result are needed: Qt offers a key or mouse event that
        // stays ignored to the parent widget even when a filter has returned true.
        event->accept();
        m_onBack();
        return true;
    }

private:
    QWidget *m_screen;
    std::function<void()> m_onBack;
};

} // namespace

bool BackRequest::is(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<const QKeyEvent *>(event)->key();
        return key == Qt::Key_Escape || key == Qt::Key_Back;
    }
    // The mouse button counts on its release, so its press alone is no request.
    case QEvent::MouseButtonRelease:
        return static_cast<const QMouseEvent *>(event)->button() == Qt::BackButton;
    default:
        return false;
    }
}

void BackRequest::install(QWidget *screen, std::function<void()> onBack)
{
    screen->setProperty(kInstalled, true);
    new BackFilter(screen, std::move(onBack));
}

bool BackRequest::isInstalled(const QWidget *screen)
{
    return screen->property(kInstalled).toBool();
}

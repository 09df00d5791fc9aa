// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractAnimation;

// A page pushed over the current screen without hiding it: the route paints
// nothing of its own, so the screen beneath shows wherever the page leaves
// room. The page is built once from the builder and keeps its state until the
// route is popped. Entering and leaving fade and slide the page upwards, the
// material page transition. The navigator decides when to push and pop.
class MaterialTransparentRoute : public QWidget
{
    Q_OBJECT

public:
    using PageBuilder = std::function<QWidget *(QWidget *parent)>;

    explicit MaterialTransparentRoute(PageBuilder builder, QWidget *parent = nullptr);

    // Covers `host` (a window or the navigator's area) and plays the entry.
    void push(QWidget *host);
    // Plays the exit, then emits popped() and deletes itself.
    void pop();
    QWidget *page() const { return m_page; }

    bool opaque() const { return false; }
    bool maintainState() const { return true; }
    bool fullscreenDialog() const { return false; }

    static constexpr int transitionMilliseconds = 300;

signals:
    void popped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void animate(bool entering);

    PageBuilder m_builder;
    QPointer<QWidget> m_page;
    QPointer<QAbstractAnimation> m_animation;
    bool m_popping = false;
};

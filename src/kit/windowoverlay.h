// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

// A layer inside a window, over everything else in it: the dialogs and sheets,
// the toast, the loading and busy overlays. It follows the window's size and
// stays on top of widgets added later. Dialogs stack in the order they were
// shown; the passing layers (toast, loading, busy) stay above every dialog, and
// move to the window beneath when a real modal window they stand in closes.
class WindowOverlay : public QWidget
{
    Q_OBJECT

public:
    // Exit: the window's way out (the close confirmation), above even the
    // passing layers, so that a loading overlay never keeps a window open.
    enum class Layer { Dialog, Passing, Exit };

    explicit WindowOverlay(QWidget *host = nullptr);

    // The window an overlay goes into now: the open modal dialog, else the root.
    static QWidget *topHost();
    // Moves into `host`, covering it, on top.
    void attachTo(QWidget *host);
    QWidget *host() const { return m_host; }
    virtual Layer layer() const { return Layer::Passing; }
    // Puts the shown layers of `host` in order: dialogs by the time they were
    // shown, the passing layers above them.
    static void restack(QWidget *host);
    // Puts the layer above the others of its kind (never above a higher kind).
    void bringToFront();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Where the overlay stands in its host; the whole host by default.
    virtual QRect geometryIn(const QWidget *host) const;
    // Keeps to the host's size and order.
    void refit();

    // Whatever input reaches the layer stays in it: nothing beneath is clicked,
    // scrolled or typed into, and Tab does not leave it.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent *event) override;

private:
    void moveFrom(QWidget *leaving);

    QPointer<QWidget> m_host;
    quint64 m_shownAt = 0;
};

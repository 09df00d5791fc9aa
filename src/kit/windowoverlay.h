// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

// A layer inside a window, over everything else in it: the toast, the loading
// and busy overlays. It follows the window's size, stays on top of widgets
// added later, and moves to the window beneath when a dialog it stands in
// closes, so that a toast shown just before a dialog closes is still seen.
class WindowOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit WindowOverlay(QWidget *host = nullptr);

    // The window an overlay goes into now: the open modal dialog, else the root.
    static QWidget *topHost();
    // Moves into `host`, covering it, on top.
    void attachTo(QWidget *host);
    QWidget *host() const { return m_host; }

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

private:
    void moveFrom(QWidget *leaving);

    QPointer<QWidget> m_host;
};

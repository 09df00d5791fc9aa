// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <windowoverlay.h>

#include <QTimer>

class QLabel;

// The loading overlay as the login screen shows it: while the application's
// progress indicator is up over the screen's window, this layer stands in for
// its picture. It darkens the whole window to half opacity, takes all input
// and shows a spinner over the download's progress and "Please Wait", both
// shimmering. The indicator keeps its state; only its picture gives way, and
// it comes back when the layer stops standing in or goes away.
class LoginLoader : public WindowOverlay
{
    Q_OBJECT

public:
    explicit LoginLoader(QWidget *window);
    ~LoginLoader() override;

    // `progress` is the download's progress text ("0" to "100").
    void setProgressText(const QString &progress);
    QString progressLine() const;
    // Stand in only while `on` (the login layout shows, not the narrow notice).
    void setStandingIn(bool on);
    bool isStandingIn() const { return m_standingIn; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Shows or hides this layer after the indicator's state.
    void followIndicator();
    void giveBack();
    bool indicatorLoadsHere() const;
    void tick();
    void placeColumn();

    bool m_standingIn = true;
    bool m_hidIndicator = false;
    QWidget *m_column = nullptr;
    QLabel *m_progress = nullptr;
    QLabel *m_wait = nullptr;
    QTimer m_ticker;
    qreal m_phase = 0;
};

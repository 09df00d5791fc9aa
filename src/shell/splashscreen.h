// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPixmap>
#include <QWidget>

// The first screen: the logo on white while the session loads. It routes to
// the home window or the login screen after 2 or 3 seconds, and a fallback
// sends a splash still shown after 30 seconds to the login screen.
class SplashScreen : public QWidget
{
    Q_OBJECT

public:
    explicit SplashScreen(QWidget *parent = nullptr);

    // What the splash starts when it is first shown: the fallback, the routing
    // decision, the session bootstrap and the country picker's refresh.
    void getda();
    void startFallback();
    void loginOrHome();

    // Tests run the steps one by one; the application leaves this on.
    void setStartsOnShow(bool starts) { m_startsOnShow = starts; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool isStillShown() const;
    static void replaceAllWith(QWidget *screen);
    static QWidget *loginScreen();

    bool m_startsOnShow = true;
    bool m_started = false;
    QPixmap m_logo;
    QPixmap m_scaledLogo;
};

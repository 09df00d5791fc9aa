// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QMainWindow>
#include <QStringList>

class Navigator;

// The root of the user interface and its one window: the application-wide
// services, the navigator with the splash as its first screen, the theme and
// the locale. It reports the window's events to the window manager and takes
// the keyboard focus away on a tap that no control takes.
class MyApp : public QMainWindow
{
    Q_OBJECT

public:
    explicit MyApp(QWidget *parent = nullptr);
    ~MyApp() override;

    Navigator *navigator() const { return m_navigator; }

    // "en", "ur", "pa", "fa", "ar", "az", "ps": the locales the root offers.
    static const QStringList &supportedLocales();

protected:
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupProviders();
    void setupLocale();
    void setupNavigator();
    void setupSessionEvents();
    void logOutRemovedDevice();
    void releaseFocusOnTap(QWidget *target);

    Navigator *m_navigator = nullptr;
};

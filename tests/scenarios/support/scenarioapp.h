// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <standinservice.h>
#include <testenv.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class HomeScreen;
class MyApp;
class Navigator;
class QAbstractItemModel;
class QAbstractItemView;

// One user's session with the real application: the root window and its
// services on a fresh profile, against the stand-in service over loopback,
// driven as a person drives it. The clock behind the app's delays is manual:
// a scenario moves it with advance(). Every wait ends on a condition or a
// signal, never on a quiet period.
//
//   ScenarioApp app;
//   QVERIFY(app.start());                      // stand-in up, fresh profile
//   QVERIFY(app.seed(ScenarioApp::freshAccount()));
//   QVERIFY(app.launch());                     // splash, then the login screen
//   QVERIFY(app.signIn());                     // password road, home window, rights
//   QVERIFY(app.click("someButton"));
//   QVERIFY(app.restart());                    // same profile, same database
//
// The calls answer false (and log why) rather than fail the test themselves,
// so a step's QVERIFY2 names what went wrong; lastError() says it again.
class ScenarioApp
{
public:
    ScenarioApp();
    // Another desktop of the same day in a process of its own: it joins the
    // stand-in another process started (StandInService::readyInfo()) and
    // keeps the profile its environment names (XDG_CONFIG_HOME,
    // XDG_DATA_HOME), so a restart of the process finds it again.
    explicit ScenarioApp(const QJsonObject &standInReadyInfo);
    ~ScenarioApp();
    ScenarioApp(const ScenarioApp &) = delete;
    ScenarioApp &operator=(const ScenarioApp &) = delete;

    // ---- The account and the stand-in ----
    static inline const QString kPhone = QStringLiteral("923001234567");
    static inline const QString kMobile = QStringLiteral("3001234567"); // typed after the chip's +92
    static inline const QString kPassword = QStringLiteral("2468");
    static constexpr qint64 kUserId = 77;
    static constexpr qint64 kBusinessId = 501;
    static inline const QString kBusinessName = QStringLiteral("Al-Noor Store");

    // A user with one shop and nothing in its books yet, whose phone grants
    // every new desktop read, write and delete rights as the device list gets
    // its node. `businesses` replaces the one shop (server records).
    static QJsonObject freshAccount(const QJsonArray &businesses = {});
    // A complete server record of a shop, as the downloads serve it.
    static QJsonObject businessRecord(qint64 serverId, const QString &name);

    // Starts the stand-in (once) on free ports, empties it, and points a
    // fresh profile (home folder, preferences, database) at it. Joined to
    // another process's stand-in: points the profile of the environment at it.
    bool start();
    StandInService &standIn() { return m_service; }
    bool seed(const QJsonObject &account);
    QString profilePath() const;

    // ---- The window ----
    // A start of the process: a new root window, shown and exposed; the
    // splash routes to the login screen or the home window (under the PIN
    // lock while the lock is on) once the clock is moved (launch moves it).
    // Waits for either.
    bool launch();
    // The password road: the chip's +92, the mobile number and the password
    // typed, "Sign in" clicked; then the home window, the registry pass's
    // device record, and the rights pass (activate()) until the granted
    // rights are stored.
    bool signIn(const QString &mobile = kMobile, const QString &password = kPassword);
    // The QR road: the phone scans the code on screen (the stand-in plays it).
    bool signInByQr(const QString &phone = {});
    // The window becomes the active window: what the app does on that event
    // (the access-right read, the removal check) runs until the network is
    // idle. `rights`, when given, is what the stored access must become.
    bool activate(const QString &rights = {});
    // Ends the window and what a process keeps in memory (as quitting does),
    // then starts again on the same profile and database, up to the home
    // window (or the login screen, when the session had ended).
    bool restart();
    // The first half of restart(): no window left, the process state as at
    // a fresh start.
    void quit();

    MyApp *window() const;
    Navigator *navigator() const;
    HomeScreen *home() const; // the top screen when it is the home window
    // The home window beneath the PIN lock, while the lock is the top screen.
    HomeScreen *lockedHome() const;
    // The class name of the top screen ("HomeScreen", "QrClass", ...).
    QString topScreen() const;
    // A sidebar section by its key ("Tolvarane", "Cash Book", "More", ...).
    bool openSection(const QString &key);
    // The business list from the party list's header, the row of `name`
    // clicked, until the header names it.
    bool switchBusiness(const QString &name);
    // Escape on every dialog, sheet and panel still over the window.
    bool closeLayers();
    // The language `code` chosen in the settings, as a user chooses it.
    bool chooseLanguage(const QString &code);
    // More, Log out, confirmed once every row is uploaded; through the
    // splash to the login screen.
    bool logOut();

    // ---- Widgets by objectName ----
    // The shown widget of that name (visible ones first, the newest last
    // made among equals) in the window and its top-level dialogs.
    QWidget *find(const QString &objectName) const;
    template<class T>
    T *find(const QString &objectName) const
    {
        return qobject_cast<T *>(find(objectName));
    }
    // Every live widget of that name, shown or not.
    QList<QWidget *> findAll(const QString &objectName) const;
    // The widget of that name inside the shown widget named `ancestorName`
    // (one screen's "businessName" beside another's).
    QWidget *findIn(const QString &ancestorName, const QString &objectName) const;
    // The shown widget of that name that shows `text` itself or in one of
    // its labels (a row among rows of one name).
    QWidget *findWithText(const QString &objectName, const QString &text) const;
    // Waits until a widget of that name is shown.
    QWidget *waitForWidget(const QString &objectName, int timeoutMs = kTimeoutMs);

    // A left click in the middle of the widget once it is shown and enabled.
    bool click(const QString &objectName);
    bool click(QWidget *widget);
    // Focuses the field, selects what it holds when `replace`, types `text`.
    bool type(const QString &objectName, const QString &text, bool replace = true);
    // One key press (Enter: Qt::Key_Return, Escape, Tab...) on the widget of
    // that name, or on the widget that has the keyboard focus when empty.
    bool key(const QString &objectName, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    // What the widget shows: a label's, a field's, a button's text.
    QString text(const QString &objectName) const;
    static QString textOf(const QWidget *widget);
    // The texts of every shown label under the widget of that name (or the
    // window), in creation order.
    QStringList labels(const QString &objectName = {}) const;

    // ---- Views and their models ----
    QAbstractItemModel *model(const QString &viewName) const;
    // Each row's value of `role` (column 0).
    QStringList rows(const QString &viewName, int role = Qt::DisplayRole) const;
    int rowCount(const QString &viewName) const;
    // A click on a row of the view (column 0).
    bool clickRow(const QString &viewName, int row);

    // ---- The database (a reader of its own on the same file) ----
    // Read-only: every value bound; the rows as column -> value.
    QList<QVariantMap> sql(const QString &query, const QVariantList &binds = {}) const;
    // The first column of the first row.
    QVariant sqlValue(const QString &query, const QVariantList &binds = {}) const;
    QString databasePath() const;

    // ---- Time and waiting ----
    static constexpr int kTimeoutMs = 20000;
    // `done` holds, checked as events are handled; then the network is idle.
    bool waitFor(const std::function<bool()> &done, int timeoutMs = kTimeoutMs);
    // The signal came (counting from now), then the network is idle.
    template<typename Sender, typename Signal>
    bool waitForSignal(const Sender *sender, Signal signal, int timeoutMs = kTimeoutMs)
    {
        QSignalSpy spy(sender, signal);
        return spy.wait(timeoutMs) && settle();
    }
    // Nothing of the app's in flight: every HTTP exchange answered and the
    // events it posted handled.
    bool settle(int timeoutMs = kTimeoutMs);
    // Moves the app's manual clock on by `milliseconds`, in steps of
    // `stepMs`, handling what each step started before the next.
    bool advance(int milliseconds, int stepMs = 100);

    // ---- What the stand-in received ----
    // Requests whose path starts with `pathPrefix`, oldest first.
    QJsonArray requests(const QString &pathPrefix = {}) { return m_service.requests(pathPrefix); }
    // The stand-in's stored rows of one upload table, by offline id.
    QHash<QString, QJsonObject> uploaded(const QString &table) { return m_service.uploadedRows(table, kPhone); }

    // What the last failing call gave as its reason.
    QString lastError() const { return m_error; }

private:
    bool fail(const QString &why);
    bool waitForLoginScreen();
    bool afterSignIn();
    void resetProcessState();
    QList<QList<std::pair<QString, QVariant>>> read(const QString &query, const QVariantList &binds) const;

    std::optional<TestEnv> m_env; // none when joined to another process's stand-in
    StandInService m_service;
    QJsonObject m_joined;
    QPointer<MyApp> m_app;
    bool m_started = false;
    QString m_error;
    QString m_readerName;
};

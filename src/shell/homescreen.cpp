// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homescreen.h"

#include "closeconfirmdialog.h"
#include "sidebar.h"
#include "updatescreen.h"

#include <billbookhome.h>
#include <cashreport.h>
#include <customerhome.h>
#include <more.h>
#include <staffbookhome.h>
#include <stockhome.h>

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <navigator.h>
#include <parentclass.h>
#include <remoteconfig.h>
#include <session.h>

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

// Hosts one section at a time beside the sidebar and answers the window's events. A choice in the
// sidebar swaps the section through getView(), while window events arrive by name in
// onWindowEvent(). Construction registers the listener, turns on close prevention and starts
// LoadData(), which runs on in the background through the network check, the update gate and the
// currency prefix. The page may be destroyed while a coroutine waits, so those that touch it
// afterwards hold a QPointer and test it after each wait.
HomeScreen::HomeScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeScreen"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new Sidebar(m_selectedKey, this);
    connect(m_sidebar, &Sidebar::sectionChosen, this, &HomeScreen::_handleItemSelected);
    row->addWidget(m_sidebar);
    m_host = new QWidget(this);
    m_host->setObjectName(QStringLiteral("sectionHost"));
    m_hostLayout = new QVBoxLayout(m_host);
    m_hostLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_host, 1);
    m_section = getView(m_selectedKey);
    m_hostLayout->addWidget(m_section);

    WindowManager::instance().addListener(this);
    _init();
    LoadData(); // not awaited: the sections show at once
}

HomeScreen::~HomeScreen()
{
    WindowManager &manager = WindowManager::instance();
    // Removed before the question below, or this page would count itself as a remaining listener.
    manager.removeListener(this);
    // With no home window left nobody answers "close", so the button closes again.
    if (!manager.hasListeners())
        manager.setPreventClose(false);
}

void HomeScreen::_init()
{
    WindowManager::instance().setPreventClose(true);
    update();
}

// A key that matches none of the names gets the customer section, so the result is never null. The
// widget has no parent until the caller adds it to the host's layout.
QWidget *HomeScreen::getView(const QString &key)
{
    if (key == QLatin1String("Cash Book"))
        return new CashReport;
    if (key == QLatin1String("Bill Book"))
        return new BillBookHome;
    if (key == QLatin1String("Stock Book"))
        return new StockHome;
    if (key == QLatin1String("Staff Book"))
        return new StaffBookHome;
    if (key == QLatin1String("More"))
        return new More;
    return new CustomerHome;
}

void HomeScreen::_handleItemSelected(const QString &key)
{
    if (key == m_selectedKey && m_section)
        return; // the section shown keeps its screen and state
    m_selectedKey = key;
    m_sidebar->setSelectedKey(key);
    QWidget *next = getView(key);
    if (m_section) {
        m_hostLayout->removeWidget(m_section);
        m_section->hide();
        // Deleted from the event loop rather than here, so code of the old section that is still
        // running can return first.
        m_section->deleteLater(); // its own services go with it
    }
    m_section = next;
    m_hostLayout->addWidget(m_section);
}

// Names not listed here are ignored.
void HomeScreen::onWindowEvent(const QString &eventName)
{
    if (eventName == QLatin1String("minimize"))
        update();
    else if (eventName == QLatin1String("restore"))
        ParentClass::changeColor();
    else if (eventName == QLatin1String("maximize"))
        getAccess(); // not awaited
    else if (eventName == QLatin1String("focus"))
        onWindowFocus();
    else if (eventName == QLatin1String("close"))
        onWindowClose();
}

void HomeScreen::onWindowFocus()
{
    const QPointer<HomeScreen> self(this);
    // The pointer is passed as a parameter because parameters are copied into the coroutine's
    // frame. A capture would live in the temporary lambda, which is gone once the first wait
    // returns control here.
    [](QPointer<HomeScreen> home) -> QCoro::Task<> {
        co_await home->getAccess();
        if (home)
            home->update();
    }(self);
}

void HomeScreen::onWindowClose()
{
    if (WindowManager::instance().isPreventClose())
        CloseConfirmDialog::open(window());
}

QCoro::Task<> HomeScreen::LoadData()
{
    const QPointer<HomeScreen> self(this);
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!self)
        co_return;
    // Offline, the socket and the update check are skipped, but the currency prefix is still set
    // and loaded() still goes out, so that signal does not mean there is a connection.
    if (online) {
        if (!Session::socketStarted)
            ParentClass::startSocket(); // not awaited; it sets the flag itself
        // Awaited, so loaded() comes only after the update screen, if one is due, has been pushed.
        co_await checkupdate();
        if (!self)
            co_return;
    }
    Session::currencyPrefix = ParentClass::currencyPrefixFor(
        AppSharedPref::getInfo(QStringLiteral("currency")));
    m_loaded = true;
    emit loaded();
}

QCoro::Task<> HomeScreen::checkupdate()
{
    const QPointer<HomeScreen> self(this);
    // A failed read leaves the stored values, and the gate runs from them.
    const RemoteConfig::Result config = co_await RemoteConfig::read(RemoteConfig::Reader::Home);
    if (!self)
        co_return;
    // Either flag alone is enough, and both lead to the same screen with the configured message.
    // Without a navigator nothing is pushed and loading goes on.
    if (config.maintenance || config.update) {
        if (Navigator *navigator = GlobalKey::navigatorKey())
            navigator->pushTransparent(new UpdateScreen(config.message));
    }
}

// Touches no member after the wait, so it needs no guard of its own; callers that go on to use the
// page must check it themselves.
QCoro::Task<> HomeScreen::getAccess()
{
    // Online and with an id token only; a "removed" flag asks the session for a logout.
    co_await ParentClass::getAccessFromFirebase();
}

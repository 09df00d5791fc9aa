// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "myapp.h"

#include <apptheme.h>
#include "homescreen.h"
#include "newbookservice.h"
#include "splashprovider.h"
#include "splashscreen.h"
#include "startrecovery.h"
#include "windowmanager.h"

#include <addbusiness.h>
#include <addcontactsservice.h>
#include <alldata.h>
#include <allstockservice.h>
#include <partiespanes.h>
#include <customerhome.h>
#include <customerinoutservice.h>
#include <customerservice.h>
#include <enterlock.h>
#include <firebasedata.h>
#include <homeclassservice.h>
#include <loginservice.h>
#include <moreservice.h>
#include <staffbookhome.h>

#include <databasehealth.h>

#include <commonservice.h>
#include <kitkeys.h>
#include <kitpresenter.h>
#include <navigator.h>

#include <appcheck.h>
#include <applocalizationdelegate.h>
#include <parentclass.h>
#include <providertree.h>
#include <s.h>
#include <sessionevents.h>

#include <QApplication>
#include <QLayout>
#include <QCloseEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QWindowStateChangeEvent>

MyApp::MyApp(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("rootWindow"));
    setWindowTitle(QStringLiteral("Tolvarane"));
    // Built in the light theme; the bootstrap applies the stored choice.
    AppTheme::apply(false);
    setupProviders();
    setupLocale();
    setupNavigator();
    setupSessionEvents();
    qApp->installEventFilter(this);
}

MyApp::~MyApp()
{
    qApp->removeEventFilter(this);
    ParentClass::showSplashScreen = nullptr;
    ParentClass::showHomeScreen = nullptr;
    AllData::showAddBusiness = nullptr;
    ProviderTree::clear();
}

const QStringList &MyApp::supportedLocales()
{
    static const QStringList locales = {QStringLiteral("en"), QStringLiteral("ur"),
                                        QStringLiteral("pa"), QStringLiteral("fa"),
                                        QStringLiteral("ar"), QStringLiteral("az"),
                                        QStringLiteral("ps")};
    return locales;
}

// The ten application-wide services, each made when a screen first asks.
void MyApp::setupProviders()
{
    ProviderTree::setOwner(this);
    ProviderTree::provide<CommonService>([] { return new CommonService; });
    ProviderTree::provide<SplashProvider>([] { return new SplashProvider; });
    ProviderTree::provide<LoginService>([this] {
        auto *service = new LoginService;
        // The end of login leaves the home window as the only screen.
        connect(service, &LoginService::loginFinished, this, [this] {
            APP_CHECK(m_navigator, return);
            m_navigator->pushAndRemoveAll(new HomeScreen);
        });
        return service;
    });
    ProviderTree::provide<HomeClassService>([] { return new HomeClassService; });
    ProviderTree::provide<CustomerService>([] { return new CustomerService; });
    ProviderTree::provide<NewBookService>([] { return new NewBookService; });
    ProviderTree::provide<MoreService>([] { return new MoreService; });
    ProviderTree::provide<CustomerInOutService>([] { return new CustomerInOutService; });
    ProviderTree::provide<AddContactsService>([] { return new AddContactsService; });
    ProviderTree::provide<AllStockService>([] { return new AllStockService; });
}

// The texts follow the system's languages from the start; the layout stays
// left to right until a locale is switched to while the application runs.
void MyApp::setupLocale()
{
    S::load(AppLocalizationDelegate::resolve(QLocale::system().uiLanguages(), supportedLocales()));
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void MyApp::setupNavigator()
{
    m_navigator = new Navigator(this);
    setCentralWidget(m_navigator);
    // Only the user sizes the window: a pane that opens with a wider minimum
    // lays out within it instead of growing it.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    GlobalKey::setNavigator(m_navigator);
    KitPresenter::install(this);
    KitKeys::install();
    m_navigator->pushAndRemoveAll(new SplashScreen);
}

void MyApp::setupSessionEvents()
{
    connect(&SessionEvents::instance(), &SessionEvents::remoteRemovalRequested, this,
            &MyApp::logOutRemovedDevice);
    // A damaged database is never shown as an empty shop.
    connect(&DatabaseHealth::instance(), &DatabaseHealth::damageFound, this,
            &StartRecovery::onDatabaseDamage);
    // What a renewal of the login token can start again.
    FirebaseData::installRenewalSteps();
    // Every logout ends here: the splash starts over on the empty store and
    // routes to the login screen.
    ParentClass::showSplashScreen = [this] { m_navigator->pushAndRemoveAll(new SplashScreen); };
    ParentClass::showHomeScreen = [this] { m_navigator->pushAndRemoveAll(new HomeScreen); };
    ParentClass::installDeviceSteps();
    // A re-download that finds no business left opens the add-business screen.
    AllData::showAddBusiness = [this] { m_navigator->pushAndRemoveAll(new AddBusiness); };
    // The entry screens open the stock item picker without linking the stock book.
    ParentClass::installItemPicker();
    // The parties library's panes in the customers section's slots.
    PartiesPanes::registerAll();
    // The customer section opens the PIN lock while it is on.
    CustomerHome::registerWiring(QStringLiteral("pinLock"),
                                 [](HomeClassService *service, QObject *context) {
        connect(service, &HomeClassService::pinLockRequested, context,
                &EnterLock::lockCustomerSection);
    });
    // The staff book asks for the PIN when it comes back after a pause.
    StaffBookHome::openPinLock = &EnterLock::open;
}

// The account's admin removed this device: nothing of the account stays.
void MyApp::logOutRemovedDevice()
{
    ParentClass::logout(ParentClass::LogoutCause::RemoteRemoval); // not awaited
}

void MyApp::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent *>(event)->oldState();
        const Qt::WindowStates now = windowState();
        WindowManager &manager = WindowManager::instance();
        if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized))
            manager.notify(QStringLiteral("minimize"));
        else if ((before & Qt::WindowMinimized) && !(now & Qt::WindowMinimized))
            manager.notify(QStringLiteral("restore"));
        if ((now & Qt::WindowMaximized) && !(before & Qt::WindowMaximized))
            manager.notify(QStringLiteral("maximize"));
    }
    QMainWindow::changeEvent(event);
}

bool MyApp::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        WindowManager::instance().notify(QStringLiteral("focus"));
    return QMainWindow::event(event);
}

void MyApp::closeEvent(QCloseEvent *event)
{
    WindowManager &manager = WindowManager::instance();
    if (!manager.isPreventClose()) {
        event->accept();
        return;
    }
    event->ignore();
    manager.notify(QStringLiteral("close"));
}

bool MyApp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType())
        releaseFocusOnTap(static_cast<QWidget *>(watched));
    return QMainWindow::eventFilter(watched, event);
}

// A tap on a control moves the focus to it; a tap elsewhere in the window
// takes the focus away from the field that has it.
void MyApp::releaseFocusOnTap(QWidget *target)
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused || target->window() != this)
        return;
    for (QWidget *w = target; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus))
            return;
        if (w->isWindow())
            break;
    }
    focused->clearFocus();
}

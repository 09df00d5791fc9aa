// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "qrclass.h"
#include "loginlog.h"

#include "loginloader.h"
#include "loginservice.h"
#include "qrcodeimage.h"

#include <apptoast.h>
#include <commonhelper.h>
#include <commonservice.h>
#include <countrycodechip.h>
#include <kitstyle.h>

#include <appcheck.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <logsafety.h>
#include <parentclass.h>
#include <remoteconfig.h>
#include <s.h>
#include <textform.h>

#include <QAbstractButton>
#include <QDebug>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

// Gives the lifecycle word for the log. The switch has no default label, so a compiler can warn
// about an enumerator it misses; a value outside the four cases gives an empty string.
QString stateName(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return QStringLiteral("resumed");
    case Qt::ApplicationInactive:
        return QStringLiteral("inactive");
    case Qt::ApplicationHidden:
        return QStringLiteral("hidden");
    case Qt::ApplicationSuspended:
        return QStringLiteral("paused");
    }
    return QString();
}

} // namespace

// Both pages are set up before retranslateUi() and rebuild(), because those use child widgets such
// as m_mobile and m_panes without a null check. No service has been handed over yet, which
// rebuild() copes with.
QrClass::QrClass(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loginScreen"));
    KitStyle::screen(this, KitStyle::pageFill());

    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_narrowPage = setupNarrowNotice();
    m_loginPage = setupLoginLayout();
    m_pages->addWidget(m_narrowPage);
    m_pages->addWidget(m_loginPage);
    m_pages->setCurrentWidget(m_loginPage);

    retranslateUi();
    rebuild();

    // The coroutine runs at once up to its first real suspension. If the read has its result
    // ready, rebuild() is reached before this call returns, so the widgets must be complete by
    // now.
    checkupdate(); // not awaited
    setupLifecycle();
    getLock();
}

QrClass::~QrClass()
{
    delete m_loader; // it lives in the window; the indicator gets its picture back
}

// Replaces the service; null is accepted and leaves the screen without one. No QR id is requested
// here: getLock()'s timer does that, so the first service should be set before the timer fires.
void QrClass::setService(LoginService *service)
{
    if (m_service == service)
        return;
    // Without this, a change in the replaced service would go on triggering rebuild() here.
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (m_service)
        connect(m_service, &LoginService::changed, this, &QrClass::rebuild);
    rebuild();
}

LoginService *QrClass::service() const
{
    return m_service;
}

void QrClass::setCommonService(CommonService *common)
{
    m_common = common;
    m_chip->setService(common); // the chip follows the selection itself
}

// Observes the application's lifecycle: a resume re-applies the stored theme,
// the other changes are only logged.
void QrClass::setupLifecycle()
{
    // Stored first, so that the first change is compared with the state the application is really
    // in.
    m_appState = QGuiApplication::applicationState();
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &QrClass::onApplicationStateChanged);
}

void QrClass::onApplicationStateChanged(Qt::ApplicationState state)
{
    // Only a step into the active state counts as a resume, for example inactive to active. The
    // comparison has to precede the assignment below, or it would never be true.
    const bool resumed = state == Qt::ApplicationActive && m_appState != Qt::ApplicationActive;
    m_appState = state;
    qCDebug(lcLogin).noquote() << "[login] lifecycle:" << stateName(state);
    if (resumed)
        ParentClass::changeColor();
}

void QrClass::retranslateUi()
{
    m_mobile->setPlaceholderText(S::of().mobile_number());
}

// A language change alone does not turn the back arrow; that follows the layout direction, which
// has its own event. The base class still gets every event.
void QrClass::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    else if (event->type() == QEvent::LayoutDirectionChange)
        updateBackIcon();
    QWidget::changeEvent(event);
}

void QrClass::updateBackIcon()
{
    // Rendered afresh from the asset on each call, so a mirrored arrow is never mirrored a second
    // time. The size is logical: at a ratio of 2 the picture has up to 36 x 36 pixels and still
    // draws at 18 x 18.
    QImage arrow = QIcon(QStringLiteral(":/assets/svg/arrow_back.svg"))
                       .pixmap(QSize(18, 18), devicePixelRatioF())
                       .toImage();
    // The arrow points to where "back" is in the reading direction.
    if (layoutDirection() == Qt::RightToLeft)
        arrow = arrow.mirrored(true, false);
    m_backLink->setIcon(QIcon(QPixmap::fromImage(arrow)));
}

// Asks the service for a QR id once the current turn of the event loop is over.
void QrClass::getLock()
{
    // With this object as context, the timer is dropped if the screen is destroyed first. The
    // service is tested when the timer fires, so one set right after construction is used.
    QTimer::singleShot(0, this, [this] {
        if (m_service)
            m_service->getQrData(this); // not awaited
    });
}

QCoro::Task<> QrClass::checkupdate()
{
    // The screen may be destroyed while the read is suspended, so the guard is tested before any
    // member is touched.
    const QPointer<QrClass> self(this);
    const RemoteConfig::Result result = co_await RemoteConfig::read(RemoteConfig::Reader::Login);
    if (!self)
        co_return; // the values are stored; nobody shows them
    // A value missing from the result keeps the text already held; one that is present but empty
    // replaces it.
    if (result.linkText)
        linkText = *result.linkText;
    if (result.alertText)
        alertText = *result.alertText;
    if (result.webLink)
        web_link = *result.webLink;
    rebuild();
    emit noticeChanged();
}

bool QrClass::isNarrow() const
{
    // Measures the top-level window, not this widget. A width of exactly kNarrowWidth still gets
    // the login page.
    return window()->width() < kNarrowWidth;
}

void QrClass::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rebuild();
}

void QrClass::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Created on show rather than in the constructor, where window() could still be this widget
    // itself. The test keeps a single loader over repeated shows, and creating it before rebuild()
    // lets that call fill it in.
    if (!m_loader)
        m_loader = new LoginLoader(window());
    rebuild();
    if (m_passwordPane->isVisible() && !m_mobile->hasFocus())
        m_mobile->setFocus(Qt::OtherFocusReason);
}

// Brings every part of the screen in line with the service and the screen's state.
void QrClass::rebuild()
{
    const bool narrow = isNarrow();
    m_pages->setCurrentWidget(narrow ? m_narrowPage : m_loginPage);
    if (m_loader) {
        m_loader->setStandingIn(!narrow);
        if (m_service)
            m_loader->setProgressText(m_service->progressText);
    }

    // The not-migrated notice outranks the mode. passwordMode keeps its value meanwhile, so the
    // pane chosen before returns once the service no longer reports that account.
    const bool notMigrated = m_service && m_service->accountNotMigrated();
    QWidget *pane = notMigrated ? m_notMigratedPane : passwordMode ? m_passwordPane : m_qrPane;
    // Has to be read before the switch below, after which the two would always be equal.
    const bool paneChanged = m_panes->currentWidget() != pane;
    m_panes->setCurrentWidget(pane);

    showQrCode();

    const QString fileNotice = m_service ? m_service->fileNotice() : QString();
    m_fileNotice->setText(fileNotice);
    m_fileNotice->setVisible(!fileNotice.isEmpty());

    const bool hasTitle = TextForm::isSet(linkText);
    const bool hasLink = TextForm::isSet(web_link) && RemoteConfig::isOpenableLink(web_link);
    for (QLabel *label : {m_notice, m_notMigratedTitle}) {
        label->setText(linkText);
        label->setVisible(hasTitle);
    }
    for (QPushButton *button : {m_linkButton, m_notMigratedButton}) {
        // A single ampersand marks a shortcut key on a button, so "Help & Terms" is set as "Help
        // && Terms" and shows one. The replacement works on a copy; changing alertText itself
        // would double the ampersands again on each rebuild.
        button->setText(QString(alertText).replace(QLatin1Char('&'), QStringLiteral("&&")));
        button->setVisible(hasLink && !alertText.isEmpty());
    }

    if (m_service) {
        // setText() emits textChanged synchronously. The flag is up for that time, marking the
        // change as the screen's own, and gets its former value back at the end of the block.
        const QScopedValueRollback<bool> syncing(m_syncingFields, true);
        // Equal text is left alone, since setText() would move the cursor to the end while the
        // user is typing.
        if (m_mobile->text() != m_service->mobileField())
            m_mobile->setText(m_service->mobileField());
        if (m_code->text() != m_service->codeField())
            m_code->setText(m_service->codeField());
    }
    m_code->setEchoMode(passwordVisible ? QLineEdit::Normal : QLineEdit::Password);
    m_eye->setIcon(QIcon(passwordVisible ? QStringLiteral(":/assets/svg/eye.svg")
                                         : QStringLiteral(":/assets/svg/eye_off.svg")));
    // What a press does, in the platform's words: no catalogue text names it.
    m_eye->setAccessibleName(passwordVisible ? QStringLiteral("Hide password") : QStringLiteral("Show password"));

    // Focus moves only when the pane has just been switched to; otherwise any rebuild would pull
    // the cursor out of the password field.
    if (paneChanged && pane == m_passwordPane && m_passwordPane->isVisible())
        m_mobile->setFocus(Qt::OtherFocusReason);
}

// Shows the code for the service's current id, or the spinner when the id is empty, "error" or
// cannot be encoded. A drawn picture is reused until the id or the pixel ratio changes.
void QrClass::showQrCode()
{
    const QString id = m_service ? m_service->displayedQrId : QString();
    if (id.isEmpty() || id == QLatin1String("error")) {
        // The previous code is not kept: the service has none to offer now.
        m_qrStack->setCurrentWidget(m_qrSpinner);
        // Forgetting the id makes the next usable one be drawn anew, even if it is the same.
        m_shownQrId.clear();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    if (id != m_shownQrId || ratio != m_shownRatio) {
        const QrCodeImage code = QrCodeImage::encode(id);
        if (code.isNull()) {
            m_qrStack->setCurrentWidget(m_qrSpinner);
            m_shownQrId.clear();
            return;
        }
        m_qrImage->setPixmap(QPixmap::fromImage(code.toImage(kQrWidth, kQrQuietZone, ratio)));
        m_shownQrId = id;
        m_shownRatio = ratio;
    }
    m_qrStack->setCurrentWidget(m_qrImage);
}

void QrClass::flipMode()
{
    // The flag still has its old value here: true means the user is returning to the QR pane, the
    // only direction that asks for a new id.
    if (passwordMode && m_service)
        m_service->getQrData(this); // not awaited
    passwordMode = !passwordMode;
    rebuild();
}

void QrClass::flipPasswordVisible()
{
    passwordVisible = !passwordVisible;
    rebuild();
}

// The "Sign in" button: the checks of the form, then the password road.
QCoro::Task<> QrClass::signIn()
{
    // The inputs are copied before the await, so edits made during the network check do not alter
    // what was validated.
    const QString dialCode = CommonService::dialCodeGlobal;
    const QString mobile = m_mobile->text();
    const QString code = m_code->text();
    const bool goesAhead = !dialCode.isEmpty() && !mobile.trimmed().isEmpty() && mobile.size() >= 5
                           && code.size() >= 4;
    if (!goesAhead) {
        // The first matching reason wins. The last branch covers what the lengths do not explain:
        // no dial code, or a number of six or more blanks.
        QString why;
        if (mobile.isEmpty())
            why = QStringLiteral("Mobile Number is required");
        else if (mobile.size() < 6)
            why = QStringLiteral("Invalid Mobile Number");
        else if (code.isEmpty())
            why = QStringLiteral("Enter Password");
        else if (code.size() < 4)
            why = QStringLiteral("Use 4 digit Password");
        else
            why = QStringLiteral("Invalid Mobile Number");
        AppToast::showToast(why);
        co_return;
    }

    const QPointer<QrClass> self(this);
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!self)
        co_return;
    if (!online) {
        AppToast::showToast(QStringLiteral("No Internet!"));
        co_return;
    }
    APP_CHECK(m_service, co_return);
    // Both setters take the local copies. Should the first one emit changed, rebuild() would put
    // the service's older code back into m_code before the second runs.
    m_service->setMobileField(mobile);
    m_service->setCodeField(code);
    m_service->getLinkWithPass(this, code); // not awaited
}

void QrClass::backFromNotMigrated()
{
    // The notice shows only for a service's answer.
    APP_CHECK(m_service, return);
    // The pane is not switched here; rebuild() chooses it from accountNotMigrated().
    m_service->leaveNotMigratedNotice();
}

void QrClass::openCountryDialog()
{
    APP_CHECK(m_common, return);
    CommonHelper::countryDialog(this, m_common);
}

void QrClass::openTerms()
{
    const QUrl terms(termsAddress());
    // A page the system cannot open is ignored.
    if (!terms.isValid() || !QDesktopServices::openUrl(terms))
        qCDebug(lcLogin).noquote()
            << QStringLiteral("Could not launch ") + LogSafety::stripQuery(terms.toString());
}

void QrClass::openLink()
{
    // The link is tested again at the press, and a refused one never reaches the system. The log
    // line leaves out the query part.
    if (!RemoteConfig::isOpenableLink(web_link) || !QDesktopServices::openUrl(QUrl(web_link.trimmed())))
        qCDebug(lcLogin).noquote()
            << QStringLiteral("Could not launch ") + LogSafety::stripQuery(web_link);
}

QString QrClass::supportPhoneNumber()
{
    return HostSettings::helplineText();
}

QString QrClass::termsAddress()
{
    QString root = HostSettings::webRoot();
    // Removes every trailing slash, so a root ending in two still joins the path with exactly one.
    // An empty root ends the loop at once.
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root + QStringLiteral("/terms-of-services");
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "qrclass.h"
#include "loginlog.h"

#include "loginloader.h"
#include "loginservice.h"
#include "qrcodeimage.h"

#include <apptoast.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <commonservice.h>
#include <countrycodechip.h>
#include <decoratedbox.h>
#include <fadingcircle.h>
#include <kitbutton.h>
#include <kitstyle.h>
#include <textlink.h>

#include <appcheck.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <linklauncher.h>
#include <logsafety.h>
#include <parentclass.h>
#include <remoteconfig.h>
#include <s.h>
#include <textform.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kCardMaxWidth = 1040;
constexpr int kCardMargin = 40;
constexpr int kPaneWidth = 330;

QLabel *text(const QString &content, qreal size, int weight, QWidget *parent,
             const QColor &color = KitStyle::titleInk())
{
    auto *label = new QLabel(content, parent);
    label->setFont(CommonHelper::font(size, weight));
    KitStyle::tint(label, color);
    return label;
}

QPushButton *noticeButton(const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    KitStyle::filledButton(button, 14, 10);
    button->hide();
    return button;
}

// The primary colour under the background picture, the picture stretched to cover.
class LoginBackdrop : public QWidget
{
public:
    explicit LoginBackdrop(QWidget *parent)
        : QWidget(parent)
        , m_picture(QStringLiteral(":/assets/images/bg.png"))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ColorClass::color(ColorClass::accent));
        if (!m_picture.isValid())
            return;
        const QSizeF picture = m_picture.defaultSize();
        const qreal scale = qMax(width() / picture.width(), height() / picture.height());
        const QSizeF covered = picture * scale;
        m_picture.render(&painter, QRectF(QPointF((width() - covered.width()) / 2,
                                                  (height() - covered.height()) / 2),
                                          covered));
    }

private:
    QSvgRenderer m_picture;
};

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

    checkupdate(); // not awaited
    setupLifecycle();
    getLock();
}

QrClass::~QrClass()
{
    delete m_loader; // it lives in the window; the indicator gets its picture back
}

void QrClass::setService(LoginService *service)
{
    if (m_service == service)
        return;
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

QWidget *QrClass::setupNarrowNotice()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("narrowNotice"));
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(18);
    layout->addStretch();
    QLabel *title = text(QStringLiteral("Use Tolvarane on Mobile"), 22, QFont::Bold, page);
    title->setObjectName(QStringLiteral("narrowNoticeText"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    // It has no action.
    auto *install = new KitButton(page);
    install->setObjectName(QStringLiteral("installButton"));
    install->setText(QStringLiteral("Install"));
    BoxDecoration pill;
    pill.gradient = true;
    pill.radius = 22;
    install->setDecoration(pill);
    install->setFont(CommonHelper::font(15, QFont::Bold));
    install->setFixedSize(180, 44);
    layout->addWidget(install, 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

QWidget *QrClass::setupLoginLayout()
{
    auto *page = new LoginBackdrop(this);
    page->setObjectName(QStringLiteral("loginLayout"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(kCardMargin, 28, kCardMargin, 28);
    layout->setSpacing(0);

    // The logo is drawn for white ground; a plate keeps it readable on the orange.
    BoxDecoration plateLook;
    plateLook.fill = Qt::white;
    plateLook.radius = 16;
    auto *plate = new DecoratedBox(plateLook, page);
    plate->setObjectName(QStringLiteral("logoPlate"));
    auto *plateLayout = new QHBoxLayout(plate);
    plateLayout->setContentsMargins(18, 10, 22, 10);
    auto *logo = new QSvgWidget(QStringLiteral(":/assets/svg/logoName.svg"), plate);
    logo->setObjectName(QStringLiteral("loginLogo"));
    logo->setFixedSize(203, 48);
    plateLayout->addWidget(logo);
    layout->addWidget(plate, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    BoxDecoration cardLook = CommonHelper::boxDecoration();
    cardLook.radius = 18;
    cardLook.shadow = BoxShadow{ColorClass::color(ColorClass::raisedShadow), QPointF(0, 4), 14, 0};
    auto *card = new DecoratedBox(cardLook, page);
    card->setObjectName(QStringLiteral("loginCard"));
    card->setMaximumWidth(kCardMaxWidth);
    auto *cardLayout = new QVBoxLayout(card);
    const QMargins room = cardLook.shadowMargins();
    cardLayout->setContentsMargins(room.left() + 36, room.top() + 30, room.right() + 36,
                                   room.bottom() + 22);
    cardLayout->setSpacing(16);

    auto *row = new QHBoxLayout;
    row->setSpacing(32);
    row->addWidget(setupInstructions(card), 2);
    row->addWidget(CommonHelper::rule(QFrame::VLine, card));
    m_panes = new QStackedWidget(card);
    m_panes->setObjectName(QStringLiteral("paneStack"));
    m_panes->setFixedWidth(kPaneWidth);
    m_qrPane = setupQrPane(m_panes);
    m_notMigratedPane = setupNotMigratedPane(m_panes);
    m_passwordPane = setupPasswordPane(m_panes);
    m_panes->addWidget(m_qrPane);
    m_panes->addWidget(m_notMigratedPane);
    m_panes->addWidget(m_passwordPane);
    row->addWidget(m_panes, 0);
    cardLayout->addLayout(row);
    cardLayout->addWidget(CommonHelper::rule(QFrame::HLine, card));
    cardLayout->addWidget(setupFooter(card));

    // The card takes the width up to its limit, centred; the spacers take the rest.
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(card, 100);
    centred->addStretch(1);
    layout->addLayout(centred);
    layout->addStretch(2);
    return page;
}

QWidget *QrClass::setupInstructions(QWidget *parent)
{
    auto *column = new QWidget(parent);
    column->setObjectName(QStringLiteral("instructions"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(18);

    QLabel *title = text(QStringLiteral("To Use Tolvarane on you Computer"), 26, QFont::Bold, column);
    title->setObjectName(QStringLiteral("instructionsTitle"));
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    layout->addWidget(title);
    layout->addSpacing(6);

    const QString icon = QStringLiteral(
        "<img src=\"%1\" width=\"18\" height=\"18\" style=\"vertical-align: middle\">");
    const QStringList steps = {
        QStringLiteral("1. Open Tolvarane app on your phone"),
        QStringLiteral("2. Tap <b>More </b>") + icon.arg(QStringLiteral(":/assets/svg/moreOrange.svg"))
            + QStringLiteral(" and select <b>Multi Devices </b>")
            + icon.arg(QStringLiteral(":/assets/svg/laptop.svg")),
        QStringLiteral("3. Tap on <b>Add Device </b>button "),
        QStringLiteral("4. Point your phone to this screen to capture the <b>Qr code  </b>"),
    };
    int number = 1;
    for (const QString &step : steps) {
        QLabel *line = text(step, 16, QFont::Normal, column, KitStyle::mutedInk());
        line->setObjectName(QStringLiteral("instructionStep%1").arg(number++));
        line->setTextFormat(Qt::RichText);
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        layout->addWidget(line);
    }
    layout->addStretch();
    return column;
}

QWidget *QrClass::setupQrPane(QWidget *parent)
{
    auto *pane = new QWidget(parent);
    pane->setObjectName(QStringLiteral("qrPane"));
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addStretch();

    m_qrStack = new QStackedWidget(pane);
    m_qrStack->setObjectName(QStringLiteral("qrBox"));
    m_qrStack->setFixedSize(kQrBox, kQrBox);
    auto *spinnerPage = new QWidget(m_qrStack);
    auto *spinnerLayout = new QVBoxLayout(spinnerPage);
    auto *spinner = new FadingCircle(45, spinnerPage);
    spinner->setObjectName(QStringLiteral("qrSpinner"));
    spinner->setColor(ColorClass::color(ColorClass::accent));
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_qrSpinner = spinnerPage;
    m_qrImage = new QLabel(m_qrStack);
    m_qrImage->setObjectName(QStringLiteral("qrImage"));
    m_qrImage->setAlignment(Qt::AlignCenter);
    // White under the code in both themes: scanners need the contrast.
    KitStyle::card(m_qrImage, 8, ColorClass::color(ColorClass::white));
    m_qrStack->addWidget(m_qrSpinner);
    m_qrStack->addWidget(m_qrImage);
    layout->addWidget(m_qrStack, 0, Qt::AlignHCenter);

    TextLink *mode = TextLink::make(QStringLiteral("Login Using Password"), QStringLiteral("qrModeLink"), 15,
                                pane);
    connect(mode, &QAbstractButton::clicked, this, &QrClass::flipMode);
    layout->addWidget(mode, 0, Qt::AlignHCenter);
    layout->addStretch();
    return pane;
}

QWidget *QrClass::setupNotMigratedPane(QWidget *parent)
{
    auto *pane = new QWidget(parent);
    pane->setObjectName(QStringLiteral("notMigratedPane"));
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addStretch();

    m_notMigratedTitle = text(QString(), 17, QFont::Bold, pane);
    m_notMigratedTitle->setObjectName(QStringLiteral("notMigratedTitle"));
    m_notMigratedTitle->setAlignment(Qt::AlignCenter);
    m_notMigratedTitle->setWordWrap(true);
    layout->addWidget(m_notMigratedTitle);

    m_notMigratedButton = noticeButton(QStringLiteral("notMigratedLinkButton"), pane);
    connect(m_notMigratedButton, &QPushButton::clicked, this, &QrClass::openLink);
    layout->addWidget(m_notMigratedButton, 0, Qt::AlignHCenter);

    m_backLink = TextLink::make(QStringLiteral("Back"), QStringLiteral("backLink"), 15, pane);
    m_backLink->setIconSize(QSize(18, 18));
    connect(m_backLink, &QAbstractButton::clicked, this, &QrClass::backFromNotMigrated);
    layout->addWidget(m_backLink, 0, Qt::AlignHCenter);
    updateBackIcon();
    layout->addStretch();
    return pane;
}

QWidget *QrClass::setupPasswordPane(QWidget *parent)
{
    auto *pane = new QWidget(parent);
    pane->setObjectName(QStringLiteral("passwordPane"));
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addStretch();

    QLabel *title = text(QStringLiteral("Sign in"), 22, QFont::Bold, pane);
    title->setObjectName(QStringLiteral("signInTitle"));
    title->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    layout->addWidget(title);

    DecoratedBox *mobileRow = CommonHelper::outlinedBox(QStringLiteral("mobileRow"), pane);
    auto *mobileLayout = new QHBoxLayout(mobileRow);
    mobileLayout->setContentsMargins(8, 4, 12, 4);
    mobileLayout->setSpacing(8);
    m_chip = CommonHelper::countryCode(m_common, [this] { openCountryDialog(); }, mobileRow);
    m_chip->setObjectName(QStringLiteral("countryChip"));
    mobileLayout->addWidget(m_chip);
    mobileLayout->addWidget(CommonHelper::rule(QFrame::VLine, mobileRow));
    m_mobile = CommonHelper::digitField(QStringLiteral("mobileField"), 20, mobileRow);
    connect(m_mobile, &QLineEdit::textChanged, this, [this](const QString &typed) {
        if (!m_syncingFields && m_service)
            m_service->setMobileField(typed);
    });
    mobileLayout->addWidget(m_mobile, 1);
    layout->addWidget(mobileRow);

    DecoratedBox *codeRow = CommonHelper::outlinedBox(QStringLiteral("codeRow"), pane);
    auto *codeLayout = new QHBoxLayout(codeRow);
    codeLayout->setContentsMargins(14, 4, 6, 4);
    codeLayout->setSpacing(4);
    m_code = CommonHelper::digitField(QStringLiteral("codeField"), 4, codeRow);
    m_code->setPlaceholderText(QStringLiteral("Enter Password"));
    connect(m_code, &QLineEdit::textChanged, this, [this](const QString &typed) {
        if (!m_syncingFields && m_service)
            m_service->setCodeField(typed);
    });
    codeLayout->addWidget(m_code, 1);
    m_eye = new QToolButton(codeRow);
    m_eye->setObjectName(QStringLiteral("passwordEye"));
    m_eye->setCursor(Qt::PointingHandCursor);
    m_eye->setAutoRaise(true);
    m_eye->setIconSize(QSize(22, 22));
    m_eye->setFocusPolicy(Qt::TabFocus);
    KitStyle::iconButton(m_eye);
    connect(m_eye, &QToolButton::clicked, this, &QrClass::flipPasswordVisible);
    codeLayout->addWidget(m_eye);
    layout->addWidget(codeRow);

    m_signIn = new KitButton(pane);
    m_signIn->setObjectName(QStringLiteral("signInButton"));
    m_signIn->setText(QStringLiteral("Sign in"));
    BoxDecoration pill;
    pill.gradient = true;
    pill.radius = 25;
    m_signIn->setDecoration(pill);
    m_signIn->setFont(CommonHelper::font(15, QFont::Bold));
    m_signIn->setFixedHeight(46);
    m_signIn->setCursor(Qt::PointingHandCursor);
    connect(m_signIn, &KitButton::clicked, this, [this] {
        signIn(); // not awaited
    });
    connect(m_mobile, &QLineEdit::returnPressed, m_signIn, &KitButton::click);
    connect(m_code, &QLineEdit::returnPressed, m_signIn, &KitButton::click);
    layout->addWidget(m_signIn);

    TextLink *mode = TextLink::make(QStringLiteral("Login Using QrCode"), QStringLiteral("passwordModeLink"),
                                15, pane);
    connect(mode, &QAbstractButton::clicked, this, &QrClass::flipMode);
    layout->addWidget(mode, 0, Qt::AlignHCenter);
    layout->addStretch();
    return pane;
}

QWidget *QrClass::setupFooter(QWidget *parent)
{
    auto *footer = new QWidget(parent);
    footer->setObjectName(QStringLiteral("loginFooter"));
    auto *layout = new QVBoxLayout(footer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    m_notice = text(QString(), 16, QFont::Bold, footer);
    m_notice->setObjectName(QStringLiteral("loginNotice"));
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_notice->hide();
    layout->addWidget(m_notice);

    m_linkButton = noticeButton(QStringLiteral("loginLinkButton"), footer);
    connect(m_linkButton, &QPushButton::clicked, this, &QrClass::openLink);
    layout->addWidget(m_linkButton, 0, Qt::AlignHCenter);

    // The helpline is the one Help shows and calls: the number is its link.
    m_support = text(QStringLiteral("Please contact with customer support for more information: Call: ")
                         + QStringLiteral("<a href=\"tel:%1\">%2</a>")
                               .arg(HostSettings::helpline().toHtmlEscaped(),
                                    supportPhoneNumber().toHtmlEscaped()),
                     14, QFont::Normal, footer, KitStyle::mutedInk());
    m_support->setObjectName(QStringLiteral("supportText"));
    m_support->setTextFormat(Qt::RichText);
    m_support->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_support, &QLabel::linkActivated, this,
            [](const QString &link) { LinkLauncher::launch(QUrl(link)); });
    m_support->setAlignment(Qt::AlignCenter);
    m_support->setWordWrap(true);
    layout->addWidget(m_support);

    auto *terms = new QHBoxLayout;
    terms->setSpacing(0);
    terms->addStretch();
    QLabel *agree = text(QStringLiteral("By continue you agree to our"), 14, QFont::Normal, footer,
                         KitStyle::mutedInk());
    agree->setObjectName(QStringLiteral("termsText"));
    terms->addWidget(agree);
    TextLink *conditions = TextLink::make(QStringLiteral(" Terms & Conditions"), QStringLiteral("termsLink"),
                                      14, footer);
    connect(conditions, &QAbstractButton::clicked, this, &QrClass::openTerms);
    terms->addWidget(conditions);
    terms->addWidget(text(QStringLiteral(" and"), 14, QFont::Normal, footer, KitStyle::mutedInk()));
    TextLink *privacy = TextLink::make(QStringLiteral(" Privacy"), QStringLiteral("privacyLink"), 14, footer);
    connect(privacy, &QAbstractButton::clicked, this, &QrClass::openTerms);
    terms->addWidget(privacy);
    terms->addStretch();
    layout->addLayout(terms);
    return footer;
}

// Observes the application's lifecycle: a resume re-applies the stored theme,
// the other changes are only logged.
void QrClass::setupLifecycle()
{
    m_appState = QGuiApplication::applicationState();
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &QrClass::onApplicationStateChanged);
}

void QrClass::onApplicationStateChanged(Qt::ApplicationState state)
{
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
    QTimer::singleShot(0, this, [this] {
        if (m_service)
            m_service->getQrData(this); // not awaited
    });
}

QCoro::Task<> QrClass::checkupdate()
{
    const QPointer<QrClass> self(this);
    const RemoteConfig::Result result = co_await RemoteConfig::read(RemoteConfig::Reader::Login);
    if (!self)
        co_return; // the values are stored; nobody shows them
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

    const bool notMigrated = m_service && m_service->accountNotMigrated();
    QWidget *pane = notMigrated ? m_notMigratedPane : passwordMode ? m_passwordPane : m_qrPane;
    const bool paneChanged = m_panes->currentWidget() != pane;
    m_panes->setCurrentWidget(pane);

    showQrCode();

    const bool hasTitle = TextForm::isSet(linkText);
    const bool hasLink = TextForm::isSet(web_link) && RemoteConfig::isOpenableLink(web_link);
    for (QLabel *label : {m_notice, m_notMigratedTitle}) {
        label->setText(linkText);
        label->setVisible(hasTitle);
    }
    for (QPushButton *button : {m_linkButton, m_notMigratedButton}) {
        button->setText(QString(alertText).replace(QLatin1Char('&'), QStringLiteral("&&")));
        button->setVisible(hasLink && !alertText.isEmpty());
    }

    if (m_service) {
        const QScopedValueRollback<bool> syncing(m_syncingFields, true);
        if (m_mobile->text() != m_service->mobileField())
            m_mobile->setText(m_service->mobileField());
        if (m_code->text() != m_service->codeField())
            m_code->setText(m_service->codeField());
    }
    m_code->setEchoMode(passwordVisible ? QLineEdit::Normal : QLineEdit::Password);
    m_eye->setIcon(QIcon(passwordVisible ? QStringLiteral(":/assets/svg/eye.svg")
                                         : QStringLiteral(":/assets/svg/eye_off.svg")));

    if (paneChanged && pane == m_passwordPane && m_passwordPane->isVisible())
        m_mobile->setFocus(Qt::OtherFocusReason);
}

void QrClass::showQrCode()
{
    const QString id = m_service ? m_service->displayedQrId : QString();
    if (id.isEmpty() || id == QLatin1String("error")) {
        // The previous code is not kept: the service has none to offer now.
        m_qrStack->setCurrentWidget(m_qrSpinner);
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
    const QString dialCode = CommonService::dialCodeGlobal;
    const QString mobile = m_mobile->text();
    const QString code = m_code->text();
    const bool goesAhead = !dialCode.isEmpty() && !mobile.trimmed().isEmpty() && mobile.size() >= 5
                           && code.size() >= 4;
    if (!goesAhead) {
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
    m_service->setMobileField(mobile);
    m_service->setCodeField(code);
    m_service->getLinkWithPass(this, code); // not awaited
}

void QrClass::backFromNotMigrated()
{
    // The notice shows only for a service's answer.
    APP_CHECK(m_service, return);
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
        qCDebug(lcLogin).noquote() << "Could not launch " + LogSafety::stripQuery(terms.toString());
}

void QrClass::openLink()
{
    if (!RemoteConfig::isOpenableLink(web_link) || !QDesktopServices::openUrl(QUrl(web_link.trimmed())))
        qCDebug(lcLogin).noquote() << "Could not launch " + LogSafety::stripQuery(web_link);
}

QString QrClass::supportPhoneNumber()
{
    return HostSettings::helplineText();
}

QString QrClass::termsAddress()
{
    QString root = HostSettings::webRoot();
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root + QStringLiteral("/terms-of-services");
}

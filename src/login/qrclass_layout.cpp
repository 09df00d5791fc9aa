// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "qrclass.h"

#include "loginservice.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <commonservice.h>
#include <countrycodechip.h>
#include <decoratedbox.h>
#include <fadingcircle.h>
#include <kitbutton.h>
#include <kitstyle.h>
#include <textlink.h>

#include <hostsettings.h>
#include <linklauncher.h>

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Builds the widget tree of the login screen: a plain page for narrow windows, and a page with the
// logo above a card that holds the scan instructions, a stack of three panes and a footer. The
// setup methods nest: setupLoginLayout() calls those for the card's parts, and each returns its
// root widget for the caller to place. Widgets whose state changes later are kept in members,
// while Qt's parent-child ownership frees them all. Clicks go to handlers of QrClass, and typed
// text goes to the LoginService if one is set.
constexpr int kCardMaxWidth = 1040;
constexpr int kCardMargin = 40;
// The three panes share this fixed width, so switching between them does not shift the
// instructions beside them.
constexpr int kPaneWidth = 330;

// The label belongs to the parent, but the caller still has to put it in a layout. Object name,
// alignment and wrapping are left to the caller as well.
QLabel *text(const QString &content, qreal size, int weight, QWidget *parent,
             const QColor &color = KitStyle::titleInk())
{
    auto *label = new QLabel(content, parent);
    label->setFont(CommonHelper::font(size, weight));
    KitStyle::tint(label, color);
    return label;
}

// The button starts without a caption and explicitly hidden. Qt keeps an explicitly hidden child
// hidden when its parent is shown, so it stays away until something calls show() or
// setVisible(true) on it.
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
    // The picture is parsed once here and then rendered at the current size on each paint, so
    // resizing needs no reload.
    explicit LoginBackdrop(QWidget *parent)
        : QWidget(parent)
        , m_picture(QStringLiteral(":/assets/images/bg.png"))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The fill comes first: it is what remains when the picture cannot be loaded, and it shows
        // through any transparent part of it.
        painter.fillRect(rect(), ColorClass::color(ColorClass::accent));
        if (!m_picture.isValid())
            return;
        // The validity check above comes before the divisions below, which need a picture with a
        // real size.
        const QSizeF picture = m_picture.defaultSize();
        // The larger ratio makes the picture cover both directions, and the overflow is cut off
        // equally at both ends. For a 1200 by 800 widget and a 600 by 600 picture the ratios are 2
        // and 1.33; scale 2 gives 1200 by 1200, drawn from y = -200. The smaller ratio would leave
        // bare strips.
        const qreal scale = qMax(width() / picture.width(), height() / picture.height());
        const QSizeF covered = picture * scale;
        m_picture.render(&painter, QRectF(QPointF((width() - covered.width()) / 2,
                                                  (height() - covered.height()) / 2),
                                          covered));
    }

private:
    QSvgRenderer m_picture;
};

} // namespace

QWidget *QrClass::setupNarrowNotice()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("narrowNotice"));
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(18);
    // This stretch and the one at the end share the spare height equally, which keeps the title
    // and button in the vertical middle.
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
    // Half of the 44 pixel height, so the ends are full half circles. Change the two together.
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
    // QSvgWidget stretches its drawing to the widget, so these two numbers also set the logo's
    // proportions.
    logo->setFixedSize(203, 48);
    plateLayout->addWidget(logo);
    // The alignment keeps the plate at its preferred size; without it the layout would stretch the
    // white plate across the page.
    layout->addWidget(plate, 0, Qt::AlignHCenter);
    // This stretch of 1 works with the stretch of 2 under the card: of 300 spare pixels, 100 go
    // above the card and 200 below, so it sits a little above the middle.
    layout->addStretch(1);

    BoxDecoration cardLook = CommonHelper::boxDecoration();
    cardLook.radius = 18;
    cardLook.shadow = BoxShadow{ColorClass::color(ColorClass::raisedShadow), QPointF(0, 4), 14, 0};
    auto *card = new DecoratedBox(cardLook, page);
    card->setObjectName(QStringLiteral("loginCard"));
    // The limit applies to the whole widget, so the margins reserved for the shadow count towards
    // it.
    card->setMaximumWidth(kCardMaxWidth);
    auto *cardLayout = new QVBoxLayout(card);
    // The padding is added to the room the shadow asks for, so a different shadow changes the
    // margins without eating into the distance between the card's edge and its content.
    const QMargins room = cardLook.shadowMargins();
    cardLayout->setContentsMargins(room.left() + 36, room.top() + 30, room.right() + 36,
                                   room.bottom() + 22);
    cardLayout->setSpacing(16);

    auto *row = new QHBoxLayout;
    row->setSpacing(32);
    // The panes have a fixed width and no stretch, so the instructions take the width that is left
    // in the row.
    row->addWidget(setupInstructions(card), 2);
    row->addWidget(CommonHelper::rule(QFrame::VLine, card));
    // The stack has to exist before the pane methods run, as each pane is created with it as
    // parent. The first page added becomes the current one, so the QR pane is in front until
    // another is chosen.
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
    // The weight of 100 against 1 on each side gives the card nearly all the width until it
    // reaches its maximum. With 1020 pixels it gets 1000 and each spacer 10; with 1320 it stops at
    // 1040 and each spacer gets 140.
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
    // AlignLeading follows the layout direction: left in a left-to-right layout, right in a
    // right-to-left one.
    title->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    layout->addWidget(title);
    layout->addSpacing(6);

    // A template for an inline icon. arg() returns a new string and leaves the template as it is,
    // so it can serve both icons of the second step.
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
        // The running number gives the labels distinct object names, instructionStep1 to
        // instructionStep4, in the order of the list.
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
    // The fixed size keeps the pane from moving when the spinner gives way to the code.
    m_qrStack->setFixedSize(kQrBox, kQrBox);
    auto *spinnerPage = new QWidget(m_qrStack);
    auto *spinnerLayout = new QVBoxLayout(spinnerPage);
    auto *spinner = new FadingCircle(45, spinnerPage);
    spinner->setObjectName(QStringLiteral("qrSpinner"));
    spinner->setColor(ColorClass::color(ColorClass::accent));
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    // The member holds the page around the circle, not the circle itself, because the stack
    // switches between its direct pages.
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
    // The password pane's link is connected to the same slot, so flipMode() has to work in both
    // directions.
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
    // Shares openLink() with the footer's button, so both lead to the same handler.
    connect(m_notMigratedButton, &QPushButton::clicked, this, &QrClass::openLink);
    layout->addWidget(m_notMigratedButton, 0, Qt::AlignHCenter);

    m_backLink = TextLink::make(QStringLiteral("Back"), QStringLiteral("backLink"), 15, pane);
    m_backLink->setIconSize(QSize(18, 18));
    connect(m_backLink, &QAbstractButton::clicked, this, &QrClass::backFromNotMigrated);
    layout->addWidget(m_backLink, 0, Qt::AlignHCenter);
    // Has to follow the creation of the link above, since m_backLink is null until then.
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
    // The chip reports a click through the callback, which captures this screen and opens the
    // country dialog on it.
    m_chip = CommonHelper::countryCode(m_common, [this] { openCountryDialog(); }, mobileRow);
    m_chip->setObjectName(QStringLiteral("countryChip"));
    mobileLayout->addWidget(m_chip);
    mobileLayout->addWidget(CommonHelper::rule(QFrame::VLine, mobileRow));
    m_mobile = CommonHelper::digitField(QStringLiteral("mobileField"), 20, mobileRow);
    // textChanged also fires when the program sets the text. While m_syncingFields is true such a
    // change is not written back to the service, which keeps a refresh of the fields from looking
    // like typing. m_service is a QPointer and turns null when the service is destroyed; typing
    // then stays in the field.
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
    // Same rule as for the mobile number: only changes made outside a sync reach the service.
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
    // The button can be reached with Tab, but a click does not take the focus, so the cursor stays
    // in the code field while its visibility is switched.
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
    // signIn() returns a coroutine task that is dropped here. The coroutine carries on after the
    // click handler has returned, so its result cannot be used at this point.
    connect(m_signIn, &KitButton::clicked, this, [this] {
        signIn(); // not awaited
    });
    // Return in either field goes through the button's click, so keyboard and mouse take one path
    // into signIn(). The button must already exist when these connections are made.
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

    // What became of this desktop's files (kept aside, a full disk).
    m_fileNotice = text(QString(), 15, QFont::Bold, footer, KitStyle::titleInk());
    m_fileNotice->setObjectName(QStringLiteral("fileNotice"));
    m_fileNotice->setAccessibleName(QStringLiteral("File notice"));
    m_fileNotice->setAlignment(Qt::AlignCenter);
    m_fileNotice->setWordWrap(true);
    // A hidden widget takes no room in a layout, so the footer closes up while there is no notice
    // to show.
    m_fileNotice->hide();
    layout->addWidget(m_fileNotice);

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
    // Links respond to mouse and keyboard, while the text itself cannot be selected. The label
    // does not open links on its own; it emits linkActivated, which is handled below.
    m_support->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(m_support, &QLabel::linkActivated, this,
            [](const QString &link) { LinkLauncher::launch(QUrl(link)); });
    m_support->setAlignment(Qt::AlignCenter);
    m_support->setWordWrap(true);
    layout->addWidget(m_support);

    // The sentence is split over four widgets with no spacing between them, so the leading blanks
    // in the later texts are what separates the words.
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
    // Both links call openTerms(), so terms and privacy lead to the same place.
    connect(privacy, &QAbstractButton::clicked, this, &QrClass::openTerms);
    terms->addWidget(privacy);
    terms->addStretch();
    layout->addLayout(terms);
    return footer;
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "more.h"

#include "backup.h"
#include "calldialog.h"
#include "deletecurrentbusinessdialog.h"
#include "languagebottomsheet.h"
#include "moreservice.h"

#include <backrequest.h>
#include <backupservice.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <countryflag.h>
#include <decoratedbox.h>
#include <kitappbar.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <navigator.h>
#include <parentclass.h>
#include <kitaccessible.h>
#include <s.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lays out a section in two columns: entry rows on the left, and on the right a title bar over the
// pane that is open. A tap on an entry that has a pane goes to the service, which holds the
// visibility flags. Its changed notice leads to refresh, which reads the flags and shows or hides
// the panes, so the widgets follow the service's state. Row titles are kept with their text
// getters, so that a language change can fill them again. The settings, help and about panes live
// as long as the section, while the Backup screen is built and deleted with its flag.
constexpr int kIconSize = 22;
constexpr int kArrowSize = 18;
const QSize kFlagSize(30, 20);

// A tappable row of the two panes: whatever its layout holds, a hover tint
// and the focus frame, no button bevel.
class MoreRow : public QPushButton
{
public:
    // Gives the row an empty layout, which the callers fill by way of row(). WA_Hover makes Qt
    // repaint the row when the pointer enters or leaves, which the tint in paintEvent depends on.
    MoreRow(const QString &name, QWidget *parent)
        : QPushButton(parent)
    {
        setObjectName(name);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setMinimumHeight(52);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 8, 16, 8);
        layout->setSpacing(12);
    }

    // The cast holds because the constructor sets a QHBoxLayout.
    QHBoxLayout *row() const { return static_cast<QHBoxLayout *>(layout()); }
    // A push button measures its own text and icon, which aren't used here, so the size comes from
    // the layout instead. It is then raised to the minimum: contents that need a height of 40
    // still give 52.
    QSize sizeHint() const override { return layout()->sizeHint().expandedTo(minimumSize()); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    // Takes the place of the button's own painting without calling it. The icon, title and arrow
    // are child widgets and paint themselves over the tint. The focus frame is drawn 2 pixels
    // inside the edges.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (underMouse() || isDown())
            painter.fillRect(rect(), KitStyle::hover());
        if (hasFocus())
            KitStyle::paintFocusFrame(&painter, QRectF(rect()).adjusted(2, 2, -2, -2), 6);
    }
};

// The forward arrow at a row's end: it points along the reading direction.
class ForwardMark : public QWidget
{
public:
    explicit ForwardMark(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(kArrowSize, kArrowSize);
        // Mouse events go to the row beneath, so a press on the arrow counts as a tap on the row.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The direction and the pixel ratio are read at each paint, so no copy of them has to be
        // kept up to date.
        painter.drawPixmap(0, 0, KitIcons::arrow(KitIcons::Arrow::Forward, KitStyle::iconInk(),
                                                 kArrowSize, layoutDirection(), devicePixelRatioF()));
    }
};

QLabel *picture(const QPixmap &pixmap, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Returns the label without a text: retranslateUi fills the row titles, and refresh fills the
// backup status.
QLabel *rowText(QWidget *parent, int weight = QFont::DemiBold)
{
    auto *label = new QLabel(parent);
    KitStyle::caption(label, KitStyle::Caption::Title, ParentClass::changeSize(15), weight);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A column of rows on a card, rules between them.
QWidget *paneOf(const QString &name, QWidget *parent)
{
    // The column starts out empty. paneRow adds each row with a rule under it, and setupPanes
    // closes the column with a stretch.
    auto *pane = new QWidget(parent);
    pane->setObjectName(name);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(0);
    return pane;
}

QPixmap flag(const QString &isoCode, const QWidget *on)
{
    return CountryFlag::pixmap(isoCode, kFlagSize, on->devicePixelRatioF());
}

} // namespace

// The order matters: retranslateUi and refresh use labels and panes that setupEntries and
// setupPanes create, so both columns are built first. resume() comes after the connections, so
// that the changes it announces reach refresh.
More::More(QWidget *parent)
    : QWidget(parent)
    , m_service(new MoreService(this))
{
    setObjectName(QStringLiteral("more"));
    BackRequest::install(this, [this] { requestBack(); });
    setFocusPolicy(Qt::StrongFocus);
    // The section holds the focus between its rows: a region, not a control
    // (the role before the name, whose setting makes the interface).
    KitAccessible::setRole(this, QAccessible::Pane);
    setAccessibleName(QStringLiteral("More")); // as the sidebar names it
    KitStyle::screen(this);
    auto *columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    auto *entries = CommonHelper::box(CommonHelper::boxDecoration2(), this);
    entries->setObjectName(QStringLiteral("moreEntries"));
    setupEntries(entries);
    columns->addWidget(entries, 1);

    auto *panes = CommonHelper::box(CommonHelper::boxDecoration2(), this);
    panes->setObjectName(QStringLiteral("morePanes"));
    setupPanes(panes);
    // Stretch 2 against the entries' 1 gives the panes two thirds of the width where the minimum
    // sizes allow it: 1200 pixels split into 400 and 800.
    columns->addWidget(panes, 2);

    connect(m_service, &MoreService::changed, this, &More::refresh);
    connect(m_service, &MoreService::callDialogRequested, this, &More::openCallDialog);
    connect(m_service, &MoreService::businessDialogRequested, this,
            [this](QPointer<QObject>, const QString &name) { openBusinessDialog(name); });
    // `this` only bounds the connection, which ends when the section is destroyed.
    connect(m_service, &MoreService::showAddBusiness, this,
            &DeleteCurrentBusinessDialog::openAddBusiness);
    retranslateUi();
    refresh();
    m_service->resume(); // not awaited
}

void More::setupEntries(QWidget *card)
{
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(0);
    // "More" stays English in every language.
    auto *bar = new KitAppBar(QStringLiteral("More"), {}, card);
    bar->setObjectName(QStringLiteral("moreTitleBar"));
    bar->setAccent();
    layout->addWidget(bar);

    // `status`, when given, follows the title with no gap: its text brings its own blank.
    const auto entry = [&](const QString &name, const QString &icon, QString (S::*text)() const,
                           QLabel *status = nullptr) {
        auto *row = new MoreRow(name, card);
        row->row()->addWidget(picture(KitIcons::pixmap(icon, KitStyle::iconInk(), kIconSize,
                                                       devicePixelRatioF()), row));
        QLabel *title = rowText(row);
        title->setObjectName(name + QStringLiteral("Title"));
        // The title has no text until retranslateUi walks this list; a label left out of it would
        // stay blank.
        m_texts.append({title, text});
        if (status) {
            auto *titled = new QHBoxLayout();
            titled->setSpacing(0);
            titled->addWidget(title);
            titled->addWidget(status);
            row->row()->addLayout(titled);
        } else {
            row->row()->addWidget(title);
        }
        // The stretch takes up the spare width, which keeps the title and status at the row's
        // start and the arrow at its end.
        row->row()->addStretch(1);
        row->row()->addWidget(new ForwardMark(row));
        layout->addWidget(row);
        layout->addWidget(CommonHelper::rule(QFrame::HLine, card));
        return row;
    };
    // Has to exist before its entry is built. It is created on the card, and Qt moves it to the
    // row when the inner layout is attached there.
    m_backupStatus = rowText(card);
    m_backupStatus->setObjectName(QStringLiteral("backupStatus"));
    m_backupEntry = entry(QStringLiteral("backupEntry"), QStringLiteral("backup"), &S::Backup, m_backupStatus);
    m_settingsEntry = entry(QStringLiteral("settingsEntry"), QStringLiteral("settings"), &S::settings);
    m_helpEntry = entry(QStringLiteral("helpEntry"), QStringLiteral("help"), &S::help_support);
    m_aboutEntry = entry(QStringLiteral("aboutEntry"), QStringLiteral("info"), &S::about_us);
    m_logoutEntry = entry(QStringLiteral("logoutEntry"), QStringLiteral("logout"), &S::log_out);
    connect(m_backupEntry, &QPushButton::clicked, m_service, &MoreService::showbackUp);
    connect(m_settingsEntry, &QPushButton::clicked, m_service, &MoreService::setVisible);
    connect(m_helpEntry, &QPushButton::clicked, m_service, &MoreService::setVisiblehelpSupport);
    connect(m_aboutEntry, &QPushButton::clicked, m_service, &MoreService::setVisibleAboutUS);
    // Unlike the four entries above, this one goes through a method of the section, since a dialog
    // may have to open once the service's checks have passed.
    connect(m_logoutEntry, &QPushButton::clicked, this, [this] {
        logoutRow(); // not awaited
    });
    layout->addStretch(1);

    // Fixed English lines.
    auto *version = new QLabel(QStringLiteral("Version: 4.0.0"), card);
    version->setObjectName(QStringLiteral("moreVersion"));
    version->setAlignment(Qt::AlignCenter);
    KitStyle::caption(version, KitStyle::Caption::Muted, ParentClass::changeSize(14));
    layout->addWidget(version);
    auto *origin = new QHBoxLayout();
    origin->setSpacing(8);
    origin->addStretch(1);
    auto *madeIn = new QLabel(QStringLiteral("Made In Pakistan"), card);
    madeIn->setObjectName(QStringLiteral("madeIn"));
    KitStyle::caption(madeIn, KitStyle::Caption::Muted, ParentClass::changeSize(14));
    origin->addWidget(madeIn);
    QLabel *pk = picture(flag(QStringLiteral("PK"), this), card);
    pk->setObjectName(QStringLiteral("madeInFlag"));
    origin->addWidget(pk);
    origin->addStretch(1);
    layout->addLayout(origin);
}

// Puts the title bar and three panes into one column. All three panes stay in the layout, and
// refresh sets which of them is visible; it also appends the Backup screen to this column when
// needed.
void More::setupPanes(QWidget *card)
{
    m_paneLayout = new QVBoxLayout(card);
    m_paneLayout->setContentsMargins(0, 0, 0, 0);
    m_paneLayout->setSpacing(0);
    m_paneBar = new KitAppBar(QString(), {}, card);
    m_paneBar->setObjectName(QStringLiteral("paneTitleBar"));
    m_paneBar->setAccent();
    m_paneLayout->addWidget(m_paneBar);

    const auto paneRow = [this](QWidget *pane, const QString &name, const QPixmap &icon,
                                QString (S::*text)() const, auto action) {
        auto *row = new MoreRow(name, pane);
        // A null pixmap gets no label at all, so the title starts at the row's margin rather than
        // after an empty slot and its spacing.
        if (!icon.isNull())
            row->row()->addWidget(picture(icon, row));
        QLabel *title = rowText(row);
        title->setObjectName(name + QStringLiteral("Title"));
        m_texts.append({title, text});
        row->row()->addWidget(title);
        row->row()->addStretch(1);
        connect(row, &QPushButton::clicked, this, action);
        // Relies on paneOf, which gives the pane a QVBoxLayout.
        auto *layout = static_cast<QVBoxLayout *>(pane->layout());
        layout->addWidget(row);
        layout->addWidget(CommonHelper::rule(QFrame::HLine, pane));
        return row;
    };
    const qreal ratio = devicePixelRatioF();
    const auto icon = [ratio](const QString &name) {
        return KitIcons::pixmap(name, KitStyle::iconInk(), kIconSize, ratio);
    };

    m_settingsPane = paneOf(QStringLiteral("settingsPane"), card);
    paneRow(m_settingsPane, QStringLiteral("languageRow"), icon(QStringLiteral("language")), &S::Lang,
            [this] { LanguageBottomSheet::show(this); });
    MoreRow *currency = paneRow(m_settingsPane, QStringLiteral("currencyRow"),
                                icon(QStringLiteral("currency")), &S::currencyy,
                                [this] { More::currencyDialog(this, m_service); });
    // The row's spacing stands for the four blanks between the title and the flag.
    m_currencyFlag = picture(QPixmap(), currency);
    m_currencyFlag->setObjectName(QStringLiteral("currencyFlag"));
    // count() - 1 is the index of the closing stretch, so the flag lands right after the title:
    // with icon, title and stretch the count is 3, and the flag goes in at 2. Its pixmap is empty
    // until refresh sets one.
    currency->row()->insertWidget(currency->row()->count() - 1, m_currencyFlag);
    paneRow(m_settingsPane, QStringLiteral("deleteBusinessRow"), icon(QStringLiteral("delete")),
            &S::delete_businesss, [this] {
                m_service->showBusinessDialog(this); // not awaited
            });

    m_helpPane = paneOf(QStringLiteral("helpPane"), card);
    paneRow(m_helpPane, QStringLiteral("callRow"), icon(QStringLiteral("phone")), &S::call_us,
            [this] {
                m_service->showAlertDialog(this); // not awaited
            });
    paneRow(m_helpPane, QStringLiteral("whatsappRow"),
            KitIcons::cachedSvg(QStringLiteral(":/assets/svg/whatsapp_graydark.svg"),
                                QSize(kIconSize, kIconSize), ratio),
            &S::whatsapp_us, [this] {
                m_service->whatsapp(); // not awaited
            });

    m_aboutPane = paneOf(QStringLiteral("aboutPane"), card);
    paneRow(m_aboutPane, QStringLiteral("webSiteRow"), icon(QStringLiteral("web")), &S::web_site,
            [this] {
                m_service->launchWeb(); // not awaited
            });
    paneRow(m_aboutPane, QStringLiteral("privacyRow"), icon(QStringLiteral("shield")),
            &S::privacy_policy, [this] {
                m_service->launchPrivacy(); // not awaited
            });
    paneRow(m_aboutPane, QStringLiteral("termsRow"), icon(QStringLiteral("document")),
            &S::terms_conditions, [this] {
                m_service->launchterms(); // not awaited
            });

    for (QWidget *pane : {m_settingsPane, m_helpPane, m_aboutPane}) {
        // Added after the last row, so that the rows stay together at the top of the pane.
        static_cast<QVBoxLayout *>(pane->layout())->addStretch(1);
        // A hidden widget takes no room in the layout, so the visible pane gets the height below
        // the bar.
        m_paneLayout->addWidget(pane, 1);
    }
}

// The flags are tested in a fixed order and the first one set decides. With none of the three set
// the help title is returned, without a look at visibleHelpSupport.
QString More::paneTitle() const
{
    if (m_service->visibleSettings)
        return S::of().settings();
    if (m_service->visibleAboutUs)
        return S::of().about_us();
    if (m_service->visibleBackup)
        return S::of().Backup();
    return S::of().help_support();
}

void More::retranslateUi()
{
    // Each entry holds a label and a pointer to a member function of S, which is called on the
    // current S to get the text in the language now in use. The bar's title isn't in the list
    // because it depends on the open pane.
    for (const auto &[label, text] : std::as_const(m_texts))
        label->setText((S::of().*text)());
    m_paneBar->setTitle(paneTitle());
}

// Brings the widgets in line with the service. It runs once from the constructor and again on each
// changed notice, so it has to bear repeated calls: the flag is drawn again only for another
// country code, and the Backup screen is built only when there is none.
void More::refresh()
{
    // The status reads in its own script's direction: an English " (Not
    // Successful)" beside an Urdu title would otherwise show its brackets turned.
    m_backupStatus->setText(m_service->backupStatus);
    m_backupStatus->setLayoutDirection(m_service->backupStatus.isRightToLeft() ? Qt::RightToLeft
                                                                               : Qt::LeftToRight);
    // An invalid colour leaves the label's tint as it was. On the dark theme white is used in
    // place of the service's colour.
    if (m_service->backupStatusColor.isValid())
        KitStyle::tint(m_backupStatus, CommonHelper::isDark() ? ColorClass::color(ColorClass::white)
                                                              : m_service->backupStatusColor);
    if (m_flagShown != m_service->countryCode) {
        m_flagShown = m_service->countryCode;
        m_currencyFlag->setPixmap(flag(m_flagShown, this));
    }
    m_paneBar->setTitle(paneTitle());
    m_settingsPane->setVisible(m_service->visibleSettings);
    m_helpPane->setVisible(m_service->visibleHelpSupport);
    m_aboutPane->setVisible(m_service->visibleAboutUs);

    if (!m_service->visibleBackup) {
        // Leaving the pane ends the Backup screen and its state.
        delete m_backup;
        // Must be cleared along with the delete: the next notice would otherwise delete the same
        // screen again, and a return to the pane would find a dangling pointer instead of building
        // a new screen.
        m_backup = nullptr;
        return;
    }
    // The screen is already open; a further notice must not replace it and lose its state.
    if (m_backup)
        return;
    m_backup = new Backup(this);
    auto service = BackupService::make();
    // Comes before create(), so that the screen already has its service when the work starts.
    m_backup->setService(service);
    m_paneLayout->addWidget(m_backup, 1);
    m_backup->show();
    service->create(); // not awaited
}

// The service has the first say: when backRequested() returns false, the section stays where it
// is. Otherwise the navigator, if there is one, pops.
void More::requestBack()
{
    if (!m_service->backRequested())
        return;
    if (Navigator *navigator = GlobalKey::navigatorKey())
        navigator->pop();
}

void More::openCallDialog(QPointer<QObject> context)
{
    // The context is a weak pointer to a plain QObject, so it may be null by now or not be a
    // widget. The dialog then opens over this section.
    auto *over = qobject_cast<QWidget *>(context.data());
    CallDialog::open(over ? over : this, m_service);
}

void More::openBusinessDialog(const QString &name)
{
    // Opens over the whole window, so the context that came with the service's signal isn't
    // needed.
    DeleteCurrentBusinessDialog::open(window(), m_service, name);
}

void More::changeEvent(QEvent *event)
{
    // Texts set from S don't change by themselves, so they are fetched again here. The base class
    // still gets the event afterwards.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

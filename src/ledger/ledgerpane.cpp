// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "ledgerpane.h"

#include "homeclassservice.h"
#include "ledgerlistmodel.h"
#include "ledgerrowdelegate.h"
#include "phonedialog.h"
#include "setdatedialog.h"

#include <kitaccessible.h>
#include <banklogo.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <elidinglabel.h>
#include <countrydialog.h>
#include <decoratedbox.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitlistview.h>
#include <kitstyle.h>
#include <othershelper.h>
#include <threedotspinner.h>
#include <parentclass.h>
#include <s.h>
#include <session.h>
#include <textform.h>
#include <usertext.h>

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shows the open party's ledger: a header with name, collection date and balance, a searchable
// list of entries under column totals, and the two entry buttons. The constructor builds the
// widgets once and without a service; setService connects one, and from then on its changed signal
// runs refresh, which rewrites texts, colours, widths and visible pages from the service's state.
// Clicks and typed searches go the other way, as calls on the service, whose next changed signal
// brings the result back. The dialogs open on the service's request signals and share
// m_phoneCountry for the country choice.
constexpr int kPaneAvatar = 44;
// What the party's name keeps in a narrow header, before the date gives way.
constexpr int kTitleRoom = 110;
// The least width of the collection date button, and the floor for the maximum that refresh
// computes.
constexpr int kStripRoom = 56;
constexpr int kBannerMargin = 12;

// Paints the header picture from the first source that applies: a bank's logo, the party's photo,
// or the initials on a disc. A bank without an icon goes on to the other two.
QPixmap avatarPixmap(const HomeClassService &service, qreal ratio)
{
    // The pixmap has device pixels but is painted in logical ones: at a ratio of 2 it is 88 pixels
    // wide, while the box below stays 44.
    QPixmap pixmap(QSize(kPaneAvatar, kPaneAvatar) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect box(0, 0, kPaneAvatar, kPaneAvatar);
    if (service.selectedPartyType == 2 && !service.formBankIcon.isEmpty()) {
        painter.drawPixmap(box, BankLogo::pixmap(service.formBankIcon, box.size(), ratio));
        return pixmap;
    }
    // The file is looked up each time, so a path whose photo has been deleted falls back to the
    // initials.
    if (!service.selectedPartyPhotoPath.isEmpty() && QFileInfo::exists(service.selectedPartyPhotoPath)) {
        QPainterPath clip;
        clip.addRoundedRect(box, 8, 8);
        painter.setClipPath(clip);
        const QPixmap photo(service.selectedPartyPhotoPath);
        painter.drawPixmap(box, photo.scaled(box.size() * ratio, Qt::KeepAspectRatioByExpanding,
                                             Qt::SmoothTransformation));
        return pixmap;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(KitStyle::stroke());
    painter.drawEllipse(box);
    painter.setPen(KitStyle::ink());
    painter.setFont(CommonHelper::font(15, QFont::Bold));
    painter.drawText(box, Qt::AlignCenter, service.selectedPartyInitials);
    return pixmap;
}

void setInk(QLabel *label, QRgb ink)
{
    KitStyle::tint(label, QColor(ink));
}

} // namespace

// Builds the pane with no service attached, so the handlers connected here test m_service before
// they use it. Texts that depend on the party stay empty until refresh.
LedgerPane::LedgerPane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ledgerPane"));
    KitStyle::screen(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Header bar.
    auto *header = new QFrame(this);
    KitStyle::card(header, 0);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 8, 8, 8);
    m_avatar = new QLabel(header);
    m_avatar->setFixedSize(kPaneAvatar, kPaneAvatar);
    m_title = new QPushButton(header);
    m_title->setObjectName(QStringLiteral("ledgerTitleButton"));
    // Its labels carry their own looks; the kit's text button gives it the
    // keyboard focus frame.
    KitStyle::textButton(m_title, 16, QFont::Bold, KitStyle::titleInk());
    auto *titleLayout = new QVBoxLayout(m_title);
    titleLayout->setContentsMargins(4, 0, 4, 0);
    titleLayout->setSpacing(0);
    auto *titleText = new ElidingLabel(m_title);
    // refresh finds the label by this name, as no member points to it; the two must be changed
    // together.
    titleText->setObjectName(QStringLiteral("ledgerTitle"));
    KitStyle::caption(titleText, KitStyle::Caption::Title, 16, QFont::Bold);
    auto *settings = new ElidingLabel(S::of().click_here_to_view_settings(), m_title);
    KitStyle::caption(settings, KitStyle::Caption::Body, 12);
    setInk(settings, ColorClass::accent);
    for (QLabel *label : {titleText, settings}) {
        // The labels lie on top of the button and would take its clicks; mouse events pass through
        // them to it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        titleLayout->addWidget(label);
    }
    m_title->setMinimumHeight(kPaneAvatar);
    // The name takes the room the collection date and the balance leave; its labels elide.
    m_title->setSizePolicy(QSizePolicy::Ignored, m_title->sizePolicy().verticalPolicy());
    // Two eliding lines, so that a narrow pane shortens the date before the name.
    m_strip = new QPushButton(header);
    m_strip->setObjectName(QStringLiteral("collectionStrip"));
    KitStyle::textButton(m_strip, 12, 600, QColor(ColorClass::red));
    auto *stripLayout = new QVBoxLayout(m_strip);
    stripLayout->setContentsMargins(6, 2, 6, 2);
    stripLayout->setSpacing(0);
    // A reference to the array's pointer, so that the loop fills the members themselves.
    for (ElidingLabel *&line : m_stripLines) {
        line = new ElidingLabel(m_strip);
        KitStyle::caption(line, KitStyle::Caption::Body, 12, 600);
        setInk(line, ColorClass::red);
        line->setAlignment(Qt::AlignCenter);
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        stripLayout->addWidget(line);
    }
    m_stripLines[0]->setObjectName(QStringLiteral("collectionStripCaption"));
    m_stripLines[1]->setObjectName(QStringLiteral("collectionStripDate"));
    m_strip->setMinimumHeight(kPaneAvatar);
    // Shares what the balance leaves with the name, up to its whole lines.
    m_strip->setSizePolicy(QSizePolicy::Ignored, m_strip->sizePolicy().verticalPolicy());
    m_strip->setMinimumWidth(kStripRoom);
    m_balance = new QLabel(header);
    m_balance->setObjectName(QStringLiteral("ledgerBalance"));
    KitStyle::caption(m_balance, KitStyle::Caption::Body, 16, QFont::Bold);
    m_balanceCaption = new QLabel(header);
    KitStyle::caption(m_balanceCaption, KitStyle::Caption::Muted, 12);
    auto *balanceBox = new QVBoxLayout;
    balanceBox->setSpacing(0);
    for (QLabel *label : {m_balance, m_balanceCaption}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        balanceBox->addWidget(label);
    }
    m_menu = new QToolButton(header);
    m_menu->setObjectName(QStringLiteral("ledgerPartyMenu"));
    m_menu->setText(QStringLiteral("⋮"));
    // The glyph reads as "vertical ellipsis"; the platform's name says what it opens.
    KitAccessible::setName(m_menu, [] { return QStringLiteral("More options"); });
    KitStyle::iconButton(m_menu);
    headerLayout->addWidget(m_avatar);
    headerLayout->addWidget(m_title, 1);
    // Same stretch as the name, so the two share the free width evenly until the strip reaches the
    // maximum set in refresh.
    headerLayout->addWidget(m_strip, 1);
    headerLayout->addSpacing(12);
    headerLayout->addLayout(balanceBox);
    headerLayout->addWidget(m_menu);
    layout->addWidget(header);

    // Body: the ledger, the first-entry invitation, or the spinner while the
    // party list loads.
    m_body = new QStackedWidget(this);
    m_ledgerPage = new QWidget(m_body);
    auto *pageLayout = new QVBoxLayout(m_ledgerPage);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    auto *summary = new QFrame(m_ledgerPage);
    KitStyle::card(summary, 0);
    auto *summaryLayout = new QHBoxLayout(summary);
    summaryLayout->setContentsMargins(12, 6, 6, 6);
    m_search = new QLineEdit(summary);
    m_search->setObjectName(QStringLiteral("ledgerSearch"));
    KitStyle::field(m_search, 14);
    m_search->addAction(KitIcons::icon(QStringLiteral("search"), KitStyle::iconInk(), 18),
                        QLineEdit::LeadingPosition);
    auto *clear = m_search->addAction(KitIcons::icon(QStringLiteral("close"), KitStyle::iconInk(), 18),
                                      QLineEdit::TrailingPosition);
    // The action is a child of the search field, where refresh finds it by this name to show or
    // hide it.
    clear->setObjectName(QStringLiteral("ledgerSearchClear"));
    clear->setVisible(false);
    summaryLayout->addWidget(m_search, 1);
    // The columns mirror with the rows' (the delegate places them alike).
    auto *columns = new QWidget(summary);
    auto *columnsLayout = new QHBoxLayout(columns);
    columnsLayout->setContentsMargins(0, 0, 0, 0);
    columnsLayout->setSpacing(0);
    // The order is gave, got, balance; refresh fills captions and totals by the same indexes.
    for (int at = 0; at < 3; ++at) {
        auto *column = new QWidget(columns);
        // A starting width, replaced by fitColumns once the totals are known or the pane is
        // resized.
        column->setFixedWidth(LedgerRowDelegate::kColumnWidth);
        m_columns[at] = column;
        auto *columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 6, 0);
        columnLayout->setSpacing(0);
        m_captions[at] = new QLabel(column);
        KitStyle::caption(m_captions[at], KitStyle::Caption::Muted, 12);
        m_totals[at] = new QLabel(column);
        KitStyle::caption(m_totals[at], KitStyle::Caption::Body, 13, QFont::Bold);
        for (QLabel *label : {m_captions[at], m_totals[at]}) {
            // AlignAbsolute keeps the figures at the right edge in right-to-left layouts too,
            // where Qt would otherwise mirror the alignment.
            label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
            columnLayout->addWidget(label);
        }
        columnsLayout->addWidget(column);
    }
    summaryLayout->addWidget(columns);
    pageLayout->addWidget(summary);

    // Switches between the list and the "No Entry Found" text below the summary, so that the
    // search field stays in reach when a search matches nothing.
    m_rows = new QStackedWidget(m_ledgerPage);
    m_list = new QListView(m_rows);
    m_list->setObjectName(QStringLiteral("ledgerList"));
    KitAccessible::setName(m_list, [] { return S::of().Entries(); });
    m_delegate = new LedgerRowDelegate(m_list);
    // Starts without a model; setService hands over the service's list.
    KitListView::prepare(m_list, nullptr, m_delegate);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (!m_service)
            return;
        // Party type 0 is passed as "0", and the other types, a bank's 2 among them, as "1".
        const QString kind = m_service->selectedPartyType == 0 ? QStringLiteral("0")
                                                               : QStringLiteral("1");
        m_service->showDetails(index.data(LedgerListModel::IdRole).toString(), kind, this);
    });
    m_empty = new QLabel(QStringLiteral("No Entry Found"), m_rows);
    m_empty->setAlignment(Qt::AlignCenter);
    KitStyle::caption(m_empty, KitStyle::Caption::Muted, 15);
    m_rows->addWidget(m_list);
    m_rows->addWidget(m_empty);
    pageLayout->addWidget(m_rows, 1);
    // For a ledger with no entries at all, as opposed to m_empty, which stands for a search
    // without a match.
    m_firstEntry = new QLabel(S::of().add_first_entry_of(), m_body);
    m_firstEntry->setAlignment(Qt::AlignCenter);
    KitStyle::caption(m_firstEntry, KitStyle::Caption::Muted, 16);
    m_loadingPage = new QWidget(m_body);
    auto *loadingLayout = new QVBoxLayout(m_loadingPage);
    m_loading = OthersHelper::showLoading(KitStyle::accent(), m_loadingPage);
    m_loading->setObjectName(QStringLiteral("ledgerLoading"));
    loadingLayout->addWidget(m_loading, 0, Qt::AlignCenter);
    m_body->addWidget(m_ledgerPage);
    m_body->addWidget(m_firstEntry);
    m_body->addWidget(m_loadingPage);
    layout->addWidget(m_body, 1);

    auto *buttonBar = new QHBoxLayout;
    buttonBar->setContentsMargins(12, 8, 12, 10);
    // Made without a caption, because the text depends on the party's type and the currency;
    // refresh sets it.
    m_red = CommonHelper::Redbutton(QString(), [this] {
        if (m_service)
            m_service->redEntry();
    }, this);
    m_green = CommonHelper::buttonGreen(QString(), [this] {
        if (m_service)
            m_service->greenEntry();
    }, this);
    buttonBar->addStretch();
    buttonBar->addWidget(m_red);
    buttonBar->addSpacing(16);
    buttonBar->addWidget(m_green);
    buttonBar->addStretch();
    layout->addLayout(buttonBar);

    // Lies over the top of the body while the party list shows no party.
    m_privacy = CommonHelper::box(CommonHelper::strokeboxDecoration(), this);
    m_privacy->setObjectName(QStringLiteral("privacyBanner"));
    auto *privacyLayout = new QHBoxLayout(m_privacy);
    privacyLayout->setContentsMargins(14, 10, 14, 10);
    privacyLayout->setSpacing(10);
    auto *lock = new QLabel(m_privacy);
    lock->setPixmap(KitIcons::pixmap(QStringLiteral("lock"), QColor(ColorClass::green), 20,
                                     devicePixelRatioF()));
    auto *privacyText = new QLabel(S::of().only_you_can_see_these_entries(), m_privacy);
    privacyText->setObjectName(QStringLiteral("privacyText"));
    privacyText->setWordWrap(true);
    KitStyle::caption(privacyText, KitStyle::Caption::Body, 14, QFont::DemiBold);
    privacyLayout->addWidget(lock);
    privacyLayout->addWidget(privacyText, 1);
    m_privacy->hide();

    connect(m_title, &QAbstractButton::clicked, this, [this] {
        if (m_service)
            m_service->showCustomerProfiles();
    });
    connect(m_strip, &QAbstractButton::clicked, this, [this] {
        if (!m_service)
            return;
        // The balance is read again at the click; without a positive one no date is asked for and
        // the views are merely refreshed.
        if (m_service->ledger.ledgerBalance > 0)
            m_service->showSetDate(this);
        else
            m_service->notifyListeners();
    });
    connect(m_menu, &QToolButton::clicked, this, &LedgerPane::openMenu);
    UserText::connect(m_search, this, [this](const QString &text) { queueSearch(text); });
    connect(clear, &QAction::triggered, this, [this] {
        if (m_service)
            m_service->ledger_clearSearch();
    });
    // A country chosen in either dialog lands in m_phoneCountry, and from there its dial and ISO
    // codes are passed to the service.
    connect(&m_phoneCountry, &CommonService::changed, this, [this] {
        if (m_service)
            m_service->setCountryCode(m_phoneCountry.dialCode(), m_phoneCountry.isoCode());
    });
}

// Attaches the pane to a service, or detaches it when given null. The old service is disconnected
// first, so its signals no longer reach this pane. After a detach the list has no model, and
// refresh returns early, leaving the other widgets as they were.
void LedgerPane::setService(HomeClassService *service)
{
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    KitListView::setModel(m_list, service ? service->ledgerListModel() : nullptr);
    if (service) {
        connect(service, &HomeClassService::changed, this, &LedgerPane::refresh);
        connect(service, &HomeClassService::setDateRequested, this, &LedgerPane::openSetDate);
        connect(service, &HomeClassService::phoneDialogRequested, this, &LedgerPane::openPhoneDialog);
        connect(service, &HomeClassService::countryDialogRequested, this, &LedgerPane::openCountryDialog);
    }
    refresh();
}

void LedgerPane::openSetDate(QPointer<QObject>, SetDateBottom sheet)
{
    if (m_service)
        (new SetDateDialog(window(), m_service, sheet))->showOver();
}

void LedgerPane::openPhoneDialog(QPointer<QObject>, QString name)
{
    if (!m_service)
        return;
    // The service's codes are loaded before the dialog is made, so that it opens on the current
    // country and not on the one last chosen.
    m_phoneCountry.setCountryCode(m_service->ledger.phoneDialCode, m_service->ledger.phoneIsoCode);
    (new PhoneDialog(window(), m_service, &m_phoneCountry, name))->showOver();
}

void LedgerPane::openCountryDialog(QPointer<QObject>)
{
    // Works on the same m_phoneCountry as the phone dialog, so a choice made here shows there as
    // well.
    auto *dialog = new CountryDialog(window(), &m_phoneCountry);
    // No pointer to the dialog is kept, so it has to delete itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showOver();
}

QWidget *LedgerPane::privacyBanner() const
{
    return m_privacy;
}

QString LedgerPane::collectionStripText() const
{
    return m_stripLines[0]->text() + u'\n' + m_stripLines[1]->text();
}

// The summary's columns as wide as the rows', which span the pane.
void LedgerPane::fitColumns()
{
    // Measured on the pane's width and not the summary's, because the rows reach across the whole
    // pane.
    const int shown = m_delegate->shownColumnWidth(width());
    for (QWidget *column : m_columns)
        column->setFixedWidth(shown);
}

void LedgerPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitColumns();
    placePrivacyBanner();
}

// Puts the banner by hand at the top of the body, inset by the margin on each side: a body 400
// wide gives a banner of 376.
void LedgerPane::placePrivacyBanner()
{
    const QRect body = m_body->geometry();
    const int width = body.width() - 2 * kBannerMargin;
    // The text wraps, so the height follows from the width; if no such height is reported, the
    // size hint's is used.
    m_privacy->setGeometry(body.left() + kBannerMargin, body.top() + kBannerMargin, width,
                           m_privacy->heightForWidth(width) > 0 ? m_privacy->heightForWidth(width)
                                                                : m_privacy->sizeHint().height());
    // Keeps the banner above the body, which it overlaps as a sibling.
    m_privacy->raise();
}

void LedgerPane::queueSearch(const QString &text)
{
    // Keystrokes of one event-loop turn give one filter run.
    m_pendingSearch = text;
    if (m_searchQueued)
        return;
    m_searchQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the filter runs, so that a refresh caused by it may write the search
        // field again.
        m_searchQueued = false;
        if (m_service)
            m_service->ledger_filterSearchResults(m_pendingSearch);
    });
}

void LedgerPane::openMenu()
{
    if (!m_service)
        return;
    QMenu menu(this);
    // Each action carries its value as data, so the choice is passed on by value and not by its
    // shown text.
    for (const auto &[value, text] : HomeClassService::ledgerMenuEntries(m_service->selectedPartyType))
        menu.addAction(text)->setData(value);
    // exec runs its own event loop, during which the service can change, hence the second check of
    // m_service. A dismissed menu gives null.
    QAction *chosen = menu.exec(m_menu->mapToGlobal(QPoint(0, m_menu->height())));
    if (chosen && m_service)
        m_service->ledgerMenuChoice(chosen->data().toString(), this);
}

LedgerListModel *LedgerPane::model() const
{
    return m_service ? m_service->ledgerListModel() : nullptr;
}

// Rewrites the pane from the service's current state at each changed signal. It calls nothing that
// alters the ledger, but the order inside matters: the column widths are measured on the totals'
// texts, so those are set first.
void LedgerPane::refresh()
{
    if (!m_service)
        return;
    const HomeClassService &service = *m_service;
    const LedgerState &ledger = service.ledger;
    const bool bank = service.selectedPartyType == 2;

    m_avatar->setPixmap(avatarPixmap(service, devicePixelRatioF()));
    auto *title = m_title->findChild<QLabel *>(QStringLiteral("ledgerTitle"));
    // A bank is titled by its initials and phone fields joined together, any other party by its
    // name.
    title->setText(bank ? service.selectedPartyInitials + service.selectedPartyPhone
                        : service.name.isEmpty() ? QStringLiteral("Customer Ledger") : service.name);

    // A collection date makes sense while the party owes money, so the strip hides for a balance
    // of 0 or less, and for banks.
    m_strip->setVisible(!bank && ledger.ledgerBalance > 0);
    const QString date = ledger.collectionDate.isEmpty()
                             ? QStringLiteral("Set Collection Dates ")
                             : ParentClass::dateFormat_month_eng(TextForm::kStorageDay,
                                                                 QStringLiteral("dd MMMM, yyyy"),
                                                                 ledger.collectionDate);
    m_stripLines[0]->setText(QStringLiteral("Collection Date"));
    m_stripLines[1]->setText(date);
    // The name keeps room for its start however narrow the header is.
    const int nameRoom = title->fontMetrics().horizontalAdvance(title->text()) + 8;
    m_title->setMinimumWidth(qMin(nameRoom, kTitleRoom));
    const QMargins stripMargins = m_strip->layout()->contentsMargins();
    int stripWidth = 0;
    for (const ElidingLabel *line : m_stripLines)
        stripWidth = qMax(stripWidth, line->fontMetrics().horizontalAdvance(line->text()));
    // The strip never grows past its longer line: 90 pixels of text with margins of 6 and 6 give
    // 104. A short text still leaves it kStripRoom.
    m_strip->setMaximumWidth(qMax(kStripRoom, stripWidth + stripMargins.left() + stripMargins.right() + 2));

    m_balance->setText(ledger.ledgerBalanceText);
    setInk(m_balance, ledger.ledgerBalanceColor);
    m_balanceCaption->setText(ledger.ledgerBalanceLabel);

    const bool loading = service.partyList.listLoading;
    const bool hasEntries = !ledger.allLedgerRows.isEmpty();
    // Loading comes before the entries, so rows still held from before stay hidden behind the
    // spinner.
    m_body->setCurrentWidget(loading      ? m_loadingPage
                             : hasEntries ? m_ledgerPage
                                          : static_cast<QWidget *>(m_firstEntry));
    m_red->setVisible(!loading);
    m_green->setVisible(!loading);
    m_search->setPlaceholderText(QStringLiteral("Search ") + QString::number(ledger.shownCount())
                                 + QStringLiteral(" Entry "));
    // While a typed text waits for its filter run, the service still holds the previous one;
    // writing that back would undo the user's keystrokes.
    if (!m_searchQueued)
        UserText::show(m_search, ledger.ledgerSearchText);
    if (QAction *clear = m_search->findChild<QAction *>(QStringLiteral("ledgerSearchClear")))
        clear->setVisible(ledger.ledgerSearchActive);

    m_captions[0]->setText(LedgerListModel::columnCaption(LedgerListModel::GaveRole, bank));
    m_captions[1]->setText(LedgerListModel::columnCaption(LedgerListModel::GotRole, bank));
    m_captions[2]->setText(LedgerListModel::columnCaption(LedgerListModel::BalanceRole, bank));
    m_totals[0]->setText(ledger.totalGaveText);
    setInk(m_totals[0], ColorClass::red);
    m_totals[1]->setText(ledger.totalGotText);
    setInk(m_totals[1], ColorClass::amountGreen);
    if (ledger.shownCount() == 0) {
        m_totals[2]->setText(QStringLiteral("0"));
        setInk(m_totals[2], ColorClass::green);
    } else {
        // Row 0 is the newest shown entry, so its running balance stands for the whole column.
        // During a search it is that of the newest match.
        const double running = ledger.shownRow(0).runningBalance;
        // The sign goes between the currency and the figure: -40 with the prefix "$" reads "$-40".
        m_totals[2]->setText(Session::currencyPrefix + (running < 0 ? QStringLiteral("-") : QString())
                             + TextForm::decimalPattern(qAbs(running)));
        // Above 0 is red; 0 and below are green.
        setInk(m_totals[2], running > 0 ? ColorClass::amountRed : ColorClass::green);
    }

    // The amount columns, here and in the rows, as wide as the ledger's widest
    // total: a row's figures never exceed them.
    m_delegate->setColumnWidth(LedgerRowDelegate::amountColumnWidth(
        {m_totals[0]->text(), m_totals[1]->text(), m_totals[2]->text()}, 6, LedgerRowDelegate::kColumnWidth));
    // Follows the delegate's new width at once, so that the summary's columns stay in line with
    // the rows'.
    fitColumns();

    m_rows->setCurrentWidget(ledger.shownCount() == 0 ? static_cast<QWidget *>(m_empty) : m_list);
    // The rows read the service and the column width as they are painted, so they are painted
    // again after a change.
    m_list->viewport()->update();

    m_privacy->setVisible(service.partyList.filteredParties.isEmpty());
    // Placed again after each refresh, as the body's place and size may have changed since the
    // last resize.
    placePrivacyBanner();

    // The upper case and the currency belong to the party captions alone; a bank's button shows
    // its plain caption.
    m_red->setText(bank ? S::of().iny() : S::of().gave12().toUpper() + u' ' + Session::currencyPrefix);
    m_green->setText(bank ? S::of().out() : S::of().got12().toUpper() + u' ' + Session::currencyPrefix);
}

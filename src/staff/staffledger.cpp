// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "staffledger.h"

#include "bottomsheets.h"
#include "staffboard.h"
#include "staffboardmodel.h"
#include "staffhomeservice.h"
#include "staffledgerservice.h"
#include "staffrowdelegate.h"

#include <bustopics.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <eventbus.h>
#include <elidinglabel.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitkeys.h>
#include <kitlistview.h>
#include <kitstyle.h>
#include <othershelper.h>
#include <parentclass.h>
#include <searchbox.h>
#include <sidefill.h>
#include <threedotspinner.h>
#include <trailingspacelistview.h>

#include <s.h>
#include <usertext.h>
#include <kitaccessible.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by the title bar and the month navigator, so both strips have the same height.
constexpr int kBarHeight = 55;
// Milliseconds one run of scrollListTo() takes.
constexpr int kScrollMs = 500;
// Blank room after the last day, so it can be scrolled up off the edge.
constexpr int kEndSpace = 60;

// The value half of a totals column. It starts empty because the number comes from the service,
// and refresh() fills it in.
QLabel *figure(const QColor &ink, QWidget *parent)
{
    QLabel *label = CommonHelper::CommonTextboldcenter(QString(), ink, 16, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The caption half of a totals column. Its text is set in retranslateUi(), so that a language
// change reaches it.
QLabel *figureLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    KitStyle::caption(label, KitStyle::Caption::Muted, ParentClass::loadfourtentenSize());
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// The staff member passed in is the one the pane starts with. Later switches to another member
// happen inside the service, through its bus subscriptions, and m_staff is not updated by them.
StaffLedger::StaffLedger(StaffModel staff, QWidget *parent)
    : QWidget(parent)
    , m_staff(std::move(staff))
{
    setObjectName(QStringLiteral("staffLedger"));
    // The widgets must exist before a service is attached: setService() hands m_list and
    // m_delegate to KitListView::prepare(), and refresh() writes into the labels.
    build();
    auto *service = new StaffLedgerService(this);
    // Attached before onCreate(), so that a change announced while the month is being built
    // already reaches refresh(). The pane is the service's parent, so the two are destroyed
    // together.
    setService(service);
    service->onCreate(m_staff); // not awaited
    service->startListen();
    service->updateData();
}

StaffLedger::~StaffLedger() = default;

StaffLedgerService *StaffLedger::service() const
{
    return m_service;
}

// Swaps the service behind the pane: drops the old connections, connects the new service, points
// the list at its model and redraws. The old service is not deleted here; its lifetime stays with
// its parent.
void StaffLedger::setService(StaffLedgerService *service)
{
    // Attaching the same service twice would double its connections, and one day menu request
    // would then open two sheets.
    if (m_service == service)
        return;
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (m_service) {
        connect(m_service, &StaffLedgerService::changed, this, &StaffLedger::refresh);
        // The service prepares the sheet's fields and rates first and then signals; the pane's
        // part is to open the sheet for that row.
        connect(m_service, &StaffLedgerService::daySheetRequested, this,
                [this](const StaffModel &row) {
                    if (m_service)
                        BottomSheets::StaffLedgerHome(this, m_service, row);
                });
        KitListView::prepare(m_list, m_service->model(), m_delegate);
    }
    // With a null service refresh() returns at once, so the last month drawn stays on screen.
    refresh();
}

// Creates the widgets once, from top to bottom: title bar, then a stack holding the intro panel
// and the month body. Handlers test m_service when they fire, because it is still null here and
// may be replaced later. Texts that depend on language or data are left empty and filled by
// retranslateUi() and refresh().
void StaffLedger::build()
{
    KitStyle::screen(this, KitStyle::surface());
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *bar = new SideFill(0, this);
    bar->setObjectName(QStringLiteral("staffLedgerBar"));
    bar->setGreen(true);
    bar->setFixedHeight(kBarHeight);
    bar->setFocusPolicy(Qt::NoFocus);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 0, 8, 0);
    auto *close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("staffLedgerClose"));
    close->setIcon(KitIcons::icon(QStringLiteral("close"), Qt::white, 24));
    KitStyle::iconButton(close);
    barLayout->addWidget(close);
    m_title = CommonHelper::CommonTextboldcenter(QString(), Qt::white, 20, bar);
    m_title->setObjectName(QStringLiteral("staffLedgerTitle"));
    barLayout->addWidget(m_title, 1);
    // Paying the member is one click from its month, beside the row menu.
    m_giveSalary = CommonHelper::buttonRed(QString(), [] {
        // The pane does not open the payment view itself; it publishes a message on the bus and
        // leaves the rest to the subscribers.
        EventBus::publish(BusTopics::showAttan, QStringLiteral("true 2"));
    }, bar);
    m_giveSalary->setObjectName(QStringLiteral("staffMonthGiveSalary"));
    barLayout->addWidget(m_giveSalary);
    root->addWidget(bar);
    connect(close, &QToolButton::clicked, this, [] {
        // Closing is a request on the bus too: the button neither hides nor deletes the pane.
        EventBus::publish(BusTopics::cancelView, QStringLiteral("cancelView"));
    });
    // Opened from the keyboard, the month takes the keys: Escape closes it.
    KitKeys::setCloseButton(this, close);
    KitKeys::focusWhenShown(this, close);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("staffLedgerPages"));
    // The order of insertion matters: the intro panel becomes page 0 and the month body page 1,
    // and refresh() selects them by these numbers.
    m_pages->addWidget(StaffBoard::introPanel(m_pages));
    auto *body = new QWidget(m_pages);
    body->setObjectName(QStringLiteral("staffLedgerBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The month navigator reads left to right in every language.
    auto *navigator = new QWidget(body);
    navigator->setObjectName(QStringLiteral("staffMonthNavigator"));
    navigator->setLayoutDirection(Qt::LeftToRight);
    navigator->setFixedHeight(kBarHeight);
    auto *navLayout = new QHBoxLayout(navigator);
    navLayout->setContentsMargins(12, 0, 12, 0);
    const QColor grey = ColorClass::color(ColorClass::appbarInk);
    m_back = new QToolButton(navigator);
    m_back->setObjectName(QStringLiteral("staffMonthBack"));
    // The icon direction is fixed to left to right like the navigator's layout; following the
    // language would turn the arrows against their places in a right-to-left one.
    m_back->setIcon(KitIcons::arrowIcon(KitIcons::Arrow::Back, grey, 20, Qt::LeftToRight));
    KitStyle::iconButton(m_back);
    m_next = new QToolButton(navigator);
    m_next->setObjectName(QStringLiteral("staffMonthNext"));
    m_next->setIcon(KitIcons::arrowIcon(KitIcons::Arrow::Forward, grey, 20, Qt::LeftToRight));
    KitStyle::iconButton(m_next);
    m_month = CommonHelper::CommonTextboldcenter(QString(), ColorClass::color(ColorClass::accent),
                                                 14, navigator);
    m_month->setObjectName(QStringLiteral("staffMonthTitle"));
    navLayout->addWidget(m_back);
    navLayout->addWidget(m_month, 1);
    navLayout->addWidget(m_next);
    column->addWidget(navigator);
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (m_service)
            m_service->dateBack();
    });
    // The arrow stays drawn in the current month; it just does nothing there.
    connect(m_next, &QToolButton::clicked, this, [this] {
        if (m_service && !m_service->atCurrentMonth)
            m_service->dateNext();
    });

    auto *totals = new QWidget(body);
    totals->setObjectName(QStringLiteral("staffMonthTotals"));
    auto *totalsLayout = new QHBoxLayout(totals);
    totalsLayout->setContentsMargins(12, 6, 12, 6);
    // Builds one column, number above caption, and stores both labels through the reference
    // parameters, so the member pointers are set by the call. The equal stretch of 1 gives the
    // three columns the same share of the width.
    const auto totalColumn = [&](QLabel *&value, QLabel *&label, const QColor &ink,
                                 const QString &name) {
        auto *box = new QVBoxLayout;
        box->setSpacing(2);
        value = figure(ink, totals);
        value->setObjectName(name);
        label = figureLabel(totals);
        box->addWidget(value);
        box->addWidget(label);
        totalsLayout->addLayout(box, 1);
    };
    totalColumn(m_presentValue, m_presentLabel, ColorClass::color(ColorClass::green),
                QStringLiteral("staffMonthPresent"));
    totalColumn(m_absentValue, m_absentLabel, ColorClass::color(ColorClass::balanceRed),
                QStringLiteral("staffMonthAbsent"));
    totalColumn(m_paidValue, m_paidLabel, ColorClass::color(ColorClass::balanceRed),
                QStringLiteral("staffMonthPaid"));
    column->addWidget(totals);


    const SearchBox::WithClear search = SearchBox::withClear(
        QStringLiteral("staffMonthSearch"), QStringLiteral("staffMonthSearchClear"), 44, 14, body);
    m_search = search.field;
    m_clear = search.clear;
    auto *searchHolder = new QWidget(body);
    auto *searchLayout = new QHBoxLayout(searchHolder);
    searchLayout->setContentsMargins(12, 4, 12, 4);
    searchLayout->addWidget(search.box);
    column->addWidget(searchHolder);
    UserText::connect(m_search, this, [this](const QString &text) {
        if (m_service)
            m_service->filterSearchResults(text);
    });
    // Return goes back to the top of the list, the opposite of focusing the box, which scrolls to
    // the end.
    connect(m_search, &QLineEdit::returnPressed, this, [this] { scrollListTo(false); });
    // Focus events are not signals of QLineEdit, so the pane watches them in eventFilter().
    m_search->installEventFilter(this);
    connect(m_clear, &QToolButton::clicked, this, [this] {
        if (!m_service)
            return;
        m_service->clearSearch();
        scrollListTo(false);
    });

    auto *markAll = new QWidget(body);
    markAll->setObjectName(QStringLiteral("staffMarkAllStrip"));
    auto *markLayout = new QHBoxLayout(markAll);
    markLayout->setContentsMargins(16, 6, 16, 6);
    markLayout->setSpacing(10);
    auto *picture = new QLabel(markAll);
    KitStyle::disc(picture, 30, KitStyle::hover(), grey);
    picture->setText(QStringLiteral("✓"));
    markLayout->addWidget(picture);
    // The label gives way to the button: an ellipsis and its whole text as
    // tooltip, never cut under the button.
    m_markAllLabel = new ElidingLabel(markAll);
    KitStyle::caption(m_markAllLabel, KitStyle::Caption::Body, 14, QFont::DemiBold);
    markLayout->addWidget(m_markAllLabel, 1);
    // Created without a caption, since refresh() chooses between the text and the spinner. The
    // inner lambda may use this because whenWritable() checks that the pane still exists before
    // running it; the service is tested again as it can be gone by then.
    m_markAll = CommonHelper::buttonRed(QString(), [this] {
        whenWritable([this] {
            if (m_service)
                m_service->markAllPresent();
        });
    }, markAll);
    m_markAll->setObjectName(QStringLiteral("staffMarkAllPresent"));
    // The fixed size keeps the button from shrinking when refresh() blanks its caption during a
    // marking run.
    m_markAll->setFixedSize(100, 50);
    m_markAll->setFont(CommonHelper::font(14, QFont::Bold));
    auto *spinnerLayout = new QHBoxLayout(m_markAll);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    // The spinner sits in a layout inside the button, centred where the caption would be;
    // refresh() shows one or the other.
    m_spinner = OthersHelper::showLoading(Qt::white, m_markAll);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    markLayout->addWidget(m_markAll);
    column->addWidget(markAll);
    column->addWidget(CommonHelper::rule(QFrame::HLine, body));

    // Shares the column with m_list at the same stretch. refresh() shows exactly one of the two,
    // and that one takes the free height.
    m_empty = new QLabel(body);
    m_empty->setObjectName(QStringLiteral("staffMonthEmpty"));
    KitStyle::caption(m_empty, KitStyle::Caption::Muted, 14);
    m_empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_empty->setContentsMargins(0, 60, 0, 0);
    column->addWidget(m_empty, 1);

    m_list = new TrailingSpaceListView(kEndSpace, body);
    m_list->setObjectName(QStringLiteral("staffMonthList"));
    KitAccessible::setName(m_list, [] { return S::of().attendance(); });
    m_delegate = new StaffRowDelegate(m_list);
    // The hit is passed as an int because the header only forward-declares StaffRowDelegate and so
    // cannot name its nested enum; rowHit() casts it back.
    m_delegate->onHit = [this](int row, StaffRowDelegate::Hit hit) { rowHit(row, int(hit)); };
    column->addWidget(m_list, 1);
    m_pages->addWidget(body);
    root->addWidget(m_pages, 1);

    // Must come last, as it writes to widgets created throughout this method. No service is
    // attached yet, so the refresh() it ends with does nothing.
    retranslateUi();
}

// Sets the fixed texts and then calls refresh(), because the Mark All button's caption is
// translated too but depends on whether the service is busy.
void StaffLedger::retranslateUi()
{
    const S &s = S::of();
    m_title->setText(s.attendance());
    m_presentLabel->setText(s.total_present());
    m_absentLabel->setText(s.total_absent());
    m_paidLabel->setText(s.paid());
    m_giveSalary->setText(s.give_salary());
    m_search->setPlaceholderText(s.search());
    m_markAllLabel->setText(s.mark_all_present());
    m_empty->setText(s.no_data_found());
    refresh();
}

void StaffLedger::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

bool StaffLedger::eventFilter(QObject *watched, QEvent *event)
{
    // A tap into the search box brings the list's end into view.
    if (watched == m_search && event->type() == QEvent::FocusIn)
        scrollListTo(true);
    // The event is passed on, not consumed, so the search box still gets its focus normally.
    return QWidget::eventFilter(watched, event);
}

// Redraws everything that depends on the service's state. It runs on the service's changed signal,
// after a language change and when a service is attached, so it must stay repeatable and must not
// change the service.
void StaffLedger::refresh()
{
    if (!m_service || !m_pages)
        return;
    const StaffLedgerService &s = *m_service;
    // The page follows allDays, while the empty text below follows dayList. With 30 days in the
    // month and a search that matches none, page 1 stays up with its search box, and the empty
    // text replaces the list; testing dayList here would take the search box away.
    m_pages->setCurrentIndex(s.allDays.isEmpty() ? 0 : 1);
    m_month->setText(s.shownMonthText);
    m_presentValue->setText(s.presentCount);
    m_absentValue->setText(s.absentCount);
    m_paidValue->setText(QString::number(s.paidTotal));
    UserText::show(m_search, s.searchField);
    m_clear->setVisible(s.searching);
    m_markAll->setText(s.busy ? QString() : S::of().present().toUpper());
    m_spinner->setVisible(s.busy);
    const bool empty = s.dayList.isEmpty();
    m_empty->setVisible(empty);
    m_list->setVisible(!empty);
}

// Asks for the access level and runs the action if it allows writing. The action is taken by value
// so that it lives in the coroutine across the wait; a reference to the caller's temporary would
// dangle.
QCoro::Task<> StaffLedger::whenWritable(std::function<void()> action)
{
    const QPointer<StaffLedger> self(this);
    const QString access = co_await ParentClass::getAccess();
    // The pane can be closed during the wait. Stopping here keeps actions that captured this from
    // running on a deleted pane.
    if (!self)
        co_return;
    if (ParentClass::canWrite(access))
        action();
    else
        ParentClass::showToast();
}

// Turns a hit on a list row into a call on the service, after the write check. The row number is
// an index into dayList, and one outside the list, or a hit without a service, is ignored.
void StaffLedger::rowHit(int row, int hit)
{
    if (!m_service || row < 0 || row >= m_service->dayList.size())
        return;
    // Copied before the wait for access: the month may be rebuilt meanwhile, and the same index
    // could then mean another day.
    const StaffModel day = m_service->dayList.at(row);
    // The lambdas hold this guarded pointer, not m_service, so a mark goes to the service whose
    // row was hit, or nowhere if that service is gone.
    const QPointer<StaffLedgerService> service(m_service);
    switch (StaffRowDelegate::Hit(hit)) {
    case StaffRowDelegate::Hit::Present:
        whenWritable([service, day] {
            if (service)
                service->markPresnt(day);
        });
        break;
    case StaffRowDelegate::Hit::Absent:
        whenWritable([service, day] {
            if (service)
                service->markAbsent(day);
        });
        break;
    case StaffRowDelegate::Hit::Menu:
        whenWritable([service, day] {
            if (service)
                service->dayMenu(day);
        });
        break;
    case StaffRowDelegate::Hit::Row: // a tap elsewhere on a day does nothing
    case StaffRowDelegate::Hit::None:
        break;
    }
}

// Glides the list to its last or first row. No start value is set, so the animation begins from
// the current position; a list that fits its view has equal minimum and maximum and does not move.
void StaffLedger::scrollListTo(bool end)
{
    QScrollBar *bar = m_list->verticalScrollBar();
    auto *animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(kScrollMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // The target is read once, so rows added during the animation do not extend it.
    animation->setEndValue(end ? bar->maximum() : bar->minimum());
    // The animation deletes itself when it ends; without this, each call would leave one behind as
    // a child of the pane.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

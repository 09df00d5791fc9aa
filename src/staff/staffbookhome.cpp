// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "staffbookhome.h"
#include "bottomsheets.h"
#include "staffledger.h"

#include "createstaff.h"
#include "givesalary.h"
#include "staffboard.h"
#include "staffhomeservice.h"
#include "stafflog.h"

#include <appsharedpref.h>
#include <backrequest.h>
#include <navigator.h>
#include <colorclass.h>
#include <networkbottomsheet.h>
#include <othershelper.h>
#include <parentclass.h>

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace {

// Left to right, with their shares of the row.
constexpr int kStretch[StaffBookHome::kSlotCount] = {1, 1, 2, 1, 1};
// The entries follow the order of the Slot enum, as do the weights above, because one index serves
// both tables, m_slots and m_panes. A new slot needs an entry in each, plus a larger kSlotCount.
constexpr const char *kSlotNames[StaffBookHome::kSlotCount] = {
    "staffBoardSlot", "staffAddSlot", "staffIntroSlot", "staffLedgerSlot", "staffSalarySlot"};

int at(StaffBookHome::Slot slot)
{
    return int(slot);
}

} // namespace

// The holders must exist before applyLayout() runs, as showSlot() uses them unchecked. The
// service's signals are connected before onCreate(), so changes it reports while starting already
// reach the layout.
StaffBookHome::StaffBookHome(QWidget *parent)
    : QWidget(parent)
    , m_service(new StaffHomeService(this))
{
    setObjectName(QStringLiteral("staffbookhome"));
    BackRequest::install(this, [this] { requestBack(); });
    connect(m_service, &StaffHomeService::networkSheetRequested, this,
            [this](QObject *context, std::optional<QString> value) {
                NetworkBottomSheet::openOver(context, m_service, std::move(value));
            });
    getLock();

    m_screen = new QStackedLayout(this);
    m_screen->setContentsMargins(0, 0, 0, 0);
    auto *panes = new QWidget(this);
    panes->setObjectName(QStringLiteral("staffPanes"));
    m_row = new QHBoxLayout(panes);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    for (int i = 0; i < kSlotCount; ++i) {
        auto *holder = new QWidget(panes);
        holder->setObjectName(QLatin1String(kSlotNames[i]));
        // The row is shared by weight alone, whatever each pane would like.
        QSizePolicy policy = holder->sizePolicy();
        // Ignored makes the row disregard each holder's width hints, leaving only the stretch.
        // With board and intro alone (1 to 2) in a 1200 pixel row they get 400 and 800; hidden
        // holders take no space.
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        holder->setSizePolicy(policy);
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        holder->hide();
        m_slots[i] = holder;
        m_row->addWidget(holder, kStretch[i]);
    }
    m_screen->addWidget(panes);
    m_screen->addWidget(OthersHelper::loadingPage(ColorClass::color(ColorClass::downloadOrange),
                                                  QStringLiteral("staffDownloading"), this));

    connect(m_service, &StaffHomeService::changed, this, &StaffBookHome::applyLayout);
    connect(m_service, &StaffHomeService::daySheetRequested, this, &StaffBookHome::openDaySheet);
    // Activation counts only after a pause. Switching to another program and back without
    // minimising or hiding the window leaves wasPaused false, so nothing happens.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive && wasPaused)
                    onAppState(AppState::Resumed);
            });
    applyLayout();
    m_service->onCreate(); // not awaited
    m_service->startListen();
    m_service->cancelView();
}

// The window can outlive the section, so the filter is taken off first; the guarded pointer is
// null if the window went earlier. dispose() runs while the service and panes still exist, since
// QWidget's destructor deletes the children afterwards.
StaffBookHome::~StaffBookHome()
{
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_service->dispose();
}

// Null until the board has been made. As showSlot() keeps the board's pane, it is also returned
// while the add staff slot is shown in its place.
StaffBoard *StaffBookHome::board() const
{
    return qobject_cast<StaffBoard *>(m_panes[at(Slot::Board)].data());
}

QWidget *StaffBookHome::slotWidget(Slot slot) const
{
    return m_slots[at(slot)];
}

QWidget *StaffBookHome::slotPane(Slot slot) const
{
    return m_panes[at(slot)];
}

// Asks for the holder's own hidden flag, not for visibility on screen, so the answer holds even
// while the whole section is not shown.
bool StaffBookHome::isSlotShown(Slot slot) const
{
    return !m_slots[at(slot)]->isHidden();
}

// ---- the slots' factories ----

QWidget *StaffBookHome::makeBoard(QWidget *holder)
{
    auto *board = new StaffBoard(holder);
    board->setService(m_service);
    return board;
}

QWidget *StaffBookHome::makeAddStaff(QWidget *holder)
{
    return new CreateStaff(QString(), QString(), holder);
}

QWidget *StaffBookHome::makeIntro(QWidget *holder)
{
    return StaffBoard::introPanel(holder);
}

// The member is read from the service at the moment the pane is made, so selectStaff() has to come
// before the flag that shows this slot. The same goes for makeGiveSalary().
QWidget *StaffBookHome::makeLedger(QWidget *holder)
{
    return new StaffLedger(m_service->selectedStaff, holder);
}

QWidget *StaffBookHome::makeGiveSalary(QWidget *holder)
{
    return new GiveSalary(QStringLiteral("new"), m_service->selectedStaff.id,
                          m_service->selectedStaff, holder);
}

void StaffBookHome::openDaySheet(const StaffModel &row)
{
    BottomSheets::StaffHome(this, m_service, row);
}

// ---- end of the slots' factories ----

QWidget *StaffBookHome::makePane(Slot slot, QWidget *holder)
{
    switch (slot) {
    case Slot::Board:
        return makeBoard(holder);
    case Slot::AddStaff:
        return makeAddStaff(holder);
    case Slot::Intro:
        return makeIntro(holder);
    case Slot::Ledger:
        return makeLedger(holder);
    case Slot::GiveSalary:
        return makeGiveSalary(holder);
    }
    return nullptr;
}

// Makes the pane on first need, before the holder becomes visible. Repeated calls with the same
// value change nothing, which applyLayout() depends on.
void StaffBookHome::showSlot(Slot slot, bool shown)
{
    const int i = at(slot);
    // The board and the intro keep their pane; the others live while shown,
    // and with them their own services.
    const bool keeps = slot == Slot::Board || slot == Slot::Intro;
    if (shown && !m_panes[i]) {
        QWidget *pane = makePane(slot, m_slots[i]);
        m_slots[i]->layout()->addWidget(pane);
        m_panes[i] = pane;
    } else if (!shown && m_panes[i] && !keeps) {
        // The guarded entry in m_panes becomes null with the delete, so the next time the slot is
        // shown a new pane is made with fresh state.
        delete m_panes[i].data();
    }
    m_slots[i]->setVisible(shown);
}

// Runs on every change of the service and derives the whole layout from its flags. The board and
// add staff take opposite values of one flag, so exactly one of them is shown, while ledger and
// salary are independent of both.
void StaffBookHome::applyLayout()
{
    const StaffHomeService &s = *m_service;
    m_screen->setCurrentIndex(s.loading ? 1 : 0);
    showSlot(Slot::Board, !s.showAddStaff);
    showSlot(Slot::AddStaff, s.showAddStaff);
    showSlot(Slot::Intro, true);
    showSlot(Slot::Ledger, s.showLedger);
    showSlot(Slot::GiveSalary, s.showGiveSalary);
}

void StaffBookHome::requestBack()
{
    Navigator *navigator = GlobalKey::navigatorKey();
    if (!navigator)
        return;
    // A route over the section (the PIN lock, a page) is not the section's to close.
    QWidget *top = navigator->top();
    // Pops only when the top route is this section or contains it. With a page lying over the
    // section the test fails and the request is dropped.
    if (top && (top == this || top->isAncestorOf(this)))
        navigator->pop();
}

void StaffBookHome::getLock()
{
    lockEnabled = AppSharedPref::getboll(QStringLiteral("enabled"));
    fingerEnabled = AppSharedPref::getboll(QStringLiteral("isFinger"));
}

// The window can differ between two shows if the section is given a new parent, so the filter
// moves from the old window to the new one.
void StaffBookHome::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window is known once shown: its minimising and hiding are the pause.
    QWidget *top = window();
    if (top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        if (top != this)
            top->installEventFilter(this);
    }
}

// Only observes: every event goes on to the base class, so the window still handles it normally.
bool StaffBookHome::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow) {
        switch (event->type()) {
        case QEvent::WindowStateChange: {
            const auto *change = static_cast<QWindowStateChangeEvent *>(event);
            // The old state is checked so that only a return from minimised counts as Resumed;
            // going from normal to maximised does not.
            if (m_watchedWindow->isMinimized())
                onAppState(AppState::Paused);
            else if (change->oldState() & Qt::WindowMinimized)
                onAppState(AppState::Resumed);
            break;
        }
        case QEvent::Hide:
            onAppState(AppState::Paused);
            break;
        case QEvent::Show:
            // The window's first show is not a return from a pause, and wasPaused is still false
            // then.
            if (wasPaused)
                onAppState(AppState::Resumed);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StaffBookHome::onAppState(AppState state)
{
    switch (state) {
    case AppState::Paused:
        wasPaused = true;
        break;
    case AppState::Resumed:
        // One restore can report Resumed twice, from the window and from the application state.
        // Clearing the mark before opening the PIN screen keeps the second report from opening
        // another.
        if (wasPaused && (lockEnabled || fingerEnabled)) {
            wasPaused = false;
            // The hook is empty until the shell sets it, and calling an empty std::function would
            // throw.
            if (openPinLock)
                openPinLock(QString());
        }
        ParentClass::changeColor();
        break;
    case AppState::Inactive:
    case AppState::Hidden:
    case AppState::Detached:
        break;
    }
}

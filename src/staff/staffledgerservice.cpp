// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "staffledgerservice.h"
#include "staffboardmodel.h"
#include "stafflog.h"
#include "staffmarking.h"

#include <bustopics.h>
#include <eventbus.h>
#include <session.h>
#include <sqlhelper.h>

#include <QDebug>
#include <QPointer>

namespace {

// The staff panes act on any message but the empty one.
bool anyMessage(const QString &)
{
    return true;
}

} // namespace

StaffLedgerService::StaffLedgerService(QObject *parent)
    : Notifier(parent)
    , m_model(new StaffBoardModel(this))
{
    // A day row names its member by linkedId and its mark by id; the reload
    // is the month built again.
    m_marking = new StaffMarking([this] { return StaffMarking::Mapping::ledger(staffPath); },
                                 [this] { getData(); }, this);
}

StaffLedgerService::~StaffLedgerService() = default;

void StaffLedgerService::startListen()
{
    EventBus::subscribeRenewingIf(BusTopics::showAttandances, this, anyMessage,
                                  [this](const QString &id) {
        // The message text is the member's id. If no member is found the pane keeps the month it
        // shows; otherwise the first match is loaded.
        const QList<StaffModel> members = SQLHelper::getStaffById(Session::businessId, id);
        if (members.isEmpty()) {
            qCDebug(lcStaff) << "staff ledger: no live member" << id;
            return;
        }
        onCreate(members.first()); // not awaited
    });
}

void StaffLedgerService::updateData()
{
    EventBus::subscribeRenewingIf(BusTopics::updateView, this, anyMessage,
                                  [this](const QString &) {
        // The message only triggers the restart; its text is not used, and the member is the one
        // kept in selectedStaff.
        onCreate(selectedStaff); // not awaited
    });
}

QCoro::Task<> StaffLedgerService::markPresnt(StaffModel row)
{
    // Returns the marking's own task without awaiting it here, so this object is not touched after
    // the mark finishes.
    return m_marking->markPresnt(std::move(row));
}

QCoro::Task<> StaffLedgerService::markAbsent(StaffModel row)
{
    return m_marking->markAbsent(std::move(row));
}

// Every listed day of the month, past days included; the month's rebuild
// clears busy again.
QCoro::Task<> StaffLedgerService::markAllPresent()
{
    // Closing the pane deletes the service, possibly during the wait, so this pointer is checked
    // before notifying.
    const QPointer<StaffLedgerService> self(this);
    setLoadingTrue();
    // dayList holds the rows shown, not the whole month in allDays: with a search that leaves 4 of
    // 30 days, 4 rows are passed on.
    co_await m_marking->markAllPresent(dayList);
    if (self)
        notifyListeners();
}

QCoro::Task<> StaffLedgerService::addPaid(StaffModel row)
{
    return m_marking->addPaid(std::move(row));
}

QCoro::Task<> StaffLedgerService::addLate(StaffModel row)
{
    return addEntry(std::move(row), true);
}

QCoro::Task<> StaffLedgerService::addOver(StaffModel row)
{
    return addEntry(std::move(row), false);
}

// The shared path of addLate() and addOver(). A refused entry returns before closeSheets(), so the
// sheet stays open for correction.
QCoro::Task<> StaffLedgerService::addEntry(StaffModel row, bool lateFine)
{
    if (!acceptsSave(lateFine))
        co_return;
    // Sent before the marking, so the sheet does not wait for it. sheetEntry() is read afterwards,
    // so a handler of this signal must not clear the sheet fields.
    emit closeSheets();
    if (lateFine)
        co_await m_marking->addLate(std::move(row), sheetEntry());
    else
        co_await m_marking->addOver(std::move(row), sheetEntry());
}

QCoro::Task<bool> StaffLedgerService::getSalary(StaffModel row)
{
    // Rates are worked out for the row's own date, since the rows of a month are different days.
    co_return prepareRates(row, row.entryDate);
}

QCoro::Task<> StaffLedgerService::getLateFine(StaffModel row)
{
    prefillLateFine(row);
    co_return;
}

QCoro::Task<> StaffLedgerService::getifOverTime(StaffModel row)
{
    prefillOvertime(row);
    co_return;
}

QCoro::Task<> StaffLedgerService::dayMenu(StaffModel row)
{
    // On failure no signal is sent, so the pane opens no sheet with unusable rates.
    if (!prepareDaySheet(row, row.entryDate)) {
        qCInfo(lcStaff) << "staff ledger: member" << staffId << "has no readable salary or hours";
        co_return;
    }
    emit daySheetRequested(row);
}

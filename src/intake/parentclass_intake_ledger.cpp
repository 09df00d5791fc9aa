// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The live merges of ledger entries.
#include "intakeroads.h"

#include <bustopics.h>
#include <notifier.h>
#include <parentclass.h>
#include <sqlhelper.h>

#include <QList>
#include <QScopeGuard>
#include <QSet>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

#include <algorithm>
#include <chrono>

namespace {

// Live events that arrive together (a burst read from the socket in one go)
// are merged together: one transaction for up to this many records, an
// event-loop turn between such pages.
constexpr qsizetype kBurstPage = 1000;

// The records of the events waiting for the burst's next page, in arrival
// order, and the events queued and merged so far.
QList<QJsonArray> s_waiting;
quint64 s_queued = 0;
quint64 s_merged = 0;
bool s_draining = false;

// A page of the burst has been merged: the events of that page are done.
Notifier &pageMerged()
{
    static Notifier notifier;
    return notifier;
}

// The ledger's bus notice of the live road: the pages of a burst give one.
Notifier &ledgerNotice()
{
    static Notifier notifier;
    [[maybe_unused]] static const bool heard = [] {
        QObject::connect(&notifier, &Notifier::changed, [] { IntakeRoads::announce(BusTopics::transEvent); });
        return true;
    }();
    return notifier;
}

// The records of a payload that holds some, read without a log line.
std::optional<QJsonArray> someRecords(const QJsonValue &payload)
{
    const QJsonValue data = payload.toObject().value(QLatin1String("data"));
    if (!payload.isObject() || !data.isArray() || data.toArray().isEmpty())
        return std::nullopt;
    return data.toArray();
}

// Merges one page of live records; true when the open ledger is due a
// reload: an entry of another device reached a party of this device,
// whatever became of it.
bool mergeLivePage(const QJsonArray &records)
{
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeEvent);
    const MergeSupport::PageResult result = SQLHelper::mergeTransactions(records, context);
    IntakeRoads::logPage("ledger entry", context.road, result);
    if (!result.committed)
        return false;
    // Each party asked once: a burst's entries mostly share a few.
    QSet<QString> asked;
    return std::any_of(records.begin(), records.end(), [&](const QJsonValue &value) {
        const MergeSupport::Record record(value.toObject());
        const QString party = record.text(QStringLiteral("client_id"));
        if (!value.isObject() || party.isEmpty()
            || MergeSupport::skipsByDevice(record, context, MergeSupport::kLedgerDevices)
            || asked.contains(party))
            return false;
        asked.insert(party);
        return !SQLHelper::getClientId(party).isEmpty();
    });
}

// Merges the waiting events page by page until none waits, then clears the
// guard; events arriving meanwhile join the burst.
QCoro::Task<> drainBurst()
{
    {
        const NotifyBatch notices(&ledgerNotice());
        while (!s_waiting.isEmpty()) {
            // What reaches the socket in the same turn joins the page.
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            QJsonArray page;
            quint64 events = 0;
            while (!s_waiting.isEmpty()
                   && (page.isEmpty() || page.size() + s_waiting.first().size() <= kBurstPage)) {
                for (const QJsonValue &record : s_waiting.takeFirst())
                    page.append(record);
                ++events;
            }
            if (mergeLivePage(page))
                ledgerNotice().notifyListeners();
            s_merged += events;
            pageMerged().notifyListeners();
        }
    }
    s_draining = false;
    ParentClass::transGuard = false;
}

} // namespace

QCoro::Task<> ParentClass::checkTrans(QJsonValue payload)
{
    const std::optional<QJsonArray> records = someRecords(payload);
    // An event with nothing to merge goes through the guard at once, as ever.
    if (!records) {
        if (transGuard)
            co_return;
        transGuard = true;
        co_await checkTransSocket(payload);
        co_return;
    }
    // A batch that is no burst of this receiver still merging: the event is dropped.
    if (transGuard && !s_draining)
        co_return;
    s_waiting.append(*records);
    const quint64 event = ++s_queued;
    if (!s_draining) {
        s_draining = true;
        transGuard = true;
        co_await drainBurst();
        co_return;
    }
    // Done when the page holding this event is merged.
    while (s_merged < event)
        co_await qCoro(&pageMerged(), &Notifier::changed);
}

QCoro::Task<> ParentClass::checkTransSocket(QJsonValue payload)
{
    const auto release = qScopeGuard([] { ParentClass::transGuard = false; });
    const auto records = IntakeRoads::recordsOf(payload, "Transaction");
    if (!records || records->isEmpty())
        co_return;
    if (mergeLivePage(*records))
        IntakeRoads::announce(BusTopics::transEvent);
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The live merges of ledger entries.
#include "intakeroads.h"

#include <bustopics.h>
#include <parentclass.h>
#include <sqlhelper.h>

#include <QScopeGuard>

#include <algorithm>

QCoro::Task<> ParentClass::checkTransSocket(QJsonValue payload)
{
    const auto release = qScopeGuard([] { ParentClass::transGuard = false; });
    const auto records = IntakeRoads::recordsOf(payload, "Transaction");
    if (!records || records->isEmpty())
        co_return;
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeEvent);
    const MergeSupport::PageResult result = SQLHelper::mergeTransactions(*records, context);
    IntakeRoads::logPage("ledger entry", context.road, result);
    // The open ledger reloads when an entry of another device reached a party
    // of this device, whatever became of it.
    const bool reachedParty = std::any_of(records->begin(), records->end(), [&context](const QJsonValue &value) {
        const MergeSupport::Record record(value.toObject());
        const QString party = record.text(QStringLiteral("client_id"));
        return value.isObject() && !party.isEmpty()
               && !MergeSupport::skipsByDevice(record, context, MergeSupport::kLedgerDevices)
               && !SQLHelper::getClientId(party).isEmpty();
    });
    if (result.committed && reachedParty)
        IntakeRoads::announce(BusTopics::transEvent);
}

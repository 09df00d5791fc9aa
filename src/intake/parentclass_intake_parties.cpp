// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The live merges of parties.
#include "intakeroads.h"

#include <bustopics.h>
#include <parentclass.h>
#include <sqlhelper.h>

#include <algorithm>

QCoro::Task<> ParentClass::checkClientSocket(QJsonValue payload)
{
    const auto records = IntakeRoads::recordsOf(payload, "Client");
    if (!records || records->isEmpty())
        co_return;
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeEvent);
    const MergeSupport::PageResult result = SQLHelper::mergeClients(*records, context);
    IntakeRoads::logPage("party", context.road, result);
    // The party list reloads for any party of another device, changed or not.
    const bool fromElsewhere = std::any_of(records->begin(), records->end(), [&context](const QJsonValue &value) {
        return value.isObject()
               && !MergeSupport::skipsByDevice(MergeSupport::Record(value.toObject()), context,
                                               MergeSupport::kPartyDevices);
    });
    if (result.committed && fromElsewhere)
        IntakeRoads::announce(BusTopics::clientEvent, IntakeRoads::kNewClient);
}

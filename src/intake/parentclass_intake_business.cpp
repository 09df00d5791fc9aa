// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The live merges of businesses.
#include "alldata.h"
#include "intakeroads.h"

#include <parentclass.h>
#include <sqlhelper.h>

// Merges the businesses of one change event as a single page. Once that page has committed, the
// current business is refreshed from the same records and context; a payload that yields no
// records ends before the merge.
QCoro::Task<> ParentClass::checkBusinessSocket(QJsonValue payload)
{
    const auto records = IntakeRoads::recordsOf(payload, "Business");
    if (!records)
        co_return;
    const MergeSupport::Context context = IntakeRoads::context(MergeSupport::Road::ChangeEvent);
    const MergeSupport::PageResult result = SQLHelper::mergeBusinesses(*records, context);
    IntakeRoads::logPage("business", context.road, result);
    if (result.committed)
        AllData::refreshCurrentBusiness(*records, context);
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "firebasedata.h"

#include <renewalsteps.h>

// The steps of the automatic upload that a renewal starts again. The table
// steps not built yet join here as they are written; until then a renewal
// naming them renews the token and starts nothing.
void FirebaseData::installRenewalSteps()
{
    RenewalSteps::add(QStringLiteral("businessAPI"), [](bool chain) { businessAPI(chain); });
    // Names whose renewal starts nothing on purpose.
    RenewalSteps::addNothing(QStringLiteral("Migration"));
    RenewalSteps::addNothing(QStringLiteral("stockImagesAPI"));
}

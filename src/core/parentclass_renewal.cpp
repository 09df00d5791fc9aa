// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The login-token renewal of the automatic upload and the device record.
#include "parentclass.h"

#include "renewalsteps.h"
#include "tokenrenewal.h"
#include "uibridge.h"

QCoro::Task<> ParentClass::refreshToken(QString stepName, bool chain)
{
    UiBridge::releaseFocus();
    // Named, not made inside the awaited call: GCC 12 may destroy such
    // temporaries twice across the suspension.
    const TokenRenewal::Lookup lookup = [chain](const QString &name) -> TokenRenewal::Start {
        if (!RenewalSteps::knows(name))
            return {};
        return [name, chain] { RenewalSteps::start(name, chain); };
    };
    co_await TokenRenewal::renewAndStart(QStringLiteral("upload"), stepName, lookup);
}

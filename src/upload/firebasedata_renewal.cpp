// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "firebasedata.h"

#include <parentclass.h>
#include <renewalsteps.h>

// The steps of the automatic upload that a renewal starts again, with the
// chain flag the refused step had.
void FirebaseData::installRenewalSteps()
{
    // Each key must equal the name a step passes to refreshToken, or the renewal cannot find the
    // step. No run is passed, so the restarted step does not continue the refused run's batches
    // but selects its rows again.
    RenewalSteps::add(QStringLiteral("businessAPI"), [](bool chain) { businessAPI(chain); });
    RenewalSteps::add(QStringLiteral("clientAPI"), [](bool chain) { clientAPI(chain); });
    RenewalSteps::add(QStringLiteral("transactionAPI"), [](bool chain) { transactionAPI(chain); });
    RenewalSteps::add(QStringLiteral("cashRegisterAPI"), [](bool chain) { cashRegisterAPI(chain); });
    RenewalSteps::add(QStringLiteral("itemsAPI"), [](bool chain) { itemsAPI(chain); });
    RenewalSteps::add(QStringLiteral("stockAPI"), [](bool chain) { stockAPI(chain); });
    RenewalSteps::add(QStringLiteral("invoiceAPI"), [](bool chain) { invoiceAPI(chain); });
    // The key and the function differ here, as they do for salaryAPI: renaming sendStaff must not
    // change the key.
    RenewalSteps::add(QStringLiteral("staffAPI"), [](bool chain) { sendStaff(chain); });
    RenewalSteps::add(QStringLiteral("attendanceAPI"), [](bool chain) { attendanceAPI(chain); });
    RenewalSteps::add(QStringLiteral("salaryAPI"), [](bool chain) { sendSalary(chain); });
    // A 401 inside transactionImagesAPI asks for businessAPI, so that refusal does not lead to
    // this entry.
    RenewalSteps::add(QStringLiteral("transactionImagesAPI"),
                      [](bool chain) { ParentClass::transactionImagesAPI(chain); });
    RenewalSteps::add(QStringLiteral("cashImagesAPI"), [](bool chain) { cashImagesAPI(chain); });
    RenewalSteps::add(QStringLiteral("invoiceImagesAPI"), [](bool chain) { invoiceImagesAPI(chain); });
    // Names whose renewal starts nothing on purpose.
    RenewalSteps::addNothing(QStringLiteral("Migration"));
    // A refused stock-photo step asks for invoiceImagesAPI, which leads back to it.
    RenewalSteps::addNothing(QStringLiteral("stockImagesAPI"));
}

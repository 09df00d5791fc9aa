// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QCoro/QCoroTask>

// The upload engine: unsynced rows go to the service table by table, parents
// first, and their server ids come back.
class FirebaseData
{
public:
    FirebaseData() = delete;

    // The first upload step, the businesses; with `chain` set the whole chain
    // follows. Nothing goes during API maintenance or while an upload runs.
    static QCoro::Task<> businessAPI(bool chain);

    // Adds the upload steps a login-token renewal can start again, by step
    // name, to RenewalSteps (firebasedata_renewal.cpp). Run once at start-up.
    static void installRenewalSteps();
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QStringList>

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

    // Single passes without a chain; the party, entry and cash passes do
    // nothing for an account that is not migrated.
    static QCoro::Task<> sendBusinessToFirebase();
    static QCoro::Task<> sendSingleClientToFirebase();
    static QCoro::Task<> sendTransactionToFirebase();
    static QCoro::Task<> sendCashRegisterToFirebase();
    // The unsynced bills; with `chain` set the next step follows.
    static QCoro::Task<> invoiceAPI(bool chain);

    // The steps started in this run, by name, oldest first ("businessAPI",
    // "sendTransactionToFirebase", ...): what the table uploads will answer to.
    static inline QStringList startedSteps;

    // Adds the upload steps a login-token renewal can start again, by step
    // name, to RenewalSteps (firebasedata_renewal.cpp). Run once at start-up.
    static void installRenewalSteps();
};

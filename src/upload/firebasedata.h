// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "uploadcontext.h"

#include <QStringList>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <memory>

// The automatic upload: unsynced rows go to the service table by table,
// parents first, and their server ids come back. One step per table; a step
// started with `chain` set hands on to the next table when done, so one call
// of businessAPI(true) uploads the whole account. Callers never wait for a
// step. `run` carries the rows of one run from step to step; a step started
// from outside the engine leaves it empty and gets a run of its own.
class FirebaseData
{
public:
    FirebaseData() = delete;

    using Run = std::shared_ptr<UploadContext>;

    // ---- businesses and parties (firebasedata_parties.cpp) ----
    static QCoro::Task<> businessAPI(bool chain, Run run = {});
    static QCoro::Task<> clientAPI(bool chain, Run run = {});
    // ---- end of businesses and parties ----

    // ---- ledger and cash entries (firebasedata_entries.cpp) ----
    static QCoro::Task<> transactionAPI(bool chain, Run run = {});
    static QCoro::Task<> cashRegisterAPI(bool chain, Run run = {});
    // ---- end of ledger and cash entries ----

    // ---- bills, items and stock moves (firebasedata_stock.cpp) ----
    static QCoro::Task<> invoiceAPI(bool chain, Run run = {});
    static QCoro::Task<> itemsAPI(bool chain, Run run = {});
    static QCoro::Task<> stockAPI(bool chain, Run run = {});
    // ---- end of bills, items and stock moves ----

    // ---- staff, attendance and salary (firebasedata_staff.cpp) ----
    static QCoro::Task<> sendStaff(bool chain, Run run = {});
    static QCoro::Task<> attendanceAPI(bool chain, Run run = {});
    static QCoro::Task<> sendSalary(bool chain, Run run = {});
    // ---- end of staff, attendance and salary ----

    // ---- photo rows (firebasedata_photos.cpp; the photo pass and the
    // ledger-photo step are ParentClass's, parentclass_photos.cpp) ----
    static QCoro::Task<> cashImagesAPI(bool chain, Run run = {});
    static QCoro::Task<> invoiceImagesAPI(bool chain, Run run = {});
    static QCoro::Task<> stockImagesAPI(Run run = {});
    // ---- end of photo rows ----

    // Single passes without a chain, started without waiting; the party,
    // entry and cash passes do nothing for an account that is not migrated.
    static QCoro::Task<> sendBusinessToFirebase();
    static QCoro::Task<> sendSingleClientToFirebase();
    static QCoro::Task<> sendTransactionToFirebase();
    static QCoro::Task<> sendCashRegisterToFirebase();

    // The preference stopAutoBackup (false when missing).
    static bool getAutoStatus();
    // The next batch's size; sets the run's more-batches flag.
    static int getListLength(UploadContext &run);
    static QString getFbKey(const QVariant &recordPath);
    // The end of the chain: with nothing left to upload the loading overlay
    // goes. The steps that also refresh it on the way pass `chainEnd` false.
    static QCoro::Task<> backupStatus(bool chainEnd = true);

    // The steps started from outside the engine in this run, by name, oldest
    // first ("businessAPI", "sendTransactionToFirebase", ...).
    static inline QStringList startedSteps;
    // A fresh run for a step started from outside, recorded in startedSteps.
    static Run runFor(Run run, const QString &stepName);

    // Adds the upload steps a login-token renewal can start again, by step
    // name, to RenewalSteps (firebasedata_renewal.cpp). Run once at start-up.
    static void installRenewalSteps();
};

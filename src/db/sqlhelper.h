// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "ledgerrows.h"
#include "mergesupport.h"

#include <commonmodel.h>
#include <contactsmodels.h>
#include <cashmodel.h>
#include <imagemodel.h>
#include <reportmodel.h>
#include <itemmodel.h>
#include <staffmodel.h>

#include <QDeadlineTimer>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

// Every query of every book, as one class of static operations over the one
// database handle. Definitions live in one .cpp per area (sqlhelper_*.cpp).
// Every value is a bound parameter; readers take values through their text form
// (TextForm::ofSql).
class SQLHelper
{
public:
    SQLHelper() = delete;

    // ---- Handle (sqlhelper_db.cpp) ------------------------------------------
    // The one shared handle, opened (and created) on first use.
    static QSqlDatabase db();
    static QString databasePath();
    // Closes the handle so the next db() opens the file again (tests only).
    static void closeForTesting();

    // ---- A file that does not read (sqlhelper_damage.cpp) -------------------
    // Why the database file cannot be the account's books: not a database,
    // cut short, unreadable tables, a table without a column the code reads;
    // "" when it reads, or when there is no file. An empty file counts as
    // damaged only when `mustExist` (a signed-in desktop has filled its file). Read on a
    // read-only connection of its own: nothing is written to the file.
    static QString fileDamage(bool mustExist);
    // Closes the handle and moves the file, with its journals, aside untouched;
    // the next db() starts a new file. The kept path, "" when it stayed.
    static QString keepDamagedFileAside();
    // A whole copy of the open file beside it (consistent whatever the journal
    // mode); the copy's path, "" when it could not be written (a full disk).
    static QString keepCopyAside();
    // Columns ("Table.column") an existing table lacks that no upgrade adds
    // (sqlhelper_upgrade.cpp).
    static QStringList missingReadColumns(QSqlDatabase db);

    // ---- Schema and wipes (sqlhelper_schema.cpp) ----------------------------
    // The nineteen creation statements, in order, exactly as stored files have them.
    static const QStringList &creationStatements();
    // Creates the tables of a new file in one exclusive transaction and sets
    // user_version 1; false (and nothing created) when one statement fails.
    static bool createTables(QSqlDatabase db);
    // The lookup indexes (CREATE INDEX IF NOT EXISTS) the queries need, on new
    // and old files alike; run by db() on every open (sqlhelper_indexes.cpp).
    static void createIndexes(QSqlDatabase db);
    // Logout and login download: empties sixteen tables (the three unused
    // legacy tables keep their rows) and the kept feed answers. A failed delete
    // does not stop the others.
    static void deleteTables();
    // Full re-download: the same without Notifications.
    static void deleteData();
    // The photo rows already uploaded (sqlhelper_images.cpp); rows still
    // waiting for upload (isSynced 0) stay.
    static void deleteAllImages();
    // A UserUpdate row holding only the phone; its id is the local user id, or -1.
    static qint64 newUser(const QString &phone);

    // ---- Start-up upgrade (sqlhelper_upgrade.cpp) ---------------------------
    // The steps of ParentClass::updateTable. A table's column count: 0 when the
    // table is missing, -1 when the file cannot be read.
    static int columnCountOf(const QString &table);
    static int columnCountOfClients();
    static int columnCountOfTransactionImages();
    static int columnCountOfTransactions();
    static int columnCountOfInvoice();
    static int columnCountOfStock(); // ItemsDetail
    static int columnCountOfBusiness();
    static int columnCountOfCashRegister();
    static int columnCountOfStaff();
    static int columnCountOfAttendance();
    static int columnCountOfSalary();
    // Adds what the older layout with that column count lacks; false when the
    // count is not one of a known older layout.
    static bool addColumnsForCount(const QString &table, int count);
    // The table's columns (also of an empty table); empty when it is missing.
    static QStringList getColumnNames(const QString &table);
    // Adds every column today's queries need that the tables lack, by name;
    // `only` limits it to those tables.
    static void checkAndAlterTables(const QStringList &only = {});
    // Creates the tables a file lacks; returns the ones it created.
    static QStringList ChangeVersion();

    // ---- Kept change-feed answers (sqlhelper_feed.cpp) ----------------------
    // The feed's service forgets what it answered: each answer is kept here
    // before its merge begins and dropped once its last slice committed, so
    // a merge cut short (the process killed) goes on at the next start.
    // Made by the start-up upgrade (ChangeVersion) and by the first keep.
    static const QString kFeedAnswersTable;
    // How far a kept answer's merge got: the next group, the next key of
    // that group (in the answer's order) and the next record under that key.
    struct FeedPosition
    {
        int group = 0;
        int key = 0;
        qint64 record = 0;
        bool operator==(const FeedPosition &) const = default;
    };
    struct KeptFeedAnswer
    {
        qint64 id = -1;
        QByteArray answer;   // the answer's body as it came
        qint64 syncTime = 0; // the `syncTime` its read earns once merged
        FeedPosition position;
    };
    // The kept answer's row id, -1 when it could not be kept.
    static qint64 keepFeedAnswer(const QByteArray &answer, qint64 syncTime);
    // The oldest answer kept, none when none is (or the table cannot be read).
    static std::optional<KeptFeedAnswer> oldestFeedAnswer();
    // Inside the transaction of the slice that got there.
    static bool markFeedAnswer(qint64 id, const FeedPosition &position);
    static bool dropFeedAnswer(qint64 id);

    // ---- Upload selections and write-backs (sqlhelper_uploads.cpp) ----------
    // Rows still to upload, every column under its own name plus the parent's
    // serverId under the alias named (NULL when the parent has none). The plain
    // selection takes the unsynced rows; its wide twin (the second of each
    // pair) also every row without a serverId. Deleted rows are included.
    static QList<QVariantMap> getBusiness();
    static QList<QVariantMap> getBusinessWhenAutoStop();
    static QList<QVariantMap> getClientsAPI(); // bServerId
    static QList<QVariantMap> getClientsStatusFalse();
    static QList<QVariantMap> getTransactionsAPI(); // cServerId (left join); by customer_id
    static QList<QVariantMap> getTransactionsAPIAutoback();
    static QList<QVariantMap> getCashRegisterAPI(); // bServerId
    static QList<QVariantMap> getCashRegisterAPIAuto();
    static QList<QVariantMap> getInvoicesAPI(); // bServerId
    static QList<QVariantMap> getInvoicesAPIAuto();
    static QList<QVariantMap> getNotSyncedItemsAPI(); // bServerId
    static QList<QVariantMap> getNotSyncedItemsAPIAuto();
    static QList<QVariantMap> getStockAPI(); // iServerId (left join)
    static QList<QVariantMap> getStockAPIAuto();
    static QList<QVariantMap> getStaffAPI(); // bServerId
    static QList<QVariantMap> getStaffAPIAuto();
    static QList<QVariantMap> getAttendanceAPI(); // sServerId
    static QList<QVariantMap> getAttendanceAPIAuto();
    static QList<QVariantMap> getSalaryAPI(); // sServerId
    static QList<QVariantMap> getSalaryAPIAuto();
    // Photos by the book their record path names.
    static QList<QVariantMap> getTransactionImages(); // tServerId
    static QList<QVariantMap> getTransactionImagesAuto();
    static QList<QVariantMap> getCashImages(); // cServerId
    static QList<QVariantMap> getCashImagesAuto();
    static QList<QVariantMap> getInvoiceImages(); // iServerId
    static QList<QVariantMap> getInvoiceImagesAuto();
    static QList<QVariantMap> getStockImages(); // sServerId
    static QList<QVariantMap> getStockImagesAuto();

    // Write-backs of one acknowledged pair. `sent` is the row as the selection
    // returned it (any subset of its columns, at the least `updated_at`; aliases
    // are ignored). The row gets the server id; it is marked synced (isSynced 1,
    // isEdited 0) only when it still holds the sent values, so a row edited
    // while its upload was in flight stays waiting for the next upload.
    // Returns the rows changed (0 when no row has that offline id), -1 on failure.
    static int updateBusinessServerId(const QString &offlineId, qint64 serverId, const QVariantMap &sent);
    static int updateClientsServerId(const QString &offlineId, qint64 serverId, const QVariantMap &sent);
    static int updateTransactionsServerId(const QString &offlineId, qint64 serverId, const QVariantMap &sent);
    static int updateCashRegisterServerId(const QString &offlineId, qint64 serverId, const QVariantMap &sent);
    static int updateInvoiceServerId(const QString &offlineId, qint64 serverId, const QVariantMap &sent);
    static int updateItemsServerId(const QString &offlineId, qint64 serverId, const QVariantMap &sent);
    static int updateItemsDetailServerId(const QString &offlineId, qint64 serverId, const QVariantMap &sent);
    static int updateStaffServerId(const QString &offlineId, qint64 serverId, const QVariantMap &sent);
    static int updateAttendanceServerId(const QString &offlineId, qint64 serverId, const QVariantMap &sent);
    static int updateSalaryServerId(const QString &offlineId, qint64 serverId, const QVariantMap &sent);
    static int updateTrxImagesServerId(const QString &offlineId, qint64 serverId, const QVariantMap &sent);
    // While one lives, the write-backs prepare each statement once and reuse
    // it: one answer acknowledges thousands of rows of one table. Hold it
    // inside the transaction of the answer's pairs, and no longer.
    class ServerIdWrites
    {
    public:
        ServerIdWrites();
        ~ServerIdWrites();
        ServerIdWrites(const ServerIdWrites &) = delete;
        ServerIdWrites &operator=(const ServerIdWrites &) = delete;

    private:
        struct Statements;
        std::unique_ptr<Statements> m_statements;
    };
    // Replaces the offline id of one row of a synchronised table; rows changed
    // (0 for an unknown table or row).
    static int updateOfflineId(const QString &table, qint64 rowId, const QString &offlineId);
    // TransactionImages rows with isSynced 0, in stored order.
    static QList<ImageModel> getAllTransactionImages();
    static int updateTransactionImagesStoragePath(const QString &rowId, const QString &address);
    // A photo row whose file is gone before its upload keeps neither a file
    // nor an address, so nothing waits for it; rows changed, -1 on an error.
    static int clearMissingPhotoFile(const QString &rowId);
    // Rows waiting for upload in Business, Clients, Transactions, CashRegister,
    // Items, ItemsDetail, Invoice, the staff tables and TransactionImages; -1
    // when they cannot be counted (so no caller takes a failure for "all
    // uploaded").
    static int getCountOfNotSynced();
    // "synced/total" over Business, Clients, Transactions and CashRegister.
    static QString getDataCount();
    // Parties without a business and entries without a party stop counting as waiting.
    static void updateDummyTransaction();

    // ---- Merges: businesses (sqlhelper_merge_business.cpp) ------------------
    // A page of server businesses merged by the road's rules, in one
    // transaction with a savepoint per record; answers the records stored or
    // updated and skipped, or that the page was not kept. Inserted businesses
    // belong to Session::userId.
    static MergeSupport::PageResult mergeBusinesses(const QJsonArray &records,
                                                    const MergeSupport::Context &context);

    // New row ids, or -1 (logged). The login variant leaves the e-mail empty
    // and the five book-download flags at 0.
    static qint64 insertBusinessFromAPI(qint64 userId, const QString &name, const QString &phone,
                                        const QString &address, const QString &type,
                                        const QString &category, const QString &currency,
                                        const QString &storagePath, const QString &fbId,
                                        const QString &createdAt, const QString &updatedAt,
                                        const QString &city, const QString &gender,
                                        const QString &ownerName, const QString &email,
                                        const QString &serverId, const QString &offlineId,
                                        bool isDeleted);
    static qint64 insertBusinessFromAPILogin(qint64 userId, const QString &name,
                                             const QString &phone, const QString &address,
                                             const QString &type, const QString &category,
                                             const QString &currency, const QString &storagePath,
                                             const QString &fbId, const QString &createdAt,
                                             const QString &updatedAt, const QString &city,
                                             const QString &gender, const QString &ownerName,
                                             const QString &serverId, const QString &offlineId,
                                             bool isDeleted);
    static void updateBusinessFromAPI(const QString &businessId, const QString &name,
                                      const QString &phone, const QString &address,
                                      const QString &type, const QString &category,
                                      const QString &currency, const QString &createdAt,
                                      const QString &updatedAt, const QString &city,
                                      const QString &gender, const QString &ownerName,
                                      const QString &storagePath, const QString &email,
                                      bool isDeleted);
    static void updateDeletedBusinessFromAPI(const QString &businessId, bool isDeleted);
    // Despite its name, rewrites the row with that server id (isDeleted kept);
    // rows changed, or -1 (logged).
    static int insertBusinessDeleteFromAPI(qint64 userId, const QString &name,
                                           const QString &phone, const QString &address,
                                           const QString &type, const QString &category,
                                           const QString &currency, const QString &storagePath,
                                           const QString &fbId, const QString &createdAt,
                                           const QString &updatedAt, const QString &city,
                                           const QString &gender, const QString &ownerName,
                                           const QString &offlineId, const QString &serverId);
    static void updateDeletedBusiness(const QString &fbId);
    static void changeDeleteStatusOfBusiness(const QString &fbId);
    // Zero or one record: id, name, phone, city, address, email, createdAt,
    // updatedAt, storagePath, businessType, category, gender, owner.
    static QList<CommonModel> businessDataWithServerId(const QString &serverId);
    static QList<CommonModel> businessDataWithServerID(const QString &serverId);
    static QList<QVariantMap> getBusinessIdFbId(const QString &serverId);
    // The first match's id / fb_id as text; "" when none.
    static QString getBusinessFbIdwithBusinesId(const QString &serverId);
    static QString getBusinessFbIdwithBusinesuId(const QString &serverId);

    // ---- Merges: parties (sqlhelper_merge_parties.cpp) ----------------------
    // A page of server parties merged as the businesses are.
    static MergeSupport::PageResult mergeClients(const QJsonArray &records,
                                                 const MergeSupport::Context &context);
    // The new row's id, or -1.
    static qint64 insertClientsFromAPI(qint64 businessId, qint64 type, const QString &name,
                                       const QString &phone, const QString &phone2,
                                       const QString &cnic, const QString &status,
                                       const QString &amount, const QString &subamount,
                                       const QString &notification, const QString &fbId,
                                       const QString &storagePath, const QString &createdAt,
                                       const QString &updatedAt, const QString &serverId,
                                       const QString &offlineId, bool isDeleted);
    // Leaves the sync flags and the cached balance alone; rows changed, or -1.
    static int updateClientsFromAPI(const QString &clientId, qint64 type, const QString &name,
                                    const QString &phone, const QString &phone2,
                                    const QString &cnic, const QString &status,
                                    const QString &paydate, const QString &notification,
                                    const QString &createdAt, const QString &updatedAt,
                                    const QString &storagePath, bool isDeleted);
    static void updateDeletedClientFromAPI(const QString &clientId, bool isDeleted);
    // Parties with that offline id and a record path.
    static QList<CommonModel> selectBusinessClientsAPI(const QString &offlineId);
    // Zero or one record; its fbKey is the last segment of `expectedFbId`.
    static QList<CommonModel> clientDataWithServerId(const QString &serverId,
                                                     const QString &expectedFbId);
    // Content and cached balance; sync flags untouched. Rows changed, or -1.
    static int updateClients(const QString &clientId, qint64 type, const QString &name,
                             const QString &phone, const QString &phone2, const QString &cnic,
                             const QString &status, const QString &amount,
                             const QString &subamount, const QString &paydate,
                             const QString &notification, const QString &createdAt,
                             const QString &updatedAt);
    // A new photo on the server: the local copy of the old one is forgotten.
    static void updateClientStoragePath(const QString &clientId, const QString &storagePath);
    // Rows changed, or -1 on a database error.
    static int changeDeleteStatusOfClientServerId(const QString &serverId);
    static int updateDeletedClientServerId(const QString &serverId);
    // Server ids of the business's parties that have one.
    static QList<qint64> getClientServerIdList(const QString &businessId);
    static QList<QVariantMap> getClientsIdFbId(const QString &serverId);
    // The first match's fb_id / id as text; "" when none.
    static QString getClientFB_ID(const QString &serverId);
    static QString getClientId(const QString &serverId);

    // ---- Merges: ledger entries and attachments (sqlhelper_merge_ledger.cpp)
    // A page of server ledger entries (or attachments of any book) merged by the
    // road's rules, in one transaction with a savepoint per record; answers the
    // records stored or updated and skipped (skipped and broken ones are logged
    // by id), or that the page was not kept.
    static MergeSupport::PageResult mergeTransactions(const QJsonArray &records,
                                                      const MergeSupport::Context &context);
    // Photos of the `owner` book's entries, each found by that book's key.
    static MergeSupport::PageResult mergeTransactionImages(
        const QJsonArray &records, const MergeSupport::Context &context,
        MergeSupport::PhotoOwner owner = MergeSupport::PhotoOwner::Any);
    // After a download: a ledger entry made from another book names that book's
    // row in local_path; the row gets the entry's record path back, so the two
    // point at each other again. Deleted entries and entries without a party
    // are left alone. One transaction (sqlhelper_links.cpp).
    static void repairBookLinks();
    // The same over the entries of one business: after that business's own
    // download, the only entries whose links are new.
    static void repairBookLinks(const QString &businessId);

    // The new row's id, or -1.
    static qint64 insertTransactionFromAPI(qint64 clientId, const QString &amount,
                                           const QString &subamount, const QString &notes,
                                           const QString &date, qint64 sms, const QString &fbId,
                                           const QString &localPath, const QString &storagePath,
                                           const QString &createdAt, const QString &updatedAt,
                                           const QString &serverId, const QString &offlineId,
                                           bool isDeleted, qint64 imageCount);
    // Rows changed, or -1. Sync flags untouched.
    static int updateTransactionFromAPI(const QString &trxId, const QString &amount,
                                        const QString &subamount, const QString &storagePath,
                                        const QString &localPath, const QString &notes,
                                        const QString &date, qint64 sms, const QString &createdAt,
                                        const QString &updatedAt, bool isDeleted,
                                        qint64 imageCount);
    static void updateDeletedTransactionFromAPI(const QString &trxId, bool isDeleted,
                                                const QString &storagePath);
    // Entries with that offline id, any party, deleted ones included.
    static QList<CommonModel> selectClientsTransactionAPI(const QString &offlineId);
    // The party's entries that have a record path, deleted ones included.
    static QList<CommonModel> selectClientsTransaction(qint64 clientId);
    // Content only; no flag touched. Rows changed, or -1.
    static int updateTransaction(const QString &trxId, const QString &amount,
                                 const QString &subamount, const QString &localPath,
                                 const QString &notes, const QString &date, qint64 sms,
                                 const QString &createdAt, const QString &updatedAt);
    static void changeDeleteStatusOfTransaction(const QString &fbId);
    static void updateDeletedTransactionServerId(const QString &serverId);
    static void permanentUpdateDeletedTransactionServeRid(const QString &serverId);

    // The new row's id, or -1.
    static qint64 insertImagesFromAPI(qint64 trxId, const QString &storagePath,
                                      const QString &fbId, const QString &time,
                                      const QString &offlineId, const QString &serverId);
    // Marks the photo removed ("deleted", unsynced); rows changed, or -1.
    static int updateTransactionImagesDelete(const QString &imageId);
    // The stored copy of an incoming attachment: the rows with its server id,
    // else with its offline id or its record path (empty keys match nothing);
    // records carry the local id only.
    static QList<ImageModel> getTrxImagesAPI(const QString &serverId, const QString &offlineId,
                                             const QString &fbId);
    // An entry's photo records from the service merged into its rows, in one
    // transaction: a record known by server id, offline id or record path
    // (`ownerPath`, "/Images/" and its key) only takes the service's removal;
    // a new live one becomes a synced row without a file. Records without
    // `sPath` are skipped. A row that cannot be written is logged and passed
    // over, the others kept: false then.
    static bool mergeServerPhotos(const QJsonArray &records, qint64 ownerId,
                                  const QString &ownerPath, const QString &now);
    // id and fb_id (fbId) of an attachment's owning entry, by its server id.
    static QList<QVariantMap> getTransactionIdFbId(const QString &serverId);
    static QList<QVariantMap> getCashRegisterIdFbId(const QString &serverId);
    static QList<QVariantMap> getInvoiceIdFbId(const QString &serverId);
    static QList<QVariantMap> getStockIdFbId(const QString &serverId);

    // ---- Merges: cash register and bill book (sqlhelper_merge_cash.cpp) -----
    // A page of server cash entries or bills merged by the road's rules, in one
    // transaction with a savepoint per record; answers the records stored or
    // updated and skipped, or that the page was not kept. The downloads put
    // records under context.parent (the business being downloaded); the change
    // roads find each record's business.
    static MergeSupport::PageResult mergeCashEntries(const QJsonArray &records,
                                                     const MergeSupport::Context &context);
    static MergeSupport::PageResult mergeInvoices(const QJsonArray &records,
                                                  const MergeSupport::Context &context);

    // New row ids, or -1.
    static qint64 insertCashEntriesFromAPI(qint64 businessId, const QString &entryDate,
                                           double cashIn, double cashOut, const QString &details,
                                           const QString &fbId, const QString &createdAt,
                                           const QString &updatedAt, const QString &localPath,
                                           bool isDeleted, const QString &serverId,
                                           const QString &offlineId, qint64 imageCount);
    // Rows changed, or -1; sync flags untouched.
    static int updateCashEntryFromAPI(const QString &cashId, double cashIn, double cashOut,
                                      const QString &entryDate, const QString &details,
                                      const QString &createdAt, const QString &updatedAt,
                                      const QString &localPath, const QString &storagePath,
                                      bool isDeleted, qint64 imageCount);
    static int updateDeletedCashEntryFromAPI(const QString &cashId, bool isDeleted,
                                             const QString &storagePath);
    // Looks up by offline id, whatever the name says; with the image count.
    static QList<CashModel> cashRegisterWithServerId(const QString &offlineId);
    static QList<CashModel> cashRegisterWithFB_ID(const QString &fbId);
    static int updateCashEntryWithFirebase(const QString &cashId, double cashIn, double cashOut,
                                           const QString &entryDate, const QString &details,
                                           const QString &createdAt, const QString &updatedAt,
                                           const QString &localPath);
    static void changeDeleteStatusOfCashEntry(const QString &fbId);
    static int updateDeletedCashEntry(const QString &fbId);
    static int updatePermanentDeleteCashEntry(const QString &fbId);

    static qint64 insertInvoiceFromAPI(qint64 businessId, double amount, const QString &details,
                                       const QString &entryDate, const QString &fbId,
                                       const QString &createdAt, const QString &updatedAt,
                                       const QString &localPath, const QString &storagePath,
                                       bool isDeleted, const QString &serverId,
                                       const QString &offlineId, qint64 imageCount, qint64 bill);
    // Also marks the bill synced and not edited.
    static int updateBillEntryFromAPI(const QString &billId, qint64 bill, double amount,
                                      const QString &details, const QString &entryDate,
                                      const QString &createdAt, const QString &updatedAt,
                                      const QString &localPath, const QString &storagePath,
                                      bool isDeleted, qint64 imageCount);
    static int updateDeletedBillEntryFromAPI(const QString &billId, const QString &storagePath,
                                             bool isDeleted);
    // subamount in cashIn, amount in cashOut, with the image count.
    static QList<CashModel> billBookWithServerId(const QString &serverId);

    // ---- Merges: items and stock moves (sqlhelper_merge_stock.cpp) ----------
    // Column values of a server item and a server stock move, as texts the REAL
    // columns store as numbers. Writes answer the new row id or the rows
    // changed, -1 on error; every write leaves the row synced.
    struct ServerItem
    {
        qint64 bId = -1;
        QString name, unit, qty, costPrice, sellingPrice;
        QString fbId, storagePath, createdAt, updatedAt;
        bool deleted = false;
        QString serverId, offlineId;
    };
    struct ServerStockMove
    {
        qint64 itemId = -1;
        QString stockIn, stockOut, unitPrice, amount, subamount;
        QString entryDate, details, source, fbId, localPath, storagePath;
        QString createdAt, updatedAt;
        bool deleted = false;
        QString serverId, offlineId;
        qint64 imageCount = -1;
    };
    static qint64 insertItemsFromAPI(const ServerItem &item);
    // Rewrites the server's values (bId, fbId and the ids stay) and forgets the
    // local photo file.
    static int updateItemFromAPI(const QString &id, const ServerItem &item);
    static int updateDeletedItemFromAPI(const QString &id, bool deleted);
    // The item with that server id, deleted or not: id, name, unit, qty and value
    // (stored texts), prices, fbId, times, photo; NULL reads "".
    static QList<ItemModel> getItemDataAPI(const QString &serverId);
    // id, fbId and bId of the items with that server id.
    static QList<QVariantMap> getItemIdFbId(const QString &serverId);
    // Server ids of the business's items, deleted ones included; items without
    // one are left out.
    static QList<qint64> getItemsServerIdList(qint64 businessId);
    static qint64 insertStockFromAPI(const ServerStockMove &move);
    // itemId, source and fbId stay: a move keeps its item and the book that made it.
    static int updateStockFromAPI(const QString &id, const ServerStockMove &move);
    static int updateDeletedStockFromAPI(const QString &id, const QString &storagePath,
                                         bool deleted);
    // The move with that server id and a record path, deleted or not, its
    // values as texts ("null" for NULL) and imageCount (-1 when not a number).
    static QList<CommonModel> getStockOfItemAPI(const QString &serverId);
    // Merge a page of server records by the rules of the context's road, in one
    // transaction with a savepoint per record; answer the records stored or
    // updated and skipped, or that the page was not kept. This device's records
    // are left out; records of a parent that is not local, partial ones and
    // broken ones are skipped and logged by id. `announced` gets the records of
    // a kept page that did not fail, written or not: the live road tells the
    // stock screens once for each.
    static MergeSupport::PageResult mergeItemsPage(const QJsonArray &records,
                                                   const MergeSupport::Context &context,
                                                   int *announced = nullptr);
    static MergeSupport::PageResult mergeStockPage(const QJsonArray &records,
                                                   const MergeSupport::Context &context,
                                                   int *announced = nullptr);

    // ---- Merges: staff, attendance and salary (sqlhelper_merge_staff.cpp) ---
    // Column values of a server staff member, attendance mark and salary
    // payment. Writes answer the new row id or the rows changed, -1 on error;
    // every write leaves the row synced.
    struct ServerStaff
    {
        qint64 bId = -1;
        QString name, number, joiningDate, timePeriod, entryDate, fbId;
        QString createdAt, updatedAt;
        bool deleted = false;
        QString salary, workingHour, serverId, offlineId, accId, bankName, accNumber;
    };
    struct ServerAttendance
    {
        qint64 bId = -1;
        qint64 staffId = -1;
        QString todaySalary, totalSalary, workingHour, overtimeHour, entryDate;
        bool absent = false, present = false, paid = false;
        QString fbId, createdAt, updatedAt, lateFine, overtimeSalary, lateTime;
        bool deleted = false;
        QString serverId, offlineId;
    };
    struct ServerSalary
    {
        qint64 bId = -1;
        qint64 staffId = -1;
        QString amount, paymentDate, details, fbId, createdAt, updatedAt;
        bool deleted = false;
        QString serverId, offlineId;
        bool advance = false;
    };
    static qint64 insertStaffFromAPI(const ServerStaff &staff);
    // Joining date, entry date and bank account stay.
    static int UpdateStaffFromAPI(const QString &id, const ServerStaff &staff);
    static int updateDeletedStaffFromAPI(const QString &id, bool deleted);
    // The member with that server id, deleted or not, as texts ("null" for NULL).
    static QList<StaffModel> getStaffWithServerId(const QString &serverId);
    // id, fbId and bId of the members with that server id.
    static QList<QVariantMap> getStaffIdFbId(const QString &serverId);
    static qint64 insertAttendanceFromAPI(const ServerAttendance &mark);
    // bId, staffId, fbId and the ids stay.
    static int updateAttendanceFromAPI(const QString &id, const ServerAttendance &mark);
    static int updateDeletedAttendanceFromAPI(const QString &id, bool deleted);
    // The mark with that offline id; the member's id in linkedId. Empty (and
    // logged) on error.
    static QList<StaffModel> getStaffAttendanceAPI(const QString &offlineId);
    static qint64 insertSalaryFromAPI(const ServerSalary &payment);
    // Only paymentDate of the two dates changes; entryDate and isAdvance stay.
    static int updateSalaryFromAPI(const QString &id, const ServerSalary &payment);
    static int updateDeletedSalaryFromAPI(const QString &id, bool deleted);
    static QList<StaffModel> getStaffPaymentAPI(const QString &serverId);
    // Page merges as for items. `stored` collects the members inserted or
    // changed, whose attendance and salary the downloads fetch next.
    static MergeSupport::PageResult mergeStaffPage(const QJsonArray &records,
                                                   const MergeSupport::Context &context,
                                                   QList<MergeSupport::Parent> *stored = nullptr);
    static MergeSupport::PageResult mergeAttendancePage(const QJsonArray &records,
                                                        const MergeSupport::Context &context);
    static MergeSupport::PageResult mergeSalaryPage(const QJsonArray &records,
                                                    const MergeSupport::Context &context);

    // ---- Business queries (sqlhelper_business.cpp) --------------------------
    // Ids are local row ids as texts; times are storage times. Profile edits
    // mark the row edited and unsynced and answer the rows changed (-1 on error).
    static qint64 insertBusiness(qint64 userId, const QString &name, const QString &gender,
                                 const QString &fbId, const QString &createdAt,
                                 const QString &currency, const QString &offlineId);
    static int updateBusinessName(const QString &businessId, const QString &name,
                                  const QString &updatedAt);
    static int updateBusinessPhone(const QString &businessId, const QString &phone,
                                   const QString &updatedAt);
    static int updateBusinessEmail(const QString &businessId, const QString &email,
                                   const QString &updatedAt);
    static int updateBusinessType(const QString &businessId, const QString &type,
                                  const QString &updatedAt);
    static int updateBusinessCategory(const QString &businessId, const QString &category,
                                      const QString &updatedAt);
    // Also empties gender.
    static int updateOwnerName(const QString &businessId, const QString &ownerName,
                               const QString &updatedAt);
    static int updateBusinessAddress(const QString &businessId, const QString &address,
                                     const QString &city, const QString &updatedAt);
    // Currency and logo leave updated_at alone; the logo empties storage_path.
    static int updateBusinessCurrency(const QString &businessId, const QString &currency);
    static int updateBusinessImage(const QString &businessId, const QString &logoPath);
    static int deleteBusiness(const QString &businessId, const QString &updatedAt);
    // `table` must be "Business" and `flag` one of trxDone, cashDone, billDone,
    // itemDone, staffDone; anything else changes nothing and answers -1.
    static int updateDataDownloadStatus(const QString &table, const QString &flag,
                                        const QString &businessId);

    // Businesses whose isDeleted is 0, in table order, with id, name, currency
    // and count (live parties).
    static QList<CommonModel> getAllBusiness();
    // The same without the current business (Session::businessId).
    static QList<CommonModel> getAllBusinessWithSelected();
    // id and name of every live business.
    static QList<CommonModel> getAllBusinessAfterFB();
    static QList<QVariantMap> getFirstBusiness();
    // Businesses whose trxDone is 1, deleted ones included.
    static QList<QVariantMap> getFirstBusinessNew();
    static qint64 getPartiesCount(const QString &businessId);
    static QList<QVariantMap> getBusinessDetails(const QString &businessId);
    // fb_id through its text form ("null" when NULL); "" without such a business.
    static QString getBusinessFbId(const QString &businessId);
    static QString getBusinessPhone(const QString &businessId);
    // False only when the business exists and the flag holds 0.
    static bool getDataDownloadStatus(const QString &flag, const QString &businessId);
    // The same, nothing when the business row did not read (BookRead).
    static std::optional<bool> readDataDownloadStatus(const QString &flag,
                                                      const QString &businessId);
    // createdAt and updatedAt of the earliest-created business.
    static QList<CommonModel> getOldestBusiness();
    // id, fbKey and serverId of the business of the most recently updated party.
    static QList<CommonModel> getActiveBusiness();
    // Distinct record paths of the live photos under the business's record path.
    static QStringList getBusinessImages(const QString &businessFbId);

    // ---- Parties and banks (sqlhelper_parties.cpp) --------------------------
    // New parties are live and unsynced; answer the new row id, or -1.
    static qint64 insertClient(const QString &businessId, qint64 type, const QString &name,
                               const QString &fbId, const QString &createdAt,
                               const QString &phone, const QString &offlineId);
    static qint64 insertBank(const QString &businessId, const QString &bankName,
                             const QString &fbId, const QString &createdAt,
                             const QString &accountNumber, const QString &accountTitle,
                             const QString &offlineId);
    // Profile edits: one column, marked edited and unsynced, updated_at kept;
    // rows changed, or -1.
    static int updateClientName(const QString &clientId, const QString &name);
    static int updateClientPhone(const QString &clientId, const QString &phone);
    static int updateClientPhone2(const QString &clientId, const QString &phone);
    static int updateClientCnic(const QString &clientId, const QString &cnic);
    static int updateClientAddress(const QString &clientId, const QString &addressJson);
    static int updateClientNotification(const QString &clientId, const QString &settings);
    // A bank's account title (kept in notification).
    static int updateBankName(const QString &clientId, const QString &accountTitle);
    static void updateClientImage(const QString &clientId, const QString &photoPath);
    // Sets (or, with "", removes) the collection date.
    static int SavePayDate(const QString &payDate, const QString &clientId);
    // Clears the collection date; errors are only logged.
    static void updatePayDAte(const QString &clientId, const QString &updatedAt);
    // Also clears the collection date.
    static int updateClientType(const QString &clientId, qint64 type, const QString &updatedAt);
    static int deleteClient(const QString &clientId, const QString &updatedAt);

    // Reads by id include deleted parties; "" or an empty list when none.
    static QList<QVariantMap> getClientData(const QString &clientId);
    static QList<QVariantMap> getClientImagePath(const QString &clientId);
    static QString getClientFbId(const QString &clientId);
    static QString getClientName(const QString &clientId);
    static QString getClientPhone(const QString &clientId);
    static QString getClientPhone2(const QString &clientId);
    static QString getNotifyState(const QString &clientId);
    // Reads by the party's record path (deleted parties included).
    static QList<QVariantMap> getClientFromTrxFbId(const QString &fbId);
    static QString getClientNameFromTrxFbId(const QString &fbId);
    // phone, type and name of the first match; an empty map when none.
    static QVariantMap getClientNTPFromTrxFbId(const QString &fbId);
    // The same for many paths in a few statements: each path found, with its
    // first match's phone, type and name.
    static QHash<QString, QVariantMap> getClientNTPsFromTrxFbIds(const QStringList &fbIds);
    // Entries whose fb_id or local_path is the path, with their party's clientId,
    // name, phone, clientFbId, type and isDeleted (deleted entries included).
    static QList<QVariantMap> getClientDataFromLocalPath(const QString &path);
    static bool isBankExists(const QString &businessId, const QString &bankName,
                             const QString &accountNumber);
    // The first matching live bank's id; "" when there is none.
    static QString getBankId(const QString &businessId, const QString &bankName,
                             const QString &accountNumber);
    // Parties of every business, deleted ones included.
    static qint64 getCountOfClients();

    // ---- Ledger entries and party balances (sqlhelper_ledger.cpp) -----------
    // Sum of amount minus sum of subamount over the party's live entries (0.0
    // without any); an entry whose amount does not read is left out and logged
    // by id. Nothing on a database error.
    static std::optional<double> getTotalBalance(const QString &clientId);
    // Writes the balance cache ("Rs.12.5" in amount or subamount) and clears the
    // collection date unless the balance is positive.
    static void updateCustomerBalance(const QString &clientId, double balance,
                                      const QString &updatedAt);
    // The party's balance summed again and cached; nothing (and no write) when
    // it cannot be read.
    static std::optional<double> recacheCustomerBalance(const QString &clientId,
                                                        const QString &updatedAt);
    // The same for every party a save gave or took an entry, each once; ids
    // "" and "null" are passed over. False when one cannot be read.
    static bool recacheCustomerBalances(QStringList clientIds, const QString &updatedAt);
    // The ledger entries whose link is `link` marked for good
    // (permanentDeleteTrx), then the balance caches of their parties and of
    // `partyId` recomputed. Rows changed; 0 for an empty link; -1 when a write
    // fails (the caller's transaction undoes the rest).
    static int permanentDeleteTrxWithBalances(const QString &link, const QString &partyId,
                                              const QString &updatedAt);
    // The balance over live entries dated up to and including `date`.
    static double getBalanceTillEntry(const QString &clientId, const QString &date);
    static qint64 insertTransaction(const QString &clientId, const QString &amount,
                                    const QString &subamount, const QString &notes,
                                    const QString &date, const QString &fbId,
                                    const QString &localPath, const QString &createdAt,
                                    const QString &offlineId);
    static int updateTrx(const QString &trxId, const QString &amount, const QString &subamount,
                         const QString &notes, const QString &date, const QString &updatedAt,
                         const QString &localPath);
    static void updateTransactionLocalPath(const QString &trxId, const QString &localPath,
                                           const QString &updatedAt);
    static int deleteTransactionStatus(const QString &trxId, const QString &updatedAt);
    // Permanently deletes the other entries carrying `link` and the entry that
    // `link` names; answers the count of the latter.
    static int deleteCashDoubleEntry(const QString &trxId, const QString &link,
                                     const QString &updatedAt);
    static int permanentDeleteTrx(const QString &link, const QString &updatedAt);
    // Bank-book links have no rows here: changes nothing, answers 0.
    static int deleteBankTrxFromTrans(const QString &link, const QString &updatedAt);
    // The party list: every column of the business's live parties ordered by
    // name, with total_amount, total_subamount and tUpdate, in one grouped query.
    static QList<QVariantMap> GetHomeData(const QString &businessId);
    // The pick lists built from the same rows.
    static QList<ContactsModels> getAllPartiesAndBanks(const QString &businessId);
    // The same rows with only the columns the party list shows, as texts
    // (NULL as empty) and the two sums.
    struct PartyListRow
    {
        QVariant id;
        QVariant type;
        QString name;
        QString phone;
        QString status;
        QString paydate;
        QString updatedAt;
        QString localPath;
        QString storagePath;
        QString tUpdate;
        QVariant gave;
        QVariant got;
        QString fbId;            // as TextForm::ofSql writes them ("null" for NULL)
        QString updatedAtText;
        QString tUpdateText;
        qint64 entries = 0;      // those the sums count
    };
    static QList<PartyListRow> getPartyListRows(const QString &businessId);
    // One live party's row of that list, as the whole list reads it; nothing
    // when the party is not listed or on a database error. Not counted as a
    // read of the list's sums.
    static std::optional<PartyListRow> getPartyListRow(const QString &businessId,
                                                       const QString &partyId);
    // The same rows read a slice of parties at a time, so that the read can
    // run between event-loop turns. Counts as one read of the sums; a write
    // between its slices is the caller's to notice (writeMark).
    class PartyListRead
    {
    public:
        explicit PartyListRead(const QString &businessId);
        // The sums of up to `parties` more parties; false on a database error.
        bool readSlice(int parties);
        bool atEnd() const { return m_failed || m_next >= m_ids.size(); }
        bool failed() const { return m_failed; }
        const QString &businessId() const { return m_businessId; }
        // The rows in the list's order, once every slice is read; empty after
        // a database error.
        QList<PartyListRow> takeRows();

    private:
        QString m_businessId;
        QString m_refusedTest;
        std::vector<qint64> m_ids;     // ascending: the slices' order
        QHash<qint64, qsizetype> m_at; // a party's place in the list
        QList<PartyListRow> m_rows;
        std::vector<bool> m_filled;
        std::size_t m_next = 0;
        bool m_failed = false;
    };
    // The pick-list entries of the party list's rows, as getAllPartiesAndBanks
    // makes them: one read of the sums can serve both lists.
    static QList<ContactsModels> partiesAndBanksOf(const QList<PartyListRow> &rows);
    // How many times the party list's sums were read (they cost a pass over
    // every entry of the business).
    static int partyListSumsReads();
    // One party's ledger, oldest first, with running totals.
    static QList<CommonModel> getSingleCustomerData(const QString &clientId);
    // The entry (deleted or not) with its party and the party's business.
    static QList<QVariantMap> singleTradeNew(const QString &trxId);

    // ---- Party report queries (sqlhelper_reports.cpp) -----------------------
    // Every column of the party's live entries with the party's name and phone,
    // by date.
    static QList<QVariantMap> getCustomerReportDataBG(const QString &clientId);
    // The all-transactions report: every live entry of every live party of the
    // business, by date, with the running balance across all of them.
    static QList<ReportModel> GetAllTransactionsForAll(const QString &businessId);
    // Parties of the business of that type ("3": every type), deleted included.
    static qint64 getCountOfBusinessClient(const QString &businessId, const QString &type);

    // ---- Paged readers of the long lists (sqlhelper_ledger.cpp, sqlhelper_reports.cpp)
    // The party ledger and the all-transactions report a page at a time, in
    // the full readers' order (date, then id) and with their rows' values, as
    // small lines that hold numbers as numbers and only the texts a list shows.
    // Joined, the pages are the full reader's rows. An entry whose amounts do
    // not read is left out and logged, as there.
    //
    // Where a page starts: after the entry the previous page ended on, with the
    // running sums up to it. A default key reads the first page; each page
    // answers the key of the next one.
    struct PageKey
    {
        QVariant date;      // the stored date of the last entry read
        qint64 id = 0;      // its id; 0 before the first page
        LedgerRows::LineBuilder::Sums sums;
        // The texts and look-ups the pages of one list share.
        std::shared_ptr<LedgerRows::LineBuilder> builder;
    };

    // A line of one party's ledger. The party's own fields are the same on
    // every line and stay with the party; an edit reads the entry by its id.
    struct LedgerLine
    {
        qint64 id = 0;
        double gave = 0;            // "You Gave", the amount
        double got = 0;             // "You Got", the subamount
        double runningGave = 0;
        double runningGot = 0;
        double runningBalance = 0;
        qint32 photoMark = -1;      // as CommonModel::imageCount
        qint32 stockMoves = 0;      // live stock moves tied to the entry
        bool linkedIsBank = false;
        QString dateLabel;
        QString notes;              // the notes before the bill suffix
        QString bill;
        QString linkedName;         // the linked party, or a linked bank's account number
        QString bankIcon;           // a linked bank's logo asset
        // The stored texts the ledger's search and chips read.
        QString amountText;
        QString subamountText;
        QString link;
    };

    // A line of the all-transactions report.
    struct ReportLine
    {
        qint64 id = 0;
        qint64 partyId = 0;
        double gave = 0;
        double got = 0;
        double balance = 0;         // running, across every party
        bool linkedIsBank = false;
        QString dateLabel;
        QString name;               // the party's
        QString label;              // a bank party's short code and account number, else " "
        // The entry's amount, "###.##" without grouping: gave, else got (the
        // column it shows in follows from which one is 0).
        QString amountText;
        QString notes;
        QString bill;
        QString linkedName;         // as ReportModel::bankName
        QString bankIcon;
    };

    template<typename Line>
    struct Page
    {
        QList<Line> lines;
        PageKey next;
        bool atEnd = false;   // no entry after this page
    };

    // Up to `size` entries of the party's ledger after `after`; nothing on a
    // database error.
    static std::optional<Page<LedgerLine>> getLedgerPage(const QString &clientId,
                                                         const PageKey &after, int size);
    // The party of a ledger and its live entries in one aggregate: the count
    // and the sums of the entries whose amounts read as numbers.
    struct LedgerSummary
    {
        qint64 entries = 0;
        double gave = 0;
        double got = 0;
        qint64 type = 0;
        QString name;
        QString phone;
        QString paydate;
    };
    // Nothing when the party is not there or on a database error.
    static std::optional<LedgerSummary> getLedgerSummary(const QString &clientId);
    // The ledger newest first (date, then id, descending): up to `size`
    // entries before `before`. The running sums count down: `before.sums` are
    // those of the next entry to read, so the first page starts from the
    // summary's totals (id 0) and each page answers the key of the next.
    static std::optional<Page<LedgerLine>> getLedgerPageNewest(const QString &clientId,
                                                               const PageKey &before, int size);
    // Up to `size` entries of the business's all-transactions report after
    // `after`; nothing on a database error.
    static std::optional<Page<ReportLine>> getReportPage(const QString &businessId,
                                                         const PageKey &after, int size);

    // The all-transactions report as the pane reads it: its count and totals
    // in one aggregate, its entries newest first as small keys (what the
    // period cut, the running balances and the search compare), and the full
    // rows only of the entries it paints. The same entries as
    // GetAllTransactionsForAll.
    struct ReportSummary
    {
        qint64 entries = 0;
        double gave = 0;
        double got = 0;
    };
    // Nothing on a database error.
    static std::optional<ReportSummary> getReportSummary(const QString &businessId);
    // How many times that aggregate was read.
    static int reportSummaryReads();
    // The same count and totals from the party list's rows, whose sums cover
    // the same entries: every live party's, with readable amounts.
    static ReportSummary reportSummaryOf(const QList<PartyListRow> &rows);
    // A moment of the database: two equal marks mean nothing was written
    // through the connection in between, nor was it opened again, so what was
    // read at the first still holds at the second.
    struct WriteMark
    {
        int opening = -1;
        qint64 changes = -1;
        bool operator==(const WriteMark &) const = default;
    };
    static WriteMark writeMark();
    // The business's live parties with their names as the report lines show
    // them; nothing on a database error.
    static std::optional<QHash<qint64, QString>> getReportPartyNames(const QString &businessId);
    struct ReportKey
    {
        qint64 id = 0;
        qint64 partyId = 0;
        QVariant date;     // as stored
        double gave = 0;
        double got = 0;
        QString notes;     // before the bill suffix, as the search compares them
    };
    // Up to `size` entries before `before` (date, then id, descending; a
    // default key starts at the newest); an entry whose amounts do not read is
    // left out and logged, the key moving over it. Only `before.date` and
    // `before.id` are read. Once `until` has expired the page ends early,
    // after at least one entry. Nothing on a database error.
    static std::optional<Page<ReportKey>>
    getReportKeysNewest(const QString &businessId, const PageKey &before, int size,
                        QDeadlineTimer until = QDeadlineTimer(QDeadlineTimer::Forever));
    // The report rows of these entries, by id, as GetAllTransactionsForAll
    // makes them except for the running balance, which is the caller's.
    static QHash<qint64, ReportModel> getReportRows(const QList<qint64> &ids);

    // ---- Cash register entries, balances and day lists (sqlhelper_cash.cpp) -
    // Ids are local row ids as texts, times storage times made by the caller.
    // Writes answer the rows changed (-1 on a database error); every edit or
    // delete marks the row unsynced, none removes a row.
    static qint64 insertCashEntry(const QString &businessId, const QString &entryDate,
                                  double cashIn, double cashOut, const QString &details,
                                  const QString &fbId, const QString &createdAt,
                                  const QString &localPath, const QString &offlineId);
    // The cash book's own editor: amounts, date, details and link; revives a deleted row.
    static int updateCashEntryWithUser(const QString &entryId, double cashIn, double cashOut,
                                       const QString &entryDate, const QString &details,
                                       const QString &updatedAt, const QString &localPath);
    // An edit made in another book, by the entry's record path; the link stays.
    static int updateCashEntry(const QString &fbId, double cashIn, double cashOut,
                               const QString &details, const QString &entryDate,
                               const QString &updatedAt);
    // A link of "" or "null" stores "".
    static void updateCashLocalPath(const QString &entryId, const QString &localPath,
                                    const QString &updatedAt);
    static int deleteCashEntry(const QString &entryId, const QString &updatedAt);
    static int permanentDeleteCashEntry(const QString &entryId, const QString &updatedAt);
    // By record path, deleted rows included.
    static int deleteCashEntryFromTrans(const QString &fbId, const QString &updatedAt);
    // Also writes "pDel" into the link.
    static int deleteCashEntryFromInvoice(const QString &fbId, const QString &updatedAt);
    // Every column of the entry (deleted or not) with its ledger entry's
    // customer_id as coustmer_id and id as tId (both NULL without one).
    static QList<QVariantMap> getSingleCashEntries(const QString &entryId);
    // The first entry's id with that record path; "null" when there is none.
    static QString getCashId(const QString &fbId);
    // The linked ledger entry, by its record path: amount is the cash-out side,
    // subamount the cash-in side.
    static int updateTrxCash(const QString &trxFbId, const QString &amount,
                             const QString &subamount, const QString &notes,
                             const QString &date, const QString &updatedAt);
    static int permanentDeleteTransactionStatusFromCah(const QString &trxFbId,
                                                       const QString &updatedAt);
    // Every ledger entry linked to the cash entry, stamped with the current time.
    static int permanentDeleteBothTransactionStatusFromCash(const QString &cashFbId);
    // An item line of a cash entry or invoice; `localPath` is the owner's record path.
    static int updateStockFromCash(const QString &moveId, const QString &stockIn,
                                   const QString &stockOut, const QString &rate,
                                   const QString &amount, const QString &subamount,
                                   const QString &details, const QString &entryDate,
                                   const QString &updatedAt, const QString &localPath);

    // Balances are cash out minus cash in over live entries (negative: cash in
    // hand). A moment is a storage time compared as text ("2024-03-01 23:59:59"),
    // a day a "yyyy-MM-dd" prefix.
    static double getBalanceTillDate(const QString &businessId, const QString &moment);
    // One record per live entry, oldest first, with runningIn, runningOut and
    // runningDifference only; the last record holds the totals.
    static QList<CashModel> getCashReport(const QString &businessId, const QString &day);
    static QList<CashModel> getBalanceAndCount(const QString &businessId, const QString &moment);
    // Every column of the day's live entries, one row per record path, oldest first.
    static QList<QVariantMap> getCashRegisterEntriesBG(const QString &businessId,
                                                       const QString &day);
    // The same rows with only what a statement prints of them (id, entryDate,
    // details, cashIN, cashOUT, local_path).
    static QList<QVariantMap> getCashStatementEntries(const QString &businessId, const QString &day);
    // "first,last" as two days; "" without live entries.
    static QString getFirstAndLastEntry(const QString &businessId);
    // The detailed report: one record per record path, oldest first, with
    // entryDate, dateText, details, bill, cashInText, cashOutText and name.
    static QList<CashModel> getCashRegisterEntries2(const QString &businessId);
    // The day list of a period in one query: one record per calendar day from
    // `firstDay` to `lastDay`, oldest first, with entryDate (the day), dateText
    // ("dd MMM yy"), value (the entry count), cashIn and cashOut (the day's sums;
    // absent on a day without entries), runningDifference (the day's net),
    // runningIn and runningOut (from the first day on) and balance (the whole
    // book up to the end of the day). Empty when a day does not read.
    static QList<CashModel> getCashDayList(const QString &businessId, const QString &firstDay,
                                           const QString &lastDay);

    // ---- Bill book (sqlhelper_bills.cpp) ------------------------------------
    // The highest stored bill number of the business (deleted invoices
    // included) plus 1; 1 without invoices; -1 on a database error.
    static qint64 getBillNumber(const QString &businessId);
    // `bill` is the offered number, 0 for a typed one (which rides in details).
    // A party id of "" or "null" stores NULL. The new row id, or -1.
    static qint64 insertInvoice(const QString &businessId, const QString &partyId, qint64 bill,
                                double amount, const QString &details, const QString &entryDate,
                                const QString &fbId, const QString &createdAt,
                                const QString &localPath, const QString &offlineId);
    // Keeps the stored bill number; nothing on a database error.
    static std::optional<int> updateInvoice(const QString &invoiceId, const QString &partyId,
                                            double amount, const QString &details,
                                            const QString &entryDate, const QString &updatedAt,
                                            const QString &localPath);
    static int deleteBill(const QString &invoiceId, const QString &updatedAt);
    // Permanent delete of the invoices with that record path.
    static int deleteBillFromTrans(const QString &fbId, const QString &updatedAt);
    // Every column of the business's live invoices.
    static QList<QVariantMap> getBillsBG(const QString &businessId);
    // The bill list's columns of the business's live invoices (id, bill,
    // details, amount, entryDate, updated_at, local_path) and partyName: the
    // live party whose record path is the part of local_path before
    // "/Transactions/" when local_path holds "Transactions", else empty.
    // Empty on a database error. Plain rows, not maps: the list reads
    // thousands, and a map per row cost more than the query.
    struct BillListRow
    {
        QVariant id;
        QVariant bill;
        QVariant details;
        QVariant amount;
        QVariant entryDate;
        QVariant updatedAt;
        QVariant localPath;
        QVariant partyName;
    };
    static QList<BillListRow> getBillsWithParty(const QString &businessId);
    // The invoice (deleted or not) with its ledger entry's id as tId and
    // customer_id (both NULL without one).
    static QList<QVariantMap> getInvoiceDetail(const QString &invoiceId);
    // Removes extra rows sharing a record path; only with the preference
    // doubleEntries set.
    static void deleteDuplicateBill();

    // ---- Attachments (sqlhelper_images.cpp) ---------------------------------
    // A new photo, unsynced with an empty storage path: its row id, or -1.
    static qint64 insertTransactionImages(qint64 ownerId, const QString &localPath,
                                          const QString &fbId, const QString &createdAt,
                                          const QString &offlineId);
    // The photos filed under either record path (the second may be empty),
    // removed ones left out. A later row with the URL of an earlier one is
    // deleted from the table as it is met.
    static QList<ImageModel> getImages(const QString &ownerPath, const QString &secondPath);
    // The rows changed (-1 on a database error); nothing for an empty path.
    static std::optional<int> updateTransactionImagesLocalPath(const QString &photoId,
                                                               const QString &localPath);
    // A photo never uploaded loses its row; an uploaded one is marked "deleted"
    // and unsynced. The rows changed, or -1.
    static int deleteTransactionImagesPath(const QString &photoId, const QString &storagePath);
    static void deleteTrxImage(const QString &photoId);

    // ---- Items and stock moves (sqlhelper_stock.cpp) ------------------------
    // Ids are local row ids as texts; times are storage times. Writes answer
    // the new row id or the rows changed, -1 on a database error.
    static qint64 insertItem(qint64 businessId, const QString &name, const QString &unit,
                             double costPrice, double sellingPrice, const QString &fbId,
                             const QString &createdAt, const QString &offlineId);
    // The cached quantity is recomputed from the item's live moves, never taken
    // from the editor (which has no quantity to give).
    static int updateItem(const QString &itemId, const QString &name, const QString &unit,
                          double costPrice, double sellingPrice, const QString &updatedAt);
    static int updateItemImage(const QString &itemId, const QString &photoPath);
    static int deleteItem(const QString &itemId, const QString &updatedAt);
    // Every column of the item, deleted or not.
    static QList<QVariantMap> getSingleItem(const QString &itemId);
    // The column as text ("" when NULL); nothing when there is no such item.
    static std::optional<QString> getItemName(const QString &itemId);
    static std::optional<QString> getItemUnit(const QString &itemId);
    static std::optional<QString> getItemFbId(const QString &itemId);
    // fbId, local_path and storage_path of the item.
    static QList<QVariantMap> getItemImagePath(const QString &itemId);
    // A non-finite value is refused (-1); a quantity within float noise of 0 is 0.
    static int updateStockValueWithTime(const QString &itemId, double stockValue, double qty,
                                        const QString &updatedAt);
    // Stores the item ledger's figures when they differ from the stored ones,
    // marking the item for upload; updated_at is kept.
    static void updateStockValue(const QString &itemId, double stockValue, double qty);
    // Numbers as decimal texts ("2.0", "0"); the REAL columns store them as numbers.
    static qint64 insertStock(const QString &itemId, const QString &stockIn,
                              const QString &stockOut, const QString &rate,
                              const QString &amount, const QString &subamount,
                              const QString &details, const QString &entryDate,
                              const QString &fbId, const QString &createdAt,
                              const QString &link, const QString &source,
                              const QString &offlineId);
    static int updateStock(const QString &moveId, const QString &stockIn, const QString &stockOut,
                           const QString &rate, const QString &amount, const QString &subamount,
                           const QString &details, const QString &entryDate,
                           const QString &updatedAt, const QString &link);
    // The same, keeping the move's link.
    static int updateStockFromLedger(const QString &moveId, const QString &stockIn,
                                     const QString &stockOut, const QString &rate,
                                     const QString &amount, const QString &subamount,
                                     const QString &details, const QString &entryDate,
                                     const QString &updatedAt);
    // Attaches the move to an invoice: source "Invoice", link "" for "" or "null".
    static void updateStockLocalPath(const QString &moveId, const QString &link,
                                     const QString &updatedAt);
    static int deleteStockStatus(const QString &moveId, const QString &updatedAt);
    // Also marks storage_path "pDel".
    static int permanentDeleteStockStatus(const QString &moveId, const QString &updatedAt);
    // The deleted entry's item lines: each saved line's move marked as above and
    // its item's quantity recounted (a recount that fails is only logged).
    // False when a move cannot be written; the caller's transaction undoes it.
    static bool permanentDeleteItemLines(const QList<ItemModel> &lines, const QString &updatedAt);
    // The picked item lines of a cash entry or invoice, each one move of it: a
    // saved line soft-deleted when it carries the removed mark, else rewritten
    // (with `relink` its link becomes `link`, without it the link stays); a new
    // line inserted with the record path of its item + "/Stock/" + `moveKey`,
    // linked to `link` from `source`. Goods come in or go out as `goodsIn`
    // says. Each item whose moves changed is recounted. False when a move
    // cannot be written; the caller's transaction undoes it.
    static bool writeItemLines(const QList<ItemModel> &lines, bool goodsIn, const QString &moveKey,
                               const QString &link, bool relink, const QString &source,
                               const QString &details, const QString &date, const QString &stamp);
    // The item's quantity on hand counted again from its moves and stored with
    // `stamp`; a recount that fails is only logged.
    static void recountItem(const QString &itemId, const QString &stamp);
    // The move (deleted or not) with the item's name and unit and its business's
    // name as bName and phone as bPhone.
    static QList<QVariantMap> getItemDetail(const QString &moveId);
    // The move with tId and customer_id of the ledger entry its link names (NULL
    // when none).
    static QList<QVariantMap> getStockDetail(const QString &moveId);
    // Live moves whose link is `link`; -1 on a database error.
    static qint64 getItemsCount(const QString &link);
    // Removes repeated moves of one record path, keeping one; only while the
    // preference doubleEntries is true. False when the clean-up failed, which
    // then removed nothing.
    static bool deleteDuplicateStock();

    // ---- Item lists, quantities, valuation and reports (sqlhelper_stockreports.cpp)
    // Live items of the business with their quantity on hand from the live moves
    // (one grouped query); no order.
    static QList<ItemModel> getItems(const QString &businessId);
    // The same, or nothing when the items or their numbers cannot be read (an
    // empty list is a business without items).
    static std::optional<QList<ItemModel>> readItems(const QString &businessId);
    // The same, only items below 6 on hand.
    static QList<ItemModel> getlowStockItems(const QString &businessId);
    // Picker rows: direction "out" rates at the selling price, else the cost
    // price; with entryMode "edit" the entry's `lines` are selected, and an
    // edited OUT entry (addBackMode "edit") gets its own quantity back on hand.
    static QList<ItemModel> getItemsWithSelected(const QString &businessId,
                                                 const QString &direction,
                                                 const QString &addBackMode,
                                                 const QString &entryMode,
                                                 const QList<ItemModel> &lines);
    // The live item lines that hang on an entry's link.
    static QList<ItemModel> getSelectedItems(const QString &link);
    // Sum of stockIN minus sum of stockOUT over the item's live moves; nothing
    // when the sums cannot be read.
    static std::optional<double> calculateStock(const QString &itemId);
    // The same, 0 on any failure.
    static double remainingQty(const QString &itemId);
    static double calculateStockValue();
    // The item ledger with its moving weighted-average cost, oldest first.
    static QList<CommonModel> getSingleItemData(const QString &itemId);
    // The same rows with the figures after the item's last move, listed or
    // not (a repeated link is not listed but still moves the stock); `ok`
    // false when the moves cannot be read, so a caller writes nothing back.
    struct ItemLedger
    {
        QList<CommonModel> rows;
        double stockInHand = 0;
        double stockValue = 0;
        bool ok = false;
    };
    static ItemLedger getItemLedger(const QString &itemId);
    // The all-items stock report: one query over the business's live items and
    // moves, with running quantity and value over all of them; stockFilter
    // "low" lists only items whose cached qty is below 6.
    static QList<CommonModel> getAllItemsData(const QString &businessId,
                                              const QString &stockFilter);
    // The report of one item, oldest first.
    static QList<CommonModel> getItemsReport(const QString &itemId);

    // The all-items report read in pages: its count and totals from one
    // aggregate, compact keys of its moves newest first, and the full rows of
    // the moves the list paints. The same moves, figures and order as
    // getAllItemsData (reversed), without the running figures.
    struct StockReportSummary
    {
        qint64 moves = 0;
        double in = 0;         // stock in, stock out
        double out = 0;
        double inValue = 0;    // the subamounts, the amounts
        double outValue = 0;
    };
    // Over the moves that pass `moveFilter` ("in": stock in above 0, "out":
    // stock out above 0, else every one). Nothing on a database error.
    static std::optional<StockReportSummary> getStockReportSummary(const QString &businessId,
                                                                   const QString &stockFilter,
                                                                   const QString &moveFilter);
    struct StockReportKey
    {
        qint64 id = 0;
        qint64 itemId = 0;
        QVariant date;      // entryDate as stored
        QString name;       // the item's, shared by its moves on a page
        QString details;    // before the bill suffix, as the search compares them
        double in = 0;
        double out = 0;
        double amount = 0;
        double subamount = 0;
    };
    // Up to `size` moves before `before` (entryDate, then id, descending; a
    // default key starts at the newest); a move whose numbers do not read is
    // left out and logged, the key moving over it. Only `before.date` and
    // `before.id` are read. Nothing on a database error.
    static std::optional<Page<StockReportKey>> getStockReportKeysNewest(const QString &businessId,
                                                                      const QString &stockFilter,
                                                                      const PageKey &before,
                                                                      int size);
    // The report rows of these moves, by id, as getAllItemsData makes them
    // except for the running figures (a move whose numbers do not read is
    // not there).
    static QHash<qint64, CommonModel> getStockReportRows(const QList<qint64> &ids);

    // ---- Staff, attendance and salary; board and month ledger (sqlhelper_staff.cpp)
    // The business's server id; nothing when the business is not on the service
    // yet (serverId NULL or empty) or there is no such business, so no request
    // path is ever built from "null".
    static std::optional<QString> getServerId(const QString &businessId);
    // Writes take texts as the forms give them; REAL columns store numeric texts
    // as numbers. Answer the new row id or the rows changed, -1 on an error.
    static qint64 insertStaff(const QString &businessId, const QString &name,
                              const QString &number, const QString &salary,
                              const QString &workingHours, const QString &joiningDate,
                              const QString &createdAt, const QString &salaryType,
                              const QString &fbId, const QString &entryDate,
                              const QString &offlineId, const QString &cnic);
    // The member's row, whatever its business or deletion flag.
    static QList<QVariantMap> getSingleStaff(const QString &staffId);
    // The live member with id, entryDate, name and number; at most one.
    static QList<StaffModel> getStaffById(const QString &businessId, const QString &staffId);
    // First mark of a day: mode "p", "a", anything containing "isPaid", or
    // "addLate"/"addOverTime" (no flag, the day total only).
    static qint64 insertStaffAttandance(const QString &businessId, const QString &dayTotal,
                                        const QString &workingHours, const QString &staffId,
                                        const QString &day, const QString &fbId,
                                        const QString &mode, const QString &daysWage,
                                        const QString &offlineId);
    // Re-mark: "p" present, "a" absent (extras reset), "c" cleared; another mode
    // changes nothing and answers 0.
    static int AttandanceUpdate(const QString &dayTotal, const QString &updatedAt,
                                const QString &daysWage, const QString &mode,
                                const QString &attendanceId);
    static int PaidLeave(const QString &attendanceId, const QString &updatedAt,
                         const QString &dayTotal);
    static int AddLateFine(const QString &attendanceId, const QString &lateTime,
                           const QString &lateFine, const QString &updatedAt,
                           const QString &dayTotal);
    static int AddOvertime(const QString &attendanceId, const QString &overtimeHours,
                           const QString &overtimePay, const QString &updatedAt,
                           const QString &dayTotal);
    static qint64 insertSalary(const QString &businessId, const QString &amount,
                               const QString &details, const QString &paymentDate,
                               const QString &entryTime, const QString &staffId,
                               const QString &fbId, const QString &offlineId);
    static int updateSalary(const QString &salaryId, const QString &amount,
                            const QString &details, const QString &paymentDate,
                            const QString &updatedAt);

    // The attendance board of a day: every live member of the business with
    // that day's live mark, by name, with hours labels and initials.
    static QList<StaffModel> getStaff(const QString &businessId, const QString &day);
    // One member's live marks of a day, newest first, or one "Not Marked"
    // placeholder. periodStart does not change the result.
    static QList<StaffModel> getSingleStaffs(const QString &businessId, const QString &day,
                                             const QString &staffId,
                                             const QString &periodStart);
};

// Lines hold only relocatable members: a long list of them grows in place
// instead of copying every line into a new block.
Q_DECLARE_TYPEINFO(SQLHelper::LedgerLine, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(SQLHelper::ReportLine, Q_RELOCATABLE_TYPE);

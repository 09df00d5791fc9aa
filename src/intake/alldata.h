// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <commonmodel.h>
#include <mergesupport.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

#include <QCoro/QCoroTask>

// The catch-up of a desktop that shares its account with other devices: the
// change feed since the last read and the full re-download of the account,
// with the change-feed and re-download merges of every table. Static only.
// The merges hold no SQL: they hand pages to SQLHelper's page merges.
class AllData
{
public:
    AllData() = delete;

    // ---- change feed (alldata_feed.cpp) ----
    // Runs only while the preference `sync` is set and no catch-up runs;
    // first merges what an earlier read left kept; keeps the answer of a
    // read the service accepted, then merges it and stores `syncTime`.
    static QCoro::Task<> getMultiDevieData();
    // Hands each group of the answer, key by key in the answer's order, to
    // its table's merge. `answerText` is the answer body as received: the
    // key order is read from it, since QJsonObject sorts its keys (without
    // it, the order `groups` gives). The text is read in pages and each
    // key's records merge in slices between event-loop turns.
    static QCoro::Task<> GetFromApi(QJsonArray groups, QByteArray answerText = {});
    // Merges the answers the database keeps (SQLHelper::keepFeedAnswer),
    // oldest first, each from where an earlier run stopped, dropping each
    // once merged and only then storing its `syncTime`. False when one could
    // not be stored (it stays kept) or another run of it is under way.
    static QCoro::Task<bool> mergeKeptAnswers();
    static bool mergingKeptAnswers();
    // How long a read waits for its answer before it gives up (the request
    // itself runs on under ApiManager's own time-out); tests shorten it.
    static inline int feedReadTimeoutMs = 600 * 1000;
    // ---- end of change feed ----

    // ---- full re-download (alldata_redownload.cpp) ----
    // Who started a re-download. A foreground run (the login's loader is up)
    // may empty the tables first, and only when no row waits for upload; a
    // background run (the device registry's catch-up) never empties them.
    // Both merge with lookups of the stored rows.
    enum class Mode { Background, Foreground };
    static QCoro::Task<> getBusinessClientsByUser(Mode mode = Mode::Background);
    // The mode of the run under way: a foreground run ends by taking the
    // first business as current. A renewal closes the login's loader, so
    // the run goes on as a background one.
    static inline Mode redownloadMode = Mode::Background;
    // The per-business steps in chain order: each first-page operation works
    // on businessIdList[businessIndex], each next-page one fetches the page
    // address the service named. Each starts the next without waiting.
    static QCoro::Task<> getClientPaginatedByBusinessId();
    static QCoro::Task<> getClientPaginatedByBusinessIdPagination(QString page);
    static QCoro::Task<> getTransactionsPaginatedByClientId();
    static QCoro::Task<> getTransactionsPaginatedByClientIdPagination(QString page);
    static QCoro::Task<> getCashRegisterPaginatedByBusinessId();
    static QCoro::Task<> getCashRegisterPaginatedByBusinessIdPagination(QString page);
    static QCoro::Task<> getInvoicesPaginatedByBusinessId();
    static QCoro::Task<> getInvoicesPaginatedByBusinessIdPagination(QString page);
    static QCoro::Task<> getInventoryPaginatedByBusinessId();
    static QCoro::Task<> getInventoryPaginatedByBusinessIdPagination(QString page);
    static QCoro::Task<> getStockPaginatedByMultipleInventoryId();
    static QCoro::Task<> getStockPaginatedByMultipleInventoryIdPagination(QString page);
    // After a 401: renews the login token, then starts the step of that name
    // again ("business", a first-page name at the same business, a next-page
    // name with `page`), within TokenRenewal's bounds. Anything else ends
    // the chain.
    static QCoro::Task<> refreshTokens(QString stepName, QString page);
    static QCoro::Task<> finaliseLogin();
    // Set by the shell: replaces all screens with the add-business screen,
    // for a finalisation that finds no business left.
    static inline std::function<void()> showAddBusiness;
    // The businesses the chain walks (filled by saveBusines), the POST body
    // of the current business, and the index of the business being downloaded.
    static inline QList<CommonModel> businessIdList;
    static inline QJsonArray clientIdList;
    static inline int businessIndex = 0;
    // ---- end of full re-download ----

    // ---- table merges, change feed (B) and re-download (C) ----
    // Each takes the records of one page or group and merges them through
    // SQLHelper; a broken record, or one of an unknown business or party, is
    // logged by id and skipped. Road C's business is
    // businessIdList[businessIndex].
    // businesses (alldata_business.cpp)
    static QCoro::Task<> feedBusinesses(QJsonArray records);
    static QCoro::Task<> saveBusines(QJsonArray records); // also refills businessIdList
    // After a merged page of the live road or the re-download: the current
    // business's name and currency, from its record, in the preferences and
    // the session's currency prefix.
    static void refreshCurrentBusiness(const QJsonArray &records, const MergeSupport::Context &context);
    // parties (alldata_parties.cpp)
    static QCoro::Task<> checkClientSocket(QJsonArray records);
    static QCoro::Task<> saveClients(QJsonArray records);
    // ledger entries (alldata_ledger.cpp)
    static QCoro::Task<> checkTransSocket(QJsonArray records);
    static QCoro::Task<> saveTransaction(QJsonArray records);
    // photos of the four books (alldata_photos.cpp)
    static QCoro::Task<> transAPIImages(QJsonArray records);
    static QCoro::Task<> cashImagesSocket(QJsonArray records);
    static QCoro::Task<> socketStockImageData(QJsonArray records);
    static QCoro::Task<> socketInvoiceImageData(QJsonArray records);
    // One page of one book's photos on a road, logged; the live road's too.
    static MergeSupport::PageResult mergePhotos(const QJsonArray &records, MergeSupport::Road road,
                                                MergeSupport::PhotoOwner owner, const char *kind);
    // cash entries (alldata_cash.cpp)
    static QCoro::Task<> checkCashSocket(QJsonArray records);
    static QCoro::Task<> saveCashRegister(QJsonArray records);
    // invoices (alldata_bills.cpp)
    static QCoro::Task<> socketInvoiceData(QJsonArray records);
    static QCoro::Task<> saveInvoices(QJsonArray records);
    // items and stock moves (alldata_stock.cpp)
    static QCoro::Task<> socketInventoryData(QJsonArray records);
    static QCoro::Task<> saveItems(QJsonArray records);
    static QCoro::Task<> socketStockData(QJsonArray records);
    static QCoro::Task<> saveStock(QJsonArray records);
    // staff, attendance and salary (alldata_staff.cpp)
    static QCoro::Task<> socketStaffDataMain(QJsonArray records);
    static QCoro::Task<> socketAttendanceData(QJsonArray records);
    static QCoro::Task<> socketSalaryData(QJsonArray records);
    // The change feed's merge of one slice of each table's records, logged:
    // the merges above without the task.
    static MergeSupport::PageResult feedBusinessPage(const QJsonArray &records);
    static MergeSupport::PageResult feedPartyPage(const QJsonArray &records);
    static MergeSupport::PageResult feedEntryPage(const QJsonArray &records);
    static MergeSupport::PageResult feedCashPage(const QJsonArray &records);
    static MergeSupport::PageResult feedInvoicePage(const QJsonArray &records);
    static MergeSupport::PageResult feedItemPage(const QJsonArray &records);
    static MergeSupport::PageResult feedStockPage(const QJsonArray &records);
    static MergeSupport::PageResult feedStaffPage(const QJsonArray &records);
    static MergeSupport::PageResult feedAttendancePage(const QJsonArray &records);
    static MergeSupport::PageResult feedSalaryPage(const QJsonArray &records);
    static MergeSupport::PageResult feedEntryPhotoPage(const QJsonArray &records);
    static MergeSupport::PageResult feedCashPhotoPage(const QJsonArray &records);
    static MergeSupport::PageResult feedStockPhotoPage(const QJsonArray &records);
    static MergeSupport::PageResult feedBillPhotoPage(const QJsonArray &records);
    // ---- end of table merges ----

    // "" for the text "null", else the text unchanged.
    static QString stringNulltoempty(const QString &value);

    // Set while a change-feed read or a re-download runs: a second start does
    // nothing. Cleared on every end of either, failures included.
    static inline bool catchUpRunning = false;
};

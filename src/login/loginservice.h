// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <commonmodel.h>
#include <notifier.h>
#include <pagewalker.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

class PusherClient;

// The login roads (QR code and password), the token exchange, the account
// sign-in and the download steps after login. One instance for the run,
// provided by the root and handed to the login screen with setService(): the
// screen reads its state, writes only through its setters and intent methods,
// and rebuilds on changed(). It shows nothing itself; the progress indicator,
// toasts and the release of the keyboard focus go through UiBridge.
class LoginService : public Notifier
{
    Q_OBJECT

public:
    explicit LoginService(QObject *parent = nullptr);
    ~LoginService() override;

    // What a logout leaves on this device: empty local tables and an empty
    // preference store. The caller then shows the splash again.
    static void clearDeviceSession();

    // The toast of a refused exchange; a stopped download shows it too.
    static inline const QString kRefusedToast = QStringLiteral("Something went wrong!");

    // ---- Shared download plumbing (loginservice_pages.cpp) ----
    // A failed request, an answer that is not the expected envelope or a page
    // the database did not keep ends the download: the indicator goes, the
    // keyboard focus is released, kRefusedToast is shown, the listeners notified.
    void stopDownload(const QString &step, const QString &why);

    // What the login screen tells about the files of this desktop: a
    // preference or database file kept aside, rows never uploaded copied
    // aside before a sign-in's wipe, a full disk. Lines, oldest first.
    QString fileNotice() const { return m_fileNotices.join(u'\n'); }
    void addFileNotice(const QString &text);
    void clearFileNotice();
    // One paged download step, as its answers are taken.
    struct PagedStep
    {
        const char *firstName; // renewal name of the first-page operation
        const char *pageName;  // renewal name of the further-page operation
        const char *endpoint;  // below downloadApiBase; the parent's server id follows
        // Stores a page; a record that cannot be stored is skipped and logged.
        // False (a page the database did not keep) ends the download, the rows
        // stored before staying.
        bool (LoginService::*save)(const QJsonArray &);
        QCoro::Task<> (LoginService::*first)();
        QCoro::Task<> (LoginService::*further)(QString);
        bool reportsFailures = true; // another code goes to the failure log
    };
    // One answer of such a step: the page stored and the walk followed, the
    // parent passed over (404), the token renewed (401), or the download stopped.
    // `pageAddress` is empty for a first page, whose failure report names the
    // endpoint followed by `parentServerId`.
    // A page is stored in slices between event-loop turns (MergeSlices),
    // each called through `save`.
    QCoro::Task<> takePagedAnswer(PagedStep step, DownloadPage page, QString pageAddress,
                                  QString parentServerId);

private:
    // The pages of the parent being downloaded: every paged step walks them
    // through here, one walk at a time.
    PageWalker m_pages{this};

public:

    // Download state shared by every download step.
    int downloadIndex = 0;
    QList<CommonModel> businessList;
    QList<CommonModel> staffList;
    QJsonArray idListBody;
    QString progressText = QStringLiteral("0");

    // ---- Login roads and token exchange (loginservice.cpp) ----
    // The QR id on screen: empty until the first answer, "error" after a
    // refused fetch.
    QString displayedQrId;
    // The account's phone number, international digits, no plus sign.
    QString loginNumber;
    // The scanned QR id (QR road) or the typed code (password road).
    QString exchangeCode;
    // The screen given to getQrData; null before, and once that screen is gone.
    QPointer<QObject> screenContext;

    // The last token exchange answered that the account is not migrated. Only
    // the login screen's "Back" clears it, through leaveNotMigratedNotice().
    bool accountNotMigrated() const { return m_accountNotMigrated; }
    void leaveNotMigratedNotice();
    // The texts of the login form's mobile-number and password fields. The
    // screen sets them as the user types and shows them again on changed();
    // setting them does not notify, as the field typed in shows them already.
    const QString &mobileField() const { return m_mobileField; }
    const QString &codeField() const { return m_codeField; }
    void setMobileField(const QString &text) { m_mobileField = text; }
    void setCodeField(const QString &text) { m_codeField = text; }

    static inline const QString kQrChannelPrefix = QStringLiteral("unique-qr_");
    static inline const QString kQrLoginEvent = QStringLiteral("App\\Events\\QrLogin");

    // Fetches a QR id for the screen and listens for its scan.
    QCoro::Task<> getQrData(QObject *context);
    // One QR login event's data: starts the exchange of the QR road (not awaited).
    void fromQr(const QJsonObject &eventData);
    QCoro::Task<> qrLink(QObject *context, QString phoneDeviceId, QString number);
    QCoro::Task<> getLinkWithPass(QObject *context, QString code);
    void setLoadingFalse();
    // The Pusher connection of the QR id on screen; nullptr before the first fetch.
    PusherClient *qrPusher() const { return m_qrPusher; }

private:
    enum class Road { Qr, Password };
    enum class Exchange { NoAnswer, Refused, Malformed, Dropped, Accepted };
    void onQrLoginEvent(const QJsonValue &data);
    QCoro::Task<Exchange> tokenExchange(Road road, QObject *context, QString deviceId,
                                        QString phoneDeviceId);
    // Refuses a login while a download runs, with a toast; true when refused.
    static bool refuseWhileDownloading();
    // A JSON value's text form (TextForm::ofJson); an object or array reads "".
    static QString textOf(const QJsonValue &value);
    PusherClient *m_qrPusher = nullptr;
    bool m_accountNotMigrated = false;
    QString m_mobileField;
    QString m_codeField;

public:

    // ---- Account sign-in, account flags, end of login (loginservice_signin.cpp) ----
    QCoro::Task<> getLinks(QString fbToken, QObject *context);
    QCoro::Task<> getDataFromApi(QObject *context);
    QCoro::Task<> getUserById();
    QCoro::Task<> reRefClients();
    QCoro::Task<> finaliseLogin();
    QCoro::Task<> AddBussnies();
    // The end of login wants every screen replaced by the home screen; the
    // root, which knows the home screen, does it.
    Q_SIGNAL void loginFinished();

private:
    // The download is over and the home screen is wanted.
    void finishLogin();
    // Before a sign-in empties the tables: a damaged file is moved aside
    // whole, rows never uploaded are copied aside. False (nothing wiped, the
    // user told) when the copy could not be written.
    bool keepBooksBeforeWipe();
    // The download failed because the disk (or the file) was full.
    bool diskFilledSinceStart() const;
    // A write of the sign-in failed: the login screen and a toast say why,
    // the full disk when it was that, else the text of `key`.
    void tellStoreFailure(const QString &key);
    QStringList m_fileNotices;
    QString m_keptCopy; // the copy this sign-in kept, for the home's snack bar
    quint64 m_fullFailuresAtStart = 0;

public:

    // ---- Businesses and parties (loginservice_parties.cpp) ----
    // Business step: the account's businesses in one answer, then the party step.
    QCoro::Task<> getBusinessClientsByUser();
    // Stores the business records and fills businessList; false when a record
    // cannot be read (the download stops; rows stored before stay).
    bool saveBusines(const QJsonArray &records);
    // Party step: the first page of the business at downloadIndex, or the
    // hand-over to the ledger entries once the list is done.
    QCoro::Task<> getClientPaginatedByBusinessId();
    // A further page of the party step at that address (already on the base).
    QCoro::Task<> getClientPaginatedByBusinessIdPagination(QString pageAddress);
    // Stores one page of parties for the business at downloadIndex; false when
    // a record lacks a required key or a row cannot be written.
    bool saveClients(const QJsonArray &records);

    // ---- Ledger entries and cash entries (loginservice_ledgercash.cpp) ----
    // Ledger-entry step: posts the server ids of the parties of the business at
    // downloadIndex; after the list, link repair.
    QCoro::Task<> getTransactionsPaginatedByClientId();
    QCoro::Task<> getTransactionsPaginatedByClientIdPagination(QString pageAddress);
    // Stores one page of ledger entries; false when a record cannot be read or
    // a row cannot be written.
    bool saveTransaction(const QJsonArray &records);
    // Cash-entry step, entered only through renewal ("cash", "cashPage"); after
    // the list, the bill step.
    QCoro::Task<> getCashRegisterPaginatedByBusinessId();
    QCoro::Task<> getCashRegisterPaginatedByBusinessIdPagination(QString pageAddress);
    // Stores one page of cash entries for the business at downloadIndex.
    bool saveCashRegister(const QJsonArray &records);

    // ---- Bills, items and stock moves (loginservice_billsstock.cpp) ----
    // Bill step: the first page of the business at downloadIndex, or the item
    // step once the list is done.
    QCoro::Task<> getInvoicesPaginatedByBusinessId();
    QCoro::Task<> getInvoicesPaginatedByBusinessIdPagination(QString pageAddress);
    // Stores one page of bills for the business at downloadIndex (a record that
    // cannot be read is skipped); false when the database did not keep the
    // page. The item, stock-move, attendance and salary pages answer the same.
    bool saveInvoices(const QJsonArray &records);
    // Item step, then the stock-move step.
    QCoro::Task<> getInventoryPaginatedByBusinessId();
    QCoro::Task<> getInventoryPaginatedByBusinessIdPagination(QString pageAddress);
    bool saveItems(const QJsonArray &records);
    // Stock-move step: posts the server ids of the business's items
    // (idListBody); after the list, the staff step.
    QCoro::Task<> getStockPaginatedByMultipleInventoryId();
    QCoro::Task<> getStockPaginatedByMultipleInventoryIdPagination(QString pageAddress);
    bool saveStock(const QJsonArray &records);

    // ---- Staff, attendance and salary (loginservice_staff.cpp) ----
    // Staff step over businessList; after the list, link repair.
    QCoro::Task<> getStaffPaginatedByBusinessId();
    QCoro::Task<> getStaffPaginatedByBusinessIdPagination(QString pageAddress);
    // Stores one page of staff for the business at downloadIndex and appends
    // every stored member to staffList; false when the database did not keep
    // the page.
    bool saveStaff(const QJsonArray &records);
    // Attendance step over staffList, entered only through renewal; after the
    // list, the salary step.
    QCoro::Task<> getAttendancePaginatedByStaffId();
    QCoro::Task<> getAttendancePaginatedByStaffIdPagination(QString pageAddress);
    bool saveAttendance(const QJsonArray &records);
    // Salary step over staffList; after the list, the end of the download.
    QCoro::Task<> getSalaryPaginatedByStaffId();
    QCoro::Task<> getSalaryPaginatedByStaffIdPagination(QString pageAddress);
    bool saveSalary(const QJsonArray &records);

    // ---- Login-token renewal (loginservice_renewal.cpp) ----
    // After a 401 of a download step: renews the login token once, then starts
    // the step named (with `pageAddress` for the names ending in "Page").
    QCoro::Task<> refreshToken(QString stepName, QString pageAddress);
};

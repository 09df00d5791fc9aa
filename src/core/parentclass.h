// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "countrymodel.h"
#include "imagemodel.h"
#include "uploadcontext.h"
#include "itemmodel.h"
#include "commonmodel.h"
#include "staffmodel.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QTime>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class AllStockService;

// The shared utility class. One class of static operations whose families are
// defined in the library that owns them, one .cpp per area:
//   core:   parentclass_dates.cpp, parentclass_logs.cpp, parentclass_access.cpp,
//           parentclass_session.cpp, parentclass_renewal.cpp
//   db:     parentclass_db.cpp (schema upgrade)
//   kit:    parentclass_kit.cpp (dialogs, font sizes, theme), banklogo.cpp,
//           parentclass_countries.cpp (country catalogue)
//   login:  parentclass_login.cpp (device registry), parentclass_logout.cpp
//   intake: parentclass_socket.cpp (receiver, event guards),
//           parentclass_intake_<area>.cpp (live merges: business, parties,
//           ledger, photos, cash, bills, stock, staff)
//   upload: parentclass_photos.cpp (automatic photo pass)
//   shell:  parentclass_shell.cpp (session bootstrap)
//   stock:  parentclass_stock.cpp (item picker), parentclass_items.cpp
//           (add-item dialog, unit grid)
//   staff:  parentclass_pay.cpp (pay rules)
// The families below the kit show nothing themselves: what they ask of the
// window (the progress indicator, toasts, the release of the keyboard focus)
// goes through UiBridge. The hooks left are showSplashScreen and
// showHomeScreen, the shell's answers to a logout and to a fresh start, and
// neverSatisfied, the stock item picker.
class ParentClass
{
public:
    ParentClass() = delete;

    // Dates, offline ids and initials (parentclass_dates.cpp).
    static QString current_date_time();
    static QString current_second();
    // A picked time as an entry keeps it: its hour and minute, the clock's second.
    static QString timeWithCurrentSecond(QTime time);
    static QString newOfflineId();
    static QString formateDate(const QString &text);
    static QString dateFormat(const QString &sourcePattern, const QString &targetPattern,
                              const QString &text);
    static QString dateFormat_month_eng(const QString &sourcePattern,
                                        const QString &targetPattern, const QString &text);
    static QString dateFormat_month_engs(const QString &text);
    static QString charAt(const QString &text);
    static QString readTimestamp(qint64 microsecondsSinceEpoch);

    // Failure logs to the service (parentclass_logs.cpp). Started, never awaited.
    static QCoro::Task<> api_logs(QString endpoint, QString failureText);
    static QCoro::Task<> sendServerError(QString label, QString failureText);

    // Access rights (parentclass_access.cpp).
    static QCoro::Task<QString> getAccess();
    static QCoro::Task<> getAccessFromFirebase();
    static bool canWrite(const QString &access); // add, edit, save, mark
    static bool canDelete(const QString &access);

    // UI kit family (kit: parentclass_kit.cpp).
    static void showToast(); // the "Access Denied" dialog
    static int changeSize(int size);
    static int loadfourtentenSize();
    // The asset path of a bank's logo, "assets/bank/...png" (kit: banklogo.cpp).
    static QCoro::Task<QString> getBankIcon(QString bankName);

    // Country catalogue (kit: parentclass_countries.cpp). `list` stays one list
    // object for the whole run: fills empty and refill it in place, so whoever
    // points at it sees the newest rows.
    static inline QList<CountryModel> list;
    static inline QList<CountryModel> Fulllist;
    // Appends the catalogue to `list` (emptying it first is the caller's part),
    // copies `list` into `Fulllist`, and returns `list`.
    static QList<CountryModel> &countryCodeList();
    // Refills both lists and completes with `list` one event-loop turn later.
    static QCoro::Task<QList<CountryModel> *> countryCodeLists();
    // The current formatting locale's name, "en_US" until a locale is loaded;
    // what countryOverride answers when a test sets it.
    static QString getCountry();
    static inline std::function<QString()> countryOverride;
    // The one rupee-or-dollar rule of a new business: getCountry names
    // Pakistan ("ur_PK", "en_pk"), in any case.
    static bool countryIsPakistan();
    // The flag of an ISO code as two regional indicators; "" counts as "PK".
    static QString emoji(const QString &isoCode);

    // Start-up schema upgrade (db: parentclass_db.cpp)
    // Brings the database file to the current layout; safe to run at every start.
    static void updateTable();

    // Session bootstrap and theme (shell: parentclass_shell.cpp).
    static QCoro::Task<> ParentData();
    static QCoro::Task<> SaveDeviceId();
    static void changeColor(); // dark or light from the preference `isDark` (kit)

    // Currency prefix and interface language (core: parentclass_session.cpp).
    // The one rule for the prefix: the symbol with "₨" spelt "Rs", one blank
    // after it; "Rs " when no symbol is stored.
    static QString currencyPrefixFor(const QString &symbol);
    // A business's symbol from its `currency` text ("Pakistan Rupee-₨"): the
    // part after the last hyphen, the whole text without one, "Rs" when empty.
    static QString currencySymbolFor(const QString &currencyText);
    // Makes `symbol` the current currency: the preference and the prefix.
    static void useCurrencySymbol(const QString &symbol);
    static void loadLanguage();

    // Device registry (login: parentclass_login.cpp). This desktop's node in
    // the account's device list, the multi-device decision and the device
    // record. Started, never awaited, unless said.
    static QCoro::Task<> detectDevices(); // one pass; the run follows 200 ms later
    static QCoro::Task<> runDetectdevices(); // a pass when the last is over an hour old
    static QCoro::Task<> getDevice(); // one run; a run while one runs does nothing
    static QCoro::Task<> devicesAPI(bool chain);
    static QCoro::Task<> migratedMultiDevices(); // change feed or full re-download
    // Build number, computer name, build number.
    static QString getos();
    static QString getManufacturer();
    static QString getModel();
    // Machine facts as (key, value) in the order the registry reads by position.
    using DeviceInfoEntries = QList<std::pair<QString, QString>>;
    static DeviceInfoEntries _readwindowsDeviceInfo();
    static DeviceInfoEntries _readwindowsDeviceInfo2(); // "productName" before "userName"
    // Adds "devicesAPI" to the steps a login-token renewal starts again.
    static void installDeviceSteps();
    static inline bool deviceNodeFound = false;
    static inline int activeDeviceCount = 0;
    // Realtime-database requests and the device record give up after this.
    static inline int registryTimeoutMs = 600 * 1000;

    // Logout (login: parentclass_logout.cpp). A user's logout needs a
    // connection; a remote removal always logs out. Once the tables are being
    // emptied the logout always ends with empty preferences and the splash.
    enum class LogoutCause { User, RemoteRemoval };
    static QCoro::Task<> logout(LogoutCause cause = LogoutCause::User);
    // A logout is marked as begun before the wipe; a start that finds the mark
    // (the process was killed, or the node removal never answered) finishes
    // it: the tables emptied, the preferences cleared. True when it did.
    static bool finishInterruptedLogout();
    // Set by the shell: replaces all screens with the splash screen.
    static inline std::function<void()> showSplashScreen;
    // Set by the shell: replaces all screens with a new home window.
    static inline std::function<void()> showHomeScreen;

    // Login-token renewal of the automatic upload steps and the device record
    // (core: parentclass_renewal.cpp). Takes the keyboard focus away, renews
    // the token once, then starts the step of that name from RenewalSteps with
    // `chain`, within the bounds of TokenRenewal. Started, never awaited.
    static QCoro::Task<> refreshToken(QString stepName, bool chain);

    // ---- Remote change intake, live road (intake) ----
    // The receiver (parentclass_socket.cpp): one Socket.IO connection for the
    // run, started by the home window. There is at most one receiver per run,
    // so its state is static.
    static QCoro::Task<> startSocket();
    static QCoro::Task<> socketData(); // a new client; 3 s after a start and on every disconnect
    // The logout: disposes of the receiver's client (nothing of the old login
    // is merged into the next one) and clears the socket-started flag.
    static void disposeSocket();
    // The six event guards: set by the guard function, cleared by the merge
    // as its last step on every end of its batch.
    static inline bool transGuard = false;
    static inline bool inventoryGuard = false;
    static inline bool stockGuard = false;
    static inline bool invoiceGuard = false;
    static inline bool attendanceGuard = false;
    static inline bool staffGuard = false;
    // Guard functions and unguarded wrappers (parentclass_socket.cpp): the
    // change-event payload in; a guarded one drops the event while its guard is set.
    // checkTrans gathers ledger events that arrive together into one burst
    // merged page by page; one arriving while its burst merges joins it.
    static QCoro::Task<> checkTrans(QJsonValue payload);
    static QCoro::Task<> checkInventory(QJsonValue payload);
    static QCoro::Task<> StockSocket(QJsonValue payload);
    static QCoro::Task<> checkInvoice(QJsonValue payload);
    static QCoro::Task<> socketStaffAttData(QJsonValue payload);
    static QCoro::Task<> socketStaffData(QJsonValue payload);
    static QCoro::Task<> checkStockImage(QJsonValue payload);
    static QCoro::Task<> checkInvoiceImage(QJsonValue payload);
    static QCoro::Task<> socketStaffSalaryData(QJsonValue payload);
    // The live merges, per table (parentclass_intake_<area>.cpp). Those taking
    // the payload read `data` themselves; a payload without a `data` array
    // merges nothing.
    static QCoro::Task<> checkBusinessSocket(QJsonValue payload);   // business
    static QCoro::Task<> checkClientSocket(QJsonValue payload);     // parties
    static QCoro::Task<> checkTransSocket(QJsonValue payload);      // ledger; clears transGuard
    static QCoro::Task<> transAPI(QJsonValue payload);              // photos
    static QCoro::Task<> cashImagesSocket(QJsonValue payload);      // photos
    static QCoro::Task<> socketStockImageData(QJsonArray records);  // photos
    static QCoro::Task<> socketInvoiceImageData(QJsonArray records); // photos
    static QCoro::Task<> checkCashSocket(QJsonValue payload);       // cash
    static QCoro::Task<> socketInvoiceData(QJsonArray records);     // bills; clears invoiceGuard
    static QCoro::Task<> socketInventoryData(QJsonArray records);   // stock; clears inventoryGuard
    static QCoro::Task<> socketStockData(QJsonArray records);       // stock; clears stockGuard
    static QCoro::Task<> socketStaffDataMain(QJsonArray records);   // staff; clears staffGuard
    static QCoro::Task<> socketAttendanceData(QJsonArray records);  // staff; clears attendanceGuard
    static QCoro::Task<> socketSalaryData(QJsonArray records);      // staff
    // ---- end of remote change intake ----

    // The automatic photo pass (upload: parentclass_photos.cpp): photo files
    // without an address go to the web root one at a time; each address is
    // stored and the ledger-photo step posts the rows. `run` as in FirebaseData.
    static QCoro::Task<> sendImagesToStorage(bool chain, std::shared_ptr<UploadContext> run = {});
    static QCoro::Task<> getUrl(ImageModel row, QString address, std::shared_ptr<UploadContext> run = {});
    static QCoro::Task<> transactionImagesAPI(bool chain, std::shared_ptr<UploadContext> run = {});

    // Pay rules of the staff book (staff: parentclass_pay.cpp): pure functions
    // over the texts of a staff row. Computed money goes through the "###.##"
    // form and back to a number. Nothing comes back when a salary or
    // working-hours text, or a date, does not read: the caller stops there.
    // The number of days of the month of a "yyyy-MM-dd" day, as text.
    static std::optional<QString> monthlyDays(const QString &day);
    // The month days a caller divides by: 30 for an empty text or "null".
    static int monthDaysOf(const QString &monthDays);
    // The day's wage of a mode ("p", "a", "isPaid", "c", "addLate", "addOverTime").
    static std::optional<double> CalculatetodaySalary(const QString &salaryType,
                                                      const QString &salary,
                                                      const QString &workingHours,
                                                      const QString &amount, const QString &mode,
                                                      const QString &monthDays);
    // The day's total of a row: a new late fine or overtime as text, "0" for
    // the stored one; `monthDays` of the attendance day.
    static std::optional<double> UpdatetodaySalary(const QString &salaryType,
                                                   const QString &lateFine,
                                                   const QString &workingHours,
                                                   const QString &overtime, const QString &mode,
                                                   const StaffModel &row,
                                                   const QString &monthDays);
    // A salary type's rates, unrounded. No per-hour (and per-minute) rate when
    // a day rate would be divided by zero working hours.
    struct PayRates
    {
        double perDay = 0;
        std::optional<double> perHour;
        std::optional<double> perMinute;
    };
    // Nothing for a type outside "Monthly", "Weekly", "Hourly", "Daily", "Per day".
    static std::optional<PayRates> payRates(const QString &salaryType, double salary,
                                            double workingHours, int monthDays);
    // The "###.##" form read back as a number.
    static double payRounded(double value);

    // Picked item lines (stock): the open party-ledger or cash entry's lines,
    // and the open invoice's. The entry screens fill them; the saves and the
    // item picker read them.
    static inline QList<ItemModel> selectedItems;
    static inline QList<ItemModel> selectedItemsINOUt;

    // The stock item picker over the window (editFlag "new" or "edit", target
    // "trans" or "cash", secondEditFlag as editFlag, direction "in" or "out");
    // completes when it closes. The stock library installs it at start, so the
    // books that open it need not link the stock book. Empty until then.
    static inline std::function<QCoro::Task<>(QString editFlag, QString target,
                                              QString secondEditFlag, QString direction)>
        neverSatisfied;
    // Sets neverSatisfied to the stock book's picker (stock: parentclass_stock.cpp).
    static void installItemPicker();

    // The stock report PDF's rows: the report's shown rows, emptied when the
    // stock section closes that PDF or opens another pane.
    static inline QList<CommonModel> pdfList;
    // The item picker's add-item dialog over the window, and the unit grid over
    // an add-item dialog's service (stock: parentclass_items.cpp).
    static void addItemdialog(QObject *context);
    static QCoro::Task<> selectUnit(AllStockService *service);
};

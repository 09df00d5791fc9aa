// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <initializer_list>
#include <optional>

class QSqlQuery;

// What the merges of server records share: the road a page came by, the row it
// hangs under, and the reading of one record's values.
class MergeSupport
{
public:
    MergeSupport() = delete;

    // The road that brought a page; the merge rules differ by road.
    enum class Road {
        LoginDownload,  // first download after login: tables were emptied, every record is inserted
        BookDownload,   // a book's own first download of the current business
        ChangeEvent,    // a live change event
        ChangeFeed,     // the change feed read at start
        FullRedownload, // the full re-download of an account used on several devices
    };

    // A local row that records hang under: a business, an item, a staff member.
    struct Parent
    {
        qint64 id = -1;         // local id
        QString fbId;           // its record path
        qint64 businessId = -1; // local id of its business (its own id for a business)
        QString serverId;
    };

    struct Context
    {
        Road road = Road::ChangeEvent;
        // The row of the page where the road fixes it (downloads of one business
        // or one staff member); the change roads find each record's parent.
        Parent parent;
        // This device's id; change records carrying it are skipped.
        QString ownDeviceId;
    };

    // One server record read as texts (TextForm::ofJson). Every read maps a JSON
    // null and the text "null" to the fallback. An object or array where a
    // value is read marks the record broken.
    class Record
    {
    public:
        explicit Record(const QJsonObject &record) : m_record(record) {}

        bool has(const QString &key) const;
        // Present and a JSON null or the text "null".
        bool isNull(const QString &key) const;
        // The value's text; `missing` when absent or null. Never a null QString,
        // so that an empty value is stored as "" rather than NULL.
        QString text(const QString &key, const QString &missing = {}) const;
        // As text(), and an empty text gives `missing` too.
        QString nonEmpty(const QString &key, const QString &missing) const;
        // True when the value reads "1" (a JSON 1 or the text "1").
        bool flag(const QString &key) const;
        // A text key as the login download reads it: `missing` when absent,
        // `ifNull` when null or "null", an empty text kept as sent.
        QString loginText(const QString &key, const QString &missing, const QString &ifNull) const;
        // Each key absent, null or a JSON text: the login download stores no
        // record holding another kind of value in one of them.
        bool holdsTexts(std::initializer_list<const char *> keys) const;
        // Last segment of a new row's record path: `fb_key`, else `offline_id`.
        QString pathKey() const;
        bool isBroken() const { return m_broken; }
        const QJsonObject &json() const { return m_record; }

    private:
        QString read(const QString &key, const QString &missing) const;

        QJsonObject m_record;
        mutable bool m_broken = false;
    };

    // What a page merge kept. A record the merge refuses is rolled back alone
    // and counted in `skipped`, the rest of the page commits. When the database
    // itself fails (locked, busy, full, an I/O error, a savepoint that does not
    // open or release) nothing of the page is kept: `committed` is false.
    struct PageResult
    {
        bool committed = false;
        int merged = 0;
        int skipped = 0;
    };

    // A book's own first download of a business: the road, and the business
    // as the pages' parent (id -1 when the text is no id, no path when it has
    // none).
    static Context bookDownload(const QString &businessId);

    // The live change event and the change feed: roads that find each
    // record's parent themselves and skip this device's own records.
    static bool isChangeRoad(Road road);
    // Whether the road skips records made on this device.
    static bool skipsOwnDevice(Road road);
    // The local business of a record: on the downloads the page's business,
    // on the change roads (or a download without one) the business whose
    // server id is the record's `business_id`; id -1 when there is none.
    static Parent businessOf(const Record &record, const Context &context);
    // A record of this device on a road that skips them. An empty own id
    // matches nothing, so a device without an id still takes every record.
    static bool isOwnRecord(const Record &record, const Context &context);
    // The page without this device's records, so that the count a page merge
    // answers is the records its callers announce.
    static QJsonArray withoutOwnRecords(const QJsonArray &records, const Context &context);
    // A record value against a stored column's text form: equal texts, or two
    // numbers of equal value ("12" and the stored real "12.0").
    static bool sameValue(const QString &incoming, const QString &stored);

    // Writes of merged rows, an unset text bound as "" rather than NULL.
    static qint64 insertRow(const QString &sql, const QVariantList &values, const char *where);
    static int changeRows(const QString &sql, const QVariantList &values, const char *where);
    // A stored column as the merges compare it: NULL reads "".
    static QString stored(const QVariantMap &row, const QString &column);
    static QString stored(const QSqlQuery &query, const QString &column);
    // The text's whole number, or `fallback` when it is none.
    static qint64 wholeNumber(const QString &text, qint64 fallback);
    // An entry link of another device's business moved under the local business:
    // its first segment becomes `businessPath`. A link already under it, an empty
    // link or an empty business path is kept.
    static QString reRoot(const QString &ref, const QString &businessPath);

    // The currency column's default, which a business takes when the record
    // gives none (and always on the login download).
    static const QString kDefaultCurrency;
    // A business type or category as stored: "value-detail", or the value
    // alone when there is no detail.
    static QString joined(const QString &value, const QString &detail);
    // The first row's column as text; "" when there is no row.
    static QString firstText(const QList<QVariantMap> &rows, const QString &column);

    // ---- businesses, parties, ledger entries, photos ----
    // Which records a change road leaves out by their `device_id`. The live
    // road always skips this device's own records; the feed takes them (a
    // change made here before a reinstall comes back that way) unless
    // `feedSkipsOwn`. An unsigned record has a device id that is null, "null"
    // or empty, or none at all where `absentIsUnsigned`.
    struct DeviceRule
    {
        bool liveSkipsUnsigned = false;
        bool feedSkipsUnsigned = true;
        bool feedSkipsOwn = false;
        bool absentIsUnsigned = true;
    };
    static const DeviceRule kBusinessDevices;
    static const DeviceRule kPartyDevices;
    static const DeviceRule kLedgerDevices;
    static const DeviceRule kPhotoDevices;      // ledger-entry, cash-entry and bill photos
    static const DeviceRule kStockPhotoDevices; // stock-move photos: the live rule on both roads
    static bool skipsByDevice(const Record &record, const Context &context, const DeviceRule &rule);
    // This device's own record on the feed, over a stored row whose edit still
    // waits for upload (`storedSynced` is its isSynced): the row keeps the edit.
    static bool keepsWaitingEdit(const Record &record, const Context &context,
                                 const QVariant &storedSynced);
    // No value of the record is an object or an array.
    static bool isReadable(const QJsonObject &record);

    // ---- the gate every record from outside passes before it is stored ----
    enum class Table {
        Business, Party, LedgerEntry, Photo, CashEntry, Invoice, Item, StockMove, Staff,
        Attendance, Salary,
    };
    // Why a record from the service cannot be stored in `table`, or "" when it
    // can: it is an object; its ids (the table's own and its parents') are
    // positive whole numbers within 64 bits, as a number or a text; its
    // amounts and quantities hold a digit (an empty one is not given) and read
    // by LedgerRows::decimal (finite), those the cash book and the bill book
    // clean once TextForm::statedAmount has kept the number they state (one
    // without digits they leave to the merge, which refuses what it would
    // store of it);
    // no text is longer than kLongestText; the keys the table requires are
    // there. A JSON null or an empty text reads as an absent value.
    static QString refusal(Table table, const QJsonValue &record);
    // Logs a refused record by its id and the reason (never its values).
    static void logRefusal(const char *what, const QJsonValue &record, const QString &reason);
    // The records of a page the gate admits; each refused one is logged.
    static QJsonArray admitted(Table table, const QJsonArray &records, const char *what);
    // An id from outside in its text form: a positive whole number within 64
    // bits, sent as a JSON number or a text; nothing for anything else.
    static std::optional<qint64> serverIdOf(const QJsonValue &value);
    // The longest text a record may carry: far beyond what the app's own
    // forms let anyone type, far below what would hold a screen up.
    static constexpr qsizetype kLongestText = 64 * 1024;
    // The symbol of a business currency "name-symbol" (the whole text when it
    // holds no "-"); "₨" when there is none (empty or the text "null").
    static QString currencySymbol(const QString &currency);

    // The book whose entry a photo belongs to; `Any` takes the first owner key
    // the record carries.
    enum class PhotoOwner { Any, LedgerEntry, CashEntry, Bill, StockMove };
    static const DeviceRule &photoDevices(PhotoOwner owner);
    // ---- end of businesses, parties, ledger entries, photos ----

    // ---- cash entries, invoices, items, stock moves, staff ----
    // This device's record on the live road, which skips it. The change feed
    // applies the cash book's and the bill book's own records like any other
    // (the server holds what this device uploaded), except onto a row still
    // waiting for upload, whose local edit is newer: keepsLocalEdit().
    static bool isOwnLiveRecord(const Record &record, const Context &context);
    static bool keepsLocalEdit(const Record &record, const Context &context,
                               const QVariantMap &storedRow);
    // A stored row's `isSynced` is 0: its change has not reached the server.
    static bool waitsForUpload(const QVariantMap &storedRow);
    // The time a batch stands in for a missing date, "MM-dd-yyyy HH:mm:ss" (en_US).
    static QString batchTime();
    // The unchanged tests: a record's text against a stored column's text
    // form as they are ("5" is not the stored real "5.0"), except on a book's
    // own download, which compares by value (sameValue).
    static bool sameText(const QString &incoming, const QString &stored, Road road);
    // ---- end of cash entries, invoices, items, stock moves, staff ----
};

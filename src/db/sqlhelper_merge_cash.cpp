// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"

#include "ledgerrows.h"
#include "mergesupport.h"
#include "sqlexec.h"

#include <parentclass.h>
#include <textform.h>

#include <QJsonObject>
#include <QSqlQuery>

#include <cmath>

using Road = MergeSupport::Road;
using Record = MergeSupport::Record;

namespace {

// Merges cash entries and bills from the server into the CashRegister and Invoice tables. Each
// page goes through SqlExec::mergePage with a callback that reads a record, checks it, looks for a
// copy and then inserts, updates or refuses. The road decides how strictly it is read and what
// finds the copy: the record path for changed cash entries, the offline id for downloaded ones,
// the server id for bills; the login download looks for none. True means applied or left as it is
// on purpose, false skipped, refused or failed. A storage_path of "pDel" marks a row deleted for
// good.
const QString kPermanent = QStringLiteral("pDel");

// ---- Cash entries ---------------------------------------------------------

struct Cash
{
    QString cashIn, cashOut; // only numerals and "."; empty when the record had none
    // The times already have their fallbacks applied. localPath is as sent; insertCash moves it
    // under the business on the login download.
    QString entryDate, details, createdAt, updatedAt, localPath, serverId, offlineId;
    bool deleted = false;
    // Read apart from deleted. On the change roads it is tested first and marks the entry deleted
    // as well, whatever is_deleted says.
    bool permanent = false;
    // -1 stands for no known count. It stays so on the change roads, where the count is not read.
    qint64 imageCount = -1;
};

// The downloads of one business read the login's way; the change roads and
// the re-download keep a null date or time as an empty one.
bool readsLikeLogin(Road road)
{
    // This also decides whether mergeCash applies its strict text checks, how p_del is read and
    // which clock mergeCashEntries uses for missing times.
    return road == Road::LoginDownload || road == Road::BookDownload;
}

// A time the record left out: the value when the key is missing, "" when null.
QString timeOf(const Record &record, const QString &key, const QString &missing, Road road)
{
    // On these roads a null or empty time takes the fallback too, not only a missing one.
    if (readsLikeLogin(road))
        return record.nonEmpty(key, missing);
    return record.loginText(key, missing, {});
}

// Reads the fields without refusing anything. The times form a chain, so their order matters:
// entry_date falls back on the page time, created_at on the entry date, updated_at on the creation
// time. With only created_at C sent and the page time T, the entry is dated T and both created and
// updated at C.
Cash readCash(const Record &record, Road road, const QString &now)
{
    Cash c;
    // Amounts may come with a currency prefix or grouping: keep what makes the number.
    c.cashIn = TextForm::cleanAmount(record.text(QStringLiteral("cash_in"), QStringLiteral("0")));
    // An amount left out reads as "0", while one sent without digits cleans to an empty text.
    // mergeCash and mergeChangedCash rely on that difference.
    c.cashOut = TextForm::cleanAmount(record.text(QStringLiteral("cash_out"), QStringLiteral("0")));
    c.entryDate = timeOf(record, QStringLiteral("entry_date"), now, road);
    // Notes and bill text share the one column details, so a change to either shows up in sameCash
    // as changed details.
    c.details = LedgerRows::joinNotes(record.text(QStringLiteral("notes")), record.text(QStringLiteral("bill")));
    c.createdAt = timeOf(record, QStringLiteral("created_at"), c.entryDate, road);
    c.updatedAt = timeOf(record, QStringLiteral("updated_at"), c.createdAt, road);
    c.localPath = record.text(QStringLiteral("ref"));
    c.serverId = record.text(QStringLiteral("id"));
    c.offlineId = record.text(QStringLiteral("offline_id"));
    c.deleted = record.flag(QStringLiteral("is_deleted"));
    // Off the login roads only the text "1" deletes for good: the number 1 does not.
    c.permanent = readsLikeLogin(road)
                      ? record.flag(QStringLiteral("p_del"))
                      : record.json().value(QLatin1String("p_del")) == QJsonValue(QStringLiteral("1"));
    // The change roads leave the count at -1. To match, sameCash skips it there, and
    // updateCashEntryWithFirebase does not write ImageCount.
    if (!MergeSupport::isChangeRoad(road))
        c.imageCount = MergeSupport::wholeNumber(record.text(QStringLiteral("cash_register_images_count")), -1);
    return c;
}

// An amount sent as a text without digits ("Rs", "abc"): its cleaning leaves
// nothing, which no road may store as a number. Logged as refused.
bool refusesNoDigits(const Record &record, std::initializer_list<const char *> keys, const char *what)
{
    for (const char *key : keys) {
        const QString sent = record.text(QLatin1String(key));
        // An amount sent empty passes; only a text that had something in it and lost all of it in
        // the cleaning is refused. "Rs" is refused, "" is not.
        if (!sent.isEmpty() && TextForm::cleanAmount(sent).isEmpty()) {
            MergeSupport::logRefusal(what, record.json(), QLatin1String(key) + QStringLiteral(" holds no digit"));
            // The first bad key ends the search, so a record with two bad amounts is logged once.
            return true;
        }
    }
    return false;
}

// A cleaned amount that still is not a number ("." or "1.2.3") breaks the record.
bool readsAsNumber(const QString &cleaned)
{
    // Starts as true so that an empty text passes: a missing number is not a malformed one, and
    // the callers deal with it on their own.
    bool ok = true;
    if (!cleaned.isEmpty())
        cleaned.toDouble(&ok);
    return ok;
}

// The stored amount as the record's cleaned one is compared with: the change
// roads write it in the standard decimal pattern, the re-download in "###.##",
// both without grouping.
QString comparedAmount(const QVariantMap &row, const QString &column, Road road)
{
    const double stored = row.value(column).toDouble();
    const QString text = MergeSupport::isChangeRoad(road) ? TextForm::decimalPattern(stored)
                                                          : TextForm::amount(stored);
    // The pattern may group the digits while a cleaned amount has no commas: a stored 1500 written
    // as "1,500" has to become "1500" to match. remove() changes the text in place, hence the copy
    // of the constant.
    return QString(text).remove(u',');
}

// Tells whether the copy already holds the record's content; if so only the delete state is
// written. The delete marks, serverId and offlineId are not compared. Outside the book download
// the amounts are compared as texts, so one number written in two ways counts as a difference and
// leads to an update with the same number.
bool sameCash(const QVariantMap &row, const Cash &c, Road road)
{
    // The road goes along because sameText, unlike the sameValue used for businesses, compares by
    // road.
    const auto same = [&row, road](const QString &incoming, const QString &column) {
        return MergeSupport::sameText(incoming, MergeSupport::stored(row, column), road);
    };
    // The amounts in the road's pattern; a book's own download compares them by value.
    const auto sameAmount = [&](const QString &incoming, const QString &column) {
        return road == Road::BookDownload ? same(incoming, column)
                                          : incoming == comparedAmount(row, column, road);
    };
    // A stored count that is no whole number reads as -1, the same as a record without one, so two
    // unknown counts match.
    return sameAmount(c.cashIn, QStringLiteral("cashIN"))
           && sameAmount(c.cashOut, QStringLiteral("cashOUT"))
           && same(c.entryDate, QStringLiteral("entryDate"))
           && same(c.details, QStringLiteral("details"))
           && same(c.createdAt, QStringLiteral("created_at"))
           && same(c.updatedAt, QStringLiteral("updated_at"))
           && same(c.localPath, QStringLiteral("local_path"))
           && (MergeSupport::isChangeRoad(road)
               || c.imageCount == MergeSupport::wholeNumber(MergeSupport::stored(row, QStringLiteral("ImageCount")), -1));
}

// Shared by the change roads and the downloads. The amounts come apart from the Cash because the
// re-download reads them as sent and not from the cleaned texts.
qint64 insertCash(const Cash &c, double cashIn, double cashOut,
                  const MergeSupport::Parent &business, const QString &fbId, Road road)
{
    // Only the login download moves the link under the business; the other roads store it as sent.
    const QString localPath =
        road == Road::LoginDownload ? MergeSupport::reRoot(c.localPath, business.fbId) : c.localPath;
    return SQLHelper::insertCashEntriesFromAPI(business.id, c.entryDate, cashIn, cashOut,
                                               c.details, fbId, c.createdAt, c.updatedAt,
                                               localPath, c.deleted, c.serverId, c.offlineId,
                                               c.imageCount);
}

// What sameCash and keepsLocalEdit read from a copy: a column compared there has to be selected
// here, or its value is missing. storage_path and isDeleted are written without a compare and so
// are not needed. The closing space separates the table from the WHERE the callers add.
const QString kCashColumns = QStringLiteral(
    "SELECT id, cashIN, cashOUT, entryDate, details, created_at, updated_at, local_path, "
    "ImageCount, isSynced FROM CashRegister ");

// The live event and the change feed: the entry found by its record path under
// the record's business; its delete state is written first, by itself.
bool mergeChangedCash(const Record &record, const Cash &c, const MergeSupport::Context &context)
{
    // A record that names no device cannot be told from this device's own.
    if (record.text(QStringLiteral("device_id")).isEmpty()
        || MergeSupport::isOwnLiveRecord(record, context))
        return false;
    // Needed before the look-up, not only for an insert, because the entry's path begins with that
    // of its business.
    const MergeSupport::Parent business = MergeSupport::businessOf(record, context);
    if (business.id < 0 || business.fbId.isEmpty())
        return false;
    // A business path B and a record key K give "B/CashRegister/K". The insert in mergeCash builds
    // the path the same way; if the two differed, changes would no longer find downloaded entries.
    const QString fbId = business.fbId + QStringLiteral("/CashRegister/") + record.pathKey();
    const QList<QVariantMap> copies = SqlExec::maps(
        kCashColumns + QStringLiteral("WHERE fb_id = ? LIMIT 1"), {fbId}, Q_FUNC_INFO);
    // Both or nothing: if one amount cleaned to an empty text, neither the amounts nor the other
    // fields are written, but the delete state of an existing entry still is.
    const bool amounts = !c.cashIn.isEmpty() && !c.cashOut.isEmpty();
    if (copies.isEmpty()) {
        // A delete for good of an entry this device never had creates nothing.
        if (c.permanent || !amounts)
            return false;
        // An entry that is deleted but not for good gets a row even if it was unknown here, with
        // isDeleted = 1.
        return insertCash(c, c.cashIn.toDouble(), c.cashOut.toDouble(), business, fbId,
                          context.road)
               >= 0;
    }
    const QVariantMap &copy = copies.first();
    // A kept local edit keeps the whole row, its delete state included. The answer is true: the
    // record is dealt with, not refused.
    if (MergeSupport::keepsLocalEdit(record, context, copy))
        return true;
    const QString id = SqlExec::text(copy, QStringLiteral("id"));
    // By the copy's id, which its record path found. A failure here is not the
    // record's: the fields are still compared.
    QString flags;
    // The delete for good goes first, as it includes the plain one. Both settle the sync marks;
    // the last case clears only isDeleted and leaves isSynced and isEdited as they are.
    if (c.permanent)
        flags = QStringLiteral("UPDATE CashRegister SET storage_path = 'pDel', isSynced = 1, "
                               "isEdited = 0, isDeleted = 1 WHERE id = ?");
    else if (c.deleted)
        flags = QStringLiteral("UPDATE CashRegister SET isSynced = 1, isEdited = 0, "
                               "isDeleted = 1 WHERE id = ?");
    else
        flags = QStringLiteral("UPDATE CashRegister SET isDeleted = 0 WHERE id = ?");
    MergeSupport::changeRows(flags, {id}, Q_FUNC_INFO);
    // The copy was read before the flags were written but still serves here, since sameCash looks
    // at none of the columns they change.
    if (!amounts || sameCash(copy, c, context.road))
        return true;
    // Writes the content only. The storage_path and isDeleted just set above are not among its
    // columns.
    return SQLHelper::updateCashEntryWithFirebase(id, c.cashIn.toDouble(), c.cashOut.toDouble(),
                                                  c.entryDate, c.details, c.createdAt,
                                                  c.updatedAt, c.localPath)
           >= 0;
}

// Applies one cash entry. The change roads branch off to mergeChangedCash after the checks. The
// book download and the re-download look for a copy by offline id and update it; without one, and
// on the login download, the entry is inserted.
bool mergeCash(const QJsonObject &json, const MergeSupport::Context &context, const QString &now)
{
    const Record record(json);
    const Road road = context.road;
    // Read before the checks, since they work on the cleaned amounts.
    const Cash c = readCash(record, road, now);
    if (json.isEmpty() || record.isBroken())
        return false;
    if (!readsLikeLogin(road)) {
        // Amounts and times are texts; a cleaned amount must read as a number.
        if (!record.holdsTexts({"cash_in", "cash_out", "entry_date", "created_at", "updated_at"})
            || !readsAsNumber(c.cashIn) || !readsAsNumber(c.cashOut))
            return false;
        // The re-download finds its copies by offline_id and joins notes and bill into the
        // details, so these have to be texts as well.
        if (road == Road::FullRedownload && !record.holdsTexts({"notes", "bill", "offline_id"}))
            return false;
    }
    if (MergeSupport::isChangeRoad(road))
        return mergeChangedCash(record, c, context);
    // The downloads would store 0 for it; the re-download leaves a copy as it is.
    if (road != Road::FullRedownload && refusesNoDigits(record, {"cash_in", "cash_out"}, "cash entry"))
        return false;

    // An empty offline id is not looked up, as it would match an entry stored without one and
    // overwrite it.
    if (road != Road::LoginDownload && !c.offlineId.isEmpty()) {
        const QList<QVariantMap> copies = SqlExec::maps(
            kCashColumns + QStringLiteral("WHERE offlineId = ? LIMIT 1"), {c.offlineId},
            Q_FUNC_INFO);
        if (!copies.isEmpty()) {
            // Without both amounts the re-download leaves the entry as it is.
            if (road == Road::FullRedownload && (c.cashIn.isEmpty() || c.cashOut.isEmpty()))
                return true;
            const QString id = SqlExec::text(copies.first(), QStringLiteral("id"));
            // Written on each update, so an entry that is no longer deleted for good loses the
            // mark again.
            const QString storagePath = c.permanent ? kPermanent : QString();
            // With the same content only the delete state and the mark are written.
            if (sameCash(copies.first(), c, road))
                return SQLHelper::updateDeletedCashEntryFromAPI(id, c.deleted, storagePath) >= 0;
            // Goes by the local id and leaves the record path, the business, serverId and
            // offlineId of the entry unchanged.
            return SQLHelper::updateCashEntryFromAPI(id, c.cashIn.toDouble(), c.cashOut.toDouble(),
                                                     c.entryDate, c.details, c.createdAt,
                                                     c.updatedAt, c.localPath, storagePath,
                                                     c.deleted, c.imageCount)
                   >= 0;
        }
    }
    // Used as they are by the login and book downloads. A text without digits was refused above,
    // so an empty amount here was sent empty and is stored as 0.
    double cashIn = c.cashIn.toDouble();
    double cashOut = c.cashOut.toDouble();
    if (road == Road::FullRedownload) {
        // A new entry of the re-download takes its amounts as sent: a prefix or
        // a grouping comma there breaks the record.
        bool inOk = false;
        bool outOk = false;
        cashIn = record.text(QStringLiteral("cash_in"), QStringLiteral("0")).toDouble(&inOk);
        cashOut = record.text(QStringLiteral("cash_out"), QStringLiteral("0")).toDouble(&outOk);
        if (!inOk || !outOk || !std::isfinite(cashIn) || !std::isfinite(cashOut)) {
            MergeSupport::logRefusal("cash entry", json, QStringLiteral("an amount is not a number as sent"));
            return false;
        }
    }
    // Looked up only now because the updates above go by the entry's own id and need no business.
    // Without its record path the new entry could not be given one.
    const MergeSupport::Parent business = MergeSupport::businessOf(record, context);
    if (business.id < 0 || business.fbId.isEmpty())
        return false;
    return insertCash(c, cashIn, cashOut, business,
                      business.fbId + QStringLiteral("/CashRegister/") + record.pathKey(), road)
           >= 0;
}

// ---- Bills ----------------------------------------------------------------

struct Bill
{
    QString amount; // only numerals and "."
    // Kept as sent. It goes into the details together with the notes and, read as a whole number,
    // into the bill column.
    QString billText;
    QString entryDate, details, createdAt, updatedAt, localPath, serverId, offlineId;
    bool deleted = false;
    bool permanent = false;
    // -1 when the record holds no count as a text.
    qint64 imageCount = -1;
};

// Reads a bill for the roads other than the login download, which has its own rules in
// insertLoginBill. The date falls back on the page time, created_at on the date and updated_at on
// created_at, so the three are read in this order; with none of them sent all become the page
// time.
Bill readBill(const Record &record, const QString &now)
{
    Bill b;
    b.amount = TextForm::cleanAmount(record.text(QStringLiteral("amount"), QStringLiteral("0")));
    b.billText = record.text(QStringLiteral("bill"));
    b.entryDate = record.loginText(QStringLiteral("date"), now, {});
    b.details = LedgerRows::joinNotes(record.text(QStringLiteral("notes")), b.billText);
    b.createdAt = record.nonEmpty(QStringLiteral("created_at"), b.entryDate);
    // Left out, it takes the creation time; sent as null, it stays empty.
    b.updatedAt = record.loginText(QStringLiteral("updated_at"), b.createdAt, {});
    b.localPath = record.text(QStringLiteral("ref"));
    b.serverId = record.text(QStringLiteral("id"));
    b.offlineId = record.text(QStringLiteral("offline_id"));
    b.deleted = record.flag(QStringLiteral("is_deleted"));
    b.permanent = record.flag(QStringLiteral("p_del"));
    // Only a text holding a whole number is a count; the number 3 is not.
    const QJsonValue count = record.json().value(QLatin1String("invoice_images_count"));
    b.imageCount = count.isString() ? MergeSupport::wholeNumber(count.toString(), -1) : -1;
    return b;
}

// Tells whether the stored bill already holds the record's content. The bill number is not
// compared by itself, only through the details made from notes and bill text. The delete marks are
// left out, since both kinds of update write them anyway.
bool sameBill(const QVariantMap &row, const Bill &b, Road road)
{
    const auto same = [&row, road](const QString &incoming, const QString &column) {
        return MergeSupport::sameText(incoming, MergeSupport::stored(row, column), road);
    };
    // The cleaned amount against the stored one in the standard decimal
    // pattern, as texts on every road: "1,500" is 1500, "1500.00" is not.
    const bool sameAmount =
        b.amount == TextForm::decimalPattern(row.value(QStringLiteral("amount")).toDouble()).remove(u',');
    // Unlike in sameCash the photo count is compared on each road that comes here, so a record
    // without a count differs from a row that has one.
    return sameAmount && same(b.entryDate, QStringLiteral("entryDate"))
           && same(b.details, QStringLiteral("details"))
           && same(b.createdAt, QStringLiteral("created_at"))
           && same(b.updatedAt, QStringLiteral("updated_at"))
           && same(b.localPath, QStringLiteral("local_path"))
           && b.imageCount == MergeSupport::wholeNumber(MergeSupport::stored(row, QStringLiteral("ImageCount")), -1);
}

// The login download reads a bill by its own rules: a null date or change time
// stays empty, an empty amount is not stored, the photo count counts only as a
// text, the link moves under the business, and only the text "1" of p_del marks
// a deleted bill gone for good.
bool insertLoginBill(const QJsonObject &json, const MergeSupport::Context &context,
                     const QString &now)
{
    const Record record(json);
    // All text fields are checked before one is used, so the reading below need not ask for the
    // type again.
    if (json.isEmpty()
        || !record.holdsTexts({"amount", "date", "notes", "bill", "created_at", "updated_at", "ref",
                               "offline_id", "fb_key"}))
        return false;
    const auto text = [&record](const char *key, const QString &missing, const QString &ifNull) {
        return record.loginText(QLatin1String(key), missing, ifNull);
    };
    // Left out or null, the amount becomes "0" and the bill goes on; only an amount sent as an
    // empty text ends up empty and is turned away below.
    const QString amountText = text("amount", QStringLiteral("0"), QStringLiteral("0"));
    if (amountText.isEmpty() || refusesNoDigits(record, {"amount"}, "bill"))
        return false;
    const QString billText = text("bill", {}, {});
    const QString entryDate = text("date", now, {});
    // The creation time takes the date in both cases, the update time only when its key is
    // missing. With date D, created_at null and no updated_at all three are D; with updated_at
    // null the last stays empty.
    const QString createdAt = text("created_at", entryDate, entryDate);
    const QString updatedAt = text("updated_at", createdAt, {});
    const QJsonValue count = json.value(QLatin1String("invoice_images_count"));
    const qint64 imageCount = count.isString() ? MergeSupport::wholeNumber(count.toString(), -1) : -1;
    const bool deleted = record.flag(QStringLiteral("is_deleted"));
    // p_del counts only together with is_deleted: a bill that is not deleted gets no mark even if
    // p_del is "1".
    const bool permanent = deleted && json.value(QLatin1String("p_del")) == QJsonValue(QStringLiteral("1"));
    const QString serverId = record.text(QStringLiteral("id"));
    // Asked only now, after is_deleted and id have been read as well.
    if (record.isBroken())
        return false;
    const MergeSupport::Parent business = MergeSupport::businessOf(record, context);
    if (business.id < 0 || business.fbId.isEmpty())
        return false;
    // Inserts without looking for a copy; a clash on a unique key is settled by the OR REPLACE in
    // the statement. A bill text that is no whole number is stored as number 0 but still appears
    // in full in the details.
    return SQLHelper::insertInvoiceFromAPI(
               business.id, TextForm::cleanAmount(amountText).toDouble(),
               LedgerRows::joinNotes(text("notes", {}, {}), billText), entryDate,
               business.fbId + QStringLiteral("/Invoices/") + record.pathKey(), createdAt,
               updatedAt, MergeSupport::reRoot(text("ref", {}, {}), business.fbId),
               permanent ? kPermanent : QString(), deleted, serverId,
               text("offline_id", {}, {}), imageCount, MergeSupport::wholeNumber(billText, 0))
           >= 0;
}

// The feed skips a bill whose device id is sent empty or null; one that
// names no device at all is applied.
bool feedSkipsDevice(const Record &record, Road road)
{
    // Cash entries are treated differently: mergeChangedCash also skips a record without any
    // device_id key.
    return road == Road::ChangeFeed && record.has(QStringLiteral("device_id"))
           && record.text(QStringLiteral("device_id")).isEmpty();
}

// Applies one bill. After the checks a copy is looked for by server id: if found, it is left
// alone, given a new delete state or overwritten; if not, the bill is inserted under its business.
bool mergeBill(const QJsonObject &json, const MergeSupport::Context &context, const QString &now)
{
    // Has to come first, as the device tests and field checks below do not hold for the login
    // download.
    if (context.road == Road::LoginDownload)
        return insertLoginBill(json, context, now);
    const Record record(json);
    // Decided before the bill is read: a record this device sent itself, or one the feed skips, is
    // not applied.
    if (MergeSupport::isOwnLiveRecord(record, context) || feedSkipsDevice(record, context.road))
        return false;
    const Bill b = readBill(record, now);
    if (json.isEmpty() || record.isBroken())
        return false;
    // Dates, notes and keys are texts; a bill without its creation time is broken.
    if (!record.holdsTexts({"date", "notes", "created_at", "updated_at", "ref", "offline_id",
                            "fb_key", "pst"})
        || (record.has(QStringLiteral("created_at")) && record.isNull(QStringLiteral("created_at"))))
        return false;
    // The re-download and the book's own download find bills by server id:
    // a bill without one, or with an amount or number that is no text, is broken.
    const bool byServerId = context.road == Road::FullRedownload || context.road == Road::BookDownload;
    // Only the presence of id is asked for here. The other roads may bring a bill without one,
    // which is then treated as new.
    if (byServerId && (!record.holdsTexts({"amount", "bill"}) || !record.has(QStringLiteral("id"))))
        return false;
    // The book's download names a new bill's record path by fb_key or offline_id.
    if (context.road == Road::BookDownload && record.pathKey().isEmpty())
        return false;
    // The bill book numbers new bills above the highest stored one, so a
    // merged bill keeps its server number as a whole number.
    const qint64 number = MergeSupport::wholeNumber(b.billText, 0);

    // An empty server id would match a bill stored without one, so it skips the look-up and leads
    // to the insert.
    if (!b.serverId.isEmpty()) {
        const QList<QVariantMap> copies = SqlExec::maps(
            QStringLiteral("SELECT id, amount, bill, entryDate, details, created_at, updated_at, "
                           "local_path, ImageCount, isSynced FROM Invoice WHERE serverId = ? "
                           "LIMIT 1"),
            {b.serverId}, Q_FUNC_INFO);
        if (!copies.isEmpty()) {
            // An amount without digits says nothing about the bill, so not even the delete state
            // is taken over. The same goes for a local edit that is kept.
            if (b.amount.isEmpty() || MergeSupport::keepsLocalEdit(record, context, copies.first()))
                return true; // the bill stays as it is
            const QString id = SqlExec::text(copies.first(), QStringLiteral("id"));
            // An empty text here takes an earlier mark off the row again.
            const QString storagePath = b.permanent ? kPermanent : QString();
            // The order matters: the same content needs no bill number, so the book download's
            // demand for one below concerns only a real overwrite.
            if (sameBill(copies.first(), b, context.road))
                return SQLHelper::updateDeletedBillEntryFromAPI(id, storagePath, b.deleted) >= 0;
            // The book's download overwrites a bill only with its number.
            if (context.road == Road::BookDownload && !record.has(QStringLiteral("bill")))
                return false;
            // number is 0 when the bill text is no whole number. This update also marks the bill
            // synced and not edited, which the one for cash entries does not.
            return SQLHelper::updateBillEntryFromAPI(id, number, b.amount.toDouble(), b.details,
                                                     b.entryDate, b.createdAt, b.updatedAt,
                                                     b.localPath, storagePath, b.deleted,
                                                     b.imageCount)
                   >= 0;
        }
    }
    // A new bill needs an amount as sent, with digits.
    if (record.text(QStringLiteral("amount"), QStringLiteral("0")).isEmpty()
        || refusesNoDigits(record, {"amount"}, "bill"))
        return false;
    // Needed only for a new bill, whose record path starts with that of its business; the updates
    // go by the bill's id.
    const MergeSupport::Parent business = MergeSupport::businessOf(record, context);
    if (business.id < 0 || business.fbId.isEmpty())
        return false;
    // A new bill gets the mark only if it is both deleted and deleted for good. The path has the
    // form "B/Invoices/K", as on the login download.
    return SQLHelper::insertInvoiceFromAPI(
               business.id, b.amount.toDouble(), b.details, b.entryDate,
               business.fbId + QStringLiteral("/Invoices/") + record.pathKey(), b.createdAt,
               b.updatedAt, b.localPath, b.deleted && b.permanent ? kPermanent : QString(),
               b.deleted, b.serverId, b.offlineId, b.imageCount, number)
           >= 0;
}

// Fills one model from a row of either table. The query must already stand on a row. Without
// withImageCount the model keeps its own default count.
CashModel cashModel(const QSqlQuery &query, bool isBill, bool withImageCount)
{
    CashModel m;
    m.id = SqlExec::text(query, QStringLiteral("id"));
    // A bill has no cash in or out: cashIn carries its subamount and cashOut its amount, so a
    // caller has to know which table the model came from.
    if (isBill) {
        m.cashIn = query.value(QStringLiteral("subamount")).toDouble();
        m.cashOut = query.value(QStringLiteral("amount")).toDouble();
    } else {
        m.cashIn = query.value(QStringLiteral("cashIN")).toDouble();
        m.cashOut = query.value(QStringLiteral("cashOUT")).toDouble();
    }
    m.entryDate = query.value(QStringLiteral("entryDate"));
    m.details = query.value(QStringLiteral("details"));
    m.createdAt = query.value(QStringLiteral("created_at"));
    m.updatedAt = query.value(QStringLiteral("updated_at"));
    m.localPath = query.value(QStringLiteral("local_path")).toString();
    if (withImageCount)
        m.imageCount = query.value(QStringLiteral("ImageCount"));
    return m;
}

// Runs a statement with a single place for the key and gives one model or an empty list. Empty
// means no row or a failed query alike. where is the caller's Q_FUNC_INFO, so the run is tied to
// the public method and not to this helper.
QList<CashModel> firstCashModel(const QString &sql, const QString &key, bool isBill,
                                bool withImageCount, const char *where)
{
    auto query = SqlExec::run(sql, {key}, where);
    if (!query || !query->next())
        return {};
    return {cashModel(*query, isBill, withImageCount)};
}

} // namespace

MergeSupport::PageResult SQLHelper::mergeCashEntries(const QJsonArray &records,
                                                     const MergeSupport::Context &context)
{
    const QString now = readsLikeLogin(context.road) ? ParentClass::current_date_time()
                                                     : MergeSupport::batchTime();
    return SqlExec::mergePage(
        MergeSupport::Table::CashEntry, records, [&](const QJsonObject &record) { return mergeCash(record, context, now); },
        "cash entry");
}

MergeSupport::PageResult SQLHelper::mergeInvoices(const QJsonArray &records,
                                                  const MergeSupport::Context &context)
{
    // Bills use the current time on every road, unlike cash entries.
    const QString now = ParentClass::current_date_time();
    return SqlExec::mergePage(
        MergeSupport::Table::Invoice, records, [&](const QJsonObject &record) { return mergeBill(record, context, now); },
        "bill");
}

// Adds an entry as already synced. On a clash with a unique key SQLite replaces the old row:
// columns not named here, storage_path among them, return to their defaults, and the local id may
// change.
qint64 SQLHelper::insertCashEntriesFromAPI(qint64 businessId, const QString &entryDate,
                                           double cashIn, double cashOut, const QString &details,
                                           const QString &fbId, const QString &createdAt,
                                           const QString &updatedAt, const QString &localPath,
                                           bool isDeleted, const QString &serverId,
                                           const QString &offlineId, qint64 imageCount)
{
    // The fixed 1 for isSynced stands in the middle of the marks, so in the value list createdAt
    // follows fbId directly. A value put in between would shift all later columns.
    return MergeSupport::insertRow(
        QStringLiteral("INSERT OR REPLACE INTO CashRegister (businessId, entryDate, cashIN, "
                       "cashOUT, details, isDeleted, fb_id, isSynced, created_at, updated_at, "
                       "serverId, offlineId, local_path, ImageCount) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
        {businessId, entryDate, cashIn, cashOut, details, isDeleted ? 1 : 0, fbId, createdAt,
         updatedAt, serverId, offlineId, localPath, imageCount},
        Q_FUNC_INFO);
}

// Overwrites content, delete state and storage_path by local id. isSynced and isEdited are left as
// they are.
int SQLHelper::updateCashEntryFromAPI(const QString &cashId, double cashIn, double cashOut,
                                      const QString &entryDate, const QString &details,
                                      const QString &createdAt, const QString &updatedAt,
                                      const QString &localPath, const QString &storagePath,
                                      bool isDeleted, qint64 imageCount)
{
    return MergeSupport::changeRows(
        QStringLiteral("UPDATE CashRegister SET cashIN = ?, cashOUT = ?, entryDate = ?, "
                       "details = ?, created_at = ?, updated_at = ?, storage_path = ?, "
                       "isDeleted = ?, local_path = ?, ImageCount = ? WHERE id = ?"),
        {cashIn, cashOut, entryDate, details, createdAt, updatedAt, storagePath,
         isDeleted ? 1 : 0, localPath, imageCount, cashId},
        Q_FUNC_INFO);
}

// For an entry whose content is unchanged. storagePath is always written, so an empty one takes
// the mark for a delete for good away.
int SQLHelper::updateDeletedCashEntryFromAPI(const QString &cashId, bool isDeleted,
                                             const QString &storagePath)
{
    return MergeSupport::changeRows(
        QStringLiteral("UPDATE CashRegister SET storage_path = ?, isDeleted = ? WHERE id = ?"),
        {storagePath, isDeleted ? 1 : 0, cashId}, Q_FUNC_INFO);
}

// Looks in the offlineId column, not in serverId; a server id passed in would find nothing or
// another entry.
QList<CashModel> SQLHelper::cashRegisterWithServerId(const QString &offlineId)
{
    return firstCashModel(QStringLiteral("SELECT * FROM CashRegister WHERE offlineId = ? LIMIT 1"),
                          offlineId, false, true, Q_FUNC_INFO);
}

// Finds the entry by its full record path, business part included. The model's image count is not
// filled.
QList<CashModel> SQLHelper::cashRegisterWithFB_ID(const QString &fbId)
{
    return firstCashModel(QStringLiteral("SELECT * FROM CashRegister WHERE fb_id = ? LIMIT 1"),
                          fbId, false, false, Q_FUNC_INFO);
}

// The content update of the change roads. It leaves storage_path, isDeleted and ImageCount alone:
// mergeChangedCash writes the first two beforehand, and those roads read no count.
int SQLHelper::updateCashEntryWithFirebase(const QString &cashId, double cashIn, double cashOut,
                                           const QString &entryDate, const QString &details,
                                           const QString &createdAt, const QString &updatedAt,
                                           const QString &localPath)
{
    return MergeSupport::changeRows(
        QStringLiteral("UPDATE CashRegister SET cashIN = ?, cashOUT = ?, entryDate = ?, "
                       "details = ?, created_at = ?, updated_at = ?, local_path = ? WHERE id = ?"),
        {cashIn, cashOut, entryDate, details, createdAt, updatedAt, localPath, cashId},
        Q_FUNC_INFO);
}

// Clears only the delete mark; storage_path and the sync marks keep their values.
void SQLHelper::changeDeleteStatusOfCashEntry(const QString &fbId)
{
    MergeSupport::changeRows(QStringLiteral("UPDATE CashRegister SET isDeleted = 0 WHERE fb_id = ?"), {fbId},
                    Q_FUNC_INFO);
}

// Writes the same columns as the plain delete in mergeChangedCash, but finds the entry by record
// path. The two should stay alike.
int SQLHelper::updateDeletedCashEntry(const QString &fbId)
{
    return MergeSupport::changeRows(QStringLiteral("UPDATE CashRegister SET isSynced = 1, isEdited = 0, "
                                          "isDeleted = 1 WHERE fb_id = ?"),
                           {fbId}, Q_FUNC_INFO);
}

// As updateDeletedCashEntry, with the mark for a delete for good added in the same statement, so
// no row can carry the mark without being deleted.
int SQLHelper::updatePermanentDeleteCashEntry(const QString &fbId)
{
    return MergeSupport::changeRows(QStringLiteral("UPDATE CashRegister SET storage_path = 'pDel', "
                                          "isSynced = 1, isEdited = 0, isDeleted = 1 "
                                          "WHERE fb_id = ?"),
                           {fbId}, Q_FUNC_INFO);
}

// Adds a bill as already synced, with the same replacing on a clash as for cash entries. The
// Invoice table names its columns differently: bId and fbId here against businessId and fb_id in
// CashRegister.
qint64 SQLHelper::insertInvoiceFromAPI(qint64 businessId, double amount, const QString &details,
                                       const QString &entryDate, const QString &fbId,
                                       const QString &createdAt, const QString &updatedAt,
                                       const QString &localPath, const QString &storagePath,
                                       bool isDeleted, const QString &serverId,
                                       const QString &offlineId, qint64 imageCount, qint64 bill)
{
    // The order of the values is that of the columns, not of the parameters: bill comes last in
    // the parameters but third here, and the fixed 1 for isSynced takes no value.
    return MergeSupport::insertRow(
        QStringLiteral("INSERT OR REPLACE INTO Invoice (amount, bId, bill, entryDate, details, "
                       "created_at, updated_at, fbId, isSynced, storage_path, isDeleted, "
                       "local_path, serverId, offlineId, ImageCount) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
        {amount, businessId, bill, entryDate, details, createdAt, updatedAt, fbId, storagePath,
         isDeleted ? 1 : 0, localPath, serverId, offlineId, imageCount},
        Q_FUNC_INFO);
}

// Overwrites the bill by local id and marks it synced and not edited, which ends a local edit.
// mergeBill therefore asks keepsLocalEdit before it comes here.
int SQLHelper::updateBillEntryFromAPI(const QString &billId, qint64 bill, double amount,
                                      const QString &details, const QString &entryDate,
                                      const QString &createdAt, const QString &updatedAt,
                                      const QString &localPath, const QString &storagePath,
                                      bool isDeleted, qint64 imageCount)
{
    return MergeSupport::changeRows(
        QStringLiteral("UPDATE Invoice SET amount = ?, bill = ?, entryDate = ?, details = ?, "
                       "created_at = ?, updated_at = ?, storage_path = ?, isDeleted = ?, "
                       "isSynced = 1, isEdited = 0, local_path = ?, ImageCount = ? WHERE id = ?"),
        {amount, bill, entryDate, details, createdAt, updatedAt, storagePath, isDeleted ? 1 : 0,
         localPath, imageCount, billId},
        Q_FUNC_INFO);
}

// For a bill whose content is unchanged. The mark comes before the delete state here, the other
// way round than in updateDeletedCashEntryFromAPI.
int SQLHelper::updateDeletedBillEntryFromAPI(const QString &billId, const QString &storagePath,
                                             bool isDeleted)
{
    return MergeSupport::changeRows(
        QStringLiteral("UPDATE Invoice SET storage_path = ?, isDeleted = ? WHERE id = ?"),
        {storagePath, isDeleted ? 1 : 0, billId}, Q_FUNC_INFO);
}

// Reads a bill into a cash model, so the bill's amount is found in cashOut and its subamount in
// cashIn.
QList<CashModel> SQLHelper::billBookWithServerId(const QString &serverId)
{
    return firstCashModel(QStringLiteral("SELECT * FROM Invoice WHERE serverId = ? LIMIT 1"),
                          serverId, true, true, Q_FUNC_INFO);
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "mergesupport.h"

#include "dblog.h"
#include "ledgerrows.h"
#include "sqlexec.h"
#include "sqlhelper.h"

#include <parentclass.h>
#include <textform.h>

#include <QDateTime>
#include <QDebug>
#include <QJsonValue>
#include <QLocale>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

bool MergeSupport::Record::has(const QString &key) const
{
    return m_record.contains(key);
}

bool MergeSupport::Record::isNull(const QString &key) const
{
    // An absent key gives an undefined value, which is not null, so this answers false for it;
    // has() tells the two cases apart.
    const QJsonValue value = m_record.value(key);
    return value.isNull() || (value.isString() && value.toString() == QLatin1String("null"));
}

QString MergeSupport::Record::text(const QString &key, const QString &missing) const
{
    const QString result = read(key, missing);
    // A null QString binds as SQL NULL; a missing value is stored as the empty text.
    return result.isNull() ? QStringLiteral("") : result;
}

QString MergeSupport::Record::read(const QString &key, const QString &missing) const
{
    const QJsonValue value = m_record.value(key);
    if (value.isNull() || value.isUndefined())
        return missing;
    // A value without a text form gives the fallback and sets `m_broken`. Nothing in Record clears
    // that flag, so isBroken() speaks only for the keys read so far and has to be asked after the
    // reads.
    const std::optional<QString> result = TextForm::ofJson(value);
    if (!result) {
        m_broken = true;
        return missing;
    }
    return *result == QLatin1String("null") ? missing : *result;
}

QString MergeSupport::Record::nonEmpty(const QString &key, const QString &missing) const
{
    const QString value = text(key, missing);
    // `missing` goes back exactly as passed, so a null QString given here comes out null, unlike
    // from text().
    return value.isEmpty() ? missing : value;
}

bool MergeSupport::Record::flag(const QString &key) const
{
    return text(key) == QLatin1String("1");
}

QString MergeSupport::Record::loginText(const QString &key, const QString &missing,
                                        const QString &ifNull) const
{
    // has() comes first because isNull() is false for an absent key too. With `missing` "a" and
    // `ifNull` "b", no key gives "a", a JSON null or "null" gives "b", and an empty text stays
    // empty.
    const QString value = !has(key) ? missing : isNull(key) ? ifNull : text(key);
    // A null QString binds as SQL NULL.
    return value.isNull() ? QStringLiteral("") : value;
}

bool MergeSupport::Record::holdsTexts(std::initializer_list<const char *> keys) const
{
    // This looks at the raw JSON values, not through text(), so a number or a boolean fails the
    // test and the record is not marked broken by asking.
    return std::all_of(keys.begin(), keys.end(), [this](const char *key) {
        const QJsonValue value = m_record.value(QLatin1String(key));
        return value.isUndefined() || value.isNull() || value.isString();
    });
}

QString MergeSupport::Record::pathKey() const
{
    const QString key = text(QStringLiteral("fb_key"));
    return key.isEmpty() ? text(QStringLiteral("offline_id")) : key;
}

bool MergeSupport::isChangeRoad(Road road)
{
    return road == Road::ChangeEvent || road == Road::ChangeFeed;
}

MergeSupport::Context MergeSupport::bookDownload(const QString &businessId)
{
    Context merge;
    merge.road = Road::BookDownload;
    bool ok = false;
    const qint64 id = businessId.toLongLong(&ok);
    // A text such as "12a" gives -1, which businessOf() takes as no fixed business, so it then
    // looks one up for each record.
    merge.parent.id = ok ? id : -1;
    merge.parent.businessId = merge.parent.id;
    merge.parent.fbId = TextForm::nullToEmpty(SQLHelper::getBusinessFbId(businessId));
    return merge;
}

bool MergeSupport::skipsOwnDevice(Road road)
{
    // The downloads run on tables the login emptied: this device's own records
    // are not local any more and must be stored like any other.
    return isChangeRoad(road);
}

MergeSupport::Parent MergeSupport::businessOf(const Record &record, const Context &context)
{
    // A download's fixed parent wins over the record's own `business_id`. The change roads go on
    // to the lookup even if a parent is set.
    if (!isChangeRoad(context.road) && context.parent.id >= 0)
        return context.parent;
    const QString serverId = record.text(QStringLiteral("business_id"));
    if (serverId.isEmpty())
        return {};
    // `business_id` is the server's id, while the Parent built from the first row carries the
    // local id in `id` and `businessId` and keeps the server's in `serverId`.
    const QList<QVariantMap> rows = SQLHelper::getBusinessIdFbId(serverId);
    if (rows.isEmpty())
        return {};
    Parent business;
    business.id = rows.first().value(QStringLiteral("id")).toLongLong();
    business.fbId = stored(rows.first(), QStringLiteral("fb_id"));
    business.businessId = business.id;
    business.serverId = serverId;
    return business;
}

bool MergeSupport::isOwnRecord(const Record &record, const Context &context)
{
    // The empty check on the own id is needed: a record without a device id reads "", which would
    // equal an empty own id and be dropped.
    return skipsOwnDevice(context.road) && !context.ownDeviceId.isEmpty()
           && record.text(QStringLiteral("device_id")) == context.ownDeviceId;
}

QJsonArray MergeSupport::withoutOwnRecords(const QJsonArray &records, const Context &context)
{
    // With nothing to filter, the page goes back as it came and no record is parsed.
    if (!skipsOwnDevice(context.road) || context.ownDeviceId.isEmpty())
        return records;
    QJsonArray others;
    for (const QJsonValue &value : records) {
        // An element that is not an object becomes an empty Record, whose device id "" cannot
        // match the non-empty own id, so it stays in the page.
        if (!isOwnRecord(Record(value.toObject()), context))
            others.append(value);
    }
    return others;
}

bool MergeSupport::sameValue(const QString &incoming, const QString &stored)
{
    if (incoming == stored)
        return true;
    bool incomingIsNumber = false;
    bool storedIsNumber = false;
    // Both texts must parse as numbers before the values count: "12" equals "12.0", but "" does
    // not equal "0" because the empty text is no number.
    const double a = incoming.toDouble(&incomingIsNumber);
    const double b = stored.toDouble(&storedIsNumber);
    return incomingIsNumber && storedIsNumber && a == b;
}

QString MergeSupport::reRoot(const QString &ref, const QString &businessPath)
{
    if (ref.isEmpty() || businessPath.isEmpty() || ref.startsWith(businessPath))
        return ref;
    // With the business path "X", the link "A/B/C" becomes "X/B/C", and "A", which has no slash,
    // becomes "X" itself. The slash is kept by mid(), so none is added.
    const qsizetype slash = ref.indexOf(u'/');
    return slash < 0 ? businessPath : businessPath + ref.mid(slash);
}

qint64 MergeSupport::insertRow(const QString &sql, const QVariantList &values, const char *where)
{
    return SqlExec::insert(sql, SqlExec::withEmptyTexts(values), where);
}

int MergeSupport::changeRows(const QString &sql, const QVariantList &values, const char *where)
{
    return SqlExec::change(sql, SqlExec::withEmptyTexts(values), where);
}

QString MergeSupport::stored(const QVariantMap &row, const QString &column)
{
    return TextForm::ofSqlOrEmpty(row.value(column));
}

QString MergeSupport::stored(const QSqlQuery &query, const QString &column)
{
    return TextForm::ofSqlOrEmpty(query.value(column));
}

const QString MergeSupport::kDefaultCurrency = QStringLiteral("Pakistan Rupee-₨");

QString MergeSupport::joined(const QString &value, const QString &detail)
{
    return detail.isEmpty() ? value : value + u'-' + detail;
}

QString MergeSupport::firstText(const QList<QVariantMap> &rows, const QString &column)
{
    return rows.isEmpty() ? QString() : SqlExec::text(rows.first(), column);
}

qint64 MergeSupport::wholeNumber(const QString &text, qint64 fallback)
{
    bool ok = false;
    // Only an integer text is taken: "12" gives 12, while "12.0" and "" give the fallback.
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : fallback;
}

// ---- businesses, parties, ledger entries, photos ----
// Ledger entries without a device id still come through the feed; parties
// are skipped without one on both roads, and this device's own too.
const MergeSupport::DeviceRule MergeSupport::kBusinessDevices{false, true, false, true};
// Parties have the strictest rule: both change roads drop records that are unsigned, and the feed
// drops this device's own as well.
const MergeSupport::DeviceRule MergeSupport::kPartyDevices{true, true, true, true};
// Only an absent `device_id` passes on the feed; one that is present but null, "null" or empty
// still counts as unsigned and is skipped there.
const MergeSupport::DeviceRule MergeSupport::kLedgerDevices{false, true, false, false};
const MergeSupport::DeviceRule MergeSupport::kPhotoDevices{false, true, false, true};
// The feed skips this device's own photos and takes unsigned ones. As neither road skips unsigned
// records under this rule, its last value has no effect.
const MergeSupport::DeviceRule MergeSupport::kStockPhotoDevices{false, false, true, true};

bool MergeSupport::skipsByDevice(const Record &record, const Context &context, const DeviceRule &rule)
{
    const QString deviceKey = QStringLiteral("device_id");
    const QString device = record.text(deviceKey);
    const bool own = !context.ownDeviceId.isEmpty() && device == context.ownDeviceId;
    // text() reads a null and the text "null" as "", so a key that is present needs just the empty
    // test. Only an absent key is left to the table's rule.
    const bool unsignedRecord = record.has(deviceKey) ? device.isEmpty() : rule.absentIsUnsigned;
    // The live road skips own records whatever the rule says; the feed does so only where the rule
    // asks. The download roads reach the default and skip nothing.
    switch (context.road) {
    case Road::ChangeEvent:
        return own || (rule.liveSkipsUnsigned && unsignedRecord);
    case Road::ChangeFeed:
        return (rule.feedSkipsOwn && own) || (rule.feedSkipsUnsigned && unsignedRecord);
    default:
        return false;
    }
}

bool MergeSupport::keepsWaitingEdit(const Record &record, const Context &context,
                                    const QVariant &storedSynced)
{
    // The fallback 1 makes a NULL or unreadable isSynced count as already uploaded, so only a
    // stored 0 protects the row from the incoming record.
    return context.road == Road::ChangeFeed && !context.ownDeviceId.isEmpty()
           && record.text(QStringLiteral("device_id")) == context.ownDeviceId
           && wholeNumber(TextForm::ofSqlOrEmpty(storedSynced), 1) == 0;
}

bool MergeSupport::isReadable(const QJsonObject &record)
{
    return std::none_of(record.begin(), record.end(), [](const QJsonValueConstRef &value) {
        return value.isObject() || value.isArray();
    });
}

namespace {

// What refusal() checks for one table. A key under `ids` or `amounts` is checked only when the
// record carries a value for it; only `required` demands that a value is there.
struct GateRule
{
    QList<QLatin1String> ids;      // the table's id and its parents'
    QList<QLatin1String> amounts;  // amounts and quantities
    QList<QLatin1String> required; // keys without which a row means nothing
    // The cash book and the bill book store an amount with all but its digits
    // and point removed (TextForm::cleanAmount): the cleaning must keep the
    // number the text states (TextForm::statedAmount), and that must read.
    bool cleansAmounts = false;
};

// The rules are function statics, built on the first call, so the returned reference stays valid.
// A new Table value needs both a rule and a case here, or it falls through to the business rule at
// the end.
const GateRule &gateRule(MergeSupport::Table table)
{
    using T = MergeSupport::Table;
    using L = QLatin1String;
    static const GateRule business{{L("id")}, {}, {}};
    static const GateRule party{{L("id"), L("business_id")}, {}, {L("name")}};
    static const GateRule ledger{{L("id"), L("client_id"), L("business_id")},
                                 {L("amount"), L("subamount")}, {}};
    static const GateRule photo{{L("id")}, {}, {}};
    static const GateRule cash{{L("id"), L("business_id")},
                               {L("cash_in"), L("cash_out"), L("amount")}, {}, true};
    static const GateRule invoice{{L("id"), L("business_id")}, {L("amount")}, {}, true};
    static const GateRule item{{L("id"), L("business_id")},
                               {L("qty"), L("cost_price"), L("selling_price")}, {}};
    static const GateRule move{{L("id"), L("inventory_id"), L("business_id")},
                               {L("stock_in"), L("stock_out"), L("unit_price"), L("amount")}, {}};
    static const GateRule staff{{L("id"), L("business_id")}, {L("salary")}, {}};
    static const GateRule attendance{{L("id"), L("staff_id")}, {}, {}};
    static const GateRule salary{{L("id"), L("staff_id")}, {L("amount")}, {}};
    switch (table) {
    case T::Business: return business;
    case T::Party: return party;
    case T::LedgerEntry: return ledger;
    case T::Photo: return photo;
    case T::CashEntry: return cash;
    case T::Invoice: return invoice;
    case T::Item: return item;
    case T::StockMove: return move;
    case T::Staff: return staff;
    case T::Attendance: return attendance;
    case T::Salary: return salary;
    }
    return business;
}

// A null, the text "null" and the empty text stand for no value.
bool isAbsent(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return true;
    return value.isString() && (value.toString().isEmpty() || value.toString() == QLatin1String("null"));
}

} // namespace

std::optional<qint64> MergeSupport::serverIdOf(const QJsonValue &value)
{
    if (!value.isString() && !value.isDouble())
        return std::nullopt;
    const std::optional<QString> text = TextForm::ofJson(value);
    // The largest 64-bit id, 9223372036854775807, has 19 digits, so anything longer cannot fit. A
    // 19-digit text may still overflow, which `ok` catches below.
    if (!text || text->isEmpty() || text->size() > 19)
        return std::nullopt;
    // toLongLong() alone would accept a sign or surrounding spaces, as in "+5" or " 5"; only the
    // plain digits 0 to 9 pass here.
    for (const QChar c : *text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 id = text->toLongLong(&ok);
    // Zero is refused as well as an overflow, so a caller holding a value knows it is at least 1.
    if (!ok || id <= 0)
        return std::nullopt;
    return id;
}

// The checks run from the record's general shape to the table's own keys and stop at the first
// failure, so only one reason is given. The reason names keys and not values, since it ends up in
// the log. A caller takes an empty answer as admission.
QString MergeSupport::refusal(Table table, const QJsonValue &value)
{
    if (!value.isObject())
        return QStringLiteral("not an object");
    const QJsonObject record = value.toObject();
    if (record.isEmpty())
        return QStringLiteral("empty");
    for (auto it = record.begin(); it != record.end(); ++it) {
        const QJsonValue field = it.value();
        // Each field is checked, including keys the table does not use. The key is cut to 40
        // characters because it comes from the record and goes into the reason.
        if (field.isObject() || field.isArray())
            return it.key().left(40) + QStringLiteral(" is an object or a list");
        if (field.isString() && field.toString().size() > kLongestText)
            return it.key().left(40) + QStringLiteral(" is too long");
        if (it.key().size() > kLongestText)
            return QStringLiteral("a key is too long");
    }
    const GateRule &rule = gateRule(table);
    for (const QLatin1String key : rule.required) {
        // An empty text or "null" fails here as an absent key does, so a party whose name is "" is
        // refused.
        if (isAbsent(record.value(key)))
            return QStringLiteral("lacks ") + key;
    }
    for (const QLatin1String key : rule.ids) {
        const QJsonValue id = record.value(key);
        // A missing id passes the gate; only one that is present and malformed, such as "12a" or
        // 0, is refused.
        if (!isAbsent(id) && !serverIdOf(id))
            return key + QStringLiteral(" is not an id");
    }
    for (const QLatin1String key : rule.amounts) {
        const QJsonValue amount = record.value(key);
        // Unlike isAbsent(), this lets the text "null" through to the digit test: the books that
        // clean amounts accept it there, the other tables refuse it.
        if (amount.isNull() || amount.isUndefined())
            continue;
        std::optional<QString> text = TextForm::ofJson(amount);
        // A boolean is refused even if it has a text form, so that true or false is not taken for
        // an amount.
        if (amount.isBool() || !text)
            return key + QStringLiteral(" is not a finite decimal");
        // An empty text is an amount not given: each road reads it its own way.
        if (text->isEmpty())
            continue;
        const bool digits =
            std::any_of(text->cbegin(), text->cend(), [](QChar c) { return TextForm::digitOf(c) >= 0; });
        // To the books that clean, a text without digits cleans to nothing:
        // the change roads still take such a record's delete state, and
        // refuse what it would store (SQLHelper's cash and bill merges).
        if (rule.cleansAmounts && !digits)
            continue;
        if (!digits)
            return key + QStringLiteral(" holds no digit");
        if (rule.cleansAmounts) {
            // From here on `text` is the stated amount, so the decimal check below judges that
            // number and not the raw text.
            text = TextForm::statedAmount(*text);
            if (!text)
                return key + QStringLiteral(" would be cleaned into another number");
        }
        if (!LedgerRows::decimal(*text))
            return key + QStringLiteral(" is not a finite decimal");
    }
    return {};
}

void MergeSupport::logRefusal(const char *what, const QJsonValue &record, const QString &reason)
{
    // A record that is not an object turns into an empty one here, so its id is logged as
    // unreadable.
    const std::optional<qint64> id = serverIdOf(record.toObject().value(QLatin1String("id")));
    qCWarning(lcDb).noquote() << what << "record refused, id"
                              << (id ? QString::number(*id) : QStringLiteral("unreadable")) + u':'
                              << reason;
}

QJsonArray MergeSupport::admitted(Table table, const QJsonArray &records, const char *what)
{
    QJsonArray kept;
    for (const QJsonValue &record : records) {
        // An empty reason means admitted. The kept records stay in page order, but their indexes
        // shift once one is refused, so they no longer match those of `records`.
        const QString reason = refusal(table, record);
        if (reason.isEmpty())
            kept.append(record);
        else
            logRefusal(what, record, reason);
    }
    return kept;
}

QString MergeSupport::currencySymbol(const QString &currency)
{
    if (currency.isEmpty() || currency == QLatin1String("null"))
        return QStringLiteral("₨");
    return ParentClass::currencySymbolFor(currency);
}

const MergeSupport::DeviceRule &MergeSupport::photoDevices(PhotoOwner owner)
{
    // `Any` gets the general photo rule, so a stock-move photo follows its own rule only when the
    // caller names StockMove.
    return owner == PhotoOwner::StockMove ? kStockPhotoDevices : kPhotoDevices;
}
// ---- end of businesses, parties, ledger entries, photos ----

// ---- cash entries, invoices, items, stock moves, staff ----
bool MergeSupport::isOwnLiveRecord(const Record &record, const Context &context)
{
    // isOwnRecord() also matches on the change feed, so the road test is what lets the feed's own
    // records go on to keepsLocalEdit().
    return context.road == Road::ChangeEvent && isOwnRecord(record, context);
}

bool MergeSupport::keepsLocalEdit(const Record &record, const Context &context,
                                  const QVariantMap &storedRow)
{
    // All conditions must hold: another device's record is applied even over a row waiting for
    // upload, and an own record is held back only while that row waits.
    return context.road == Road::ChangeFeed && !context.ownDeviceId.isEmpty()
           && record.text(QStringLiteral("device_id")) == context.ownDeviceId
           && waitsForUpload(storedRow);
}

bool MergeSupport::waitsForUpload(const QVariantMap &storedRow)
{
    const QVariant synced = storedRow.value(QStringLiteral("isSynced"));
    // The null test is needed because toInt() gives 0 for a null value, which would make a row
    // with a NULL or absent isSynced look as if it waited.
    return !synced.isNull() && synced.toInt() == 0;
}

bool MergeSupport::sameText(const QString &incoming, const QString &stored, Road road)
{
    // Only BookDownload compares by value; the other two downloads compare the exact texts, as the
    // change roads do.
    return road == Road::BookDownload ? sameValue(incoming, stored) : incoming == stored;
}

QString MergeSupport::batchTime()
{
    // The locale is fixed so that the stored text does not vary with the system's language
    // settings. The time is the device's local time: 5 March 2024, 14:07:09 gives "03-05-2024
    // 14:07:09".
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(QDateTime::currentDateTime(), QStringLiteral("MM-dd-yyyy HH:mm:ss"));
}
// ---- end of cash entries, invoices, items, stock moves, staff ----

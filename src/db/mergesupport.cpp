// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "mergesupport.h"

#include "sqlexec.h"
#include "sqlhelper.h"

#include <parentclass.h>
#include <textform.h>

#include <QDateTime>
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
    return value.isEmpty() ? missing : value;
}

bool MergeSupport::Record::flag(const QString &key) const
{
    return text(key) == QLatin1String("1");
}

QString MergeSupport::Record::loginText(const QString &key, const QString &missing,
                                        const QString &ifNull) const
{
    const QString value = !has(key) ? missing : isNull(key) ? ifNull : text(key);
    // A null QString binds as SQL NULL.
    return value.isNull() ? QStringLiteral("") : value;
}

bool MergeSupport::Record::holdsTexts(std::initializer_list<const char *> keys) const
{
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
    if (!isChangeRoad(context.road) && context.parent.id >= 0)
        return context.parent;
    const QString serverId = record.text(QStringLiteral("business_id"));
    if (serverId.isEmpty())
        return {};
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
    return skipsOwnDevice(context.road) && !context.ownDeviceId.isEmpty()
           && record.text(QStringLiteral("device_id")) == context.ownDeviceId;
}

QJsonArray MergeSupport::withoutOwnRecords(const QJsonArray &records, const Context &context)
{
    if (!skipsOwnDevice(context.road) || context.ownDeviceId.isEmpty())
        return records;
    QJsonArray others;
    for (const QJsonValue &value : records) {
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
    const double a = incoming.toDouble(&incomingIsNumber);
    const double b = stored.toDouble(&storedIsNumber);
    return incomingIsNumber && storedIsNumber && a == b;
}

QString MergeSupport::reRoot(const QString &ref, const QString &businessPath)
{
    if (ref.isEmpty() || businessPath.isEmpty() || ref.startsWith(businessPath))
        return ref;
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
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : fallback;
}

// ---- businesses, parties, ledger entries, photos ----
// Ledger entries without a device id still come through the feed; parties
// are skipped without one on both roads, and this device's own too.
const MergeSupport::DeviceRule MergeSupport::kBusinessDevices{false, true, false, true};
const MergeSupport::DeviceRule MergeSupport::kPartyDevices{true, true, true, true};
const MergeSupport::DeviceRule MergeSupport::kLedgerDevices{false, true, false, false};
const MergeSupport::DeviceRule MergeSupport::kPhotoDevices{false, true, false, true};
const MergeSupport::DeviceRule MergeSupport::kStockPhotoDevices{false, false, true, true};

bool MergeSupport::skipsByDevice(const Record &record, const Context &context, const DeviceRule &rule)
{
    const QString deviceKey = QStringLiteral("device_id");
    const QString device = record.text(deviceKey);
    const bool own = !context.ownDeviceId.isEmpty() && device == context.ownDeviceId;
    const bool unsignedRecord = record.has(deviceKey) ? device.isEmpty() : rule.absentIsUnsigned;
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

QString MergeSupport::currencySymbol(const QString &currency)
{
    if (currency.isEmpty() || currency == QLatin1String("null"))
        return QStringLiteral("₨");
    return ParentClass::currencySymbolFor(currency);
}

const MergeSupport::DeviceRule &MergeSupport::photoDevices(PhotoOwner owner)
{
    return owner == PhotoOwner::StockMove ? kStockPhotoDevices : kPhotoDevices;
}
// ---- end of businesses, parties, ledger entries, photos ----

// ---- cash entries, invoices, items, stock moves, staff ----
bool MergeSupport::isOwnLiveRecord(const Record &record, const Context &context)
{
    return context.road == Road::ChangeEvent && isOwnRecord(record, context);
}

bool MergeSupport::keepsLocalEdit(const Record &record, const Context &context,
                                  const QVariantMap &storedRow)
{
    return context.road == Road::ChangeFeed && !context.ownDeviceId.isEmpty()
           && record.text(QStringLiteral("device_id")) == context.ownDeviceId
           && waitsForUpload(storedRow);
}

bool MergeSupport::waitsForUpload(const QVariantMap &storedRow)
{
    const QVariant synced = storedRow.value(QStringLiteral("isSynced"));
    return !synced.isNull() && synced.toInt() == 0;
}

bool MergeSupport::sameText(const QString &incoming, const QString &stored, Road road)
{
    return road == Road::BookDownload ? sameValue(incoming, stored) : incoming == stored;
}

QString MergeSupport::batchTime()
{
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(QDateTime::currentDateTime(), QStringLiteral("MM-dd-yyyy HH:mm:ss"));
}
// ---- end of cash entries, invoices, items, stock moves, staff ----

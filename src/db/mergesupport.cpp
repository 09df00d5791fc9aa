// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "mergesupport.h"

#include "sqlexec.h"

#include <textform.h>

#include <QJsonValue>
#include <QMetaType>
#include <QSqlQuery>
#include <QVariant>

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
    QString result;
    switch (value.type()) {
    case QJsonValue::String:
        result = value.toString();
        break;
    case QJsonValue::Double: {
        // toVariant keeps a whole number as a 64-bit integer: a double would
        // round the last digits of an 18-digit offline id.
        const QVariant number = value.toVariant();
        result = number.metaType().id() == QMetaType::Double ? TextForm::ofReal(number.toDouble())
                                                             : QString::number(value.toInteger());
        break;
    }
    case QJsonValue::Bool:
        result = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case QJsonValue::Object:
    case QJsonValue::Array:
        m_broken = true;
        return missing;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return missing;
    }
    return result == QLatin1String("null") ? missing : result;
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

QString MergeSupport::Record::pathKey() const
{
    const QString key = text(QStringLiteral("fb_key"));
    return key.isEmpty() ? text(QStringLiteral("offline_id")) : key;
}

bool MergeSupport::skipsOwnDevice(Road road)
{
    // The downloads run on tables the login emptied: this device's own records
    // are not local any more and must be stored like any other.
    return road == Road::ChangeEvent || road == Road::ChangeFeed;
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
    return row.value(column).isNull() ? QString() : SqlExec::text(row, column);
}

QString MergeSupport::stored(const QSqlQuery &query, const QString &column)
{
    return query.value(column).isNull() ? QString() : SqlExec::text(query, column);
}

qint64 MergeSupport::wholeNumber(const QString &text, qint64 fallback)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : fallback;
}

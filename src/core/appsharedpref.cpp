// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "appsharedpref.h"

#include "deviceinfo.h"
#include "keyvaluestore.h"

#include <QMetaType>

// Stores typed preferences in the one KeyValueStore instance and reads them back through QVariant.
// A getter accepts a value just under the exact type its saver passed in: a key saved as text
// reads 0 as a number and false as a truth value, with no conversion.
bool AppSharedPref::saveInfo(const QString &key, const QString &value)
{
    return KeyValueStore::instance().setValue(key, value, false);
}

QString AppSharedPref::getInfo(const QString &key)
{
    const QVariant v = KeyValueStore::instance().value(key);
    return v.metaType().id() == QMetaType::QString ? v.toString() : QString();
}

bool AppSharedPref::savebollInfo(const QString &key, bool value)
{
    return KeyValueStore::instance().setValue(key, value, true);
}

bool AppSharedPref::getboll(const QString &key)
{
    const QVariant v = KeyValueStore::instance().value(key);
    return v.metaType().id() == QMetaType::Bool && v.toBool();
}

void AppSharedPref::saveIntInfo(const QString &key, qint64 value)
{
    KeyValueStore::instance().setValue(key, QVariant::fromValue(value), false);
}

qint64 AppSharedPref::getintInfo(const QString &key)
{
    // A qint64 is LongLong to QMetaType, so a number that comes back as a plain int or a double
    // fails the test and reads 0.
    const QVariant v = KeyValueStore::instance().value(key);
    return v.metaType().id() == QMetaType::LongLong ? v.toLongLong() : 0;
}

void AppSharedPref::clear()
{
    KeyValueStore::instance().clear();
}

QString AppSharedPref::getId()
{
    QString id = DeviceInfo::deviceId();
    id.remove(QLatin1Char('{')).remove(QLatin1Char('}')).remove(QLatin1Char('-'));
    return id;
}

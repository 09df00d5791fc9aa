// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "testenv.h"

#include <keyvaluestore.h>

#include <QDir>

TestEnv::TestEnv()
    : m_dir(std::make_unique<QTemporaryDir>())
{
    apply();
}

void TestEnv::renew()
{
    KeyValueStore::resetInstance();
    m_dir = std::make_unique<QTemporaryDir>();
    apply();
}

void TestEnv::apply()
{
    // First: the store writes its values back when it goes, and must write
    // them into the folders it came from, not the fresh ones.
    KeyValueStore::resetInstance();
    const QString root = m_dir->path();
    for (const char *sub : {"home", "config", "data", "cache"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    qputenv("HOME", (root + "/home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (root + "/cache").toUtf8());
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "protectedstorage.h"
#include "corelog.h"

#include "apputil.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace {
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

ProtectedStorage::ProtectedStorage(const QString &filePath)
    : m_path(filePath)
{
    load();
}

void ProtectedStorage::load()
{
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink())
        return;
    if (!info.isFile()) {
        // Something else in the file's place (a folder): no write can reach
        // it either, so a secret of the plain file stays there; it is left as
        // it is, and each start says the sign-in is broken.
        m_unreadable = true;
        m_keptAs = m_path;
        qCWarning(lcCore) << "protected store: not a file";
        return;
    }
    QFile file(m_path);
    const bool opened = file.open(QIODevice::ReadOnly);
    const QJsonDocument doc = opened ? QJsonDocument::fromJson(file.readAll()) : QJsonDocument();
    file.close();
    const QJsonObject object = doc.object();
    const bool allTexts = std::all_of(object.begin(), object.end(),
                                      [](const QJsonValue &v) { return v.isString(); });
    if (!doc.isObject() || !allTexts) {
        // Read as empty it would look like a signed-out store: keep it for the
        // user and let the start say the sign-in is broken.
        m_unreadable = true;
        m_keptAs = AppUtil::keepAside(m_path);
        qCWarning(lcCore) << "protected store unreadable, kept aside";
        return;
    }
    for (auto it = object.begin(); it != object.end(); ++it)
        m_values.insert(it.key(), it.value().toString());
    // Tighten a file whose mode was loosened by hand.
    if (QFileInfo(m_path).permissions() != QFileDevice::Permissions(kOwnerOnly)
        && !QFile::setPermissions(m_path, kOwnerOnly))
        qCWarning(lcCore) << "protected store: could not restrict file mode";
}

bool ProtectedStorage::contains(const QString &key) const
{
    return m_values.contains(key);
}

QString ProtectedStorage::read(const QString &key) const
{
    return m_values.value(key);
}

// A value that did not reach the file is not held either: what contains()
// says is what the file says.
bool ProtectedStorage::write(const QString &key, const QString &value)
{
    const std::optional<QString> before =
        m_values.contains(key) ? std::optional<QString>(m_values.value(key)) : std::nullopt;
    m_values.insert(key, value);
    if (save())
        return true;
    if (before)
        m_values.insert(key, *before);
    else
        m_values.remove(key);
    return false;
}

bool ProtectedStorage::remove(const QString &key)
{
    if (!m_values.remove(key))
        return true;
    return save();
}

bool ProtectedStorage::clear()
{
    m_values.clear();
    if (!QFile::exists(m_path))
        return true;
    return save();
}

bool ProtectedStorage::save()
{
    QJsonObject object;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        object.insert(it.key(), it.value());
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcCore) << "protected store not writable";
        return false;
    }
    // The temporary file takes the mode before any secret is written into it.
    file.setPermissions(kOwnerOnly);
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        qCWarning(lcCore) << "protected store not written";
        return false;
    }
    return true;
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QHash>
#include <QString>

// Protected storage for secret values of the signed-in user: a separate file
// readable only by its owner (mode 0600 in a 0700 folder), written atomically.
// Values never reach a log.
class ProtectedStorage
{
public:
    explicit ProtectedStorage(const QString &filePath);

    bool contains(const QString &key) const;
    QString read(const QString &key) const;
    bool write(const QString &key, const QString &value);
    bool remove(const QString &key);
    bool clear();

    QString filePath() const { return m_path; }

    // The file was there but could not be read (not readable, not a JSON
    // object of texts): it was moved aside to unreadableKeptAs() ("" when it
    // could not be) and the store started empty. Something not a file in its
    // place is left there (unreadableKeptAs() is the store's own path).
    bool wasUnreadable() const { return m_unreadable; }
    QString unreadableKeptAs() const { return m_keptAs; }

private:
    void load();
    bool save();

    QString m_path;
    QHash<QString, QString> m_values;
    bool m_unreadable = false;
    QString m_keptAs;
};

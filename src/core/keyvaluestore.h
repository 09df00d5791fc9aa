// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class ProtectedStorage;

// The platform key-value store: one flat map of case-sensitive keys to a text,
// a truth value or a whole number, kept in memory and persisted as a JSON file
// written atomically. The secret keys live in ProtectedStorage instead.
class KeyValueStore : public QObject
{
    Q_OBJECT

public:
    static KeyValueStore &instance();
    // Drops the in-memory copy (after pending writes reach the disk); the next
    // instance() loads again. For tests that point the folders elsewhere.
    static void resetInstance();

    static bool isSecretKey(const QString &key);
    static QString folder();

    // An invalid QVariant when the key is missing; else a QString, bool or qint64.
    QVariant value(const QString &key) const;
    // Updates the memory copy at once; `waitForDisk` writes before returning.
    // Returns false when a write that was waited for failed.
    bool setValue(const QString &key, const QVariant &value, bool waitForDisk);

    // Empties the store and the protected store. The host settings stay: they say
    // where the service is, not who is signed in.
    void clear();
    // Writes pending changes now; false when a write failed.
    bool flush();

    QString filePath() const;

    // A store file that was there but could not be read is a failed read,
    // not a new install: it is moved aside (keptAs, "" when it could not be)
    // and the store starts empty. The start tells the user, once.
    struct ReadFailure
    {
        bool preferences = false;
        bool protectedStore = false;
        QString preferencesKeptAs;
        QString protectedKeptAs;
        bool any() const { return preferences || protectedStore; }
    };
    ReadFailure readFailure() const;
    void forgetReadFailure();

private:
    KeyValueStore();
    ~KeyValueStore() override;

    void load();
    void scheduleWrite();
    bool writePlain();
    QVariant takeLegacySecret(const QString &key);

    QHash<QString, QVariant> m_values;
    ProtectedStorage *m_protected = nullptr;
    bool m_dirty = false;
    bool m_writeScheduled = false;
    bool m_unreadable = false;
    bool m_failureTold = false;
    QString m_keptAs;
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "keyvaluestore.h"
#include "corelog.h"

#include "apputil.h"
#include "hostsettings.h"
#include "pinhash.h"
#include "protectedstorage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Keeps the application's preferences in one hash that is filled from a JSON file at construction
// and rewritten whole whenever it changes. Values under the secret keys take another path: they go
// straight to ProtectedStorage, and a copy found in the plain hash is moved there on first read.
// Ordinary changes only mark the hash dirty and are written by a zero-delay timer, by flush() or
// on destruction. One lazily created instance owns both stores, and nothing here locks, so calls
// must not overlap across threads.
KeyValueStore *s_instance = nullptr;

const QStringList &secretKeys()
{
    static const QStringList keys{QStringLiteral("LoginToken"), QStringLiteral("idToken"),
                                  QStringLiteral("refreshToken"), QStringLiteral("atToken"),
                                  QStringLiteral("pin"), QStringLiteral("auth_token")};
    return keys;
}

bool isKind(const QVariant &v)
{
    const auto type = v.metaType().id();
    return type == QMetaType::QString || type == QMetaType::Bool || type == QMetaType::LongLong;
}

// Widens the other integer types to qint64, the one integer type isKind() accepts and load()
// produces. An int 5 thus reads back with the same type before and after a restart, while a double
// such as 1.5 passes through unchanged and is then rejected.
QVariant normalised(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULongLong:
        return QVariant::fromValue<qint64>(v.toLongLong());
    default:
        return v;
    }
}

// A PIN in digits never reaches protected storage as digits.
QString protectedForm(const QString &key, const QString &value)
{
    // The isHash() test keeps an already hashed PIN from being hashed twice. An empty PIN stays
    // empty because setValue() takes empty text as a removal.
    if (key == QLatin1String("pin") && !value.isEmpty() && !PinHash::isHash(value))
        return PinHash::hash(value);
    return value;
}

} // namespace

KeyValueStore &KeyValueStore::instance()
{
    if (!s_instance)
        s_instance = new KeyValueStore();
    return *s_instance;
}

void KeyValueStore::resetInstance()
{
    // The destructor flushes, so pending changes are written here. References obtained earlier
    // from instance() dangle afterwards.
    delete s_instance;
    s_instance = nullptr;
}

bool KeyValueStore::isSecretKey(const QString &key)
{
    return secretKeys().contains(key);
}

// Asked anew on each call rather than cached, so a flush writes to the location in force at that
// moment, even if load() read from another.
QString KeyValueStore::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Tolvarane");
}

KeyValueStore::KeyValueStore()
{
    QDir().mkpath(folder());
    // Only the owner may list or enter the folder that holds both stores.
    QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                        | QFileDevice::ExeOwner);
    m_protected = new ProtectedStorage(folder() + QStringLiteral("/protected.json"));
    load();
    // A zero-delay write still queued when the event loop ends would not fire, and the instance is
    // deleted only by resetInstance(), so quitting needs its own flush.
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { flush(); });
}

KeyValueStore::~KeyValueStore()
{
    flush();
    delete m_protected;
}

QString KeyValueStore::filePath() const
{
    return folder() + QStringLiteral("/preferences.json");
}

void KeyValueStore::load()
{
    const QFileInfo info(filePath());
    // exists() follows links and is false for a dangling one. The second test sends that case on
    // to the failure branch instead of treating it as a new install.
    if (!info.exists() && !info.isSymLink())
        return; // a new install
    QFile file(filePath());
    QJsonParseError error{};
    const bool opened = info.isFile() && file.open(QIODevice::ReadOnly);
    const QJsonDocument doc = opened ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
    file.close();
    // A file that would not open, broken JSON, an empty file and a top-level array all end here,
    // since none yields an object.
    if (!doc.isObject()) {
        // Before anything writes the file again: what it held stays for the user.
        m_unreadable = true;
        // Something not a file in its place (a folder) blocks every write as
        // well: it stays, and each start says so.
        m_keptAs = info.isFile() ? AppUtil::keepAside(filePath()) : filePath();
        qCWarning(lcCore) << "preference file unreadable, kept aside; starting empty:"
                          << (opened ? error.errorString() : QStringLiteral("not readable"));
        return;
    }
    const QJsonObject object = doc.object();
    // Nulls, arrays and nested objects match no branch and are skipped, so the next write of the
    // file drops them.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue v = it.value();
        if (v.isString())
            m_values.insert(it.key(), v.toString());
        else if (v.isBool())
            m_values.insert(it.key(), v.toBool());
        else if (v.isDouble())
            m_values.insert(it.key(), QVariant::fromValue<qint64>(v.toInteger()));
    }
}

KeyValueStore::ReadFailure KeyValueStore::readFailure() const
{
    // The default result has both flags false, so any() is false once the failure has been told.
    if (m_failureTold)
        return {};
    return {m_unreadable, m_protected->wasUnreadable(), m_keptAs, m_protected->unreadableKeptAs()};
}

void KeyValueStore::forgetReadFailure()
{
    m_failureTold = true;
}

QVariant KeyValueStore::value(const QString &key) const
{
    if (isSecretKey(key)) {
        // Protected storage wins over a plain copy. Only when it lacks the key is the legacy path
        // tried, which changes m_values and may write to disk, hence the const_cast in a const
        // read.
        if (m_protected->contains(key))
            return m_protected->read(key);
        return const_cast<KeyValueStore *>(this)->takeLegacySecret(key);
    }
    return m_values.value(key);
}

// A secret written into the plain file by an earlier installation moves into
// protected storage the first time it is read. It leaves the plain file only
// once protected storage holds it: a failed write keeps it where it was, so
// the PIN and the tokens still read, and the move is tried on the next read.
QVariant KeyValueStore::takeLegacySecret(const QString &key)
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend())
        return {};
    const QString stored = protectedForm(key, it.value().toString());
    // Either way the caller gets the protected form, so a legacy PIN in digits reads as its hash
    // even when the move failed.
    if (!m_protected->write(key, stored)) {
        qCWarning(lcCore) << "could not move a secret into protected storage; it stays until it can";
        return stored;
    }
    m_values.remove(key);
    // Called directly because removing the key does not set m_dirty, and flush() would return
    // without writing.
    writePlain();
    return stored;
}

bool KeyValueStore::setValue(const QString &key, const QVariant &raw, bool waitForDisk)
{
    const QVariant value = normalised(raw);
    if (!isKind(value)) {
        qCWarning(lcCore) << "preference" << key << "ignored: not a text, truth value or whole number";
        return false;
    }
    // Secrets are written at once whatever waitForDisk says, and the result is that of protected
    // storage. Setting "pin" to "1234" stores its hash; setting it to "" removes the entry.
    if (isSecretKey(key)) {
        // Secrets never go to the plain file; drop a legacy copy there.
        if (m_values.remove(key))
            writePlain();
        const QString text = protectedForm(key, value.toString());
        return text.isEmpty() ? m_protected->remove(key) : m_protected->write(key, text);
    }
    m_values.insert(key, value);
    m_dirty = true;
    if (waitForDisk)
        return flush();
    scheduleWrite();
    return true;
}

void KeyValueStore::clear()
{
    for (auto it = m_values.begin(); it != m_values.end();) {
        // Host keys are stepped over; for the rest, erase() returns the next valid iterator, so
        // the loop must not advance again.
        if (HostSettings::isHostKey(it.key()))
            ++it;
        else
            it = m_values.erase(it);
    }
    m_protected->clear();
    m_dirty = true;
    flush();
}

void KeyValueStore::scheduleWrite()
{
    // Several setValue() calls in one turn of the event loop share a single write.
    if (m_writeScheduled)
        return;
    // Without an application object there is no event loop to count on for the timer, so the write
    // happens now.
    if (!QCoreApplication::instance()) {
        flush();
        return;
    }
    m_writeScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the flush, so a later change can schedule again even if this write fails.
        m_writeScheduled = false;
        flush();
    });
}

bool KeyValueStore::flush()
{
    if (!m_dirty)
        return true;
    return writePlain();
}

bool KeyValueStore::writePlain()
{
    QJsonObject object;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        const QVariant &v = it.value();
        switch (v.metaType().id()) {
        case QMetaType::Bool:
            object.insert(it.key(), v.toBool());
            break;
        case QMetaType::LongLong:
            object.insert(it.key(), v.toLongLong());
            break;
        // Only text is left here, since load() and setValue() admit no other types.
        default:
            object.insert(it.key(), v.toString());
        }
    }
    QDir().mkpath(folder());
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcCore) << "preference file not writable:" << file.errorString();
        return false;
    }
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    // commit() replaces the old file only if every earlier write succeeded, which is why the
    // result of write() is not checked. On failure the previous file stays and m_dirty is left as
    // it was, so a pending change is retried by the next flush.
    if (!file.commit()) {
        qCWarning(lcCore) << "preference file not written:" << file.errorString();
        return false;
    }
    m_dirty = false;
    return true;
}

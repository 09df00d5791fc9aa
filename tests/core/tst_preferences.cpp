// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <appsharedpref.h>
#include <deviceinfo.h>
#include <hostsettings.h>
#include <keyvaluestore.h>
#include <pinhash.h>
#include <preferencesstore.h>
#include <testenv.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtTest>

// Exercises saved preferences through AppSharedPref and PreferencesStore, then looks at the files
// beneath to see where each value ended up. Ordinary values belong in preferences.json, while
// tokens and the PIN belong in protected.json. KeyValueStore is one shared instance holding state
// in memory, so the tests call resetInstance() to stand for a new run that must read from disk.
// Tests of older data write the plain file first and then let the first read do the moving or
// hashing.
class tst_Preferences : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so every secret key is tried
    // in a renewed environment.
    void init() { m_env.renew(); }

    void missingValuesByKind();
    void kindsAreKeptAcrossRuns();
    void readAfterSaveSeesTheNewValue();
    void aKeyReadWithAnotherKindIsMissing();
    void keysAreCaseSensitive();
    void secretsNeverReachThePlainFile_data();
    void secretsNeverReachThePlainFile();
    void protectedFileIsOwnerOnly();
    void legacySecretMovesOnFirstRead();
    void legacyPinInDigitsIsHashed();
    void legacySecretStaysUntilProtectedStorageTakesIt();
    void pinHashVerifies();
    void clearEmptiesEverythingButHosts();
    void tokenStoreRoundTrip();
    void tokenStoreWithoutRecord();
    void tokenStoreRejectsAMalformedRecord();
    void unreadableFileStartsEmpty();
    void deviceIdSurvivesClear();

private:
    // Flushes first, because saves reach the disk later than the call. A file that is absent or
    // does not parse comes back as an empty object.
    static QJsonObject plainFile()
    {
        KeyValueStore::instance().flush();
        QFile file(KeyValueStore::instance().filePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    static QString protectedPath() { return KeyValueStore::folder() + "/protected.json"; }
    // Reads the raw bytes, so a test can search for a secret wherever it might stand. A file that
    // cannot be opened gives empty bytes.
    static QByteArray protectedBytes()
    {
        QFile file(protectedPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Plants a file as an earlier run would have left it. The instance is dropped first, so that
    // the next access loads this content instead of answering from memory. The return type must be
    // void, since QVERIFY returns without a value on failure.
    static void writePlainFile(const QJsonObject &object)
    {
        KeyValueStore::resetInstance();
        QDir().mkpath(KeyValueStore::folder());
        QSaveFile file(KeyValueStore::folder() + "/preferences.json");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(object).toJson());
        QVERIFY(file.commit());
    }

    TestEnv m_env;
};

void tst_Preferences::missingValuesByKind()
{
    // A missing key is not an error: text comes back empty, a flag false and a number 0. The last
    // check covers a key kept in the protected store.
    QCOMPARE(AppSharedPref::getInfo("phone"), QString());
    QCOMPARE(AppSharedPref::getboll("isMigrated"), false);
    QCOMPARE(AppSharedPref::getintInfo("syncTime"), qint64(0));
    QCOMPARE(AppSharedPref::getInfo("LoginToken"), QString());
}

void tst_Preferences::kindsAreKeptAcrossRuns()
{
    AppSharedPref::saveInfo("phone", "923001234567");
    QVERIFY(AppSharedPref::savebollInfo("isMigrated", true));
    // Too large for 32 bits, yet below 2^53 (about 9.007e15), so a JSON number held as a double
    // still carries every digit.
    AppSharedPref::saveIntInfo("syncTime", 1734000000123456LL);
    AppSharedPref::saveIntInfo("userId", -7);
    KeyValueStore::resetInstance(); // a new run reads the file

    QCOMPARE(AppSharedPref::getInfo("phone"), QString("923001234567"));
    QCOMPARE(AppSharedPref::getboll("isMigrated"), true);
    QCOMPARE(AppSharedPref::getintInfo("syncTime"), 1734000000123456LL);
    QCOMPARE(AppSharedPref::getintInfo("userId"), qint64(-7));
    const QJsonObject file = plainFile();
    // The JSON type on disk matters, because it is what tells a flag from the text "true" after a
    // restart.
    QVERIFY(file.value("isMigrated").isBool());
    QVERIFY(file.value("phone").isString());
}

void tst_Preferences::readAfterSaveSeesTheNewValue()
{
    AppSharedPref::saveInfo("username", "First");
    AppSharedPref::saveInfo("username", "Second");
    // No event loop runs between the saves and this read, so the latest value must be available at
    // once.
    QCOMPARE(AppSharedPref::getInfo("username"), QString("Second"));
    // The disk write happens later, on the event loop.
    QTRY_COMPARE(plainFile().value("username").toString(), QString("Second"));
}

void tst_Preferences::aKeyReadWithAnotherKindIsMissing()
{
    // The text "true" must not be converted: read as a flag it counts as missing and gives false,
    // and read as a number it gives 0.
    AppSharedPref::saveInfo("sync", "true");
    QCOMPARE(AppSharedPref::getboll("sync"), false);
    QCOMPARE(AppSharedPref::getintInfo("sync"), qint64(0));
}

void tst_Preferences::keysAreCaseSensitive()
{
    AppSharedPref::saveInfo("Phone", "x");
    QCOMPARE(AppSharedPref::getInfo("phone"), QString());
    QCOMPARE(AppSharedPref::getInfo("Phone"), QString("x"));
}

void tst_Preferences::secretsNeverReachThePlainFile_data()
{
    QTest::addColumn<QString>("key");
    // The key doubles as the row name, so a failure names the secret that leaked.
    for (const char *key : {"LoginToken", "idToken", "refreshToken", "atToken", "auth_token", "pin"})
        QTest::newRow(key) << QString::fromLatin1(key);
}

void tst_Preferences::secretsNeverReachThePlainFile()
{
    QFETCH(QString, key);
    // Four digits, so the same value also serves as a PIN. The phone number saved beside it does
    // not contain this sequence, so a match in the plain file can only come from the secret.
    const QString secret = "4821";
    AppSharedPref::saveInfo(key, secret);
    AppSharedPref::saveInfo("phone", "923001234567");
    KeyValueStore::instance().flush();

    QFile plain(KeyValueStore::instance().filePath());
    QVERIFY(plain.open(QIODevice::ReadOnly));
    const QByteArray bytes = plain.readAll();
    // Not even the name of the key may show in the plain file.
    QVERIFY(!bytes.contains(key.toUtf8()));
    QVERIFY(!bytes.contains(secret.toUtf8()));
    // The PIN is the one secret that does not read back as it was saved. It returns as a hash, so
    // it is checked with verify() instead of compared.
    if (key == "pin") {
        QVERIFY(!protectedBytes().contains(secret.toUtf8())); // hashed, not digits
        QVERIFY(PinHash::verify(secret, AppSharedPref::getInfo("pin")));
    } else {
        QCOMPARE(AppSharedPref::getInfo(key), secret);
    }
    // With the memory gone, the secret has to come back from disk.
    KeyValueStore::resetInstance();
    QVERIFY(!AppSharedPref::getInfo(key).isEmpty());
}

void tst_Preferences::protectedFileIsOwnerOnly()
{
    AppSharedPref::saveInfo("LoginToken", "abc");
    const auto permissions = QFileInfo(protectedPath()).permissions();
    QVERIFY(permissions.testFlag(QFileDevice::ReadOwner));
    // Only group and other bits are masked. Qt's separate "User" flags describe the current user
    // and would say nothing about outsiders.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(permissions & others, QFileDevice::Permissions());
}

void tst_Preferences::legacySecretMovesOnFirstRead()
{
    // Puts a token where older data kept it, beside an ordinary value. Reading the token must take
    // it out of the plain file and into the protected one, and the phone number must stay
    // readable.
    writePlainFile({{"LoginToken", "old-token"}, {"phone", "923001234567"}});
    QCOMPARE(AppSharedPref::getInfo("LoginToken"), QString("old-token"));
    QVERIFY(!plainFile().contains("LoginToken"));
    QVERIFY(protectedBytes().contains("old-token"));
    QCOMPARE(AppSharedPref::getInfo("phone"), QString("923001234567"));
}

void tst_Preferences::legacyPinInDigitsIsHashed()
{
    writePlainFile({{"pin", "1357"}});
    // This read does the conversion: the digits come back as a hash, which goes to the protected
    // store while the plain entry disappears.
    const QString stored = AppSharedPref::getInfo("pin");
    QVERIFY(PinHash::isHash(stored));
    QVERIFY(PinHash::verify("1357", stored));
    QVERIFY(!PinHash::verify("1358", stored));
    QVERIFY(!protectedBytes().contains("1357"));
    QVERIFY(!plainFile().contains("pin"));
}

// A protected store that cannot be written (here a folder in the file's
// place) leaves the secret in the plain file and readable; once the store can
// be written, the next run moves it.
void tst_Preferences::legacySecretStaysUntilProtectedStorageTakesIt()
{
    writePlainFile({{"pin", "1357"}, {"LoginToken", "old-token"}});
    // A folder at this path cannot be opened as a file, which makes the write to the protected
    // store fail.
    QVERIFY(QDir().mkpath(protectedPath()));
    // The expectation has to be set before the read that warns, and each one covers a single
    // message. Qt Test also fails the test if the message never comes, so both reads must report
    // their failed move.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not move a secret"));
    QVERIFY(PinHash::verify("1357", AppSharedPref::getInfo("pin")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not move a secret"));
    QCOMPARE(AppSharedPref::getInfo("LoginToken"), QString("old-token"));
    QVERIFY(plainFile().contains("pin"));
    QVERIFY(plainFile().contains("LoginToken"));

    // Dropping the instance begins the next run. The folder is removed before anything is read
    // again, so this time the move can succeed.
    KeyValueStore::resetInstance();
    QVERIFY(QDir(protectedPath()).removeRecursively());
    QVERIFY(PinHash::verify("1357", AppSharedPref::getInfo("pin")));
    QCOMPARE(AppSharedPref::getInfo("LoginToken"), QString("old-token"));
    QVERIFY(!plainFile().contains("pin"));
    QVERIFY(!plainFile().contains("LoginToken"));
    QVERIFY(protectedBytes().contains("old-token"));
}

void tst_Preferences::pinHashVerifies()
{
    const QString a = PinHash::hash("0000");
    const QString b = PinHash::hash("0000");
    QVERIFY(a != b); // salted
    QVERIFY(PinHash::verify("0000", a));
    QVERIFY(PinHash::verify("0000", b));
    QVERIFY(!PinHash::verify("0001", a));
    // An empty entry must not open a lock that has a PIN, and two lines below, an empty stored
    // text must not accept one.
    QVERIFY(!PinHash::verify("", a));
    QVERIFY(PinHash::verify("2468", "2468")); // digits left by an older install
    QVERIFY(!PinHash::verify("2468", ""));
    // The right tag is not enough: the count is no number and one field is absent.
    QVERIFY(!PinHash::verify("2468", "pbkdf2-sha256$x$y"));
}

void tst_Preferences::clearEmptiesEverythingButHosts()
{
    AppSharedPref::saveInfo("phone", "923001234567");
    AppSharedPref::saveIntInfo("userId", 12);
    AppSharedPref::savebollInfo("isMigrated", true);
    AppSharedPref::saveInfo("LoginToken", "t");
    AppSharedPref::saveInfo("auth_token", "{}");
    // The host setting is saved through the same call as the other values, so its survival comes
    // from clear() leaving it out.
    AppSharedPref::saveInfo(HostSettings::kRestV2, "http://127.0.0.1:1/v2");
    AppSharedPref::clear();

    QCOMPARE(AppSharedPref::getInfo("phone"), QString());
    QCOMPARE(AppSharedPref::getintInfo("userId"), qint64(0));
    QCOMPARE(AppSharedPref::getboll("isMigrated"), false);
    QCOMPARE(AppSharedPref::getInfo("LoginToken"), QString());
    QCOMPARE(AppSharedPref::getInfo("auth_token"), QString());
    QCOMPARE(HostSettings::restV2(), QString("http://127.0.0.1:1/v2"));
    // Repeats the reads in a new run, since emptying only the memory would bring the old values
    // back from disk.
    KeyValueStore::resetInstance();
    QCOMPARE(AppSharedPref::getInfo("phone"), QString());
    QCOMPARE(AppSharedPref::getInfo("LoginToken"), QString());
}

void tst_Preferences::tokenStoreRoundTrip()
{
    auto store = PreferencesStore::create();
    QVERIFY(store);
    store->setToken("uid-1", "id-1", "refresh-1", 3600);
    // Copied now, to compare with what the reloaded store reports. The saved form must keep the
    // expiry exactly.
    const QDateTime expiry = store->token()->expiry;

    KeyValueStore::resetInstance();
    auto again = PreferencesStore::create();
    QVERIFY(again && again->token());
    QCOMPARE(again->token()->userId, QString("uid-1"));
    QCOMPARE(again->token()->idToken, QString("id-1"));
    QCOMPARE(again->token()->refreshToken, QString("refresh-1"));
    QCOMPARE(again->token()->expiry, expiry);
    // The lifetime is given in seconds from now. Two seconds of slack allow for the time the test
    // itself takes, so 3598 to 3602 pass.
    QVERIFY(qAbs(QDateTime::currentDateTime().secsTo(expiry) - 3600) <= 2);

    again->clear();
    QVERIFY(!PreferencesStore::create()->token());
}

void tst_Preferences::tokenStoreWithoutRecord()
{
    // Having no record is a normal state: the store is created and merely has no token. A record
    // that cannot be used gives no store at all.
    auto store = PreferencesStore::create();
    QVERIFY(store);
    QVERIFY(!store->token());
}

void tst_Preferences::tokenStoreRejectsAMalformedRecord()
{
    // Valid JSON, but with the other fields left out. It must be refused with an error text rather
    // than loaded in part.
    AppSharedPref::saveInfo("auth_token", R"({"idToken":"x"})");
    QString error;
    QVERIFY(!PreferencesStore::create(&error));
    QVERIFY(!error.isEmpty());
    AppSharedPref::saveInfo("auth_token", "not json");
    // The error argument is optional, and a refusal works the same without it.
    QVERIFY(!PreferencesStore::create());
}

void tst_Preferences::unreadableFileStartsEmpty()
{
    // The instance must be gone before the broken file is written, so that the first read below is
    // what meets it.
    KeyValueStore::resetInstance();
    QDir().mkpath(KeyValueStore::folder());
    QFile file(KeyValueStore::folder() + "/preferences.json");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{ broken");
    file.close();
    QCOMPARE(AppSharedPref::getInfo("phone"), QString());
    // A failed read, not a new install: the file is kept aside as it was.
    const KeyValueStore::ReadFailure failure = KeyValueStore::instance().readFailure();
    QVERIFY(failure.preferences);
    // The two files are reported separately, so trouble with one does not implicate the other.
    QVERIFY(!failure.protectedStore);
    QFile kept(failure.preferencesKeptAs);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("{ broken"));
    KeyValueStore::instance().forgetReadFailure();
    QVERIFY(!KeyValueStore::instance().readFailure().any());
    // After the failure the store must work again: a new value is written and a later run finds
    // it.
    AppSharedPref::saveInfo("phone", "1");
    KeyValueStore::resetInstance();
    QCOMPARE(AppSharedPref::getInfo("phone"), QString("1"));
}

void tst_Preferences::deviceIdSurvivesClear()
{
    // The first call has to yield an id even though nothing was saved before. The same id must
    // return after both a clear and a restart.
    const QString id = AppSharedPref::getId();
    QVERIFY(!id.isEmpty());
    QVERIFY(!id.contains('-') && !id.contains('{') && !id.contains('}'));
    AppSharedPref::clear();
    KeyValueStore::resetInstance();
    QCOMPARE(AppSharedPref::getId(), id);
}

// Supplies a QCoreApplication without a GUI; its event loop is what QTRY_COMPARE turns while it
// waits.
QTEST_GUILESS_MAIN(tst_Preferences)
#include "tst_preferences.moc"

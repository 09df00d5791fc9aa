// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The files around the app damaged between two starts: the preference file,
// the protected store, the database. Each start that finds one keeps the file
// aside, says so on the login screen and never takes the damage for a new
// install or an empty shop; an entry never uploaded survives the next sign-in
// in the copy the sign-in keeps. A disk that fills during a sign-in says so.
#include <scenarioapp.h>

#include <keyvaluestore.h>

#include <helperfunctions.h>
#include <owntexts.h>
#include <sqlhelper.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QScopeGuard>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

const QString kCustomer = QStringLiteral("Bilal");
const QString kNotes = QStringLiteral("rice on credit");

enum class Damage { Empty, Truncated, Random, BadJson, NotAnObject, Directory, MissingColumn, PagesOverwritten, TablePagesOverwritten };

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Whatever is at the path goes (a file or a folder left by a row before).
void removePath(const QString &path)
{
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

QByteArray randomBytes(int size)
{
    QRandomGenerator generator(4711);
    QByteArray bytes(size, '\0');
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// What is at a path: the bytes' hash of a file, "folder" for a folder.
QByteArray fingerprint(const QString &path)
{
    if (QFileInfo(path).isDir())
        return QByteArrayLiteral("folder");
    return QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256).toHex();
}

// The names in `folder` matching `pattern` that `before` did not have.
QStringList newEntries(const QString &folder, const QString &pattern, const QStringList &before)
{
    QStringList found;
    for (const QString &name : QDir(folder).entryList({pattern}, QDir::AllEntries | QDir::NoDotAndDotDot))
        if (!before.contains(name))
            found.append(QDir(folder).filePath(name));
    return found;
}

// One value from a database file of the test's own, read only.
QVariant valueIn(const QString &path, const QString &sql)
{
    const QString name = QStringLiteral("kept-") + QUuid::createUuid().toString(QUuid::Id128);
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                value = query.value(0);
            else
                qWarning().noquote() << "kept file:" << query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

// The notice text for a key, with the kept file named where it has a place.
QString noticeFor(const QString &key, const QString &kept)
{
    QString text = OwnTexts::text(key);
    return text.contains(QLatin1String("%1")) ? text.arg(QDir::toNativeSeparators(kept)) : text;
}

} // namespace

class tst_ScenarioDamagedFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void damagedStoreFile_data();
    void damagedStoreFile();
    void damagedDatabase_data();
    void damagedDatabase();
    void damagedPreferencesThenSignInAgain();
    void noCopyNoWipe();
    void diskFullAtSignIn();

private:
    QString configFolder() const { return KeyValueStore::folder(); }
    QString preferencesPath() const { return configFolder() + QStringLiteral("/preferences.json"); }
    QString protectedPath() const { return configFolder() + QStringLiteral("/protected.json"); }
    QString databaseFolder() const { return QFileInfo(m_app.databasePath()).absolutePath(); }
    // The damage done to the file at `path`; false when it could not be done.
    bool damage(const QString &path, Damage how, const QByteArray &good);
    // After a restart that signs out: the login screen, with its notice.
    bool atLoginScreen();
    QString notice() const { return m_app.text(QStringLiteral("fileNotice")); }
    int partyEntries() const
    {
        return m_app.sqlValue(QStringLiteral("SELECT count(*) FROM Transactions WHERE notes = ?"), {kNotes}).toInt();
    }

    ScenarioApp m_app;
    QByteArray m_goodPreferences;
    QByteArray m_goodProtected;
    QByteArray m_goodDatabase;
};

// One morning's work: signed in, a party and an entry made while the link
// was down, so the entry exists on this desktop alone. The files of that
// state are what every row starts from.
void tst_ScenarioDamagedFiles::initTestCase()
{
    QVERIFY(m_app.start());
    QVERIFY(m_app.seed(ScenarioApp::freshAccount()));
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));

    // The service takes none of the morning's rows.
    for (const char *table : {"business", "clients", "transactions"})
        QVERIFY(m_app.standIn().behaveUpload({{"path", table}, {"code", 500}, {"times", 1000}}));
    QVERIFY(m_app.click("addCustomer"));
    QVERIFY(m_app.waitForWidget("AddPartyPane"));
    QVERIFY(m_app.click("kindCustomer"));
    QVERIFY(m_app.type("addPartyName", kCustomer));
    QVERIFY(m_app.click("addPartyContinue"));
    QVERIFY(m_app.waitFor([&] { return m_app.rows("partyList").contains(kCustomer); }));
    QVERIFY(m_app.clickRow("partyList", int(m_app.rows("partyList").indexOf(kCustomer))));
    QVERIFY(m_app.waitFor([&] { return m_app.text("ledgerTitle") == kCustomer; }));
    QVERIFY(m_app.click("Redbutton"));
    QVERIFY(m_app.waitForWidget("entryFormPane"));
    QVERIFY(m_app.type("amountField", "500"));
    QVERIFY(m_app.type("notesField", kNotes));
    QVERIFY(m_app.click("entrySave"));
    QVERIFY(m_app.waitFor([&] { return partyEntries() == 1; }));
    QVERIFY(m_app.advance(1100));
    QCOMPARE(m_app.sqlValue("SELECT ifnull(isSynced, 0) FROM Transactions WHERE notes = ?", {kNotes}).toInt(), 0);

    m_app.quit();
    QVERIFY(m_app.standIn().reset());
    QVERIFY(m_app.seed(ScenarioApp::freshAccount()));
    m_goodPreferences = readAll(preferencesPath());
    m_goodProtected = readAll(protectedPath());
    m_goodDatabase = readAll(m_app.databasePath());
    QVERIFY(m_goodPreferences.contains("923001234567"));
    QVERIFY(m_goodProtected.contains("LoginToken"));
    QVERIFY(!m_goodDatabase.isEmpty());
}

// Every row starts signed in, from the morning's files.
void tst_ScenarioDamagedFiles::init()
{
    m_app.quit();
    for (const QString &path : {preferencesPath(), protectedPath(), m_app.databasePath()})
        removePath(path);
    for (const char *journal : {"-journal", "-wal", "-shm"})
        QFile::remove(m_app.databasePath() + QLatin1String(journal));
    QVERIFY(writeAll(preferencesPath(), m_goodPreferences));
    QVERIFY(writeAll(protectedPath(), m_goodProtected));
    QFile::setPermissions(protectedPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY(writeAll(m_app.databasePath(), m_goodDatabase));
}

bool tst_ScenarioDamagedFiles::damage(const QString &path, Damage how, const QByteArray &good)
{
    switch (how) {
    case Damage::Empty:
        return writeAll(path, {});
    case Damage::Truncated: {
        // A database cut at a page boundary: only its header tells.
        const qsizetype half = path.endsWith(QLatin1String(".db")) ? (good.size() / 2) / 4096 * 4096
                                                                   : good.size() / 2;
        return writeAll(path, good.left(half));
    }
    case Damage::Random:
        return writeAll(path, randomBytes(64 * 1024));
    case Damage::BadJson:
        return writeAll(path, QByteArray(good).replace(',', ",,"));
    case Damage::NotAnObject:
        return writeAll(path, "[\"phone\", \"923001234567\"]");
    case Damage::Directory:
        QFile::remove(path);
        return QDir().mkpath(path + QStringLiteral("/inside"));
    case Damage::MissingColumn: {
        const QString name = QStringLiteral("damager");
        bool done = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            done = db.open() && QSqlQuery(db).exec(QStringLiteral("ALTER TABLE Transactions DROP COLUMN notes"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return done;
    }
    case Damage::TablePagesOverwritten: {
        // The schema reads; the ledger entries' pages (table and indexes) do not.
        const QString name = QStringLiteral("damager");
        QList<qint64> roots;
        qint64 pageSize = 0;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            if (db.open()) {
                QSqlQuery query(db);
                query.exec(QStringLiteral("PRAGMA page_size"));
                pageSize = query.next() ? query.value(0).toLongLong() : 0;
                query.exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE tbl_name = 'Transactions'"));
                while (query.next())
                    roots.append(query.value(0).toLongLong());
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        QByteArray bytes = readAll(path);
        for (const qint64 root : roots)
            if (root > 1 && pageSize > 0)
                bytes.replace((root - 1) * pageSize, pageSize, QByteArray(pageSize, char(0xA5)));
        return !roots.isEmpty() && writeAll(path, bytes);
    }
    case Damage::PagesOverwritten:
        // The header and the first page stay; every other page is noise.
        return writeAll(path, good.left(4096) + QByteArray(good.size() - 4096, char(0xA5)));
    }
    return false;
}

bool tst_ScenarioDamagedFiles::atLoginScreen()
{
    // As restart() does: the stand-in's addresses, which a lost preference
    // file no longer holds.
    m_app.standIn().pointPreferencesAtMe();
    // A damage met only by the home's first read starts over at the splash,
    // so the first routing may not be the last.
    m_app.launch();
    for (int moved = 0; moved < 6000 && m_app.topScreen() != QLatin1String("QrClass"); moved += 100)
        m_app.advance(100);
    return m_app.topScreen() == QLatin1String("QrClass")
           && m_app.waitFor([this] { return m_app.find("fileNotice") && m_app.find("fileNotice")->isVisible(); });
}

void tst_ScenarioDamagedFiles::damagedStoreFile_data()
{
    QTest::addColumn<bool>("protectedStore");
    QTest::addColumn<int>("how");
    const std::pair<const char *, Damage> damages[] = {
        {"empty", Damage::Empty},         {"truncated", Damage::Truncated},
        {"random bytes", Damage::Random}, {"bad JSON", Damage::BadJson},
        {"not an object", Damage::NotAnObject}, {"a folder in its place", Damage::Directory}};
    for (const bool protectedStore : {false, true})
        for (const auto &[name, how] : damages)
            QTest::addRow("%s, %s", protectedStore ? "protected store" : "preferences", name)
                << protectedStore << int(how);
}

// The preference file or the protected store does not read: kept aside, the
// user told and signed out, and the other store and the books untouched.
void tst_ScenarioDamagedFiles::damagedStoreFile()
{
    QFETCH(bool, protectedStore);
    QFETCH(int, how);
    const QString path = protectedStore ? protectedPath() : preferencesPath();
    QVERIFY(damage(path, Damage(how), protectedStore ? m_goodProtected : m_goodPreferences));
    const QByteArray damaged = fingerprint(path);
    const QByteArray otherBefore = readAll(protectedStore ? preferencesPath() : protectedPath());
    const QString pattern = protectedStore ? QStringLiteral("protected-kept-*") : QStringLiteral("preferences-kept-*");
    const QStringList before = QDir(configFolder()).entryList({pattern}, QDir::AllEntries | QDir::NoDotAndDotDot);

    QVERIFY2(atLoginScreen(), qPrintable(m_app.lastError() + " / top: " + m_app.topScreen()));
    QStringList kept = newEntries(configFolder(), pattern, before);
    if (Damage(how) == Damage::Directory) {
        // Not a file: no secret can be written there either, so it stays put.
        QVERIFY(kept.isEmpty());
        kept = QStringList{path};
    }
    QCOMPARE(kept.size(), 1);
    QCOMPARE(fingerprint(kept.first()), damaged);
    QVERIFY2(notice().contains(noticeFor(protectedStore ? "file_signin_broken" : "file_prefs_unreadable",
                                         kept.first())),
             qPrintable(notice()));
    // The books are as they were, the unsynced entry with them.
    QCOMPARE(partyEntries(), 1);
    if (protectedStore) {
        // Signed out on purpose: the plain preferences no longer name a user.
        QVERIFY(!readAll(preferencesPath()).contains("923001234567"));
    } else {
        // Never the start-up clear of a new install: the tokens stay.
        QCOMPARE(readAll(protectedPath()), otherBefore);
    }
}

void tst_ScenarioDamagedFiles::damagedDatabase_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("empty") << int(Damage::Empty);
    QTest::newRow("truncated at a page") << int(Damage::Truncated);
    QTest::newRow("random bytes") << int(Damage::Random);
    QTest::newRow("Transactions without notes") << int(Damage::MissingColumn);
    QTest::newRow("pages overwritten") << int(Damage::PagesOverwritten);
    QTest::newRow("ledger pages overwritten, met by the home's read") << int(Damage::TablePagesOverwritten);
}

// A database that does not read is kept aside untouched, the user is told
// and signs in again into a new file: never an empty shop.
void tst_ScenarioDamagedFiles::damagedDatabase()
{
    QFETCH(int, how);
    QVERIFY(damage(m_app.databasePath(), Damage(how), m_goodDatabase));
    const QByteArray damaged = fingerprint(m_app.databasePath());
    const QStringList before = QDir(databaseFolder()).entryList({QStringLiteral("myDb-kept-*")}, QDir::Files);

    QVERIFY2(atLoginScreen(), qPrintable(m_app.lastError() + " / top: " + m_app.topScreen()));
    const QStringList kept = newEntries(databaseFolder(), QStringLiteral("myDb-kept-*.db"), before);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(fingerprint(kept.first()), damaged);
    QVERIFY2(notice().contains(noticeFor("file_db_unreadable", kept.first())), qPrintable(notice()));
    QVERIFY(!readAll(preferencesPath()).contains("923001234567"));

    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    QCOMPARE(m_app.sqlValue("SELECT name FROM Business").toString(), ScenarioApp::kBusinessName);
    // The damaged file is as it was found.
    QCOMPARE(fingerprint(kept.first()), damaged);
}

// The road of a user whose preference file was cut short: the message, a
// second sign-in, and the entry never uploaded kept in a copy made before
// the sign-in emptied the tables.
void tst_ScenarioDamagedFiles::damagedPreferencesThenSignInAgain()
{
    QVERIFY(damage(preferencesPath(), Damage::Truncated, m_goodPreferences));
    const QStringList before = QDir(databaseFolder()).entryList({QStringLiteral("myDb-kept-*")}, QDir::Files);
    const QStringList keptBefore = QDir(configFolder()).entryList({QStringLiteral("preferences-kept-*")});
    QVERIFY2(atLoginScreen(), qPrintable(m_app.lastError()));
    const QStringList kept = newEntries(configFolder(), QStringLiteral("preferences-kept-*"), keptBefore);
    QCOMPARE(kept.size(), 1);
    QVERIFY2(notice().contains(noticeFor("file_prefs_unreadable", kept.first())), qPrintable(notice()));
    QCOMPARE(partyEntries(), 1);

    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    const QStringList copies = newEntries(databaseFolder(), QStringLiteral("myDb-kept-*.db"), before);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(valueIn(copies.first(),
                     QStringLiteral("SELECT count(*) FROM Transactions WHERE ifnull(isSynced, 0) = 0 "
                                    "AND notes = '%1'").arg(kNotes))
                 .toInt(),
             1);
    QCOMPARE(valueIn(copies.first(), QStringLiteral("SELECT name FROM Clients WHERE name = '%1'").arg(kCustomer))
                 .toString(),
             kCustomer);
    // The new sign-in's books are the account's, downloaded afresh.
    QCOMPARE(m_app.sqlValue("SELECT name FROM Business").toString(), ScenarioApp::kBusinessName);
}

// No room for the copy of the rows never uploaded: the sign-in stops before
// its wipe and says so; with room again it keeps the copy and goes through.
void tst_ScenarioDamagedFiles::noCopyNoWipe()
{
    QVERIFY(damage(preferencesPath(), Damage::Truncated, m_goodPreferences));
    QVERIFY2(atLoginScreen(), qPrintable(m_app.lastError()));
    const QStringList before = QDir(databaseFolder()).entryList({QStringLiteral("myDb-kept-*")}, QDir::Files);

    rlimit room{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &room) == 0);
    signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
    const auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &room);
        signal(SIGXFSZ, SIG_DFL);
    });
    rlimit small = room;
    small.rlim_cur = 16 * 1024; // the preference file fits, a copy of the books does not
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    QVERIFY(m_app.click("qrModeLink"));
    QVERIFY(m_app.waitForWidget("passwordPane"));
    QVERIFY(m_app.type("mobileField", ScenarioApp::kMobile));
    QVERIFY(m_app.type("codeField", ScenarioApp::kPassword));
    QVERIFY(m_app.click("signInButton"));
    QVERIFY2(m_app.waitFor([this] {
                 return notice().contains(OwnTexts::text("disk_full"))
                        || notice().contains(OwnTexts::text("file_unsynced_not_kept"));
             }),
             qPrintable(notice()));
    QVERIFY(setrlimit(RLIMIT_FSIZE, &room) == 0);
    QCOMPARE(m_app.topScreen(), QStringLiteral("QrClass"));
    QCOMPARE(partyEntries(), 1); // nothing wiped
    QVERIFY(newEntries(databaseFolder(), QStringLiteral("myDb-kept-*"), before).isEmpty());

    QVERIFY(m_app.click("passwordModeLink"));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    const QStringList copies = newEntries(databaseFolder(), QStringLiteral("myDb-kept-*.db"), before);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(valueIn(copies.first(), QStringLiteral("SELECT count(*) FROM Transactions WHERE notes = '%1'")
                                         .arg(kNotes))
                 .toInt(),
             1);
}

// A disk that fills while the sign-in stores the account: the login screen
// says so in words, and a sign-in with room goes through.
void tst_ScenarioDamagedFiles::diskFullAtSignIn()
{
    m_app.quit();
    QVERIFY(m_app.start());
    QJsonObject shop = ScenarioApp::businessRecord(ScenarioApp::kBusinessId, ScenarioApp::kBusinessName);
    shop.insert("address", QString(20000, u'x')); // more than the file's free pages hold
    QVERIFY(m_app.seed(ScenarioApp::freshAccount({shop})));
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QSqlQuery pages(SQLHelper::db());
    QVERIFY(pages.exec("PRAGMA page_count") && pages.next());
    const int full = pages.value(0).toInt();
    QVERIFY(QSqlQuery(SQLHelper::db()).exec(QStringLiteral("PRAGMA max_page_count = %1").arg(full)));

    // The password road up to "Sign in"; no home window follows.
    QVERIFY(m_app.click("qrModeLink"));
    QVERIFY(m_app.waitForWidget("passwordPane"));
    QVERIFY(m_app.type("mobileField", ScenarioApp::kMobile));
    QVERIFY(m_app.type("codeField", ScenarioApp::kPassword));
    QVERIFY(m_app.click("signInButton"));
    QVERIFY2(m_app.waitFor([this] { return notice().contains(OwnTexts::text("disk_full")); }),
             qPrintable(notice()));
    QCOMPARE(m_app.topScreen(), QStringLiteral("QrClass"));

    QVERIFY(QSqlQuery(SQLHelper::db()).exec(QStringLiteral("PRAGMA max_page_count = 1073741823")));
    QVERIFY(m_app.click("passwordModeLink"));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    QCOMPARE(m_app.sqlValue("SELECT name FROM Business").toString(), ScenarioApp::kBusinessName);
}

QTEST_MAIN(tst_ScenarioDamagedFiles)
#include "tst_scenario_damagedfiles.moc"

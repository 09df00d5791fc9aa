// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <ledgerrows.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <QtTest>

#include <functional>

namespace {

// Checks how parties and banks are stored, edited, deleted and looked up, and which icon a bank
// name gets. Both kinds share the Clients table, so the helpers below insert either one and
// column() reads any stored field back as text. Each test starts from a renewed database and
// passes the times in itself, so a change time can be compared exactly. Several tests first put a
// row into a known state with direct SQL, then call SQLHelper and look at the columns it changed.
const QString kCreated = QStringLiteral("2024-01-01 09:00:00");
// Differs from kCreated, so updated_at shows whether a call moved the change time.
const QString kLater = QStringLiteral("2024-03-05 10:30:00");
const QString kBiz = QStringLiteral("1");

QString column(const QString &id, const QString &name)
{
    const auto rows = SQLHelper::getClientData(id);
    return rows.isEmpty() ? QStringLiteral("<none>") : SqlExec::text(rows.first(), name);
}

// The offline id is also the end of the record path. Two parties added with the same one share a
// path, which lookUpsByRecordPath() makes use of.
QString addParty(const QString &name, qint64 type = 0, const QString &offline = QStringLiteral("p1"))
{
    return QString::number(SQLHelper::insertClient(kBiz, type, name,
                                                   QStringLiteral("biz/Clients/") + offline,
                                                   kCreated, QStringLiteral("92-3001234567"),
                                                   offline));
}

// The call takes no type. The row gets type 2, with the account number in phone and the holder's
// name in notification.
QString addBank(const QString &name, const QString &account, const QString &offline)
{
    return QString::number(SQLHelper::insertBank(kBiz, name, QStringLiteral("biz/Clients/") + offline,
                                                 kCreated, account, QStringLiteral("Ali Khan"),
                                                 offline));
}

} // namespace

using ClientEdit = std::function<int(const QString &, const QString &)>;
using ClientLookUp = std::function<QString(const QString &)>;
// QFETCH needs these function types known to Qt's meta-type system. The macro has to stand at
// global scope, so the aliases are outside the unnamed namespace.
Q_DECLARE_METATYPE(ClientEdit)
Q_DECLARE_METATYPE(ClientLookUp)

class tst_Parties : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void insertClientAndBank();
    void profileEditsKeepTheChangeTime_data();
    void profileEditsKeepTheChangeTime();
    void collectionDateAndType();
    void deleteKeepsTheRow();
    void textLookUpsAnswerEmptyForNull_data();
    void textLookUpsAnswerEmptyForNull();
    void lookUpsByRecordPath();
    void bankExistsCountsLiveBanksOnly();
    void partyCounts();
    void bankIcons_data();
    void bankIcons();

private:
    // Shared by the tests and renewed in init(), so no party is carried from one to the next.
    TestEnv m_env;
};

// Runs before each test and each data row. The connection is closed first so that the next call
// opens the renewed database and not the old one.
void tst_Parties::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
}

void tst_Parties::cleanupTestCase()
{
    // Closes what the last test left open, as no further init() follows.
    SQLHelper::closeForTesting();
}

void tst_Parties::insertClientAndBank()
{
    const QString party = addParty(QStringLiteral("Ali"), 1);
    QCOMPARE(column(party, "business_id"), kBiz);
    QCOMPARE(column(party, "type"), QStringLiteral("1"));
    QCOMPARE(column(party, "name"), QStringLiteral("Ali"));
    QCOMPARE(column(party, "phone"), QStringLiteral("92-3001234567"));
    QCOMPARE(column(party, "fb_id"), QStringLiteral("biz/Clients/p1"));
    QCOMPARE(column(party, "offlineId"), QStringLiteral("p1"));
    // Collection date and server time start empty, and the change time starts equal to the
    // creation time.
    QCOMPARE(column(party, "paydate"), QString());
    QCOMPARE(column(party, "serverTime"), QString());
    QCOMPARE(column(party, "created_at"), kCreated);
    QCOMPARE(column(party, "updated_at"), kCreated);
    // A new party's flags are not set at all: they read "null", not "0".
    QCOMPARE(column(party, "isSynced"), QStringLiteral("null"));
    QCOMPARE(column(party, "isDeleted"), QStringLiteral("null"));

    const QString bank = addBank(QStringLiteral("Meezan Bank(MEZ)"), "0123456", "p2");
    QCOMPARE(column(bank, "type"), QStringLiteral("2"));
    QCOMPARE(column(bank, "phone"), QStringLiteral("0123456"));
    QCOMPARE(column(bank, "notification"), QStringLiteral("Ali Khan"));
    // The name changed here is the holder's in notification, not the bank's in name, so
    // getNotifyState() reads it back.
    QCOMPARE(SQLHelper::updateBankName(bank, QStringLiteral("Sana")), 1);
    QCOMPARE(SQLHelper::getNotifyState(bank), QStringLiteral("Sana"));
}

// Each row pairs an edit, called with id and value, with the column it has to write.
void tst_Parties::profileEditsKeepTheChangeTime_data()
{
    using Edit = ClientEdit;
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("column");
    QTest::newRow("name") << Edit(&SQLHelper::updateClientName) << "name";
    QTest::newRow("phone") << Edit(&SQLHelper::updateClientPhone) << "phone";
    QTest::newRow("phone2") << Edit(&SQLHelper::updateClientPhone2) << "phone2";
    QTest::newRow("cnic") << Edit(&SQLHelper::updateClientCnic) << "cnic";
    // The address is kept in the column status.
    QTest::newRow("address") << Edit(&SQLHelper::updateClientAddress) << "status";
    QTest::newRow("notification") << Edit(&SQLHelper::updateClientNotification) << "notification";
    // The result of updateClientImage() is not used; the fixed 1 only fits the shape of the other
    // edits, so this row rests on the column checks.
    QTest::newRow("photo") << Edit([](const QString &id, const QString &path) {
        SQLHelper::updateClientImage(id, path);
        return 1;
    }) << "local_path";
    // SavePayDate() takes the date first and the id second, so the wrapper swaps them.
    QTest::newRow("collection date") << Edit([](const QString &id, const QString &date) {
        return SQLHelper::SavePayDate(date, id);
    }) << "paydate";
}

void tst_Parties::profileEditsKeepTheChangeTime()
{
    using Edit = ClientEdit;
    QFETCH(Edit, edit);
    QFETCH(QString, column);
    const QString party = addParty(QStringLiteral("Ali"));
    // New flags read "null". Setting them to synced and unedited first makes the switch to 0 and 1
    // visible.
    SqlExec::change(QStringLiteral("UPDATE Clients SET isSynced = 1, isEdited = 0"), {});

    // The edits answer the number of rows changed, here the one party.
    QCOMPARE(edit(party, QStringLiteral("value")), 1);
    // The fetched variable column hides the helper of the same name, so the helper is called with
    // "::".
    QCOMPARE(::column(party, column), QStringLiteral("value"));
    QCOMPARE(::column(party, "isSynced"), QStringLiteral("0"));
    QCOMPARE(::column(party, "isEdited"), QStringLiteral("1"));
    // An edit marks the party as unsynced and edited but leaves its change time at kCreated.
    QCOMPARE(::column(party, "updated_at"), kCreated);
}

// Changing the type clears the collection date and moves the change time, which a plain profile
// edit does not do.
void tst_Parties::collectionDateAndType()
{
    const QString party = addParty(QStringLiteral("Ali"), 1);
    const qint64 entry = SQLHelper::insertTransaction(party, "10", "0", "", "2024-02-01 10:00:00",
                                                      "biz/Clients/p1/Transactions/t1", "",
                                                      kCreated, "t1");
    QCOMPARE(SQLHelper::SavePayDate(QStringLiteral("2024-04-01"), party), 1);
    QCOMPARE(SQLHelper::updateClientType(party, 0, kLater), 1);
    QCOMPARE(column(party, "type"), QStringLiteral("0"));
    QCOMPARE(column(party, "paydate"), QString());
    QCOMPARE(column(party, "updated_at"), kLater);
    // The party's entry is still there after the change of type.
    QCOMPARE(SqlExec::maps("SELECT customer_id FROM Transactions WHERE id = ?", {entry}).size(), 1);

    // The type change emptied the date, so it is saved again; otherwise the check for an empty
    // date below would prove nothing.
    SQLHelper::SavePayDate(QStringLiteral("2024-04-01"), party);
    // The time passed here goes to updated_at, while paydate is emptied.
    SQLHelper::updatePayDAte(party, QStringLiteral("2024-03-09 00:00:00"));
    QCOMPARE(column(party, "paydate"), QString());
    QCOMPARE(column(party, "updated_at"), QStringLiteral("2024-03-09 00:00:00"));
}

// Deleting only marks the row: the name can still be read by id, but the home list leaves the
// party out.
void tst_Parties::deleteKeepsTheRow()
{
    const QString party = addParty(QStringLiteral("Ali"));
    QCOMPARE(SQLHelper::deleteClient(party, kLater), 1);
    QCOMPARE(column(party, "isDeleted"), QStringLiteral("1"));
    QCOMPARE(column(party, "isSynced"), QStringLiteral("0"));
    // A delete sets isEdited to 0, where a profile edit sets it to 1. Both set isSynced to 0.
    QCOMPARE(column(party, "isEdited"), QStringLiteral("0"));
    QCOMPARE(SQLHelper::getClientName(party), QStringLiteral("Ali"));
    QVERIFY(SQLHelper::GetHomeData(kBiz).isEmpty());
    // An unknown id is no error; it changes 0 rows.
    QCOMPARE(SQLHelper::deleteClient(QStringLiteral("404"), kLater), 0);
}

void tst_Parties::textLookUpsAnswerEmptyForNull_data()
{
    using LookUp = ClientLookUp;
    QTest::addColumn<LookUp>("lookUp");
    QTest::addColumn<QString>("column");
    QTest::newRow("name") << LookUp(&SQLHelper::getClientName) << "name";
    QTest::newRow("phone") << LookUp(&SQLHelper::getClientPhone) << "phone";
    QTest::newRow("phone2") << LookUp(&SQLHelper::getClientPhone2) << "phone2";
    // The message settings are read from notification, the column in which a bank keeps its
    // holder's name.
    QTest::newRow("message settings") << LookUp(&SQLHelper::getNotifyState) << "notification";
}

// A NULL name or phone used to fail the read; it answers "" like a missing party.
void tst_Parties::textLookUpsAnswerEmptyForNull()
{
    using LookUp = ClientLookUp;
    QFETCH(LookUp, lookUp);
    QFETCH(QString, column);
    const QString party = addParty(QStringLiteral("Ali"));
    // A column name cannot be bound like a value, so it is put into the statement text. Reading
    // 'stored' first proves that the look-up uses this column, so the empty answer after NULL
    // means something.
    SqlExec::change(QStringLiteral("UPDATE Clients SET %1 = 'stored'").arg(column), {});
    QCOMPARE(lookUp(party), QStringLiteral("stored"));
    SqlExec::change(QStringLiteral("UPDATE Clients SET %1 = NULL").arg(column), {});
    QCOMPARE(lookUp(party), QString());
    QCOMPARE(lookUp(QStringLiteral("404")), QString());
}

void tst_Parties::lookUpsByRecordPath()
{
    const QString party = addParty(QStringLiteral("Ali"), 1, QStringLiteral("p1"));
    SqlExec::change(QStringLiteral("UPDATE Clients SET local_path = '/tmp/a.jpg'"), {});
    QCOMPARE(SQLHelper::getClientFbId(party), QStringLiteral("biz/Clients/p1"));
    QCOMPARE(SQLHelper::getClientFbId(QStringLiteral("404")), QString());
    const QList<QVariantMap> image = SQLHelper::getClientImagePath(party);
    QCOMPARE(image.size(), 1);
    // QVariantMap sorts its keys, so the expected names are in alphabetical order.
    QCOMPARE(image.first().keys(), (QStringList{"fb_id", "local_path", "storage_path"}));
    QCOMPARE(SqlExec::text(image.first(), "local_path"), QStringLiteral("/tmp/a.jpg"));

    const QString path = QStringLiteral("biz/Clients/p1");
    QCOMPARE(SQLHelper::getClientFromTrxFbId(path).size(), 1);
    QCOMPARE(SQLHelper::getClientNameFromTrxFbId(path), QStringLiteral("Ali"));
    // The path is compared as plain text. If '%' worked as a wildcard, this would find Ali.
    QCOMPARE(SQLHelper::getClientNameFromTrxFbId(QStringLiteral("biz/Clients/%")), QString());
    const QVariantMap ntp = SQLHelper::getClientNTPFromTrxFbId(path);
    QCOMPARE(ntp.keys(), (QStringList{"name", "phone", "type"}));
    QCOMPARE(SqlExec::text(ntp, "type"), QStringLiteral("1"));
    QVERIFY(SQLHelper::getClientNTPFromTrxFbId(QStringLiteral("nothing")).isEmpty());

    // Read together, each path gives what its own read gives: the oldest of
    // two parties on one path, a bank, none for a path of no party, across
    // more paths than one statement binds.
    addParty(QStringLiteral("Zed"), 1, QStringLiteral("p1"));
    addBank(QStringLiteral("Meezan"), QStringLiteral("0123"), QStringLiteral("b1"));
    QStringList paths;
    for (int i = 0; i < 600; ++i)
        paths << QStringLiteral("biz/Clients/none%1").arg(i);
    // The two known paths come after the 600 unknown ones, so a read that stopped after its first
    // statement would miss them.
    paths << path << QStringLiteral("biz/Clients/b1");
    const QHash<QString, QVariantMap> together = SQLHelper::getClientNTPsFromTrxFbIds(paths);
    // Of the 602 paths asked for, only the two with a party get a key.
    QCOMPARE(together.keys().size(), 2);
    // For an unknown path value() gives an empty map, which equals the empty answer of the single
    // read.
    for (const QString &each : std::as_const(paths))
        QCOMPARE(together.value(each), SQLHelper::getClientNTPFromTrxFbId(each));
    QCOMPARE(SqlExec::text(together.value(path), "name"), QStringLiteral("Ali"));

    // One entry's record path is another entry's link: both are found.
    const QString entryPath = path + QStringLiteral("/Transactions/t1");
    const qint64 named = SQLHelper::insertTransaction(party, "10", "0", "", kCreated, entryPath, "",
                                                      kCreated, "t1");
    // The entry's own path ends in t2, and its link is the path of the first entry.
    const qint64 linked = SQLHelper::insertTransaction(party, "0", "10", "", kCreated,
                                                       path + "/Transactions/t2", entryPath,
                                                       kCreated, "t2");
    // The linked entry is marked deleted and still has to be found.
    SQLHelper::deleteTransactionStatus(QString::number(linked), kLater);
    const QList<QVariantMap> rows = SQLHelper::getClientDataFromLocalPath(entryPath);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).value("id").toLongLong(), named);
    QCOMPARE(rows.at(1).value("id").toLongLong(), linked);
    QCOMPARE(SqlExec::text(rows.at(1), "clientId"), party);
    // clientFbId is the party's path, while fb_id is the path of the entry itself.
    QCOMPARE(SqlExec::text(rows.at(1), "clientFbId"), path);
    QCOMPARE(SqlExec::text(rows.at(1), "fb_id"), path + "/Transactions/t2");
    QCOMPARE(SqlExec::text(rows.at(1), "name"), QStringLiteral("Ali"));
}

// A bank is found by business, name and account number together, and a deleted one no longer
// counts.
void tst_Parties::bankExistsCountsLiveBanksOnly()
{
    const QString name = QStringLiteral("Meezan Bank(MEZ)");
    QCOMPARE(SQLHelper::isBankExists(kBiz, name, "0123"), false);
    QCOMPARE(SQLHelper::getBankId(kBiz, name, "0123"), QString());

    const QString first = addBank(name, "0123", "b1");
    QCOMPARE(SQLHelper::isBankExists(kBiz, name, "0123"), true);
    QCOMPARE(SQLHelper::getBankId(kBiz, name, "0123"), first);
    // One other digit in the account, or another business in the next check, is enough for no
    // match.
    QCOMPARE(SQLHelper::isBankExists(kBiz, name, "0124"), false);
    QCOMPARE(SQLHelper::isBankExists(QStringLiteral("2"), name, "0123"), false);

    // Banks are deleted through deleteClient(), since they are rows of the same table.
    SQLHelper::deleteClient(first, kLater);
    QCOMPARE(SQLHelper::isBankExists(kBiz, name, "0123"), false);
    const QString second = addBank(name, "0123", "b2");
    QVERIFY(second != first);
    // Two rows now match by name and account; the id has to be that of the live one.
    QCOMPARE(SQLHelper::getBankId(kBiz, name, "0123"), second);
}

// Three parties are stored, one of them deleted and one under business 0, and the count is 2.
void tst_Parties::partyCounts()
{
    QCOMPARE(SQLHelper::getCountOfClients(), 0);
    addParty(QStringLiteral("Ali"), 0, "p1");
    SQLHelper::deleteClient(addParty(QStringLiteral("Bano"), 1, "p2"), kLater);
    SQLHelper::insertClient(QStringLiteral("0"), 0, "Orphan", "x", kCreated, "", "p3");
    QCOMPARE(SQLHelper::getCountOfClients(), 2);
}

void tst_Parties::bankIcons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("asset");
    // This name also contains "MCB", so the longer match has to win over the plain mcb icon in the
    // next row.
    QTest::newRow("mcb arif habib, any case") << "MCB Arif Habib(MCBAH)" << "mcbarif.png";
    QTest::newRow("other mcb") << "MCB Bank Limited(MCB)" << "mcb.png";
    QTest::newRow("alfalah") << "Bank Alfalah(BAFL)" << "alfla.png";
    // The letters "js" inside "Ajsx" are enough for the icon.
    QTest::newRow("short word catches longer names") << "Ajsx Wallet" << "jsbank.png";
    QTest::newRow("habib metro by its code") << "Habib Metropolitan Bank(HMB)" << "habibmetro.png";
    // A name that matches nothing gets the default icon, and so does an empty one.
    QTest::newRow("unknown") << "Some Wallet" << "mobilinkmicro.png";
    QTest::newRow("empty") << "" << "mobilinkmicro.png";
}

void tst_Parties::bankIcons()
{
    QFETCH(QString, name);
    QFETCH(QString, asset);
    QCOMPARE(LedgerRows::bankIcon(name), QStringLiteral("assets/bank/") + asset);
}

// No GUI is needed, as bankIcon() is checked by its path text alone. The moc include below belongs
// to the Q_OBJECT class defined here.
QTEST_GUILESS_MAIN(tst_Parties)
#include "tst_parties.moc"

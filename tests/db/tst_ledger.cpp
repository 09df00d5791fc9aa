// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pagedreads.h"

#include <datepattern.h>
#include <ledgerrows.h>
#include <parentclass.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <textform.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QtTest>

#include <bit>

namespace {

// The starting time of businesses and parties. Changes are made with kLater, so a check on
// updated_at can tell whether a write touched the row.
const QString kCreated = QStringLiteral("2024-01-01 09:00:00");
const QString kLater = QStringLiteral("2024-03-05 10:30:00");

// The table name is joined into the statement because SQL placeholders can stand for values but
// not for names; the id is bound. A missing row gives an empty map.
QVariantMap rowOf(const QString &table, const QVariant &id)
{
    const auto rows = SqlExec::maps(QStringLiteral("SELECT * FROM ") + table
                                        + QStringLiteral(" WHERE id = ?"),
                                    {id});
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// Reads the row anew at each call, so a check placed after a write sees that write.
QString text(const QString &table, const QVariant &id, const QString &column)
{
    return SqlExec::text(rowOf(table, id), column);
}

// Returns the id as text, the form in which the other helpers and SQLHelper calls here take it.
// Only one argument varies, so a second business needs just another fbId.
QString addBusiness(const QString &fbId)
{
    return QString::number(SQLHelper::insertBusiness(1, QStringLiteral("Shop"), QString(), fbId,
                                                     kCreated, QStringLiteral("Pakistan Rupee-₨"),
                                                     fbId));
}

// Every party's path begins with biz/Clients/, even when it belongs to another business. Tests
// that keep businesses apart therefore depend on the business id and not on the path.
QString addParty(const QString &business, const QString &name, qint64 type = 0,
                 const QString &phone = QStringLiteral("92-3001234567"),
                 const QString &updatedAt = kCreated)
{
    // Not reset between tests, so offline ids and paths stay distinct for the whole run. Expected
    // values are read back with partyPath and not written out.
    static int counter = 0;
    const QString offline = QStringLiteral("p%1").arg(++counter);
    const QString fbId = QStringLiteral("biz/Clients/") + offline;
    const qint64 id = SQLHelper::insertClient(business, type, name, fbId, updatedAt, phone, offline);
    return QString::number(id);
}

// Entry paths and links are built on this path, which is how an entry of one party can name an
// entry of another.
QString partyPath(const QString &party)
{
    return SQLHelper::getClientFbId(party);
}

// The date also serves as the entry's time of change, so it shows up again as tUpdate in the party
// list. gave and got are passed as text, just as they are stored.
qint64 addEntry(const QString &party, const QString &gave, const QString &got,
                const QString &date, const QString &notes = {}, const QString &link = {},
                QString fbId = {})
{
    static int counter = 0;
    const QString offline = QStringLiteral("t%1").arg(++counter);
    // Without a path of its own the entry gets one below its party's. deletesByLink passes a path
    // so that the entry is the one another entry links to.
    if (fbId.isEmpty())
        fbId = partyPath(party) + QStringLiteral("/Transactions/") + offline;
    return SQLHelper::insertTransaction(party, gave, got, notes, date, fbId, link, date, offline);
}

// An entry as a merge or an older version could have stored it.
qint64 addRawEntry(const QString &party, const QVariant &gave, const QVariant &got,
                   const QString &date)
{
    // Bypasses insertTransaction so that NULL, empty or non-numeric amounts reach the table
    // unchanged. Columns not named here keep the table's defaults, and two raw entries with one
    // date share a path.
    return SqlExec::insert(QStringLiteral("INSERT INTO Transactions (customer_id, amount, subamount, "
                                          "date, fb_id, updated_at) VALUES (?, ?, ?, ?, ?, ?)"),
                           {party, gave, got, date, QStringLiteral("raw/") + date, date});
}

} // namespace

// Checks the ledger reads against each other and against hand-worked sums. Balances, the party
// list, the full ledger and its pages are separate ways to the same figures, so they must agree on
// which entries count: deleted and unreadable ones are left out, missing amounts are 0. Each test
// builds its own parties and entries in the business that init() creates.
class tst_Ledger : public QObject
{
    Q_OBJECT

private:
    // Kept out of the slots because Qt Test runs private slots as tests, and this is a helper that
    // returns the id of the party it fills.
    QString addPagedLedger();

private slots:
    void init();
    void cleanupTestCase();

    void balanceCache_data();
    void balanceCache();
    void balanceLeavesOutDeletedAndUnreadableEntries();
    void balanceTillEntry();
    void partyListTotals();
    void partyListSlicesMakeTheWholeList_data();
    void partyListSlicesMakeTheWholeList();
    void pickLists_data();
    void pickLists();
    void pickListLastActivity();
    void ledgerRunningTotals();
    void ledgerSkipsUnreadableEntry();
    void ledgerDateLabels_data();
    void ledgerDateLabels();
    void listLabelsAsDateFormat();
    void decimalsAsTheirText_data();
    void decimalsAsTheirText();
    void ledgerNotes_data();
    void ledgerNotes();
    void ledgerLinkedParties();
    void ledgerStockMovesAndPhotos();
    void ledgerPagesJoinToTheFullLedger_data();
    void ledgerNewestPagesAreTheFullLedgerReversed_data();
    void ledgerNewestPagesAreTheFullLedgerReversed();
    void ledgerPagesJoinToTheFullLedger();
    void entryWrites();
    void deletesByLink();
    void indexesOnNewAndOldFiles();

private:
    TestEnv m_env;
    // Id, as text, of the business made anew for each test.
    QString m_business;
};

// Runs before each test and each data row. The order matters: close the old database, renew the
// environment, then add the business, so that its row lands in the new database.
void tst_Ledger::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    // Session's members are static and outlive a test, so they are set again each time. The prefix
    // is part of the expected pick list texts, such as "Rs 100".
    Session::currencyPrefix = QStringLiteral("Rs ");
    m_business = addBusiness(QStringLiteral("biz"));
    Session::businessId = m_business;
}

void tst_Ledger::cleanupTestCase()
{
    SQLHelper::closeForTesting();
}

// balance is the sum of gave minus the sum of got. amount holds the cached text of a positive
// balance and subamount that of a negative one, without the sign; the other column is empty.
void tst_Ledger::balanceCache_data()
{
    QTest::addColumn<QStringList>("gave");
    QTest::addColumn<QStringList>("got");
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("subamount");
    QTest::addColumn<bool>("payDateKept");

    // 1500 + 250.5 + 0 given and 2000 received leave -249.5. The balance is negative, so the text
    // goes to subamount and the pay date is cleared.
    QTest::newRow("worked example: owes the party")
        << QStringList{"1500", "250.5", "0"} << QStringList{"0", "0", "2000"} << -249.5 << ""
        << "Rs.249.5" << false;
    // The number itself stays 1234.567; just the cached text is rounded, to 1234.57.
    QTest::newRow("rounded to two decimals")
        << QStringList{"1234.567"} << QStringList{"0"} << 1234.567 << "Rs.1234.57" << "" << true;
    // The side is chosen before rounding. 0.004 is above 0, so amount reads "Rs.0" instead of
    // being empty and the pay date is kept.
    QTest::newRow("tiny positive stays positive")
        << QStringList{"0.004"} << QStringList{"0"} << 0.004 << "Rs.0" << "" << true;
    QTest::newRow("tiny negative stays negative")
        << QStringList{"0"} << QStringList{"0.004"} << -0.004 << "" << "Rs.0" << false;
    // A balance of exactly 0 empties both columns and clears the pay date, as does having no
    // entries.
    QTest::newRow("settled") << QStringList{"500", "0"} << QStringList{"0", "500"} << 0.0 << "" << ""
                             << false;
    QTest::newRow("no entries") << QStringList{} << QStringList{} << 0.0 << "" << "" << false;
}

void tst_Ledger::balanceCache()
{
    QFETCH(QStringList, gave);
    QFETCH(QStringList, got);
    QFETCH(double, balance);
    QFETCH(QString, amount);
    QFETCH(QString, subamount);
    QFETCH(bool, payDateKept);

    const QString party = addParty(m_business, QStringLiteral("Ali"));
    // Set before the balance is written, so the test can see whether the update keeps or clears
    // it.
    QCOMPARE(SQLHelper::SavePayDate(QStringLiteral("2024-04-01"), party), 1);
    // Entry i gets day i + 1 of February. The day is written behind a fixed 0, which holds for up
    // to nine entries.
    for (qsizetype i = 0; i < gave.size(); ++i)
        addEntry(party, gave.at(i), got.at(i), QStringLiteral("2024-02-0%1 10:00:00").arg(i + 1));
    // Marks every party as uploaded and unedited. Otherwise the two flag checks at the end could
    // pass without updateCustomerBalance having set anything.
    SqlExec::change(QStringLiteral("UPDATE Clients SET isSynced = 1, isEdited = 0"), {});

    const auto total = SQLHelper::getTotalBalance(party);
    QVERIFY(total.has_value());
    QCOMPARE(*total, balance);

    // The balance comes from the caller: the total has to be read first and is then handed over to
    // be cached.
    SQLHelper::updateCustomerBalance(party, *total, kLater);
    QCOMPARE(text("Clients", party, "amount"), amount);
    QCOMPARE(text("Clients", party, "subamount"), subamount);
    QCOMPARE(text("Clients", party, "paydate"), payDateKept ? QStringLiteral("2024-04-01") : "");
    QCOMPARE(text("Clients", party, "updated_at"), kLater);
    QCOMPARE(text("Clients", party, "isSynced"), QStringLiteral("0"));
    QCOMPARE(text("Clients", party, "isEdited"), QStringLiteral("1"));
}

// One entry that does not read must not block the balance of the rest: the
// cache then agrees with what the ledger shows.
void tst_Ledger::balanceLeavesOutDeletedAndUnreadableEntries()
{
    const QString party = addParty(m_business, QStringLiteral("Ali"));
    const QString other = addParty(m_business, QStringLiteral("Bano"));
    addEntry(party, "100", "0", "2024-02-01 10:00:00");
    addEntry(party, "0", "40", "2024-02-02 10:00:00");
    // The entry is added live and then marked deleted, so its 1000 is in the table but must not be
    // in the sum.
    SQLHelper::deleteTransactionStatus(
        QString::number(addEntry(party, "1000", "0", "2024-02-03 10:00:00")), kLater);
    // Of the three raw entries, NULL in got reads as 0 and leaves 25, "abc" drops its entry, and
    // an empty amount counts as 0. The balance is 100 - 40 + 25 = 85.
    addRawEntry(party, "25", QVariant(), "2024-02-04 10:00:00");
    addRawEntry(party, "abc", "0", "2024-02-05 10:00:00");
    addRawEntry(party, "", "0", "2024-02-06 10:00:00");
    addEntry(other, "999", "0", "2024-02-01 10:00:00");

    // An amount never given (NULL or empty) reads as 0, as the party list's sums read it.
    QCOMPARE(SQLHelper::getTotalBalance(party).value_or(-1), 85.0);
    const QList<CommonModel> ledger = SQLHelper::getSingleCustomerData(party);
    // Four rows: the 100, the 40, the 25 and the one with the empty amount. The deleted entry and
    // "abc" do not appear.
    QCOMPARE(ledger.size(), 4);
    QCOMPARE(ledger.last().runningBalance, 85.0);
    // An unknown party has a balance of 0, not a failed read; value_or(-1) keeps the two apart.
    QCOMPARE(SQLHelper::getTotalBalance(QStringLiteral("12345")).value_or(-1), 0.0);
}

void tst_Ledger::balanceTillEntry()
{
    const QString party = addParty(m_business, QStringLiteral("Ali"));
    addEntry(party, "100", "0", "2024-02-01 10:00:00");
    addEntry(party, "0", "30", "2024-02-02 10:00:00");
    addEntry(party, "50", "0", "2024-02-03 10:00:00");
    // Dated 11:00 on the first day, so it falls inside the time span of the later checks and would
    // show up there as 7000 if deleted entries counted.
    SQLHelper::deleteTransactionStatus(
        QString::number(addEntry(party, "7000", "0", "2024-02-01 11:00:00")), kLater);
    addRawEntry(party, "12abc", QVariant(), "2024-02-01 12:00:00");

    // One second before the first day there is nothing to add up.
    QCOMPARE(SQLHelper::getBalanceTillEntry(party, "2024-01-31 23:59:59"), 0.0);
    // "12abc" is no amount: the entry is left out, as the ledger leaves it out.
    QCOMPARE(SQLHelper::getBalanceTillEntry(party, "2024-02-01 12:00:00"), 100.0);
    // The limit is inclusive: the entry at exactly this time counts, so 100 - 30 = 70. Adding the
    // 50 of the next day gives the 120 below.
    QCOMPARE(SQLHelper::getBalanceTillEntry(party, "2024-02-02 10:00:00"), 70.0);
    QCOMPARE(SQLHelper::getBalanceTillEntry(party, "2024-12-31 00:00:00"), 120.0);
}

void tst_Ledger::partyListTotals()
{
    const QString bano = addParty(m_business, QStringLiteral("Bano"));
    // Added after Bano yet expected first, since the list is ordered by name. With no entries, its
    // sums are 0 and its tUpdate is the party's own change time, hence the unusual date.
    const QString ali = addParty(m_business, QStringLiteral("Ali"), 1, "92-300",
                                 QStringLiteral("2023-05-05 05:05:05"));
    const QString gone = addParty(m_business, QStringLiteral("Aaron"));
    SQLHelper::deleteClient(gone, kLater);
    // A party of a second business. It has an entry as well, so a sum or row that ignored the
    // business would be noticed.
    const QString elsewhere = addParty(addBusiness(QStringLiteral("biz2")), QStringLiteral("Dara"));
    addEntry(bano, "100.5", "0", "2024-02-01 10:00:00");
    addEntry(bano, "0", "40", "2024-02-03 10:00:00");
    SQLHelper::deleteTransactionStatus(
        QString::number(addEntry(bano, "900", "0", "2024-02-05 10:00:00")), kLater);
    addEntry(gone, "5", "0", "2024-02-01 10:00:00");
    addEntry(elsewhere, "5", "0", "2024-02-01 10:00:00");

    const QList<QVariantMap> rows = SQLHelper::GetHomeData(m_business);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(SqlExec::text(rows.at(0), "id"), ali);
    QCOMPARE(SqlExec::text(rows.at(0), "name"), QStringLiteral("Ali"));
    QCOMPARE(rows.at(0).value("total_amount").toDouble(), 0.0);
    QCOMPARE(rows.at(0).value("total_subamount").toDouble(), 0.0);
    QCOMPARE(SqlExec::text(rows.at(0), "tUpdate"), QStringLiteral("2023-05-05 05:05:05"));
    QCOMPARE(SqlExec::text(rows.at(0), "type"), QStringLiteral("1"));

    QCOMPARE(SqlExec::text(rows.at(1), "id"), bano);
    QCOMPARE(rows.at(1).value("total_amount").toDouble(), 100.5);
    // The deleted 900 is in neither sum: 100.5 given and 40 received are what the two live entries
    // hold.
    QCOMPARE(rows.at(1).value("total_subamount").toDouble(), 40.0);
    // One of its live entries' times; the deleted entry's is not among them.
    const QString tUpdate = SqlExec::text(rows.at(1), "tUpdate");
    QVERIFY2(tUpdate == "2024-02-01 10:00:00" || tUpdate == "2024-02-03 10:00:00",
             qPrintable(tUpdate));
    QVERIFY(rows.at(1).contains("fb_id"));
}

void tst_Ledger::partyListSlicesMakeTheWholeList_data()
{
    QTest::addColumn<int>("slice");
    QTest::addColumn<bool>("oddAmounts");
    // The list has eight parties, so these sizes give 8, 4, 3 and 1 slices, the last one being
    // larger than the whole list.
    for (const int slice : {1, 2, 3, 1000}) {
        for (const bool odd : {false, true}) {
            QTest::addRow("slices of %d, %s", slice, odd ? "some amounts unreadable" : "every amount reads")
                << slice << odd;
        }
    }
}

// The list read a slice of parties at a time holds the rows of the one
// grouped statement: its order (ties on the name by id), sums, counts and
// entry times, over another business's parties between its own ids.
void tst_Ledger::partyListSlicesMakeTheWholeList()
{
    QFETCH(int, slice);
    QFETCH(bool, oddAmounts);
    const QString other = addBusiness(QStringLiteral("biz2"));
    // The names cover the cases that decide the order: two equal names, an empty one, non-ASCII
    // ones, and two that differ just in the case of the first letter.
    const QStringList names = {QStringLiteral("Bano"), QStringLiteral("Ali"), QStringLiteral("علی"),
                               QStringLiteral("Ali"), QStringLiteral("محمد"), QString(),
                               QStringLiteral("bano"), QStringLiteral("Zed")};
    QStringList parties;
    for (int i = 0; i < names.size(); ++i) {
        // Each party is followed by one of the other business, so the ids of the wanted parties
        // have gaps between them.
        parties << addParty(m_business, names.at(i), i % 3, QStringLiteral("92-300%1").arg(i));
        addParty(other, QStringLiteral("Elsewhere %1").arg(i));
    }
    const QString gone = addParty(m_business, QStringLiteral("Aaron"));
    addEntry(gone, "5", "0", "2024-02-01 10:00:00");
    SQLHelper::deleteClient(gone, kLater);
    // Entry n gives 0.1 * (n + 1) and receives 0.7 when n is odd. The third party thus has 0.1,
    // 0.2 and 0.3 given and 0.7 received.
    for (int i = 0; i < parties.size(); ++i) {
        // The fifth party has no entry; the others have i + 1.
        for (int n = 0; i != 4 && n <= i; ++n)
            addEntry(parties.at(i), QString::number(0.1 * (n + 1)), QString::number(n % 2 ? 0.7 : 0),
                     QStringLiteral("2024-02-%1 10:00:00").arg(n + 1, 2, 10, QLatin1Char('0')));
    }
    // Has the latest time of its party, so counting it would change tUpdate and the number of
    // entries as well as the sum.
    SQLHelper::deleteTransactionStatus(
        QString::number(addEntry(parties.at(1), "900", "0", "2024-03-01 10:00:00")), kLater);
    // No particular reading of these amounts is asserted here, just that the sliced read gives the
    // same sums as the whole one.
    if (oddAmounts) {
        addRawEntry(parties.at(2), "12abc", "0", "2024-03-02 10:00:00");
        addRawEntry(parties.at(3), QVariant(), "3", "2024-03-03 10:00:00");
    }

    const QList<QVariantMap> whole = SQLHelper::GetHomeData(m_business);
    // Taken after GetHomeData, so the difference below counts what the sliced read alone adds.
    const int reads = SQLHelper::partyListSumsReads();
    SQLHelper::PartyListRead read(m_business);
    int slices = 0;
    // atEnd() must become true together with the last rows. If it took one more empty slice to
    // find out, the count checked below would be too high for sizes 1 and 2.
    while (!read.atEnd()) {
        QVERIFY(read.readSlice(slice));
        ++slices;
    }
    // Eight divided by the slice size, rounded up: for 3 it is (8 + 2) / 3 = 3 in whole numbers.
    QCOMPARE(slices, (names.size() + slice - 1) / slice);
    // The sums over the entries are read once for the list, however many slices it takes.
    QCOMPARE(SQLHelper::partyListSumsReads() - reads, 1);
    const QList<SQLHelper::PartyListRow> rows = read.takeRows();
    QCOMPARE(rows.size(), whole.size());
    // Eight rows exclude both the deleted party and those of the other business.
    QCOMPARE(rows.size(), names.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QVariantMap &want = whole.at(i);
        const SQLHelper::PartyListRow &got = rows.at(i);
        QCOMPARE(TextForm::ofSql(got.id), SqlExec::text(want, "id"));
        QCOMPARE(got.name, TextForm::ofSqlOrEmpty(want.value("name")));
        QCOMPARE(got.phone, TextForm::ofSqlOrEmpty(want.value("phone")));
        QCOMPARE(got.fbId, SqlExec::text(want, "fb_id"));
        QCOMPARE(got.gave.toDouble(), want.value("total_amount").toDouble());
        QCOMPARE(got.got.toDouble(), want.value("total_subamount").toDouble());
        QCOMPARE(got.tUpdate, TextForm::ofSqlOrEmpty(want.value("tUpdate")));
        QCOMPARE(got.entries, want.value("entries").toLongLong());
    }
    // The ties on the name keep the id order; "bano" sorts after "Zed".
    QCOMPARE(rows.at(1).name, QStringLiteral("Ali"));
    // Position 0 is the empty name, so the two parties called Ali stand at 1 and 2, the one with
    // the lower id first.
    QVERIFY(rows.at(1).id.toLongLong() < rows.at(2).id.toLongLong());
    QCOMPARE(rows.at(5).name, QStringLiteral("bano"));
}

void tst_Ledger::pickLists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("type");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("gave");
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("initials");
    QTest::addColumn<QString>("shownPhone");
    QTest::addColumn<QString>("balanceText");
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QString>("bankIcon");

    // Colours are written as 0xAARRGGBB. Red goes with a balance above 0, where more was given
    // than received, green with one below 0, and grey with 0.
    const quint32 red = 0xFFF00000;
    const quint32 grey = 0xFF9494B8;
    const quint32 green = 0xFF44AB54;
    // The dash goes, and the leading 0 is replaced by the country code 92: 0300-1234567 becomes
    // 923001234567.
    QTest::newRow("one word, 03 number, owes the user")
        << "Ali" << qint64(0) << "0300-1234567" << "100" << "0" << "A" << "923001234567"
        << "Rs 100" << red << "";
    // Initials come from the first and last word, in capitals, so the middle word is skipped. The
    // balance is -50.25, but the text has no sign; the colour shows the direction.
    QTest::newRow("three words, 00 number, user owes")
        << "ali raza khan" << qint64(1) << "00 92 300 1234567" << "0" << "50.25" << "AK"
        << "923001234567" << "Rs 50.25" << green << "";
    QTest::newRow("settled, number starting with 3")
        << "zed" << qint64(0) << "300 1234567" << "20" << "20" << "Z" << "923001234567" << "Rs 0"
        << grey << "";
    QTest::newRow("already international")
        << "Sana Mir" << qint64(0) << "92-300-1234567" << "0" << "0" << "SM" << "923001234567"
        << "Rs 0" << grey << "";
    // A number this short gets no country code; just the dash is removed.
    QTest::newRow("three figures stay") << "Ali" << qint64(0) << "1-23" << "0" << "0" << "A"
                                        << "123" << "Rs 0" << grey << "";
    // A name of blanks gives a blank as its initial, not an empty text.
    QTest::newRow("blank name") << "  " << qint64(0) << "" << "0" << "0" << " " << "" << "Rs 0"
                                << grey << "";
    // For type 2 the phone column holds the account number, so it is shown untouched, dash and
    // leading 0 included. The icon is also set for a bank and empty in the other rows.
    QTest::newRow("bank keeps its account number")
        << "Meezan Bank(MEZ)" << qint64(2) << "0123-4567" << "10.5" << "0" << "MB" << "0123-4567"
        << "Rs 10.5" << red << "assets/bank/meezan.png";
}

void tst_Ledger::pickLists()
{
    QFETCH(QString, name);
    QFETCH(qint64, type);
    QFETCH(QString, phone);
    QFETCH(QString, gave);
    QFETCH(QString, got);

    const QString party = addParty(m_business, name, type, phone);
    // Two entries, each with one side, so the shown balance has to come from adding up and not
    // from a single row.
    addEntry(party, gave, "0", "2024-02-01 10:00:00");
    addEntry(party, "0", got, "2024-02-02 10:00:00");

    const QList<ContactsModels> entries = SQLHelper::getAllPartiesAndBanks(m_business);
    QCOMPARE(entries.size(), 1);
    const ContactsModels &entry = entries.first();
    QCOMPARE(entry.id, party);
    QCOMPARE(entry.type, type);
    QCOMPARE(entry.name, name);
    QCOMPARE(entry.fbId, partyPath(party));
    // QTEST compares with the named column of the current data row, which is why these five
    // columns are not fetched above.
    QTEST(entry.initials, "initials");
    QTEST(entry.phone, "shownPhone");
    QTEST(entry.balanceText, "balanceText");
    QTEST(entry.balanceColour, "colour");
    QTEST(entry.bankIcon, "bankIcon");
}

void tst_Ledger::pickListLastActivity()
{
    const QString now = ParentClass::current_date_time();
    // The stored form starts with the ten characters of the date, as in 2024-02-01, so the rest
    // can be replaced by a chosen time.
    const QString today = now.left(10);

    // Entries changed today, after the party itself.
    const QString recent = addParty(m_business, QStringLiteral("A recent"));
    addEntry(recent, "1", "0", today + QStringLiteral(" 12:30:00"));
    SqlExec::change(QStringLiteral("UPDATE Transactions SET updated_at = ? WHERE customer_id = ?"),
                    {today + QStringLiteral(" 12:30:00"), recent});
    // No entries: its own change.
    addParty(m_business, QStringLiteral("B quiet"), 0, "", QStringLiteral("2023-12-25 18:05:00"));
    // The party changed after its entry.
    const QString edited = addParty(m_business, QStringLiteral("C edited"), 0, "",
                                    QStringLiteral("2024-01-10 08:00:00"));
    // Older than the party's own change on 10 January. The later of the two times is shown, so the
    // expected label is that of the party.
    addEntry(edited, "1", "0", QStringLiteral("2024-01-02 09:00:00"));
    // A time that does not read is shown as it is.
    const QString odd = addParty(m_business, QStringLiteral("D odd"));
    addEntry(odd, "1", "0", QStringLiteral("yesterday"));

    const QList<ContactsModels> entries = SQLHelper::getAllPartiesAndBanks(m_business);
    // The names begin with A to D, so the order of the list is known and the positions below can
    // be fixed.
    QCOMPARE(entries.size(), 4);
    // For the current day the word "Today" replaces the date. The clock has twelve hours, so 18:05
    // in the next row becomes 06:05 PM.
    QCOMPARE(entries.at(0).lastActivity, QStringLiteral("Today • 12:30 PM"));
    QCOMPARE(entries.at(1).lastActivity, QStringLiteral("Mon, 25 Dec 23 • 06:05 PM"));
    QCOMPARE(entries.at(2).lastActivity, QStringLiteral("Wed, 10 Jan 24 • 08:00 AM"));
    QCOMPARE(entries.at(3).lastActivity, QStringLiteral("yesterday"));
}

// Follows three entries through the running sums. In date order they are 100 given, 30.25 received
// and 50 given, which makes the balances 100, 69.75 and 119.75.
void tst_Ledger::ledgerRunningTotals()
{
    const QString party = addParty(m_business, QStringLiteral("Meezan Bank(MEZ)"), 2, "0123");
    SQLHelper::SavePayDate(QStringLiteral("2024-05-01"), party);
    // Stored out of date order: the ledger runs oldest first.
    addEntry(party, "50", "0", "2024-02-03 09:00:00");
    addEntry(party, "100", "0", "2024-02-01 12:30:00");
    addEntry(party, "0", "30.25", "2024-02-02 18:05:00");
    // Lies between the second and third live entry in time, so counting it would change the last
    // running values.
    SQLHelper::deleteTransactionStatus(
        QString::number(addEntry(party, "999", "0", "2024-02-02 19:00:00")), kLater);

    const QList<CommonModel> rows = SQLHelper::getSingleCustomerData(party);
    QCOMPARE(rows.size(), 3);
    const QList<double> balances{100, 69.75, 119.75};
    const QList<double> gave{100, 100, 150};
    const QList<double> got{0, 30.25, 30.25};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(rows.at(i).runningBalance, balances.at(i));
        QCOMPARE(rows.at(i).runningGave, gave.at(i));
        QCOMPARE(rows.at(i).runningGot, got.at(i));
        QCOMPARE(rows.at(i).businessId, m_business);
        QCOMPARE(rows.at(i).type, 2);
        // The ledger takes a bank's initials from the short name in brackets, while the pick list
        // makes "MB" out of the same name.
        QCOMPARE(rows.at(i).initials, QStringLiteral("MEZ-"));
        // Party data such as the pay date, phone and type is repeated on each entry's row.
        QCOMPARE(rows.at(i).paydate.toString(), QStringLiteral("2024-05-01"));
        QCOMPARE(rows.at(i).phone, QStringLiteral("0123"));
    }
    QCOMPARE(rows.at(0).date, QStringLiteral("2024-02-01 12:30:00"));
    QCOMPARE(rows.at(0).dateLabel, QStringLiteral("Thu, 01 Feb 24 • 12:30 PM"));
    // Each amount is available twice: as the stored text here and as a number in amountValue and
    // subamountValue, which feed the running sums.
    QCOMPARE(rows.at(1).amount.toString(), QStringLiteral("0"));
    QCOMPARE(rows.at(1).subamount.toString(), QStringLiteral("30.25"));
    QCOMPARE(rows.at(1).subamountValue, 30.25);
    QCOMPARE(rows.at(2).amountValue, 50.0);
    QCOMPARE(rows.at(0).localPath, QString());
    QCOMPARE(rows.at(0).count, 0);
    // isBank describes the party an entry is linked to. The party itself is a bank here, but its
    // entries have no link, so the flag is false.
    QCOMPARE(rows.at(0).isBank.toBool(), false);

    // A party without live entries has an empty ledger.
    QVERIFY(SQLHelper::getSingleCustomerData(addParty(m_business, "Nobody")).isEmpty());
}

// One bad row used to empty the whole ledger; now only that row is left out.
void tst_Ledger::ledgerSkipsUnreadableEntry()
{
    const QString party = addParty(m_business, QStringLiteral("Ali"));
    // A party without a phone number must give an empty text in its rows, which the last check of
    // this test looks at.
    SqlExec::change(QStringLiteral("UPDATE Clients SET phone = NULL WHERE id = ?"), {party});
    addEntry(party, "100", "0", "2024-02-01 10:00:00");
    // The comma keeps this from reading as a number, so the entry is dropped. Taking it as 1 or
    // 1000 would shift the balances after it.
    const qint64 bad = addRawEntry(party, "1,000", "0", "2024-02-02 10:00:00");
    addRawEntry(party, QVariant(), "0", "2024-02-03 10:00:00");
    addEntry(party, "0", "25", "2024-02-04 10:00:00");

    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("unreadable amount.*id %1$").arg(bad)));
    // The entry without an amount reads as 0 and is shown.
    const QList<CommonModel> rows = SQLHelper::getSingleCustomerData(party);
    // Three of four entries remain: 100, then the missing amount as 0, then 25 received. The
    // balances are 100, 100 and 75.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).runningBalance, 100.0);
    QCOMPARE(rows.at(1).runningBalance, 100.0);
    QCOMPARE(rows.at(2).runningBalance, 75.0);
    QCOMPARE(rows.at(2).phone, QString());
}

void tst_Ledger::ledgerDateLabels_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("label");
    QTest::newRow("noon half past") << "2024-02-01 12:30:00" << "Thu, 01 Feb 24 • 12:30 PM";
    QTest::newRow("evening") << "2023-12-25 18:05:00" << "Mon, 25 Dec 23 • 06:05 PM";
    // A one-digit hour in the stored time stays one digit in the label, while two-digit hours keep
    // their leading zero.
    QTest::newRow("one-digit hour") << "2024-02-01 9:05:00" << "Thu, 01 Feb 24 • 9:05 AM";
    QTest::newRow("midnight of a leap day") << "2024-02-29 00:00:00" << "Thu, 29 Feb 24 • 12:00 AM";
    // 2023 was no leap year, so 29 February is counted on to 1 March, weekday included.
    QTest::newRow("day rolled over") << "2023-02-29 10:00:00" << "Wed, 01 Mar 23 • 10:00 AM";
    // A text that cannot be read as a time is shown unchanged instead of being dropped.
    QTest::newRow("not a date") << "soon" << "soon";
}

void tst_Ledger::ledgerDateLabels()
{
    QFETCH(QString, date);
    const QString party = addParty(m_business, QStringLiteral("Ali"));
    addEntry(party, "1", "0", date);
    const QList<CommonModel> rows = SQLHelper::getSingleCustomerData(party);
    QCOMPARE(rows.size(), 1);
    // The label is an addition: the stored date stays as it was written, even when the label shows
    // another day.
    QCOMPARE(rows.first().date, date);
    QTEST(rows.first().dateLabel, "label");
}

// The labels joined from each day's and each minute's part equal the ones
// written whole, through one list's parts as they fill up; a time whose
// fields roll over is left to the caller.
void tst_Ledger::listLabelsAsDateFormat()
{
    // The list mixes a known day with a new minute, a known minute with a new day, and the very
    // first time again at the end. Parts kept from earlier labels must thus be reused without
    // being mixed up.
    const QStringList times = {
        "2024-02-01 12:30:00", "2024-02-01 12:31:00", "2024-02-02 12:30:00",
        "2024-02-29 00:00:00", "2024-02-29 23:59:59", "2021-01-01 09:00:00",
        "2000-12-31 11:59:00", "0001-01-01 13:00:00", "2024-02-01 12:30:00",
    };
    // Besides fields out of range, the list has a one-digit hour, a "T" as separator, a trailing
    // blank, the year 0 and an empty text. The quick labels accept the exact storage form alone.
    const QStringList rolled = {
        "2023-02-29 10:00:00", "2024-13-01 10:00:00", "2024-02-01 24:00:00",
        "2024-02-01 10:60:00", "2024-02-01 10:00:60", "2024-02-01 9:05:00",
        "2024-02-01T10:00:00", "0000-01-01 10:00:00", "2024-02-01 10:00:00 ", "",
    };
    // One object serves both loops, so the refusals are also checked once it already knows parts
    // of the day 2024-02-01.
    LedgerRows::ListDates labels;
    for (const QString &time : times) {
        const auto label = labels.label(time);
        QVERIFY2(label, qPrintable(time));
        QCOMPARE(*label, ParentClass::dateFormat_month_eng(TextForm::kStorage, TextForm::kListDate,
                                                           time));
    }
    // No answer is the signal for the caller to format the time another way; a wrong label would
    // go unnoticed.
    for (const QString &time : rolled)
        QVERIFY2(!labels.label(time), qPrintable(time));
}

void tst_Ledger::decimalsAsTheirText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("whole") << QVariant(QStringLiteral("150"));
    QTest::newRow("decimal") << QVariant(QStringLiteral("2475.25"));
    QTest::newRow("negative") << QVariant(QStringLiteral("-12.5"));
    // Equal to 0 in any comparison of numbers and different just in the sign bit, which is why the
    // check compares bits.
    QTest::newRow("negative zero") << QVariant(QStringLiteral("-0"));
    QTest::newRow("leading zeros") << QVariant(QStringLiteral("007.50"));
    QTest::newRow("not exact in binary") << QVariant(QStringLiteral("0.1"));
    // A double holds any decimal of up to fifteen significant digits distinctly, but not every one
    // of sixteen. This row and the next stand on either side of that limit.
    QTest::newRow("fifteen digits") << QVariant(QStringLiteral("99999999999.9999"));
    QTest::newRow("sixteen digits") << QVariant(QStringLiteral("1234567890.123456"));
    QTest::newRow("point last") << QVariant(QStringLiteral("5."));
    QTest::newRow("point first") << QVariant(QStringLiteral(".5"));
    QTest::newRow("exponent") << QVariant(QStringLiteral("1e3"));
    QTest::newRow("blanks") << QVariant(QStringLiteral(" 12 "));
    QTest::newRow("two points") << QVariant(QStringLiteral("1.2.3"));
    QTest::newRow("empty") << QVariant(QStringLiteral(""));
    QTest::newRow("sign alone") << QVariant(QStringLiteral("-"));
    QTest::newRow("real") << QVariant(0.1);
    QTest::newRow("real negative zero") << QVariant(-0.0);
    // The shift binds tighter than the |, so this is 2^60 + 1. A double has 53 bits of precision
    // and cannot hold it exactly; both ways of reading must round alike.
    QTest::newRow("integer beyond doubles") << QVariant(qint64(1) << 60 | 1);
    // A null that still has the text type, so the type check alone does not turn it away.
    QTest::newRow("null") << QVariant(QMetaType::fromType<QString>());
}

// The quick readers answer what reading the text form answers, to the bit.
void tst_Ledger::decimalsAsTheirText()
{
    QFETCH(QVariant, value);
    // QCOMPARE treats nearly equal doubles as equal, and 0.0 equals -0.0. Comparing the 64 bits
    // shows such differences, and an empty optional stands for a value that does not read.
    const auto bits = [](std::optional<double> number) {
        return number ? std::optional<quint64>(std::bit_cast<quint64>(*number)) : std::nullopt;
    };
    bool ok = false;
    const double viaText = TextForm::ofSql(value).toDouble(&ok);
    QCOMPARE(bits(SqlExec::decimal(value)), bits(ok ? std::optional<double>(viaText) : std::nullopt));

    // The ledger's reader is checked with text alone. Numbers and nulls have been through the
    // first comparison and end here.
    if (value.metaType().id() != QMetaType::QString || value.isNull())
        return;
    // The ledger's rule: an empty text is 0; only "-", digits and one point
    // read (no exponent, no blanks), as the text reads.
    const QString text = value.toString();
    // The pattern also accepts an empty text, "-" and ".", so the check below asks for at least
    // one digit as well.
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]*\\.?[0-9]*$"));
    const double asText = text.toDouble(&ok);
    const bool reads = plain.match(text).hasMatch() && text.contains(QRegularExpression("[0-9]")) && ok;
    // The two readers differ on purpose: an empty text is 0 for the ledger but no number for
    // SqlExec::decimal, and "1e3" is 1000 for SqlExec::decimal but unreadable for the ledger.
    QCOMPARE(bits(LedgerRows::decimal(value)),
             bits(text.isEmpty() ? std::optional<double>(0.0)
                                 : reads ? std::optional<double>(asText) : std::nullopt));
}

// "_bill_" divides the stored notes: the text before it is the details, the text after it the bill
// number. "rice_bill_7" gives "rice" and "7", and without the divider everything is details.
void tst_Ledger::ledgerNotes_data()
{
    QTest::addColumn<QVariant>("notes");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("bill");

    QTest::newRow("bill number alone") << QVariant("_bill_12") << "" << "12";
    QTest::newRow("details and bill") << QVariant("rice_bill_7") << "rice" << "7";
    QTest::newRow("details alone") << QVariant("rice") << "rice" << "";
    QTest::newRow("empty") << QVariant("") << "" << "";
    QTest::newRow("NULL") << QVariant() << "" << "";
}

void tst_Ledger::ledgerNotes()
{
    QFETCH(QVariant, notes);
    const QString party = addParty(m_business, QStringLiteral("Ali"));
    const qint64 entry = addEntry(party, "1", "0", "2024-02-01 10:00:00");
    // Written with an UPDATE so that NULL reaches the column as it is; addEntry takes the notes as
    // a QString.
    SqlExec::change(QStringLiteral("UPDATE Transactions SET notes = ? WHERE id = ?"), {notes, entry});

    const QList<CommonModel> rows = SQLHelper::getSingleCustomerData(party);
    QCOMPARE(rows.size(), 1);
    QTEST(rows.first().details, "details");
    // In the ledger row, notes holds the bill number and details holds the text, unlike the column
    // of the same name in the table.
    QTEST(rows.first().notes, "bill");
}

void tst_Ledger::ledgerLinkedParties()
{
    const QString party = addParty(m_business, QStringLiteral("Ali"));
    const QString bank = addParty(m_business, QStringLiteral("MCB Arif Habib(MCBAH)"), 2, "00123");
    const QString supplier = addParty(m_business, QStringLiteral("Bano Traders"), 1);
    // No entry with this path is ever stored, nor one for the supplier's path. The linked party
    // must therefore be found from the party part of the link and not through the other entry.
    const QString bankHalf = partyPath(bank) + QStringLiteral("/Transactions/h1");
    const QString supplierHalf = partyPath(supplier) + QStringLiteral("/Transactions/h2");
    addEntry(party, "10", "0", "2024-02-01 10:00:00", {}, bankHalf);
    addEntry(party, "10", "0", "2024-02-02 10:00:00", {}, supplierHalf);
    addEntry(party, "10", "0", "2024-02-03 10:00:00", {}, QStringLiteral("gone/Transactions/x"));

    const QList<CommonModel> rows = SQLHelper::getSingleCustomerData(party);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).isBank.toBool(), true);
    QCOMPARE(rows.at(0).bankIcon, QStringLiteral("assets/bank/mcbarif.png"));
    // For a linked bank the shown name is its account number from the phone column; for another
    // party, as in the next row, it is the party's name.
    QCOMPARE(rows.at(0).linkedName, QStringLiteral("00123"));
    QCOMPARE(rows.at(0).localPath, bankHalf);
    QCOMPARE(rows.at(1).isBank.toBool(), false);
    QCOMPARE(rows.at(1).linkedName, QStringLiteral("Bano Traders"));
    QCOMPARE(rows.at(1).bankIcon, QString());
    // A link to a party that is not here leaves the fields as they were.
    QCOMPARE(rows.at(2).linkedName, QString());
    QCOMPARE(rows.at(2).isBank.toBool(), false);
}

// count is the number of live stock moves belonging to an entry. imageCount is a flag or number
// for its photos, drawn from the photo table and from the entry's own ImageCount.
void tst_Ledger::ledgerStockMovesAndPhotos()
{
    const QString party = addParty(m_business, QStringLiteral("Ali"));
    const QString stockLink = QStringLiteral("biz/Inventory/i1/Stock/s1");
    const QString cashLink = QStringLiteral("biz/CashRegister/c1");
    const qint64 stockEntry = addEntry(party, "10", "0", "2024-02-01 10:00:00", {}, stockLink);
    const qint64 cashEntry = addEntry(party, "10", "0", "2024-02-02 10:00:00", {}, cashLink);
    const qint64 plain = addEntry(party, "10", "0", "2024-02-03 10:00:00");
    // A count stored with the entry while no photo row exists for it. It shows when that stored
    // number is used and when it is not.
    SqlExec::change(QStringLiteral("UPDATE Transactions SET ImageCount = 4 WHERE id = ?"), {plain});
    const QString stockEntryPath = text("Transactions", stockEntry, "fb_id");

    // local_path of a stock move holds the path it belongs to, and that is what the ledger counts
    // by.
    auto addMove = [](const QString &link, int deleted) {
        SqlExec::insert(QStringLiteral("INSERT INTO ItemsDetail (itemId, entryDate, local_path, "
                                       "isDeleted, created_at, updated_at) VALUES (1, ?, ?, ?, ?, ?)"),
                        {kCreated, link, deleted, kCreated, kCreated});
    };
    // A stock-linked entry's moves carry the entry's own path.
    addMove(stockEntryPath, 0);
    addMove(stockEntryPath, 0);
    // Marked deleted, so the stock entry has two moves and not three.
    addMove(stockEntryPath, 1);
    // For an entry linked to the cash register, the moves are found under the link and not under
    // the entry's own path.
    addMove(cashLink, 0);

    // No live photo in the business: every flag is 0.
    QList<CommonModel> rows = SQLHelper::getSingleCustomerData(party);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).count, 2);
    QCOMPARE(rows.at(1).count, 1);
    QCOMPARE(rows.at(2).count, 0);
    // 0 in spite of the stored 4: as long as the business has no live photo, the entry's own
    // number is not used.
    QCOMPARE(rows.at(2).imageCount, 0);

    // The first argument is the full photo path. The part before /Images/ decides which entry the
    // photo counts for.
    auto addPhoto = [](const QString &path, const QString &local) {
        SqlExec::insert(QStringLiteral("INSERT INTO TransactionImages (trxId, fb_id, local_path, "
                                       "created_at, updated_at) VALUES (1, ?, ?, ?, ?)"),
                        {path, local, kCreated, kCreated});
    };
    addPhoto(cashLink + QStringLiteral("/Images/p1"), QStringLiteral("/tmp/p1.jpg"));
    // The mark "deleted" as local path makes this a removed photo, so the stock entry has none
    // left.
    addPhoto(stockEntryPath + QStringLiteral("/Images/p2"), QStringLiteral("deleted"));
    // Belongs to another business, so it must not switch on photo counting for this one.
    addPhoto(QStringLiteral("biz2/Clients/x/Transactions/y/Images/p3"), QStringLiteral("/tmp/p3.jpg"));

    rows = SQLHelper::getSingleCustomerData(party);
    QCOMPARE(rows.size(), 3);
    // The removed photo does not count; the entry keeps the count it came with.
    QCOMPARE(rows.at(0).imageCount, -1);
    // The photo lies under the cash link, so it counts for the entry that carries this link.
    QCOMPARE(rows.at(1).imageCount, 1);
    // With one live photo in the business the stored number comes into use, and the plain entry
    // shows its 4. The -1 of the first row is likewise the value an entry is inserted with.
    QCOMPARE(rows.at(2).imageCount, 4);
    Q_UNUSED(cashEntry);
}

// A ledger with entries sharing one time, an unreadable amount, a deleted
// entry, an entry without a date and a link to a bank's entry.
QString tst_Ledger::addPagedLedger()
{
    const QString party = addParty(m_business, QStringLiteral("Ali"));
    const QString bank = addParty(m_business, QStringLiteral("MCB Arif Habib(MCBAH)"), 2, "00123");
    const QString day = QStringLiteral("2024-02-02 10:00:00");
    // In ledger order the signed amounts are 6, -2, 5, 1, 2, -3, 4 and 7, which makes the balances
    // 6, 4, 9, 10, 12, 9, 13 and 20. The entries are stored in a different order, so the date has
    // to do the sorting.
    addEntry(party, "5", "0", day, QStringLiteral("rice_bill_7"));
    addEntry(party, "0", "2", QStringLiteral("2024-02-01 09:00:00"));
    addEntry(party, "1", "0", day);
    addEntry(party, "2", "0", day, {}, partyPath(bank) + QStringLiteral("/Transactions/h1"));
    // Stands in the middle of the entries that share one time, so small pages meet it while they
    // are carrying sums and ties across a page break.
    addRawEntry(party, QStringLiteral("n/a"), "0", day);
    addEntry(party, "0", "3", day);
    addEntry(party, "4", "0", QStringLiteral("2024-02-02 18:30:00"));
    addRawEntry(party, "6", "0", QString());   // no date: sorts first
    addEntry(party, "7", "0", QStringLiteral("2024-02-03 08:00:00"));
    SQLHelper::deleteTransactionStatus(
        QString::number(addEntry(party, "99", "0", day)), kLater);
    // Another party's entry with the same time, which a page selected by time alone would pick up.
    addEntry(addParty(m_business, QStringLiteral("Other")), "50", "0", day);
    return party;
}

void tst_Ledger::ledgerPagesJoinToTheFullLedger_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("one entry a page") << 1;
    // Pages of two and three end inside the runs of entries that share a time.
    QTest::newRow("two") << 2;
    QTest::newRow("three") << 3;
    // Nine is the number of live entries with the unreadable one included; eight of them become
    // lines.
    QTest::newRow("all but the last") << 9;
    QTest::newRow("all on one page") << 50;
}

// The pages, joined, are the full ledger's rows in its order with its values,
// whatever the page size: running sums carried over, ties on one time kept in
// id order, the unreadable entry left out on whichever page it falls.
void tst_Ledger::ledgerPagesJoinToTheFullLedger()
{
    QFETCH(int, size);
    const QString party = addPagedLedger();

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unreadable amount")));
    const QList<CommonModel> full = SQLHelper::getSingleCustomerData(party);
    // Ten entries were added for this party. The deleted one and the unreadable one are missing.
    QCOMPARE(full.size(), 8);

    // The entry's warning came with the first read: the pages read it quietly.
    const auto pages = joinPages(&SQLHelper::getLedgerPage, party, size);
    QVERIFY(pages);
    const QList<SQLHelper::LedgerLine> &joined = *pages;
    QCOMPARE(joined.size(), full.size());
    for (int i = 0; i < full.size(); ++i) {
        const CommonModel &row = full.at(i);
        const SQLHelper::LedgerLine &line = joined.at(i);
        // A line has its id as a number and a full row has it as text, so one side is converted.
        QCOMPARE(QString::number(line.id), row.id);
        QCOMPARE(line.gave, row.amountValue);
        QCOMPARE(line.got, row.subamountValue);
        QCOMPARE(line.runningGave, row.runningGave);
        QCOMPARE(line.runningGot, row.runningGot);
        QCOMPARE(line.runningBalance, row.runningBalance);
        QCOMPARE(line.dateLabel, row.dateLabel);
        // The names cross over here: the line's notes are the row's details, and the line's bill
        // is the row's notes.
        QCOMPARE(line.notes, row.details);
        QCOMPARE(line.bill, row.notes);
        QCOMPARE(line.linkedName, row.linkedName);
        QCOMPARE(line.linkedIsBank, row.isBank.toBool());
        QCOMPARE(line.bankIcon, row.bankIcon);
        QCOMPARE(qint64(line.photoMark), row.imageCount);
        QCOMPARE(qint64(line.stockMoves), row.count);
    }
    // 25 given minus 5 received. The last line is reached with its sums intact just if each page
    // passed them on to the next.
    QCOMPARE(joined.last().runningBalance, 20.0);
    // Position 4 is the third of the entries sharing one time, the one with the bank link, so the
    // id order of ties is confirmed by content too.
    QCOMPARE(joined.at(4).linkedName, QStringLiteral("00123"));

    // A party without entries: one empty last page.
    const auto none = SQLHelper::getLedgerPage(addParty(m_business, QStringLiteral("Nobody")), {}, size);
    QVERIFY(none);
    QVERIFY(none->lines.isEmpty());
    // atEnd is set on the first page already, so a caller's loop ends without asking for another
    // one.
    QVERIFY(none->atEnd);
}

void tst_Ledger::ledgerNewestPagesAreTheFullLedgerReversed_data()
{
    // The same page sizes apply in both directions, so the rows are taken over from the other
    // test.
    ledgerPagesJoinToTheFullLedger_data();
}

// Newest first, the running sums counted down from the summary's totals are
// the full ledger's, row for row, reversed; the summary counts every entry
// the lines keep.
void tst_Ledger::ledgerNewestPagesAreTheFullLedgerReversed()
{
    QFETCH(int, size);
    const QString party = addPagedLedger();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unreadable amount")));
    QList<CommonModel> full = SQLHelper::getSingleCustomerData(party);
    // Only the order is turned round. Each row keeps the running sums it has in the oldest-first
    // ledger, and the newest-first lines must show those same values.
    std::reverse(full.begin(), full.end());

    const auto summary = SQLHelper::getLedgerSummary(party);
    QVERIFY(summary);
    // Eight, so the summary leaves out the unreadable entry too. If it counted that entry's
    // amounts, every sum counted down from its totals would be off.
    QCOMPARE(summary->entries, qint64(full.size()));
    QCOMPARE(summary->gave, full.first().runningGave);
    QCOMPARE(summary->got, full.first().runningGot);
    QCOMPARE(summary->name, QStringLiteral("Ali"));

    SQLHelper::PageKey key;
    // Newest first there is nothing earlier to add up, so the first page has to be given the
    // totals: 25, 5 and 20. That is what the newest line shows; after its 7 is taken off, the next
    // one shows 18, 5 and 13.
    key.sums = {summary->gave, summary->got, summary->gave - summary->got};
    QList<SQLHelper::LedgerLine> joined;
    // The bound ends the test if atEnd never comes. The smallest page size needs far fewer than
    // 100 pages.
    for (int pages = 0; pages < 100; ++pages) {
        const auto page = SQLHelper::getLedgerPageNewest(party, key, size);
        QVERIFY(page);
        QVERIFY(page->lines.size() <= size);
        joined.append(page->lines);
        // Checked before next is taken over, so the key of a last page is never used.
        if (page->atEnd)
            break;
        key = page->next;
    }
    QCOMPARE(joined.size(), full.size());
    for (int i = 0; i < full.size(); ++i) {
        const CommonModel &row = full.at(i);
        const SQLHelper::LedgerLine &line = joined.at(i);
        QCOMPARE(QString::number(line.id), row.id);
        QCOMPARE(line.gave, row.amountValue);
        QCOMPARE(line.got, row.subamountValue);
        QCOMPARE(line.runningGave, row.runningGave);
        QCOMPARE(line.runningGot, row.runningGot);
        QCOMPARE(line.runningBalance, row.runningBalance);
        QCOMPARE(line.amountText, row.amount.toString());
        QCOMPARE(line.subamountText, row.subamount.toString());
        QCOMPARE(line.link, TextForm::nullToEmpty(row.localPath)); // NULL is no link
        QCOMPARE(line.dateLabel, row.dateLabel);
        QCOMPARE(line.linkedName, row.linkedName);
    }

    const auto nobody = SQLHelper::getLedgerSummary(addParty(m_business, QStringLiteral("Nobody")));
    QVERIFY(nobody);
    // A party without entries still has a summary, with a count of 0. An id that belongs to no
    // party, as below, gives none.
    QCOMPARE(nobody->entries, 0);
    QVERIFY(!SQLHelper::getLedgerSummary(QStringLiteral("9999")));
}

// Follows one entry through insert, deletion, edit and change of link, reading the stored columns
// after each step.
void tst_Ledger::entryWrites()
{
    const QString party = addParty(m_business, QStringLiteral("Ali"), 0, "92-300");
    const qint64 id = SQLHelper::insertTransaction(party, "150", "0", "rice_bill_3",
                                                   "2024-02-01 10:00:00", "biz/Clients/p/Transactions/o1",
                                                   "biz/CashRegister/c9", kCreated, "o1");
    QVERIFY(id > 0);
    const QVariantMap stored = rowOf("Transactions", id);
    QCOMPARE(SqlExec::text(stored, "customer_id"), party);
    QCOMPARE(SqlExec::text(stored, "amount"), QStringLiteral("150"));
    QCOMPARE(SqlExec::text(stored, "sms"), QStringLiteral("0"));
    // The number a new entry starts with. The ledger shows it for an entry without live photos of
    // its own.
    QCOMPARE(SqlExec::text(stored, "ImageCount"), QStringLiteral("-1"));
    QCOMPARE(SqlExec::text(stored, "serverTime"), QString());
    // Directly after the insert, this flag and isDeleted read as the text "null" and not as "0".
    // Code that looks for live entries must accept this state as well as 0.
    QCOMPARE(SqlExec::text(stored, "isSynced"), QStringLiteral("null"));
    QCOMPARE(SqlExec::text(stored, "isDeleted"), QStringLiteral("null"));
    QCOMPARE(SqlExec::text(stored, "local_path"), QStringLiteral("biz/CashRegister/c9"));
    QCOMPARE(SqlExec::text(stored, "offlineId"), QStringLiteral("o1"));
    QCOMPARE(SqlExec::text(stored, "created_at"), kCreated);

    const QString trx = QString::number(id);
    // The row stays and just gets its mark; the 1 is the number of rows changed.
    QCOMPARE(SQLHelper::deleteTransactionStatus(trx, kLater), 1);
    QCOMPARE(text("Transactions", id, "isDeleted"), QStringLiteral("1"));
    // A deleted entry is still readable on its own, with party and business.
    const QList<QVariantMap> single = SQLHelper::singleTradeNew(trx);
    QCOMPARE(single.size(), 1);
    QCOMPARE(SqlExec::text(single.first(), "bName"), QStringLiteral("Shop"));
    QCOMPARE(SqlExec::text(single.first(), "name"), QStringLiteral("Ali"));
    QCOMPARE(SqlExec::text(single.first(), "amount"), QStringLiteral("150"));

    // An edit brings it back, marked for upload.
    QCOMPARE(SQLHelper::updateTrx(trx, "0", "75", "note", "2024-02-02 10:00:00", kLater, ""), 1);
    QCOMPARE(text("Transactions", id, "isDeleted"), QStringLiteral("0"));
    QCOMPARE(text("Transactions", id, "isEdited"), QStringLiteral("1"));
    QCOMPARE(text("Transactions", id, "subamount"), QStringLiteral("75"));
    // The edit replaced 150 given by 75 received, so the balance is 0 - 75. The fallback 0 would
    // not match, so a failed read cannot pass.
    QCOMPARE(SQLHelper::getTotalBalance(party).value_or(0), -75.0);

    // The text "null" stands for no link here and is not stored as a link: the column reads as
    // empty afterwards.
    SQLHelper::updateTransactionLocalPath(trx, QStringLiteral("null"), kLater);
    QCOMPARE(text("Transactions", id, "local_path"), QString());
    SQLHelper::updateTransactionLocalPath(trx, QStringLiteral("biz/Invoices/b1"), kLater);
    QCOMPARE(text("Transactions", id, "local_path"), QStringLiteral("biz/Invoices/b1"));
    // No entry has this id. The edit changes nothing and reports 0 instead of adding a row.
    QCOMPARE(SQLHelper::updateTrx(QStringLiteral("999"), "1", "0", "", "", kLater, ""), 0);
}

void tst_Ledger::deletesByLink()
{
    const QString a = addParty(m_business, QStringLiteral("Ali"));
    const QString b = addParty(m_business, QStringLiteral("Bano"));
    // The path of one entry in Bano's ledger. Two of Ali's entries link to it and one of Bano's
    // has it as its own path, so the deletion must follow the path both ways.
    const QString halfOfB = partyPath(b) + QStringLiteral("/Transactions/hb");
    const qint64 deleted = addEntry(a, "10", "0", "2024-02-01 10:00:00", {}, halfOfB);
    const qint64 sharing = addEntry(a, "5", "0", "2024-02-01 10:00:00", {}, halfOfB);
    const qint64 named = addEntry(b, "0", "10", "2024-02-01 10:00:00", {}, {}, halfOfB);
    const qint64 plain1 = addEntry(a, "1", "0", "2024-02-01 10:00:00");
    const qint64 plain2 = addEntry(b, "1", "0", "2024-02-01 10:00:00");

    SQLHelper::deleteTransactionStatus(QString::number(deleted), kLater);
    // The entry itself is deleted first, and its id is passed along so that the call deals with
    // the others. The returned 1 is not the number of entries marked, as the loop below finds two.
    QCOMPARE(SQLHelper::deleteCashDoubleEntry(QString::number(deleted), halfOfB, kLater), 1);
    for (const qint64 id : {sharing, named}) {
        QCOMPARE(text("Transactions", id, "isDeleted"), QStringLiteral("1"));
        // Entries deleted through a link carry "pDel" as storage path, which sets them apart from
        // one deleted directly. isSynced 0 means that the deletion has yet to be uploaded.
        QCOMPARE(text("Transactions", id, "storage_path"), QStringLiteral("pDel"));
        QCOMPARE(text("Transactions", id, "isSynced"), QStringLiteral("0"));
    }
    // The entry named by id was left alone by the linked deletion, so it does not have the "pDel"
    // mark.
    QCOMPARE(text("Transactions", deleted, "storage_path"), QStringLiteral("null"));

    // Plain entries all share the empty link: an empty link deletes nothing.
    QCOMPARE(SQLHelper::deleteCashDoubleEntry(QString::number(plain1), QString(), kLater), 0);
    QCOMPARE(SQLHelper::permanentDeleteTrx(QString(), kLater), 0);
    // This link names no entry either, so nothing is changed. The loop below confirms that the
    // plain entries stay live.
    QCOMPARE(SQLHelper::deleteBankTrxFromTrans(QStringLiteral("BankTrx"), kLater), 0);
    for (const qint64 id : {plain1, plain2})
        QCOMPARE(text("Transactions", id, "isDeleted"), QStringLiteral("null"));

    const QString invoice = QStringLiteral("biz/Invoices/i1");
    const qint64 billed1 = addEntry(a, "7", "0", "2024-02-01 10:00:00", {}, invoice);
    const qint64 billed2 = addEntry(b, "7", "0", "2024-02-01 10:00:00", {}, invoice);
    // Both entries go, although they belong to different parties: what counts is the link and not
    // the ledger.
    QCOMPARE(SQLHelper::permanentDeleteTrx(invoice, kLater), 2);
    QCOMPARE(text("Transactions", billed1, "storage_path"), QStringLiteral("pDel"));
    QCOMPARE(text("Transactions", billed2, "isDeleted"), QStringLiteral("1"));
    // Of Ali's entries 10, 5, 1 and 7, just the plain 1 is left. The others were deleted directly,
    // through the shared link and through the invoice.
    QCOMPARE(SQLHelper::getTotalBalance(a).value_or(0), 1.0);
}

void tst_Ledger::indexesOnNewAndOldFiles()
{
    // Asks SQLHelper::db() for the connection at each call, so after the file is changed the same
    // lambda reads the new one.
    const auto indexes = [] {
        QStringList names;
        QSqlQuery query(SQLHelper::db());
        // "_" is a wildcard in LIKE, so it is escaped; the doubled backslashes are single ones in
        // the SQL. The prefix keeps out the indexes SQLite makes by itself.
        query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                  "AND name LIKE 'idx\\_%' ESCAPE '\\'"));
        while (query.next())
            names.append(query.value(0).toString());
        return names;
    };
    const QStringList mine{"idx_Clients_business_id", "idx_Clients_fb_id",
                           "idx_Transactions_customer_id", "idx_Transactions_local_path",
                           "idx_Transactions_fb_id", "idx_ItemsDetail_local_path",
                           "idx_Transactions_customer_date", "idx_Transactions_date",
                           "idx_Transactions_refused", "idx_CashRegister_refused"};
    // Looks for each name on its own, so further indexes do not make the test fail.
    for (const QString &name : mine)
        QVERIFY2(indexes().contains(name), qPrintable(name));

    // A file made before the indexes existed gets them at its next open.
    SQLHelper::closeForTesting();
    m_env.renew();
    // SQLite creates a missing database file but not the folders above it, and the raw connection
    // below does not go through SQLHelper's own opening.
    QDir().mkpath(QFileInfo(SQLHelper::databasePath()).path());
    {
        // The block ends the life of this handle before removeDatabase is called. Qt warns that a
        // connection is still in use if a copy of it exists at that point.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "old");
        raw.setDatabaseName(SQLHelper::databasePath());
        QVERIFY(raw.open());
        // Just the tables are made here. The indexes have to come from SQLHelper when indexes()
        // below makes it open this file.
        QVERIFY(SQLHelper::createTables(raw));
        raw.close();
    }
    QSqlDatabase::removeDatabase("old");
    for (const QString &name : mine)
        QVERIFY2(indexes().contains(name), qPrintable(name));

    // The party list's sums read the entries' index alone.
    QSqlQuery plan(SQLHelper::db());
    // Nothing is summed here; SQLite just describes how it would run the statement. The condition
    // and the columns decide which index it can use.
    QVERIFY(plan.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT TOTAL(amount), TOTAL(subamount), "
                                     "MAX(updated_at) FROM Transactions WHERE customer_id = 1 "
                                     "AND (isDeleted IS NULL OR isDeleted = 0)")));
    QStringList steps;
    while (plan.next())
        steps.append(plan.value(3).toString());
    // COVERING means that the index holds every column the statement needs, so the table is not
    // read. Dropping a column from the index, or summing one that it lacks, would end this and
    // make the party list read each entry's row.
    QVERIFY2(steps.join(' ').contains("COVERING INDEX idx_Transactions_customer_id"),
             qPrintable(steps.join(" | ")));
}

// Starts a QCoreApplication without a window system and runs the slots. The moc include below has
// to follow the class definition in this file.
QTEST_GUILESS_MAIN(tst_Ledger)
#include "tst_ledger.moc"

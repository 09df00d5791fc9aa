// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "pagedreads.h"

#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <textform.h>

#include <QtTest>

#include <algorithm>

namespace {

const QString kCreated = QStringLiteral("2024-01-01 09:00:00");
const QString kLater = QStringLiteral("2024-03-05 10:30:00");

// Returns the new id as text, the form in which the SQLHelper calls here take a party. The type is
// 0 for a customer, 1 for a supplier and 2 for a bank.
QString addParty(const QString &business, const QString &name, qint64 type = 0,
                 const QString &phone = QStringLiteral("92-3001234567"))
{
    // The counter runs on through the whole program, so no two parties share an offline id or a
    // path, even across tests.
    static int counter = 0;
    const QString offline = QStringLiteral("p%1").arg(++counter);
    return QString::number(SQLHelper::insertClient(business, type, name,
                                                   QStringLiteral("biz/Clients/") + offline,
                                                   kCreated, phone, offline));
}

// Writes the row with plain SQL, so amounts such as "abc" or a null reach the table exactly as
// given. `link` goes to local_path and names another party's entry; the entry's date also serves
// as its creation and update time.
qint64 addEntry(const QString &party, const QVariant &gave, const QVariant &got,
                const QString &date, const QString &notes = QStringLiteral(""),
                const QVariant &link = QStringLiteral(""))
{
    static int counter = 0;
    const QString offline = QStringLiteral("t%1").arg(++counter);
    return SqlExec::insert(
        QStringLiteral("INSERT INTO Transactions (customer_id, amount, subamount, notes, date, "
                       "fb_id, local_path, offlineId, created_at, updated_at) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {party, gave, got, notes, date,
         SQLHelper::getClientFbId(party) + QStringLiteral("/Transactions/") + offline, link,
         offline, date, date});
}

// The ids of the two live parties as text, for tests that add more entries to them after seeding.
struct Seeded
{
    QString bank;
    QString ali;
    QString day;   // the time most entries share
};

// Two live parties, a deleted one and another business's, with entries that
// share a time, an unreadable amount, a bill number and a link to another
// party's entry.
Seeded seedReport(const QString &business)
{
    Seeded seeded;
    seeded.bank = addParty(business, "  Meezan Bank(MEZ) ", 2, "0123456");
    seeded.ali = addParty(business, "Ali");
    const QString gone = addParty(business, "Gone");
    seeded.day = QStringLiteral("2024-02-02 10:00:00");
    // The entries are added out of date order on purpose. Those that share `day` can only be told
    // apart by id, which follows the order of these calls.
    addEntry(seeded.ali, "10", "0", seeded.day, "rice_bill_7");
    // No entry x is ever added. The path of the party in front of it is what lets the report name
    // Ali.
    addEntry(seeded.bank, "0", "4", seeded.day, {},
             SQLHelper::getClientFbId(seeded.ali) + "/Transactions/x");
    addEntry(gone, "20", "0", seeded.day);
    addEntry(seeded.ali, "abc", "0", seeded.day);
    addEntry(seeded.bank, "1234.5", "0", "2024-02-01 08:00:00");
    addEntry(seeded.ali, "0", "2.25", seeded.day);
    addEntry(addParty(QStringLiteral("99"), "Elsewhere"), "30", "0", seeded.day);
    addEntry(seeded.ali, "3", "0", "2024-02-03 09:00:00");
    // The party is deleted after its entry is stored, so the report has to leave out an entry that
    // is already in the table. Five of the eight entries remain, with balances 1234.5, 1244.5,
    // 1240.5, 1238.25 and 1241.25.
    SQLHelper::deleteClient(gone, kLater);
    return seeded;
}

} // namespace

// Checks the business-wide report in its several forms. GetAllTransactionsForAll is first pinned
// down with fixed values for balances, texts, labels and skipped rows. It then serves as the
// measure for the paged report, the newest-first keys, the summary and the rows fetched by id,
// which must all match it. The remaining tests cover one party's report and the count of parties
// by type.
class tst_Reports : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void runningBalanceAcrossParties();
    void leavesOutDeletedPartiesAndEntries();
    void lineTexts();
    void bankLabelsAndLinkedParties();
    void unreadableEntryIsSkipped();
    void pagesJoinToTheFullReport_data();
    void pagesJoinToTheFullReport();
    void newestKeysSummaryAndRows_data();
    void newestKeysSummaryAndRows();
    void partyReportRows();
    void partyCounts_data();
    void partyCounts();

private:
    TestEnv m_env;
    // The id of the business that init creates, as text. It is new for each test and each data
    // row.
    QString m_business;
};

void tst_Reports::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    m_business = QString::number(SQLHelper::insertBusiness(1, "Shop", "", "biz", kCreated,
                                                           "Pakistan Rupee-₨", "biz"));
}

void tst_Reports::cleanupTestCase()
{
    SQLHelper::closeForTesting();
}

void tst_Reports::runningBalanceAcrossParties()
{
    QVERIFY(SQLHelper::GetAllTransactionsForAll(m_business).isEmpty());

    const QString a = addParty(m_business, "A");
    const QString b = addParty(m_business, "B");
    // The entries go in newest first, so the expected order can come only from their dates and not
    // from their ids.
    addEntry(a, "10", "0", "2024-02-03 10:00:00");
    addEntry(b, "0", "40", "2024-02-02 10:00:00");
    addEntry(a, "100", "0", "2024-02-01 10:00:00");

    const QList<ReportModel> lines = SQLHelper::GetAllTransactionsForAll(m_business);
    QCOMPARE(lines.size(), 3);
    // One balance runs through both parties: 100 from A, less 40 for B is 60, plus 10 from A is
    // 70.
    QCOMPARE(lines.at(0).balance.value_or(-1), 100.0);
    QCOMPARE(lines.at(1).balance.value_or(-1), 60.0);
    QCOMPARE(lines.at(2).balance.value_or(-1), 70.0);
    QCOMPARE(lines.at(0).name, QStringLiteral("A"));
    QCOMPARE(lines.at(1).name, QStringLiteral("B"));
    // The fallback of -1 tells an amount of 0 from one that is not there.
    QCOMPARE(lines.at(1).amount.value_or(-1), 0.0);
    QCOMPARE(lines.at(1).subamount.value_or(-1), 40.0);
    QCOMPARE(lines.at(0).date.toString(), QStringLiteral("2024-02-01 10:00:00"));
}

void tst_Reports::leavesOutDeletedPartiesAndEntries()
{
    const QString live = addParty(m_business, "Live");
    const QString gone = addParty(m_business, "Gone");
    const QString elsewhere = addParty(QStringLiteral("99"), "Elsewhere");
    addEntry(live, "10", "0", "2024-02-01 10:00:00");
    // The 500 is deleted as soon as it is added. Had it been only hidden but still summed, the
    // balance below would be 510.
    SQLHelper::deleteTransactionStatus(
        QString::number(addEntry(live, "500", "0", "2024-02-02 10:00:00")), kLater);
    addEntry(gone, "20", "0", "2024-02-03 10:00:00");
    SQLHelper::deleteClient(gone, kLater);
    // This party belongs to business 99, so its entry has to stay out although neither of them is
    // deleted.
    addEntry(elsewhere, "30", "0", "2024-02-03 10:00:00");

    const QList<ReportModel> lines = SQLHelper::GetAllTransactionsForAll(m_business);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first().name, QStringLiteral("Live"));
    QCOMPARE(lines.first().balance.value_or(-1), 10.0);
}

void tst_Reports::lineTexts()
{
    const QString party = addParty(m_business, "Ali", 1, "92-300");
    // The note is nothing but the bill suffix: it splits into an empty note and bill 12. The next
    // entry's rice_bill_7 splits into rice and 7.
    const qint64 first = addEntry(party, "0", "250.5", "2024-02-01 12:30:00", "_bill_12");
    // The link is null here and an empty text in the other two entries. The line keeps them apart:
    // null shows as the word null, empty stays empty.
    addEntry(party, "1234.567", "0", "2024-02-02 09:05:00", "rice_bill_7", QVariant());
    addEntry(party, "3", "0", "not a date", "rice");

    const QList<ReportModel> lines = SQLHelper::GetAllTransactionsForAll(m_business);
    QCOMPARE(lines.size(), 3);
    const ReportModel &got = lines.at(0);
    QCOMPARE(got.id.toString(), QString::number(first));
    QCOMPARE(got.amountText, QStringLiteral("0"));
    QCOMPARE(got.subamountText, QStringLiteral("250.5"));
    // The entry's amount text is the side that is not zero, here the got side; for the next line
    // it is the gave side.
    QCOMPARE(got.entryAmountText, QStringLiteral("250.5"));
    QCOMPARE(got.dateLabel, QStringLiteral("Thu, 01 Feb 24 • 12:30 PM"));
    QCOMPARE(got.notes, QString());
    QCOMPARE(got.bill, QStringLiteral("12"));
    QCOMPARE(got.cPhone.toString(), QStringLiteral("92-300"));
    QCOMPARE(got.clientType.toString(), QStringLiteral("1"));
    // A party that is no bank has a single blank as its label, not an empty text.
    QCOMPARE(got.label, QStringLiteral(" "));
    QCOMPARE(got.localPath.toString(), QString());
    QCOMPARE(got.isBank.toBool(), false);
    QCOMPARE(got.bankName(), QString());

    const ReportModel &gave = lines.at(1);
    QCOMPARE(gave.amountText, QStringLiteral("1234.57"));
    QCOMPARE(gave.entryAmountText, QStringLiteral("1234.57"));
    QCOMPARE(gave.notes, QStringLiteral("rice"));
    QCOMPARE(gave.bill, QStringLiteral("7"));
    QCOMPARE(gave.localPath.toString(), QStringLiteral("null"));
    // The texts round 1234.567 to two decimals, but the balance goes on with the stored value and
    // comes to 984.067.
    QCOMPARE(gave.balance.value_or(0), 1234.567 - 250.5);

    // Text sorts after digits, so the odd date comes last and shows as stored.
    QCOMPARE(lines.at(2).dateLabel, QStringLiteral("not a date"));
    QCOMPARE(lines.at(2).notes, QStringLiteral("rice"));
    QCOMPARE(lines.at(2).bill, QString());
}

void tst_Reports::bankLabelsAndLinkedParties()
{
    // The blanks around the name and the short form in brackets both matter: the label is made
    // from MEZ and the phone number.
    const QString bank = addParty(m_business, "  Meezan Bank(MEZ) ", 2, "0123456");
    const QString plainBank = addParty(m_business, "Cash Wallet", 2, "777");
    const QString customer = addParty(m_business, "Ali");
    const QString bankPath = SQLHelper::getClientFbId(bank);
    const QString customerPath = SQLHelper::getClientFbId(customer);
    addEntry(bank, "10", "0", "2024-02-01 10:00:00", {}, customerPath + "/Transactions/x");
    addEntry(customer, "0", "10", "2024-02-02 10:00:00", {}, bankPath + "/Transactions/y");
    addEntry(plainBank, "5", "0", "2024-02-03 10:00:00");

    const QList<ReportModel> lines = SQLHelper::GetAllTransactionsForAll(m_business);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0).label, QStringLiteral("MEZ-0123456"));
    QCOMPARE(lines.at(0).clientType.toString(), QStringLiteral("2"));
    // isBank speaks of the linked party, not of the line's own. This line belongs to a bank, but
    // it is linked to the customer Ali.
    QCOMPARE(lines.at(0).isBank.toBool(), false);
    QCOMPARE(lines.at(0).bankName(), QStringLiteral("Ali"));

    QCOMPARE(lines.at(1).label, QStringLiteral(" "));
    QCOMPARE(lines.at(1).isBank.toBool(), true);
    QCOMPARE(lines.at(1).bankIcon, QStringLiteral("assets/bank/meezan.png"));
    // For a linked bank bankName gives its number; for a linked customer, as in the first line, it
    // gives the name.
    QCOMPARE(lines.at(1).bankName(), QStringLiteral("0123456"));

    // A bank without a short form in brackets gets an empty label, which differs from the single
    // blank of a party that is no bank.
    QCOMPARE(lines.at(2).label, QString());
}

// One bad row used to end the report there; now only that row is left out.
void tst_Reports::unreadableEntryIsSkipped()
{
    const QString party = addParty(m_business, "Ali");
    addEntry(party, "100", "0", "2024-02-01 10:00:00");
    const qint64 bad = addEntry(party, "abc", "0", "2024-02-02 10:00:00");
    addEntry(party, QVariant(), "0", "2024-02-03 10:00:00");
    addEntry(party, "0", "30", "2024-02-04 10:00:00");

    // Has to be set before the report is read. QtTest fails the test if the message never comes,
    // so this also checks that the warning names the id of the bad row.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("unreadable amount.*id %1$").arg(bad)));
    // An amount never given reads as 0, as every other reader takes it.
    const QList<ReportModel> lines = SQLHelper::GetAllTransactionsForAll(m_business);
    QCOMPARE(lines.size(), 3);
    // The entry without an amount adds 0, so the balance goes 100, 100, 70.
    QCOMPARE(lines.at(2).balance.value_or(-1), 70.0);
}

void tst_Reports::pagesJoinToTheFullReport_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("one line a page") << 1;
    // Pages of two and three end inside the runs of lines that share a time.
    QTest::newRow("two") << 2;
    QTest::newRow("three") << 3;
    QTest::newRow("all on one page") << 50;
}

// The pages, joined, are the full report's lines in its order with its
// values: the balance runs on across pages and parties, lines of one time stay
// in id order, deleted parties and other businesses stay out.
void tst_Reports::pagesJoinToTheFullReport()
{
    QFETCH(int, size);
    // An empty business: one empty last page.
    const auto empty = SQLHelper::getReportPage(m_business, {}, size);
    QVERIFY(empty);
    QVERIFY(empty->lines.isEmpty());
    QVERIFY(empty->atEnd);

    seedReport(m_business);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unreadable amount")));
    const QList<ReportModel> full = SQLHelper::GetAllTransactionsForAll(m_business);
    QCOMPARE(full.size(), 5);

    // The entry's warning came with the first read: the pages read it quietly.
    const auto pages = joinPages(&SQLHelper::getReportPage, m_business, size);
    QVERIFY(pages);
    const QList<SQLHelper::ReportLine> &joined = *pages;
    // The sizes are compared first because the loop indexes both lists by the same number; a
    // failed comparison leaves the test before that.
    QCOMPARE(joined.size(), full.size());
    for (int i = 0; i < full.size(); ++i) {
        const ReportModel &model = full.at(i);
        const SQLHelper::ReportLine &line = joined.at(i);
        QCOMPARE(QString::number(line.id), model.id.toString());
        QCOMPARE(line.gave, model.amount.value_or(-1));
        QCOMPARE(line.got, model.subamount.value_or(-1));
        QCOMPARE(line.balance, model.balance.value_or(-1));
        QCOMPARE(line.name, model.name);
        QCOMPARE(line.label, model.label);
        // The page line has one amount text, and it matches the model's entryAmountText, not its
        // amountText, which holds the gave side only.
        QCOMPARE(line.amountText, model.entryAmountText);
        QCOMPARE(line.dateLabel, model.dateLabel);
        QCOMPARE(line.notes, model.notes);
        QCOMPARE(line.bill, model.bill);
        QCOMPARE(line.linkedName, model.bankName());
        QCOMPARE(line.linkedIsBank, model.isBank.toBool());
        QCOMPARE(line.bankIcon, model.bankIcon);
    }
    QCOMPARE(joined.first().label, QStringLiteral("MEZ-0123456"));
    QCOMPARE(joined.at(2).linkedName, QStringLiteral("Ali"));
    // The total leaves out the 20 of the deleted party, the 30 of the other business and the
    // unreadable entry, and comes to 1241.25.
    QCOMPARE(joined.last().balance, 1234.5 + 10 - 4 - 2.25 + 3);
}

// The same sizes: they also end between the dated entries and those without a
// date. A page past its deadline ends after the entry in hand, also where the
// dated entries give way to those without a date.
void tst_Reports::newestKeysSummaryAndRows_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("expired");
    QTest::newRow("one line a page") << 1 << false;
    QTest::newRow("two") << 2 << false;
    QTest::newRow("three") << 3 << false;
    QTest::newRow("all on one page") << 50 << false;
    // With room for 50 entries only the deadline can end a page early, so this row tests the
    // deadline apart from the size.
    QTest::newRow("all on one page, past the deadline") << 50 << true;
}

// What the report pane reads: the keys newest first, joined, are the full
// report reversed; the summary is its count and sums; the painted rows by id
// are its rows.
void tst_Reports::newestKeysSummaryAndRows()
{
    QFETCH(int, size);
    QFETCH(bool, expired);
    const auto none = SQLHelper::getReportSummary(m_business);
    QVERIFY(none);
    QCOMPARE(none->entries, 0);
    const auto empty = SQLHelper::getReportKeysNewest(m_business, {}, size);
    QVERIFY(empty && empty->lines.isEmpty() && empty->atEnd);

    const Seeded seeded = seedReport(m_business);
    // Entries without a date, the bill suffix alone, a deleted entry.
    addEntry(seeded.ali, "7", "0", "undated");
    addEntry(seeded.bank, "1", "0", "undated");
    // addEntry writes one date into three columns. The placeholder lets this statement find the
    // two rows afterwards and clear the date alone, leaving the creation and update times filled.
    SqlExec::change(QStringLiteral("UPDATE Transactions SET date = NULL WHERE date = 'undated'"), {});
    addEntry(seeded.ali, "0", "6", seeded.day, "_bill_9");
    SQLHelper::deleteTransactionStatus(QString::number(addEntry(seeded.ali, "50", "0", seeded.day)),
                                       kLater);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unreadable amount")));
    QList<ReportModel> full = SQLHelper::GetAllTransactionsForAll(m_business);
    // Five lines come from the seed, two are the undated entries and one is the entry with only a
    // bill suffix. The deleted 50 is not among them.
    QCOMPARE(full.size(), 8);
    // A plain reversal also turns round the lines of one time, so the keys must run from the
    // highest id to the lowest within a shared time.
    std::reverse(full.begin(), full.end());

    QList<SQLHelper::ReportKey> keys;
    SQLHelper::PageKey before;
    // Eight entries need far fewer than 100 pages. The bound keeps a read that never reports its
    // end from running forever; the size check after the loop then fails.
    for (int pages = 0; pages < 100; ++pages) {
        // A timer of 0 has run out before the read begins, so each page is already late when it
        // starts.
        const auto page = expired ? SQLHelper::getReportKeysNewest(m_business, before, size,
                                                                   QDeadlineTimer(0))
                                  : SQLHelper::getReportKeysNewest(m_business, before, size);
        QVERIFY(page);
        // Even a late page must hand over one entry. With none, the next key would not move and
        // the reading would not get on.
        if (expired && !page->atEnd)
            QCOMPARE(page->lines.size(), 1);
        keys << page->lines;
        // The next read starts from the key this page returns; without passing it on, the first
        // page would come again.
        before = page->next;
        if (page->atEnd)
            break;
    }
    QCOMPARE(keys.size(), full.size());
    QList<qint64> ids;
    double gave = 0;
    double got = 0;
    for (int i = 0; i < full.size(); ++i) {
        const ReportModel &model = full.at(i);
        const SQLHelper::ReportKey &key = keys.at(i);
        QCOMPARE(QString::number(key.id), model.id.toString());
        QCOMPARE(key.gave, model.amount.value_or(-1));
        QCOMPARE(key.got, model.subamount.value_or(-1));
        QCOMPARE(key.notes, model.notes);
        // The key holds the date as it came from the database, so it is turned into text before
        // the comparison. That also covers the two entries whose date is null.
        QCOMPARE(TextForm::ofSql(key.date), model.date.toString());
        gave += key.gave;
        got += key.got;
        ids << key.id;
    }
    const auto summary = SQLHelper::getReportSummary(m_business);
    QVERIFY(summary);
    QCOMPARE(summary->entries, qint64(full.size()));
    // The summary is measured against the sums of the keys, which the loop has already matched
    // with the full report: 1255.5 given and 12.25 got.
    QCOMPARE(summary->gave, gave);
    QCOMPARE(summary->got, got);

    // The rows come back as a hash, without an order. Equal sizes show that each id was found, and
    // the loop then looks up every row by the id of its line.
    const QHash<qint64, ReportModel> rows = SQLHelper::getReportRows(ids);
    QCOMPARE(rows.size(), full.size());
    for (const ReportModel &model : std::as_const(full)) {
        const ReportModel row = rows.value(model.id.toLongLong());
        QCOMPARE(row.date, model.date);
        QCOMPARE(row.dateLabel, model.dateLabel);
        QCOMPARE(row.name, model.name);
        QCOMPARE(row.label, model.label);
        QCOMPARE(row.clientType, model.clientType);
        QCOMPARE(row.entryAmountText, model.entryAmountText);
        QCOMPARE(row.notes, model.notes);
        QCOMPARE(row.bill, model.bill);
        QCOMPARE(row.localPath, model.localPath);
        QCOMPARE(row.bankName(), model.bankName());
        QCOMPARE(row.isBank, model.isBank);
        QCOMPARE(row.bankIcon, model.bankIcon);
    }
}

void tst_Reports::partyReportRows()
{
    const QString party = addParty(m_business, "Ali", 0, "92-300");
    const QString other = addParty(m_business, "Bano");
    // The entry with the later date is added first, so the order expected below cannot come from
    // the ids.
    const qint64 later = addEntry(party, "10", "0", "2024-02-05 10:00:00");
    const qint64 earlier = addEntry(party, "0", "4", "2024-02-01 10:00:00");
    SQLHelper::deleteTransactionStatus(
        QString::number(addEntry(party, "99", "0", "2024-02-02 10:00:00")), kLater);
    addEntry(other, "5", "0", "2024-02-01 10:00:00");

    const QList<QVariantMap> rows = SQLHelper::getCustomerReportDataBG(party);
    // Neither the deleted 99 nor the entry of the other party may appear.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).value("id").toLongLong(), earlier);
    QCOMPARE(rows.at(1).value("id").toLongLong(), later);
    QCOMPARE(SqlExec::text(rows.at(0), "name"), QStringLiteral("Ali"));
    QCOMPARE(SqlExec::text(rows.at(0), "phone"), QStringLiteral("92-300"));
    QCOMPARE(SqlExec::text(rows.at(0), "subamount"), QStringLiteral("4"));
    // Only the presence of these two columns is checked, not what they hold.
    QVERIFY(rows.at(0).contains("fb_id"));
    QVERIFY(rows.at(0).contains("local_path"));
}

void tst_Reports::partyCounts_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<qint64>("count");
    // Type 3 stands for all types together: A, B, C and D count, the deleted B among them, and E
    // of business 99 does not.
    QTest::newRow("every type") << "3" << qint64(4);
    QTest::newRow("customers, deleted included") << "0" << qint64(2);
    QTest::newRow("suppliers") << "1" << qint64(1);
    QTest::newRow("banks") << "2" << qint64(1);
}

void tst_Reports::partyCounts()
{
    QFETCH(QString, type);
    addParty(m_business, "A", 0);
    SQLHelper::deleteClient(addParty(m_business, "B", 0), kLater);
    addParty(m_business, "C", 1);
    addParty(m_business, "D", 2);
    addParty(QStringLiteral("99"), "E", 0);
    // QTEST compares the result with the column "count" of the current data row, so that column
    // needs no QFETCH.
    QTEST(SQLHelper::getCountOfBusinessClient(m_business, type), "count");
}

QTEST_GUILESS_MAIN(tst_Reports)
#include "tst_reports.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "mergetestrows.h"

#include <ledgerrows.h>
#include <mergesupport.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <limits>

using namespace MergeTestRows;
using Table = MergeSupport::Table;

// QtTest carries data columns as QVariant, and this lets the table type be used in addColumn and
// QFETCH.
Q_DECLARE_METATYPE(MergeSupport::Table)

namespace {

// Bound as a real number, not as text, so the stored amounts include an infinity of each kind.
const double kInfinity = std::numeric_limits<double>::infinity();

QString longText(qsizetype size)
{
    return QString(size, u'x');
}

} // namespace

// Covers two sides of one question, which values may enter the books and how those already stored
// are read. The first test puts one field at a time before MergeSupport::refusal, across the
// tables. The second bypasses that gate, writes odd amounts straight into Transactions and expects
// every reader to count the same rows.
class tst_RecordGate : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        SQLHelper::closeForTesting();
        m_env.renew();
        // Neither insert names an id. In a new file both rows get id 1, which the rest of the test
        // uses as business and as party.
        SqlExec::insert(QStringLiteral("INSERT INTO Business (name, fb_id, serverId) VALUES "
                                       "('Shop', 'B1', 11)"),
                        {});
        SqlExec::insert(QStringLiteral("INSERT INTO Clients (business_id, name, fb_id, serverId) "
                                       "VALUES (1, 'Ali', 'B1/Clients/P1', 77)"),
                        {});
    }
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void gateOfEveryTable_data();
    void gateOfEveryTable();
    void readersAgreeOnStoredAmounts();

private:
    TestEnv m_env;
};

void tst_RecordGate::gateOfEveryTable_data()
{
    QTest::addColumn<MergeSupport::Table>("table");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<bool>("admitted");

    // The empty record is a sign for the test body, which sends a plain text in its place.
    QTest::newRow("not an object") << Table::Party << QJsonObject{} << false;
    QTest::newRow("business: id as a number") << Table::Business << QJsonObject{{"id", 12}} << true;
    QTest::newRow("business: id with blanks")
        << Table::Business << QJsonObject{{"id", " 12"}} << false;
    // The largest signed 64-bit number is 9223372036854775807. The value is given as text because
    // a JSON number held as a double could not keep its last digit.
    QTest::newRow("business: id one past 64 bits")
        << Table::Business << QJsonObject{{"id", "9223372036854775808"}} << false;
    QTest::newRow("business: id zero") << Table::Business << QJsonObject{{"id", 0}} << false;
    // A null id passes while a zero id does not: null counts as not given, zero as a wrong value.
    QTest::newRow("business: null id") << Table::Business << QJsonObject{{"id", QJsonValue()}, {"name", "x"}} << true;
    QTest::newRow("party: its balance text is not an amount")
        << Table::Party << QJsonObject{{"name", "Ali"}, {"amount", "Rs.50"}} << true;
    // The cleaning takes off blanks, the currency word and the comma, which leaves 1200.50. The
    // next row cannot be cleaned into one number because it has two points.
    QTest::newRow("cash: a written-out amount is cleaned")
        << Table::CashEntry << QJsonObject{{"cash_in", " Rs 1,200.50 "}} << true;
    QTest::newRow("cash: two points")
        << Table::CashEntry << QJsonObject{{"cash_in", "1.2.3"}} << false;
    QTest::newRow("cash: amount that is a list")
        << Table::CashEntry << QJsonObject{{"cash_out", QJsonArray{1}}} << false;
    QTest::newRow("bill: business id negative")
        << Table::Invoice << QJsonObject{{"business_id", "-3"}} << false;
    QTest::newRow("item: quantity NaN") << Table::Item << QJsonObject{{"qty", "NaN"}} << false;
    QTest::newRow("item: quantity a decimal") << Table::Item << QJsonObject{{"qty", "2.5"}} << true;
    QTest::newRow("stock move: stock in 12abc")
        << Table::StockMove << QJsonObject{{"stock_in", "12abc"}} << false;
    QTest::newRow("stock move: item id as a text")
        << Table::StockMove << QJsonObject{{"inventory_id", "44"}} << true;
    // A double ends near 1.8e308, so this text is well formed but has no finite value.
    QTest::newRow("staff: salary 1e309") << Table::Staff << QJsonObject{{"salary", "1e309"}} << false;
    QTest::newRow("salary: member id -1") << Table::Salary << QJsonObject{{"staff_id", -1}} << false;
    QTest::newRow("salary: empty amount") << Table::Salary << QJsonObject{{"amount", ""}} << true;
    QTest::newRow("attendance: member id as a number")
        << Table::Attendance << QJsonObject{{"staff_id", 9}} << true;
    // Exactly one character over the limit. The length is taken from the constant, so the row
    // follows if the limit changes.
    QTest::newRow("photo: path beyond the longest text")
        << Table::Photo << QJsonObject{{"sPath", longText(MergeSupport::kLongestText + 1)}} << false;
}

void tst_RecordGate::gateOfEveryTable()
{
    QFETCH(MergeSupport::Table, table);
    QFETCH(QJsonObject, record);
    QFETCH(bool, admitted);
    // A row with an empty record tests a value that is no object at all; every other row passes
    // its record as it is.
    const QJsonValue value = record.isEmpty() ? QJsonValue(QStringLiteral("text")) : QJsonValue(record);
    const QString reason = MergeSupport::refusal(table, value);
    // An empty reason means the value was admitted. When the outcome differs from the expected
    // one, the reason is printed with the failure.
    QVERIFY2(reason.isEmpty() == admitted, qPrintable(reason));
}

// Stored rows with odd amounts: the party list's sums, the balance cache, the
// ledger, its summary and the balance up to an entry leave out the same rows
// and read an empty amount as 0.
void tst_RecordGate::readersAgreeOnStoredAmounts()
{
    // Six of these fourteen rows count: 100, the got 40.5, the empty and the null amount, "5." and
    // -7. One bad side is enough to leave a row out, as the row with 0 and Infinity shows.
    const QList<std::pair<QVariant, QVariant>> amounts = {
        {"100", "0"},       {"0", "40.5"},       {"", "0"},        {QVariant(), "0"},
        {"1e309", "0"},     {"NaN", "0"},        {"12abc", "0"},   {" 12", "0"},
        {"5.", ""},         {"0", "Infinity"},   {kInfinity, "0"}, {"1e3", "0"},
        {"-7", "0"},        {"1.2.3", "0"},
    };
    // Each row gets its own day, padded to two digits, so the first is 2024-02-01 and the last
    // 2024-02-14. The order by date is then the order of the list above.
    int day = 1;
    for (const auto &[amount, subamount] : amounts) {
        QVERIFY(SqlExec::change(
                    QStringLiteral("INSERT INTO Transactions (customer_id, amount, subamount, date, "
                                   "isDeleted) VALUES (1, ?, ?, ?, 0)"),
                    {amount, subamount,
                     QStringLiteral("2024-02-%1 10:00:00").arg(day++, 2, 10, QLatin1Char('0'))})
                == 1);
    }
    // 100 - 40.5 + 0 + 0 + 5 - 7
    const double expected = 57.5;
    // The readers that may return no value fall back to -1, which cannot be mistaken for 57.5.
    QCOMPARE(SQLHelper::getTotalBalance(QStringLiteral("1")).value_or(-1), expected);
    const QList<QVariantMap> list = SQLHelper::GetHomeData(QStringLiteral("1"));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().value("total_amount").toDouble()
                 - list.first().value("total_subamount").toDouble(),
             expected);
    const QList<CommonModel> ledger = SQLHelper::getSingleCustomerData(QStringLiteral("1"));
    QCOMPARE(ledger.size(), 6);
    // The last counted row is the -7 of 13 February, so its running balance has to be the full
    // total.
    QCOMPARE(ledger.last().runningBalance, expected);
    const auto summary = SQLHelper::getLedgerSummary(QStringLiteral("1"));
    QVERIFY(summary);
    QCOMPARE(summary->entries, qint64(6));
    QCOMPARE(summary->gave - summary->got, expected);
    // The date lies after all the entries, so the balance up to it must be the whole balance.
    QCOMPARE(SQLHelper::getBalanceTillEntry(QStringLiteral("1"), QStringLiteral("2024-12-31")),
             expected);
}

QTEST_GUILESS_MAIN(tst_RecordGate)
#include "tst_recordgate.moc"

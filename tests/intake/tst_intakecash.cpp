// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "goldenroads.h"


// Cash entries and invoices on the three roads, through their road functions.
class tst_IntakeCash : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_fixture.start()); }
    void init() { QVERIFY(GoldenRoads::renew(m_fixture)); }
    void cleanup() { m_fixture.finish(); }

    void golden_data() { GoldenRoads::addRows({QStringLiteral("CashRegister"), QStringLiteral("Invoice")}); }
    // runRoad() is handed over as a function pointer, which is why it is static and takes table,
    // road and records as arguments.
    void golden() { GoldenRoads::run(&tst_IntakeCash::runRoad); }
    void invoiceGuardClearedOnEveryEnd_data();
    void invoiceGuardClearedOnEveryEnd();
    void liveCashWithoutDataListMergesNothing();

private:
    // The arguments are taken by value because a coroutine may outlive the caller's temporaries;
    // its frame then holds its own copies. Road "A" is the live one, "B" the change feed, and any
    // other name means the re-download.
    static QCoro::Task<> runRoad(QString table, QString road, QJsonArray records)
    {
        // A table other than CashRegister is taken for Invoice, which fits the two tables
        // golden_data() adds.
        const bool cash = table == QLatin1String("CashRegister");
        if (road == QLatin1String("A")) {
            if (cash) {
                // Built before the await: GCC cannot keep a brace list across one.
                QJsonObject payload;
                // The live cash merge expects its records under "data"; the invoice merge below
                // takes the bare list.
                payload.insert(QStringLiteral("data"), records);
                co_await ParentClass::checkCashSocket(payload);
            } else {
                ParentClass::invoiceGuard = true; // as the guard function leaves it
                co_await ParentClass::socketInvoiceData(records);
            }
        } else if (road == QLatin1String("B")) {
            if (cash)
                co_await AllData::checkCashSocket(records);
            else
                co_await AllData::socketInvoiceData(records);
        } else if (cash) {
            co_await AllData::saveCashRegister(records);
        } else {
            co_await AllData::saveInvoices(records);
        }
    }

    IntakeFixture m_fixture;
};

namespace {

// A complete invoice of another device. Its offline id is the id as text, so 4001 gets "4001" and
// two ids never share one.
QJsonObject invoice(int id)
{
    return {{"id", id},         {"device_id", "dev-99"}, {"business_id", 11},
            {"offline_id", QString::number(id)}, {"amount", "250"}, {"date", "2024-05-01 09:00:00"},
            {"created_at", "2024-05-01 09:00:00"}};
}

} // namespace

void tst_IntakeCash::invoiceGuardClearedOnEveryEnd_data()
{
    QTest::addColumn<QJsonArray>("records");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("stored");

    QTest::newRow("empty batch") << QJsonArray() << false << 0;
    // Neither the text nor the record with a null creation time is stored, and the guard must be
    // cleared all the same.
    QTest::newRow("every record broken")
        << QJsonArray{QStringLiteral("x"), QJsonObject{{"id", 1}, {"created_at", QJsonValue::Null}}}
        << false << 0;
    QTest::newRow("merged batch") << QJsonArray{invoice(4001), invoice(4002)} << false << 2;
    // The record is a good one, so the count of 0 comes from the lock alone.
    QTest::newRow("database locked") << QJsonArray{invoice(4001)} << true << 0;
}

void tst_IntakeCash::invoiceGuardClearedOnEveryEnd()
{
    QFETCH(QJsonArray, records);
    QFETCH(bool, locked);
    QFETCH(int, stored);

    // Server id 11 is the business_id that invoice() gives its records.
    IntakeFixture::insert(QStringLiteral("Business"),
                          {{"name", "Shop"}, {"fb_id", "B1"}, {"serverId", 11}});
    // Through the guard function: it sets the guard, the merge clears it.
    QVERIFY(GoldenRoads::runGuarded(&ParentClass::checkInvoice, QJsonObject{{"data", records}}, locked));
    QVERIFY(!ParentClass::invoiceGuard);
    QCOMPARE(IntakeFixture::rows(QStringLiteral("Invoice")).size(), stored);
    // The next event is merged.
    QVERIFY(GoldenRoads::runGuarded(&ParentClass::checkInvoice,
                                    QJsonObject{{"data", QJsonArray{invoice(4100)}}}, false));
    // Id 4100 is in none of the rows, so it adds a row: 0 becomes 1, and 2 becomes 3 after the
    // merged batch.
    QCOMPARE(IntakeFixture::rows(QStringLiteral("Invoice")).size(), stored + 1);
}

void tst_IntakeCash::liveCashWithoutDataListMergesNothing()
{
    IntakeFixture::insert(QStringLiteral("Business"),
                          {{"name", "Shop"}, {"fb_id", "B1"}, {"serverId", 11}});
    const QJsonObject entry{{"id", 1},           {"device_id", "dev-99"}, {"business_id", 11},
                            {"offline_id", "c1"}, {"cash_in", "10"},       {"cash_out", "0"}};
    // Three wrong shapes: a bare list, a single object under "data" instead of a list, and null.
    for (const QJsonValue &payload :
         {QJsonValue(QJsonArray{entry}), QJsonValue(QJsonObject{{"data", entry}}), QJsonValue()}) {
        QCoro::waitFor(ParentClass::checkCashSocket(payload));
    }
    QCOMPARE(IntakeFixture::rows(QStringLiteral("CashRegister")).size(), 0);
    // The same entry in the right shape is stored, so it was the shape that kept it out before.
    QCoro::waitFor(ParentClass::checkCashSocket(QJsonObject{{"data", QJsonArray{entry}}}));
    QCOMPARE(IntakeFixture::rows(QStringLiteral("CashRegister")).size(), 1);
}

QTEST_GUILESS_MAIN(tst_IntakeCash)
#include "tst_intakecash.moc"

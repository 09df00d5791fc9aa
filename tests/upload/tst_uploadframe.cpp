// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "uploadfixture.h"

#include <uploadvalues.h>

#include <QtTest>

#include <limits>

// Exercises the building blocks that the upload steps share, then one complete business step. The
// batch, offline id, hold and value cases call the helpers directly, while the business step runs
// against the fixture's service and the local database and must both acknowledge its row and hand
// on. Cases with a _data function take their input and expected result from its rows. One fixture
// serves the whole class: it is started once, renewed before a test and finished after it.
class tst_UploadFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_fx.start()); }
    void init() { QVERIFY(m_fx.renew()); }
    void cleanup() { m_fx.finish(); }

    void batchesCoverEveryRowOnce_data();
    void batchesCoverEveryRowOnce();
    void letterOfflineIdIsReplacedBeforeItIsSent();
    void holdClearsOnlyWithTheLastRequest();
    void valueRules();
    void businessStepAcknowledgesAndHandsOn();
    void serverIdsPassTheGate_data();
    void serverIdsPassTheGate();

private:
    UploadFixture m_fx;
};

void tst_UploadFrame::batchesCoverEveryRowOnce_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<QList<int>>("batches");
    // 1201 rows lose 500 twice, which leaves 201 for the third batch.
    QTest::newRow("1201 by 500") << 1201 << 500 << QList<int>{500, 500, 201};
    // A row count equal to the page size must not produce a second, empty batch.
    QTest::newRow("exactly one page") << 500 << 500 << QList<int>{500};
    // Page size 0 falls back to 500, so 501 rows give 500 and 1.
    QTest::newRow("no page size set") << 501 << 0 << QList<int>{500, 1};
}

void tst_UploadFrame::batchesCoverEveryRowOnce()
{
    QFETCH(int, rows);
    QFETCH(int, pageSize);
    QFETCH(QList<int>, batches);
    // takeBatch() gets no page size as an argument; it reaches it through the session.
    Session::pageCount = pageSize;
    UploadContext context;
    for (int i = 0; i < rows; ++i)
        context.pendingRows.append(QVariantMap{{"id", i}});
    QList<int> sizes;
    QSet<int> seen;
    // takeBatch() leaves in context.value whether another batch is due, so the flag is read after
    // the call and the first batch is taken in any case.
    do {
        const QList<QVariantMap> batch = UploadFrame::takeBatch(context, true);
        sizes.append(int(batch.size()));
        // Compares with earlier batches only, as this batch's ids are added afterwards. An id
        // doubled within one batch shows up below, where seen would be smaller than rows.
        for (const QVariantMap &row : batch)
            QVERIFY(!seen.contains(row.value("id").toInt()));
        for (const QVariantMap &row : batch)
            seen.insert(row.value("id").toInt());
    } while (context.value);
    QCOMPARE(sizes, batches);
    QCOMPARE(int(seen.size()), rows);
}

void tst_UploadFrame::letterOfflineIdIsReplacedBeforeItIsSent()
{
    const qint64 id = UploadFixture::insert("Business", {{"name", "Shop"}, {"offlineId", "abc12"}, {"isSynced", 0}});
    QVariantMap row = UploadFixture::row("Business", id);
    // The row is passed as a modifiable map because the new id has to reach three places: the
    // return value, the database and this map. An answer names its rows by offline id, so a stale
    // copy could not be matched.
    const auto sent = UploadFrame::offlineIdOf(row, "Business", true);
    QVERIFY(sent && !sent->contains(QRegularExpression("[a-zA-Z]")));
    QCOMPARE(UploadFixture::row("Business", id).value("offlineId").toString(), *sent);
    QCOMPARE(row.value("offlineId").toString(), *sent);

    // An empty id and the literal text "null" both count as no id, and the result is then empty.
    QVariantMap empty{{"offlineId", ""}};
    QVERIFY(!UploadFrame::offlineIdOf(empty, "Business", true));
    QVariantMap nullText{{"offlineId", "null"}};
    QVERIFY(!UploadFrame::offlineIdOf(nullText, "Business", true));
}

void tst_UploadFrame::holdClearsOnlyWithTheLastRequest()
{
    {
        // The inner hold ends first. A hold that simply cleared the flag on destruction would fail
        // the check after the inner block.
        UploadHold first;
        {
            UploadHold second;
            QVERIFY(Session::uploadRunning);
        }
        QVERIFY(Session::uploadRunning); // the first request still waits
    }
    QVERIFY(!Session::uploadRunning);
}

void tst_UploadFrame::valueRules()
{
    // The currency sign goes together with one dot behind it, so "Rs..5" keeps its second dot and
    // becomes ".5". In "12.5" no sign precedes the dot, and it stays as the decimal point.
    QCOMPARE(UploadValues::cleanBalance("Rs.1500"), QString("1500"));
    QCOMPARE(UploadValues::cleanBalance("$.12.5"), QString("12.5"));
    QCOMPARE(UploadValues::cleanBalance("₨.2350"), QString("2350"));
    QCOMPARE(UploadValues::cleanBalance("€.7"), QString("7"));
    QCOMPARE(UploadValues::cleanBalance("Rs..5"), QString(".5"));
    QCOMPARE(UploadValues::cleanBalance("12.5"), QString("12.5"));
    // At most two decimals, no trailing zeros, and no zero before the point: 0.5 gives ".5", yet 0
    // itself stays "0".
    QCOMPARE(UploadValues::hashDecimal(1500), QString("1500"));
    QCOMPARE(UploadValues::hashDecimal(1.5), QString("1.5"));
    QCOMPARE(UploadValues::hashDecimal(0), QString("0"));
    QCOMPARE(UploadValues::hashDecimal(0.5), QString(".5"));
    QCOMPARE(UploadValues::hashDecimal(2.345), QString("2.35"));
    QCOMPARE(UploadValues::codeAndText("12-Grocery").code, QString("12"));
    QCOMPARE(UploadValues::codeAndText("12-Grocery").text, QString("Grocery"));
    // Without a dash the whole text serves as the code.
    QCOMPARE(UploadValues::codeAndText("Retail").code, QString("Retail"));
    QCOMPARE(UploadValues::notesAndBill("Rice_bill_42").notes, QString("Rice"));
    QCOMPARE(UploadValues::notesAndBill("Rice_bill_42").bill, QString("42"));
    QCOMPARE(UploadValues::notesAndBill("_bill_7").bill, QString("7"));
    // The bill ends at the next marker, so the 6 is not part of it.
    QCOMPARE(UploadValues::notesAndBill("x_bill_5_bill_6").bill, QString("5"));
    // With empty notes the second argument supplies the bill.
    QCOMPARE(UploadValues::notesAndBill("", "0").bill, QString("0"));
}

void tst_UploadFrame::businessStepAcknowledgesAndHandsOn()
{
    // The offline id is all digits, so it is sent unchanged and can be used as the key into the
    // stored rows below.
    const qint64 id = UploadFixture::insert("Business", {{"name", "Shop"}, {"offlineId", "1700000000001"},
                                                         {"isSynced", 0}, {"fb_id", "Users/x/Business/b1"},
                                                         {"created_at", "2024-01-01 09:00:00"},
                                                         {"updated_at", "2024-01-01 09:00:00"}});
    FirebaseData::businessAPI(true);
    QVERIFY(UploadFixture::waitForStep("clientAPI"));
    const auto stored = m_fx.service.uploadedRows("business");
    QCOMPARE(stored.size(), 1);
    const QVariantMap row = UploadFixture::row("Business", id);
    QCOMPARE(row.value("isSynced").toInt(), 1);
    QCOMPARE(row.value("serverId").toLongLong(),
             qint64(stored.value("1700000000001").value("serverId").toDouble()));
    QVERIFY(!Session::uploadRunning);
    QCOMPARE(FirebaseData::startedSteps, QStringList{"businessAPI"});
}

void tst_UploadFrame::serverIdsPassTheGate_data()
{
    QTest::addColumn<QJsonValue>("serverId");
    QTest::addColumn<qint64>("written"); // 0: the acknowledgement is skipped

    QTest::newRow("number") << QJsonValue(123) << qint64(123);
    QTest::newRow("text") << QJsonValue("123") << qint64(123);
    // Through a double the last digit of this id was lost.
    QTest::newRow("number above 2^53") << QJsonValue(qint64(9007199254740993)) << qint64(9007199254740993);
    QTest::newRow("largest id") << QJsonValue("9223372036854775807")
                                << std::numeric_limits<qint64>::max();
    // The largest qint64 is about 9.2e18; converting a larger double to it is undefined in C++, so
    // the range has to be tested before the conversion.
    QTest::newRow("beyond 64 bits") << QJsonValue(1.2e29) << qint64(0);
    QTest::newRow("infinite") << QJsonValue(std::numeric_limits<double>::infinity()) << qint64(0);
    QTest::newRow("negative") << QJsonValue(-1) << qint64(0);
    QTest::newRow("fraction") << QJsonValue(12.5) << qint64(0);
    QTest::newRow("not a number") << QJsonValue("12abc") << qint64(0);
    QTest::newRow("object") << QJsonValue(QJsonObject{{"id", 1}}) << qint64(0);
}

// An acknowledged server id is stored only when it is an id by the gate's rule.
void tst_UploadFrame::serverIdsPassTheGate()
{
    QFETCH(QJsonValue, serverId);
    QFETCH(qint64, written);
    // The lambda captures nothing, so the list needs static storage. It therefore survives from
    // one data row to the next and is cleared first.
    static QList<qint64> ids;
    ids.clear();
    const QJsonArray data{QJsonObject{{"offline_id", "1700000000001"}, {"serverId", serverId}}};
    UploadFrame::writeBack(data, UploadBatch(), [](const QString &, qint64 id, const QVariantMap &) {
        ids.append(id);
        return 1;
    });
    // For a rejected id the writer must not be called at all; a call with id 0 would fail here
    // too.
    QCOMPARE(ids, written ? QList<qint64>{written} : QList<qint64>{});
}

QTEST_GUILESS_MAIN(tst_UploadFrame)
#include "tst_uploadframe.moc"

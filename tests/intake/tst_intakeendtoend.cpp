// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "goldenroads.h"

#include <apptimer.h>

#include <QCoro/QCoroTask>

namespace {

// The live cases of each table, played as another device's change through the
// stand-in and its real socket, by the event word of the table.
const QList<std::pair<QString, QString>> kWords = {
    {"Business", "Business"},   {"Clients", "Client"}, {"Transactions", "Transaction"},
    {"CashRegister", "CashRegister"}, {"Invoice", "Invoice"}, {"Items", "Inventory"},
    {"ItemsDetail", "Stock"},   {"Staff", "Staff"},    {"Attendance", "Attendance"},
    {"Salary", "Salary"},
};

} // namespace

class tst_IntakeEndToEnd : public QObject
{
    Q_OBJECT

    IntakeFixture f;

private slots:
    void initTestCase() { QVERIFY(f.start()); }

    void init()
    {
        AppTimer::setManual(true);
        QVERIFY(GoldenRoads::renew(f));
    }

    void cleanup()
    {
        f.finish();
        AppTimer::setManual(false);
    }

    void liveChange_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QJsonObject>("start");
        QTest::addColumn<QJsonArray>("records");
        QTest::addColumn<QJsonObject>("expected");
        for (const auto &[table, word] : kWords) {
            for (const IntakeFixture::GoldenCase &c : IntakeFixture::goldenCases(table, QStringLiteral("A")))
                QTest::newRow(qPrintable(c.name)) << word << c.start << c.records << c.expected;
        }
    }

    // The receiver connected 3 s after its start; the change reaches the
    // table's merge over the socket and the rows become what the golden case
    // expects.
    void liveChange()
    {
        QFETCH(QString, word);
        QFETCH(QJsonObject, start);
        QFETCH(QJsonArray, records);
        QFETCH(QJsonObject, expected);
        IntakeFixture::insertStart(start);
        QCoro::waitFor(ParentClass::startSocket());
        QVERIFY(f.service.socketClients().isEmpty()); // not before the delay
        AppTimer::advance(3000);
        QTRY_COMPARE_WITH_TIMEOUT(f.service.socketEvents().size(), 2, 10000); // the "init" emits
        QVERIFY(f.service.playChange(word, records));
        QTRY_COMPARE_WITH_TIMEOUT(IntakeFixture::compareRows(expected), QString(), 5000);
    }
};

QTEST_GUILESS_MAIN(tst_IntakeEndToEnd)
#include "tst_intakeendtoend.moc"

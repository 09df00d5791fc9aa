// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <appcheck.h>

#include <QRegularExpression>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

// Checks that a failed APP_CHECK logs its condition and place, then runs the given recovery
// statement, in a plain function and in a coroutine; the counter shows whether code after the
// check ran.
bool countPositive(int value, int *counted)
{
    APP_CHECK(value > 0, return false);
    ++*counted;
    return true;
}

QCoro::Task<int> positiveOrMinusOne(int value)
{
    APP_CHECK(value > 0, co_return -1);
    co_return value;
}

// Matches the condition's source text, so renaming value in the helpers means changing this too.
const QRegularExpression kLogged(
    QStringLiteral(R"(^soft check failed: "value > 0" in .*tst_appcheck\.cpp:\d+$)"));

} // namespace

class tst_AppCheck : public QObject
{
    Q_OBJECT

private slots:
    void failedCheckLogsWhereAndRecovers();
};

void tst_AppCheck::failedCheckLogsWhereAndRecovers()
{
    int counted = 0;
    QVERIFY(countPositive(2, &counted));
    QCOMPARE(counted, 1);

    // Must precede the call; the test also fails if the message never comes.
    QTest::ignoreMessage(QtWarningMsg, kLogged);
    QVERIFY(!countPositive(0, &counted));
    QCOMPARE(counted, 1);

    // In a coroutine the recovery is a co_return.
    QTest::ignoreMessage(QtWarningMsg, kLogged);
    QCOMPARE(QCoro::waitFor(positiveOrMinusOne(0)), -1);
    QCOMPARE(QCoro::waitFor(positiveOrMinusOne(3)), 3);
}

QTEST_GUILESS_MAIN(tst_AppCheck)
#include "tst_appcheck.moc"

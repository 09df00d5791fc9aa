// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <apptimer.h>

#include <QObject>
#include <QStringList>
#include <QTest>

// Tests delayed actions on a clock moved by hand, so nothing here waits for real time. One test
// plays advances and turns against a chain of actions in which each sets the next, comparing all
// that has run after each step; the other destroys the context before its action is due.
class tst_AppTimer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();
    void manualClock_data();
    void manualClock();
    void aGoneContextRunsNothing();
};

void tst_AppTimer::init()
{
    AppTimer::setManual(true);
}

// Leaves the manual clock that init() turns on before each test.
void tst_AppTimer::cleanupTestCase()
{
    AppTimer::setManual(false);
}

void tst_AppTimer::manualClock_data()
{
    // `steps`: a<ms> advance, t<ms> one turn. Set at the start: "a" due at
    // 0, then "b" 0 ms after it, then "c" 0 ms after b; "late" due at 50.
    // `ran`: the actions run after each step.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("ran");

    QTest::newRow("an advance runs a chain to its end") << "a0" << QStringList{"a b c"};
    QTest::newRow("a turn runs only what was waiting") << "t0 t0 t0 t0"
                                                       << QStringList{"a", "a b", "a b c", "a b c"};
    // The clock stands at 49 throughout, so "late", due at 50, never runs.
    QTest::newRow("a turn leaves what is not due") << "t49 t0 a0" << QStringList{"a", "a b", "a b c"};
    // Both a and late are due, but b is set during this turn and has to wait for another.
    QTest::newRow("a turn reaching a delay runs it") << "t50" << QStringList{"a late"};
    QTest::newRow("an advance after a turn runs the rest") << "t0 a0" << QStringList{"a", "a b c"};
}

void tst_AppTimer::manualClock()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, ran);

    QObject context;
    QStringList seen;
    // Nesting matters: b is not set until a runs, which is what separates a turn from a full
    // advance.
    AppTimer::singleShot(0, &context, [&] {
        seen << QStringLiteral("a");
        AppTimer::singleShot(0, &context, [&] {
            seen << QStringLiteral("b");
            AppTimer::singleShot(0, &context, [&] { seen << QStringLiteral("c"); });
        });
    });
    AppTimer::singleShot(50, &context, [&] { seen << QStringLiteral("late"); });

    const QStringList parts = steps.split(u' ');
    QCOMPARE(parts.size(), ran.size());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const int ms = parts.at(i).mid(1).toInt();
        if (parts.at(i).startsWith(u't'))
            AppTimer::advanceTurn(ms);
        else
            AppTimer::advance(ms);
        QVERIFY2(seen.join(u' ') == ran.at(i),
                 qPrintable(QStringLiteral("after step %1 (%2): %3").arg(i).arg(parts.at(i), seen.join(u' '))));
    }
}

void tst_AppTimer::aGoneContextRunsNothing()
{
    bool ran = false;
    {
        // The inner block destroys the context while its action is still waiting.
        QObject context;
        AppTimer::singleShot(0, &context, [&] { ran = true; });
    }
    AppTimer::advanceTurn(0);
    QVERIFY(!ran);
    // The action must also be gone from the queue, not just skipped.
    QCOMPARE(AppTimer::pending(), 0);
}

QTEST_GUILESS_MAIN(tst_AppTimer)
#include "tst_apptimer.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <savetransaction.h>

#include <apptimer.h>
#include <appsharedpref.h>
#include <databaselock.h>
#include <eventturns.h>
#include <processlock.h>
#include <recordingpresenter.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <uibridge.h>

#include <QCoro/QCoroTask>
#include <QtTest>

#include <optional>

namespace {

// What a row's write step does.
enum class Write {
    Done,            // one row written
    Silent,          // stops before writing, nothing failed
    Failed,          // a write refused, with the book's own text
    FailedNoText,    // a write refused, no text of its own
    SilentAfterRead, // stops after a statement failed for the database's sake
    LockedThrough,   // another connection holds the write lock all along
    LockedThenFree,  // the lock goes after the second attempt
    LockedByProcess, // another process holds the write lock all along
};

// Taken at compile time from EntrySave's own bound, so the limit checked in the locked rows moves
// with the save's settings and needs no second number kept in step here.
constexpr int kTurnBound = EventTurns::saveBound<EntrySave>();

// Gives -1 when the count cannot be read, so a failed query does not pass for an empty table in
// the rows that expect 0.
int probeRows()
{
    auto query = SqlExec::run(QStringLiteral("SELECT count(*) FROM Probe"));
    return query && query->next() ? query->value(0).toInt() : -1;
}

} // namespace

// Needed for a column of type Write: QtTest keeps the row values by meta type, for addColumn as
// for QFETCH.
Q_DECLARE_METATYPE(Write)

class tst_SaveProtocol : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void order_data();
    void order();

private:
    TestEnv m_env;
    // Handed to UiBridge by address in init() and taken back in cleanup(). It lives through the
    // whole run, so its messages have to be emptied before each row.
    RecordingPresenter m_presenter;
};

// The old connection is closed before the environment is renewed, so Probe is created in the new
// database. That happens before order() takes a lock, because CREATE TABLE needs the write lock
// itself.
void tst_SaveProtocol::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    AppTimer::setManual(true);
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    QVERIFY(SqlExec::run(QStringLiteral("CREATE TABLE Probe (x INTEGER)")));
}

void tst_SaveProtocol::cleanup()
{
    // The time is moved on while manual mode and the presenter are still in place, so what a row
    // left waiting ends here and not in the next row.
    AppTimer::advance(5000);
    AppTimer::setManual(false);
    UiBridge::setPresenter(nullptr);
}

// The first six columns set the conditions of the save. The last three are its results: the texts
// shown, the steps in the order they ran and the rows left in Probe.
void tst_SaveProtocol::order_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<bool>("refuses");
    QTest::addColumn<QStringList>("refusals");
    QTest::addColumn<bool>("prepareStops");
    QTest::addColumn<Write>("write");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("rows");

    const QStringList none;
    // A stored save ends with done and has no notify. The rows that get as far as the form check
    // and store nothing end with notify instead.
    const QStringList saved{"write", "photos", "done"};
    QTest::newRow("saved") << "rw" << false << false << none << false << Write::Done << none << saved << 1;
    // The access "r" stops the save with a text and without a recorded step, not even notify.
    QTest::newRow("no write right") << "r" << false << false << none << false << Write::Done
                                    << QStringList{"Access Denied"} << none << 0;
    // The press is ignored without a text. The flag starts as true here and must still be true at
    // the end.
    QTest::newRow("a save running") << "rw" << true << false << none << false << Write::Done << none
                                    << none << 0;
    QTest::newRow("the book's guard") << "rw" << false << true << none << false << Write::Done << none
                                      << none << 0;
    // Both refusals are shown, in the order check() gave them. The write was not reached, so there
    // is no undo.
    QTest::newRow("the form refused")
        << "rw" << false << false << QStringList{"Rate must not be empty", "Qty must not be empty"} << false
        << Write::Done << QStringList{"Rate must not be empty", "Qty must not be empty"}
        << QStringList{"notify"} << 0;
    // It is prepare() that stops here, so the Done in the write column is not used. Unlike a stop
    // in the write step, this one calls no undo.
    QTest::newRow("stopped before writing") << "rw" << false << false << none << true << Write::Done
                                            << none << QStringList{"notify"} << 0;
    QTest::newRow("write refused, own text")
        << "rw" << false << false << none << false << Write::Failed << QStringList{"Own text"}
        << QStringList{"write", "undo", "notify"} << 0;
    // An outcome without a text falls back to failText, "Not saved"; the row above has its own
    // text and shows that alone.
    QTest::newRow("write refused, the book's text")
        << "rw" << false << false << none << false << Write::FailedNoText << QStringList{"Not saved"}
        << QStringList{"write", "undo", "notify"} << 0;
    QTest::newRow("nothing to write") << "rw" << false << false << none << false << Write::Silent << none
                                      << QStringList{"write", "undo", "notify"} << 0;
    // A failed read is no "nothing found": the save says it did not store.
    QTest::newRow("stopped after a failed statement")
        << "rw" << false << false << none << false << Write::SilentAfterRead << QStringList{"Not saved"}
        << QStringList{"write", "undo", "notify"} << 0;

    // Each locked attempt is undone before the next, and one more undo comes before notify. With
    // two attempts the list would be write, undo, write, undo, undo, notify.
    QStringList lockedCalls;
    for (int i = 0; i < EntrySave::kAttempts; ++i)
        lockedCalls << "write" << "undo";
    lockedCalls << "undo" << "notify";
    QTest::newRow("locked through every attempt") << "rw" << false << false << none << false
                                                  << Write::LockedThrough << QStringList{"Not saved"}
                                                  << lockedCalls << 0;
    QTest::newRow("locked by another process") << "rw" << false << false << none << false
                                               << Write::LockedByProcess << QStringList{"Not saved"}
                                               << lockedCalls << 0;
    // The first two attempts fail and the third stores, so Probe has one row after three writes
    // and no text is shown. This needs kAttempts to be at least 3.
    QTest::newRow("lock released while waiting")
        << "rw" << false << false << none << false << Write::LockedThenFree << none
        << QStringList{"write", "undo", "write", "undo", "write", "photos", "done"} << 1;
}

void tst_SaveProtocol::order()
{
    QFETCH(QString, access);
    QFETCH(bool, busy);
    QFETCH(bool, refuses);
    QFETCH(QStringList, refusals);
    QFETCH(bool, prepareStops);
    QFETCH(Write, write);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, calls);
    QFETCH(int, rows);

    AppSharedPref::saveInfo(QStringLiteral("access"), access);
    QObject owner;
    bool busyFlag = busy;
    QStringList called;
    // Optional, so that most rows hold no lock and the write step can let go of it in the middle
    // of a save.
    std::optional<DatabaseLock> lock;
    if (write == Write::LockedThrough || write == Write::LockedThenFree) {
        lock.emplace();
        QVERIFY(lock->isHeld());
    }
    std::optional<ProcessLock> otherProcess;
    if (write == Write::LockedByProcess) {
        otherProcess.emplace();
        QVERIFY(otherProcess->isHeld());
    }
    int attempts = 0;

    SaveSteps steps;
    // The save works on the flag through this pointer, and the steps below capture other locals by
    // reference. They stay valid because finish() returns before this function ends.
    steps.busy = &busyFlag;
    steps.refuses = [refuses] { return refuses; };
    steps.check = [refusals] { return refusals; };
    steps.prepare = [prepareStops]() -> QCoro::Task<SaveOutcome> {
        co_return prepareStops ? SaveOutcome::silent() : SaveOutcome::done();
    };
    steps.write = [&] {
        called << "write";
        ++attempts;
        switch (write) {
        case Write::Silent:
            return SaveOutcome::silent();
        case Write::Failed:
            return SaveOutcome::failed(QStringLiteral("Own text"));
        case Write::FailedNoText:
            return SaveOutcome::failed();
        case Write::SilentAfterRead: {
            // A statement the database refuses for its own sake (read-only now).
            SqlExec::run(QStringLiteral("PRAGMA query_only = 1"));
            // The failed result is dropped on purpose of the case: the step answers silent(), and
            // the save must still find out that a statement failed.
            SqlExec::run(QStringLiteral("INSERT INTO Probe (x) VALUES (1)"));
            SqlExec::run(QStringLiteral("PRAGMA query_only = 0"));
            return SaveOutcome::silent();
        }
        default:
            break;
        }
        const bool stored = SqlExec::insert(QStringLiteral("INSERT INTO Probe (x) VALUES (?)"), {attempts}) >= 0;
        // The lock goes after the second insert was tried, so attempt 2 still fails and attempt 3
        // is the first that can store.
        if (write == Write::LockedThenFree && attempts == 2)
            lock.reset();
        return stored ? SaveOutcome::done() : SaveOutcome::failed();
    };
    steps.undo = [&] { called << "undo"; };
    steps.surface = [](const QString &text) { UiBridge::showToast(text); };
    steps.failText = QStringLiteral("Not saved");
    steps.photos = [&] { called << "photos"; };
    // On a stored save this step frees the flag. Where it is not reached, the flag must end as it
    // began all the same.
    steps.done = [&] {
        called << "done";
        busyFlag = false;
    };
    steps.notify = [&] { called << "notify"; };

    // Runs the save to its end and gives the number of event turns it took; a negative number
    // fails the test before the results are compared.
    const int turns = EventTurns::finish(EntrySave::run(&owner, steps));
    QVERIFY(turns >= 0);
    QCOMPARE(m_presenter.messages, messages);
    QCOMPARE(called, calls);
    QCOMPARE(probeRows(), rows);
    // A press ignored leaves a running save's flag alone; every other save ends free.
    QCOMPARE(busyFlag, busy);
    if (write == Write::LockedThrough || write == Write::LockedThenFree
        || write == Write::LockedByProcess) {
        // It waited between turns, never inside one, and gave up within its bound.
        QVERIFY2(turns > 1, qPrintable(QString::number(turns)));
        QVERIFY2(turns <= kTurnBound, qPrintable(QString::number(turns)));
    }
}

QTEST_GUILESS_MAIN(tst_SaveProtocol)
#include "tst_saveprotocol.moc"

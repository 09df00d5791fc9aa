// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// The staff book of the large business: 200 members, a year of daily
// attendance (73,000 marks) and monthly payments. From onCreate to the board's
// model holding the day's rows and totals, and to its first painted frame
// offscreen, beside a plain query of the same join; then a day move and Mark
// All Present over the 200 members, on an unmarked day and on a marked one.
// Last, a member's month in the staff ledger: onCreate(staff) until the month
// build is done for a whole month of 31 days (31 lookups), beside one plain
// query of that member's rows of the month.

#include "benchaccount.h"
#include "benchcapi.h"

#include <staffboard.h>
#include <staffbookhome.h>
#include <staffhomeservice.h>
#include <staffledgerservice.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <session.h>
#include <sqlexec.h>
#include <textform.h>

#include <s.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListView>

#include <memory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BenchAccount account;
    const std::optional<int> started =
        account.start(app, QStringLiteral("The staff book of the large business."), 7);
    if (!started)
        return 1;
    const int runs = *started;
    S::load(QStringLiteral("en"));
    const QDate today = BenchAccount::staffLastDay();
    AppClock::fixed = [today] { return QDateTime(today, QTime(18, 0)); };
    const QString business = QStringLiteral("1");
    Session::businessId = business;
    Session::phone = QStringLiteral("+923001234567");
    AppSharedPref::saveInfo(QStringLiteral("business_id"), business);
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    SqlExec::change(QStringLiteral("UPDATE Business SET staffDone = 1"), {});

    const QString day = today.toString(TextForm::kStorageDay);
    const QString boardSql = QStringLiteral(
        "SELECT s.*, a.* FROM Staff s LEFT JOIN Attendance a ON a.id = "
        "(SELECT MIN(d.id) FROM Attendance d WHERE d.staffId = s.id AND "
        "d.entryDate = ? AND IFNULL(d.isDeleted, 0) = 0) WHERE s.bId = ? AND "
        "IFNULL(s.isDeleted, 0) = 0 ORDER BY s.name");
    qint64 plainRows = 0;

    auto home = std::make_unique<StaffBookHome>();
    home->resize(1280, 800);
    home->show();
    StaffHomeService *service = home->service();
    QListView *list = home->board()->list();
    QList<double> models;
    // The board, QtSql and the C API run by run.
    const BenchAccount::Paired paired = BenchAccount::paired(runs, {
        [&] {
            QElapsedTimer timer;
            timer.start();
            service->onCreate();
            models.append(timer.nsecsElapsed() / 1e6);
            list->grab();
            return timer.nsecsElapsed() / 1e6;
        },
        [&] { return BenchAccount::timedMs([&] { plainRows = BenchAccount::plainScan(boardSql, {day, business}); }); },
        [&] { return BenchAccount::timedMs([&] { BenchCApi::scan(boardSql, {day, business}); }); }});
    models.removeFirst(); // the warm-up
    const double plain = paired.medians.at(1);
    const double modelMs = BenchAccount::median(models);
    const double frameMs = paired.medians.at(0);
    const int listed = int(service->staffList.size());
    const QString totals = service->presentCount + u'/' + service->absentCount;

    int turn = 0;
    const double dayMove = BenchAccount::medianMs(runs, [&] {
        if (turn++ % 2 == 0)
            service->dateBack();
        else
            service->dateNext();
        list->grab();
    });

    // Mark All Present: an unmarked day (200 new rows), then a marked day
    // (the members not present re-marked); each run on a day of its own.
    const auto moveTo = [&](int daysBack) {
        service->onCreate();
        for (int i = 0; i < daysBack; ++i)
            service->dateBack();
    };
    int unmarkedTurn = 0;
    const double markUnmarked = BenchAccount::medianOfTimed(runs, [&] {
        const int back = 10 + unmarkedTurn++;
        SqlExec::change(QStringLiteral("DELETE FROM Attendance WHERE entryDate = ?"),
                        {today.addDays(-back).toString(TextForm::kStorageDay)});
        moveTo(back);
        QElapsedTimer timer;
        timer.start();
        service->markAllPresent();
        list->grab();
        return timer.nsecsElapsed() / 1e6;
    });
    const QString markedAfter = service->presentCount;
    int markedTurn = 0;
    const double markMarked = BenchAccount::medianOfTimed(runs, [&] {
        moveTo(100 + markedTurn++);
        QElapsedTimer timer;
        timer.start();
        service->markAllPresent();
        list->grab();
        return timer.nsecsElapsed() / 1e6;
    });

    BenchAccount::say(QStringLiteral("plain query of the board's join (%1 rows): %2 ms")
                          .arg(plainRows).arg(plain, 0, 'f', 2));
    BenchAccount::say(QStringLiteral("onCreate until the model holds the %1 listed rows and the "
                                     "totals (%2 present/absent): %3 ms")
                          .arg(listed).arg(totals).arg(modelMs, 0, 'f', 2));
    BenchAccount::say(QStringLiteral("onCreate until the board's first painted frame: %1 ms; "
                                     "ratio to the plain query %2; target < 200 ms %3")
                          .arg(frameMs, 0, 'f', 2).arg(frameMs / plain, 0, 'f', 1)
                          .arg(frameMs < 200 ? QStringLiteral("met") : QStringLiteral("NOT MET")));
    BenchAccount::record({QStringLiteral("staff book: onCreate until the board of %1 members is painted").arg(listed),
                          BenchAccount::msText(frameMs), BenchAccount::msText(plain),
                          BenchAccount::msText(paired.medians.at(2)), BenchAccount::ratiosText(paired),
                          QStringLiteral("< 200 ms"), listed > 0 && frameMs < 200});
    BenchAccount::say(QStringLiteral("a day move until painted: %1 ms").arg(dayMove, 0, 'f', 2));
    BenchAccount::say(QStringLiteral("Mark All Present on an unmarked day (%1 present after) "
                                     "until painted: %2 ms")
                          .arg(markedAfter).arg(markUnmarked, 0, 'f', 1));
    BenchAccount::say(QStringLiteral("Mark All Present on a marked day until painted: %1 ms")
                          .arg(markMarked, 0, 'f', 1));
    home.reset();

    // A member's month: opened on the 31st of May, every day from the 1st.
    const QDate monthEnd(2025, 5, 31);
    AppClock::fixed = [monthEnd] { return QDateTime(monthEnd, QTime(18, 0)); };
    StaffModel member;
    member.id = QString::number(BenchAccount::staffId(0));
    qint64 monthRows = 0;
    const double monthPlain = BenchAccount::medianMs(runs, [&] {
        monthRows = BenchAccount::plainScan(
            QStringLiteral("SELECT * FROM Attendance WHERE staffId = ? AND entryDate >= ? AND "
                           "entryDate <= ? AND IFNULL(isDeleted, 0) = 0 ORDER BY entryDate"),
            {member.id, QStringLiteral("2025-05-01"), QStringLiteral("2025-05-31")});
    });
    StaffLedgerService ledger;
    const double monthMs = BenchAccount::medianOfTimed(runs, [&] {
        QElapsedTimer timer;
        timer.start();
        ledger.onCreate(member);
        // The build looks one day up per event-loop turn.
        while (ledger.busy)
            QCoreApplication::processEvents();
        return timer.nsecsElapsed() / 1e6;
    });
    BenchAccount::say(QStringLiteral("plain query of a member's month (%1 rows): %2 ms")
                          .arg(monthRows).arg(monthPlain, 0, 'f', 2));
    BenchAccount::say(QStringLiteral("a member's month, onCreate until the %1 days are built: "
                                     "%2 ms; target < 50 ms %3")
                          .arg(ledger.allDays.size()).arg(monthMs, 0, 'f', 2)
                          .arg(monthMs < 50 ? QStringLiteral("met") : QStringLiteral("NOT MET")));
    AppClock::fixed = nullptr;
    return 0;
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// The staff book of the large business: 200 members, a year of daily
// attendance (73,000 marks) and monthly payments. From onCreate to the board's
// model holding the day's rows and totals, and to its first painted frame
// offscreen, beside a plain query of the same join; then a day move and Mark
// All Present over the 200 members, on an unmarked day and on a marked one.

#include "benchaccount.h"

#include <staffboard.h>
#include <staffbookhome.h>
#include <staffhomeservice.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <session.h>
#include <sqlexec.h>
#include <textform.h>

#include <s.h>

#include <QApplication>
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
    qint64 plainRows = 0;
    const double plain = BenchAccount::medianMs(runs, [&] {
        plainRows = BenchAccount::plainScan(
            QStringLiteral("SELECT s.*, a.* FROM Staff s LEFT JOIN Attendance a ON a.id = "
                           "(SELECT MIN(d.id) FROM Attendance d WHERE d.staffId = s.id AND "
                           "d.entryDate = ? AND IFNULL(d.isDeleted, 0) = 0) WHERE s.bId = ? AND "
                           "IFNULL(s.isDeleted, 0) = 0 ORDER BY s.name"),
            {day, business});
    });

    auto home = std::make_unique<StaffBookHome>();
    home->resize(1280, 800);
    home->show();
    StaffHomeService *service = home->service();
    QListView *list = home->board()->list();
    QList<double> models;
    QList<double> frames;
    for (int i = 0; i <= runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        service->onCreate();
        const double model = timer.nsecsElapsed() / 1e6;
        list->grab();
        const double frame = timer.nsecsElapsed() / 1e6;
        if (i == 0)
            continue; // warm-up
        models.append(model);
        frames.append(frame);
    }
    std::sort(models.begin(), models.end());
    std::sort(frames.begin(), frames.end());
    const double modelMs = models.at(models.size() / 2);
    const double frameMs = frames.at(frames.size() / 2);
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
    BenchAccount::say(QStringLiteral("a day move until painted: %1 ms").arg(dayMove, 0, 'f', 2));
    BenchAccount::say(QStringLiteral("Mark All Present on an unmarked day (%1 present after) "
                                     "until painted: %2 ms")
                          .arg(markedAfter).arg(markUnmarked, 0, 'f', 1));
    BenchAccount::say(QStringLiteral("Mark All Present on a marked day until painted: %1 ms")
                          .arg(markMarked, 0, 'f', 1));
    home.reset();
    AppClock::fixed = nullptr;
    return 0;
}

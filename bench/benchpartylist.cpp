// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// The party list of the large business. First the home as the splash hands
// over to it: the real splash, with its bootstrap and the party list read
// behind it, from the end of its 2 s until the home's party list shows the
// rows and is painted, beside the same sums read plainly through QtSql and
// SQLite's C interface, run by run; the longest event-loop hold while the
// splash shows and in the second after the home. Then the home pushed with
// nothing read ahead (as after a write during the splash). Then loadAllData
// until the list's model holds shownParties; then every re-filter the list
// offers (balance filters by sorts, party types, one to four letters of
// search), none of which reads the database; and a burst of six keystrokes,
// which must run the filter once.

#include "benchaccount.h"
#include "benchcapi.h"

#include <homeclassservice.h>
#include <partylistmodel.h>
#include <partylistpane.h>

#include <homescreen.h>
#include <splashscreen.h>

#include <kitpresenter.h>
#include <navigator.h>

#include <providertree.h>

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <session.h>
#include <sqlhelper.h>

#include <s.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kBusiness = 1;

double ms(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BenchAccount account;
    const std::optional<int> started = account.start(app, QStringLiteral("The party list of the large business."), 5);
    if (!started)
        return 1;
    const int runs = *started;
    S::load(QStringLiteral("en"));
    const QString business = QString::number(kBusiness);
    Session::businessId = business;

    AppSharedPref::saveInfo(QStringLiteral("business_id"), business);
    // A signed-in user with a business name: the splash routes to the home.
    AppSharedPref::saveInfo(QStringLiteral("phone"), QStringLiteral("923001234567"));
    AppSharedPref::saveInfo(QStringLiteral("username"), QStringLiteral("Bench Traders"));
    AppSharedPref::saveIntInfo(QStringLiteral("userId"), 7);
    HelperFunctions::setConnectivityOverride(false);
    // The root's instance, which reads the party list behind the splash.
    ProviderTree::provide<HomeClassService>([] { return new HomeClassService; });
    HomeClassService *shared = ProviderTree::of<HomeClassService>();

    {
        Navigator navigator;
        GlobalKey::setNavigator(&navigator);
        KitPresenter::install(&navigator);
        navigator.resize(1280, 800);
        navigator.show();
        int listed = 0;
        QList<double> holds;
        QList<double> splashHolds;
        QList<double> readAt;
        // Until the home's party list shows rows and is painted; ms on `timer`.
        const auto painted = [&](const QElapsedTimer &timer) {
            QElapsedTimer limit;
            limit.start();
            PartyListPane *pane = nullptr;
            while (!qobject_cast<HomeScreen *>(navigator.top())
                   || !(pane = navigator.top()->findChild<PartyListPane *>()) || !pane->isVisible()
                   || pane->listView()->model()->rowCount() == 0) {
                if (limit.elapsed() > 60000) {
                    BenchAccount::say(QStringLiteral("the home showed no party list within a minute"));
                    break;
                }
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            }
            navigator.grab();
            const double at = ms(timer);
            listed = pane ? pane->listView()->model()->rowCount() : 0;
            return at;
        };
        // What runs on the interface thread once the list is up.
        const auto after = [&] {
            QElapsedTimer second;
            second.start();
            holds.append(BenchAccount::longestHold([&] { return second.elapsed() >= 1000; }));
            navigator.pushAndRemoveAll(new QWidget);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        const auto home = [&] {
            QElapsedTimer timer;
            timer.start();
            double read = -1;
            const QMetaObject::Connection done = QObject::connect(
                shared, &HomeClassService::partyListReadAhead, [&] { read = ms(timer); });
            navigator.pushAndRemoveAll(new SplashScreen);
            // The gaps between event-loop turns while the splash is on top.
            splashHolds.append(BenchAccount::longestHold(
                [&] { return !qobject_cast<SplashScreen *>(navigator.top()); },
                [&] { return qobject_cast<SplashScreen *>(navigator.top()) != nullptr; }));
            // From the end of the splash's 2 s, which began at the push.
            const double at = painted(timer) - 2000;
            QObject::disconnect(done);
            readAt.append(read);
            after();
            return at;
        };
        // The same sums plainly, through QtSql and the C API.
        const auto qtSql = [&] { return BenchAccount::timedMs([&] { BenchAccount::plainPartySums(business); }); };
        const auto cApi = [&] { return BenchAccount::timedMs([&] { BenchCApi::scan(BenchAccount::partySumsSql(), {business}); }); };
        const BenchAccount::Paired paired = BenchAccount::paired(runs, {home, qtSql, cApi});
        holds.removeFirst(); // the warm-up
        splashHolds.removeFirst();
        readAt.removeFirst();
        const double hold = BenchAccount::median(holds);
        const double splashHold = BenchAccount::median(splashHolds);
        const double read = *std::max_element(readAt.cbegin(), readAt.cend());
        BenchAccount::say(QStringLiteral("home after the splash: the end of its 2 s until the party list of %1 rows "
                                         "is painted %2 ms; the plain sums: QtSql %3 ms, C API %4 ms; the list "
                                         "read behind the splash by %5 ms at the latest (-1: not read); longest "
                                         "event-loop hold while the splash shows %6 ms, in the second after the "
                                         "home %7 ms")
                              .arg(listed).arg(paired.medians.at(0), 0, 'f', 1)
                              .arg(paired.medians.at(1), 0, 'f', 1).arg(paired.medians.at(2), 0, 'f', 1)
                              .arg(read, 0, 'f', 1).arg(splashHold, 0, 'f', 1).arg(hold, 0, 'f', 1));
        BenchAccount::record({QStringLiteral("party list: home painted after the splash hands over (%1 parties)")
                                  .arg(listed),
                              BenchAccount::msText(paired.medians.at(0)), BenchAccount::msText(paired.medians.at(1)),
                              BenchAccount::msText(paired.medians.at(2)), BenchAccount::ratiosText(paired),
                              QStringLiteral("< 400 ms"), listed > 0 && paired.medians.at(0) < 400});
        BenchAccount::record({QStringLiteral("party list: read behind the splash, done after its start by (slowest run)"),
                              BenchAccount::msText(read), QString(), QString(), QString(), QStringLiteral("< 2000 ms"),
                              read >= 0 && read < 2000});
        BenchAccount::record({QStringLiteral("party list: longest event-loop hold while the splash shows"),
                              BenchAccount::msText(splashHold), QString(), QString(), QString(), QString(),
                              std::nullopt});
        BenchAccount::record({QStringLiteral("party list: longest event-loop hold in the second after the home is painted"),
                              BenchAccount::msText(hold), QString(), QString(), QString(), QString(), std::nullopt});

        // The home with nothing read ahead: the load reads the sums itself.
        const auto direct = [&] {
            QElapsedTimer timer;
            timer.start();
            navigator.pushAndRemoveAll(new HomeScreen);
            const double at = painted(timer);
            after();
            return at;
        };
        const BenchAccount::Paired unread = BenchAccount::paired(runs, {direct, qtSql, cApi});
        BenchAccount::say(QStringLiteral("home pushed with nothing read ahead: painted %1 ms; the plain sums: QtSql "
                                         "%2 ms, C API %3 ms")
                              .arg(unread.medians.at(0), 0, 'f', 1).arg(unread.medians.at(1), 0, 'f', 1)
                              .arg(unread.medians.at(2), 0, 'f', 1));
        BenchAccount::record({QStringLiteral("party list: home painted with nothing read ahead (%1 parties)").arg(listed),
                              BenchAccount::msText(unread.medians.at(0)), BenchAccount::msText(unread.medians.at(1)),
                              BenchAccount::msText(unread.medians.at(2)), BenchAccount::ratiosText(unread),
                              QString(), std::nullopt});

        // As a user makes them, on the home: a keystroke in the party search
        // until the list is painted with its matches, and a click on the
        // totals card until the business report's first rows are painted (its
        // own 300 ms wait included).
        {
            QElapsedTimer shown;
            shown.start();
            navigator.pushAndRemoveAll(new HomeScreen);
            painted(shown);
        }
        PartyListPane *pane = navigator.top()->findChild<PartyListPane *>();
        auto *search = pane->findChild<QLineEdit *>(QStringLiteral("partySearch"));
        auto *card = pane->findChild<QPushButton *>(QStringLiteral("totalsCard"));
        QList<double> keystrokes;
        QList<double> reports;
        const QList<QChar> letters = {u'p', u'a', u'r', u't', u'y', u'1'};
        for (int run = 0; run <= runs; ++run) {
            // A fresh search each run: the first keystroke is the one a user waits for.
            search->clear();
            QCoreApplication::processEvents();
            QTest::mouseClick(search, Qt::LeftButton);
            QCoreApplication::processEvents();
            bool reset = false;
            const QMetaObject::Connection listed = QObject::connect(
                pane->listView()->model(), &QAbstractItemModel::modelReset, [&reset] { reset = true; });
            QElapsedTimer key;
            key.start();
            QTest::keyClick(search, letters.at(run % letters.size()).toLatin1());
            while (!reset && key.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            navigator.grab();
            if (run > 0)
                keystrokes.append(ms(key));
            QObject::disconnect(listed);
            search->clear();
            QCoreApplication::processEvents();

            QElapsedTimer click;
            click.start();
            QTest::mouseClick(card, Qt::LeftButton);
            QWidget *report = nullptr;
            QListView *rows = nullptr;
            while (click.elapsed() < 60000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                report = navigator.top()->findChild<QWidget *>(QStringLiteral("silverCustomerReport"));
                rows = report ? report->findChild<QListView *>(QStringLiteral("businessReportList")) : nullptr;
                if (report && report->isVisible() && rows && rows->isVisible() && rows->model()
                    && rows->model()->rowCount() > 0)
                    break;
            }
            navigator.grab();
            if (run > 0)
                reports.append(ms(click));
            if (auto *close = report ? report->findChild<QWidget *>(QStringLiteral("businessReportClose")) : nullptr)
                QTest::mouseClick(close, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        const double keystroke = BenchAccount::median(keystrokes);
        const double reportClick = BenchAccount::median(reports);
        BenchAccount::say(QStringLiteral("party search: a keystroke until the list is painted %1 ms (target < 100 ms); "
                                         "business report: a click on the totals until its rows are painted %2 ms "
                                         "(target < 400 ms, its 300 ms wait included)")
                              .arg(keystroke, 0, 'f', 1).arg(reportClick, 0, 'f', 1));
        BenchAccount::record({QStringLiteral("party list: a search keystroke until painted (%1 parties)").arg(listed),
                              BenchAccount::msText(keystroke), QString(), QString(), QString(),
                              QStringLiteral("< 100 ms"), keystroke < 100});
        BenchAccount::record({QStringLiteral("business report: the click on the totals until its rows are painted"),
                              BenchAccount::msText(reportClick), QString(), QString(), QString(),
                              QStringLiteral("< 400 ms"), reportClick < 400});
        navigator.pushAndRemoveAll(new QWidget);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GlobalKey::setNavigator(nullptr);
    }

    HomeClassService service;
    const double load = BenchAccount::medianMs(runs, [&] { service.loadAllData(nullptr); });
    const double sums = BenchAccount::medianMs(runs, [&] { BenchAccount::plainPartySums(business); });
    const double reader = BenchAccount::medianMs(runs, [&] { SQLHelper::getPartyListRows(business); });
    const qsizetype shown = service.partyListModel()->rowCount();
    BenchAccount::say(QStringLiteral("party list: loadAllData until the model holds %1 rows: %2 ms (its reader %5 ms); "
                       "plain sums: %3 ms; ratio %4")
            .arg(shown).arg(load, 0, 'f', 1).arg(sums, 0, 'f', 1).arg(load / sums, 0, 'f', 2)
            .arg(reader, 0, 'f', 1));

    double worst = 0;
    QString worstCase;
    const auto timed = [&](const QString &name, const std::function<void()> &run) {
        const double ms = BenchAccount::medianMs(runs, run);
        if (ms > worst) {
            worst = ms;
            worstCase = name;
        }
    };
    const QStringList filters = {"all", "red", "green", "zero"};
    const QStringList sorts = {"recent", "oldest", "a-z", "z-a", "highest", "least"};
    for (const QString &filter : filters) {
        for (const QString &sort : sorts)
            timed(filter + u'/' + sort, [&] { service.filterData(filter, sort); });
    }
    for (const QString &type : {QStringLiteral("customer"), QStringLiteral("supplier"),
                                QStringLiteral("bank"), QStringLiteral("allClients")}) {
        timed(QStringLiteral("type ") + type, [&] {
            service.selectSortType(type);
            service.filterData(QStringLiteral("all"), QStringLiteral("recent"));
        });
    }
    service.clearFilter();
    const QString word = QStringLiteral("party");
    for (int letters = 1; letters <= 4; ++letters) {
        const QString text = word.left(letters);
        timed(QStringLiteral("search \"%1\"").arg(text), [&] { service.Search(text); });
    }
    service.clearSearch();
    BenchAccount::say(QStringLiteral("re-filters (4 filters x 6 sorts, 4 types, 1-4 letters of search): slowest %1 ms (%2)")
            .arg(worst, 0, 'f', 1).arg(worstCase));

    const quint64 before = service.partyList.filterRuns;
    const QString burst = QStringLiteral("rty 12");
    for (int i = 1; i <= burst.size(); ++i)
        service.searchTyped(burst.left(i));
    QCoreApplication::processEvents();
    BenchAccount::say(QStringLiteral("six letters in one burst: %1 filter run(s), %2 parties shown")
            .arg(service.partyList.filterRuns - before)
            .arg(service.partyList.shownParties.size()));
    return 0;
}

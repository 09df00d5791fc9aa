// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// The cash register of the large business (100,000 cash entries over three
// years): a third linked to party entries, some with photos, and a newest day
// of 999 entries in the measured month. From getData until the month's day
// rows and the newest day's entries are filled, for the service alone and
// for the whole screen with its lists, beside a plain query of the same rows.

#include "benchaccount.h"
#include "benchcapi.h"

#include <cashdayentrymodel.h>
#include <cashreport.h>
#include <cashreportservice.h>
#include <previousdate.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <textform.h>
#include <transactionguard.h>

#include <s.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>

#include <algorithm>
#include <memory>

namespace {

constexpr int kBusiness = 1;
constexpr int kNewestDayEntries = 999;
const QDateTime kNow(QDate(2023, 12, 31), QTime(20, 0));
const QString kMonthStart = QStringLiteral("2023-12-01");
const QString kNewestDay = QStringLiteral("2023-12-31");

// The cash book as this account holds it: a third of the entries
// linked to party entries, one in forty of those with a photo on the party
// entry and one in sixty with its own, and the newest day's 999 entries.
bool prepareCashBook()
{
    TransactionGuard guard;
    const BenchFigures figures;
    const QList<QVariantMap> rows = SqlExec::maps(
        QStringLiteral("SELECT id, fb_id, offlineId FROM CashRegister WHERE businessId = ?"), {kBusiness});
    const QString stamp = kNow.toString(TextForm::kStorage);
    qint64 n = 0;
    for (const QVariantMap &row : rows) {
        ++n;
        const QString id = row.value(QStringLiteral("id")).toString();
        const QString path = row.value(QStringLiteral("fb_id")).toString();
        if (n % 3 == 0) {
            const QString link = BenchAccount::partyPath(kBusiness, int(n % figures.parties))
                                 + QStringLiteral("/Transactions/") + row.value(QStringLiteral("offlineId")).toString();
            SQLHelper::updateCashLocalPath(id, link, stamp);
            if (n % 120 == 0)
                SQLHelper::insertTransactionImages(id.toLongLong(), QStringLiteral("1"),
                                                   link + QStringLiteral("/Images/") + BenchAccount::offlineId(5, n),
                                                   stamp, BenchAccount::offlineId(5, n));
        } else if (n % 60 == 1) {
            SQLHelper::insertTransactionImages(id.toLongLong(), QStringLiteral("1"),
                                               path + QStringLiteral("/Images/") + BenchAccount::offlineId(6, n),
                                               stamp, BenchAccount::offlineId(6, n));
        }
    }
    const QString business = QString::number(kBusiness);
    // The generated entries of that day count towards its 999.
    const qint64 generated = BenchAccount::plainScan(
        QStringLiteral("SELECT id FROM CashRegister WHERE businessId = ? AND substr(entryDate, 1, 10) = ?"),
        {kBusiness, kNewestDay});
    for (int i = 0; i < kNewestDayEntries - generated; ++i) {
        const QString offline = BenchAccount::offlineId(7, i + 1);
        const QString path = BenchAccount::businessPath(kBusiness) + QStringLiteral("/CashRegister/") + offline;
        const QString when = QDateTime(QDate(2023, 12, 31), QTime(0, 0)).addSecs(i * 86).toString(TextForm::kStorage);
        const QString link = i % 3 == 0 ? BenchAccount::partyPath(kBusiness, (i * 7) % figures.parties)
                                              + QStringLiteral("/Transactions/") + offline
                                        : QString();
        const bool in = i % 2 == 0;
        const double amount = 20 + (i * 31) % 900;
        const qint64 id = SQLHelper::insertCashEntry(business, when, in ? amount : 0, in ? 0 : amount,
                                                     QStringLiteral("Counter sale %1_bill_%2").arg(i % 13).arg(i),
                                                     path, when, link, offline);
        if (id < 0)
            return false;
        if (i % 20 == 0)
            SQLHelper::insertTransactionImages(id, QStringLiteral("1"),
                                               path + QStringLiteral("/Images/") + BenchAccount::offlineId(8, i),
                                               stamp, BenchAccount::offlineId(8, i));
    }
    return guard.commit();
}

double median(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BenchAccount account;
    const std::optional<int> started =
        account.start(app, QStringLiteral("The cash register of the large business."), 5);
    if (!started)
        return 1;
    const int runs = *started;
    S::load(QStringLiteral("en"));
    AppClock::fixed = [] { return kNow; };
    const QString business = QString::number(kBusiness);
    Session::businessId = business;
    AppSharedPref::saveInfo(QStringLiteral("business_id"), business);
    SQLHelper::updateDataDownloadStatus(QStringLiteral("Business"), QStringLiteral("cashDone"), business);
    QElapsedTimer prepared;
    prepared.start();
    if (!prepareCashBook()) {
        BenchAccount::say(QStringLiteral("the cash book could not be prepared"));
        return 1;
    }
    BenchAccount::say(QStringLiteral("cash book prepared (links, photos, the newest day) in %1 ms")
                          .arg(prepared.elapsed()));

    // The same rows plainly: the month's entries with the balance before it,
    // then every column of the newest day's entries and the business's photos.
    qint64 monthRows = 0;
    qint64 dayRows = 0;
    const auto plainRead = [&](qint64 (*scan)(const QString &, const QVariantList &)) {
        scan(QStringLiteral("SELECT total(cashIN), total(cashOUT) FROM CashRegister "
                            "WHERE businessId = ? AND coalesce(isDeleted, 0) = 0 AND entryDate < ?"),
             {business, kMonthStart});
        monthRows = scan(QStringLiteral("SELECT entryDate, cashIN, cashOUT FROM CashRegister "
                                        "WHERE businessId = ? AND coalesce(isDeleted, 0) = 0 "
                                        "AND entryDate >= ? AND entryDate < ?"),
                         {business, kMonthStart, QStringLiteral("2024-01-01")});
        dayRows = scan(QStringLiteral("SELECT * FROM CashRegister WHERE businessId = ? "
                                      "AND coalesce(isDeleted, 0) = 0 AND entryDate >= ? "
                                      "AND entryDate < ? ORDER BY entryDate"),
                       {business, kNewestDay, QStringLiteral("2024-01-01")});
        scan(QStringLiteral("SELECT DISTINCT fb_id FROM TransactionImages WHERE fb_id LIKE ?"),
             {BenchAccount::businessPath(kBusiness) + u'%'});
    };
    const double plain = BenchAccount::medianMs(runs, [&] { plainRead(&BenchAccount::plainScan); });

    // The service alone: a fresh one each run, as each visit to the section makes.
    qsizetype days = 0;
    qsizetype entries = 0;
    QString inHand;
    const auto serviceRun = [&] {
        auto service = std::make_unique<CashReportService>();
        QElapsedTimer timer;
        timer.start();
        service->getData();
        const double ms = timer.nsecsElapsed() / 1e6;
        days = service->dayRows.size();
        entries = service->dayEntriesAll.size();
        inHand = service->dayRows.isEmpty() ? QString()
                                            : CashReportService::balanceText(service->dayRows.first().balance);
        return ms;
    };
    serviceRun();
    QList<double> serviceTimes;
    for (int i = 0; i < runs; ++i)
        serviceTimes.append(serviceRun());
    const double serviceMs = median(serviceTimes);

    // The whole screen: built, its day list and the day pane's list filled.
    int listed = 0;
    int shownEntries = 0;
    const auto screenRun = [&] {
        QElapsedTimer timer;
        timer.start();
        auto screen = std::make_unique<CashReport>();
        listed = screen->dayListView()->model()->rowCount();
        shownEntries = screen->dayPane()->entryList()->model()->rowCount();
        return timer.nsecsElapsed() / 1e6;
    };
    // The screen, QtSql and the C API run by run.
    const BenchAccount::Paired paired = BenchAccount::paired(runs, {
        screenRun, [&] { return BenchAccount::timedMs([&] { plainRead(&BenchAccount::plainScan); }); },
        [&] { return BenchAccount::timedMs([&] { plainRead(&BenchCApi::scan); }); }});
    const double screenMs = paired.medians.at(0);

    BenchAccount::say(QStringLiteral("plain query of the same rows (%1 month entries, %2 of the newest day): %3 ms")
                          .arg(monthRows).arg(dayRows).arg(plain, 0, 'f', 1));
    BenchAccount::say(QStringLiteral("getData until %1 day rows (cash in hand %2) and the newest day's %3 "
                                     "entries are filled: %4 ms; ratio %5")
                          .arg(days).arg(inHand).arg(entries).arg(serviceMs, 0, 'f', 1)
                          .arg(serviceMs / plain, 0, 'f', 2));
    BenchAccount::say(QStringLiteral("the screen built with %1 day rows and %2 entry rows listed: %3 ms; "
                                     "target < 300 ms %4")
                          .arg(listed).arg(shownEntries).arg(screenMs, 0, 'f', 1)
                          .arg(screenMs < 300 ? QStringLiteral("met") : QStringLiteral("NOT MET")));
    BenchAccount::record({QStringLiteral("cash book: the screen built with %1 day rows and the newest day's %2 "
                                         "entries listed").arg(listed).arg(shownEntries),
                          BenchAccount::msText(screenMs), BenchAccount::msText(paired.medians.at(1)),
                          BenchAccount::msText(paired.medians.at(2)), BenchAccount::ratiosText(paired),
                          QStringLiteral("< 300 ms, <= 2x C API"),
                          listed > 0 && screenMs < 300 && screenMs <= 2 * paired.medians.at(2)});
    AppClock::fixed = nullptr;
    return 0;
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// The party list of the large business: loadAllData until the list's model
// holds shownParties, beside a plain query of the same sums; then every
// re-filter the list offers (balance filters by sorts, party types, one to
// four letters of search), none of which reads the database; and a burst of
// six keystrokes, which must run the filter once.

#include "benchaccount.h"

#include <homeclassservice.h>
#include <partylistmodel.h>

#include <session.h>
#include <sqlhelper.h>

#include <s.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kBusiness = 1;


qint64 plainSums(const QString &business)
{
    QSqlQuery query(SQLHelper::db());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT customer_id, TOTAL(amount), TOTAL(subamount) FROM Transactions "
        "WHERE customer_id IN (SELECT id FROM Clients WHERE business_id = ?) AND "
        "(isDeleted IS NULL OR isDeleted = 0) GROUP BY customer_id"));
    query.addBindValue(business);
    query.exec();
    qint64 rows = 0;
    double sum = 0;
    while (query.next()) {
        sum += query.value(1).toDouble() - query.value(2).toDouble();
        ++rows;
    }
    return sum == 0.123 ? -1 : rows;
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

    HomeClassService service;
    const double load = BenchAccount::medianMs(runs, [&] { service.loadAllData(nullptr); });
    const double sums = BenchAccount::medianMs(runs, [&] { plainSums(business); });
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

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// The bill book of the large business: 10,000 invoices, a third linked to
// party ledger entries, a third to cash entries, one in ten with stock lines.
// From BillBookService::loadData to the list's first painted frame (an
// offscreen grab of the list), beside a plain query of the same rows; then a
// search keystroke and a sort.

#include "benchaccount.h"
#include "benchcapi.h"
#include "benchinvoices.h"

#include <billbookhome.h>
#include <billbookservice.h>
#include <billlist.h>
#include <billrowmodel.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <session.h>
#include <sqlhelper.h>

#include <s.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <memory>

namespace {

constexpr int kBusiness = 1;
const QDateTime kNow(QDate(2023, 12, 31), QTime(20, 0));

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BenchAccount account;
    const std::optional<int> started =
        account.start(app, QStringLiteral("The bill book of the large business."), 5);
    if (!started)
        return 1;
    const int runs = *started;
    S::load(QStringLiteral("en"));
    AppClock::fixed = [] { return kNow; };
    const QString business = QString::number(kBusiness);
    Session::businessId = business;
    AppSharedPref::saveInfo(QStringLiteral("business_id"), business);
    QElapsedTimer prepared;
    prepared.start();
    if (!BenchInvoices::prepare(kBusiness, BenchInvoices::kCount, kNow)) {
        BenchAccount::say(QStringLiteral("the bill book could not be prepared"));
        return 1;
    }
    BenchAccount::say(QStringLiteral("%1 invoices prepared in %2 ms").arg(BenchInvoices::kCount).arg(prepared.elapsed()));

    // The same rows plainly, with the party name found per row as the list does.
    const QString plainSql = QStringLiteral(
        "SELECT i.id, i.bill, i.details, i.amount, i.entryDate, i.updated_at, "
        "i.local_path, (SELECT c.name FROM Clients c WHERE c.fb_id = "
        "substr(i.local_path, 1, instr(i.local_path, '/Transactions/') - 1) "
        "AND coalesce(c.isDeleted, 0) = 0 ORDER BY c.id LIMIT 1) FROM Invoice i WHERE i.bId = ? "
        "AND coalesce(i.isDeleted, 0) = 0");
    qint64 plainRows = 0;

    auto home = std::make_unique<BillBookHome>();
    home->resize(1280, 800);
    home->show();
    BillBookService *service = home->service();
    BillList *list = home->list();
    const auto firstFrame = [&] {
        QElapsedTimer timer;
        timer.start();
        service->loadData();
        list->rows()->grab();
        return timer.nsecsElapsed() / 1e6;
    };
    // A reload of the same rows would leave the model as it is: drop them first.
    const auto fresh = [&] {
        service->allInvoices.clear();
        service->shownInvoices.clear();
        service->notifyListeners();
    };
    // The list, QtSql and the C API run by run.
    const BenchAccount::Paired paired = BenchAccount::paired(runs, {
        [&] {
            fresh();
            return firstFrame();
        },
        [&] { return BenchAccount::timedMs([&] { plainRows = BenchAccount::plainScan(plainSql, {business}); }); },
        [&] { return BenchAccount::timedMs([&] { BenchCApi::scan(plainSql, {business}); }); }});
    const double plain = paired.medians.at(1);
    const double frameMs = paired.medians.at(0);
    const int listed = list->model()->rowCount();

    QLineEdit *search = list->findChild<QLineEdit *>(QStringLiteral("billSearch"));
    const double keystroke = BenchAccount::medianMs(runs, [&] {
        service->clearSearch();
        QTest::keyClick(search, Qt::Key_7);
        list->rows()->grab();
    });
    const int found = list->model()->rowCount();
    service->clearSearch();
    const QStringList keys = {QStringLiteral("highest"), QStringLiteral("oldest")};
    int turn = 0;
    const double sortMs = BenchAccount::medianMs(runs, [&] {
        service->filterData(keys.at(turn++ % 2));
        list->rows()->grab();
    });

    BenchAccount::say(QStringLiteral("plain query of the same %1 rows with their party names: %2 ms")
                          .arg(plainRows).arg(plain, 0, 'f', 1));
    BenchAccount::say(QStringLiteral("loadData until the list's first painted frame (%1 rows): %2 ms; "
                                     "ratio %3; target < 200 ms %4")
                          .arg(listed).arg(frameMs, 0, 'f', 1).arg(frameMs / plain, 0, 'f', 2)
                          .arg(frameMs < 200 ? QStringLiteral("met") : QStringLiteral("NOT MET")));
    BenchAccount::record({QStringLiteral("bill book: loadData until the list's first painted frame (%1 invoices)")
                              .arg(listed),
                          BenchAccount::msText(frameMs), BenchAccount::msText(plain),
                          BenchAccount::msText(paired.medians.at(2)), BenchAccount::ratiosText(paired),
                          QStringLiteral("< 200 ms, <= 2x C API"),
                          listed > 0 && frameMs < 200 && frameMs <= 2 * paired.medians.at(2)});
    BenchAccount::say(QStringLiteral("a search keystroke (\"7\", %1 rows found) until painted: %2 ms")
                          .arg(found).arg(keystroke, 0, 'f', 1));
    BenchAccount::say(QStringLiteral("a sort (highest / oldest) until painted: %1 ms").arg(sortMs, 0, 'f', 1));
    home.reset();
    AppClock::fixed = nullptr;
    return 0;
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// The ledger of the large business's long party (100,000 entries) in the
// ledger pane: the header, totals and first screen after showLedger beside a
// plain aggregate plus the newest page; the longest event-loop hold while the
// rest loads; scrolling top to bottom; a search burst over every entry.

#include "benchaccount.h"
#include "benchcapi.h"

#include <homeclassservice.h>
#include <kitpresenter.h>
#include <ledgerlistmodel.h>
#include <ledgerpane.h>
#include <session.h>
#include <sqlhelper.h>

#include <s.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTest>

#include <cstdio>

namespace {

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The plain query of what the first screen needs: the sums and the newest 60.
double plainFirstScreen(const QString &party)
{
    QElapsedTimer timer;
    timer.start();
    QSqlQuery sums(SQLHelper::db());
    sums.prepare(QStringLiteral("SELECT COUNT(*), TOTAL(amount), TOTAL(subamount) FROM Transactions "
                                "WHERE customer_id = ? AND (isDeleted IS NULL OR isDeleted = 0)"));
    sums.addBindValue(party);
    sums.exec();
    sums.next();
    QSqlQuery page(SQLHelper::db());
    page.setForwardOnly(true);
    page.prepare(QStringLiteral("SELECT id, date, amount, subamount, notes, fb_id, local_path, "
                                "storage_path, ImageCount FROM Transactions WHERE customer_id = ? "
                                "AND (isDeleted IS NULL OR isDeleted = 0) "
                                "ORDER BY date DESC, id DESC LIMIT 60"));
    page.addBindValue(party);
    page.exec();
    qint64 filled = 0;
    while (page.next()) {
        for (int i = 0; i < 9; ++i)
            filled += page.value(i).isNull() ? 0 : 1;
    }
    static volatile qint64 sink = 0;
    sink = sink + filled;
    return ms(timer);
}

// The same two statements through SQLite's C interface.
double cFirstScreen(const QString &party)
{
    QElapsedTimer timer;
    timer.start();
    BenchCApi::scan(QStringLiteral("SELECT COUNT(*), TOTAL(amount), TOTAL(subamount) FROM Transactions "
                                   "WHERE customer_id = ? AND (isDeleted IS NULL OR isDeleted = 0)"),
                    {party});
    BenchCApi::scan(QStringLiteral("SELECT id, date, amount, subamount, notes, fb_id, local_path, "
                                   "storage_path, ImageCount FROM Transactions WHERE customer_id = ? "
                                   "AND (isDeleted IS NULL OR isDeleted = 0) "
                                   "ORDER BY date DESC, id DESC LIMIT 60"),
                    {party});
    return ms(timer);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchAccount account;
    // One pass: the pane's load is timed once, as a user meets it.
    if (!account.start(app, QStringLiteral("The open ledger of the largest party."), 1))
        return 1;
    S::load(QStringLiteral("en"));
    Session::businessId = QStringLiteral("1");
    const QString party = QString::number(BenchAccount::partyId(1, 0));

    QWidget window;
    window.resize(1100, 800);
    HomeClassService service;
    service.context = &window;
    auto *pane = new LedgerPane(&window);
    pane->resize(window.size());
    pane->setService(&service);
    window.show();
    KitPresenter::install(&window);
    QCoreApplication::processEvents();

    // Warm the file cache the same way for both.
    plainFirstScreen(party);
    const double plain = plainFirstScreen(party);
    cFirstScreen(party);
    const double cPlain = cFirstScreen(party);

    CommonModel row;
    row.id = party;
    row.type = 0;
    row.name = QStringLiteral("Long ledger");
    QElapsedTimer first;
    first.start();
    service.showLedger(row);
    pane->repaint();
    const double firstScreen = ms(first);
    BenchAccount::say(QStringLiteral("ledger of %1 entries: header, totals and first screen %2 ms "
                       "(plain aggregate plus newest page %3 ms, ratio %4)")
            .arg(service.ledger.entryCount)
            .arg(firstScreen, 0, 'f', 1)
            .arg(plain, 0, 'f', 1)
            .arg(firstScreen / plain, 0, 'f', 2));
    BenchAccount::record({QStringLiteral("ledger of %1 entries: showLedger to header, totals and first screen painted")
                              .arg(service.ledger.entryCount),
                          BenchAccount::msText(firstScreen), BenchAccount::msText(plain), BenchAccount::msText(cPlain),
                          BenchAccount::ratioText(firstScreen / plain) + QStringLiteral(" / ")
                              + BenchAccount::ratioText(firstScreen / cPlain),
                          QString(), std::nullopt});

    // The rest: the longest time between two turns of the event loop.
    QElapsedTimer whole;
    whole.start();
    const double longest = BenchAccount::longestHold([&] { return service.ledger.complete; });
    BenchAccount::say(QStringLiteral("rest of the ledger loaded in %1 ms; longest event-loop hold %2 ms; rows %3")
            .arg(ms(whole), 0, 'f', 1)
            .arg(longest, 0, 'f', 1)
            .arg(pane->model()->rowCount()));
    BenchAccount::record({QStringLiteral("ledger: longest event-loop hold while the rest loads"),
                          BenchAccount::msText(longest), QString(), QString(), QString(), QString(), std::nullopt});

    // Scrolling top to bottom, a page at a time, each page painted.
    QListView *list = pane->listView();
    QScrollBar *bar = list->verticalScrollBar();
    double scrollLongest = 0;
    int steps = 0;
    QElapsedTimer scroll;
    scroll.start();
    while (bar->value() < bar->maximum() && steps < 100000) {
        QElapsedTimer step;
        step.start();
        bar->setValue(bar->value() + bar->pageStep());
        list->viewport()->repaint();
        QCoreApplication::processEvents();
        scrollLongest = qMax(scrollLongest, ms(step));
        ++steps;
    }
    BenchAccount::say(QStringLiteral("scrolled top to bottom in %1 steps, %2 ms; longest step %3 ms")
            .arg(steps)
            .arg(ms(scroll), 0, 'f', 1)
            .arg(scrollLongest, 0, 'f', 1));

    // Six letters in one burst: one filter run over every entry, one reset of the list.
    int runs = 0;
    QObject::connect(service.ledgerListModel(), &QAbstractItemModel::modelReset, [&runs] { ++runs; });
    QElapsedTimer search;
    search.start();
    QTest::keyClicks(pane->searchField(), QStringLiteral("entry1"));
    QElapsedTimer filter;
    filter.start();
    QCoreApplication::processEvents();
    BenchAccount::say(QStringLiteral("search of six letters: %1 filter run(s), %2 ms for the run, %3 rows shown")
            .arg(runs)
            .arg(ms(filter), 0, 'f', 1)
            .arg(pane->model()->rowCount()));
    Q_UNUSED(search);
    return 0;
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// The reports of the large business. The business report "All Transactions"
// of every entry, in its pane: from the click (the spinner painted, the
// pane's own 300 ms delay) through the load to the spinner cleared with the
// totals and the first rows painted, beside the same rows read plainly
// through QtSql and through SQLite's C interface, run by run; its growth of
// the process; a reopening; search keystrokes and a period change until
// painted. Then the three report documents of 999 rows.

#include "benchaccount.h"
#include "benchcapi.h"
#include "benchdocument.h"

#include <businessreportmodel.h>
#include <customerpdf.h>
#include <businessreportservice.h>
#include <homeclassservice.h>
#include <partyreportservice.h>
#include <pdf.h>
#include <pdfbusinessreport.h>
#include <pdfframe.h>

#include <silvercustomerreport.h>

#include <apptimer.h>
#include <session.h>
#include <sqlhelper.h>

#include <s.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int kBusiness = 1;
constexpr int kPrinted = 999; // the largest document a report hands over

void sayDocument(const QString &what, double ms, int pages, double plain, double cApi)
{
    BenchDocument::record(QStringLiteral("%1 of %2 rows").arg(what).arg(kPrinted), ms, pages, plain, cApi);
}

// The plain query's median through the C API.
double cApiMs(int runs, const QString &sql, const QVariantList &values)
{
    return BenchAccount::medianMs(runs, [&] { BenchCApi::scan(sql, values); });
}

double ms(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// The report pane as the section shows it, over its own service.
struct ReportScreen
{
    ReportScreen()
    {
        // The report opens from the party list's totals: the list has loaded
        // its parties and their sums, as the home has when the user clicks.
        service.loadAllData(nullptr);
        pane.resize(1100, 800);
        pane.setService(&service);
        pane.show();
        spinner = pane.findChild<QWidget *>(QStringLiteral("businessReportLoading"));
    }

    // The events and the delays due now handled until the spinner is gone
    // and the list shows rows (or `empty` is allowed), then one painted frame
    // of the whole pane. False after a minute without it.
    bool settle(bool empty = false)
    {
        QElapsedTimer limit;
        limit.start();
        const auto done = [&] {
            return !service.businessReport().loading && !service.businessReport().matching && spinner
                   && !spinner->isVisible()
                   && (empty || pane.listView()->model()->rowCount() > 0);
        };
        while (!done()) {
            if (limit.elapsed() > 60000)
                return false;
            QElapsedTimer turn;
            turn.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            AppTimer::advanceTurn(0);
            longestSettleTurn = std::max(longestSettleTurn, ms(turn));
        }
        pane.grab();
        return true;
    }

    // The rest of the report read as the event loop reads it, a page a turn
    // with the events between: the longest turn in milliseconds.
    double readRest()
    {
        double longest = 0;
        int turns = 0;
        int overLimit = 0;
        while (!service.businessReport().lists.complete && AppTimer::pending() > 0) {
            QElapsedTimer turn;
            turn.start();
            AppTimer::advanceTurn(0);
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            ++turns;
            if (ms(turn) > 50)
                ++overLimit;
            longest = std::max(longest, ms(turn));
        }
        BenchAccount::say(QStringLiteral("  the rest read in %1 turns, %2 of them over 50 ms")
                              .arg(turns).arg(overLimit));
        return longest;
    }

    // The click until the spinner is painted; then the delay; then the load
    // until painted. Milliseconds of the click's part and of the load's.
    std::pair<double, double> open()
    {
        QElapsedTimer click;
        click.start();
        service.showBusinessReport();
        pane.grab();
        const double clickMs = ms(click);
        QElapsedTimer load;
        load.start();
        // The pane's delay, on the manual clock; the pages after the first
        // wait for later turns, as the event loop paints before them.
        AppTimer::advanceTurn(300);
        if (!settle())
            return {clickMs, -1};
        return {clickMs, ms(load)};
    }

    HomeClassService service;
    SilverCustomerReport pane;
    QWidget *spinner = nullptr;
    // The longest turn settle() has run since it was last set to 0.
    double longestSettleTurn = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BenchAccount account;
    const std::optional<int> started = account.start(app, QStringLiteral("The reports of the large business."), 3);
    if (!started)
        return 1;
    const int runs = *started;
    S::load(QStringLiteral("en"));
    const QString business = QString::number(kBusiness);
    Session::businessId = business;

    // The pane's delay runs on the manual clock: its 300 ms are counted as
    // they are specified, the rest as measured.
    AppTimer::setManual(true);

    // The same rows, columns and order the report lists.
    const QString plainRows = QStringLiteral(
        "SELECT t.id, t.date, t.local_path, t.notes, t.amount, t.subamount, t.customer_id "
        "FROM Transactions t WHERE t.customer_id IN (SELECT id FROM Clients WHERE business_id = ? "
        "AND (isDeleted IS NULL OR isDeleted = 0)) AND (t.isDeleted IS NULL OR t.isDeleted = 0) "
        "ORDER BY t.date, t.id");

    const auto timedScan = [&](qint64 (*scan)(const QString &, const QVariantList &), const QString &sql) {
        return [scan, sql, &business] { return BenchAccount::timedMs([&] { scan(sql, {business}); }); };
    };

    if (account.wants(QStringLiteral("open"))) {
        // The first opening of the run, before anything else has grown the
        // process: its growth with the million rows (the high-water mark is
        // never reset).
        double growth = -1;
        double longestTurn = -1;
        {
            ReportScreen screen;
            const double before = BenchAccount::residentMb();
            const auto [click, load] = screen.open();
            QElapsedTimer rest;
            rest.start();
            longestTurn = screen.readRest();
            const double restMs = ms(rest);
            const double peak = BenchAccount::peakMb();
            const double after = BenchAccount::residentMb();
            growth = before >= 0 && peak >= 0 ? peak - before : -1;
            BenchAccount::say(QStringLiteral("first opening: click %1 ms + 300 ms delay + load %2 ms; the rest "
                                             "read in %3 ms, the longest turn %4 ms; resident %5 MB before, "
                                             "peak %6 MB, %7 MB with the report open")
                                  .arg(click, 0, 'f', 1).arg(load, 0, 'f', 1).arg(restMs, 0, 'f', 0)
                                  .arg(longestTurn, 0, 'f', 1).arg(before, 0, 'f', 0)
                                  .arg(peak, 0, 'f', 0).arg(after, 0, 'f', 0));
        }
        BenchAccount::record({QStringLiteral("all-transactions report: longest event-loop turn while the rest "
                                             "is read"),
                              BenchAccount::msText(longestTurn), QString(), QString(), QString(),
                              QStringLiteral("< 50 ms"), longestTurn < 50});
        if (account.generatedHere())
            BenchAccount::say(QStringLiteral("  (the account was generated in this process: the growth reads low; run again)"));
        BenchAccount::record({QStringLiteral("all-transactions report: process growth with %1 entries%2")
                                  .arg(BenchAccount::entryCount())
                                  .arg(account.generatedHere() ? QStringLiteral(" (account generated in the run)")
                                                               : QString()),
                              QStringLiteral("%1 MB").arg(growth, 0, 'f', 0), QString(), QString(), QString(),
                              QStringLiteral("< 250 MB"), growth >= 0 && growth < 250});

        // Openings, each on a fresh service and pane made and dropped outside
        // the time, paired run by run with the plain reads.
        int listed = 0;
        QString totals;
        double clickMs = 0;
        QList<double> clicks;
        qint64 scanned = 0;
        qint64 cScanned = 0;
        const BenchAccount::Paired opening = BenchAccount::paired(runs, {
            [&] {
                ReportScreen screen;
                const auto [click, load] = screen.open();
                clicks.append(click);
                listed = screen.pane.listView()->model()->rowCount();
                totals = screen.service.businessReport().gaveTotal + QStringLiteral(" / ")
                         + screen.service.businessReport().gotTotal;
                return load;
            },
            [&] { return BenchAccount::timedMs([&] { scanned = BenchAccount::plainScan(plainRows, {business}); }); },
            [&] { return BenchAccount::timedMs([&] { cScanned = BenchCApi::scan(plainRows, {business}); }); }});
        clickMs = BenchAccount::median(clicks);
        const double load = opening.medians.at(0);
        BenchAccount::say(QStringLiteral("all-transactions report: click to the first painted rows %1 ms "
                                         "(click %2 ms + the pane's 300 ms delay + load %3 ms); %4 rows listed, "
                                         "totals %5")
                              .arg(clickMs + 300 + load, 0, 'f', 1).arg(clickMs, 0, 'f', 1).arg(load, 0, 'f', 1)
                              .arg(listed).arg(totals));
        BenchAccount::say(QStringLiteral("  the same %1 rows in date order: QtSql %2 ms, C API %3 ms (%4 rows)")
                              .arg(scanned).arg(opening.medians.at(1), 0, 'f', 1)
                              .arg(opening.medians.at(2), 0, 'f', 1).arg(cScanned));
        const QString firstPage = plainRows + QStringLiteral(" LIMIT 2000");
        const double pageQt = BenchAccount::medianMs(runs, [&] { BenchAccount::plainScan(firstPage, {business}); });
        const double pageC = BenchAccount::medianMs(runs, [&] { BenchCApi::scan(firstPage, {business}); });
        BenchAccount::say(QStringLiteral("  the first 2,000 of them: QtSql %1 ms, C API %2 ms")
                              .arg(pageQt, 0, 'f', 2).arg(pageC, 0, 'f', 2));
        // The totals' aggregate, the floor under the load: the reader (with
        // its test for unreadable amounts) beside the same sums read plainly.
        const QString sums = QStringLiteral(
            "SELECT COUNT(*), TOTAL(t.amount), TOTAL(t.subamount) FROM Transactions t "
            "WHERE t.customer_id IN (SELECT id FROM Clients WHERE business_id = ? "
            "AND (isDeleted IS NULL OR isDeleted = 0)) AND (t.isDeleted IS NULL OR t.isDeleted = 0)");
        const BenchAccount::Paired summing = BenchAccount::paired(runs, {
            [&] { return BenchAccount::timedMs([&] { SQLHelper::getReportSummary(business); }); },
            timedScan(&BenchAccount::plainScan, sums), timedScan(&BenchCApi::scan, sums)});
        BenchAccount::record({QStringLiteral("all-transactions report: its totals' aggregate (getReportSummary)"),
                              BenchAccount::msText(summing.medians.at(0)),
                              BenchAccount::msText(summing.medians.at(1)),
                              BenchAccount::msText(summing.medians.at(2)), BenchAccount::ratiosText(summing),
                              QString(), std::nullopt});
        BenchAccount::record({QStringLiteral("all-transactions report: from the start of the load (after the "
                                             "300 ms delay) to totals and first rows painted"),
                              BenchAccount::msText(load), BenchAccount::msText(opening.medians.at(1)),
                              BenchAccount::msText(opening.medians.at(2)), BenchAccount::ratiosText(opening),
                              QStringLiteral("< 500 ms"), listed > 0 && load < 500});
        BenchAccount::record({QStringLiteral("all-transactions report: click to first rows painted (300 ms delay "
                                             "included)"),
                              BenchAccount::msText(clickMs + 300 + load), QString(), QString(), QString(), QString(),
                              std::nullopt});
    }

    const QStringList rest = {QStringLiteral("reopen"), QStringLiteral("search"), QStringLiteral("period"),
                              QStringLiteral("documents")};
    if (std::none_of(rest.begin(), rest.end(), [&](const QString &key) { return account.wants(key); }))
        return 0;
    // One screen for the rest, as the section keeps its instance.
    ReportScreen screen;
    screen.open();
    screen.readRest();
    if (account.wants(QStringLiteral("reopen"))) {
        // Reopening: the previous opening's rows are let go inside the wait.
        const BenchAccount::Paired reopening = BenchAccount::paired(runs, {
            [&] {
                screen.service.closeBusinessReport();
                return screen.open().second;
            },
            timedScan(&BenchAccount::plainScan, plainRows), timedScan(&BenchCApi::scan, plainRows)});
        BenchAccount::record({QStringLiteral("all-transactions report reopened: from the start of the load to "
                                             "first rows painted"),
                              BenchAccount::msText(reopening.medians.at(0)),
                              BenchAccount::msText(reopening.medians.at(1)),
                              BenchAccount::msText(reopening.medians.at(2)), BenchAccount::ratiosText(reopening),
                              QStringLiteral("as opening, < 500 ms"), reopening.medians.at(0) < 500});
        // What follows is typed into a report read whole, as a user meets it.
        screen.readRest();
    }

    if (account.wants(QStringLiteral("search"))) {
        QLineEdit *field = screen.pane.searchField();
        // The first keystroke of a reopened report, before the rest of its
        // index is read: the rows read are matched at once and the spinner
        // painted; the rest is matched page by page as the reader brings it,
        // each turn timed, until the answer is painted.
        screen.service.closeBusinessReport();
        screen.open();
        const qsizetype readBefore = screen.service.businessReport().lists.count();
        field->setFocus();
        QElapsedTimer early;
        early.start();
        QTest::keyClick(field, 'p');
        screen.pane.grab();
        const double keyTurnMs = ms(early);
        double longestTurn = 0;
        while (screen.service.businessReport().matching && AppTimer::pending() > 0) {
            QElapsedTimer turn;
            turn.start();
            AppTimer::advanceTurn(0);
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            longestTurn = std::max(longestTurn, ms(turn));
        }
        screen.settle(true);
        const double earlyMs = ms(early);
        BenchAccount::say(QStringLiteral("  search keystroke with %1 of %2 rows of the index read: the keystroke's "
                                         "turn %3 ms until painted, the longest turn after it %4 ms, %5 rows "
                                         "painted after %6 ms (the rest of the index read meanwhile)")
                              .arg(readBefore).arg(screen.service.businessReport().lists.count())
                              .arg(keyTurnMs, 0, 'f', 1).arg(longestTurn, 0, 'f', 1)
                              .arg(screen.pane.listView()->model()->rowCount()).arg(earlyMs, 0, 'f', 1));
        BenchAccount::record({QStringLiteral("all-transactions report: first search keystroke before the rest "
                                             "is read, its turn until painted"),
                              BenchAccount::msText(keyTurnMs), QString(), QString(), QString(),
                              QStringLiteral("< 50 ms"), keyTurnMs < 50});
        BenchAccount::record({QStringLiteral("all-transactions report: longest turn while that keystroke is "
                                             "matched over the rest"),
                              BenchAccount::msText(longestTurn), QString(), QString(), QString(),
                              QStringLiteral("< 50 ms"), longestTurn < 50});
        BenchAccount::record({QStringLiteral("all-transactions report: that keystroke until its answer is painted "
                                             "(the rest of the index read meanwhile)"),
                              BenchAccount::msText(earlyMs), QString(), QString(), QString(), QString(),
                              std::nullopt});
        screen.service.businessReport().clearSearch();
        screen.settle(true);

        // Keystrokes in the search field: each query typed letter by letter, the
        // last letter timed until painted (an emptied field by one backspace).
        double worst = 0;
        QString worstCase;
        screen.longestSettleTurn = 0;
        const QStringList queries = {QStringLiteral("p"), QStringLiteral("party 1"), QStringLiteral("party 5012"),
                                     QStringLiteral("1500"), QStringLiteral("goods"), QStringLiteral("zzz"),
                                     QString()};
        for (const QString &query : queries) {
            int found = 0;
            const double keyMs = BenchAccount::medianOfTimed(runs, [&] {
                field->setFocus();
                if (query.isEmpty()) {
                    QTest::keyClicks(field, QStringLiteral("pa"));
                    screen.settle(true);
                    QElapsedTimer timer;
                    timer.start();
                    field->selectAll();
                    QTest::keyClick(field, Qt::Key_Backspace);
                    screen.settle(true);
                    found = screen.pane.listView()->model()->rowCount();
                    return ms(timer);
                }
                screen.service.businessReport().clearSearch();
                screen.settle(true);
                QTest::keyClicks(field, query.chopped(1));
                screen.settle(true);
                QElapsedTimer timer;
                timer.start();
                QTest::keyClick(field, query.back().toLatin1());
                screen.settle(true);
                found = screen.pane.listView()->model()->rowCount();
                return ms(timer);
            });
            BenchAccount::say(QStringLiteral("  search keystroke to \"%1\": %2 rows painted in %3 ms")
                                  .arg(query).arg(found).arg(keyMs, 0, 'f', 1));
            if (keyMs > worst) {
                worst = keyMs;
                worstCase = query;
            }
        }
        BenchAccount::record({QStringLiteral("all-transactions report: slowest search keystroke until painted "
                                             "(\"%1\")").arg(worstCase),
                              BenchAccount::msText(worst), QString(), QString(), QString(), QStringLiteral("< 200 ms"),
                              worst < 200});
        BenchAccount::record({QStringLiteral("all-transactions report: longest turn while those keystrokes are "
                                             "matched"),
                              BenchAccount::msText(screen.longestSettleTurn), QString(), QString(), QString(),
                              QStringLiteral("< 50 ms"), screen.longestSettleTurn < 50});
    }

    if (account.wants(QStringLiteral("period"))) {
        // A period change: the start picker's answer, alternating between a day
        // before every entry and one in the middle, until painted; the rows
        // of the last change are said.
        screen.service.businessReport().clearSearch();
        screen.settle(true);
        // The end picked first: with a bound missing the period is every row.
        screen.service.businessReport().chooseDateEnd(QDateTime(QDate(2030, 12, 31), QTime(0, 0)));
        screen.settle(true);
        const QList<QDate> starts = {QDate(2020, 1, 1), QDate(2022, 6, 1)};
        screen.longestSettleTurn = 0;
        int turn = 0;
        int periodRows = 0;
        const double cut = BenchAccount::medianOfTimed(runs, [&] {
            QElapsedTimer timer;
            timer.start();
            screen.service.businessReport().chooseDateStart(QDateTime(starts.at(turn++ % 2), QTime(0, 0)));
            screen.settle(true);
            periodRows = screen.pane.listView()->model()->rowCount();
            return ms(timer);
        });
        BenchAccount::record({QStringLiteral("all-transactions report: a period change until painted (%1 rows)")
                                  .arg(periodRows),
                              BenchAccount::msText(cut), QString(), QString(), QString(), QStringLiteral("< 200 ms"),
                              cut < 200});
        BenchAccount::record({QStringLiteral("all-transactions report: longest turn while a period is cut"),
                              BenchAccount::msText(screen.longestSettleTurn), QString(), QString(), QString(),
                              QStringLiteral("< 50 ms"), screen.longestSettleTurn < 50});
    }
    if (!account.wants(QStringLiteral("documents")))
        return 0;
    HomeClassService &service = screen.service;
    service.businessReport().clearSearch();
    service.businessReport().chooseDateStart(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    screen.settle(true);

    // The three statements at their largest, each from its service's rows.
    // The plain queries of the three, through the C API before the documents
    // folder moves the standard paths (and so the database path) to test mode.
    const QString bigParty = QString::number(BenchAccount::partyId(kBusiness, 0));
    const QString partyRows = QStringLiteral("SELECT id, date, amount, subamount, notes, local_path FROM Transactions "
                                             "WHERE customer_id = ? AND (isDeleted IS NULL OR isDeleted = 0) "
                                             "ORDER BY date, id LIMIT 999");
    const QString partyList = QStringLiteral("SELECT id, name, phone, status, paydate FROM Clients "
                                             "WHERE business_id = ? AND (isDeleted IS NULL OR isDeleted = 0) "
                                             "ORDER BY name LIMIT 999");
    const double businessCApi = cApiMs(runs, plainRows + QStringLiteral(" LIMIT 999"), {business});
    const double partyCApi = cApiMs(runs, partyRows, {bigParty});
    const double partiesCApi = cApiMs(runs, partyList, {business});
    QStandardPaths::setTestModeEnabled(true);
    const PdfFrame::Inputs frame = PdfFrame::readInputs();
    int pages = 0;

    BusinessReportService::StatementInputs statement;
    // The oldest rows, oldest first, as the pane hands them over.
    for (int i = service.businessReport().shownCount() - 1;
         i >= 0 && statement.rows.size() < kPrinted; --i)
        statement.rows.append(service.businessReport().shownRow(i));
    statement.startLabel = QStringLiteral("01 Jan 20");
    statement.endLabel = QStringLiteral("31 Dec 30");
    statement.periodLabel = QStringLiteral("All");
    const double businessPlain = BenchAccount::medianMs(runs, [&] {
        BenchAccount::plainScan(plainRows + QStringLiteral(" LIMIT 999"), {business});
    });
    const double businessMs = BenchDocument::writtenMs(runs, [&] { return PdfBusinessReport::writeDocument(statement, frame); }, &pages);
    sayDocument(QStringLiteral("business statement"), businessMs, pages, businessPlain, businessCApi);

    service.partyReport().getData(bigParty, QString(), QStringLiteral("Party 0"));
    CustomerPDF::Inputs party;
    party.rows = service.partyReport().allRows.mid(0, kPrinted);
    party.shownRows = party.rows;
    std::reverse(party.shownRows.begin(), party.shownRows.end());
    party.allRows = service.partyReport().allRows;
    party.periodLabel = QStringLiteral("All");
    party.name = QStringLiteral("Party 0");
    const double partyPlain = BenchAccount::medianMs(runs, [&] { BenchAccount::plainScan(partyRows, {bigParty}); });
    const double partyMs = BenchDocument::writtenMs(runs, [&] { return CustomerPDF::_generatePdf(party); }, &pages);
    sayDocument(QStringLiteral("party statement (of %1 entries)").arg(service.partyReport().allRows.size()), partyMs,
                pages, partyPlain, partyCApi);

    service.loadAllData(nullptr);
    PDF::Inputs parties;
    parties.parties = service.partyList.shownParties.mid(0, kPrinted);
    const double partiesPlain = BenchAccount::medianMs(runs, [&] { BenchAccount::plainScan(partyList, {business}); });
    const double partiesMs = BenchDocument::writtenMs(runs, [&] { return PDF::writeDocument(parties, frame); }, &pages);
    sayDocument(QStringLiteral("parties list (of %1 parties)").arg(service.partyList.shownParties.size()), partiesMs,
                pages, partiesPlain, partiesCApi);
    return 0;
}

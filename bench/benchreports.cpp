// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// The reports of the large business. The business report of every entry:
// businessReport_getData until the pane's model lists the rows newest first
// with the totals made, beside a plain scan of the same rows in the same
// order; then search keystrokes over it (party names, amounts, notes, a text
// that finds nothing, an emptied field), each with the totals of what it
// lists.

#include "benchaccount.h"
#include "benchdocument.h"

#include <businessreportmodel.h>
#include <customerpdf.h>
#include <homeclassservice.h>
#include <pdf.h>
#include <pdfbusinessreport.h>
#include <pdfframe.h>

#include <session.h>
#include <sqlhelper.h>

#include <s.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int kBusiness = 1;
constexpr int kPrinted = 999; // the largest document a report hands over

void sayDocument(const QString &what, double ms, int pages, double plain)
{
    BenchAccount::say(QStringLiteral("%1 of %2 rows written to disk: %3 ms, %4 pages; plain query of "
                                     "the rows %5 ms; target < 1 s %6")
                          .arg(what).arg(kPrinted).arg(ms, 0, 'f', 1).arg(pages).arg(plain, 0, 'f', 1)
                          .arg(ms < 1000 ? QStringLiteral("met") : QStringLiteral("NOT MET")));
}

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

    // The same rows, columns and order the report's reader reads.
    const QString plainRows = QStringLiteral(
        "SELECT t.id, t.date, t.local_path, t.notes, t.amount, t.subamount, t.customer_id "
        "FROM Transactions t WHERE t.customer_id IN (SELECT id FROM Clients WHERE business_id = ? "
        "AND (isDeleted IS NULL OR isDeleted = 0)) AND (t.isDeleted IS NULL OR t.isDeleted = 0) "
        "ORDER BY t.date, t.id");
    qint64 scanned = 0;
    const double plain = BenchAccount::medianMs(runs, [&] { scanned = BenchAccount::plainScan(plainRows, {business}); });

    // A first opening: a fresh service each run, made and dropped outside the
    // time, as the section's own instance meets the report.
    int listed = 0;
    QString totals;
    const auto firstOpening = [&] {
        auto service = std::make_unique<HomeClassService>();
        QElapsedTimer timer;
        timer.start();
        service->businessReport_getData();
        listed = service->businessReportModel()->rowCount();
        const double ms = timer.nsecsElapsed() / 1e6;
        totals = service->businessReport_gaveTotal + QStringLiteral(" / ") + service->businessReport_gotTotal;
        return ms;
    };
    firstOpening();
    QList<double> times;
    for (int i = 0; i < runs; ++i)
        times.append(firstOpening());
    std::sort(times.begin(), times.end());
    const double load = times.at(times.size() / 2);
    const double ratio = load / plain;
    BenchAccount::say(QStringLiteral("business report: businessReport_getData until the model lists %1 rows "
                                     "(totals %2): %3 ms; plain scan of %4 rows: %5 ms; ratio %6 "
                                     "(target <= 3x) %7")
                          .arg(listed).arg(totals).arg(load, 0, 'f', 1).arg(scanned)
                          .arg(plain, 0, 'f', 1).arg(ratio, 0, 'f', 2)
                          .arg(ratio <= 3 ? QStringLiteral("met") : QStringLiteral("NOT MET")));

    // Reopening: the previous opening's rows are freed first.
    HomeClassService service;
    BusinessReportModel *model = service.businessReportModel();
    const double reload = BenchAccount::medianMs(runs, [&] { service.businessReport_getData(); });
    BenchAccount::say(QStringLiteral("  reopened (the previous million rows freed first): %1 ms; ratio %2")
                          .arg(reload, 0, 'f', 1).arg(reload / plain, 0, 'f', 2));

    double worst = 0;
    QString worstCase;
    const QStringList queries = {QStringLiteral("p"), QStringLiteral("party 1"), QStringLiteral("party 5012"),
                                 QStringLiteral("1500"), QStringLiteral("goods"), QStringLiteral("zzz"),
                                 QString()};
    for (const QString &query : queries) {
        int found = 0;
        const double ms = BenchAccount::medianMs(runs, [&] {
            service.businessReport_Search(query);
            found = model->rowCount();
        });
        BenchAccount::say(QStringLiteral("  search \"%1\": %2 rows in %3 ms").arg(query).arg(found).arg(ms, 0, 'f', 1));
        if (ms > worst) {
            worst = ms;
            worstCase = query;
        }
    }
    BenchAccount::say(QStringLiteral("search keystrokes over %1 rows: slowest %2 ms (\"%3\"); target < 200 ms %4")
                          .arg(service.businessReportRowCount()).arg(worst, 0, 'f', 1).arg(worstCase)
                          .arg(worst < 200 ? QStringLiteral("met") : QStringLiteral("NOT MET")));

    // A period over the whole history: the cut and its balances from 0.
    service.businessReport_clearSearch();
    service.businessReport_startDate = QStringLiteral("2020-01-01");
    service.businessReport_endDate = QStringLiteral("2030-12-31");
    const double cut = BenchAccount::medianMs(runs, [&] { service.businessReport_LoadData(); });
    BenchAccount::say(QStringLiteral("period reload over %1 rows: %2 ms").arg(model->rowCount()).arg(cut, 0, 'f', 1));

    // The three statements at their largest, each from its service's rows.
    QStandardPaths::setTestModeEnabled(true);
    const PdfFrame::Inputs frame = PdfFrame::readInputs();
    int pages = 0;

    HomeClassService::BusinessStatementInputs statement;
    // The oldest rows, oldest first, as the pane hands them over.
    for (int i = service.businessReportShownCount() - 1;
         i >= 0 && statement.rows.size() < kPrinted; --i)
        statement.rows.append(service.businessReportShownRow(i));
    statement.startLabel = QStringLiteral("01 Jan 20");
    statement.endLabel = QStringLiteral("31 Dec 30");
    statement.periodLabel = QStringLiteral("All");
    const double businessPlain = BenchAccount::medianMs(runs, [&] {
        BenchAccount::plainScan(plainRows + QStringLiteral(" LIMIT 999"), {business});
    });
    const double businessMs = BenchDocument::writtenMs(runs, [&] { return PdfBusinessReport::writeDocument(statement, frame); }, &pages);
    sayDocument(QStringLiteral("business statement"), businessMs, pages, businessPlain);

    const QString bigParty = QString::number(BenchAccount::partyId(kBusiness, 0));
    service.cReport_getData(bigParty, QString(), QStringLiteral("Party 0"));
    CustomerPDF::Inputs party;
    party.rows = service.cReportAllRows.mid(0, kPrinted);
    party.shownRows = party.rows;
    std::reverse(party.shownRows.begin(), party.shownRows.end());
    party.allRows = service.cReportAllRows;
    party.periodLabel = QStringLiteral("All");
    party.name = QStringLiteral("Party 0");
    const double partyPlain = BenchAccount::medianMs(runs, [&] {
        BenchAccount::plainScan(QStringLiteral("SELECT id, date, amount, subamount, notes, local_path FROM Transactions "
                                               "WHERE customer_id = ? AND (isDeleted IS NULL OR isDeleted = 0) "
                                               "ORDER BY date, id LIMIT 999"),
                                {bigParty});
    });
    const double partyMs = BenchDocument::writtenMs(runs, [&] { return CustomerPDF::_generatePdf(party); }, &pages);
    sayDocument(QStringLiteral("party statement (of %1 entries)").arg(service.cReportAllRows.size()), partyMs,
                pages, partyPlain);

    service.loadAllData(nullptr);
    PDF::Inputs parties;
    parties.parties = service.partyList.shownParties.mid(0, kPrinted);
    const double partiesPlain = BenchAccount::medianMs(runs, [&] {
        BenchAccount::plainScan(QStringLiteral("SELECT id, name, phone, status, paydate FROM Clients "
                                               "WHERE business_id = ? AND (isDeleted IS NULL OR isDeleted = 0) "
                                               "ORDER BY name LIMIT 999"),
                                {business});
    });
    const double partiesMs = BenchDocument::writtenMs(runs, [&] { return PDF::writeDocument(parties, frame); }, &pages);
    sayDocument(QStringLiteral("parties list (of %1 parties)").arg(service.partyList.shownParties.size()), partiesMs,
                pages, partiesPlain);
    return 0;
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// The cash book's statements of the large business, each written to disk:
// the one-day statement of a newest day of 999 entries, the day-wise
// statement of the 999 days up to it and the detailed statement of the
// month up to it, beside a plain query of the rows each one reads.

#include "benchaccount.h"
#include "benchcapi.h"
#include "benchdocument.h"

#include <cashhomepdf.h>
#include <cashmodel.h>
#include <cashreportpdf.h>
#include <pdfframe.h>

#include <appclock.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <textform.h>

#include <s.h>

#include <QApplication>
#include <QDate>
#include <QFile>

#include <algorithm>
#include <functional>

namespace {

constexpr int kBusiness = 1;
constexpr int kDayEntries = 999;

void sayDocument(const QString &what, double ms, int pages, double plain, double cApi = -1)
{
    BenchDocument::record(QStringLiteral("cash book: ") + what, ms, pages, plain, cApi);
}

// The newest day: 999 entries after the book's last day, a third of them
// linked to a party's ledger.
QDate addBusyDay(const QString &business)
{
    // The text after the first comma is read as an ISO date. If it does not parse, the date is
    // invalid and addDays leaves it so.
    const QString span = SQLHelper::getFirstAndLastEntry(business);
    const QDate day = QDate::fromString(span.section(u',', 1), Qt::ISODate).addDays(1);
    SqlExec::run(QStringLiteral("BEGIN"));
    for (int i = 0; i < kDayEntries; ++i) {
        const QString id = BenchAccount::offlineId(5, i + 1);
        // Steps of 86 seconds keep all 999 entries inside one day: the last, i = 998, falls 85,828
        // seconds after midnight, at 23:50:28. With 87 the last ones would slip into the next day.
        const QString at = QDateTime(day, QTime(0, 0)).addSecs(qint64(i) * 86).toString(
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString link = i % 3 == 0 ? BenchAccount::partyPath(kBusiness, i % 500)
                                              + QStringLiteral("/Transactions/") + id
                                        : QString();
        // One of the two amounts is zero in each entry: i = 4 passes 124 and 0, i = 5 passes 0 and
        // 75.5.
        SQLHelper::insertCashEntry(business, at, i % 2 ? 0 : 120 + i, i % 2 ? 75.5 : 0,
                                   QStringLiteral("Busy day %1").arg(i), BenchAccount::businessPath(kBusiness)
                                       + QStringLiteral("/CashRegister/") + id,
                                   at, link, id);
    }
    SqlExec::run(QStringLiteral("COMMIT"));
    return day;
}

// The day pane's rows of `day`, newest first, as the one-day statement gets them.
QList<CashModel> dayEntries(const QString &business, const QDate &day)
{
    const QString key = day.toString(Qt::ISODate);
    // The opening balance stops at the last second of the day before, so the loop below can add
    // this day's rows without counting one twice.
    double balance = SQLHelper::getBalanceTillDate(
        business, day.addDays(-1).toString(Qt::ISODate) + QStringLiteral(" 23:59:59"));
    QList<CashModel> rows;
    for (const QVariantMap &row : SQLHelper::getCashRegisterEntriesBG(business, key)) {
        CashModel m;
        m.id = row.value(QStringLiteral("id"));
        const double in = row.value(QStringLiteral("cashIN")).toDouble();
        const double out = row.value(QStringLiteral("cashOUT")).toDouble();
        // cashOUT raises the running balance and cashIN lowers it: from 100, a cashOUT of 75.5
        // leads to 175.5, and a cashIN of 122 after it to 53.5. As a row keeps the balance after
        // itself, the rows must come oldest first.
        balance += out - in;
        // Five characters from position 11 of "yyyy-MM-dd HH:mm:ss" are hour and minute: an entry
        // at 00:01:26 shows 00:01.
        m.dateText = row.value(QStringLiteral("entryDate")).toString().mid(11, 5);
        m.details = row.value(QStringLiteral("details"));
        m.cashIn = in;
        m.cashOut = out;
        m.cashInText = in > 0 ? TextForm::decimalPattern(in) : QString();
        m.cashOutText = out > 0 ? TextForm::decimalPattern(out) : QString();
        m.balance = balance;
        rows.append(m);
    }
    // Turned round only once the sum is done; the first row then carries the day's closing
    // balance.
    std::reverse(rows.begin(), rows.end());
    return rows;
}

// main calls this ahead of the timed writes, so the reading of dayRows here is not part of their
// figures.
CashReportPDF::Inputs period(const QString &business, const QDate &first, const QDate &last,
                             bool detailed)
{
    CashReportPDF::Inputs in;
    in.dayRows = SQLHelper::getCashDayList(business, first.toString(Qt::ISODate),
                                           last.toString(Qt::ISODate));
    in.title = QStringLiteral("%1 - %2 (Date Range)")
                   .arg(first.toString(QStringLiteral("dd MMM yy")), last.toString(QStringLiteral("dd MMM yy")));
    // Relies on the newest day coming last. constLast must not be called on an empty list, hence
    // the 0 for a period without rows.
    in.closingBalance = in.dayRows.isEmpty() ? 0 : in.dayRows.constLast().balance;
    in.detailed = detailed;
    in.businessId = business;
    return in;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BenchAccount account;
    const std::optional<int> started =
        account.start(app, QStringLiteral("The cash book's statements of the large business."), 3);
    if (!started)
        return 1;
    const int runs = *started;
    S::load(QStringLiteral("en"));
    const QString business = QString::number(kBusiness);
    Session::businessId = business;
    const QDate day = addBusyDay(business);
    // From here on the app's clock stands at 23:30 of the busy day; the function holds its own
    // copy of day.
    AppClock::fixed = [day] { return QDateTime(day, QTime(23, 30)); };
    const PdfFrame::Inputs frame = PdfFrame::readInputs(business);
    int pages = 0;

    const QString key = day.toString(Qt::ISODate);
    // The range is half open and compares text: for 2030-05-01 the bounds are 2030-05-01 and
    // 2030-05-02, and "2030-05-01 23:50:28" sorts between them, because a longer text sorts after
    // its own prefix. The month uses the same query with an earlier lower bound.
    const QString dayRows = QStringLiteral(
        "SELECT id, entryDate, cashIN, cashOUT, details, local_path FROM CashRegister "
        "WHERE businessId = ? AND coalesce(isDeleted, 0) = 0 AND entryDate >= ? AND entryDate < ? "
        "ORDER BY entryDate");
    const QString nextDay = day.addDays(1).toString(Qt::ISODate);
    const double dayPlain = BenchAccount::medianMs(runs, [&] {
        BenchAccount::plainScan(dayRows, {business, key, nextDay});
    });
    const double dayCApi = BenchAccount::medianMs(runs, [&] { BenchCApi::scan(dayRows, {business, key, nextDay}); });
    // The rows are read once, before the timing, so dayMs covers writing the document and removing
    // its file.
    CashHomePDF::Inputs oneDay{dayEntries(business, day), day.toString(QStringLiteral("ddd, dd MMM yyyy"))};
    const double dayMs = BenchDocument::writtenMs(runs, [&] { return CashHomePDF::writeDocument(oneDay, frame); }, &pages);
    sayDocument(QStringLiteral("one-day statement of %1 entries").arg(oneDay.entries.size()), dayMs,
                pages, dayPlain, dayCApi);

    // Both ends count: 998 days back and the busy day itself make 999.
    const QDate first = day.addDays(-998);
    // The baseline is the same day list query that period runs. No C interface scan is timed for
    // it, so sayDocument keeps its default of -1.
    const double daysPlain = BenchAccount::medianMs(runs, [&] {
        SQLHelper::getCashDayList(business, first.toString(Qt::ISODate), key);
    });
    const CashReportPDF::Inputs days = period(business, first, day, false);
    const double daysMs = BenchDocument::writtenMs(runs, [&] { return CashReportPDF::writeDocument(days, frame); }, &pages);
    sayDocument(QStringLiteral("day-wise statement of %1 days").arg(days.dayRows.size()), daysMs, pages,
                daysPlain);

    // The month up to the busy day (the book's last days, not a calendar month
    // that the busy day may just have begun).
    const QDate monthStart = day.addMonths(-1).addDays(1);
    // With the busy day on 15 March the month runs from 16 February to 15 March. On 31 March
    // addMonths lands on the last day of February, so the month starts on 1 March.
    const QString monthFirst = monthStart.toString(Qt::ISODate);
    qint64 monthEntries = 0;
    const double monthPlain = BenchAccount::medianMs(runs, [&] {
        monthEntries = BenchAccount::plainScan(dayRows, {business, monthFirst, nextDay});
    });
    const double monthCApi = BenchAccount::medianMs(runs, [&] {
        BenchCApi::scan(dayRows, {business, monthFirst, nextDay});
    });
    const CashReportPDF::Inputs month = period(business, monthStart, day, true);
    // Times the reading of the month's entries by itself; the figure is printed beside the
    // document's, not recorded with it.
    const double readMs = BenchAccount::medianMs(runs, [&] {
        CashReportPDF::periodEntries(business, monthFirst, key);
    });
    BenchAccount::say(QStringLiteral("the month's entries read by day: %1 ms").arg(readMs, 0, 'f', 1));
    const double monthMs = BenchDocument::writtenMs(runs, [&] { return CashReportPDF::writeDocument(month, frame); }, &pages);
    sayDocument(QStringLiteral("detailed statement of the month (%1 days, %2 entries)")
                    .arg(month.dayRows.size()).arg(monthEntries),
                monthMs, pages, monthPlain, monthCApi);
    AppClock::fixed = nullptr;
    return 0;
}

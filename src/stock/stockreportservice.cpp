// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockreportservice.h"
#include "stocklog.h"
#include "stockreportrowmodel.h"

#include <appclock.h>
#include <colorclass.h>
#include <datepattern.h>
#include <session.h>
#include <stockrows.h>
#include <textform.h>
#include <uibridge.h>

#include <s.h>

#include <QDebug>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A move whose date does not read counts as made today.
constexpr qint64 kNoDay = std::numeric_limits<qint64>::min();

const QDate kFirstPickable(2015, 8, 1);
const QDate kEndFallbackFirst(2018, 12, 1);

// The day a bound or a stored time begins with, read by "yyyy-MM-dd"
// leniently (whatever follows the day is ignored).
qint64 dayNumber(const QString &text)
{
    // Stored times nearly always hold the exact form; the lenient reading
    // takes the rest ("2028-3-5", a day with a time of any form).
    if (const std::optional<QDate> exact = DatePattern::leadingDay(text))
        return exact->toJulianDay();
    static const DatePattern pattern(TextForm::kStorageDay);
    if (const auto read = pattern.parse(text))
        return read->date().toJulianDay();
    return kNoDay;
}

qint64 orToday(qint64 day)
{
    return day == kNoDay ? AppClock::today().toJulianDay() : day;
}

QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

} // namespace

StockReportService::StockReportService(QObject *parent)
    : Notifier(parent)
    , startLabel(S::of().start())
    , endLabel(S::of().end())
    , periodFrom(AppClock::now())
    , periodTo(periodFrom)
    , m_rowModel(new StockReportRowModel(this))
{
}

void StockReportService::listShownRows()
{
    m_rowModel->showRows(allRows, shownRows);
}

QList<CommonModel> StockReportService::shownRowList() const
{
    QList<CommonModel> rows;
    rows.reserve(shownRows.size());
    for (int at : shownRows)
        rows.append(allRows.at(at));
    return rows;
}

QColor StockReportService::qtyColor() const
{
    return qtyColour.value_or(rgb(ColorClass::amountRed));
}

QColor StockReportService::valueColor() const
{
    return valueColour.value_or(rgb(ColorClass::amountRed));
}

void StockReportService::takeRows(QList<CommonModel> rows)
{
    // The positions of the old rows mean nothing in the new ones.
    filteredRows.clear();
    shownRows.clear();
    listShownRows();
    allRows = std::move(rows);
    m_names.clear();
    m_details.clear();
    m_days.clear();
    m_names.reserve(allRows.size());
    m_details.reserve(allRows.size());
    m_days.reserve(allRows.size());
    // Many moves share an item: its name is lowered once and the text shared.
    QHash<QString, QString> lowered;
    const bool lowerDetails = lowersDetails();
    for (const CommonModel &row : std::as_const(allRows)) {
        auto name = lowered.constFind(row.name);
        if (name == lowered.cend())
            name = lowered.insert(row.name, row.name.toLower());
        m_names.append(*name);
        m_details.append(lowerDetails ? row.details.toLower() : row.details);
        m_days.append(dayNumber(row.date));
    }
}

bool StockReportService::passesFilter(const CommonModel &row) const
{
    if (filter == QLatin1String("in"))
        return row.subamountValue > 0;
    if (filter == QLatin1String("out"))
        return row.amountValue > 0;
    return true;
}

QCoro::Task<> StockReportService::LoadData()
{
    if (!startDate.isEmpty() && !endDate.isEmpty()) {
        loadDateWiseData(); // not awaited
        co_return;
    }
    filteredRows.clear();
    for (int at = 0; at < allRows.size(); ++at) {
        if (passesFilter(allRows.at(at)))
            filteredRows.append(at);
    }
    startLabel = S::of().start();
    endLabel = S::of().end();
    loadtopData();
}

QCoro::Task<> StockReportService::loadDateWiseData()
{
    filteredRows.clear();
    if (!startDate.isEmpty() && !endDate.isEmpty()) {
        labelPeriodEnds();
        // Both ends belong to the period; only the days are compared.
        const qint64 first = orToday(dayNumber(startDate));
        const qint64 last = orToday(dayNumber(endDate));
        for (int at = 0; at < allRows.size(); ++at) {
            const qint64 day = orToday(m_days.at(at));
            if (first <= day && day <= last && passesFilter(allRows.at(at)))
                filteredRows.append(at);
        }
    } else {
        for (int at = 0; at < allRows.size(); ++at) {
            if (passesFilter(allRows.at(at)))
                filteredRows.append(at);
        }
    }
    loadtopData();
    co_return;
}

void StockReportService::loadtopData()
{
    std::reverse(filteredRows.begin(), filteredRows.end());
    // A reload lists every filtered row; the search box keeps its text.
    shownRows = filteredRows;
    listShownRows();
    calculateReportBalances();
    isLoading = false;
    qCDebug(lcStock) << metaObject()->className() << "rows" << allRows.size() << "listed"
                     << shownRows.size();
    notifyListeners();
}

StockReportService::Net StockReportService::netOf(double in, double out, double inValue,
                                                  double outValue, bool anyRows)
{
    const QColor red = rgb(ColorClass::amountRed);
    const QColor green = rgb(ColorClass::green);
    Net net;
    if (!anyRows)
        return {0, 0, QStringLiteral("0"), red, QStringLiteral("0"), red};
    // Sums of decimals that cancel out land within noise of 0: that is 0.
    net.qty = StockRows::settled(in - out);
    net.value = StockRows::settled(inValue - outValue);
    const QString &prefix = Session::currencyPrefix;
    if (net.value > 0) {
        net.valueText = prefix + TextForm::decimalPattern(net.value);
        net.valueColour = green;
    } else if (net.value == 0) {
        net.valueText = prefix + u'0';
        net.valueColour = rgb(ColorClass::settled);
    } else {
        net.valueText = prefix + TextForm::decimalPattern(-net.value);
        net.valueColour = red;
    }
    // A quantity of 0 is red, unlike a value of 0.
    if (net.qty > 0) {
        net.qtyText = TextForm::decimalPattern(net.qty);
        net.qtyColour = green;
    } else {
        net.qtyText = net.qty == 0 ? QStringLiteral("0") : TextForm::decimalPattern(-net.qty);
        net.qtyColour = red;
    }
    return net;
}

void StockReportService::totalOver(const QList<int> &rows)
{
    double in = 0;
    double out = 0;
    double inValue = 0;
    double outValue = 0;
    for (int at : rows) {
        const CommonModel &row = allRows.at(at);
        in += row.subamountValue;
        out += row.amountValue;
        inValue += row.runningGot;  // the move's subamount
        outValue += row.runningGave; // the move's amount
    }
    const Net net = netOf(in, out, inValue, outValue, !rows.isEmpty());
    netQty = net.qty;
    netValue = net.value;
    tvGot = net.qtyText;
    tvGave = net.valueText;
    qtyColour = net.qtyColour;
    valueColour = net.valueColour;
}

void StockReportService::calculateReportBalances()
{
    totalOver(filteredRows);
}

void StockReportService::calculateReportSearchBalances()
{
    totalOver(shownRows);
}

QCoro::Task<> StockReportService::chooseDateStart(QDateTime date)
{
    periodFrom = date;
    pickedDay = TextForm::twoFigures(date.date().day());
    pickedMonth = TextForm::twoFigures(date.date().month());
    startDate = pickedBound(date.date());
    startLabel = dayLabel(date.date());
    loadDateWiseData(); // not awaited
    notifyListeners();
    co_return;
}

QCoro::Task<> StockReportService::chooseDateEnd(QDateTime date)
{
    periodTo = date;
    pickedDay = TextForm::twoFigures(date.date().day());
    pickedMonth = TextForm::twoFigures(date.date().month());
    endDate = pickedBound(date.date());
    endLabel = dayLabel(date.date());
    notifyListeners();
    loadDateWiseData(); // not awaited
    notifyListeners();
    co_return;
}

QCoro::Task<> StockReportService::singleDate(QDate day, QObject *context)
{
    Q_UNUSED(context)
    setSingleDay(day);
    loadDateWiseData(); // not awaited
    co_return;
}

QCoro::Task<> StockReportService::Search(QString text)
{
    searchController = text;
    if (text.isEmpty()) {
        shownRows = filteredRows;
    } else {
        isSearching = true;
        const QString lower = text.toLower();
        shownRows.clear();
        for (int at : std::as_const(filteredRows)) {
            if (m_names.at(at).contains(lower) || m_details.at(at).contains(lower))
                shownRows.append(at);
        }
    }
    listShownRows();
    calculateReportSearchBalances();
    notifyListeners();
    co_return;
}

QCoro::Task<> StockReportService::clearSearch()
{
    isSearching = false;
    Search(QString()); // empties the box
    calculateReportSearchBalances();
    UiBridge::releaseFocus();
    notifyListeners();
    co_return;
}

ReportFilters::PickerSpec StockReportService::startPickerSpec() const
{
    const bool endOpen = endDate.isEmpty();
    return {QString(), kFirstPickable, endOpen ? periodFrom.date() : periodTo.date(),
            endOpen ? AppClock::today() : periodTo.date()};
}

ReportFilters::PickerSpec StockReportService::endPickerSpec() const
{
    const QDate first = startDate.isEmpty() ? kEndFallbackFirst : periodFrom.date();
    return {QString(), first, periodTo.date(), AppClock::today()};
}

bool StockReportService::printable() const
{
    if (shownRows.isEmpty()) {
        UiBridge::releaseFocus();
        UiBridge::showToast(QStringLiteral("No Data Found"));
        return false;
    }
    if (shownRows.size() >= kPdfLimit) {
        UiBridge::releaseFocus();
        UiBridge::showToast(QStringLiteral("Limit: Max 1000 entries"));
        return false;
    }
    return true;
}

QDate StockReportService::getFirstDayOfWeek(QDate day) const
{
    return ReportFilters::firstDayOfWeek(day);
}

QDate StockReportService::getLastDayOfWeek(QDate day) const
{
    return ReportFilters::lastDayOfWeek(day);
}

ReportPeriodService::Fields StockReportService::periodFields()
{
    return {&periodName, &startDate, &endDate, &startLabel, &endLabel, &periodFrom, &periodTo};
}

QCoro::Task<QDate> StockReportService::firstDayOfWeek(QDate day)
{
    co_return getFirstDayOfWeek(day);
}

QCoro::Task<QDate> StockReportService::lastDayOfWeek(QDate day)
{
    co_return getLastDayOfWeek(day);
}

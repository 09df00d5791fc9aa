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

constexpr qint64 kNoDay = StockReportIndex::kNoDay;

const QDate kFirstPickable(2015, 8, 1);
const QDate kEndFallbackFirst(2018, 12, 1);
// The moves read on one turn when the whole index is needed at once.
constexpr int kWholePage = 50000;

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

// A move whose date does not read counts as made today.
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
    m_rowModel->beginChange();
    m_rowModel->endChange();
}

int StockReportService::shownCount() const
{
    return int(m_growing ? m_summary.moves : shownRows.size());
}

qint32 StockReportService::shownPosition(int at) const
{
    return at >= 0 && at < shownRows.size() ? shownRows.at(at) : -1;
}

const CommonModel *StockReportService::paintedRow(int at) const
{
    if (at < 0 || at >= shownCount())
        return nullptr;
    if (!m_heldRows.isEmpty()) {
        const qint32 position = shownPosition(at);
        return position < 0 ? nullptr : &m_heldRows.at(position);
    }
    return m_painted.at(
        at, shownCount(), [this](int shown) { return shownPosition(shown); },
        [this](qint32 position) { return m_index.id.at(position); },
        [](const QList<qint64> &ids) { return SQLHelper::getStockReportRows(ids); });
}

CommonModel StockReportService::shownRow(int at) const
{
    const CommonModel *row = paintedRow(at);
    return row ? *row : CommonModel();
}

QList<qint64> StockReportService::shownIds() const
{
    QList<qint64> ids;
    ids.reserve(shownRows.size());
    for (int at : shownRows)
        ids.append(m_index.id.at(at));
    return ids;
}

QList<CommonModel> StockReportService::shownRowList() const
{
    QList<CommonModel> rows;
    rows.reserve(shownRows.size());
    if (!m_heldRows.isEmpty()) {
        for (int at : shownRows)
            rows.append(m_heldRows.at(at));
        return rows;
    }
    const QList<qint64> ids = shownIds();
    const QHash<qint64, CommonModel> read = SQLHelper::getStockReportRows(ids);
    for (const qint64 id : ids) {
        // A move deleted since the load is not printed.
        const auto row = read.constFind(id);
        if (row != read.cend())
            rows.append(*row);
    }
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
    startPagedIndex({}, QString());
    std::reverse(rows.begin(), rows.end());
    m_index.reserve(rows.size());
    for (const CommonModel &row : std::as_const(rows)) {
        SQLHelper::StockReportKey key;
        key.id = row.id.toLongLong();
        key.date = row.date;
        key.name = row.name;
        key.details = row.details;
        key.in = row.subamountValue;
        key.out = row.amountValue;
        key.amount = row.runningGave;
        key.subamount = row.runningGot;
        appendMove(key);
    }
    m_heldRows = std::move(rows);
    m_index.complete = true;
    m_growing = false;
}

/*!
    Empties the lists and the index for a new load. The index then grows by
    appendMove; as long as it is not complete, the list of every move through
    `summaryFilter` is as long as `summary` counts and totals as it sums.
*/
void StockReportService::startPagedIndex(const SQLHelper::StockReportSummary &summary,
                                         const QString &summaryFilter)
{
    // The positions of the old rows mean nothing in the new ones.
    filteredRows.clear();
    shownRows.clear();
    m_index = StockReportIndex();
    m_index.complete = false;
    m_heldRows.clear();
    m_painted.clear();
    // Room for every move at once: the index grows to the aggregate's count
    // (more, under a filter), and a hundred thousand moves grown by doubling
    // copy each list many times.
    m_index.reserve(summary.moves);
    m_summary = summary;
    m_summaryFilter = summaryFilter;
    m_growing = true;
    listShownRows();
}

void StockReportService::appendMove(const SQLHelper::StockReportKey &key)
{
    StockReportIndex &index = m_index;
    index.id.append(key.id);
    index.day.append(dayNumber(TextForm::ofSql(key.date)));
    index.in.append(key.in);
    index.out.append(key.out);
    index.inValue.append(key.subamount);
    index.outValue.append(key.amount);
    // Many moves share an item: its name is lowered once.
    auto name = index.keyOfName.constFind(key.name);
    if (name == index.keyOfName.cend()) {
        name = index.keyOfName.insert(key.name, qint32(index.lowerNames.size()));
        index.lowerNames.append(key.name.toLower());
    }
    index.nameKey.append(*name);
    index.details += lowersDetails() ? key.details.toLower() : key.details;
    index.detailsEnd.append(qint32(index.details.size()));
}

void StockReportService::indexGrew(qsizetype first, bool notify)
{
    if (!m_growing)
        return;
    const int listed = int(shownRows.size());
    for (qsizetype at = first; at < m_index.count(); ++at) {
        if (passesFilter(int(at))) {
            filteredRows.append(int(at));
            shownRows.append(int(at));
        }
    }
    if (notify && shownRows.size() > listed)
        m_rowModel->rowsRead(listed, int(qMin<qsizetype>(shownRows.size(), m_summary.moves)) - 1);
}

/*!
    The index holds every move: the list is the rows read (the aggregate may
    have met another moment of the book) and its totals are made over them,
    as over a list read whole.
*/
void StockReportService::indexComplete(bool notify)
{
    m_index.complete = true;
    if (!m_growing)
        return;
    m_growing = false;
    const bool sameCount = shownRows.size() == m_summary.moves;
    totalOver(filteredRows);
    if (!notify)
        return;
    if (!sameCount)
        listShownRows();
    notifyListeners();
}

bool StockReportService::indexIsComplete() const
{
    return m_index.complete;
}

bool StockReportService::readPage(int rows, bool notify)
{
    Q_UNUSED(rows)
    indexComplete(notify);
    return true;
}

void StockReportService::readAllPages()
{
    while (!m_index.complete) {
        if (!readPage(kWholePage, false)) {
            qCWarning(lcStock) << metaObject()->className() << "the report's rows could not all be read";
            // The rows read so far are the report.
            m_index.complete = true;
            m_growing = false;
            return;
        }
    }
}

SQLHelper::PageKey StockReportService::nextPageKey() const
{
    SQLHelper::PageKey key;
    key.date = m_index.nextDate;
    key.id = m_index.nextId;
    return key;
}

void StockReportService::setNextPageKey(const QVariant &date, qint64 id)
{
    m_index.nextDate = date;
    m_index.nextId = id;
}

bool StockReportService::passesFilter(int position) const
{
    if (filter == QLatin1String("in"))
        return m_index.in.at(position) > 0;
    if (filter == QLatin1String("out"))
        return m_index.out.at(position) > 0;
    return true;
}

void StockReportService::filterRows(bool byPeriod)
{
    // A period, or a filter the aggregate did not count, needs every move.
    if (!m_index.complete && (byPeriod || filter != m_summaryFilter)) {
        readAllPages();
        m_growing = false;
    }
    filteredRows.clear();
    const qint64 first = byPeriod ? orToday(dayNumber(startDate)) : 0;
    const qint64 last = byPeriod ? orToday(dayNumber(endDate)) : 0;
    for (int at = 0; at < m_index.count(); ++at) {
        if (byPeriod) {
            // Both ends belong to the period; only the days are compared.
            const qint64 day = orToday(m_index.day.at(at));
            if (day < first || day > last)
                continue;
        }
        if (passesFilter(at))
            filteredRows.append(at);
    }
}

QCoro::Task<> StockReportService::LoadData()
{
    if (!startDate.isEmpty() && !endDate.isEmpty()) {
        loadDateWiseData(); // not awaited
        co_return;
    }
    filterRows(false);
    startLabel = S::of().start();
    endLabel = S::of().end();
    loadtopData();
}

QCoro::Task<> StockReportService::loadDateWiseData()
{
    const bool byPeriod = !startDate.isEmpty() && !endDate.isEmpty();
    if (byPeriod)
        labelPeriodEnds();
    filterRows(byPeriod);
    loadtopData();
    co_return;
}

void StockReportService::loadtopData()
{
    // The filtered rows are newest first already, as the index is.
    // A reload lists every filtered row; the search box keeps its text.
    shownRows = filteredRows;
    listShownRows();
    calculateReportBalances();
    isLoading = false;
    qCDebug(lcStock) << metaObject()->className() << "rows" << m_index.count() << "listed"
                     << shownCount();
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
    bool any = !rows.isEmpty();
    if (m_growing) {
        // The rows are not all read yet: the aggregate's totals.
        in = m_summary.in;
        out = m_summary.out;
        inValue = m_summary.inValue;
        outValue = m_summary.outValue;
        any = m_summary.moves > 0;
    } else {
        for (int at : rows) {
            in += m_index.in.at(at);
            out += m_index.out.at(at);
            inValue += m_index.inValue.at(at);
            outValue += m_index.outValue.at(at);
        }
    }
    const Net net = netOf(in, out, inValue, outValue, any);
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
        // The search reads every filtered move.
        if (m_growing) {
            readAllPages();
            m_growing = false;
        }
        const QString lower = text.toLower();
        // Each item's name is tried once.
        QList<bool> names(m_index.lowerNames.size());
        for (qsizetype k = 0; k < names.size(); ++k)
            names[k] = m_index.lowerNames.at(k).contains(lower);
        shownRows.clear();
        for (int at : std::as_const(filteredRows)) {
            if (names.at(m_index.nameKey.at(at)) || m_index.detailsAt(at).contains(lower))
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

bool StockReportService::printable()
{
    // A list short enough to print is printed whole.
    if (m_growing && shownCount() > 0 && shownCount() < kPdfLimit) {
        readAllPages();
        listShownRows();
        notifyListeners();
    }
    if (shownCount() == 0) {
        UiBridge::releaseFocus();
        UiBridge::showToast(QStringLiteral("No Data Found"));
        return false;
    }
    if (shownCount() >= kPdfLimit) {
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

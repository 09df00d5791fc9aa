// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"
#include "reporttotals.h"
#include "ledgerlog.h"
#include "partyreportmodel.h"

#include <appsharedpref.h>
#include <datepattern.h>
#include <ledgerrows.h>
#include <refusedrows.h>
#include <parentclass.h>
#include <reportfilters.h>
#include <reportperiodservice.h>
#include <s.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>

#include <QDebug>

#include <algorithm>

namespace {

// A statement takes at most this many rows less one.
constexpr int kStatementLimit = 1000;

// The day a bound or stored time begins with; today when it does not read.
QDate partyDayOf(const QString &text)
{
    return DatePattern::leadingDay(text).value_or(AppClock::today());
}

QList<CommonModel> newestFirst(const QList<CommonModel> &rows)
{
    QList<CommonModel> reversed(rows.crbegin(), rows.crend());
    return reversed;
}

// The header's three totals over `rows`.
ReportTotals totalsOf(const QList<CommonModel> &rows)
{
    double gave = 0;
    double got = 0;
    for (const CommonModel &row : rows) {
        gave += row.amountValue;
        got += row.subamountValue;
    }
    return ReportTotals::of(gave, got, !rows.isEmpty());
}

} // namespace

QString HomeClassService::cReportTitleFor(const QString &language, const QString &name)
{
    static const QHash<QString, QString> suffixes = {
        {QStringLiteral("ur"), QStringLiteral(" کی رپورٹ ")},
        {QStringLiteral("as"), QStringLiteral(" ki report")},
        {QStringLiteral("fa"), QStringLiteral(" گزارش از ")},
        {QStringLiteral("sd"), QStringLiteral(" جي رپورٽ ")},
        {QStringLiteral("ps"), QStringLiteral(" راپور ")},
        {QStringLiteral("ar"), QStringLiteral(" تقرير عن ")},
    };
    const auto suffix = suffixes.constFind(language);
    return suffix == suffixes.cend() ? QStringLiteral("Report of ") + name : name + *suffix;
}

CommonModel HomeClassService::cReportRow(const QVariantMap &entry, double &balance)
{
    const auto text = [&entry](const char *column) {
        return TextForm::ofSqlOrEmpty(entry.value(QLatin1String(column)));
    };
    CommonModel row;
    row.id = text("id");
    row.date = text("date");
    row.name = text("name");
    row.phone = text("phone");
    row.image = text("image");
    row.localPath = text("local_path");
    const QVariant count = entry.value(QStringLiteral("ImageCount"));
    row.imageCount = count.isNull() ? -1 : count.toLongLong();
    row.amountValue = LedgerRows::decimal(entry.value(QStringLiteral("amount"))).value_or(0);
    row.subamountValue = LedgerRows::decimal(entry.value(QStringLiteral("subamount"))).value_or(0);
    balance += row.amountValue - row.subamountValue;
    row.runningBalance = balance;
    row.dateLabel = ParentClass::dateFormat_month_eng(TextForm::kStorage, TextForm::kListDate, row.date);
    // The amount text the search reads: either side, never grouped.
    row.amount = TextForm::decimalPattern(row.amountValue != 0 ? row.amountValue : row.subamountValue)
                     .remove(u',');
    const LedgerRows::Notes notes = LedgerRows::splitNotes(text("notes"));
    row.details = notes.details;
    row.bill = notes.bill;
    return row;
}

void HomeClassService::showCustomerReport()
{
    applyPane(PaneOp::ShowCustomerReport);
    cReportPartyType = selectedPartyType;
    cReport_getData(selectedPartyId, selectedPartyPhone, name);
    notifyListeners();
}

void HomeClassService::cancelCustomerReport()
{
    applyPane(PaneOp::CancelCustomerReport);
}

QCoro::Task<> HomeClassService::cReport_getData(QString partyId, QString phone, QString name)
{
    cReport_setLoadingTrue();
    cReportPartyId = partyId;
    cReportPartyPhone = phone;
    cReportPartyName = name;
    cReportAllRows.clear();
    cReportPeriodRows.clear();
    cReportShownRows.clear();
    listPartyReportRows();

    const QList<QVariantMap> entries = SQLHelper::getCustomerReportDataBG(partyId);
    QList<CommonModel> rows;
    rows.reserve(entries.size());
    double balance = 0;
    for (const QVariantMap &entry : entries) {
        // An entry whose amount is refused is left out, as the ledger leaves it out.
        if (!LedgerRows::decimal(entry.value(QStringLiteral("amount")))
            || !LedgerRows::decimal(entry.value(QStringLiteral("subamount")))) {
            const qint64 id = entry.value(QStringLiteral("id")).toLongLong();
            if (RefusedRows::first("Transactions", id))
                qCWarning(lcLedger) << "report entry with an unreadable amount left out, id" << id;
            continue;
        }
        rows.append(cReportRow(entry, balance));
    }
    cReportAllRows = std::move(rows);
    cReportTitle = cReportTitleFor(AppSharedPref::getInfo(QStringLiteral("language")), name);

    cReport_LoadData();
    cReport_setLoadingFalse();
    co_return;
}

void HomeClassService::cReport_LoadData()
{
    // The whole balance first; the period's totals replace it.
    const ReportTotals whole = totalsOf(cReportAllRows);
    cReportBalanceText = whole.balance;
    cReportBalanceColour = whole.colour;
    if (!cReportStartText.isEmpty() && !cReportEndText.isEmpty()) {
        cReport_loadDateWiseData();
        return;
    }
    cReportPeriodRows = cReportAllRows;
    const S &s = S::of();
    cReportStartLabel = s.start();
    cReportEndLabel = s.end();
    cReport_loadtopData();
}

void HomeClassService::cReport_loadDateWiseData()
{
    cReportPeriodRows.clear();
    if (!cReportStartText.isEmpty() && !cReportEndText.isEmpty()) {
        cReportStartLabel = ReportPeriodService::dayLabel(cReportStartText);
        cReportEndLabel = ReportPeriodService::dayLabel(cReportEndText);
        const QDate start = partyDayOf(cReportStartText);
        const QDate end = partyDayOf(cReportEndText);
        for (const CommonModel &row : std::as_const(cReportAllRows)) {
            const QDate day = partyDayOf(row.date);
            if (day >= start && day <= end)
                cReportPeriodRows.append(row);
        }
    } else {
        cReportPeriodRows = cReportAllRows;
    }
    cReport_loadtopData();
    notifyListeners();
}

void HomeClassService::listPartyReportRows()
{
    m_partyReportModel->showShownRows();
}

void HomeClassService::cReport_loadtopData()
{
    cReport_findDateFilter();
    std::reverse(cReportPeriodRows.begin(), cReportPeriodRows.end());
    cReportShownRows = cReportPeriodRows;
    listPartyReportRows();
    cReport_calculateBalances();
    notifyListeners();
}

void HomeClassService::cReport_calculateBalances()
{
    const ReportTotals totals = totalsOf(cReportPeriodRows);
    cReportGaveTotal = totals.gave;
    cReportGotTotal = totals.got;
    cReportBalanceText = totals.balance;
    cReportBalanceColour = totals.colour;
    notifyListeners();
}

void HomeClassService::cReport_findDateFilter()
{
    const S &s = S::of();
    if (cReportStartText.isEmpty() || cReportEndText.isEmpty())
        cReportPeriodLabel = s.All();
    else if (cReportStartText.left(10) == cReportEndText.left(10))
        cReportPeriodLabel = s.single_day();
    else
        cReportPeriodLabel = s.date_range();
    notifyListeners();
}

void HomeClassService::cReport_setLoadingTrue()
{
    cReportLoading = true;
    notifyListeners();
}

void HomeClassService::cReport_setLoadingFalse()
{
    cReportLoading = false;
    notifyListeners();
}

void HomeClassService::cReport_Search(QString query)
{
    cReportSearchText = query;
    if (query.isEmpty()) {
        cReportShownRows = newestFirst(cReportAllRows);
    } else {
        cReportClearVisible = true;
        const QString lowered = query.toLower();
        QList<CommonModel> found;
        for (auto row = cReportAllRows.crbegin(); row != cReportAllRows.crend(); ++row) {
            // Details are matched as stored against the lowered query, so
            // capitals in the details never match.
            if (row->name.toLower().contains(lowered) || row->amount.toString().contains(query)
                || row->details.contains(lowered))
                found.append(*row);
        }
        cReportShownRows = std::move(found);
    }
    listPartyReportRows();
    cReport_calculateBalancesSearchBalance();
}

void HomeClassService::cReport_clearSearch()
{
    cReportClearVisible = false;
    cReportShownRows = newestFirst(cReportAllRows);
    listPartyReportRows();
    cReportSearchText.clear();
    cReport_calculateBalancesSearchBalance();
    UiBridge::releaseFocus();
    notifyListeners();
}

void HomeClassService::cReport_calculateBalancesSearchBalance()
{
    const ReportTotals totals = totalsOf(cReportShownRows);
    cReportGaveTotal = totals.gave;
    cReportGotTotal = totals.got;
    cReportBalanceText = totals.balance;
    cReportBalanceColour = totals.colour;
    notifyListeners();
}

namespace {

// A day from one of the pane's pickers: its seed, its text with the time of day, its box label.
void takePicked(const QDateTime &date, QDateTime &seed, QString &text, QString &label)
{
    seed = date;
    text = ReportPeriodService::pickedBound(date.date());
    label = ReportPeriodService::dayLabel(date.date());
}

} // namespace

void HomeClassService::cReport_chooseDateStart(QDateTime date)
{
    takePicked(date, cReportStartDate, cReportStartText, cReportStartLabel);
    if (!cReportEndText.isEmpty())
        cReportDurationKey = QStringLiteral("all");
    cReport_loadDateWiseData();
    notifyListeners();
}

void HomeClassService::cReport_chooseDateEnd(QDateTime date)
{
    takePicked(date, cReportEndDate, cReportEndText, cReportEndLabel);
    if (!cReportStartText.isEmpty())
        cReportDurationKey = QStringLiteral("all");
    notifyListeners();
    cReport_loadDateWiseData();
    notifyListeners();
}

void HomeClassService::cReport_singleDate(QDate day)
{
    partyReportPeriod().setSingleDay(day);
    cReport_loadDateWiseData();
}

QCoro::Task<> HomeClassService::cReport_generateExampleDocument()
{
    if (cReportShownRows.isEmpty()) {
        UiBridge::showToast(QStringLiteral("No Data Found!"));
        co_return;
    }
    if (cReportShownRows.size() >= kStatementLimit) {
        UiBridge::showToast(QStringLiteral("Limit: Max 1000 entries"));
        co_return;
    }
    UiBridge::showProgress(S::of().please_wait());
    cReportPdfShownRows = cReportShownRows;
    if (!cReportStartText.isEmpty() && !cReportEndText.isEmpty()) {
        reportToLabel = ReportPeriodService::dayLabel(cReportEndText);
        reportFromLabel = ReportPeriodService::dayLabel(cReportStartText);
    } else {
        reportToLabel = ReportPeriodService::dayLabel(AppClock::today());
        reportFromLabel = ParentClass::dateFormat_month_eng(TextForm::kStorage, TextForm::kReportDate,
                                                            cReportShownRows.constLast().date);
    }
    cReportPdfRows = newestFirst(cReportShownRows);

    // Taken once: later searches, periods and parties leave the open statement as it is.
    cReportPdfInputs = {cReportPdfRows,     cReportPdfShownRows, cReportAllRows,
                        cReportPeriodLabel.trimmed(), reportFromLabel, reportToLabel,
                        cReportStartText,   cReportEndText,      cReportPartyName,
                        cReportPartyPhone,  cReportGaveTotal,    cReportGotTotal};
    ++cReportPdfSerial;
    applyPane(PaneOp::CReportGenerateExampleDocument);
    UiBridge::hideProgress();
    notifyListeners();
}

void HomeClassService::cancelCustomerTranReportPdf()
{
    applyPane(PaneOp::CancelCustomerTranReportPdf);
}

namespace {

// The party report's period fields, lent to the report-duration dialog.
class PartyReportPeriod final : public ReportPeriodService
{
public:
    explicit PartyReportPeriod(HomeClassService *service) : m_service(service) {}
    Fields periodFields() override
    {
        HomeClassService &s = *m_service;
        return {&s.cReportDurationKey, &s.cReportStartText, &s.cReportEndText,
                &s.cReportStartLabel,  &s.cReportEndLabel,  &s.cReportStartDate,
                &s.cReportEndDate,     nullptr};
    }
    QObject *periodOwner() override { return m_service; }
    void periodReload() override { m_service->cReport_LoadData(); }
    void dateWiseReload() override { m_service->cReport_loadDateWiseData(); }
    void fullReload() override { m_service->cReport_LoadData(); }
    void singleDate(QDate day) override { m_service->cReport_singleDate(day); }
    QCoro::Task<QDate> firstDayOfWeek(QDate day) override
    {
        co_return ReportFilters::firstDayOfWeek(day);
    }
    QCoro::Task<QDate> lastDayOfWeek(QDate day) override
    {
        co_return ReportFilters::lastDayOfWeek(day);
    }
    void notifyPeriodListeners() override { m_service->notifyListeners(); }

private:
    HomeClassService *m_service;
};

} // namespace

ReportPeriodService &HomeClassService::partyReportPeriod()
{
    if (!m_partyReportPeriod)
        m_partyReportPeriod = std::make_unique<PartyReportPeriod>(this);
    return *m_partyReportPeriod;
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreportservice.h"
#include "cashdayrowmodel.h"
#include "cashlog.h"

#include <appclock.h>
#include <appsharedpref.h>
#include <bookread.h>
#include <colorclass.h>
#include <helperfunctions.h>
#include <reportfilters.h>
#include <s.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>

#include <QDebug>

#include <algorithm>
#include <exception>
#include <utility>

QString CashReportService::balanceText(double balance)
{
    return Session::currencyPrefix + TextForm::decimalPattern(qAbs(balance));
}

QColor CashReportService::balanceColour(double balance)
{
    if (balance > 0)
        return ColorClass::color(ColorClass::amountRed);
    if (balance < 0)
        return ColorClass::color(ColorClass::green);
    return ColorClass::color(ColorClass::settled);
}

QCoro::Task<> CashReportService::getData()
{
    const QPointer<CashReportService> self(this);
    // The window's context; before there is one (a screen alone), the screen's.
    const auto root = [this] {
        QObject *window = UiBridge::windowContext();
        return QPointer<QObject>(window ? window : parent());
    };
    QString business = AppSharedPref::getInfo(QStringLiteral("business_id"));
    if (business.isEmpty())
        business = QStringLiteral("1");
    const std::optional<bool> downloaded =
        BookRead::downloaded(QStringLiteral("cashDone"), business, this, [this] { getData(); });
    if (!downloaded)
        co_return;
    if (*downloaded) {
        downloading = false;
        get(root());
        co_return;
    }
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!self)
        co_return;
    if (online) {
        downloading = true;
        notifyListeners();
        getCashRegisterPaginatedByBusinessId(); // not awaited
        co_return;
    }
    downloading = false;
    notifyListeners();
    emit networkSheetRequested(root(), QStringLiteral("cashRegister"));
}

void CashReportService::runOpeningStep()
{
    getData(); // not awaited
}

void CashReportService::get(QPointer<QObject> context)
{
    businessId = Session::businessId;
    const QDate today = AppClock::today();
    startDate = ReportPeriodService::dayText(QDate(today.year(), today.month(), 1));
    endDate = ReportPeriodService::dayText(today);
    loadDateWiseData(context); // not awaited
    notifyListeners();
}

QCoro::Task<> CashReportService::loadDateWiseData(QPointer<QObject> context)
{
    labelPeriodEnds();
    qCDebug(lcCash) << "cash register: period" << startDate << endDate;
    loadData(context); // not awaited
    co_return;
}

QCoro::Task<> CashReportService::loadData(QPointer<QObject> context)
{
    // Any listener may start another build while this one notifies; the
    // newest build alone publishes its rows.
    const quint64 generation = ++dayBookGeneration;
    const auto superseded = [&] { return dayBookGeneration != generation; };
    if (dayPaneMark.isEmpty())
        setLoadingTrue();
    if (superseded())
        co_return;

    const QString business = businessId.isEmpty() ? Session::businessId : businessId;
    // One query over the calendar days of the period: the opening balance
    // before its first day and each day's sums.
    QList<CashModel> rows = SQLHelper::getCashDayList(business, startDate, endDate);
    if (rows.isEmpty())
        qCDebug(lcCash) << "cash register: no day rows for" << startDate << endDate;

    runningBalance = rows.isEmpty() ? 0 : rows.constLast().balance;
    runningIn = rows.isEmpty() ? 0 : rows.constLast().runningIn.value_or(0);
    runningOut = rows.isEmpty() ? 0 : rows.constLast().runningOut.value_or(0);
    dayRows = rows;
    std::reverse(dayRows.begin(), dayRows.end());
    dayRowsAscending = std::move(rows);
    listDays(business);

    if (!dayRows.isEmpty() && dayPaneMark.isEmpty() && !value) {
        this->context = context;
        showPreDate(dayRows.constFirst().entryDate.toString(), context);
        if (superseded())
            co_return;
    }
    setLoadingFalse();
}

void CashReportService::listDays(const QString &business)
{
    const QString period = business + u'|' + startDate + u'|' + endDate;
    const QString changed = std::exchange(m_changedDay, QString());
    // One row per calendar day: the same period again holds the same days.
    if (changed.isEmpty() || period != m_listedPeriod
        || m_dayRowModel->rowCount() != dayRows.size()) {
        m_listedPeriod = period;
        m_dayRowModel->resetEach(dayRows);
        return;
    }
    // The changed day's figures and every later day's cash in hand: the rows
    // from the newest down to that day's, all of them for a day before the
    // period, none for one after it.
    qsizetype reach = m_dayRowModel->rowOf(changed) + 1;
    if (reach == 0)
        reach = changed < startDate ? dayRows.size() : 0;
    m_dayRowModel->replaceFirst(dayRows, reach);
}

void CashReportService::setLoadingTrue()
{
    loading = true;
    notifyListeners();
}

void CashReportService::setLoadingFalse()
{
    loading = false;
    notifyListeners();
}

QCoro::Task<> CashReportService::singleDate(QDate day, QPointer<QObject> context)
{
    notePickedDay(day);
    setSingleDay(day);
    loadDateWiseData(context); // not awaited
    co_return;
}

QDate CashReportService::getFirstDayOfWeek(QDate day) const
{
    return ReportFilters::firstDayOfWeek(day);
}

QDate CashReportService::getLastDayOfWeek(QDate day) const
{
    return ReportFilters::lastDayOfWeek(day);
}

ReportPeriodService::Fields CashReportService::periodFields()
{
    return {&periodName, &startDate, &endDate, &startLabel, &endLabel,
            &periodFrom, &periodTo,  &periodLabel};
}

void CashReportService::periodReload()
{
    loadDateWiseData(ReportFilters::opener()); // not awaited
}

void CashReportService::dateWiseReload()
{
    periodReload();
}

void CashReportService::fullReload()
{
    // All sets the first and last entry's days as the period.
    periodReload();
}

void CashReportService::singleDate(QDate day)
{
    singleDate(day, ReportFilters::opener()); // not awaited
}

QCoro::Task<QDate> CashReportService::firstDayOfWeek(QDate day)
{
    co_return getFirstDayOfWeek(day);
}

QCoro::Task<QDate> CashReportService::lastDayOfWeek(QDate day)
{
    co_return getLastDayOfWeek(day);
}

QCoro::Task<QString> CashReportService::firstAndLastEntry()
{
    QString answer;
    try {
        answer = SQLHelper::getFirstAndLastEntry(Session::businessId);
    } catch (const std::exception &failure) {
        qCDebug(lcCash) << "cash register: first and last entry:" << failure.what();
    }
    co_return answer;
}

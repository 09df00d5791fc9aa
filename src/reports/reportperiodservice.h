// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

#include <QCoro/QCoroTask>

class QObject;

// A report whose period the report-duration dialog sets. Each service keeps
// the fields under its own names and lends them here; the dialog writes them
// and starts the service's reloads without waiting for them.
class ReportPeriodService
{
public:
    virtual ~ReportPeriodService() = default;

    struct Fields
    {
        QString *periodName = nullptr;
        QString *startDate = nullptr;
        QString *endDate = nullptr;
        QString *startLabel = nullptr;
        QString *endLabel = nullptr;
        QDateTime *periodFrom = nullptr;
        QDateTime *periodTo = nullptr;
        QString *periodLabel = nullptr; // only where the service keeps one
    };
    virtual Fields periodFields() = 0;
    // The object whose life bounds the dialog's use of this service.
    virtual QObject *periodOwner() = 0;

    // This Month, Last Week and Last Month.
    virtual void periodReload() = 0;
    // Date Range, and the reload inside the single-day operation.
    virtual void dateWiseReload() = 0;
    // All.
    virtual void fullReload() = 0;
    virtual void singleDate(QDate day) = 0;
    virtual QCoro::Task<QDate> firstDayOfWeek(QDate day) = 0;
    virtual QCoro::Task<QDate> lastDayOfWeek(QDate day) = 0;
    // The cash register's All: "first,last" day of its live entries, "" when none.
    virtual QCoro::Task<QString> firstAndLastEntry();
    virtual void notifyPeriodListeners() = 0;

    // A day as the period fields keep it ("yyyy-MM-dd") and as the reports
    // show it ("dd MMM yy" of the bound's first ten characters; a day that
    // does not read shows unchanged).
    static QString dayText(QDate day);
    static QString dayLabel(const QString &dayText);
    static QString dayLabel(QDate day) { return dayLabel(dayText(day)); }
    // The day a bound or a stored time begins with, read by "yyyy-MM-dd"
    // leniently (whatever follows the day is ignored); nothing when it does
    // not read.
    static std::optional<QDate> leadingDay(const QString &text);
    // A day a pane's date box picked, as the bound keeps it.
    static QString pickedBound(QDate day) { return dayText(day) + QStringLiteral(" 00:00:00.000"); }
    // The single-day operation's fields: both ends and both labels on `day`.
    void setSingleDay(QDate day);
    // The labels of a reload: both ends as shown.
    void labelPeriodEnds();
};

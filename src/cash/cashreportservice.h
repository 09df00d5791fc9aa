// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <openingstepservice.h>
#include <reportperiodservice.h>

#include <QDateTime>
#include <QObject>

#include <QCoro/QCoroTask>

// The cash register's state: this month's days and the day pane.
class CashReportService : public QObject, public OpeningStepService, public ReportPeriodService
{
    Q_OBJECT

public:
    explicit CashReportService(QObject *parent = nullptr);

    // The opening step: this month's days, or their first download.
    QCoro::Task<> getData();

    // The no-connection sheet's Retry.
    void runOpeningStep() override;

    // The period the day book covers ("yyyy-MM-dd"; the labels "dd MMM yy").
    QString startDate;
    QString endDate;
    QString startLabel;
    QString endLabel;
    QString periodName = QStringLiteral("This Month");
    QString periodLabel;
    QDateTime periodFrom;
    QDateTime periodTo;

    // Labels both ends, then rebuilds the day book for the period.
    QCoro::Task<> loadDateWiseData(QObject *context);
    QCoro::Task<> singleDate(QDate day, QObject *context);
    // The week of `day` by the reports' rule (ReportFilters).
    QDate getFirstDayOfWeek(QDate day) const;
    QDate getLastDayOfWeek(QDate day) const;

    // The report-duration dialog's view of the period.
    Fields periodFields() override;
    QObject *periodOwner() override { return this; }
    void periodReload() override;
    void dateWiseReload() override;
    void fullReload() override;
    void singleDate(QDate day) override;
    QCoro::Task<QDate> firstDayOfWeek(QDate day) override;
    QCoro::Task<QDate> lastDayOfWeek(QDate day) override;
    // "first,last" day of the business's live cash entries; "" when none.
    QCoro::Task<QString> firstAndLastEntry() override;
    void notifyPeriodListeners() override { emit changed(); }

signals:
    void changed();
};

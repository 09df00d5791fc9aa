// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <reportperiodservice.h>

#include <QDateTime>
#include <QObject>

#include <QCoro/QCoroTask>

// The stock items report: its period as the report-duration dialog sets it.
class ItemReportService : public QObject, public ReportPeriodService
{
    Q_OBJECT

public:
    explicit ItemReportService(QObject *parent = nullptr);

    QString periodName = QStringLiteral("all");
    QString startDate;
    QString endDate;
    QString startLabel;
    QString endLabel;
    QDateTime periodFrom;
    QDateTime periodTo;

    // Both ends set: the period; else the whole report with the open labels.
    // The item ledger report reloads the same way over its one item.
    QCoro::Task<> LoadData();
    QCoro::Task<> loadDateWiseData();
    QCoro::Task<> singleDate(QDate day, QObject *context);
    QDate getFirstDayOfWeek(QDate day) const;
    QDate getLastDayOfWeek(QDate day) const;

    Fields periodFields() override;
    QObject *periodOwner() override { return this; }
    void periodReload() override { loadDateWiseData(); }
    void dateWiseReload() override { loadDateWiseData(); }
    void fullReload() override { LoadData(); }
    void singleDate(QDate day) override { singleDate(day, nullptr); }
    QCoro::Task<QDate> firstDayOfWeek(QDate day) override;
    QCoro::Task<QDate> lastDayOfWeek(QDate day) override;
    void notifyPeriodListeners() override { emit changed(); }

signals:
    void changed();
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <appclock.h>
#include <commonmodel.h>
#include <notifier.h>

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <memory>

class PartyReportModel;
class ReportPeriodService;

// One party's report: its entries with whole-history running balances, cut
// to a period that outlives the pane and the party; searched over the whole
// history. The statement takes its inputs once, when its action runs. Its
// pane and statement read it and repaint on its changed(); which panes stand
// open is the section's (HomeClassService).
class PartyReportService : public Notifier
{
    Q_OBJECT

public:
    explicit PartyReportService(QObject *parent = nullptr);
    ~PartyReportService() override;

    QCoro::Task<> getData(QString id, QString phone, QString name);
    void loadData();
    void loadDateWiseData();
    void loadTopData();
    void calculateBalances();
    void findDateFilter();
    void setLoadingTrue();
    void setLoadingFalse();
    void search(QString query);
    void clearSearch();
    void calculateSearchBalances();
    void chooseDateStart(QDateTime date);
    void chooseDateEnd(QDateTime date);
    void singleDate(QDate day);
    ReportPeriodService &period();
    // One report row from a row of getCustomerReportDataBG; `balance` is the
    // running balance before it and becomes the one after it.
    static CommonModel rowOf(const QVariantMap &entry, double &balance);
    // The report title for the preference `language`.
    static QString titleFor(const QString &language, const QString &name);

    QString partyId;
    QString partyPhone;
    QString partyName;
    int partyType = -1; // of the party whose ledger opened the report
    QString title;
    QList<CommonModel> allRows;    // oldest first
    QList<CommonModel> periodRows; // newest first once loaded
    QList<CommonModel> shownRows;  // newest first
    QDateTime startDate = AppClock::now(); // the pickers' seeds
    QDateTime endDate = AppClock::now();
    QString startText;             // "yyyy-MM-dd", maybe with a time after it
    QString endText;
    QString startLabel;
    QString endLabel;
    QString durationKey = QStringLiteral("all");
    QString periodLabel;
    QString gaveTotal;
    QString gotTotal;
    QString balanceText = QStringLiteral("Rs 0");
    QColor balanceColour = QColor::fromRgba(0xFF9494B8);
    bool loading = false;
    bool clearVisible = false;
    QString searchText; // the search field's text
    // The entry of the row under the pointer; empty for none.
    QString hoveredEntryId;
    void setHoveredEntry(const QString &id) { hoveredEntryId = id; }
    // The report's listed rows: shownRows, reset by every reload and search.
    PartyReportModel *model() const { return m_model; }

    // ---- The statement ----
    // The first and last day the statement names.
    QString fromLabel;
    QString toLabel;
    // What the statement prints, fixed when the PDF action runs.
    struct PdfInputs
    {
        QList<CommonModel> rows;      // oldest first
        QList<CommonModel> shownRows; // newest first
        QList<CommonModel> allRows;
        QString periodLabel;
        QString fromLabel;
        QString toLabel;
        QString startText;
        QString endText;
        QString name;
        QString partyPhone;
        QString totalDebit;
        QString totalCredit;
    };
    QList<CommonModel> pdfRows;
    QList<CommonModel> pdfShownRows;
    PdfInputs pdfInputs;
    quint64 pdfSerial = 0; // one per PDF action: the pane generates once per value
    // The PDF action's inputs: refuses 0 and 1000+ listed rows (saying so),
    // else fixes them. True when they were taken.
    bool takeStatement();

private:
    // shownRows was made again: the report's list resets.
    void listRows();
    // The header's totals over `rows`.
    void showTotals(const QList<CommonModel> &rows);
    PartyReportModel *m_model = nullptr;
    // The report-duration dialog's view of the period.
    std::unique_ptr<ReportPeriodService> m_period;
};

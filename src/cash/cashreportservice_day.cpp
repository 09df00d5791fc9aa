// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreportservice.h"
#include "cashlog.h"

#include <appsharedpref.h>
#include <colorclass.h>
#include <datepattern.h>
#include <ledgerrows.h>
#include <parentclass.h>
#include <s.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>

#include <QDebug>
#include <QSet>

#include <algorithm>

namespace {

// What the ledger's row builder fills of an entry row: the notes split at the
// bill suffix and the linked party, looked up once per party for the day.
struct NotesAndLink
{
    QString notes;
    QString bill;
    bool linkedIsBank = false;
    QString bankIcon;
    QString linkedName;
};

// The entries that own a live photo: each photo's record path without its
// "/Images/<id>" tail, so a row is found by its own path or its link at once.
QSet<QString> photoOwners(const QString &businessId)
{
    QSet<QString> owners;
    const QStringList paths = SQLHelper::getBusinessImages(SQLHelper::getBusinessFbId(businessId));
    owners.reserve(paths.size());
    for (const QString &path : paths) {
        const qsizetype mark = path.indexOf(QLatin1String("/Images/"));
        owners.insert(mark < 0 ? path : path.left(mark));
    }
    return owners;
}

QString previousDay(const QString &day)
{
    static const DatePattern dayPattern(TextForm::kStorageDay);
    const auto parsed = dayPattern.parse(day);
    return parsed ? dayPattern.format(parsed->date().addDays(-1)) : QString();
}

QString amountOrEmpty(double amount)
{
    return amount > 0 ? TextForm::decimalPattern(amount) : QString();
}

} // namespace

void CashReportService::showPreDate(QString day, QPointer<QObject> context)
{
    showDayPane = true;
    value = true;
    dayPaneMark = endDate;
    preDate_get(context, Session::businessId, day); // not awaited
    notifyListeners();
}

QCoro::Task<> CashReportService::preDate_get(QPointer<QObject> context, QString businessId,
                                             QString day)
{
    const quint64 generation = ++dayGeneration;
    this->context = context;
    preDate_setLoadingTrue();
    if (dayGeneration != generation)
        co_return;
    dayBusinessId = businessId;
    this->day = day;

    dayDateLabel = ParentClass::dateFormat_month_eng(TextForm::kStorageDay, TextForm::kDayHeading, day);
    const QString language = AppSharedPref::getInfo(QStringLiteral("language"));
    if (language == QLatin1String("ur")) {
        dayTitle = dayDateLabel;
        dayEmptyMessage = dayDateLabel;
    } else if (language == QLatin1String("sd")) {
        dayTitle = dayDateLabel + QStringLiteral("  ");
        dayEmptyMessage = dayDateLabel + QStringLiteral(" ڪابه انٹریز نه آهي ");
    } else {
        dayTitle = dayDateLabel;
        dayEmptyMessage = S::of().no_entries_exist_for() + u'\n' + dayDateLabel + u' '
                          + S::of().koi_entry_nahi();
    }

    if (businessId.isEmpty() || day.isEmpty()) {
        // Nothing to read: the pane shows the empty day, not a spinner.
        dayEntries.clear();
        dayEntriesAll.clear();
        preDate_setLoadingFalse();
        preDate_setTotals(); // not awaited
        co_return;
    }
    notifyListeners();
    if (dayGeneration != generation)
        co_return;
    preDate_getData(); // not awaited
}

QCoro::Task<> CashReportService::preDate_getData()
{
    const quint64 generation = dayGeneration;
    const QString business = dayBusinessId.isEmpty() ? Session::businessId : dayBusinessId;
    const QList<QVariantMap> rows = SQLHelper::getCashRegisterEntriesBG(business, day);

    QList<CashModel> entries;
    if (!rows.isEmpty()) {
        const QSet<QString> owners = photoOwners(business);
        const QString previous = previousDay(day);
        double balance = SQLHelper::getBalanceTillDate(business, previous + QStringLiteral(" 23:59:59"));
        const QString dayPrefix = day.left(10);
        LedgerRows::LineBuilder builder("cash day");
        double runIn = 0;
        double runOut = 0;
        entries.reserve(rows.size());
        for (const QVariantMap &row : rows) {
            const QString entryDate = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("entryDate")));
            const double cashIn = row.value(QStringLiteral("cashIN")).toDouble();
            const double cashOut = row.value(QStringLiteral("cashOUT")).toDouble();
            runIn += cashIn;
            runOut += cashOut;
            balance += cashOut - cashIn;
            if (!entryDate.contains(dayPrefix))
                continue;

            CashModel entry;
            entry.id = TextForm::ofSql(row.value(QStringLiteral("id")));
            // The time: the day list shows entryDate, the day statement
            // prints dateText, as the period statement's rows carry it.
            entry.dateText =
                ParentClass::dateFormat_month_eng(TextForm::kStorage, TextForm::kListTime, entryDate);
            entry.entryDate = entry.dateText;
            const QString link = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("local_path")));
            const QString path = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("fb_id")));
            entry.localPath = link;
            entry.createdAt = row.value(QStringLiteral("created_at"));
            entry.cashIn = cashIn;
            entry.cashOut = cashOut;
            entry.cashInText = amountOrEmpty(cashIn);
            entry.cashOutText = amountOrEmpty(cashOut);
            entry.runningIn = runIn;
            entry.runningOut = runOut;
            entry.runningDifference = runOut - runIn;
            entry.balance = balance;
            const bool photo = (!path.isEmpty() && owners.contains(path))
                               || (!link.isEmpty() && owners.contains(link));
            entry.imageCount = photo ? 1 : 0;

            NotesAndLink split;
            builder.putNotesAndLink(split, row.value(QStringLiteral("details")), link);
            entry.details = split.notes;
            entry.bill = split.bill;
            entry.setName(split.linkedName);
            entry.isBank = split.linkedIsBank;
            entry.bankIcon = split.linkedIsBank ? split.bankIcon : QString();
            entries.append(std::move(entry));
        }
        std::reverse(entries.begin(), entries.end());
    }
    if (dayGeneration != generation)
        co_return;
    dayEntries = entries;
    dayEntriesAll = std::move(entries);
    preDate_setLoadingFalse();
    if (dayGeneration != generation)
        co_return;
    preDate_setTotals(); // not awaited
}

QCoro::Task<> CashReportService::preDate_setTotals()
{
    // Over the whole day: a search narrows the rows, never the totals.
    if (dayEntriesAll.isEmpty()) {
        dayBalanceColour = ColorClass::color(ColorClass::settled);
        dayBalanceText = Session::currencyPrefix + u'0';
        dayInText = dayBalanceText;
        dayOutText = dayBalanceText;
        dayEntryCount = 0;
    } else {
        const CashModel &newest = dayEntriesAll.constFirst();
        const double net = newest.runningDifference.value_or(0);
        dayBalanceText = balanceText(net);
        dayBalanceColour = balanceColour(net);
        dayInText = Session::currencyPrefix + TextForm::decimalPattern(newest.runningIn.value_or(0));
        dayOutText = Session::currencyPrefix + TextForm::decimalPattern(newest.runningOut.value_or(0));
        dayEntryCount = int(dayEntriesAll.size());
    }
    notifyListeners();
    co_return;
}

void CashReportService::preDate_setLoadingTrue()
{
    dayLoading = true;
    notifyListeners();
}

void CashReportService::preDate_setLoadingFalse()
{
    dayLoading = false;
    notifyListeners();
}

void CashReportService::preDate_Search(const QString &text)
{
    daySearchController = text;
    if (text.isEmpty()) {
        dayEntries = dayEntriesAll;
        UiBridge::releaseFocus();
        daySearchActive = false;
    } else {
        daySearchActive = true;
        const QString wanted = text.toLower();
        QList<CashModel> shown;
        for (const CashModel &entry : std::as_const(dayEntriesAll)) {
            if (entry.name().toLower().contains(wanted)
                || entry.details.toString().toLower().contains(wanted))
                shown.append(entry);
        }
        dayEntries = std::move(shown);
    }
    notifyListeners();
}

void CashReportService::preDate_clearSearch()
{
    daySearchActive = false;
    preDate_Search(QString());
}

namespace {

void openEditor(CashReportService &service, const QString &colour)
{
    service.clearList();
    service.showEditor = true;
    service.showDetails = false;
    service.editorColour = colour;
    service.setData(QString(), Session::businessId, colour, QStringLiteral("new"), service.day,
                    service.context); // not awaited
    service.notifyListeners();
}

} // namespace

void CashReportService::showCashInoutGreen()
{
    openEditor(*this, QStringLiteral("green"));
}

void CashReportService::showCashInoutRed()
{
    openEditor(*this, QStringLiteral("red"));
}

void CashReportService::showCash_details(const QString &id)
{
    showDetails = true;
    detailPaneEntryId = id;
    showEditor = false;
    // The details read runs to its end at once, so the picked lines are
    // emptied first and the entry's own lines stay in the list.
    clearList();
    cashDetails_get(id, context); // not awaited
    notifyListeners();
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreportservice.h"
#include "cashdayentrymodel.h"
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
#include <numeric>
#include <utility>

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
        // A path such as "a/b/Images/7" yields "a/b"; one without the marker is kept whole.
        const qsizetype mark = path.indexOf(QLatin1String("/Images/"));
        owners.insert(mark < 0 ? path : path.left(mark));
    }
    return owners;
}

// Empty when the day does not parse. The pattern is built once, at the first call.
QString previousDay(const QString &day)
{
    static const DatePattern dayPattern(TextForm::kStorageDay);
    const auto parsed = dayPattern.parse(day);
    return parsed ? dayPattern.format(parsed->date().addDays(-1)) : QString();
}

// Zero and negative amounts give an empty text, so an entry row carries a figure only for a side
// above zero.
QString amountOrEmpty(double amount)
{
    return amount > 0 ? TextForm::decimalPattern(amount) : QString();
}

// The positions of an unfiltered list: a count of 3 gives 0, 1, 2.
QList<int> everyPosition(qsizetype count)
{
    QList<int> all(count);
    std::iota(all.begin(), all.end(), 0);
    return all;
}

// The index of the entry whose id, taken as text, equals `id`; -1 when the list lacks it.
int positionOf(const QList<CashModel> &entries, const QString &id)
{
    for (qsizetype at = 0; at < entries.size(); ++at) {
        if (TextForm::ofSql(entries.at(at).id) == id)
            return int(at);
    }
    return -1;
}

} // namespace

void CashReportService::showPreDate(QString day, QPointer<QObject> context)
{
    showDayPane = true;
    value = true;
    dayPaneMark = endDate;
    // The read holds no co_await, so it runs through within this call, and the pane flags above
    // must be set before it notifies.
    preDate_get(context, Session::businessId, day); // not awaited
    notifyListeners();
}

QCoro::Task<> CashReportService::preDate_get(QPointer<QObject> context, QString businessId,
                                             QString day)
{
    // Makes this the newest read. The checks below catch a listener that opens another day from
    // inside a notification: the outer read then stops and leaves the newer one's day and labels
    // alone.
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
        // Passing false forces a full reset, and any change still waiting is used up with it.
        listDayEntries(false);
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
    // Taken over, not moved on: this step belongs to the read that preDate_get numbered last.
    const quint64 generation = dayGeneration;
    const QString business = dayBusinessId.isEmpty() ? Session::businessId : dayBusinessId;
    const QList<QVariantMap> rows = SQLHelper::getCashRegisterEntriesBG(business, day);

    QList<CashModel> entries;
    if (!rows.isEmpty()) {
        const QSet<QString> owners = photoOwners(business);
        const QString previous = previousDay(day);
        // The opening balance, up to the last second of the day before: for 2024-03-05 the limit
        // is "2024-03-04 23:59:59".
        double balance = SQLHelper::getBalanceTillDate(business, previous + QStringLiteral(" 23:59:59"));
        const QString dayPrefix = day.left(10);
        LedgerRows::LineBuilder builder("cash day");
        QList<QVariant> links;
        links.reserve(rows.size());
        for (const QVariantMap &row : rows)
            links.append(row.value(QStringLiteral("local_path")));
        builder.lookUpParties(links);
        double runIn = 0;
        double runOut = 0;
        entries.reserve(rows.size());
        for (const QVariantMap &row : rows) {
            const QString entryDate = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("entryDate")));
            const double cashIn = row.value(QStringLiteral("cashIN")).toDouble();
            const double cashOut = row.value(QStringLiteral("cashOUT")).toDouble();
            runIn += cashIn;
            runOut += cashOut;
            // Balances are out minus in, so cash in lowers them: from an opening 100, an entry of
            // 30 in leaves 70 and a following 50 out leaves 120.
            balance += cashOut - cashIn;
            // A row dated otherwise is left out of the list only after its amounts were added, so
            // the running figures of the rows after it include them.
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
            // An entry owns a photo through its own path or its link. Empty texts are ruled out
            // first so that they cannot match an owner.
            const bool photo = (!path.isEmpty() && owners.contains(path))
                               || (!link.isEmpty() && owners.contains(link));
            // A marker for the list, not a count: 1 however many photos the entry has.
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
        // The running figures had to build up from the oldest entry. Turned round, the first entry
        // is the newest and carries the day's totals, which preDate_setTotals relies on.
        std::reverse(entries.begin(), entries.end());
    }
    if (dayGeneration != generation)
        co_return;
    // Compares the rows shown with the previous read's list, so it must come before that list is
    // replaced. A search showing 2 of 5 entries gives false.
    const bool whole = m_keptEntries.size() == dayEntriesAll.size();
    dayEntries = entries;
    dayEntriesAll = std::move(entries);
    listDayEntries(whole);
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
        // The newest entry's running sums cover the listed day. The net leaves the opening balance
        // out: 30 in and 50 out give 20, whatever the day began with.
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

void CashReportService::listDayEntries(bool whole)
{
    // Taken out whether or not it can be applied, so a change serves one read at most.
    const std::optional<EntryChange> change = std::exchange(m_entryChange, std::nullopt);
    const QString listed = openDayKey();
    // The rows can be moved in place only if the change was noted for this business and day and
    // the rows showed the whole day; otherwise their positions would not fit the new list.
    const bool inPlace = change && change->listed == listed && whole;
    m_listedDay = listed;
    m_keptEntries = everyPosition(dayEntries.size());
    // Moves that fail may leave the rows half changed; the reset then replaces them all.
    if (!inPlace || !moveChangedEntries(*change))
        m_dayEntryModel->resetEach(dayEntries);
}

// Brings the rows from the previous list to the one just read, which dayEntries already holds.
// Rows are newest first, so those above a changed row are the newer ones, and their running
// balances have to be made again.
bool CashReportService::moveChangedEntries(const EntryChange &change)
{
    CashDayEntryModel &rows = *m_dayEntryModel;
    // Rows [0, reach) are made again at the end; a move above the mark shifts it.
    int reach = change.reach;
    const auto removeAt = [&](int at) {
        rows.removeRowAt(at);
        // Covers at least the rows above the removed one: with a mark of 0, removing row 3 gives
        // 3, so rows 0 to 2 are made again. A mark of 5 with row 2 removed becomes 4.
        reach = qMax(reach > at ? reach - 1 : reach, at);
    };
    if (!change.gone.isEmpty()) {
        if (const int at = rows.rowOf(change.gone); at >= 0)
            removeAt(at);
    }
    if (!change.saved.isEmpty()) {
        // The place in the new list, or -1 when the entry is no longer in this day; then its old
        // row is only removed.
        const int to = positionOf(dayEntries, change.saved);
        int from = rows.rowOf(change.saved);
        // An entry whose place changed is taken out here and inserted again below. From row 4 to
        // row 1, the mark goes to 4 and then to 5, so rows 0 to 4 are made again.
        if (from >= 0 && from != to) {
            removeAt(from);
            from = -1;
        }
        if (to >= 0 && from == to) {
            // The row stays where it is but its content may differ, so the mark includes the row
            // itself.
            reach = qMax(reach, to + 1);
        } else if (to >= 0) {
            rows.insertRowAt(to, CashDayEntry::of(dayEntries.at(to)));
            // The inserted row is built from the new entry, so at least the rows above it remain
            // to be made again: inserted at 2 with a mark of 0, rows 0 and 1.
            reach = qMax(reach > to ? reach + 1 : reach, to);
        }
    }
    // A different count means the day changed by more than this one entry, and the caller resets
    // the rows.
    if (rows.rowCount() != dayEntries.size())
        return false;
    rows.replaceFirst(dayEntries, reach);
    return true;
}

// Keeps the change for the next listDayEntries. An emptied `listed` matches no day there, since
// openDayKey always contains a "|".
void CashReportService::noteEntryChange(EntryChange change)
{
    // Two changes before one read: the read lists the day afresh.
    if (m_entryChange)
        change.listed.clear();
    m_entryChange = std::move(change);
}

void CashReportService::noteSavedEntry(const QString &entryDay, const QString &saved,
                                       const QString &replaced)
{
    const QString changedDay = entryDay.left(10);
    // Days as "yyyy-MM-dd" sort as text in date order. The empty text means no change yet and is
    // tested first, as it would otherwise count as the smallest.
    m_changedDay = m_changedDay.isEmpty() ? changedDay : qMin(m_changedDay, changedDay);
    // Noted only while the rows really hold the open day; the mark starts at 0 because
    // moveChangedEntries raises it as it moves rows.
    if (changedDay == day && m_listedDay == openDayKey())
        noteEntryChange({m_listedDay, saved, replaced, 0});
}

void CashReportService::dropDayEntry(const QString &id, const QString &entryDay)
{
    const QString changedDay = entryDay.left(10);
    m_changedDay = m_changedDay.isEmpty() ? changedDay : qMin(m_changedDay, changedDay);
    const auto sameId = [&id](const CashModel &entry) { return TextForm::ofSql(entry.id) == id; };
    // Looked up before the removals, because m_keptEntries holds positions in the full list as it
    // stood.
    const int kept = positionOf(dayEntriesAll, id);
    dayEntries.removeIf(sameId);
    dayEntriesAll.removeIf(sameId);
    if (kept >= 0) {
        m_keptEntries.removeAll(kept);
        // Positions past the deleted one move down: with 0, 2, 4 shown, deleting position 2 leaves
        // 0, 3.
        for (int &position : m_keptEntries)
            position -= position > kept ? 1 : 0;
    }
    // An entry that a search hides has no row, so nothing is removed from the model and no change
    // is noted.
    const int at = m_dayEntryModel->rowOf(id);
    if (at < 0)
        return;
    m_dayEntryModel->removeRowAt(at);
    // The newer entries' running balances follow at the day's next read.
    noteEntryChange({m_listedDay, {}, {}, at});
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

// Filters the entries already read, by name or details in any letter case. It starts from the full
// list each time, so shortening the text brings entries back; running balances stay those of the
// whole day.
void CashReportService::preDate_Search(const QString &text)
{
    daySearchController = text;
    QList<int> kept;
    if (text.isEmpty()) {
        dayEntries = dayEntriesAll;
        kept = everyPosition(dayEntriesAll.size());
        UiBridge::releaseFocus();
        daySearchActive = false;
    } else {
        daySearchActive = true;
        const QString wanted = text.toLower();
        QList<CashModel> shown;
        for (qsizetype at = 0; at < dayEntriesAll.size(); ++at) {
            const CashModel &entry = dayEntriesAll.at(at);
            if (entry.name().toLower().contains(wanted)
                || entry.details.toString().toLower().contains(wanted)) {
                shown.append(entry);
                kept.append(int(at));
            }
        }
        dayEntries = std::move(shown);
    }
    // A keystroke that keeps the same entries keeps the rows as they are.
    if (kept != m_keptEntries) {
        // Positions in dayEntriesAll identify the rows shown, so this list must be renewed
        // whenever the rows are, or a later comparison would skip a needed reset.
        m_keptEntries = std::move(kept);
        m_dayEntryModel->resetEach(dayEntries);
    }
    notifyListeners();
}

void CashReportService::preDate_clearSearch()
{
    daySearchActive = false;
    // The empty text takes the path that restores all entries and releases the focus.
    preDate_Search(QString());
}

namespace {

// Opens the editor in place of the details, for a new entry on the open day. The empty id goes
// with the "new" mode, and the picked lines are emptied before the editor loads.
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
    // The pane flags and the id are set before clearList, which notifies, so listeners already
    // find the details open and the editor closed.
    showDetails = true;
    detailPaneEntryId = id;
    showEditor = false;
    // The details read runs to its end at once, so the picked lines are
    // emptied first and the entry's own lines stay in the list.
    clearList();
    cashDetails_get(id, context); // not awaited
    notifyListeners();
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"
#include "businessreportservice.h"

#include "ledgerlog.h"
#include "partylistmodel.h"
#include "partylistreadahead.h"
#include "partyrows.h"

#include <ledgerrows.h>
#include <sqlhelper.h>

#include <colorclass.h>

#include <banklogotable.h>
#include <datepattern.h>
#include <initials.h>
#include <partyaddress.h>
#include <session.h>
#include <textform.h>
#include <uibridge.h>

#include <s.h>

#include <apptimer.h>
#include <paintedrows.h>
#include <providertree.h>

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace {

using Keys = PartyListState::Keys;

// The filter goes by the sign of the balance: "red" keeps sign above zero, "green" below zero,
// "zero" exactly zero. Any other text, "all" included, keeps every party, so an unknown filter
// never empties the list.
bool keptByFilter(const QString &filter, const Keys &keys)
{
    if (filter == QLatin1String("red"))
        return keys.sign > 0;
    if (filter == QLatin1String("green"))
        return keys.sign < 0;
    if (filter == QLatin1String("zero"))
        return keys.sign == 0;
    return true;
}

// Positions in allParties in the order of `sort`. Parties without a readable
// last activity go after the others in both date orders.
void sortPositions(std::vector<int> &at, const QList<Keys> &keys, const QString &sort)
{
    // Sorts the positions, not the parties, by looking up each position's keys. The sort is
    // stable, so equal parties stay in the order of allParties, in "z-a" as well, because that
    // case swaps the operands instead of reversing the result.
    const auto by = [&](auto less) {
        std::stable_sort(at.begin(), at.end(),
                         [&](int a, int b) { return less(keys.at(a), keys.at(b)); });
    };
    if (sort == QLatin1String("oldest")) {
        by([](const Keys &a, const Keys &b) {
            // When just one of the two has no readable activity (below zero), the one that has it
            // goes first. Activities 5, -1, 3 come out as 3, 5, -1; a plain "less than" would put
            // -1 at the front. The default order needs no such step, since descending order gives
            // 5, 3, -1 by itself.
            if ((a.activity < 0) != (b.activity < 0))
                return b.activity < 0;
            return a.activity < b.activity;
        });
    } else if (sort == QLatin1String("a-z")) {
        by([](const Keys &a, const Keys &b) { return a.lowerName < b.lowerName; });
    } else if (sort == QLatin1String("z-a")) {
        by([](const Keys &a, const Keys &b) { return b.lowerName < a.lowerName; });
    } else if (sort == QLatin1String("highest")) {
        by([](const Keys &a, const Keys &b) { return a.absBalance > b.absBalance; });
    } else if (sort == QLatin1String("least")) {
        by([](const Keys &a, const Keys &b) { return a.absBalance < b.absBalance; });
    } else {
        by([](const Keys &a, const Keys &b) { return a.activity > b.activity; });
    }
}

// The caller must pass text already in lower case, because name and status are compared through
// their lower-case keys. The phone is compared as stored.
bool matchesSearch(const CommonModel &row, const Keys &keys, const QString &lowerText)
{
    return keys.lowerName.contains(lowerText) || row.phone.contains(lowerText)
           || keys.lowerStatus.contains(lowerText);
}

// The count caption shown as the search field's hint.
QString countCaption(qsizetype n, const QString &filter, bool homeResumed)
{
    const S &s = S::of();
    // Index into each of the text arrays below, whose entries must therefore stay in the order
    // red, green, zero, unfiltered.
    const int kind = filter == QLatin1String("red") ? 0
                     : filter == QLatin1String("green") ? 1
                     : filter == QLatin1String("zero")  ? 2
                                                        : 3;
    const QString number = QString::number(n);
    // In this state an empty list gives no caption at all, and one party gets the singular word
    // after "1 ". With filter "green" and n = 1 the result is "1 " followed by the payable text.
    if (homeResumed) {
        if (n == 0)
            return QString();
        if (n == 1) {
            const QString texts[] = {s.party_receivable(), s.party_payable(), s.party_settled(),
                                     s.party()};
            return QStringLiteral("1 ") + texts[kind];
        }
        const QString texts[] = {s.parties_receivable(), s.parties_payable(), s.parties_settled(),
                                 s.parties()};
        return number + u' ' + texts[kind];
    }
    if (n == 0) {
        const QString texts[] = {s.zero_customer_receivable(), s.zero_customer_payable(),
                                 s.zero_customer_settled(), s.zero_customer()};
        return texts[kind];
    }
    if (n == 1) {
        const QString texts[] = {s.one_customer_receivable(), s.one_customer_payable(),
                                 s.one_customer_settled(), s.one_customer()};
        return texts[kind];
    }
    // The three filtered texts begin with their own blank.
    const QString texts[] = {s.customers_receivable(), s.customers_payable(),
                             s.customers_settled(), s.customes_dashboard()};
    return number + u' ' + texts[kind];
}

// The sign is dropped, so a sum of -250 is shown as the currency prefix and the formatted 250. A
// zero sum skips the formatter and is written as a bare "0".
QString totalText(double sum)
{
    return Session::currencyPrefix + (sum == 0 ? QStringLiteral("0")
                                               : TextForm::decimalPattern(std::abs(sum)));
}

} // namespace

// Must follow every change of shownParties that the view should see, as the model is refilled only
// from here. Without a model there is nothing to refill, and the state alone is kept.
void HomeClassService::showPartyRows()
{
    if (m_partyListModel)
        m_partyListModel->resetRows(partyList.shownParties);
}

// Runs through without waiting: the rows shown are always those of the last
// request, and a load started while another is being read cannot mix with it.
QCoro::Task<> HomeClassService::loadAllData(QPointer<QObject> context)
{
    PartyListState &s = partyList;
    this->context = context;
    // Another business starts with the default filter and order. The flag is cleared here, and
    // putSavedRows refuses to work while it is still set, so a switch leads to a full load first.
    if (Session::businessSwitched) {
        Session::businessSwitched = false;
        s.listFilter = QStringLiteral("all");
        s.listSort = QStringLiteral("recent");
    }
    // Parties and keys are emptied together because they are read by the same index. Listeners see
    // the empty list and the loading state before the read starts; sumTotals ends that loading
    // state at the close of the run.
    s.allParties = {};
    s.partyKeys = {};
    s.shownParties = {};
    showPartyRows();
    notifyListeners();
    setLoadingTrue();

    // The rows read ahead while the splash showed, when they still hold.
    std::optional<PartyListReadAhead::Read> ahead = takePartyListAhead(Session::businessId);
    // The read-ahead may belong to the service in the provider tree and not to this instance, so
    // that one is asked next.
    if (!ahead) {
        if (HomeClassService *shared = ProviderTree::of<HomeClassService>(); shared && shared != this)
            ahead = shared->takePartyListAhead(Session::businessId);
    }
    const QList<SQLHelper::PartyListRow> rows = ahead ? std::move(ahead->rows)
                                                      : SQLHelper::getPartyListRows(Session::businessId);
    // Taken after the rows are read and kept with them, so that putSavedRows can later tell
    // whether anything but the save was written since. A negative opening counts as no usable
    // mark: the report's sums are then forgotten and the basis is stored as invalid.
    const SQLHelper::WriteMark read = SQLHelper::writeMark();
    if (read.opening >= 0)
        businessReport().takePartySums(Session::businessId, read, SQLHelper::reportSummaryOf(rows));
    else
        businessReport().forgetPartySums();
    const QString today = DatePattern::format(TextForm::kStorageDay, QDateTime::currentDateTime());
    keepListBasis(rows, today, read);
    // Finished parties from the read-ahead hold only for the same day, currency prefix and dark
    // setting. If one of these differs, the rows read ahead are still used and just the parties
    // and keys are built again from them.
    const bool built = ahead && ahead->complete && ahead->today == today
                       && ahead->prefix == Session::currencyPrefix && ahead->dark == Session::isDark;
    // The picks come from the same rows as the list, so sharing them needs no second query.
    if (m_sharePartyRead)
        m_picksFromLoad = built ? std::move(ahead->picks) : SQLHelper::partiesAndBanksOf(rows);
    QList<CommonModel> parties;
    QList<Keys> keys;
    if (built) {
        parties = std::move(ahead->parties);
        keys = std::move(ahead->keys);
    } else {
        parties.reserve(rows.size());
        keys.reserve(rows.size());
        PartyRows::append(rows, 0, rows.size(), today, parties, keys);
    }
    qCDebug(lcLedger) << "party list:" << rows.size() << "rows," << parties.size() << "parties"
                      << (ahead ? "read ahead" : "read now");
    // Both lists are moved in together, before the filter run that indexes one by positions in the
    // other.
    s.allParties = std::move(parties);
    s.partyKeys = std::move(keys);
    // An empty business, too, gets its caption and zero totals.
    loadCustomerFiltersData(s.listFilter, s.listSort);
    if (context)
        notifyListeners();
    co_return;
}

// Records what the list was built from: business, day, currency prefix, dark setting, write mark
// and the sums of each row. putSavedRows compares these to decide whether single rows can be
// replaced. The sums keep the order of the rows and include rows that gave no party.
void HomeClassService::keepListBasis(const QList<SQLHelper::PartyListRow> &rows,
                                     const QString &today, SQLHelper::WriteMark read)
{
    ListBasis &b = m_listBasis;
    b.valid = read.opening >= 0;
    b.businessId = Session::businessId;
    b.today = today;
    b.prefix = Session::currencyPrefix;
    b.dark = Session::isDark;
    b.read = read;
    b.sums.clear();
    b.sums.reserve(std::size_t(rows.size()));
    for (const SQLHelper::PartyListRow &row : rows)
        b.sums.push_back({TextForm::ofSql(row.id), row.name, row.entries, row.gave.toDouble(),
                          row.got.toDouble()});
}

void HomeClassService::reloadSavedParties(QPointer<QObject> context, const QStringList &parties,
                                          SQLHelper::WriteMark before, SQLHelper::WriteMark after)
{
    // Tries the cheap way first. If the rows can't be put in place, everything is loaded again;
    // loadAllData never suspends, so the list is already rebuilt when the call returns, although
    // the task isn't awaited.
    if (!putSavedRows(parties, before, after)) {
        loadAllData(context); // not awaited
        return;
    }
    this->context = context;
    // The replaced rows may now belong elsewhere or fall out of the filter, so filter, order,
    // caption and totals are worked out again from allParties.
    loadCustomerFiltersData(partyList.listFilter, partyList.listSort);
    if (context)
        notifyListeners();
}

// Only while every write since the list was read is the save's, and the
// saved parties keep their names (the rows' order) and their place.
bool HomeClassService::putSavedRows(const QStringList &parties, SQLHelper::WriteMark before,
                                    SQLHelper::WriteMark after)
{
    ListBasis &b = m_listBasis;
    const QString today = DatePattern::format(TextForm::kStorageDay, QDateTime::currentDateTime());
    const HomeClassService *shared = ProviderTree::of<HomeClassService>();
    // Each condition means that the list can't be patched. A mark before the save that differs
    // from the list's own means another write came between; a current mark that differs from the
    // one after the save means something was written since. A waiting read-ahead also forces the
    // full load, which takes it.
    if (!b.valid || Session::businessSwitched || m_sharePartyRead || hasPartyListAhead()
        || (shared && shared != this && shared->hasPartyListAhead())
        || b.businessId != Session::businessId || b.today != today
        || b.prefix != Session::currencyPrefix || b.dark != Session::isDark || before != b.read
        || after.opening < 0 || SQLHelper::writeMark() != after)
        return false;

    PartyListState &s = partyList;
    // One replacement, prepared but not yet applied: the row's index in the basis sums, its index
    // in allParties (-1 when not listed) and the newly built party with its keys.
    struct Put
    {
        std::size_t sumsAt;
        qsizetype listAt;
        SQLHelper::PartyListRow row;
        QList<CommonModel> party;
        QList<Keys> keys;
    };
    // Two passes: this loop only reads and checks, and the next one changes the state. A refusal
    // on the third of three parties thus leaves the first two untouched, and the caller can fall
    // back to a full load.
    std::vector<Put> puts;
    for (const QString &id : parties) {
        std::optional<SQLHelper::PartyListRow> row = SQLHelper::getPartyListRow(b.businessId, id);
        if (!row)
            return false;
        const auto sums = std::find_if(b.sums.cbegin(), b.sums.cend(),
                                       [&](const ListBasis::Sums &x) { return x.id == id; });
        // A row that wasn't there at the last read would need a new place, and a changed name
        // would move an old one. Neither can be done by replacing at an index.
        if (sums == b.sums.cend() || sums->name != row->name)
            return false;
        const auto listed = std::find_if(s.allParties.cbegin(), s.allParties.cend(),
                                         [&](const CommonModel &x) { return x.id == id; });
        Put put{std::size_t(sums - b.sums.cbegin()),
                listed == s.allParties.cend() ? -1 : qsizetype(listed - s.allParties.cbegin()),
                std::move(*row), {}, {}};
        // Builds from this single row, so the lists end up empty when the row gives no party. That
        // has to agree with whether the party is listed now.
        PartyRows::append({put.row}, 0, 1, today, put.party, put.keys);
        // A row that stops or starts reading moves the others.
        if (put.party.isEmpty() != (put.listAt < 0))
            return false;
        puts.push_back(std::move(put));
    }

    const SQLHelper::WriteMark read = SQLHelper::writeMark();
    // Everything has been checked, so the stored indexes still fit. Rows without a listed party
    // update only their sums, which count towards the summary all the same.
    for (Put &put : puts) {
        ListBasis::Sums &sums = b.sums[put.sumsAt];
        sums.entries = put.row.entries;
        sums.gave = put.row.gave.toDouble();
        sums.got = put.row.got.toDouble();
        if (put.listAt >= 0) {
            s.allParties[put.listAt] = std::move(put.party.first());
            s.partyKeys[put.listAt] = std::move(put.keys.first());
        }
    }
    // The basis moves on to the present mark, so that the next save can be put in place too.
    b.read = read;
    // The rows are in place and the call succeeds, but without a usable mark the basis is dropped,
    // which makes the next save load the whole list.
    if (read.opening < 0) {
        businessReport().forgetPartySums();
        b.valid = false;
        return true;
    }
    // Summed in the rows' order, as the whole list's summary is.
    SQLHelper::ReportSummary summary;
    // Adds everything up again instead of applying the difference, because floating-point sums
    // depend on the order of adding: (0.1 + 0.2) + 0.3 gives 0.6000000000000001, while 0.1 + (0.2
    // + 0.3) gives 0.6.
    for (const ListBasis::Sums &sums : b.sums) {
        summary.entries += sums.entries;
        summary.gave += sums.gave;
        summary.got += sums.got;
    }
    businessReport().takePartySums(b.businessId, read, summary);
    qCDebug(lcLedger) << "party list:" << puts.size() << "saved rows put in place";
    return true;
}

void HomeClassService::readPartyListAhead(const QString &businessId)
{
    // Created on first use and owned by this service. The connection is made in the same branch,
    // so repeated calls don't make the signal arrive several times.
    if (!m_readAhead) {
        m_readAhead = new PartyListReadAhead(this);
        connect(m_readAhead, &PartyListReadAhead::readAhead, this, &HomeClassService::partyListReadAhead);
    }
    m_readAhead->start(businessId);
}

bool HomeClassService::hasPartyListAhead() const
{
    return m_readAhead && m_readAhead->has();
}

// Gives an empty optional when no read-ahead was ever started here; otherwise the read-ahead
// object decides whether it has something for this business.
std::optional<PartyListReadAhead::Read> HomeClassService::takePartyListAhead(const QString &businessId)
{
    return m_readAhead ? m_readAhead->take(businessId) : std::nullopt;
}

// Derives everything the list shows from allParties in fixed steps: filter by balance, sort, cut
// to one party type, lay a typed search over it, then caption, rows, open ledger and totals. It
// reads nothing from the database for the list itself, so it can run again after any change of
// filter, order or type.
void HomeClassService::loadCustomerFiltersData(QString filter, QString sort)
{
    PartyListState &s = partyList;
    ++s.filterRuns;
    notifyListeners();
    s.listFilter = filter;
    s.listSort = sort;

    std::vector<int> at;
    at.reserve(s.allParties.size());
    // Collects positions instead of parties, so that sorting moves integers and each party is
    // copied once, in its final order.
    for (int i = 0; i < s.allParties.size(); ++i) {
        if (keptByFilter(filter, s.partyKeys.at(i)))
            at.push_back(i);
    }
    sortPositions(at, s.partyKeys, sort);
    QList<CommonModel> balanceFiltered;
    balanceFiltered.reserve(qsizetype(at.size()));
    for (int i : at)
        balanceFiltered.append(s.allParties.at(i));
    s.balanceFilteredParties = std::move(balanceFiltered);

    // The value to compare with a row's type, or -1 when no single type is chosen and the
    // balance-filtered list is taken over unchanged.
    const qint64 onlyType = s.customersOnly ? 0 : s.suppliersOnly ? 1 : s.banksOnly ? 2 : -1;
    if (onlyType >= 0) {
        QList<CommonModel> ofType;
        for (const CommonModel &row : std::as_const(s.balanceFilteredParties)) {
            if (row.type == onlyType)
                ofType.append(row);
        }
        s.filteredParties = std::move(ofType);
        s.filterApplied = true;
    } else {
        s.filteredParties = s.balanceFilteredParties;
        s.filterApplied = false;
    }
    s.shownParties = s.filteredParties;

    // The caption and the open ledger follow every reload; only a search
    // the user typed keeps its results in the list and in the totals (a
    // click into the field alone sets the flag too).
    const bool typedSearch = s.searchActive && !s.searchController.isEmpty();
    // The search goes over allParties, so the matches ignore the balance filter and the type and
    // stand in the order of allParties.
    if (typedSearch)
        s.shownParties = searchMatches(s.searchController);
    // Counts the filtered parties, not the search matches, so the caption stays the same while a
    // search is shown.
    s.searchHint = countCaption(s.filteredParties.size(), s.listFilter, s.homeResumed);
    showPartyRows();
    // Needs shownParties in its final form, because the first shown party is opened when the
    // selected one is gone.
    followOpenParty();
    notifyListeners();
    if (typedSearch)
        calculateSearchBalance();
    else
        calculateCustomersBalances();
}

// The open ledger after a reload: the selected party's, read again; when
// that party left the list (deleted here or on another device) or none is
// selected, the first shown party's, or none.
void HomeClassService::followOpenParty()
{
    const PartyListState &s = partyList;
    // Looks in allParties and not in shownParties, so a ledger stays open when a filter or search
    // merely hides its party.
    const auto listed = std::any_of(s.allParties.cbegin(), s.allParties.cend(),
                                    [this](const CommonModel &row) { return row.id == selectedPartyId; });
    if (!selectedPartyId.isEmpty() && listed) {
        getData(selectedPartyId, context);
        return;
    }
    if (!s.shownParties.isEmpty()) {
        showLedger(s.shownParties.first());
        return;
    }
    // Nothing is left to show. Either id is enough to need clearing; with both empty the pane is
    // already without a party and is left alone.
    if (!selectedPartyId.isEmpty() || !ledgerPartyId.isEmpty()) {
        qCDebug(lcLedger) << "open party" << selectedPartyId << "left the list";
        clearOpenParty();
        applyPane(PaneOp::ShowLedger);
    }
}

// Pairs each party with its keys by index, so both lists must have the same length. An empty text
// would match everything, as contains() is true for it; the callers here handle that case
// beforehand.
QList<CommonModel> HomeClassService::searchMatches(const QString &text) const
{
    const PartyListState &s = partyList;
    const QString lower = text.toLower();
    QList<CommonModel> matches;
    for (int i = 0; i < s.allParties.size(); ++i) {
        if (matchesSearch(s.allParties.at(i), s.partyKeys.at(i), lower))
            matches.append(s.allParties.at(i));
    }
    return matches;
}

// Adds positive and negative balances separately. Balances 100, -30 and 0 give get = 100 and give
// = -30, so netTotal is 70, while the text for give shows 30 because totalText drops the sign. It
// also ends the loading state, which is why each load has to reach it.
void HomeClassService::sumTotals(const QList<CommonModel> &rows)
{
    double get = 0;
    double give = 0;
    for (const CommonModel &row : rows) {
        if (row.balance > 0)
            get += row.balance;
        else if (row.balance < 0)
            give += row.balance;
    }
    partyList.netTotal = get + give;
    partyList.totalToGet = totalText(get);
    partyList.totalToGive = totalText(give);
    qCDebug(lcLedger) << "party totals over" << rows.size() << "parties";
    setLoadingFalse();
    notifyListeners();
}

// Takes the list from before the cut to one party type, while the search variant sums exactly the
// rows shown.
void HomeClassService::calculateCustomersBalances()
{
    sumTotals(partyList.balanceFilteredParties);
}

void HomeClassService::calculateSearchBalance()
{
    sumTotals(partyList.shownParties);
}

void HomeClassService::filterData(QString filter, QString sort)
{
    partyList.listFilter = filter;
    partyList.listSort = sort;
    notifyListeners();
    qCDebug(lcLedger) << "filter" << filter << "sort" << sort;
    loadCustomerFiltersData(filter, sort);
    notifyListeners();
}

// Stores only the sheet's own choice. The list keeps its filter and order until filterData is
// called with the new values.
void HomeClassService::setSorting(QString filter, QString sort)
{
    partyList.sheetFilter = filter;
    partyList.sheetSort = sort;
    qCDebug(lcLedger) << "sheet filter" << filter << "sort" << sort;
    notifyListeners();
}

// At most one of the three flags is set; a text other than the three types, the empty one
// included, means all types. The list isn't filtered again here, so a caller that wants to see the
// effect must run loadCustomerFiltersData afterwards, as clearFilter does.
void HomeClassService::selectSortType(QString type)
{
    PartyListState &s = partyList;
    s.customersOnly = type == QLatin1String("customer");
    s.suppliersOnly = type == QLatin1String("supplier");
    s.banksOnly = type == QLatin1String("bank");
    s.allPartyTypes = !s.customersOnly && !s.suppliersOnly && !s.banksOnly;
    notifyListeners();
}

QString HomeClassService::partyTypeFlag() const
{
    const PartyListState &s = partyList;
    if (s.customersOnly)
        return QStringLiteral("customer");
    if (s.suppliersOnly)
        return QStringLiteral("supplier");
    if (s.banksOnly)
        return QStringLiteral("bank");
    return QStringLiteral("all");
}

// Resets the list's choice, the sheet's choice and the type together, then filters once. A typed
// search isn't touched and stays in the list.
void HomeClassService::clearFilter()
{
    PartyListState &s = partyList;
    s.listFilter = QStringLiteral("all");
    s.listSort = QStringLiteral("recent");
    s.sheetFilter = QStringLiteral("all");
    s.sheetSort = QStringLiteral("recent");
    selectSortType(QString());
    notifyListeners();
    loadCustomerFiltersData(QStringLiteral("all"), QStringLiteral("recent"));
    notifyListeners();
}

void HomeClassService::Search(QString text)
{
    PartyListState &s = partyList;
    ++s.filterRuns;
    s.searchActive = true;
    s.searchController = text;
    // An empty text brings back the filtered list instead of searching, so emptying the field
    // undoes the search without a reload.
    if (!text.isEmpty()) {
        s.searchClearVisible = true;
        s.shownParties = searchMatches(text);
    } else {
        s.shownParties = s.filteredParties;
    }
    showPartyRows();
    calculateSearchBalance();
    notifyListeners();
}

// Joins quick keystrokes into one search. If "a", "ab" and "abc" arrive before the timer fires,
// Search runs once, with "abc", because the text is read when the timer fires. Text and flag are
// stored at once, so a reload in between already uses the newest text.
void HomeClassService::searchTyped(QString text)
{
    partyList.searchController = text;
    partyList.searchActive = true;
    if (m_searchPending)
        return;
    m_searchPending = true;
    // After the keystrokes already waiting in this turn of the event loop.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the search, so that a keystroke arriving from now on schedules a new run.
        m_searchPending = false;
        Search(partyList.searchController);
    });
}

// The filtered list from the last filter run is still kept, so the rows come back without
// filtering again; the totals are then summed over them.
void HomeClassService::clearSearch()
{
    PartyListState &s = partyList;
    s.searchActive = false;
    s.searchClearVisible = false;
    s.searchController.clear();
    s.shownParties = s.filteredParties;
    showPartyRows();
    calculateSearchBalance();
    UiBridge::releaseFocus();
    notifyListeners();
}

void HomeClassService::setVisibleSearch()
{
    partyList.searchClearVisible = true;
    notifyListeners();
}

// The parties list document prints what the list shows now.
QCoro::Task<> HomeClassService::generateExampleDocument()
{
    const qsizetype shown = partyList.shownParties.size();
    if (shown == 0) {
        UiBridge::releaseFocus();
        UiBridge::showSnackBar(QStringLiteral("No Data Found"));
    } else if (shown >= 1000) {
        UiBridge::releaseFocus();
        UiBridge::showSnackBar(QStringLiteral("Limit: Max 1000 entries"));
    } else {
        UiBridge::showProgress(S::of().please_wait());
        applyPane(PaneOp::GenerateExampleDocument);
        UiBridge::hideProgress();
    }
    notifyListeners();
    co_return;
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include "ledgerlog.h"
#include "partylistmodel.h"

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

// The party list read ahead: each turn is sized to hold the loop about this
// long, from a first slice of parties and a first batch of rows built.
constexpr qint64 kAheadTurnMs = 20;
constexpr int kAheadFirstSlice = 50;
constexpr int kAheadFirstBuild = 200;

// The local times of one load. A local-time lookup costs more than the rest
// of a party's row, so the zone's offset is looked up once per hour of the
// calendar that the parties' last activities fall in.
class LocalTimes
{
public:
    QDateTime at(const DatePattern::Fields &f)
    {
        const qint64 hour = ((f.year * 100 + f.month) * 100 + f.day) * 100 + f.hour;
        auto offset = m_offsets.constFind(hour);
        if (offset == m_offsets.cend()) {
            const QDateTime local = DatePattern::toDateTime(f);
            if (!local.isValid())
                return local;
            offset = m_offsets.insert(hour, local.offsetFromUtc());
        }
        const QDateTime utc = DatePattern::toDateTime(f, Qt::UTC);
        return QDateTime(utc.date(), utc.time(), Qt::OffsetFromUTC, *offset);
    }

private:
    QHash<qint64, int> m_offsets;
};

// Fills the party row of the list and its keys from its database row, in
// place (a row is large); false when a value the row cannot do without (its
// id, its sums) does not read.
bool partyRow(const SQLHelper::PartyListRow &stored, const QString &today, LocalTimes &times,
              CommonModel &row, Keys &keys)
{
    bool idOk = false;
    bool gaveOk = false;
    bool gotOk = false;
    const qint64 id = stored.id.toLongLong(&idOk);
    const double gave = stored.gave.toDouble(&gaveOk);
    const double got = stored.got.toDouble(&gotOk);
    if (!idOk || !gaveOk || !gotOk) {
        qCWarning(lcLedger) << "party row skipped, unreadable, id"
                            << TextForm::ofSql(stored.id);
        return false;
    }

    row.id = QString::number(id);
    row.name = stored.name.trimmed();
    row.phone = stored.phone;
    row.address = stored.status;
    // A stored sentence of the old reminders is no address.
    if (!PartyAddress::holdsAddress(row.address))
        row.address.clear();
    row.paydate = stored.paydate;
    bool typeOk = false;
    row.type = stored.type.toLongLong(&typeOk);
    if (!typeOk)
        row.type = 0;
    row.initials = row.type == 2 ? Initials::ofBankParty(row.name) : Initials::ofName(row.name);

    const double balance = gave - got;
    row.amountValue = gave;
    row.subamountValue = got;
    row.balance = balance;
    const QString &prefix = Session::currencyPrefix;
    if (balance > 0) {
        row.amount = QStringLiteral("1");
        row.balanceText = prefix + TextForm::decimalPattern(balance);
        row.color = ColorClass::balanceRed;
    } else if (balance < 0) {
        row.subamount = QStringLiteral("1");
        row.balanceText = prefix + TextForm::decimalPattern(-balance);
        row.color = ColorClass::balanceGreen;
    } else {
        row.balanceText = prefix + u'0';
        row.color = Session::isDark ? ColorClass::white : ColorClass::appbarInk;
    }
    keys.absBalance = std::abs(balance);
    keys.sign = balance > 0 ? 1 : (balance < 0 ? -1 : 0);

    const LedgerRows::Activity activity = LedgerRows::lastActivity(stored.updatedAt,
                                                                   stored.tUpdate, today);
    row.createdAt = activity.label;
    if (activity.latest) {
        const DatePattern::Fields &f = *activity.latest;
        row._clientDate = times.at(f);
        keys.activity = ((((f.year * 100 + f.month) * 100 + f.day) * 100 + f.hour) * 100
                         + f.minute) * 100 + f.second;
    }

    const bool hasPhoto = !stored.localPath.isEmpty() && stored.localPath != QLatin1String("deleted");
    row.storagePath = hasPhoto && !stored.storagePath.isEmpty() ? stored.storagePath : QString();

    if (row.type == 2) {
        row.isBank = true;
        row.bankIcon = BankLogoTable::assetFor(row.name);
    }
    keys.type = row.type;
    keys.lowerName = row.name.toLower();
    keys.lowerStatus = row.address.toLower();
    return true;
}

// The list's rows and keys of rows[from, end), appended; a row that does not
// read is left out.
void appendPartyRows(const QList<SQLHelper::PartyListRow> &rows, qsizetype from, qsizetype end,
                     const QString &today, QList<CommonModel> &parties, QList<Keys> &keys)
{
    LocalTimes times;
    for (qsizetype i = from; i < end; ++i) {
        if (partyRow(rows.at(i), today, times, parties.emplaceBack(), keys.emplaceBack()))
            continue;
        parties.removeLast();
        keys.removeLast();
    }
}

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
    const auto by = [&](auto less) {
        std::stable_sort(at.begin(), at.end(),
                         [&](int a, int b) { return less(keys.at(a), keys.at(b)); });
    };
    if (sort == QLatin1String("oldest")) {
        by([](const Keys &a, const Keys &b) {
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

bool matchesSearch(const CommonModel &row, const Keys &keys, const QString &lowerText)
{
    return keys.lowerName.contains(lowerText) || row.phone.contains(lowerText)
           || keys.lowerStatus.contains(lowerText);
}

// The count caption shown as the search field's hint.
QString countCaption(qsizetype n, const QString &filter, bool homeResumed)
{
    const S &s = S::of();
    const int kind = filter == QLatin1String("red") ? 0
                     : filter == QLatin1String("green") ? 1
                     : filter == QLatin1String("zero")  ? 2
                                                        : 3;
    const QString number = QString::number(n);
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

QString totalText(double sum)
{
    return Session::currencyPrefix + (sum == 0 ? QStringLiteral("0")
                                               : TextForm::decimalPattern(std::abs(sum)));
}

} // namespace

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
    if (Session::businessSwitched) {
        Session::businessSwitched = false;
        s.listFilter = QStringLiteral("all");
        s.listSort = QStringLiteral("recent");
    }
    s.allParties = {};
    s.partyKeys = {};
    s.shownParties = {};
    showPartyRows();
    notifyListeners();
    setLoadingTrue();

    // The rows read ahead while the splash showed, when they still hold.
    std::optional<PartyListAhead> ahead = takePartyListAhead(Session::businessId);
    if (!ahead) {
        if (HomeClassService *shared = ProviderTree::of<HomeClassService>(); shared && shared != this)
            ahead = shared->takePartyListAhead(Session::businessId);
    }
    const QList<SQLHelper::PartyListRow> rows = ahead ? std::move(ahead->rows)
                                                      : SQLHelper::getPartyListRows(Session::businessId);
    if (const SQLHelper::WriteMark read = SQLHelper::writeMark(); read.opening >= 0)
        m_partySums = PartySums{Session::businessId, read, SQLHelper::reportSummaryOf(rows)};
    else
        m_partySums.reset();
    const QString today = DatePattern::format(TextForm::kStorageDay, QDateTime::currentDateTime());
    const bool built = ahead && ahead->complete && ahead->today == today
                       && ahead->prefix == Session::currencyPrefix && ahead->dark == Session::isDark;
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
        appendPartyRows(rows, 0, rows.size(), today, parties, keys);
    }
    qCDebug(lcLedger) << "party list:" << rows.size() << "rows," << parties.size() << "parties"
                      << (ahead ? "read ahead" : "read now");
    s.allParties = std::move(parties);
    s.partyKeys = std::move(keys);
    // An empty business, too, gets its caption and zero totals.
    loadCustomerFiltersData(s.listFilter, s.listSort);
    if (context)
        notifyListeners();
    co_return;
}

void HomeClassService::readPartyListAhead(const QString &businessId)
{
    ++m_aheadRun;
    m_ahead.reset();
    if (businessId.isEmpty())
        return;
    m_ahead.emplace();
    m_ahead->businessId = businessId;
    readAheadLater();
}

// One slice per turn: the sums of the next parties, then the list's rows
// built from them, each sized to hold the loop a few tens of milliseconds.
// A write through the database meanwhile drops what was read.
void HomeClassService::readAheadLater()
{
    const int run = m_aheadRun;
    AppTimer::singleShot(0, this, [this, run] {
        if (run != m_aheadRun || !m_ahead)
            return;
        PartyListAhead &ahead = *m_ahead;
        QElapsedTimer timer;
        timer.start();
        if (ahead.sliceParties == 0) {
            ahead.mark = SQLHelper::writeMark();
            ahead.read.emplace(ahead.businessId);
            ahead.sliceParties = kAheadFirstSlice;
        } else if (SQLHelper::writeMark() != ahead.mark) {
            qCDebug(lcLedger) << "party list read ahead: dropped, the database was written meanwhile";
            m_ahead.reset();
            return;
        } else if (ahead.read) {
            if (!ahead.read->readSlice(ahead.sliceParties)) {
                qCWarning(lcLedger) << "party list read ahead: a slice could not be read";
                m_ahead.reset();
                return;
            }
            ahead.sliceParties = nextPageRows(ahead.sliceParties, timer.elapsed(), 1, kAheadTurnMs);
            if (ahead.read->atEnd()) {
                ahead.rows = ahead.read->takeRows();
                ahead.read.reset();
                ahead.today = DatePattern::format(TextForm::kStorageDay, QDateTime::currentDateTime());
                ahead.prefix = Session::currencyPrefix;
                ahead.dark = Session::isDark;
                ahead.parties.reserve(ahead.rows.size());
                ahead.keys.reserve(ahead.rows.size());
                ahead.picks.reserve(ahead.rows.size());
                ahead.buildRows = kAheadFirstBuild;
            }
        } else {
            const qsizetype end = qMin(ahead.rows.size(), ahead.built + ahead.buildRows);
            appendPartyRows(ahead.rows, ahead.built, end, ahead.today, ahead.parties, ahead.keys);
            ahead.picks.append(SQLHelper::partiesAndBanksOf(ahead.rows.mid(ahead.built, end - ahead.built)));
            ahead.buildRows = nextPageRows(int(end - ahead.built), timer.elapsed(), 1, kAheadTurnMs);
            ahead.built = end;
            if (ahead.built == ahead.rows.size()) {
                ahead.complete = true;
                emit partyListReadAhead();
                return;
            }
        }
        readAheadLater();
    });
}

std::optional<HomeClassService::PartyListAhead>
HomeClassService::takePartyListAhead(const QString &businessId)
{
    if (!m_ahead)
        return std::nullopt;
    ++m_aheadRun;
    std::optional<PartyListAhead> ahead = std::move(m_ahead);
    m_ahead.reset();
    // Not yet begun, or begun before a write or for another business.
    if (ahead->sliceParties == 0 || ahead->businessId != businessId
        || SQLHelper::writeMark() != ahead->mark)
        return std::nullopt;
    if (ahead->read) {
        // The home came before the last slice: the rest is read at once.
        if (!ahead->read->readSlice(std::numeric_limits<int>::max()))
            return std::nullopt;
        ahead->rows = ahead->read->takeRows();
        ahead->read.reset();
    }
    return ahead;
}

void HomeClassService::loadCustomerFiltersData(QString filter, QString sort)
{
    PartyListState &s = partyList;
    ++s.filterRuns;
    notifyListeners();
    s.listFilter = filter;
    s.listSort = sort;

    std::vector<int> at;
    at.reserve(s.allParties.size());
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
    if (typedSearch)
        s.shownParties = searchMatches(s.searchController);
    s.searchHint = countCaption(s.filteredParties.size(), s.listFilter, s.homeResumed);
    showPartyRows();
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
    if (!selectedPartyId.isEmpty() || !ledgerPartyId.isEmpty()) {
        qCDebug(lcLedger) << "open party" << selectedPartyId << "left the list";
        clearOpenParty();
        applyPane(PaneOp::ShowLedger);
    }
}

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

void HomeClassService::setSorting(QString filter, QString sort)
{
    partyList.sheetFilter = filter;
    partyList.sheetSort = sort;
    qCDebug(lcLedger) << "sheet filter" << filter << "sort" << sort;
    notifyListeners();
}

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

void HomeClassService::searchTyped(QString text)
{
    partyList.searchController = text;
    partyList.searchActive = true;
    if (m_searchPending)
        return;
    m_searchPending = true;
    // After the keystrokes already waiting in this turn of the event loop.
    QTimer::singleShot(0, this, [this] {
        m_searchPending = false;
        Search(partyList.searchController);
    });
}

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

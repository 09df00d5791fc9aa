// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billbookservice.h"
#include "billrowmodel.h"
#include "billslog.h"

#include <appclock.h>
#include <appsharedpref.h>
#include <bookread.h>
#include <bustopics.h>
#include <eventbus.h>
#include <helperfunctions.h>
#include <ledgerrows.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>

#include <QDebug>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// Positions 0 to count - 1, as 0, 1, 2 for three rows: the kept list for a view without a filter.
QList<int> everyPosition(qsizetype count)
{
    QList<int> all(count);
    std::iota(all.begin(), all.end(), 0);
    return all;
}

// The English locale keeps the digits Latin whatever the interface language, because the key is
// compared with the start of the stored dates.
QString monthNow()
{
    return QLocale(QLocale::English).toString(AppClock::today(), QStringLiteral("yyyy-MM"));
}

// Splits the stored details and bill column into what a row shows.
void readBillNumber(const QVariant &detailsColumn, const QVariant &billColumn, ItemModel &row)
{
    const QString details = detailsColumn.isNull() ? QString() : TextForm::ofSql(detailsColumn);
    const QString bill = billColumn.isNull() ? QString() : TextForm::ofSql(billColumn);
    if (details.isEmpty()) {
        // Without details a bill column of "0" counts as no number and shows empty. In the last
        // branch, where details exist, the column is taken as it is.
        row.photo.clear();
        row.unit = bill == QLatin1String("0") ? QString() : bill;
    } else if (LedgerRows::hasBill(details)) {
        // A bill number held inside the details wins over the bill column, which is not used here.
        const LedgerRows::Notes notes = LedgerRows::splitNotes(details);
        row.photo = notes.details;
        row.unit = notes.bill;
    } else {
        row.photo = details;
        row.unit = bill;
    }
}

// Fills the general ItemModel with a bill: photo holds the details, unit the bill number, fbId the
// local path and value the amount. A null amount stays a null QVariant, so the row can still tell
// it from 0.
ItemModel billRow(const SQLHelper::BillListRow &record)
{
    ItemModel row;
    row.id = TextForm::ofSql(record.id);
    row.name = record.partyName.isNull() ? QString() : TextForm::ofSql(record.partyName);
    row.createdAt = TextForm::ofSqlOrEmpty(record.entryDate);
    row.updatedAt = TextForm::ofSqlOrEmpty(record.updatedAt);
    row.fbId = record.localPath.isNull() ? QString() : TextForm::ofSql(record.localPath);
    readBillNumber(record.details, record.bill, row);
    row.value = record.amount.isNull() ? QVariant() : QVariant(record.amount.toDouble());
    return row;
}

// Only the field is lowered here; the caller must pass a query that is already lower case, as
// Search does.
bool contains(const QString &field, const QString &lowerQuery)
{
    return field.toLower().contains(lowerQuery);
}

struct CaptionForm
{
    const char *language;
    // Empty: the interface locale.
    const char *monthLocale;
    QString before;
    QString after;
};

// The entry with the empty language must stay last, because it is the fallback: "en" matches no
// entry and gets "Total purchase for".
const CaptionForm &captionForm(const QString &language)
{
    static const CaptionForm forms[] = {
        {"ur", "ur", QStringLiteral("<b>"), QStringLiteral("</b> کے لیے ٹوٹل خرید ")},
        {"ps", "", QStringLiteral("<b>"), QStringLiteral("</b> دپاره ټول اخستۀ ")},
        {"fa", "", QStringLiteral("<b>"), QStringLiteral("</b> از کل خرید ")},
        {"sd", "", QStringLiteral("<b>"), QStringLiteral("</b> لاءِ ڪل خريد")},
        {"ar", "ur", QStringLiteral("<b>"), QStringLiteral("</b> إجمالي الشراء لـ")},
        {"as", "en", QStringLiteral("<b>"), QStringLiteral("</b>ke liye total purchase")},
        {"", "en_US", QStringLiteral("Total purchase for<b>"), QStringLiteral("</b>")},
    };
    for (const CaptionForm &form : forms) {
        if (language == QLatin1String(form.language))
            return form;
    }
    return forms[std::size(forms) - 1];
}

} // namespace

BillBookService::BillBookService(QObject *parent)
    : Notifier(parent)
    , m_listModel(new BillRowModel(this))
{
}

BillBookService::~BillBookService() = default;

// The kept list holds positions in allInvoices, and the model is reset only when it differs from
// the last one. After a reload or a sort the positions prove nothing: three bills give 0, 1, 2
// before and after, though the rows have moved. Such callers must pass reordered as true.
void BillBookService::showInvoices(QList<ItemModel> rows, QList<int> kept, bool reordered)
{
    shownInvoices = std::move(rows);
    // A keystroke that keeps the same bills keeps the view as it is.
    if (!reordered && kept == m_keptPositions)
        return;
    m_keptPositions = std::move(kept);
    m_listModel->resetRows(shownInvoices);
}

QPointer<QObject> BillBookService::currentContext() const
{
    QObject *window = UiBridge::windowContext();
    return QPointer<QObject>(window ? window : parent());
}

// Entry point for opening and for each later reload. A book already downloaded is loaded from the
// database; otherwise it is downloaded when online, or the network sheet is requested when not.
QCoro::Task<> BillBookService::onCreate(QPointer<QObject> context)
{
    const QPointer<BillBookService> self(this);
    setLoadingTrue();
    this->context = context;
    monthKey = monthNow();
    const QString business = AppSharedPref::getInfo(QStringLiteral("business_id"));
    // The spinner stays while the row does not read: the book is not shown as complete.
    const std::optional<bool> downloaded = BookRead::downloaded(
        QStringLiteral("billDone"), business, this, [this, context] { onCreate(context); });
    // Three outcomes: no value means the flag could not be read and the spinner stays, true loads
    // the local rows, and false leads to the download.
    if (!downloaded)
        co_return;
    if (*downloaded) {
        // Its own failures are its own: the load goes on either way.
        SQLHelper::deleteDuplicateBill();
        getTotalPurchase(); // not awaited
        loadData();         // not awaited
        co_return;
    }
    const bool online = co_await HelperFunctions::checkNetwork();
    // Both tests are needed after the await: the service may be destroyed, or disposed by its
    // widget and not yet deleted.
    if (!self || isDisposed())
        co_return;
    if (online) {
        isDownloading = true;
        notifyListeners();
        getInvoicesPaginatedByBusinessId(); // not awaited
        co_return;
    }
    isDownloading = false;
    notifyListeners();
    emit networkSheetRequested(currentContext(), QStringLiteral("billBook"));
}

void BillBookService::runOpeningStep()
{
    onCreate(currentContext()); // not awaited
}

QCoro::Task<> BillBookService::loadData()
{
    // Loads may overlap (a save and a live change): the newest one alone
    // replaces the rows.
    const quint64 generation = ++loadGeneration;
    monthKey = monthNow();
    // A switched business starts with the newest bills first instead of the order chosen for the
    // previous one.
    if (Session::businessSwitched)
        sortKey = QStringLiteral("recent");
    setLoadingTrue();

    const QList<SQLHelper::BillListRow> records = SQLHelper::getBillsWithParty(Session::businessId);
    QList<ItemModel> rows;
    rows.reserve(records.size());
    for (const SQLHelper::BillListRow &record : records)
        rows.append(billRow(record));
    if (generation != loadGeneration || isDisposed())
        co_return;

    {
        const NotifyBatch batch(this);
        allInvoices = std::move(rows);
        isLoading = false;
        notifyListeners();
        loadAllInvoiceData(sortKey);
    }
    co_return;
}

// Sorts allInvoices itself, so the positions Search collects later refer to the new order. Any key
// other than "oldest", "highest" or "least", "recent" included, gives the newest first. The key is
// stored, and the next loadData sorts by it again.
void BillBookService::loadAllInvoiceData(QString key)
{
    sortKey = key;
    const auto byUpdated = [](const ItemModel &a, const ItemModel &b) {
        return BillRow::updatedTime(a) < BillRow::updatedTime(b);
    };
    const auto byAmount = [](const ItemModel &a, const ItemModel &b) {
        return BillRow::amount(a).toDouble() < BillRow::amount(b).toDouble();
    };
    // The positions are sorted, not the rows: a row is a score of fields to
    // move at every swap. The order is the one sorting the rows gives.
    const auto sortBy = [this](const auto &less) {
        // With amounts 30, 10, 20 and the key "least", the order goes from 0, 1, 2 to 1, 2, 0.
        // Each position occurs once, so every row can be moved out before the old list is
        // replaced. std::sort is not stable, so bills that compare equal may change places.
        QList<qsizetype> order(allInvoices.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return less(allInvoices.at(a), allInvoices.at(b));
        });
        QList<ItemModel> sorted;
        sorted.reserve(order.size());
        for (const qsizetype i : std::as_const(order))
            sorted.append(std::move(allInvoices[i]));
        allInvoices = std::move(sorted);
    };
    if (key == QLatin1String("oldest"))
        sortBy(byUpdated);
    else if (key == QLatin1String("highest"))
        sortBy([&](const ItemModel &a, const ItemModel &b) { return byAmount(b, a); });
    else if (key == QLatin1String("least"))
        sortBy(byAmount);
    else
        sortBy([&](const ItemModel &a, const ItemModel &b) { return byUpdated(b, a); });
    showInvoices(allInvoices, everyPosition(allInvoices.size()), true);
    // Selects the first bill only while no selection has been made. Later loads leave the
    // selection alone until a delete message sets value back to false.
    if (!shownInvoices.isEmpty() && !value)
        loadLedgerData(shownInvoices.constFirst());
    calculateSales();
}

// Filters allInvoices and not the rows on show, so shortening the text brings bills back. A bill
// matches when the text occurs in its party name, bill number or details, in either case.
void BillBookService::Search(const QString &text)
{
    searchController = text;
    const NotifyBatch batch(this);
    QList<ItemModel> found;
    QList<int> kept;
    if (text.isEmpty()) {
        found = allInvoices;
        kept = everyPosition(allInvoices.size());
    } else {
        showClear = true;
        const QString query = text.toLower();
        for (int at = 0; at < allInvoices.size(); ++at) {
            const ItemModel &row = allInvoices.at(at);
            if (contains(BillRow::partyName(row), query) || contains(BillRow::billNumber(row), query)
                || contains(BillRow::details(row), query)) {
                found.append(row);
                // Positions are collected in rising order, so equal results compare equal: if
                // bills 1 and 3 match, and still match after another letter, showInvoices leaves
                // the view untouched.
                kept.append(at);
            }
        }
    }
    showInvoices(std::move(found), std::move(kept), false);
    calculateSales();
    notifyListeners();
}

// The flag is cleared here because Search only ever sets it, and only for a text that is not
// empty.
void BillBookService::clearSearch()
{
    showClear = false;
    searchController.clear();
    Search(QString());
    UiBridge::releaseFocus();
}

// Totals the current month over the rows on show, so a search narrows the total too. The month is
// worked out anew each time, so the total moves on when the month changes while the book is open.
void BillBookService::calculateSales()
{
    monthKey = monthNow();
    double sum = 0;
    for (const ItemModel &row : std::as_const(shownInvoices)) {
        // The first seven characters are year and month: "2024-03-15" gives "2024-03".
        if (BillRow::entryDate(row).left(7) == monthKey)
            sum += BillRow::amount(row).toDouble();
    }
    monthTotal = TextForm::decimalPattern(sum);
    notifyListeners();
    setLoadingFalse();
}

QString BillBookService::captionFor(const QString &language, const QDate &day)
{
    const CaptionForm &form = captionForm(language);
    // An empty monthLocale takes the month name from the session's language; the other entries fix
    // their own locale.
    const QLocale locale = *form.monthLocale ? QLocale(QString::fromLatin1(form.monthLocale))
                                             : QLocale(Session::languageCode);
    QString caption = form.before + locale.toString(day, QStringLiteral("MMM")) + form.after;
    // Each tag becomes a space, not nothing, or the words would run together: "Total purchase
    // for<b>Mar</b>" gives "Total purchase for Mar" once trimmed.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return caption.replace(tag, QStringLiteral(" ")).trimmed();
}

QCoro::Task<> BillBookService::getTotalPurchase()
{
    purchaseCaption = captionFor(AppSharedPref::getInfo(QStringLiteral("language")), AppClock::today());
    notifyListeners();
    co_return;
}

// Makes this bill the selected one. An existing details pane learns of it over the bus, while the
// first selection makes BillBookHome build the pane from selectedBillId. An open report is closed.
void BillBookService::loadLedgerData(const ItemModel &row)
{
    const NotifyBatch batch(this);
    selectedBillId = BillRow::id(row);
    billSource = QStringLiteral("Bill");
    partyId.clear();
    value = true;
    showPdf = false;
    // The placeholders carry no quotes because jsonString supplies them. The arg call with three
    // values fills them in one pass, so a "%2" inside an id is not replaced again.
    EventBus::publish(BusTopics::changeBill,
                      QStringLiteral("{\"tid\":%1,\"from\":%2,\"partyId\":%3}")
                          .arg(TextForm::jsonString(selectedBillId),
                               TextForm::jsonString(billSource), TextForm::jsonString(partyId)));
    notifyListeners();
}

void BillBookService::setLoadingTrue() { isLoading = true; notifyListeners(); }
void BillBookService::setLoadingFalse() { isLoading = false; notifyListeners(); }
void BillBookService::openEditor() { showEditor = true; showPdf = false; notifyListeners(); }

// Messages must equal one of the accepted texts exactly. The actions capture a plain this, which
// the predicate guards by first checking that the service is alive and not disposed.
void BillBookService::listen(const QString &topic, const QStringList &accepted,
                             std::function<void(const QString &)> action)
{
    // The renewing habit with more than one accepted message. The service
    // owns the listener, and a disposed one no longer acts.
    const QPointer<BillBookService> self(this);
    EventBus::subscribeRenewingIf(
        topic, this,
        [self, accepted](const QString &message) {
            return self && !self->isDisposed() && accepted.contains(message);
        },
        std::move(action));
}

void BillBookService::startListenForNew()
{
    // Both messages reload the book, but "true" keeps the current selection.
    listen(BusTopics::saveBill, {QStringLiteral("true"), QStringLiteral("true 2")},
           [this](const QString &message) {
               // After a delete the reload must pick the first bill again; the
               // local reload may finish before onCreate returns, so drop the
               // selection first.
               if (message == QLatin1String("true 2"))
                   value = false;
               setLoadingTrue();
               onCreate(currentContext()); // not awaited
           });
}

// Opening the editor closes the report, as openEditor does, so the two do not share the row.
void BillBookService::showEditINOut()
{
    listen(BusTopics::showInOut, {QStringLiteral("true")}, [this](const QString &) {
        showEditor = true;
        showPdf = false;
        notifyListeners();
    });
}

void BillBookService::cancleService()
{
    listen(BusTopics::cancelInout, {QStringLiteral("true")}, [this](const QString &) {
        showEditor = false;
        notifyListeners();
    });
}

// An entry arriving live reloads the book as a save does. The value flag is left as it is, so the
// selected bill stays selected.
void BillBookService::InvoiceSocket()
{
    listen(BusTopics::invoiceSocket, {QStringLiteral("newEntry")}, [this](const QString &) {
        onCreate(currentContext()); // not awaited
    });
}

// Only records the choice; the rows keep their order until filterData is called.
void BillBookService::setSorting(QString sort)
{
    selectedSort = sort;
    notifyListeners();
}

// Applies a sort key through loadAllInvoiceData, working on the rows already in memory without
// reading the database.
void BillBookService::filterData(QString sort)
{
    const NotifyBatch batch(this);
    loadAllInvoiceData(sort);
    notifyListeners();
}

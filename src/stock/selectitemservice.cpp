// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "selectitemservice.h"
#include "allstockservice.h"
#include "selectitemsmodel.h"
#include "stocklog.h"

#include <bustopics.h>
#include <eventbus.h>
#include <parentclass.h>
#include <s.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <QCoro/QCoroSignal>

#include <algorithm>

#include <optional>

namespace {

const QString kEdit = QStringLiteral("edit");
const QString kOut = QStringLiteral("out");

// An empty or unreadable value counts as 0, so sums and comparisons need no check of their own.
double numberOf(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0;
}

// A price of a "selection" message: a JSON number, or a text that reads as one.
std::optional<double> priceOf(const QJsonValue &value)
{
    // A missing price stays apart from a price of 0: addSelection() turns down the first and
    // accepts the second.
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

// An id may come as a number or as a text; either becomes text. Null, booleans, arrays and objects
// become an empty one.
QString textOf(const QJsonValue &value)
{
    return value.isString() || value.isDouble() ? TextForm::ofJson(value).value_or(QString())
                                                : QString();
}

} // namespace

SelectItemService::SelectItemService(QString target, QObject *parent)
    : Notifier(parent)
    , m_target(std::move(target))
    , m_model(new SelectItemsModel(this))
{
    // Listing the rows here gives the model its header row before any item is loaded.
    searchHint = S::of().search();
    listShownRows();
}

// Model rows are the header followed by the indexes in m_shown: with items 0 and 2 shown the model
// gets the header, 0, 2. Call it after every wholesale change of m_shown, or the list keeps
// showing the former rows.
void SelectItemService::listShownRows()
{
    QList<int> rows;
    rows.reserve(m_shown.size() + 1);
    rows.append(SelectItemsModel::kHeaderRow);
    rows.append(m_shown);
    m_model->resetRows(std::move(rows));
}

// A shown row sits one lower in the model because of the header, so shown row 0 is model row 1.
// Rows out of range are ignored.
void SelectItemService::rowChanged(int row)
{
    if (const int at = itemAt(row); at >= 0)
        m_model->replaceRowAt(row + 1, at);
}

// Hands out the shared list itself, not a copy: getData() reads the earlier pick from it and
// save() assigns the new one through it. Any target other than "cash" and "trans" uses the second
// list.
QList<ItemModel> &SelectItemService::linesOf(const QString &target)
{
    return target == QLatin1String("cash") || target == QLatin1String("trans")
        ? ParentClass::selectedItems
        : ParentClass::selectedItemsINOUt;
}

// Translates a shown row into an index in m_allItems, the index that the text lists use too. It
// gives -1 for any row outside the shown ones, including the -1 of "no focus", and callers rely on
// that as their range check.
int SelectItemService::itemAt(int row) const
{
    return row >= 0 && row < m_shown.size() ? m_shown.at(row) : -1;
}

QString SelectItemService::qtyText(int row) const
{
    const int at = itemAt(row);
    return at < 0 ? QString() : m_qtyTexts.at(at);
}

QString SelectItemService::rateText(int row) const
{
    const int at = itemAt(row);
    return at < 0 ? QString() : m_rateTexts.at(at);
}

QString SelectItemService::amountText(int row) const
{
    const int at = itemAt(row);
    return at < 0 ? QString() : m_amountTexts.at(at);
}

// Zero and negative values give an empty text, so a box without a figure is blank rather than "0".
QString SelectItemService::figure(double value)
{
    return value > 0 ? TextForm::amount(value) : QString();
}

// Items, texts and shown rows are emptied together, since each indexes into the others, and the
// model is told before the listeners are.
void SelectItemService::resetData()
{
    searchController.clear();
    m_qtyTexts.clear();
    m_rateTexts.clear();
    m_amountTexts.clear();
    focusedRow = -1;
    pickTotal = 0;
    totalCaption.clear();
    searchHint = S::of().search();
    m_shown.clear();
    m_allItems.clear();
    direction.clear();
    qtyFocused = rateFocused = false;
    errorCount = 0;
    listShownRows();
    notifyListeners();
}

// The three text lists run parallel to m_allItems and are indexed by item, not by shown row, so
// filtering never has to touch them. They are sized before the loop because refreshAmountText()
// writes by index. Every item is shown at first, and the model hears of the rows once all texts
// are in place.
void SelectItemService::setItems(QList<ItemModel> items)
{
    m_allItems = std::move(items);
    const qsizetype count = m_allItems.size();
    m_qtyTexts.resize(count);
    m_rateTexts.resize(count);
    m_amountTexts.resize(count);
    m_shown.resize(count);
    for (qsizetype at = 0; at < count; ++at) {
        const ItemModel &item = m_allItems.at(at);
        m_qtyTexts[at] = figure(item.pickedQty.value_or(0));
        m_rateTexts[at] = figure(numberOf(item.unitPrice));
        refreshAmountText(int(at));
        m_shown[at] = int(at);
    }
    listShownRows();
}

// The parameters are taken by value because the coroutine can suspend, and references to a
// caller's strings might be gone when it resumes. The arguments are also kept, so that reload()
// can repeat the same load.
QCoro::Task<> SelectItemService::getData(QString entryMode, QString direction, QString mode)
{
    this->direction = direction;
    m_entryMode = entryMode;
    m_mode = mode;
    focusedRow = -1;
    qtyFocused = rateFocused = false;
    // The old rows go before the first wait, so nothing of the former load can be ticked or edited
    // meanwhile.
    setItems({});

    // A business whose stock book was never opened has its items only on the
    // service: they come down first, or the picker would offer none.
    const QPointer<SelectItemService> self(this);
    // The service may be destroyed during either wait, so self is checked after each one before
    // any member is touched.
    bool failed = false;
    if (const QPointer<AllStockService> download = co_await AllStockService::startDueDownload()) {
        // A download the stock book runs tells its own failure.
        const bool ours = !download->failureSheet;
        isDownloading = true;
        notifyListeners();
        const bool finished = co_await qCoro(download.data(), &AllStockService::downloadEnded);
        if (!self)
            co_return;
        isDownloading = false;
        // Only a download without a failure sheet of its own is reported here, and only if it
        // still exists and was not disposed of; one that was torn down midway is not counted as
        // failed.
        failed = ours && !finished && download && !download->isDisposed();
    }
    if (!self)
        co_return;

    const QList<ItemModel> &previous = linesOf(m_target);
    // The query gets the lines of the last pick, so choices made earlier in this entry can be
    // carried into the new list.
    QList<ItemModel> items = SQLHelper::getItemsWithSelected(Session::businessId, direction,
                                                             entryMode, mode, previous);
    if (mode == kEdit) {
        // A stored line the user already took off in this entry stays off and
        // keeps its mark, so the next save still deletes its move.
        for (ItemModel &item : items) {
            const auto line = std::find_if(previous.cbegin(), previous.cend(),
                                           [&](const ItemModel &l) { return l.id == item.id; });
            // The stockId matters because an item without one has no stored move to delete, so it
            // needs no mark.
            if (line != previous.cend() && line->isRemoved && !item.stockId.isEmpty()) {
                item.isSelected = false;
                item.isRemoved = true;
            }
        }
    }
    setItems(std::move(items));
    qCDebug(lcStock) << "item picker:" << m_allItems.size() << "items";
    calculateTotal();
    // The items stored so far stay pickable under the message.
    if (failed)
        emit downloadFailed();
    co_return;
}

void SelectItemService::runOpeningStep()
{
    reload(); // not awaited
}

// Repeats the last getData() with the arguments it kept, and so replaces the whole list.
QCoro::Task<> SelectItemService::reload()
{
    return getData(m_entryMode, direction, m_mode);
}

// Run it after each change of an item's value, as the text is stored and not worked out on demand.
// It tells neither the model nor the listeners; callers follow it with rowChanged() or
// listShownRows().
void SelectItemService::refreshAmountText(int at)
{
    const double amount = numberOf(m_allItems.at(at).value);
    m_amountTexts[at] = amount > 0 ? QString(Session::currencyPrefix + TextForm::decimalPattern(amount))
                                   : QString();
}

// Sums every ticked item, also those the search hides: ticked values of 100 and 30 give 130
// whatever is shown. It notifies at the end, so methods that finish with it need no notification
// of their own, but they must have updated the item's value before.
void SelectItemService::calculateTotal()
{
    double total = 0;
    for (const ItemModel &item : std::as_const(m_allItems))
        if (item.isSelected)
            total += numberOf(item.value);
    pickTotal = total;
    // "Total " and a blank: the caption keeps both.
    if (pickTotal > 0)
        totalCaption = QString(S::of().total() + u' ' + Session::currencyPrefix
                               + TextForm::decimalPattern(pickTotal) + u' ');
    else
        totalCaption = QString(Session::currencyPrefix + u'0');
    notifyListeners();
}

void SelectItemService::filterSearchResults(const QString &text)
{
    searchController = text;
    // focusedRow is a position in m_shown, so the item behind it has to be read before the list is
    // rebuilt.
    const int focusedItem = itemAt(focusedRow);
    m_shown.clear();
    const QString needle = text.toLower();
    for (qsizetype at = 0; at < m_allItems.size(); ++at)
        if (needle.isEmpty() || m_allItems.at(at).name.toLower().contains(needle))
            m_shown.append(int(at));
    listShownRows();
    // The focus stays with its item, wherever the filter puts it.
    focusedRow = focusedItem < 0 ? -1 : int(m_shown.indexOf(focusedItem));
    if (focusedRow < 0)
        qtyFocused = rateFocused = false;
    notifyListeners();
}

// Rewrites the text from the stored quantity, so what was left half typed, such as "12.", gives
// way to the form figure() produces. The text is returned for the field to show; a row out of
// range gives an empty one.
QString SelectItemService::setInitialData(int row)
{
    const int at = itemAt(row);
    if (at < 0)
        return {};
    m_qtyTexts[at] = figure(m_allItems.at(at).pickedQty.value_or(0));
    rowChanged(row);
    return m_qtyTexts.at(at);
}

QString SelectItemService::setInitialDataRate(int row)
{
    const int at = itemAt(row);
    if (at < 0)
        return {};
    m_rateTexts[at] = figure(numberOf(m_allItems.at(at).unitPrice));
    rowChanged(row);
    return m_rateTexts.at(at);
}

// At most one of the two flags is set, here and in edrateFocus(). This has to run before typing:
// qtyChanged() and rateChanged() ignore a row or a field that does not hold the focus.
void SelectItemService::qtyFocus(int row)
{
    if (itemAt(row) < 0)
        return;
    focusedRow = row;
    qtyFocused = true;
    rateFocused = false;
    notifyListeners();
}

void SelectItemService::edrateFocus(int row)
{
    if (itemAt(row) < 0)
        return;
    focusedRow = row;
    rateFocused = true;
    qtyFocused = false;
    notifyListeners();
}

QString SelectItemService::typedText(const QString &text)
{
    // Figures with at most one point are left as typed ("0", "12.", "0.5" on
    // the way); any other text does not read as a number, so it reads 0 and
    // the field empties ("2x5" is not 25).
    if (TextForm::cleanAmount(text) != text || text.count(u'.') > 1)
        return QString();
    return text;
}

QString SelectItemService::qtyChanged(int row, const QString &text)
{
    const int at = itemAt(row);
    // Text from a field without the focus goes back unchanged and alters no item.
    if (at < 0 || !qtyFocused || row != focusedRow)
        return text;
    const QString typed = typedText(text);
    m_qtyTexts[at] = typed;
    const double q = TextForm::parseAmount(typed);
    // The changes are made on a copy, and textField() then writes the quantity, rate and amount
    // back together and refreshes the row and the total.
    ItemModel item = m_allItems.at(at);
    item.pickedQty = q;
    if (q > 0) {
        const double rate = numberOf(item.unitPrice);
        const double amount = numberOf(item.value);
        if (rate > 0) {
            // A known rate decides the amount: 3 at a rate of 50 gives 150. Without a rate, an
            // amount of 120 for 4 gives a rate of 30 in the branch below. That rate's text is not
            // rewritten here; fieldDone() does so.
            item.value = q * rate;
        } else if (amount > 0) {
            // The amount came with the line: the rate follows from it.
            item.unitPrice = amount / q;
        } else {
            item.value = 0.0;
        }
    } else {
        item.value = 0.0;
    }
    textField(row, item);
    return typed;
}

// Unlike qtyChanged() this edits the item in place, and the amount always follows from the rate: a
// quantity of 3 at 20 gives 60. An unset quantity becomes 0, which makes the amount 0 as well. The
// returned text is what the field should now hold.
QString SelectItemService::rateChanged(int row, const QString &text)
{
    const int at = itemAt(row);
    if (at < 0 || !rateFocused || row != focusedRow)
        return text;
    const QString typed = typedText(text);
    m_rateTexts[at] = typed;
    const double r = TextForm::parseAmount(typed);
    ItemModel &item = m_allItems[at];
    const double q = item.pickedQty.value_or(0);
    item.pickedQty = q;
    item.unitPrice = r;
    item.value = q * r > 0 ? q * r : 0.0;
    refreshAmountText(at);
    rowChanged(row);
    calculateTotal();
    return typed;
}

// Both texts are rebuilt, not just that of the field being left, because typing a quantity may
// have derived a rate.
void SelectItemService::fieldDone(int row)
{
    if (itemAt(row) < 0)
        return;
    setInitialData(row);
    setInitialDataRate(row);
    notifyListeners();
}

void SelectItemService::textField(int row, const ItemModel &item)
{
    const int at = itemAt(row);
    if (at < 0)
        return;
    ItemModel &target = m_allItems[at];
    target.pickedQty = item.pickedQty;
    target.unitPrice = item.unitPrice;
    target.value = item.value;
    refreshAmountText(at);
    rowChanged(row);
    calculateTotal();
}

// Unticking leaves the quantity, rate and value on the item, so ticking it again brings the same
// figures back.
void SelectItemService::toggle(int row)
{
    const int at = itemAt(row);
    if (at < 0)
        return;
    ItemModel &item = m_allItems[at];
    if (!item.isSelected) {
        item.isSelected = true;
        item.isRemoved = false;
        setInitialData(row);
        setInitialDataRate(row);
    } else {
        item.isSelected = false;
        // A line with a stockId is marked so that save() still passes it on for its move to be
        // deleted; one never stored simply drops out. Ticking again clears the mark.
        item.isRemoved = !item.stockId.isEmpty();
        // An unticked row has no boxes to edit, so it cannot keep the focus.
        if (row == focusedRow) {
            focusedRow = -1;
            qtyFocused = rateFocused = false;
        }
    }
    rowChanged(row);
    calculateTotal();
}

QCoro::Task<> SelectItemService::saveClick()
{
    // A second click while the access is being looked up does nothing, which keeps one click from
    // saving twice. The flag is released on resuming, before the access is judged, so a refusal
    // leaves the button usable.
    if (isSaving)
        co_return;
    isSaving = true;
    const QPointer<SelectItemService> self(this);
    const QString access = co_await ParentClass::getAccess();
    if (!self)
        co_return;
    isSaving = false;
    if (!ParentClass::canWrite(access)) {
        UiBridge::showAccessDenied();
        ParentClass::getAccessFromFirebase(); // not awaited
        co_return;
    }
    save(m_target);
}

// The whole pick is checked before anything is written: one ticked line without a quantity or a
// rate refuses the save and leaves the shared list as it was. An empty picker only asks to be
// closed, with false for nothing saved.
SelectItemService::SaveOutcome SelectItemService::save(const QString &target)
{
    if (m_allItems.isEmpty()) {
        emit closeRequested(false);
        return SaveOutcome::Closed;
    }
    errorCount = 0;
    QList<ItemModel> lines;
    for (const ItemModel &item : std::as_const(m_allItems)) {
        if (item.isSelected) {
            if (numberOf(item.unitPrice) > 0 && item.pickedQty.value_or(0) > 0)
                lines.append(item);
            else
                ++errorCount;
        } else if (item.isRemoved) {
            // Removed lines skip the check for figures, as they are there only to be deleted. They
            // do not count in pickTotal, which sums ticked items.
            lines.append(item);
        }
    }
    if (errorCount > 0) {
        qCDebug(lcStock) << "item picker:" << errorCount << "lines lack a quantity or a rate";
        notifyListeners();
        return SaveOutcome::Refused;
    }
    // The shared list and total are written before the signal and the bus message, so whoever
    // reacts to either finds the new pick.
    linesOf(target) = lines;
    Session::pickedItemsTotal = pickTotal;
    qCDebug(lcStock) << "item picker:" << lines.size() << "lines picked";
    emit closeRequested(true);
    EventBus::publish(BusTopics::addItems, QStringLiteral("true"));
    return SaveOutcome::Saved;
}

void SelectItemService::addItem()
{
    ParentClass::addItemdialog(this);
    // The subscription is made once, however often the dialog is opened from here.
    if (m_selectionHeard)
        return;
    m_selectionHeard = true;
    EventBus::subscribe(BusTopics::selection, this, [this](const QString &message) {
        addSelection(message);
    });
}

// Returns true only when a row was added. Text that is not a JSON object parses to an empty
// object, which has no prices or id and is turned down by the check below.
bool SelectItemService::addSelection(const QString &message)
{
    if (message.isEmpty())
        return false;
    const QJsonObject object = QJsonDocument::fromJson(message.toUtf8()).object();
    const std::optional<double> cost = priceOf(object.value(QStringLiteral("costPrice")));
    const std::optional<double> selling = priceOf(object.value(QStringLiteral("sellingPrice")));
    const QString id = textOf(object.value(QStringLiteral("id")));
    if (!cost || !selling || id.isEmpty())
        return false;
    // One row per item, however often the message comes.
    if (std::any_of(m_allItems.cbegin(), m_allItems.cend(),
                    [&](const ItemModel &item) { return item.id == id; }))
        return false;
    ItemModel item;
    item.id = id;
    item.name = textOf(object.value(QStringLiteral("name")));
    item.unit = textOf(object.value(QStringLiteral("unit")));
    item.fbId = textOf(object.value(QStringLiteral("fbId")));
    item.updatedAt = textOf(object.value(QStringLiteral("updated_at")));
    item.costPrice = TextForm::ofJson(QJsonValue(*cost)).value_or(QString());
    item.sellingPrice = TextForm::ofJson(QJsonValue(*selling)).value_or(QString());
    item.qty = 0.0;
    item.qtyText = TextForm::decimalPattern(0);
    // An outgoing entry starts at the selling price, any other direction at the cost price.
    item.unitPrice = direction == kOut ? *selling : *cost;

    // The new index is the size before the append. The item, its three texts and its shown row are
    // then added in step, since one missing entry would shift every later lookup.
    const int at = int(m_allItems.size());
    m_allItems.append(item);
    m_qtyTexts.append(QString());
    m_rateTexts.append(figure(numberOf(item.unitPrice)));
    m_amountTexts.append(QString());
    // The new item goes last and is shown even if it does not match the current search. Inserting
    // one model row is enough, so the existing rows are not reset.
    m_shown.append(at);
    m_model->insertRowAt(m_model->rowCount(), at);
    qCDebug(lcStock) << "item picker: item" << id << "added";
    notifyListeners();
    return true;
}

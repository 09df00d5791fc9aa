// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "allstockservice.h"
#include "itemrowmodel.h"
#include "ledgerrowmodel.h"
#include "stocklog.h"

#include <appsharedpref.h>
#include <bookread.h>
#include <bustopics.h>
#include <eventbus.h>
#include <helperfunctions.h>
#include <navigatorpresence.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>
#include <uibridge.h>

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>


namespace {

// Fills the stock home: reads the item lists from the local database, starts the download when the
// book is not there yet, and keeps which panes are open. startSection() begins the first load and
// subscribes to the bus topics; later messages lead back to homeResume() or to a change of panes.
// Pane changes go through switchPanes(), which applies a StockPanes rule to the fields and
// notifies the listeners. The bus subscriptions test that the service is still there and not
// disposed before they act, as homeResume() does after its wait.
const QString kTrue = QStringLiteral("true");

// Builds a filter for topics where one exact text counts. The text is captured by value because
// the subscription outlives this call.
std::function<bool(const QString &)> only(const QString &accepted)
{
    return [accepted](const QString &message) { return message == accepted; };
}

// The reload topics: nothing is reloaded while the navigator has no state.
std::function<bool(const QString &)> onlyWithNavigator(const AllStockService *service,
                                                       const QString &accepted)
{
    // The service is captured as a plain pointer, so this filter relies on listen() testing its
    // QPointer before calling it.
    return [service, accepted](const QString &message) {
        if (message != accepted)
            return false;
        // The flag is read on each matching message, so a change to it takes effect without
        // subscribing again.
        return !service->reloadsNeedNavigator || NavigatorPresence::isPresent();
    };
}

} // namespace

AllStockService::AllStockService(QObject *parent)
    : Notifier(parent)
    , m_itemModel(new ItemRowModel(this))
    , m_ledgerModel(new LedgerRowModel(this))
{
}

void AllStockService::listShownItems()
{
    m_itemModel->showRows(itemRows, shownItems);
}

void AllStockService::listShownLedger()
{
    m_ledgerModel->showRows(ledgerRows, shownLedgerRows);
}

AllStockService::~AllStockService()
{
    // Whoever waits for this instance's download is not left waiting; a
    // download cut short by the end of its instance is no failure to tell.
    dispose();
    endDownload(false);
}

QPointer<QObject> AllStockService::currentContext() const
{
    // The parent stands in when there is no window. The QPointer turns null if the object is
    // destroyed before a receiver uses it.
    QObject *window = UiBridge::windowContext();
    return QPointer<QObject>(window ? window : parent());
}

void AllStockService::startSection()
{
    // A QCoro task runs at once up to its first co_await. With the book downloaded there is none
    // on its path, so the lists are loaded before the subscriptions below exist.
    homeResume(); // not awaited
    stockEvent();
    inventoryEvent();
    getItems(QString());
    refRef();
    newEntry();
    openDetailReport();
    closePDF();
}

// Goes one of three ways: the lists are read when the book is downloaded, a download starts when
// it is not and the network is there, or the network sheet is requested. Bus messages can start it
// again while an earlier run still waits for the network check, which is why the download flag is
// tested on both sides of that wait.
QCoro::Task<> AllStockService::homeResume()
{
    const QPointer<AllStockService> self(this);
    const QString business = AppSharedPref::getInfo(QStringLiteral("business_id"));
    const std::optional<bool> downloaded =
        BookRead::downloaded(QStringLiteral("itemDone"), business, this, [this] { homeResume(); });
    // Unset is neither yes nor no: this run stops and leaves the next start to the callback handed
    // over above.
    if (!downloaded)
        co_return;
    if (*downloaded) {
        // The lists (emptied, then the one list read), the sort and the first
        // item's ledger; false when the read failed.
        const auto loadItems = [this] {
            setItemList({});
            std::optional<QList<ItemModel>> items = SQLHelper::readItems(Session::businessId);
            if (!items)
                return false;
            setItemList(std::move(*items));
            loadAllItemsData(sortKey);
            return true;
        };
        // The || stops at the first failure. When the clean-up fails the list has not been read
        // yet, and the call below is its first read; when the read failed, the call below is the
        // second.
        if (!SQLHelper::deleteDuplicateStock() || !loadItems()) {
            qCWarning(lcStock) << "stock lists: the load failed, once more without the clean-up";
            if (!loadItems()) {
                qCWarning(lcStock) << "stock lists: the second load failed too";
                // The empty lists show rather than a spinner left for good.
                listShownItems();
                setDataAdapter();
            }
        }
        co_return;
    }
    // A chain already running answers every further start, online or not:
    // clearing its flag would let Retry start a second chain beside it.
    if (isDownloading)
        co_return;
    const bool online = co_await HelperFunctions::checkNetwork();
    // The service may be gone after the wait. The pointer is tested first because isDisposed() is
    // itself a call on the object, and nothing else of it may be touched before this.
    if (!self || isDisposed())
        co_return;
    if (online) {
        // Tested again because another run may have raised the flag during the wait. Joining is
        // tried before raising it here, so a run that joins starts no chain of its own.
        if (isDownloading || joinRunningDownload(business))
            co_return;
        // Raised before the notification, so a homeResume() called by a listener finds it set and
        // stops.
        isDownloading = true;
        notifyListeners();
        getInventoryPaginatedByBusinessId(); // not awaited
        co_return;
    }
    isDownloading = false;
    notifyListeners();
    emit networkSheetRequested(currentContext(), QStringLiteral("stockBook"));
}

void AllStockService::runOpeningStep()
{
    homeResume(); // not awaited
}

QString AllStockService::entryFormJson(const QMap<QString, QString> &args)
{
    // The map's own key order, not the sorted one a JSON object would give;
    // keys outside it follow, sorted.
    static const QStringList order{QStringLiteral("phone"), QStringLiteral("name"),
                                   QStringLiteral("cId"),   QStringLiteral("tId"),
                                   QStringLiteral("color"), QStringLiteral("types"),
                                   QStringLiteral("from"),  QStringLiteral("entryCount")};
    // Leaves the escaping to Qt: the text becomes the one-element array ["a"], and cutting off the
    // two brackets leaves "a" with its quotes.
    const auto quoted = [](const QString &text) {
        return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
            .mid(1)
            .chopped(1);
    };
    // Given name, phone and zone, the keys come out as phone, name, zone. A listed key missing
    // from the map is left out, not written empty.
    QStringList keys;
    for (const QString &key : order)
        if (args.contains(key))
            keys << key;
    for (auto it = args.cbegin(); it != args.cend(); ++it)
        if (!order.contains(it.key()))
            keys << it.key();
    QStringList members;
    for (const QString &key : keys)
        members << quoted(key) + u':' + quoted(args.value(key));
    return u'{' + members.join(u',') + u'}';
}

void AllStockService::showInOutButton(QMap<QString, QString> args)
{
    // Stored before the switch, because switchPanes() notifies and a listener reacting to the open
    // form needs its arguments by then.
    entryFormArgs = args;
    switchPanes(StockPanes::Switch::EntryForm);
    EventBus::publish(BusTopics::stockInOut, entryFormJson(args));
    // Subscribes anew for the close message, since that listener clears its topic once it has
    // fired.
    closeDetails();
    notifyListeners();
}

void AllStockService::loadDetails(QString entryId)
{
    // The id goes through the pane rule first, so listeners have been notified of the switch
    // before the message goes out on the bus.
    switchPanes(StockPanes::Switch::EntryDetail, entryId);
    EventBus::publish(BusTopics::stockDetails, entryId);
    closeDetails();
    notifyListeners();
}

// The base of the lasting subscriptions: accepts decides whether a message counts, and action runs
// for one that does. The actions passed in capture a plain this and make no check of their own, so
// the test of the service's lifetime belongs here.
void AllStockService::listen(const QString &topic, std::function<bool(const QString &)> accepts,
                             std::function<void(const QString &)> action)
{
    const QPointer<AllStockService> self(this);
    EventBus::subscribeRenewingIf(
        topic, this,
        [self, accepts](const QString &message) {
            // The order of the && matters: some filters read the service, so accepts must come
            // after the two tests.
            return self && !self->isDisposed() && accepts(message);
        },
        std::move(action));
}

void AllStockService::listenOnce(const QString &topic, std::function<void()> action)
{
    const QPointer<AllStockService> self(this);
    EventBus::subscribe(topic, this, [self, topic, action](const QString &message) {
        // A message other than "true" leaves the subscription waiting.
        if (!self || self->isDisposed() || message != kTrue)
            return;
        // The topic is cleared after the action, so a subscription the action made to the same
        // topic would be cleared as well.
        action();
        EventBus::removeAll(topic);
    });
}

void AllStockService::closePDF()
{
    listen(BusTopics::closePdf,
           [](const QString &m) { return m == QLatin1String("home") || m == QLatin1String("homeReport"); },
           [this](const QString &message) {
               // The filter passes two texts, so what is not "home" here is "homeReport".
               switchPanes(message == QLatin1String("home") ? StockPanes::Switch::CloseItemsPdf
                                                            : StockPanes::Switch::CloseStockPdf);
           });
}

void AllStockService::cancleService()
{
    listen(BusTopics::cancelStockInout, only(kTrue),
           [this](const QString &) { switchPanes(StockPanes::Switch::CancelEntryForm); });
}

void AllStockService::openDetailReport()
{
    const auto decoded = [](const QString &message) {
        // Text that is no JSON object decodes to an empty map. Its title is then empty, so the
        // filter below refuses it without an error path of its own.
        return QJsonDocument::fromJson(message.toUtf8()).object().toVariantMap();
    };
    listen(BusTopics::stockReport,
           [decoded](const QString &message) {
               return decoded(message).value(QStringLiteral("title")).toString()
                      == QLatin1String("allReport");
           },
           [this, decoded](const QString &message) {
               // The args first: the pane is made from them on the notification.
               stockPdfArgs = decoded(message);
               switchPanes(StockPanes::Switch::StockReport);
           });
}

void AllStockService::newEntry()
{
    listen(BusTopics::newEntry, onlyWithNavigator(this, kTrue), [this](const QString &) {
        homeResume(); // not awaited
        getItems(QString());
    });
}

void AllStockService::showEditInout()
{
    // Any text is offered, but only a JSON object can become the form's
    // arguments; anything else is passed over and the topic stays.
    const auto asObject = [](const QString &message) {
        const QJsonDocument doc = QJsonDocument::fromJson(message.toUtf8());
        return doc.isObject();
    };
    listen(BusTopics::showEditInOut, asObject, [this](const QString &message) {
        const QJsonObject object = QJsonDocument::fromJson(message.toUtf8()).object();
        QMap<QString, QString> args;
        // The form's arguments are texts, so other JSON values are converted: 5 becomes "5" and
        // true becomes "true", while null gives an empty text.
        for (auto it = object.begin(); it != object.end(); ++it)
            args.insert(it.key(), it.value().isString() ? it.value().toString()
                                                        : it.value().toVariant().toString());
        showInOutButton(args);
    });
}

void AllStockService::closeDetails()
{
    listenOnce(BusTopics::stockDetailsClose,
               [this] { switchPanes(StockPanes::Switch::DetailsClosed); });
}

void AllStockService::inventoryEvent()
{
    // Unlike the stockEvent and newEntry topics, this one reloads through homeResume() alone,
    // without getItems().
    listen(BusTopics::inventoryEvent, onlyWithNavigator(this, QStringLiteral("newEntry")),
           [this](const QString &) {
               homeResume(); // not awaited
           });
}

void AllStockService::stockEvent()
{
    listen(BusTopics::stockEvent, onlyWithNavigator(this, QStringLiteral("newEntry")),
           [this](const QString &) {
        homeResume(); // not awaited
        getItems(QString());
    });
}

void AllStockService::refRef()
{
    cancleService();
    showEditInout();
}

StockPanes AllStockService::panes() const
{
    // The values are given by position, so their order must follow the members of StockPanes; two
    // flags swapped here would still compile.
    return {selectedItemId, selectedEntryId, showReportPane, showEntryDetail,
            showEntryForm,  showEditItem,    showItemsPdf,   showStockPdf};
}

void AllStockService::switchPanes(StockPanes::Switch op, const QString &id)
{
    // The rule works on a snapshot and returns a full new set, copied back field by field. A
    // member added to StockPanes has to be added here and in panes(), or its change is lost.
    const StockPanes p = StockPanes::switched(panes(), op, id);
    selectedItemId = p.selectedItemId;
    selectedEntryId = p.selectedEntryId;
    showReportPane = p.showReportPane;
    showEntryDetail = p.showEntryDetail;
    showEntryForm = p.showEntryForm;
    showEditItem = p.showEditItem;
    showItemsPdf = p.showItemsPdf;
    showStockPdf = p.showStockPdf;
    // The report's arguments and the shared PDF list go with its pane, cleared before the
    // notification so that listeners do not meet the old report's data.
    if (StockPanes::closesStockPdf(op)) {
        stockPdfArgs.clear();
        ParentClass::pdfList.clear();
    }
    // Of the switches, cancelling is the one that drops the form's arguments here; the others
    // leave them as they are.
    if (op == StockPanes::Switch::CancelEntryForm)
        entryFormArgs.clear();
    // ItemDeleted changes the fields silently, so listeners learn of it only from a later
    // notifyListeners().
    if (op != StockPanes::Switch::ItemDeleted)
        notifyListeners();
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-event receiver of the shared utility class: the connection, the
// event guards and the routing of events to the live merges.
#include "intakelog.h"
#include "intakeroads.h"

#include <appsharedpref.h>
#include <apptimer.h>
#include <hostsettings.h>
#include <parentclass.h>
#include <session.h>
#include <socketioclient.h>
#include <uibridge.h>

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QPointer>

namespace {

// The table words in the order the event names are built.
const QStringList kWords = {
    QStringLiteral("Business"),     QStringLiteral("Client"),       QStringLiteral("Transaction"),
    QStringLiteral("TransactionImage"), QStringLiteral("CashRegister"), QStringLiteral("CashRegisterImage"),
    QStringLiteral("Inventory"),    QStringLiteral("Stock"),        QStringLiteral("StockImage"),
    QStringLiteral("Invoice"),      QStringLiteral("InvoiceImage"), QStringLiteral("Staff"),
    QStringLiteral("Attendance"),   QStringLiteral("Salary"),
};

// Each word's listener hands the payload to this function, not awaited;
// listed in the order the listeners are registered.
struct SocketRoute
{
    const char *word;
    QCoro::Task<> (*call)(QJsonValue payload);
};
constexpr SocketRoute kSocketRoutes[] = {
    {"Business", &ParentClass::checkBusinessSocket},
    {"Client", &ParentClass::checkClientSocket},
    {"Transaction", &ParentClass::checkTrans},
    {"TransactionImage", &ParentClass::transAPI},
    {"InvoiceImage", &ParentClass::checkInvoiceImage},
    {"Invoice", &ParentClass::checkInvoice},
    {"CashRegister", &ParentClass::checkCashSocket},
    {"CashRegisterImage", &ParentClass::cashImagesSocket},
    {"Stock", &ParentClass::StockSocket},
    {"Inventory", &ParentClass::checkInventory},
    {"StockImage", &ParentClass::checkStockImage},
    {"Staff", &ParentClass::socketStaffData},
    {"Attendance", &ParentClass::socketStaffAttData},
    {"Salary", &ParentClass::socketStaffSalaryData},
};

QString eventName(const QString &loginId, const QString &word)
{
    return QStringLiteral("zqapis_database_private-tolvarane-apis-") + loginId + QStringLiteral(":CreateUpdate")
        + word + QStringLiteral("Event");
}

// The one client of the run, and the context of the delay before it (the
// 3 s of the start, or a back-off after repeated disconnects). A client that
// is no longer the live one ignores whatever it still raises.
QPointer<SocketIoClient> liveClient;
QPointer<QObject> pendingStart;

// Disconnects that each came soon after the one before: the first is
// followed by a new client at once, the next ones by the client's back-off,
// so a server that drops every connection is not asked again at once for ever.
constexpr qint64 kQuickDropMs = 30 * 1000;
int quickDrops = 0;
qint64 lastDropAt = 0;

void startLater(int delayMs)
{
    delete pendingStart;
    pendingStart = new QObject(QCoreApplication::instance());
    AppTimer::singleShot(delayMs, pendingStart, [] {
        pendingStart->deleteLater();
        ParentClass::socketData(); // not awaited
    });
}

// The delay before the client that follows a disconnect now.
int delayAfterDrop()
{
    const qint64 now = AppTimer::elapsedMs();
    quickDrops = quickDrops > 0 && now - lastDropAt < kQuickDropMs ? quickDrops + 1 : 1;
    lastDropAt = now;
    if (quickDrops == 1)
        return 0;
    return SocketIoClient::backoffDelayMs(SocketIoClient::Options(), quickDrops - 1);
}

bool isLive(const SocketIoClient *client)
{
    return client && liveClient == client;
}

void letGo(SocketIoClient *client)
{
    if (liveClient == client)
        liveClient = nullptr;
    client->dispose();
    client->deleteLater();
}

QString argumentText(const QJsonArray &args)
{
    const QJsonValue first = args.at(0);
    if (first.isString())
        return first.toString();
    if (first.isObject() || first.isArray())
        return QString::fromUtf8(first.isObject() ? QJsonDocument(first.toObject()).toJson(QJsonDocument::Compact)
                                                  : QJsonDocument(first.toArray()).toJson(QJsonDocument::Compact));
    return first.toVariant().toString();
}

void logAck(const QJsonArray &args)
{
    qCDebug(lcIntake) << "ack" << (args.isEmpty() || args.at(0).isNull() ? "Null" : "from server");
}

void onConnect(SocketIoClient *client, const QHash<QString, QString> &names, const QJsonArray &args)
{
    if (!isLive(client))
        return;
    qCDebug(lcIntake).noquote() << "connect" << argumentText(args);
    qCDebug(lcIntake) << "connect Bucket";
    client->emitEvent(names.value(QStringLiteral("Business")), {QStringLiteral("init")}, logAck);
    client->emitEvent(names.value(QStringLiteral("Client")), {QStringLiteral("init")}, logAck);
    for (const SocketRoute &route : kSocketRoutes) {
        const QString word = QLatin1String(route.word);
        const auto call = route.call;
        const QPointer<SocketIoClient> self(client);
        client->on(names.value(word), [self, word, call](const QJsonArray &eventArgs, const SocketIoClient::Reply &) {
            if (!isLive(self))
                return;
            qCDebug(lcIntake).noquote() << "socket event" << word;
            call(eventArgs.at(0)); // not awaited
        });
    }
}

} // namespace

QCoro::Task<> ParentClass::startSocket()
{
    const bool migrated = AppSharedPref::getboll(QStringLiteral("isMigrated"));
    const bool sync = AppSharedPref::getboll(QStringLiteral("sync"));
    Session::isMigrated = true;
    if (Session::phone.contains(QLatin1Char('+'))) {
        Session::phone.remove(QLatin1Char('+'));
        AppSharedPref::saveInfo(QStringLiteral("phone"), Session::phone);
        // The prefix of an old start that cut "Rs " short; mended with the phone.
        if (Session::currencyPrefix == QLatin1String("s ")) {
            Session::currencyPrefix = QStringLiteral("Rs ");
            AppSharedPref::saveInfo(QStringLiteral("currency"), Session::currencyPrefix);
        }
    }
    if (migrated && sync) {
        Session::socketStarted = true;
        Session::isMigrated = true;
        startLater(3000);
    }
    co_return;
}

QCoro::Task<> ParentClass::socketData()
{
    qCDebug(lcIntake) << "Socket Request";
    const QString loginId = AppSharedPref::getInfo(QStringLiteral("LoginId"));
    QHash<QString, QString> names;
    for (const QString &word : kWords)
        names.insert(word, eventName(loginId, word));

    if (liveClient)
        letGo(liveClient);

    SocketIoClient::Options options;
    options.endpoint = QUrl(HostSettings::socketEndpoint());
    // The token goes only here, in the namespace connect.
    options.auth = QJsonObject{{QStringLiteral("token"), Session::loginToken}};
    options.autoConnect = false; // connects below, once every handler is on
    auto *client = new SocketIoClient(options, QCoreApplication::instance());
    liveClient = client;
    const QPointer<SocketIoClient> self(client);

    client->on(QStringLiteral("connect"), [self, names](const QJsonArray &args, const SocketIoClient::Reply &) {
        onConnect(self, names, args);
    });
    client->on(QStringLiteral("connect_timeout"), [self](const QJsonArray &args, const SocketIoClient::Reply &) {
        if (!isLive(self))
            return;
        qCDebug(lcIntake).noquote() << "Socket" << argumentText(args);
        letGo(self);
        qCDebug(lcIntake) << "TimeOut";
        UiBridge::hideProgress();
    });
    client->on(QStringLiteral("disconnect"), [self](const QJsonArray &args, const SocketIoClient::Reply &) {
        if (!isLive(self))
            return;
        qCDebug(lcIntake).noquote() << "Socket" << argumentText(args);
        letGo(self);
        // Names and token are read again by the next client.
        const int delay = delayAfterDrop();
        if (delay == 0) {
            socketData(); // not awaited
            return;
        }
        qCDebug(lcIntake).noquote() << "socket: disconnect" << quickDrops << "in a row; next client in" << delay << "ms";
        startLater(delay);
    });
    client->on(QStringLiteral("error"), [self](const QJsonArray &args, const SocketIoClient::Reply &) {
        if (!isLive(self))
            return;
        qCDebug(lcIntake).noquote() << "Socket" << argumentText(args);
        // A connected client raises its disconnect here, which builds the
        // next one; a refused first connect ends the receiver for the run.
        self->dispose();
        if (isLive(self))
            letGo(self);
    });
    client->open();
    co_return;
}

void ParentClass::disposeSocket()
{
    quickDrops = 0;
    delete pendingStart;
    if (liveClient)
        letGo(liveClient);
    Session::socketStarted = false;
}

namespace {

// A guard is tested and set with no await between, so two batches of one
// guarded kind never merge at once; the merge clears it. An event that finds
// its guard set is dropped.
template <typename Merge>
QCoro::Task<> guarded(bool &guard, Merge merge)
{
    if (guard)
        co_return;
    guard = true;
    co_await merge();
}

// Guard functions that hand the records on: an event without a data list
// merges an empty batch, so the merge still clears the guard.
QJsonArray recordsOrEmpty(const QJsonValue &payload, const char *kind)
{
    return IntakeRoads::recordsOf(payload, kind).value_or(QJsonArray());
}

} // namespace

QCoro::Task<> ParentClass::checkInventory(QJsonValue payload)
{
    return guarded(inventoryGuard, [payload] { return socketInventoryData(recordsOrEmpty(payload, "Inventory")); });
}

QCoro::Task<> ParentClass::StockSocket(QJsonValue payload)
{
    return guarded(stockGuard, [payload] { return socketStockData(recordsOrEmpty(payload, "Stock")); });
}

QCoro::Task<> ParentClass::checkInvoice(QJsonValue payload)
{
    return guarded(invoiceGuard, [payload] { return socketInvoiceData(recordsOrEmpty(payload, "Invoice")); });
}

QCoro::Task<> ParentClass::socketStaffAttData(QJsonValue payload)
{
    return guarded(attendanceGuard,
                   [payload] { return socketAttendanceData(recordsOrEmpty(payload, "Attendance")); });
}

QCoro::Task<> ParentClass::socketStaffData(QJsonValue payload)
{
    return guarded(staffGuard, [payload] { return socketStaffDataMain(recordsOrEmpty(payload, "Staff")); });
}

QCoro::Task<> ParentClass::checkStockImage(QJsonValue payload)
{
    if (const auto records = IntakeRoads::recordsOf(payload, "StockImage"))
        co_await socketStockImageData(*records);
}

QCoro::Task<> ParentClass::checkInvoiceImage(QJsonValue payload)
{
    if (const auto records = IntakeRoads::recordsOf(payload, "InvoiceImage"))
        co_await socketInvoiceImageData(*records);
}

QCoro::Task<> ParentClass::socketStaffSalaryData(QJsonValue payload)
{
    if (const auto records = IntakeRoads::recordsOf(payload, "Salary"))
        socketSalaryData(*records); // not awaited
    co_return;
}

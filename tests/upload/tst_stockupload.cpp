// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Bills, items and stock moves against the stand-in, through both chains.
#include "uploadfixture.h"

#include <backupservice.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

const QString kCreated = QStringLiteral("2024-03-01 09:00:00");

// Spies on step ends before the step starts: a step with nothing to send may
// end before its caller returns.
class StepWatch
{
public:
    StepWatch()
        : m_started(&UploadEvents::instance(), &UploadEvents::stepStarted)
        , m_ended(&UploadEvents::instance(), &UploadEvents::stepEnded)
    {
    }

    bool waitEnded(const QString &stepName, int timeoutMs = 15000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!ended().contains(stepName)) {
            if (clock.elapsed() > timeoutMs || !m_ended.wait(int(timeoutMs - clock.elapsed())))
                return ended().contains(stepName);
        }
        return true;
    }

    // After the queued hand-ons have run.
    QStringList startedNow()
    {
        QCoreApplication::processEvents();
        QStringList names;
        for (const QList<QVariant> &args : std::as_const(m_started))
            names.append(args.value(0).toString());
        return names;
    }

private:
    QStringList ended() const
    {
        QStringList names;
        for (const QList<QVariant> &args : m_ended)
            names.append(args.value(0).toString());
        return names;
    }

    QSignalSpy m_started;
    QSignalSpy m_ended;
};

qint64 business(const QVariant &serverId)
{
    static int next = 0;
    return UploadFixture::insert("Business", {{"name", "Shop"}, {"offlineId", QString::number(1700000000000 + ++next)},
                                              {"serverId", serverId}, {"isSynced", serverId.isNull() ? 0 : 1},
                                              {"created_at", kCreated}, {"updated_at", kCreated}});
}

qint64 item(qint64 businessId, const QVariant &serverId, const QString &offlineId, int synced)
{
    return UploadFixture::insert("Items", {{"bId", businessId}, {"name", "Rice"}, {"unit", "kg"},
                                           {"offlineId", offlineId}, {"serverId", serverId},
                                           {"isSynced", synced}, {"created_at", kCreated},
                                           {"updated_at", kCreated}});
}

qint64 move(qint64 itemId, const QString &offlineId)
{
    return UploadFixture::insert("ItemsDetail", {{"itemId", itemId}, {"entryDate", "2024-03-02"},
                                                 {"stockIN", 4}, {"details", "Delivery"},
                                                 {"offlineId", offlineId}, {"isSynced", 0},
                                                 {"created_at", kCreated}, {"updated_at", kCreated}});
}

qint64 bill(qint64 businessId, const QString &offlineId, int synced = 0)
{
    return UploadFixture::insert("Invoice", {{"bId", businessId}, {"bill", 1}, {"entryDate", "2024-03-02"},
                                             {"amount", 10}, {"offlineId", offlineId},
                                             {"isSynced", synced}, {"created_at", kCreated},
                                             {"updated_at", kCreated}});
}

QVariantMap columns(const QJsonObject &object)
{
    QVariantMap map;
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), it.value().isNull() ? QVariant() : it.value().toVariant());
    return map;
}

QString text(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// Starts "invoiceAPI", "itemsAPI" or "stockAPI" of the automatic chain, or
// of `service` when there is one.
void start(const QString &step, bool chain, const std::shared_ptr<BackupService> &service = {})
{
    if (step == "invoiceAPI")
        service ? service->invoiceAPI(chain) : FirebaseData::invoiceAPI(chain);
    else if (step == "itemsAPI")
        service ? service->itemsAPI(chain) : FirebaseData::itemsAPI(chain);
    else
        service ? service->stockAPI(chain) : FirebaseData::stockAPI(chain);
}

} // namespace

class tst_StockUpload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_fx.start());
        FirebaseData::installRenewalSteps();
    }
    void init() { QVERIFY(m_fx.renew()); }
    void cleanup() { m_fx.finish(); }

    void goldenBodies_data();
    void goldenBodies();
    void billsItemsAndMovesGoInOnePass();
    void moveOfItemWithoutServerIdWaits_data();
    void moveOfItemWithoutServerIdWaits();
    void answerCodeAsText_data();
    void answerCodeAsText();
    void batchesRunBeforeTheNextTable_data();
    void batchesRunBeforeTheNextTable();
    void refusedStepIsRenewedAndGoesOn_data();
    void refusedStepIsRenewedAndGoesOn();
    void offlineIdRules_data();
    void offlineIdRules();
    void networkTestIsAutomaticOnly_data();
    void networkTestIsAutomaticOnly();
    void manualBillsTakeEveryUnacknowledgedBill();
    void manualFailuresStopTheChain_data();
    void manualFailuresStopTheChain();

private:
    // Runs the whole rest of the chain out, so nothing of it reaches the next test.
    bool drain(StepWatch &watch, bool manual)
    {
        return manual ? watch.waitEnded("backup invoiceImagesAPI") : watch.waitEnded("stockImagesAPI");
    }

    UploadFixture m_fx;
};

void tst_StockUpload::goldenBodies_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("manual");
    const QDir root(qEnvironmentVariable("TOLVARANE_SOURCE_DIR") + "/tests/upload/golden");
    for (const QString folder : {"invoice", "item", "stock"}) {
        const QStringList files = QDir(root.filePath(folder)).entryList({"*.json"}, QDir::Files, QDir::Name);
        QVERIFY2(!files.isEmpty(), qPrintable(root.filePath(folder)));
        for (const QString &file : files) {
            for (const bool manual : {false, true}) {
                QTest::addRow("%s/%s %s", qPrintable(folder), qPrintable(file), manual ? "manual" : "auto")
                    << folder << root.filePath(folder + '/' + file) << manual;
            }
        }
    }
}

void tst_StockUpload::goldenBodies()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    QFETCH(bool, manual);
    QFile source(file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QJsonObject golden = QJsonDocument::fromJson(source.readAll()).object();
    const QJsonObject prefs = golden.value("prefs").toObject();
    AppSharedPref::savebollInfo("stopAutoBackup", prefs.value("stopAutoBackup").toBool());
    if (prefs.contains("deviceId"))
        AppSharedPref::saveInfo("deviceId", prefs.value("deviceId").toString());

    QVariantMap row = columns(golden.value("row").toObject());
    const qint64 parent = golden.value("parent").toInteger();
    QString table;
    QString stored;
    if (folder == "stock") {
        row.insert("itemId", item(business(901), parent, "1700000000900", 1));
        table = "ItemsDetail";
        stored = "stock";
    } else {
        row.insert("bId", business(parent));
        table = folder == "item" ? "Items" : "Invoice";
        stored = folder == "item" ? "items" : "invoices";
    }
    const qint64 id = UploadFixture::insert(table, row);
    QVERIFY(id > 0);

    const QString step = folder == "invoice" ? "invoiceAPI" : folder == "item" ? "itemsAPI" : "stockAPI";
    StepWatch watch;
    const auto service = manual ? BackupService::make() : std::shared_ptr<BackupService>();
    start(step, false, service);
    QVERIFY(watch.waitEnded(manual ? "backup " + step : step));

    const QJsonObject expected = golden.value("body").toObject();
    const QString offlineId = expected.value("offline_id").toString();
    const QJsonObject sent = m_fx.service.uploadedRows(stored).value(offlineId).value("record").toObject();
    QVERIFY2(sent == expected, qPrintable("sent:\n" + text(sent) + "expected:\n" + text(expected)));
    // The acknowledgement comes back into the row.
    const QVariantMap after = UploadFixture::row(table, id);
    QCOMPARE(after.value("isSynced").toInt(), 1);
    QCOMPARE(after.value("serverId").toLongLong(),
             qint64(m_fx.service.uploadedRows(stored).value(offlineId).value("serverId").toDouble()));
}

void tst_StockUpload::billsItemsAndMovesGoInOnePass()
{
    // An item new on this computer and a move of it: the move goes in the same
    // pass, after the item's server id came back.
    const qint64 shop = business(901);
    const qint64 billId = bill(shop, "1709600000301");
    const qint64 itemId = item(shop, QVariant(), "1709600000302", 0);
    const qint64 moveId = move(itemId, "1709600000303");

    StepWatch watch;
    FirebaseData::invoiceAPI(true);
    QVERIFY(watch.waitEnded("sendStaff"));
    QVERIFY(drain(watch, false));

    const QJsonArray posts = m_fx.service.requests("/v1/");
    QStringList paths;
    for (const QJsonValue &post : posts)
        paths.append(post.toObject().value("path").toString());
    QCOMPARE(paths, (QStringList{"/v1/invoices/bulkCreateUpdateInvoice", "/v1/inventory/bulkCreateUpdateInventory",
                                 "/v1/stock/bulkCreateUpdateStock"}));
    const auto items = m_fx.service.uploadedRows("items");
    const auto moves = m_fx.service.uploadedRows("stock");
    QCOMPARE(moves.value("1709600000303").value("record").toObject().value("inventory_id"),
             items.value("1709600000302").value("serverId"));
    const std::initializer_list<std::pair<QString, qint64>> rows{{"Invoice", billId}, {"Items", itemId},
                                                                  {"ItemsDetail", moveId}};
    for (const auto &[table, id] : rows) {
        const QVariantMap row = UploadFixture::row(table, id);
        QVERIFY2(row.value("isSynced").toInt() == 1 && row.value("serverId").toLongLong() > 0, qPrintable(table));
    }
    QVERIFY(!Session::uploadRunning);
}

void tst_StockUpload::moveOfItemWithoutServerIdWaits_data()
{
    QTest::addColumn<bool>("manual");
    QTest::addColumn<bool>("withSendableMove");
    QTest::newRow("the only move, auto") << false << false;
    QTest::newRow("the only move, manual") << true << false;
    QTest::newRow("beside a move that goes, auto") << false << true;
    QTest::newRow("beside a move that goes, manual") << true << true;
}

void tst_StockUpload::moveOfItemWithoutServerIdWaits()
{
    QFETCH(bool, manual);
    QFETCH(bool, withSendableMove);
    const qint64 shop = business(901);
    // The item is marked synced but never got its id, so no step sends it.
    const qint64 waiting = move(item(shop, QVariant(), "1709600000401", 1), "1709600000402");
    if (withSendableMove)
        move(item(shop, 5500, "1709600000403", 1), "1709600000404");

    StepWatch watch;
    start("stockAPI", true, manual ? BackupService::make() : nullptr);
    QVERIFY(watch.waitEnded(manual ? "backup sendStaff" : "sendStaff"));
    QVERIFY(drain(watch, manual));

    const QJsonArray posts = m_fx.service.requests("/v1/stock/bulkCreateUpdateStock");
    QCOMPARE(posts.size(), withSendableMove ? 1 : 0);
    if (withSendableMove) {
        const QJsonArray body = posts.at(0).toObject().value("json").toArray();
        QCOMPARE(body.size(), 1);
        QCOMPARE(body.at(0).toObject().value("offline_id").toString(), QString("1709600000404"));
    }
    QCOMPARE(UploadFixture::row("ItemsDetail", waiting).value("isSynced").toInt(), 0);
}

void tst_StockUpload::answerCodeAsText_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("items") << "items" << true;
    QTest::newRow("stock moves") << "stock" << true;
    QTest::newRow("bills read a number only") << "invoices" << false;
}

void tst_StockUpload::answerCodeAsText()
{
    QFETCH(QString, folder);
    QFETCH(bool, accepted);
    const qint64 shop = business(901);
    QString table;
    QString step;
    qint64 id = 0;
    if (folder == "items") {
        id = item(shop, QVariant(), "1709600000501", 0);
        table = "Items";
        step = "itemsAPI";
    } else if (folder == "stock") {
        id = move(item(shop, 5501, "1709600000502", 1), "1709600000503");
        table = "ItemsDetail";
        step = "stockAPI";
    } else {
        id = bill(shop, "1709600000504");
        table = "Invoice";
        step = "invoiceAPI";
    }
    QVERIFY(m_fx.service.behaveUpload({{"path", folder}, {"codeAsText", true}}));

    StepWatch watch;
    start(step, false);
    QVERIFY(watch.waitEnded(step));
    QCOMPARE(m_fx.service.uploadedRows(folder).size(), 1);
    QCOMPARE(UploadFixture::row(table, id).value("isSynced").toInt(), accepted ? 1 : 0);
}

void tst_StockUpload::batchesRunBeforeTheNextTable_data()
{
    QTest::addColumn<bool>("manual");
    QTest::newRow("auto") << false;
    QTest::newRow("manual") << true;
}

void tst_StockUpload::batchesRunBeforeTheNextTable()
{
    QFETCH(bool, manual);
    AppSharedPref::savebollInfo("stopAutoBackup", true);
    Session::pageCount = 2;
    const qint64 shop = business(901);
    for (int i = 0; i < 5; ++i)
        item(shop, QVariant(), QString::number(1709600000600 + i), 0);

    StepWatch watch;
    start("itemsAPI", true, manual ? BackupService::make() : nullptr);
    QVERIFY(watch.waitEnded(manual ? "backup sendStaff" : "sendStaff"));
    QVERIFY(drain(watch, manual));

    QList<qsizetype> sizes;
    for (const QJsonValue &post : m_fx.service.requests("/v1/inventory/bulkCreateUpdateInventory"))
        sizes.append(post.toObject().value("json").toArray().size());
    QCOMPARE(sizes, (QList<qsizetype>{2, 2, 1}));
    QCOMPARE(m_fx.service.uploadedRows("items").size(), 5);
    const QStringList started = watch.startedNow();
    QCOMPARE(started.count(manual ? "backup itemsAPI" : "itemsAPI"), 3);
    QVERIFY(started.indexOf(manual ? "backup stockAPI" : "stockAPI")
            > started.lastIndexOf(manual ? "backup itemsAPI" : "itemsAPI"));
}

void tst_StockUpload::refusedStepIsRenewedAndGoesOn_data()
{
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("path");
    QTest::newRow("manual items") << true << "items" << "/v1/inventory/bulkCreateUpdateInventory";
    QTest::newRow("automatic stock moves") << false << "stock" << "/v1/stock/bulkCreateUpdateStock";
}

void tst_StockUpload::refusedStepIsRenewedAndGoesOn()
{
    QFETCH(bool, manual);
    QFETCH(QString, refused);
    QFETCH(QString, path);
    const qint64 shop = business(901);
    const qint64 itemId = item(shop, QVariant(), "1709600000701", 0);
    const qint64 moveId = move(itemId, "1709600000702");
    QVERIFY(m_fx.service.behaveUpload({{"path", refused}, {"code", 401}}));

    StepWatch watch;
    start("itemsAPI", true, manual ? BackupService::make() : nullptr);
    const QString prefix = manual ? "backup " : "";
    QVERIFY(watch.waitEnded(prefix + "sendStaff"));
    QVERIFY(drain(watch, manual));

    QCOMPARE(m_fx.service.requests("/v1/auth/refreshToken").size(), 1);
    QVERIFY(Session::loginToken != m_fx.token);
    QCOMPARE(m_fx.service.requests(path).size(), 2);
    QCOMPARE(UploadFixture::row("Items", itemId).value("isSynced").toInt(), 1);
    QCOMPARE(UploadFixture::row("ItemsDetail", moveId).value("isSynced").toInt(), 1);
    const QStringList started = watch.startedNow();
    const QString again = prefix + (refused == "items" ? "itemsAPI" : "stockAPI");
    QCOMPARE(started.count(again), 2);
    QCOMPARE(started.count(prefix + "sendStaff"), 1);
    // The renewal started the step of the same chain.
    QVERIFY(!started.contains(manual ? "itemsAPI" : "backup itemsAPI"));
}

void tst_StockUpload::offlineIdRules_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariant>("offlineId");
    QTest::addColumn<bool>("sent");
    for (const QString table : {"Invoice", "Items", "ItemsDetail"}) {
        QTest::addRow("%s: the text null is repaired", qPrintable(table)) << table << QVariant("null") << true;
        QTest::addRow("%s: letters are repaired", qPrintable(table)) << table << QVariant("-Nabc12") << true;
        QTest::addRow("%s: none", qPrintable(table)) << table << QVariant() << false;
        QTest::addRow("%s: empty", qPrintable(table)) << table << QVariant("") << false;
    }
}

void tst_StockUpload::offlineIdRules()
{
    QFETCH(QString, table);
    QFETCH(QVariant, offlineId);
    QFETCH(bool, sent);
    const qint64 shop = business(901);
    qint64 id = 0;
    if (table == "Invoice")
        id = bill(shop, "1");
    else if (table == "Items")
        id = item(shop, QVariant(), "1", 0);
    else
        id = move(item(shop, 5700, "1709600001001", 1), "1");
    QVERIFY(SqlExec::change(QString("UPDATE %1 SET offlineId = ? WHERE id = ?").arg(table), {offlineId, id}) == 1);

    const QString step = table == "Invoice" ? "invoiceAPI" : table == "Items" ? "itemsAPI" : "stockAPI";
    StepWatch watch;
    start(step, false);
    QVERIFY(watch.waitEnded(step));

    const QVariantMap row = UploadFixture::row(table, id);
    const QString folder = table == "Invoice" ? "invoices" : table == "Items" ? "items" : "stock";
    const auto stored = m_fx.service.uploadedRows(folder);
    QCOMPARE(stored.size(), sent ? 1 : 0);
    QCOMPARE(row.value("isSynced").toInt(), sent ? 1 : 0);
    if (sent) {
        const QString fresh = row.value("offlineId").toString();
        QVERIFY2(!fresh.contains(QRegularExpression("[a-zA-Z]")) && !fresh.isEmpty(), qPrintable(fresh));
        QVERIFY(stored.contains(fresh));
    }
}

void tst_StockUpload::networkTestIsAutomaticOnly_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("manual");
    QTest::newRow("automatic bills") << "invoiceAPI" << false;
    QTest::newRow("automatic items") << "itemsAPI" << false;
    QTest::newRow("automatic stock moves") << "stockAPI" << false;
    QTest::newRow("manual bills") << "invoiceAPI" << true;
    QTest::newRow("manual stock moves") << "stockAPI" << true;
}

void tst_StockUpload::networkTestIsAutomaticOnly()
{
    QFETCH(QString, step);
    QFETCH(bool, manual);
    const qint64 shop = business(901);
    bill(shop, "1709600001101");
    move(item(shop, 5800, "1709600001102", 0), "1709600001103");
    HelperFunctions::setConnectivityOverride(false);

    StepWatch watch;
    start(step, true, manual ? BackupService::make() : nullptr);
    QVERIFY(watch.waitEnded((manual ? "backup " : "") + step));
    // Offline the automatic step sends nothing and the chain stops there.
    QCOMPARE(m_fx.service.requests("/v1/").isEmpty(), !manual);
    if (manual)
        QVERIFY(drain(watch, manual));
    else
        QCOMPARE(watch.startedNow(), QStringList{step});
}

void tst_StockUpload::manualBillsTakeEveryUnacknowledgedBill()
{
    const qint64 shop = business(901);
    const qint64 newShop = business(QVariant());
    const qint64 sent = bill(shop, "1709600000801");
    // Marked synced, yet the service never acknowledged it.
    const qint64 neverAcknowledged = bill(shop, "1709600000802", 1);
    const qint64 waiting = bill(newShop, "1709600000803");

    StepWatch watch;
    const auto service = BackupService::make();
    service->invoiceAPI(true);
    QVERIFY(watch.waitEnded("backup itemsAPI"));
    QVERIFY(drain(watch, true));

    const auto stored = m_fx.service.uploadedRows("invoices");
    QCOMPARE(QSet<QString>(stored.keyBegin(), stored.keyEnd()), (QSet<QString>{"1709600000801", "1709600000802"}));
    QVERIFY(UploadFixture::row("Invoice", sent).value("serverId").toLongLong() > 0);
    QVERIFY(UploadFixture::row("Invoice", neverAcknowledged).value("serverId").toLongLong() > 0);
    QCOMPARE(UploadFixture::row("Invoice", waiting).value("isSynced").toInt(), 0);
}

void tst_StockUpload::manualFailuresStopTheChain_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QJsonObject>("behaviour");
    QTest::addColumn<QByteArray>("rawAnswer");
    QTest::addColumn<QString>("debugLine");
    QTest::newRow("bills: dropped connection")
        << "invoices" << QJsonObject{{"drop", true}, {"times", 3}} << QByteArray() << "No Internet connection 😑";
    QTest::newRow("bills: their own shorter time-out")
        << "invoices" << QJsonObject{{"delayMs", 3000}} << QByteArray() << QString();
    QTest::newRow("items: not the envelope")
        << "items" << QJsonObject() << QByteArray("<html>busy</html>") << "Bad response format 👎";
    QTest::newRow("stock moves: dropped connection")
        << "stock" << QJsonObject{{"drop", true}, {"times", 3}} << QByteArray() << "No Internet connection 😑";
    QTest::newRow("items: another code") << "items" << QJsonObject{{"code", 500}} << QByteArray() << QString();
}

void tst_StockUpload::manualFailuresStopTheChain()
{
    QFETCH(QString, folder);
    QFETCH(QJsonObject, behaviour);
    QFETCH(QByteArray, rawAnswer);
    QFETCH(QString, debugLine);
    // The bills' time-out alone is short: a bill waiting on the long one fails the test's wait.
    UploadFrame::manualBillTimeoutMs = 300;
    const qint64 shop = business(901);
    bill(shop, "1709600000901");
    const qint64 itemId = item(shop, 5600, "1709600000902", 0);
    move(itemId, "1709600000903");
    if (!behaviour.isEmpty()) {
        behaviour.insert("path", folder);
        QVERIFY(m_fx.service.behaveUpload(behaviour));
    }
    if (!rawAnswer.isEmpty()) {
        const QString path = folder == "items" ? "/v1/inventory/bulkCreateUpdateInventory" : QString();
        QVERIFY(m_fx.service.script("POST", path, 200, rawAnswer));
    }
    if (!debugLine.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(debugLine));

    const QString step = folder == "invoices" ? "invoiceAPI" : folder == "items" ? "itemsAPI" : "stockAPI";
    const QString next = folder == "invoices" ? "itemsAPI" : folder == "items" ? "stockAPI" : "sendStaff";
    StepWatch watch;
    const auto service = BackupService::make();
    service->invoiceAPI(true);
    QVERIFY(watch.waitEnded("backup " + step, 10000));
    QVERIFY(!watch.startedNow().contains("backup " + next));
    QVERIFY(!Session::uploadRunning);
    QVERIFY(!service->value);
}

QTEST_GUILESS_MAIN(tst_StockUpload)
#include "tst_stockupload.moc"

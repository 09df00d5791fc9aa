// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The photo files and the photo rows of both chains against the stand-in.
#include "uploadfixture.h"

#include <apputil.h>
#include <backupservice.h>
#include <parentclass.h>
#include <photoupload.h>
#include <sqlhelper.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QImage>
#include <QtTest>

namespace {

// Kept as text because owner() takes the server id as text, with an empty text for none; in the
// bodies it goes out as the number 9001.
const QString kEntryServerId = QStringLiteral("9001");

// A picture in the photo folder under the name the pass sends it by.
bool writePicture(const QString &name)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // The folder and the name are joined without a separator, so the folder path has to end in
    // one. save() returns false on failure, which the callers check.
    return picture.save(AppUtil::createFolderInAppDocDir() + name + QStringLiteral(".jpg"), "JPG");
}

// Spins until the step of that name has ended, counting ends `spy` saw already.
bool endedIn(QSignalSpy &spy, const QString &stepName, int timeoutMs = 15000)
{
    const auto seen = [&] {
        return std::any_of(spy.cbegin(), spy.cend(), [&](const QList<QVariant> &signal) {
            return signal.value(0).toString() == stepName;
        });
    };
    QElapsedTimer clock;
    clock.start();
    // wait() returns on any step's signal, not just the one named, so the loop checks again and
    // waits for the time that is left: after 4000 of 15000 ms the next wait gets at most 11000.
    // When the time is up, seen() is asked a last time, which covers a signal that came in
    // meanwhile.
    while (!seen()) {
        if (clock.elapsed() >= timeoutMs || !spy.wait(int(timeoutMs - clock.elapsed())))
            return seen();
    }
    return true;
}

// A file that is missing, unreadable or not a JSON object gives an empty object. That makes
// prefs.json optional, while an empty row.json is caught by a check in the golden test.
QJsonObject readObject(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(in.readAll()).object() : QJsonObject();
}

} // namespace

// One fixture serves all cases. A photo goes in two stages: its file is uploaded first, which
// gives the row a storage_path, and then the row is posted to the table of its book with that
// address and the server id of its owner. Cases take up this path at either stage, by storing a
// row with or without an address.
class tst_Photos : public QObject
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

    void fileNameRule_data();
    void fileNameRule();
    void photoBodiesMatchTheirGoldenFiles_data();
    void photoBodiesMatchTheirGoldenFiles();
    void passUploadsEachFileThenPostsTheRows();
    void pendingFileIsFoundOrLetGo_data();
    void pendingFileIsFoundOrLetGo();
    void photoRowsGoToTheirBook_data();
    void photoRowsGoToTheirBook();
    void photoOfAnEntryWithoutServerIdWaits();
    void refusedPhotoRowsRenewAndRunTheirStep_data();
    void refusedPhotoRowsRenewAndRunTheirStep();
    void everyEndOfAFileRequestClearsTheFlag_data();
    void everyEndOfAFileRequestClearsTheFlag();
    void hungRequestsEnd_data();
    void hungRequestsEnd();
    void manualChainUploadsAndEnds();

private:
    // The owner row of a photo of `book` ("Transactions", "CashRegister",
    // "Invoices", "Stock"), with the server id given (none when empty).
    static qint64 owner(const QString &book, const QString &serverId);
    // A photo row of that owner; its offline id also names its file.
    static qint64 photo(const QString &book, qint64 ownerId, const QString &offlineId,
                        const QString &localPath, const QString &storagePath = {});

    UploadFixture m_fx;
};

// Builds the parents a photo needs from the top down and gives them server ids, so that the
// owner's own server id is the one that can be missing. Each call inserts a new business under the
// same offline id. The result is the local id of the owner row, in a table that depends on the
// book.
qint64 tst_Photos::owner(const QString &book, const QString &serverId)
{
    // No server id has to be stored as NULL; converting the empty text directly would give 0.
    const QVariant server = serverId.isEmpty() ? QVariant() : QVariant(serverId.toLongLong());
    const QString stamp = QStringLiteral("2024-03-01 10:00:00");
    const qint64 business = UploadFixture::insert("Business", {{"name", "Shop"}, {"offlineId", "1700000000100"},
                                                               {"serverId", 700}, {"isSynced", 1}});
    if (book == QLatin1String("Transactions")) {
        const qint64 party = UploadFixture::insert("Clients", {{"business_id", business}, {"name", "Ali"},
                                                               {"offlineId", "1700000000200"},
                                                               {"serverId", 800}, {"isSynced", 1}});
        // The ledger entry is the one owner whose isSynced follows the server id; the other three
        // are stored as synced in any case.
        return UploadFixture::insert("Transactions", {{"customer_id", party}, {"amount", "50"},
                                                      {"offlineId", "1700000000300"},
                                                      {"serverId", server}, {"isSynced", server.isNull() ? 0 : 1}});
    }
    if (book == QLatin1String("CashRegister"))
        return UploadFixture::insert("CashRegister", {{"businessId", business}, {"entryDate", stamp},
                                                      {"offlineId", "1700000000300"}, {"serverId", server},
                                                      {"isSynced", 1}, {"created_at", stamp},
                                                      {"updated_at", stamp}});
    // The book name and the table differ here and for the stock book: "Invoices" rows are in
    // Invoice, "Stock" rows in ItemsDetail. The column for the business changes too, businessId in
    // CashRegister and bId in Invoice and Items.
    if (book == QLatin1String("Invoices"))
        return UploadFixture::insert("Invoice", {{"bId", business}, {"bill", 4}, {"entryDate", stamp},
                                                 {"offlineId", "1700000000300"}, {"serverId", server},
                                                 {"isSynced", 1}, {"created_at", stamp}, {"updated_at", stamp}});
    // A stock detail belongs to an item rather than straight to the business, so the item is
    // stored first.
    const qint64 item = UploadFixture::insert("Items", {{"bId", business}, {"name", "Rice"},
                                                        {"offlineId", "1700000000250"}, {"serverId", 850},
                                                        {"isSynced", 1}, {"created_at", stamp},
                                                        {"updated_at", stamp}});
    return UploadFixture::insert("ItemsDetail", {{"itemId", item}, {"entryDate", stamp},
                                                 {"offlineId", "1700000000300"}, {"serverId", server},
                                                 {"isSynced", 1}, {"created_at", stamp}, {"updated_at", stamp}});
}

// Photos of all four books share the table TransactionImages, and trxId is a local id that can be
// the same in two owner tables. In the stored row the book appears only as a part of fb_id, as in
// .../Stock/e1/Images/1700000000021. An empty storagePath gives a photo whose file still has to be
// uploaded.
qint64 tst_Photos::photo(const QString &book, qint64 ownerId, const QString &offlineId,
                         const QString &localPath, const QString &storagePath)
{
    const QString stamp = QStringLiteral("2024-03-01 10:00:00");
    return UploadFixture::insert("TransactionImages",
                                 {{"trxId", ownerId}, {"local_path", localPath}, {"storage_path", storagePath},
                                  {"fb_id", QStringLiteral("Users/923001234567/Business/b1/%1/e1/Images/%2")
                                                .arg(book, offlineId)},
                                  {"offlineId", offlineId}, {"isSynced", 0},
                                  {"created_at", stamp}, {"updated_at", stamp}});
}

// In the second row the folder and the letters in front of the 13 digits are dropped. In the last
// row six digits are too few, and the empty name stands for no value at all.
void tst_Photos::fileNameRule_data()
{
    QTest::addColumn<QString>("localPath");
    QTest::addColumn<QString>("name");
    QTest::newRow("the stored offline id") << "1700000000001" << "1700000000001.jpg";
    QTest::newRow("a path on another computer") << "C:/Users/x/Pictures/IMG1700000000002.jpg"
                                                << "1700000000002.jpg";
    QTest::newRow("only the first .jpg counts") << "1700000000003.jpg.jpg" << "1700000000003.jpg";
    QTest::newRow("too short: no name") << "170000.jpg" << "";
}

void tst_Photos::fileNameRule()
{
    QFETCH(QString, localPath);
    QFETCH(QString, name);
    QCOMPARE(PhotoUpload::fileName(localPath).value_or(QString()), name);
}

// Folders tests/upload/golden/<photo table>/<case>: the row as its selection
// gives it (row.json), the object sent for it (body.json), and the
// preferences set meanwhile (prefs.json). The manual steps send the same.
void tst_Photos::photoBodiesMatchTheirGoldenFiles_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("book");
    const QDir golden(qEnvironmentVariable("TOLVARANE_SOURCE_DIR") + QStringLiteral("/tests/upload/golden"));
    // Pairs each golden folder with the book whose body it describes. The book travels through the
    // data table as an int and is cast back in the test.
    const QList<std::pair<QString, UploadBodies::PhotoBook>> tables{
        {"transactionImages", UploadBodies::PhotoBook::Ledger},
        {"cashImages", UploadBodies::PhotoBook::Cash},
        {"invoiceImages", UploadBodies::PhotoBook::Bill},
        {"stockImages", UploadBodies::PhotoBook::Stock}};
    for (const auto &[table, book] : tables) {
        const QDir cases(golden.filePath(table));
        QVERIFY2(cases.exists(), qPrintable(cases.path()));
        for (const QString &name : cases.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QTest::addRow("%s/%s", qPrintable(table), qPrintable(name)) << cases.filePath(name) << int(book);
    }
}

void tst_Photos::photoBodiesMatchTheirGoldenFiles()
{
    QFETCH(QString, folder);
    QFETCH(int, book);
    const QJsonObject prefs = readObject(folder + QStringLiteral("/prefs.json"));
    // Set on every data row, also when prefs.json is absent, so that a value from an earlier case
    // does not stay on.
    AppSharedPref::savebollInfo(QStringLiteral("stopAutoBackup"), prefs.value("stopAutoBackup").toBool());
    const QVariantMap row = readObject(folder + QStringLiteral("/row.json")).toVariantMap();
    QVERIFY(!row.isEmpty());
    const QJsonObject expected = readObject(folder + QStringLiteral("/body.json"));

    const QJsonObject body = UploadBodies::photo(UploadBodies::PhotoBook(book), row,
                                                 row.value("offlineId").toString(), UploadFixture::kDeviceId);
    QCOMPARE(QStringList(body.keys()), QStringList(expected.keys()));
    for (const QString &key : expected.keys()) {
        // The type is compared before the value, so a number sent as text is reported as a
        // difference in type.
        QCOMPARE(body.value(key).type(), expected.value(key).type());
        QCOMPARE(body.value(key), expected.value(key));
    }
}

void tst_Photos::passUploadsEachFileThenPostsTheRows()
{
    const qint64 entry = owner("Transactions", kEntryServerId);
    const QStringList ids{"1700000000011", "1700000000012"};
    QList<qint64> rows;
    // One id serves as offline id, local_path and file name, so a request can be matched to its
    // row by index.
    for (const QString &id : ids) {
        QVERIFY(writePicture(id));
        rows.append(photo("Transactions", entry, id, id));
    }
    QSignalSpy started(&UploadEvents::instance(), &UploadEvents::stepStarted);

    ParentClass::sendImagesToStorage(true);
    QVERIFY(UploadFixture::waitForChainEnd());

    // One file per request, in row order, with the account's phone and no credential.
    const QJsonArray files = m_fx.service.photoUploads();
    QCOMPARE(files.size(), 2);
    const QJsonArray requests = m_fx.service.requests("/web/api/save-transaction-images");
    QCOMPARE(requests.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject file = files.at(i).toObject();
        QCOMPARE(file.value("field").toString(), QString("images[0]"));
        QCOMPARE(file.value("filename").toString(), ids.at(i) + ".jpg");
        QCOMPARE(file.value("phone").toString(), QString(UploadFixture::kPhone));
        QVERIFY(!requests.at(i).toObject().value("headers").toObject().contains("authorization"));
    }

    // Each address in its own row, each row posted and acknowledged.
    const auto posted = m_fx.service.uploadedRows("transactionImages");
    QCOMPARE(posted.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QVariantMap row = UploadFixture::row("TransactionImages", rows.at(i));
        const QString address = row.value("storage_path").toString();
        // The address holds the object path percent-encoded, with / written as %2F:
        // uploads/1-x.jpg appears as uploads%2F1-x.jpg. The path is therefore encoded the same way
        // before it is looked for.
        QVERIFY2(address.contains(QUrl::toPercentEncoding(files.at(i).toObject().value("objectPath").toString())),
                 qPrintable(address));
        const QJsonObject stored = posted.value(ids.at(i));
        // The posted sPath has to equal the address in the local row, so the file must be uploaded
        // and its address stored before the row is posted.
        QCOMPARE(stored.value("record").toObject().value("sPath").toString(), address);
        QCOMPARE(row.value("isSynced").toInt(), 1);
        QCOMPARE(row.value("serverId").toLongLong(), qint64(stored.value("serverId").toDouble()));
    }

    // The ledger-photo step started after each file.
    int ledgerStarts = 0;
    // The comparison gives true or false, which adds 1 or 0. The check below asks for at least 2,
    // one per file, because the chain may start the same step once more on its way.
    for (const QList<QVariant> &signal : std::as_const(started))
        ledgerStarts += signal.value(0).toString() == QLatin1String("transactionImagesAPI");
    QVERIFY(ledgerStarts >= 2);
    QVERIFY(!Session::uploadRunning);
    QVERIFY(!Session::photoRequestOpen);
}

void tst_Photos::pendingFileIsFoundOrLetGo_data()
{
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("localPath");
    QTest::addColumn<QString>("file"); // in the photo folder, "" for none
    QTest::addColumn<QString>("sent"); // file name sent, "" for no request
    for (const bool manual : {false, true}) {
        const char *pass = manual ? "manual" : "automatic";
        QTest::addRow("%s: named by its time", pass)
            << manual << "1700000000041" << "1700000000041" << "1700000000041.jpg";
        // Rows stored before photo files were named by their time.
        QTest::addRow("%s: named by its offline id", pass)
            << manual << "170000000000000042" << "170000000000000042" << "170000000000000042.jpg";
        QTest::addRow("%s: file gone", pass) << manual << "1700000000043" << "" << "";
    }
}

// A pending photo's file is sent under the name it has in the photo folder;
// one whose file is gone stops waiting, and the chain still goes on.
void tst_Photos::pendingFileIsFoundOrLetGo()
{
    QFETCH(bool, manual);
    QFETCH(QString, localPath);
    QFETCH(QString, file);
    QFETCH(QString, sent);
    const qint64 entry = owner("Transactions", kEntryServerId);
    if (!file.isEmpty())
        QVERIFY(writePicture(file));
    // The offline id 1700000000040 differs from every localPath in the data, so the expected file
    // names show that the name is taken from local_path.
    const qint64 id = photo("Transactions", entry, "1700000000040", localPath);
    QCOMPARE(SQLHelper::getCountOfNotSynced(), 1);

    if (manual) {
        // The temporary handle is gone at the end of this statement; the running chain holds the
        // service object from then on.
        BackupService::make()->sendImagesToStorage();
        QVERIFY(UploadFixture::waitForStep("backup invoiceImagesAPI"));
    } else {
        ParentClass::sendImagesToStorage(true);
        QVERIFY(UploadFixture::waitForChainEnd());
    }

    const QJsonArray files = m_fx.service.photoUploads();
    const QVariantMap row = UploadFixture::row("TransactionImages", id);
    // The count drops to 0 for both outcomes but in different ways: a sent photo gets isSynced 1,
    // while one whose file is gone keeps isSynced 0 and has its local_path emptied. The local_path
    // therefore takes part in what counts as waiting.
    QCOMPARE(SQLHelper::getCountOfNotSynced(), 0);
    QVERIFY(!Session::uploadRunning);
    if (sent.isEmpty()) {
        QVERIFY(files.isEmpty());
        QCOMPARE(row.value("local_path").toString(), QString());
        QCOMPARE(row.value("isSynced").toInt(), 0);
        return;
    }
    QCOMPARE(files.size(), 1);
    QCOMPARE(files.first().toObject().value("filename").toString(), sent);
    QCOMPARE(row.value("local_path").toString(), localPath);
    QVERIFY(!row.value("storage_path").toString().isEmpty());
    QCOMPARE(row.value("isSynced").toInt(), 1);
}

// withDevice says whether the book's body also carries pst, platform, device_id and app; bill and
// stock do, ledger and cash do not. ownerKey is the name under which the owner's server id is
// sent.
void tst_Photos::photoRowsGoToTheirBook_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("ownerKey");
    QTest::addColumn<bool>("withDevice");
    QTest::addColumn<QString>("step");
    QTest::newRow("ledger") << "Transactions" << "transactionImages" << "transaction_id" << false
                            << "transactionImagesAPI";
    QTest::newRow("cash") << "CashRegister" << "cashImages" << "cash_register_id" << false << "cashImagesAPI";
    QTest::newRow("bill") << "Invoices" << "invoiceImages" << "invoice_id" << true << "invoiceImagesAPI";
    QTest::newRow("stock") << "Stock" << "stockImages" << "stock_id" << true << "stockImagesAPI";
}

// A photo removed after its upload goes with its address and deleted 1, in
// exactly its book's keys.
void tst_Photos::photoRowsGoToTheirBook()
{
    QFETCH(QString, book);
    QFETCH(QString, table);
    QFETCH(QString, ownerKey);
    QFETCH(bool, withDevice);
    QFETCH(QString, step);
    const QString address = QStringLiteral("http://files.example/o/uploads%2F1-1700000000021.jpg?alt=media");
    // The text "deleted" in local_path marks the removed photo, and the address shows that its
    // file had been uploaded. The row still has to go, so that the service learns of the removal.
    const qint64 id = photo(book, owner(book, kEntryServerId), "1700000000021", "deleted", address);

    if (book == QLatin1String("Transactions"))
        ParentClass::transactionImagesAPI(false);
    else if (book == QLatin1String("CashRegister"))
        FirebaseData::cashImagesAPI(false);
    else if (book == QLatin1String("Invoices"))
        FirebaseData::invoiceImagesAPI(false);
    else
        FirebaseData::stockImagesAPI();
    QVERIFY(UploadFixture::waitForStep(step));
    QCOMPARE(UploadFixture::row("TransactionImages", id).value("isSynced").toInt(), 1);

    // ownerKey holds the owner's server id as a number, not its local id. serverId is empty
    // because this photo has none yet, and fb_key is sent empty although the row has an fb_id.
    QJsonObject expected{{ownerKey, 9001},         {"offline_id", "1700000000021"}, {"serverId", ""},
                         {"sPath", address},        {"fb_key", ""},                  {"deleted", 1}};
    if (withDevice) {
        expected.insert("pst", "");
        expected.insert("platform", "4");
        expected.insert("device_id", UploadFixture::kDeviceId);
        expected.insert("app", "4.0.0");
    }
    const QJsonObject sent = m_fx.service.uploadedRows(table).value("1700000000021").value("record").toObject();
    QCOMPARE(sent, expected);
    QVERIFY(!Session::uploadRunning);
}

void tst_Photos::photoOfAnEntryWithoutServerIdWaits()
{
    const qint64 entry = owner("Transactions", QString());
    // The photo already has an address, so the missing server id of its entry is the one thing in
    // its way.
    const qint64 id = photo("Transactions", entry, "1700000000031", "1700000000031",
                            "http://files.example/a.jpg");
    ParentClass::transactionImagesAPI(false); // nothing to send: done at once
    QVERIFY(m_fx.service.requests("/v1/transactions/createUpdateTransactionImages").isEmpty());
    QCOMPARE(UploadFixture::row("TransactionImages", id).value("isSynced").toInt(), 0);

    // Once its entry is acknowledged the photo goes.
    SqlExec::change("UPDATE Transactions SET serverId = 9001, isSynced = 1 WHERE id = ?", {entry});
    ParentClass::transactionImagesAPI(false);
    QVERIFY(UploadFixture::waitForStep("transactionImagesAPI"));
    QCOMPARE(UploadFixture::row("TransactionImages", id).value("isSynced").toInt(), 1);
    QCOMPARE(m_fx.service.uploadedRows("transactionImages").size(), 1);
}

void tst_Photos::refusedPhotoRowsRenewAndRunTheirStep_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QString>("table");
    // The first name is the step the case starts, the second the step run after the renewal.
    QTest::addColumn<QStringList>("started");
    // The ledger photos run the whole chain again; the stock photos the bill
    // photos, which lead back to them.
    QTest::newRow("ledger") << "Transactions" << "transactionImages"
                            << QStringList{"transactionImagesAPI", "businessAPI"};
    QTest::newRow("cash") << "CashRegister" << "cashImages" << QStringList{"cashImagesAPI", "cashImagesAPI"};
    QTest::newRow("bill") << "Invoices" << "invoiceImages"
                          << QStringList{"invoiceImagesAPI", "invoiceImagesAPI"};
    QTest::newRow("stock") << "Stock" << "stockImages" << QStringList{"stockImagesAPI", "invoiceImagesAPI"};
}

// A 401 renews the token once and starts the step of its book's name with
// the chain set; the photo then goes and the chain reaches its end.
void tst_Photos::refusedPhotoRowsRenewAndRunTheirStep()
{
    QFETCH(QString, book);
    QFETCH(QString, table);
    QFETCH(QStringList, started);
    // The address is already set, so no file has to be uploaded and the refused request is the
    // posting of the row.
    const qint64 id = photo(book, owner(book, kEntryServerId), "1700000000041", "1700000000041",
                            "http://files.example/s.jpg");
    QVERIFY(m_fx.service.behaveUpload({{"path", table}, {"code", 401}, {"times", 1}}));

    if (book == QLatin1String("Transactions"))
        ParentClass::transactionImagesAPI(true);
    else if (book == QLatin1String("CashRegister"))
        FirebaseData::cashImagesAPI(true);
    else if (book == QLatin1String("Invoices"))
        FirebaseData::invoiceImagesAPI(true);
    else
        FirebaseData::stockImagesAPI();
    QVERIFY(UploadFixture::waitForChainEnd());

    QCOMPARE(FirebaseData::startedSteps, started);
    QCOMPARE(m_fx.service.requests("/v1/auth/refreshToken").size(), 1);
    QCOMPARE(UploadFixture::row("TransactionImages", id).value("isSynced").toInt(), 1);
    // The row was posted twice and refused once; writes 1 shows that the refused post stored
    // nothing.
    QCOMPARE(m_fx.service.uploadedRows(table).value("1700000000041").value("writes").toInt(), 1);
    QVERIFY(!Session::uploadRunning);
}

void tst_Photos::everyEndOfAFileRequestClearsTheFlag_data()
{
    QTest::addColumn<QJsonObject>("behaviour");
    QTest::addColumn<bool>("requestOpenElsewhere");
    // Says whether the end of the chain is awaited as well, which is so for the file that cannot
    // be read.
    QTest::addColumn<bool>("chainGoesOn");
    QTest::newRow("code 200, empty data") << QJsonObject{{"path", "photos"}, {"emptyData", true}} << false << false;
    QTest::newRow("another code") << QJsonObject{{"path", "photos"}, {"code", 500}} << false << false;
    QTest::newRow("another HTTP status") << QJsonObject{{"path", "photos"}, {"status", 502}} << false << false;
    QTest::newRow("file cannot be read") << QJsonObject{} << false << true;
    QTest::newRow("another photo request open") << QJsonObject{} << true << false;
}

// However a file's request ends, or when the file is left for a later pass,
// the pass leaves no request marked, and the next pass uploads the file.
void tst_Photos::everyEndOfAFileRequestClearsTheFlag()
{
    QFETCH(QJsonObject, behaviour);
    QFETCH(bool, requestOpenElsewhere);
    QFETCH(bool, chainGoesOn);
    const qint64 id = photo("Transactions", owner("Transactions", kEntryServerId), "1700000000051",
                            "1700000000051");
    // The unreadable file is the one data row with chainGoesOn set, so that column also selects
    // it.
    const bool unreadable = chainGoesOn;
    // A folder under the file's name: there, but it cannot be read.
    const QString file = AppUtil::createFolderInAppDocDir() + QStringLiteral("1700000000051.jpg");
    if (unreadable)
        QVERIFY(QDir().mkpath(file));
    else
        QVERIFY(writePicture("1700000000051"));
    if (!behaviour.isEmpty())
        QVERIFY(m_fx.service.behaveUpload(behaviour));
    // The flag is set by hand, as if some other request were open. The pass must then leave the
    // file for later and the flag as it found it, because clearing it would release a request that
    // is not its own.
    Session::photoRequestOpen = requestOpenElsewhere;

    QSignalSpy chainEnded(&UploadEvents::instance(), &UploadEvents::chainEnded);
    QSignalSpy ended(&UploadEvents::instance(), &UploadEvents::stepEnded);
    ParentClass::sendImagesToStorage(false);
    QVERIFY(endedIn(ended, "sendImagesToStorage"));
    // wait() counts only a signal that comes after the call, so the end of the chain has to follow
    // the end of the step seen above.
    if (chainGoesOn)
        QVERIFY(chainEnded.wait());
    QVERIFY(!Session::uploadRunning);
    QCOMPARE(Session::photoRequestOpen, requestOpenElsewhere);
    QCOMPARE(UploadFixture::row("TransactionImages", id).value("storage_path").toString(), QString());

    // The flag is reset, and the folder under the file's name removed, so that a real picture can
    // be written there and nothing holds the second pass back.
    Session::photoRequestOpen = false;
    if (unreadable)
        QVERIFY(QDir(file).removeRecursively());
    QVERIFY(writePicture("1700000000051"));
    ParentClass::sendImagesToStorage(true);
    QVERIFY(UploadFixture::waitForChainEnd());
    QVERIFY(!UploadFixture::row("TransactionImages", id).value("storage_path").toString().isEmpty());
    QCOMPARE(UploadFixture::row("TransactionImages", id).value("isSynced").toInt(), 1);
    QVERIFY(!Session::uploadRunning);
}

void tst_Photos::hungRequestsEnd_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("photo file") << "photos";
    QTest::newRow("stock photos") << "stockImages";
}

// A request held past its (shortened) time-out ends, and the chain runs again.
void tst_Photos::hungRequestsEnd()
{
    QFETCH(QString, path);
    // Both time-outs are set far below the 5000 ms for which the request is held.
    UploadFrame::photoTimeoutMs = 300;
    UploadFrame::autoTimeoutMs = 300;
    const bool file = path == QLatin1String("photos");
    const QString book = file ? QStringLiteral("Transactions") : QStringLiteral("Stock");
    // The stock photo gets an address, so its row can be posted at once; the ledger photo has
    // none, so its file has to go first. That puts the held request at a different stage in each
    // data row.
    const qint64 id = photo(book, owner(book, kEntryServerId), "1700000000061", "1700000000061",
                            file ? QString() : QStringLiteral("http://files.example/s.jpg"));
    QVERIFY(writePicture("1700000000061"));
    QVERIFY(m_fx.service.behaveUpload({{"path", path}, {"delayMs", 5000}, {"noStore", true}, {"times", 1}}));

    QSignalSpy ended(&UploadEvents::instance(), &UploadEvents::stepEnded);
    if (file)
        ParentClass::sendImagesToStorage(true);
    else
        FirebaseData::stockImagesAPI();
    // The limit of 4000 ms lies below the 5000 ms hold, so a step that ends in time was ended by
    // its time-out and not by the late answer.
    QVERIFY(endedIn(ended, file ? QStringLiteral("sendImagesToStorage") : QStringLiteral("stockImagesAPI"), 4000));
    if (file) // the failed file still lets the posted rows go: the chain ends
        QVERIFY(UploadFixture::waitForChainEnd());
    QVERIFY(!Session::uploadRunning);
    QVERIFY(!Session::photoRequestOpen);
    QCOMPARE(UploadFixture::row("TransactionImages", id).value("isSynced").toInt(), 0);

    // The hold applies to one request only, and with the time-outs at 10000 ms the second run has
    // ample time to finish.
    UploadFrame::photoTimeoutMs = 10000;
    UploadFrame::autoTimeoutMs = 10000;
    if (file)
        ParentClass::sendImagesToStorage(true);
    else
        FirebaseData::stockImagesAPI();
    QVERIFY(UploadFixture::waitForChainEnd());
    QCOMPARE(UploadFixture::row("TransactionImages", id).value("isSynced").toInt(), 1);
}

// The manual pass and the four manual photo steps: every book's photo goes,
// and the chain ends with the loading overlay gone.
void tst_Photos::manualChainUploadsAndEnds()
{
    const QStringList books{"Transactions", "CashRegister", "Invoices", "Stock"};
    QList<qint64> ids;
    // The photos get offline ids 1700000000070 to 1700000000073, one per book. Each has a picture
    // and no address, so all four files have to be uploaded before their rows can go.
    for (int i = 0; i < books.size(); ++i) {
        const QString offlineId = QStringLiteral("170000000007%1").arg(i);
        QVERIFY(writePicture(offlineId));
        ids.append(photo(books.at(i), owner(books.at(i), kEntryServerId), offlineId, offlineId));
    }
    auto backup = BackupService::make();
    QSignalSpy ended(&UploadEvents::instance(), &UploadEvents::stepEnded);
    backup->sendImagesToStorage();
    backup.reset(); // the chain keeps the service alive
    // Waiting for this step is enough because the other three photo steps come before it; the
    // checks below read the rows of all four books.
    QVERIFY(UploadFixture::waitForStep("backup invoiceImagesAPI"));

    QCOMPARE(m_fx.service.photoUploads().size(), 4);
    for (const qint64 id : std::as_const(ids)) {
        const QVariantMap row = UploadFixture::row("TransactionImages", id);
        QVERIFY(!row.value("storage_path").toString().isEmpty());
        QCOMPARE(row.value("isSynced").toInt(), 1);
    }
    // One row in each table shows that the photos were sorted by book, although they share one
    // local table.
    for (const QString table : {"transactionImages", "cashImages", "invoiceImages", "stockImages"})
        QCOMPARE(m_fx.service.uploadedRows(table).size(), 1);
    QVERIFY(!Session::uploadRunning);
}

// An application object without a GUI is enough here: QImage can be filled and saved without one,
// unlike QPixmap.
QTEST_GUILESS_MAIN(tst_Photos)
#include "tst_photos.moc"

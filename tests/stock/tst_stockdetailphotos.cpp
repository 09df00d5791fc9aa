// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <stockdetailservice.h>
#include <stockphotofetch.h>

#include <appsharedpref.h>
#include <apputil.h>
#include <helperfunctions.h>
#include <recordingpresenter.h>
#include <session.h>
#include <settle.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <standinservice.h>
#include <testenv.h>
#include <testrows.h>
#include <textform.h>
#include <tokenrenewal.h>
#include <uibridge.h>

#include <s.h>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

const QString kStamp = QStringLiteral("2024-03-01 08:00:00");
const QString kEntryPath = QStringLiteral("b1/Items/i1/Stock/s1");
// The movement's server id is appended to this, giving a path that ends in "/61" for kServerId.
// Requests are counted by this common start.
const QString kListPath = QStringLiteral("/v2/stock/getStockImagesByStockId/");
const QString kServerId = QStringLiteral("61");
const QByteArray kJpeg("\xFF\xD8\xFF\xE0 a photo", 13);

// In order of id, so the tests can address rows by the order in which they were stored.
QList<QVariantMap> photoRows()
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM TransactionImages ORDER BY id"));
}

// The path ends in a separator, so file names are appended to it directly.
QString folder()
{
    return AppUtil::createFolderInAppDocDir();
}

// Bare file names sorted by name, so they compare with a fixed list; an empty list shows that no
// photo was kept.
QStringList folderFiles()
{
    return QDir(folder()).entryList(QDir::Files, QDir::Name);
}

// One photo as the server lists it. The offline id follows from the id, so record 1 carries "o1",
// and the deleted mark is the text "0" or "1" and not a boolean.
QJsonObject record(int id, const QString &key, const QString &sPath,
                   const QString &deleted = QStringLiteral("0"))
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("offline_id"), QStringLiteral("o") + QString::number(id)},
            {QStringLiteral("fb_key"), key},
            {QStringLiteral("sPath"), sPath},
            {QStringLiteral("is_deleted"), deleted}};
}

} // namespace

// The detail pane's photos against the stand-in: the slots of local photos,
// the server count's placeholders and their fetch, the download into the
// tapped slot under a safe name, removed records, and the failures that end a
// slot's progress.
class tst_StockDetailPhotos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void localPhotosFillAtMostThreeSlots();
    void serverCount_data();
    void serverCount();
    void offlineShowsPlaceholdersAndAsksNothing();
    void tappedSlotShowsProgressAlone();
    void aDeletedRecordNeverBecomesARow();
    void hostilePathsStayInThePhotoFolder_data();
    void hostilePathsStayInThePhotoFolder();
    void failuresEndTheProgress_data();
    void failuresEndTheProgress();
    void directDownloadOfAnUnmigratedAccount();
    void theListAsksOnlyTheConfiguredBase_data();
    void theListAsksOnlyTheConfiguredBase();
    void aLaterMovementIgnoresTheFirstsFetch();

private:
    qint64 addEntry(int imageCount, const QString &serverId = kServerId,
                    const QString &path = kEntryPath);
    qint64 storedPhoto(const QString &localPath, const QString &storagePath, const QString &key);
    // Blocks until oncreate has finished. A list fetch that loading sets off may still be running
    // then, so tests that depend on it wait for it separately.
    void load(qint64 id) { QCoro::waitFor(m_service->oncreate(QString::number(id), nullptr)); }
    QString put(const QString &objectPath);

    TestEnv m_env;
    StandInService m_standIn;
    RecordingPresenter m_presenter;
    // Held by pointer so that init can build a new one and cleanup can destroy it at a chosen
    // moment.
    std::unique_ptr<StockDetailService> m_service;
    // The movement added last; storedPhoto attaches its photos to this one.
    qint64 m_entry = 0;
};

void tst_StockDetailPhotos::initTestCase()
{
    S::load(QStringLiteral("en"));
    // Started once for the whole run; init clears it between tests.
    QVERIFY(m_standIn.start());
}

void tst_StockDetailPhotos::cleanupTestCase()
{
    m_standIn.stop();
    SQLHelper::closeForTesting();
}

void tst_StockDetailPhotos::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // The service asks for the photo list only for a migrated account, so this is the default
    // here; the unmigrated test turns it off.
    Session::isMigrated = true;
    TokenRenewal::resetRenewalCounts();
    QVERIFY(m_standIn.reset());
    m_standIn.pointPreferencesAtMe();
    // Seeded after the reset, which clears the server for the new test. The same token then goes
    // into the preferences and the session, so that requests carry one the server knows.
    m_standIn.control("POST", QStringLiteral("/seed"),
                      QJsonObject{{QStringLiteral("loginTokens"), QJsonArray{QStringLiteral("tok")}}});
    AppSharedPref::saveInfo(QStringLiteral("LoginToken"), QStringLiteral("tok"));
    Session::loginToken = QStringLiteral("tok");
    HelperFunctions::setConnectivityOverride(true);
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    // The new database must give the business id 1, since the item below is inserted under that
    // number.
    QCOMPARE(SQLHelper::insertBusiness(9, QStringLiteral("Shop"), QString(), QStringLiteral("b1"), kStamp,
                                       QStringLiteral("Rs"), QStringLiteral("b1")),
             1);
    QVERIFY(SQLHelper::insertItem(1, QStringLiteral("Rice"), QStringLiteral("kg"), 1, 2,
                                  QStringLiteral("b1/Items/i1"), kStamp, QStringLiteral("i1"))
            > 0);
    // Built last, once the preferences, session and database it works with are in place.
    m_service = std::make_unique<StockDetailService>();
}

void tst_StockDetailPhotos::cleanup()
{
    // The service goes first, then the requests still under way run out, so that none reaches the
    // server during the next test. The presenter stays until then for messages that come late.
    m_service.reset();
    QVERIFY(Settle::networkIdle());
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

// Inserts a stock in of 2 for item 1 and remembers it in m_entry. An empty server id is written as
// NULL and not as an empty text.
qint64 tst_StockDetailPhotos::addEntry(int imageCount, const QString &serverId, const QString &path)
{
    const qint64 id = TestRows::insert(
        QStringLiteral("ItemsDetail"),
        {{QStringLiteral("itemId"), 1}, {QStringLiteral("stockIN"), 2}, {QStringLiteral("entryDate"), kStamp},
         {QStringLiteral("fbId"), path}, {QStringLiteral("source"), QStringLiteral("Stock")},
         {QStringLiteral("serverId"), serverId.isEmpty() ? QVariant() : QVariant(serverId)},
         {QStringLiteral("ImageCount"), imageCount}, {QStringLiteral("created_at"), kStamp},
         {QStringLiteral("updated_at"), kStamp}});
    // The lambda gives QVERIFY a function without a return value, as its plain return needs.
    [&] { QVERIFY(id > 0); }();
    m_entry = id;
    return id;
}

// Stores a photo row for m_entry. The insert takes no storage address, so an update adds it, and a
// null local path is turned into an empty text on the way.
qint64 tst_StockDetailPhotos::storedPhoto(const QString &localPath, const QString &storagePath,
                                          const QString &key)
{
    const qint64 id = SQLHelper::insertTransactionImages(
        m_entry, localPath, kEntryPath + QStringLiteral("/Images/") + key, kStamp, key);
    // As the table holds them: an empty local path, never NULL.
    SqlExec::change(QStringLiteral("UPDATE TransactionImages SET storage_path = ?, "
                                   "local_path = COALESCE(local_path, '') WHERE id = ?"),
                    {storagePath, id});
    return id;
}

// Makes the server answer with the test photo at this path and returns the address a record or row
// can point to.
QString tst_StockDetailPhotos::put(const QString &objectPath)
{
    [&] { QVERIFY(m_standIn.putStorageObject(objectPath, kJpeg, 200, QStringLiteral("image/jpeg"))); }();
    return m_standIn.storageUrl(objectPath);
}

void tst_StockDetailPhotos::localPhotosFillAtMostThreeSlots()
{
    // Five photos against three slots: the service keeps all of them in images, but shows no more
    // than three.
    addEntry(5);
    const QStringList names{"p1", "p2.png", "p3.jpg", "p4", "p5"};
    // The key is the part before the first dot, so "p2.png" is stored under "p2".
    for (const QString &name : names)
        storedPhoto(name, QStringLiteral("http://h/") + name, name.section(u'.', 0, 0));
    // Written as ".jpg" whatever the stored name says; p5 gets no file, yet it still counts among
    // the images.
    for (const char *file : {"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"}) {
        QFile photo(folder() + QLatin1String(file));
        QVERIFY(photo.open(QIODevice::WriteOnly) && photo.write(kJpeg) == kJpeg.size());
    }
    load(m_entry);
    const StockDetailService &s = *m_service;
    QVERIFY(s.showImages);
    QCOMPARE(s.images.size(), 5); // the viewer gets them all
    QVERIFY(s.slotShown(1) && s.slotShown(2) && s.slotShown(3));
    QVERIFY(!s.slotShown(4));
    // ".png" and ".jpg" in a stored name stand for the ".jpg" file of the base name.
    QCOMPARE(s.photoSlots[0].file, folder() + QStringLiteral("p1.jpg"));
    QCOMPARE(s.photoSlots[1].file, folder() + QStringLiteral("p2.jpg"));
    QCOMPARE(s.photoSlots[2].file, folder() + QStringLiteral("p3.jpg"));
    QCOMPARE(s.images.at(3).file, folder() + QStringLiteral("p4.jpg"));
    QVERIFY(!s.photoSlots[0].expect); // local photos are no placeholders
    // With photos held here the service is not asked.
    QVERIFY(Settle::networkIdle());
    // The device is online and the account migrated, so the absence of a request comes from the
    // stored rows.
    QCOMPARE(m_standIn.requests(kListPath).size(), 0);
}

void tst_StockDetailPhotos::serverCount_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("listed");      // records the service lists
    QTest::addColumn<QList<bool>>("placeholders");
    QTest::addColumn<int>("shownSlots");  // slots shown after the fetch
    QTest::addColumn<int>("asks");

    using B = QList<bool>;
    QTest::newRow("2") << 2 << 2 << B{true, true, false} << 2 << 1;
    QTest::newRow("7") << 7 << 7 << B{true, true, true} << 3 << 1;
    // The placeholder stays although the list came back empty, so the slot can still be tapped.
    QTest::newRow("1, the service lists none") << 1 << 0 << B{true, false, false} << 1 << 1;
    // The server would list two photos here, so zero rows later show that a count below one is not
    // followed by a request.
    QTest::newRow("-1") << -1 << 2 << B{false, false, false} << 0 << 0;
    QTest::newRow("0") << 0 << 2 << B{false, false, false} << 0 << 0;
}

void tst_StockDetailPhotos::serverCount()
{
    QFETCH(int, count);
    QFETCH(int, listed);
    QFETCH(QList<bool>, placeholders);
    QFETCH(int, shownSlots);
    QFETCH(int, asks);
    addEntry(count);
    QJsonArray records;
    for (int i = 1; i <= listed; ++i)
        records.append(record(i, QStringLiteral("k%1").arg(i), QStringLiteral("http://h/k%1.jpg").arg(i)));
    QVERIFY(m_standIn.scriptPhotoList(kServerId, records, 200, QStringLiteral("stock")));

    load(m_entry);
    const StockDetailService &s = *m_service;
    // Read straight after the load: the placeholders come from the movement's own count and not
    // from the server's answer.
    QCOMPARE((QList<bool>{s.photoSlots[0].expect, s.photoSlots[1].expect, s.photoSlots[2].expect}), placeholders);
    QCOMPARE(s.showImages, count > 0);
    QVERIFY(!s.photoSlots[0].loading && !s.photoSlots[1].loading && !s.photoSlots[2].loading); // the load's own fetch has no slot

    // Waits for the list request that the load set off by itself. With asks at 0 there is no
    // request to wait for.
    QVERIFY(Settle::on(m_service.get(), &StockDetailService::changed, [&] {
        return m_standIn.requests(kListPath).size() == asks;
    }));
    // Seven listed and one request make 7 rows; two listed and no request make 0. The slots stay
    // limited to three even when more rows exist.
    QCOMPARE(photoRows().size(), listed * asks);
    QCOMPARE(s.images.size(), listed * asks);
    int shown = 0;
    for (int n = 1; n <= 3; ++n)
        shown += s.slotShown(n) ? 1 : 0;
    QCOMPARE(shown, shownSlots);
    // The stored records wait for a tap: no file was fetched.
    QVERIFY(folderFiles().isEmpty());
    // Reloading the same movement asks once more, then holds its rows.
    load(m_entry);
    QVERIFY(Settle::networkIdle());
    // Once rows are stored they answer the second load: 2 listed and 1 request stay at 1. With
    // none listed nothing was stored, so the second load asks again and 1 becomes 2. With a count
    // of 0 or -1 it stays at 0.
    QCOMPARE(m_standIn.requests(kListPath).size(), listed > 0 ? asks : 2 * asks);
}

void tst_StockDetailPhotos::offlineShowsPlaceholdersAndAsksNothing()
{
    HelperFunctions::setConnectivityOverride(false);
    addEntry(2);
    load(m_entry);
    QVERIFY(m_service->showImages);
    // The count of 2 alone marks slots 1 and 2 as expecting a photo, and leaves slot 3 out.
    QVERIFY(m_service->photoSlots[0].expect && m_service->photoSlots[1].expect && !m_service->photoSlots[2].expect);
    QVERIFY(Settle::networkIdle());
    QCOMPARE(m_standIn.requests(kListPath).size(), 0);
}

void tst_StockDetailPhotos::tappedSlotShowsProgressAlone()
{
    HelperFunctions::setConnectivityOverride(false); // no fetch of its own at load
    addEntry(2);
    const QString first = put(QStringLiteral("users/9/Stock/1900.jpg"));
    const QString second = put(QStringLiteral("users/9/Stock/1901.jpg"));
    QVERIFY(m_standIn.scriptPhotoList(kServerId,
                                      {record(1, QStringLiteral("k1"), first),
                                       record(2, QStringLiteral("k2"), second)},
                                      200, QStringLiteral("stock")));
    load(m_entry);
    HelperFunctions::setConnectivityOverride(true);

    // The coroutine runs at once up to its first wait, so the progress can be checked here before
    // any reply is handled. The task is kept, because its end is awaited further down.
    auto task = m_service->getTrxImagesById(QStringLiteral("2"));
    QVERIFY(m_service->photoSlots[1].loading);
    QVERIFY(!m_service->photoSlots[0].loading && !m_service->photoSlots[2].loading);
    // A second tap on the same slot meanwhile starts nothing.
    m_service->slotAction(QStringLiteral("2"));
    QCoro::waitFor(std::move(task));
    QVERIFY(Settle::networkIdle());

    QVERIFY(!m_service->photoSlots[1].loading);
    // A single list request shows that the second tap was ignored while the first was still
    // loading.
    QCOMPARE(m_standIn.requests(kListPath).size(), 1);
    QCOMPARE(m_service->images.size(), 2);
    // The slot number picks the photo by position: slot 2 takes the second record, and its file is
    // named after the last part of the address.
    QCOMPARE(m_service->photoSlots[1].file, folder() + QStringLiteral("1901.jpg"));
    QVERIFY(m_service->photoSlots[0].file.isEmpty()); // slot 1 waits for its own tap
    QCOMPARE(folderFiles(), QStringList{QStringLiteral("1901.jpg")});
    // The list stores a row for both photos, but a file is fetched only for the tapped slot. The
    // row then holds the file's name without ".jpg".
    const QList<QVariantMap> rows = photoRows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(TextForm::ofSqlOrEmpty(rows.at(1).value(QStringLiteral("local_path"))), QStringLiteral("1901"));
    QCOMPARE(TextForm::ofSqlOrEmpty(rows.at(1).value(QStringLiteral("fb_id"))),
             kEntryPath + QStringLiteral("/Images/k2"));
    QCOMPARE(TextForm::ofSqlOrEmpty(rows.at(1).value(QStringLiteral("trxId"))), QString::number(m_entry));

    // Slot 3 with two photos listed: the progress ends without a download.
    m_service->photoSlots[2].expect = true;
    QCoro::waitFor(m_service->getTrxImagesById(QStringLiteral("3")));
    QVERIFY(!m_service->photoSlots[2].loading);
    QCOMPARE(folderFiles(), QStringList{QStringLiteral("1901.jpg")});
}

void tst_StockDetailPhotos::aDeletedRecordNeverBecomesARow()
{
    addEntry(3);
    // Given the server id 1 below, so the first record of the list refers to this very row.
    const qint64 held = storedPhoto(QString(), QStringLiteral("http://h/a.jpg"), QStringLiteral("k1"));
    SqlExec::change(QStringLiteral("UPDATE TransactionImages SET serverId = '1' WHERE id = ?"), {held});
    const QString live = m_standIn.storageUrl(QStringLiteral("users/9/Stock/live.jpg")); // not served
    // Four cases in one list: record 1 is deleted and held here, so its row is marked; record 2 is
    // deleted and unknown, and record 3 has no address, so neither is stored; record 4 is live and
    // becomes a row even though its photo cannot be fetched.
    QVERIFY(m_standIn.scriptPhotoList(
        kServerId,
        {record(1, QStringLiteral("k1"), QStringLiteral("http://h/a.jpg"), QStringLiteral("1")),
         record(2, QStringLiteral("k2"), QStringLiteral("http://h/gone.jpg"), QStringLiteral("1")),
         record(3, QStringLiteral("k3"), QString()),
         record(4, QStringLiteral("k4"), live)},
        200, QStringLiteral("stock")));
    HelperFunctions::setConnectivityOverride(false);
    load(m_entry);
    HelperFunctions::setConnectivityOverride(true);
    QCOMPARE(m_service->images.size(), 1);

    QCoro::waitFor(m_service->getTrxImagesById(QStringLiteral("1")));

    QVERIFY(!m_service->photoSlots[0].loading);
    const QList<QVariantMap> rows = photoRows();
    QCOMPARE(rows.size(), 2); // the held one and the live one
    // The held row is not removed from the table: its local path becomes "deleted", and it no
    // longer appears among the images.
    QCOMPARE(TextForm::ofSqlOrEmpty(rows.at(0).value(QStringLiteral("local_path"))), QStringLiteral("deleted"));
    QCOMPARE(TextForm::ofSqlOrEmpty(rows.at(1).value(QStringLiteral("storage_path"))), live);
    QCOMPARE(m_service->images.size(), 1);
    QCOMPARE(m_service->images.first().storagePath, live);
}

void tst_StockDetailPhotos::hostilePathsStayInThePhotoFolder_data()
{
    QTest::addColumn<QString>("object"); // the storage object, percent-encoded in its address
    QTest::addColumn<QString>("name");   // the file it is kept as, without ".jpg"

    // What counts is the part after the last separator, so the steps upwards fall away and "evil"
    // remains.
    QTest::newRow("..%2F climbing out") << "users/9/Stock/../../../../evil.jpg" << "evil";
    // Backslashes are encoded as %5C and do not split the path. The percent signs and dots are
    // then dropped, which leaves "users5C5C5Cwin".
    QTest::newRow("%5C separators") << "users\\..\\..\\win.jpg" << "users5C5C5Cwin";
    QTest::newRow("no %2F at all") << "flat.jpg" << "flat";
    // Without its ending the last part consists of dots alone, so no name is left and record 1's
    // offline id, "o1", takes its place.
    QTest::newRow("nothing left: the offline id") << "a/...jpg" << "o1";
}

void tst_StockDetailPhotos::hostilePathsStayInThePhotoFolder()
{
    QFETCH(QString, object);
    QFETCH(QString, name);
    HelperFunctions::setConnectivityOverride(false);
    addEntry(1);
    const QString address = put(object);
    QVERIFY(m_standIn.scriptPhotoList(kServerId, {record(1, QStringLiteral("k1"), address)}, 200,
                                      QStringLiteral("stock")));
    load(m_entry);
    HelperFunctions::setConnectivityOverride(true);

    QCoro::waitFor(m_service->getTrxImagesById(QStringLiteral("1")));

    QVERIFY(!m_service->photoSlots[0].loading);
    // A plain address's name carries a digest of the whole address.
    const QStringList keptFiles = folderFiles();
    // Exactly one file must exist, which also ensures that the search at the end has something to
    // look at.
    QCOMPARE(keptFiles.size(), 1);
    // Cuts off the four characters of ".jpg".
    const QString kept = keptFiles.first().chopped(4);
    // Accepts the name alone or followed by a dash and twelve hexadecimal digits, as in
    // "flat-0123456789ab". The name is escaped, so its characters are matched literally.
    QVERIFY2(QRegularExpression(QStringLiteral("^%1(-[0-9a-f]{12})?$").arg(QRegularExpression::escape(name)))
                 .match(kept)
                 .hasMatch(),
             qPrintable(kept));
    QCOMPARE(m_service->photoSlots[0].file, folder() + kept + QStringLiteral(".jpg"));
    QCOMPARE(TextForm::ofSqlOrEmpty(photoRows().first().value(QStringLiteral("local_path"))), kept);
    // No picture anywhere else under the profile.
    QDirIterator files(m_env.path(), {QStringLiteral("*.jpg")}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    // Walks the whole test profile, hidden files and subfolders included, and requires each
    // picture's folder to be the photo folder. Cleaning a path drops its closing slash, so both
    // sides get one back.
    while (files.hasNext()) {
        const QString file = QDir::cleanPath(files.next());
        QCOMPARE(QFileInfo(file).absolutePath() + u'/', QDir::cleanPath(folder()) + u'/');
    }
}

void tst_StockDetailPhotos::failuresEndTheProgress_data()
{
    QTest::addColumn<int>("listCode");
    QTest::addColumn<QString>("body");    // what the storage answers: "photo", "html", "404"
    // Rows expected after the attempt. When only the storage fails, the row from the list remains,
    // so the count is 1 even though no file is kept.
    QTest::addColumn<int>("listed");

    // The records are scripted here as well, but with an error code as the answer none of them may
    // be stored.
    QTest::newRow("list 404") << 404 << "photo" << 0;
    QTest::newRow("list 500") << 500 << "photo" << 0;
    QTest::newRow("list 200 without records") << 200 << "none" << 0;
    QTest::newRow("storage 404") << 200 << "404" << 1;
    // The content type claims a picture while the body is a page of text, so the type given by the
    // server is not enough for a file to be kept.
    QTest::newRow("a page served as a picture") << 200 << "html" << 1;
}

void tst_StockDetailPhotos::failuresEndTheProgress()
{
    QFETCH(int, listCode);
    QFETCH(QString, body);
    QFETCH(int, listed);
    HelperFunctions::setConnectivityOverride(false);
    addEntry(1);
    const QString object = QStringLiteral("users/9/Stock/2000.jpg");
    if (body == QLatin1String("html"))
        QVERIFY(m_standIn.putStorageObject(object, "<html>login</html>", 200, QStringLiteral("image/jpeg")));
    else if (body == QLatin1String("404"))
        QVERIFY(m_standIn.putStorageObject(object, "gone", 404, QStringLiteral("text/plain")));
    else
        put(object);
    // With "none" the photo itself is served, but no record leads to it, so the attempt ends at
    // the empty list.
    const QJsonArray records = body == QLatin1String("none")
                                   ? QJsonArray{}
                                   : QJsonArray{record(1, QStringLiteral("k1"), m_standIn.storageUrl(object))};
    QVERIFY(m_standIn.scriptPhotoList(kServerId, records, listCode, QStringLiteral("stock")));
    load(m_entry);
    HelperFunctions::setConnectivityOverride(true);

    QCoro::waitFor(m_service->getTrxImagesById(QStringLiteral("1")));

    QVERIFY(!m_service->photoSlots[0].loading);
    QVERIFY(m_service->photoSlots[0].file.isEmpty());
    // The failed slot has no file, and the row count separates a failed list from a failed
    // download.
    QCOMPARE(photoRows().size(), listed);
    QVERIFY(folderFiles().isEmpty());
    // The slot still stands for the service's photo, ready for another tap.
    QVERIFY(m_service->slotShown(1));
}

void tst_StockDetailPhotos::directDownloadOfAnUnmigratedAccount()
{
    Session::isMigrated = false;
    HelperFunctions::setConnectivityOverride(false);
    // A count of -1 announces no photos; the three slots come from the rows stored below.
    addEntry(-1);
    storedPhoto(QString(), put(QStringLiteral("users/9/Stock/3000.jpg")), QStringLiteral("k1"));
    // Files of this device that went missing, never uploaded.
    storedPhoto(QStringLiteral("gone2"), QString(), QStringLiteral("k2"));
    // Neither this photo nor the one before it has a file or a storage address, so there is
    // nothing to download for slots 2 and 3.
    storedPhoto(QStringLiteral("gone3"), QString(), QStringLiteral("k3"));
    load(m_entry);
    HelperFunctions::setConnectivityOverride(true);
    QCOMPARE(m_service->images.size(), 3);

    // An unmigrated account skips the list and downloads straight from the storage address in its
    // row. The progress is already set when the call returns.
    m_service->slotAction(QStringLiteral("1"));
    QVERIFY(m_service->photoSlots[0].loading);
    // The download runs on after the tap, so the test waits on the service's change signal until
    // the slot's progress has ended.
    QVERIFY(Settle::on(m_service.get(), &StockDetailService::changed,
                       [&] { return !m_service->photoSlots[0].loading; }));
    QCOMPARE(m_service->photoSlots[0].file, folder() + QStringLiteral("3000.jpg"));
    QCOMPARE(m_standIn.requests(kListPath).size(), 0); // no list for an unmigrated account
    QCOMPARE(TextForm::ofSqlOrEmpty(photoRows().first().value(QStringLiteral("local_path"))),
             QStringLiteral("3000"));

    // Without a storage address: slot 2 says so, slot 3 stays silent; neither keeps a progress.
    m_service->slotAction(QStringLiteral("2"));
    m_service->slotAction(QStringLiteral("3"));
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Something went wrong!")});
    QVERIFY(!m_service->photoSlots[1].loading && !m_service->photoSlots[2].loading);
    // A slot past the list does nothing.
    m_service->images.removeLast();
    // Two images are left, so slot 3 has no photo behind it although the slot itself exists; the
    // tap must not start a progress.
    m_service->slotAction(QStringLiteral("3"));
    QVERIFY(!m_service->photoSlots[2].loading);
}

void tst_StockDetailPhotos::theListAsksOnlyTheConfiguredBase_data()
{
    // The server id becomes part of the request path, so only a whole number is accepted. The
    // other values lead to no list request at all.
    QTest::addColumn<QString>("serverId");
    QTest::addColumn<int>("asks");
    QTest::newRow("a whole number") << "61" << 1;
    QTest::newRow("a path climbing out") << "../../users/fetchData/1" << 0;
    QTest::newRow("a query") << "61?user=2" << 0;
    QTest::newRow("another host") << "@evil.example/x" << 0;
}

void tst_StockDetailPhotos::theListAsksOnlyTheConfiguredBase()
{
    QFETCH(QString, serverId);
    QFETCH(int, asks);
    HelperFunctions::setConnectivityOverride(false);
    addEntry(1, serverId);
    load(m_entry);
    HelperFunctions::setConnectivityOverride(true);

    QCoro::waitFor(m_service->getTrxImagesById(QStringLiteral("1")));

    // The progress has to end even when no request could be made for the id.
    QVERIFY(!m_service->photoSlots[0].loading);
    // Every path starts with "/", so this returns all recorded requests, among them the test's own
    // control calls, which the loop has to allow.
    const QJsonArray asked = m_standIn.requests(QStringLiteral("/"));
    int lists = 0;
    for (const QJsonValue &request : asked) {
        const QString path = request[QStringLiteral("path")].toString();
        QVERIFY2(path.startsWith(kListPath) || path.startsWith(QStringLiteral("/__control")),
                 qPrintable(path));
        lists += path.startsWith(kListPath) ? 1 : 0;
    }
    QCOMPARE(lists, asks);
    if (asks > 0)
        QCOMPARE(m_standIn.requests(kListPath).first()[QStringLiteral("path")].toString(), kListPath + serverId);
    // The address helper follows the same rule by itself: it returns an empty address exactly for
    // the ids that are not asked for.
    QVERIFY(StockPhotoFetch::listAddress(serverId).isEmpty() == (asks == 0));
}

void tst_StockDetailPhotos::aLaterMovementIgnoresTheFirstsFetch()
{
    HelperFunctions::setConnectivityOverride(false);
    const qint64 first = addEntry(1);
    const QString address = put(QStringLiteral("users/9/Stock/4000.jpg"));
    QVERIFY(m_standIn.scriptPhotoList(kServerId, {record(1, QStringLiteral("k1"), address)}, 200,
                                      QStringLiteral("stock")));
    // Has its own server id and path and expects no photos, so anything that appears in its slots
    // would come from the first movement.
    const qint64 second = addEntry(-1, QStringLiteral("62"), QStringLiteral("b1/Items/i1/Stock/s2"));
    load(first);
    HelperFunctions::setConnectivityOverride(true);

    // The fetch for the first movement is still waiting when the second is loaded into the same
    // service, so its replies arrive while another movement is shown.
    auto task = m_service->getTrxImagesById(QStringLiteral("1"));
    load(second);
    // The first task is carried to its end and not cancelled, so the checks below run after all of
    // its effects.
    QCoro::waitFor(std::move(task));
    QVERIFY(Settle::networkIdle());

    // The first movement's photo is stored and fetched, but the pane shows the second.
    QCOMPARE(m_service->entryId, QString::number(second));
    QVERIFY(m_service->images.isEmpty() && !m_service->showImages);
    QVERIFY(m_service->photoSlots[0].file.isEmpty() && !m_service->photoSlots[0].loading);
    // The slot and images stay untouched, but the finished download is still kept on disk for the
    // first movement.
    QCOMPARE(folderFiles(), QStringList{QStringLiteral("4000.jpg")});
}

// Runs with a QCoreApplication, as the service is tested without widgets and needs only an event
// loop.
QTEST_GUILESS_MAIN(tst_StockDetailPhotos)
#include "tst_stockdetailphotos.moc"

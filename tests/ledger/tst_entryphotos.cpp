// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <homeclassservice.h>

#include <appsharedpref.h>
#include <apputil.h>
#include <helperfunctions.h>
#include <recordingpresenter.h>
#include <servicedialogs.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <standinservice.h>
#include <testenv.h>
#include <uibridge.h>

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

const QString kStamp = QStringLiteral("2024-03-01 08:00:00");
// The stored entry carries this as its fb_id, and photo rows sit below it as "/Images/" plus a
// key. The lookup in openEntry() and the expected fb_id values are built from the same constant,
// so they change together.
const QString kEntryPath = QStringLiteral("users/9/Business/b1/Clients/c1/Transactions/e1");

// Encodes a real picture in memory, so a download has a body that decodes as an image. The bytes
// are PNG although the tests serve them under .jpg names: the kept file name comes from the
// address, not from the format.
QByteArray pngBytes()
{
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Ordering by id makes at(0) the row inserted first, which the index-based checks rely on.
QList<QVariantMap> photoRows()
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM TransactionImages ORDER BY id"));
}

QJsonObject record(int id, const QString &offlineId, const QString &key, const QJsonValue &sPath,
                   int deleted = 0)
{
    QJsonObject r{{QStringLiteral("id"), id},
                  {QStringLiteral("offline_id"), offlineId},
                  {QStringLiteral("fb_key"), key},
                  {QStringLiteral("is_deleted"), deleted}};
    // An undefined sPath leaves the field out of the record altogether, which is not the same as
    // sending null or an empty text.
    if (!sPath.isUndefined())
        r.insert(QStringLiteral("sPath"), sPath);
    return r;
}

} // namespace

class tst_EntryPhotos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pickingFillsThreeSlots();
    void removalRights_data();
    void removalRights();
    void listMergeAndDownload();
    void listAnswering404TurnsSpinnerOff();
    void downloadKeepsOnlyPictures_data();
    void downloadKeepsOnlyPictures();
    void oneListPerOpening();
    void serverPhotoOfAnotherDevicesEntry_data();
    void serverPhotoOfAnotherDevicesEntry();

private:
    qint64 addStoredPhoto(const QString &localPath, const QString &storagePath);
    void openEntry(const QString &serverId, int imageCount);

    TestEnv m_env;
    // Started once for the whole run but reset before each test. Checks that expect exactly one
    // recorded request depend on that reset.
    StandInService m_standIn;
    RecordingPresenter m_presenter;
    std::unique_ptr<HomeClassService> m_svc;
    // Row id of the entry that init() stores; the helpers attach photos to it and open it.
    qint64 m_entry = -1;
};

void tst_EntryPhotos::initTestCase()
{
    QVERIFY(m_standIn.start());
}

void tst_EntryPhotos::cleanupTestCase()
{
    m_standIn.stop();
    SQLHelper::closeForTesting();
}

void tst_EntryPhotos::init()
{
    // The database is closed before the environment is renewed, and the service object is built
    // last, once preferences, session and presenter are in place.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    QVERIFY(m_standIn.reset());
    m_standIn.pointPreferencesAtMe();
    // Registers the same token that is saved as LoginToken just below. The list test later expects
    // it back in the request header as "Bearer tok".
    m_standIn.control("POST", QStringLiteral("/seed"),
                      QJsonObject{{QStringLiteral("loginTokens"), QJsonArray{QStringLiteral("tok")}}});
    AppSharedPref::saveInfo(QStringLiteral("LoginToken"), QStringLiteral("tok"));
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    HelperFunctions::setConnectivityOverride(true);
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    m_entry = SQLHelper::insertTransaction(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("0"),
                                           QString(), kStamp, kEntryPath, QString(), kStamp,
                                           QStringLiteral("e1"));
    m_svc = std::make_unique<HomeClassService>();
}

void tst_EntryPhotos::cleanup()
{
    // The service goes first, while the presenter is still set. Clearing the file handler matters
    // when a failed check leaves the picking test early, because that handler refers to local
    // variables of the test.
    m_svc.reset();
    ServiceDialogs::setOpenFile({});
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

// Stores a photo row for m_entry and returns its id. localPath serves three times: as local_path,
// as the last piece of fb_id and as the offline id, so "k1" gives a row at kEntryPath +
// "/Images/k1". Call it before openEntry(), which reads the rows once.
qint64 tst_EntryPhotos::addStoredPhoto(const QString &localPath, const QString &storagePath)
{
    const qint64 id = SQLHelper::insertTransactionImages(m_entry, localPath,
                                                         kEntryPath + QStringLiteral("/Images/") + localPath,
                                                         kStamp, localPath);
    if (!storagePath.isEmpty())
        SqlExec::change(QStringLiteral("UPDATE TransactionImages SET storage_path = ? WHERE id = ?"),
                        {storagePath, id});
    return id;
}

// Sets the state of an open edit form without going through setData(). serverId is the id the list
// request is made with. imageCount is set independently of the stored rows, so a test can claim
// photos that have no row here yet.
void tst_EntryPhotos::openEntry(const QString &serverId, int imageCount)
{
    m_svc->entryMode = QStringLiteral("edit");
    m_svc->editEntryId = QString::number(m_entry);
    EntryPhotoState &p = m_svc->photos;
    p.entryId = QString::number(m_entry);
    p.entryPath = kEntryPath;
    p.serverId = serverId;
    p.imageCount = imageCount;
    // A snapshot: rows added after this point do not show up in the list by themselves.
    p.imageList = SQLHelper::getImages(kEntryPath, QString());
}

void tst_EntryPhotos::pickingFillsThreeSlots()
{
    QTemporaryDir dir;
    int picks = 0;
    ServiceDialogs::setOpenFile([&](QObject *, const QString &group, const QStringList &ext) {
        // QCOMPARE leaves its function with a plain return when it fails, which does not fit a
        // lambda that returns a QString. The inner void lambda takes that return, so a mismatch is
        // recorded and a path is still handed back.
        [&] {
            QCOMPARE(group, QStringLiteral("images"));
            QCOMPARE(ext, (QStringList{QStringLiteral("jpg"), QStringLiteral("png")}));
        }();
        return dir.filePath(QStringLiteral("p%1.jpg").arg(++picks));
    });
    // The fourth pick returns p4.jpg, yet the list must stay at three. The files are never
    // created; picking only needs their paths.
    for (int i = 0; i < 4; ++i)
        m_svc->getImages();
    QCOMPARE(picks, 4); // the dialog opens every time
    QCOMPARE(m_svc->photos.imageList.size(), 3);
    QCOMPARE(m_svc->photos.picOneFile, dir.filePath(QStringLiteral("p1.jpg")));
    QCOMPARE(m_svc->photos.picThreeFile, dir.filePath(QStringLiteral("p3.jpg")));

    ServiceDialogs::setOpenFile([](QObject *, const QString &, const QStringList &) { return QString(); });
    // Frees a slot first, so that staying at two proves the empty path added nothing, not that the
    // list was full.
    m_svc->photos.imageList.removeLast();
    m_svc->getImages(); // cancelled
    QCOMPARE(m_svc->photos.imageList.size(), 2);
}

// "stored" tells whether slot 1 holds a database photo or just a picked file. Removing a stored
// photo takes "rwd"; a picked file can be dropped even with "r", since no row is touched.
void tst_EntryPhotos::removalRights_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("removed");

    QTest::newRow("stored, rw") << "rw" << true << false;
    QTest::newRow("stored, rwd") << "rwd" << true << true;
    QTest::newRow("picked, r") << "r" << false << true;
}

void tst_EntryPhotos::removalRights()
{
    QFETCH(QString, access);
    QFETCH(bool, stored);
    QFETCH(bool, removed);
    AppSharedPref::saveInfo(QStringLiteral("access"), access);
    const qint64 first = addStoredPhoto(QStringLiteral("k1"), QString());
    addStoredPhoto(QStringLiteral("k2"), QString());
    openEntry(QStringLiteral("1"), 2);
    if (!stored) {
        ImageModel picked;
        picked.file = m_env.path() + QStringLiteral("/x.jpg");
        // The picked file takes slot 1 and pushes the stored photos back, giving x, k1, k2.
        m_svc->photos.imageList.prepend(picked);
    }

    m_svc->picOnedlt();
    // With stored photos the list goes from 2 to 1 on removal and stays at 2 on refusal. With a
    // picked file in front it goes from 3 to 2, which the formula gives as 1 + 1.
    QCOMPARE(m_svc->photos.imageList.size(), removed ? 1 + (stored ? 0 : 1) : 2);
    const bool rowGone = SqlExec::maps(QStringLiteral("SELECT id FROM TransactionImages WHERE id = ?"),
                                       {first}).isEmpty();
    // The row of k1 may vanish only when it was the photo removed; taking out a picked file must
    // leave it alone.
    QCOMPARE(rowGone, stored && removed);
    QCOMPARE(m_presenter.messages.contains(QStringLiteral("Access Denied")), stored && !removed);
    if (stored && removed) // the second photo moves into slot 1
        QVERIFY(m_svc->photos.picOneFile.endsWith(QStringLiteral("k2.jpg")));
}

void tst_EntryPhotos::listMergeAndDownload()
{
    const QString goodPath = m_standIn.storageUrl(QStringLiteral("users/9/Images/abc.jpg"));
    QVERIFY(m_standIn.putStorageObject(QStringLiteral("users/9/Images/abc.jpg"), pngBytes()));
    // Record 1 is complete and can be downloaded, record 2 has an empty key, record 3 is marked
    // deleted and record 4 has no sPath. Only the first two may become rows.
    QVERIFY(m_standIn.scriptPhotoList(
        QStringLiteral("55"),
        {record(1, QStringLiteral("o1"), QStringLiteral("key1"), goodPath),
         record(2, QStringLiteral("o2"), QString(), QStringLiteral("http://127.0.0.1:1/o/x.jpg")),
         record(3, QStringLiteral("o3"), QStringLiteral("key3"), QStringLiteral("http://h/y.jpg"), 1),
         record(4, QStringLiteral("o4"), QStringLiteral("key4"), QJsonValue::Undefined)}));
    openEntry(QStringLiteral("55"), 2);

    // The argument names the slot: the list is merged first, then slot 1 is downloaded in the same
    // call.
    QCoro::waitFor(m_svc->getTrxImagesById(QStringLiteral("1")));

    const auto rows = photoRows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(SqlExec::text(rows.at(0), QStringLiteral("fb_id")), kEntryPath + QStringLiteral("/Images/key1"));
    // An empty key falls back to the offline id.
    QCOMPARE(SqlExec::text(rows.at(1), QStringLiteral("fb_id")), kEntryPath + QStringLiteral("/Images/o2"));
    QCOMPARE(SqlExec::text(rows.at(1), QStringLiteral("serverId")), QStringLiteral("2"));
    QCOMPARE(SqlExec::text(rows.at(0), QStringLiteral("isSynced")), QStringLiteral("1"));
    // Slot 1 downloaded under the object's last piece.
    const QString target = AppUtil::createFolderInAppDocDir() + QStringLiteral("abc.jpg");
    QVERIFY(QFile::exists(target));
    QCOMPARE(m_svc->photos.picOneFile, target);
    // local_path keeps the base name without the extension, so abc.jpg is stored as "abc".
    QCOMPARE(SqlExec::text(photoRows().at(0), QStringLiteral("local_path")), QStringLiteral("abc"));
    QVERIFY(!m_svc->photos.picOneLoading);

    const QJsonArray asked = m_standIn.requests(QStringLiteral("/v2/transactions/"));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first()[QStringLiteral("path")].toString(),
             QStringLiteral("/v2/transactions/getTransactionImagesByTransactionId/55"));
    QCOMPARE(asked.first()[QStringLiteral("headers")][QStringLiteral("authorization")].toString(),
             QStringLiteral("Bearer tok"));

    // A record marked deleted later marks the stored row removed.
    m_svc->photos.listAnswered = false;
    // The same key comes back marked deleted, so the merge has to find the existing row.
    // listAnswered was cleared just before, because an opening whose list has been answered does
    // not ask again.
    QVERIFY(m_standIn.scriptPhotoList(QStringLiteral("55"),
                                      {record(1, QStringLiteral("o1"), QStringLiteral("key1"), goodPath, 1)}));
    QCoro::waitFor(m_svc->getTrxImagesById(QString()));
    QCOMPARE(SqlExec::text(photoRows().at(0), QStringLiteral("local_path")), QStringLiteral("deleted"));
}

void tst_EntryPhotos::listAnswering404TurnsSpinnerOff()
{
    // A failed list request must still end the loading state of the tapped slot, here slot 2, and
    // must leave both table and list empty.
    QVERIFY(m_standIn.scriptPhotoList(QStringLiteral("56"), {}, 404));
    openEntry(QStringLiteral("56"), 1);
    QCoro::waitFor(m_svc->getTrxImagesById(QStringLiteral("2")));
    QVERIFY(!m_svc->photos.picTwoLoading);
    QVERIFY(photoRows().isEmpty());
    QVERIFY(m_svc->photos.imageList.isEmpty());
}

void tst_EntryPhotos::downloadKeepsOnlyPictures_data()
{
    QTest::addColumn<QString>("object");  // stored at the stand-in, "" for none
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("address"); // "" for the object's storage address
    QTest::addColumn<QString>("file");    // kept file name, "" for none

    QTest::newRow("picture") << "a/b/pic1.jpg" << 200 << true << "" << "pic1.jpg";
    QTest::newRow("404") << "a/pic2.jpg" << 404 << true << "" << "";
    // This row and "server error body" separate the two conditions: status 200 with a body that is
    // no picture, and a proper picture sent with status 500. Neither may be kept.
    QTest::newRow("not a picture") << "a/pic3.jpg" << 200 << false << "" << "";
    QTest::newRow("server error body") << "a/pic4.jpg" << 500 << true << "" << "";
    // Without ".jpg" the last piece "...jpg" leaves only "..", which cannot serve as a file name,
    // so the offline id "off9" is used.
    QTest::newRow("dots give way to the offline id") << "a/...jpg" << 200 << true << "" << "off9.jpg";
    QTest::newRow("ftp") << "" << 200 << true << "ftp://127.0.0.1/x.jpg" << "";
    QTest::newRow("no address") << "" << 200 << true << "not an address" << "";
}

void tst_EntryPhotos::downloadKeepsOnlyPictures()
{
    QFETCH(QString, object);
    QFETCH(int, status);
    QFETCH(bool, picture);
    QFETCH(QString, address);
    QFETCH(QString, file);
    if (!object.isEmpty())
        QVERIFY(m_standIn.putStorageObject(object, picture ? pngBytes() : QByteArray("<html>no</html>"),
                                           status));
    const QString url = address.isEmpty() ? m_standIn.storageUrl(object) : address;
    const qint64 id = addStoredPhoto(QStringLiteral("off9"), url);
    // addStoredPhoto() filled local_path with "off9"; emptying it makes the photo look not yet
    // downloaded. The offline id keeps "off9" for the fallback name.
    SqlExec::change(QStringLiteral("UPDATE TransactionImages SET local_path = '' WHERE id = ?"), {id});
    openEntry(QStringLiteral("1"), 1);
    // Listed before the download, so the refused cases can show that no file was left behind, not
    // even a partial one.
    const QStringList before = QDir(AppUtil::createFolderInAppDocDir()).entryList(QDir::Files);

    QCoro::waitFor(m_svc->donwnload1(m_svc->photos.imageList.first()));

    QVERIFY(!m_svc->photos.picOneLoading);
    const QStringList after = QDir(AppUtil::createFolderInAppDocDir()).entryList(QDir::Files);
    if (file.isEmpty()) {
        QCOMPARE(after, before);
        QCOMPARE(m_svc->photos.picOneFile, QString());
        QCOMPARE(SqlExec::text(photoRows().first(), QStringLiteral("local_path")), QString());
    } else {
        QCOMPARE(after, QStringList{file});
        QCOMPARE(m_svc->photos.picOneFile, AppUtil::createFolderInAppDocDir() + file);
        // Dropping the four characters of ".jpg" gives the stored base name: "pic1.jpg" becomes
        // "pic1".
        QCOMPARE(SqlExec::text(photoRows().first(), QStringLiteral("local_path")),
                 file.chopped(4));
    }
}

void tst_EntryPhotos::oneListPerOpening()
{
    // Every record is removed: nothing is stored, and the layout must not ask again.
    QVERIFY(m_standIn.scriptPhotoList(
        QStringLiteral("57"), {record(1, QStringLiteral("o1"), QStringLiteral("k"), QStringLiteral("http://h/a.jpg"), 1)}));
    openEntry(QStringLiteral("57"), 2);
    // The claimed count of 2 with no local rows marks slots 1 and 2 as remote and leaves slot 3
    // alone. The call also starts the list request itself, which is why the next step waits for
    // listAnswered.
    m_svc->showSavedImages();
    QVERIFY(m_svc->photos.picOneRemote && m_svc->photos.picTwoRemote && !m_svc->photos.picThreeRemote);
    QTRY_VERIFY(m_svc->photos.listAnswered);
    // The image list is still empty here, so it is the answered flag, not the number of photos,
    // that must hold back a second request.
    QCoro::waitFor(m_svc->getTrxImagesById(QStringLiteral("1")));
    QVERIFY(!m_svc->photos.picOneLoading);
    QCOMPARE(m_standIn.requests(QStringLiteral("/v2/transactions/")).size(), 1);
}

void tst_EntryPhotos::serverPhotoOfAnotherDevicesEntry_data()
{
    QTest::addColumn<bool>("details");
    QTest::newRow("entry form") << false;
    QTest::newRow("details pane") << true;
}

// An entry another device made, with one photo on the service and none here:
// opening it asks for its list by its server id, and the slot downloads.
void tst_EntryPhotos::serverPhotoOfAnotherDevicesEntry()
{
    QFETCH(bool, details);
    // Unlike the other tests, this one opens the entry through the service's own entry points, so
    // a real business and party are stored for it.
    const qint64 business = SQLHelper::insertBusiness(9, QStringLiteral("Shop"), QString(),
                                                      QStringLiteral("users/9/Business/b1"), kStamp,
                                                      QStringLiteral("Rs"), QStringLiteral("b1"));
    QVERIFY(business > 0);
    const qint64 party = SQLHelper::insertClient(QString::number(business), 0, QStringLiteral("Ali"),
                                                 QStringLiteral("users/9/Business/b1/Clients/c1"), kStamp,
                                                 QStringLiteral("923001111111"), QStringLiteral("c1"));
    QVERIFY(party > 0);
    // As the change feed leaves it: uploaded, its photo counted but not listed here.
    QCOMPARE(SqlExec::change(QStringLiteral("UPDATE Transactions SET customer_id = ?, serverId = 55, "
                                            "ImageCount = 1, isSynced = 1 WHERE id = ?"),
                             {party, m_entry}),
             1);
    const QString object = QStringLiteral("users/9/Images/other.jpg");
    QVERIFY(m_standIn.putStorageObject(object, pngBytes()));
    QVERIFY(m_standIn.scriptPhotoList(
        QStringLiteral("55"), {record(7, QStringLiteral("o7"), QStringLiteral("key7"), m_standIn.storageUrl(object))}));

    const QString entry = QString::number(m_entry);
    // Two ways in that fill different states: showDetails() works on detailPhotos and setData() on
    // photos. The same expectations then run on either one.
    if (details)
        m_svc->showDetails(entry, QStringLiteral("0"), nullptr);
    else
        QCoro::waitFor(m_svc->setData(QString::number(party), QString(), QStringLiteral("red"),
                                      QStringLiteral("home"), 0, QStringLiteral("edit"), entry, nullptr));
    // A reference, not a copy, so the waits below see the state change.
    const EntryPhotoState &pane = details ? m_svc->detailPhotos : m_svc->photos;
    QVERIFY(pane.showImages);
    QVERIFY(pane.picOneRemote); // the download control, before the list answers
    QTRY_VERIFY(pane.listAnswered);

    const QJsonArray asked = m_standIn.requests(QStringLiteral("/v2/transactions/"));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first()[QStringLiteral("path")].toString(),
             QStringLiteral("/v2/transactions/getTransactionImagesByTransactionId/55"));
    const auto rows = photoRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(SqlExec::text(rows.first(), QStringLiteral("trxId")), entry);
    QCOMPARE(SqlExec::text(rows.first(), QStringLiteral("fb_id")), kEntryPath + QStringLiteral("/Images/key7"));
    QCOMPARE(pane.imageList.size(), 1);

    if (details)
        m_svc->detail_slotTapped(QStringLiteral("1"));
    else
        m_svc->getTrxImagesById(QStringLiteral("1")); // not awaited, as the slot's tap
    // The tap is not awaited, so the event loop is run until the file name appears.
    QTRY_VERIFY(!pane.picOneFile.isEmpty());
    const QFileInfo file(pane.picOneFile);
    QVERIFY(file.exists());
    // absolutePath() has no trailing slash while the app folder's path ends with one, hence the
    // added character.
    QCOMPARE(file.absolutePath() + u'/', AppUtil::createFolderInAppDocDir());
    QVERIFY(!pane.picOneLoading);
    QCOMPARE(SqlExec::text(photoRows().first(), QStringLiteral("local_path")), file.completeBaseName());
    // Still one request after the tap: the download uses the list that was already merged.
    QCOMPARE(m_standIn.requests(QStringLiteral("/v2/transactions/")).size(), 1);
}

QTEST_MAIN(tst_EntryPhotos)
#include "tst_entryphotos.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <stockinoutphotos.h>
#include <stockinoutservice.h>
#include <stockphotofetch.h>

#include <appsharedpref.h>
#include <apputil.h>
#include <helperfunctions.h>
#include <standinsession.h>
#include <photoslotsbox.h>
#include <recordingpresenter.h>
#include <servicedialogs.h>
#include <session.h>
#include <settle.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <standinservice.h>
#include <storagepermission.h>
#include <testenv.h>
#include <tokenrenewal.h>

#include <s.h>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Only the text form matters here, because init() writes this same stamp into both time columns of
// the entry and storedPhoto() into every photo row.
const QString kStamp = QStringLiteral("2024-03-01 08:00:00");
const QString kEntryPath = QStringLiteral("b-Noor/Items/i1/Stock/s1");
// A photo can be filed under the entry's own path or under this linked record.
// SQLHelper::getImages() is given both paths, and slotFilesOfStoredPhotos() files one photo here
// to show that it is listed with the others.
const QString kLinkPath = QStringLiteral("b-Noor/Clients/c1/Transactions/t1");
const QString kListPath = QStringLiteral("/v2/stock/getStockImagesByStockId/");
const QString kServerId = QStringLiteral("61");

// The order by id is relied on: the fetch test takes rows.last() as the row that the fetch has
// just added.
QList<QVariantMap> photoRows()
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM TransactionImages ORDER BY id"));
}

QString column(const QVariantMap &row, const char *name)
{
    return SqlExec::text(row, QString::fromLatin1(name));
}

// The "<no row>" marker keeps a deleted row apart from a row whose local path is empty. The data
// tables use the same text as an expected value.
QString localPathOf(qint64 id)
{
    const QList<QVariantMap> rows =
        SqlExec::maps(QStringLiteral("SELECT local_path FROM TransactionImages WHERE id = ?"), {id});
    return rows.isEmpty() ? QStringLiteral("<no row>") : column(rows.first(), "local_path");
}

// Callers append the file name directly, as in folder() + "1700.jpg", so the returned path has to
// end with a separator.
QString folder()
{
    return AppUtil::createFolderInAppDocDir();
}

QStringList folderFiles()
{
    return QDir(folder()).entryList(QDir::Files, QDir::Name);
}

// True only when the file opens and all five bytes of "photo" are accepted. The QFile closes as it
// leaves scope, so the file is complete once the caller goes on.
bool writeFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("photo") == 5;
}

QJsonObject record(int id, const QString &offlineId, const QString &key, const QString &sPath,
                   const QString &deleted = QStringLiteral("0"))
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("offline_id"), offlineId},
            {QStringLiteral("fb_key"), key},
            {QStringLiteral("sPath"), sPath},
            {QStringLiteral("is_deleted"), deleted}};
}

} // namespace

// The stock entry form's photos: picks, the slots, removal with its rights,
// and the fetch of an edited entry's photos from the service.
class tst_StockPhotos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs init() and cleanup() around each data row as well as each plain test, so no row
    // sees the photos or picks of the row before.
    void init();
    void cleanup();
    void cleanupTestCase();

    void picksAppendUpToThree();
    void removalOfPicks_data();
    void removalOfPicks();
    void removalOfStoredPhotos_data();
    void removalOfStoredPhotos();
    void slotFilesOfStoredPhotos();
    void photoBoxFollowsTheService();

    void fetchIntoATappedSlot_data();
    void fetchIntoATappedSlot();
    void fetchMarksRemovedPhotosAndKeepsPicks();
    void fetchOfAnotherEntryLeavesTheForm();

private:
    // An edited entry as the form's load leaves it: its id, record path, link
    // and photos; `serverId` empty for an entry never uploaded.
    void openEntry(const QString &serverId = kServerId);
    qint64 storedPhoto(const QString &localPath, const QString &storagePath,
                       const QString &serverId = QString(), const QString &owner = kEntryPath);
    QStringList slotFiles() const;
    void pickFiles(QTemporaryDir &dir, const QString &suffix = QStringLiteral(".jpg"));

    TestEnv m_env;
    StandInService m_standIn;
    RecordingPresenter m_presenter;
    std::unique_ptr<StockInOutService> m_service;
    qint64 m_entry = 0;
    // Counts the openings of the file dialog and also names the files: the second opening creates
    // p2. It goes up even when the service then ignores the pick.
    int m_picks = 0;
    // What the dialog was last asked to offer: the group name first, then the extensions in the
    // order given.
    QStringList m_offered;
};

void tst_StockPhotos::initTestCase()
{
    // The tests compare visible texts such as "Delete Entry" and "Access Denied", so the English
    // strings have to be loaded before any of them runs.
    S::load(QStringLiteral("en"));
    QVERIFY(m_standIn.start());
}

void tst_StockPhotos::cleanupTestCase()
{
    m_standIn.stop();
    SQLHelper::closeForTesting();
}

void tst_StockPhotos::init()
{
    StandInSession::startAccepted(m_env, m_standIn, m_presenter);
    // A failed check inside a called function leaves only that function. Asking here stops init()
    // from building a service on a session that did not start.
    if (QTest::currentTestFailed())
        return;
    // The full right is the default for each test. removalOfStoredPhotos() overwrites it with the
    // right of its own data row.
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rwd"));
    m_service = std::make_unique<StockInOutService>();
    // The returned row id is what ties the photos to the entry: storedPhoto() passes it on, and
    // the fetch test expects it in trxId.
    m_entry = SQLHelper::insertStock(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("0"),
                                     QStringLiteral("12.5"), QStringLiteral("0"), QStringLiteral("125"),
                                     QString(), kStamp, kEntryPath, kStamp, kLinkPath,
                                     QStringLiteral("stock"), QStringLiteral("s1"));
    QVERIFY(m_entry > 0);
    m_picks = 0;
    m_offered.clear();
}

void tst_StockPhotos::cleanup()
{
    m_service.reset();
    // The handlers set by the tests capture locals by reference, such as the temporary directory
    // or a counter. Those are gone once the test function returns, so the handlers must be emptied
    // before anything can call them again.
    ServiceDialogs::setOpenFile({});
    ServiceDialogs::setConfirm({});
    StoragePermission::handler = {};
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

void tst_StockPhotos::openEntry(const QString &serverId)
{
    // An empty id is written as NULL through an invalid QVariant, so an entry that was never
    // uploaded has no server id at all rather than an empty text.
    SqlExec::change(QStringLiteral("UPDATE ItemsDetail SET serverId = ? WHERE id = ?"),
                    {serverId.isEmpty() ? QVariant() : QVariant(serverId), m_entry});
    m_service->types = QStringLiteral("edit");
    m_service->direction = QStringLiteral("green");
    m_service->entryId = QString::number(m_entry);
    m_service->entryFbId = kEntryPath;
    m_service->entryLink = kLinkPath;
    // The list has to be filled before showSavedImages(), which derives the three slot files from
    // it. Calling it first would show the slots of the previous list.
    m_service->imageList = SQLHelper::getImages(kEntryPath, kLinkPath);
    m_service->showSavedImages();
}

qint64 tst_StockPhotos::storedPhoto(const QString &localPath, const QString &storagePath,
                                    const QString &serverId, const QString &owner)
{
    // The key follows from the number of rows: k1 for the first photo, k2 for the second. The
    // fetch tests depend on this, as their record "k1" must meet the photo stored first. Storing a
    // photo after deleting a row could repeat a key.
    const QString key = QStringLiteral("k") + QString::number(photoRows().size() + 1);
    const qint64 id = SQLHelper::insertTransactionImages(m_entry, localPath,
                                                         owner + QStringLiteral("/Images/") + key,
                                                         kStamp, key);
    // As the fetch stores them: an empty local path, never NULL.
    SqlExec::change(QStringLiteral("UPDATE TransactionImages SET storage_path = ?, serverId = ?, "
                                   "isSynced = 1, local_path = COALESCE(local_path, '') WHERE id = ?"),
                    {storagePath, serverId, id});
    return id;
}

QStringList tst_StockPhotos::slotFiles() const
{
    // A slot without a photo gives an empty string, so the list has three elements whatever the
    // number of photos.
    return {m_service->picOneFile, m_service->picTwoFile, m_service->picThreeFile};
}

void tst_StockPhotos::pickFiles(QTemporaryDir &dir, const QString &suffix)
{
    // The directory is captured by reference and must outlive every pick made through this
    // handler, while the suffix is copied. If the file cannot be written, the empty return value
    // counts as a dialog closed without a choice.
    ServiceDialogs::setOpenFile([this, &dir, suffix](QObject *, const QString &group,
                                                     const QStringList &extensions) {
        m_offered = QStringList{group} + extensions;
        const QString file = dir.filePath(QStringLiteral("p%1").arg(++m_picks) + suffix);
        return writeFile(file) ? file : QString();
    });
}

void tst_StockPhotos::picksAppendUpToThree()
{
    QTemporaryDir dir;
    pickFiles(dir, QStringLiteral(".png"));
    m_service->types = QStringLiteral("new");
    QSignalSpy changed(m_service.get(), &StockInOutService::changed);
    // One pick more than there are slots. The fourth must leave both the list and the count of
    // changed signals at three.
    for (int i = 0; i < 4; ++i)
        QCoro::waitFor(m_service->getImages());

    QCOMPARE(m_offered, (QStringList{QStringLiteral("images"), QStringLiteral("jpg"), QStringLiteral("png")}));
    QCOMPARE(m_picks, 4); // the fourth pick still opens the dialog
    QCOMPARE(m_service->imageList.size(), 3);
    QCOMPARE(changed.size(), 3);
    QCOMPARE(slotFiles(), (QStringList{dir.filePath("p1.png"), dir.filePath("p2.png"), dir.filePath("p3.png")}));
    // A pick is its file alone until the save stores it.
    for (const ImageModel &pick : std::as_const(m_service->imageList)) {
        QVERIFY(!pick.isStored());
        QVERIFY(pick.localPath.isEmpty() && pick.storagePath.isEmpty() && pick.fbId.isEmpty());
        QVERIFY(pick.offlineId.isEmpty());
    }
    // The folder exists but stays empty, which shows that picking does not copy the file into it.
    QVERIFY(QDir(folder()).exists());
    QVERIFY(folderFiles().isEmpty());
    QVERIFY(photoRows().isEmpty());

    ServiceDialogs::setOpenFile([](QObject *, const QString &, const QStringList &) { return QString(); });
    // Removing the third photo first makes room. With three photos still held, an unchanged count
    // could come from the limit instead of from the empty choice.
    QCoro::waitFor(m_service->picThreedlt());
    QCoro::waitFor(m_service->getImages());
    QCOMPARE(m_service->imageList.size(), 2); // nothing chosen
}

void tst_StockPhotos::removalOfPicks_data()
{
    QTest::addColumn<int>("picks");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QStringList>("files"); // the slots afterwards, by pick number
    QTest::newRow("slot 2 of three: the third moves up") << 3 << 2 << QStringList{"p1", "p3", ""};
    QTest::newRow("slot 1 of three") << 3 << 1 << QStringList{"p2", "p3", ""};
    QTest::newRow("slot 3 of three") << 3 << 3 << QStringList{"p1", "p2", ""};
    QTest::newRow("the only photo") << 1 << 1 << QStringList{"", "", ""};
    // The question is asked for an empty slot too, but the confirmed removal then finds nothing to
    // take out, so p1 stays where it is.
    QTest::newRow("a slot without a photo") << 1 << 2 << QStringList{"p1", "", ""};
}

void tst_StockPhotos::removalOfPicks()
{
    QFETCH(int, picks);
    QFETCH(int, slot);
    QFETCH(QStringList, files);
    QTemporaryDir dir;
    pickFiles(dir);
    m_service->types = QStringLiteral("new");
    for (int i = 0; i < picks; ++i)
        QCoro::waitFor(m_service->getImages());
    // The reply is kept instead of being called at once, so the test can look at the list before
    // any answer and then give both answers in turn.
    std::function<void(bool)> answer;
    QStringList asked;
    ServiceDialogs::setConfirm([&](QObject *, const QString &title, const QString &cancelText,
                                   const QString &okText, std::function<void(bool)> reply) {
        asked << title << cancelText << okText;
        answer = reply;
    });
    if (slot == 1)
        m_service->picOneDeleteDialog(nullptr);
    else if (slot == 2)
        m_service->picTwoDeleteDialog(nullptr);
    else
        m_service->picThreeDeleteDialog(nullptr);
    QCOMPARE(asked, (QStringList{QStringLiteral("Delete Entry"), QStringLiteral("Cancel"), QStringLiteral("OK")}));
    // Refusing comes first, since the list must still be whole for the later removal to be
    // checked.
    answer(false);
    QCOMPARE(m_service->imageList.size(), picks);
    answer(true);

    QStringList expected;
    // An empty name stays an empty string. Passing it through filePath() would give a path ending
    // in ".jpg" that no empty slot reports.
    for (const QString &name : std::as_const(files))
        expected << (name.isEmpty() ? QString() : dir.filePath(name + QStringLiteral(".jpg")));
    QCOMPARE(slotFiles(), expected);
    // The count drops only if the slot held a photo: three picks and slot 2 leave 3 - 1 = 2, while
    // one pick and slot 2 leave 1 - 0 = 1.
    QCOMPARE(m_service->imageList.size(), picks - (slot <= picks ? 1 : 0));
    QVERIFY(m_presenter.messages.isEmpty());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("p1.jpg")))); // the picked file is not touched
}

void tst_StockPhotos::removalOfStoredPhotos_data()
{
    QTest::addColumn<QString>("storagePath");
    QTest::addColumn<QString>("access");
    QTest::addColumn<bool>("rowGoneFirst");
    QTest::addColumn<QString>("rowAfter"); // local_path of the row, "<no row>" when deleted
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("left");

    const QString up = QStringLiteral("http://127.0.0.1:1/storage/o/a.jpg");
    // The storage address decides between the first two rows. Without one the row is deleted, and
    // with one it stays with "deleted" as its local path, so that the removal can still be passed
    // on.
    QTest::newRow("never uploaded: the row goes") << QString() << "rwd" << false << "<no row>" << "" << 1;
    QTest::newRow("uploaded: marked for the upload") << up << "rwd" << false << "deleted" << "" << 1;
    QTest::newRow("without rwd: Access Denied") << up << "rw" << false << "1700" << "Access Denied" << 2;
    QTest::newRow("no right at all") << QString() << "" << false << "1700" << "Access Denied" << 2;
    // The row has vanished before the removal, so the database has nothing to change. The message
    // appears and the form keeps both photos.
    QTest::newRow("the database refuses") << QString() << "rwd" << true << "<no row>"
                                          << "Something went wrong!" << 2;
}

void tst_StockPhotos::removalOfStoredPhotos()
{
    QFETCH(QString, storagePath);
    QFETCH(QString, access);
    QFETCH(bool, rowGoneFirst);
    QFETCH(QString, rowAfter);
    QFETCH(QString, message);
    QFETCH(int, left);
    AppSharedPref::saveInfo(QStringLiteral("access"), access);
    // The server id is "9" in every data row, even the one without a storage address, so it is not
    // what separates deleting from marking.
    const qint64 first = storedPhoto(QStringLiteral("1700"), storagePath, QStringLiteral("9"));
    // This second photo shows whether the slots close up: after a successful removal 1701.jpg must
    // stand in slot 1.
    storedPhoto(QStringLiteral("1701"), QString());
    QVERIFY(writeFile(folder() + QStringLiteral("1700.jpg")));
    openEntry();
    QCOMPARE(m_service->picOneFile, folder() + QStringLiteral("1700.jpg"));
    // Deleted only after openEntry(), so the service still lists a photo the table no longer has.
    if (rowGoneFirst)
        SqlExec::change(QStringLiteral("DELETE FROM TransactionImages WHERE id = ?"), {first});
    ServiceDialogs::setConfirm([](QObject *, const QString &, const QString &, const QString &,
                                  std::function<void(bool)> reply) { reply(true); });

    m_service->picOneDeleteDialog(nullptr);

    QCOMPARE(m_presenter.messages.join(u','), message);
    QCOMPARE(m_service->imageList.size(), left);
    QCOMPARE(m_service->picOneFile,
             folder() + (left == 1 ? QStringLiteral("1701.jpg") : QStringLiteral("1700.jpg")));
    QCOMPARE(localPathOf(first), rowAfter);
    if (rowAfter == QLatin1String("deleted")) {
        // The row was stored with isSynced = 1. The removal has to reset it, or the mark would
        // look as if it had been sent already.
        const QList<QVariantMap> rows =
            SqlExec::maps(QStringLiteral("SELECT isSynced FROM TransactionImages WHERE id = ?"), {first});
        QCOMPARE(column(rows.first(), "isSynced"), QStringLiteral("0"));
    }
    // Opened again, the entry lists what the table holds.
    openEntry();
    // The reload can differ from the form. When the database refused, the form still held two
    // photos, but the table has only one row left. A row marked "deleted" is skipped as well.
    QCOMPARE(m_service->imageList.size(), rowAfter == QLatin1String("1700") ? 2 : 1);
    // The stored file stays on disk in every case, even when its row is deleted.
    QVERIFY(QFile::exists(folder() + QStringLiteral("1700.jpg")));
}

void tst_StockPhotos::slotFilesOfStoredPhotos()
{
    // Stored names as other devices and books leave them, and a removed one.
    storedPhoto(QStringLiteral("1800"), QString());
    storedPhoto(QStringLiteral("deleted"), QStringLiteral("http://h/x.jpg"));
    storedPhoto(QStringLiteral("1801.png"), QString(), QString(), kLinkPath);
    storedPhoto(QString(), QStringLiteral("http://h/only-remote.jpg"));
    storedPhoto(QStringLiteral("1802"), QString());
    QVERIFY(writeFile(folder() + QStringLiteral("1800.jpg")));

    openEntry();
    // Of the five rows, four are listed. The last of them, 1802, has no slot because there are
    // only three, and the third slot is empty because that photo has no local name yet.
    QCOMPARE(m_service->imageList.size(), 4); // the removed one is never listed
    // Slot 2's ".png" name stands for the ".jpg" file, which is missing here:
    // the slot keeps the file it waits for and shows its download mark.
    QCOMPARE(slotFiles(), (QStringList{folder() + "1800.jpg", folder() + "1801.jpg", QString()}));

    // Without the storage permission no stored file is looked up.
    int asked = 0;
    // Refuses the permission and counts the questions. The count must be one for the whole list,
    // not one for each photo.
    StoragePermission::handler = [&asked](bool) {
        ++asked;
        return false;
    };
    m_service->imageList = SQLHelper::getImages(kEntryPath, kLinkPath);
    m_service->showSavedImages();
    QCOMPARE(asked, 1);
    QCOMPARE(slotFiles(), (QStringList{QString(), QString(), QString()}));
}

void tst_StockPhotos::photoBoxFollowsTheService()
{
    QTemporaryDir dir;
    pickFiles(dir);
    // The widget is a local that points at the service, so it is destroyed before cleanup() resets
    // that service.
    StockInOutPhotos photos;
    photos.resize(400, 60);
    photos.setService(m_service.get());
    photos.show();
    PhotoSlotsBox *box = photos.box();
    // Counts the remove marks on view, one for each photo shown. isVisible() also needs the parent
    // to be shown, which is why show() comes first.
    auto visibleSlots = [box] {
        int shown = 0;
        for (QToolButton *mark : box->findChildren<QToolButton *>(QStringLiteral("remove")))
            shown += mark->isVisible() ? 1 : 0;
        return shown;
    };
    m_service->types = QStringLiteral("new");
    m_service->direction = QStringLiteral("red");
    m_service->showSavedImages();
    QCOMPARE(visibleSlots(), 0);

    // A tap on the box picks; a remove mark asks before it removes.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QTRY_COMPARE(m_service->imageList.size(), 1);
    QCOMPARE(visibleSlots(), 1);
    ServiceDialogs::setConfirm([](QObject *, const QString &, const QString &, const QString &,
                                  std::function<void(bool)> reply) { reply(true); });
    QToolButton *mark = nullptr;
    // Marks of empty slots exist as hidden children, so the search must pick the visible one. A
    // hidden button would not stand for the photo just added.
    for (QToolButton *candidate : box->findChildren<QToolButton *>(QStringLiteral("remove")))
        if (candidate->isVisible())
            mark = candidate;
    QVERIFY(mark);
    QTest::mouseClick(mark, Qt::LeftButton);
    QTRY_VERIFY(m_service->imageList.isEmpty());
    QCOMPARE(visibleSlots(), 0);
}

void tst_StockPhotos::fetchIntoATappedSlot_data()
{
    QTest::addColumn<int>("listCode");     // what the photo list answers
    QTest::addColumn<bool>("first401");    // the first ask answers 401
    QTest::addColumn<bool>("renewalRefused");
    QTest::addColumn<bool>("uploaded");    // the entry has a server id
    QTest::addColumn<int>("asks");         // requests the list got
    QTest::addColumn<bool>("downloaded");  // slot 2 shows its photo

    QTest::newRow("listed, slot 2 downloaded") << 200 << false << false << true << 1 << true;
    // The first ask gets 401 and the repeated one gets the list, which makes two requests and
    // still ends with the photo in slot 2.
    QTest::newRow("401: renewed and asked again") << 200 << true << false << true << 2 << true;
    QTest::newRow("401 and the renewal refused") << 200 << true << true << true << 1 << false;
    QTest::newRow("404: no photos on the service") << 404 << false << false << true << 1 << false;
    QTest::newRow("500") << 500 << false << false << true << 1 << false;
    // Without a server id there is nothing to put into the request path, so the count stays at
    // zero.
    QTest::newRow("never uploaded: nothing asked") << 200 << false << false << false << 0 << false;
}

void tst_StockPhotos::fetchIntoATappedSlot()
{
    QFETCH(int, listCode);
    QFETCH(bool, first401);
    QFETCH(bool, renewalRefused);
    QFETCH(bool, uploaded);
    QFETCH(int, asks);
    QFETCH(bool, downloaded);
    // The first photo is here; the second only on the service.
    const QString object = QStringLiteral("users/9/Stock/1900.jpg");
    QVERIFY(m_standIn.putStorageObject(object, QByteArray("\xFF\xD8\xFF\xE0 a photo"), 200,
                                       QStringLiteral("image/jpeg")));
    // Being the first row, this photo gets the key k1, and with server id "1" it matches the first
    // record below. Only the second record is new to the table.
    storedPhoto(QStringLiteral("1899"), QStringLiteral("http://h/1899.jpg"), QStringLiteral("1"));
    QVERIFY(writeFile(folder() + QStringLiteral("1899.jpg")));
    QVERIFY(m_standIn.scriptPhotoList(kServerId,
                                      {record(1, QStringLiteral("k1"), QStringLiteral("k1"),
                                              QStringLiteral("http://h/1899.jpg")),
                                       record(2, QStringLiteral("o2"), QStringLiteral("k2"),
                                              m_standIn.storageUrl(object))},
                                      listCode, QStringLiteral("stock")));
    // Scripted on top of the list answer, so it meets the first request and leaves the list for
    // the one after the renewal.
    if (first401)
        QVERIFY(m_standIn.script("GET", kListPath + kServerId, 401,
                                 R"([{"code":401,"message":"Unauthenticated","data":[]}])"));
    if (renewalRefused)
        QVERIFY(m_standIn.refuseTokenRenewal());
    openEntry(uploaded ? kServerId : QString());
    QCOMPARE(m_service->imageList.size(), 1);

    // The argument is the number of the tapped slot, and it decides which loading flag is raised.
    // A QCoro task runs at once up to its first suspension, so the flag can be checked before
    // waiting.
    auto task = m_service->getTrxImagesById(QStringLiteral("2"));
    QCOMPARE(m_service->picTwoLoading, asks > 0); // without a request it is over at once
    QVERIFY(!m_service->picOneLoading);
    QCoro::waitFor(std::move(task));

    QVERIFY(!m_service->picTwoLoading);
    // Waits until no request is under way, so that a late extra request would still show in the
    // count below.
    QVERIFY(Settle::networkIdle());
    const QJsonArray asked = m_standIn.requests(kListPath);
    QCOMPARE(asked.size(), asks);
    if (asks > 0)
        QCOMPARE(asked.first()[QStringLiteral("path")].toString(), kListPath + kServerId);
    // "Bearer tok" is the token from before the renewal. The repeated request must carry another
    // one.
    if (first401 && !renewalRefused)
        QVERIFY(asked.last()[QStringLiteral("headers")][QStringLiteral("authorization")].toString()
                != QStringLiteral("Bearer tok"));
    QCOMPARE(m_service->picOneFile, folder() + QStringLiteral("1899.jpg"));
    // Each failing case must leave the table, the list and the folder exactly as they were, with
    // only the first photo present.
    if (!downloaded) {
        QCOMPARE(photoRows().size(), 1);
        QCOMPARE(m_service->imageList.size(), 1);
        QCOMPARE(m_service->picTwoFile, QString());
        QCOMPARE(folderFiles(), QStringList{QStringLiteral("1899.jpg")});
        return;
    }
    const QList<QVariantMap> rows = photoRows();
    QCOMPARE(rows.size(), 2); // the photo held already is not stored again
    const QVariantMap &added = rows.last();
    QCOMPARE(column(added, "trxId"), QString::number(m_entry));
    // The path is built from fb_key, while offlineId takes offline_id. The record uses k2 and o2
    // so that a mix-up of the two would show.
    QCOMPARE(column(added, "fb_id"), kEntryPath + QStringLiteral("/Images/k2"));
    QCOMPARE(column(added, "serverId"), QStringLiteral("2"));
    QCOMPARE(column(added, "offlineId"), QStringLiteral("o2"));
    QCOMPARE(column(added, "local_path"), QStringLiteral("1900")); // named after the address
    QCOMPARE(m_service->imageList.size(), 2);
    QCOMPARE(m_service->picTwoFile, folder() + QStringLiteral("1900.jpg"));
    QCOMPARE(folderFiles(), (QStringList{QStringLiteral("1899.jpg"), QStringLiteral("1900.jpg")}));
}

void tst_StockPhotos::fetchMarksRemovedPhotosAndKeepsPicks()
{
    const qint64 removed = storedPhoto(QString(), QStringLiteral("http://h/a.jpg"), QStringLiteral("1"));
    // Three records for three rules: the first removes a photo held here, the second is removed
    // but unknown here, and the third has no address to fetch from.
    QVERIFY(m_standIn.scriptPhotoList(
        kServerId,
        {record(1, QStringLiteral("k1"), QStringLiteral("k1"), QStringLiteral("http://h/a.jpg"), QStringLiteral("1")),
         record(3, QStringLiteral("o3"), QString(), QStringLiteral("http://h/gone.jpg"), QStringLiteral("1")),
         record(4, QStringLiteral("o4"), QString(), QString())},
        200, QStringLiteral("stock")));
    openEntry();
    QCOMPARE(m_service->imageList.size(), 1);
    QTemporaryDir dir;
    pickFiles(dir);
    // The pick lands in slot 2 behind the stored photo, so the fetch runs with a stored photo and
    // an unsaved one side by side.
    QCoro::waitFor(m_service->getImages());
    QCOMPARE(m_service->picTwoFile, dir.filePath(QStringLiteral("p1.jpg")));

    QCoro::waitFor(m_service->getTrxImagesById(QStringLiteral("1")));

    QVERIFY(!m_service->picOneLoading);
    QCOMPARE(localPathOf(removed), QStringLiteral("deleted"));
    QCOMPARE(photoRows().size(), 1); // removed and empty records are never stored
    // The stored photo has left the list and the pick has moved up to slot 1. A list rebuilt from
    // the table alone would have lost the pick, as it has no row.
    QCOMPARE(m_service->imageList.size(), 1);
    QVERIFY(!m_service->imageList.first().isStored());
    QCOMPARE(m_service->picOneFile, dir.filePath(QStringLiteral("p1.jpg")));
}

void tst_StockPhotos::fetchOfAnotherEntryLeavesTheForm()
{
    const QString object = QStringLiteral("users/9/Stock/2000.jpg");
    QVERIFY(m_standIn.putStorageObject(object, QByteArray("\xFF\xD8\xFF\xE0 a photo"), 200,
                                       QStringLiteral("image/jpeg")));
    QVERIFY(m_standIn.scriptPhotoList(kServerId,
                                      {record(2, QStringLiteral("o2"), QStringLiteral("k2"),
                                              m_standIn.storageUrl(object))},
                                      200, QStringLiteral("stock")));
    openEntry();
    // The task is held without waiting for it, so the form can be changed while the fetch is still
    // under way.
    auto task = m_service->getTrxImagesById(QStringLiteral("1"));
    // A second tap while it runs asks nothing more.
    QCoro::waitFor(m_service->getTrxImagesById(QStringLiteral("1")));
    // The form is reset and filled for a new entry meanwhile.
    m_service->entryId.clear();
    m_service->entryFbId.clear();
    m_service->imageList.clear();
    m_service->types = QStringLiteral("new");
    QCoro::waitFor(std::move(task));

    QVERIFY(!m_service->picOneLoading);
    QVERIFY(m_service->imageList.isEmpty());
    QCOMPARE(m_service->picOneFile, QString());
    QCOMPARE(m_standIn.requests(kListPath).size(), 1);
    // The entry's own rows learnt of its photo all the same.
    QCOMPARE(photoRows().size(), 1);
    QCOMPARE(column(photoRows().first(), "local_path"), QStringLiteral("2000"));
}

// The generated main() creates the application object that the widgets in
// photoBoxFollowsTheService() need. The moc output is included after it because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(tst_StockPhotos)
#include "tst_stockphotos.moc"

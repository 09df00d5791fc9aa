// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <cashreportservice.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <apputil.h>
#include <helperfunctions.h>
#include <photodownload.h>
#include <standinsession.h>
#include <recordingpresenter.h>
#include <servicedialogs.h>
#include <session.h>
#include <settle.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <standinservice.h>
#include <testenv.h>
#include <tokenrenewal.h>

#include <s.h>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

namespace {

// One text serves as the entry's date and as the photos' stamps, so a test can compare created_at
// and updated_at with it exactly.
const QString kStamp = QStringLiteral("2024-03-01 08:00:00");
const QString kEntryPath = QStringLiteral("b-Noor/CashRegister/c1");
// The list address is this prefix followed by the entry's server id, for example
// "/v2/cash-register/getCashImagesByCashId/41". The tests count requests under the prefix and
// compare the whole path where the id matters.
const QString kListPath = QStringLiteral("/v2/cash-register/getCashImagesByCashId/");

// Returns the path on success and an empty string when the file cannot be opened or fewer bytes
// were written than asked. Callers therefore have to check for an empty result before they use the
// path.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// Ordering by id makes the list position meaningful: the photo stored first is at(0), and rows
// added by a save or a fetch follow it.
QList<QVariantMap> photoRows()
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM TransactionImages ORDER BY id"));
}

QString column(const QVariantMap &row, const char *name)
{
    return SqlExec::text(row, QString::fromLatin1(name));
}

// Builds one photo of the service's list answer. The offline id follows from the id (1 gives
// "o1"), and is_deleted is the text "0" or "1", not a boolean.
QJsonObject record(int id, const QString &key, const QJsonValue &sPath, const QString &deleted = QStringLiteral("0"))
{
    QJsonObject r{{QStringLiteral("id"), id},
                  {QStringLiteral("offline_id"), QStringLiteral("o%1").arg(id)},
                  {QStringLiteral("fb_key"), key},
                  {QStringLiteral("is_deleted"), deleted}};
    // An undefined sPath leaves the key out of the record altogether, while an empty string is
    // sent as a present but empty address. The editor test uses both cases.
    if (!sPath.isUndefined())
        r.insert(QStringLiteral("sPath"), sPath);
    return r;
}

// Names without their folder, sorted by name, so a test can compare the whole list and notice a
// file that should not have been written.
QStringList folderFiles()
{
    return QDir(AppUtil::createFolderInAppDocDir()).entryList(QDir::Files, QDir::Name);
}

} // namespace

class tst_CashPhotos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void picksFillThreeSlots();
    void saveCopiesUnderMilliseconds();
    void removalWaitsForTheSave_data();
    void removalWaitsForTheSave();
    void editorFetchesAndDownloads();
    void detailSlots_data();
    void detailSlots();
    void detailFetchRenewsAndDownloadsTheTappedSlot();
    void detailAsksByItselfOncePerEntry();
    void downloadRefusesHostileAnswers_data();
    void downloadRefusesHostileAnswers();

private:
    qint64 storedPhoto(const QString &localPath, const QString &storagePath,
                       const QString &serverId = QString());
    void openEditor();
    void openDetails(int photoCount);
    bool putSample(const QString &object, int status = 200,
                   const QString &contentType = QStringLiteral("image/jpeg"));
    bool scriptList(const QString &serverId, const QJsonArray &records, int code = 200);

    TestEnv m_env;
    StandInService m_standIn;
    RecordingPresenter m_presenter;
    std::unique_ptr<CashReportService> m_svc;
    // Row id of the cash entry that init() inserts. storedPhoto() attaches its rows to it, and
    // openEditor() and openDetails() open it.
    qint64 m_entry = -1;
};

// The English texts have to be loaded because the removal test compares the dialog's title and
// buttons word for word.
void tst_CashPhotos::initTestCase()
{
    S::load(QStringLiteral("en"));
    QVERIFY(m_standIn.start());
}

void tst_CashPhotos::cleanupTestCase()
{
    m_standIn.stop();
    SQLHelper::closeForTesting();
}

void tst_CashPhotos::init()
{
    StandInSession::startAccepted(m_env, m_standIn, m_presenter);
    // A failed check inside startAccepted() returns from that function alone, so without this test
    // init() would go on with a session that did not start.
    if (QTest::currentTestFailed())
        return;
    // The entry's offline id "c1" is also the last segment of kEntryPath. The photo paths are
    // built below that path.
    m_entry = SQLHelper::insertCashEntry(QStringLiteral("1"), kStamp, 500, 0, QStringLiteral("sales"),
                                         kEntryPath, kStamp, QString(), QStringLiteral("c1"));
    QVERIFY(m_entry > 0);
    m_svc = std::make_unique<CashReportService>();
}

// The service object goes first, so it is gone before the hooks it calls are cleared. The hooks,
// the clock, the size cap and the connectivity override are shared by the whole process, and a
// value left behind would reach the next test.
void tst_CashPhotos::cleanup()
{
    m_svc.reset();
    ServiceDialogs::setOpenFile({});
    ServiceDialogs::setConfirm({});
    AppClock::fixed = {};
    // Back to 16 MiB (16777216 bytes), because the data row "oversize" lowers the cap to 100
    // bytes.
    PhotoDownload::maxBytes = 16 * 1024 * 1024;
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

// Stores a photo row without going through the service object. The local path names the photo, or
// the server id when there is no local path: "1700" gives the path
// "b-Noor/CashRegister/c1/Images/1700", while an empty local path with server id "5" ends in
// "/Images/5".
qint64 tst_CashPhotos::storedPhoto(const QString &localPath, const QString &storagePath,
                                   const QString &serverId)
{
    const QString key = localPath.isEmpty() ? serverId : localPath;
    // The insert is given neither the storage address nor the server id, so the update that
    // follows fills them in. It also turns a null local path into empty text.
    const qint64 id = SQLHelper::insertTransactionImages(m_entry, localPath,
                                                         kEntryPath + QStringLiteral("/Images/") + key,
                                                         kStamp, key);
    // A photo known only from the service has an empty local path, as its row arrives.
    SqlExec::change(QStringLiteral("UPDATE TransactionImages SET storage_path = ?, serverId = ?, "
                                   "local_path = COALESCE(local_path, '') WHERE id = ?"),
                    {storagePath, serverId, id});
    return id;
}

// Puts the service in the state of an entry opened for editing and fills the slots. Photos have to
// be stored before this call, since editorImages is read from the table here and the slots are
// filled from that list.
void tst_CashPhotos::openEditor()
{
    m_svc->editorMode = QStringLiteral("edit");
    m_svc->editCashId = QString::number(m_entry);
    m_svc->editRecordPath = kEntryPath;
    // The link is a static member, so a value from an earlier service object would still be there.
    CashReportService::loadedEntryLink.clear();
    m_svc->detailServerId = QStringLiteral("41");
    m_svc->editorImages = SQLHelper::getImages(kEntryPath, QString());
    QCoro::waitFor(m_svc->Cash_InOut_showSavedImages());
}

// Sets the fields of the details pane and reads the stored photos, but shows nothing yet. The
// caller runs cashDetails_showSavedImages() or a download itself, which lets a test change state
// in between. photoCount is the number the server reports, with -1 for an entry without one.
void tst_CashPhotos::openDetails(int photoCount)
{
    m_svc->detailCashId = QString::number(m_entry);
    m_svc->detailRecordPath = kEntryPath;
    m_svc->detailLink = QStringLiteral("null");
    m_svc->detailServerId = QStringLiteral("41");
    m_svc->detailPhotoCount = photoCount;
    m_svc->detailPhotos = SQLHelper::getImages(kEntryPath, QString());
}

// Registers a sample object under the given path, with the status and content type it will be
// answered with. An answer without "ok", or one that is no JSON object, ends up as false, so
// callers can wrap the call in QVERIFY.
bool tst_CashPhotos::putSample(const QString &object, int status, const QString &contentType)
{
    return m_standIn.control("POST", QStringLiteral("/photos/object"),
                             QJsonObject{{QStringLiteral("path"), object},
                                         {QStringLiteral("sample"), true},
                                         {QStringLiteral("status"), status},
                                         {QStringLiteral("contentType"), contentType}})
        .toObject()
        .value(QStringLiteral("ok"))
        .toBool();
}

bool tst_CashPhotos::scriptList(const QString &serverId, const QJsonArray &records, int code)
{
    return m_standIn.control("POST", QStringLiteral("/photos/list"),
                             QJsonObject{{QStringLiteral("serverId"), serverId},
                                         {QStringLiteral("records"), records},
                                         {QStringLiteral("code"), code},
                                         {QStringLiteral("book"), QStringLiteral("cash")}})
        .toObject()
        .value(QStringLiteral("ok"))
        .toBool();
}

void tst_CashPhotos::picksFillThreeSlots()
{
    QTemporaryDir dir;
    int picks = 0;
    // The picker hands out p1.jpg, p2.jpg and so on, one name for each time it is opened. The
    // files do not exist, as picking alone reads nothing from them.
    ServiceDialogs::setOpenFile([&](QObject *, const QString &group, const QStringList &extensions) {
        // QCOMPARE leaves its function with a bare return, which does not compile in a lambda that
        // returns a string. The checks therefore sit in an inner lambda without a result, called
        // on the spot.
        [&] {
            QCOMPARE(group, QStringLiteral("images"));
            QCOMPARE(extensions, (QStringList{QStringLiteral("jpg"), QStringLiteral("png")}));
        }();
        return dir.filePath(QStringLiteral("p%1.jpg").arg(++picks));
    });
    m_svc->editorMode = QStringLiteral("new");
    for (int i = 0; i < 4; ++i)
        QCoro::waitFor(m_svc->getImages());
    QCOMPARE(m_svc->editorImages.size(), 3); // the fourth pick adds nothing
    QCOMPARE(m_svc->photoFile1, dir.filePath(QStringLiteral("p1.jpg")));
    QCOMPARE(m_svc->photoFile3, dir.filePath(QStringLiteral("p3.jpg")));

    // The second removed: the third moves up and the next pick takes slot 3.
    m_svc->picTwodlt();
    QCOMPARE(m_svc->photoFile1, dir.filePath(QStringLiteral("p1.jpg")));
    QCOMPARE(m_svc->photoFile2, dir.filePath(QStringLiteral("p3.jpg")));
    QCOMPARE(m_svc->photoFile3, QString());
    QCoro::waitFor(m_svc->getImages());
    // The name is p5 and not p4 because the fourth pick did open the picker and used up p4,
    // although the full slots took nothing from it.
    QCOMPARE(m_svc->photoFile3, dir.filePath(QStringLiteral("p5.jpg")));
    // New photos touch no row before a save.
    QVERIFY(photoRows().isEmpty());
}

void tst_CashPhotos::saveCopiesUnderMilliseconds()
{
    // The copies are named after the clock in milliseconds, so it is frozen at a value with a
    // visible millisecond part, 123. The second copy then has to avoid the first one's name.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1709280000123);
    AppClock::fixed = [now] { return now; };
    QTemporaryDir dir;
    // The start of a PNG file: the copy keeps the bytes and only the name changes.
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
    const QString picked = writeFile(dir.filePath(QStringLiteral("shop.png")), png);
    const QString second = writeFile(dir.filePath(QStringLiteral("bill.jpg")), QByteArray("jpeg bytes"));
    QVERIFY(!picked.isEmpty() && !second.isEmpty());
    const qint64 kept = storedPhoto(QStringLiteral("1700"), QString());
    openEditor();
    // A photo with nothing but a file set has no row id, which is what marks it as new for the
    // save.
    for (const QString &file : {picked, second}) {
        ImageModel photo;
        photo.file = file;
        m_svc->editorImages.append(photo);
    }

    QCoro::waitFor(m_svc->saveImagesPath(QString::number(m_entry), kEntryPath, kStamp));

    const QList<QVariantMap> rows = photoRows();
    // One row that was there before plus two copies. The stored photo is in editorImages too, and
    // the save must not copy it again.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).value(QStringLiteral("id")).toLongLong(), kept); // the stored one stays alone
    // Both copies in one millisecond still get a name each, ".jpg" whatever was picked.
    const QStringList names{QStringLiteral("1709280000123"), QStringLiteral("1709280000124")};
    // Row 0 is the photo stored beforehand, so the copies start at row 1.
    for (int i = 0; i < 2; ++i) {
        const QVariantMap &row = rows.at(i + 1);
        QCOMPARE(column(row, "local_path"), names.at(i));
        QCOMPARE(column(row, "trxId"), QString::number(m_entry));
        // The offline id is generated during the save, so the expected path is built from the row
        // itself. The next check is needed because an empty id would satisfy this comparison as
        // well.
        QCOMPARE(column(row, "fb_id"), kEntryPath + QStringLiteral("/Images/") + column(row, "offlineId"));
        QVERIFY(!column(row, "offlineId").isEmpty());
        QCOMPARE(column(row, "created_at"), kStamp);
        QCOMPARE(column(row, "updated_at"), kStamp);
        QCOMPARE(column(row, "storage_path"), QString());
    }
    QFile copy(AppUtil::createFolderInAppDocDir() + names.at(0) + QStringLiteral(".jpg"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // Comparing the bytes shows that the picture is copied as it is and not encoded again, even
    // though a PNG now carries a ".jpg" name.
    QCOMPARE(copy.readAll(), png);
    QVERIFY(QFile::exists(AppUtil::createFolderInAppDocDir() + names.at(1) + QStringLiteral(".jpg")));
    QVERIFY(m_presenter.messages.isEmpty());
}

void tst_CashPhotos::removalWaitsForTheSave_data()
{
    QTest::addColumn<QString>("storagePath"); // of the removed photo
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("rowAfter");    // "kept", "gone" or "marked"

    // Nothing is fetched from this address. The rows differ in whether storage_path is filled,
    // which decides if a saved removal deletes the row or marks it.
    const QString uploaded = QStringLiteral("http://127.0.0.1:1/storage/o/a.jpg");
    QTest::newRow("never uploaded, saved: the row goes") << QString() << true << true << "gone";
    QTest::newRow("uploaded, saved: marked for the upload") << uploaded << true << true << "marked";
    QTest::newRow("closed unsaved: the row stays") << uploaded << true << false << "kept";
    QTest::newRow("dialog cancelled") << QString() << false << true << "kept";
}

// Removes the first of two photos and follows the removal through three places: the slots, the
// table before the save, and the table after it.
void tst_CashPhotos::removalWaitsForTheSave()
{
    QFETCH(QString, storagePath);
    QFETCH(bool, confirmed);
    QFETCH(bool, saved);
    QFETCH(QString, rowAfter);
    const qint64 first = storedPhoto(QStringLiteral("1700"), storagePath);
    storedPhoto(QStringLiteral("1701.png"), QString());
    openEditor();
    QVERIFY(m_svc->photoFile1.endsWith(QStringLiteral("/1700.jpg")));
    QVERIFY(m_svc->photoFile2.endsWith(QStringLiteral("/1701.jpg"))); // ".png" names the same file
    QStringList asked;
    // The hook answers before it returns, so the slots already reflect the choice when
    // picOneDeleteDialog() comes back.
    ServiceDialogs::setConfirm([&](QObject *, const QString &title, const QString &cancelText,
                                   const QString &okText, std::function<void(bool)> answer) {
        asked << title << cancelText << okText;
        answer(confirmed);
    });

    m_svc->picOneDeleteDialog(nullptr);
    QCOMPARE(asked, (QStringList{QStringLiteral("Delete Entry"), QStringLiteral("CANCEL"), QStringLiteral("OK")}));
    // The slots show the removal at once; the table does not.
    QCOMPARE(m_svc->photoFile1.endsWith(QStringLiteral("/1701.jpg")), confirmed);
    QCOMPARE(m_svc->photoFile2.isEmpty(), confirmed);
    // Both rows are still there, whatever the answer was, because a confirmed removal lives in the
    // editor's list until the save.
    QCOMPARE(photoRows().size(), 2);
    QCOMPARE(column(photoRows().first(), "local_path"), QStringLiteral("1700"));

    // When the dialog was cancelled the save still runs, and it has to leave the row as it was.
    // Clearing the list instead drops a removal that was confirmed but not saved.
    if (saved)
        QCoro::waitFor(m_svc->saveImagesPath(QString::number(m_entry), kEntryPath, kStamp));
    else
        m_svc->editorImages.clear(); // the editor opens the next entry

    // Read by id, because the removed row may be gone and the first row of the table would then be
    // the other photo.
    const QList<QVariantMap> rows =
        SqlExec::maps(QStringLiteral("SELECT * FROM TransactionImages WHERE id = ?"), {first});
    if (rowAfter == QLatin1String("gone")) {
        QVERIFY(rows.isEmpty());
    } else {
        QCOMPARE(rows.size(), 1);
        QCOMPARE(column(rows.first(), "local_path"),
                 rowAfter == QLatin1String("marked") ? QStringLiteral("deleted") : QStringLiteral("1700"));
        // An uploaded photo keeps its row with the local path "deleted" and isSynced back at 0, so
        // the removal can still be passed on to the service.
        if (rowAfter == QLatin1String("marked"))
            QCOMPARE(column(rows.first(), "isSynced"), QStringLiteral("0"));
    }
    QCOMPARE(photoRows().size(), rowAfter == QLatin1String("gone") ? 1 : 2);
}

// Of the four listed records only the first gives a row: the second has no sPath, the third is
// removed and was not known here, and the fourth has an empty address.
void tst_CashPhotos::editorFetchesAndDownloads()
{
    QVERIFY(putSample(QStringLiteral("cash/9/Images/1700.jpg")));
    QVERIFY(scriptList(QStringLiteral("41"),
                       {record(1, QStringLiteral("key1"), m_standIn.storageUrl(QStringLiteral("cash/9/Images/1700.jpg"))),
                        record(2, QStringLiteral("key2"), QJsonValue::Undefined), // no sPath: ignored
                        record(3, QStringLiteral("key3"), QStringLiteral("http://h/x.jpg"), QStringLiteral("1")),
                        record(4, QString(), QString())}));                        // no address
    openEditor();
    ImageModel picked; // a new photo of this edit stays through the fetch
    picked.file = m_env.path() + QStringLiteral("/new.jpg");
    m_svc->editorImages.append(picked);

    QCoro::waitFor(m_svc->Cash_InOut_getTrxImagesById(QStringLiteral("1")));

    const QList<QVariantMap> rows = photoRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(column(rows.first(), "fb_id"), kEntryPath + QStringLiteral("/Images/key1"));
    QCOMPARE(column(rows.first(), "serverId"), QStringLiteral("1"));
    QCOMPARE(column(rows.first(), "offlineId"), QStringLiteral("o1"));
    QCOMPARE(column(rows.first(), "trxId"), QString::number(m_entry));
    QCOMPARE(column(rows.first(), "isSynced"), QStringLiteral("1"));
    // A downloaded photo keeps its file name with the extension in local_path, whereas a photo
    // copied by a save stores the milliseconds without one.
    QCOMPARE(column(rows.first(), "local_path"), QStringLiteral("1700.jpg"));
    const QString target = AppUtil::createFolderInAppDocDir() + QStringLiteral("1700.jpg");
    QVERIFY(QFile::exists(target));
    QCOMPARE(m_svc->photoFile1, target);
    // The new photo was alone in the list before the fetch. The stored photo now takes slot 1 and
    // pushes it to slot 2.
    QCOMPARE(m_svc->photoFile2, picked.file);
    QVERIFY(!m_svc->photoLoading1);
    const QJsonArray asked = m_standIn.requests(kListPath);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first()[QStringLiteral("path")].toString(), kListPath + QStringLiteral("41"));
    QCOMPARE(asked.first()[QStringLiteral("headers")][QStringLiteral("authorization")].toString(),
             QStringLiteral("Bearer tok"));

    // Slot 3 when the service lists too few: the spinner stops, nothing is added.
    QCoro::waitFor(m_svc->Cash_InOut_getTrxImagesById(QStringLiteral("3")));
    QVERIFY(!m_svc->photoLoading3);
    QCOMPARE(photoRows().size(), 1);

    // The service's removal of a known photo marks it, and adds nothing.
    QVERIFY(scriptList(QStringLiteral("41"), {record(1, QStringLiteral("key1"), QStringLiteral("x"), QStringLiteral("1"))}));
    // With an empty slot argument the list is only synchronised. The record is matched to the
    // stored row by its key "key1".
    QCoro::waitFor(m_svc->Cash_InOut_getTrxImagesById(QString()));
    QCOMPARE(photoRows().size(), 1);
    QCOMPARE(column(photoRows().first(), "local_path"), QStringLiteral("deleted"));
}

// The rows with stored photos show that the table wins over the server's count. Server slots
// appear when there are no rows, one for each counted photo and at most three.
void tst_CashPhotos::detailSlots_data()
{
    QTest::addColumn<QStringList>("stored"); // local paths of stored rows
    QTest::addColumn<int>("count");          // the server's photo count
    QTest::addColumn<QList<bool>>("files");  // slot 1..3 has a file
    QTest::addColumn<QList<bool>>("server"); // slot 1..3 is a server slot
    QTest::addColumn<bool>("shown");

    QTest::newRow("two made here") << QStringList{QStringLiteral("1700"), QStringLiteral("1701.png")} << -1
                                   << QList<bool>{true, true, false} << QList<bool>{false, false, false} << true;
    // Slot 1 has a row but no file, so it counts neither as a file nor as a server slot. Slot 2
    // finds its file name from the local path "1701".
    QTest::newRow("a row still on the service") << QStringList{QString(), QStringLiteral("1701")} << 2
                                                << QList<bool>{false, true, false}
                                                << QList<bool>{false, false, false} << true;
    QTest::newRow("count 2, no rows") << QStringList{} << 2 << QList<bool>{false, false, false}
                                      << QList<bool>{true, true, false} << true;
    QTest::newRow("count 5 gives three") << QStringList{} << 5 << QList<bool>{false, false, false}
                                         << QList<bool>{true, true, true} << true;
    QTest::newRow("no photos") << QStringList{} << -1 << QList<bool>{false, false, false}
                               << QList<bool>{false, false, false} << false;
}

void tst_CashPhotos::detailSlots()
{
    QFETCH(QStringList, stored);
    QFETCH(int, count);
    QFETCH(QList<bool>, files);
    QFETCH(QList<bool>, server);
    QFETCH(bool, shown);
    HelperFunctions::setConnectivityOverride(false); // no fetch of its own here
    // An entry shown before, left mid-download: its state must not carry over.
    m_svc->detailCashId = QStringLiteral("999");
    QCoro::waitFor(m_svc->cashDetails_showSavedImages());
    m_svc->detailPhotoFile3 = QStringLiteral("/old.jpg");
    m_svc->detailServerPhoto3 = true;
    m_svc->detailPhotoLoading2 = true;

    // The position in the list gives each row its own address and server id: p0.jpg with 10, then
    // p1.jpg with 11. This works because the local paths within one data row differ.
    for (const QString &localPath : stored)
        storedPhoto(localPath, QStringLiteral("http://h/o/p%1.jpg").arg(stored.indexOf(localPath)),
                    QString::number(10 + stored.indexOf(localPath)));
    openDetails(count);
    QCoro::waitFor(m_svc->cashDetails_showSavedImages());

    QCOMPARE(!m_svc->detailPhotoFile1.isEmpty(), files.at(0));
    QCOMPARE(!m_svc->detailPhotoFile2.isEmpty(), files.at(1));
    QCOMPARE(!m_svc->detailPhotoFile3.isEmpty(), files.at(2));
    QCOMPARE(m_svc->detailServerPhoto1, server.at(0));
    QCOMPARE(m_svc->detailServerPhoto2, server.at(1));
    QCOMPARE(m_svc->detailServerPhoto3, server.at(2));
    QCOMPARE(m_svc->detailShowPhotos, shown);
    QVERIFY(!m_svc->detailPhotoLoading2);
    if (files.at(1))
        QCOMPARE(m_svc->detailPhotoFile2, AppUtil::createFolderInAppDocDir() + QStringLiteral("1701.jpg"));
    QVERIFY(m_standIn.requests(kListPath).isEmpty());
}

// Follows one entry from a refused list request to a downloaded photo and a second opening, with
// the number of requests checked at each stage.
void tst_CashPhotos::detailFetchRenewsAndDownloadsTheTappedSlot()
{
    Session::isMigrated = true;
    for (int i = 1; i <= 3; ++i)
        QVERIFY(putSample(QStringLiteral("cash/9/Images/17%1.jpg").arg(i)));
    QJsonArray records;
    for (int i = 1; i <= 3; ++i)
        records.append(record(i, QStringLiteral("key%1").arg(i),
                              m_standIn.storageUrl(QStringLiteral("cash/9/Images/17%1.jpg").arg(i))));
    QVERIFY(scriptList(QStringLiteral("41"), records));
    // The first ask is refused: the token is renewed and the list asked again.
    QVERIFY(m_standIn.script("GET", kListPath + QStringLiteral("41"), 401,
                             R"([{"code":401,"message":"Unauthenticated","data":[]}])"));
    openDetails(3);

    // The pane's own fetch stores the rows once; the slots show download tiles.
    QCoro::waitFor(m_svc->cashDetails_showSavedImages());
    // The pane starts its fetch without waiting for it, so the test has to wait for the changed
    // signal until the three photos have arrived.
    QVERIFY(Settle::on(m_svc.get(), &CashReportService::changed,
                       [this] { return m_svc->detailPhotos.size() == 3; }));
    QCOMPARE(photoRows().size(), 3);
    // Two requests: the refused one and its repetition with the renewed token.
    QCOMPARE(m_standIn.requests(kListPath).size(), 2);
    QVERIFY(m_svc->detailPhotoFile1.isEmpty() && m_svc->detailPhotoFile3.isEmpty());
    QCoro::waitFor(m_svc->cashDetails_showSavedImages());
    QCOMPARE(m_standIn.requests(kListPath).size(), 2); // asked once by itself

    // A tap on slot 3 of a migrated account: the list again, then only row 3.
    m_svc->cashDetails_slotAction(QStringLiteral("3"));
    // The spinner is on as soon as the tap returns, before any answer, and the wait below ends
    // when it goes off.
    QVERIFY(m_svc->detailPhotoLoading3);
    QVERIFY(Settle::on(m_svc.get(), &CashReportService::changed,
                       [this] { return !m_svc->detailPhotoLoading3; }));
    const QString folder = AppUtil::createFolderInAppDocDir();
    QCOMPARE(m_svc->detailPhotoFile3, folder + QStringLiteral("173.jpg"));
    // A single file shows that the tap fetched slot 3 alone, although the list names three photos.
    QCOMPARE(folderFiles(), QStringList{QStringLiteral("173.jpg")});
    QVERIFY(m_svc->detailPhotoFile1.isEmpty());
    QCOMPARE(photoRows().size(), 3); // nothing stored twice
    QCOMPARE(column(photoRows().at(2), "local_path"), QStringLiteral("173.jpg"));
    const QJsonArray asked = m_standIn.requests(kListPath);
    QCOMPARE(asked.size(), 3);
    // The third request already carries another token than the first, so the renewal is kept for
    // later requests and not just for the repeated one.
    QVERIFY(asked.last()[QStringLiteral("headers")][QStringLiteral("authorization")].toString()
            != QStringLiteral("Bearer tok"));

    // The next opening shows the thumbnail from the row at once.
    openDetails(3);
    QCoro::waitFor(m_svc->cashDetails_showSavedImages());
    QCOMPARE(m_svc->detailPhotoFile3, folder + QStringLiteral("173.jpg"));
}

void tst_CashPhotos::detailAsksByItselfOncePerEntry()
{
    // The service lists only a removed photo: nothing is stored, so the slots
    // stay server slots and must not ask again at every layout.
    QVERIFY(scriptList(QStringLiteral("41"),
                       {record(1, QStringLiteral("key1"), QStringLiteral("http://h/a.jpg"), QStringLiteral("1"))}));
    openDetails(2);
    QCoro::waitFor(m_svc->cashDetails_showSavedImages());
    QVERIFY(Settle::afterRequests(m_standIn, kListPath, 1));
    QCoro::waitFor(m_svc->cashDetails_showSavedImages());
    // Waiting until the network is idle gives a wrongly started second request time to arrive.
    // Without it the count below could pass too early.
    QVERIFY(Settle::networkIdle());
    QCOMPARE(m_standIn.requests(kListPath).size(), 1);
    QVERIFY(m_svc->detailServerPhoto1 && m_svc->detailServerPhoto2 && !m_svc->detailServerPhoto3);
    QVERIFY(photoRows().isEmpty());

    // A tap still asks, and stops its spinner when no photo came.
    Session::isMigrated = true;
    m_svc->cashDetails_slotAction(QStringLiteral("2"));
    QVERIFY(Settle::on(m_svc.get(), &CashReportService::changed,
                       [this] { return !m_svc->detailPhotoLoading2; }));
    QCOMPARE(m_standIn.requests(kListPath).size(), 2);
}

// The first three rows keep a file and the others refuse the answer or the address. The patterns
// in "kept" run from ^ to $, so the whole file name has to match and not just a part of it.
void tst_CashPhotos::downloadRefusesHostileAnswers_data()
{
    QTest::addColumn<QString>("object");      // served by the stand-in, "" for none
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QString>("address");     // "" for the object's storage address
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<QString>("kept");        // the file kept (a pattern), "" for none

    const QString jpeg = QStringLiteral("image/jpeg");
    const qint64 big = 16 * 1024 * 1024;
    QTest::newRow("a photo") << "cash/9/Images/1700.jpg" << 200 << jpeg << "" << big << "^1700\\.jpg$";
    QTest::newRow("../../x stays inside") << "../../x.jpg" << 200 << jpeg << "" << big << "^x\\.jpg$";
    // The last segment, "..jpg", is not taken as a file name. The file gets 40 hexadecimal digits
    // and ".jpg" instead.
    QTest::newRow("%2F.. gives a hash") << "a/..jpg" << 200 << jpeg << "" << big << "^[0-9a-f]{40}\\.jpg$";
    QTest::newRow("dot segments in the address") << "" << 200 << jpeg << "STORAGE/../../x.jpg" << big << "";
    QTest::newRow("not an image type") << "cash/a.jpg" << 200 << "text/html" << "" << big << "";
    QTest::newRow("500") << "cash/b.jpg" << 500 << jpeg << "" << big << "";
    QTest::newRow("oversize") << "cash/c.jpg" << 200 << jpeg << "" << qint64(100) << "";
    QTest::newRow("ftp") << "" << 200 << jpeg << "ftp://127.0.0.1/x.jpg" << big << "";
    QTest::newRow("no address at all") << "" << 200 << jpeg << "not an address" << big << "";
}

void tst_CashPhotos::downloadRefusesHostileAnswers()
{
    QFETCH(QString, object);
    QFETCH(int, status);
    QFETCH(QString, contentType);
    QFETCH(QString, address);
    QFETCH(qint64, cap);
    QFETCH(QString, kept);
    if (!object.isEmpty())
        QVERIFY(putSample(object, status, contentType));
    PhotoDownload::maxBytes = cap;
    QString url = address.isEmpty() ? m_standIn.storageUrl(object) : address;
    url.replace(QStringLiteral("STORAGE"), m_standIn.httpBase() + QStringLiteral("/storage/o"));
    // The row starts with an empty local path, as a photo known only from the service does, so a
    // filled path afterwards can only come from the download.
    const qint64 id = storedPhoto(QString(), url, QStringLiteral("5"));
    openDetails(1);
    const QString folder = AppUtil::createFolderInAppDocDir();

    QCoro::waitFor(m_svc->cashDetails_donwnload1(m_svc->detailPhotos.first()));

    QVERIFY(!m_svc->detailPhotoLoading1);
    // These are the two places above the photo folder where a name with one or two ".." would have
    // landed. folderFiles() looks inside the folder and would not notice them.
    QVERIFY(!QFile::exists(folder + QStringLiteral("../x.jpg")));
    QVERIFY(!QFile::exists(folder + QStringLiteral("../../x.jpg")));
    const QStringList files = folderFiles();
    const QString localPath = column(SqlExec::maps(QStringLiteral("SELECT local_path FROM TransactionImages WHERE id = ?"),
                                                   {id}).first(), "local_path");
    // A refused download leaves no trace: no file, an empty slot and a row still without a local
    // path, with the spinner stopped all the same.
    if (kept.isEmpty()) {
        QVERIFY2(files.isEmpty(), qPrintable(files.join(u',')));
        QCOMPARE(m_svc->detailPhotoFile1, QString());
        QCOMPARE(localPath, QString());
    } else {
        QCOMPARE(files.size(), 1);
        QVERIFY2(QRegularExpression(kept).match(files.first()).hasMatch(), qPrintable(files.first()));
        QCOMPARE(m_svc->detailPhotoFile1, folder + files.first());
        QCOMPARE(localPath, files.first());
    }
}

// The moc include that follows is needed because the class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_MAIN(tst_CashPhotos)
#include "tst_cashphotos.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <billbookdetailsservice.h>
#include <billinoutservice.h>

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
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString kStamp = QStringLiteral("2024-03-01 08:00:00");
// Photo rows belong to a bill or to its linked entry through the start of their path. The details
// read both owners together, the editor in these tests the bill's alone.
const QString kBillPath = QStringLiteral("b-Noor/Invoices/i1");
const QString kLinkPath = QStringLiteral("b-Noor/Transactions/t1");
const QString kListPath = QStringLiteral("/v2/invoices/getInvoiceImagesByInvoiceId/");
// The service's id for the bill differs from the local row id below, so a request or a row made
// with the wrong one of the two is noticed.
const QString kServerId = QStringLiteral("77");
const qint64 kBill = 5;

// Sorted by id, so the rows come in the order they were inserted. Tests rely on that when they
// take at(1) or last().
QList<QVariantMap> photoRows()
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM TransactionImages ORDER BY id"));
}

QString column(const QVariantMap &row, const char *name)
{
    return SqlExec::text(row, QString::fromLatin1(name));
}

// A missing row gives "<no row>", which keeps it apart from a row whose local path is empty, the
// state of a photo not yet downloaded.
QString localPathOf(qint64 id)
{
    const QList<QVariantMap> rows =
        SqlExec::maps(QStringLiteral("SELECT local_path FROM TransactionImages WHERE id = ?"), {id});
    return rows.isEmpty() ? QStringLiteral("<no row>") : column(rows.first(), "local_path");
}

// A photo row of the bill (or of `owner`): `serverId` and `storagePath` as
// the upload or the fetch leaves them.
qint64 storedPhoto(const QString &localPath, const QString &storagePath,
                   const QString &serverId = QString(), const QString &owner = kBillPath)
{
    // The key is numbered from the current row count: with two rows present the next is "k3". Keys
    // stay unique as long as a test deletes no row between two calls.
    const QString key = QStringLiteral("k") + QString::number(photoRows().size() + 1);
    const qint64 id = SQLHelper::insertTransactionImages(kBill, localPath,
                                                         owner + QStringLiteral("/Images/") + key,
                                                         kStamp, key);
    // The insert takes no storage path and no server id, so they are written afterwards. COALESCE
    // turns a null local path into an empty one, since a null QString is stored as NULL.
    SqlExec::change(QStringLiteral("UPDATE TransactionImages SET storage_path = ?, serverId = ?, "
                                   "local_path = COALESCE(local_path, '') WHERE id = ?"),
                    {storagePath, serverId, id});
    return id;
}

QJsonObject record(const QJsonValue &id, const QString &offlineId, const QJsonValue &key,
                   const QJsonValue &sPath, const QString &deleted = QStringLiteral("0"))
{
    // An undefined key or address leaves the field out of the record, while a JSON null is
    // inserted as null. The merge test needs both forms.
    QJsonObject r{{QStringLiteral("id"), id},
                  {QStringLiteral("offline_id"), offlineId},
                  {QStringLiteral("is_deleted"), deleted}};
    if (!key.isUndefined())
        r.insert(QStringLiteral("fb_key"), key);
    if (!sPath.isUndefined())
        r.insert(QStringLiteral("sPath"), sPath);
    return r;
}

QString folder()
{
    // The tests join file names straight onto this path, so it has to end with a separator.
    return AppUtil::createFolderInAppDocDir();
}

QStringList folderFiles()
{
    return QDir(folder()).entryList(QDir::Files, QDir::Name);
}

bool writeFile(const QString &path)
{
    QFile file(path);
    // "photo" is five bytes, so the comparison also fails on a short write.
    return file.open(QIODevice::WriteOnly) && file.write("photo") == 5;
}

} // namespace

// The editor's and the details' photo handling run against a real database and photo folder and a
// local HTTP service, m_standIn. openEditor() and openDetails() put a service into the state a
// loaded bill leaves, and the tests then call the slot methods directly.
class tst_BillPhotos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // the editor
    void picksFillThreeSlotsAndShiftOnRemoval();
    void editRemoval_data();
    void editRemoval();
    void editorDownloadsASavedPhoto();

    // the details
    void detailSlots_data();
    void detailSlots();
    void fetchMergesWithTheRows();
    void fetchOfRemovedPhotosOnlyAsksOncePerBill();
    void tappedSlotRenewsTheToken_data();
    void tappedSlotRenewsTheToken();
    void hostileStorageAddresses_data();
    void hostileStorageAddresses();
    void completionAfterThePaneWent_data();
    void completionAfterThePaneWent();

private:
    void openEditor(const QString &mode);
    void openDetails(int imageCount);
    bool putSample(const QString &object, int status = 200,
                   const QString &contentType = QStringLiteral("image/jpeg"));
    bool scriptList(const QJsonArray &records, int code = 200);

    // The members go in reverse order, so the two services under test are destroyed before the
    // presenter, the HTTP service and the environment they use.
    TestEnv m_env;
    StandInService m_standIn;
    RecordingPresenter m_presenter;
    std::unique_ptr<BillInOutService> m_editor;
    std::unique_ptr<BillBookDetailsService> m_details;
};

void tst_BillPhotos::initTestCase()
{
    S::load(QStringLiteral("en"));
    QVERIFY(m_standIn.start());
}

void tst_BillPhotos::cleanupTestCase()
{
    m_standIn.stop();
    SQLHelper::closeForTesting();
}

void tst_BillPhotos::init()
{
    // A failed check inside the helper returns from the helper only, so the test state is asked
    // before the setup goes on.
    StandInSession::startAccepted(m_env, m_standIn, m_presenter);
    if (QTest::currentTestFailed())
        return;
    // "rwd" is the right that allows removal. editRemoval() overwrites it with lesser rights for
    // some of its rows.
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rwd"));
    m_editor = std::make_unique<BillInOutService>();
    m_details = std::make_unique<BillBookDetailsService>();
}

void tst_BillPhotos::cleanup()
{
    m_editor.reset();
    m_details.reset();
    // The dialogs set by the tests capture local variables by reference, so they must not stay
    // installed once the test function has ended.
    ServiceDialogs::setOpenFile({});
    ServiceDialogs::setConfirm({});
    PhotoDownload::maxBytes = 16 * 1024 * 1024;
    UiBridge::setPresenter(nullptr);
    // Ends the offline override of detailSlots(), which would otherwise keep the following tests
    // from fetching.
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

void tst_BillPhotos::openEditor(const QString &mode)
{
    // What the edit load leaves: the bill's photos and those of its entry.
    m_editor->types = mode;
    m_editor->invoiceId = QString::number(kBill);
    m_editor->invoicePath = kBillPath;
    m_editor->images = SQLHelper::getImages(kBillPath, QString());
    // Runs the event loop until the task has filled the slot files from the images read just
    // above, so callers can check file1 to file3 at once.
    QCoro::waitFor(m_editor->showSavedImages());
}

void tst_BillPhotos::openDetails(int imageCount)
{
    // What the details load leaves for a bill.
    m_details->entryId = QString::number(kBill);
    m_details->entryPath = kBillPath;
    m_details->linkPath = kLinkPath;
    m_details->serverId = kServerId;
    m_details->imageCount = imageCount;
    m_details->images = SQLHelper::getImages(kBillPath, kLinkPath);
    // A new generation tells the service that a bill was loaded again. The fetch is limited to one
    // per load, so without this step a second openDetails() would not ask the service.
    ++m_details->loadGeneration;
}

bool tst_BillPhotos::putSample(const QString &object, int status, const QString &contentType)
{
    // The space after \xE0 ends the escape; a letter "a" directly behind it would be read as
    // another hex digit.
    return m_standIn.putStorageObject(object, QByteArray("\xFF\xD8\xFF\xE0 a photo"), status,
                                      contentType);
}

bool tst_BillPhotos::scriptList(const QJsonArray &records, int code)
{
    return m_standIn.scriptPhotoList(kServerId, records, code, QStringLiteral("invoices"));
}

void tst_BillPhotos::picksFillThreeSlotsAndShiftOnRemoval()
{
    QTemporaryDir dir;
    // Counts the times the dialog was opened and also names the files, so the fifth call writes
    // p5.jpg even though the fourth file was never taken into a slot.
    int picks = 0;
    QStringList offered;
    ServiceDialogs::setOpenFile([&](QObject *, const QString &group, const QStringList &extensions) {
        offered = QStringList{group} + extensions;
        const QString file = dir.filePath(QStringLiteral("p%1.jpg").arg(++picks));
        return writeFile(file) ? file : QString();
    });
    openEditor(QString());
    for (int i = 0; i < 4; ++i)
        QCoro::waitFor(m_editor->getImages());
    QCOMPARE(offered, (QStringList{QStringLiteral("images"), QStringLiteral("jpg"), QStringLiteral("png")}));
    // The dialog opens for the fourth pick too. The limit of three applies when the picked file is
    // added.
    QCOMPARE(picks, 4);
    QCOMPARE(m_editor->images.size(), 3); // the fourth pick adds nothing
    QCOMPARE(m_editor->file3, dir.filePath(QStringLiteral("p3.jpg")));

    // Slot 1 removed: the second and third move up, and slot 3 is free again.
    QCoro::waitFor(m_editor->picOnedlt());
    QCOMPARE(m_editor->file1, dir.filePath(QStringLiteral("p2.jpg")));
    QCOMPARE(m_editor->file2, dir.filePath(QStringLiteral("p3.jpg")));
    QCOMPARE(m_editor->file3, QString());
    QCoro::waitFor(m_editor->getImages());
    QCOMPARE(m_editor->file3, dir.filePath(QStringLiteral("p5.jpg")));
    // Picks touch neither the table nor the picked files.
    QVERIFY(photoRows().isEmpty());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("p1.jpg"))));

    // No file chosen: nothing changes.
    QCoro::waitFor(m_editor->picThreedlt());
    // An empty name is what a cancelled file dialog returns. Slot 3 was freed just before, so a
    // wrongly added entry would raise the count from 2 to 3.
    ServiceDialogs::setOpenFile([](QObject *, const QString &, const QStringList &) { return QString(); });
    QCoro::waitFor(m_editor->getImages());
    QCOMPARE(m_editor->images.size(), 2);
}

void tst_BillPhotos::editRemoval_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("storagePath"); // of the photo in slot 1
    QTest::addColumn<QString>("access");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("rowGoneFirst");   // the row vanished before the removal
    QTest::addColumn<QString>("rowAfter");    // local_path of the row, "<no row>" when deleted
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("left");            // photos left in the editor

    // A storage address marks a photo as already uploaded. Nothing is loaded from it in this test.
    const QString up = QStringLiteral("http://127.0.0.1:1/storage/o/a.jpg");
    QTest::newRow("never uploaded: the row goes")
        << "edit" << QString() << "rwd" << true << false << "<no row>" << "" << 1;
    // The service still has this photo, so the row must outlive the removal to carry it there: its
    // local path becomes "deleted" and isSynced goes to 0. A photo without a storage address has
    // nothing to report, and its row is deleted at once.
    QTest::newRow("uploaded: marked for the upload")
        << "edit" << up << "rwd" << true << false << "deleted" << "" << 1;
    QTest::newRow("without rwd: Access Denied, nothing removed")
        << "edit" << up << "rw" << true << false << "1700" << "Access Denied" << 2;
    // The delete finds no row to change, which stands for a failing database. The photo must then
    // stay in the editor and the user gets a message.
    QTest::newRow("the database refuses: the photo stays")
        << "edit" << QString() << "rwd" << true << true << "<no row>" << "Something went wrong!" << 2;
    QTest::newRow("cancelled") << "edit" << QString() << "rwd" << false << false << "1700" << "" << 2;
    // A saved photo in a new bill's list (left from an earlier bill) is only listed.
    QTest::newRow("not in edit mode: the list only")
        << "" << up << "r" << true << false << "1700" << "" << 1;
}

void tst_BillPhotos::editRemoval()
{
    QFETCH(QString, mode);
    QFETCH(QString, storagePath);
    QFETCH(QString, access);
    QFETCH(bool, confirmed);
    QFETCH(bool, rowGoneFirst);
    QFETCH(QString, rowAfter);
    QFETCH(QString, message);
    QFETCH(int, left);
    AppSharedPref::saveInfo(QStringLiteral("access"), access);
    // The two rows hold their names in different forms, "1700" and "1701.png". Both are expected
    // as .jpg files in the slots.
    const qint64 first = storedPhoto(QStringLiteral("1700"), storagePath, QStringLiteral("9"));
    storedPhoto(QStringLiteral("1701.png"), QString());
    QVERIFY(writeFile(folder() + QStringLiteral("1700.jpg")));
    openEditor(mode);
    QCOMPARE(m_editor->file1, folder() + QStringLiteral("1700.jpg"));
    QCOMPARE(m_editor->file2, folder() + QStringLiteral("1701.jpg")); // ".png" names the same file
    // Done after openEditor(), so the editor still lists the photo whose row is now gone.
    if (rowGoneFirst)
        SqlExec::change(QStringLiteral("DELETE FROM TransactionImages WHERE id = ?"), {first});
    QStringList asked;
    // The dialog's reply is kept and called later by the test, so the texts can be checked before
    // anything is removed.
    std::function<void(bool)> answer;
    ServiceDialogs::setConfirm([&](QObject *, const QString &title, const QString &cancelText,
                                   const QString &okText, std::function<void(bool)> reply) {
        asked << title << cancelText << okText;
        answer = reply;
    });

    m_editor->picOneDeleteDialog(nullptr);
    QCOMPARE(asked, (QStringList{QStringLiteral("Delete Entry"), QStringLiteral("Cancel"), QStringLiteral("OK")}));
    answer(confirmed); // the stored right is read at once

    QCOMPARE(m_presenter.messages.join(u','), message);
    // A removal in edit mode changes list and row together. When it is denied, cancelled or fails,
    // both photos stay and slot 1 still shows the first.
    QCOMPARE(m_editor->images.size(), left);
    // With one photo left, the second has moved up into slot 1. The path is compared by name only;
    // 1701.jpg was never written to the folder.
    QCOMPARE(m_editor->file1, folder() + (left == 1 ? QStringLiteral("1701.jpg") : QStringLiteral("1700.jpg")));
    QCOMPARE(localPathOf(first), rowAfter);
    if (rowAfter == QLatin1String("deleted")) {
        const QList<QVariantMap> rows =
            SqlExec::maps(QStringLiteral("SELECT isSynced FROM TransactionImages WHERE id = ?"), {first});
        QCOMPARE(column(rows.first(), "isSynced"), QStringLiteral("0"));
        QCOMPARE(SQLHelper::getImages(kBillPath, QString()).size(), 1); // no pane shows it
    }
    QVERIFY(QFile::exists(folder() + QStringLiteral("1700.jpg"))); // no removal deletes a file
}

void tst_BillPhotos::editorDownloadsASavedPhoto()
{
    QVERIFY(putSample(QStringLiteral("invoices/9/Images/1800.jpg")));
    // An empty local path with a storage address is a photo that exists on the service but has not
    // been downloaded here.
    const qint64 id = storedPhoto(QString(), m_standIn.storageUrl(QStringLiteral("invoices/9/Images/1800.jpg")),
                                  QStringLiteral("9"));
    storedPhoto(QString(), QString()); // neither a file nor an address: skipped by the read
    openEditor(QStringLiteral("edit"));
    QCOMPARE(m_editor->images.size(), 1);
    // The image is in the list while its slot file is empty, and this pair is what makes the slot
    // offer a download.
    QCOMPARE(m_editor->file1, QString()); // the download mark

    auto task = m_editor->donwnload1(m_editor->images.first());
    // The task starts running when it is called and stops at its first wait, so the flag is
    // already set before the test waits for the end.
    QVERIFY(m_editor->downloading);
    QCoro::waitFor(std::move(task));

    QVERIFY(!m_editor->downloading);
    // The file takes its name from the last part of the address, and the row stores that name
    // without the extension: "1800" for 1800.jpg.
    QCOMPARE(m_editor->file1, folder() + QStringLiteral("1800.jpg"));
    QCOMPARE(localPathOf(id), QStringLiteral("1800"));
    QCOMPARE(folderFiles(), QStringList{QStringLiteral("1800.jpg")});
}

void tst_BillPhotos::detailSlots_data()
{
    QTest::addColumn<QStringList>("stored"); // local paths of the bill's rows
    QTest::addColumn<int>("imageCount");
    QTest::addColumn<QStringList>("files");  // slot files, names in the photo folder
    QTest::addColumn<QList<bool>>("expect");
    QTest::addColumn<bool>("shown");

    const QList<bool> none{false, false, false};
    // Both spellings lead to 1700.jpg, so two slots show one file. The service does not merge such
    // rows.
    QTest::newRow("a name and the name with .jpg: one file")
        << QStringList{QStringLiteral("1700"), QStringLiteral("1700.jpg")} << -1
        << QStringList{QStringLiteral("1700.jpg"), QStringLiteral("1700.jpg"), QString()} << none << true;
    // The bill has rows, so the count of 2 is not used for expect slots. The empty file in slot 1
    // already stands for a photo to download.
    QTest::newRow("a row only on the service keeps its mark")
        << QStringList{QString(), QStringLiteral("1701")} << 2
        << QStringList{QString(), QStringLiteral("1701.jpg"), QString()} << none << true;
    // Without rows the count is all that is known of the photos, and it marks that many slots as
    // expected. The next row caps this at three, the number of slots.
    QTest::newRow("count 2 without rows: two expect slots")
        << QStringList{} << 2 << QStringList{QString(), QString(), QString()}
        << QList<bool>{true, true, false} << true;
    QTest::newRow("count 5: three at most")
        << QStringList{} << 5 << QStringList{QString(), QString(), QString()}
        << QList<bool>{true, true, true} << true;
    QTest::newRow("count 0") << QStringList{} << 0 << QStringList{QString(), QString(), QString()}
                             << none << false;
    // A count of -1 means that the service never reported one. It must not mark any slot, just as
    // 0 does not.
    QTest::newRow("made on this device") << QStringList{} << -1
                                         << QStringList{QString(), QString(), QString()} << none << false;
}

void tst_BillPhotos::detailSlots()
{
    QFETCH(QStringList, stored);
    QFETCH(int, imageCount);
    QFETCH(QStringList, files);
    QFETCH(QList<bool>, expect);
    QFETCH(bool, shown);
    HelperFunctions::setConnectivityOverride(false); // offline: nothing is fetched
    for (const QString &localPath : stored)
        storedPhoto(localPath, QStringLiteral("http://h/o/p%1.jpg").arg(photoRows().size()),
                    QString::number(10 + photoRows().size()));
    openDetails(imageCount);
    QCoro::waitFor(m_details->showSavedImages());

    const QStringList slotFiles{m_details->imageFile1, m_details->imageFile2, m_details->imageFile3};
    // An empty slot must be an empty text, not the bare folder path, since the empty text is what
    // marks a photo as missing.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(slotFiles.at(i), files.at(i).isEmpty() ? QString() : folder() + files.at(i));
    QCOMPARE((QList<bool>{m_details->expectSlot1, m_details->expectSlot2, m_details->expectSlot3}), expect);
    QCOMPARE(m_details->showImages, shown);
    // Waiting for the network to settle comes first; a request sent late would otherwise escape
    // the check on the next line.
    QVERIFY(Settle::networkIdle());
    QVERIFY(m_standIn.requests(kListPath).isEmpty());
}

void tst_BillPhotos::fetchMergesWithTheRows()
{
    // On this device: a photo of the bill the service knows by its server id
    // and has removed, one it knows by its offline id, and one of the linked
    // entry.
    const qint64 removed = storedPhoto(QStringLiteral("1700"), QStringLiteral("http://h/a.jpg"), QStringLiteral("1"));
    const qint64 known = storedPhoto(QStringLiteral("1701"), QStringLiteral("http://h/b.jpg"));
    const qint64 linked = storedPhoto(QStringLiteral("1702"), QString(), QString(), kLinkPath);
    // Read back from the row so that the second record can carry it. This photo has no server id,
    // which leaves the offline id as the only match.
    const QString knownOffline = column(photoRows().at(1), "offlineId");
    // Record 1 removes a known photo, 2 matches one by offline id, and 3 is new with an empty key.
    // The last three must leave no row: 4 has no address, 5 is unknown here and already removed, 6
    // has neither id nor address. Three rows and one new one make four.
    QVERIFY(scriptList({record(1, QStringLiteral("x1"), QStringLiteral("k1"), QStringLiteral("http://h/a.jpg"), QStringLiteral("1")),
                        record(2, knownOffline, QJsonValue::Null, QStringLiteral("http://h/b2.jpg")),
                        record(3, QStringLiteral("o3"), QString(), QStringLiteral("http://h/c.jpg")),
                        record(4, QStringLiteral("o4"), QStringLiteral("k4"), QJsonValue::Undefined),
                        record(5, QStringLiteral("o5"), QStringLiteral("k5"), QStringLiteral("http://h/d.jpg"), QStringLiteral("1")),
                        record(QJsonValue::Null, QStringLiteral("o6"), QStringLiteral("k6"), QString())}));
    openDetails(3);
    m_details->images.clear(); // as a downloaded bill shows before its fetch

    QCoro::waitFor(m_details->getTrxImagesById(QString()));

    QCOMPARE(localPathOf(removed), QStringLiteral("deleted"));
    QCOMPARE(localPathOf(known), QStringLiteral("1701"));
    // The service sent b2.jpg for this photo, but a row that is already known keeps its own
    // address.
    QCOMPARE(column(photoRows().at(1), "storage_path"), QStringLiteral("http://h/b.jpg")); // left unchanged
    const QList<QVariantMap> rows = photoRows();
    QCOMPARE(rows.size(), 4); // one new row: the third record
    const QVariantMap &added = rows.last();
    QCOMPARE(column(added, "trxId"), QString::number(kBill));
    // An empty key in the record is replaced by its offline id, so the path ends in "o3".
    QCOMPARE(column(added, "fb_id"), kBillPath + QStringLiteral("/Images/o3")); // the offline id as key
    QCOMPARE(column(added, "serverId"), QStringLiteral("3"));
    QCOMPARE(column(added, "offlineId"), QStringLiteral("o3"));
    QCOMPARE(column(added, "storage_path"), QStringLiteral("http://h/c.jpg"));
    // The new row comes from the service, so it counts as synced and is not uploaded again. Its
    // empty local path leaves it to be downloaded.
    QCOMPARE(column(added, "isSynced"), QStringLiteral("1"));
    QCOMPARE(column(added, "local_path"), QString());
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                .match(column(added, "created_at")).hasMatch());

    // The photos read again, the linked entry's with the bill's.
    QStringList ids;
    for (const ImageModel &photo : std::as_const(m_details->images))
        ids << photo.id.toString();
    // The photo marked "deleted" is missing here although its row still exists. The linked entry's
    // photo stands before the new one of the bill, so the order is by row id and not by owner.
    QCOMPARE(ids, (QStringList{QString::number(known), QString::number(linked), column(added, "id")}));
    QCOMPARE(m_details->imageFile1, folder() + QStringLiteral("1701.jpg"));
    QCOMPARE(m_details->imageFile2, folder() + QStringLiteral("1702.jpg"));
    QCOMPARE(m_details->imageFile3, QString());
    const QJsonArray asked = m_standIn.requests(kListPath);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first()[QStringLiteral("path")].toString(), kListPath + kServerId);
    QCOMPARE(asked.first()[QStringLiteral("headers")][QStringLiteral("authorization")].toString(),
             QStringLiteral("Bearer tok"));
}

void tst_BillPhotos::fetchOfRemovedPhotosOnlyAsksOncePerBill()
{
    QVERIFY(scriptList({record(1, QStringLiteral("o1"), QStringLiteral("k1"), QStringLiteral("http://h/a.jpg"), QStringLiteral("1")),
                        record(2, QStringLiteral("o2"), QStringLiteral("k2"), QStringLiteral("http://h/b.jpg"), QStringLiteral("1"))}));
    openDetails(2);
    QCoro::waitFor(m_details->showSavedImages());
    // showSavedImages() returns without waiting for the list, so the test waits for the request
    // and then for the network to be idle. Without that the second call could run while the first
    // fetch is still under way.
    QVERIFY(Settle::afterRequests(m_standIn, kListPath, 1));
    QVERIFY(Settle::networkIdle());
    QCoro::waitFor(m_details->showSavedImages());
    QVERIFY(Settle::networkIdle());

    // Both records are removed photos, so no row is stored and the bill looks just as unfetched as
    // before. Only the note kept for this load stops the fetch from repeating on every display.
    QCOMPARE(m_standIn.requests(kListPath).size(), 1);
    QVERIFY(photoRows().isEmpty());
    // The count of 2 still marks two slots, since the fetch does not change it.
    QVERIFY(m_details->expectSlot1 && m_details->expectSlot2 && !m_details->expectSlot3);
    QVERIFY(m_details->imageFile1.isEmpty());

    // The next bill loaded asks again.
    openDetails(1);
    QCoro::waitFor(m_details->showSavedImages());
    QVERIFY(Settle::afterRequests(m_standIn, kListPath, 2));
}

void tst_BillPhotos::tappedSlotRenewsTheToken_data()
{
    QTest::addColumn<bool>("migrated");
    QTest::addColumn<bool>("renewalRefused");

    QTest::newRow("migrated: 401, renewed, asked again, slot 2 downloaded") << true << false;
    QTest::newRow("migrated: the renewal refused, the spinner stops") << true << true;
    QTest::newRow("not migrated: straight from the stored address") << false << false;
}

void tst_BillPhotos::tappedSlotRenewsTheToken()
{
    QFETCH(bool, migrated);
    QFETCH(bool, renewalRefused);
    Session::isMigrated = migrated;
    for (int i = 1; i <= 2; ++i)
        QVERIFY(putSample(QStringLiteral("invoices/9/Images/18%1.jpg").arg(i)));
    QJsonArray records;
    for (int i = 1; i <= 2; ++i)
        records.append(record(i, QStringLiteral("o%1").arg(i), QStringLiteral("k%1").arg(i),
                              m_standIn.storageUrl(QStringLiteral("invoices/9/Images/18%1.jpg").arg(i))));
    QVERIFY(scriptList(records));
    // The 401 answers the first request and the scripted list the one that follows the token
    // renewal, which is why two requests are expected below.
    QVERIFY(m_standIn.script("GET", kListPath + kServerId, 401,
                             R"([{"code":401,"message":"Unauthenticated","data":[]}])"));
    if (renewalRefused)
        QVERIFY(m_standIn.refuseTokenRenewal());
    // Without the migration the list is never asked for, so the rows with their storage addresses
    // have to exist before the slot is tapped.
    if (!migrated) // the rows are here already
        for (int i = 1; i <= 2; ++i)
            storedPhoto(QString(), records.at(i - 1)[QStringLiteral("sPath")].toString(), QString::number(i));
    openDetails(2);

    m_details->slotAction(QStringLiteral("2"));
    // The spinner flag is set within the call itself. The wait below would end at once if the flag
    // were still false, and the checks would run too early.
    QVERIFY(m_details->loading2);
    QVERIFY(Settle::on(m_details.get(), &BillBookDetailsService::changed,
                       [this] { return !m_details->loading2; }));

    const QJsonArray asked = m_standIn.requests(kListPath);
    if (!migrated) {
        QCOMPARE(asked.size(), 0);
    } else {
        // A refused renewal leaves the first request as the only one. Otherwise the second must
        // carry another token than the "tok" the session began with.
        QCOMPARE(asked.size(), renewalRefused ? 1 : 2);
        if (!renewalRefused)
            QVERIFY(asked.last()[QStringLiteral("headers")][QStringLiteral("authorization")].toString()
                    != QStringLiteral("Bearer tok"));
    }
    if (renewalRefused) {
        // After a refusal nothing may be left behind: no row, no file, and a slot that can be
        // tapped again.
        QVERIFY(photoRows().isEmpty());
        QVERIFY(folderFiles().isEmpty());
        QCOMPARE(m_details->imageFile2, QString());
        return;
    }
    QCOMPARE(m_details->imageFile2, folder() + QStringLiteral("182.jpg"));
    // One tap downloads one photo. Slot 1 has its row by now but stays without a file.
    QCOMPARE(m_details->imageFile1, QString());
    QCOMPARE(folderFiles(), QStringList{QStringLiteral("182.jpg")});
    QCOMPARE(photoRows().size(), 2);
    QCOMPARE(column(photoRows().at(1), "local_path"), QStringLiteral("182"));
    // The record in memory keeps its empty local path until the bill is read again.
    QCOMPARE(m_details->images.at(1).localPath, QString());
}

void tst_BillPhotos::hostileStorageAddresses_data()
{
    QTest::addColumn<QString>("object");      // served by the stand-in, "" for none
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QString>("address");     // "" for the object's storage address
    QTest::addColumn<QString>("kept");        // the file kept (a pattern), "" for none

    const QString jpeg = QStringLiteral("image/jpeg");
    // The slashes of the object name are encoded as %2F in its address. The kept name must begin
    // after the last of them, without a leftover "2F".
    QTest::newRow("2F before the name") << "invoices/9/Images/a-b_1.jpg" << 200 << jpeg << "" << "^a-b_1\\.jpg$";
    QTest::newRow("..%2F stays inside") << "invoices/../../x.jpg" << 200 << jpeg << "" << "^x\\.jpg$";
    QTest::newRow("%5C stays inside") << "invoices\\..\\..\\y.jpg" << 200 << jpeg << "" << "^[A-Za-z0-9_-]+\\.jpg$";
    // Once the dots are dropped nothing is left to name the file by, so 40 hex digits take the
    // place of the name.
    QTest::newRow("only dots gives a hash") << "invoices/..jpg" << 200 << jpeg << "" << "^[0-9a-f]{40}\\.jpg$";
    // The name is 101 letters long, one more than the limit of 100.
    QTest::newRow("a name over 100 gives a hash")
        << QStringLiteral("invoices/%1.jpg").arg(QString(101, u'n')) << 200 << jpeg << "" << "^[0-9a-f]{40}\\.jpg$";
    // Nothing is served for this address. STORAGE is replaced by the service's storage base when
    // the test runs, since its port is known only then.
    QTest::newRow("dot segments in the address") << "" << 200 << jpeg << "STORAGE/../../z.jpg" << "";
    QTest::newRow("404") << "invoices/a.jpg" << 404 << jpeg << "" << "";
    // The answer is a 200 with content, so the type alone must keep it from being stored.
    QTest::newRow("not an image type") << "invoices/b.jpg" << 200 << "text/html" << "" << "";
    QTest::newRow("another scheme") << "" << 200 << jpeg << "file:///etc/passwd.jpg" << "";
    QTest::newRow("ftp") << "" << 200 << jpeg << "ftp://127.0.0.1/x.jpg" << "";
}

void tst_BillPhotos::hostileStorageAddresses()
{
    QFETCH(QString, object);
    QFETCH(int, status);
    QFETCH(QString, contentType);
    QFETCH(QString, address);
    QFETCH(QString, kept);
    if (!object.isEmpty())
        QVERIFY(putSample(object, status, contentType));
    QString url = address.isEmpty() ? m_standIn.storageUrl(object) : address;
    // Changes only the address that contains the word; the others pass through as they are.
    url.replace(QStringLiteral("STORAGE"), m_standIn.httpBase() + QStringLiteral("/storage/o"));
    const qint64 id = storedPhoto(QString(), url, QStringLiteral("5"));
    openDetails(1);
    const QString parent = QDir::cleanPath(folder() + QStringLiteral(".."));
    // Listed before the download, so a file written one level above the photo folder shows as a
    // difference afterwards.
    const QStringList around = QDir(parent).entryList(QDir::Files);

    QCoro::waitFor(m_details->donwnload1(m_details->images.first()));

    // The spinner has to stop on each outcome, whether a file was kept or the address was turned
    // down.
    QVERIFY(!m_details->loading1);
    QCOMPARE(QDir(parent).entryList(QDir::Files), around);
    QVERIFY(!QFile::exists(QDir::cleanPath(parent + QStringLiteral("/../x.jpg"))));
    const QStringList files = folderFiles();
    // A refused download leaves folder, slot and row as they were, so the photo stays marked as
    // not downloaded.
    if (kept.isEmpty()) {
        QVERIFY2(files.isEmpty(), qPrintable(files.join(u',')));
        QCOMPARE(m_details->imageFile1, QString());
        QCOMPARE(localPathOf(id), QString());
        return;
    }
    QCOMPARE(files.size(), 1);
    QVERIFY2(QRegularExpression(kept).match(files.first()).hasMatch(), qPrintable(files.first()));
    QCOMPARE(m_details->imageFile1, folder() + files.first());
    // The row holds the name without its extension, also when the name was replaced by a hash.
    // Otherwise the next load would not find the file.
    QCOMPARE(localPathOf(id) + QStringLiteral(".jpg"), files.first());
}

void tst_BillPhotos::completionAfterThePaneWent_data()
{
    QTest::addColumn<bool>("destroyed"); // else only disposed
    QTest::newRow("disposed") << false;
    QTest::newRow("destroyed") << true;
}

void tst_BillPhotos::completionAfterThePaneWent()
{
    QFETCH(bool, destroyed);
    QVERIFY(putSample(QStringLiteral("invoices/9/Images/1900.jpg")));
    const qint64 id = storedPhoto(QString(), m_standIn.storageUrl(QStringLiteral("invoices/9/Images/1900.jpg")),
                                  QStringLiteral("9"));
    openDetails(1);
    // Created before the download starts, so the signal that shows the spinner is counted as the
    // first.
    QSignalSpy changed(m_details.get(), &BillBookDetailsService::changed);

    auto task = m_details->donwnload1(m_details->images.first());
    QCOMPARE(changed.size(), 1); // the spinner
    // The download is waiting for its answer at this point. The test holds the task itself, so the
    // task can finish although the service object is gone.
    if (destroyed)
        m_details.reset();
    else
        m_details->dispose();
    QCoro::waitFor(std::move(task));

    // No further signal may follow, as there is no pane left to repaint. The file and its row are
    // still completed, so the photo need not be downloaded again.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(localPathOf(id), QStringLiteral("1900"));
    QCOMPARE(folderFiles(), QStringList{QStringLiteral("1900.jpg")});
}

QTEST_MAIN(tst_BillPhotos)
#include "tst_billphotos.moc"

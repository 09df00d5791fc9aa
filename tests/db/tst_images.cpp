// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <ledgerrows.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <QtTest>

namespace {

// Passed as the single time argument of an insert, so newPhotoWaitsForUpload can expect the same
// text in both created_at and updated_at.
const QString kTime = QStringLiteral("2024-03-01 08:00:00");
const QString kCash = QStringLiteral("biz/CashRegister/100000000000000001");
const QString kLedger = QStringLiteral("biz/Clients/c1/Transactions/100000000000000001");

// Stores a photo under owner + "/Images/" + a running number and returns its row id. The
// transaction id is a fixed 5 for every photo, so what the tests find by owner is found through
// the path.
qint64 addPhoto(const QString &owner, const QString &localPath, const QString &storagePath = {})
{
    // Counts on through the whole run although the database is renewed between tests. A test must
    // therefore not expect a particular offlineId or path ending.
    static int counter = 0;
    const QString offlineId = QString::number(++counter);
    const qint64 id = SQLHelper::insertTransactionImages(5, localPath,
                                                         owner + QStringLiteral("/Images/")
                                                             + offlineId,
                                                         kTime, offlineId);
    // A fresh insert has no storage path and isSynced 0. Setting both here puts the row in the
    // state of a finished upload, which decides how removal and clearing treat it.
    if (!storagePath.isEmpty())
        SqlExec::change(QStringLiteral("UPDATE TransactionImages SET storage_path = ?, "
                                       "isSynced = 1 WHERE id = ?"),
                        {storagePath, id});
    return id;
}

QVariantMap photoRow(qint64 id)
{
    const auto rows =
        SqlExec::maps(QStringLiteral("SELECT * FROM TransactionImages WHERE id = ?"), {id});
    // An empty map means the row is gone. A row that is only marked "deleted" still comes back,
    // and the tests use that difference.
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// Keeps the order of the records, so comparing two id lists checks the order as well as the
// content.
QStringList ids(const QList<ImageModel> &records)
{
    QStringList list;
    for (const ImageModel &r : records)
        list << r.id.toString();
    return list;
}

QString idText(qint64 id)
{
    return QString::number(id);
}

} // namespace

// Checks how SQLHelper stores, finds, hides and removes photo rows. Most tests write through
// addPhoto, call one SQLHelper function, then compare what getImages returns with the raw row from
// photoRow, because a photo can be missing from the first and still exist in the second.
class tst_Images : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again for each data row. The database is
    // closed before the environment changes, so the next call opens a new one; tests that count
    // rows rely on an empty table.
    void init()
    {
        SQLHelper::closeForTesting();
        m_env.renew();
    }
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void newPhotoWaitsForUpload();
    void photosOfAnEntryAndItsCompanion();
    void pathsMatchAsPlainText_data();
    void pathsMatchAsPlainText();
    void samePhotoTwiceIsRemovedWhenShown();
    void rowWithoutFileOrUrlIsSkippedButKept();
    void removingAPhoto();
    void removingAStoredPhotoFromAnEditor_data();
    void removingAStoredPhotoFromAnEditor();
    void downloadedCopy();
    void clearingKeepsPhotosWaitingForUpload();

private:
    TestEnv m_env;
};

void tst_Images::newPhotoWaitsForUpload()
{
    const qint64 id = SQLHelper::insertTransactionImages(12, QStringLiteral("1709280000000"),
                                                         kCash + "/Images/9", kTime,
                                                         QStringLiteral("9"));
    QVERIFY(id > 0);
    const QVariantMap row = photoRow(id);
    QCOMPARE(SqlExec::text(row, "trxId"), QStringLiteral("12"));
    QCOMPARE(SqlExec::text(row, "local_path"), QStringLiteral("1709280000000"));
    QCOMPARE(SqlExec::text(row, "storage_path"), QString());
    QCOMPARE(SqlExec::text(row, "isSynced"), QStringLiteral("0"));
    QCOMPARE(SqlExec::text(row, "created_at"), kTime);
    QCOMPARE(SqlExec::text(row, "updated_at"), kTime);
    QCOMPARE(SqlExec::text(row, "offlineId"), QStringLiteral("9"));

    // With an empty second path just the photos of the first owner are asked for.
    const QList<ImageModel> records = SQLHelper::getImages(kCash, {});
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().id.toString(), idText(id));
    QCOMPARE(records.first().localPath, QStringLiteral("1709280000000"));
    QCOMPARE(records.first().storagePath, QString());
    QCOMPARE(records.first().fbId, kCash + "/Images/9");
}

void tst_Images::photosOfAnEntryAndItsCompanion()
{
    const qint64 a = addPhoto(kCash, "1");
    const qint64 b = addPhoto(kCash, "2", "https://host/p/b.jpg?t=1");
    const qint64 c = addPhoto(kLedger, "3");
    // Differs from kCash in the last digit alone and must stay out of the results below.
    addPhoto(QStringLiteral("biz/CashRegister/100000000000000002"), "4");
    const qint64 removed = addPhoto(kCash, "5", "https://host/p/e.jpg");
    // Removing an uploaded photo leaves its row in place, marked "deleted", so the lists below
    // also show that getImages leaves such rows out.
    QCOMPARE(SQLHelper::deleteTransactionImagesPath(idText(removed), "https://host/p/e.jpg"), 1);

    QCOMPARE(ids(SQLHelper::getImages(kCash, kLedger)), (QStringList{idText(a), idText(b), idText(c)}));
    QCOMPARE(ids(SQLHelper::getImages(kCash, {})), (QStringList{idText(a), idText(b)}));
    QCOMPARE(ids(SQLHelper::getImages(kLedger, {})), QStringList{idText(c)});
    // An empty owner path names no entry.
    QVERIFY(SQLHelper::getImages({}, {}).isEmpty());
}

void tst_Images::pathsMatchAsPlainText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("found");

    QTest::newRow("same owner") << "biz/Cash_1" << "biz/Cash_1" << true;
    // In an SQL LIKE pattern "_" stands for any one character, so a pattern match on biz/Cash_1
    // would wrongly find biz/CashX1.
    QTest::newRow("underscore is not a wildcard") << "biz/CashX1" << "biz/Cash_1" << false;
    QTest::newRow("percent is not a wildcard") << "biz/CashRegister/1" << "biz/Cash%" << false;
    // SQLite's LIKE ignores the case of ASCII letters by default, so this row too would be found
    // by a plain LIKE.
    QTest::newRow("case matters") << "biz/cashregister/1" << "biz/CashRegister/1" << false;
    QTest::newRow("non-ASCII owner") << "بز/CashRegister/1" << "بز/CashRegister/1" << true;
}

void tst_Images::pathsMatchAsPlainText()
{
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    QFETCH(bool, found);
    addPhoto(stored, "1");
    QCOMPARE(SQLHelper::getImages(asked, {}).size(), found ? 1 : 0);
}

// The three addresses differ just in the query part or the file extension and count as one photo.
// Reading the list is what deletes the later rows, the companion's included, so the row checks
// have to come after getImages.
void tst_Images::samePhotoTwiceIsRemovedWhenShown()
{
    const qint64 first = addPhoto(kCash, "1", "https://host/p/a.jpg");
    const qint64 again = addPhoto(kCash, "2", "https://host/p/a.jpg?alt=media");
    const qint64 other = addPhoto(kLedger, "3", "https://host/p/a");

    QCOMPARE(ids(SQLHelper::getImages(kCash, kLedger)), QStringList{idText(first)});
    QVERIFY(photoRow(again).isEmpty());
    QVERIFY(photoRow(other).isEmpty());
    QVERIFY(!photoRow(first).isEmpty());
    // A second read gives the same answer: the row that was kept is not removed in turn.
    QCOMPARE(ids(SQLHelper::getImages(kCash, kLedger)), QStringList{idText(first)});
}

void tst_Images::rowWithoutFileOrUrlIsSkippedButKept()
{
    const qint64 empty = addPhoto(kCash, QString());
    // Written directly to have NULL as local path beside the row made with an empty one;
    // storage_path is left to the table's default.
    SqlExec::insert(QStringLiteral("INSERT INTO TransactionImages (trxId, local_path, fb_id, "
                                   "created_at, updated_at) VALUES (1, NULL, ?, ?, ?)"),
                    {kCash + "/Images/n", kTime, kTime});
    QVERIFY(SQLHelper::getImages(kCash, {}).isEmpty());
    QVERIFY(!photoRow(empty).isEmpty());
    const auto rows = SqlExec::maps(QStringLiteral("SELECT count(*) AS n FROM TransactionImages"));
    // Both rows are still there, unlike duplicates, which a read deletes.
    QCOMPARE(SqlExec::text(rows.first(), "n"), QStringLiteral("2"));
}

// A photo that was never uploaded loses its row at once. An uploaded one keeps it with local_path
// "deleted" and isSynced 0, so that the removal itself can still be uploaded.
void tst_Images::removingAPhoto()
{
    const qint64 local = addPhoto(kCash, "1");
    const qint64 uploaded = addPhoto(kCash, "2", "https://host/p/b.jpg");

    QCOMPARE(SQLHelper::deleteTransactionImagesPath(idText(local), QString()), 1);
    QVERIFY(photoRow(local).isEmpty());

    QCOMPARE(SQLHelper::deleteTransactionImagesPath(idText(uploaded), "https://host/p/b.jpg"), 1);
    const QVariantMap row = photoRow(uploaded);
    QCOMPARE(SqlExec::text(row, "local_path"), QStringLiteral("deleted"));
    QCOMPARE(SqlExec::text(row, "isSynced"), QStringLiteral("0"));
    QVERIFY(SQLHelper::getImages(kCash, {}).isEmpty());

    // The result is the number of rows changed, so an unknown id gives 0 and not an error.
    QCOMPARE(SQLHelper::deleteTransactionImagesPath(QStringLiteral("404"), QString()), 0);
    // Takes the row away for good, even one that is marked as a waiting removal.
    SQLHelper::deleteTrxImage(idText(uploaded));
    QVERIFY(photoRow(uploaded).isEmpty());
}

void tst_Images::removingAStoredPhotoFromAnEditor_data()
{
    QTest::addColumn<QString>("storagePath"); // empty: never uploaded
    QTest::addColumn<bool>("goneBefore");     // its row went before the removal
    QTest::addColumn<bool>("removed");

    QTest::newRow("never uploaded") << QString() << false << true;
    QTest::newRow("uploaded") << "https://host/p/b.jpg" << false << true;
    // The database has nothing to remove, so the answer is false and the list keeps both photos.
    QTest::newRow("no longer stored") << QString() << true << false;
}

// The editors' removal of a stored photo: the database first, then the list.
void tst_Images::removingAStoredPhotoFromAnEditor()
{
    QFETCH(QString, storagePath);
    QFETCH(bool, goneBefore);
    QFETCH(bool, removed);
    const qint64 kept = addPhoto(kCash, "1");
    const qint64 taken = addPhoto(kCash, "2", storagePath);
    QList<ImageModel> photos = SQLHelper::getImages(kCash, {});
    QCOMPARE(ids(photos), (QStringList{idText(kept), idText(taken)}));
    // A copy, because the removal below changes the list that at(1) refers into.
    const ImageModel photo = photos.at(1);
    // The row disappears after the list was read, so the list still names a photo that the
    // database no longer has.
    if (goneBefore)
        SQLHelper::deleteTrxImage(idText(taken));

    QCOMPARE(LedgerRows::removeStoredPhoto(photos, photo), removed);
    const QStringList left = removed ? QStringList{idText(kept)} : QStringList{idText(kept), idText(taken)};
    QCOMPARE(ids(photos), left);
    QCOMPARE(ids(SQLHelper::getImages(kCash, {})), QStringList{idText(kept)});
}

void tst_Images::downloadedCopy()
{
    const qint64 id = addPhoto(kCash, "1", "https://host/p/b.jpg");
    // An empty path is refused with nullopt and the old local path "1" stays; a write that
    // happened answers with its row count, here 1.
    QCOMPARE(SQLHelper::updateTransactionImagesLocalPath(idText(id), QString()), std::nullopt);
    QCOMPARE(SqlExec::text(photoRow(id), "local_path"), QStringLiteral("1"));

    QCOMPARE(SQLHelper::updateTransactionImagesLocalPath(idText(id), "b_copy.jpg"),
             std::optional<int>(1));
    const QVariantMap row = photoRow(id);
    QCOMPARE(SqlExec::text(row, "local_path"), QStringLiteral("b_copy.jpg"));
    // The upload already has the photo: the sync flag stays.
    QCOMPARE(SqlExec::text(row, "isSynced"), QStringLiteral("1"));
}

void tst_Images::clearingKeepsPhotosWaitingForUpload()
{
    const qint64 uploaded = addPhoto(kCash, "1", "https://host/p/a.jpg");
    const qint64 waiting = addPhoto(kLedger, "2");
    // A removal of an uploaded photo waits for upload too.
    const qint64 removal = addPhoto(kLedger, "3", "https://host/p/c.jpg");
    // addPhoto left this row with isSynced 1. The removal sets it back to 0, and without that
    // deleteAllImages would clear it like the first photo.
    QCOMPARE(SQLHelper::deleteTransactionImagesPath(idText(removal), "https://host/p/c.jpg"), 1);

    SQLHelper::deleteAllImages();

    QVERIFY(photoRow(uploaded).isEmpty());
    QCOMPARE(SqlExec::text(photoRow(waiting), "local_path"), QStringLiteral("2"));
    QCOMPARE(SqlExec::text(photoRow(removal), "local_path"), QStringLiteral("deleted"));
}

// Runs the tests on a QCoreApplication, without a window system. The moc include after it is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_Images)
#include "tst_images.moc"

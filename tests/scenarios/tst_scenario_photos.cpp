// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Photos through a session: one picked for a ledger entry, a cash entry and a
// stock move, each reaching the service; the photo of an entry another
// device made shown in its details and downloaded; a photo whose file went
// missing let go; and the logout that follows.
#include <scenarioapp.h>

#include <serverrecords.h>

#include <appsharedpref.h>
#include <apputil.h>
#include <cashdayentrymodel.h>
#include <unitgrid.h>
#include <itemrowmodel.h>
#include <ledgerlistmodel.h>
#include <loadingoverlay.h>
#include <s.h>
#include <servicedialogs.h>
#include <sqlhelper.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Server ids that the seeded records, the service's photo lists and the later SQL lookups share,
// so a change here carries through every step.
constexpr qint64 kPartyId = 9001;
constexpr qint64 kPhoneEntryId = 9101;
const QString kParty = QStringLiteral("Nadia");
const QString kPhoneNotes = QStringLiteral("from the phone");
const QString kPhoneObject = QStringLiteral("users/77/Images/phone-photo.jpg");
const QString kItem = QStringLiteral("Soap");
constexpr qint64 kPhoneCashId = 9201;
// The service's ids of the two entries' photos.
constexpr int kPhonePhotoId = 7001;
constexpr int kPhoneCashPhotoId = 7002;
const QString kPhoneCashNotes = QStringLiteral("rent from the phone");
const QString kPhoneCashObject = QStringLiteral("users/77/Images/phone-cash.jpg");

// Paints one small picture in memory and encodes it through a QBuffer that writes into `bytes`.
// The result of save() is not looked at: an unsupported format leaves the array empty, which the
// picker's handler notices by its `<= 0` test on the write.
QByteArray imageBytes(const char *format, Qt::GlobalColor colour)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The one photo of another device's entry `entryId`: its file in the
// storage and the record of the book's photo list.
bool servePhoto(StandInService &service, qint64 entryId, int photoId, const QString &object, const QString &book)
{
    // The file is put first and the list scripted only if that worked, so a listed sPath has its
    // object behind it. The offline id pads the photo id to seven digits: 7001 becomes 0007001
    // after the fixed prefix. An empty `book` stands for the ledger's list, "cash" for the cash
    // book's.
    return service.putStorageObject(object, imageBytes("PNG", Qt::blue))
           && service.scriptPhotoList(QString::number(entryId),
                                      {QJsonObject{{"id", photoId},
                                                   {"offline_id", QStringLiteral("17200000000%1").arg(photoId, 7, 10, QLatin1Char('0'))},
                                                   {"fb_key", QStringLiteral("IK%1").arg(photoId)},
                                                   {"sPath", service.storageUrl(object)},
                                                   {"is_deleted", "0"}}},
                                      200, book);
}

// The photo rows of one book, by the mark of their record path.
QString bookMark(const QString &book)
{
    // A LIKE pattern that finds the book's name anywhere in fb_id: "Stock" becomes "%Stock%".
    return u'%' + book + u'%';
}

} // namespace

// One signed-in session told in steps. Qt Test runs the slots in the order declared here, and they
// share one application, database and service, so each step starts from the rows, open panes and
// upload count the former ones left: three photos are saved, then uploaded together, then two
// foreign ones are fetched, one is lost, and the logout clears the table. A slot moved or run
// alone does not find what it needs.
class tst_ScenarioPhotos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signIn();
    void ledgerEntryWithAPhoto();
    void cashEntryWithAPhoto();
    void stockMoveWithAPhoto();
    void theThreePhotosReachTheService();
    void anotherDevicesPhotoShowsAndDownloads();
    void anotherDevicesCashPhotoShowsAndDownloads();
    void aPhotoWhoseFileIsGoneStopsWaiting();
    void logoutSucceeds();

private:
    // The file dialog's seam: each pick is a new small picture in m_picks.
    void answerPicksWithNewFiles();
    // Clicks the photo box inside `form` and waits for its first slot.
    bool pickPhotoIn(const QString &form, const QString &box);
    bool openLedger(const QString &name);
    // "You Gave" or "You Got" in the open ledger: an amount, a note, a photo
    // picked into the emptied form, Save.
    bool addLedgerEntryWithAPhoto(const QString &button, const QString &amount, const QString &notes);
    QList<QVariantMap> photoRows(const QString &book) const;
    // The photo row of the service's photo `serverId`, listed here.
    bool listed(int serverId);
    // Its file in the photo folder, once downloaded: the ledger keeps the
    // name without ".jpg", the cash book with it.
    bool downloaded(int serverId);
    // After a Save: the book holds `count` photo rows, the newest one's file
    // in the photo folder named by the time (13 digits), as the upload reads
    // it back; then the saved mark goes.
    bool savedWithItsPhoto(const QString &book, qsizetype count);
    // The photo rows still waiting for the service, for a step's message.
    QString waitingPhotos() const;
    // Moves the app's clock until `done` holds (the upload timers run).
    bool uploadUntil(const std::function<bool()> &done);

    // The application under test, with the service it talks to; it lives through all the slots, so
    // nothing is reset between them.
    ScenarioApp m_app;
    // Holds the pictures offered to the file dialog, and is removed with its files when the test
    // object goes.
    QTemporaryDir m_picks;
    // Counts the calls of the file dialog. It both names the files and chooses their format, so no
    // two picks share a file.
    int m_pickCount = 0;
};

// Builds the whole account as JSON before seeding it, then gives the service a photo file and a
// photo list for each of the two foreign entries. Nothing is launched yet, so the first sign-in
// already finds all of it.
void tst_ScenarioPhotos::initTestCase()
{
    QVERIFY(m_picks.isValid());
    QVERIFY(m_app.start());
    QJsonObject account = ScenarioApp::freshAccount();
    // A party and its entry another device made, the entry with one photo on
    // the service and none here.
    QJsonObject entry = ServerRecords::entry(kPhoneEntryId, kPartyId, kPhoneNotes);
    // Only the number of photos travels with the entry; the photo itself comes from a separate
    // list. signIn() checks that this 1 arrives as ImageCount while the photo table is still
    // empty.
    entry.insert("transaction_images_count", "1");
    const QString business = QString::number(ScenarioApp::kBusinessId);
    account.insert("clients", QJsonObject{{business, QJsonArray{ServerRecords::party(kPartyId, kParty, ServerRecords::kTime)}}});
    account.insert("transactions", QJsonObject{{business, QJsonArray{entry}}});
    // A cash entry of today from that device, with one photo too.
    const QString today = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd 08:00:00"));
    // Money out of 700 with no money in. The notes are what the cash step finds the row by, and
    // the id is the owner under which its photo list is scripted below.
    account.insert("cash", QJsonObject{{business, QJsonArray{QJsonObject{{"id", kPhoneCashId},
                                                                         {"cash_in", "0"},
                                                                         {"cash_out", "700"},
                                                                         {"entry_date", today},
                                                                         {"notes", kPhoneCashNotes},
                                                                         {"bill", ""},
                                                                         {"offline_id", "172000000000092010"},
                                                                         {"fb_key", "CK9201"},
                                                                         {"ref", ""},
                                                                         {"cash_register_images_count", "1"},
                                                                         {"is_deleted", "0"},
                                                                         {"created_at", today},
                                                                         {"updated_at", today}}}}});
    QVERIFY(m_app.seed(account));
    // The ledger's photo list is scripted with an empty book name, the cash book's with "cash".
    QVERIFY(servePhoto(m_app.standIn(), kPhoneEntryId, kPhonePhotoId, kPhoneObject, QString()));
    QVERIFY(servePhoto(m_app.standIn(), kPhoneCashId, kPhoneCashPhotoId, kPhoneCashObject, QStringLiteral("cash")));
}

// Replaces the file dialog with a handler that writes a new picture and returns its path. The
// handler holds `this`, so it must not outlive the test object; logoutSucceeds() takes it out
// again. An empty string is returned when the form does not accept the format or the file can't be
// written, and then pickPhotoIn() finds no slot and fails.
void tst_ScenarioPhotos::answerPicksWithNewFiles()
{
    ServiceDialogs::setOpenFile([this](QObject *, const QString &, const QStringList &extensions) {
        // A PNG and a JPEG by turns, as a user's pictures come.
        const bool png = ++m_pickCount % 2 == 1;
        // The first pick is a red PNG, the second a green JPEG, the third a PNG again. With one
        // pick for each form, the ledger and stock photos are PNG, the cash photo and the later
        // lost one JPEG.
        const QString suffix = png ? QStringLiteral("png") : QStringLiteral("jpg");
        if (!extensions.contains(suffix))
            return QString();
        // The counter was already raised above, so the names run pick1.png, pick2.jpg, pick3.png.
        const QString file = m_picks.filePath(QStringLiteral("pick%1.%2").arg(m_pickCount).arg(suffix));
        QFile out(file);
        // An empty picture counts as a failure too, because write() then returns 0. On success
        // `out` is closed, and so flushed, when the handler returns, before the form can read the
        // file.
        if (!out.open(QIODevice::WriteOnly)
            || out.write(imageBytes(png ? "PNG" : "JPEG", png ? Qt::red : Qt::green)) <= 0)
            return QString();
        return file;
    });
}

// The click opens the file dialog, which the handler of answerPicksWithNewFiles() answers at once;
// that handler must be installed first. The slot is looked up inside `form`, as several forms use
// the same slot name, and anew on every poll, as it may not exist until the photo is taken in.
bool tst_ScenarioPhotos::pickPhotoIn(const QString &form, const QString &box)
{
    QWidget *photoBox = m_app.findIn(form, box);
    if (!photoBox || !m_app.click(photoBox))
        return false;
    return m_app.waitFor([&] {
        QWidget *slot = m_app.findIn(form, QStringLiteral("photoSlot1"));
        return slot && slot->isVisible();
    });
}

// Waits for the party's row before asking for its index, so `row` is not the -1 of a missing name.
// If two parties had the same name, the first would be opened.
bool tst_ScenarioPhotos::openLedger(const QString &name)
{
    if (!m_app.waitFor([&] { return m_app.rows("partyList").contains(name); }))
        return false;
    const int row = int(m_app.rows("partyList").indexOf(name));
    // The pane may already be open on another ledger, so its being visible proves little; the
    // title has to match as well.
    return m_app.clickRow("partyList", row) && m_app.waitForWidget("ledgerPane")
           && m_app.waitFor([&] { return m_app.text("ledgerTitle") == name; });
}

// The chain stops at the first step that fails, so Save is not pressed on a half-filled form. It
// returns right after the click on Save without waiting for the row; savedWithItsPhoto() does
// that.
bool tst_ScenarioPhotos::addLedgerEntryWithAPhoto(const QString &button, const QString &amount,
                                                  const QString &notes)
{
    if (!m_app.click(button) || !m_app.waitForWidget("entryFormPane"))
        return false;
    // A photo left over from the last entry would be saved again under the new one and make
    // pickPhotoIn() succeed without a pick. A slot that is missing or hidden is fine.
    QWidget *slot = m_app.findIn("entryFormPane", "photoSlot1");
    if (slot && slot->isVisible()) {
        qWarning() << "the form opened with the last entry's photo";
        return false;
    }
    return m_app.type("amountField", amount) && m_app.type("notesField", notes)
           && pickPhotoIn("entryFormPane", "photoBox") && m_app.click("entrySave");
}

// Exactly one row is asked for, so a list stored twice would fail just as one that never came.
bool tst_ScenarioPhotos::listed(int serverId)
{
    return m_app.waitFor([&] {
        return m_app.sqlValue("SELECT count(*) FROM TransactionImages WHERE serverId = ?", {serverId}).toInt() == 1;
    });
}

// A row without a name keeps the wait going. The name "1720000000000" is looked for as
// 1720000000000.jpg, while a name that already ends in .jpg is also tried as it stands. The folder
// is joined without a separator, so its path has to end in one.
bool tst_ScenarioPhotos::downloaded(int serverId)
{
    return m_app.waitFor([&] {
        const QString name =
            m_app.sqlValue("SELECT local_path FROM TransactionImages WHERE serverId = ?", {serverId}).toString();
        const QString folder = AppUtil::createFolderInAppDocDir();
        return !name.isEmpty() && (QFile::exists(folder + name + ".jpg") || (name.endsWith(".jpg") && QFile::exists(folder + name)));
    });
}

QList<QVariantMap> tst_ScenarioPhotos::photoRows(const QString &book) const
{
    // The order by id makes last() the row stored most recently, which savedWithItsPhoto() and the
    // lost-photo step rely on.
    return m_app.sql("SELECT * FROM TransactionImages WHERE fb_id LIKE ? ORDER BY id", {bookMark(book)});
}

// `count` is the total the book should hold after this save, not the number added, and must be at
// least 1, since the newest row is read right after the wait. A surplus row fails it too.
bool tst_ScenarioPhotos::savedWithItsPhoto(const QString &book, qsizetype count)
{
    if (!m_app.waitFor([&] { return photoRows(book).size() == count; })) {
        qWarning().noquote() << book << "holds" << photoRows(book).size() << "photo rows, not" << count;
        return false;
    }
    const QString name = photoRows(book).last().value("local_path").toString();
    // The stored name has to be bare: "1720000000000" passes, "1720000000000.jpg" or a name like
    // pick1 does not. The extension is added only to look for the file.
    if (!QRegularExpression("^\\d{13}$").match(name).hasMatch()
        || !QFile::exists(AppUtil::createFolderInAppDocDir() + name + ".jpg")) {
        qWarning().noquote() << book << "photo file" << name << "is not in the photo folder by its time";
        return false;
    }
    return m_app.advance(1100);
}

QString tst_ScenarioPhotos::waitingPhotos() const
{
    QStringList waiting;
    // A row whose isSynced is NULL counts as waiting, hence the ifnull; a plain comparison with 0
    // would leave it out. The three values go into one arg() call, so a percent sign in one of
    // them is not taken for a placeholder.
    for (const QVariantMap &row :
         m_app.sql("SELECT fb_id, local_path, storage_path, isSynced FROM TransactionImages WHERE ifnull(isSynced, 0) = 0"))
        waiting << QStringLiteral("%1 file '%2' address '%3'")
                       .arg(row.value("fb_id").toString(), row.value("local_path").toString(),
                            row.value("storage_path").toString());
    // The count comes from the application's own query over what is not synced, the list only from
    // the photo table. A count above the number of listed photos therefore points to other records
    // still waiting.
    return QStringLiteral("not synced: %1; waiting photos: %2")
        .arg(SQLHelper::getCountOfNotSynced())
        .arg(waiting.join(QStringLiteral(", ")));
}

// `done` is asked before each step and so runs many times; it should only read.
bool tst_ScenarioPhotos::uploadUntil(const std::function<bool()> &done)
{
    // At most 120 steps of 1000. If `done` holds from the start the clock is not moved at all, and
    // a failed advance() ends the wait at once.
    for (int moved = 0; moved < 120000 && !done(); moved += 1000)
        if (!m_app.advance(1000, 1000))
            return false;
    // Returns at once when the loop ended because `done` held; after the last step it gives work
    // still under way one more chance to finish.
    return m_app.waitFor(done);
}

// Signs in on the seeded account and installs the file picker before any form is opened.
void tst_ScenarioPhotos::signIn()
{
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.waitForWidget("partyListPane"), "the party list after the sign-in");
    answerPicksWithNewFiles();
    // The other device's entry came down with its photo counted, not listed.
    QCOMPARE(m_app.sqlValue("SELECT ImageCount FROM Transactions WHERE serverId = ?", {kPhoneEntryId}).toInt(), 1);
    // The table has to start empty: the next steps expect exactly one photo row for each book and
    // three synced rows in all.
    QCOMPARE(m_app.sqlValue("SELECT count(*) FROM TransactionImages").toInt(), 0);
}

// Has to run before the foreign entry's details are opened, because listing its photo adds a row
// to the photo table, while this step expects the ledger to hold one.
void tst_ScenarioPhotos::ledgerEntryWithAPhoto()
{
    QVERIFY2(openLedger(kParty), "the seeded party's ledger opens");
    QVERIFY2(addLedgerEntryWithAPhoto("Redbutton", "450", "flour with photo"), qPrintable(m_app.lastError()));
    QVERIFY2(savedWithItsPhoto("Transactions", 1), "the ledger photo is stored");
}

// Follows the same path as the ledger entry, but through the cash form. The expected single row
// also shows that the other device's cash photo isn't stored merely by opening the book.
void tst_ScenarioPhotos::cashEntryWithAPhoto()
{
    QVERIFY2(m_app.openSection("Cash Book"), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.click("dayCashIn"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.waitForWidget("cashInOut"));
    QVERIFY(m_app.type("amountField", "300"));
    QVERIFY2(pickPhotoIn("cashInOut", "cashPhotoBox"), "the cash form shows the picked photo");
    QVERIFY(m_app.click("cashSave"));
    QVERIFY2(savedWithItsPhoto("CashRegister", 1), "the cash photo is stored");
}

// The account has no item to move stock of, so one is made first: name, unit and the two rates.
// Only then can the stock-in form be opened from the item's row and given a photo.
void tst_ScenarioPhotos::stockMoveWithAPhoto()
{
    QVERIFY2(m_app.openSection("Stock Book"), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.click("addItemButton"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.waitForWidget("addItemDialog"));
    QVERIFY(m_app.type("addItemName", kItem));
    QVERIFY(m_app.click("addItemUnit"));
    // The cast gives null if the widget did not appear or is of another type, so the grid is
    // tested before its units are read.
    auto *grid = qobject_cast<UnitGrid *>(m_app.waitForWidget("unitGrid"));
    QVERIFY2(grid && !grid->units().isEmpty(), "the unit grid opens");
    // The tiles are addressed by their rectangles within the grid, so the first unit is chosen
    // with a real click at the centre of tile 0. Which unit it is does not matter, only that the
    // field is no longer empty.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->tileRect(0).center());
    QVERIFY2(m_app.waitFor([&] { return !m_app.text("addItemUnit").isEmpty(); }), "the unit is chosen");
    QVERIFY(m_app.type("addItemSaleRate", "120"));
    QVERIFY(m_app.type("addItemPurchaseRate", "100"));
    QVERIFY(m_app.click("addItemSave"));
    // The message tells the cases apart: an item stored but not shown, one that was not stored, or
    // a dialog still open with its labels.
    QVERIFY2(m_app.waitFor([&] { return m_app.rows("itemRows", ItemRowModel::NameRole).contains(kItem); }),
             qPrintable(QStringLiteral("item rows '%1', stored items %2, labels %3")
                            .arg(m_app.rows("itemRows", ItemRowModel::NameRole).join(','))
                            .arg(m_app.sqlValue("SELECT count(*) FROM Items").toInt())
                            .arg(m_app.labels("addItemDialog").join('|'))));
    // The index is taken after the wait above, so the row exists; selecting it opens the item
    // whose stock the next click adds to.
    QVERIFY(m_app.clickRow("itemRows", int(m_app.rows("itemRows", ItemRowModel::NameRole).indexOf(kItem))));
    QVERIFY2(m_app.click("ledgerIn"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.waitForWidget("stockInOut"));
    QVERIFY(m_app.type("stockFormQty", "5"));
    QVERIFY(m_app.type("stockFormRate", "100"));
    QVERIFY2(pickPhotoIn("stockInOut", "stockPhotoBox"), "the stock form shows the picked photo");
    QVERIFY(m_app.click("stockFormSave"));
    QVERIFY2(savedWithItsPhoto("Stock", 1), "the stock photo is stored");
}

// Each file goes to the storage, then each photo row to its book's table.
void tst_ScenarioPhotos::theThreePhotosReachTheService()
{
    // Counts the synced photos of all books together, so it holds only when the saves of the three
    // former slots have all gone through.
    const auto done = [&] { return m_app.sqlValue("SELECT count(*) FROM TransactionImages WHERE isSynced = 1").toInt() == 3; };
    QVERIFY2(uploadUntil(done), qPrintable(waitingPhotos()));
    // One upload for each file: a file sent twice would show here even though every row ended up
    // synced.
    QCOMPARE(m_app.standIn().photoUploads().size(), 3);
    // Ties each local book mark to the service's table and to the owner. The stock book differs
    // from the others: its photos are marked "Stock", but their owning rows are in ItemsDetail.
    const struct
    {
        const char *book;
        const char *table;
        const char *owner;   // the owning entry's table
        const char *ownerKey; // its server id in the posted record
    } books[] = {{"Transactions", "transactionImages", "Transactions", "transaction_id"},
                 {"CashRegister", "cashImages", "CashRegister", "cash_register_id"},
                 {"Stock", "stockImages", "ItemsDetail", "stock_id"}};
    for (const auto &book : books) {
        const QList<QVariantMap> rows = photoRows(QLatin1String(book.book));
        QVERIFY2(rows.size() == 1, book.book);
        const QVariantMap &row = rows.first();
        const QString offlineId = row.value("offlineId").toString();
        // The posted records are keyed by offline id, which links a local row to its upload.
        const QHash<QString, QJsonObject> uploaded = m_app.uploaded(QLatin1String(book.table));
        QVERIFY2(uploaded.contains(offlineId),
                 qPrintable(QStringLiteral("%1: %2 not in %3")
                                .arg(QLatin1String(book.table), offlineId, QStringList(uploaded.keys()).join(','))));
        // The record names the file's address and the owner's server id.
        const QJsonObject record = uploaded.value(offlineId).value("record").toObject();
        // The address must not be empty, or a blank on both sides would pass as a match.
        const QString address = row.value("storage_path").toString();
        QVERIFY2(!address.isEmpty() && record.value("sPath").toString() == address, book.book);
        // A table name can't be bound as a parameter, so it is put into the text from the fixed
        // list above. trxId holds the owner's local id, which is turned into the server id here,
        // since the service must be given the latter.
        const QString owner = m_app
                                  .sqlValue(QStringLiteral("SELECT serverId FROM %1 WHERE id = ?").arg(QLatin1String(book.owner)),
                                            {row.value("trxId")})
                                  .toString();
        // Going through QVariant makes the number 12 and the string "12" equal, so the check does
        // not depend on how the id was written in the JSON.
        QVERIFY2(!owner.isEmpty() && record.value(QLatin1String(book.ownerKey)).toVariant().toString() == owner,
                 qPrintable(QStringLiteral("%1: owner %2, posted %3")
                                .arg(QLatin1String(book.table), owner,
                                     record.value(QLatin1String(book.ownerKey)).toVariant().toString())));
    }
    // This covers the owning entries as well as their photos.
    QCOMPARE(SQLHelper::getCountOfNotSynced(), 0);
}

// Opens the own entry first and the foreign one after it, so both sources of a photo go through
// the same details pane: a local file that opens directly, and a listed one that must be
// downloaded before it does.
void tst_ScenarioPhotos::anotherDevicesPhotoShowsAndDownloads()
{
    QVERIFY2(m_app.openSection("Tolvarane"), qPrintable(m_app.lastError()));
    QVERIFY2(openLedger(kParty), "the party's ledger opens again");
    // This desktop's own photo shows from its file in the entry's details.
    int own = -1;
    // The index is assigned inside the condition, so the click uses the row of the very poll that
    // found it.
    QVERIFY(m_app.waitFor([&] {
        return (own = int(m_app.rows("ledgerList", LedgerListModel::NotesRole).indexOf("flour with photo"))) >= 0;
    }));
    QVERIFY(m_app.clickRow("ledgerList", own));
    QVERIFY2(m_app.waitForWidget("transDetailsPhoto1"), "the details show the entry's own photo");
    QVERIFY(m_app.click("transDetailsPhoto1"));
    QVERIFY2(m_app.waitForWidget("photoActivity"), "the own photo opens in the viewer");
    QVERIFY(m_app.click("photoActivityBack"));
    // A closed viewer may be destroyed or just hidden, and both count. The wait keeps the next
    // click from meeting a viewer that still covers the list.
    QVERIFY(m_app.waitFor([&] {
        QWidget *viewer = m_app.find("photoActivity");
        return !viewer || !viewer->isVisible();
    }));

    int row = -1;
    QVERIFY(m_app.waitFor([&] {
        return (row = int(m_app.rows("ledgerList", LedgerListModel::NotesRole).indexOf(kPhoneNotes))) >= 0;
    }));
    QVERIFY(m_app.clickRow("ledgerList", row));
    QVERIFY(m_app.waitForWidget("transDetails"));
    // The details ask for the entry's list by its server id; the photo shows
    // as one to download.
    QVERIFY2(m_app.waitForWidget("transDetailsPhoto1"), "the details show the other device's photo");
    // The own photo had the same widget name, so the row with this server id is what proves that
    // the foreign list was fetched and stored.
    QVERIFY2(listed(kPhonePhotoId), "the listed photo is stored under the entry");
    const QJsonArray asked = m_app.requests("/v2/transactions/getTransactionImagesByTransactionId/");
    QVERIFY2(!asked.isEmpty(), "no photo list was asked for");
    // The path has to end in the server id 9101, not in the entry's local id. Only the first
    // recorded request is compared.
    QCOMPARE(asked.first()[QStringLiteral("path")].toString(),
             QStringLiteral("/v2/transactions/getTransactionImagesByTransactionId/%1").arg(kPhoneEntryId));

    // This first click starts the download; the same widget opens the viewer once the file is
    // there.
    QVERIFY(m_app.click("transDetailsPhoto1"));
    QVERIFY2(downloaded(kPhonePhotoId), "the photo file landed in the photo folder");
    // Shown from the file now: a tap opens it in the viewer.
    QVERIFY(m_app.waitForWidget("transDetailsPhoto1"));
    QVERIFY(m_app.click("transDetailsPhoto1"));
    QVERIFY2(m_app.waitForWidget("photoActivity"), "the downloaded photo opens in the viewer");
    QVERIFY(m_app.click("photoActivityBack"));
    QVERIFY(m_app.waitFor([&] {
        QWidget *viewer = m_app.find("photoActivity");
        return !viewer || !viewer->isVisible();
    }));
    // Its edit form shows the photo from the file too.
    QVERIFY(m_app.click("transDetailsEdit"));
    QVERIFY(m_app.waitForWidget("entryFormPane"));
    // The slot alone is not enough: its "thumb" child must be visible.
    QVERIFY2(m_app.waitFor([&] {
                 QWidget *slot = m_app.findIn("entryFormPane", "photoSlot1");
                 QWidget *thumb = slot ? slot->findChild<QWidget *>("thumb") : nullptr;
                 return thumb && thumb->isVisible();
             }),
             "the edit form shows the downloaded photo");
    QVERIFY(m_app.click("entryFormClose"));
    // An edit asks before it closes unsaved.
    QVERIFY(m_app.waitForWidget("exitDialog"));
    // The button is looked up inside the dialog, as its name is general enough to occur in others.
    QVERIFY(m_app.click(m_app.findIn("exitDialog", "dialogOk")));
    QVERIFY(m_app.waitFor([&] {
        QWidget *form = m_app.find("entryFormPane");
        return !form || !form->isVisible();
    }));
    // Listing, downloading and an edit left unsaved must not mark anything as changed.
    QCOMPARE(SQLHelper::getCountOfNotSynced(), 0);
}

// The cash book's version of the former step. Here the download button and the finished picture
// are two widgets, so the change from cashDetailsDownload1 to cashDetailsThumb1 shows that the
// pane took up the file.
void tst_ScenarioPhotos::anotherDevicesCashPhotoShowsAndDownloads()
{
    QVERIFY2(m_app.openSection("Cash Book"), qPrintable(m_app.lastError()));
    int row = -1;
    QVERIFY2(m_app.waitFor([&] {
                 return (row = int(m_app.rows("dayEntries", CashDayEntryModel::DetailsRole).indexOf(kPhoneCashNotes))) >= 0;
             }),
             qPrintable(m_app.rows("dayEntries", CashDayEntryModel::DetailsRole).join(',')));
    QVERIFY(m_app.clickRow("dayEntries", row));
    QVERIFY(m_app.waitForWidget("cashEntryDetails"));
    QVERIFY2(m_app.waitForWidget("cashDetailsDownload1"), "the cash details offer the other device's photo");
    QVERIFY2(listed(kPhoneCashPhotoId), "the listed cash photo is stored under the entry");
    QVERIFY(m_app.click("cashDetailsDownload1"));
    QVERIFY2(downloaded(kPhoneCashPhotoId), "the cash photo file landed in the photo folder");
    QVERIFY2(m_app.waitForWidget("cashDetailsThumb1"), "the cash details show the downloaded photo");
    QCOMPARE(SQLHelper::getCountOfNotSynced(), 0);
    // Goes back to the open ledger, since the next step adds its entry there without opening it.
    QVERIFY2(m_app.openSection("Tolvarane"), qPrintable(m_app.lastError()));
    QVERIFY2(openLedger(kParty), "back in the party's ledger");
}

// The file upload is refused once; then the file leaves the photo folder.
// The logout waits for it until a backup pass logs it and lets it go.
void tst_ScenarioPhotos::aPhotoWhoseFileIsGoneStopsWaiting()
{
    // Set before the save, so the refusal meets this photo's own upload.
    QVERIFY(m_app.standIn().behaveUpload({{"path", "photos"}, {"code", 500}, {"status", 500}}));
    QVERIFY(m_app.waitForWidget("ledgerPane"));
    // Read rather than written as a fixed number, because the details step has stored the other
    // device's photo since the first save.
    const qsizetype before = photoRows("Transactions").size();
    QVERIFY2(addLedgerEntryWithAPhoto("buttonGreen", "80", "photo lost"), qPrintable(m_app.lastError()));
    QVERIFY2(savedWithItsPhoto("Transactions", before + 1), "the second ledger photo is stored");
    // A copy of the newest row; its id and file name are needed after the file is gone.
    const QVariantMap lost = photoRows("Transactions").last();
    const QString file = AppUtil::createFolderInAppDocDir() + lost.value("local_path").toString() + ".jpg";
    QVERIFY2(QFile::exists(file), "the refused file stays");
    // Still the three of before: the refused attempt does not count as an upload.
    QCOMPARE(m_app.standIn().photoUploads().size(), 3);
    QVERIFY2(m_app.sqlValue("SELECT storage_path FROM TransactionImages WHERE id = ?", {lost.value("id")})
                 .toString()
                 .isEmpty(),
             "the refused file has no address");

    // While the photo can still go, the logout asks for a backup first.
    QVERIFY(SQLHelper::getCountOfNotSynced() > 0);
    QVERIFY2(m_app.openSection("More"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.click("logoutEntry"));
    // Something that should not appear can't be waited for, so the application is brought to rest
    // before the dialog is looked for.
    QVERIFY(m_app.settle());
    QWidget *dialog = m_app.find("logoutConfirm");
    QVERIFY2(!dialog || !dialog->isVisible(), "the logout was offered with a photo waiting");

    // Must come after the refusal and before the backup; with the file still there the next pass
    // could upload it.
    QVERIFY(QFile::remove(file));
    // Also an assertion: Qt Test fails the step if the announced warning never comes. It has to be
    // set before the pass that logs it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("has no file in the photo folder"));
    QVERIFY(m_app.click("backupEntry"));
    QWidget *backupNow = nullptr;
    // The button is found by its translated text in capitals, as that text and not the name alone
    // tells it from others.
    QVERIFY2(m_app.waitFor([&] {
                 return (backupNow = m_app.findWithText("buttonRed", S::of().BackupInfo().toUpper())) != nullptr;
             }),
             "the Backup pane offers BACKUP NOW");
    QVERIFY(m_app.click(backupNow));
    QVERIFY2(uploadUntil([] { return SQLHelper::getCountOfNotSynced() == 0; }), qPrintable(waitingPhotos()));
    // Together with the count of 0 above, this shows that the photo was dropped and not sent after
    // all.
    QCOMPARE(m_app.standIn().photoUploads().size(), 3);
}

// Possible only because the former step left nothing waiting. The More section is still open from
// there, so the logout entry can be clicked directly.
void tst_ScenarioPhotos::logoutSucceeds()
{
    // The backup may still have its overlay up, which would be in the way of the click.
    QVERIFY(m_app.waitFor([] { return !LoadingOverlay::isShow(); }));
    QVERIFY(m_app.click("logoutEntry"));
    QVERIFY2(m_app.waitForWidget("logoutConfirm"), "the logout dialog opened");
    QVERIFY(m_app.click("logoutConfirm"));
    // The logout ends on the splash, which routes to the login screen.
    QVERIFY2(m_app.waitFor([this] { return m_app.topScreen() == QLatin1String("SplashScreen"); }),
             qPrintable(m_app.topScreen()));
    // Moves the clock past the splash's delay; without it the screen would not change to the
    // login.
    QVERIFY(m_app.advance(3100));
    QVERIFY2(m_app.waitFor([this] { return m_app.topScreen() == QLatin1String("QrClass"); }),
             qPrintable(m_app.topScreen()));
    QVERIFY(AppSharedPref::getInfo("LoginToken").isEmpty());
    // The logout empties the photo table, own and downloaded rows alike.
    QCOMPARE(m_app.sqlValue("SELECT count(*) FROM TransactionImages").toInt(), 0);
    // Takes out the handler that holds `this` before the test object is destroyed.
    ServiceDialogs::setOpenFile({});
}

// Supplies main(). The moc file included after it is needed because a Q_OBJECT class is declared
// in a .cpp file; without it the meta-object code would be missing at link time.
QTEST_MAIN(tst_ScenarioPhotos)
#include "tst_scenario_photos.moc"

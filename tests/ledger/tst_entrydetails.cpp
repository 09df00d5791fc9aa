// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <accessdenieddialog.h>
#include <appsharedpref.h>
#include <databaselock.h>
#include <homeclassservice.h>
#include <kitappbar.h>
#include <kitpresenter.h>
#include <parentclass.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <testrows.h>
#include <transdetails.h>
#include <textform.h>
#include <uibridge.h>

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

// Snack bars are the behaviour here; the dialogs and the window are the kit's.
struct SnackRecorder : UiBridge::Presenter
{
    void showAlert(QObject *, const QString &, const QString &) override {}
    void showProgress() override {}
    void hideProgress() override {}
    // Tests compare the whole list, so an extra or repeated message fails them as well as a
    // missing one.
    void showSnackBar(const QString &text) override { snacks << text; }
    void showAccessDenied() override {}
    void showToast(const QString &) override {}
    void releaseFocus() override {}
    QObject *windowContext() override { return nullptr; }
    QStringList snacks;
};

// Paths of parties 1, 2 and 3 in seed(), in that order. An entry's own path and its links to other
// entries are built from them.
const QString kA = QStringLiteral("B1/Clients/A");
const QString kB = QStringLiteral("B1/Clients/B");
const QString kK = QStringLiteral("B1/Clients/K");
const QString kDate = QStringLiteral("2024-05-01 10:00:00");
// The stamp seeded rows carry as created_at and updated_at. A changed updated_at therefore shows
// that a delete touched the row, and an unchanged one that it was rolled back.
const QString kStamp = QStringLiteral("2024-01-01 00:00:00");

// path(kA, "T1") gives "B1/Clients/A/Transactions/T1".
QString path(const QString &party, const QString &key)
{
    return party + QStringLiteral("/Transactions/") + key;
}

using TestRows::column;
using TestRows::deleted;
using TestRows::exec;

// Returns the new row's id. A value in amount is shown as given and one in subamount as got. The
// link goes into local_path, which decides what a delete takes along. ImageCount 2 and serverId 77
// are the same for each entry, and loadsEachKindOfEntry() expects them back.
qint64 addEntry(int party, const QString &amount, const QString &subamount, const QString &notes,
                const QString &fbId, const QString &link, const QString &date = kDate,
                int synced = 0)
{
    return SqlExec::insert(
        QStringLiteral("INSERT INTO Transactions (customer_id, amount, subamount, notes, date, "
                       "fb_id, local_path, isSynced, ImageCount, serverId, created_at, updated_at) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 2, 77, ?, ?)"),
        {party, amount, subamount, notes, date, fbId, link, synced, kStamp, kStamp});
}

} // namespace

class tst_EntryDetails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadsEachKindOfEntry_data();
    void loadsEachKindOfEntry();
    void linkedPartyAndItemsDoNotOutliveTheirEntry();
    void billSplitOfTheNotes_data();
    void billSplitOfTheNotes();
    void runningBalance_data();
    void runningBalance();
    void missingEntryLeavesTheResetState();
    void editRefusesOtherBooksEntries_data();
    void editRefusesOtherBooksEntries();
    void editOpensTheFormOnTheEntrysSide_data();
    void editOpensTheFormOnTheEntrysSide();
    void rights_data();
    void rights();
    void deleteCascadesByLinkWord_data();
    void deleteCascadesByLinkWord();
    void deleteMarksItemLinesAndRecomputesStock();
    void deleteOfAMissingEntry();
    void deleteFailureMidwayRollsBack();
    void deleteWhileTheFileIsLockedChangesNothing();
    void paneShowsTheEntry_data();
    void paneShowsTheEntry();

private:
    void seed();
    void load(qint64 id, const QString &kind = QStringLiteral("0"))
    {
        // detail_setData() is a coroutine. waitFor() runs the event loop until it has finished, so
        // callers can compare the details on the next line.
        QCoro::waitFor(m_service->detail_setData(QString::number(id), kind, nullptr));
    }
    // Both cached columns in one string, to compare before and after a failed delete and to print
    // when a check fails.
    QString balanceCacheOf(int party)
    {
        return column("Clients", party, "amount") + u'|' + column("Clients", party, "subamount");
    }
    // The cached balance text carries today's balance of the live entries.
    bool cacheIsCurrent(int party)
    {
        // A positive balance belongs in amount and a negative one, without its sign, in subamount,
        // with the other column empty. Zero empties both. Only the end of the text is compared:
        // for 1631 it must be a dot followed by TextForm::amount(1631), whatever stands before it.
        const double balance = *SQLHelper::getTotalBalance(QString::number(party));
        const QString amount = column("Clients", party, "amount");
        const QString subamount = column("Clients", party, "subamount");
        if (balance > 0)
            return amount.endsWith(u'.' + TextForm::amount(balance)) && subamount.isEmpty();
        if (balance < 0)
            return subamount.endsWith(u'.' + TextForm::amount(-balance)) && amount.isEmpty();
        return amount.isEmpty() && subamount.isEmpty();
    }

    TestEnv m_env;
    SnackRecorder m_snacks;
    // Created once and shared by all tests, so whatever a test opens over it has to be removed
    // again in cleanup().
    QMainWindow *m_window = nullptr;
    HomeClassService *m_service = nullptr;
    // Answers every "Delete Entry" with OK.
    QMetaObject::Connection m_deleteOk;
    // Row ids by the short names used in the data tables. Reading an unknown name with [] yields
    // 0, not an error, so a misspelt name shows up as a missing entry.
    QHash<QString, qint64> m_ids;
};

void tst_EntryDetails::initTestCase()
{
    m_window = new QMainWindow();
    m_window->resize(900, 600);
    m_window->show();
    // The window has to be on screen before tests click in it or measure its children.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    KitPresenter::install(m_window); // the window the access dialog opens over
    // Set last, so that the recorder is the presenter in force while the tests run.
    UiBridge::setPresenter(&m_snacks);
}

void tst_EntryDetails::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // The selected items are static and outlive the service, so they are cleared by hand.
    ParentClass::selectedItems.clear();
    m_snacks.snacks.clear();
    m_service = new HomeClassService();
    // The service is also the receiver, so the connection ends when cleanup() deletes it. The task
    // returned by detail_deleteTrans() is not awaited, which is why tests that go through the
    // confirmation poll for the result.
    m_deleteOk = connect(m_service, &HomeClassService::deleteConfirmationRequested, m_service,
                         [service = m_service](QPointer<QObject> context) {
                             service->detail_deleteTrans(context);
                         });
    // Full rights by default. rights() overwrites the value for its own rows.
    AppSharedPref::saveInfo("access", "rwd");
    // Comes last because it needs the renewed environment and fills m_ids for the test.
    seed();
}

void tst_EntryDetails::cleanup()
{
    delete m_service;
    m_service = nullptr;
    // findChildren() returns a list of its own, so deleting while looping over it is fine. A
    // dialog left behind would be counted by rights() in its next data row.
    for (auto *dialog : m_window->findChildren<AccessDeniedDialog *>())
        delete dialog;
    SQLHelper::closeForTesting();
}

void tst_EntryDetails::seed()
{
    QVERIFY(SQLHelper::db().isOpen());
    exec("INSERT INTO Business (id, name, fb_id) VALUES (1, 'Shop', 'B1')");
    // One party of each type: 0, 1 and 2. Party 3 is the one shown as a bank, by its number
    // instead of its name.
    exec("INSERT INTO Clients (id, business_id, type, name, phone, fb_id) VALUES "
         "(1, 1, 0, 'Ali Raza Khan', '+92-3001112223', ?), (2, 1, 1, 'Bilal', '+92-3004445556', ?), "
         "(3, 1, 2, 'Meezan Bank', '0123456789', ?)",
         {kA, kB, kK});
    // The only entry seeded as synced, so the only one that reports itself as backed up.
    m_ids["plain"] = addEntry(1, "1500", "0", "word_bill_42", path(kA, "T1"), "", kDate, 1);
    // This entry and the next link to the same cash register row, so deleting one has to reach
    // both the row and the other party's entry.
    m_ids["cash"] = addEntry(1, "50", "0", "", path(kA, "T2"), "B1/CashRegister/C1");
    m_ids["cashOther"] = addEntry(2, "0", "50", "", path(kB, "T2b"), "B1/CashRegister/C1");
    // Each of the two carries the other's path as its link, so the pair can be followed from
    // either side. The bank pair below works the same way with party 3.
    m_ids["double"] = addEntry(1, "0", "30", "", path(kA, "T3"), path(kB, "T4"));
    m_ids["counter"] = addEntry(2, "30", "0", "", path(kB, "T4"), path(kA, "T3"));
    m_ids["bankDouble"] = addEntry(1, "20", "0", "", path(kA, "T5"), path(kK, "T6"));
    m_ids["bankCounter"] = addEntry(3, "0", "20", "", path(kK, "T6"), path(kA, "T5"));
    m_ids["bill"] = addEntry(1, "70", "0", "", path(kA, "T7"), "B1/Invoices/I1");
    m_ids["bankBook"] = addEntry(1, "5", "0", "", path(kA, "T8"), "B1/BankTrx/X1");
    // The link is the entry's own path. The item lines below carry that path too, which ties them
    // to the entry.
    m_ids["items"] = addEntry(2, "0", "200", "", path(kB, "T9"), path(kB, "T9"));
    m_ids["stock"] = addEntry(1, "9", "0", "", path(kA, "T10"), "B1/Stock/S1");
    // The link here is a bare word instead of a path, as it is for "Online" below.
    m_ids["auto"] = addEntry(1, "3", "0", "", path(kA, "T11"), "AUTO");
    m_ids["online"] = addEntry(1, "4", "0", "", path(kA, "T12"), "Online");
    // Dated a month after the rest, so it must stay out of the running balance shown for an entry
    // of 1 May.
    m_ids["later"] = addEntry(1, "1000", "0", "", path(kA, "T13"), "", "2024-06-01 10:00:00");
    // Its fb_id is the link held by the two cash entries. The invoice below is tied to the "bill"
    // entry in the same way through fbId.
    m_ids["cashRow"] = SqlExec::insert(
        "INSERT INTO CashRegister (businessId, entryDate, cashOUT, fb_id, created_at, updated_at) "
        "VALUES (1, ?, 50, 'B1/CashRegister/C1', ?, ?)",
        {kDate, kStamp, kStamp});
    m_ids["billRow"] = SqlExec::insert(
        "INSERT INTO Invoice (bId, bill, entryDate, amount, fbId, created_at, updated_at) "
        "VALUES (1, 1, ?, 70, 'B1/Invoices/I1', ?, ?)",
        {kDate, kStamp, kStamp});
    // The stored quantity of 99 agrees with neither item's lines, which add up to 10 - 2 = 8 and 0
    // - 3 = -3. A recomputed quantity can thus be told from an untouched one.
    exec("INSERT INTO Items (id, bId, name, unit, qty, costPrice, sellingPrice, fbId, created_at, "
         "updated_at) VALUES (1, 1, 'Sugar', 'kg', 99, 80, 100, 'B1/Items/1', ?, ?), "
         "(2, 1, 'null', 'kg', 99, 10, 12, 'B1/Items/2', ?, ?)",
         {kStamp, kStamp, kStamp, kStamp});
    // Ten in from a purchase; the entry's lines take 2 and 3 out.
    exec("INSERT INTO ItemsDetail (id, itemId, entryDate, stockIN, stockOUT, unitPrice, amount, "
         "local_path, fbId, created_at, updated_at) VALUES "
         "(1, 1, ?, 10, 0, 80, 800, 'elsewhere', 'B1/Stock/P', ?, ?), "
         "(2, 1, ?, 0, 2, 100, 200, ?, 'B1/Stock/L1', ?, ?), "
         "(3, 2, ?, 0, 3, 0, 0, ?, 'B1/Stock/L2', ?, ?)",
         {kDate, kStamp, kStamp, kDate, path(kB, "T9"), kStamp, kStamp, kDate, path(kB, "T9"),
          kStamp, kStamp});
    // The only photo row, tied to the entry by trxId. The other entries have no photos although
    // their ImageCount says 2.
    exec("INSERT INTO TransactionImages (trxId, local_path, fb_id, created_at, updated_at) "
         "VALUES (?, 'pic1', ?, ?, ?)",
         {m_ids["plain"], path(kA, "T1") + "/Images/k1", kStamp, kStamp});
}

void tst_EntryDetails::loadsEachKindOfEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("amountText");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("colour");
    // For a bank this column holds the number, since the test compares the phone and not the name
    // when isBank is set.
    QTest::addColumn<QString>("linkedName");
    QTest::addColumn<bool>("linkedBank");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("photos");

    // Red goes with what was given and green with what was got, whatever the caption says.
    const QColor red(0xFFF7333D), green(0xFF44AB54);
    QTest::newRow("plain gave, one photo") << "plain" << "0" << "Rs  1,500" << "You Gave" << red
                                           << "" << false << 0 << 1;
    QTest::newRow("cash register") << "cash" << "0" << "Rs  50" << "You Gave" << red << "" << false
                                   << 0 << 0;
    QTest::newRow("counter party") << "double" << "0" << "Rs  30" << "You Got" << green << "Bilal"
                                   << false << 0 << 0;
    QTest::newRow("bank counter party") << "bankDouble" << "0" << "Rs  20" << "You Gave" << red
                                        << "0123456789" << true << 0 << 0;
    QTest::newRow("bill") << "bill" << "0" << "Rs  70" << "You Gave" << red << "" << false << 0 << 0;
    // Kind "1" changes the captions: an amount got reads "Purchase" and an amount given reads
    // "Payment", where kind "0" has "You Got" and "You Gave".
    QTest::newRow("items on its own path, supplier") << "items" << "1" << "Rs  200" << "Purchase"
                                                     << green << "" << false << 2 << 0;
    QTest::newRow("supplier gave") << "counter" << "1" << "Rs  30" << "Payment" << red << "Ali Raza Khan"
                                   << false << 0 << 0;
}

void tst_EntryDetails::loadsEachKindOfEntry()
{
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    load(m_ids[entry], kind);
    const EntryDetailsState &d = m_service->details;
    QTEST(d.detailAmountText, "amountText");
    QTEST(d.detailSideCaption, "caption");
    QTEST(d.detailAmountColor, "colour");
    QTEST(d.detailLinkedParty.isBank ? d.detailLinkedParty.phone : d.detailLinkedParty.name,
          "linkedName");
    QTEST(d.detailLinkedParty.isBank, "linkedBank");
    // A logo must be there for a bank and must be absent otherwise.
    QCOMPARE(d.detailLinkedParty.isBank, !d.detailLinkedParty.bankLogo.isEmpty());
    // The same number is expected in the shared selection and in the details' own count, so the
    // two can't drift apart.
    QTEST(int(ParentClass::selectedItems.size()), "items");
    QTEST(d.detailItemCount, "items");
    QTEST(int(m_service->detailPhotos.imageList.size()), "photos");
    QCOMPARE(d.detailDateText, QStringLiteral("Wed, 01 May 24 • 10:00 AM"));
    // This is the stored ImageCount and not the number of photos found, which is 1 for "plain" and
    // 0 for the others.
    QCOMPARE(d.detailImageCount, 2);
    QCOMPARE(d.detailServerId, QStringLiteral("77"));
}

void tst_EntryDetails::linkedPartyAndItemsDoNotOutliveTheirEntry()
{
    load(m_ids["double"]);
    QCOMPARE(m_service->details.detailLinkedParty.name, QStringLiteral("Bilal"));
    // The avatar takes the initials of the first and last words of party 1's three-word name and
    // skips the middle one.
    QCOMPARE(m_service->details.detailAvatar, QStringLiteral("AK"));
    QCOMPARE(m_service->details.detailBackedUp, false);
    // The checks follow without a wait, so the linked party and the items of the old entry must be
    // gone by the time showDetails() returns.
    m_service->showDetails(QString::number(m_ids["plain"]), "0", nullptr);
    QCOMPARE(m_service->selectedEntryId, QString::number(m_ids["plain"]));
    QVERIFY(m_service->flags.entryDetailsVisible);
    QCOMPARE(m_service->details.detailLinkedParty.name, QString());
    QVERIFY(ParentClass::selectedItems.isEmpty());
    QCOMPARE(m_service->details.detailBackedUp, true);

    // Item lines of one entry are gone once an entry without them is shown.
    load(m_ids["items"], "1");
    QCOMPARE(ParentClass::selectedItems.size(), 2);
    // The entry links to its own path, and that must not make its own party appear as the counter
    // party.
    QCOMPARE(m_service->details.detailLinkedParty.name, QString());
    m_service->showDetails(QString::number(m_ids["plain"]), "0", nullptr);
    QVERIFY(ParentClass::selectedItems.isEmpty());
}

void tst_EntryDetails::billSplitOfTheNotes_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("details");
    QTest::addColumn<bool>("hasBill");
    QTest::addColumn<QString>("bill");
    QTest::newRow("bill only") << "_bill_42" << "" << true << "42";
    QTest::newRow("word and bill") << "word_bill_42" << "word" << true << "42";
    // The text before the first "_bill_" is the details and the text after the last one is the
    // number, so the "b" in between is dropped.
    QTest::newRow("twice") << "a_bill_b_bill_c" << "a" << true << "c";
    QTest::newRow("no bill") << "paid in full" << "paid in full" << false << "";
    // A note of a single character is shown as no details at all, unlike the longer note without a
    // bill above.
    QTest::newRow("one character") << "x" << "" << false << "";
}

void tst_EntryDetails::billSplitOfTheNotes()
{
    QFETCH(QString, notes);
    // Replaces the seeded note, which has to happen before load() reads the row.
    exec("UPDATE Transactions SET notes = ? WHERE id = ?", {notes, m_ids["plain"]});
    load(m_ids["plain"]);
    QTEST(m_service->details.detailDetailsText, "details");
    QTEST(m_service->details.detailHasBill, "hasBill");
    QTEST(m_service->details.detailBillNo, "bill");
}

void tst_EntryDetails::runningBalance_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    // Party 1 up to 1 May: 1500 + 50 - 30 + 20 + 70 + 5 + 9 + 3 + 4 = 1631; June is later.
    QTest::newRow("positive") << "plain" << "Rs  1,631" << QColor(0xFFD02B2B);
    // Party 2: 50 got, 30 gave, 200 got.
    QTest::newRow("negative without sign") << "items" << "Rs  220" << QColor(0xFF44AB54);
}

void tst_EntryDetails::runningBalance()
{
    QFETCH(QString, entry);
    load(m_ids[entry]);
    QTEST(m_service->details.detailBalanceText, "text");
    QTEST(m_service->details.detailBalanceColor, "colour");

    // Leaves party 3 with one live entry whose two amounts are both 0. Its balance is then exactly
    // zero, which has a colour of its own besides those for positive and negative.
    exec("UPDATE Transactions SET isDeleted = 1 WHERE customer_id = 3");
    exec("UPDATE Transactions SET isDeleted = 0 WHERE id = ?", {m_ids["bankCounter"]});
    exec("UPDATE Transactions SET subamount = '0' WHERE id = ?", {m_ids["bankCounter"]});
    load(m_ids["bankCounter"]);
    QCOMPARE(m_service->details.detailBalanceText, QStringLiteral("Rs  0"));
    QCOMPARE(m_service->details.detailBalanceColor, QColor(0xFF9494B8));
}

void tst_EntryDetails::missingEntryLeavesTheResetState()
{
    // A real entry is loaded first, so that anything left over from it would show up in the checks
    // below.
    load(m_ids["plain"]);
    // No seeded entry has this id.
    load(99999);
    QCOMPARE(m_service->details.detailSideCaption, QStringLiteral("Status"));
    QCOMPARE(m_service->details.detailAmountText, QString());
    QCOMPARE(m_service->details.detailBalanceText, QString());
    // -1 marks a count that was not loaded, as distinct from an entry with 0 images.
    QCOMPARE(m_service->details.detailImageCount, -1);
    QVERIFY(m_service->detailPhotos.imageList.isEmpty());
}

void tst_EntryDetails::editRefusesOtherBooksEntries_data()
{
    QTest::addColumn<QString>("entry");
    // Entries without a link, with another party's path, with a bank book path or with "AUTO" can
    // be edited. Those that link to the cash register, a bill, the stock book or "Online" are
    // refused.
    QTest::addColumn<bool>("editable");
    QTest::newRow("plain") << "plain" << true;
    QTest::newRow("cash register") << "cash" << false;
    QTest::newRow("bill") << "bill" << false;
    QTest::newRow("stock book") << "stock" << false;
    QTest::newRow("online") << "online" << false;
    QTest::newRow("double entry") << "double" << true;
    QTest::newRow("bank book") << "bankBook" << true;
    QTest::newRow("auto") << "auto" << true;
}

void tst_EntryDetails::editRefusesOtherBooksEntries()
{
    QFETCH(QString, entry);
    QFETCH(bool, editable);
    // No entry is seeded with this kind of link, so the rule is asked directly.
    QVERIFY(!HomeClassService::isEditableLink("B1/EasyLoad/1"));
    m_service->showDetails(QString::number(m_ids[entry]), "0", nullptr);
    // showDetails() does not hand back a task to wait for, so the awaited load makes sure the
    // entry's link is there before the edit is tried.
    load(m_ids[entry]);
    m_service->detail_editEntry(nullptr);
    // Form and details take turns: an accepted edit opens the form and closes the details, while a
    // refused one leaves the details open with one message.
    QCOMPARE(m_service->flags.entryFormVisible, editable);
    QCOMPARE(m_service->flags.entryDetailsVisible, !editable);
    QCOMPARE(m_snacks.snacks, editable ? QStringList() : QStringList{"Not editable!"});
}

void tst_EntryDetails::editOpensTheFormOnTheEntrysSide_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("side");
    // An entry with a value in amount opens the red side, and one with a value in subamount the
    // green side.
    QTest::newRow("gave") << "plain" << "red";
    QTest::newRow("got") << "double" << "green";
}

void tst_EntryDetails::editOpensTheFormOnTheEntrysSide()
{
    QFETCH(QString, entry);
    m_service->selectedPartyType = 0;
    m_service->showDetails(QString::number(m_ids[entry]), "0", nullptr);
    m_service->detail_editEntry(nullptr);
    QTEST(m_service->formSide, "side");
    QTEST(m_service->entrySide, "side");
    QCOMPARE(m_service->formMode, QStringLiteral("edit"));
    QCOMPARE(m_service->entryMode, QStringLiteral("edit"));
    QCOMPARE(m_service->editEntryId, QString::number(m_ids[entry]));
    QCOMPARE(m_service->formOrigin, QStringLiteral("0"));
    QVERIFY(ParentClass::selectedItems.isEmpty());
}

void tst_EntryDetails::rights_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<bool>("edits");
    QTest::addColumn<bool>("deletes");
    QTest::newRow("r") << "r" << false << false;
    QTest::newRow("rw") << "rw" << true << false;
    QTest::newRow("rwd") << "rwd" << true << true;
}

void tst_EntryDetails::rights()
{
    QFETCH(QString, access);
    QFETCH(bool, edits);
    QFETCH(bool, deletes);
    AppSharedPref::saveInfo("access", access);
    // Counts the dialogs open over the window. They are removed only in cleanup(), so a refused
    // edit and a refused delete add up.
    const auto deniedDialogs = [this] {
        return m_window->findChildren<AccessDeniedDialog *>().size();
    };
    m_service->showDetails(QString::number(m_ids["plain"]), "0", nullptr);
    m_service->detail_editEntry(nullptr);
    QCOMPARE(m_service->flags.entryFormVisible, edits);
    QCOMPARE(deniedDialogs(), edits ? 0 : 1);

    // An accepted edit has closed the details, so the entry is shown again before the delete is
    // tried.
    m_service->showDetails(QString::number(m_ids["plain"]), "0", nullptr);
    bool asked = false;
    // Without the standing OK the question is only noted in asked and nothing is deleted, as the
    // last check confirms.
    disconnect(m_deleteOk);
    connect(m_service, &HomeClassService::deleteConfirmationRequested, m_service,
            [&asked](QPointer<QObject>) { asked = true; });
    m_service->detail_deleteDialog(nullptr);
    QCOMPARE(asked, deletes);
    // Expected in total: 2 for "r", 1 for "rw" and 0 for "rwd".
    QCOMPARE(deniedDialogs(), (edits ? 0 : 1) + (deletes ? 0 : 1));
    QVERIFY(!deleted("Transactions", m_ids["plain"]));
}

void tst_EntryDetails::deleteCascadesByLinkWord_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("alsoDeleted"); // "Table:key"
    QTest::addColumn<QStringList>("kept");
    // Parties whose cached balance must be brought up to date: both sides of a linked pair,
    // otherwise just the entry's own party.
    QTest::addColumn<QList<int>>("rebalanced");
    QTest::newRow("plain") << "plain" << QStringList{} << QStringList{"Transactions:later"}
                           << QList<int>{1};
    // One delete takes three rows along: the entry, the register row and the other party's entry
    // with the same link. Two parties need a new balance.
    QTest::newRow("cash register")
        << "cash" << QStringList{"CashRegister:cashRow", "Transactions:cashOther"}
        << QStringList{"Transactions:plain"} << QList<int>{1, 2};
    QTest::newRow("bill") << "bill" << QStringList{"Invoice:billRow"}
                          << QStringList{"CashRegister:cashRow"} << QList<int>{1};
    QTest::newRow("double entry") << "double" << QStringList{"Transactions:counter"}
                                  << QStringList{"Transactions:bankDouble"} << QList<int>{1, 2};
    // The same kind of pair as above, but started from the bank's side, to show that the link is
    // followed in both directions.
    QTest::newRow("bank counter") << "bankCounter" << QStringList{"Transactions:bankDouble"}
                                  << QStringList{"Transactions:double"} << QList<int>{3, 1};
    QTest::newRow("bank book answers 0") << "bankBook" << QStringList{}
                                         << QStringList{"Transactions:plain"} << QList<int>{1};
    // The link names a stock row, yet only the entry itself goes, and the delete still has to
    // succeed. The same holds for the bank book and "AUTO".
    QTest::newRow("stock book") << "stock" << QStringList{} << QStringList{"Transactions:plain"}
                                << QList<int>{1};
    QTest::newRow("auto") << "auto" << QStringList{} << QStringList{"Transactions:plain"}
                          << QList<int>{1};
}

void tst_EntryDetails::deleteCascadesByLinkWord()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, alsoDeleted);
    QFETCH(QStringList, kept);
    QFETCH(QList<int>, rebalanced);
    m_service->showDetails(QString::number(m_ids[entry]), "0", nullptr);
    // Takes the long way: the service asks for confirmation, the connection made in init() answers
    // OK, and the delete runs from there. Hence the polling on the next line.
    m_service->detail_deleteDialog(nullptr);
    QTRY_VERIFY(!m_service->flags.entryDetailsVisible);
    QVERIFY(m_snacks.snacks.isEmpty());
    QVERIFY(deleted("Transactions", m_ids[entry]));
    // The whole cascade shares one stamp. The linked rows and the rebalanced parties are compared
    // with the one read here from the entry.
    const QString stamp = column("Transactions", m_ids[entry], "updated_at");
    QVERIFY(stamp != kStamp);
    for (const QString &row : alsoDeleted) {
        // "CashRegister:cashRow" splits into the table name and the key under which m_ids holds
        // the row's id.
        const QStringList parts = row.split(u':');
        QVERIFY2(deleted(parts[0], m_ids[parts[1]]), qPrintable(row));
        QCOMPARE(column(parts[0], m_ids[parts[1]], "updated_at"), stamp);
        // Linked rows are marked, not removed: besides the deleted flag they carry "pDel" in
        // storage_path.
        QCOMPARE(column(parts[0], m_ids[parts[1]], "storage_path"), QStringLiteral("pDel"));
    }
    for (const QString &row : kept) {
        const QStringList parts = row.split(u':');
        QVERIFY2(!deleted(parts[0], m_ids[parts[1]]), qPrintable(row));
    }
    for (int party : rebalanced) {
        QCOMPARE(column("Clients", party, "updated_at"), stamp);
        // The party's cached text must agree with a balance worked out afresh from its live
        // entries, now without the deleted ones.
        QVERIFY2(cacheIsCurrent(party), qPrintable(balanceCacheOf(party)));
    }
    QVERIFY(!AppSharedPref::getInfo("device_activity_date").isEmpty());
}

void tst_EntryDetails::deleteMarksItemLinesAndRecomputesStock()
{
    m_service->showDetails(QString::number(m_ids["items"]), "1", nullptr);
    QCOMPARE(ParentClass::selectedItems.size(), 2);
    // Called directly and awaited, so no confirmation and no polling are needed here.
    QCoro::waitFor(m_service->detail_deleteTrans(nullptr));
    QVERIFY(deleted("ItemsDetail", 2));
    QVERIFY(deleted("ItemsDetail", 3));
    // The purchase line belongs to the same item but has a different local_path, so it has to
    // stay.
    QVERIFY(!deleted("ItemsDetail", 1));
    QCOMPARE(column("ItemsDetail", 2, "storage_path"), QStringLiteral("pDel"));
    // The quantity is worked out from the lines still live, not by adding the 2 back to the stored
    // 99, which would give 101. Item 1 keeps its 10 in, and item 2 has no live line left, so it
    // falls to 0.
    QCOMPARE(column("Items", 1, "qty"), QStringLiteral("10.0"));
    QCOMPARE(column("Items", 2, "qty"), QStringLiteral("0.0"));
    QCOMPARE(column("Items", 1, "stockValue"), QStringLiteral("0.0"));
    QVERIFY(cacheIsCurrent(2));
}

void tst_EntryDetails::deleteOfAMissingEntry()
{
    m_service->showDetails(QString::number(m_ids["plain"]), "0", nullptr);
    // The row is really removed while the details still show it, so the delete finds nothing to
    // mark.
    exec("DELETE FROM Transactions WHERE id = ?", {m_ids["plain"]});
    QCoro::waitFor(m_service->detail_deleteTrans(nullptr));
    QCOMPARE(m_snacks.snacks, QStringList{"Entry not deleted!"});
    // A delete that fails leaves the details open. The activity date checked below is set all the
    // same, as it is after a successful delete.
    QVERIFY(m_service->flags.entryDetailsVisible);
    QVERIFY(!AppSharedPref::getInfo("device_activity_date").isEmpty());
}

void tst_EntryDetails::deleteFailureMidwayRollsBack()
{
    // The cash row refuses the change after the entry itself was marked.
    exec("CREATE TRIGGER refuse BEFORE UPDATE ON CashRegister BEGIN SELECT RAISE(ABORT, 'no'); END");
    // This entry links to the cash register row, so its cascade runs into the trigger.
    m_service->showDetails(QString::number(m_ids["cash"]), "0", nullptr);
    // Taken before the delete, to show afterwards that the balance text was not rewritten.
    const QString cacheBefore = balanceCacheOf(1);
    QCoro::waitFor(m_service->detail_deleteTrans(nullptr));
    QCOMPARE(m_snacks.snacks, QStringList{"Entry not deleted!"});
    QVERIFY(!deleted("Transactions", m_ids["cash"]));
    QVERIFY(!deleted("Transactions", m_ids["cashOther"]));
    // The old stamp shows that the change to the entry itself was undone as well, although it came
    // before the one that failed.
    QCOMPARE(column("Transactions", m_ids["cash"], "updated_at"), kStamp);
    QCOMPARE(balanceCacheOf(1), cacheBefore);
    QVERIFY(m_service->flags.entryDetailsVisible);

    // Delete works again once the cause is gone.
    exec("DROP TRIGGER refuse");
    m_snacks.snacks.clear();
    // The entry is still the selected one after the failure, so the delete can be repeated without
    // showing it again.
    QCoro::waitFor(m_service->detail_deleteTrans(nullptr));
    QVERIFY(m_snacks.snacks.isEmpty());
    QVERIFY(deleted("Transactions", m_ids["cash"]));
    QVERIFY(deleted("CashRegister", m_ids["cashRow"]));
}

void tst_EntryDetails::deleteWhileTheFileIsLockedChangesNothing()
{
    m_service->showDetails(QString::number(m_ids["items"]), "1", nullptr);
    {
        // The lock is released at the end of this block, before the rows are read back.
        const DatabaseLock lock;
        // Without the lock in hand the delete would simply succeed and the test would prove
        // nothing about it.
        QVERIFY(lock.isHeld());
        QCoro::waitFor(m_service->detail_deleteTrans(nullptr));
    }
    QCOMPARE(m_snacks.snacks, QStringList{"Entry not deleted!"});
    QVERIFY(!deleted("Transactions", m_ids["items"]));
    QVERIFY(!deleted("ItemsDetail", 2));
    // Still the seeded 99, so the stock was not recomputed either. A recount of the live lines
    // would have given 8.
    QCOMPARE(column("Items", 1, "qty"), QStringLiteral("99.0"));
}

void tst_EntryDetails::paneShowsTheEntry_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

void tst_EntryDetails::paneShowsTheEntry()
{
    QFETCH(Qt::LayoutDirection, direction);
    exec("UPDATE Transactions SET notes = 'rice and sugar_bill_42' WHERE id = ?", {m_ids["items"]});
    // The entry and its item lines get the same new path, that of an entry of party 1. The link
    // then leads to another party while the lines still match it, so the pane has both to show.
    exec("UPDATE Transactions SET local_path = ? WHERE id = ?", {path(kA, "T3"), m_ids["items"]});
    exec("UPDATE ItemsDetail SET local_path = ? WHERE id IN (2, 3)", {path(kA, "T3")});
    auto *pane = new TransDetails(m_window);
    pane->setLayoutDirection(direction);
    pane->setService(m_service);
    m_window->setCentralWidget(pane);
    m_service->showDetails(QString::number(m_ids["items"]), "1", m_window);
    // This entry has no photo row, so the photo flags are set by hand. notifyListeners() then
    // makes the pane take them up.
    m_service->detailPhotos.showImages = true;
    m_service->detailPhotos.picOneRemote = true;
    m_service->notifyListeners();
    QCOMPARE(pane->findChild<QLabel *>("transDetailsAmount")->text(), QStringLiteral("Rs  200"));
    // The amount keeps its left-to-right order even when the pane is mirrored.
    QCOMPARE(pane->findChild<QLabel *>("transDetailsAmount")->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(pane->findChild<QLabel *>("transDetailsBackup")->text(),
             QStringLiteral("Entry is not backed up"));
    QVERIFY(pane->findChild<QWidget *>("transDetailsPhoto1"));
    // The title bar ends in its divider, with no empty room after it.
    auto *bar = pane->findChild<KitAppBar *>();
    const QWidget *divider = bar->findChild<QWidget *>("kitAppBarDivider");
    // QRect::right() is left + width - 1, so the free room is width - 1 - right. In a bar 400
    // wide, a divider ending at 399 leaves 0. Mirrored, the divider's left edge must be 0 instead.
    // The value is polled because the layout may settle later.
    QTRY_COMPARE(direction == Qt::LeftToRight ? bar->width() - 1 - divider->geometry().right()
                                              : divider->geometry().left(),
                 0);
    // Saves a picture of the pane for each direction, but only when the variable names a folder.
    // The window then goes back to the size set in initTestCase().
    if (const QByteArray shots = qgetenv("TOLVARANE_SHOTS"); !shots.isEmpty()) {
        m_window->resize(460, 820);
        QCoreApplication::processEvents();
        m_window->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/details-%1.png")
                                  .arg(direction == Qt::LeftToRight ? "ltr" : "rtl"));
        m_window->resize(900, 600);
    }

    // The delete strip asks through the pane's own dialog.
    disconnect(m_deleteOk);
    pane->setService(m_service);
    QTest::mouseClick(pane->findChild<QPushButton *>("transDetailsDelete"), Qt::LeftButton);
    // The button is looked up straight after the click, so the dialog has to open without blocking
    // the caller.
    auto *ok = m_window->findChild<QPushButton *>("deleteEntryOk");
    QVERIFY(ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    QTRY_VERIFY(!m_service->flags.entryDetailsVisible);
    QVERIFY(deleted("Transactions", m_ids["items"]));
    // QMainWindow schedules the old central widget for deletion, so each data row works with a
    // pane of its own.
    m_window->setCentralWidget(new QWidget());
}

QTEST_MAIN(tst_EntryDetails)
#include "tst_entrydetails.moc"

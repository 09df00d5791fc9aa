// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// A day in the cash register, the bill book and the stock book as a new user
// lives it: a bill with items picked before the stock book was ever opened,
// a cash entry with an item and a party, a stock move whose form follows the
// second press of In or Out, an edit between new entries in each form, the
// item's quantity and value, and the three books' reports and statements.
#include <scenarioapp.h>

#include <deskwork.h>

#include <billrowmodel.h>
#include <cashdayentrymodel.h>
#include <itemrowmodel.h>
#include <ledgerrowmodel.h>
#include <selectitems.h>
#include <stockreportheads.h>
#include <selectitemservice.h>

#include <bookdownloadfixture.h>
#include <pdftools.h>
#include <serverrecords.h>

#include <appsharedpref.h>
#include <loadingoverlay.h>
#include <sqlhelper.h>
#include <textform.h>

#include <QFile>
#include <QListView>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The time stamped on the seeded party and the seeded purchase. Entries typed into the forms
// during the run do not use it.
const QString kTime = QStringLiteral("2024-05-01 09:00:00");
// The business id as text, because the seeded account files its parties, items and stock moves
// under it as a JSON key.
const QString kShop = QString::number(ScenarioApp::kBusinessId);
const QString kParty = QStringLiteral("Bilal");

// A purchase on the service: its value paid in `subamount`, as the app keeps it.
QJsonObject purchase(qint64 id, qint64 item, const QString &qty, const QString &rate, const QString &value)
{
    // The offline id and the key are built from the id, so 951 gives 17200000951 and SK951, and
    // two purchases with different ids cannot share either. The value is not worked out here: the
    // caller has to pass quantity times rate itself, as 10 at 100 with 1000.
    return BookDownloadFixture::stockMove({.id = id,
                                           .itemId = item,
                                           .offlineId = QStringLiteral("17200000%1").arg(id),
                                           .key = QStringLiteral("SK%1").arg(id),
                                           .stockIn = qty,
                                           .unitPrice = rate,
                                           .subamount = value,
                                           .time = kTime});
}

} // namespace

// Qt Test runs the slots in the order they are declared, and here they share one app, one sign-in
// and one database, with no clean-up between them. Each slot builds on the rows, the open section
// and the empty form left by the ones before, so a slot run alone or moved lacks its starting
// state. Later figures add up earlier entries: the bills of 330, 500 and 75 must total 905, and
// Rice goes from 10 to 8 to 7. A new entry in one slot can therefore change what a later one must
// expect.
class tst_ScenarioBooks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signIn();
    void billWithItemsBeforeTheStockBook();
    void billFormAfterAnEdit();
    void cashEntryWithAnItemAndAParty();
    void cashFormAfterAnEdit();
    void stockFormFollowsTheSecondPress();
    void stockFormAfterAnEdit();
    void itemQuantityAndValue();
    void cashReports();
    void billReport();
    void stockReport();
    void aBillWithAnItemLeavesNothingWaiting();

private:
    // The open item picker and its service.
    SelectItems *picker() const { return m_app.find<SelectItems>("selectItems"); }
    SelectItemService *pickerService() const;
    // In the open picker: the item ticked, its quantity typed; then Save.
    bool pick(const QList<std::pair<QString, QString>> &lines);
    int count(const QString &table) const;
    QString itemId(const QString &name) const;
    // The item's row in the stock list clicked: its ledger opens.
    bool openItem(const QString &name);
    // The PDF the last print wrote, once it is there.
    QString writtenPdf(const QString &before);
    // The form is shown with an empty amount.
    bool formEmpty(const QString &form) const;

    ScenarioApp m_app;
};

// Runs before the other slots. The whole account is put together and seeded here, ahead of the
// launch in signIn(), and the expected amounts further down all follow from these prices and this
// one purchase.
void tst_ScenarioBooks::initTestCase()
{
    QVERIFY(m_app.start());
    QJsonObject account = ScenarioApp::freshAccount();
    QJsonObject party = ServerRecords::party(601, kParty, kTime);
    // The party carries the business id as a field of its own, besides being filed under kShop in
    // the account.
    party.insert("business_id", ScenarioApp::kBusinessId);
    account.insert("clients", QJsonObject{{kShop, QJsonArray{party}}});
    // Rice bought before; Sugar and Salt never moved.
    account.insert("items", QJsonObject{{kShop, QJsonArray{ServerRecords::item(901, "Rice", "100", "120"),
                                                           ServerRecords::item(902, "Sugar", "80", "90"),
                                                           ServerRecords::item(903, "Salt", "20", "30")}}});
    // Ten at 100 make the 1000 passed as the value. itemQuantityAndValue() and stockReport()
    // depend on these numbers, so change them together.
    account.insert("stock", QJsonObject{{kShop, QJsonArray{purchase(951, 901, "10", "100", "1000")}}});
    QVERIFY(m_app.seed(account));
}

// Looked up again at each call, so no pointer to a closed picker is held. Null while no picker is
// found, which lets a wait poll it until the picker is there.
SelectItemService *tst_ScenarioBooks::pickerService() const
{
    SelectItems *dialog = picker();
    return dialog ? dialog->findChild<SelectItemService *>() : nullptr;
}

// Rows marked deleted stay in the table, so they are left out here, and a null mark counts as not
// deleted. A table name cannot be a bound value, so it is put into the SQL text; callers pass
// fixed names.
int tst_ScenarioBooks::count(const QString &table) const
{
    return m_app.sqlValue(QStringLiteral("SELECT count(*) FROM %1 WHERE ifnull(isDeleted, 0) = 0").arg(table)).toInt();
}

// The id from the app's own Items table, which is what ItemsDetail.itemId joins on. It is read
// from the database when needed and not assumed to be the seeded 901 to 903.
QString tst_ScenarioBooks::itemId(const QString &name) const
{
    return m_app.sqlValue("SELECT id FROM Items WHERE name = ?", {name}).toString();
}

// Works on the picker already open and handles the lines in turn: find the row, tick it, click its
// quantity box, type. The first step that fails returns false at once, with the picker still open
// and the earlier lines still ticked.
bool tst_ScenarioBooks::pick(const QList<std::pair<QString, QString>> &lines)
{
    SelectItems *dialog = picker();
    SelectItemService *service = pickerService();
    if (!dialog || !service)
        return false;
    for (const auto &[name, qty] : lines) {
        // Stays -1 when no shown item has the name. The search does not stop at a match, so of two
        // items with the same name the later row would be taken; the seeded names are all
        // different.
        int row = -1;
        for (int at = 0; at < service->shownCount(); ++at)
            if (service->shownItem(at).name == name)
                row = at;
        if (row < 0) {
            qWarning().noquote() << "the picker lists no" << name;
            return false;
        }
        // visualRect() answers in viewport coordinates, so the clicks go to the viewport and not
        // to the list widget. The point lies ten pixels below the row's top edge, which keeps it
        // in the upper part however tall the row is.
        auto *list = dialog->findChild<QListView *>("selectItemsList");
        const QRect block = list->visualRect(dialog->indexOfRow(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(block.center().x(), block.top() + 10));
        // The tick has to be registered before the next step, because the quantity box is asked
        // for and clicked only on a selected row.
        if (!m_app.waitFor([&] { return service->shownItem(row).isSelected; })) {
            qWarning().noquote() << "the row of" << name << "was not ticked";
            return false;
        }
        // The click on the row's box comes before the typing, so that the quantity goes to this
        // row and not to the one handled before it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, dialog->boxRect(row, false).center());
        if (!m_app.type("selectItemsQty", qty))
            return false;
    }
    // A picker that is gone and one that is merely hidden both count as closed. The test for a
    // missing one comes first, so picker() is not followed when it is null. Waiting here means the
    // caller's next click meets the form and not the picker.
    return m_app.click("selectItemsSave") && m_app.waitFor([&] { return !m_app.find<SelectItems>("selectItems") || !picker()->isVisible(); });
}

// Expects the stock book to be the open section already; it does not open it.
bool tst_ScenarioBooks::openItem(const QString &name)
{
    // A function and not a stored list, because the rows may still be loading: each poll, and the
    // click after it, reads the names the list holds at that moment.
    const auto names = [&] { return m_app.rows("itemRows", ItemRowModel::NameRole); };
    if (!m_app.waitFor([&] { return names().contains(name); })) {
        qWarning().noquote() << "no item" << name << "in" << names();
        return false;
    }
    // The ledger's title is waited for, since the click alone does not show that the ledger has
    // changed to this item.
    return m_app.clickRow("itemRows", int(names().indexOf(name)))
           && m_app.waitFor([&] { return m_app.text("ledgerItemName") == name; });
}

// The app notes the path of its last PDF in the preference "pdfPath". A new report is recognised
// by a path that is set, differs from `before` and names an existing file. The caller must
// therefore read `before` ahead of the click that prints; read afterwards, it could already be the
// new path.
QString tst_ScenarioBooks::writtenPdf(const QString &before)
{
    QString path;
    m_app.waitFor([&] {
        path = AppSharedPref::getInfo("pdfPath");
        return !path.isEmpty() && path != before && QFile::exists(path);
    });
    return path;
}

// The bill form and the cash form both name their field "amountField", so it is looked up inside
// the given form. A form or field that is not there gives false, which keeps a wait going instead
// of passing for an empty form.
bool tst_ScenarioBooks::formEmpty(const QString &form) const
{
    QWidget *pane = m_app.find(form);
    QWidget *amount = m_app.findIn(form, "amountField");
    return pane && amount && ScenarioApp::textOf(amount).isEmpty();
}

void tst_ScenarioBooks::signIn()
{
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    QCOMPARE(m_app.topScreen(), QStringLiteral("HomeScreen"));
    // The next slot needs this starting state: only with the flag still down does its picker have
    // to fetch the items itself.
    QVERIFY2(!m_app.sqlValue("SELECT itemDone FROM Business WHERE serverId = ?", {ScenarioApp::kBusinessId}).toBool(),
             "the stock book counts as downloaded before it was opened");
}

// Before the stock book's first opening the picker downloads the items.
void tst_ScenarioBooks::billWithItemsBeforeTheStockBook()
{
    QVERIFY2(m_app.openSection("Bill Book"), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.click("billCreate"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.waitForWidget("billEditor"));
    const QString itemPages = QStringLiteral("/v2/inventory/getInventoryPaginatedByBusinessId/");
    // Counted before the picker opens, because earlier steps may have asked for the same pages.
    // Only a rise above this number shows that the picker made a request.
    const qsizetype asked = m_app.requests(itemPages).size();
    QVERIFY2(m_app.click("invoiceAddItem"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.waitForWidget("selectItems"));
    // Both conditions are needed: three items could be listed while the download is still running.
    // The service is looked up on each poll and may be null at first.
    QVERIFY2(m_app.waitFor([&] {
                 SelectItemService *service = pickerService();
                 return service && !service->isDownloading && service->shownCount() == 3;
             }),
             qPrintable(QStringLiteral("the picker lists %1 items").arg(pickerService() ? pickerService()->shownCount() : -1)));
    QVERIFY2(m_app.sqlValue("SELECT itemDone FROM Business WHERE serverId = ?", {ScenarioApp::kBusinessId}).toBool(),
             "the picker's download did not mark the stock book downloaded");
    QVERIFY2(m_app.requests(itemPages).size() > asked, "the picker asked the service for no item");
    // The app's own table holds the three seeded items once each, so the download stored no
    // duplicates.
    QCOMPARE(count("Items"), 3);
    // The service's purchase came down with the items: Rice shows its ten.
    for (int at = 0; at < pickerService()->shownCount(); ++at)
        if (pickerService()->shownItem(at).name == QLatin1String("Rice"))
            QCOMPARE(pickerService()->shownItem(at).qty.toDouble(), 10.0);
    QVERIFY2(pick({{"Rice", "2"}, {"Sugar", "1"}}), "picking Rice and Sugar");
    // Two Rice at 120 and one Sugar at 90 make 330, the second of each item's two seeded prices.
    // The field is first looked for inside the bill editor, so an amount field elsewhere does not
    // satisfy the wait on its own.
    QVERIFY2(m_app.waitFor([&] { return m_app.findIn("billEditor", "amountField") && m_app.text("amountField") == "330"; }),
             qPrintable("the bill's amount: " + m_app.text("amountField")));
    // A cash bill also puts a row in the cash book, which the cash slots later have to allow for.
    QVERIFY(m_app.click("invoiceCash"));
    QVERIFY(m_app.click("invoiceSave"));
    QVERIFY2(m_app.waitFor([&] { return count("Invoice") == 1; }), "the bill was not stored");
    const QVariantMap bill = m_app.sql("SELECT * FROM Invoice").value(0);
    // The check does not depend on which of the two columns holds the bill's value: their sum must
    // be 330.
    QCOMPARE(bill.value("amount").toDouble() + bill.value("subamount").toDouble(), 330.0);
    // Each line is a stock out of its item, linked to the bill.
    const QList<QVariantMap> moves = m_app.sql(
        "SELECT i.name, d.stockIN, d.stockOUT, d.local_path FROM ItemsDetail d JOIN Items i ON i.id = d.itemId "
        "WHERE ifnull(d.isDeleted, 0) = 0 AND d.local_path LIKE '%Invoice%' ORDER BY i.name");
    // The size is checked first, and a mismatch leaves the slot before the indexes below are used.
    // Sorting by name puts Rice at 0 and Sugar at 1.
    QCOMPARE(moves.size(), 2);
    QCOMPARE(moves.at(0).value("name").toString(), QStringLiteral("Rice"));
    QCOMPARE(moves.at(0).value("stockOUT").toDouble(), 2.0);
    QCOMPARE(moves.at(1).value("stockOUT").toDouble(), 1.0);
    // The saved mark, then the form empty for the next bill.
    QVERIFY(m_app.advance(1100));
    QVERIFY2(m_app.waitFor([&] { return formEmpty("billEditor"); }), qPrintable("after the save: " + m_app.text("amountField")));
}

// A second bill, an edit of the first, and a new bill after the edit: every
// save stores and every form starts empty.
void tst_ScenarioBooks::billFormAfterAnEdit()
{
    // There is no press of "billCreate" here: the amount goes into the form that the previous
    // slot's save left open and empty.
    QVERIFY(m_app.type("amountField", "500"));
    QVERIFY(m_app.click("invoiceCash"));
    QVERIFY(m_app.click("invoiceSave"));
    QVERIFY2(m_app.waitFor([&] { return count("Invoice") == 2; }), "the second bill was not stored");
    QVERIFY(m_app.advance(1100));
    QVERIFY2(m_app.waitFor([&] { return formEmpty("billEditor"); }), "the form after the second bill");

    // The first bill: its details, Edit, a note, Save.
    const QString first = m_app.sqlValue("SELECT min(id) FROM Invoice").toString();
    // The bill being in the table does not mean that the list shows it yet, so the rows are waited
    // for before they are searched.
    QVERIFY2(m_app.waitFor([&] { return m_app.rowCount("billRows") == 2; }),
             qPrintable(QStringLiteral("the bill list shows %1 rows").arg(m_app.rowCount("billRows"))));
    // The row is found by its amount, so the order of the list does not matter. endsWith() allows
    // for text in front of the figure.
    int row = -1;
    const QStringList amounts = m_app.rows("billRows", BillRowModel::AmountRole);
    for (int at = 0; at < amounts.size(); ++at)
        if (amounts.at(at).endsWith("330"))
            row = at;
    QVERIFY2(row >= 0, qPrintable(amounts.join(',')));
    QVERIFY(m_app.clickRow("billRows", row));
    QVERIFY2(m_app.click("billDetailsEdit"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.advance(500));
    // The old amount in the field shows that the bill has been loaded into the form. A note typed
    // earlier could be overwritten by that loading.
    QVERIFY2(m_app.waitFor([&] { return m_app.text("amountField") == "330"; }),
             qPrintable("the edited bill's amount: " + m_app.text("amountField")));
    QVERIFY(m_app.type("invoiceDetailsField", "paid at the counter"));
    QVERIFY(m_app.click("invoiceSave"));
    // The bill is followed by the id taken before the edit, so the note must be on the same row
    // and not on a new one. Only the beginning is compared, which allows for text stored after the
    // note.
    QVERIFY2(m_app.waitFor([&] {
                 return m_app.sqlValue("SELECT details FROM Invoice WHERE id = ?", {first}).toString().startsWith("paid at the counter");
             }),
             qPrintable("the edit stored nothing: " + m_app.sqlValue("SELECT details FROM Invoice WHERE id = ?", {first}).toString()));
    QVERIFY(m_app.advance(1100));

    // A new bill after the edit stores too.
    QVERIFY2(m_app.click("billCreate"), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.waitFor([&] { return formEmpty("billEditor"); }), "the form after the edit's save");
    QVERIFY(m_app.type("amountField", "75"));
    QVERIFY(m_app.click("invoiceCash"));
    QVERIFY(m_app.click("invoiceSave"));
    // Three rows show that this save added a bill. Had the form still been tied to the edited
    // bill, the save would have changed that one and the count would have stayed at 2.
    QVERIFY2(m_app.waitFor([&] { return count("Invoice") == 3; }), "the bill after the edit was not stored");
    QVERIFY(m_app.advance(1100));
    QVERIFY2(m_app.waitFor([&] { return formEmpty("billEditor"); }), "the form after the third bill");
    // The edit kept the bill's lines.
    QCOMPARE(m_app.sqlValue("SELECT count(*) FROM ItemsDetail WHERE ifnull(isDeleted, 0) = 0 AND local_path LIKE '%Invoice%'").toInt(), 2);
}

// Cash In with Sugar picked and the customer chosen: the cash row, the stock
// out and the customer's two ledger entries.
void tst_ScenarioBooks::cashEntryWithAnItemAndAParty()
{
    QVERIFY2(m_app.openSection("Cash Book"), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.click("dayCashIn"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.waitForWidget("cashInOut"));
    QVERIFY2(m_app.click("cashAddItem"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.waitForWidget("selectItems"));
    QVERIFY(m_app.waitFor([&] { return pickerService() && pickerService()->shownCount() == 3; }));
    QVERIFY2(pick({{"Sugar", "3"}}), "picking Sugar");
    // Three Sugar at 80 make 240. The cash entry takes the first of Sugar's two seeded prices,
    // where the bill took the second, 90.
    QVERIFY2(m_app.waitFor([&] { return m_app.text("amountField") == "240"; }),
             qPrintable("the cash amount: " + m_app.text("amountField")));
    QVERIFY2(m_app.click("cashPartyLine"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.waitForWidget("pickerList"));
    // The name must be in the list before its index is taken, because indexOf() gives -1 for a
    // missing one.
    QVERIFY(m_app.waitFor([&] { return m_app.rows("pickerList").contains(kParty); }));
    QVERIFY(m_app.clickRow("pickerList", int(m_app.rows("pickerList").indexOf(kParty))));
    QVERIFY2(m_app.waitFor([&] { return m_app.text("cashPartyLabel") == kParty; }), qPrintable(m_app.text("cashPartyLabel")));
    QVERIFY(m_app.type("cashDetailsField", "sugar sold"));
    // The cash bills are in the cash book already.
    const int before = count("CashRegister");
    QVERIFY(m_app.click("cashSave"));
    QVERIFY2(m_app.waitFor([&] { return count("CashRegister") == before + 1; }), "the cash entry was not stored");
    const QString party = m_app.sqlValue("SELECT id FROM Clients WHERE name = ?", {kParty}).toString();
    const QVariantMap entry = m_app.sql("SELECT * FROM CashRegister WHERE details LIKE 'sugar sold%'").value(0);
    QCOMPARE(entry.value("cashIN").toDouble(), 240.0);
    // Linked to the customer's entry of the money.
    QCOMPARE(m_app.sqlValue("SELECT customer_id FROM Transactions WHERE fb_id = ?", {entry.value("local_path")}).toString(), party);
    // Sugar also has a stock out of 1 from the first bill. The source column keeps that one out,
    // so the single row left is the move of this cash entry.
    const QList<QVariantMap> moves = m_app.sql("SELECT stockIN, stockOUT FROM ItemsDetail WHERE itemId = ? "
                                               "AND ifnull(isDeleted, 0) = 0 AND source = 'CashRegister'",
                                               {itemId("Sugar")});
    QCOMPARE(moves.size(), 1);
    QCOMPARE(moves.first().value("stockOUT").toDouble(), 3.0);
    // The money in and the goods out: the customer's balance does not move.
    QCOMPARE(m_app.sqlValue("SELECT count(*) FROM Transactions WHERE customer_id = ? AND ifnull(isDeleted, 0) = 0", {party}).toInt(), 2);
    // The columns are cast so that amounts kept as text add up as numbers. total() gives 0.0 even
    // when there are no rows, so this check would pass for a customer without entries; the count
    // of 2 just above rules that out. With both entries in place, 240 of money against 240 of
    // goods leaves 0.
    QCOMPARE(m_app.sqlValue("SELECT total(CAST(subamount AS REAL)) - total(CAST(amount AS REAL)) FROM Transactions "
                            "WHERE customer_id = ? AND ifnull(isDeleted, 0) = 0", {party}).toDouble(), 0.0);
    QVERIFY(m_app.advance(1100));
    QVERIFY2(m_app.waitFor([&] { return formEmpty("cashInOut") && m_app.text("cashDetailsField").isEmpty(); }),
             qPrintable("the cash form after the save: " + m_app.text("amountField") + " / " + m_app.text("cashDetailsField")));
}

void tst_ScenarioBooks::cashFormAfterAnEdit()
{
    // Gives the row whose shown note equals the text exactly, or -1 when there is none, which is
    // what the wait below tests. The database lookups match by the beginning only, since the
    // stored details may go on after the note.
    const auto rowOf = [&](const QString &details) {
        return int(m_app.rows("dayEntries", CashDayEntryModel::DetailsRole).indexOf(details));
    };
    QVERIFY2(m_app.waitFor([&] { return rowOf("sugar sold") >= 0; }),
             qPrintable("the day lists " + m_app.rows("dayEntries", CashDayEntryModel::DetailsRole).join(',') + " / "
                        + m_app.rows("dayEntries", CashDayEntryModel::InRole).join(',') + " / "
                        + m_app.rows("dayEntries", CashDayEntryModel::PartyRole).join(',') + " / "
                        + m_app.rows("dayEntries", Qt::DisplayRole).join(',') + " / "
                        + m_app.sql("SELECT details FROM CashRegister").value(0).value("details").toString()));
    QVERIFY(m_app.clickRow("dayEntries", rowOf("sugar sold")));
    QVERIFY2(m_app.click("cashDetailsEdit"), qPrintable(m_app.lastError()));
    // An entry with a party asks first: its ledger entries change too.
    QVERIFY2(m_app.click("cashConfirmationOk"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.advance(500));
    QVERIFY2(m_app.waitFor([&] { return m_app.text("amountField") == "240"; }),
             qPrintable("the edited entry's amount: " + m_app.text("amountField")));
    // The id is taken before the note changes, so that the check after the save looks at this row
    // and cannot be met by a newly added one.
    const QString edited = m_app.sqlValue("SELECT id FROM CashRegister WHERE details LIKE 'sugar sold%'").toString();
    QVERIFY(m_app.type("cashDetailsField", "sugar sold to Bilal"));
    QVERIFY(m_app.click("cashSave"));
    QVERIFY2(m_app.waitFor([&] { return m_app.sqlValue("SELECT details FROM CashRegister WHERE id = ?", {edited}).toString().startsWith("sugar sold to Bilal"); }),
             qPrintable("the edit stored nothing: " + m_app.sqlValue("SELECT details FROM CashRegister WHERE id = ?", {edited}).toString()));
    QVERIFY(m_app.advance(1100));
    QVERIFY2(m_app.waitFor([&] { return formEmpty("cashInOut"); }), "the cash form after the edit");

    QVERIFY(m_app.click("dayCashOut"));
    QVERIFY(m_app.waitFor([&] { return formEmpty("cashInOut"); }));
    QVERIFY(m_app.type("amountField", "50"));
    QVERIFY(m_app.type("cashDetailsField", "tea"));
    // Counted again after the edit, so that only the Cash Out entry can raise the number by one.
    const int before = count("CashRegister");
    QVERIFY(m_app.click("cashSave"));
    QVERIFY2(m_app.waitFor([&] { return count("CashRegister") == before + 1; }), "the entry after the edit was not stored");
    QCOMPARE(m_app.sqlValue("SELECT cashOUT FROM CashRegister WHERE details = 'tea'").toDouble(), 50.0);
    QVERIFY(m_app.advance(1100));
    QVERIFY2(m_app.waitFor([&] { return formEmpty("cashInOut"); }), "the cash form after the entry after the edit");
}

// Salt never moved, so it has no average rate: In, then Out, and the form
// is an Out form that stores a stock out.
void tst_ScenarioBooks::stockFormFollowsTheSecondPress()
{
    QVERIFY2(m_app.openSection("Stock Book"), qPrintable(m_app.lastError()));
    QVERIFY(openItem("Salt"));
    QVERIFY(m_app.click("ledgerIn"));
    // The In form must be up before Out is pressed. Otherwise the second press could be the one
    // that opens the form, and the change from In to Out would go untested.
    QVERIFY(m_app.waitFor([&] { return m_app.text("stockFormTitle") == "Salt - In"; }));
    QVERIFY(m_app.click("ledgerOut"));
    QVERIFY2(m_app.waitFor([&] { return m_app.text("stockFormTitle") == "Salt - Out"; }),
             qPrintable("the form after the second press: " + m_app.text("stockFormTitle")));
    QVERIFY(m_app.type("stockFormQty", "2"));
    QVERIFY(m_app.click("stockFormSave"));
    const QString salt = itemId("Salt");
    // Salt had no moves at all, so exactly one row means that the first press stored nothing of
    // its own.
    QVERIFY2(m_app.waitFor([&] { return m_app.sqlValue("SELECT count(*) FROM ItemsDetail WHERE itemId = ?", {salt}).toInt() == 1; }),
             "the move was not stored");
    const QVariantMap move = m_app.sql("SELECT stockIN, stockOUT FROM ItemsDetail WHERE itemId = ?", {salt}).value(0);
    QCOMPARE(move.value("stockOUT").toDouble(), 2.0);
    // A form that had changed only its title would have stored the 2 as a stock in, so both
    // columns are checked.
    QCOMPARE(move.value("stockIN").toDouble(), 0.0);
    // After the saved mark the stock home closes the form.
    QVERIFY(m_app.advance(1100));
    // The form may be removed or only hidden after the save; either counts as closed.
    QVERIFY2(m_app.waitFor([&] {
                 QWidget *form = m_app.find("stockInOut");
                 return !form || !form->isVisible();
             }),
             "the form stayed open after the save");
}

void tst_ScenarioBooks::stockFormAfterAnEdit()
{
    const QString salt = itemId("Salt");
    // The lists reloaded after the save: Salt's ledger again.
    QVERIFY(openItem("Salt"));
    QVERIFY2(m_app.waitFor([&] { return m_app.rowCount("ledgerRows") == 1; }),
             qPrintable(QStringLiteral("the ledger lists %1 moves").arg(m_app.rowCount("ledgerRows"))));
    QVERIFY(m_app.clickRow("ledgerRows", 0));
    QVERIFY2(m_app.click("stockDetailEdit"), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.waitFor([&] { return m_app.text("stockFormQty") == "2"; }), qPrintable("the edited move: " + m_app.text("stockFormQty")));
    QVERIFY(m_app.type("stockFormQty", "3"));
    QVERIFY(m_app.click("stockFormSave"));
    // The item's id is enough to find the edited move, because Salt still has only one. After the
    // purchase below it has two, and that check adds stockIN = 5 to tell them apart.
    QVERIFY2(m_app.waitFor([&] { return m_app.sqlValue("SELECT stockOUT FROM ItemsDetail WHERE itemId = ?", {salt}).toDouble() == 3.0; }),
             "the edit stored nothing");
    QVERIFY(m_app.advance(1100));

    // A purchase after the edit stores, from an empty form.
    QVERIFY(openItem("Salt"));
    QVERIFY(m_app.click("ledgerIn"));
    QVERIFY(m_app.waitFor([&] { return m_app.text("stockFormTitle") == "Salt - In"; }));
    // The title alone does not show a fresh form: the 3 typed during the edit could still be in
    // the quantity field.
    QVERIFY2(m_app.text("stockFormQty").isEmpty(), qPrintable("the form opened with " + m_app.text("stockFormQty")));
    QVERIFY(m_app.type("stockFormQty", "5"));
    // Five at 20 add 100 to the value that stockReport() expects.
    QVERIFY(m_app.type("stockFormRate", "20"));
    QVERIFY(m_app.click("stockFormSave"));
    QVERIFY2(m_app.waitFor([&] { return m_app.sqlValue("SELECT count(*) FROM ItemsDetail WHERE itemId = ? AND stockIN = 5", {salt}).toInt() == 1; }),
             "the purchase after the edit was not stored");
    QVERIFY(m_app.advance(1100));
}

// Rice: ten bought at 100, two sold on the bill: eight worth 800.
void tst_ScenarioBooks::itemQuantityAndValue()
{
    // The section is not opened here: the stock book is still open from the slot before.
    QVERIFY(openItem("Rice"));
    QVERIFY2(m_app.waitFor([&] { return m_app.text("ledgerStockInHand").startsWith("8"); }),
             qPrintable("stock in hand: " + m_app.text("ledgerStockInHand")));
    // The two rows are the seeded purchase and the line of the first bill.
    QVERIFY(m_app.waitFor([&] { return m_app.rowCount("ledgerRows") == 2; }));
    const QVariantMap rice = m_app.sql("SELECT qty, stockValue FROM Items WHERE name = 'Rice'").value(0);
    QCOMPARE(rice.value("qty").toDouble(), 8.0);
    // The stock left is valued at the purchase rate of 100, not at the 120 the bill charged: 1000
    // less 2 times 100 is 800.
    QCOMPARE(rice.value("stockValue").toDouble(), 800.0);
}

// The period statement's totals and the day statement's rows, each entry
// with its time.
void tst_ScenarioBooks::cashReports()
{
    // The expected totals are read from the database and not written out, so the reports are
    // compared with whatever the earlier slots stored.
    const double in = m_app.sqlValue("SELECT total(cashIN) FROM CashRegister WHERE ifnull(isDeleted, 0) = 0").toDouble();
    const double out = m_app.sqlValue("SELECT total(cashOUT) FROM CashRegister WHERE ifnull(isDeleted, 0) = 0").toDouble();
    // With either total at zero, the figures looked for in the statement would prove little.
    QVERIFY(in > 0 && out > 0);
    QVERIFY2(m_app.openSection("Cash Book"), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.waitFor([&] { return m_app.text("cashInHand").contains(TextForm::decimalPattern(in - out)); }),
             qPrintable("cash in hand: " + m_app.text("cashInHand")));

    // The day's statement: each entry with its time (a long note wraps).
    QString before = AppSharedPref::getInfo("pdfPath");
    QVERIFY2(m_app.click("dayPdf"), qPrintable(m_app.lastError()));
    QString path = writtenPdf(before);
    QVERIFY2(!path.isEmpty(), "no day statement was written");
    QString text = PdfTools::text(path);
    for (const QString &details : {QStringLiteral("tea"), QStringLiteral("sugar sold to")}) {
        // Takes the text before the note, keeps what follows its last line break and trims it. For
        // a line "09:05 AM tea" that leaves "09:05 AM", which fits the pattern. A note that is not
        // found leaves an empty string, which does not fit. The second note is cut at "to" because
        // the full one may run on to another line.
        const qsizetype at = text.indexOf(details);
        const QString row = at < 0 ? QString() : text.left(at).section(u'\n', -1).simplified();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d [AP]M$")).match(row).hasMatch(),
                 qPrintable(QStringLiteral("the row of %1 starts with \"%2\":\n%3").arg(details, row, text)));
    }

    // The period statement of the month.
    before = path;
    // `before` now holds the day statement's path, so that file does not count as the period
    // statement.
    QVERIFY2(m_app.click("cashPdf"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.click("reportTypeRadio_0"));
    QVERIFY(m_app.click("reportTypeDownload"));
    path = writtenPdf(before);
    QVERIFY2(!path.isEmpty(), "no period statement was written");
    text = PdfTools::text(path);
    for (const double figure : {in, out, in - out})
        QVERIFY2(text.contains(TextForm::decimalPattern(figure)),
                 qPrintable(QStringLiteral("no %1 in the period statement:\n%2").arg(figure).arg(text)));
}

// The bill book's statement: the listed bills and their total.
void tst_ScenarioBooks::billReport()
{
    QVERIFY2(m_app.openSection("Bill Book"), qPrintable(m_app.lastError()));
    // The statement prints the listed bills, so the list has to be complete before the PDF is
    // asked for.
    QVERIFY(m_app.waitFor([&] { return m_app.rowCount("billRows") == 3; }));
    // max() with two arguments picks the larger column within each row, and total() adds the rows:
    // 330 + 500 + 75 = 905.
    const double total = m_app.sqlValue("SELECT total(max(amount, subamount)) FROM Invoice WHERE ifnull(isDeleted, 0) = 0").toDouble();
    QCOMPARE(total, 905.0);
    const QString before = AppSharedPref::getInfo("pdfPath");
    QVERIFY2(m_app.click("billPdf"), qPrintable(m_app.lastError()));
    const QString path = writtenPdf(before);
    QVERIFY2(!path.isEmpty(), "no bill report was written");
    const QString text = PdfTools::text(path);
    QVERIFY2(text.contains(TextForm::decimalPattern(total)), qPrintable("no total 905 in the bill report:\n" + text));
    for (const QString &amount : {QStringLiteral("330"), QStringLiteral("500"), QStringLiteral("75")})
        QVERIFY2(text.contains(amount), qPrintable(QStringLiteral("no bill of %1 in the report:\n%2").arg(amount, text)));
}

// The stock-in report: its net quantity and value as the moves hold them,
// on screen and printed.
void tst_ScenarioBooks::stockReport()
{
    QVERIFY2(m_app.openSection("Stock Book"), qPrintable(m_app.lastError()));
    // The filter on stockIN keeps the purchases only: Rice with 10 for 1000 and Salt with 5 for
    // 100, together 15 and 1100. The sales of Rice, Sugar and Salt do not lower these figures.
    const QVariantMap stored = m_app.sql(
        "SELECT total(d.stockIN) - total(d.stockOUT) AS qty, total(d.subamount) - total(d.amount) AS value "
        "FROM ItemsDetail d JOIN Items i ON i.id = d.itemId "
        "WHERE ifnull(d.isDeleted, 0) = 0 AND ifnull(i.isDeleted, 0) = 0 AND d.stockIN > 0").value(0);
    QCOMPARE(stored.value("qty").toDouble(), 15.0);
    QCOMPARE(stored.value("value").toDouble(), 1100.0);
    const QString qty = TextForm::decimalPattern(15);
    const QString value = TextForm::decimalPattern(1100);
    QVERIFY2(m_app.click("stockInReport"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.waitForWidget("stockReportPane"));
    // Looked up on each poll, because the totals may not be there yet when the pane appears; the
    // null check in the wait depends on it.
    const auto heads = [&] { return m_app.find<StockReportHeads>("stockReportTotals"); };
    QVERIFY2(m_app.waitFor([&] {
                 return heads() && heads()->qtyText() == qty && heads()->valueText().endsWith(value);
             }),
             qPrintable(heads() ? heads()->qtyText() + " / " + heads()->valueText() : QStringLiteral("no totals")));
    const QString before = AppSharedPref::getInfo("pdfPath");
    QVERIFY2(m_app.click("stockReportPdf"), qPrintable(m_app.lastError()));
    const QString path = writtenPdf(before);
    QVERIFY2(!path.isEmpty(), "no stock report was written");
    const QString text = PdfTools::text(path);
    QVERIFY2(text.contains(value) && text.contains("Rice") && text.contains("Salt"),
             qPrintable("the stock report:\n" + text));
}

// A bill with an item line, saved while the item's ledger is open, goes up
// whole with the automatic upload that follows it: nothing waits, and the
// logout asks its question and signs out.
void tst_ScenarioBooks::aBillWithAnItemLeavesNothingWaiting()
{
    DeskWork work(m_app);
    // The ledger is opened before the bill is made, because the case in question is a save that
    // happens while it is open.
    QVERIFY2(work.openItem("Rice"), qPrintable(work.why()));
    QVERIFY2(work.addBill({{"Rice", "1"}}), qPrintable(work.why()));
    QVERIFY2(work.openItem("Rice"), qPrintable(work.why()));
    // The first bill left 8 in hand, and this one takes 1 more.
    QVERIFY2(m_app.waitFor([&] { return m_app.text("ledgerStockInHand").startsWith("7"); }),
             qPrintable("stock in hand: " + m_app.text("ledgerStockInHand")));
    // Serves the failure message only: it names each table that still has rows not uploaded, with
    // their number, as in "ItemsDetail: 1". Rows marked deleted are counted too, since this query
    // does not filter them out.
    const auto waiting = [&] {
        QStringList rows;
        for (const char *table : {"Business", "Clients", "Transactions", "CashRegister", "Items", "ItemsDetail", "Invoice"})
            if (const int n = m_app.sqlValue(QStringLiteral("SELECT count(*) FROM %1 WHERE ifnull(isSynced, 0) = 0").arg(table)).toInt())
                rows << QStringLiteral("%1: %2").arg(table).arg(n);
        return rows;
    };
    // No step of the test starts the upload; it follows the save by itself. That is why this wait
    // has a limit of its own. The logout comes only after it, with nothing left to send.
    QVERIFY2(m_app.waitFor([] { return SQLHelper::getCountOfNotSynced() == 0; }, 60000),
             qPrintable("still waiting for the upload: " + waiting().join(", ")));

    QVERIFY2(m_app.openSection("More"), qPrintable(m_app.lastError()));
    // The loading overlay must be gone before the logout entry is clicked.
    QVERIFY(m_app.waitFor([] { return !LoadingOverlay::isShow(); }));
    QVERIFY(m_app.click("logoutEntry"));
    QVERIFY2(m_app.waitForWidget("logoutConfirm"), "the logout was refused");
    QVERIFY(m_app.click("logoutConfirm"));
    QVERIFY2(m_app.waitFor([this] { return m_app.topScreen() == QLatin1String("SplashScreen"); }),
             qPrintable(m_app.topScreen()));
    // Signing out empties the account's items from the local database.
    QCOMPARE(m_app.sqlValue("SELECT count(*) FROM Items").toInt(), 0);
}

QTEST_MAIN(tst_ScenarioBooks)
#include "tst_scenario_books.moc"

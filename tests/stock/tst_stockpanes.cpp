// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <stockpanes.h>

#include <QtTest>

using Switch = StockPanes::Switch;
// Lets the enum travel through QVariant, which the "op" test column needs. The macro has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(StockPanes::Switch)

namespace {

// The six pane flags as letters, "-" for off: Report, Detail, Form, Edit,
// Items PDF, Stock PDF; then the item and entry ids.
StockPanes panes(const QString &flags, const QString &item = {}, const QString &entry = {})
{
    StockPanes p;
    // A flag goes on only for its own letter in its own place; any other character leaves it off.
    // The text must have at least six characters, as at() needs a valid index.
    p.showReportPane = flags.at(0) == u'R';
    p.showEntryDetail = flags.at(1) == u'D';
    p.showEntryForm = flags.at(2) == u'F';
    p.showEditItem = flags.at(3) == u'E';
    p.showItemsPdf = flags.at(4) == u'I';
    p.showStockPdf = flags.at(5) == u'S';
    p.selectedItemId = item;
    p.selectedEntryId = entry;
    return p;
}

// The reverse of panes(), with the letters in the same order, so a failed comparison can be read
// directly. Without ids the text ends in a bare slash, as in "------ /".
QString text(const StockPanes &p)
{
    QString flags;
    flags += p.showReportPane ? u'R' : u'-';
    flags += p.showEntryDetail ? u'D' : u'-';
    flags += p.showEntryForm ? u'F' : u'-';
    flags += p.showEditItem ? u'E' : u'-';
    flags += p.showItemsPdf ? u'I' : u'-';
    flags += p.showStockPdf ? u'S' : u'-';
    return flags + u' ' + p.selectedItemId + u'/' + p.selectedEntryId;
}

const QString kAllOn = QStringLiteral("RDFEIS");
const QString kAllOff = QStringLiteral("------");

} // namespace

// Checks the rules for the stock screen's panes as plain values, without a database or widgets.
// switched() covers how an operation turns one set of flags and ids into the next; homeSlots()
// covers how such a set decides what is shown. Both write panes as short texts, so a data row
// shows the complete state and an unexpected change in any flag or id fails it.
class tst_StockPanes : public QObject
{
    Q_OBJECT

private slots:
    void switched_data();
    void switched();
    void homeSlots_data();
    void homeSlots();
};

// Each operation from every pane open and from every pane closed: a flag the
// operation names is set either way, the others keep what they had.
void tst_StockPanes::switched_data()
{
    QTest::addColumn<Switch>("op");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("fromOn");  // text() after op from all on, item i1, entry e1
    QTest::addColumn<QString>("fromOff"); // text() after op from all off, no ids
    // Goes with fromOn: it is true in exactly those rows where the final S has turned into "-". A
    // new operation has to keep the two in step.
    QTest::addColumn<bool>("closesPdf");

    // The id goes to the item while the old entry e1 stays. Report, detail, form and stock PDF
    // close; the edit pane and the items PDF stay open.
    QTest::newRow("loadLedger") << Switch::LoadLedger << "i2" << "---EI- i2/e1" << "------ i2/" << true;
    // The one operation here that clears both ids, so that no selected item keeps the report from
    // showing.
    QTest::newRow("showReportButton") << Switch::ShowReport << "" << "R--EIS /" << "R----- /" << false;
    QTest::newRow("generateExampleDocument") << Switch::ItemsPdf << "" << "R---IS i1/e1" << "----I- /" << false;
    // Opening the form drops the entry but keeps the item the form is for.
    QTest::newRow("showInOutButton") << Switch::EntryForm << "" << "--FEI- i1/" << "--F--- /" << true;
    // Here the id goes to the entry, not to the item, which stays i1.
    QTest::newRow("loadDetails") << Switch::EntryDetail << "e2" << "-D-EI- i1/e2" << "-D---- /e2" << true;
    QTest::newRow("showItemProfile") << Switch::ItemProfile << "" << "R--EIS i1/e1" << "---E-- /" << false;
    // Closes the panes but leaves the ids alone: i1 stays selected after its deletion as far as
    // this step goes.
    QTest::newRow("item deleted") << Switch::ItemDeleted << "" << "----IS i1/e1" << "------ /" << false;
    QTest::newRow("cancelStockInout") << Switch::CancelEntryForm << "" << "RD-EIS i1/e1" << "------ /" << false;
    QTest::newRow("stockReport") << Switch::StockReport << "" << "R--EIS i1/e1" << "-----S /" << false;
    QTest::newRow("closePDF home") << Switch::CloseItemsPdf << "" << "RDFE-S i1/e1" << "------ /" << false;
    QTest::newRow("closePDF homeReport") << Switch::CloseStockPdf << "" << "RDFE-- i1/e1" << "------ /" << true;
    // Unlike the other closing operations, this one also clears the entry, while the item remains.
    QTest::newRow("stockDetailsClose") << Switch::DetailsClosed << "" << "---EI- i1/" << "------ /" << true;
    QTest::newRow("closeProfile") << Switch::ProfileClosed << "" << "----IS i1/e1" << "------ /" << false;
}

void tst_StockPanes::switched()
{
    QFETCH(Switch, op);
    QFETCH(QString, id);
    QFETCH(QString, fromOn);
    QFETCH(QString, fromOff);
    QFETCH(bool, closesPdf);

    // Starting with everything on shows what an operation closes and what it keeps. It cannot show
    // what gets opened, which is why the same operation is run again from everything off.
    QCOMPARE(text(StockPanes::switched(panes(kAllOn, QStringLiteral("i1"), QStringLiteral("e1")), op, id)),
             fromOn);
    QCOMPARE(text(StockPanes::switched(panes(kAllOff), op, id)), fromOff);
    QCOMPARE(StockPanes::closesStockPdf(op), closesPdf);
}

void tst_StockPanes::homeSlots_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("downloading");
    QTest::addColumn<QStringList>("formKeys");
    QTest::addColumn<bool>("pdfReady");
    // What shows: wide kind and key, then the side places that are open.
    QTest::addColumn<QString>("expected");

    // Only the presence of these keys matters for a complete form; the test gives them empty
    // values.
    const QStringList fullForm{"phone", "name", "cId"};
    QTest::newRow("nothing open") << kAllOff << "" << "" << false << QStringList{} << false << "empty";
    // Every flag, id and key is set, and the spinner must still be all that shows.
    QTest::newRow("downloading hides everything")
        << kAllOn << "i1" << "e1" << true << fullForm << true << "spinner";
    // The selected item decides: with i1 the ledger shows although the report flag is on, and the
    // next row shows the report once the item is empty.
    QTest::newRow("an item's ledger wins over the report")
        << QStringLiteral("R-----") << "i1" << "" << false << QStringList{} << false << "ledger i1";
    // The key joins the two report arguments passed in the test, "all" and "in", with a slash.
    QTest::newRow("the report without an item")
        << QStringLiteral("R-----") << "" << "" << false << QStringList{} << false << "report all/in";
    // The detail place opens on its flag alone; without an entry its key is just empty.
    QTest::newRow("detail without an entry is the empty pane")
        << QStringLiteral("-D----") << "" << "" << false << QStringList{} << false << "empty detail()";
    QTest::newRow("detail of an entry")
        << QStringLiteral("-D----") << "" << "e4" << false << QStringList{} << false << "empty detail(e4)";
    QTest::newRow("form with its three keys")
        << QStringLiteral("--F---") << "i1" << "" << false << fullForm << false << "ledger i1 form";
    // The form still opens without cId, but is marked as incomplete.
    QTest::newRow("form without cId")
        << QStringLiteral("--F---") << "i1" << "" << false << QStringList{"phone", "name"} << false
        << "ledger i1 form(incomplete)";
    QTest::newRow("edit item of the selected item")
        << QStringLiteral("---E--") << "i3" << "" << false << QStringList{} << false << "ledger i3 edit(i3)";
    // Both PDF flags are on, yet only the items PDF shows, as it does not depend on pdfReady.
    QTest::newRow("stock PDF needs its arguments and rows")
        << QStringLiteral("----IS") << "" << "" << false << QStringList{} << false << "empty itemsPdf";
    QTest::newRow("stock PDF with its arguments and rows")
        << QStringLiteral("----IS") << "" << "" << false << QStringList{} << true << "empty itemsPdf stockPdf";
}

void tst_StockPanes::homeSlots()
{
    QFETCH(QString, flags);
    QFETCH(QString, item);
    QFETCH(QString, entry);
    QFETCH(bool, downloading);
    QFETCH(QStringList, formKeys);
    QFETCH(bool, pdfReady);
    QFETCH(QString, expected);

    QMap<QString, QString> args;
    for (const QString &key : formKeys)
        args.insert(key, QString());
    const StockHomeSlots s = StockHomeSlots::of(panes(flags, item, entry), downloading,
                                                QStringLiteral("all"), QStringLiteral("in"), args,
                                                pdfReady);
    // Turns the slots into the words of the expected column, in a fixed order: the wide place
    // first, then detail, form, edit and the two PDFs.
    QStringList shown;
    if (s.downloading) {
        shown << QStringLiteral("spinner");
    } else {
        switch (s.wide) {
        case StockHomeSlots::Wide::Empty: shown << QStringLiteral("empty"); break;
        case StockHomeSlots::Wide::Ledger: shown << QStringLiteral("ledger ") + s.wideKey; break;
        case StockHomeSlots::Wide::Report: shown << QStringLiteral("report ") + s.wideKey; break;
        }
        if (s.detail)
            shown << QStringLiteral("detail(%1)").arg(s.detailKey);
        if (s.form)
            shown << (s.formComplete ? QStringLiteral("form") : QStringLiteral("form(incomplete)"));
        if (s.editItem)
            shown << QStringLiteral("edit(%1)").arg(s.editKey);
        if (s.itemsPdf)
            shown << QStringLiteral("itemsPdf");
        if (s.stockPdf)
            shown << QStringLiteral("stockPdf");
    }
    QCOMPARE(shown.join(u' '), expected);
    // Downloading shows nothing else at all.
    if (downloading) {
        // The text above stops at "spinner" and would hide slots that were filled as well.
        // Comparing with a default value that has only this flag set checks the keys and the other
        // flags too.
        StockHomeSlots spinnerOnly;
        spinnerOnly.downloading = true;
        QCOMPARE(s, spinnerOnly);
    }
}

// No application object is created, which is enough here since only plain values are compared.
QTEST_APPLESS_MAIN(tst_StockPanes)
#include "tst_stockpanes.moc"

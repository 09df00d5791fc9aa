// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "deskwork.h"

#include "scenarioapp.h"

#include <backup.h>
#include <cashdayentrymodel.h>
#include <itemrowmodel.h>
#include <kitbutton.h>
#include <loadingoverlay.h>
#include <ledgerlistmodel.h>
#include <more.h>
#include <myapp.h>
#include <selectitems.h>
#include <selectitemservice.h>
#include <staffrowdelegate.h>
#include <unitgrid.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTest>

namespace {

// The exact status text backUp() compares with the pane's label, both to see that nothing waits
// and to see that a backup has ended. If the pane's wording changes, this must change with it, or
// backUp() waits until its limit and fails.
const QString kBackedUp = QStringLiteral("Backup is up to date.");

// A pane that was destroyed and one that is merely hidden both count as gone, so callers can pass
// the result of a lookup straight in, null included.
bool gone(const QWidget *widget)
{
    return !widget || !widget->isVisible();
}

} // namespace

// Returns false in every case, so a step can end with "return failStep(...)" or with "condition ||
// failStep(...)". The reason is kept in m_why and replaces the one before it, which is why a step
// whose helper has already failed returns a bare false instead of calling this again.
bool DeskWork::failStep(const QString &why)
{
    // The application helper's last error goes in brackets only when there is one: "the bill was
    // not stored" with the error "x" becomes "the bill was not stored (x)".
    m_why = why + (m_app.lastError().isEmpty() ? QString() : QStringLiteral(" (") + m_app.lastError() + u')');
    // What the window told the user, when it did.
    if (LoadingOverlay *overlay = LoadingOverlay::instance(); overlay && LoadingOverlay::isShow())
        m_why += QStringLiteral(" [the overlay shows \"%1\"]").arg(overlay->text());
    // Without noquote() the text would be wrapped in quotes and the quotes around entry names
    // would be escaped.
    qWarning().noquote() << "desk:" << m_why;
    return false;
}

// Counts the live rows; a NULL isDeleted is read as 0, so a row whose flag was never set is
// counted too. The table name is pasted into the SQL because an identifier can't be bound, so pass
// fixed table names only. The adding steps call this before they save and then wait for the number
// to rise by one.
int DeskWork::count(const QString &table) const
{
    return m_app.sqlValue(QStringLiteral("SELECT count(*) FROM %1 WHERE ifnull(isDeleted, 0) = 0").arg(table)).toInt();
}

// Success is judged by the name showing up in the party list, not by a count in the database, so
// the name has to be new to the list for the wait to prove anything.
bool DeskWork::addParty(const QString &name)
{
    // The steps are chained with || on their negations, so the first one that fails ends the chain
    // and no later click is sent to a pane that never opened. The other steps of this class use
    // the same form.
    if (!m_app.openSection(QStringLiteral("Tolvarane")) || !m_app.click(QStringLiteral("addCustomer"))
        || !m_app.waitForWidget(QStringLiteral("AddPartyPane")))
        return failStep(QStringLiteral("the add-party pane did not open"));
    if (!m_app.click(QStringLiteral("kindCustomer")) || !m_app.type(QStringLiteral("addPartyName"), name)
        || !m_app.click(QStringLiteral("addPartyContinue")))
        return failStep(QStringLiteral("the add-party pane took no input"));
    return m_app.waitFor([&] { return m_app.rows(QStringLiteral("partyList")).contains(name); })
           || failStep(name + QStringLiteral(" is not in the party list"));
}

// Can be called again and again: when the wanted ledger is already on screen it returns without a
// click. The entry steps rely on this and call it first, whatever was shown before.
bool DeskWork::openLedger(const QString &party)
{
    if (!m_app.openSection(QStringLiteral("Tolvarane")) || !m_app.waitForWidget(QStringLiteral("partyListPane")))
        return failStep(QStringLiteral("the party list did not open"));
    if (!m_app.waitFor([&] { return m_app.rows(QStringLiteral("partyList")).contains(party); }))
        return failStep(party + QStringLiteral(" is not in the party list: ")
                        + m_app.rows(QStringLiteral("partyList")).join(u','));
    // A matching title isn't enough, since a label can keep its text while its pane is hidden; the
    // pane must also exist and be visible.
    if (m_app.text(QStringLiteral("ledgerTitle")) == party && m_app.find(QStringLiteral("ledgerPane"))
        && m_app.find(QStringLiteral("ledgerPane"))->isVisible())
        return true;
    // The wait above has found the party, so indexOf() gives a real row; with two parties of one
    // name it is the first. The click counts only once the ledger's title has changed to that
    // party.
    return (m_app.clickRow(QStringLiteral("partyList"), int(m_app.rows(QStringLiteral("partyList")).indexOf(party)))
            && m_app.waitFor([&] { return m_app.text(QStringLiteral("ledgerTitle")) == party; }))
           || failStep(QStringLiteral("the ledger of %1 did not open").arg(party));
}

// Opens the party's ledger, fills the form behind one of its two buttons, chosen by gave, and
// saves. The notes serve as the entry's key later: openEntry(), editEntry() and deleteEntry() find
// it by them, so give each entry notes of its own.
bool DeskWork::addEntry(const QString &party, bool gave, const QString &amount, const QString &notes, bool photo)
{
    if (!openLedger(party))
        return false;
    // Taken before the form is saved, so that the wait below has a fixed starting point.
    const int before = count(QStringLiteral("Transactions"));
    if (!m_app.click(QLatin1String(gave ? "Redbutton" : "buttonGreen"))
        || !m_app.waitForWidget(QStringLiteral("entryFormPane"))
        || !m_app.type(QStringLiteral("amountField"), amount) || !m_app.type(QStringLiteral("notesField"), notes))
        return failStep(QStringLiteral("the entry form took no input for \"%1\"").arg(notes));
    // The click on the photo box is not the proof; the first photo slot has to become visible
    // before the form is saved, or the entry could be stored without its photo. Both widgets are
    // looked up inside the entry form.
    if (photo
        && (!m_app.click(m_app.findIn(QStringLiteral("entryFormPane"), QStringLiteral("photoBox"))) || !m_app.waitFor([&] {
               QWidget *slot = m_app.findIn(QStringLiteral("entryFormPane"), QStringLiteral("photoSlot1"));
               return slot && slot->isVisible();
           })))
        return failStep(QStringLiteral("the entry form shows no photo for \"%1\"").arg(notes));
    if (!m_app.click(QStringLiteral("entrySave")))
        return failStep(QStringLiteral("the entry form did not save \"%1\"").arg(notes));
    // The count must be exactly one higher: with 4 live rows before, the wait ends at 5, while a
    // save that stored two rows would reach 6 and be reported as a failure.
    if (!m_app.waitFor([&] { return count(QStringLiteral("Transactions")) == before + 1; }))
        return failStep(QStringLiteral("the entry \"%1\" was not stored").arg(notes));
    return m_app.advance(1100) || failStep(QStringLiteral("after the entry \"%1\"").arg(notes));
}

bool DeskWork::openEntry(const QString &party, const QString &notes)
{
    // openLedger() has already recorded why it failed; another failStep() here would overwrite
    // that more exact reason.
    if (!openLedger(party))
        return false;
    // Looks the row up afresh at each call, because a row number kept from earlier may no longer
    // fit once the list reloads. It gives -1 when no entry has these notes, and the first match
    // when several do.
    const auto rowOf = [&] {
        return int(m_app.rows(QStringLiteral("ledgerList"), LedgerListModel::NotesRole).indexOf(notes));
    };
    if (!m_app.waitFor([&] { return rowOf() >= 0; }))
        return failStep(QStringLiteral("no entry \"%1\" in the ledger").arg(notes));
    return (m_app.clickRow(QStringLiteral("ledgerList"), rowOf()) && m_app.waitForWidget(QStringLiteral("transDetails")))
           || failStep(QStringLiteral("the details of \"%1\" did not open").arg(notes));
}

// Changes the amount and leaves the notes alone, which lets the stored row be found again by its
// notes. The path is row, details, edit button, form, save.
bool DeskWork::editEntry(const QString &party, const QString &notes, const QString &amount)
{
    if (!openLedger(party))
        return false;
    const auto rowOf = [&] {
        return int(m_app.rows(QStringLiteral("ledgerList"), LedgerListModel::NotesRole).indexOf(notes));
    };
    if (!m_app.waitFor([&] { return rowOf() >= 0; }))
        return failStep(QStringLiteral("no entry \"%1\" in the ledger").arg(notes));
    // Waiting for a filled amount field makes sure the form has loaded the old entry before the
    // new amount is typed over it.
    if (!m_app.clickRow(QStringLiteral("ledgerList"), rowOf()) || !m_app.waitForWidget(QStringLiteral("transDetails"))
        || !m_app.click(QStringLiteral("transDetailsEdit")) || !m_app.waitForWidget(QStringLiteral("entryFormPane"))
        || !m_app.waitFor([&] { return !m_app.text(QStringLiteral("amountField")).isEmpty(); }))
        return failStep(QStringLiteral("the entry \"%1\" did not open for editing").arg(notes));
    if (!m_app.type(QStringLiteral("amountField"), amount) || !m_app.click(QStringLiteral("entrySave")))
        return failStep(QStringLiteral("the edit of \"%1\" took no input").arg(notes));
    // The new amount may stand in either column, and exactly one live row must match. Editing
    // "rent" to 250 passes when one row with the notes "rent" has 250 as amount or subamount; two
    // such rows give 2 and the wait fails. If the entry had that amount already, the wait passes
    // at once.
    const QString query = QStringLiteral("SELECT count(*) FROM Transactions WHERE notes = ? AND ifnull(isDeleted, 0) = 0 "
                                         "AND (amount = ? OR subamount = ?)");
    if (!m_app.waitFor([&] { return m_app.sqlValue(query, {notes, amount, amount}).toInt() == 1; }))
        return failStep(QStringLiteral("the edit of \"%1\" stored nothing").arg(notes));
    // The step isn't finished while the form is still up, even though the row is stored, so the
    // next step starts without it.
    return (m_app.advance(1100) && m_app.waitFor([&] { return gone(m_app.find(QStringLiteral("entryFormPane"))); }))
           || failStep(QStringLiteral("the form stayed after the edit of \"%1\"").arg(notes));
}

// Deleting takes two clicks, one in the details and one to confirm. It then checks both the
// database and the ledger on screen.
bool DeskWork::deleteEntry(const QString &party, const QString &notes)
{
    if (!openLedger(party))
        return false;
    const auto rowOf = [&] {
        return int(m_app.rows(QStringLiteral("ledgerList"), LedgerListModel::NotesRole).indexOf(notes));
    };
    if (!m_app.waitFor([&] { return rowOf() >= 0; }))
        return failStep(QStringLiteral("no entry \"%1\" in the ledger").arg(notes));
    if (!m_app.clickRow(QStringLiteral("ledgerList"), rowOf()) || !m_app.waitForWidget(QStringLiteral("transDetails"))
        || !m_app.click(QStringLiteral("transDetailsDelete")) || !m_app.click(QStringLiteral("deleteEntryOk")))
        return failStep(QStringLiteral("the entry \"%1\" could not be deleted").arg(notes));
    // Both conditions must hold at the same time: no live row with these notes is left, and the
    // list has dropped its line. Two entries with the same notes would leave a count of 1 after
    // one deletion, and the step would fail.
    return m_app.waitFor([&] {
        return m_app.sqlValue(QStringLiteral("SELECT count(*) FROM Transactions WHERE notes = ? AND ifnull(isDeleted, 0) = 0"),
                              {notes}).toInt() == 0
               && rowOf() < 0;
    }) || failStep(QStringLiteral("the entry \"%1\" is still there").arg(notes));
}

// One form serves both directions; in only chooses the button that opens it. The details text is
// what editCash() later finds the entry by.
bool DeskWork::addCash(bool in, const QString &amount, const QString &details)
{
    const int before = count(QStringLiteral("CashRegister"));
    if (!m_app.openSection(QStringLiteral("Cash Book")) || !m_app.click(QLatin1String(in ? "dayCashIn" : "dayCashOut"))
        || !m_app.waitForWidget(QStringLiteral("cashInOut")) || !m_app.type(QStringLiteral("amountField"), amount)
        || !m_app.type(QStringLiteral("cashDetailsField"), details) || !m_app.click(QStringLiteral("cashSave")))
        return failStep(QStringLiteral("the cash form took no input for \"%1\"").arg(details));
    if (!m_app.waitFor([&] { return count(QStringLiteral("CashRegister")) == before + 1; }))
        return failStep(QStringLiteral("the cash entry \"%1\" was not stored").arg(details));
    return m_app.advance(1100) || failStep(QStringLiteral("after the cash entry \"%1\"").arg(details));
}

bool DeskWork::editCash(const QString &details, const QString &amount)
{
    if (!m_app.openSection(QStringLiteral("Cash Book")))
        return failStep(QStringLiteral("the cash book did not open"));
    // Searches the entries the day's list shows, so an entry the list doesn't hold is not found;
    // the failure message then names the details that are there.
    const auto rowOf = [&] {
        return int(m_app.rows(QStringLiteral("dayEntries"), CashDayEntryModel::DetailsRole).indexOf(details));
    };
    if (!m_app.waitFor([&] { return rowOf() >= 0; }))
        return failStep(QStringLiteral("no cash entry \"%1\" in the day: %2")
                            .arg(details, m_app.rows(QStringLiteral("dayEntries"), CashDayEntryModel::DetailsRole).join(u',')));
    if (!m_app.clickRow(QStringLiteral("dayEntries"), rowOf()) || !m_app.click(QStringLiteral("cashDetailsEdit")))
        return failStep(QStringLiteral("the cash entry \"%1\" did not open for editing").arg(details));
    // The old amount must have arrived in the field before a new one is typed.
    if (!m_app.advance(500) || !m_app.waitFor([&] { return !m_app.text(QStringLiteral("amountField")).isEmpty(); }))
        return failStep(QStringLiteral("the cash form of \"%1\" stayed empty").arg(details));
    if (!m_app.type(QStringLiteral("amountField"), amount) || !m_app.click(QStringLiteral("cashSave")))
        return failStep(QStringLiteral("the cash edit of \"%1\" took no input").arg(details));
    // The amount is looked for in both columns, so the same check fits money in and money out. It
    // needs exactly one match, so the details must be unique among live entries with that amount.
    const QString query = QStringLiteral("SELECT count(*) FROM CashRegister WHERE details = ? AND ifnull(isDeleted, 0) = 0 "
                                         "AND (cashIN = ? OR cashOUT = ?)");
    // The amount is bound as a number here, while editEntry() binds the typed text. Text that is
    // no number would turn into 0.
    if (!m_app.waitFor([&] { return m_app.sqlValue(query, {details, amount.toDouble(), amount.toDouble()}).toInt() == 1; }))
        return failStep(QStringLiteral("the cash edit of \"%1\" stored nothing").arg(details));
    return m_app.advance(1100) || failStep(QStringLiteral("after the cash edit of \"%1\"").arg(details));
}

// Fills the dialog in two parts, because the unit is picked from a grid that opens on top of the
// name and comes before the rates.
bool DeskWork::addItem(const QString &name, const QString &saleRate, const QString &purchaseRate)
{
    const int before = count(QStringLiteral("Items"));
    if (!m_app.openSection(QStringLiteral("Stock Book")) || !m_app.click(QStringLiteral("addItemButton"))
        || !m_app.waitForWidget(QStringLiteral("addItemDialog")) || !m_app.type(QStringLiteral("addItemName"), name)
        || !m_app.click(QStringLiteral("addItemUnit")))
        return failStep(QStringLiteral("the add-item dialog took no input"));
    // A grid that never appeared and a widget of another type both end up as null here, so one
    // check covers the two.
    auto *grid = qobject_cast<UnitGrid *>(m_app.waitForWidget(QStringLiteral("unitGrid")));
    if (!grid)
        return failStep(QStringLiteral("no unit grid"));
    // Tiles are addressed by index, and the click lands in the middle of the tile with index 3.
    // Which unit that is doesn't matter to this step; the wait below only asks that the unit field
    // is no longer empty.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->tileRect(3).center());
    if (!m_app.waitFor([&] { return !m_app.text(QStringLiteral("addItemUnit")).isEmpty(); })
        || !m_app.type(QStringLiteral("addItemSaleRate"), saleRate)
        || !m_app.type(QStringLiteral("addItemPurchaseRate"), purchaseRate) || !m_app.click(QStringLiteral("addItemSave")))
        return failStep(QStringLiteral("the add-item dialog took no unit or rates"));
    if (!m_app.waitFor([&] { return count(QStringLiteral("Items")) == before + 1; }))
        return failStep(QStringLiteral("the item %1 was not stored").arg(name));
    return m_app.advance(2100) || failStep(QStringLiteral("after the item %1").arg(name)); // the "Item added!" toast
}

// Unlike openLedger(), this has no shortcut for an item that is already open: it clicks the row
// each time and then waits for the title to match.
bool DeskWork::openItem(const QString &item)
{
    if (!m_app.openSection(QStringLiteral("Stock Book")))
        return failStep(QStringLiteral("the stock book did not open"));
    const auto names = [&] { return m_app.rows(QStringLiteral("itemRows"), ItemRowModel::NameRole); };
    if (!m_app.waitFor([&] { return names().contains(item); }))
        return failStep(QStringLiteral("no item %1 in %2").arg(item, names().join(u',')));
    return (m_app.clickRow(QStringLiteral("itemRows"), int(names().indexOf(item)))
            && m_app.waitFor([&] { return m_app.text(QStringLiteral("ledgerItemName")) == item; }))
           || failStep(QStringLiteral("the ledger of %1 did not open").arg(item));
}

// The item's ledger must be open first, since the In button belongs to the ledger on screen.
bool DeskWork::stockIn(const QString &item, const QString &qty, const QString &rate)
{
    if (!openItem(item))
        return false;
    const int before = count(QStringLiteral("ItemsDetail"));
    // For an item "Rice" the form must be titled "Rice - In", which confirms both the item and the
    // direction before anything is typed.
    const QString title = item + QStringLiteral(" - In");
    if (!m_app.click(QStringLiteral("ledgerIn"))
        || !m_app.waitFor([&] { return m_app.text(QStringLiteral("stockFormTitle")) == title; })
        || !m_app.type(QStringLiteral("stockFormQty"), qty) || !m_app.type(QStringLiteral("stockFormRate"), rate)
        || !m_app.click(QStringLiteral("stockFormSave")))
        return failStep(QStringLiteral("the stock form of %1 took no input").arg(item));
    if (!m_app.waitFor([&] { return count(QStringLiteral("ItemsDetail")) == before + 1; }))
        return failStep(QStringLiteral("the stock in of %1 was not stored").arg(item));
    return m_app.advance(1100) || failStep(QStringLiteral("after the stock in of %1").arg(item));
}

// Takes pairs of item name and quantity and works through them in order in a picker that is
// already open; addBill() opens it. An empty list goes straight to the save click.
bool DeskWork::pick(const QList<std::pair<QString, QString>> &lines)
{
    auto *dialog = m_app.find<SelectItems>(QStringLiteral("selectItems"));
    SelectItemService *service = dialog ? dialog->findChild<SelectItemService *>() : nullptr;
    if (!service)
        return failStep(QStringLiteral("no item picker"));
    for (const auto &[name, qty] : lines) {
        // The name is copied into the lambda by an explicit capture because a structured binding
        // can't be captured by plain reference before C++20.
        const auto rowOf = [&, name = name] {
            for (int at = 0; at < service->shownCount(); ++at)
                if (service->shownItem(at).name == name)
                    return at;
            return -1;
        };
        // While the service is downloading its list may still change, so a match counts only after
        // that has ended.
        if (!m_app.waitFor([&] { return !service->isDownloading && rowOf() >= 0; }))
            return failStep(QStringLiteral("the picker lists no %1").arg(name));
        // This row number is used for the tick, the check and the quantity box, so it relies on
        // the picker keeping its order while a line is filled in.
        const int row = rowOf();
        auto *list = dialog->findChild<QListView *>(QStringLiteral("selectItemsList"));
        const QRect block = list->visualRect(dialog->indexOfRow(row));
        // The click goes 10 pixels below the row's top edge, centred across it, not into its
        // middle: a row starting at y 60 is clicked at y 70. Positions from visualRect() are in
        // viewport coordinates, hence the viewport as target.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(block.center().x(), block.top() + 10));
        if (!m_app.waitFor([&] { return service->shownItem(row).isSelected; }))
            return failStep(QStringLiteral("the row of %1 was not ticked").arg(name));
        // This second click has to follow the tick; the quantity is then typed into the field that
        // the next line looks up by name.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, dialog->boxRect(row, false).center());
        if (!m_app.type(QStringLiteral("selectItemsQty"), qty))
            return failStep(QStringLiteral("no quantity field for %1").arg(name));
    }
    return (m_app.click(QStringLiteral("selectItemsSave")) && m_app.waitFor([&] {
               return gone(m_app.find(QStringLiteral("selectItems")));
           })) || failStep(QStringLiteral("the picker did not close"));
}

// Goes from the bill editor to the item picker, lets pick() choose the lines, then marks the bill
// as cash and saves it.
bool DeskWork::addBill(const QList<std::pair<QString, QString>> &lines)
{
    const int before = count(QStringLiteral("Invoice"));
    if (!m_app.openSection(QStringLiteral("Bill Book")) || !m_app.click(QStringLiteral("billCreate"))
        || !m_app.waitForWidget(QStringLiteral("billEditor")) || !m_app.click(QStringLiteral("invoiceAddItem"))
        || !m_app.waitForWidget(QStringLiteral("selectItems")))
        return failStep(QStringLiteral("the bill's item picker did not open"));
    if (!pick(lines))
        return false;
    // No amount is typed here: the field has to fill itself from the picked items, and saving
    // waits for that.
    if (!m_app.waitFor([&] { return !m_app.text(QStringLiteral("amountField")).isEmpty(); })
        || !m_app.click(QStringLiteral("invoiceCash")) || !m_app.click(QStringLiteral("invoiceSave")))
        return failStep(QStringLiteral("the bill took no amount"));
    if (!m_app.waitFor([&] { return count(QStringLiteral("Invoice")) == before + 1; }))
        return failStep(QStringLiteral("the bill was not stored"));
    return m_app.advance(1100) || failStep(QStringLiteral("after the bill"));
}

// Only name and salary vary; number, CNIC and hours are the same for each member, and the date is
// whatever the picker holds when OK is clicked.
bool DeskWork::addStaff(const QString &name, const QString &salary)
{
    if (!m_app.openSection(QStringLiteral("Staff Book")) || !m_app.click(QStringLiteral("staffAddButton"))
        || !m_app.waitForWidget(QStringLiteral("createStaffName")))
        return failStep(QStringLiteral("the Add Staff form did not open"));
    if (!m_app.type(QStringLiteral("createStaffName"), name) || !m_app.type(QStringLiteral("createStaffNumber"), QStringLiteral("03001112233"))
        || !m_app.type(QStringLiteral("createStaffCnic"), QStringLiteral("3520212345671"))
        || !m_app.click(QStringLiteral("createStaffMonthly")) || !m_app.type(QStringLiteral("createStaffSalary"), salary)
        || !m_app.type(QStringLiteral("createStaffHours"), QStringLiteral("8")) || !m_app.click(QStringLiteral("createStaffDate"))
        || !m_app.waitForWidget(QStringLiteral("reportDatePicker")) || !m_app.click(QStringLiteral("pickerOk"))
        || !m_app.click(QStringLiteral("createStaffSave")))
        return failStep(QStringLiteral("the Add Staff form took no input"));
    // Exactly one live member may have this name, so adding a second one with the same name fails
    // here.
    if (!m_app.waitFor([&] {
            return m_app.sqlValue(QStringLiteral("SELECT count(*) FROM Staff WHERE name = ? AND isDeleted = 0"), {name}).toInt() == 1;
        }))
        return failStep(QStringLiteral("the member %1 was not stored").arg(name));
    // The row on the board is awaited as well, because markPresent() and giveSalary() look for it
    // there without waiting.
    return (m_app.advance(1000) && m_app.waitFor([&] { return m_app.rows(QStringLiteral("staffList")).contains(name); }))
           || failStep(QStringLiteral("the member %1 is not listed").arg(name));
}

// Doesn't open the Staff Book itself: the board must be on screen with the member listed, as
// addStaff() leaves it.
bool DeskWork::markPresent(const QString &name)
{
    auto *list = m_app.find<QAbstractItemView>(QStringLiteral("staffList"));
    const int at = int(m_app.rows(QStringLiteral("staffList")).indexOf(name));
    if (!list || at < 0)
        return failStep(QStringLiteral("no row of %1 on the staff board").arg(name));
    const QRect rect = list->visualRect(list->model()->index(at, 0));
    // presentBox() is laid out from left to right and relative to the row, so it is moved to the
    // row's position and then mirrored for a right-to-left layout. In a row 400 wide starting at
    // 0, a box 20 wide at x 10 is clicked at x 10 to 29, or at 370 to 389 when mirrored.
    const QRect box = QStyle::visualRect(list->layoutDirection(), rect,
                                         StaffRowDelegate::presentBox(rect.width()).translated(rect.topLeft()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    // Counts present days over all dates, so this fits a member's first present day; a second
    // stored day would make it 2.
    return m_app.waitFor([&] {
        return m_app.sqlValue(QStringLiteral("SELECT count(*) FROM Attendance a JOIN Staff s ON s.id = a.staffId "
                                             "WHERE s.name = ? AND a.isPresent = 1 AND a.isDeleted = 0"),
                              {name}).toInt() == 1;
    }) || failStep(QStringLiteral("no present day of %1 stored").arg(name));
}

// Works from the staff board as markPresent() does, and reaches the salary pane through the row's
// context menu.
bool DeskWork::giveSalary(const QString &name, const QString &amount)
{
    auto *list = m_app.find<QAbstractItemView>(QStringLiteral("staffList"));
    const int at = int(m_app.rows(QStringLiteral("staffList")).indexOf(name));
    if (!list || at < 0)
        return failStep(QStringLiteral("no row of %1 on the staff board").arg(name));
    const QPoint point = list->visualRect(list->model()->index(at, 0)).center();
    // The event carries the point twice, in viewport coordinates to find the row and in screen
    // coordinates to place a menu.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, point, list->viewport()->mapToGlobal(point));
    QCoreApplication::sendEvent(list->viewport(), &menuEvent);
    QMenu *menu = nullptr;
    // A popup menu is a window of its own, so it is searched for among the application's top-level
    // widgets by object name, and only a visible one counts.
    if (!m_app.waitFor([&menu] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->objectName() == QLatin1String("staffRowMenu") && top->isVisible())
                    menu = qobject_cast<QMenu *>(top);
            return menu != nullptr;
        }))
        return failStep(QStringLiteral("the staff row's menu did not open"));
    QAction *salary = menu->findChild<QAction *>(QStringLiteral("give_salary"));
    if (!salary)
        return failStep(QStringLiteral("the menu has no Give Salary"));
    salary->trigger();
    if (!m_app.waitForWidget(QStringLiteral("giveSalaryAmount")) || !m_app.type(QStringLiteral("giveSalaryAmount"), amount)
        || !m_app.click(QStringLiteral("giveSalarySave")))
        return failStep(QStringLiteral("the salary pane took no input"));
    // Compares the sum of all live payments with the amount, so it fits a first salary: 500
    // followed by 300 gives 800, which doesn't equal 300. SQLite's total() returns 0.0 when there
    // are no rows, where sum() would return NULL.
    return m_app.waitFor([&] {
        return m_app.sqlValue(QStringLiteral("SELECT total(amount) FROM Salary p JOIN Staff s ON s.id = p.staffId "
                                             "WHERE s.name = ? AND p.isDeleted = 0"),
                              {name}).toDouble() == amount.toDouble();
    }) || failStep(QStringLiteral("the salary of %1 was not stored").arg(name));
}

// Succeeds without a click on the button when the pane already reports that it is up to date, so
// it can be called whether or not anything waits.
bool DeskWork::backUp()
{
    if (!m_app.openSection(QStringLiteral("More")))
        return failStep(QStringLiteral("the More section did not open"));
    auto *more = m_app.find<More>(QStringLiteral("more"));
    if (!more)
        return failStep(QStringLiteral("no More section"));
    // The entry is clicked only while no pane exists; one left from an earlier call is used again,
    // provided it becomes visible.
    if (!more->backupPane() && !m_app.click(more->backupEntry()))
        return failStep(QStringLiteral("the Backup entry took no click"));
    if (!m_app.waitFor([more] { return more->backupPane() && more->backupPane()->isVisible(); }))
        return failStep(QStringLiteral("the Backup pane did not open"));
    Backup *pane = more->backupPane();
    // The pane offers "Backup Now" only while something waits.
    const auto offered = [pane] {
        return pane->backupButton()->isVisible() && !pane->backupButton()->size().isEmpty()
               && pane->backupButton()->isEnabled();
    };
    // Until one of the two states shows, it isn't known whether a click is needed; deciding sooner
    // could click a button that isn't ready.
    if (!m_app.waitFor([&] { return pane->statusLabel()->text() == kBackedUp || offered(); }))
        return failStep(QStringLiteral("the Backup pane shows neither its state nor its button"));
    if (pane->statusLabel()->text() != kBackedUp && !m_app.click(pane->backupButton()))
        return failStep(QStringLiteral("\"Backup Now\" took no click"));
    // This wait gets a limit of its own, 60000, because the backup has to run to its end first;
    // the other waits here use the default.
    if (!m_app.waitFor([&] { return pane->statusLabel()->text() == kBackedUp; }, 60000))
        return failStep(QStringLiteral("the Backup pane says \"%1\"").arg(pane->statusLabel()->text()));
    return m_app.advance(2100) || failStep(QStringLiteral("after the backup"));
}

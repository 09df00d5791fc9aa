// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// A new user's ledger day with the keyboard alone once signed in: Tab to a
// control, Enter to press it, typing into the field that has the focus,
// Escape to close; then each book's form walked with Tab, on controls one
// can see, and saved with Enter.
#include <scenarioapp.h>

#include <appsharedpref.h>
#include <homescreen.h>
#include <itemrowmodel.h>
#include <ledgerlistmodel.h>
#include <myapp.h>
#include <overlaydialog.h>
#include <pinboxes.h>
#include <pinhash.h>
#include <selectitemsmodel.h>
#include <session.h>
#include <sidebar.h>
#include <sidebaritem.h>
#include <sqlhelper.h>

#include <serverrecords.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QtTest>

namespace {

const QString kTime = QStringLiteral("2024-05-01 09:00:00");
const QString kShop = QString::number(ScenarioApp::kBusinessId);
// On the service before the session; the keyboard adds the customer.
const QString kParty = QStringLiteral("Bilal");
const QString kCustomer = QStringLiteral("Kamran");
const QString kItem = QStringLiteral("Rice");
// More presses than any window has controls: a round that needs them is lost.
constexpr int kMaxTabs = 400;

QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        text += QLatin1Char(' ') + widget->objectName();
    else if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        text += QStringLiteral(" \"%1\"").arg(button->text());
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
        if (!up->objectName().isEmpty()) {
            text += QStringLiteral(" in ") + up->objectName();
            break;
        }
    return text;
}

// Why a widget with the focus cannot be seen; empty when it can.
QString whyUnseen(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("no widget has the focus");
    if (!widget->isVisible())
        return QStringLiteral("hidden");
    if (!widget->isEnabled())
        return QStringLiteral("disabled");
    // An item view is seen through its viewport, which may fill all of it
    // (a view without a frame, a calendar's days) and, painting its own
    // background, hides the view's own region behind it.
    QRegion seen = widget->visibleRegion();
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(widget))
        seen += area->viewport()->visibleRegion().translated(area->viewport()->pos());
    if (seen.isEmpty())
        return QStringLiteral("clipped away");
    const QWidget *window = widget->window();
    const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
    if (!window->rect().intersects(inWindow))
        return QStringLiteral("outside the window");
    // Under another layer: what the pointer would meet at its middle.
    const QWidget *top = window->childAt(widget->mapTo(window, widget->rect().center()));
    if (top && top != widget && !widget->isAncestorOf(top) && !top->isAncestorOf(widget))
        return QStringLiteral("covered by ") + describe(top);
    return {};
}

// What `widget` and its surroundings look like: a focus frame may be drawn
// by the box around a field.
QImage snapshot(QWidget *widget)
{
    QWidget *host = widget->parentWidget() ? widget->parentWidget() : widget;
    const QRect around = host == widget ? widget->rect()
                                        : widget->geometry().adjusted(-16, -16, 16, 16) & host->rect();
    return host->grab(around).toImage();
}

// Where a Tab from `from` to `to` goes against the reading order: across
// one visual row the focus moves with the direction of the part that holds
// both (a row kept left to right, as a phone number is, keeps its order),
// rightwards left to right and leftwards right to left. Empty when it keeps
// to it or changes rows.
QString againstReading(const QWidget *from, const QWidget *to)
{
    if (!from || !to || from == to)
        return {};
    const QWidget *holder = from->parentWidget();
    while (holder && !holder->isAncestorOf(to))
        holder = holder->parentWidget();
    const Qt::LayoutDirection direction = holder ? holder->layoutDirection() : from->layoutDirection();
    const QWidget *window = from->window();
    const QRect a(from->mapTo(window, QPoint(0, 0)), from->size());
    const QRect b(to->mapTo(window, QPoint(0, 0)), to->size());
    // One row: each one's middle lies within the other's height.
    if (!(a.top() <= b.center().y() && b.center().y() <= a.bottom() && b.top() <= a.center().y()
          && a.center().y() <= b.bottom()))
        return {};
    const int step = b.center().x() - a.center().x();
    if (direction == Qt::RightToLeft ? step < 0 : step > 0)
        return {};
    return QStringLiteral("%1 (x %2) then %3 (x %4)")
        .arg(describe(from)).arg(a.center().x()).arg(describe(to)).arg(b.center().x());
}

// The controls of `form` that Tab must reach: taking the focus by Tab,
// shown and enabled (a compound control counts through its focus proxy).
QList<QWidget *> controlsOf(const QWidget *form)
{
    QList<QWidget *> controls;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled())
            continue;
        controls.append(w);
    }
    return controls;
}

// The controls no stop of the round reached, named.
QString missedBy(const QList<QWidget *> &stops, const QList<QWidget *> &controls)
{
    QStringList missed;
    for (QWidget *control : controls)
        if (!stops.contains(control))
            missed << describe(control);
    return missed.join(QStringLiteral(", "));
}

} // namespace

class tst_ScenarioKeyboardDay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signIn();
    void addACustomer();
    void gaveAndGotEntries();
    void editAnEntry();
    void deleteAnEntry();
    void focusBackAndEscape();
    void tabWalksEachForm_data();
    void tabWalksEachForm();
    void billItemsByKeys();
    void staffBoardByKeys();
    void stockBookByKeys();
    void unlockGivesTheFocusBack();
    void dialogsByKeyboard_data();
    void dialogsByKeyboard();

private:
    QWidget *focus() const { return QApplication::focusWidget(); }
    // One key on the focused widget (the window when none has the focus).
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    // Typing into the focused field; `replace` selects what it holds first.
    void typeText(const QString &text, bool replace = true);
    // One Tab; the control that had the focus is recorded in `unseen` when
    // it could not be seen or showed no sign of the focus.
    void tabOnce(QStringList *unseen);
    // Tab until `target` has the focus, recording in m_unseen.
    bool tabTo(QWidget *target);
    bool tabTo(const QString &ancestorName, const QString &objectName);
    // The row of the focused list whose `role` shows `text` made current
    // with the arrow keys.
    bool arrowTo(QListView *list, const QString &text, int role);
    // Tab to the list, the row by arrows, Enter.
    bool openRow(const QString &listName, const QString &text, int role = Qt::DisplayRole);
    // The language chosen on the language sheet, as a user does.
    bool chooseLanguage(const QString &code);
    // Escape on each dialog and sheet still over the window.
    bool closeLayers();
    // The section, past the loading layer of a book's first download.
    bool openSection(const QString &section);
    // A click on the control `opener` names, or "list:text" on the row of
    // the list showing text.
    bool clickOpener(const QString &opener);
    // The round of Tab presses from the focus back to it: the stops in
    // order, those one could not see recorded in `unseen`.
    QList<QWidget *> tabRound(QStringList *unseen);
    int count(const QString &table) const;
    int storedEntries() const { return count(QStringLiteral("Transactions")); }
    QVariantMap entryRow(const QString &notes) const;
    QString unseen() const { return m_unseen.join(QStringLiteral("; ")); }

    ScenarioApp m_app;
    QStringList m_unseen;
};

void tst_ScenarioKeyboardDay::initTestCase()
{
    QVERIFY(m_app.start());
    QJsonObject account = ScenarioApp::freshAccount();
    QJsonObject party = ServerRecords::party(601, kParty, kTime);
    party.insert("business_id", ScenarioApp::kBusinessId);
    account.insert("clients", QJsonObject{{kShop, QJsonArray{party}}});
    account.insert("items", QJsonObject{{kShop, QJsonArray{ServerRecords::item(901, kItem)}}});
    QVERIFY(m_app.seed(account));
}

void tst_ScenarioKeyboardDay::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget *to = focus() ? focus() : static_cast<QWidget *>(m_app.window());
    QTest::keyClick(to, key, modifiers);
}

void tst_ScenarioKeyboardDay::typeText(const QString &text, bool replace)
{
    if (replace) {
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Backspace);
    }
    QTest::keyClicks(focus(), text);
}

void tst_ScenarioKeyboardDay::tabOnce(QStringList *unseen)
{
    QWidget *was = focus();
    if (!was) {
        press(Qt::Key_Tab);
        return;
    }
    const QString why = whyUnseen(was);
    const QImage focused = why.isEmpty() ? snapshot(was) : QImage();
    press(Qt::Key_Tab);
    if (!why.isEmpty())
        *unseen << describe(was) + QStringLiteral(": ") + why;
    else if (focus() != was && snapshot(was) == focused)
        *unseen << describe(was) + QStringLiteral(": no sign of the focus");
}

bool tst_ScenarioKeyboardDay::tabTo(QWidget *target)
{
    if (!target) {
        qWarning() << "nothing to Tab to";
        return false;
    }
    for (int presses = 0; presses < kMaxTabs; ++presses) {
        if (focus() == target)
            return true;
        tabOnce(&m_unseen);
    }
    qWarning().noquote() << "Tab never reached" << describe(target) << "(" << whyUnseen(target) << ")";
    return false;
}

bool tst_ScenarioKeyboardDay::tabTo(const QString &ancestorName, const QString &objectName)
{
    QWidget *target = ancestorName.isEmpty() ? m_app.waitForWidget(objectName)
                                             : m_app.findIn(ancestorName, objectName);
    if (!target)
        qWarning().noquote() << "no" << objectName << "in" << ancestorName;
    return tabTo(target);
}

bool tst_ScenarioKeyboardDay::arrowTo(QListView *list, const QString &text, int role)
{
    const QAbstractItemModel *model = list->model();
    if (!list->currentIndex().isValid())
        press(Qt::Key_Home);
    for (int step = 0; step <= model->rowCount(); ++step) {
        if (list->currentIndex().data(role).toString() == text)
            return true;
        press(Qt::Key_Down);
    }
    qWarning().noquote() << "no row" << text << "under the arrows";
    return false;
}

bool tst_ScenarioKeyboardDay::openRow(const QString &listName, const QString &text, int role)
{
    auto *list = m_app.find<QListView>(listName);
    if (!list || !m_app.waitFor([&] { return m_app.rows(listName, role).contains(text); }))
        return false;
    if (!tabTo(list) || !arrowTo(list, text, role))
        return false;
    press(Qt::Key_Return);
    return true;
}

bool tst_ScenarioKeyboardDay::chooseLanguage(const QString &code)
{
    if (Session::languageCode == code)
        return true;
    return closeLayers() && m_app.openSection("More") && m_app.click("settingsEntry") && m_app.click("languageRow")
           && m_app.click("languageRow_" + code)
           && m_app.waitFor([&] { return Session::languageCode == code; });
}

bool tst_ScenarioKeyboardDay::openSection(const QString &section)
{
    if (!m_app.openSection(section))
        return false;
    for (int waits = 0; waits < 20; ++waits) {
        QWidget *loading = m_app.find("loadingOverlay");
        if (!loading || !loading->isVisible())
            return true;
        if (!m_app.advance(500))
            return false;
    }
    return true;
}

bool tst_ScenarioKeyboardDay::clickOpener(const QString &opener)
{
    const qsizetype colon = opener.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return m_app.click(opener);
    const QString list = opener.left(colon) == "item" ? QStringLiteral("itemRows") : opener.left(colon);
    const int role = list == "itemRows" ? int(ItemRowModel::NameRole) : int(Qt::DisplayRole);
    const QString text = opener.mid(colon + 1);
    return m_app.waitFor([&] { return m_app.rows(list, role).contains(text); })
           && m_app.clickRow(list, int(m_app.rows(list, role).indexOf(text)));
}

QList<QWidget *> tst_ScenarioKeyboardDay::tabRound(QStringList *unseen)
{
    QList<QWidget *> stops;
    QWidget *first = focus();
    QWidget *now = first;
    for (int presses = 0; presses < kMaxTabs && now; ++presses) {
        stops.append(now);
        tabOnce(unseen);
        now = focus();
        if (now == first)
            return stops;
    }
    stops.append(now); // where the round was lost
    return stops;
}

bool tst_ScenarioKeyboardDay::closeLayers()
{
    for (int round = 0; round < 5; ++round) {
        OverlayDialog *open = nullptr;
        for (OverlayDialog *dialog : m_app.window()->findChildren<OverlayDialog *>())
            if (dialog->isVisible())
                open = dialog;
        if (!open)
            return true;
        QTest::keyClick(open, Qt::Key_Escape);
        if (!m_app.settle())
            return false;
    }
    qWarning() << "a dialog stayed open after Escape";
    return false;
}

int tst_ScenarioKeyboardDay::count(const QString &table) const
{
    return m_app.sqlValue(QStringLiteral("SELECT count(*) FROM %1 WHERE ifnull(isDeleted, 0) = 0").arg(table)).toInt();
}

QVariantMap tst_ScenarioKeyboardDay::entryRow(const QString &notes) const
{
    return m_app.sql("SELECT * FROM Transactions WHERE notes = ? AND ifnull(isDeleted, 0) = 0", {notes}).value(0);
}

// The last mouse click of the session: Sign in.
void tst_ScenarioKeyboardDay::signIn()
{
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    QCOMPARE(m_app.topScreen(), QStringLiteral("HomeScreen"));
    QVERIFY(m_app.waitFor([&] { return m_app.rows("partyList").contains(kParty); }));
}

void tst_ScenarioKeyboardDay::addACustomer()
{
    QVERIFY2(tabTo("partyListPane", "addCustomer"), qPrintable(unseen()));
    press(Qt::Key_Return);
    QVERIFY2(m_app.waitForWidget("AddPartyPane"), "Enter on Add Customer opened no pane");
    QVERIFY2(tabTo("AddPartyPane", "kindCustomer"), "Tab never reached the customer kind");
    press(Qt::Key_Space);
    QVERIFY2(tabTo("AddPartyPane", "addPartyName"), "Tab never reached the name");
    typeText(kCustomer);
    // Enter in the name field continues.
    press(Qt::Key_Return);
    QVERIFY2(m_app.waitFor([&] { return !m_app.sqlValue("SELECT id FROM Clients WHERE name = ?", {kCustomer}).isNull(); }),
             "Enter in the name field stored no party");
    QCOMPARE(m_app.sqlValue("SELECT type FROM Clients WHERE name = ?", {kCustomer}).toInt(), 0);
    QVERIFY(m_app.waitFor([&] { return m_app.rows("partyList").contains(kCustomer); }));
    // The closed pane leaves the focus in the book, where the next Enter
    // stays, not on the sidebar.
    const auto inBook = [&] {
        QWidget *book = m_app.find("customerHome");
        return book && book->isAncestorOf(focus());
    };
    QVERIFY2(m_app.waitFor(inBook), qPrintable("the added party left the focus on " + describe(focus())));
    QVERIFY2(m_unseen.isEmpty(), qPrintable(unseen()));
}

void tst_ScenarioKeyboardDay::gaveAndGotEntries()
{
    QVERIFY2(openRow("partyList", kCustomer), "Enter on the party's row");
    QVERIFY2(m_app.waitFor([&] { return m_app.text("ledgerTitle") == kCustomer; }), "the party's ledger did not open");
    const struct
    {
        const char *button;
        QString amount;
        QString shown;
        QString notes;
    } entries[] = {{"Redbutton", "200+300", "500", "rice"}, {"buttonGreen", "200", "200", "paid cash"}};
    for (const auto &entry : entries) {
        const int before = storedEntries();
        QVERIFY2(tabTo("ledgerPane", entry.button), qPrintable(QStringLiteral("Tab to ") + entry.button));
        press(Qt::Key_Return);
        QVERIFY2(m_app.waitForWidget("entryFormPane"), "Enter on the ledger's button opened no form");
        QVERIFY2(tabTo("entryFormPane", "amountField"), "Tab never reached the amount");
        typeText(entry.amount);
        // Enter in the amount evaluates it and saves nothing.
        press(Qt::Key_Return);
        QCOMPARE(m_app.text("amountField"), entry.shown);
        QCOMPARE(storedEntries(), before);
        QVERIFY2(tabTo("entryFormPane", "notesField"), "Tab never reached the details");
        typeText(entry.notes);
        QVERIFY2(tabTo("entryFormPane", "entrySave"), "Tab from the details never reached Save");
        press(Qt::Key_Return);
        QVERIFY2(m_app.waitFor([&] { return storedEntries() == before + 1; }), "Enter on Save stored nothing");
        QVERIFY(m_app.advance(1100));
        // Escape closes the form, the side pane on top.
        press(Qt::Key_Escape);
        QVERIFY2(m_app.waitFor([&] {
            QWidget *form = m_app.find("entryFormPane");
            return !form || !form->isVisible();
        }), "Escape left the entry form open");
        // Back on the button that opened it, not on the sidebar's Home.
        QVERIFY2(focus() == m_app.findIn("ledgerPane", entry.button),
                 qPrintable("the closed form left the focus on " + describe(focus())));
    }
    QCOMPARE(entryRow("rice").value("amount").toString(), QStringLiteral("500"));
    QVERIFY(m_app.waitFor([&] { return m_app.rowCount("ledgerList") == 2; }));
    QVERIFY2(m_unseen.isEmpty(), qPrintable(unseen()));
}

void tst_ScenarioKeyboardDay::editAnEntry()
{
    QVERIFY2(openRow("ledgerList", "rice", LedgerListModel::NotesRole), "Enter on the entry's row");
    QVERIFY2(m_app.waitForWidget("transDetails"), "Enter on the row opened no details");
    QVERIFY2(tabTo("transDetails", "transDetailsEdit"), "Tab never reached Edit");
    press(Qt::Key_Return);
    QVERIFY(m_app.waitForWidget("entryFormPane"));
    QVERIFY(m_app.waitFor([&] { return !m_app.text("amountField").isEmpty(); }));
    QVERIFY2(tabTo("entryFormPane", "amountField"), "Tab never reached the amount");
    typeText("550");
    QVERIFY2(tabTo("entryFormPane", "entrySave"), "Tab never reached Save");
    press(Qt::Key_Return);
    QVERIFY2(m_app.waitFor([&] { return entryRow("rice").value("amount").toString() == "550"; }),
             "Enter on Save stored no edit");
    QVERIFY(m_app.advance(1100));
    QVERIFY2(m_unseen.isEmpty(), qPrintable(unseen()));
}

void tst_ScenarioKeyboardDay::deleteAnEntry()
{
    QVERIFY2(openRow("ledgerList", "paid cash", LedgerListModel::NotesRole), "Enter on the entry's row");
    QVERIFY2(m_app.waitForWidget("transDetails"), "Enter on the row opened no details");
    QVERIFY2(tabTo("transDetails", "transDetailsDelete"), "Tab never reached Delete");
    press(Qt::Key_Return);
    QVERIFY2(m_app.waitForWidget("deleteEntryDialog"), "Enter on Delete asked nothing");
    QVERIFY2(tabTo("deleteEntryDialog", "deleteEntryOk"), "Tab never reached OK");
    press(Qt::Key_Return);
    QVERIFY2(m_app.waitFor([&] { return entryRow("paid cash").isEmpty(); }), "the entry is still stored");
    QVERIFY(m_app.waitFor([&] { return m_app.rowCount("ledgerList") == 1; }));
    QVERIFY2(m_unseen.isEmpty(), qPrintable(unseen()));
}

// A form left by Tab and come back to by Shift+Tab still closes back to the
// button that opened it; Escape closes the preview the party list's PDF
// opened, with the focus still on PDF, and the focus stays in the book.
void tst_ScenarioKeyboardDay::focusBackAndEscape()
{
    QVERIFY2(m_app.waitFor([&] { return m_app.text("ledgerTitle") == kCustomer; }), "the party's ledger is not open");
    QWidget *gave = m_app.findIn("ledgerPane", "Redbutton");
    QVERIFY2(tabTo(gave), qPrintable(unseen()));
    press(Qt::Key_Return);
    QWidget *form = m_app.waitForWidget("entryFormPane");
    QVERIFY2(form, "Enter on You Gave opened no form");
    QVERIFY2(tabTo("entryFormPane", "entrySave"), "Tab never reached Save");
    for (int presses = 0; presses < kMaxTabs && form->isAncestorOf(focus()); ++presses)
        press(Qt::Key_Tab);
    QVERIFY2(!form->isAncestorOf(focus()), "Tab never left the form");
    press(Qt::Key_Backtab);
    QVERIFY2(form->isAncestorOf(focus()), qPrintable("Shift+Tab went to " + describe(focus())));
    press(Qt::Key_Escape);
    QVERIFY2(m_app.waitFor([&] { return !form->isVisible(); }), "Escape left the entry form open");
    QVERIFY2(focus() == gave, qPrintable("the closed form left the focus on " + describe(focus())));

    QWidget *pdf = m_app.findIn("partyListPane", "partiesPdf");
    QVERIFY2(tabTo(pdf), qPrintable(unseen()));
    press(Qt::Key_Return);
    QWidget *preview = m_app.waitForWidget("partiesPdfPane");
    QVERIFY2(preview, "Enter on PDF opened no preview");
    QVERIFY(m_app.waitFor([&] { return preview->isVisible(); }));
    QVERIFY2(tabTo(pdf), qPrintable(unseen()));
    press(Qt::Key_Escape);
    QVERIFY2(m_app.waitFor([&] { return !preview->isVisible(); }), "Escape on PDF left its preview open");
    QVERIFY2(focus() == pdf, qPrintable("the closed preview left the focus on " + describe(focus())));

    // The business list opened from the title, then the focus taken back
    // to the ledger beside it: Escape closes the list, the pane on top.
    QVERIFY2(tabTo("partyListPane", "businessName"), qPrintable(unseen()));
    press(Qt::Key_Return);
    QWidget *businesses = m_app.waitForWidget("BusinessHome");
    QVERIFY2(businesses && m_app.waitFor([&] { return businesses->isVisible(); }),
             "Enter on the business's name opened no business list");
    QVERIFY2(tabTo(gave), qPrintable(unseen()));
    press(Qt::Key_Escape);
    QVERIFY2(m_app.waitFor([&] { return !businesses->isVisible(); }),
             "Escape in the ledger left the business list open");
    QVERIFY2(m_unseen.isEmpty(), qPrintable(unseen()));
}

// Each form, in English and in Urdu: opened (here with the mouse), its Tab
// round on controls one can see that comes back where it began, passes every
// control of the form and goes across a row in the reading order; then, in
// English, its fields filled and Enter on `enterOn` storing one more row of
// `table`; a form still open after it closes with Escape.
void tst_ScenarioKeyboardDay::tabWalksEachForm_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("section");
    // Clicked in order; "list:text" is the row of a list showing text.
    QTest::addColumn<QStringList>("openers");
    QTest::addColumn<QString>("form");
    // "name=text" typed, "!name" clicked, "@name" a picker opened from the
    // keyboard (Tab to it, Enter) and its first choice taken with Enter.
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("enterOn");
    QTest::addColumn<QString>("table");

    const struct
    {
        const char *name;
        QString section;
        QStringList openers;
        QString form;
        QStringList fields;
        QString enterOn;
        QString table;
    } forms[] = {
        {"ledger entry", "Tolvarane", {"partyList:" + kParty, "Redbutton"}, "entryFormPane", {"amountField=120"},
         "entrySave", "Transactions"},
        {"add party", "Tolvarane", {"addCustomer"}, "AddPartyPane", {"addPartyName=Nadia"}, "addPartyName", "Clients"},
        {"cash entry", "Cash Book", {"dayCashIn"}, "cashInOut", {"amountField=40"}, "cashSave", "CashRegister"},
        {"bill", "Bill Book", {"billCreate"}, "billEditor", {"amountField=75", "!invoiceCash"}, "invoiceSave",
         "Invoice"},
        {"stock in", "Stock Book", {"item:" + kItem, "ledgerIn"}, "stockInOut", {"stockFormQty=5", "stockFormRate=20"},
         "stockFormQty", "ItemsDetail"},
        {"add item", "Stock Book", {"addItemButton"}, "addItemDialog",
         {"addItemName=Tea", "@addItemUnit", "addItemSaleRate=50", "addItemPurchaseRate=40"}, "addItemPurchaseRate",
         "Items"},
        {"add staff", "Staff Book", {"staffAddButton"}, "createStaff",
         {"createStaffName=Asif", "createStaffNumber=03001112233", "createStaffCnic=35202123456",
          "!createStaffMonthly", "createStaffHours=8", "!createStaffDate", "!pickerOk", "createStaffSalary=15000"},
         "createStaffSalary", "Staff"},
    };
    for (const char *language : {"en", "ur"})
        for (const auto &form : forms)
            QTest::addRow("%s, %s", language, form.name) << QString::fromLatin1(language) << form.section
                                                         << form.openers << form.form << form.fields
                                                         << form.enterOn << form.table;
}

void tst_ScenarioKeyboardDay::tabWalksEachForm()
{
    QFETCH(QString, language);
    QFETCH(QString, section);
    QFETCH(QStringList, openers);
    QFETCH(QString, form);
    QFETCH(QStringList, fields);
    QFETCH(QString, enterOn);
    QFETCH(QString, table);

    QVERIFY2(chooseLanguage(language), qPrintable("choosing " + language + ": " + m_app.lastError()));
    QVERIFY2(openSection(section), qPrintable(m_app.lastError()));
    for (const QString &opener : openers)
        QVERIFY2(clickOpener(opener), qPrintable(opener + ": " + m_app.lastError()));
    QWidget *pane = m_app.waitForWidget(form);
    QVERIFY2(pane, qPrintable(form + " did not open"));

    // The round from the form's first control.
    const QList<QWidget *> controls = controlsOf(pane);
    QVERIFY2(!controls.isEmpty(), "the form has no control Tab reaches");
    QWidget *first = nullptr;
    for (QWidget *w = pane->nextInFocusChain(); w && w != pane && !first; w = w->nextInFocusChain())
        if (controls.contains(w))
            first = w;
    QVERIFY(first);
    first->setFocus(Qt::TabFocusReason);
    QStringList unseenOnRound;
    const QList<QWidget *> stops = tabRound(&unseenOnRound);
    QVERIFY2(focus() == first, qPrintable(QStringLiteral("the Tab round ended on ") + describe(stops.last())));
    QVERIFY2(unseenOnRound.isEmpty(), qPrintable(unseenOnRound.join(QStringLiteral("; "))));
    QVERIFY2(missedBy(stops, controls).isEmpty(), qPrintable(QStringLiteral("Tab never reached ") + missedBy(stops, controls)));
    QStringList backwards;
    for (qsizetype i = 1; i < stops.size(); ++i)
        if (const QString against = againstReading(stops.at(i - 1), stops.at(i));
            !against.isEmpty())
            backwards << against;
    QVERIFY2(backwards.isEmpty(), qPrintable(QStringLiteral("Tab against the reading order: ")
                                             + backwards.join(QStringLiteral("; "))));

    // Enter saves; once, in English: a second party or item of the same
    // name would be a case of its own.
    if (language != QLatin1String("en")) {
        QVERIFY2(closeLayers(), qPrintable(form + " stayed open after Escape"));
        return;
    }
    for (const QString &field : fields) {
        if (field.startsWith(QLatin1Char('!'))) {
            QVERIFY2(m_app.click(field.mid(1)), qPrintable(m_app.lastError()));
            continue;
        }
        if (field.startsWith(QLatin1Char('@'))) {
            const QString name = field.mid(1);
            QVERIFY2(tabTo(form, name), qPrintable("Tab never reached " + name));
            press(Qt::Key_Return);
            const auto pickerOpen = [&] {
                for (QWidget *w = focus(); w; w = w->parentWidget())
                    if (qobject_cast<OverlayDialog *>(w) && w != pane && !w->isAncestorOf(pane))
                        return true;
                return false;
            };
            QVERIFY2(m_app.waitFor(pickerOpen), qPrintable("Enter on " + name + " opened no picker"));
            press(Qt::Key_Return);
            QVERIFY2(m_app.waitFor([&] { return !pickerOpen(); }),
                     qPrintable("Enter in the picker of " + name + " left it open"));
            continue;
        }
        const QStringList parts = field.split(QLatin1Char('='));
        QVERIFY2(m_app.type(parts.at(0), parts.at(1)), qPrintable(m_app.lastError()));
    }
    const int before = count(table);
    m_unseen.clear();
    QVERIFY2(tabTo(form, enterOn), qPrintable("Tab never reached " + enterOn));
    press(Qt::Key_Return);
    QVERIFY2(m_app.waitFor([&] { return count(table) == before + 1; }),
             qPrintable(QStringLiteral("Enter on %1 stored no row in %2 (the window says \"%3\")")
                            .arg(enterOn, table, m_app.text("loadingText"))));
    QVERIFY(m_app.advance(1100));
    QWidget *still = m_app.find(form);
    if (still && still->isVisible() && still->isAncestorOf(focus())) {
        press(Qt::Key_Escape);
        QVERIFY2(m_app.waitFor([&] {
            QWidget *open = m_app.find(form);
            return !open || !open->isVisible();
        }), qPrintable("Escape left " + form + " open"));
    }
}

// The bill's item picker without the mouse: its rows are reached by Tab and
// the arrows, Space ticks the focused row and goes to its quantity, Enter
// goes on to the rate and back to the rows, and Save puts the line on the bill.
void tst_ScenarioKeyboardDay::billItemsByKeys()
{
    QVERIFY2(chooseLanguage("en") && closeLayers(), qPrintable(m_app.lastError()));
    QVERIFY2(openSection("Bill Book"), qPrintable(m_app.lastError()));
    QVERIFY2(tabTo("", "billCreate"), qPrintable(unseen()));
    press(Qt::Key_Return);
    QWidget *editor = m_app.waitForWidget("billEditor");
    QVERIFY2(editor, "Enter on Create New Bill opened no editor");
    QVERIFY2(tabTo("billEditor", "invoiceAddItem"), "Tab never reached Add Item");
    press(Qt::Key_Return);
    QWidget *picker = m_app.waitForWidget("selectItems");
    QVERIFY2(picker, "Enter on Add Item opened no picker");
    auto *rows = m_app.find<QListView>("selectItemsList");
    QVERIFY(rows);
    QVERIFY2(m_app.waitFor([&] { return rows->model()->rowCount() > 1; }), "the picker listed no item");
    // Tab reads it top down: close, Add Item, the search, the rows.
    QVERIFY2(tabTo("selectItems", "selectItemsClose"), qPrintable(unseen()));
    QStringList order;
    for (int presses = 0; presses < 3; ++presses) {
        press(Qt::Key_Tab);
        order << focus()->objectName();
    }
    QCOMPARE(order, (QStringList{"selectItemsAddItem", "selectItemsSearch", "selectItemsList"}));
    QVERIFY2(tabTo(rows), qPrintable(unseen()));
    // The focus is on an item's row, which shows it, never on the header.
    QVERIFY2(rows->currentIndex().row() >= 1, "the rows took the focus on their header");
    QCOMPARE(rows->currentIndex().data().toString(), kItem);
    QStringList unseenHere;
    tabOnce(&unseenHere);
    QVERIFY2(unseenHere.isEmpty(), qPrintable(unseenHere.join(u';')));
    QVERIFY(tabTo(rows));

    press(Qt::Key_Space);
    QVERIFY2(picker->isVisible(), "Space on a row closed the picker");
    QVERIFY2(rows->currentIndex().data(SelectItemsModel::TickRole).toBool(), "Space did not tick the row");
    QCOMPARE(focus()->objectName(), QStringLiteral("selectItemsQty"));
    typeText("3");
    press(Qt::Key_Return);
    QCOMPARE(focus()->objectName(), QStringLiteral("selectItemsRate"));
    typeText("20");
    press(Qt::Key_Return);
    QVERIFY2(focus() == rows, qPrintable("Enter in the rate left the focus on " + describe(focus())));
    QVERIFY(rows->currentIndex().data(SelectItemsModel::TickRole).toBool());
    QVERIFY2(tabTo("selectItems", "selectItemsSave"), "Tab never reached Save");
    press(Qt::Key_Return);
    QVERIFY2(m_app.waitFor([&] { return !picker->isVisible(); }), "Enter on Save left the picker open");
    QVERIFY2(m_app.waitFor([&] { return m_app.labels("itemLines").contains(kItem); }),
             qPrintable("the bill has no line of " + kItem + ": " + m_app.labels("itemLines").join(u',')));

    QVERIFY2(m_unseen.isEmpty(), qPrintable(unseen()));
}

// The staff board's row: one stop whose keys reach its boxes. P marks the
// day present, Enter opens the month, Escape closes it back to the row; the
// menu key opens the row's menu, whose Give Salary opens on its amount.
void tst_ScenarioKeyboardDay::staffBoardByKeys()
{
    const QString member = QStringLiteral("Asif"); // added by the add-staff form
    QVERIFY2(chooseLanguage("en") && closeLayers(), qPrintable(m_app.lastError()));
    QVERIFY2(openSection("Staff Book"), qPrintable(m_app.lastError()));
    auto *list = m_app.find<QListView>("staffList");
    QVERIFY(list);
    QVERIFY2(m_app.waitFor([&] { return m_app.rows("staffList").contains(member); }), "the member is not listed");
    QVERIFY2(tabTo(list) && arrowTo(list, member, Qt::DisplayRole), qPrintable(unseen()));
    const auto present = [&] {
        return m_app.sqlValue("SELECT count(*) FROM Attendance a JOIN Staff s ON s.id = a.staffId "
                              "WHERE s.name = ? AND a.isPresent = 1 AND a.isDeleted = 0", {member}).toInt();
    };
    const int presentBefore = present();
    press(Qt::Key_P);
    QVERIFY2(m_app.waitFor([&] { return present() == presentBefore + 1; }), "P on the row marked no present day");

    press(Qt::Key_Return);
    QVERIFY2(m_app.waitForWidget("staffLedger"), "Enter on the row opened no month");
    press(Qt::Key_Escape);
    QVERIFY2(m_app.waitFor([&] {
        QWidget *month = m_app.find("staffLedger");
        return !month || !month->isVisible();
    }), "Escape left the month open");
    QVERIFY2(m_app.waitFor([&] { return focus() == list; }),
             qPrintable("the closed month left the focus on " + describe(focus())));

    QVERIFY(arrowTo(list, member, Qt::DisplayRole));
    press(Qt::Key_Menu);
    QMenu *menu = nullptr;
    QVERIFY2(m_app.waitFor([&menu] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("staffRowMenu") && top->isVisible())
                menu = qobject_cast<QMenu *>(top);
        return menu != nullptr;
    }), "the menu key opened no row menu");
    QAction *salary = menu->findChild<QAction *>("give_salary");
    QVERIFY(salary);
    while (menu->activeAction() != salary)
        QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QPointer<QWidget> amount = m_app.waitForWidget("giveSalaryAmount");
    QVERIFY2(amount, "Give Salary opened no pane");
    QVERIFY2(m_app.waitFor([&] { return focus() == amount; }),
             qPrintable("the salary form opened with the focus on " + describe(focus())));
    QTest::keyClicks(focus(), "1500");
    QVERIFY(m_app.text("giveSalaryAmount").contains("1500"));
    typeText({});
    press(Qt::Key_Escape);
    QVERIFY2(m_app.waitFor([&] { return !amount || !amount->isVisible(); }), "Escape left the salary form open");
    QVERIFY2(m_unseen.isEmpty(), qPrintable(unseen()));
}

// The stock book's tabs take the focus and the arrows; the stock-in form
// opens on its quantity; in Urdu, Tab goes from the tabs to the list beside
// them before the item's ledger further from the sidebar.
void tst_ScenarioKeyboardDay::stockBookByKeys()
{
    QVERIFY2(chooseLanguage("en") && closeLayers(), qPrintable(m_app.lastError()));
    QVERIFY2(openSection("Stock Book"), qPrintable(m_app.lastError()));
    auto *tabs = m_app.find<QTabBar>("stockTabBar");
    QVERIFY(tabs);
    QVERIFY2(tabTo(tabs), qPrintable(unseen()));
    press(Qt::Key_Right);
    QCOMPARE(tabs->currentIndex(), 1);
    press(Qt::Key_Left);
    QCOMPARE(tabs->currentIndex(), 0);

    QVERIFY2(openRow("itemRows", kItem, ItemRowModel::NameRole), "Enter on the item's row");
    QVERIFY2(tabTo("", "ledgerIn"), "Tab never reached Stock IN");
    press(Qt::Key_Return);
    // The form is deleted once it closes.
    QPointer<QWidget> qty = m_app.waitForWidget("stockFormQty");
    QVERIFY2(qty, "Enter on Stock IN opened no form");
    QVERIFY2(m_app.waitFor([&] { return focus() == qty; }),
             qPrintable("the stock-in form opened with the focus on " + describe(focus())));
    QTest::keyClicks(focus(), "2");
    QCOMPARE(m_app.text("stockFormQty"), QStringLiteral("2"));
    press(Qt::Key_Backspace);
    press(Qt::Key_Escape);
    QVERIFY2(m_app.waitFor([&] { return !qty || !qty->isVisible(); }), "Escape left the stock-in form open");

    QVERIFY2(chooseLanguage("ur") && closeLayers(), qPrintable(m_app.lastError()));
    QVERIFY2(openSection("Stock Book"), qPrintable(m_app.lastError()));
    QVERIFY2(openRow("itemRows", kItem, ItemRowModel::NameRole), "Enter on the item's row, in Urdu");
    QVERIFY(m_app.waitForWidget("ledgerIn"));
    tabs = m_app.find<QTabBar>("stockTabBar");
    QVERIFY(tabs && tabTo(tabs));
    QWidget *wide = m_app.find("stockWideSlot");
    QWidget *tabColumn = m_app.find("stockTabs");
    QVERIFY(wide && tabColumn);
    for (int presses = 0; presses < kMaxTabs && !focus()->objectName().startsWith("itemRows"); ++presses) {
        press(Qt::Key_Tab);
        QVERIFY2(!wide->isAncestorOf(focus()),
                 qPrintable("Tab went to the item's ledger (" + describe(focus()) + ") before the list"));
        if (!tabColumn->isAncestorOf(focus()))
            break;
    }
    QCOMPARE(focus()->objectName(), QStringLiteral("itemRows"));
    // In the item's ledger its rows come before the Stock IN and OUT under them.
    auto *ledger = m_app.find<QWidget>("stockLedger");
    QVERIFY(ledger && m_app.waitFor([&] { return m_app.rowCount("ledgerRows") > 0; }));
    QVERIFY2(tabTo("stockLedger", "ledgerSearch"), qPrintable(unseen()));
    QStringList stops;
    for (int presses = 0; presses < kMaxTabs && ledger->isAncestorOf(focus()); ++presses) {
        stops << focus()->objectName();
        press(Qt::Key_Tab);
    }
    QVERIFY2(stops.contains("ledgerRows") && stops.indexOf("ledgerRows") < stops.indexOf("ledgerIn"),
             qPrintable("Tab in the item's ledger: " + stops.join(u',')));
    QVERIFY2(chooseLanguage("en") && closeLayers(), qPrintable(m_app.lastError()));
}

// Each dialog and sheet a user meets, opened with the mouse: its Tab round
// keeps to its own controls, reaches each of them and shows where the focus
// is; Escape closes it and nothing beneath; its opener, reached by Tab, opens
// it with Enter and with Space; then Enter presses its main action, from the
// field `enterIn` when it names one. The logout
// question comes last: its Enter ends the session.
// The PIN lock over the customer section: the sidebar's entry pressed with
// Enter brings it up on its boxes, the PIN typed takes it away, and the keys
// are back on the entry that held them, so Tab goes on from there.
void tst_ScenarioKeyboardDay::unlockGivesTheFocusBack()
{
    const QString pin = QStringLiteral("1357");
    QVERIFY2(chooseLanguage("en") && closeLayers(), qPrintable(m_app.lastError()));
    QVERIFY2(openSection("More"), qPrintable(m_app.lastError()));
    AppSharedPref::savebollInfo(QStringLiteral("enabled"), true);
    AppSharedPref::saveInfo(QStringLiteral("pin"), PinHash::hash(pin));
    SidebarItem *entry = nullptr;
    for (SidebarItem *item : m_app.home()->sidebar()->items())
        if (item->property("sectionKey").toString() == QLatin1String("Tolvarane"))
            entry = item;
    QVERIFY2(tabTo(entry), qPrintable(unseen()));
    press(Qt::Key_Return);
    QVERIFY2(m_app.waitFor([&] { return qobject_cast<PinBoxes *>(focus()) != nullptr; }),
             qPrintable("the lock came up with the focus on " + describe(focus())));
    QTest::keyClicks(focus(), pin);
    QVERIFY2(m_app.waitFor([&] { return m_app.topScreen() == QLatin1String("HomeScreen"); }), "the PIN left the lock up");
    AppSharedPref::savebollInfo(QStringLiteral("enabled"), false);
    QVERIFY2(m_app.waitFor([&] { return focus() == entry; }),
             qPrintable("after the lock the focus is on " + describe(focus())));
    QVERIFY2(m_unseen.isEmpty(), qPrintable(unseen()));
}

void tst_ScenarioKeyboardDay::dialogsByKeyboard_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("openers");
    QTest::addColumn<QString>("dialog");
    // What Escape must leave open; empty where the dialog is over a section.
    QTest::addColumn<QString>("beneath");
    QTest::addColumn<QString>("enterIn");
    // The button Enter presses; empty for a picker, whose Enter picks the
    // focused row.
    QTest::addColumn<QString>("pressed");

    QTest::newRow("bank picker") << "Tolvarane" << QStringList{"partyList:" + kParty, "Redbutton", "counter1"}
                                 << "bankPicker" << "entryFormPane" << "" << "";
    QTest::newRow("bill party picker") << "Bill Book" << QStringList{"billCreate", "invoiceCredit"}
                                       << "billPartyDialog" << "billEditor" << "" << "";
    QTest::newRow("add item") << "Stock Book" << QStringList{"addItemButton"} << "addItemDialog" << ""
                              << "addItemName" << "addItemSave";
    QTest::newRow("unit grid") << "Stock Book" << QStringList{"addItemButton", "addItemUnit"} << "unitGridDialog"
                               << "addItemDialog" << "" << "";
    QTest::newRow("language sheet") << "More" << QStringList{"settingsEntry", "languageRow"}
                                    << "languageBottomSheet" << "settingsPane" << "" << "";
    QTest::newRow("currency list") << "More" << QStringList{"settingsEntry", "currencyRow"} << "currencyDialog"
                                   << "settingsPane" << "" << "";
    // Enter with the name not typed: Delete refuses and deletes nothing.
    QTest::newRow("delete business") << "More" << QStringList{"settingsEntry", "deleteBusinessRow"}
                                     << "deleteBusinessDialog" << "settingsPane" << "deleteBusinessName"
                                     << "deleteBusinessOk";
    // Enter on the focused day takes it, as OK does.
    QTest::newRow("date picker") << "Bill Book" << QStringList{"billCreate", "invoiceDate"} << "datePicker"
                                 << "billEditor" << "" << "dialogOk";
    QTest::newRow("item picker") << "Bill Book" << QStringList{"billCreate", "invoiceAddItem"} << "selectItems"
                                 << "billEditor" << "" << "";
    QTest::newRow("logout question") << "More" << QStringList{"logoutEntry"} << "logoutDialog" << "moreEntries"
                                     << "" << "logoutConfirm";
}

void tst_ScenarioKeyboardDay::dialogsByKeyboard()
{
    QFETCH(QString, section);
    QFETCH(QStringList, openers);
    QFETCH(QString, dialog);
    QFETCH(QString, beneath);
    QFETCH(QString, enterIn);
    QFETCH(QString, pressed);

    QVERIFY2(chooseLanguage("en") && closeLayers(), qPrintable(m_app.lastError()));
    // The logout asks nothing while a row of the day waits for its upload.
    if (dialog == QLatin1String("logoutDialog")) {
        for (int waits = 0; waits < 60 && SQLHelper::getCountOfNotSynced() != 0; ++waits)
            QVERIFY(m_app.advance(1000));
        QVERIFY2(SQLHelper::getCountOfNotSynced() == 0,
                 "the day's rows, the item the stock-in form changed among them, were not all uploaded");
    }
    const QString away = section == QLatin1String("More") ? QStringLiteral("Tolvarane") : QStringLiteral("More");
    QVERIFY2(openSection(away) && openSection(section), qPrintable(m_app.lastError()));
    const auto shown = [&] {
        QWidget *layer = m_app.find(dialog);
        return layer && layer->isVisible() ? layer : nullptr;
    };
    for (const QString &opener : openers)
        QVERIFY2(clickOpener(opener), qPrintable(opener + ": " + m_app.lastError()));
    QVERIFY2(m_app.waitFor([&] { return shown() != nullptr; }), qPrintable(dialog + " did not open"));
    QWidget *layer = shown();
    QVERIFY2(layer->isAncestorOf(focus()), qPrintable(dialog + " opened with the focus on " + describe(focus())));

    QStringList unseenOnRound;
    const QList<QWidget *> stops = tabRound(&unseenOnRound);
    QVERIFY2(focus() == stops.first(), qPrintable(QStringLiteral("the Tab round ended on ") + describe(stops.last())));
    QStringList outside;
    for (QWidget *stop : stops)
        if (!layer->isAncestorOf(stop))
            outside << describe(stop);
    QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("Tab left the dialog for ") + outside.join(u',')));
    QVERIFY2(unseenOnRound.isEmpty(), qPrintable(unseenOnRound.join(QStringLiteral("; "))));
    const QList<QWidget *> controls = controlsOf(layer);
    QVERIFY2(missedBy(stops, controls).isEmpty(), qPrintable(QStringLiteral("Tab never reached ") + missedBy(stops, controls)));

    press(Qt::Key_Escape);
    QVERIFY2(m_app.waitFor([&] { return shown() == nullptr; }), qPrintable("Escape left " + dialog + " open"));
    if (!beneath.isEmpty()) {
        QWidget *under = m_app.find(beneath);
        QVERIFY2(under && under->isVisible(), qPrintable("Escape on " + dialog + " closed " + beneath + " too"));
    }

    // Opened again from the keyboard: Tab to its opener, then Enter, and
    // Space a second time.
    const auto openByKey = [&](Qt::Key key) {
        QWidget *opener = m_app.find(openers.last());
        if (!opener || !tabTo(opener)) {
            qWarning().noquote() << "Tab never reached" << openers.last();
            return false;
        }
        press(key);
        return m_app.waitFor([&] { return shown() != nullptr; });
    };
    QVERIFY2(openByKey(Qt::Key_Return), qPrintable("Enter on " + openers.last() + " did not open " + dialog));
    press(Qt::Key_Escape);
    QVERIFY2(m_app.waitFor([&] { return shown() == nullptr; }), qPrintable("Escape left " + dialog + " open"));
    QVERIFY2(openByKey(Qt::Key_Space), qPrintable("Space on " + openers.last() + " did not open " + dialog));
    if (pressed.isEmpty()) {
        QVERIFY2(closeLayers() && m_app.waitFor([&] { return shown() == nullptr; }),
                 qPrintable(dialog + " stayed open after Escape"));
        return;
    }
    auto *button = m_app.find<QAbstractButton>(pressed);
    QVERIFY2(button, qPrintable("no " + pressed));
    QSignalSpy presses(button, &QAbstractButton::clicked);
    if (!enterIn.isEmpty())
        QVERIFY2(tabTo(dialog, enterIn), qPrintable("Tab never reached " + enterIn));
    const QString from = describe(focus());
    press(Qt::Key_Return);
    QVERIFY2(presses.count() == 1, qPrintable(QStringLiteral("Enter on %1 did not press %2").arg(from, pressed)));
    if (dialog == QLatin1String("logoutDialog")) {
        QVERIFY2(m_app.waitFor([&] { return m_app.topScreen() == QLatin1String("SplashScreen"); }),
                 "Enter on Log out did not log out");
        return;
    }
    QVERIFY2(closeLayers(), "the dialog stayed open after Escape");
}

QTEST_MAIN(tst_ScenarioKeyboardDay)
#include "tst_scenario_keyboardday.moc"

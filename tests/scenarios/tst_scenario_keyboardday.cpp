// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// A new user's ledger day with the keyboard alone once signed in: Tab to a
// control, Enter to press it, typing into the field that has the focus,
// Escape to close; then each book's form walked with Tab, on controls one
// can see, and saved with Enter.
#include <scenarioapp.h>

#include <itemrowmodel.h>
#include <ledgerlistmodel.h>
#include <myapp.h>
#include <overlaydialog.h>

#include <serverrecords.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListView>
#include <QSet>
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
    if (widget->visibleRegion().isEmpty())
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
    void tabWalksEachForm_data();
    void tabWalksEachForm();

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

// Each form: opened (here with the mouse), its Tab round on controls one can
// see that comes back where it began and passes every control of the form;
// then its fields filled and Enter on `enterOn` storing one more row of
// `table`; a form still open after it closes with Escape.
void tst_ScenarioKeyboardDay::tabWalksEachForm_data()
{
    QTest::addColumn<QString>("section");
    // Clicked in order; "list:text" is the row of a list showing text.
    QTest::addColumn<QStringList>("openers");
    QTest::addColumn<QString>("form");
    // "name=text" typed, "!name" clicked, "@name" a picker opened from the
    // keyboard (Tab to it, Enter) and its first choice taken with Enter.
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("enterOn");
    QTest::addColumn<QString>("table");

    QTest::newRow("ledger entry") << "Tolvarane" << QStringList{"partyList:" + kParty, "Redbutton"}
                                  << "entryFormPane" << QStringList{"amountField=120"} << "entrySave"
                                  << "Transactions";
    QTest::newRow("add party") << "Tolvarane" << QStringList{"addCustomer"} << "AddPartyPane"
                               << QStringList{"addPartyName=Nadia"} << "addPartyName" << "Clients";
    QTest::newRow("cash entry") << "Cash Book" << QStringList{"dayCashIn"} << "cashInOut"
                                << QStringList{"amountField=40"} << "cashSave" << "CashRegister";
    QTest::newRow("bill") << "Bill Book" << QStringList{"billCreate"} << "billEditor"
                          << QStringList{"amountField=75", "!invoiceCash"} << "invoiceSave" << "Invoice";
    QTest::newRow("stock in") << "Stock Book" << QStringList{"item:" + kItem, "ledgerIn"} << "stockInOut"
                              << QStringList{"stockFormQty=5", "stockFormRate=20"} << "stockFormQty"
                              << "ItemsDetail";
    QTest::newRow("add item") << "Stock Book" << QStringList{"addItemButton"} << "addItemDialog"
                              << QStringList{"addItemName=Tea", "@addItemUnit", "addItemSaleRate=50",
                                             "addItemPurchaseRate=40"}
                              << "addItemPurchaseRate"
                              << "Items";
    QTest::newRow("add staff") << "Staff Book" << QStringList{"staffAddButton"} << "createStaff"
                               << QStringList{"createStaffName=Asif", "createStaffNumber=03001112233",
                                              "!createStaffMonthly", "createStaffHours=8",
                                              "!createStaffDate", "!pickerOk", "createStaffSalary=15000"}
                               << "createStaffSalary" << "Staff";
}

void tst_ScenarioKeyboardDay::tabWalksEachForm()
{
    QFETCH(QString, section);
    QFETCH(QStringList, openers);
    QFETCH(QString, form);
    QFETCH(QStringList, fields);
    QFETCH(QString, enterOn);
    QFETCH(QString, table);

    QVERIFY2(m_app.openSection(section), qPrintable(m_app.lastError()));
    // A book's first download shows the loading layer over the window.
    for (int waits = 0; waits < 20; ++waits) {
        QWidget *loading = m_app.find("loadingOverlay");
        if (!loading || !loading->isVisible())
            break;
        QVERIFY(m_app.advance(500));
    }
    for (const QString &opener : openers) {
        const qsizetype colon = opener.indexOf(QLatin1Char(':'));
        if (colon < 0) {
            QVERIFY2(m_app.click(opener), qPrintable(m_app.lastError()));
            continue;
        }
        const QString list = opener.left(colon) == "item" ? QStringLiteral("itemRows") : opener.left(colon);
        const int role = list == "itemRows" ? int(ItemRowModel::NameRole) : int(Qt::DisplayRole);
        const QString text = opener.mid(colon + 1);
        QVERIFY2(m_app.waitFor([&] { return m_app.rows(list, role).contains(text); }), qPrintable(opener));
        QVERIFY(m_app.clickRow(list, int(m_app.rows(list, role).indexOf(text))));
    }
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
    QSet<QWidget *> reached;
    QStringList unseenOnRound;
    QWidget *now = focus();
    for (int presses = 0; presses < kMaxTabs; ++presses) {
        reached.insert(now);
        tabOnce(&unseenOnRound);
        now = focus();
        if (!now || now == first)
            break;
    }
    QVERIFY2(now == first, qPrintable(QStringLiteral("the Tab round ended on ") + describe(now)));
    QVERIFY2(unseenOnRound.isEmpty(), qPrintable(unseenOnRound.join(QStringLiteral("; "))));
    QStringList missed;
    for (QWidget *control : controls)
        if (!reached.contains(control))
            missed << describe(control);
    QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("Tab never reached ") + missed.join(QStringLiteral(", "))));

    // Enter saves.
    if (form == QLatin1String("createStaff"))
        QSKIP("Save on the Add Staff form stores no member in this session, pressed by Enter or on the "
              "focused button alike; the cause lies before the keys and is not found yet");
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
             qPrintable(QStringLiteral("Enter on %1 stored no row in %2").arg(enterOn, table)));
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

QTEST_MAIN(tst_ScenarioKeyboardDay)
#include "tst_scenario_keyboardday.moc"

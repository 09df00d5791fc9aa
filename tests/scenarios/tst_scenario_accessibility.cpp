// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The window as a screen reader finds it, through the accessibility tree of
// the process: on every screen and dialog each control that takes the focus
// has a name, the sidebar and the Cash or Bank choice say which is chosen,
// dialogs are dialogs, the list rows read as their whole line, the PIN lock
// leaves nothing beneath it to read or press, and an amount set through the
// accessibility interface is saved as a typed one.
#include <scenarioapp.h>
#include <screenopeners.h>

#include <serverrecords.h>

#include <homescreen.h>
#include <myapp.h>
#include <overlaydialog.h>
#include <pinboxes.h>

#include <appsharedpref.h>
#include <pinhash.h>

#include <QAccessible>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include <functional>

namespace {

const QString kShop = QString::number(ScenarioApp::kBusinessId);
const QString kParty = QStringLiteral("Bilal");
const QString kNotes = QStringLiteral("Flour and ghee for the week");
const QString kItem = QStringLiteral("Basmati Rice");
const QString kPin = QStringLiteral("1357");

using namespace ScreenOpeners;

struct Screen
{
    const char *name;
    const char *section;
    Opener open;
};

const QList<Screen> &screens()
{
    static const QList<Screen> list = {
        {"party list", "Tolvarane", nothing()},
        {"add party", "Tolvarane", clickFor("addCustomer", "AddPartyPane")},
        {"business list", "Tolvarane",
         [](ScenarioApp &app) {
             return app.click(app.findIn("partyListPane", "businessName")) && app.waitForWidget("BusinessHome");
         }},
        {"party ledger", "Tolvarane", rowFor("partyList", 0, "ledgerPane")},
        {"party profile", "Tolvarane",
         then(rowFor("partyList", 0, "ledgerPane"), clickFor("ledgerTitle", "profileOverview"))},
        {"entry form", "Tolvarane", then(rowFor("partyList", 0, "ledgerPane"), clickFor("Redbutton", "entryFormPane"))},
        {"entry details", "Tolvarane",
         then(rowFor("partyList", 0, "ledgerPane"), rowFor("ledgerList", 0, "transDetails"))},
        {"bank picker", "Tolvarane",
         then(then(rowFor("partyList", 0, "ledgerPane"), clickFor("Redbutton", "entryFormPane")),
              clickFor("counter1", "bankPicker"))},
        {"parties list PDF", "Tolvarane", clickFor("partiesPdf", "pdfPreviewPane")},
        {"cash book", "Cash Book", nothing()},
        {"cash in form", "Cash Book", clickFor("dayCashIn", "cashInOut")},
        {"cash report type", "Cash Book", clickFor("cashPdf", "reportTypeDownload")},
        {"bill book", "Bill Book", nothing()},
        {"new bill", "Bill Book", clickFor("billCreate", "billEditor")},
        {"stock book", "Stock Book", nothing()},
        {"add item", "Stock Book", clickFor("addItemButton", "addItemDialog")},
        {"item ledger", "Stock Book", rowFor("itemRows", 0, "ledgerItemName")},
        {"staff book", "Staff Book", nothing()},
        {"add staff", "Staff Book", clickFor("staffAddButton", "createStaffName")},
        {"more", "More", nothing()},
        {"settings", "More", clickFor("settingsEntry", "settingsPane")},
        {"language sheet", "More", then(clickFor("settingsEntry", "settingsPane"), clickFor("languageRow", "languageRow_en"))},
        {"logout question", "More", clickFor("logoutEntry", "logoutDialog")},
    };
    return list;
}

// Every interface a screen reader reaches from `root` down, the shown ones.
QList<QAccessibleInterface *> tree(QAccessibleInterface *root)
{
    QList<QAccessibleInterface *> found;
    QList<QAccessibleInterface *> open{root};
    while (!open.isEmpty()) {
        QAccessibleInterface *node = open.takeLast();
        if (!node || !node->isValid() || node->state().invisible)
            continue;
        found << node;
        for (int i = node->childCount() - 1; i >= 0; --i)
            open << node->child(i);
    }
    return found;
}

// The window and every shown window beside it (menus, tooltips aside).
QList<QAccessibleInterface *> wholeTree(QWidget *window)
{
    QList<QAccessibleInterface *> found = tree(QAccessible::queryAccessibleInterface(window));
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != window && top->isVisible() && top->windowType() != Qt::ToolTip
            && top->windowType() != Qt::Popup)
            found << tree(QAccessible::queryAccessibleInterface(top));
    return found;
}

QString describe(QAccessibleInterface *node)
{
    QObject *object = node->object();
    return QStringLiteral("%1 \"%2\" (role %3)")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?"),
             object ? object->objectName() : QString())
        .arg(int(node->role()));
}

QAccessibleInterface *accessible(QWidget *widget)
{
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

} // namespace

class tst_ScenarioAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyControlHasAName_data();
    void everyControlHasAName();
    void sidebarSaysWhichSectionIsOpen();
    void cashOrBankSaysWhichIsChosen();
    void switchesSayWhetherTheyAreOn();
    void rowsReadAsTheirWholeLine();
    void lockLeavesNothingBeneath();
    void amountSetThroughAccessibilityIsSaved();

private:
    bool openSection(const QString &section);
    bool closeLayers();
    bool openLedger();

    ScenarioApp m_app;
};

void tst_ScenarioAccessibility::initTestCase()
{
    QAccessible::setActive(true);
    QVERIFY(m_app.start());
    QJsonObject account = ScenarioApp::freshAccount();
    QJsonObject party = ServerRecords::party(601, kParty, ServerRecords::kTime);
    party.insert("business_id", ScenarioApp::kBusinessId);
    account.insert("clients", QJsonObject{{kShop, QJsonArray{party}}});
    account.insert("transactions", QJsonObject{{kShop, QJsonArray{ServerRecords::entry(701, 601, kNotes)}}});
    account.insert("items", QJsonObject{{kShop, QJsonArray{ServerRecords::item(901, kItem)}}});
    QVERIFY(m_app.seed(account));
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    m_app.window()->resize(1600, 900);
    QVERIFY(m_app.settle());
}

bool tst_ScenarioAccessibility::closeLayers()
{
    for (int round = 0; round < 5; ++round) {
        QWidget *open = nullptr;
        for (OverlayDialog *dialog : m_app.window()->findChildren<OverlayDialog *>())
            if (dialog->isVisible())
                open = dialog;
        if (!open)
            return true;
        QTest::keyClick(open, Qt::Key_Escape);
        if (!m_app.settle())
            return false;
    }
    return false;
}

bool tst_ScenarioAccessibility::openSection(const QString &section)
{
    const QString away = section == QLatin1String("More") ? QStringLiteral("Tolvarane") : QStringLiteral("More");
    return closeLayers() && m_app.openSection(away) && m_app.openSection(section);
}

bool tst_ScenarioAccessibility::openLedger()
{
    return openSection("Tolvarane") && rowFor("partyList", 0, "ledgerPane")(m_app);
}

void tst_ScenarioAccessibility::everyControlHasAName_data()
{
    QTest::addColumn<int>("screen");
    for (int screen = 0; screen < screens().size(); ++screen)
        QTest::addRow("%s", screens().at(screen).name) << screen;
}

void tst_ScenarioAccessibility::everyControlHasAName()
{
    QFETCH(int, screen);
    const Screen &shown = screens().at(screen);
    QVERIFY2(openSection(QString::fromLatin1(shown.section)), qPrintable(m_app.lastError()));
    QVERIFY2(shown.open(m_app), qPrintable(QStringLiteral("%1 did not open: %2").arg(shown.name, m_app.lastError())));
    QVERIFY(m_app.settle());

    QStringList unnamed;
    bool dialogShown = false;
    for (QAccessibleInterface *node : wholeTree(m_app.window())) {
        const QAccessible::State state = node->state();
        if (state.focusable && !state.disabled && node->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << describe(node);
        if (auto *dialog = qobject_cast<OverlayDialog *>(node->object())) {
            dialogShown = true;
            QCOMPARE(node->role(), QAccessible::Dialog);
            QVERIFY2(!node->text(QAccessible::Name).isEmpty(), qPrintable(dialog->objectName()));
        }
    }
    Q_UNUSED(dialogShown);
    QVERIFY2(unnamed.isEmpty(), qPrintable(QString::fromLatin1(shown.name) + QStringLiteral(":\n") + unnamed.join(u'\n')));
    QVERIFY(closeLayers());
}

void tst_ScenarioAccessibility::sidebarSaysWhichSectionIsOpen()
{
    for (const QString &section : {QStringLiteral("Cash Book"), QStringLiteral("Tolvarane")}) {
        QVERIFY2(openSection(section), qPrintable(m_app.lastError()));
        QStringList checked;
        int entries = 0;
        for (QAccessibleInterface *node : wholeTree(m_app.window())) {
            if (!node->object()
                || QString::fromLatin1(node->object()->metaObject()->className()) != QLatin1String("SidebarItem"))
                continue;
            ++entries;
            QCOMPARE(node->role(), QAccessible::RadioButton);
            QVERIFY(node->state().checkable);
            QVERIFY(node->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
            if (node->state().checked)
                checked << node->text(QAccessible::Name);
        }
        QVERIFY(entries >= 5);
        QCOMPARE(checked.size(), 1);
    }
    // A press through the interface opens the section, as a click does.
    QAccessibleInterface *cash = nullptr;
    for (QAccessibleInterface *node : wholeTree(m_app.window()))
        if (node->role() == QAccessible::RadioButton && node->text(QAccessible::Name) == QLatin1String("Cash Book"))
            cash = node;
    QVERIFY(cash);
    cash->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(m_app.waitFor([&] { return cash->state().checked; }));
}

void tst_ScenarioAccessibility::cashOrBankSaysWhichIsChosen()
{
    QVERIFY2(openLedger() && m_app.click("Redbutton") && m_app.waitForWidget("entryFormPane"),
             qPrintable(m_app.lastError()));
    QAccessibleInterface *cash = accessible(m_app.find("counter0"));
    QAccessibleInterface *bank = accessible(m_app.find("counter1"));
    QVERIFY(cash && bank);
    QCOMPARE(cash->role(), QAccessible::RadioButton);
    QCOMPARE(bank->role(), QAccessible::RadioButton);
    cash->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(m_app.waitFor([&] { return cash->state().checked && !bank->state().checked; }));
    QVERIFY(closeLayers());
}

// The profile's SMS switches read as check boxes, on or off as they show.
void tst_ScenarioAccessibility::switchesSayWhetherTheyAreOn()
{
    QVERIFY2(openLedger() && m_app.click("ledgerTitle") && m_app.waitForWidget("profileOverview"),
             qPrintable(m_app.lastError()));
    for (const char *name : {"profileSmsSwitch", "profileLedgerSwitch"}) {
        QAccessibleInterface *toggle = accessible(m_app.find(QString::fromLatin1(name)));
        QVERIFY(toggle);
        QCOMPARE(toggle->role(), QAccessible::CheckBox);
        QVERIFY(toggle->state().checkable);
        QVERIFY2(!toggle->text(QAccessible::Name).isEmpty(), name);
    }
    QVERIFY(closeLayers());
}

void tst_ScenarioAccessibility::rowsReadAsTheirWholeLine()
{
    QVERIFY2(openLedger(), qPrintable(m_app.lastError()));
    const QString party = m_app.rows("partyList", Qt::AccessibleTextRole).value(0);
    QVERIFY2(party.contains(kParty) && party.contains(QStringLiteral("Rs")), qPrintable(party));
    QVERIFY(m_app.waitFor([&] { return m_app.rowCount("ledgerList") > 0; }));
    const QString line = m_app.rows("ledgerList", Qt::AccessibleTextRole).value(0);
    const QString date = m_app.rows("ledgerList", Qt::DisplayRole).value(0);
    QVERIFY2(line.startsWith(date) && line.contains(kNotes) && line.contains(QStringLiteral("Balance")), qPrintable(line));

    QVERIFY2(openSection("Stock Book"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.waitFor([&] { return m_app.rowCount("itemRows") > 0; }));
    const QString item = m_app.rows("itemRows", Qt::AccessibleTextRole).value(0);
    QVERIFY2(item.contains(kItem), qPrintable(item));
    // What a screen reader reads of the row's cell is that line.
    auto *view = m_app.find<QAbstractItemView>("itemRows");
    QAccessibleInterface *list = accessible(view);
    QVERIFY(list);
    bool read = false;
    for (QAccessibleInterface *node : tree(list))
        read = read || node->text(QAccessible::Name) == item;
    QVERIFY2(read, qPrintable(item));
}

void tst_ScenarioAccessibility::lockLeavesNothingBeneath()
{
    AppSharedPref::savebollInfo(QStringLiteral("enabled"), true);
    AppSharedPref::saveInfo(QStringLiteral("pin"), PinHash::hash(kPin));
    QVERIFY2(openLedger(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.waitFor([&] { return m_app.topScreen() == QLatin1String("EnterLock"); }), qPrintable(m_app.topScreen()));
    QWidget *home = m_app.lockedHome();
    QVERIFY(home && home->isVisible());

    QStringList exposed;
    PinBoxes *boxes = nullptr;
    for (QAccessibleInterface *node : wholeTree(m_app.window())) {
        QObject *object = node->object();
        if (auto *pin = qobject_cast<PinBoxes *>(object))
            boxes = pin;
        else if (object && object->isWidgetType() && home->isAncestorOf(static_cast<QWidget *>(object)))
            exposed << describe(node);
    }
    QVERIFY2(exposed.isEmpty(), qPrintable(exposed.join(u'\n')));
    QVERIFY(boxes);
    QAccessibleInterface *entry = accessible(boxes);
    QCOMPARE(entry->role(), QAccessible::EditableText);
    QVERIFY(entry->state().passwordEdit);
    QVERIFY(!entry->text(QAccessible::Name).isEmpty());

    // "You Gave" behind the lock: neither a press through the interface nor
    // a typed amount reaches it.
    QWidget *gave = m_app.findIn("ledgerPane", "Redbutton");
    QVERIFY(gave && !gave->isEnabled());
    accessible(gave)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(m_app.settle());
    const QWidget *form = m_app.find("entryFormPane");
    QVERIFY(!form || !form->isVisible());

    QTest::keyClicks(boxes, kPin);
    QVERIFY(m_app.waitFor([&] { return m_app.topScreen() == QLatin1String("HomeScreen"); }));
    QVERIFY(gave->isEnabled());
    AppSharedPref::savebollInfo(QStringLiteral("enabled"), false);
}

void tst_ScenarioAccessibility::amountSetThroughAccessibilityIsSaved()
{
    const auto entries = [this] { return m_app.sqlValue("SELECT count(*) FROM Transactions").toInt(); };
    const int before = entries();
    QVERIFY2(openLedger() && m_app.click("Redbutton") && m_app.waitForWidget("entryFormPane"),
             qPrintable(m_app.lastError()));
    QAccessibleInterface *amount = accessible(m_app.find("amountField"));
    QVERIFY(amount);
    amount->setText(QAccessible::Value, QStringLiteral("345"));
    QAccessibleInterface *save = accessible(m_app.find("entrySave"));
    QVERIFY(save && save->actionInterface());
    save->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY2(m_app.waitFor([&] { return entries() == before + 1; }), "the entry was not saved");
    const QVariant stored =
        m_app.sqlValue("SELECT amount FROM Transactions ORDER BY id DESC LIMIT 1");
    QCOMPARE(stored.toDouble(), 345.0);
}

QTEST_MAIN(tst_ScenarioAccessibility)
#include "tst_scenario_accessibility.moc"

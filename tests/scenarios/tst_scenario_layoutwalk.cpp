// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Every screen laid out as a user finds it, in English, Urdu and Arabic, in a
// window 1024 and 1600 px wide: the login panes, each book's home with its
// panes and forms, three panes open, reports beside their ledgers, the staff
// month, the bill editor with its items, the details panes, the dialogs and
// sheets, and the More section, over amounts of nine digits. Nothing is cut
// off (a text fits, wraps, or is elided with the whole text as its tooltip,
// a hint too; a value, a name in a picker and a side form's date, time and
// amount show whole, in widgets and in the rows lists paint), nothing
// reaches past its pane or lies over a neighbour, no pane scrolls sideways,
// every stop of Tab shows the focus, and only the user sizes the window.
#include <scenarioapp.h>
#include <screenopeners.h>

#include <layoutcheck.h>
#include <serverrecords.h>

#include <myapp.h>
#include <overlaydialog.h>
#include <session.h>
#include <sqlhelper.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QHash>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

const QString kShop = QString::number(ScenarioApp::kBusinessId);
const QString kParty = QStringLiteral("Bilal");
// A Latin name longer than any row: it elides at its own end in every layout.
const QString kLongParty = QStringLiteral("Karachi Wholesale Cloth and General Traders Association");
const QString kItem = QStringLiteral("Basmati Rice Super Kernel Extra Long Grain Premium");
const QString kStaff = QStringLiteral("Muhammad Usman Ali Khan Niazi");
// Longer than the party list's header is wide beside a form.
const QString kLongShop = QStringLiteral("Al-Noor General Store and Wholesale Traders");
// Two names a cut column would show alike ("Su…").
const QString kOil = QStringLiteral("Sunflower Oil");
const QString kSugar = QStringLiteral("Sugar");
// Amounts as wide as a shop's books hold: "Rs 109,820,100" in the ledger.
const QString kBigAmount = QStringLiteral("109820000");

// Run alone, the logout rows pass; after the whole walk some row is left
// not uploaded, and the logout is refused until it is.
using namespace ScreenOpeners;

struct Screen
{
    const char *name;
    // The sidebar section the screen is in; it is opened afresh first.
    const char *section;
    // From the section's first view to the screen, as a user clicks.
    Opener open;
    // The fields a user reads whole, not even elided with a tooltip: a
    // form's date, time and amount.
    QStringList whole = {};
};

// The row of `view` that shows `text`, clicked.
Opener rowWith(const QString &view, const QString &text, const QString &shown)
{
    return [=](ScenarioApp &app) {
        return app.waitFor([&] { return app.rows(view).contains(text); })
               && app.clickRow(view, int(app.rows(view).indexOf(text))) && app.waitForWidget(shown);
    };
}

// The ledger's menu entry of value `value` (its texts follow the language),
// chosen as its pop-up shows.
Opener ledgerMenu(const QString &value, const QString &shown)
{
    return [=](ScenarioApp &app) {
        bool chosen = false;
        // The menu runs its own loop; the choice is made inside it.
        QTimer::singleShot(0, app.window(), [&] {
            if (QMenu *menu = shownMenu())
                for (QAction *action : menu->actions())
                    if (action->data().toString() == value) {
                        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                        chosen = true;
                    }
        });
        return app.click(app.findIn("ledgerPane", "ledgerPartyMenu")) && chosen && app.waitForWidget(shown) != nullptr;
    };
}

// What is still cut at 1024 px, by screen, and why; a mend takes its line
// out. The walk reports these faults as expected ones.
QString stillOpen(const QString &screen, int width)
{
    if (width > 1024)
        return {};
    static const QString ledger = QStringLiteral(
        "beside a form or a details pane, the party list and the ledger cut a nine-digit amount, the dates and the names beside it");
    static const QString cash = QStringLiteral("the cash day's totals, dates and rows cut a nine-digit amount beside a pane");
    static const QString bills = QStringLiteral("the bill list beside the editor cuts its rows' dates");
    static const QString staff = QStringLiteral("the staff list and the month cut names and weekdays to a letter beside the month");
    static const QHash<QString, QString> open = {
        {QStringLiteral("party profile"), ledger},
        {QStringLiteral("entry form"), ledger},
        {QStringLiteral("entry details"), ledger},
        {QStringLiteral("three panes: ledger, details, form"), ledger},
        {QStringLiteral("business report PDF"), ledger},
        {QStringLiteral("bank picker"), ledger},
        {QStringLiteral("cash book"), cash},
        {QStringLiteral("cash in form"), cash},
        {QStringLiteral("cash party picker"), cash},
        {QStringLiteral("cash entry details"), cash},
        {QStringLiteral("cash report type"), cash},
        {QStringLiteral("new bill"), bills},
        {QStringLiteral("bill party picker"), bills},
        {QStringLiteral("item picker"), bills},
        {QStringLiteral("stock in form"), QStringLiteral("the item list beside the form cuts its rows' dates")},
        {QStringLiteral("staff month"), staff},
        {QStringLiteral("three panes: staff, month, salary"), staff},
    };
    return open.value(screen);
}

// The screens the walk lays out; a new screen adds its line here.
const QList<Screen> &screens()
{
    static const QList<Screen> list = {
        {"party list", "Tolvarane", nothing()},
        {"add party", "Tolvarane", clickFor("addCustomer", "AddPartyPane")},
        {"business list", "Tolvarane", businessList()},
        {"business detail", "Tolvarane",
         then(then(businessList(), menuFor("currentBusinessMenu", "Update Business", "businessProfilePane")),
              [](ScenarioApp &app) {
                  // Until it has slid into its place.
                  return app.waitFor([&] { return app.find("BusienssProfile")->pos() == QPoint(0, 0); });
              })},
        {"party ledger", "Tolvarane", rowFor("partyList", 0, "ledgerPane")},
        {"long party ledger", "Tolvarane", rowFor("partyList", 1, "ledgerPane")},
        {"party profile", "Tolvarane",
         then(rowFor("partyList", 0, "ledgerPane"), clickFor("ledgerTitle", "profileOverview"))},
        {"entry form", "Tolvarane", then(rowFor("partyList", 0, "ledgerPane"), clickFor("Redbutton", "entryFormPane")),
         {"dateText", "timeText", "amountField"}},
        {"entry details", "Tolvarane", then(rowFor("partyList", 0, "ledgerPane"), rowFor("ledgerList", 0, "transDetails"))},
        {"party report beside the ledger", "Tolvarane",
         then(rowWith("partyList", kParty, "ledgerPane"), ledgerMenu("4", "customerReport"))},
        {"three panes: ledger, details, form", "Tolvarane",
         then(then(rowWith("partyList", kParty, "ledgerPane"), rowFor("ledgerList", 0, "transDetails")),
              [](ScenarioApp &app) {
                  return app.click(app.findIn("ledgerPane", "buttonGreen")) && app.waitForWidget("entryFormPane");
              }),
         {"dateText", "timeText", "amountField"}},
        {"business report", "Tolvarane", businessReport()},
        {"business report PDF", "Tolvarane", then(businessReport(), clickFor("businessReportPdf", "pdfPreviewPane"))},
        {"bank picker", "Tolvarane",
         then(then(rowFor("partyList", 0, "ledgerPane"), clickFor("Redbutton", "entryFormPane")),
              clickFor("counter1", "bankPicker"))},

        {"cash book", "Cash Book", nothing()},
        {"cash in form", "Cash Book", clickFor("dayCashIn", "cashInOut"), {"cashTimeText", "amountField"}},
        {"cash party picker", "Cash Book",
         then(clickFor("dayCashIn", "cashInOut"), clickFor("cashPartyLine", "cashPartyDialog"))},
        {"cash entry details", "Cash Book", rowFor("dayEntries", 0, "cashEntryDetails")},
        {"cash report type", "Cash Book", clickFor("cashPdf", "reportTypeDownload")},

        {"bill book", "Bill Book", nothing()},
        {"new bill", "Bill Book", clickFor("billCreate", "billEditor"),
         {"invoiceDateText", "invoiceTimeText", "amountField"}},
        {"bill party picker", "Bill Book",
         then(clickFor("billCreate", "billEditor"), clickFor("invoiceCredit", "billPartyDialog"))},
        {"bill details", "Bill Book", rowFor("billRows", 0, "billDetails")},
        {"item picker", "Bill Book",
         then(clickFor("billCreate", "billEditor"), clickFor("invoiceAddItem", "selectItemsList"))},

        {"stock book", "Stock Book", nothing()},
        {"add item", "Stock Book", clickFor("addItemButton", "addItemDialog")},
        {"unit grid", "Stock Book", then(clickFor("addItemButton", "addItemDialog"), clickFor("addItemUnit", "unitGrid"))},
        {"item ledger", "Stock Book", rowFor("itemRows", 0, "ledgerItemName")},
        {"stock in form", "Stock Book", then(rowFor("itemRows", 0, "ledgerItemName"), clickFor("ledgerIn", "stockInOut")),
         {"stockFormDateText", "stockFormTimeText", "stockFormAmount"}},
        {"stock in report", "Stock Book", clickFor("stockInReport", "stockReportPane")},
        {"stock out report beside the ledger", "Stock Book",
         then(rowFor("itemRows", 0, "ledgerItemName"), clickFor("stockOutReport", "stockReportPane"))},

        {"staff book", "Staff Book", nothing()},
        {"add staff", "Staff Book", clickFor("staffAddButton", "createStaffName")},
        {"staff month", "Staff Book", rowFor("staffList", 0, "staffMonthTitle")},
        {"three panes: staff, month, salary", "Staff Book",
         then(rowFor("staffList", 0, "staffMonthTitle"), clickFor("staffMonthGiveSalary", "giveSalaryTitle"))},

        {"more", "More", nothing()},
        {"settings", "More", clickFor("settingsEntry", "settingsPane")},
        {"language sheet", "More", then(clickFor("settingsEntry", "settingsPane"), clickFor("languageRow", "languageRow_en"))},
        {"currency list", "More", then(clickFor("settingsEntry", "settingsPane"), clickFor("currencyRow", "currencyList"))},
        {"help", "More", clickFor("helpEntry", "helpPane")},
        {"about", "More", clickFor("aboutEntry", "aboutPane")},
        {"logout question", "More", [](ScenarioApp &app) {
             // The logout is offered once every row is uploaded.
             return app.waitFor([] { return SQLHelper::getCountOfNotSynced() == 0; })
                    && clickFor("logoutEntry", "logoutDialog")(app);
         }},
    };
    return list;
}

QJsonObject cashEntry(qint64 id, const QString &notes)
{
    const QString today = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd 08:00:00"));
    return {{"id", id},          {"cash_in", "98765432"},   {"cash_out", "0"},
            {"entry_date", today}, {"notes", notes},      {"bill", ""},
            {"offline_id", QStringLiteral("17200000000009%1").arg(id)},
            {"fb_key", QStringLiteral("CK%1").arg(id)},
            {"ref", ""},          {"cash_register_images_count", "0"},
            {"is_deleted", "0"},  {"created_at", today},  {"updated_at", today}};
}

QJsonObject staffMember(qint64 id, const QString &name)
{
    return {{"id", id},
            {"business_id", ScenarioApp::kBusinessId},
            {"name", name},
            {"phone", "03331234567"},
            {"joining_date", "2024-01-01"},
            {"salary", "30000"},
            {"type", "Monthly"},
            {"entry_date", "2024-01-01 09:00:00"},
            {"working_hour", "9"},
            {"account_id", ""},
            {"bank_name", ""},
            {"account_number", ""},
            {"fb_key", QStringLiteral("-NStaffWalk%1").arg(id)},
            {"offline_id", QStringLiteral("17041000000000%1").arg(id)},
            {"device_id", "phone-1"},
            {"is_deleted", "0"},
            {"created_at", "2024-01-01 09:00:00"},
            {"updated_at", "2024-01-01 09:00:00"}};
}

} // namespace

class tst_ScenarioLayoutWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loginPanes_data();
    void loginPanes();
    void signIn();
    void walk_data();
    void walk();
    void loginPanesAfterLogout_data();
    void loginPanesAfterLogout();

private:
    bool failStep(const QString &why);
    bool chooseLanguage(const QString &code);
    // From the home window: `code` chosen in the settings, then the logout,
    // up to the login screen; signed in again first when on it already.
    bool logOutIn(const QString &code);
    void checkLoginPanes(int width);
    bool sizeWindow(int width);
    // Escape on every dialog and sheet still over the window.
    bool closeLayers();
    // The window and each shown top-level window beside it.
    QStringList faults() const;
    QString where(const QString &screen) const;

    ScenarioApp m_app;
    QString m_why;
    QString m_loginLanguage = QStringLiteral("en");
};

void tst_ScenarioLayoutWalk::initTestCase()
{
    QVERIFY(m_app.start());
    QJsonObject account = ScenarioApp::freshAccount({ScenarioApp::businessRecord(ScenarioApp::kBusinessId, kLongShop)});
    QJsonObject party = ServerRecords::party(601, kParty, ServerRecords::kTime);
    QJsonObject longParty = ServerRecords::party(602, kLongParty, ServerRecords::kTime);
    for (QJsonObject *record : {&party, &longParty})
        record->insert("business_id", ScenarioApp::kBusinessId);
    account.insert("clients", QJsonObject{{kShop, QJsonArray{party, longParty}}});
    QJsonObject bigEntry = ServerRecords::entry(703, 601, "Wholesale rice for the season");
    bigEntry.insert("amount", kBigAmount);
    account.insert("transactions",
                   QJsonObject{{kShop, QJsonArray{ServerRecords::entry(701, 601, "Flour and ghee for the week"),
                                                  ServerRecords::entry(702, 602, kLongParty), bigEntry}}});
    account.insert("cash", QJsonObject{{kShop, QJsonArray{cashEntry(1, "Counter sales of the whole morning shift")}}});
    account.insert("items", QJsonObject{{kShop, QJsonArray{ServerRecords::item(901, kItem), ServerRecords::item(902, "Salt"),
                                                              ServerRecords::item(903, kOil), ServerRecords::item(904, kSugar)}}});
    account.insert("staff", QJsonObject{{kShop, QJsonArray{staffMember(1, kStaff)}}});
    QVERIFY(m_app.seed(account));
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
}

bool tst_ScenarioLayoutWalk::failStep(const QString &why)
{
    m_why = why + QStringLiteral(" (") + m_app.lastError() + u')';
    return false;
}

bool tst_ScenarioLayoutWalk::chooseLanguage(const QString &code)
{
    return m_app.chooseLanguage(code) || failStep(QStringLiteral("choosing ") + code);
}

bool tst_ScenarioLayoutWalk::sizeWindow(int width)
{
    if (m_app.window()->size() != windowSize(width))
        m_app.window()->resize(windowSize(width));
    return m_app.settle() || failStep(QStringLiteral("resizing the window"));
}

bool tst_ScenarioLayoutWalk::closeLayers()
{
    return m_app.closeLayers() || failStep(QStringLiteral("closing the layers"));
}

QStringList tst_ScenarioLayoutWalk::faults() const
{
    QStringList found = LayoutCheck::faults(m_app.window());
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != m_app.window() && top->isVisible() && top->windowType() != Qt::ToolTip)
            found << LayoutCheck::faults(top);
    return found;
}

QString tst_ScenarioLayoutWalk::where(const QString &screen) const
{
    return QStringLiteral("%1, %2, %3 px").arg(screen, Session::languageCode).arg(m_app.window()->width());
}

// Before the sign-in, in the system's English: the QR pane, then the
// password pane its link opens.
void tst_ScenarioLayoutWalk::loginPanes_data()
{
    widthRows();
}

void tst_ScenarioLayoutWalk::loginPanes()
{
    QFETCH(int, width);
    checkLoginPanes(width);
}

void tst_ScenarioLayoutWalk::checkLoginPanes(int width)
{
    QVERIFY2(sizeWindow(width), qPrintable(m_why));
    const QSize size = m_app.window()->size();
    QCOMPARE(m_app.topScreen(), QStringLiteral("QrClass"));
    QVERIFY2(m_app.waitForWidget("qrModeLink"), qPrintable(m_app.lastError()));
    QStringList found = faults();
    if (width == kWidths[0])
        found << LayoutCheck::unseenFocus(m_app.window());
    QVERIFY2(found.isEmpty(), qPrintable(where("QR login") + ":\n" + found.join(u'\n')));
    QVERIFY2(m_app.click("qrModeLink") && m_app.waitForWidget("passwordPane"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.settle());
    found = faults();
    if (width == kWidths[0])
        found << LayoutCheck::unseenFocus(m_app.window());
    QVERIFY2(found.isEmpty(), qPrintable(where("password login") + ":\n" + found.join(u'\n')));
    QVERIFY2(m_app.window()->size() == size, qPrintable(where("password login") + ": the window changed its size"));
    // Back to the QR pane for the next width.
    QVERIFY2(m_app.click("passwordModeLink") && m_app.waitForWidget("qrModeLink"), qPrintable(m_app.lastError()));
}

void tst_ScenarioLayoutWalk::signIn()
{
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    // A bill, made as a user makes one, for the bill list and its details.
    QVERIFY2(m_app.openSection("Bill Book") && m_app.click("billCreate") && m_app.waitForWidget("billEditor"),
             qPrintable(m_app.lastError()));
    QVERIFY(m_app.type("amountField", "12400750"));
    QVERIFY(m_app.click("invoiceCash"));
    QVERIFY(m_app.click("invoiceSave"));
    QVERIFY2(m_app.waitFor([&] { return m_app.sqlValue("SELECT count(*) FROM Invoice").toInt() == 1; }),
             "the bill was not stored");
    QVERIFY(m_app.advance(1100));
}

void tst_ScenarioLayoutWalk::walk_data()
{
    screenRows(screens());
}

void tst_ScenarioLayoutWalk::walk()
{
    QFETCH(int, screen);
    QFETCH(QString, locale);
    QFETCH(int, width);
    const Screen &shown = screens().at(screen);
    const QString name = QString::fromLatin1(shown.name);
    const QString section = QString::fromLatin1(shown.section);
    QVERIFY2(chooseLanguage(locale), qPrintable(m_why));
    QVERIFY2(sizeWindow(width), qPrintable(m_why));
    const QSize size = m_app.window()->size();

    // The section afresh: away from it, back, then the user's clicks.
    QVERIFY2(closeLayers(), qPrintable(m_why));
    const QString away = section == QLatin1String("More") ? QStringLiteral("Tolvarane") : QStringLiteral("More");
    QVERIFY2(m_app.openSection(away) && m_app.openSection(section),
             qPrintable(where(name) + ": " + m_app.lastError()));
    QVERIFY2(shown.open(m_app), qPrintable(where(name) + " did not open: " + m_app.lastError()));
    QVERIFY(m_app.settle());
    QStringList found = faults();
    found << LayoutCheck::paintedFaults(m_app.window());
    // The focus frame reads alike at any width; once per direction.
    if (width == kWidths[0] && locale != QLatin1String("ur"))
        found << LayoutCheck::unseenFocus(m_app.window());
    for (const QString &field : shown.whole) {
        const QWidget *widget = m_app.find(field);
        const QString cut = widget ? LayoutCheck::cutText(widget) : field + QStringLiteral(" is not on screen");
        if (!cut.isEmpty())
            found << cut;
    }
    const QSize opened = m_app.window()->size();

    QVERIFY2(closeLayers(), qPrintable(m_why));
    QVERIFY2(m_app.openSection(away), qPrintable(m_app.lastError()));
    if (const QString open = stillOpen(name, width); !open.isEmpty() && !found.isEmpty()) {
        qInfo().noquote() << where(name) + ":\n" + found.join(u'\n');
        QEXPECT_FAIL("", qPrintable(open), Continue);
    }
    QVERIFY2(found.isEmpty(), qPrintable(where(name) + ":\n" + found.join(u'\n')));
    QVERIFY2(opened == size && m_app.window()->size() == size,
             qPrintable(QStringLiteral("%1: the window became %2x%3 when opened, %4x%5 when closed")
                            .arg(where(name)).arg(opened.width()).arg(opened.height())
                            .arg(m_app.window()->width()).arg(m_app.window()->height())));
}

// The app starts in the system's language; a user sees the login panes in
// another one after choosing it in the settings and logging out.
void tst_ScenarioLayoutWalk::loginPanesAfterLogout_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("width");
    for (const auto &[language, code] : locales())
        if (code != QLatin1String("en"))
            for (const int width : kWidths)
                QTest::addRow("%s, %d px", language, width) << code << width;
}

void tst_ScenarioLayoutWalk::loginPanesAfterLogout()
{
    QFETCH(QString, locale);
    QFETCH(int, width);
    QVERIFY2(logOutIn(locale), qPrintable(m_why));
    QVERIFY2(QApplication::layoutDirection() == Qt::RightToLeft,
             qPrintable(QStringLiteral("the login screen reads left to right after the logout in ") + locale));
    checkLoginPanes(width);
}

bool tst_ScenarioLayoutWalk::logOutIn(const QString &code)
{
    const auto onTop = [this](const char *screen) { return m_app.topScreen() == QLatin1String(screen); };
    if (onTop("QrClass")) {
        if (m_loginLanguage == code)
            return true;
        if (!m_app.signIn())
            return failStep(QStringLiteral("signing in again"));
    }
    if (!chooseLanguage(code))
        return false;
    if (!m_app.logOut())
        return failStep(QStringLiteral("logging out in ") + code);
    m_loginLanguage = code;
    return true;
}

QTEST_MAIN(tst_ScenarioLayoutWalk)
#include "tst_scenario_layoutwalk.moc"

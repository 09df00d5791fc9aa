// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The window as a screen reader finds it, through the accessibility tree of
// the process, in English, Urdu and Arabic, 1024 and 1600 px wide: on the
// sign-in (after a logout in Urdu and Arabic), every screen and dialog of every book, the More section and the
// lock, each control that takes the focus has a name and a control's role, a
// check box or a choice says whether it is on, a text field with a label
// beside it is labelled by it, dialogs are dialogs; the sidebar and the Cash
// or Bank choice say which is chosen, the list rows read as their whole line,
// the PIN lock leaves nothing beneath it to read or press, and an amount set
// through the accessibility interface is saved as a typed one.
#include <deskwork.h>
#include <scenarioapp.h>
#include <screenopeners.h>

#include <serverrecords.h>

#include <homescreen.h>
#include <myapp.h>
#include <navigator.h>
#include <overlaydialog.h>
#include <pinboxes.h>

#include <appsharedpref.h>
#include <pinhash.h>
#include <s.h>
#include <session.h>
#include <sqlhelper.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>

#include <functional>

namespace {

const QString kShop = QString::number(ScenarioApp::kBusinessId);
const QString kParty = QStringLiteral("Bilal");
const QString kNotes = QStringLiteral("Flour and ghee for the week");
const QString kCashNotes = QStringLiteral("Counter sales of the morning");
const QString kItem = QStringLiteral("Basmati Rice");
const QString kStaff = QStringLiteral("Usman Ali");
const QString kPin = QStringLiteral("1357");
// The one-time code the stand-in accepts unless told otherwise.
const QString kCode = QStringLiteral("123456");

using namespace ScreenOpeners;

struct Screen
{
    const char *name;
    const char *section;
    Opener open;
};

Opener ledger()
{
    return rowFor("partyList", 0, "ledgerPane");
}

Opener entryForm()
{
    return then(ledger(), clickFor("Redbutton", "entryFormPane"));
}

Opener itemLedger()
{
    return rowFor("itemRows", 0, "ledgerItemName");
}

Opener staffMonth()
{
    return rowFor("staffList", 0, "staffMonthTitle");
}

// Every screen and dialog a user reaches from a book's home; a new one adds
// its line here.
const QList<Screen> &screens()
{
    static const QList<Screen> list = {
        {"party list", "Tolvarane", nothing()},
        {"add party", "Tolvarane", clickFor("addCustomer", "AddPartyPane")},
        {"party filter", "Tolvarane", clickFor("partyFilter", "partyFilterSheet")},
        {"parties list PDF", "Tolvarane", clickFor("partiesPdf", "pdfPreviewPane")},
        {"business list", "Tolvarane", businessList()},
        {"business detail", "Tolvarane",
         then(businessList(), menuFor("currentBusinessMenu", "Update Business", "businessProfilePane"))},
        {"business report", "Tolvarane", businessReport()},
        {"business report PDF", "Tolvarane", then(businessReport(), clickFor("businessReportPdf", "pdfPreviewPane"))},
        {"party ledger", "Tolvarane", ledger()},
        {"party profile", "Tolvarane", then(ledger(), clickFor("ledgerTitle", "profileOverview"))},
        {"party type switch", "Tolvarane", then(ledger(), menuAt("ledgerPartyMenu", 1, "toSupplierDialog"))},
        {"party report", "Tolvarane", then(ledger(), menuAt("ledgerPartyMenu", 2, "cReportList"))},
        {"payment date", "Tolvarane", then(ledger(), menuAt("ledgerPartyMenu", 4, "setDateDialog"))},
        {"entry form", "Tolvarane", entryForm()},
        {"date picker", "Tolvarane", then(entryForm(), clickFor("dateBox", "datePicker"))},
        {"time picker", "Tolvarane", then(entryForm(), clickFor("timeBox", "timePicker"))},
        {"bank picker", "Tolvarane", then(entryForm(), clickFor("counter1", "bankPicker"))},
        {"entry details", "Tolvarane", then(ledger(), rowFor("ledgerList", 0, "transDetails"))},
        {"delete question", "Tolvarane",
         then(then(ledger(), rowFor("ledgerList", 0, "transDetails")),
              clickFor("transDetailsDelete", "deleteEntryDialog"))},

        {"cash book", "Cash Book", nothing()},
        {"cash in form", "Cash Book", clickFor("dayCashIn", "cashInOut")},
        {"cash out form", "Cash Book", clickFor("dayCashOut", "cashInOut")},
        {"cash party picker", "Cash Book",
         then(clickFor("dayCashIn", "cashInOut"), clickFor("cashPartyLine", "cashPartyDialog"))},
        {"cash entry details", "Cash Book", rowFor("dayEntries", 0, "cashEntryDetails")},
        {"cash period", "Cash Book", clickFor("cashFilter", "reportDurationDialog")},
        {"cash report type", "Cash Book", clickFor("cashPdf", "reportTypeDownload")},
        {"cash day PDF", "Cash Book", clickFor("dayPdf", "pdfPreviewPane")},

        {"bill book", "Bill Book", nothing()},
        {"bill filter", "Bill Book", clickFor("billFilter", "billSortSheet")},
        {"bills PDF", "Bill Book", clickFor("billPdf", "pdfPreviewPane")},
        {"new bill", "Bill Book", clickFor("billCreate", "billEditor")},
        {"bill party picker", "Bill Book",
         then(clickFor("billCreate", "billEditor"), clickFor("invoiceCredit", "billPartyDialog"))},
        {"item picker", "Bill Book",
         then(clickFor("billCreate", "billEditor"), clickFor("invoiceAddItem", "selectItemsList"))},
        {"bill details", "Bill Book", rowFor("billRows", 0, "billDetails")},

        {"stock book", "Stock Book", nothing()},
        {"add item", "Stock Book", clickFor("addItemButton", "addItemDialog")},
        {"unit grid", "Stock Book", then(clickFor("addItemButton", "addItemDialog"), clickFor("addItemUnit", "unitGrid"))},
        {"item ledger", "Stock Book", itemLedger()},
        {"item profile", "Stock Book", then(itemLedger(), menuAt("ledgerMenu", 0, "editItemActivity"))},
        {"item report", "Stock Book", then(itemLedger(), menuAt("ledgerMenu", 1, "itemLedgerReport"))},
        {"stock in form", "Stock Book", then(itemLedger(), clickFor("ledgerIn", "stockInOut"))},
        {"stock out form", "Stock Book", then(itemLedger(), clickFor("ledgerOut", "stockInOut"))},
        {"stock in report", "Stock Book", clickFor("stockInReport", "stockReportPane")},
        {"stock report PDF", "Stock Book",
         then(clickFor("stockInReport", "stockReportPane"), clickFor("stockReportPdf", "pdfPreviewPane"))},

        {"staff book", "Staff Book", nothing()},
        {"add staff", "Staff Book", clickFor("staffAddButton", "createStaffName")},
        {"staff month", "Staff Book", staffMonth()},
        {"give salary", "Staff Book", then(staffMonth(), clickFor("staffMonthGiveSalary", "giveSalaryAmount"))},

        {"more", "More", nothing()},
        {"backup", "More", clickFor("backupEntry", "backupPane")},
        {"settings", "More", clickFor("settingsEntry", "settingsPane")},
        {"language sheet", "More", then(clickFor("settingsEntry", "settingsPane"), clickFor("languageRow", "languageRow_en"))},
        {"currency list", "More", then(clickFor("settingsEntry", "settingsPane"), clickFor("currencyRow", "currencyList"))},
        {"delete business", "More",
         then(clickFor("settingsEntry", "settingsPane"), clickFor("deleteBusinessRow", "deleteBusinessDialog"))},
        {"help", "More", clickFor("helpEntry", "helpPane")},
        {"call question", "More", then(clickFor("helpEntry", "helpPane"), clickFor("callRow", "callDialog"))},
        {"about", "More", clickFor("aboutEntry", "aboutPane")},
    };
    return list;
}

// Each list's first row reads as its whole line: the texts it shows, the
// figures after their columns' captions (in the language shown).
struct RowList
{
    const char *name;
    const char *section;
    Opener open;
    const char *view;
    std::function<QStringList()> parts;
};

const QList<RowList> &rowLists()
{
    static const QList<RowList> list = {
        {"party list", "Tolvarane", nothing(), "partyList", [] { return QStringList{kParty, "Rs"}; }},
        {"party ledger", "Tolvarane", ledger(), "ledgerList",
         [] { return QStringList{kNotes, S::of().gave12().trimmed() + " 100", S::of().balance()}; }},
        {"business report", "Tolvarane", businessReport(), "businessReportList",
         [] { return QStringList{kParty, kNotes, S::of().youGave().trimmed() + " 100", S::of().balance()}; }},
        {"party report", "Tolvarane", then(ledger(), menuAt("ledgerPartyMenu", 2, "cReportList")), "cReportList",
         [] { return QStringList{kNotes, S::of().gave12().trimmed() + " 100", S::of().balance()}; }},
        {"cash days", "Cash Book", nothing(), "cashDayRows",
         [] { return QStringList{S::of().daily_balance_cap(), S::of().cash_in_hand()}; }},
        {"cash day entries", "Cash Book", nothing(), "dayEntries",
         [] { return QStringList{kCashNotes, S::of().iny(), S::of().balance()}; }},
        {"stock items", "Stock Book", nothing(), "itemRows", [] { return QStringList{kItem}; }},
        {"stock report", "Stock Book", clickFor("stockInReport", "stockReportPane"), "stockReportRows",
         [] { return QStringList{kItem, S::of().qty().trimmed() + " 5", S::of().rate()}; }},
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
    // A row or cell of a view: named after the view.
    for (QAccessibleInterface *up = node->parent(); !object && up; up = up->parent())
        object = up->object();
    return QStringLiteral("%1 \"%2\" (role %3, name \"%4\")")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?"),
             object ? object->objectName() : QString())
        .arg(int(node->role()))
        .arg(node->text(QAccessible::Name));
}

QAccessibleInterface *accessible(QWidget *widget)
{
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

// What a control that takes the focus may be to a screen reader.
bool controlRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Link:
    case QAccessible::PageTab:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Table:
    case QAccessible::Cell:
    case QAccessible::Tree:
    case QAccessible::TreeItem:
    case QAccessible::MenuItem:
    case QAccessible::Dialog:
    case QAccessible::PageTabList:
    case QAccessible::Document: // a PDF preview's pages
    case QAccessible::Pane:     // a section that keeps the focus between its rows
    case QAccessible::ProgressBar: // the busy overlay, which holds the focus while it shows
        return true;
    default:
        return false;
    }
}

QRect onWindow(const QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// A shown label that stands just above the field or just beside it, in the
// field's box or the row that holds the box: what a sighted user reads as the
// field's name.
const QLabel *labelBeside(const QWidget *field)
{
    QList<const QWidget *> rows{field->parentWidget()};
    if (field->parentWidget() && field->parentWidget()->parentWidget())
        rows << field->parentWidget()->parentWidget();
    const QRect at = onWindow(field);
    constexpr int kGap = 16;
    for (const QWidget *row : rows) {
        for (const QLabel *label : row->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (!label->isVisible() || label->text().trimmed().isEmpty() || (label->buddy() && label->buddy() != field)
                || label->textFormat() == Qt::RichText || label->text().startsWith(u'<'))
                continue;
            // A few letters beside a field are its unit ("Rs", "KG"), not its name.
            if (label->text().trimmed().size() <= 3)
                continue;
            const QRect text = onWindow(label);
            const bool above = text.bottom() <= at.top() + 2 && at.top() - text.bottom() <= kGap
                               && text.left() < at.right() && text.right() > at.left();
            // Beside it on the side a line starts from.
            const bool leading = field->layoutDirection() == Qt::RightToLeft
                                     ? qAbs(text.left() - at.right()) <= kGap
                                     : qAbs(at.left() - text.right()) <= kGap;
            const bool beside = text.center().y() >= at.top() && text.center().y() <= at.bottom() && leading;
            if (above || beside)
                return label;
        }
    }
    return nullptr;
}

// What a screen reader would miss or misread in the shown windows.
QStringList faults(QWidget *window)
{
    QStringList found;
    for (QAccessibleInterface *node : wholeTree(window)) {
        const QAccessible::State state = node->state();
        const QAccessible::Role role = node->role();
        const bool operable = state.focusable && !state.disabled;
        if (operable && node->text(QAccessible::Name).trimmed().isEmpty())
            found << QStringLiteral("no name: ") + describe(node);
        // A label takes the focus for the links in its text, and reads as text.
        const bool linkedText = role == QAccessible::StaticText && qobject_cast<QLabel *>(node->object());
        if (operable && !controlRole(role) && !linkedText)
            found << QStringLiteral("no control's role: ") + describe(node);
        if ((role == QAccessible::CheckBox || role == QAccessible::RadioButton) && !state.checkable)
            found << QStringLiteral("says not whether it is on: ") + describe(node);
        QObject *object = node->object();
        if (qobject_cast<OverlayDialog *>(object)
            && (role != QAccessible::Dialog || node->text(QAccessible::Name).isEmpty()))
            found << QStringLiteral("not a named dialog: ") + describe(node);
        if (operable && role == QAccessible::EditableText && object && object->isWidgetType()) {
            const QLabel *label = labelBeside(static_cast<QWidget *>(object));
            if (label && (label->buddy() != object || node->text(QAccessible::Name) != label->text()))
                found << QStringLiteral("not labelled by \"%1\" beside it: ").arg(label->text()) + describe(node);
        }
    }
    return found;
}

// The PIN typed into the shown PIN boxes.
bool typePin(ScenarioApp &app, const QString &pin)
{
    PinBoxes *boxes = nullptr;
    for (QWidget *widget : app.findAll("pinBoxes"))
        if (widget->isVisible())
            boxes = qobject_cast<PinBoxes *>(widget);
    if (!boxes)
        return false;
    boxes->setFocus();
    QTest::keyClicks(boxes, pin);
    return true;
}

// What the screens of the lock leave to read beneath them, and what a screen
// reader would miss on them.
QStringList lockFaults(ScenarioApp &app, const QPointer<QWidget> &home, const QString &screen)
{
    QStringList found;
    for (QAccessibleInterface *node : wholeTree(app.window())) {
        QObject *object = node->object();
        if (home && object && object->isWidgetType() && home->isAncestorOf(static_cast<QWidget *>(object)))
            found << QStringLiteral("exposed beneath: ") + describe(node);
    }
    found << faults(app.window());
    if (!found.isEmpty())
        found.prepend(QStringLiteral("%1, %2, %3 px:").arg(screen, Session::languageCode).arg(app.window()->width()));
    return found;
}

} // namespace

class tst_ScenarioAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void signInPanes_data();
    void signInPanes();
    void signIn();
    void logoutQuestion_data();
    void logoutQuestion();
    void signInPanesAfterLogout_data();
    void signInPanesAfterLogout();
    void makeEntries();
    void walk_data();
    void walk();
    void sidebarSaysWhichSectionIsOpen();
    void cashOrBankSaysWhichIsChosen();
    void switchesSayWhetherTheyAreOn();
    void rowsReadAsTheirWholeLine_data();
    void rowsReadAsTheirWholeLine();
    void fieldsAreLabelledByTheirLabels();
    void lockLeavesNothingBeneath_data();
    void lockLeavesNothingBeneath();
    void amountSetThroughAccessibilityIsSaved();

private:
    // The QR pane and the password pane its link opens, back to the QR pane.
    QStringList signInFaults();
    bool openSection(const QString &section);
    bool sizeWindow(int width);
    bool openLedger();
    QString where(const QString &screen) const;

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
    account.insert("cash", QJsonObject{{kShop, QJsonArray{ServerRecords::cash(1, kCashNotes)}}});
    account.insert("items", QJsonObject{{kShop, QJsonArray{ServerRecords::item(901, kItem)}}});
    account.insert("staff", QJsonObject{{kShop, QJsonArray{ServerRecords::staff(1, ScenarioApp::kBusinessId, kStaff)}}});
    QVERIFY(m_app.seed(account));
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
}

// The walk goes through the languages; the checks after it read English.
void tst_ScenarioAccessibility::init()
{
    const QByteArray test = QTest::currentTestFunction();
    if (test == "signInPanes" || test == "signIn" || test == "logoutQuestion" || test == "signInPanesAfterLogout"
        || test == "walk" || test == "lockLeavesNothingBeneath")
        return;
    QVERIFY2(m_app.chooseLanguage(QStringLiteral("en")) && sizeWindow(1600), qPrintable(m_app.lastError()));
}

bool tst_ScenarioAccessibility::sizeWindow(int width)
{
    if (m_app.window()->size() != windowSize(width))
        m_app.window()->resize(windowSize(width));
    return m_app.settle();
}

QString tst_ScenarioAccessibility::where(const QString &screen) const
{
    return QStringLiteral("%1, %2, %3 px").arg(screen, Session::languageCode).arg(m_app.window()->width());
}

bool tst_ScenarioAccessibility::openSection(const QString &section)
{
    // A screen over the home window (an item's report) goes back as Escape takes it.
    for (int round = 0; round < 3 && !m_app.home() && m_app.navigator() && m_app.navigator()->top(); ++round) {
        QTest::keyClick(m_app.navigator()->top(), Qt::Key_Escape);
        if (!m_app.settle())
            return false;
    }
    const QString away = section == QLatin1String("More") ? QStringLiteral("Tolvarane") : QStringLiteral("More");
    return m_app.closeLayers() && m_app.openSection(away) && m_app.openSection(section);
}

bool tst_ScenarioAccessibility::openLedger()
{
    return openSection("Tolvarane") && ledger()(m_app);
}

// Before the sign-in, in the system's English: the QR pane and the password
// pane its link opens.
void tst_ScenarioAccessibility::signInPanes_data()
{
    widthRows();
}

void tst_ScenarioAccessibility::signInPanes()
{
    QFETCH(int, width);
    QVERIFY(sizeWindow(width));
    const QStringList found = signInFaults();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

QStringList tst_ScenarioAccessibility::signInFaults()
{
    if (m_app.topScreen() != QLatin1String("QrClass"))
        return {QStringLiteral("the login screen is not shown: ") + m_app.topScreen()};
    QStringList found = faults(m_app.window());
    if (!found.isEmpty())
        found.prepend(where("QR sign-in") + u':');
    if (!m_app.click("qrModeLink") || !m_app.waitForWidget("passwordPane") || !m_app.settle())
        return found << m_app.lastError();
    if (const QStringList password = faults(m_app.window()); !password.isEmpty())
        found << where("password sign-in") + u':' << password;
    if (!m_app.click("passwordModeLink") || !m_app.waitForWidget("qrModeLink"))
        found << m_app.lastError();
    return found;
}

void tst_ScenarioAccessibility::signIn()
{
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
}

// The logout is offered while every row is uploaded: before the entries
// below are made.
void tst_ScenarioAccessibility::logoutQuestion_data()
{
    localeWidthRows();
}

void tst_ScenarioAccessibility::logoutQuestion()
{
    QFETCH(QString, locale);
    QFETCH(int, width);
    QVERIFY2(m_app.chooseLanguage(locale) && sizeWindow(width) && openSection("More"), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.waitFor([] { return SQLHelper::getCountOfNotSynced() == 0; }), "rows were left not uploaded");
    QVERIFY2(m_app.click("logoutEntry") && m_app.waitForWidget("logoutDialog"), qPrintable(m_app.lastError()));
    const QStringList found = faults(m_app.window());
    QVERIFY2(m_app.closeLayers(), qPrintable(m_app.lastError()));
    QVERIFY2(found.isEmpty(), qPrintable(where("logout question") + ":\n" + found.join(u'\n')));
}

// The login screen in the language chosen before the logout, right to left.
void tst_ScenarioAccessibility::signInPanesAfterLogout_data()
{
    QTest::addColumn<QString>("locale");
    for (const auto &[language, code] : locales())
        if (code != QLatin1String("en"))
            QTest::addRow("%s", language) << code;
}

void tst_ScenarioAccessibility::signInPanesAfterLogout()
{
    QFETCH(QString, locale);
    QVERIFY2(m_app.chooseLanguage(locale) && m_app.logOut(), qPrintable(m_app.lastError()));
    QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
    for (const int width : kWidths) {
        QVERIFY(sizeWindow(width));
        const QStringList found = signInFaults();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
}

void tst_ScenarioAccessibility::makeEntries()
{
    // A stock move and a bill, made as a user makes them, for the item
    // ledger, the stock report and the bill list.
    DeskWork work(m_app);
    QVERIFY2(work.stockIn(kItem, "5", "100"), qPrintable(work.why()));
    QVERIFY2(work.addBill({{kItem, "2"}}), qPrintable(work.why()));
    QVERIFY(m_app.advance(1100));
    QVERIFY(m_app.closeLayers());
}

void tst_ScenarioAccessibility::walk_data()
{
    screenRows(screens());
}

void tst_ScenarioAccessibility::walk()
{
    QFETCH(int, screen);
    QFETCH(QString, locale);
    QFETCH(int, width);
    const Screen &shown = screens().at(screen);
    const QString name = QString::fromLatin1(shown.name);
    QVERIFY2(m_app.chooseLanguage(locale), qPrintable(m_app.lastError()));
    QVERIFY(sizeWindow(width));
    QVERIFY2(openSection(QString::fromLatin1(shown.section)), qPrintable(where(name) + ": " + m_app.lastError()));
    QVERIFY2(shown.open(m_app), qPrintable(where(name) + " did not open: " + m_app.lastError()));
    QVERIFY(m_app.settle());
    const QStringList found = faults(m_app.window());
    QVERIFY2(m_app.closeLayers(), qPrintable(m_app.lastError()));
    QVERIFY2(found.isEmpty(), qPrintable(where(name) + ":\n" + found.join(u'\n')));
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
    QVERIFY(m_app.closeLayers());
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
    QVERIFY(m_app.closeLayers());
}

void tst_ScenarioAccessibility::rowsReadAsTheirWholeLine_data()
{
    QTest::addColumn<int>("list");
    for (int list = 0; list < rowLists().size(); ++list)
        QTest::addRow("%s", rowLists().at(list).name) << list;
}

void tst_ScenarioAccessibility::rowsReadAsTheirWholeLine()
{
    QFETCH(int, list);
    const RowList &shown = rowLists().at(list);
    const QString view = QString::fromLatin1(shown.view);
    QVERIFY2(openSection(QString::fromLatin1(shown.section)) && shown.open(m_app), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.waitFor([&] { return !m_app.rows(view, Qt::AccessibleTextRole).value(0).isEmpty(); }),
             qPrintable(view + " has no row that reads"));
    // The row of the record the walk seeded: rows the walk saved itself may
    // stand above it, by the time of day the test runs at.
    const QStringList parts = shown.parts();
    const QStringList lines = m_app.rows(view, Qt::AccessibleTextRole);
    qsizetype at = 0;
    for (qsizetype i = 0; i < lines.size() && !parts.isEmpty(); ++i)
        if (lines.at(i).contains(parts.first())) {
            at = i;
            break;
        }
    const QString line = lines.value(at);
    const QString date = m_app.rows(view, Qt::DisplayRole).value(at).trimmed();
    QVERIFY2(line.contains(date), qPrintable(line));
    for (const QString &part : parts)
        QVERIFY2(line.contains(part), qPrintable(QStringLiteral("\"%1\" lacks \"%2\"").arg(line, part)));
    // What a screen reader reads of the row's cell is that line.
    QAccessibleInterface *rows = accessible(m_app.find(view));
    QVERIFY(rows);
    bool read = false;
    for (QAccessibleInterface *node : tree(rows))
        read = read || node->text(QAccessible::Name) == line;
    QVERIFY2(read, qPrintable(line));
    QVERIFY(m_app.closeLayers());
}

// A field with its label beside it: the tree names the field by the label,
// relates the label to it, and keeps the hint as its description.
void tst_ScenarioAccessibility::fieldsAreLabelledByTheirLabels()
{
    QVERIFY2(openSection("Staff Book") && staffMonth()(m_app) && m_app.click("staffMonthGiveSalary")
                 && m_app.waitForWidget("giveSalaryAmount"),
             qPrintable(m_app.lastError()));
    for (const char *name : {"giveSalaryAmount", "giveSalaryDetails"}) {
        auto *field = m_app.find<QLineEdit>(QString::fromLatin1(name));
        auto *label = m_app.find<QLabel>(QString::fromLatin1(name) + QStringLiteral("Label"));
        QVERIFY(field && label);
        QAccessibleInterface *read = accessible(field);
        QCOMPARE(read->text(QAccessible::Name), label->text());
        QCOMPARE(read->text(QAccessible::Description), field->placeholderText());
        const auto labelled = accessible(label)->relations(QAccessible::Labelled);
        QVERIFY2(!labelled.isEmpty() && labelled.constFirst().first == read, name);
    }
    QVERIFY(m_app.closeLayers());
}

void tst_ScenarioAccessibility::lockLeavesNothingBeneath_data()
{
    localeWidthRows();
}

// The lock and the screens of its "Forgot PIN?" road (the one-time code, a
// new PIN and its confirmation), each with the home window dimmed beneath.
void tst_ScenarioAccessibility::lockLeavesNothingBeneath()
{
    QFETCH(QString, locale);
    QFETCH(int, width);
    QVERIFY2(m_app.chooseLanguage(locale) && sizeWindow(width), qPrintable(m_app.lastError()));
    AppSharedPref::savebollInfo(QStringLiteral("enabled"), true);
    AppSharedPref::saveInfo(QStringLiteral("pin"), PinHash::hash(kPin));
    QVERIFY2(openLedger(), qPrintable(m_app.lastError()));
    const auto onTop = [this](const char *screen) { return m_app.topScreen() == QLatin1String(screen); };
    QVERIFY2(m_app.waitFor([&] { return onTop("EnterLock"); }), qPrintable(m_app.topScreen()));
    const QPointer<QWidget> home = m_app.lockedHome();
    QVERIFY(home && home->isVisible());

    QStringList found = lockFaults(m_app, home, "the lock");
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    auto *boxes = m_app.find<PinBoxes>("pinBoxes");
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

    QVERIFY(m_app.click("forgotPinLink"));
    QVERIFY2(m_app.waitFor([&] { return onTop("ForgotPin"); }), qPrintable(m_app.topScreen()));
    QVERIFY(m_app.settle());
    found = lockFaults(m_app, home, "the one-time code");
    QVERIFY(m_app.type("otpField", kCode));
    QVERIFY2(m_app.waitFor([&] { return onTop("LockScreen"); }), qPrintable(m_app.topScreen()));
    QVERIFY(m_app.settle());
    found << lockFaults(m_app, home, "a new PIN");
    QVERIFY(typePin(m_app, kPin));
    QVERIFY2(m_app.waitFor([&] { return onTop("ConfirmScreen"); }), qPrintable(m_app.topScreen()));
    QVERIFY(m_app.settle());
    found << lockFaults(m_app, home, "the new PIN again");
    QVERIFY(typePin(m_app, kPin));
    QVERIFY2(m_app.waitFor([&] { return onTop("EnterLock"); }), qPrintable(m_app.topScreen()));

    QVERIFY(typePin(m_app, kPin));
    QVERIFY(m_app.waitFor([&] { return onTop("HomeScreen"); }));
    AppSharedPref::savebollInfo(QStringLiteral("enabled"), false);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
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

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <cashreportservice.h>

#include <amountcalculator.h>
#include <appclock.h>
#include <appsharedpref.h>
#include <commonservice.h>
#include <entryfieldfilter.h>
#include <eventbus.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <uibridge.h>

#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(EntryFieldFilter::Kind)

namespace {

const QString kCreated = QStringLiteral("2024-01-01 09:00:00");
const QString kBusinessPath = QStringLiteral("biz");

ContactsModels contact(const QString &id, const QString &name, const QString &phone)
{
    ContactsModels entry;
    entry.id = id;
    entry.name = name;
    entry.phone = phone;
    entry.fbId = kBusinessPath + QStringLiteral("/Clients/") + id;
    return entry;
}

QStringList idsOf(const QList<ContactsModels> &rows)
{
    QStringList ids;
    for (const ContactsModels &row : rows)
        ids.append(row.id);
    return ids;
}

} // namespace

class tst_CashEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void calculator_data();
    void calculator();
    void calcValueOutlivesAnOpening();
    void inputFilters_data();
    void inputFilters();

    void newEntryOpensOnTheDayAtTheCurrentTime();
    void secondOpeningForgetsTheFirst();
    void editLoadsTheStoredEntry_data();
    void editLoadsTheStoredEntry();
    void editOfAMissingEntryKeepsTheDefaults();
    void pickedTimeKeepsTheDay();
    void pickedItemsReachTheEditor();

    void partySearch_data();
    void partySearch();
    void searchClearAndReopen();
    void newPartyContinue_data();
    void newPartyContinue();
    void choosingReplacesTheChoice();

private:
    void freshDatabase();
    QString addParty(const QString &name, qint64 type, const QString &phone);
    QString addItem(const QString &name);

    TestEnv m_env;
    RecordingPresenter m_presenter;
    QString m_business;
};

void tst_CashEditor::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    Session::currencyPrefix = QStringLiteral("Rs ");
    ParentClass::selectedItems.clear();
    EventBus::removeAll(QStringLiteral("addItems"));
    AppClock::fixed = [] { return QDateTime(QDate(2024, 3, 1), QTime(14, 7, 31)); };
    m_presenter.messages.clear();
    UiBridge::setPresenter(&m_presenter);
    CommonService::dialCodeGlobal = QStringLiteral("+92");
    m_business.clear();
}

void tst_CashEditor::cleanupTestCase()
{
    SQLHelper::closeForTesting();
    AppClock::fixed = nullptr;
    UiBridge::setPresenter(nullptr);
}

void tst_CashEditor::freshDatabase()
{
    m_business = QString::number(SQLHelper::insertBusiness(1, QStringLiteral("Shop"), QString(), kBusinessPath,
                                                           kCreated, QStringLiteral("Rs"), kBusinessPath));
    Session::businessId = m_business;
}

QString tst_CashEditor::addParty(const QString &name, qint64 type, const QString &phone)
{
    static int counter = 0;
    const QString offline = QStringLiteral("p%1").arg(++counter);
    return QString::number(SQLHelper::insertClient(m_business, type, name,
                                                   kBusinessPath + QStringLiteral("/Clients/") + offline,
                                                   kCreated, phone, offline));
}

QString tst_CashEditor::addItem(const QString &name)
{
    static int counter = 0;
    const QString offline = QStringLiteral("i%1").arg(++counter);
    return QString::number(SQLHelper::insertItem(m_business.toLongLong(), name, QStringLiteral("kg"), 10, 12,
                                                 kBusinessPath + QStringLiteral("/Items/") + offline, kCreated,
                                                 offline));
}

// One row per edge of the calculator: what is typed or held in the history
// line, the control used, and every field the editor shows afterwards.
void tst_CashEditor::calculator_data()
{
    QTest::addColumn<QString>("action");     // type, enter, history, backspace
    QTest::addColumn<QString>("input");      // the typed text, or the history line
    QTest::addColumn<double>("carried");     // calcValue before
    QTest::addColumn<bool>("rowBefore");     // showHistory before
    QTest::addColumn<bool>("invalidBefore"); // invalidAmount before
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("history");
    QTest::addColumn<bool>("row");
    QTest::addColumn<bool>("invalid");

    // Typing: the result line follows the text; the bound counts the figures alone.
    QTest::newRow("type the bound") << "type" << "99999999" << 0.0 << false << false
                                    << "99999999" << "99999999" << "" << false << false;
    QTest::newRow("type above the bound") << "type" << "100000000" << 0.0 << false << false
                                          << "100000000" << "100000000" << "" << false << true;
    QTest::newRow("type a million") << "type" << "1000000" << 0.0 << false << false
                                    << "1000000" << "1000000" << "" << false << false;
    QTest::newRow("type a million with decimals") << "type" << "1000000.00" << 0.0 << false << false
                                                  << "1000000.00" << "1000000.00" << "" << false << true;
    QTest::newRow("type a sum of figures over the bound")
        << "type" << "5000000+5000000" << 0.0 << false << false << "5000000+5000000" << "5000000+5000000"
        << "" << false << true;
    QTest::newRow("type nothing") << "type" << "" << 0.0 << false << true << "" << "" << "" << false << false;

    // Enter: precedence, "^", one trailing operator dropped, "##.##".
    QTest::newRow("enter drops a trailing operator") << "enter" << "12+3*" << 0.0 << false << false
                                                     << "15" << "15" << "" << false << false;
    QTest::newRow("enter by precedence") << "enter" << "2+3*4" << 0.0 << false << false
                                         << "14" << "14" << "" << false << false;
    QTest::newRow("enter a quotient") << "enter" << "10/4" << 0.0 << false << false
                                      << "2.5" << "2.5" << "" << false << false;
    QTest::newRow("enter rounds to two decimals") << "enter" << "1/3" << 0.0 << false << false
                                                  << "0.33" << "0.33" << "" << false << false;
    QTest::newRow("enter parentheses") << "enter" << "(2+3)*4" << 0.0 << false << false
                                       << "20" << "20" << "" << false << false;
    QTest::newRow("enter a half") << "enter" << "0.5" << 0.0 << false << false
                                  << "0.5" << "0.5" << "" << false << false;
    QTest::newRow("enter a power") << "enter" << "2^3" << 0.0 << false << false
                                   << "8" << "8" << "" << false << false;
    QTest::newRow("enter a power before a sum") << "enter" << "2+3^2" << 0.0 << false << false
                                                << "11" << "11" << "" << false << false;
    QTest::newRow("enter a comma changes nothing") << "enter" << "12,5" << 0.0 << false << false
                                                   << "12,5" << "12,5" << "" << false << false;
    QTest::newRow("enter a division by zero changes nothing")
        << "enter" << "5/0" << 0.0 << false << false << "5/0" << "5/0" << "" << false << false;
    QTest::newRow("enter keeps the mark of the last keystroke")
        << "enter" << "99999999/9" << 0.0 << false << false << "11111111" << "11111111" << "" << false << true;
    QTest::newRow("enter leaves the history row") << "enter" << "7" << 0.0 << true << false
                                                  << "7" << "7" << "" << true << false;

    // The history line: left to right, no precedence, from calcValue.
    QTest::newRow("history above the bound") << "history" << "100000000" << 0.0 << true << false
                                             << "old" << "100000000" << "100000000" << false << true;
    QTest::newRow("history zero keeps the row") << "history" << "0" << 0.0 << true << true
                                                << "old" << "0" << "0" << true << false;
    QTest::newRow("history without precedence") << "history" << "2+3×4" << 0.0 << false << false
                                                << "old" << "20" << "2+3×4" << true << false;
    QTest::newRow("history divide then subtract") << "history" << "12÷4-1" << 0.0 << false << false
                                                  << "old" << "2" << "12÷4-1" << true << false;
    QTest::newRow("history below zero hides the row") << "history" << "5-10" << 0.0 << true << false
                                                      << "old" << "-5" << "5-10" << false << false;
    QTest::newRow("history missing an operand changes nothing")
        << "history" << "5-" << 0.0 << true << true << "old" << "old" << "5-" << true << true;
    QTest::newRow("history not a number stops") << "history" << "5+x" << 0.0 << false << false
                                                << "old" << "old" << "5+x" << false << false;
    QTest::newRow("history starts from the carried value") << "history" << "+5" << 10.0 << false << false
                                                           << "old" << "15" << "+5" << true << false;
    QTest::newRow("history empty") << "history" << "  " << 0.0 << true << true
                                   << "old" << "" << "  " << true << true;

    // Backspace works on the history line, not on the amount.
    QTest::newRow("backspace shortens the history") << "backspace" << "1500" << 0.0 << false << false
                                                    << "150" << "150" << "150" << true << false;
    QTest::newRow("backspace to nothing keeps the row") << "backspace" << "5" << 0.0 << true << false
                                                        << "" << "" << "" << true << false;
    QTest::newRow("backspace on an empty history clears the amount")
        << "backspace" << "" << 0.0 << true << true << "" << "old" << "" << false << false;
}

void tst_CashEditor::calculator()
{
    QFETCH(QString, action);
    QFETCH(QString, input);
    QFETCH(double, carried);
    QFETCH(bool, rowBefore);
    QFETCH(bool, invalidBefore);

    CashReportService service;
    service.calcValue = carried;
    service.showHistory = rowBefore;
    service.invalidAmount = invalidBefore;
    service.amountController = QStringLiteral("old");
    service.resultController = QStringLiteral("old");
    const int focusBefore = service.amountFocus;
    if (action == QLatin1String("type")) {
        service.onChange(input);
    } else if (action == QLatin1String("enter")) {
        service.onChange(input);
        service.evalExpression(input);
    } else {
        service.historyController = input;
        if (action == QLatin1String("history"))
            service.calculate_history();
        else
            service.backSpace();
    }

    QTEST(service.amountController, "amount");
    QTEST(service.resultController, "result");
    QTEST(service.historyController, "history");
    QTEST(service.showHistory, "row");
    QTEST(service.invalidAmount, "invalid");
    // Enter gives the field the focus only when it wrote a value.
    if (action == QLatin1String("enter")) {
        const bool wrote = AmountCalculator::parse(input, AmountCalculator::Operators::WithPower).has_value();
        QCOMPARE(service.amountFocus != focusBefore, wrote);
    }
}

void tst_CashEditor::calcValueOutlivesAnOpening()
{
    freshDatabase();
    CashReportService service;
    service.historyController = QStringLiteral("40");
    QCOMPARE(service.calculate_history(), QStringLiteral("40"));
    service.setData(QString(), m_business, QStringLiteral("green"), QStringLiteral("new"),
                    QStringLiteral("2024-03-01"), nullptr);
    QCOMPARE(service.historyController, QString());
    service.historyController = QStringLiteral("÷4");
    QCOMPARE(service.calculate_history(), QStringLiteral("10"));
}

void tst_CashEditor::inputFilters_data()
{
    QTest::addColumn<EntryFieldFilter::Kind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    const auto amount = EntryFieldFilter::Amount;
    const auto bill = EntryFieldFilter::CashBillNo;
    QTest::newRow("amount drops letters") << amount << "12a5" << "125";
    QTest::newRow("amount keeps the point through the range") << amount << "12.50" << "12.50";
    QTest::newRow("amount keeps the operators") << amount << "(2+3)*4/2-1^2%" << "(2+3)*4/2-1^2%";
    QTest::newRow("amount keeps only the Urdu zero") << amount << "۵۰" << "۰";
    QTest::newRow("amount keeps the line break") << amount << "1\n2" << "1\n2";
    QTest::newRow("amount drops the blank and the hash") << amount << "1 #2" << "12";
    QTest::newRow("bill keeps every Urdu figure") << bill << "۰۱۲۳۴۵۶۷۸۹" << "۰۱۲۳۴۵۶۷۸۹";
    QTest::newRow("bill drops the hash and keeps the blank") << bill << "A #12" << "A 12";
    QTest::newRow("bill keeps Urdu letters and the rupee sign") << bill << "چاول ₨ ‘" << "چاول ₨ ‘";
    QTest::newRow("bill keeps the range and the braces") << bill << "{1,2-3.4/5:6;7<8=9>?@}"
                                                         << "{1,2-3.4/5:6;7<8=9>?@}";
    QTest::newRow("bill drops underscore, brackets and caret") << bill << "a_b[c]d^e\\f" << "abcdef";
}

void tst_CashEditor::inputFilters()
{
    QFETCH(EntryFieldFilter::Kind, kind);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(EntryFieldFilter::keep(kind, typed), kept);
    // The validator rewrites typed text the same way, the cursor after what was kept.
    EntryFieldFilter filter(kind);
    QString text = typed;
    int position = int(typed.size());
    QCOMPARE(filter.validate(text, position), QValidator::Acceptable);
    QCOMPARE(text, kept);
    QCOMPARE(position, int(kept.size()));
}

void tst_CashEditor::newEntryOpensOnTheDayAtTheCurrentTime()
{
    freshDatabase();
    addParty(QStringLiteral("Corner Store"), 0, QStringLiteral("923001234567"));
    addParty(QStringLiteral("Meezan Bank (MBL)"), 2, QStringLiteral("0099887"));
    AppSharedPref::saveInfo(QStringLiteral("phone"), QStringLiteral("+923001112223"));

    CashReportService service;
    QSignalSpy changed(&service, &CashReportService::changed);
    const int focusBefore = service.amountFocus;
    service.setData(QString(), m_business, QStringLiteral("green"), QStringLiteral("new"),
                    QStringLiteral("2024-03-01"), nullptr);
    QCOMPARE(service.entryDateTime, QStringLiteral("2024-03-01 14:07:00"));
    QCOMPARE(service.dateText, QStringLiteral("2024-03-01"));
    QCOMPARE(service.timeText, QStringLiteral("14:07:00"));
    QCOMPARE(service.entryTime.hour(), 14);
    QCOMPARE(service.partyLabel, QStringLiteral("Select Party"));
    QCOMPARE(service.amountController, QString());
    QCOMPARE(service.entryColour, QStringLiteral("green"));
    QCOMPARE(service.editorMode, QStringLiteral("new"));
    QCOMPARE(service.editorBusinessId, m_business);
    QCOMPARE(Session::phone, QStringLiteral("923001112223"));
    QCOMPARE(service.allParties.size(), 2);
    QCOMPARE(idsOf(service.shownParties), idsOf(service.allParties));
    QVERIFY(service.amountFocus != focusBefore);
    QVERIFY(!changed.isEmpty());

    // A stored date-time as the day reads as its day.
    service.setData(QString(), m_business, QStringLiteral("red"), QStringLiteral("new"),
                    QStringLiteral("2024-12-09 08:00:00"), nullptr);
    QCOMPARE(service.entryDateTime, QStringLiteral("2024-12-09 14:07:00"));
}

void tst_CashEditor::secondOpeningForgetsTheFirst()
{
    freshDatabase();
    CashReportService service;
    service.setData(QString(), m_business, QStringLiteral("green"), QStringLiteral("new"),
                    QStringLiteral("2024-03-01"), nullptr);
    service.amountController = QStringLiteral("500");
    service.historyController = QStringLiteral("500");
    service.detailsController = QStringLiteral("rice");
    service.billNoController = QStringLiteral("12");
    service.invalidAmount = true;
    service.showHistory = true;
    service.saving = true;
    service.showSavedMark = true;
    service.partySearchController = QStringLiteral("ali");
    service.UserSelected(QStringLiteral("Ali"), QStringLiteral("4"), QStringLiteral("biz/Clients/p4"),
                         QStringLiteral("923001234567"));
    ImageModel photo;
    photo.file = QStringLiteral("/tmp/a.jpg");
    service.editorImages = {photo};
    service.photoFile1 = QStringLiteral("/tmp/a.jpg");
    service.serverPhoto2 = true;
    ParentClass::selectedItems = {ItemModel{}};
    service.itemCount = 1;

    service.setData(QString(), m_business, QStringLiteral("red"), QStringLiteral("new"),
                    QStringLiteral("2024-03-02"), nullptr);
    QCOMPARE(service.amountController, QString());
    QCOMPARE(service.historyController, QString());
    QCOMPARE(service.detailsController, QString());
    QCOMPARE(service.billNoController, QString());
    QVERIFY(!service.invalidAmount);
    QVERIFY(!service.showHistory);
    QVERIFY(!service.saving);
    QVERIFY(!service.showSavedMark);
    QCOMPARE(service.partyLabel, QStringLiteral("Select Party"));
    QCOMPARE(service.selectedPartyId, QString());
    QCOMPARE(service.selectedPartyPath, QString());
    QCOMPARE(service.selectedPartyPhone, QString());
    QVERIFY(!service.newParty);
    QVERIFY(service.editorImages.isEmpty());
    QCOMPARE(service.photoFile1, QString());
    QVERIFY(!service.serverPhoto2);
    QCOMPARE(service.serverPhotoCount, -1);
    QVERIFY(ParentClass::selectedItems.isEmpty());
    QCOMPARE(service.itemCount, 0);
    // The picker's search text is kept from one opening to the next.
    QCOMPARE(service.partySearchController, QStringLiteral("ali"));
}

void tst_CashEditor::editLoadsTheStoredEntry_data()
{
    QTest::addColumn<QString>("shape"); // party, none, items, ledger
    QTest::addColumn<double>("cashIn");
    QTest::addColumn<double>("cashOut");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("shownDetails");
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("partyLabel");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("photos");

    QTest::newRow("with a party and its items, bill suffix")
        << "party" << 0.0 << 1234.5 << "rice_bill_12" << "1234.5" << "rice" << "12" << "Corner Store" << 2 << 1;
    QTest::newRow("without party or items, bill alone")
        << "none" << 500.0 << 0.0 << "_bill_12" << "500" << "" << "12" << "" << 0 << 0;
    QTest::newRow("without party, items on its own path")
        << "items" << 250.25 << 0.0 << "sugar" << "250.25" << "sugar" << "" << "" << 1 << 0;
    QTest::newRow("made from a ledger, the ledger entry's items and photos")
        << "ledger" << 80.0 << 0.0 << "" << "80" << "" << "" << "Corner Store" << 1 << 2;
}

void tst_CashEditor::editLoadsTheStoredEntry()
{
    QFETCH(QString, shape);
    QFETCH(double, cashIn);
    QFETCH(double, cashOut);
    QFETCH(QString, details);

    freshDatabase();
    const QString party = addParty(QStringLiteral("Corner Store"), 1, QStringLiteral("923001234567"));
    const QString partyPath = SQLHelper::getClientFbId(party);
    const QString cashPath = kBusinessPath + QStringLiteral("/CashRegister/c1");
    const QString ledgerPath = partyPath + QStringLiteral("/Transactions/c1");
    const bool linked = shape == QLatin1String("party") || shape == QLatin1String("ledger");
    const QString link = linked ? ledgerPath : shape == QLatin1String("items") ? cashPath : QString();
    const QString stored = QStringLiteral("2024-03-01 15:30:00");
    const QString cashId = QString::number(SQLHelper::insertCashEntry(
        m_business, stored, cashIn, cashOut, details, cashPath, stored, link, QStringLiteral("c1")));
    if (linked)
        SQLHelper::insertTransaction(party, QStringLiteral("1234.5"), QStringLiteral("0"), details, stored,
                                     ledgerPath, cashPath, stored, QStringLiteral("c1"));
    const QString rice = addItem(QStringLiteral("Rice"));
    const QString oil = addItem(QStringLiteral("Oil"));
    const auto move = [&](const QString &item, const QString &moveLink, const QString &offline) {
        SQLHelper::insertStock(item, QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("10"),
                               QStringLiteral("20"), QStringLiteral("0"), QString(), stored,
                               kBusinessPath + QStringLiteral("/ItemsDetail/") + offline, stored, moveLink,
                               QStringLiteral("CashRegister"), offline);
    };
    if (shape == QLatin1String("party")) {
        move(rice, cashPath, QStringLiteral("s1"));
        move(oil, cashPath, QStringLiteral("s2"));
        SQLHelper::insertTransactionImages(cashId.toLongLong(), QStringLiteral("1700000000000"),
                                           cashPath + QStringLiteral("/Images/g1"), stored, QStringLiteral("g1"));
    } else if (shape == QLatin1String("items")) {
        move(rice, cashPath, QStringLiteral("s3"));
    } else if (shape == QLatin1String("ledger")) {
        move(oil, ledgerPath, QStringLiteral("s4"));
        SQLHelper::insertTransactionImages(cashId.toLongLong(), QStringLiteral("1700000000001"),
                                           cashPath + QStringLiteral("/Images/g2"), stored, QStringLiteral("g2"));
        SQLHelper::insertTransactionImages(cashId.toLongLong(), QStringLiteral("1700000000002"),
                                           ledgerPath + QStringLiteral("/Images/g3"), stored, QStringLiteral("g3"));
    }

    CashReportService service;
    service.setData(cashId, m_business, cashIn > 0 ? QStringLiteral("green") : QStringLiteral("red"),
                    QStringLiteral("edit"), stored, nullptr);

    QCOMPARE(service.editorMode, QStringLiteral("edit"));
    QCOMPARE(service.entryDateTime, stored);
    QCOMPARE(service.dateText, QStringLiteral("2024-03-01"));
    QCOMPARE(service.timeText, QStringLiteral("15:30:00"));
    QCOMPARE(service.entryTime, QTime(15, 30));
    QTEST(service.amountController, "amount");
    QTEST(service.historyController, "amount");
    QTEST(service.resultController, "amount");
    QTEST(service.detailsController, "shownDetails");
    QTEST(service.billNoController, "bill");
    QTEST(service.partyLabel, "partyLabel");
    QCOMPARE(service.editRecordPath, cashPath);
    QCOMPARE(service.selectedPartyPath, link);
    QCOMPARE(CashReportService::loadedEntryLink, link);
    QCOMPARE(service.selectedPartyId, linked ? party : QStringLiteral("null"));
    QCOMPARE(service.loadedPartyId, service.selectedPartyId);
    QCOMPARE(service.selectedPartyPhone, linked ? QStringLiteral("923001234567") : QString());
    QTEST(int(ParentClass::selectedItems.size()), "items");
    QTEST(service.itemCount, "items");
    QTEST(int(service.editorImages.size()), "photos");
}

void tst_CashEditor::editOfAMissingEntryKeepsTheDefaults()
{
    freshDatabase();
    CashReportService service;
    service.setData(QStringLiteral("404"), m_business, QStringLiteral("red"), QStringLiteral("edit"),
                    QStringLiteral("2024-03-01"), nullptr);
    QCOMPARE(service.editorMode, QStringLiteral("edit"));
    QCOMPARE(service.editRecordPath, QString());
    QCOMPARE(service.entryDateTime, QStringLiteral("2024-03-01 14:07:00"));
    QCOMPARE(service.amountController, QString());
    QCOMPARE(service.partyLabel, QStringLiteral("Select Party"));
}

void tst_CashEditor::pickedTimeKeepsTheDay()
{
    freshDatabase();
    CashReportService service;
    service.setData(QString(), m_business, QStringLiteral("green"), QStringLiteral("new"),
                    QStringLiteral("2024-03-01"), nullptr);
    service.setTime(QStringLiteral("07:03:00"));
    QCOMPARE(service.entryDateTime, QStringLiteral("2024-03-01 07:03:00"));
    QCOMPARE(service.dateText, QStringLiteral("2024-03-01"));
}

void tst_CashEditor::pickedItemsReachTheEditor()
{
    const QString topic = QStringLiteral("addItems");
    CashReportService service;
    // Two taps on "Add Item": two handlers, one left after a pick.
    service.itemsService();
    service.itemsService();
    QCOMPARE(EventBus::listenerCount(topic), 2);

    ItemModel kept;
    kept.name = QStringLiteral("Rice");
    ItemModel removed;
    removed.isRemoved = true;
    ParentClass::selectedItems = {kept, removed};
    Session::pickedItemsTotal = 1500;
    QSignalSpy changed(&service, &CashReportService::changed);

    // Other messages change nothing and keep the handlers.
    EventBus::publish(topic, QString());
    EventBus::publish(topic, QStringLiteral("false"));
    QCoreApplication::processEvents();
    QVERIFY(changed.isEmpty());
    QCOMPARE(EventBus::listenerCount(topic), 2);

    EventBus::publish(topic, QStringLiteral("true"));
    QTRY_COMPARE(service.itemCount, 1);
    QCOMPARE(service.amountController, QStringLiteral("1500"));
    QCOMPARE(service.historyController, QStringLiteral("1500"));
    QCOMPARE(service.resultController, QStringLiteral("1500"));
    QVERIFY(service.showHistory);
    QCOMPARE(Session::pickedItemsTotal, -1.0);
    QCoreApplication::processEvents();
    QCOMPARE(EventBus::listenerCount(topic), 1);

    // A later pick of nothing empties the amount; the handler is still there.
    ParentClass::selectedItems = {removed};
    Session::pickedItemsTotal = 0;
    EventBus::publish(topic, QStringLiteral("true"));
    QTRY_COMPARE(service.itemCount, 0);
    QCOMPARE(service.amountController, QString());
    QCOMPARE(service.historyController, QString());
}

void tst_CashEditor::partySearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("substring, any case") << "STORE" << QStringList{"1", "2"};
    QTest::newRow("a run of digits in the phone") << "3001" << QStringList{"1", "3"};
    QTest::newRow("national form does not match") << "03001" << QStringList{};
    QTest::newRow("bank account by its stored phone") << "0099" << QStringList{"4"};
}

void tst_CashEditor::partySearch()
{
    QFETCH(QString, text);
    CashReportService service;
    service.allParties = {contact("1", "Corner Store", "923001234567"), contact("2", "Storehouse", ""),
                          contact("3", "Ali", "923001999999"), contact("4", "Meezan Bank", "0099887")};
    service.shownParties = service.allParties;
    service.filterSearchResults(text);
    QTEST(idsOf(service.shownParties), "ids");
    QVERIFY(service.partySearchActive);
    QCOMPARE(service.partySearchController, text);
}

void tst_CashEditor::searchClearAndReopen()
{
    CashReportService service;
    service.allParties = {contact("1", "Corner Store", "923001234567"), contact("2", "Ali", "")};
    service.shownParties = service.allParties;
    int opened = 0;
    connect(&service, &CashReportService::partyPickerRequested, [&opened] { ++opened; });

    service.partyDialog(nullptr);
    QCOMPARE(opened, 1);
    service.filterSearchResults(QStringLiteral("co"));
    service.filterSearchResults(QStringLiteral("c"));
    QCOMPARE(idsOf(service.shownParties), QStringList{"1"});
    // Deleting the text shows everything again but keeps the clear icon.
    service.filterSearchResults(QString());
    QCOMPARE(service.shownParties.size(), 2);
    QVERIFY(service.partySearchActive);
    service.clearSearch();
    QVERIFY(!service.partySearchActive);
    QCOMPARE(service.partySearchController, QString());

    // Reopening shows the old search and its list, the clear icon hidden, +92 again.
    service.filterSearchResults(QStringLiteral("ali"));
    service.AddClick();
    CommonService::dialCodeGlobal = QStringLiteral("+44");
    service.partyDialog(nullptr);
    QCOMPARE(service.partySearchController, QStringLiteral("ali"));
    QCOMPARE(idsOf(service.shownParties), QStringList{"2"});
    QVERIFY(!service.partySearchActive);
    QVERIFY(!service.addPartyMode);
    QCOMPARE(CommonService::dialCodeGlobal, QStringLiteral("+92"));
}

void tst_CashEditor::newPartyContinue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("phone");
    QTest::newRow("trimmed name, no number") << "  Rashid  " << "" << true << "Rashid" << "";
    QTest::newRow("national number with its zero") << "Rashid" << "03001234567" << true << "Rashid"
                                                   << "+92-3001234567";
    QTest::newRow("a number without figures stays") << "Rashid" << "--" << true << "Rashid" << "--";
    QTest::newRow("no name") << "   " << "03001234567" << false << "Select Party" << "";
}

void tst_CashEditor::newPartyContinue()
{
    QFETCH(QString, name);
    QFETCH(QString, mobile);
    QFETCH(bool, chosen);
    CashReportService service;
    service.partyLabel = QStringLiteral("Select Party");
    service.partyDialog(nullptr);
    service.AddClick();
    QVERIFY(service.addPartyMode);
    service.filterSearchResults(name);
    service.setPartyPhone(mobile);
    QCOMPARE(service.continueNewParty(), chosen);
    QTEST(service.partyLabel, "label");
    QTEST(service.selectedPartyPhone, "phone");
    QCOMPARE(service.newParty, chosen);
    QCOMPARE(service.selectedPartyId, QString());
    QCOMPARE(m_presenter.messages, chosen ? QStringList() : QStringList{QStringLiteral("Name required!")});
}

void tst_CashEditor::choosingReplacesTheChoice()
{
    CashReportService service;
    service.UserSelected(QStringLiteral("Corner Store"), QStringLiteral("7"), QStringLiteral("biz/Clients/p7"),
                         QStringLiteral("923001234567"));
    QVERIFY(!service.newParty);
    QCOMPARE(service.selectedPartyId, QStringLiteral("7"));
    QCOMPARE(service.selectedPartyPath, QStringLiteral("biz/Clients/p7"));
    QCOMPARE(service.selectedPartyPhone, QStringLiteral("923001234567"));
    QCOMPARE(service.partyLabel, QStringLiteral("Corner Store"));

    service.filterSearchResults(QStringLiteral("Rashid"));
    service.setPartyPhone(QStringLiteral("03211234567"));
    QVERIFY(service.continueNewParty());
    QVERIFY(service.newParty);
    QCOMPARE(service.selectedPartyId, QString());
    QCOMPARE(service.selectedPartyPath, QString());
    QCOMPARE(service.selectedPartyPhone, QStringLiteral("+92-3211234567"));
    QCOMPARE(service.partyLabel, QStringLiteral("Rashid"));
}

QTEST_MAIN(tst_CashEditor)
#include "tst_casheditor.moc"

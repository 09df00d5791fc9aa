// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <amountcalculator.h>
#include <entryfieldfilter.h>
#include <homeclassservice.h>

#include <banklogo.h>
#include <commonservice.h>
#include <eventbus.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <QCoro/QCoroTask>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <optional>

using OptionalReal = std::optional<double>;
using OptionalText = std::optional<QString>;
// QtTest keeps table cells as QVariant, so addColumn and QFETCH need these types declared. In the
// tables an empty optional means that no value is produced, which differs from 0 or an empty text.
Q_DECLARE_METATYPE(OptionalReal)
Q_DECLARE_METATYPE(OptionalText)
Q_DECLARE_METATYPE(EntryFieldFilter::Kind)

namespace {

// A fixed creation stamp for the business and its parties, so that stored rows do not depend on
// the wall clock.
const QString kCreated = QStringLiteral("2024-01-01 09:00:00");

// Inserts a party and returns its row id as text. The static counter runs on through the whole
// test program, so the ids p1, p2 and so on stay distinct even though each test starts with
// another database.
QString addParty(const QString &business, const QString &name, qint64 type, const QString &phone)
{
    static int counter = 0;
    const QString offline = QStringLiteral("p%1").arg(++counter);
    return QString::number(SQLHelper::insertClient(business, type, name,
                                                   QStringLiteral("biz/Clients/") + offline,
                                                   kCreated, phone, offline));
}

// Inserts a ledger entry and returns its row id as text. The party must exist already, because the
// entry's path is built from the path stored with it: a party at biz/Clients/p3 gets
// biz/Clients/p3/Transactions/t5. The same date is passed for both date arguments of the insert.
QString addEntry(const QString &party, const QString &gave, const QString &got, const QString &notes,
                 const QString &date, const QString &link, QString *fbId = nullptr)
{
    static int counter = 0;
    const QString offline = QStringLiteral("t%1").arg(++counter);
    const QString path = SQLHelper::getClientFbId(party) + QStringLiteral("/Transactions/") + offline;
    // The path is handed out so that a second entry can name this one as its counterpart through
    // the link argument.
    if (fbId)
        *fbId = path;
    return QString::number(
        SQLHelper::insertTransaction(party, gave, got, notes, date, path, link, date, offline));
}

// Builds a party in memory only. Tests of the picker lists use it to run without a database, with
// ids they can choose themselves.
ContactsModels contact(const QString &id, const QString &name, const QString &phone, qint64 type)
{
    ContactsModels entry;
    entry.id = id;
    entry.name = name;
    entry.phone = phone;
    entry.type = type;
    entry.fbId = QStringLiteral("biz/Clients/") + id;
    return entry;
}

} // namespace

// QtTest runs each private slot as a test, except init, cleanupTestCase and the slots ending in
// _data, which fill the table for the slot of the same name. The tests work on HomeClassService
// directly and read the outcome from its form state, without any widgets.
class tst_EntryForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void enterEvaluator_data();
    void enterEvaluator();
    void calculationRow_data();
    void calculationRow();
    void typedAmountLimit_data();
    void typedAmountLimit();
    void amountToStore_data();
    void amountToStore();
    void allowLists_data();
    void allowLists();

    void newFormStartsEmptyWithToday();
    void editLoadsEntryWithPartyLink();
    void editLoadsCashLinkAndNotes_data();
    void editLoadsCashLinkAndNotes();
    void pickedTimeKeepsTheEntryDay();
    void pickedItemsTotalReachesTheForm();

    void pickerSearch_data();
    void pickerSearch();
    void pickListsFollowTheBusiness();
    void counterToggles();
    void editedLinkDroppedAndPicked();
    void addNewCustomer();

private:
    // A fresh database file with one business; only the tests that read rows pay for it.
    void freshDatabase()
    {
        // Call this before addParty, which needs m_business. The new row id goes to the session as
        // well, so parties added under m_business belong to the business the session has open.
        m_business = QString::number(SQLHelper::insertBusiness(
            1, QStringLiteral("Shop"), QString(), QStringLiteral("biz"), kCreated, QStringLiteral("Rs"),
            QStringLiteral("biz")));
        Session::businessId = m_business;
    }

    // Lives as long as the test object and is renewed by init(), so what one test stores does not
    // reach the next.
    TestEnv m_env;
    // Row id of the business as text, empty until a test calls freshDatabase().
    QString m_business;
};

// QtTest calls this before each test function and again before each data row. Session, selected
// items, clock and event bus are shared by the whole process, so whatever a test leaves in them
// would otherwise leak into the next one.
void tst_EntryForm::init()
{
    // Closing comes first so that no connection is still open on the old environment when it is
    // renewed.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    Session::currencyPrefix = QStringLiteral("Rs ");
    m_business.clear();
    ParentClass::selectedItems.clear();
    // Today is pinned to 7 March 2024, 09:05, which is where the expected label "07 Mar, 2024"
    // comes from. A test that needs another day replaces the clock itself, and the next init()
    // puts this one back.
    EntryFormState::clock = [] { return QDateTime(QDate(2024, 3, 7), QTime(9, 5, 0)); };
    // Drops handlers left by services of earlier tests. Without this the listener count of exactly
    // 1 checked further down would depend on the order of the tests.
    EventBus::removeAll(QStringLiteral("addItems"));
}

// Runs once after the last test, while m_env still exists, so the database is closed before its
// environment goes away.
void tst_EntryForm::cleanupTestCase()
{
    SQLHelper::closeForTesting();
    EntryFormState::clock = nullptr;
}

// These rows follow normal precedence, so 2+3*4 is 2+12 = 14, unlike the calculation row tested
// next. A trailing operator is forgiven, but an open bracket, a comma or a missing operator
// between 2 and (3) gives no value at all.
void tst_EntryForm::enterEvaluator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptionalReal>("value");
    QTest::newRow("sum") << "100+50" << OptionalReal(150);
    QTest::newRow("precedence") << "2+3*4" << OptionalReal(14);
    QTest::newRow("precedence first") << "2*3+4" << OptionalReal(10);
    QTest::newRow("parentheses") << "(2+3)*4" << OptionalReal(20);
    QTest::newRow("nested parentheses") << "((1+1)*(2+3))/4" << OptionalReal(2.5);
    QTest::newRow("trailing times dropped") << "12.5*" << OptionalReal(12.5);
    QTest::newRow("trailing plus dropped") << "1200+" << OptionalReal(1200);
    QTest::newRow("division") << "10/4" << OptionalReal(2.5);
    // The signs × and ÷ are accepted beside * and /: 10×3 is 30, and 30÷4 is 7.5.
    QTest::newRow("signs of the row") << "10×3÷4" << OptionalReal(7.5);
    QTest::newRow("plain number") << "250.5" << OptionalReal(250.5);
    QTest::newRow("division by zero") << "5/0" << OptionalReal();
    QTest::newRow("zero by zero") << "0/0" << OptionalReal();
    QTest::newRow("empty") << "" << OptionalReal();
    QTest::newRow("unbalanced") << "(1+2" << OptionalReal();
    QTest::newRow("two values") << "1,2" << OptionalReal();
    QTest::newRow("juxtaposed") << "2(3)" << OptionalReal();
    QTest::newRow("power is not an amount") << "2^3" << OptionalReal();
}

void tst_EntryForm::enterEvaluator()
{
    QFETCH(QString, text);
    QFETCH(OptionalReal, value);
    // Two optionals are compared with plain ==, not with the fuzzy comparison QCOMPARE uses for
    // doubles. The table therefore keeps to values such as 2.5 and 250.5 that binary floating
    // point holds exactly.
    QCOMPARE(AmountCalculator::evaluate(text), value);

    // Through the form: Enter puts the value into amount and result, or changes nothing.
    HomeClassService service;
    // Both fields start with the typed text, so a refused expression can be seen to leave them as
    // they were.
    service.form.amountController.setText(text);
    service.form.resultController.setText(text);
    QCOMPARE(service.evalExpression(text), value);
    // With a value both fields must show its formatted text; without one the expected text is the
    // input itself.
    const QString shown = value ? AmountCalculator::amountText(*value) : text;
    QCOMPARE(service.form.amountController.text, shown);
    QCOMPARE(service.form.resultController.text, shown);
}

// "returned" is what calculate_history() gives back and "result" is what the result field holds
// afterwards. Since the test puts "old" in that field first, "old" in a row means that the earlier
// result stayed.
void tst_EntryForm::calculationRow_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("returned");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("rowVisible");
    QTest::addColumn<bool>("invalid");
    // The row works strictly from left to right: 10+5 is 15, and 15×2 is 30. Normal precedence
    // would give 20.
    QTest::newRow("left to right, no precedence") << "10+5×2" << "30" << "30" << true << false;
    QTest::newRow("divide") << "10÷4" << "2.5" << "2.5" << true << false;
    QTest::newRow("minus below zero hides the row") << "5-10" << "-5" << "-5" << false << false;
    QTest::newRow("zero") << "5-5" << "0" << "0" << false << false;
    // The sum 100000000 is one above the limit of 99999999. It is still written to the result, but
    // the row is hidden and the amount is marked invalid; the next row shows that the limit itself
    // is allowed.
    QTest::newRow("over the limit") << "99999999+1" << "100000000" << "100000000" << false << true;
    QTest::newRow("at the limit") << "99999998+1" << "99999999" << "99999999" << true << false;
    // An unfinished expression returns an empty text yet leaves the result field alone, whereas
    // the blank expression in the last row also empties the field.
    QTest::newRow("missing operand") << "5+" << "" << "old" << false << false;
    QTest::newRow("division by zero stops") << "10÷0" << "old" << "old" << false << false;
    QTest::newRow("star is not a row sign") << "2*3" << "old" << "old" << false << false;
    QTest::newRow("empty") << "  " << "" << "" << false << false;
}

void tst_EntryForm::calculationRow()
{
    QFETCH(QString, expression);
    QFETCH(QString, returned);
    QFETCH(QString, result);
    QFETCH(bool, rowVisible);
    QFETCH(bool, invalid);
    HomeClassService service;
    // A marker that no calculation in the table can produce, so an untouched result field is
    // recognisable.
    service.form.resultController.setText(QStringLiteral("old"));
    service.form.expressionController.setText(expression);
    QCOMPARE(service.calculate_history(), returned);
    QCOMPARE(service.form.resultController.text, result);
    QCOMPARE(service.form.calcRowVisible, rowVisible);
    QCOMPARE(service.form.invalidAmount, invalid);
}

void tst_EntryForm::typedAmountLimit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("invalid");
    QTest::newRow("nine figures") << "123456789" << true;
    QTest::newRow("the limit") << "99999999" << false;
    // Without its point the text reads 123456789, which is above 99999999, so it is marked
    // although the number itself is only about 12 million.
    QTest::newRow("point ignored") << "12345678.9" << true;
    QTest::newRow("expression") << "100+50" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_EntryForm::typedAmountLimit()
{
    QFETCH(QString, typed);
    QFETCH(bool, invalid);
    HomeClassService service;
    QSignalSpy changed(&service, &HomeClassService::changed);
    service.onChange(typed);
    QCOMPARE(service.form.invalidAmount, invalid);
    QCOMPARE(service.form.resultController.text, typed);
    // Only the fact that listeners are told is fixed here, not how many times the signal fires for
    // one keystroke.
    QVERIFY(changed.count() >= 1);
}

// There are three outcomes. A text is the amount to store, an empty text means the input was
// understood but is not above 0, and no value means it was refused. For example, 5-10 gives -5 and
// so an empty text, while 99999999*2 is over the limit and gives no value.
void tst_EntryForm::amountToStore_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<OptionalText>("stored");
    QTest::newRow("typed sum, never submitted") << "100+50" << OptionalText("150");
    QTest::newRow("precedence") << "1200+350*2" << OptionalText("1900");
    QTest::newRow("trailing operator") << "12.5*" << OptionalText("12.5");
    QTest::newRow("parentheses") << "(10+5)/2" << OptionalText("7.5");
    QTest::newRow("below zero: not above 0") << "5-10" << OptionalText("");
    QTest::newRow("division by zero") << "5/0" << OptionalText();
    // Only a single trailing operator is forgiven, as in 12.5* above; two in a row are refused.
    QTest::newRow("does not parse") << "5+*" << OptionalText();
    QTest::newRow("over the limit") << "99999999*2" << OptionalText();
    // A plain number loses its grouping comma but keeps its decimals as written, so the result is
    // 1250.50 and not 1250.5.
    QTest::newRow("plain number by its figures") << "1,250.50" << OptionalText("1250.50");
    // Never the 5 its figures would clean to.
    QTest::newRow("leading sign only: not above 0") << "-5" << OptionalText("");
    QTest::newRow("evaluated result") << "150" << OptionalText("150");
}

void tst_EntryForm::amountToStore()
{
    QFETCH(QString, result);
    QFETCH(OptionalText, stored);
    HomeClassService service;
    service.form.resultController.setText(result);
    QCOMPARE(service.amountToStore(), stored);
    // The mark goes with a refusal only. An amount that is not above 0 returns an empty text and
    // leaves the field unmarked.
    QCOMPARE(service.form.invalidAmount, !stored.has_value());
}

// Characters outside the list are taken out and the rest is kept, so input is never turned down as
// a whole: "abc" in an amount becomes an empty text.
void tst_EntryForm::allowLists_data()
{
    QTest::addColumn<EntryFieldFilter::Kind>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("amount: letters dropped") << EntryFieldFilter::Amount << "12a.5+3" << "12.5+3";
    QTest::newRow("amount: only letters") << EntryFieldFilter::Amount << "abc" << "";
    QTest::newRow("amount: signs and brackets") << EntryFieldFilter::Amount << "(1+2)*3/4-5" << "(1+2)*3/4-5";
    QTest::newRow("amount: blank and row signs dropped") << EntryFieldFilter::Amount << "1 ×2" << "12";
    QTest::newRow("amount: Urdu point and zero") << EntryFieldFilter::Amount << "۰۔۱" << "۰۔";
    QTest::newRow("bill: letters and blank") << EntryFieldFilter::BillNo << "INV-7 b" << "INV-7 b";
    QTest::newRow("bill: Urdu and rupee") << EntryFieldFilter::BillNo << "بل ₨۱۲" << "بل ₨۱۲";
    QTest::newRow("bill: seven dropped") << EntryFieldFilter::BillNo << "۶۷۸" << "۶۸";
    QTest::newRow("bill: percent dropped") << EntryFieldFilter::BillNo << "5%" << "5";
}

void tst_EntryForm::allowLists()
{
    QFETCH(EntryFieldFilter::Kind, kind);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(EntryFieldFilter::keep(kind, typed), kept);
    EntryFieldFilter validator(kind);
    QString input = typed;
    int position = int(typed.size());
    // validate() changes both arguments in place. For "12a.5+3" the cursor goes in at 7 and must
    // come out at 6, the end of "12.5+3"; a cursor left at 7 would lie beyond the text.
    QCOMPARE(validator.validate(input, position), QValidator::Acceptable);
    QCOMPARE(input, kept);
    QCOMPARE(position, int(kept.size()));
}

void tst_EntryForm::newFormStartsEmptyWithToday()
{
    freshDatabase();
    HomeClassService service;
    const QString party = addParty(m_business, QStringLiteral("Ali"), 0, QStringLiteral("92-3001234567"));
    service.selectedPartyId = party;
    service.selectedPartyType = 0;
    // The form is made dirty on purpose, with an amount, an invalid mark and a selected item, so
    // that the checks below prove a reset and not just the defaults of a new object.
    service.form.amountController.setText(QStringLiteral("55"));
    service.form.invalidAmount = true;
    service.form.calcResult = 7;
    ParentClass::selectedItems.append(ItemModel());
    service.redEntry();
    QVERIFY(service.flags.entryFormVisible);
    QCOMPARE(service.formSide, QStringLiteral("red"));
    QCOMPARE(service.formMode, QStringLiteral("new"));
    QCOMPARE(service.entrySide, QStringLiteral("red"));
    // Opening the form clears the form's own fields but must keep the party whose ledger is open.
    QCOMPARE(service.selectedPartyId, party);
    QCOMPARE(service.form.amountController.text, QString());
    QVERIFY(!service.form.invalidAmount);
    QCOMPARE(service.form.calcResult, 7.0); // survives resets
    QCOMPARE(service.form.entryDateLabel, QStringLiteral("07 Mar, 2024"));
    QCOMPARE(service.form.entryDate, QStringLiteral("2024-03-07"));
    // Day, hour and minute must come from the pinned clock, while any two digits are accepted as
    // seconds.
    QVERIFY(QRegularExpression(QStringLiteral("^2024-03-07 09:05:\\d\\d$"))
                .match(service.form.entryDateTime).hasMatch());
    QVERIFY(ParentClass::selectedItems.isEmpty());
    QCOMPARE(service.form.itemLineCount, 0);
    QVERIFY(service.form.partyLinked);
    QVERIFY(!service.form.cashLinked);
}

void tst_EntryForm::editLoadsEntryWithPartyLink()
{
    freshDatabase();
    const QString party = addParty(m_business, QStringLiteral("Ali"), 0, QStringLiteral("92-3001234567"));
    const QString bank = addParty(m_business, QStringLiteral("Meezan Bank"), 2, QStringLiteral("0123456"));
    QString counterPath;
    // The bank's entry has to be inserted first, because its path is the link stored with the
    // party's entry. The two mirror each other: the bank gave 250.5 and the party got 250.5.
    addEntry(bank, QStringLiteral("250.5"), QStringLiteral("0"), QString(),
             QStringLiteral("2024-03-07 15:30:00"), QString(), &counterPath);
    // Notes and bill number share one column, joined by "_bill_", so "rent_bill_7" has to load as
    // the notes "rent" and the bill number "7".
    const QString entry = addEntry(party, QStringLiteral("0"), QStringLiteral("250.5"),
                                   QStringLiteral("rent_bill_7"), QStringLiteral("2024-03-07 15:30:00"),
                                   counterPath);
    HomeClassService service;
    service.selectedPartyPhone = QStringLiteral("923001234567");
    QCoro::waitFor(service.setData(party, QStringLiteral("923001234567"), QStringLiteral("green"),
                                   QStringLiteral("0"), 0, QStringLiteral("edit"), entry, nullptr));
    // Loading may finish after setData() has returned, so this check keeps the event loop running
    // until the amount appears. The plain comparisons below depend on that wait.
    QTRY_COMPARE(service.form.amountController.text, QStringLiteral("250.5"));
    const EntryFormState &form = service.form;
    QCOMPARE(service.editEntryId, entry);
    QCOMPARE(service.entryMode, QStringLiteral("edit"));
    QCOMPARE(form.expressionController.text, QStringLiteral("250.5"));
    QCOMPARE(form.resultController.text, QStringLiteral("250.5"));
    QCOMPARE(form.notesController.text, QStringLiteral("rent"));
    QCOMPARE(form.billNoController.text, QStringLiteral("7"));
    QCOMPARE(form.entryTime, QStringLiteral("15:30:00"));
    QCOMPARE(form.entryTimeOfDay, QTime(15, 30));
    QCOMPARE(form.entryDateLabel, QStringLiteral("07 Mar, 2024"));
    QCOMPARE(form.pickedDate.date(), QDate(2024, 3, 7));
    QCOMPARE(form.editEntryLink, counterPath);
    // The link leads from the entry's path back to its owner, the bank. Right after loading, the
    // previous and the current counterparty are the same; the previous one is kept to tell later
    // whether the link was changed.
    QCOMPARE(form.previousCounterPartyId, bank);
    QCOMPARE(form.counterPartyId, bank);
    QCOMPARE(form.counterLabel, QStringLiteral("Meezan Bank"));
    QCOMPARE(form.counterPartyPhone, QStringLiteral("0123456"));
    QVERIFY(form.counterBoxVisible);
    QVERIFY(form.loadedPartyLink);
    // Index 0 is the cash button and index 1 the party or bank button.
    QCOMPARE(form.counterToggles, (std::array<bool, 2>{false, true}));
    QCOMPARE(service.formBankIcon, BankLogo::assetFor(QStringLiteral("Meezan Bank")));

    // A new opening resets all of it, the link mark included.
    QCoro::waitFor(service.setData(party, QString(), QStringLiteral("red"), QStringLiteral("home"), 0,
                                   QStringLiteral("new"), QString(), nullptr));
    QCOMPARE(service.form.amountController.text, QString());
    QVERIFY(!service.form.loadedPartyLink);
    QCOMPARE(service.form.previousCounterPartyId, QString());
    QCOMPARE(service.form.counterToggles, (std::array<bool, 2>{false, false}));
    QCOMPARE(service.editEntryId, QString());
}

// Of several pieces the first becomes the notes and the last the bill number, so "a_bill_b_bill_c"
// gives "a" and "c". Of the two links, only the one with CashRegister in its path counts as cash;
// biz/Other/9 sets neither button.
void tst_EntryForm::editLoadsCashLinkAndNotes_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("billNo");
    QTest::addColumn<bool>("cash");
    QTest::newRow("bill only") << "_bill_12" << "" << "" << "12" << false;
    QTest::newRow("three pieces") << "a_bill_b_bill_c" << "" << "a" << "c" << false;
    QTest::newRow("plain notes, cash link") << "tea" << "biz/CashRegister/9" << "tea" << "" << true;
    QTest::newRow("missing entry link word") << "" << "biz/Other/9" << "" << "" << false;
}

void tst_EntryForm::editLoadsCashLinkAndNotes()
{
    freshDatabase();
    QFETCH(QString, notes);
    QFETCH(QString, link);
    QFETCH(QString, details);
    QFETCH(QString, billNo);
    QFETCH(bool, cash);
    const QString party = addParty(m_business, QStringLiteral("Ali"), 1, QStringLiteral("92-3001234567"));
    const QString entry = addEntry(party, QStringLiteral("500"), QStringLiteral("0"), notes,
                                   QStringLiteral("2024-02-01 08:00:00"), link);
    HomeClassService service;
    QCoro::waitFor(service.setData(party, QString(), QStringLiteral("red"), QStringLiteral("1"), 1,
                                   QStringLiteral("edit"), entry, nullptr));
    // This red entry has its amount in the gave column, while the green entry of the previous test
    // had it in got. The form shows whichever belongs to the side being edited.
    QTRY_COMPARE(service.form.amountController.text, QStringLiteral("500"));
    QCOMPARE(service.form.notesController.text, details);
    QCOMPARE(service.form.billNoController.text, billNo);
    QCOMPARE(service.form.cashLinked, cash);
    QCOMPARE(service.form.counterToggles, (std::array<bool, 2>{cash, false}));
    QCOMPARE(service.form.counterBoxVisible, false);
}

void tst_EntryForm::pickedTimeKeepsTheEntryDay()
{
    freshDatabase();
    const QString party = addParty(m_business, QStringLiteral("Ali"), 0, QStringLiteral("92-3001234567"));
    const QString entry = addEntry(party, QStringLiteral("10"), QStringLiteral("0"), QString(),
                                   QStringLiteral("2024-03-07 15:30:00"), QString());
    // The clock is moved to another year, so a time wrongly joined to today instead of the entry's
    // own day would show up as 2025-01-02.
    EntryFormState::clock = [] { return QDateTime(QDate(2025, 1, 2), QTime(10, 0)); };
    HomeClassService service;
    QCoro::waitFor(service.setData(party, QString(), QStringLiteral("red"), QStringLiteral("0"), 0,
                                   QStringLiteral("edit"), entry, nullptr));
    // The stored time must have arrived before a new one is picked, or a late load could overwrite
    // the choice.
    QTRY_COMPARE(service.form.entryTime, QStringLiteral("15:30:00"));
    service.setTime(QStringLiteral("08:15:42"));
    QCOMPARE(service.form.entryDateTime, QStringLiteral("2024-03-07 08:15:42"));
    // Picking a day takes two calls: setPickedDate() holds the day and selectedDate() brings it
    // into the form. The time picked before, 08:15:42, has to survive.
    service.setPickedDate(QDate(2024, 12, 31));
    service.selectedDate();
    QCOMPARE(service.form.entryDateLabel, QStringLiteral("31 Dec, 2024"));
    QCOMPARE(service.form.entryDateTime, QStringLiteral("2024-12-31 08:15:42"));
}

void tst_EntryForm::pickedItemsTotalReachesTheForm()
{
    HomeClassService service;
    // Subscribes the service to "addItems", so it has to come before the publish below.
    service.itemsService();
    ItemModel line;
    line.isSelected = true;
    ItemModel removed;
    removed.isRemoved = true;
    // Three lines, one of them marked as removed, must be counted as 2.
    ParentClass::selectedItems = {line, line, removed};
    Session::pickedItemsTotal = 1500;
    EventBus::publish(QStringLiteral("addItems"), QStringLiteral("true"));
    QTRY_COMPARE(service.form.amountController.text, QStringLiteral("1500"));
    QCOMPARE(service.form.expressionController.text, QStringLiteral("1500"));
    QCOMPARE(service.form.resultController.text, QStringLiteral("1500"));
    QVERIFY(service.form.calcRowVisible);
    QCOMPARE(service.form.itemLineCount, 2);
    // The handler uses up the total and leaves -1, so the same total is not taken over a second
    // time.
    QCOMPARE(Session::pickedItemsTotal, -1.0);

    // Removes the last character of the expression and carries the shorter text over to the
    // amount: 1500 becomes 150.
    service.backSpace();
    QCOMPARE(service.form.expressionController.text, QStringLiteral("150"));
    QCOMPARE(service.form.amountController.text, QStringLiteral("150"));

    // The handler subscribed itself again: a second message still arrives.
    QCOMPARE(EventBus::listenerCount(QStringLiteral("addItems")), 1);
    // A total of 0 has to end in an empty amount field, not in the text "0".
    Session::pickedItemsTotal = 0;
    EventBus::publish(QStringLiteral("addItems"), QStringLiteral("false"));
    EventBus::publish(QStringLiteral("addItems"), QStringLiteral("true"));
    QTRY_COMPARE(service.form.amountController.text, QString());

    // With nothing left to delete, backspace still clears a leftover amount together with the
    // invalid mark and the calculation row.
    service.form.expressionController.setText(QString());
    service.form.invalidAmount = true;
    service.form.calcRowVisible = true;
    service.form.amountController.setText(QStringLiteral("77"));
    service.backSpace();
    QCOMPARE(service.form.amountController.text, QString());
    QVERIFY(!service.form.invalidAmount);
    QVERIFY(!service.form.calcRowVisible);
}

// The search is a plain substring match on name or phone. "LI" is found in Ali and Saliha, and
// "3001" in 923001234567, but "03001" is not, because the stored number has 92 in front of the 3.
// The space in "khan " counts, and Ali Khan has nothing after the n.
void tst_EntryForm::pickerSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<bool>("clearVisible");
    QTest::newRow("case-insensitive inside names") << "LI" << QStringList{"1", "3"} << true;
    QTest::newRow("phone in international form") << "3001" << QStringList{"1"} << true;
    QTest::newRow("national form with its 0") << "03001" << QStringList{} << true;
    QTest::newRow("bank by its name") << "meezan" << QStringList{"2"} << true;
    QTest::newRow("not trimmed") << "khan " << QStringList{} << true;
    QTest::newRow("empty shows all") << "" << QStringList{"1", "2", "3"} << false;
}

void tst_EntryForm::pickerSearch()
{
    QFETCH(QString, text);
    QFETCH(QStringList, ids);
    QFETCH(bool, clearVisible);
    HomeClassService service;
    service.form.allPickParties = {contact("1", "Ali Khan", "923001234567", 0),
                                   contact("2", "Meezan Bank", "0099887", 2),
                                   contact("3", "Saliha", "923219876543", 1)};
    // allPickParties is the full list and pickList the part on show. Filtering narrows only the
    // second, which is how clearing the search brings back all three.
    service.form.pickList = service.form.allPickParties;
    service.filterSearchResultsParty2(text);
    QStringList shown;
    for (const ContactsModels &entry : std::as_const(service.form.pickList))
        shown.append(entry.id);
    QCOMPARE(shown, ids);
    QCOMPARE(service.partyList.searchClearVisible, clearVisible);

    service.clearPickerSearch();
    QCOMPARE(service.form.pickList.size(), 3);
    QVERIFY(!service.partyList.searchClearVisible);
    QCOMPARE(service.partyList.addPartyNameController, QString());
}

void tst_EntryForm::pickListsFollowTheBusiness()
{
    freshDatabase();
    addParty(m_business, QStringLiteral("Ali"), 0, QStringLiteral("92-3001234567"));
    HomeClassService service;
    // Stands for a list left over from another business. Opening the dialog must replace it with
    // the parties of the current one, leaving Ali alone.
    service.form.allPickParties = {contact("99", "Old Shop Party", "92300", 0)};
    service.form.pickList = service.form.allPickParties;
    // A dial code left from earlier use, to show that opening the dialog sets it back to +92.
    CommonService::dialCodeGlobal = QStringLiteral("+44");
    service.partyDialog(nullptr);
    QCOMPARE(CommonService::dialCodeGlobal, QStringLiteral("+92"));
    QCOMPARE(service.form.pickList.size(), 1);
    QCOMPARE(service.form.pickList.first().name, QStringLiteral("Ali"));
    QVERIFY(!service.form.pickerAddMode);
}

void tst_EntryForm::counterToggles()
{
    HomeClassService service;
    QList<HomeClassService::PickerKind> opened;
    // Records which picker the service asks for. No dialog opens in the test, so each request
    // behaves like one the user dismissed.
    connect(&service, &HomeClassService::pickerRequested,
            [&opened](HomeClassService::PickerKind kind, QPointer<QObject>) { opened.append(kind); });
    // Reads the pair afresh on each call, so every comparison sees the state after the latest
    // press.
    const auto toggles = [&service] { return service.form.counterToggles; };
    using Pair = std::array<bool, 2>;

    service.seletedInout(0, nullptr);
    QCOMPARE(toggles(), (Pair{true, false}));
    QVERIFY(service.form.cashLinked);
    QVERIFY(!service.form.partyLinked);
    service.seletedInout(0, nullptr);
    QCOMPARE(toggles(), (Pair{false, false}));
    QVERIFY(!service.form.cashLinked);

    // Cash, then Bank and a dismissed dialog: Cash stays pressed in.
    service.seletedInout(0, nullptr);
    service.seletedInout(1, nullptr);
    // Pressing Bank only asks for the picker. The buttons change when a party is picked, which is
    // why dismissing it needs no undo.
    QCOMPARE(opened, QList<HomeClassService::PickerKind>{HomeClassService::PickerKind::Bank});
    QCOMPARE(toggles(), (Pair{true, false}));
    // A pick releases Cash.
    service.UserSelected(QStringLiteral("Meezan Bank"), QStringLiteral("2"), QStringLiteral("biz/Clients/2"),
                         QStringLiteral("0099887"));
    QCOMPARE(toggles(), (Pair{false, true}));
    QVERIFY(!service.form.cashLinked);
    QVERIFY(service.form.partyLinked);
    QVERIFY(!service.form.counterPartyIsNew);
    QVERIFY(service.form.counterBoxVisible);
    QCOMPARE(service.form.counterPickedFbId, QStringLiteral("biz/Clients/2"));
    // Bank pressed again drops the party.
    service.seletedInout(1, nullptr);
    QCOMPARE(toggles(), (Pair{false, false}));
    QCOMPARE(service.form.counterPartyId, QString());
    QVERIFY(!service.form.counterBoxVisible);
    // Still one request: releasing a picked bank clears it without opening the picker again.
    QCOMPARE(opened.size(), 1);

    // A bank-account ledger's second button opens "Select Party".
    service.seletedCash(1, nullptr);
    QCOMPARE(opened.last(), HomeClassService::PickerKind::Party);
}

void tst_EntryForm::editedLinkDroppedAndPicked()
{
    HomeClassService service;
    // Set by hand to look like an edited entry that was loaded with a link to party 7, so no
    // database is needed.
    service.form.previousCounterPartyId = QStringLiteral("7");
    service.form.counterToggles = {false, true};
    service.seletedCash(0, nullptr);
    // Switching to cash gives up the loaded link, which the form must remember. Picking party 7
    // again takes the mark back, and clearing the party sets it once more.
    QVERIFY(service.form.counterLinkDropped);
    service.UserSelected(QStringLiteral("X"), QStringLiteral("7"), QStringLiteral("biz/Clients/7"), QString());
    QVERIFY(!service.form.counterLinkDropped);
    service.clearparty();
    QVERIFY(service.form.counterLinkDropped);
    QVERIFY(service.form.partyLinked); // clearparty leaves the link flags
}

void tst_EntryForm::addNewCustomer()
{
    HomeClassService service;
    service.AddClick();
    QVERIFY(service.form.pickerAddMode);
    // In add mode the search text doubles as the name of the new party. Blanks alone are trimmed
    // to nothing, so the party is refused and the form stays as it was.
    service.filterSearchResultsParty2(QStringLiteral("   "));
    QVERIFY(!service.continueNewParty()); // "Name required!"
    QVERIFY(!service.form.counterBoxVisible);

    // init() does not set this code itself and another test changes it, so it is set here for the
    // phone check below.
    CommonService::dialCodeGlobal = QStringLiteral("+92");
    service.filterSearchResultsParty2(QStringLiteral(" Nadia "));
    service.setPickerPhone(QStringLiteral("03001234567"));
    QVERIFY(service.continueNewParty());
    QCOMPARE(service.form.counterPartyName, QStringLiteral("Nadia"));
    QCOMPARE(service.form.counterLabel, QStringLiteral("Nadia"));
    // The leading 0 of the national form gives way to the dial code and a dash: 03001234567
    // becomes +92-3001234567.
    QCOMPARE(service.form.counterPartyPhone, QStringLiteral("+92-3001234567"));
    QVERIFY(service.form.counterPartyIsNew);
    // A typed party has no row yet, so its id stays empty and counterPartyIsNew tells it apart
    // from a picked one.
    QCOMPARE(service.form.counterPartyId, QString());
    QCOMPARE(service.form.counterPickedFbId, QString()); // no clear control for a typed party
    QCOMPARE(service.form.counterToggles, (std::array<bool, 2>{false, true}));

    // A mobile without numerals stays as typed.
    service.setPickerPhone(QStringLiteral("n/a"));
    QVERIFY(service.continueNewParty());
    QCOMPARE(service.form.counterPartyPhone, QStringLiteral("n/a"));
}

QTEST_GUILESS_MAIN(tst_EntryForm)
#include "tst_entryform.moc"

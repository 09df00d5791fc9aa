// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "tst_cashdayfixture.h"

#include <cashdayentrymodel.h>
#include <cashreportservice.h>
#include <previousdate.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <banklogotable.h>
#include <kitbutton.h>
#include <layoutdirections.h>
#include <paintrecorder.h>
#include <parentclass.h>
#include <testenv.h>
#include <threedotspinner.h>

#include <s.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace CashDayFixture;

namespace {

// fromRgba keeps the alpha byte, so these are fully opaque. Grey goes with a balance of 0, red
// with more out than in, and green with more in than out.
const QColor kGrey = QColor::fromRgba(0xFF9494B8);
const QColor kRed = QColor::fromRgba(0xFFF00000);
const QColor kGreen = QColor::fromRgba(0xFF44AB54);

// The day nearly every test opens. Times are appended to it with a leading space, as in "
// 09:00:00", to form the date and time text that addCash takes.
const QString kDay = QStringLiteral("2024-03-05");

// The worked day: 1500 more in than out before it, then on 5 March a Cash
// Out to a customer (its ledger entry has a photo), a Cash In from a bank
// account, a Cash In with its own photo, and a deleted entry. Its entries
// net to 0.
struct WorkedDay
{
    // These are kept so that tests can compare against the ids and paths the database gave, not
    // against guessed ones.
    Cash toCustomer;
    Cash fromBank;
    Cash withPhoto;
};

// Writes the worked day and returns the three live entries of 5 March. The numbers after the time
// are the amount in, then the amount out. Expected figures in several tests follow from these
// rows, so changing an amount or a time here means recomputing them there.
WorkedDay addWorkedDay()
{
    addCash(QStringLiteral("2024-03-01 10:00:00"), 0, 1000);
    // This is the last second before the day opens, so it must count towards the carried balance
    // (1000 out less 2500 in is -1500) and must not appear among the day's rows.
    addCash(QStringLiteral("2024-03-04 23:59:59"), 2500, 0);
    const QString ali = addParty(QStringLiteral("Ali Traders"));
    const QString bank = addParty(QStringLiteral("Meezan Bank (MBL)"), 2, QStringLiteral("0345-000000"));
    WorkedDay day;
    const QString aliEntry = linkTo(ali, QStringLiteral("t1"));
    // The ledger entry's path links this cash entry to its party. The photo that follows is
    // attached to that path, not to the cash entry, so the row can find it only through the link.
    day.toCustomer = addCash(kDay + QStringLiteral(" 09:00:00"), 0, 300, QStringLiteral("Rent_bill_7"), aliEntry);
    addPhoto(aliEntry);
    day.fromBank = addCash(kDay + QStringLiteral(" 10:30:00"), 50, 0, QStringLiteral("_bill_12"),
                           linkTo(bank, QStringLiteral("t2")));
    day.withPhoto = addCash(kDay + QStringLiteral(" 12:00:00"), 250, 0);
    addPhoto(day.withPhoto.path);
    // A photo of another entry whose path merely begins with the bank entry's.
    addPhoto(day.fromBank.path + QStringLiteral("9"));
    // The entry is written and then deleted. If it were still counted, the day would show 4
    // entries and 1299 out instead of 3 and 300.
    const Cash gone = addCash(kDay + QStringLiteral(" 13:00:00"), 0, 999, QStringLiteral("Gone"));
    SQLHelper::deleteCashEntry(gone.id, kCreated);
    // An entry on the following day, which must affect neither the rows nor the totals of 5 March.
    addCash(QStringLiteral("2024-03-06 08:00:00"), 0, 70);
    return day;
}

// Reads the tint from a dynamic property on the label. If the property was never set, the result
// is an invalid colour that equals none of the three constants, so the comparison fails. The label
// must not be null.
QColor labelColour(QLabel *label)
{
    return label->property("cashTint").value<QColor>();
}

// Keeps the order of the entries, so one comparison of the result checks which entries are there,
// how many, and in what order.
QStringList ids(const QList<CashModel> &entries)
{
    QStringList out;
    for (const CashModel &entry : entries)
        out.append(entry.id.toString());
    return out;
}

} // namespace

// Tests the cash day at two levels. The service tests write entries through the fixture, call
// showPreDate and read the service's public fields; the pane tests put a PreviousDate on such a
// service and check its widgets, clicks and painting. Expectations are checked straight after
// showPreDate returns, so they rely on the read having finished by then. Database, clock, language
// and selected items are shared across tests, and are set up in initTestCase and init.
class tst_CashDay : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test recognises these three by name: the first and last run once for the whole class,
    // while init runs before each test function and again before each of its data rows.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void entryRows();
    // The _data suffix ties a table to the test of the same name, so the two must be renamed
    // together.
    void totals_data();
    void totals();
    void messagesByLanguage_data();
    void messagesByLanguage();
    void emptyBusinessOrDay_data();
    void emptyBusinessOrDay();
    void search();
    void anotherDayWithSearchText();
    void overlappingReads();
    void buttonsAndTap();

    void paneShowsTheDay_data();
    void paneShowsTheDay();
    void paneStates();
    void narrowPaneKeepsRowsUnderTotals_data();
    void narrowPaneKeepsRowsUnderTotals();

private:
    TestEnv m_env;
};

// The expected labels are English and the clock is pinned to kNow, so results depend neither on
// the machine's language nor on the date of the run.
void tst_CashDay::initTestCase()
{
    S::load(QStringLiteral("en"));
    AppClock::fixed = [] { return kNow; };
}

// Gives each run a database without cash entries. Tests depend on this: emptyBusinessOrDay, for
// instance, expects exactly one entry on the day in both of its rows. The database is closed
// before the environment is renewed, and the business is added only after that. The selected items
// are static and would otherwise survive from one test to the next.
void tst_CashDay::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    addBusiness();
    ParentClass::selectedItems.clear();
}

void tst_CashDay::cleanupTestCase()
{
    AppClock::fixed = nullptr;
    SQLHelper::closeForTesting();
}

// Checks one read of the worked day field by field, covering row order, running figures, party,
// bill suffix, photos and totals.
void tst_CashDay::entryRows()
{
    const WorkedDay worked = addWorkedDay();
    CashReportService service;
    service.showPreDate(kDay, nullptr);

    QVERIFY(service.showDayPane);
    QVERIFY(!service.dayLoading);
    QCOMPARE(service.dayDateLabel, QStringLiteral("Tue, 05 Mar 2024"));
    QCOMPARE(service.dayTitle, QStringLiteral("Tue, 05 Mar 2024"));
    // Rows come newest first, although the balances below are built up oldest first.
    QCOMPARE(ids(service.dayEntriesAll),
             (QStringList{worked.withPhoto.id, worked.fromBank.id, worked.toCustomer.id}));
    // With no search running, the filtered list and the full list are the same.
    QCOMPARE(ids(service.dayEntries), ids(service.dayEntriesAll));

    // These refer into the service's own list, so no other day may be opened while they are in
    // use.
    const CashModel &newest = service.dayEntriesAll.at(0);
    const CashModel &bank = service.dayEntriesAll.at(1);
    const CashModel &customer = service.dayEntriesAll.at(2);
    QCOMPARE(newest.entryDate.toString(), QStringLiteral("12:00 PM"));
    QCOMPARE(customer.entryDate.toString(), QStringLiteral("09:00 AM"));
    // Running balances carry the days before: -1500, then this day oldest first.
    QCOMPARE(customer.balance, -1200.0);
    // Balances are out less in: -1500 + 300 = -1200 after the customer, -1200 - 50 = -1250 after
    // the bank, and -1250 - 250 = -1500 after the newest.
    QCOMPARE(bank.balance, -1250.0);
    QCOMPARE(newest.balance, -1500.0);
    QCOMPARE(CashDayEntry::of(newest).balance, QStringLiteral("-1500.0"));
    QCOMPARE(CashDayEntry::of(customer).balance, QStringLiteral("-1200.0"));
    // Unlike the balance, these sums start at the day itself: 50 + 250 in and 300 out by the
    // newest entry, 300 out alone at the oldest. The fallback of -1 matches none of the expected
    // values, so a missing sum fails the check.
    QCOMPARE(newest.runningIn.value_or(-1), 300.0);
    QCOMPARE(newest.runningOut.value_or(-1), 300.0);
    QCOMPARE(newest.runningDifference.value_or(-1), 0.0);
    QCOMPARE(customer.runningDifference.value_or(-1), 300.0);

    // Amounts only on their own side.
    QCOMPARE(customer.cashOutText, QStringLiteral("300"));
    QCOMPARE(customer.cashInText, QString());
    QCOMPARE(newest.cashInText, QStringLiteral("250"));

    // Party, bank account and logo; no party without a link.
    QCOMPARE(customer.name(), QStringLiteral("Ali Traders"));
    QVERIFY(!customer.isBank.toBool());
    QCOMPARE(bank.name(), QStringLiteral("0345-000000"));
    QVERIFY(bank.isBank.toBool());
    // The logo is looked up by the party's name, even though the row shows the account number as
    // its name.
    QCOMPARE(bank.bankIcon, BankLogoTable::assetFor(QStringLiteral("Meezan Bank (MBL)")));
    QCOMPARE(CashDayEntry::of(bank).bankIcon, bank.bankIcon);
    QCOMPARE(newest.name(), QString());

    // Bill suffix: before it the details, after it the number.
    QCOMPARE(customer.details.toString(), QStringLiteral("Rent"));
    QCOMPARE(customer.bill, QStringLiteral("7"));
    // The text "_bill_12" has nothing before the suffix, so the details are empty while the bill
    // number is still found.
    QCOMPARE(bank.details.toString(), QString());
    QCOMPARE(bank.bill, QStringLiteral("12"));
    QCOMPARE(newest.bill, QString());

    // Photos on the entry itself or on the ledger entry it links to.
    QCOMPARE(newest.imageCount.toInt(), 1);
    QCOMPARE(customer.imageCount.toInt(), 1);
    QCOMPARE(bank.imageCount.toInt(), 0);

    // The day nets to 0: grey, while each row keeps its running balance.
    QCOMPARE(service.dayBalanceText, QStringLiteral("Rs 0"));
    QCOMPARE(service.dayBalanceColour, kGrey);
    QCOMPARE(service.dayInText, QStringLiteral("Rs 300"));
    QCOMPARE(service.dayOutText, QStringLiteral("Rs 300"));
    QCOMPARE(service.dayEntryCount, 3);
}

// The balance text carries no sign: 100 in and 350 out gives "Rs 250", as does the reverse, and
// only the colour tells them apart.
void tst_CashDay::totals_data()
{
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("count");
    QTest::newRow("out exceeds in by 250") << 100.0 << 350.0 << "Rs 250" << kRed << 2;
    QTest::newRow("in exceeds out by 250") << 350.0 << 100.0 << "Rs 250" << kGreen << 2;
    QTest::newRow("a day without entries") << 0.0 << 0.0 << "Rs 0" << kGrey << 0;
}

void tst_CashDay::totals()
{
    QFETCH(double, in);
    QFETCH(double, out);
    QFETCH(int, count);
    addCash(QStringLiteral("2024-03-01 10:00:00"), 0, 5000); // before the day: left out
    // A count above 0 adds exactly two entries, one in and one out, so a new data row must use a
    // count of 0 or 2.
    if (count > 0) {
        addCash(kDay + QStringLiteral(" 09:00:00"), in, 0);
        addCash(kDay + QStringLiteral(" 10:00:00"), 0, out);
    }
    CashReportService service;
    // An open day with entries first: the empty day must not keep its figures.
    addCash(QStringLiteral("2024-03-02 10:00:00"), 7, 0);
    service.showPreDate(QStringLiteral("2024-03-02"), nullptr);
    // Confirms that there are figures to replace; without this, the row for the empty day could
    // pass on a service that had never held any.
    QCOMPARE(service.dayEntryCount, 1);
    service.showPreDate(kDay, nullptr);
    QFETCH(QString, balance);
    QFETCH(QColor, colour);
    QCOMPARE(service.dayBalanceText, balance);
    QCOMPARE(service.dayBalanceColour, colour);
    QCOMPARE(service.dayEntryCount, count);
    QCOMPARE(service.dayEntriesAll.size(), count);
    if (count == 0) {
        QCOMPARE(service.dayInText, QStringLiteral("Rs 0"));
        QCOMPARE(service.dayOutText, QStringLiteral("Rs 0"));
        QVERIFY(service.dayEntries.isEmpty());
    } else {
        QCOMPARE(service.dayInText, QStringLiteral("Rs ") + TextForm::decimalPattern(in));
        QCOMPARE(service.dayOutText, QStringLiteral("Rs ") + TextForm::decimalPattern(out));
    }
}

// The language is the stored preference and the locale is the catalogue that gets loaded. They are
// separate columns because they can differ, as with "sd" and "pa" or "as" and "az".
void tst_CashDay::messagesByLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    const QString label = QStringLiteral("Tue, 05 Mar 2024");
    // The message ends in one space even though nothing follows the date.
    QTest::newRow("English") << "en" << "en" << label << QStringLiteral("No entries exist for\n") + label + u' ';
    QTest::newRow("no language chosen") << "" << "en" << label
                                        << QStringLiteral("No entries exist for\n") + label + u' ';
    QTest::newRow("Urdu: the day alone") << "ur" << "ur" << label << label;
    // This row and the last one load the same catalogue, "pa", yet expect different messages, so
    // the stored preference matters as well as the catalogue. Here the title also gains two
    // trailing spaces.
    QTest::newRow("Sindhi") << "sd" << "pa" << label + QStringLiteral("  ")
                            << label + QStringLiteral(" ڪابه انٹریز نه آهي ");
    // An empty first piece: the message opens with the line break.
    QTest::newRow("Roman Urdu") << "as" << "az" << label
                                << u'\n' + label + QStringLiteral(" mein koi Entry mojod Nhi");
    QTest::newRow("Arabic: tatweel, then a lone slash") << "ar" << "ar" << label
                                                        << QStringLiteral("لا توجد مدخلات لـ\n") + label + QStringLiteral(" /");
    QTest::newRow("Pashto") << "ps" << "ps" << label
                            << QStringLiteral("په لاندې نېټه هېڅ داخله نشته:\n") + label + u' ';
    QTest::newRow("Persian: the Urdu pieces") << "fa" << "fa" << label
                                              << QStringLiteral("کی/میں انٹریز موجود نہیں ہیں\n") + label + u' ';
    // A system that starts in Sindhi has no stored language: the catalogue's pieces.
    QTest::newRow("Sindhi at start") << "" << "pa" << label
                                     << QStringLiteral("جي/۾ داخلا موجود ناھي\n") + label + u' ';
}

void tst_CashDay::messagesByLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, locale);
    QFETCH(QString, title);
    QFETCH(QString, message);
    // Both the catalogue and the stored language must be in place before showPreDate, which builds
    // the title and the message from them.
    S::load(locale);
    AppSharedPref::saveInfo(QStringLiteral("language"), language);
    CashReportService service;
    service.showPreDate(kDay, nullptr);
    // A failing QCOMPARE returns from the function at once, so English is restored first;
    // otherwise a failure here would leave later tests in another language. The comparisons still
    // hold because the service keeps the finished strings.
    S::load(QStringLiteral("en"));
    QCOMPARE(service.dayTitle, title);
    QCOMPARE(service.dayEmptyMessage, message);
}

// Nothing to read gives the empty day, never a spinner that stays.
void tst_CashDay::emptyBusinessOrDay_data()
{
    QTest::addColumn<QString>("business");
    QTest::addColumn<QString>("day");
    QTest::newRow("no business") << "" << kDay;
    QTest::newRow("no day") << "1" << "";
}

void tst_CashDay::emptyBusinessOrDay()
{
    QFETCH(QString, business);
    QFETCH(QString, day);
    addCash(kDay + QStringLiteral(" 09:00:00"), 10, 0);
    CashReportService service;
    service.showPreDate(kDay, nullptr);
    // The day is loaded with one entry first, so the call below has something to clear. It goes to
    // preDate_get directly because that takes the business and the day as arguments.
    QCOMPARE(service.dayEntriesAll.size(), 1);
    service.preDate_get(nullptr, business, day);
    QVERIFY(!service.dayLoading);
    QVERIFY(service.dayEntries.isEmpty());
    QVERIFY(service.dayEntriesAll.isEmpty());
    QCOMPARE(service.dayBalanceText, QStringLiteral("Rs 0"));
    QCOMPARE(service.dayBalanceColour, kGrey);
    QCOMPARE(service.dayEntryCount, 0);
}

// Follows a search through narrowing, finding nothing and clearing. Only the visible rows may
// change; the totals and the count belong to the whole day.
void tst_CashDay::search()
{
    const WorkedDay worked = addWorkedDay();
    CashReportService service;
    service.showPreDate(kDay, nullptr);
    QSignalSpy notified(&service, &CashReportService::changed);
    // The spies are created after the day is loaded, so resets from the read itself are not
    // counted.
    QSignalSpy resets(service.dayEntryModel(), &QAbstractItemModel::modelReset);

    // Typing "ra", then deleting the second letter: every entry whose party
    // name or details holds an "r", in either case.
    service.preDate_Search(QStringLiteral("ra"));
    // "ra" is found in "Ali Traders". The bank entry has only its account number and empty
    // details, and the third entry has neither party nor details.
    QCOMPARE(ids(service.dayEntries), QStringList{worked.toCustomer.id});
    QVERIFY(service.daySearchActive);
    service.preDate_Search(QStringLiteral("R"));
    QCOMPARE(ids(service.dayEntries), QStringList{worked.toCustomer.id});
    QVERIFY(notified.size() >= 2);
    // The keystroke that kept the same entry left the rows as they were.
    QCOMPARE(resets.size(), 1);
    QCOMPARE(service.dayEntryModel()->rowCount(), 1);

    // Bill numbers and amounts are not searched; totals and count stay the day's.
    for (const QString &text : {QStringLiteral("12"), QStringLiteral("250")}) {
        service.preDate_Search(text);
        QVERIFY(service.dayEntries.isEmpty());
        QCOMPARE(service.dayEntryCount, 3);
        QCOMPARE(service.dayInText, QStringLiteral("Rs 300"));
        QCOMPARE(service.dayBalanceText, QStringLiteral("Rs 0"));
    }

    // The bank's account number is its party name.
    service.preDate_Search(QStringLiteral("0345"));
    QCOMPARE(ids(service.dayEntries), QStringList{worked.fromBank.id});

    service.preDate_clearSearch();
    QVERIFY(!service.daySearchActive);
    QVERIFY(service.daySearchController.isEmpty());
    QCOMPARE(service.dayEntries.size(), 3);

    // Searching for an empty text must end the search just as preDate_clearSearch does.
    service.preDate_Search(QStringLiteral("ali"));
    service.preDate_Search(QString());
    QVERIFY(!service.daySearchActive);
    QCOMPARE(service.dayEntries.size(), 3);
}

// Opening another day drops the filter but keeps the typed text. Neither "Milk" nor "Bread"
// contains "ali", so seeing both rows shows that the old search was not applied to the new day.
void tst_CashDay::anotherDayWithSearchText()
{
    addWorkedDay();
    addCash(QStringLiteral("2024-03-07 09:00:00"), 5, 0, QStringLiteral("Milk"));
    addCash(QStringLiteral("2024-03-07 10:00:00"), 6, 0, QStringLiteral("Bread"));
    CashReportService service;
    service.showPreDate(kDay, nullptr);
    service.preDate_Search(QStringLiteral("ali"));
    QCOMPARE(service.dayEntries.size(), 1);
    service.showPreDate(QStringLiteral("2024-03-07"), nullptr);
    QCOMPARE(service.dayEntries.size(), 2);
    QCOMPARE(service.daySearchController, QStringLiteral("ali"));
    QCOMPARE(service.dayEntryCount, 2);
}

// A day opened while another is being read: the older read stops, whatever
// it had read.
void tst_CashDay::overlappingReads()
{
    addWorkedDay();
    const Cash later = addCash(QStringLiteral("2024-03-07 09:00:00"), 5, 0);
    CashReportService service;
    bool switched = false;
    // The slot runs inside the outer showPreDate, at its first notification while loading, so the
    // second day is opened in the middle of the first read.
    connect(&service, &CashReportService::changed, this, [&] {
        if (switched || !service.dayLoading)
            return;
        // This must be set before the nested call, which notifies while loading too and would
        // otherwise enter this branch again without end.
        switched = true;
        service.showPreDate(QStringLiteral("2024-03-07"), nullptr);
    });
    service.showPreDate(kDay, nullptr);
    // Guards against an empty pass: if no notification came during loading, the reads never
    // overlapped.
    QVERIFY(switched);
    QCOMPARE(service.day, QStringLiteral("2024-03-07"));
    QCOMPARE(ids(service.dayEntriesAll), QStringList{later.id});
    QCOMPARE(service.dayEntryCount, 1);
    QCOMPARE(service.dayTitle, QStringLiteral("Thu, 07 Mar 2024"));
    QVERIFY(!service.dayLoading);
}

// The editor and the details share the pane's space, so opening one must close the other. Each is
// opened here while the other is showing.
void tst_CashDay::buttonsAndTap()
{
    CashReportService service;
    service.showPreDate(kDay, nullptr);
    service.showDetails = true;
    service.showCashInoutRed();
    QVERIFY(service.showEditor);
    QVERIFY(!service.showDetails);
    QCOMPARE(service.editorColour, QStringLiteral("red"));
    service.showCashInoutGreen();
    QCOMPARE(service.editorColour, QStringLiteral("green"));

    // An item is put in beforehand so that the check for an empty selection shows that
    // showCash_details cleared it.
    ParentClass::selectedItems.append(ItemModel());
    service.showCash_details(QStringLiteral("42"));
    QVERIFY(service.showDetails);
    QVERIFY(!service.showEditor);
    QCOMPARE(service.detailPaneEntryId, QStringLiteral("42"));
    QVERIFY(ParentClass::selectedItems.isEmpty());
}

void tst_CashDay::paneShowsTheDay_data()
{
    addLayoutDirections();
}

// Drives the pane as a user would, in both layout directions. The pane is shown before the day is
// opened because isVisible is true only when a widget's parents are visible too.
void tst_CashDay::paneShowsTheDay()
{
    QFETCH(Qt::LayoutDirection, direction);
    QApplication::setLayoutDirection(direction);
    const WorkedDay worked = addWorkedDay();
    CashReportService service;
    PreviousDate pane;
    pane.resize(820, 640);
    pane.setService(&service);
    pane.show();
    service.showPreDate(kDay, nullptr);

    QCOMPARE(pane.findChild<QLabel *>(QStringLiteral("dayTitle"))->text(), QStringLiteral("Tue, 05 Mar 2024"));
    auto *balance = pane.findChild<QLabel *>(QStringLiteral("dayBalance"));
    QCOMPARE(balance->text(), QStringLiteral("Rs 0"));
    QCOMPARE(labelColour(balance), kGrey);
    QCOMPARE(pane.findChild<QLabel *>(QStringLiteral("dayBalanceCaption"))->text(), QStringLiteral("Today Balance"));
    QCOMPARE(pane.findChild<QLabel *>(QStringLiteral("dayOut"))->text(), QStringLiteral("Rs 300"));
    QCOMPARE(pane.findChild<QLabel *>(QStringLiteral("dayIn"))->text(), QStringLiteral("Rs 300"));
    auto *search = pane.findChild<QLineEdit *>(QStringLiteral("daySearch"));
    QVERIFY(search->isVisible());
    QCOMPARE(search->placeholderText(), QStringLiteral("Search 3  Entries"));

    QListView *list = pane.entryList();
    QAbstractItemModel *model = list->model();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->index(2, 0).data(CashDayEntryModel::PartyRole).toString(), QStringLiteral("Ali Traders"));
    QCOMPARE(model->index(0, 0).data(CashDayEntryModel::BalanceRole).toString(), QStringLiteral("-1500.0"));

    // A notification that changes nothing leaves the rows as they are.
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    // Neither a reset nor a data change may follow, since either would make the list redo its rows
    // for nothing.
    service.notifyListeners();
    QCOMPARE(resets.size() + changes.size(), 0);

    // Typing narrows the rows; the clear button shows and clears.
    auto *clear = pane.findChild<QToolButton *>(QStringLiteral("daySearchClear"));
    QVERIFY(!clear->isVisible());
    // "rent" matches the customer's details "Rent" despite the case. The "zz" typed later is added
    // to it, and "rentzz" matches no row.
    QTest::keyClicks(search, QStringLiteral("rent"));
    QCOMPARE(model->rowCount(), 1);
    QVERIFY(clear->isVisible());
    QCOMPARE(search->placeholderText(), QStringLiteral("Search 3  Entries"));
    QTest::keyClicks(search, QStringLiteral("zz"));
    QVERIFY(pane.findChild<QLabel *>(QStringLiteral("dayNothingFound"))->isVisible());
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(model->rowCount(), 3);
    QVERIFY(search->text().isEmpty());
    QVERIFY(!clear->isVisible());

    // A tap on a row opens its details.
    const QModelIndex bank = model->index(1, 0);
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the list
    // widget.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(bank).center());
    QVERIFY(service.showDetails);
    QCOMPARE(service.detailPaneEntryId, worked.fromBank.id);

    auto *cashOut = pane.findChild<KitButton *>(QStringLiteral("dayCashOut"));
    auto *cashIn = pane.findChild<KitButton *>(QStringLiteral("dayCashIn"));
    QCOMPARE(cashOut->text(), QStringLiteral("CASH OUT"));
    QCOMPARE(cashIn->text(), QStringLiteral("Cash In"));
    // Cash Out comes first in reading order, so it is on the left in a left to right layout and on
    // the right in the mirrored one.
    if (direction == Qt::RightToLeft)
        QVERIFY(cashOut->x() > cashIn->x());
    else
        QVERIFY(cashOut->x() < cashIn->x());
    QTest::mouseClick(cashIn, Qt::LeftButton);
    QVERIFY(service.showEditor);
    QVERIFY(!service.showDetails);
    QCOMPARE(service.editorColour, QStringLiteral("green"));
    QTest::mouseClick(cashOut, Qt::LeftButton);
    QCOMPARE(service.editorColour, QStringLiteral("red"));
}

void tst_CashDay::narrowPaneKeepsRowsUnderTotals_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("width");
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
        for (const int width : {820, 318})
            QTest::addRow("%s, %d px", direction == Qt::RightToLeft ? "right to left" : "left to right", width)
                << direction << width;
}

// However narrow the pane, a row's time and details still show, and its
// figures stand under the day's totals.
void tst_CashDay::narrowPaneKeepsRowsUnderTotals()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, width);
    QApplication::setLayoutDirection(direction);
    addWorkedDay();
    CashReportService service;
    PreviousDate pane;
    pane.resize(width, 640);
    pane.setService(&service);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    service.showPreDate(kDay, nullptr);
    QListView *list = pane.entryList();
    QTRY_VERIFY(list->model()->rowCount() > 0);
    const QModelIndex first = list->model()->index(0, 0);
    const QRect row = list->visualRect(first);

    // Rendering the viewport into a recorder of the same size gives each piece of text with its
    // box, in the same coordinates as the row's rectangle.
    PaintRecorder recorder(list->viewport()->size());
    list->viewport()->render(&recorder);
    // Finds a text only if it was painted whole, since a shortened one would not be equal. Its
    // centre must lie in the row, because another row may paint the same figure.
    const auto runOf = [&](const QString &text) -> std::optional<QRectF> {
        for (const PaintRecorder::Run &run : std::as_const(recorder.runs))
            if (run.text == text && row.contains(run.box.center().toPoint()))
                return run.box;
        return std::nullopt;
    };
    const QString time = first.data(CashDayEntryModel::TimeRole).toString();
    QVERIFY2(runOf(time), qPrintable(time + QStringLiteral(" is not painted")));
    // Pairs each total's label in the header with the model role painted beneath it.
    const std::pair<const char *, int> columns[] = {{"dayOut", CashDayEntryModel::OutRole},
                                                    {"dayIn", CashDayEntryModel::InRole},
                                                    {"dayTotalBalance", CashDayEntryModel::BalanceRole}};
    for (const auto &[total, role] : columns) {
        const QString figure = first.data(role).toString();
        // Amounts appear only on their own side, so the newest entry, a Cash In of 250, has no Out
        // figure to look for.
        if (figure.isEmpty())
            continue;
        const std::optional<QRectF> painted = runOf(figure);
        QVERIFY2(painted, qPrintable(figure + QStringLiteral(" is not painted")));
        const QWidget *column = pane.findChild<QLabel *>(QString::fromLatin1(total))->parentWidget();
        // The column and the list have different parents. Mapping both to the pane and subtracting
        // gives the column's left edge in viewport coordinates, where the painted box is measured.
        const int left = column->mapTo(&pane, QPoint(0, 0)).x() - list->viewport()->mapTo(&pane, QPoint(0, 0)).x();
        // One pixel of slack is allowed on each side: a column at 500 with a width of 100 accepts
        // text from 499 to 601.
        QVERIFY2(painted->left() >= left - 1 && painted->right() <= left + column->width() + 1,
                 qPrintable(QStringLiteral("%1 at x %2..%3, its column at %4..%5")
                                .arg(figure).arg(painted->left()).arg(painted->right())
                                .arg(left).arg(left + column->width())));
    }
}

// Takes one pane through its states in turn: no day yet, loading, a day with entries, then a day
// without, so each state must also undo what the one before it showed.
void tst_CashDay::paneStates()
{
    addCash(QStringLiteral("2024-03-06 08:00:00"), 0, 70);
    CashReportService service;
    PreviousDate pane;
    pane.resize(820, 640);
    pane.setService(&service);
    pane.show();
    // Before any day.
    QCOMPARE(pane.findChild<QLabel *>(QStringLiteral("dayTitle"))->text(), QStringLiteral("Summry"));
    QCOMPARE(pane.findChild<QLabel *>(QStringLiteral("dayBalance"))->text(), QStringLiteral("Rs 0"));

    // Loading shows the spinner alone.
    bool sawSpinner = false;
    // Loading is over by the time showPreDate returns, so the spinner can be seen only from inside
    // a notification. Qt calls slots in connection order, so one that the pane connects in
    // setService runs before this one. The flag keeps an earlier sighting.
    connect(&service, &CashReportService::changed, this, [&] {
        if (service.dayLoading)
            sawSpinner = sawSpinner || pane.findChild<ThreeDotSpinner *>(QStringLiteral("dayLoading"))->isVisible();
    });
    service.showPreDate(QStringLiteral("2024-03-06"), nullptr);
    QVERIFY(sawSpinner);
    QVERIFY(!pane.findChild<ThreeDotSpinner *>(QStringLiteral("dayLoading"))->isVisible());
    // The only entry on 6 March is 70 out, hence red.
    QCOMPARE(labelColour(pane.findChild<QLabel *>(QStringLiteral("dayBalance"))), kRed);

    // A day without entries: the message and the hint, no search, no totals.
    service.showPreDate(kDay, nullptr);
    auto *message = pane.findChild<QLabel *>(QStringLiteral("dayEmptyMessage"));
    QVERIFY(message->isVisible());
    // Only the start is compared here; messagesByLanguage checks the whole message, including its
    // ending.
    QVERIFY(message->text().startsWith(QStringLiteral("No entries exist for\nTue, 05 Mar 2024")));
    QCOMPARE(pane.findChild<QLabel *>(QStringLiteral("dayEmptyHint"))->text(),
             QStringLiteral("To add entries for this day use below button"));
    QVERIFY(!pane.findChild<QLineEdit *>(QStringLiteral("daySearch"))->isVisible());
    QVERIFY(!pane.findChild<QLabel *>(QStringLiteral("dayOut"))->isVisible());
    QCOMPARE(labelColour(pane.findChild<QLabel *>(QStringLiteral("dayBalance"))), kGrey);
}

// Supplies main with a QApplication, which the widget tests need. The moc file is included after
// it because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(tst_CashDay)
#include "tst_cashday.moc"

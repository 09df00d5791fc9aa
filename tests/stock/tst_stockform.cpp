// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <stockinoutservice.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <apptimer.h>
#include <eventbus.h>
#include <helperfunctions.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <textform.h>
#include <uibridge.h>

#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Stamp handed to every insert in these tests. It lies six days before kMoment, so a stored stamp
// can't be mistaken for the fixed clock's time in a check.
const QString kStamp = QStringLiteral("2024-03-01 08:00:00");
const QString kBizPath = QStringLiteral("users/9/Business/b1");
const QString kItemPath = kBizPath + QStringLiteral("/Items/sugar");
// The moment the fixed clock returns. The defaults checked below derive from it: 2024-03-07 for
// dateText, 15:30:00 for timeText and "07 Mar, 2024" for dateLabel.
const QString kMoment = QStringLiteral("2024-03-07 15:30:00");

// Builds the JSON text that refillOverTheBus() publishes on "stockInOut". cId carries the item's
// id and tId the default rate. With "from" at 0 and "types" at new, the map asks for a new entry,
// not for the editing of a stored one.
QString formMap(const QString &color, const QString &tId, const QString &cId)
{
    const QJsonObject map{{QStringLiteral("phone"), QString()},  {QStringLiteral("name"), QStringLiteral("Sugar")},
                          {QStringLiteral("cId"), cId},          {QStringLiteral("tId"), tId},
                          {QStringLiteral("color"), color},      {QStringLiteral("from"), QStringLiteral("0")},
                          {QStringLiteral("entryCount"), QStringLiteral("0")},
                          {QStringLiteral("types"), QStringLiteral("new")}};
    return QString::fromUtf8(QJsonDocument(map).toJson(QJsonDocument::Compact));
}

} // namespace

// Drives StockInOutService without a window: a test stores an item and perhaps a movement, lets
// open() fill the form, sets fields or calls handlers, then compares the public fields, toasts and
// bus messages. The session, clock, timers, presenter and bus are shared by the whole process, so
// init() sets them for one run and cleanup() undoes what would leak into the next. linkage() skips
// open() and works on a bare service.
class tst_StockForm : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row, not just around each test function,
    // so a row can't build on what an earlier one stored.
    void init();
    void cleanup();
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void newFill_data();
    void newFill();
    void editFill_data();
    void editFill();
    void editFillLinkedParty();
    void editFillMissingEntry();
    void linkage_data();
    void linkage();
    void saveToastsInOrder_data();
    void saveToastsInOrder();
    void refillOverTheBus();
    void dateAndTimeKeepEachOther();
    void closeButton_data();
    void closeButton();

private:
    // An item with these prices; its id.
    QString addItem(double cost, double sale);
    // Stores one movement and returns its row id as text. The remote path and id are fixed to m1,
    // and a run adds at most one movement.
    QString addMove(const QString &itemId, double in, double out, double rate, double amount,
                    double subamount, const QString &details, const QString &date, const QString &link = {});
    // Fills a fresh service and returns once that is done. For an edit, mode is "edit" and from is
    // the movement's row id; a new entry has "0" there.
    void open(const QString &itemId, const QString &color, const QString &tId,
              const QString &mode = QStringLiteral("new"), const QString &from = QStringLiteral("0"));

    TestEnv m_env;
    RecordingPresenter m_presenter;
    // Kept as a member so that a service survives a check that returns early from a test, and
    // cleanup() can still destroy it at the right point.
    std::unique_ptr<StockInOutService> m_svc;
};

// A QCOMPARE that fails in here makes Qt Test skip the test function for that row, so no test runs
// on a half-built setup.
void tst_StockForm::init()
{
    // The database is closed before the environment is renewed, so the inserts further down open
    // it afresh in the new one.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // Stored with its plus sign on purpose: newFill() expects Session::phone to hold the number
    // without it once the form is filled.
    AppSharedPref::saveInfo(QStringLiteral("phone"), QStringLiteral("+923001234567"));
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    Session::businessId = QStringLiteral("1");
    HelperFunctions::setConnectivityOverride(false);
    // The time comes from a function, so a test may swap in another moment. kMoment is parsed with
    // the storage format, the same form entryDateText is compared in.
    AppClock::fixed = [] { return QDateTime::fromString(kMoment, TextForm::kStorage); };
    // With manual timers, time passes through AppTimer::advance(), so no test depends on how fast
    // the machine is.
    AppTimer::setManual(true);
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    // The new row has to get id 1, because Session::businessId above and the items of addItem()
    // refer to business 1. Another id would leave the form looking at the wrong business.
    QCOMPARE(SQLHelper::insertBusiness(9, QStringLiteral("Shop"), QString(), kBizPath, kStamp,
                                       QStringLiteral("Rs"), QStringLiteral("b1")),
             1);
}

// Undoes the setup in an order that matters: the service goes first, while the clock, timers and
// presenter it may use are still in place.
void tst_StockForm::cleanup()
{
    m_svc.reset();
    // Runs out timers due within five seconds while they are still under manual control, so they
    // don't carry over into the next run.
    AppTimer::advance(5000);
    AppTimer::setManual(false);
    AppClock::fixed = nullptr;
    // Listeners sit in the process-wide bus. One left behind would raise the listenerCount() that
    // later tests compare with 1 or 0.
    for (const char *topic : {"newEntry", "cancelStockInout", "stockInOut"})
        EventBus::removeAll(QLatin1String(topic));
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

// Returns the row id as text, the form in which setData() and insertStock() take it. The prices
// decide the rate that a new form starts with.
QString tst_StockForm::addItem(double cost, double sale)
{
    const qint64 id = SQLHelper::insertItem(1, QStringLiteral("Sugar"), QStringLiteral("KG"), cost, sale,
                                            kItemPath, kStamp, QStringLiteral("sugar"));
    return QString::number(id);
}

QString tst_StockForm::addMove(const QString &itemId, double in, double out, double rate, double amount,
                               double subamount, const QString &details, const QString &date,
                               const QString &link)
{
    // The numbers are stored as text made by TextForm::ofReal(), so what editFill() reads back has
    // been through that conversion and the form's own rounding.
    const qint64 id = SQLHelper::insertStock(itemId, TextForm::ofReal(in), TextForm::ofReal(out),
                                             TextForm::ofReal(rate), TextForm::ofReal(amount),
                                             TextForm::ofReal(subamount), details, date,
                                             kItemPath + QStringLiteral("/Stock/m1"), kStamp, link,
                                             QStringLiteral("Stock"), QStringLiteral("m1"));
    return QString::number(id);
}

void tst_StockForm::open(const QString &itemId, const QString &color, const QString &tId,
                         const QString &mode, const QString &from)
{
    m_svc = std::make_unique<StockInOutService>();
    // setData() is a coroutine. waitFor() spins an event loop until it has finished, so the checks
    // after open() see a filled form and not one still loading.
    QCoro::waitFor(m_svc->setData(itemId, QString(), color, from, mode, tId, nullptr));
}

// The rule behind the rows: In (green) starts from the cost price and Out (red) from the selling
// price. A price of 0 counts as none, and the form then shows tId as it stands.
void tst_StockForm::newFill_data()
{
    QTest::addColumn<QString>("color");
    QTest::addColumn<double>("cost");
    QTest::addColumn<double>("sale");
    QTest::addColumn<QString>("tId");
    QTest::addColumn<QString>("rate");

    QTest::newRow("in at the cost price") << "green" << 12.5 << 15.0 << "Rs 11.2" << "12.5";
    QTest::newRow("whole cost price") << "green" << 12.0 << 15.0 << "" << "12";
    // The rate is rounded to two decimals and written without a thousands separator: 1250.456
    // becomes 1250.46, not 1,250.46. A separator would get in the way when the text is read back
    // as a number.
    QTest::newRow("large price, no grouping") << "green" << 1250.456 << 15.0 << "" << "1250.46";
    // The cost price is 0, so "Rs 11.2" is taken over with its prefix. The selling price of 15 is
    // not used as a substitute.
    QTest::newRow("in without a cost price keeps tId") << "green" << 0.0 << 15.0 << "Rs 11.2" << "Rs 11.2";
    QTest::newRow("out at the selling price") << "red" << 12.5 << 15.0 << "Rs 11.2" << "15";
    QTest::newRow("out without a selling price keeps tId") << "red" << 12.5 << 0.0 << "Rs 11.2" << "Rs 11.2";
    QTest::newRow("price below 1") << "red" << 0.0 << 0.5 << "" << "0.5";
}

// Checks the untouched new form: a default rate, empty qty and amount, the focus on qty, and date
// and time from the fixed clock.
void tst_StockForm::newFill()
{
    QFETCH(QString, color);
    QFETCH(double, cost);
    QFETCH(double, sale);
    QFETCH(QString, tId);
    QFETCH(QString, rate);

    const QString item = addItem(cost, sale);
    // One client of the business, so the party lists have something to load. The form must offer
    // it without choosing it, which the last check on partyFieldText confirms.
    QVERIFY(SQLHelper::insertClient(QStringLiteral("1"), 0, QStringLiteral("Ali"), kBizPath + QStringLiteral("/Clients/c1"),
                                    kStamp, QStringLiteral("92300111"), QStringLiteral("c1"))
            > 0);
    open(item, color, tId);
    QCOMPARE(m_svc->rateController, rate);
    QCOMPARE(m_svc->qtyController, QString());
    QCOMPARE(m_svc->amountController, QString());
    QVERIFY(m_svc->qtyFocused);
    QVERIFY(!m_svc->rateFocused && !m_svc->amountFocused);
    QCOMPARE(m_svc->dateText, QStringLiteral("2024-03-07"));
    QCOMPARE(m_svc->dateLabel, QStringLiteral("07 Mar, 2024"));
    QCOMPARE(m_svc->timeText, QStringLiteral("15:30:00"));
    // entryDateText joins dateText and timeText with a blank, which here gives back kMoment
    // exactly.
    QCOMPARE(m_svc->entryDateText, kMoment);
    QCOMPARE(m_svc->partyList.size(), 1);
    QCOMPARE(m_svc->filteredParties.size(), 1);
    QCOMPARE(Session::phone, QStringLiteral("923001234567"));
    QCOMPARE(m_svc->partyFieldText, QString());
}

// Each row gives a stored movement and the texts the form must show for it. An out movement takes
// qty from "out" and the total from "amount"; an in movement uses "in" and "subamount".
void tst_StockForm::editFill_data()
{
    QTest::addColumn<QList<double>>("move"); // in, out, rate, amount, subamount
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("fields"); // qty, rate, amount, details, bill
    QTest::addColumn<QStringList>("when");   // dateText, timeText, dateLabel, HH:mm

    using L = QList<double>;
    // Details and bill number are stored as one text joined by "_bill_": "note_bill_77" splits
    // into the note "note" and the bill "77". Qty 5 comes from the second number and the total 500
    // from the fourth.
    QTest::newRow("out with note and bill")
        << L{0, 5, 100, 500, 0} << "note_bill_77" << "2024-03-05 15:30:12"
        << QStringList{"5", "100", "500", "note", "77"}
        << QStringList{"2024-03-05", "15:30:12", "05 Mar, 2024", "15:30"};
    // Nothing stands before "_bill_", so the note is empty and the bill is 77. The rate 12.346
    // shows as 12.35, while the total is the stored 30.87 and isn't worked out again from the
    // rounded rate.
    QTest::newRow("in with bill alone")
        << L{2.5, 0, 12.346, 0, 30.87} << "_bill_77" << "2023-12-31 09:05:00"
        << QStringList{"2.5", "12.35", "30.87", "", "77"}
        << QStringList{"2023-12-31", "09:05:00", "31 Dec, 2023", "09:05"};
    // Without "_bill_" the whole text is the note. A date without a time can't be read as a
    // moment, so the date and time fields fall back to the clock, while entryDateText still holds
    // the stored "2024-01-02".
    QTest::newRow("plain details, no time")
        << L{1200, 0, 2, 0, 2400} << "two sacks" << "2024-01-02"
        << QStringList{"1200", "2", "2400", "two sacks", ""}
        << QStringList{"2024-03-07", "15:30:00", "07 Mar, 2024", "15:30"};
}

void tst_StockForm::editFill()
{
    QFETCH(QList<double>, move);
    QFETCH(QString, details);
    QFETCH(QString, date);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, when);

    const QString item = addItem(1, 1);
    const QString id = addMove(item, move[0], move[1], move[2], move[3], move[4], details, date);
    // The direction follows the movement: a quantity in "out" opens the form as red, otherwise as
    // green. It has to agree with the stored row, since it decides which columns are shown.
    open(item, move[1] > 0 ? QStringLiteral("red") : QStringLiteral("green"), QString(),
         QStringLiteral("edit"), id);
    QCOMPARE(m_svc->entryId, id);
    // The extra parentheses keep the commas of the braced list from being taken as separate macro
    // arguments. Comparing whole lists shows all the fields together when one differs.
    QCOMPARE((QStringList{m_svc->qtyController, m_svc->rateController, m_svc->amountController,
                          m_svc->detailsController, m_svc->billController}),
             fields);
    QCOMPARE((QStringList{m_svc->dateText, m_svc->timeText, m_svc->dateLabel,
                          m_svc->timeOfDay.toString(QStringLiteral("HH:mm"))}),
             when);
    QCOMPARE(m_svc->entryDateText, date);
    QCOMPARE(m_svc->entryFbId, kItemPath + QStringLiteral("/Stock/m1"));
    QCOMPARE(m_svc->entryLink, QString());
    // No linked party is expressed by the text "null", not by an empty string. Code that tests
    // loadedPartyId has to look for that word.
    QCOMPARE(m_svc->loadedPartyId, QStringLiteral("null"));
    QCOMPARE(m_svc->partyFieldText, QString());
}

// A movement can belong to a party through a transaction. The form must find the party from the
// link and load the movement's photo as well.
void tst_StockForm::editFillLinkedParty()
{
    const QString item = addItem(1, 1);
    const QString partyPath = kBizPath + QStringLiteral("/Clients/c1");
    const qint64 party = SQLHelper::insertClient(QStringLiteral("1"), 0, QStringLiteral("Ali"), partyPath, kStamp,
                                                 QStringLiteral("92300111"), QStringLiteral("c1"));
    // The two records point at each other: the movement stores this transaction path as its link,
    // and the transaction is stored with this path and the movement's path. Both end in m1.
    const QString link = partyPath + QStringLiteral("/Transactions/m1");
    const QString id = addMove(item, 0, 5, 10, 50, 0, QString(), kMoment, link);
    QVERIFY(SQLHelper::insertTransaction(QString::number(party), QStringLiteral("50.0"), QStringLiteral("0"),
                                         QString(), kMoment, link, kItemPath + QStringLiteral("/Stock/m1"),
                                         kStamp, QStringLiteral("m1"))
            > 0);
    // The photo hangs on the movement, not on the transaction: it is stored under the movement's
    // row id and below the movement's path.
    const QString photoOwner = kItemPath + QStringLiteral("/Stock/m1");
    QVERIFY(SQLHelper::insertTransactionImages(id.toLongLong(), QStringLiteral("p1"),
                                               photoOwner + QStringLiteral("/Images/p1"), kStamp,
                                               QStringLiteral("p1"))
            > 0);

    open(item, QStringLiteral("red"), QString(), QStringLiteral("edit"), id);
    QCOMPARE(m_svc->entryLink, link);
    QCOMPARE(m_svc->loadedPartyId, QString::number(party));
    QCOMPARE(m_svc->partyId, QString::number(party));
    QCOMPARE(m_svc->partyFieldText, QStringLiteral("Ali"));
    QCOMPARE(m_svc->partyName, QStringLiteral("Ali"));
    QCOMPARE(m_svc->imageList.size(), 1);
}

// Editing an id that has no row must leave an empty form with the clock's date. The rate stays
// empty although the item has prices of 1, so the price default of a new entry doesn't apply here.
void tst_StockForm::editFillMissingEntry()
{
    const QString item = addItem(1, 1);
    open(item, QStringLiteral("red"), QString(), QStringLiteral("edit"), QStringLiteral("4711"));
    QCOMPARE(m_svc->qtyController, QString());
    QCOMPARE(m_svc->rateController, QString());
    QCOMPARE(m_svc->entryDateText, kMoment);
    QCOMPARE(m_svc->dateLabel, QStringLiteral("07 Mar, 2024"));
}

// The field being typed in is left as typed, and the others follow. A new qty multiplies with the
// rate if there is one, otherwise it divides the amount; a new rate sets the amount; a new amount
// sets the rate.
void tst_StockForm::linkage_data()
{
    // Steps: "q:3" focuses a field (q, r, a) and types its new text; "r~2"
    // types without that field holding the focus; "R=..." writes the rate as
    // the fill does, which is not typing.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("fields"); // qty, rate, amount

    QTest::newRow("qty times rate") << QStringList{"r:2.5", "q:3"} << QStringList{"3", "2.5", "7.5"};
    // Goes 2.5 x 3 = 7.5, then 10 / 3 = 3.33 for the rate. Qty 0 then empties the amount but
    // leaves 3.33 standing, so the rate is there for the next qty.
    QTest::newRow("amount sets the rate, qty 0 empties the amount")
        << QStringList{"r:2.5", "q:3", "a:10", "q:0"} << QStringList{"0", "3.33", ""};
    // With no rate yet, the amount is the fixed side: 100 / 8 gives 12.5.
    QTest::newRow("qty with amount and no rate")
        << QStringList{"a:100", "q:8"} << QStringList{"8", "12.5", "100"};
    // There is no qty to divide by, so the typed rate 5 would no longer match the amount and is
    // emptied.
    QTest::newRow("amount without qty empties the rate")
        << QStringList{"r:5", "a:20"} << QStringList{"", "", "20"};
    // A typed rate keeps its three decimals, because rounding applies to written results: 4 x
    // 0.125 = 0.5.
    QTest::newRow("rate times qty") << QStringList{"q:4", "r:0.125"} << QStringList{"4", "0.125", "0.5"};
    QTest::newRow("rate to zero empties the amount")
        << QStringList{"q:4", "r:3", "r:0"} << QStringList{"4", "0", ""};
    QTest::newRow("a thousand and more, no grouping")
        << QStringList{"r:12.5", "q:100"} << QStringList{"100", "12.5", "1250"};
    // "Rs 12.5" is not a plain number, so it reads as 0 and the product stays empty. The text
    // itself is left in the field. A new entry can hold such a rate when it was taken from tId.
    QTest::newRow("rate with the prefix counts as 0")
        << QStringList{"R=Rs 12.5", "q:3"} << QStringList{"3", "Rs 12.5", ""};
    QTest::newRow("qty with neither rate nor amount") << QStringList{"q:3"} << QStringList{"3", "", ""};
    QTest::newRow("negative qty empties the amount")
        << QStringList{"r:5", "q:2", "q:-2"} << QStringList{"-2", "5", ""};
    QTest::newRow("unreadable qty empties the amount")
        << QStringList{"r:5", "q:2", "q:2x"} << QStringList{"2x", "5", ""};
    // The text passes through states such as "12." while someone types. It must read as 12, giving
    // 48, and the dot must stay or the decimals could not be typed.
    QTest::newRow("a half-typed number reads") << QStringList{"r:4", "q:12."} << QStringList{"12.", "4", "48"};
    QTest::newRow("blanks around the other fields")
        << QStringList{"r: 4 ", "q:2"} << QStringList{"2", " 4 ", "8"};
    // A field without its focus flag may have been written by the code. Following that as typing
    // would let the fields rewrite each other in turn, so the rate becomes 2 and the amount stays
    // empty.
    QTest::newRow("typing without the focus flag is not followed")
        << QStringList{"q:3", "r~2"} << QStringList{"3", "2", ""};
}

// Plays the steps on a service that was never given data, so the three number fields start empty
// and no item or price takes part.
void tst_StockForm::linkage()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, fields);

    m_svc = std::make_unique<StockInOutService>();
    StockInOutService &f = *m_svc;
    for (const QString &step : steps) {
        const QChar field = step.at(0);
        const QChar how = step.at(1);
        const QString text = step.mid(2);
        // Handled before the field letter is looked at: the text goes straight into
        // rateController, with no focus change and no handler call.
        if (how == u'=') {
            f.rateController = text;
            continue;
        }
        // A colon step moves the focus first, as a user would. A "~" step skips this and reaches
        // the handler with the focus still on the earlier field.
        if (how == u':') {
            if (field == u'q')
                f.qtyFocus();
            else if (field == u'r')
                f.edAmountfocus();
            else
                f.edtotalFocus();
        }
        if (field == u'q')
            f.qtyOnTextChange(text);
        else if (field == u'r')
            f.edAmountOnTextChange(text);
        else
            f.etTotalOnTextChange(text);
        // After a typed step exactly one field holds the focus flag. Two flags would make it
        // unclear which field is the source and which one follows.
        QCOMPARE(int(f.qtyFocused) + int(f.rateFocused) + int(f.amountFocused), 1);
    }
    QCOMPARE((QStringList{f.qtyController, f.rateController, f.amountController}), fields);
}

// Missing values are reported together, rate before qty. Values that are present but bad stop at
// the first one, and there qty is checked before rate.
void tst_StockForm::saveToastsInOrder_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QStringList>("messages");

    // A qty of one blank counts as empty, so both messages appear.
    QTest::newRow("both empty") << "" << " " << QStringList{"Rate must not be empty", "Qty must not be empty"};
    QTest::newRow("rate empty") << "" << "5" << QStringList{"Rate must not be empty"};
    QTest::newRow("prefix alone is an empty rate") << "Rs " << "5" << QStringList{"Rate must not be empty"};
    QTest::newRow("qty empty") << "10" << "" << QStringList{"Qty must not be empty"};
    QTest::newRow("qty not a number") << "10" << "abc" << QStringList{"Enter a valid qty"};
    QTest::newRow("qty zero") << "10" << "0" << QStringList{"Qty must be greater than 0"};
    QTest::newRow("qty negative") << "10" << "-3" << QStringList{"Qty must be greater than 0"};
    QTest::newRow("rate does not read") << "1.2.3" << "5" << QStringList{"Enter a valid rate"};
    // ".12.5" has two dots and does not read, and neither does "x". One message comes out, the one
    // for qty.
    QTest::newRow("both bad: qty first") << ".12.5" << "x" << QStringList{"Enter a valid qty"};
}

// A refused save must leave three things behind: the expected messages in order, both state flags
// down, and no stored movement.
void tst_StockForm::saveToastsInOrder()
{
    QFETCH(QString, rate);
    QFETCH(QString, qty);
    QFETCH(QStringList, messages);

    const QString item = addItem(0, 0);
    open(item, QStringLiteral("red"), QString());
    // Set after open(), because filling the form writes these fields too and would overwrite them.
    m_svc->rateController = rate;
    m_svc->qtyController = qty;
    QCoro::waitFor(m_svc->btnSaveClick(nullptr));
    QCOMPARE(m_presenter.messages, messages);
    QVERIFY(!m_svc->isSaving);
    QVERIFY(!m_svc->showSuccess);
    // No movement was added in this test, so a single row here would mean that the save went
    // through despite the message.
    QVERIFY(SqlExec::maps(QStringLiteral("SELECT id FROM ItemsDetail")).isEmpty());
}

// An open form listens on "stockInOut" and refills itself when In or Out is pressed again. The
// test covers maps it must ignore and two it must follow.
void tst_StockForm::refillOverTheBus()
{
    const QString item = addItem(12.5, 15);
    open(item, QStringLiteral("green"), QStringLiteral("Rs 11"));
    m_svc->startListenInOut();
    // Serves as a marker: the 3 is still there if the form was left alone, and is gone after a
    // refill.
    m_svc->qtyController = QStringLiteral("3");

    // A map without its item, or no map at all, leaves the form as it is.
    EventBus::publish(QStringLiteral("stockInOut"), formMap(QStringLiteral("red"), QStringLiteral("Rs 11"), QString()));
    EventBus::publish(QStringLiteral("stockInOut"), QString());
    EventBus::publish(QStringLiteral("stockInOut"), QStringLiteral("[1]"));
    // Gives a delayed refill its chance to run. Without it the next checks could pass simply
    // because nothing had been delivered yet.
    QCoreApplication::processEvents();
    QCOMPARE(m_svc->direction, QStringLiteral("green"));
    QCOMPARE(m_svc->qtyController, QStringLiteral("3"));
    QCOMPARE(EventBus::listenerCount(QStringLiteral("stockInOut")), 1);

    // Another press of Out refills it from scratch.
    EventBus::publish(QStringLiteral("stockInOut"), formMap(QStringLiteral("red"), QStringLiteral("Rs 11"), item));
    // The refill doesn't finish inside publish(), so the check is retried while the event loop
    // runs.
    QTRY_COMPARE(m_svc->direction, QStringLiteral("red"));
    QCOMPARE(m_svc->qtyController, QString());
    // Out takes the selling price of 15, while rateDefault keeps the "Rs 11" of the map. The two
    // are separate: one is shown, the other is the fallback.
    QCOMPARE(m_svc->rateController, QStringLiteral("15"));
    QCOMPARE(m_svc->rateDefault, QStringLiteral("Rs 11"));
    // A refill must not subscribe again. With a second listener, the next press would fill the
    // form twice.
    QCOMPARE(EventBus::listenerCount(QStringLiteral("stockInOut")), 1);

    // An item without an average rate (empty tId) is followed too: a press
    // of In makes a purchase again.
    m_svc->qtyController = QStringLiteral("3");
    EventBus::publish(QStringLiteral("stockInOut"), formMap(QStringLiteral("green"), QString(), item));
    QTRY_COMPARE(m_svc->direction, QStringLiteral("green"));
    QCOMPARE(m_svc->qtyController, QString());
    QCOMPARE(m_svc->rateController, QStringLiteral("12.5"));
    QCOMPARE(m_svc->rateDefault, QString());
    QCOMPARE(EventBus::listenerCount(QStringLiteral("stockInOut")), 1);
}

// Date and time are changed by separate dialogs but saved as one text, so changing one has to
// carry the other over.
void tst_StockForm::dateAndTimeKeepEachOther()
{
    const QString item = addItem(1, 1);
    const QString id = addMove(item, 0, 5, 10, 50, 0, QString(), QStringLiteral("2024-03-05 15:30:12"));
    open(item, QStringLiteral("red"), QString(), QStringLiteral("edit"), id);

    // A new time only: the entry keeps its date.
    m_svc->timeOfDay = QTime(9, 5);
    // The text brings its own second, so 15:30:12 becomes 09:05:33 and the old 12 is gone.
    m_svc->setTime(QStringLiteral("09:05:33"));
    QCOMPARE(m_svc->entryDateText, QStringLiteral("2024-03-05 09:05:33"));
    QCOMPARE(m_svc->dateLabel, QStringLiteral("05 Mar, 2024"));

    // A new date only: the time stays.
    m_svc->pickedDate = QDateTime(QDate(2024, 4, 1), QTime(0, 0));
    // selectedDate() takes the day from pickedDate, which has to be set before the call. The
    // midnight in pickedDate is ignored and 09:05:33 stays.
    m_svc->selectedDate();
    QCOMPARE(m_svc->dateText, QStringLiteral("2024-04-01"));
    QCOMPARE(m_svc->dateLabel, QStringLiteral("01 Apr, 2024"));
    QCOMPARE(m_svc->entryDateText, QStringLiteral("2024-04-01 09:05:33"));
}

// "asked" says whether the form requests a confirmation, "confirm" is the answer the test gives,
// and "closes" is the expected outcome. For a new entry the answer plays no part, since nobody is
// asked.
void tst_StockForm::closeButton_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("closes");
    QTest::newRow("new closes at once") << "new" << false << false << true;
    QTest::newRow("edit, cancelled") << "edit" << true << false << false;
    QTest::newRow("edit, confirmed") << "edit" << true << true << true;
}

void tst_StockForm::closeButton()
{
    QFETCH(QString, mode);
    QFETCH(bool, asked);
    QFETCH(bool, confirm);
    QFETCH(bool, closes);

    const QString item = addItem(1, 1);
    const QString id = addMove(item, 0, 5, 10, 50, 0, QString(), kMoment);
    open(item, QStringLiteral("red"), QString(), mode, mode == QLatin1String("edit") ? id : QStringLiteral("0"));
    m_svc->startListenInOut();
    bool wasAsked = false;
    // Stands in for the dialog: the service emits a signal, and confirming means calling
    // closeForm(). Cancelling means doing nothing.
    connect(m_svc.get(), &StockInOutService::exitConfirmationRequested, m_svc.get(), [&] {
        wasAsked = true;
        if (confirm)
            m_svc->closeForm();
    });
    QObject listener;
    QStringList heard;
    EventBus::subscribe(QStringLiteral("cancelStockInout"), &listener,
                        [&heard](const QString &message) { heard << message; });
    m_svc->closeButton(nullptr);
    // Compared without waiting, so the request has to be emitted within closeButton() itself.
    QCOMPARE(wasAsked, asked);
    if (closes) {
        // Closing is announced as "true" on "cancelStockInout", and the form stops listening for
        // presses. The message arrives through the event loop, hence the retry.
        QTRY_COMPARE(heard, QStringList{QStringLiteral("true")});
        QCOMPARE(EventBus::listenerCount(QStringLiteral("stockInOut")), 0);
    } else {
        // Lets a wrongly sent message arrive before the list is checked for being empty. A
        // cancelled close also keeps the subscription and the loaded qty of 5.
        QCoreApplication::processEvents();
        QVERIFY(heard.isEmpty());
        QCOMPARE(EventBus::listenerCount(QStringLiteral("stockInOut")), 1);
        QCOMPARE(m_svc->qtyController, QStringLiteral("5"));
    }
}

// Runs with a QCoreApplication, as no widget is involved. The moc output is included below because
// the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(tst_StockForm)
#include "tst_stockform.moc"

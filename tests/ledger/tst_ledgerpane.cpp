// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <accessdenieddialog.h>
#include <appsharedpref.h>
#include <homeclassservice.h>
#include <kitbutton.h>
#include <kitpresenter.h>
#include <ledgerlistmodel.h>
#include <ledgerpane.h>
#include <ledgerrowdelegate.h>
#include <paintrecorder.h>
#include <phonedialog.h>
#include <session.h>
#include <setdatebottom.h>
#include <setdatedialog.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <threedotspinner.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

// Creation time of the business and the parties. Entries carry dates of their own, since those
// decide their order.
const QString kCreated = QStringLiteral("2024-01-01 09:00:00");

// Inserts a party and returns its row id as text, the form the service takes. The counter is never
// reset, so offline ids stay distinct for the whole run. The default phone matters: a party
// without one is sent to the phone dialog when its collection date is to be set.
QString addParty(const QString &business, const QString &name, qint64 type = 0,
                 const QString &phone = QStringLiteral("92-3001234567"))
{
    static int counter = 0;
    const QString offline = QStringLiteral("p%1").arg(++counter);
    return QString::number(SQLHelper::insertClient(business, type, name,
                                                   QStringLiteral("biz/Clients/") + offline,
                                                   kCreated, phone, offline));
}

// Amounts are passed as text, the unused side as "0". The date fills both date arguments of the
// insert, and a link ties the entry to a cash register, invoice or bank record by its path.
qint64 addEntry(const QString &party, const QString &gave, const QString &got,
                const QString &date, const QString &notes = {}, const QString &link = {})
{
    static int counter = 0;
    const QString offline = QStringLiteral("t%1").arg(++counter);
    return SQLHelper::insertTransaction(party, gave, got, notes, date,
                                        QStringLiteral("biz/Clients/x/Transactions/") + offline,
                                        link, date, offline);
}

QString stored(const QString &party, const char *column)
{
    // A column name cannot be bound as a parameter, so it is put into the text. The id is bound.
    auto query = SqlExec::run(QStringLiteral("SELECT %1 FROM Clients WHERE id = ?")
                                  .arg(QLatin1String(column)),
                              {party}, Q_FUNC_INFO);
    return query && query->next() ? query->value(0).toString() : QStringLiteral("<none>");
}

} // namespace

// Each test gets a fresh database, service and pane. Tests write parties and entries through
// SQLHelper, have the service load a ledger in steps, and then compare the service's ledger state,
// the list model and the pane's widgets. Since loading goes on in the event loop, checks on the
// full ledger must come after waitLoaded(), which open() includes.
class tst_LedgerPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void header_data();
    void header();
    void pagesAreTheWholeLedgerNewestFirst();
    void laterLoadSupersedes();
    void search();
    void searchBurstRunsOnce();
    void rowTextsAndChips();
    void billLabelKeepsOutOfTheAmounts_data();
    void billLabelKeepsOutOfTheAmounts();
    void outsideNoteKeepsToItself();
    void bankTexts();
    void menuEntries();
    void quickDates_data();
    void quickDates();
    void markedRow();
    void collectionDateNeedsRights();
    void collectionDateChoices();
    void phoneDialog_data();
    void phoneDialog();
    void privacyBannerWhileTheListShowsNoParty();
    void spinnerWhileTheListLoads_data();
    void spinnerWhileTheListLoads();

private:
    CommonModel partyRow(const QString &id, qint64 type = 0);
    // Opens the party's ledger and waits until every entry is in.
    bool open(const QString &id, qint64 type = 0);
    // Returns false when the service stays silent for too long, so callers wrap it in QVERIFY.
    bool waitLoaded();
    // Finds an open dialog of the given type anywhere below the window, or null. With several open
    // it returns just one, which is why tests call closeDialogs() before opening the next.
    template<typename Dialog>
    Dialog *dialog() { return m_window->findChild<Dialog *>(); }
    void closeDialogs();
    void shootBothWays(const QString &name);

    TestEnv m_env;
    // Lives for the whole run, while the pane inside it is replaced for each test.
    QMainWindow *m_window = nullptr;
    // Has no parent, so cleanup() deletes it, after the pane that uses it.
    HomeClassService *m_service = nullptr;
    // Owned by m_window once it is the central widget.
    LedgerPane *m_pane = nullptr;
    QString m_business;
};

void tst_LedgerPane::initTestCase()
{
    m_window = new QMainWindow();
    m_window->resize(1100, 760);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Needs the window, and is done once because the window stays the same throughout.
    KitPresenter::install(m_window);
}

void tst_LedgerPane::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // The trailing space belongs to the prefix: an amount of 500 is expected as "Rs 500".
    Session::currencyPrefix = QStringLiteral("Rs ");
    // Full rights by default. Tests about rights store a smaller value after this.
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rwd"));
    m_business = QString::number(SQLHelper::insertBusiness(1, QStringLiteral("Shop"), QString(),
                                                           QStringLiteral("biz"), kCreated,
                                                           QStringLiteral("Pakistan Rupee-₨"),
                                                           QStringLiteral("biz")));
    Session::businessId = m_business;
    // A fixed today makes the date choices repeatable: next week is 2025-02-07 and next month
    // 2025-03-03. The value is static, so quickDates(), which changes it, relies on this line to
    // restore it for later tests.
    SetDateBottom::setToday(QDate(2025, 1, 31));
    m_service = new HomeClassService();
    // The window is the service's context, and also where dialog() searches.
    m_service->context = m_window;
    m_pane = new LedgerPane();
    m_pane->setService(m_service);
    m_window->setCentralWidget(m_pane);
}

// Takes things down from the outside in: dialogs first, then the pane, then the service they both
// work with.
void tst_LedgerPane::cleanup()
{
    closeDialogs();
    // takeCentralWidget() hands the pane back to the caller, so it has to be deleted here.
    delete m_window->takeCentralWidget();
    delete m_service;
    m_service = nullptr;
    // The hook is static and may hold a lambda that refers to the locals of
    // collectionDateChoices(), which are gone by now.
    SetDateDialog::datePicker = nullptr;
}

void tst_LedgerPane::cleanupTestCase()
{
    delete m_window;
    SQLHelper::closeForTesting();
}

// Makes the row that showLedger() takes, as a tap in the party list would pass it. Name and phone
// are read back from the database, so the party must be inserted first.
CommonModel tst_LedgerPane::partyRow(const QString &id, qint64 type)
{
    CommonModel row;
    row.id = id;
    row.type = type;
    row.name = stored(id, "name");
    row.phone = stored(id, "phone");
    row.initials = QStringLiteral("AL");
    return row;
}

// Waits for one changed() after another until the ledger is complete, and returns at once if it
// already is. It therefore only means something after a call that has started a load and cleared
// the complete flag. The limit of 5 seconds holds for each signal, not for the whole load.
bool tst_LedgerPane::waitLoaded()
{
    QSignalSpy spy(m_service, &HomeClassService::changed);
    while (!m_service->ledger.complete) {
        if (!spy.wait(5000))
            return false;
    }
    return true;
}

bool tst_LedgerPane::open(const QString &id, qint64 type)
{
    m_service->showLedger(partyRow(id, type));
    return waitLoaded();
}

void tst_LedgerPane::closeDialogs()
{
    // Deleted at once and not with deleteLater(), so that the next dialog() cannot find an old
    // one.
    for (OverlayDialog *d : m_window->findChildren<OverlayDialog *>())
        delete d;
}

void tst_LedgerPane::header_data()
{
    QTest::addColumn<int>("type");
    // The two lists run in parallel: entry i gives gave[i] and gets got[i], so they must have the
    // same length.
    QTest::addColumn<QStringList>("gave");
    QTest::addColumn<QStringList>("got");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("label");
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QString>("totalGave");
    QTest::addColumn<QString>("totalGot");
    QTest::newRow("no entries") << 0 << QStringList() << QStringList() << "Rs.0" << "Settled Up"
                                << 0xFF9494B8u << "Rs  0" << "Rs  0";
    // Without entries a bank reads "Settled Up" like any other party. Only a bank with entries is
    // labelled "Balance", as the settled bank below shows.
    QTest::newRow("bank without entries") << 2 << QStringList() << QStringList() << "Rs.0"
                                          << "Settled Up" << 0xFF9494B8u << "Rs  0" << "Rs  0";
    QTest::newRow("settled customer") << 0 << QStringList{"700", "0"} << QStringList{"0", "700"}
                                      << "Rs.0" << "Settled Up" << 0xFF9494B8u << "Rs  700"
                                      << "Rs  700";
    QTest::newRow("settled bank") << 2 << QStringList{"700", "0"} << QStringList{"0", "700"}
                                  << "Rs.0" << "Balance" << 0xFF9494B8u << "Rs  700" << "Rs  700";
    // 1000 - 1500 = -500: the amount is shown without its sign, and the label and colour tell the
    // direction.
    QTest::newRow("user will give") << 0 << QStringList{"1000", "0"} << QStringList{"0", "1500"}
                                    << "Rs 500" << "You will give" << 0xFF44AB54u << "Rs  1,000"
                                    << "Rs  1,500";
    // 1234.5 + 1000 = 2234.5, shown with grouping. The label's trailing space is part of the
    // expected text, and the totals have two spaces after "Rs".
    QTest::newRow("user will get") << 1 << QStringList{"1234.5", "1000"} << QStringList{"0", "0"}
                                   << "Rs 2,234.5" << "You will get " << 0xFFF7333Du
                                   << "Rs  2,234.5" << "Rs  0";
}

// The header's balance, label and colour and both totals, after a party
// with a positive balance was open.
void tst_LedgerPane::header()
{
    QFETCH(int, type);
    QFETCH(QStringList, gave);
    QFETCH(QStringList, got);
    // This party leaves a balance of 90 and a collection date behind. Whatever the next load
    // failed to reset would show up in the checks on the second party.
    const QString before = addParty(m_business, QStringLiteral("Before"));
    addEntry(before, "90", "0", "2024-02-01 10:00:00");
    SQLHelper::SavePayDate(QStringLiteral("2025-02-07"), before);
    QVERIFY(open(before));
    QCOMPARE(m_service->ledger.collectionDate, QStringLiteral("2025-02-07"));

    const QString party = addParty(m_business, QStringLiteral("Ali"), type);
    SQLHelper::SavePayDate(QStringLiteral("2025-03-01"), party);
    // The day is a single digit after a fixed zero, so this works for up to nine entries.
    for (int at = 0; at < gave.size(); ++at)
        addEntry(party, gave.at(at), got.at(at), QStringLiteral("2024-02-0%1 10:00:00").arg(at + 1));
    QVERIFY(open(party, type));

    const LedgerState &ledger = m_service->ledger;
    QTEST(ledger.ledgerBalanceText, "balance");
    QTEST(ledger.ledgerBalanceLabel, "label");
    QTEST(ledger.ledgerBalanceColor, "colour");
    QTEST(ledger.totalGaveText, "totalGave");
    QTEST(ledger.totalGotText, "totalGot");
    // The date was saved for every case, but the ledger reports it only when the party has
    // entries.
    QCOMPARE(ledger.collectionDate, gave.isEmpty() ? QString() : QStringLiteral("2025-03-01"));
    if (gave.isEmpty())
        QCOMPARE(ledger.ledgerBalance, 0.0);
    QCOMPARE(m_pane->balanceLabel()->text(), ledger.ledgerBalanceText);
    QCOMPARE(m_pane->balanceCaption()->text(), ledger.ledgerBalanceLabel);
    // This label is for a search without matches, so it stays hidden even for a ledger with no
    // entries.
    QCOMPARE(m_pane->emptyLabel()->isVisibleTo(m_pane), false);
    // The strip is for money still to be collected: it shows for a positive balance, and never for
    // a bank. isVisibleTo() asks about the strip itself, whether or not the pane is on screen yet.
    QCOMPARE(m_pane->collectionStrip()->isVisibleTo(m_pane), type != 2 && ledger.ledgerBalance > 0);
    QCOMPARE(Session::currentRecord, party);
    QCOMPARE(m_service->ledgerPartyId, party);
}

// Read in pages, newest first, the ledger is the whole read reversed, row for
// row, with its running balances; the list holds every row.
void tst_LedgerPane::pagesAreTheWholeLedgerNewestFirst()
{
    const QString party = addParty(m_business, QStringLiteral("Ali"));
    // The dates jump about, so insertion order is not date order. Entry 13 falls on 2024-02-14
    // 10:01. The pattern repeats every 84 entries, so many share a timestamp and the order among
    // equals is compared too. Days stop at 28 to be valid in every month.
    for (int at = 0; at < 1500; ++at) {
        const QString day = QStringLiteral("2024-%1-%2 10:%3:00")
                                .arg(1 + at % 12, 2, 10, QLatin1Char('0'))
                                .arg(1 + at % 28, 2, 10, QLatin1Char('0'))
                                .arg(at % 3, 2, 10, QLatin1Char('0'));
        // Every third entry is money got, at half its number: entry 3 gets 1.5, entry 4 gives 4.
        addEntry(party, at % 3 ? QString::number(at) : "0", at % 3 ? "0" : QString::number(at * 0.5),
                 day, QStringLiteral("note %1").arg(at));
    }
    LedgerListModel *list = m_service->ledgerListModel();
    QCOMPARE(m_pane->model(), list);
    // Both spies must exist before the load starts, because its first step runs inside
    // showLedger().
    QSignalSpy resets(list, &QAbstractItemModel::modelReset);
    QSignalSpy appended(list, &QAbstractItemModel::rowsInserted);
    m_service->showLedger(partyRow(party));
    // The header and the first screen come before the rest.
    QVERIFY(!m_service->ledger.complete);
    // The first step replaces the list in one reset. Later steps must not do so again.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(list->rowCount(), int(m_service->ledger.allLedgerRows.size()));
    QVERIFY(!m_service->ledger.allLedgerRows.isEmpty());
    QVERIFY(!m_service->ledger.ledgerBalanceText.isEmpty());
    // The count is already that of the whole ledger, though only the first rows are in.
    QCOMPARE(m_service->ledger.entryCount, 1500);
    QVERIFY(waitLoaded());

    QList<CommonModel> whole = SQLHelper::getSingleCustomerData(party);
    // The full read comes oldest first. Reversed, its first element is the newest entry, whose
    // running balance is the balance of the whole ledger.
    std::reverse(whole.begin(), whole.end());
    const QList<SQLHelper::LedgerLine> &rows = m_service->ledger.allLedgerRows;
    // Checked first because the loop uses one index for both lists.
    QCOMPARE(rows.size(), whole.size());
    for (int at = 0; at < whole.size(); ++at) {
        QCOMPARE(QString::number(rows.at(at).id), whole.at(at).id);
        // The sums are floating point and may be added up in a different order, so they are
        // compared with a tolerance.
        QVERIFY(qAbs(rows.at(at).runningBalance - whole.at(at).runningBalance) < 1e-6);
        QVERIFY(qAbs(rows.at(at).runningGave - whole.at(at).runningGave) < 1e-6);
    }
    QVERIFY(qAbs(m_service->ledger.ledgerBalance - whole.first().runningBalance) < 1e-6);
    // The later steps were appended to the rows of the first.
    QCOMPARE(resets.count(), 1);
    QVERIFY(!appended.isEmpty());
    QCOMPARE(m_pane->model()->rowCount(), 1500);
    QCOMPARE(m_pane->model()->index(0).data(LedgerListModel::IdRole).toString(), whole.first().id);
    QCOMPARE(m_pane->model()->index(1499).data(LedgerListModel::IdRole).toString(), whole.last().id);
}

void tst_LedgerPane::laterLoadSupersedes()
{
    const QString big = addParty(m_business, QStringLiteral("Big"));
    // Many entries, so that this load is not finished within its first step.
    for (int at = 0; at < 1200; ++at)
        addEntry(big, "1", "0", QStringLiteral("2024-02-01 10:00:00"));
    const QString small = addParty(m_business, QStringLiteral("Small"));
    const qint64 only = addEntry(small, "5", "0", QStringLiteral("2024-02-01 10:00:00"));

    m_service->showLedger(partyRow(big));
    // No event loop turn lies between the two calls, so what is left of the first load is still
    // pending when the second begins.
    m_service->showLedger(partyRow(small));
    QVERIFY(waitLoaded());
    // Turns for the older load's steps: they must change nothing.
    QSignalSpy spy(m_service, &HomeClassService::changed);
    // wait() returning false is the good outcome: for 100 ms no step of the older load has
    // announced a change.
    QVERIFY(!spy.wait(100));
    QCOMPARE(m_service->ledger.allLedgerRows.size(), 1);
    QCOMPARE(m_service->ledger.allLedgerRows.first().id, only);
    QCOMPARE(m_service->ledger.ledgerBalanceText, QStringLiteral("Rs 5"));
}

void tst_LedgerPane::search()
{
    const QString party = addParty(m_business, QStringLiteral("Ali"));
    addEntry(party, "1500", "0", "2024-02-01 10:00:00", QStringLiteral("rice bags"));
    addEntry(party, "0", "250", "2024-02-02 10:00:00", QStringLiteral("Rent"));
    // The text before "_bill_" is the note and the text after it the bill number, so this row's
    // note is "ribbon" and its bill 15.
    addEntry(party, "75", "0", "2024-02-03 10:00:00", QStringLiteral("ribbon_bill_15"));
    QVERIFY(open(party));
    // Reads through shownCount() and shownRow(), which follow the filter, while allLedgerRows
    // keeps the whole ledger.
    const auto shownNotes = [this] {
        QStringList notes;
        for (int at = 0; at < m_service->ledger.shownCount(); ++at)
            notes << m_service->ledger.shownRow(at).notes;
        return notes;
    };
    m_service->ledger_filterSearchResults(QStringLiteral("RI"));
    // Case does not matter, and the matches keep the newest-first order. "Rent" does not contain
    // "ri".
    QCOMPARE(shownNotes(), (QStringList{"ribbon", "rice bags"}));
    m_service->ledger_filterSearchResults(QStringLiteral("ric"));
    QCOMPARE(shownNotes(), QStringList{"rice bags"});
    m_service->ledger_filterSearchResults(QStringLiteral("ri"));
    // Going from "ric" back to "ri" brings the second row back, so each run has to start from all
    // rows and not from the last result.
    QCOMPARE(shownNotes().size(), 2);
    // Amounts as stored: no grouping; the bill number is not searched.
    m_service->ledger_filterSearchResults(QStringLiteral("1,500"));
    QCOMPARE(shownNotes(), QStringList());
    QVERIFY(m_pane->emptyLabel()->isVisibleTo(m_pane));
    m_service->ledger_filterSearchResults(QStringLiteral("15"));
    // Only the amount 1500 contains "15". The ribbon row would match as well if its bill number
    // were searched.
    QCOMPARE(shownNotes(), QStringList{"rice bags"});
    m_service->ledger_filterSearchResults(QStringLiteral("0"));
    // Every row matches: 1500 and 250 contain a zero, and the row of 75 has a stored "0" on its
    // other side.
    QCOMPARE(shownNotes().size(), 3);
    // The totals stay those of the whole ledger.
    m_service->ledger_filterSearchResults(QStringLiteral("rent"));
    // 1500 + 75 = 1,575, although the only row now shown is the rent, which gave nothing.
    QCOMPARE(m_service->ledger.totalGaveText, QStringLiteral("Rs  1,575"));
    QCOMPARE(m_pane->model()->rowCount(), 1);
    QVERIFY(m_service->ledger.ledgerSearchActive);
    m_service->ledger_clearSearch();
    QVERIFY(!m_service->ledger.ledgerSearchActive);
    QCOMPARE(shownNotes().size(), 3);
    // Clearing the search through the service has to empty the field in the pane as well.
    QCOMPARE(m_pane->searchField()->text(), QString());
    QCOMPARE(m_pane->model()->rowCount(), 3);
}

// Letters typed in one burst give one filter run.
void tst_LedgerPane::searchBurstRunsOnce()
{
    const QString party = addParty(m_business, QStringLiteral("Ali"));
    addEntry(party, "10", "0", "2024-02-01 10:00:00", QStringLiteral("basket"));
    // Both notes begin with "b", so a run on the first letter alone would list two rows and not
    // one.
    addEntry(party, "10", "0", "2024-02-02 10:00:00", QStringLiteral("bread"));
    QVERIFY(open(party));
    // Each filter run lists its rows in one reset.
    QSignalSpy runs(m_service->ledgerListModel(), &QAbstractItemModel::modelReset);
    QTest::keyClicks(m_pane->searchField(), QStringLiteral("basket"));
    // Typing only schedules the filter. None has run by the time the last letter is in.
    QCOMPARE(runs.count(), 0);
    QSignalSpy spy(m_service, &HomeClassService::changed);
    QVERIFY(spy.wait(1000));
    QCOMPARE(runs.count(), 1);
    QCOMPARE(m_pane->model()->rowCount(), 1);
}

void tst_LedgerPane::rowTextsAndChips()
{
    const QString party = addParty(m_business, QStringLiteral("Ali"));
    // The bank's phone field holds its account number, which is what the linked entry shows below.
    const QString bank = addParty(m_business, QStringLiteral("MCB Bank"), 2, QStringLiteral("00123"));
    // These four entries become rows 3, 2, 1 and 0, since the newest comes first. Each has its own
    // kind of link or note: cash given, cash got, an invoice and a bank transfer.
    addEntry(party, "500", "0", "2024-02-01 10:00:00", QStringLiteral("cash_bill_null"),
             QStringLiteral("biz/CashRegister/c1"));
    addEntry(party, "0", "300", "2024-02-02 10:00:00", QString(), QStringLiteral("biz/CashRegister/c2"));
    addEntry(party, "40", "0", "2024-02-03 10:00:00", QStringLiteral("_bill_42"), QStringLiteral("biz/Invoices/i1"));
    // The link is the bank's own path with a transaction under it, from which the row finds the
    // bank.
    addEntry(party, "7", "0", "2024-02-04 10:00:00", QString(),
             stored(bank, "fb_id") + QStringLiteral("/Transactions/h1"));
    QVERIFY(open(party));
    const LedgerListModel *model = m_pane->model();
    const auto at = [model](int row, int role) { return model->index(row).data(role); };
    // Newest first.
    QCOMPARE(at(0, LedgerListModel::LinkedRole).toString(), QStringLiteral("00123"));
    QVERIFY(!at(0, LedgerListModel::LinkedBankRole).toString().isEmpty());
    QCOMPARE(at(1, LedgerListModel::BillRole).toString(), QStringLiteral("42"));
    QVERIFY(at(1, LedgerListModel::BillChipRole).toBool());
    // The chip's value gives the direction of the cash: 2 for money got, 1 for money given in row
    // 3.
    QCOMPARE(at(2, LedgerListModel::CashChipRole).toInt(), 2);
    // A zero amount is returned as empty text, so that side of the row stays blank.
    QCOMPARE(at(2, LedgerListModel::GaveRole).toString(), QString());
    QCOMPARE(at(2, LedgerListModel::GotRole).toString(), QStringLiteral("300"));
    QCOMPARE(at(3, LedgerListModel::CashChipRole).toInt(), 1);
    QCOMPARE(at(3, LedgerListModel::BillRole).toString(), QString()); // "null" is no bill
    QCOMPARE(at(3, LedgerListModel::NotesRole).toString(), QStringLiteral("cash"));
    QCOMPARE(at(3, LedgerListModel::BalanceRole).toString(), QStringLiteral("500"));
    QVERIFY(at(3, LedgerListModel::BalancePositiveRole).toBool());
    QCOMPARE(at(2, LedgerListModel::BalanceRole).toString(), QStringLiteral("200"));
    // The running balance goes 500, 200, 240, 247 from the oldest entry to the newest.
    QCOMPARE(at(0, LedgerListModel::BalanceRole).toString(), QStringLiteral("247"));

    // The model looks the hovered id up when the role is read, so setting it here is enough for
    // the checks.
    m_service->partyList.hoveredEntryId = at(1, LedgerListModel::IdRole).toString();
    QVERIFY(at(1, LedgerListModel::HoveredRole).toBool());
    QVERIFY(!at(0, LedgerListModel::HoveredRole).toBool());
}

void tst_LedgerPane::billLabelKeepsOutOfTheAmounts_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("elided");
    // Gives four cases, each direction at a narrow and at a roomy width.
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        const char *way = direction == Qt::LeftToRight ? "left to right" : "right to left";
        // As narrow as the list gets beside the entry form in a small window.
        QTest::addRow("%s, narrow", way) << direction << 380 << true;
        QTest::addRow("%s, roomy", way) << direction << 700 << false;
    }
}

// The bill label and the chips after it end before the amount columns,
// elided where the row is short, whichever way the row reads.
void tst_LedgerPane::billLabelKeepsOutOfTheAmounts()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, width);
    QFETCH(bool, elided);
    const QString party = addParty(m_business, QStringLiteral("Ali"));
    // An amount as wide as its column, so the column's edge is painted.
    addEntry(party, "9876543210", "0", "2024-02-03 10:00:00", QStringLiteral("_bill_1001"),
             QStringLiteral("biz/Invoices/i1"));
    QVERIFY(open(party));
    auto *view = m_pane->findChild<QListView *>(QStringLiteral("ledgerList"));
    QVERIFY(view);
    // The delegate is called directly with a hand-made option, so the row width does not depend on
    // the window's layout.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = QRect(0, 0, width, LedgerRowDelegate::kRowHeight);
    // Set after initFrom(), which would otherwise overwrite it with the view's own direction.
    option.direction = direction;
    PaintRecorder recorder(option.rect.size());
    {
        // The inner block ends the painter before the recorded runs are read.
        QPainter painter(&recorder);
        view->itemDelegate()->paint(&painter, option, m_pane->model()->index(0));
    }
    // Below the date line: the amounts hold the figures 5 to 9, the bill line the rest.
    QRectF bill;
    QRectF amounts;
    QString billText;
    for (const PaintRecorder::Run &run : std::as_const(recorder.runs)) {
        // The date line sits above this height. Its digits would otherwise be sorted in with the
        // amounts or the bill.
        if (run.box.center().y() < 24)
            continue;
        // The isolating marks around a drawn text are runs of their own, with no ink.
        if (!run.text.contains(QRegularExpression(QStringLiteral("[\\p{L}\\p{N}\\p{S}\\p{P}]"))))
            continue;
        // Works only with the figures chosen above: the amount 9876543210 contains 5 to 9, while
        // bill 1001 does not.
        if (run.text.contains(QRegularExpression(QStringLiteral("[5-9]")))) {
            amounts |= run.box;
        } else {
            bill |= run.box;
            billText += run.text;
        }
    }
    // An empty box on either side would make the comparison below meaningless.
    QVERIFY2(!bill.isNull() && !amounts.isNull(), "no bill line or no amounts painted");
    // Left to right, the bill line stands left of the amounts. Right to left the row is mirrored,
    // so the bill's left edge is compared with the amounts' right edge.
    if (direction == Qt::LeftToRight)
        QVERIFY2(bill.right() <= amounts.left(),
                 qPrintable(QStringLiteral("bill ends at %1, amounts start at %2").arg(bill.right()).arg(amounts.left())));
    else
        QVERIFY2(bill.left() >= amounts.right(),
                 qPrintable(QStringLiteral("bill starts at %1, amounts end at %2").arg(bill.left()).arg(amounts.right())));
    QVERIFY2(bill.left() >= 0 && bill.right() <= width, qPrintable(billText));
    // U+2026 is the ellipsis. It must appear in the narrow row and must be absent from the roomy
    // one, where the number is shown in full.
    QCOMPARE(billText.contains(QChar(0x2026)), elided);
    if (!elided)
        QVERIFY2(billText.contains(QStringLiteral("1001")), qPrintable(billText));
}

// A note from the service that opens an override and never closes it, under
// a party whose name holds one: the ledger shows the note with its mark
// acting inside it, and the bill line and the figures beside it as they are.
void tst_LedgerPane::outsideNoteKeepsToItself()
{
    // U+202E is the right-to-left override: text after it is displayed reversed until it is closed
    // or the paragraph ends.
    const QChar rlo(0x202E);
    // Displayed under the override, the end of this name would read "Rs 1000".
    const QString name = QStringLiteral("Ali ") + rlo + QStringLiteral("0001 sR");
    // The note part is the mark and "987", which shows as 789. The part after "_bill_" must not be
    // affected by the mark.
    const QString notes = rlo + QStringLiteral("987_bill_1001");
    const QString party = addParty(m_business, name);
    addEntry(party, "250", "0", "2024-02-03 10:00:00", notes);
    QVERIFY(open(party));
    // The name is stored with its mark. Keeping the mark from spreading is a matter of display
    // only.
    QCOMPARE(stored(party, "name"), name);
    auto *view = m_pane->findChild<QListView *>(QStringLiteral("ledgerList"));
    QVERIFY(view);
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = QRect(0, 0, 700, LedgerRowDelegate::kRowHeight);
    option.direction = Qt::LeftToRight;
    PaintRecorder recorder(option.rect.size());
    {
        QPainter painter(&recorder);
        view->itemDelegate()->paint(&painter, option, m_pane->model()->index(0));
    }
    // Left of the amount columns: the notes, then the bill line under them.
    QString details;
    QString figures;
    for (const PaintRecorder::Run &run : std::as_const(recorder.runs)) {
        if (run.box.center().y() < 24)
            continue;
        QString text = run.text;
        // Drops the direction marks, so that only characters with a visible shape are compared.
        text.removeIf([](QChar c) { return c.unicode() >= 0x202A && c.unicode() <= 0x2069; });
        if (text.trimmed().isEmpty())
            continue;
        // A run holds its text in reading order. Reversing a right-to-left run gives what is seen
        // from left to right, so "987" becomes "789".
        if (run.rightToLeft)
            std::reverse(text.begin(), text.end()); // as it stands on screen
        // Half of the 700 wide row separates the details from the amount columns. The bar after
        // each run keeps run borders visible in the joined text.
        if (run.box.left() < 350)
            details += text + u'|';
        else
            figures += text + u'|';
    }
    QVERIFY2(details.startsWith(QStringLiteral("789|")), qPrintable(details));
    QVERIFY2(details.contains(QStringLiteral("Bill No. |1001|")), qPrintable(details));
    // 250 turned into 052 would mean that the override had spread from the note to the amount.
    QVERIFY2(figures.contains(QStringLiteral("250")) && !figures.contains(QStringLiteral("052")),
             qPrintable(figures));
}

void tst_LedgerPane::bankTexts()
{
    const QString bank = addParty(m_business, QStringLiteral("MCB Bank"), 2, QStringLiteral("00123"));
    addEntry(bank, "100", "0", "2024-02-01 10:00:00");
    CommonModel row = partyRow(bank, 2);
    // The title puts the initials directly before the account number, so the dash comes from here:
    // "MCB-" and "00123" give "MCB-00123".
    row.initials = QStringLiteral("MCB-");
    row.bankIcon = QStringLiteral("assets/bank/mcb.png");
    m_service->showLedger(row);
    QVERIFY(waitLoaded());
    QCOMPARE(m_service->formBankIcon, row.bankIcon);
    QCOMPARE(m_service->ledger.ledgerBalanceLabel, QStringLiteral("Balance"));
    QCOMPARE(m_pane->findChild<QLabel *>(QStringLiteral("ledgerTitle"))->text(),
             QStringLiteral("MCB-00123"));
    QCOMPARE(m_pane->redButton()->text(), QStringLiteral("In"));
    QCOMPARE(m_pane->greenButton()->text(), QStringLiteral("Out"));
    // The balance of 100 is positive, so it is the bank type alone that hides the strip.
    QVERIFY(!m_pane->collectionStrip()->isVisibleTo(m_pane));
}

void tst_LedgerPane::menuEntries()
{
    // Joins each entry's number and text as "1=Bank Profile", so that one comparison covers both
    // along with their order.
    const auto values = [](int type) {
        QStringList values;
        for (const auto &[value, text] : HomeClassService::ledgerMenuEntries(type))
            values << value + u'=' + text;
        return values;
    };
    // The numbers keep their meaning across types, so a bank's menu has gaps where an entry does
    // not apply to it.
    QCOMPARE(values(2), (QStringList{"1=Bank Profile", "4=Report", "5=Delete Bank Account"}));
    QCOMPARE(values(0).first(), QStringLiteral("1=Customer Profile"));
    QCOMPARE(values(0).at(1), QStringLiteral("2=Switch to Supplier"));
    // Type 5 is offered the switch to customer, as a supplier would be.
    QCOMPARE(values(5).at(1), QStringLiteral("2=Switch to Customer"));
    QCOMPARE(values(1).last(), QStringLiteral("6=Payment Date"));
}

void tst_LedgerPane::quickDates_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("week");
    QTest::addColumn<QString>("month");
    // A month is added to the month number, and surplus days run on. 31 January becomes "31
    // February", which is 3 March in a year with 28 February days and 2 March in a leap year.
    // QDate::addMonths() would stop at the end of February instead.
    QTest::newRow("31 January") << QDate(2025, 1, 31) << "2025-02-07" << "2025-03-03";
    QTest::newRow("31 January, leap year") << QDate(2024, 1, 31) << "2024-02-07" << "2024-03-02";
    // April has 30 days, so its "31st" is 1 May.
    QTest::newRow("31 March") << QDate(2025, 3, 31) << "2025-04-07" << "2025-05-01";
    QTest::newRow("31 December") << QDate(2025, 12, 31) << "2026-01-07" << "2026-01-31";
    QTest::newRow("28 December") << QDate(2025, 12, 28) << "2026-01-04" << "2026-01-28";
}

void tst_LedgerPane::quickDates()
{
    QFETCH(QDate, today);
    SetDateBottom::setToday(today);
    QTEST(SetDateBottom::getDate(QStringLiteral("week")), "week");
    QTEST(SetDateBottom::getDate(QStringLiteral("month")), "month");
    // Any word other than "week" and "month" gives today itself.
    QCOMPARE(SetDateBottom::getDate(QStringLiteral("other")), today.toString(Qt::ISODate));
}

void tst_LedgerPane::markedRow()
{
    // With today at 31 January 2025 from init(), 7 February is the week choice and 3 March the
    // month choice. The dialog recognises a stored date by comparing it with these.
    SetDateBottom week;
    week.SetDateBottoms(QStringLiteral("Ali"), QStringLiteral("2025-02-07"));
    QVERIFY(week.nextWeekMarked && !week.nextMonthMarked && !week.calendarMarked && week.dateSet);
    SetDateBottom month;
    month.SetDateBottoms(QStringLiteral("Ali"), QStringLiteral("2025-03-03"));
    QVERIFY(month.nextMonthMarked && !month.nextWeekMarked && month.dateSet);
    SetDateBottom other;
    // One day short of next week matches neither quick choice, so the calendar row is marked and
    // shows the date.
    other.SetDateBottoms(QStringLiteral("Ali"), QStringLiteral("2025-02-06"));
    QVERIFY(other.calendarMarked && other.dateSet);
    QCOMPARE(other.calendarDateText, QStringLiteral("06 Feb 2025"));
    SetDateBottom none;
    none.SetDateBottoms(QStringLiteral("Ali"), QString());
    // Without a stored date no row counts as chosen, not even the calendar.
    QVERIFY(!none.dateSet && !none.calendarMarked);
}

void tst_LedgerPane::collectionDateNeedsRights()
{
    const QString party = addParty(m_business, QStringLiteral("Ali"));
    addEntry(party, "100", "0", "2024-02-01 10:00:00");
    QVERIFY(open(party));
    // Lowered only after the ledger is open: reading is allowed, and it is the change of the date
    // that is refused.
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("r"));
    m_service->showSetDate(m_window);
    QVERIFY(dialog<AccessDeniedDialog>());
    QVERIFY(!dialog<SetDateDialog>());
    QCOMPARE(stored(party, "paydate"), QString());
}

void tst_LedgerPane::collectionDateChoices()
{
    const QString party = addParty(m_business, QStringLiteral("Ali"));
    addEntry(party, "100", "0", "2024-02-01 10:00:00");
    QVERIFY(open(party));
    // Write access is enough here, without the "d" that init() grants.
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));

    // Next Month from 31 January runs on into March.
    QTest::mouseClick(m_pane->collectionStrip(), Qt::LeftButton);
    SetDateDialog *sheet = dialog<SetDateDialog>();
    QVERIFY(sheet);
    // There is nothing to remove while no date is stored. The button is there the next time the
    // dialog opens.
    QVERIFY(!sheet->removeButton());
    QTest::mouseClick(sheet->nextMonthRow(), Qt::LeftButton);
    QCOMPARE(stored(party, "paydate"), QStringLiteral("2025-03-03"));
    // Storing a date reloads the ledger, and the strip gets its new text from that load.
    QVERIFY(waitLoaded());
    QCOMPARE(m_service->ledger.collectionDate, QStringLiteral("2025-03-03"));
    QCOMPARE(m_pane->collectionStripText(), QStringLiteral("Collection Date\n03 March, 2025"));
    // This also deletes the dialog that sheet points to, so sheet must be set again before its
    // next use.
    closeDialogs();

    // The calendar: a cancelled pick keeps the dialog; a chosen day is stored.
    m_service->showSetDate(m_window);
    sheet = dialog<SetDateDialog>();
    QVERIFY(sheet && sheet->removeButton());
    QDate first;
    QDate last;
    // Starts empty, which stands for a cancelled pick. The lambda reads it at each call, so
    // setting it later changes what the next click returns.
    std::optional<QDate> answer;
    // Stands in for the real calendar, which would block the test, and records the range it is
    // offered.
    SetDateDialog::datePicker = [&](QWidget *, QDate from, QDate to) {
        first = from;
        last = to;
        return answer;
    };
    QTest::mouseClick(sheet->calendarRow(), Qt::LeftButton);
    // The calendar runs from today on, so no past day can be chosen.
    QCOMPARE(first, QDate(2025, 1, 31));
    QCOMPARE(last, QDate(2100, 1, 1));
    QVERIFY(sheet->isVisible());
    answer = QDate(2025, 4, 5);
    QTest::mouseClick(sheet->calendarRow(), Qt::LeftButton);
    QCOMPARE(stored(party, "paydate"), QStringLiteral("2025-04-05"));
    QVERIFY(waitLoaded());
    closeDialogs();

    // Next Week, then REMOVE.
    m_service->showSetDate(m_window);
    QTest::mouseClick(dialog<SetDateDialog>()->nextWeekRow(), Qt::LeftButton);
    QCOMPARE(stored(party, "paydate"), QStringLiteral("2025-02-07"));
    QVERIFY(waitLoaded());
    closeDialogs();
    m_service->showSetDate(m_window);
    QTest::mouseClick(dialog<SetDateDialog>()->removeButton(), Qt::LeftButton);
    // REMOVE empties the stored column, and the strip goes back to its invitation.
    QCOMPARE(stored(party, "paydate"), QString());
    QCOMPARE(m_service->ledger.collectionDate, QString());
    QCOMPARE(m_pane->collectionStripText(), QStringLiteral("Collection Date\nSet Collection Dates "));
}

void tst_LedgerPane::phoneDialog_data()
{
    // An empty dialCode in a case means that the dialog's default of +92 is left as it is.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("dialCode");
    QTest::addColumn<QString>("phone");
    QTest::newRow("leading zero") << "03001234567" << "" << "92-3001234567";
    QTest::newRow("no zero") << "3001234567" << "" << "92-3001234567";
    // Just one leading zero is dropped: 003001234 becomes 03001234 after the dial code.
    QTest::newRow("two zeros") << "003001234" << "" << "92-03001234";
    // The code is stored without its plus sign and joined to the number with a hyphen.
    QTest::newRow("other country") << "7700900123" << "+44" << "44-7700900123";
    // Spaces alone store an empty phone, not a dial code with nothing after it.
    QTest::newRow("blank") << "   " << "" << "";
}

// A party without a phone gets the phone dialog in place of the dates; the
// number is stored with the dial code and the ledger reloads.
void tst_LedgerPane::phoneDialog()
{
    QFETCH(QString, typed);
    QFETCH(QString, dialCode);
    QFETCH(QString, phone);
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    // The empty phone is what makes showSetDate() open the phone dialog further down.
    const QString party = addParty(m_business, QStringLiteral("Ali"), 0, QString());
    addEntry(party, "100", "0", "2024-02-01 10:00:00");
    QVERIFY(open(party));
    m_service->showSetDate(m_window);
    QVERIFY(!dialog<SetDateDialog>());
    PhoneDialog *phoneDialog = dialog<PhoneDialog>();
    QVERIFY(phoneDialog);
    QCOMPARE(phoneDialog->numberField()->maxLength(), 12);
    QCOMPARE(m_service->ledger.phoneDialCode, QStringLiteral("+92"));
    if (!dialCode.isEmpty())
        m_service->setCountryCode(dialCode, QStringLiteral("GB"));
    QTest::keyClicks(phoneDialog->numberField(), typed);
    QTest::mouseClick(phoneDialog->saveButton(), Qt::LeftButton);
    QVERIFY(waitLoaded());
    QCOMPARE(stored(party, "phone"), phone);
    QCOMPARE(m_service->ledger.partyPhone, phone);
    // The blank case ends here: the party still has no phone, so the dates would not open for it.
    if (phone.isEmpty())
        return;
    closeDialogs();
    // Now the dates; opening the phone dialog again starts from "+92".
    m_service->showSetDate(m_window);
    QVERIFY(dialog<SetDateDialog>());
    m_service->showPhoneDialog(m_window, QStringLiteral("Ali"));
    // In the case that chose +44 this shows that the code is reset at each opening and not kept
    // from the last one.
    QCOMPARE(m_service->ledger.phoneDialCode, QStringLiteral("+92"));
    QCOMPARE(m_service->ledger.phoneIsoCode, QStringLiteral("PK"));
    QCOMPARE(m_service->ledger.phoneNumberField, QString());
}

// The banner follows filteredParties: the balance and type filters can leave
// it empty while a ledger stays open; a search without matches does not.
void tst_LedgerPane::privacyBannerWhileTheListShowsNoParty()
{
    const QString ali = addParty(m_business, QStringLiteral("Ali"));
    addEntry(ali, "500", "0", QStringLiteral("2024-02-01 10:00:00"));
    addParty(m_business, QStringLiteral("Bilal"));
    m_service->loadAllData(m_window);
    QVERIFY(waitLoaded());
    // Loading everything also selects a party, so a ledger is open although no test code chose
    // one.
    QCOMPARE(m_service->selectedPartyId.isEmpty(), false);
    QTRY_VERIFY(m_pane->isVisible());
    QWidget *banner = m_pane->privacyBanner();
    QVERIFY(!banner->isVisible());

    // Nobody is a supplier.
    m_service->selectSortType(QStringLiteral("supplier"));
    m_service->filterData(QStringLiteral("all"), QStringLiteral("recent"));
    // Ali and Bilal are both type 0, so the supplier filter leaves no one.
    QVERIFY(m_service->partyList.filteredParties.isEmpty());
    QVERIFY(banner->isVisible());
    QCOMPARE(banner->findChild<QLabel *>(QStringLiteral("privacyText"))->text(),
             QStringLiteral("Only you can see these entries"));
    // Over the top of the body: under the header, across the pane, above the rows.
    const QRect at = banner->geometry();
    QVERIFY2(at.top() > 40 && at.bottom() < m_pane->height() / 2, qPrintable(QString::number(at.top())));
    // The banner keeps a margin on both sides and does not touch the pane's edges.
    QVERIFY(at.left() > 0 && at.right() < m_pane->width() - 1);
    // childAt() returns the topmost child at that point. It has to be the banner or something
    // inside it, which shows that the rows do not cover it.
    QCOMPARE(m_pane->childAt(at.center()) == banner
                 || banner->isAncestorOf(m_pane->childAt(at.center())),
             true);

    m_service->clearFilter();
    QVERIFY(!banner->isVisible());
    // Nobody owes: the balance filter leaves none either.
    m_service->filterData(QStringLiteral("green"), QStringLiteral("recent"));
    // Ali's balance is 500 and Bilal's 0, so no one has the negative balance this filter asks for.
    QVERIFY(banner->isVisible());

    m_service->clearFilter();
    m_service->Search(QStringLiteral("zzz"));
    // A search narrows shownParties and leaves filteredParties alone, and the banner goes by the
    // latter.
    QVERIFY(m_service->partyList.shownParties.isEmpty());
    QVERIFY(!banner->isVisible());
}

void tst_LedgerPane::spinnerWhileTheListLoads_data()
{
    QTest::addColumn<bool>("entries");
    QTest::newRow("party with entries") << true;
    QTest::newRow("party without entries") << false;
}

// While the party list loads, the body is the spinner alone, without the
// entry buttons; once it is done the rows (or the invitation) come back.
void tst_LedgerPane::spinnerWhileTheListLoads()
{
    QFETCH(bool, entries);
    const QString ali = addParty(m_business, QStringLiteral("Ali"));
    if (entries)
        addEntry(ali, "500", "0", QStringLiteral("2024-02-01 10:00:00"));
    QVERIFY(open(ali));
    QTRY_VERIFY(m_pane->isVisible());
    QWidget *spinner = m_pane->loadingIndicator();
    // The body that must give way to the spinner: the list when there are entries, otherwise the
    // label inviting a first one.
    QWidget *rows = entries ? static_cast<QWidget *>(m_pane->listView()) : m_pane->firstEntryLabel();
    QVERIFY(!spinner->isVisible());
    QVERIFY(rows->isVisible());

    // The pane repaints first (it listens before this), so each loading
    // step sees what the user sees.
    int loadingSteps = 0;
    int wrongSteps = 0;
    connect(m_service, &HomeClassService::changed, this, [&] {
        // Signals sent after the list has loaded are not counted, because the rows may be back by
        // then.
        if (!m_service->partyList.listLoading)
            return;
        // One picture is enough, so it is taken at the first loading step only.
        if (++loadingSteps == 1 && entries)
            shootBothWays(QStringLiteral("ledger-loading"));
        // Wrong steps are counted and checked after the load, since a failing check inside the
        // lambda would only leave the lambda and not the test.
        if (!spinner->isVisible() || rows->isVisible() || m_pane->redButton()->isVisible()
            || m_pane->greenButton()->isVisible())
            ++wrongSteps;
    });
    m_service->loadAllData(m_window);
    QVERIFY(waitLoaded());
    QTRY_VERIFY(!m_service->partyList.listLoading);
    // The lambda refers to local counters and widgets, so it must not be called once this function
    // has returned.
    disconnect(m_service, &HomeClassService::changed, this, nullptr);
    // Without a single loading step, the count of wrong steps would be 0 and prove nothing.
    QVERIFY(loadingSteps > 0);
    QCOMPARE(wrongSteps, 0);
    QVERIFY(!spinner->isVisible());
    QVERIFY(rows->isVisible());
    QVERIFY(m_pane->redButton()->isVisible());
    QVERIFY(m_pane->greenButton()->isVisible());
    if (entries)
        shootBothWays(QStringLiteral("ledger-loaded"));
}

// Pictures of the pane in both directions for a look by eye, when asked for.
void tst_LedgerPane::shootBothWays(const QString &name)
{
    const QString folder = qEnvironmentVariable("TOLVARANE_SHOTS");
    // Normal runs stop here and leave the pane's direction untouched.
    if (folder.isEmpty())
        return;
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        m_pane->setLayoutDirection(direction);
        // Changing the direction only posts a layout request. Delivering it now makes the picture
        // show the new arrangement without running the event loop, which could move the load on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Gives names such as ledger-loading-ltr.png in the given folder.
        m_pane->grab().save(folder + QStringLiteral("/%1-%2.png")
                                         .arg(name, direction == Qt::LeftToRight ? "ltr" : "rtl"));
    }
    // The checks that follow in the calling test expect the pane as it was before the pictures.
    m_pane->setLayoutDirection(Qt::LeftToRight);
}

// Creates the application object that the widgets need and runs the private slots as tests, in the
// order they are declared.
QTEST_MAIN(tst_LedgerPane)
#include "tst_ledgerpane.moc"

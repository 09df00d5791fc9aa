// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <customerhome.h>
#include <homeclassservice.h>
#include <partylistpane.h>

#include <allstockservice.h>
#include <billbookservice.h>

#include <choicerow.h>
#include <customerfilters.h>
#include <helperfunctions.h>
#include <overlaydialog.h>
#include <session.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <s.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// One fixed creation stamp for the business and the parties alike, so only the entry dates can
// tell the parties apart by time.
const QString kCreated = QStringLiteral("2024-01-01 09:00:00");

// Inserts a party into the business held in Session::businessId, which must therefore be set
// first, and returns the result of the insert as text, the form addEntry() takes. The static
// counter outlives a single test: the first init() uses p1 to p4, the next one starts at p5, so
// offline ids do not repeat within a run.
QString addParty(const QString &name, qint64 type)
{
    static int counter = 0;
    const QString offline = QStringLiteral("p%1").arg(++counter);
    return QString::number(SQLHelper::insertClient(Session::businessId, type, name,
                                                   QStringLiteral("biz/Clients/") + offline,
                                                   kCreated, QStringLiteral("92-3001234567"),
                                                   offline));
}

// Adds one transaction to a party made by addParty(). The party has to exist already, because the
// path of the entry is built from the id that getClientFbId() looks up for it. Amounts are passed
// as text: "100" gave and "0" got leave the party owing 100, the reverse leaves it being owed.
void addEntry(const QString &party, const QString &gave, const QString &got, const QString &date)
{
    static int counter = 0;
    const QString offline = QStringLiteral("t%1").arg(++counter);
    SQLHelper::insertTransaction(party, gave, got, QString(), date,
                                 SQLHelper::getClientFbId(party) + QStringLiteral("/Transactions/")
                                     + offline,
                                 QString(), date, offline);
}

QStringList names(const QList<CommonModel> &rows)
{
    QStringList out;
    for (const CommonModel &row : rows)
        out << row.name;
    return out;
}

// Collects the keys of the selected items below the sheet whose object names start with the
// prefix, with the prefix cut off: a highlighted "typeChip_supplier" yields "supplier". Returning
// a list rather than one key makes a comparison fail both when nothing is selected and when two
// items are selected at once.
template<typename T>
QStringList highlighted(const QWidget *sheet, const QString &prefix)
{
    QStringList keys;
    for (T *item : sheet->findChildren<T *>()) {
        if (!item->objectName().startsWith(prefix))
            continue;
        bool on = false;
        // Decided at compile time, so T needs only the accessor its own branch calls:
        // highlighted() for a ChoiceChip, marked() for a ChoiceRow.
        if constexpr (std::is_same_v<T, ChoiceChip>)
            on = item->highlighted();
        else
            on = item->marked();
        if (on)
            keys << item->objectName().mid(prefix.size());
    }
    return keys;
}

} // namespace

// Drives the filter and sort sheets through real mouse clicks and checks two stages apart. A click
// on a chip or row stores the choice (sheetFilter and sheetSort for parties) and moves the
// highlight; the list itself takes the choice over only when viewResultButton is pressed or the
// data is loaded again. Tests share no data, since init() builds a new database content and home
// window for each of them.
class tst_CustomerFilters : public QObject
{
    Q_OBJECT

private slots:
    // The texts are loaded once for the whole run; the check for "VIEW RESULT" depends on English.
    void initTestCase() { S::load(QStringLiteral("en")); }
    void init();
    void cleanup();
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void freshListHighlightsAndApplies();
    void receivableLeastApplies();
    void supplierThenDismissWaitsForTheNextRefilter();
    void reopenedSheetAppliesWhatItHighlights();
    void listSheets_data();
    void listSheets();

private:
    OverlayDialog *sheet(const QString &name) const;
    void click(const QString &name) const;

    TestEnv m_env;
    std::unique_ptr<CustomerHome> m_home;
    // Obtained from m_home in init() and not cleared by cleanup(), so use it only between those
    // two.
    HomeClassService *m_service = nullptr;
};

// Four parties: Asad (customer) owes 100, Bilal (supplier) is owed 300,
// Chand (customer) is settled, Dan (supplier) owes 50.
void tst_CustomerFilters::init()
{
    // The database is closed before the environment is renewed, and the session is reset before
    // the new business id goes into it.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    Session::currencyPrefix = QStringLiteral("Rs ");
    HelperFunctions::setConnectivityOverride(false);
    // Must come before the parties, as addParty() reads this id.
    Session::businessId = QString::number(SQLHelper::insertBusiness(
        1, QStringLiteral("Shop"), QString(), QStringLiteral("biz"), kCreated,
        QStringLiteral("Pakistan Rupee-₨"), QStringLiteral("biz")));
    // Gave minus got comes to 100 for Asad, -300 for Bilal, 0 for Chand and 50 for Dan. The dates
    // follow neither insertion nor alphabetical order, so the recent order Dan, Asad, Chand, Bilal
    // cannot come out by accident.
    addEntry(addParty(QStringLiteral("Asad"), 0), "100", "0", "2024-03-01 10:00:00");
    addEntry(addParty(QStringLiteral("Bilal"), 1), "0", "300", "2024-01-01 10:00:00");
    addEntry(addParty(QStringLiteral("Chand"), 0), "20", "20", "2024-02-01 10:00:00");
    addEntry(addParty(QStringLiteral("Dan"), 1), "50", "0", "2024-04-01 10:00:00");

    m_home = std::make_unique<CustomerHome>();
    m_home->resize(1200, 760);
    m_home->show();
    m_service = m_home->service();
    m_service->loadAllData(nullptr);
    // A failure here makes Qt Test skip the test function, so the tests can rely on this starting
    // list.
    QCOMPARE(names(m_service->partyList.shownParties), QStringList({"Dan", "Asad", "Chand", "Bilal"}));
}

void tst_CustomerFilters::cleanup()
{
    m_home.reset();
}

OverlayDialog *tst_CustomerFilters::sheet(const QString &name) const
{
    // The search starts at the window and passes over hidden dialogs, so a closed sheet that still
    // exists under the same name is not mistaken for an open one. Null therefore means that no
    // such sheet is showing.
    for (OverlayDialog *dialog : m_home->window()->findChildren<OverlayDialog *>(name))
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

// Works on the party sheet only; listSheets() clicks its own sheets directly. A failed QVERIFY
// leaves just this helper, so the calling test is marked as failed but runs on to its next
// statement.
void tst_CustomerFilters::click(const QString &name) const
{
    OverlayDialog *open = sheet(QStringLiteral("partyFilterSheet"));
    QVERIFY(open);
    auto *button = open->findChild<QAbstractButton *>(name);
    QVERIFY2(button, qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

void tst_CustomerFilters::freshListHighlightsAndApplies()
{
    auto *filter = m_home->partyListPane()->findChild<QPushButton *>(QStringLiteral("partyFilter"));
    QTest::mouseClick(filter, Qt::LeftButton);
    OverlayDialog *open = sheet(QStringLiteral("partyFilterSheet"));
    QVERIFY(open);
    QCOMPARE(open->card()->width(), 550);
    QCOMPARE(highlighted<ChoiceChip>(open, "typeChip_"), QStringList{"allClients"});
    QCOMPARE(highlighted<ChoiceChip>(open, "balanceChip_"), QStringList{"all"});
    QCOMPARE(highlighted<ChoiceRow>(open, "sortRow_"), QStringList{"recent"});
    auto *button = open->findChild<QAbstractButton *>(QStringLiteral("viewResultButton"));
    QCOMPARE(button->text(), QStringLiteral("VIEW RESULT"));

    m_service->partyList.listSort = QStringLiteral("z-a"); // so the press shows
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!sheet(QStringLiteral("partyFilterSheet")));
    QCOMPARE(m_service->partyList.listFilter, QStringLiteral("all"));
    QCOMPARE(m_service->partyList.listSort, QStringLiteral("recent"));
    QCOMPARE(names(m_service->partyList.shownParties), QStringList({"Dan", "Asad", "Chand", "Bilal"}));

    // Runs only when TOLVARANE_SHOTS is set to a folder; it then saves the three sheets in both
    // layout directions, for example party-sheet-ltr.png.
    if (const QByteArray shots = qgetenv("TOLVARANE_SHOTS"); !shots.isEmpty()) {
        for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QGuiApplication::setLayoutDirection(direction);
            const QString side = direction == Qt::LeftToRight ? "ltr" : "rtl";
            CustomerFilters::CustomerFilter(m_home->partyListPane(), m_service);
            click(QStringLiteral("balanceChip_red"));
            // Lets pending layout and paint events run before the window is grabbed.
            QCoreApplication::processEvents();
            m_home->grab().save(QString::fromLocal8Bit(shots) + "/party-sheet-" + side + ".png");
            sheet(QStringLiteral("partyFilterSheet"))->reject();
            BillBookService bills;
            CustomerFilters::BilBookFilter(m_home->partyListPane(), &bills);
            QCoreApplication::processEvents();
            m_home->grab().save(QString::fromLocal8Bit(shots) + "/bill-sheet-" + side + ".png");
            // The sheet is closed while the local service it was given is still alive.
            sheet(QStringLiteral("billSortSheet"))->reject();
            AllStockService stock;
            CustomerFilters::InvoiceFilter(m_home->partyListPane(), &stock);
            QCoreApplication::processEvents();
            m_home->grab().save(QString::fromLocal8Bit(shots) + "/stock-sheet-" + side + ".png");
            sheet(QStringLiteral("stockSortSheet"))->reject();
        }
        // The direction is application-wide and would carry over into the tests that follow.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
}

void tst_CustomerFilters::receivableLeastApplies()
{
    CustomerFilters::CustomerFilter(m_home->partyListPane(), m_service);
    click(QStringLiteral("balanceChip_red"));
    click(QStringLiteral("sortRow_least"));
    // Stored at once and highlighted; the list waits for the button.
    QCOMPARE(m_service->partyList.sheetFilter, QStringLiteral("red"));
    QCOMPARE(m_service->partyList.sheetSort, QStringLiteral("least"));
    OverlayDialog *open = sheet(QStringLiteral("partyFilterSheet"));
    QCOMPARE(highlighted<ChoiceChip>(open, "balanceChip_"), QStringList{"red"});
    QCOMPARE(highlighted<ChoiceRow>(open, "sortRow_"), QStringList{"least"});
    QCOMPARE(m_service->partyList.listFilter, QStringLiteral("all"));
    QCOMPARE(m_service->partyList.shownParties.size(), 4);

    click(QStringLiteral("viewResultButton"));
    QVERIFY(!sheet(QStringLiteral("partyFilterSheet")));
    QCOMPARE(m_service->partyList.listFilter, QStringLiteral("red"));
    QCOMPARE(m_service->partyList.listSort, QStringLiteral("least"));
    // Red keeps the parties that owe, and least puts the smaller amount first: Dan with 50, then
    // Asad with 100. Settled Chand and Bilal, who is owed, drop out.
    QCOMPARE(names(m_service->partyList.shownParties), QStringList({"Dan", "Asad"}));
}

void tst_CustomerFilters::supplierThenDismissWaitsForTheNextRefilter()
{
    CustomerFilters::CustomerFilter(m_home->partyListPane(), m_service);
    click(QStringLiteral("typeChip_supplier"));
    OverlayDialog *open = sheet(QStringLiteral("partyFilterSheet"));
    QCOMPARE(highlighted<ChoiceChip>(open, "typeChip_"), QStringList{"supplier"});
    QTest::mouseClick(open, Qt::LeftButton, {}, QPoint(4, 4)); // outside the card
    QVERIFY(!sheet(QStringLiteral("partyFilterSheet")));
    // Dismissing the sheet keeps the stored type but does not refilter, so all four parties remain
    // until the reload below picks the type up.
    QCOMPARE(m_service->partyTypeFlag(), QStringLiteral("supplier"));
    QCOMPARE(m_service->partyList.shownParties.size(), 4);

    m_service->loadAllData(nullptr);
    QCOMPARE(names(m_service->partyList.shownParties), QStringList({"Dan", "Bilal"}));
}

// The pending choice starts from the stored selection.
void tst_CustomerFilters::reopenedSheetAppliesWhatItHighlights()
{
    CustomerFilters::CustomerFilter(m_home->partyListPane(), m_service);
    click(QStringLiteral("balanceChip_green"));
    click(QStringLiteral("sortRadio_highest")); // the radio itself selects its row
    click(QStringLiteral("viewResultButton"));
    QCOMPARE(m_service->partyList.listFilter, QStringLiteral("green"));

    CustomerFilters::CustomerFilter(m_home->partyListPane(), m_service);
    OverlayDialog *open = sheet(QStringLiteral("partyFilterSheet"));
    QCOMPARE(highlighted<ChoiceChip>(open, "balanceChip_"), QStringList{"green"});
    QCOMPARE(highlighted<ChoiceRow>(open, "sortRow_"), QStringList{"highest"});
    // Only the sort is changed this time; green has to come from the stored selection.
    click(QStringLiteral("sortRow_a-z"));
    click(QStringLiteral("viewResultButton"));
    QCOMPARE(m_service->partyList.listFilter, QStringLiteral("green"));
    QCOMPARE(m_service->partyList.listSort, QStringLiteral("a-z"));
    // Bilal is the only party that is owed money.
    QCOMPARE(names(m_service->partyList.shownParties), QStringList{"Bilal"});
}

// The rows are listed in the order in which the sheet holds them, since the test compares the
// sequence and not just the set.
void tst_CustomerFilters::listSheets_data()
{
    QTest::addColumn<bool>("stock");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("bill book: no name orders")
        << false << QStringList{"recent", "highest", "oldest", "least"};
    QTest::newRow("stock: all six")
        << true << QStringList{"recent", "highest", "a-z", "oldest", "least", "z-a"};
}

void tst_CustomerFilters::listSheets()
{
    QFETCH(bool, stock);
    QFETCH(QStringList, rows);
    BillBookService bills;
    AllStockService items;
    // The cast gives both branches of the conditional a common type; &bills then converts to the
    // same base pointer.
    ListSortTarget *target = stock ? static_cast<ListSortTarget *>(&items) : &bills;
    QObject *owner = target->sortOwner();
    const QString name = stock ? QStringLiteral("stockSortSheet") : QStringLiteral("billSortSheet");
    // The owner is known here only as a QObject, so the signal is named by string instead of by
    // member pointer.
    QSignalSpy notified(owner, SIGNAL(changed()));
    (stock ? CustomerFilters::InvoiceFilter : CustomerFilters::BilBookFilter)(m_home->partyListPane(),
                                                                              target);
    OverlayDialog *open = sheet(name);
    QVERIFY(open);
    // These sheets scale with the window, 360 for the width of 1200 set in init(), whereas the
    // party sheet is a fixed 550.
    QCOMPARE(open->card()->width(), qRound(m_home->window()->width() * 0.3));
    QStringList shownRows;
    for (ChoiceRow *row : open->findChildren<ChoiceRow *>())
        shownRows << row->objectName().mid(QStringLiteral("sortRow_").size());
    QCOMPARE(shownRows, rows);
    QCOMPARE(highlighted<ChoiceRow>(open, "sortRow_"), QStringList{"recent"});

    QTest::mouseClick(open->findChild<ChoiceRow *>(QStringLiteral("sortRow_least")), Qt::LeftButton);
    QCOMPARE(target->storedSort(), QStringLiteral("least"));
    QCOMPARE(highlighted<ChoiceRow>(open, "sortRow_"), QStringList{"least"});
    // Storing the choice notifies once, and applying it with the button notifies a second time.
    QCOMPARE(notified.count(), 1);
    if (!stock)
        QVERIFY(bills.sortKey.isEmpty()); // stored, not applied

    QTest::mouseClick(open->findChild<QAbstractButton *>(QStringLiteral("viewResultButton")),
                      Qt::LeftButton);
    QVERIFY(!sheet(name));
    QCOMPARE(notified.count(), 2);
    QCOMPARE(stock ? items.sortKey : bills.sortKey, QStringLiteral("least"));
}

// Supplies main() with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_CustomerFilters)
#include "tst_customerfilters.moc"

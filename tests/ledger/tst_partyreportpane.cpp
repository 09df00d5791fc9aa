// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "tst_partyreportfixture.h"

#include <customerreport.h>
#include <partyreportdelegate.h>
#include <partyreportmodel.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// Read from the environment at each call; an empty result means that no pictures are saved.
QString shotsFolder()
{
    const QString folder = qEnvironmentVariable("PARTY_SHOTS");
    return folder;
}

} // namespace

// Checks the report pane and its row model against a real service over a fresh database. Qt Test
// runs init() before each test function and again before each of its data rows, so rows never see
// each other's parties. Most tests attach a pane first and then call getData(), which makes the
// pane follow the service's changes rather than read it once.
class tst_PartyReportPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void showsTheServiceState();
    void rowsAndBadges_data();
    void rowsAndBadges();
    void emptyAndLoading();
    void searchFieldAndClear();
    void hoverRepaintsWithoutReset();
    void rowTapOpensDetails();
    void pickerSpecs_data();
    void pickerSpecs();
    void bothDirections_data();
    void bothDirections();

private:
    QString addParty(const QString &name) { return m_fixture.addParty(name); }
    void addEntry(const QString &party, const QString &gave, const QString &got, const QString &date,
                  const QString &notes = {}, const QString &link = {})
    {
        m_fixture.addEntry(party, gave, got, date, notes, link);
    }

    PartyReportFixture m_fixture;
    // Owned by the fixture and replaced for every test, so init() has to fetch it again.
    HomeClassService *m_service = nullptr;
};

void tst_PartyReportPane::initTestCase()
{
    m_fixture.startCase();
}

void tst_PartyReportPane::init()
{
    // The direction belongs to the application, not to a pane. bothDirections() ends with right to
    // left set, and this puts it back for whatever runs next.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    m_fixture.startTest();
    m_service = m_fixture.service.get();
}

void tst_PartyReportPane::cleanupTestCase()
{
    m_fixture.finishCase();
}

// The running balance goes 1000, then 1000 + 700 = 1700, then 1700 - 500 = 1200. The totals are
// 1,700 given and 500 got.
void tst_PartyReportPane::showsTheServiceState()
{
    const QString party = addParty(QStringLiteral("Bakery"));
    addEntry(party, QStringLiteral("1000"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"));
    addEntry(party, QStringLiteral("700"), QStringLiteral("0"), QStringLiteral("2024-03-02 10:00:00"));
    addEntry(party, QStringLiteral("0"), QStringLiteral("500"), QStringLiteral("2024-03-03 10:00:00"));
    CustomerReport pane;
    pane.setService(m_service);
    m_service->partyReport().getData(party, QStringLiteral("92-3001234567"), QStringLiteral("Bakery"));

    // The name stands between U+2068 and U+2069, which isolate its direction from the words around
    // it.
    QCOMPARE(pane.findChild<QLabel *>(QStringLiteral("cReportTitle"))->text(),
             QStringLiteral("Report of \u2068Bakery\u2069"));
    QCOMPARE(pane.findChild<QPushButton *>(QStringLiteral("cReportStartBox"))->text(),
             QStringLiteral("Start Date"));
    QCOMPARE(pane.findChild<QPushButton *>(QStringLiteral("cReportEndBox"))->text(),
             QStringLiteral("End Date"));
    // Two spaces are expected: the session's prefix "Rs " ends in one, and another stands before
    // the figure.
    QCOMPARE(pane.findChild<QLabel *>(QStringLiteral("cReportGave"))->text(), QStringLiteral("Rs  1,700"));
    QCOMPARE(pane.findChild<QLabel *>(QStringLiteral("cReportGot"))->text(), QStringLiteral("Rs  500"));
    QCOMPARE(pane.findChild<QLabel *>(QStringLiteral("cReportBalance"))->text(), QStringLiteral("Rs  1,200"));
    QCOMPARE(pane.findChild<QLineEdit *>(QStringLiteral("cReportSearch"))->placeholderText(),
             QStringLiteral("Search 3 Entries"));
    auto *list = pane.findChild<QListView *>(QStringLiteral("cReportList"));
    // A failed QCOMPARE leaves the function, so the loop below reads only rows that exist.
    QCOMPARE(list->model()->rowCount(), 3);
    QStringList balances;
    for (int row = 0; row < 3; ++row)
        balances << list->model()->index(row, 0).data(PartyReportModel::BalanceRole).toString();
    // Newest entry first, so the running balances read backwards in time. The list is in
    // parentheses because the macro would split its arguments at the commas within the braces.
    QCOMPARE(balances, (QStringList{" 1,200", " 1,700", " 1,000"}));

    // A period from the dialog's fields: the boxes follow.
    m_service->partyReport().singleDate(QDate(2024, 3, 2));
    QCOMPARE(pane.findChild<QPushButton *>(QStringLiteral("cReportStartBox"))->text(),
             QStringLiteral("02 Mar 24"));
    // Of the entries on 1, 2 and 3 March only the one on the chosen day is left.
    QCOMPARE(list->model()->rowCount(), 1);

    // The close control hides the pane through the service.
    m_service->flags.partyReportVisible = true;
    pane.findChild<QToolButton *>(QStringLiteral("cReportClose"))->click();
    QVERIFY(!m_service->flags.partyReportVisible);
}

// `chip` is 0 for no badge, 1 for cash out and 2 for cash in; `red` is the expected
// BalancePositiveRole.
void tst_PartyReportPane::rowsAndBadges_data()
{
    QTest::addColumn<QString>("gave");
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("chip");
    QTest::addColumn<QString>("gaveText");
    QTest::addColumn<QString>("gotText");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<bool>("red");

    // A linked entry with a given amount gets chip 1. The zero on the other side is shown as empty
    // text, not as "0".
    QTest::newRow("cash out") << "1500" << "0" << "biz/CashRegister/c1" << "Ali" << 1 << "1,500" << ""
                              << " 1,500" << true;
    // The balance is 0 - 20, but its text has no minus sign; only the `red` flag tells the two
    // directions apart.
    QTest::newRow("cash in") << "0" << "20" << "biz/CashRegister/c2" << "Ali" << 2 << "" << "20"
                             << " 20" << false;
    // Without a link the same kind of entry has no chip, while its amounts and colour are
    // unchanged.
    QTest::newRow("no link, no badge") << "5" << "0" << "" << "Ali" << 0 << "5" << "" << " 5" << true;
    QTest::newRow("zero balance green") << "0" << "0" << "" << "  " << 0 << "" << "" << " 0" << false;
}

void tst_PartyReportPane::rowsAndBadges()
{
    QFETCH(QString, gave);
    QFETCH(QString, got);
    QFETCH(QString, link);
    QFETCH(QString, name);
    const QString party = addParty(name);
    addEntry(party, gave, got, QStringLiteral("2024-03-01 10:00:00"), {}, link);
    // Taken before the data is loaded and read afterwards, so the service must refill this same
    // model object rather than swap in another.
    const PartyReportModel &model = *m_service->partyReport().model();
    m_service->partyReport().getData(party, {}, name);
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex row = model.index(0);
    // QTEST compares with the named column of the current data row.
    QTEST(row.data(PartyReportModel::CashChipRole).toInt(), "chip");
    QTEST(row.data(PartyReportModel::GaveRole).toString(), "gaveText");
    QTEST(row.data(PartyReportModel::GotRole).toString(), "gotText");
    QTEST(row.data(PartyReportModel::BalanceRole).toString(), "balance");
    QTEST(row.data(PartyReportModel::BalancePositiveRole).toBool(), "red");
    QCOMPARE(row.data(PartyReportModel::NameRole).toString(),
             name.trimmed().isEmpty() ? QStringLiteral("??") : name);
}

void tst_PartyReportPane::emptyAndLoading()
{
    CustomerReport pane;
    pane.setService(m_service);
    // The list is one page of a stacked widget, so its parent is the stack that switches between
    // list, spinner and empty text. If the list were wrapped in another widget, the cast would
    // give null and the test would stop there.
    auto *body = pane.findChild<QListView *>(QStringLiteral("cReportList"))->parentWidget();
    auto *stack = qobject_cast<QStackedWidget *>(body);
    QVERIFY(stack);
    m_service->partyReport().setLoadingTrue();
    // findChild() looks only below the current page, so a spinner on a hidden page would not pass.
    QCOMPARE(stack->currentWidget()->findChild<QWidget *>(QStringLiteral("cReportSpinner")) != nullptr, true);
    // Loading a party without entries has to end the loading state as well as bring up the empty
    // page.
    m_service->partyReport().getData(addParty(QStringLiteral("Empty")), {}, QStringLiteral("Empty"));
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("cReportEmpty"));
    QCOMPARE(pane.findChild<QLabel *>(QStringLiteral("cReportEmpty"))->text(), QStringLiteral("No data found!"));
    QCOMPARE(pane.findChild<QLabel *>(QStringLiteral("cReportBalance"))->text(), QStringLiteral("Rs  0"));
}

// Only the first entry has "paid" in its note, so the filter must look at notes and leave one of
// the two rows.
void tst_PartyReportPane::searchFieldAndClear()
{
    const QString party = addParty(QStringLiteral("Bakery"));
    addEntry(party, QStringLiteral("99"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"),
             QStringLiteral("Rent paid"));
    addEntry(party, QStringLiteral("1500"), QStringLiteral("0"), QStringLiteral("2024-03-02 10:00:00"));
    CustomerReport pane;
    pane.setService(m_service);
    m_service->partyReport().getData(party, {}, QStringLiteral("Bakery"));
    auto *search = pane.findChild<QLineEdit *>(QStringLiteral("cReportSearch"));
    // The clear control is an action owned by the line edit, hence the search below the field and
    // not below the pane.
    auto *clear = search->findChild<QAction *>(QStringLiteral("cReportSearchClear"));
    QVERIFY(!clear->isVisible());
    // Typed as key presses with no Enter, so the rows have to follow the text as it changes.
    QTest::keyClicks(search, QStringLiteral("paid"));
    QCOMPARE(m_service->partyReport().shownRows.size(), 1);
    // The hint counts the rows now shown, 1, not the 2 that were loaded.
    QCOMPARE(search->placeholderText(), QStringLiteral("Search 1 Entries"));
    QVERIFY(clear->isVisible());
    // Clearing has to do three things: empty the field, hide the action and bring both rows back.
    clear->trigger();
    QVERIFY(search->text().isEmpty());
    QVERIFY(!clear->isVisible());
    QCOMPARE(m_service->partyReport().shownRows.size(), 2);
}

void tst_PartyReportPane::hoverRepaintsWithoutReset()
{
    const QString party = addParty(QStringLiteral("Bakery"));
    // Dates run from 2024-03-01 to 2024-03-05. The pattern has a fixed 0 before the day, so it
    // holds for at most nine entries.
    for (int i = 0; i < 5; ++i)
        addEntry(party, QString::number(i + 1), QStringLiteral("0"),
                 QStringLiteral("2024-03-0%1 10:00:00").arg(i + 1));
    CustomerReport pane;
    pane.setService(m_service);
    pane.resize(900, 600);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    m_service->partyReport().getData(party, {}, QStringLiteral("Bakery"));
    auto *list = pane.findChild<QListView *>(QStringLiteral("cReportList"));
    // Attached after getData(), so that only resets caused by the hover are counted.
    QSignalSpy resets(list->model(), &QAbstractItemModel::modelReset);
    // A plain index, not a persistent one: it can be read again after the hover only because the
    // model is not reset.
    const QModelIndex second = list->model()->index(1, 0);
    // Emitting the view's signal runs the connected code at once, without moving a real pointer
    // over the row.
    emit list->entered(second);
    QCOMPARE(m_service->partyReport().hoveredEntryId, second.data(PartyReportModel::IdRole).toString());
    QVERIFY(second.data(PartyReportModel::HoveredRole).toBool());
    QVERIFY(!list->model()->index(0, 0).data(PartyReportModel::HoveredRole).toBool());
    QEvent leave(QEvent::Leave);
    // Sent to the viewport, the child widget that receives an item view's mouse events.
    // sendEvent() does not take ownership, so the event can live on the stack.
    QCoreApplication::sendEvent(list->viewport(), &leave);
    QVERIFY(m_service->partyReport().hoveredEntryId.isEmpty());
    QCOMPARE(resets.count(), 0);
}

void tst_PartyReportPane::rowTapOpensDetails()
{
    const QString party = addParty(QStringLiteral("Bakery"));
    addEntry(party, QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"));
    // showCustomerReport() gets no arguments; the party is described by these three fields, so
    // they are set before the call.
    m_service->selectedPartyId = party;
    m_service->name = QStringLiteral("Bakery");
    m_service->selectedPartyType = 0;
    m_service->showCustomerReport();
    CustomerReport pane;
    // Here the report is loaded before the pane exists, so setService() must show the state it
    // finds without waiting for a change.
    pane.setService(m_service);
    auto *list = pane.findChild<QListView *>(QStringLiteral("cReportList"));
    emit list->clicked(list->model()->index(0, 0));
    QVERIFY(m_service->flags.entryDetailsVisible);
    // The details open in addition to the report, which stays visible.
    QVERIFY(m_service->flags.partyReportVisible);
}

// The service's dates are the same in all rows; only the two texts differ, and they decide whether
// a date counts as chosen. With no start text the end picker begins at 1 December 2018, otherwise
// at the start date. The start picker opens on the end date once an end text is set, even if a
// start is set too.
void tst_PartyReportPane::pickerSpecs_data()
{
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("endText");
    QTest::addColumn<QDate>("startInitial");
    QTest::addColumn<QDate>("endFirst");

    const QDate start(2024, 2, 3);
    const QDate end(2024, 3, 9);
    QTest::newRow("nothing set") << "" << "" << start << QDate(2018, 12, 1);
    QTest::newRow("start set") << "2024-02-03 00:00:00.000" << "" << start << start;
    QTest::newRow("end set: the start picker opens on the end")
        << "" << "2024-03-09" << end << QDate(2018, 12, 1);
    QTest::newRow("both set") << "2024-02-03" << "2024-03-09" << end << start;
}

void tst_PartyReportPane::pickerSpecs()
{
    QFETCH(QString, startText);
    QFETCH(QString, endText);
    HomeClassService &s = *m_service;
    // The time of 10:00 must not show in the picker's values, which are plain dates.
    s.partyReport().startDate = QDateTime(QDate(2024, 2, 3), QTime(10, 0));
    s.partyReport().endDate = QDateTime(QDate(2024, 3, 9), QTime(0, 0));
    s.partyReport().startText = startText;
    s.partyReport().endText = endText;
    // The specs come from static functions that need only the report service, so no pane is built.
    const ReportFilters::PickerSpec start = CustomerReport::startPickerSpec(s.partyReport());
    QCOMPARE(start.first, QDate(2015, 8, 1));
    // The last day that can be picked is the day of the fixed clock.
    QCOMPARE(start.last, QDate(2024, 3, 20));
    QTEST(start.initial, "startInitial");
    const ReportFilters::PickerSpec end = CustomerReport::endPickerSpec(s.partyReport());
    QTEST(end.first, "endFirst");
    // The end picker opens on the end date in every row, whether or not its text is set.
    QCOMPARE(end.initial, QDate(2024, 3, 9));
    QCOMPARE(end.last, QDate(2024, 3, 20));
}

void tst_PartyReportPane::bothDirections_data()
{
    QTest::addColumn<bool>("rtl");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

void tst_PartyReportPane::bothDirections()
{
    QFETCH(bool, rtl);
    // Set before the pane is created, so the pane is laid out in this direction from the start.
    QGuiApplication::setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    const QString party = addParty(rtl ? QStringLiteral("علی بیکری") : QStringLiteral("Bakery"));
    addEntry(party, QStringLiteral("1000"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"),
             QStringLiteral("Flour_bill_12"));
    addEntry(party, QStringLiteral("0"), QStringLiteral("250.5"), QStringLiteral("2024-03-02 12:30:00"),
             QString(), QStringLiteral("biz/CashRegister/c9"));
    addEntry(party, QStringLiteral("1250"), QStringLiteral("0"), QStringLiteral("2024-03-03 00:30:00"),
             QStringLiteral("Rent paid"), QStringLiteral("biz/CashRegister/c10"));
    CustomerReport pane;
    pane.setService(m_service);
    pane.resize(1000, 420);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    m_service->partyReport().getData(party, {}, rtl ? QStringLiteral("علی بیکری") : QStringLiteral("Bakery"));
    QCOMPARE(pane.layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
    QCoreApplication::processEvents(); // the posted relayout after the texts changed

    // The close control sits at the leading edge: the right one in right to left.
    auto *close = pane.findChild<QToolButton *>(QStringLiteral("cReportClose"));
    auto *pdf = pane.findChild<QToolButton *>(QStringLiteral("cReportPdf"));
    // Both positions are mapped to the pane, so they can be compared even if the buttons have
    // different parents.
    const int closeX = close->mapTo(&pane, QPoint()).x();
    const int pdfX = pdf->mapTo(&pane, QPoint()).x();
    // Left to right, close has the smaller x; right to left, the larger one.
    QCOMPARE(closeX < pdfX, !rtl);

    // Each direction writes its own file, and a later run overwrites it.
    if (!shotsFolder().isEmpty()) {
        QDir().mkpath(shotsFolder());
        QVERIFY(pane.grab().save(shotsFolder() + (rtl ? QStringLiteral("/pane_rtl.png")
                                                      : QStringLiteral("/pane_ltr.png"))));
    }
}

// Defines main(). The test class is declared in this source file, so the moc output has to be
// included after it.
QTEST_MAIN(tst_PartyReportPane)
#include "tst_partyreportpane.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "businessreportfixture.h"

#include <businessreportmodel.h>
#include <homeclassservice.h>

#include <appclock.h>
#include <apptimer.h>
#include <recordingpresenter.h>
#include <reportperiodservice.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <s.h>

#include <QSignalSpy>
#include <QtTest>

using namespace BusinessReportFixture;

namespace {

// The shown rows' balances, as the pane lists them.
QList<double> shownBalances(const HomeClassService &service)
{
    QList<double> out;
    for (int i = 0; i < service.businessReportShownCount(); ++i)
        out << service.businessReportShownBalance(i).value_or(-999999);
    return out;
}

QStringList shownIds(const HomeClassService &service)
{
    QStringList out;
    for (int i = 0; i < service.businessReportShownCount(); ++i)
        out << service.businessReportShownRow(i).id.toString();
    return out;
}

} // namespace

class tst_BusinessReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void openingWaitsAndLoads();
    void emptyBusiness();
    void periodViews_data();
    void periodViews();
    void allAgainAfterAPeriod();
    void reopeningStartsOver();
    void search_data();
    void search();
    void searchCoversTheWholeHistory();
    void emptySearchListsEverything();
    void reloadReappliesTheSearch();
    void dateBoxes();
    void startAfterEnd();
    void dialogSingleDay();
    void unreadableDateInNoPeriod();
    void failedRead();
    void setLoadingFalseClearsTheReport();
    void weekKeepsTheTimeSpec();
    void modelFollowsTheShownRows();

private:
    void threeEntries();

    TestEnv m_env;
    RecordingPresenter m_presenter;
    QString m_business;
    QString m_partyA;
    QString m_partyB;
    QStringList m_ids; // day 1, 2, 3
};

void tst_BusinessReport::initTestCase()
{
    S::load(QStringLiteral("en"));
    UiBridge::setPresenter(&m_presenter);
    AppTimer::setManual(true);
    AppClock::fixed = [] { return kNow; };
}

void tst_BusinessReport::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    m_presenter.messages.clear();
    m_business = addBusiness();
}

void tst_BusinessReport::cleanup()
{
    AppTimer::advance(1000);
}

void tst_BusinessReport::cleanupTestCase()
{
    UiBridge::setPresenter(nullptr);
    AppClock::fixed = nullptr;
    SQLHelper::closeForTesting();
}

// Gave 100 (day 1, A), got 30 (day 2, B), gave 50 (day 3, A).
void tst_BusinessReport::threeEntries()
{
    const ThreeEntries entries = addThreeEntries(m_business, 1);
    m_partyA = entries.ali;
    m_partyB = entries.bano;
    m_ids = entries.ids;
}

void tst_BusinessReport::openingWaitsAndLoads()
{
    threeEntries();
    HomeClassService service;
    service.flags.entryFormVisible = true;
    service.flags.partyReportVisible = true;
    service.flags.profileVisible = true;
    QSignalSpy changed(&service, &HomeClassService::changed);
    service.showBusinessReport();
    QVERIFY(service.flags.businessReportVisible);
    QVERIFY(!service.flags.entryFormVisible);
    QVERIFY(!service.flags.partyReportVisible);
    QVERIFY(service.flags.profileVisible);
    QVERIFY(service.businessReport_loading);
    QVERIFY(changed.count() > 0);
    AppTimer::advance(299);
    QVERIFY(service.businessReport_loading);
    QCOMPARE(service.businessReport_allRows.size(), 0);
    AppTimer::advance(1);
    QVERIFY(!service.businessReport_loading);
    QCOMPARE(service.businessReport_allRows.size(), 3);
    QCOMPARE(service.businessReportShownCount(), 3);
}

void tst_BusinessReport::emptyBusiness()
{
    HomeClassService service;
    openReport(service);
    QVERIFY(!service.businessReport_loading);
    QCOMPARE(service.businessReportShownCount(), 0);
    QCOMPARE(service.businessReport_gaveTotal, QStringLiteral("Rs  0"));
    QCOMPARE(service.businessReport_gotTotal, QStringLiteral("Rs  0"));
    QCOMPARE(service.businessReport_balanceText, QStringLiteral("Rs  0"));
    QCOMPARE(service.businessReport_balanceColour, QColor(0xFF000000));
    QCOMPARE(service.businessReport_periodLabel, QStringLiteral("All"));
    QVERIFY(m_presenter.messages.isEmpty());
}

void tst_BusinessReport::periodViews_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QList<double>>("balances"); // newest first
    QTest::addColumn<QString>("gave");
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("startLabel");
    QTest::addColumn<QString>("endLabel");

    QTest::newRow("all") << "" << "" << QList<double>{120, 70, 100} << "Rs  150" << "Rs  30"
                         << "Rs  120" << quint32(0xFFF7333D) << "All" << "Start Date" << "End Date";
    QTest::newRow("day 2 to 3") << "2024-03-02" << "2024-03-03" << QList<double>{20, -30}
                                << "Rs  50" << "Rs  30" << "Rs  20" << quint32(0xFFF7333D)
                                << "Date Range" << "02 Mar 24" << "03 Mar 24";
    QTest::newRow("got more than gave") << "2024-03-02" << "2024-03-02" << QList<double>{-30}
                                        << "Rs  0" << "Rs  30" << "Rs  30" << quint32(0xFF009900)
                                        << "Single Day" << "02 Mar 24" << "02 Mar 24";
    QTest::newRow("settled") << "2024-02-01" << "2024-02-29" << QList<double>{} << "Rs  0"
                             << "Rs  0" << "Rs  0" << quint32(0xFF000000) << "Date Range"
                             << "01 Feb 24" << "29 Feb 24";
    QTest::newRow("both ends included") << "2024-03-01" << "2024-03-03"
                                        << QList<double>{120, 70, 100} << "Rs  150" << "Rs  30"
                                        << "Rs  120" << quint32(0xFFF7333D) << "Date Range"
                                        << "01 Mar 24" << "03 Mar 24";
    // Bounds as the date boxes write them.
    QTest::newRow("box texts") << "2024-03-03 00:00:00.000" << "2024-03-03 00:00:00.000"
                               << QList<double>{50} << "Rs  50" << "Rs  0" << "Rs  50"
                               << quint32(0xFFF7333D) << "Single Day" << "03 Mar 24" << "03 Mar 24";
}

void tst_BusinessReport::periodViews()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QList<double>, balances);
    QFETCH(QString, gave);
    QFETCH(QString, got);
    QFETCH(QString, balance);
    QFETCH(quint32, colour);
    QFETCH(QString, label);
    QFETCH(QString, startLabel);
    QFETCH(QString, endLabel);

    threeEntries();
    HomeClassService service;
    openReport(service);
    // As the report-duration dialog sets a period.
    ReportPeriodService &period = service.businessReportPeriod();
    *period.periodFields().startDate = start;
    *period.periodFields().endDate = end;
    period.periodReload();

    QCOMPARE(shownBalances(service), balances);
    QCOMPARE(service.businessReportPeriodCount(), balances.size());
    QCOMPARE(service.businessReport_gaveTotal, gave);
    QCOMPARE(service.businessReport_gotTotal, got);
    QCOMPARE(service.businessReport_balanceText, balance);
    QCOMPARE(service.businessReport_balanceColour, QColor::fromRgba(colour));
    QCOMPARE(service.businessReport_periodLabel, label);
    QCOMPARE(service.businessReport_startLabel, startLabel);
    QCOMPARE(service.businessReport_endLabel, endLabel);
    QVERIFY(!service.businessReport_loading);
}

void tst_BusinessReport::allAgainAfterAPeriod()
{
    threeEntries();
    HomeClassService service;
    openReport(service);
    service.businessReport_startDate = QStringLiteral("2024-03-02");
    service.businessReport_endDate = QStringLiteral("2024-03-03");
    service.businessReport_LoadData();
    QCOMPARE(shownBalances(service), (QList<double>{20, -30}));
    // The dialog's All clears the bounds and reloads.
    service.businessReport_startDate.clear();
    service.businessReport_endDate.clear();
    service.businessReportPeriod().fullReload();
    QCOMPARE(shownBalances(service), (QList<double>{120, 70, 100}));
    QCOMPARE(shownIds(service), (QStringList{m_ids[2], m_ids[1], m_ids[0]}));
    QCOMPARE(service.businessReport_startLabel, QStringLiteral("Start Date"));
    QCOMPARE(service.businessReport_periodLabel, QStringLiteral("All"));
}

void tst_BusinessReport::reopeningStartsOver()
{
    threeEntries();
    HomeClassService service;
    openReport(service);
    service.businessReport_chooseDateStart(QDateTime(QDate(2024, 3, 2), QTime(8, 0)));
    service.businessReport_chooseDateEnd(QDateTime(QDate(2024, 3, 2), QTime(8, 0)));
    service.businessReport_periodName = QStringLiteral("lastWeek");
    service.businessReport_Search(QStringLiteral("ali"));
    QCOMPARE(service.businessReportShownCount(), 2);

    service.closeBusinessReport();
    openReport(service);
    QCOMPARE(service.businessReportShownCount(), 3);
    QCOMPARE(service.businessReport_startDate, QString());
    QCOMPARE(service.businessReport_endDate, QString());
    QCOMPARE(service.businessReport_startLabel, QStringLiteral("Start Date"));
    QCOMPARE(service.businessReport_endLabel, QStringLiteral("End Date"));
    QCOMPARE(service.businessReport_periodName, QStringLiteral("all"));
    QCOMPARE(service.businessReport_periodFrom, AppClock::now());
    QCOMPARE(service.businessReport_searchController, QString());
    QVERIFY(!service.businessReport_searching);
    QVERIFY(!service.businessReport_clearVisible);
    QCOMPARE(service.businessReport_balanceText, QStringLiteral("Rs  120"));
}

void tst_BusinessReport::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found"); // notes of the found rows, newest first
    QTest::addColumn<QString>("gaveTotal");

    QTest::newRow("amount exactly") << "1500" << QStringList{"one"} << "Rs  1,500";
    QTest::newRow("amount with a comma") << "1,500" << QStringList{} << "Rs  0";
    QTest::newRow("amount of a got entry") << "75" << QStringList{"five"} << "Rs  0";
    QTest::newRow("decimal amount") << "1500.5" << QStringList{"two"} << "Rs  1,500.5";
    QTest::newRow("notes, lower") << "paid" << QStringList{"Rent paid"} << "Rs  10";
    QTest::newRow("notes, upper query") << "PAID" << QStringList{"Rent paid"} << "Rs  10";
    // "Rent paid" is not found: the notes are compared as stored.
    QTest::newRow("notes keep their capitals") << "Rent" << QStringList{"five"} << "Rs  0";
    QTest::newRow("party name") << "rent" << QStringList{"five"} << "Rs  0";
    QTest::newRow("party name, upper query") << "RENT" << QStringList{"five"} << "Rs  0";
    QTest::newRow("part of a name") << "ORNER" << QStringList{"Rent paid", "three", "two", "one"}
                                    << "Rs  18,010.5";
}

void tst_BusinessReport::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    QFETCH(QString, gaveTotal);

    const QString corner = addParty(m_business, QStringLiteral("Corner Store"));
    const QString rentShop = addParty(m_business, QStringLiteral("Rent Shop"), 1);
    addEntry(corner, QStringLiteral("1500"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"), QStringLiteral("one"));
    addEntry(corner, QStringLiteral("1500.5"), QStringLiteral("0"), QStringLiteral("2024-03-02 10:00:00"), QStringLiteral("two"));
    addEntry(corner, QStringLiteral("15000"), QStringLiteral("0"), QStringLiteral("2024-03-03 10:00:00"), QStringLiteral("three"));
    addEntry(corner, QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("2024-03-04 10:00:00"), QStringLiteral("Rent paid"));
    addEntry(rentShop, QStringLiteral("0"), QStringLiteral("75"), QStringLiteral("2024-03-05 10:00:00"), QStringLiteral("five"));

    HomeClassService service;
    openReport(service);
    service.businessReport_Search(query);
    QStringList notes;
    for (int i = 0; i < service.businessReportShownCount(); ++i)
        notes << service.businessReportShownRow(i).notes;
    QCOMPARE(notes, found);
    QVERIFY(service.businessReport_searching);
    QVERIFY(service.businessReport_clearVisible);
    // The totals are those of what the search lists.
    QCOMPARE(service.businessReport_gaveTotal, gaveTotal);
}

void tst_BusinessReport::searchCoversTheWholeHistory()
{
    threeEntries();
    HomeClassService service;
    openReport(service);
    service.businessReport_chooseDateStart(QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
    service.businessReport_chooseDateEnd(QDateTime(QDate(2024, 3, 3), QTime(0, 0)));
    QCOMPARE(service.businessReportShownCount(), 2);

    service.businessReport_Search(QStringLiteral("ali"));
    // Day 1 lies before the period and is found, with its whole-history balance.
    QCOMPARE(shownIds(service), (QStringList{m_ids[2], m_ids[0]}));
    QCOMPARE(shownBalances(service), (QList<double>{120, 100}));
    QCOMPARE(service.businessReport_gaveTotal, QStringLiteral("Rs  150"));
    QCOMPARE(service.businessReport_gotTotal, QStringLiteral("Rs  0"));

    service.businessReport_clearSearch();
    QCOMPARE(shownIds(service), (QStringList{m_ids[2], m_ids[1], m_ids[0]}));
    QVERIFY(!service.businessReport_searching);
    QVERIFY(!service.businessReport_clearVisible);
    // The boxes still show the period.
    QCOMPARE(service.businessReport_startLabel, QStringLiteral("02 Mar 24"));
    QCOMPARE(service.businessReport_endLabel, QStringLiteral("03 Mar 24"));
    QCOMPARE(service.businessReport_balanceText, QStringLiteral("Rs  120"));
}

void tst_BusinessReport::emptySearchListsEverything()
{
    threeEntries();
    HomeClassService service;
    openReport(service);
    service.businessReport_Search(QStringLiteral("bano"));
    QCOMPARE(service.businessReportShownCount(), 1);
    QCOMPARE(service.businessReport_balanceColour, QColor(0xFF009900));
    // Erased by hand: every entry again, the clear button stays.
    service.businessReport_Search(QString());
    QCOMPARE(service.businessReportShownCount(), 3);
    QVERIFY(service.businessReport_clearVisible);
    QVERIFY(service.businessReport_searching);

    // A period chosen with the search open and empty lists every entry of the
    // business while the boxes show the period; the totals are the period's.
    service.businessReport_startDate = QStringLiteral("2024-03-02");
    service.businessReport_endDate = QStringLiteral("2024-03-02");
    service.businessReportPeriod().dateWiseReload();
    QCOMPARE(shownIds(service), (QStringList{m_ids[2], m_ids[1], m_ids[0]}));
    QCOMPARE(shownBalances(service), (QList<double>{120, 70, 100}));
    QCOMPARE(service.businessReport_startLabel, QStringLiteral("02 Mar 24"));
    QCOMPARE(service.businessReport_periodLabel, QStringLiteral("Single Day"));
    QCOMPARE(service.businessReport_gaveTotal, QStringLiteral("Rs  0"));
    QCOMPARE(service.businessReport_gotTotal, QStringLiteral("Rs  30"));
    QCOMPARE(service.businessReport_balanceText, QStringLiteral("Rs  30"));
}

void tst_BusinessReport::reloadReappliesTheSearch()
{
    threeEntries();
    HomeClassService service;
    openReport(service);
    service.businessReport_Search(QStringLiteral("ali"));
    service.businessReport_startDate = QStringLiteral("2024-03-02");
    service.businessReport_endDate = QStringLiteral("2024-03-03");
    service.businessReport_LoadData();
    // Only the period's matching rows, with the period's balances; the
    // totals stay the whole period's.
    QCOMPARE(shownIds(service), (QStringList{m_ids[2]}));
    QCOMPARE(shownBalances(service), (QList<double>{20}));
    QCOMPARE(service.businessReport_gaveTotal, QStringLiteral("Rs  50"));
    QCOMPARE(service.businessReport_gotTotal, QStringLiteral("Rs  30"));
    QCOMPARE(service.businessReport_balanceText, QStringLiteral("Rs  20"));
}

void tst_BusinessReport::dateBoxes()
{
    threeEntries();
    HomeClassService service;
    openReport(service);
    QSignalSpy changed(&service, &HomeClassService::changed);
    service.businessReport_chooseDateStart(QDateTime(QDate(2024, 3, 5), QTime(14, 20)));
    QCOMPARE(service.businessReport_startDate, QStringLiteral("2024-03-05 00:00:00.000"));
    QCOMPARE(service.businessReport_periodFrom, QDateTime(QDate(2024, 3, 5), QTime(14, 20)));
    // Only a start: every entry, the end box still open.
    QCOMPARE(service.businessReportShownCount(), 3);
    QCOMPARE(service.businessReport_startLabel, QStringLiteral("05 Mar 24"));
    QCOMPARE(service.businessReport_endLabel, QStringLiteral("End Date"));
    QCOMPARE(service.businessReport_periodLabel, QStringLiteral("All"));
    QVERIFY(changed.count() > 0);

    service.businessReport_startDate.clear();
    service.businessReport_chooseDateEnd(QDateTime(QDate(2024, 3, 2), QTime(9, 0)));
    QCOMPARE(service.businessReport_endDate, QStringLiteral("2024-03-02 00:00:00.000"));
    QCOMPARE(service.businessReport_periodTo, QDateTime(QDate(2024, 3, 2), QTime(9, 0)));
    QCOMPARE(service.businessReportShownCount(), 3);
    QCOMPARE(service.businessReport_endLabel, QStringLiteral("02 Mar 24"));

    service.businessReport_chooseDateStart(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    QCOMPARE(shownBalances(service), (QList<double>{70, 100}));
    QCOMPARE(service.businessReport_periodLabel, QStringLiteral("Date Range"));
}

void tst_BusinessReport::startAfterEnd()
{
    threeEntries();
    HomeClassService service;
    openReport(service);
    service.businessReport_chooseDateEnd(QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
    service.businessReport_chooseDateStart(QDateTime(QDate(2024, 3, 3), QTime(0, 0)));
    QCOMPARE(service.businessReportShownCount(), 0);
    QCOMPARE(service.businessReport_balanceText, QStringLiteral("Rs  0"));
    QCOMPARE(service.businessReport_balanceColour, QColor(0xFF000000));
    QCOMPARE(service.businessReport_periodLabel, QStringLiteral("Date Range"));
    QVERIFY(!service.businessReport_loading);
}

void tst_BusinessReport::dialogSingleDay()
{
    threeEntries();
    HomeClassService service;
    openReport(service);
    service.businessReportPeriod().singleDate(QDate(2024, 3, 3));
    QCOMPARE(service.businessReport_startDate, QStringLiteral("2024-03-03"));
    QCOMPARE(service.businessReport_endDate, QStringLiteral("2024-03-03"));
    QCOMPARE(shownIds(service), (QStringList{m_ids[2]}));
    QCOMPARE(service.businessReport_periodLabel, QStringLiteral("Single Day"));
}

void tst_BusinessReport::unreadableDateInNoPeriod()
{
    threeEntries();
    const QString odd = addEntry(m_partyB, QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("someday"));
    HomeClassService service;
    openReport(service);
    QCOMPARE(service.businessReportShownCount(), 4);
    service.businessReport_startDate = QStringLiteral("1970-01-01");
    service.businessReport_endDate = QStringLiteral("2099-12-31");
    service.businessReport_LoadData();
    QVERIFY(!shownIds(service).contains(odd));
    QCOMPARE(shownBalances(service), (QList<double>{120, 70, 100}));
}

void tst_BusinessReport::failedRead()
{
    threeEntries();
    QVERIFY(SqlExec::change(QStringLiteral("DROP TABLE Transactions"), {}) >= 0);
    HomeClassService service;
    openReport(service);
    QVERIFY(!service.businessReport_loading);
    QCOMPARE(service.businessReportShownCount(), 0);
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Something went wrong!")});
}

void tst_BusinessReport::setLoadingFalseClearsTheReport()
{
    HomeClassService service;
    service.BusinessReport_setLoadingTrue();
    service.partyList.listLoading = true;
    service.setLoadingFalse();
    QVERIFY(!service.businessReport_loading);
    QVERIFY(!service.partyList.listLoading);
}

void tst_BusinessReport::weekKeepsTheTimeSpec()
{
    HomeClassService service;
    for (const Qt::TimeSpec spec : {Qt::LocalTime, Qt::UTC}) {
        const QDateTime day(QDate(2024, 3, 13), QTime(17, 45), spec);
        const QDateTime first = QCoro::waitFor(service.getFirstDayOfWeek(day));
        const QDateTime last = QCoro::waitFor(service.getLastDayOfWeek(day));
        QCOMPARE(first.timeSpec(), spec);
        QCOMPARE(last.timeSpec(), spec);
        QCOMPARE(first.time(), QTime(0, 0));
        QVERIFY(first.date() <= day.date());
        QVERIFY(last.date() >= day.date());
    }
}

void tst_BusinessReport::modelFollowsTheShownRows()
{
    threeEntries();
    HomeClassService service;
    BusinessReportModel *model = service.businessReportModel();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    openReport(service);
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(resets.count(), 1); // one reset for the whole load
    const QModelIndex newest = model->index(0);
    QCOMPARE(newest.data(BusinessReportModel::IdRole).toString(), m_ids[2]);
    QCOMPARE(newest.data(BusinessReportModel::GaveRole).toString(), QStringLiteral("50"));
    QCOMPARE(newest.data(BusinessReportModel::GotRole).toString(), QString());
    QCOMPARE(newest.data(BusinessReportModel::BalanceRole).toString(), QStringLiteral("120"));
    QCOMPARE(model->index(1).data(BusinessReportModel::TitleRole).toString(), QStringLiteral("Bano"));

    service.businessReport_Search(QStringLiteral("bano"));
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(resets.count(), 2);
    QCOMPARE(model->index(0).data(BusinessReportModel::BalanceRole).toString(), QStringLiteral("70"));
    QVERIFY(model->index(0).data(BusinessReportModel::BalancePositiveRole).toBool());
}

QTEST_GUILESS_MAIN(tst_BusinessReport)
#include "tst_businessreport.moc"

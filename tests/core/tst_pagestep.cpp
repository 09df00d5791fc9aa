// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The book downloads' shared page step, driven through the books' own
// downloads against the stand-in, for the cases their own tables leave out.
#include <allstockservice.h>
#include <billbookservice.h>
#include <cashreportservice.h>
#include <homeclassservice.h>

#include <bookdownloadfixture.h>
#include <businessfixture.h>
#include <recordingpresenter.h>
#include <settle.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <standinservice.h>
#include <testenv.h>
#include <testrows.h>

#include <s.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

namespace Fixture = BookDownloadFixture;

const QString kBusinessPath = QStringLiteral("b-Noor");

} // namespace

class tst_PageStep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void answers_data();
    void answers();

private:
    // One book's download: what it asks for, where it stores, how it starts
    // and when it has ended.
    struct Book
    {
        QString path;  // the pages counted
        QString table; // the rows counted
        QString flag;  // set when the download ended well
        QJsonObject lists;
        std::function<bool()> download;
    };
    Book downloadOf(const QString &name);
    // Counts the failure sheets (the error form, without a tag) of `svc`.
    template <typename Service>
    void countSheets(Service *svc)
    {
        connect(svc, &Service::networkSheetRequested, svc,
                [this](QObject *, std::optional<QString> tag) {
                    if (!tag)
                        ++m_sheets;
                });
    }

    TestEnv m_env;
    StandInService m_standIn;
    RecordingPresenter m_presenter;
    std::unique_ptr<QObject> m_svc;
    QString m_business;
    int m_sheets = 0;
};

void tst_PageStep::initTestCase()
{
    S::load(QStringLiteral("en"));
    QVERIFY(m_standIn.start());
}

void tst_PageStep::cleanupTestCase()
{
    m_standIn.stop();
    SQLHelper::closeForTesting();
}

void tst_PageStep::init()
{
    Fixture::signIn(m_env, m_standIn, m_presenter);
    if (QTest::currentTestFailed())
        return;
    m_sheets = 0;
    m_business = Fixture::storeBusiness(kBusinessPath, Fixture::kRecordTime);
}

void tst_PageStep::cleanup()
{
    m_svc.reset();
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

tst_PageStep::Book tst_PageStep::downloadOf(const QString &name)
{
    if (name == u"bill") {
        auto *svc = new BillBookService;
        m_svc.reset(svc);
        countSheets(svc);
        return {QStringLiteral("/v2/invoices/getInvoicesPaginatedByBusinessId/"),
                QStringLiteral("Invoice"), QStringLiteral("billDone"),
                {{"invoices", QJsonObject{{"11", Fixture::records(5, Fixture::bill)}}}}, [svc] {
                    svc->getInvoicesPaginatedByBusinessId(); // not awaited
                    return Settle::on(svc, &BillBookService::changed,
                                      [svc] { return !svc->isDownloading; });
                }};
    }
    if (name == u"cash") {
        auto *svc = new CashReportService;
        m_svc.reset(svc);
        countSheets(svc);
        return {QStringLiteral("/v2/cash-register/getCashRegisterPaginatedByBusinessId/"),
                QStringLiteral("CashRegister"), QStringLiteral("cashDone"),
                {{"cash", QJsonObject{{"11", Fixture::records(5, Fixture::cashEntry)}}}}, [svc] {
                    svc->getCashRegisterPaginatedByBusinessId(); // not awaited
                    return Settle::on(svc, &CashReportService::changed,
                                      [svc] { return !svc->downloading; });
                }};
    }
    if (name == u"stock") {
        auto *svc = new AllStockService;
        m_svc.reset(svc);
        countSheets(svc);
        return {QStringLiteral("/v2/stock/getStockPaginatedByMultipleInventoryId/"),
                QStringLiteral("ItemsDetail"), QStringLiteral("itemDone"),
                {{"items", QJsonObject{{"11", Fixture::stockItems()}}},
                 {"stock", QJsonObject{{"11", Fixture::stockMoves()}}}},
                [svc] {
                    svc->isDownloading = true;
                    svc->getInventoryPaginatedByBusinessId(); // not awaited
                    return Settle::on(svc, &AllStockService::changed,
                                      [svc] { return !svc->isDownloading; });
                }};
    }
    // The ledger's entries come with a switch to the business, from another one.
    BusinessFixture::party(m_business, QStringLiteral("Ahmed"), 0, QStringLiteral("5"));
    Session::businessId = BusinessFixture::localBusiness(QStringLiteral("Shop A"));
    auto *svc = new HomeClassService;
    m_svc.reset(svc);
    countSheets(svc);
    CommonModel noor;
    noor.id = m_business;
    noor.name = QStringLiteral("Noor");
    noor.currency = QStringLiteral("Pakistan Rupee-₨");
    return {QStringLiteral("/v2/transactions/getTransactionsPaginatedByClientId/"),
            QStringLiteral("Transactions"), QStringLiteral("trxDone"),
            {{"transactions", QJsonObject{{"11", Fixture::records(5, Fixture::ledgerEntry)}}}},
            [svc, noor] {
                svc->businessSelect(noor);
                return Settle::on(svc, &HomeClassService::changed,
                                  [svc] { return !svc->business.downloading; });
            }};
}

void tst_PageStep::answers_data()
{
    QTest::addColumn<QString>("book");
    QTest::addColumn<QJsonObject>("extra");   // seed keys: the stand-in's scripted answers
    QTest::addColumn<QString>("refused");     // the rows whose insert takes the page's transaction down
    QTest::addColumn<QStringList>("pages");   // the book's pages asked, in order
    QTest::addColumn<int>("stored");          // rows in the book's table
    QTest::addColumn<bool>("done");           // the download flag set
    QTest::addColumn<int>("sheets");          // failure sheets

    const QString one;
    const QString two = QStringLiteral("2");
    const QString three = QStringLiteral("3");

    // A page the database did not keep: the walk ends with the sheet, the
    // book is not marked downloaded, nothing further is asked.
    QTest::newRow("bill: the first page not kept")
        << "bill" << QJsonObject{} << "Invoice" << QStringList{one} << 0 << false << 1;
    QTest::newRow("cash: page 2 not kept keeps page 1")
        << "cash" << QJsonObject{} << "CashRegister WHEN CAST(NEW.serverId AS INTEGER) = 704"
        << QStringList{one, two} << 2 << false << 1;
    QTest::newRow("stock: the first moves page not kept")
        << "stock" << QJsonObject{} << "ItemsDetail" << QStringList{one} << 0 << false << 1;
    QTest::newRow("entry: page 3 not kept keeps pages 1 and 2")
        << "entry" << QJsonObject{} << "Transactions WHEN CAST(NEW.serverId AS INTEGER) = 905"
        << QStringList{one, two, three} << 4 << false << 1;
    // A 401 on the first page: renewed, the walk starts again.
    QTest::newRow("entry: 401 on the first page renews and starts again")
        << "entry" << Fixture::pageAnswer("transactions", "1", 401) << QString()
        << QStringList{one, one, two, three} << 5 << true << 0;
}

void tst_PageStep::answers()
{
    QFETCH(QString, book);
    QFETCH(QJsonObject, extra);
    QFETCH(QString, refused);
    QFETCH(QStringList, pages);
    QFETCH(int, stored);
    QFETCH(bool, done);
    QFETCH(int, sheets);

    const Book download = downloadOf(book);
    QVERIFY(Fixture::seedAccount(m_standIn, download.lists, extra));
    if (!refused.isEmpty())
        QVERIFY(SqlExec::run(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 "
                                            "BEGIN SELECT RAISE(ROLLBACK, 'refused'); END")
                                 .arg(refused)));

    QVERIFY(download.download());
    QVERIFY(Settle::networkIdle());

    QCOMPARE(Fixture::pagesAsked(m_standIn, download.path), pages);
    QCOMPARE(TestRows::count(download.table), stored);
    QCOMPARE(SQLHelper::getDataDownloadStatus(download.flag, m_business), done);
    QCOMPARE(m_sheets, sheets);
}

QTEST_MAIN(tst_PageStep)
#include "tst_pagestep.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <bookdownloadfixture.h>
#include <cashreportservice.h>

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <networkaccess.h>
#include <pagewalker.h>
#include <recordingpresenter.h>
#include <recordingserver.h>
#include <session.h>
#include <settle.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <standinservice.h>
#include <testenv.h>
#include <tokenrenewal.h>

#include <s.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

namespace {

const QString kCashPath = QStringLiteral("/v2/cash-register/getCashRegisterPaginatedByBusinessId/");
const QString kCreated = BookDownloadFixture::kRecordTime;
const QString kBusinessPath = QStringLiteral("b-Noor");

using BookDownloadFixture::cashEntry;

QJsonArray cashRecords(int count)
{
    return BookDownloadFixture::records(count, cashEntry);
}

QJsonObject pageAnswer(const QString &page, int code, int times = 1)
{
    return BookDownloadFixture::pageAnswer(QStringLiteral("cash"), page, code, times);
}

QList<QVariantMap> cashRows()
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM CashRegister ORDER BY offlineId"));
}

} // namespace

class tst_CashDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pagesStoredThenDayBook();
    void answers_data();
    void answers();
    void networkRefusalEndsTheDownload_data();
    void networkRefusalEndsTheDownload();
    void brokenRecordsAreSkipped();
    void retryAfterAFailureAddsNoDuplicates();

private:
    void seed(const QJsonObject &extra = {}, const QJsonArray &records = cashRecords(5));
    // Starts the download and waits for either end.
    bool download();
    bool cashDone() const { return SQLHelper::getDataDownloadStatus(QStringLiteral("cashDone"), m_business); }
    QStringList pagesAsked() { return BookDownloadFixture::pagesAsked(m_standIn, kCashPath); }

    TestEnv m_env;
    StandInService m_standIn;
    RecordingPresenter m_presenter;
    std::unique_ptr<CashReportService> m_svc;
    QString m_business;
    int m_sheets = 0;
};

void tst_CashDownload::initTestCase()
{
    S::load(QStringLiteral("en"));
    QVERIFY(m_standIn.start());
}

void tst_CashDownload::cleanupTestCase()
{
    m_standIn.stop();
    SQLHelper::closeForTesting();
}

void tst_CashDownload::init()
{
    BookDownloadFixture::signIn(m_env, m_standIn, m_presenter);
    if (QTest::currentTestFailed())
        return;
    m_sheets = 0;
    // A business the login download stored: its cash book is still on the service.
    m_business = BookDownloadFixture::storeBusiness(kBusinessPath, kCreated);
    QVERIFY(!cashDone());
    m_svc = std::make_unique<CashReportService>();
    connect(m_svc.get(), &CashReportService::networkSheetRequested, m_svc.get(),
            [this](QObject *, std::optional<QString> tag) {
                // The error form: its Retry runs the opening step again.
                if (!tag)
                    ++m_sheets;
            });
}

void tst_CashDownload::cleanup()
{
    m_svc.reset();
    NetworkAccess::maxAnswerBytes = 50 * 1024 * 1024;
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

void tst_CashDownload::seed(const QJsonObject &extra, const QJsonArray &records)
{
    QVERIFY(BookDownloadFixture::seedAccount(
        m_standIn, {{QStringLiteral("cash"), QJsonObject{{QStringLiteral("11"), records}}}}, extra));
}

bool tst_CashDownload::download()
{
    m_svc->getCashRegisterPaginatedByBusinessId(); // not awaited, as getData starts it
    return Settle::on(m_svc.get(), &CashReportService::changed, [this] { return !m_svc->downloading; });
}

void tst_CashDownload::pagesStoredThenDayBook()
{
    seed();
    QVERIFY(download());

    const QJsonArray requests = m_standIn.requests(kCashPath);
    QCOMPARE(pagesAsked(), (QStringList{QString(), QStringLiteral("2"), QStringLiteral("3")}));
    for (const QJsonValue &request : requests) {
        QCOMPARE(request[QStringLiteral("path")].toString(), kCashPath + QStringLiteral("11"));
        QCOMPARE(request[QStringLiteral("headers")][QStringLiteral("authorization")].toString(),
                 QStringLiteral("Bearer tok"));
    }
    const QList<QVariantMap> rows = cashRows();
    QCOMPARE(rows.size(), 5);
    const auto column = [&rows](int i, const char *name) {
        return rows.at(i).value(QString::fromLatin1(name)).toString();
    };
    // The bill suffix joined: notes and bill, the bill alone, the notes alone.
    QCOMPARE(column(0, "details"), QStringLiteral("rent_bill_12"));
    QCOMPARE(column(1, "details"), QStringLiteral("_bill_12"));
    QCOMPARE(column(3, "details"), QString());
    QCOMPARE(column(0, "fb_id"), kBusinessPath + QStringLiteral("/CashRegister/k1"));
    // An empty key gives the offline id.
    QCOMPARE(column(2, "fb_id"), kBusinessPath + QStringLiteral("/CashRegister/170000000000003"));
    QCOMPARE(rows.at(0).value(QStringLiteral("cashIN")).toDouble(), 100.0);
    QCOMPARE(rows.at(1).value(QStringLiteral("cashOUT")).toDouble(), 200.0);
    QCOMPARE(column(0, "serverId"), QStringLiteral("701"));
    QCOMPARE(column(0, "businessId"), m_business);
    QCOMPARE(column(0, "isSynced"), QStringLiteral("1"));
    QCOMPARE(column(4, "entryDate"), QStringLiteral("2024-02-05 10:00:00"));

    QVERIFY(cashDone());
    QVERIFY(!m_svc->downloading);
    QCOMPARE(m_sheets, 0);
    QVERIFY(m_presenter.messages.isEmpty());
}

void tst_CashDownload::answers_data()
{
    QTest::addColumn<QJsonObject>("extra");    // seed keys
    QTest::addColumn<QJsonObject>("script");   // a scripted first answer, {} for none
    QTest::addColumn<bool>("refuseRenewal");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QStringList>("pages");    // the pages asked, in order
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("done");            // cashDone set
    QTest::addColumn<bool>("logged");          // reported to the log endpoint
    QTest::addColumn<bool>("toast");

    const QString one;
    const QString two = QStringLiteral("2");
    const QString three = QStringLiteral("3");
    const QJsonObject none;

    QTest::newRow("401 on page 2 renews and asks page 2 again")
        << pageAnswer(two, 401) << none << false << true << QStringList{one, two, two, three} << 5 << true
        << false << false;
    QTest::newRow("401 on the first page renews and starts again")
        << pageAnswer(QStringLiteral("1"), 401) << none << false << true << QStringList{one, one, two, three}
        << 5 << true << false << false;
    QTest::newRow("404 first: nothing to download")
        << QJsonObject{{QStringLiteral("cash"), QJsonObject{}}} << none << false << true << QStringList{one}
        << 0 << true << false << false;
    QTest::newRow("404 on page 2 keeps page 1 and ends well")
        << pageAnswer(two, 404) << none << false << true << QStringList{one, two} << 2 << true << false
        << false;
    QTest::newRow("500 on page 2 is reported, one sheet")
        << pageAnswer(two, 500) << none << false << true << QStringList{one, two} << 2 << false << true
        << false;
    QTest::newRow("refused renewal takes the failure end")
        << pageAnswer(QStringLiteral("1"), 401) << none << true << true << QStringList{one} << 0 << false
        << false << false;
    QTest::newRow("401 again after a renewal takes the failure end")
        << pageAnswer(two, 401, 2) << none << false << true << QStringList{one, two, two} << 2 << false
        << false << false;
    QTest::newRow("a next link to another host stays on the base")
        << QJsonObject{{QStringLiteral("nextPageHost"), QStringLiteral("http://other.example:1")}}
        << none << false << true << QStringList{one, two, three} << 5 << true << false << false;
    QTest::newRow("a page linking back ends with one sheet")
        << QJsonObject{{QStringLiteral("pageLinks"), QJsonObject{{two, 2}}}} << none << false
        << true << QStringList{one, two} << 2 << false << false << false;
    QTest::newRow("an answer that is no envelope")
        << none
        << QJsonObject{{QStringLiteral("status"), 200}, {QStringLiteral("body"), QStringLiteral("<html>")}}
        << false << true << QStringList{one} << 0 << false << false << true;
    QTest::newRow("no connection")
        << none << none << false << false << QStringList{} << 0 << false << false << true;
}

void tst_CashDownload::answers()
{
    QFETCH(QJsonObject, extra);
    QFETCH(QJsonObject, script);
    QFETCH(bool, refuseRenewal);
    QFETCH(bool, online);
    QFETCH(QStringList, pages);
    QFETCH(int, stored);
    QFETCH(bool, done);
    QFETCH(bool, logged);
    QFETCH(bool, toast);
    seed(extra);
    if (refuseRenewal)
        QVERIFY(m_standIn.refuseTokenRenewal());
    if (!script.isEmpty()) {
        script.insert(QStringLiteral("method"), QStringLiteral("GET"));
        script.insert(QStringLiteral("path"), kCashPath + QStringLiteral("11"));
        QVERIFY(m_standIn.control("POST", QStringLiteral("/script"), script).toObject().value(QStringLiteral("ok")).toBool());
    }

    HelperFunctions::setConnectivityOverride(online);
    QVERIFY(download());
    if (logged)
        QVERIFY(Settle::afterRequests(m_standIn, QStringLiteral("/logs/api-logs"), 1));
    QVERIFY(Settle::networkIdle());

    for (const QJsonValue &request : m_standIn.requests(kCashPath))
        QVERIFY2(!request[QStringLiteral("headers")][QStringLiteral("host")].toString().contains(
                     QStringLiteral("other.example")),
                 "a page went to the host the service named");
    QCOMPARE(pagesAsked(), pages);
    QCOMPARE(cashRows().size(), stored);
    QCOMPARE(cashDone(), done);
    // Exactly one error sheet for a walk that did not end well.
    QCOMPARE(m_sheets, done ? 0 : 1);
    QVERIFY(!m_svc->downloading);
    QCOMPARE(m_standIn.logRecords().isEmpty(), !logged);
    QCOMPARE(m_presenter.messages.contains(QStringLiteral("Something went wrong!")), toast);
    // A page asked again after a renewal carries the new token.
    const QJsonArray requests = m_standIn.requests(kCashPath);
    for (qsizetype i = 1; i < pages.size(); ++i)
        if (pages.at(i) == pages.at(i - 1))
            QVERIFY(requests.at(i)[QStringLiteral("headers")][QStringLiteral("authorization")].toString()
                    != QStringLiteral("Bearer tok"));
}

void tst_CashDownload::networkRefusalEndsTheDownload_data()
{
    QTest::addColumn<QString>("refusal"); // "redirect", "oversized" or "endless"
    QTest::addColumn<int>("pages");       // the pages asked
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("toast");

    QTest::newRow("a redirect to another host") << "redirect" << 1 << 0 << true;
    QTest::newRow("an answer larger than any page may be") << "oversized" << 1 << 0 << true;
    // Five records at two a page announce three pages.
    QTest::newRow("pages that never end") << "endless" << int(PageWalker::pageBound(3)) << 5 << false;
}

// What the network layer refuses ends the walk with the error sheet (and,
// on the first page, "Something went wrong!"), the loader gone and the rows
// so far kept; the redirect's host hears nothing. Retry then completes.
void tst_CashDownload::networkRefusalEndsTheDownload()
{
    QFETCH(QString, refusal);
    QFETCH(int, pages);
    QFETCH(int, stored);
    QFETCH(bool, toast);

    seed(refusal == "endless"
             ? QJsonObject{{QStringLiteral("pageLinks"), RefusingAnswers::endlessPageLinks(pages)}}
             : QJsonObject{});
    RecordingServer other;
    const QString path = kCashPath + QStringLiteral("11");
    if (refusal == "redirect") {
        QVERIFY(RefusingAnswers::redirect(m_standIn, QStringLiteral("GET"), path, other.base() + path));
    } else if (refusal == "oversized") {
        NetworkAccess::maxAnswerBytes = RefusingAnswers::kAnswerCap;
        QVERIFY(m_standIn.script(QStringLiteral("GET"), path, 200, RefusingAnswers::oversizedPage()));
    }

    QVERIFY(download());
    QVERIFY(Settle::networkIdle());
    QCOMPARE(pagesAsked().size(), pages);
    QCOMPARE(cashRows().size(), stored);
    QVERIFY(!cashDone());
    QVERIFY(!m_svc->downloading);
    QCOMPARE(m_sheets, 1);
    QCOMPARE(m_presenter.messages.contains(QStringLiteral("Something went wrong!")), toast);
    QCoreApplication::processEvents();
    QCOMPARE(other.received, QByteArray());

    NetworkAccess::maxAnswerBytes = 50 * 1024 * 1024;
    if (refusal == "endless")
        seed();
    QVERIFY(download());
    QVERIFY(cashDone());
    QCOMPARE(cashRows().size(), 5);
}

void tst_CashDownload::brokenRecordsAreSkipped()
{
    QJsonArray records = cashRecords(4);
    QJsonObject broken = cashEntry(2);
    broken.insert(QStringLiteral("cash_in"), QJsonObject{{QStringLiteral("amount"), 5}});
    records.replace(1, broken);
    records.insert(3, QJsonValue(42)); // not a record at all
    seed({}, records);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("record skipped, id 702")));
    QVERIFY(download());

    // The walk went on over every page; only the broken ones are missing.
    QCOMPARE(pagesAsked(), (QStringList{QString(), QStringLiteral("2"), QStringLiteral("3")}));
    QStringList offlineIds;
    for (const QVariantMap &row : cashRows())
        offlineIds << row.value(QStringLiteral("offlineId")).toString();
    QCOMPARE(offlineIds, (QStringList{QStringLiteral("170000000000001"), QStringLiteral("170000000000003"),
                                      QStringLiteral("170000000000004")}));
    QVERIFY(cashDone());
    QCOMPARE(m_sheets, 0);
}

void tst_CashDownload::retryAfterAFailureAddsNoDuplicates()
{
    seed(pageAnswer(QStringLiteral("3"), 500));
    QVERIFY(download());
    QCOMPARE(cashRows().size(), 4);
    QVERIFY(!cashDone());
    QCOMPARE(m_sheets, 1);

    // Retry: the whole book again; rows met before are updated by offline id.
    SqlExec::change(QStringLiteral("UPDATE CashRegister SET details = 'edited' WHERE offlineId = ?"),
                    {QStringLiteral("170000000000001")});
    m_standIn.control("POST", QStringLiteral("/requests/clear"));
    QVERIFY(download());
    QCOMPARE(pagesAsked(), (QStringList{QString(), QStringLiteral("2"), QStringLiteral("3")}));
    const QList<QVariantMap> rows = cashRows();
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows.first().value(QStringLiteral("details")).toString(), QStringLiteral("rent_bill_12"));
    QVERIFY(cashDone());
    QCOMPARE(m_sheets, 1);
}

QTEST_MAIN(tst_CashDownload)
#include "tst_cashdownload.moc"

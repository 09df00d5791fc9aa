// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <bookdownloadfixture.h>
#include <billbookservice.h>

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <recordingpresenter.h>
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
#include <QtTest>

namespace {

const QString kBillPath = QStringLiteral("/v2/invoices/getInvoicesPaginatedByBusinessId/");
const QString kTime = BookDownloadFixture::kRecordTime;
const QString kBusinessPath = QStringLiteral("b-Noor");
// Marks a key the record leaves out.
const QString kRemoved = QStringLiteral("<removed>");

QJsonArray billRecords(int count)
{
    return BookDownloadFixture::records(count, BookDownloadFixture::bill);
}

// The answer code is given for the page as many times as times says: with 401 once, the repeated
// request gets through, with 401 twice the repeat is refused as well.
QJsonObject pageAnswer(const QString &page, int code, int times = 1)
{
    return BookDownloadFixture::pageAnswer(QStringLiteral("invoices"), page, code, times);
}

// The columns a merge decides, one row per bill in server-id order.
QString billTable()
{
    // Cells are joined with | and rows with ;, so an empty table gives an empty string, which
    // merge_data() uses to say that nothing was stored. A NULL column and an empty text look the
    // same here.
    QStringList lines;
    for (const QVariantMap &row : SqlExec::maps(QStringLiteral(
             "SELECT CAST(amount AS TEXT) AS amount, bill, details, fbId, isDeleted, storage_path, isSynced, ImageCount "
             "FROM Invoice ORDER BY serverId"))) {
        // This order is the order of the cells in each expected string of merge_data(); a column
        // added or moved here has to be changed there too.
        QStringList cells;
        for (const char *name : {"amount", "bill", "details", "fbId", "isDeleted", "storage_path",
                                 "isSynced", "ImageCount"})
            cells << row.value(QString::fromLatin1(name)).toString();
        lines << cells.join(u'|');
    }
    return lines.join(u';');
}

// Works on its own copy of the record, so the caller's base stays as it was. A value of kRemoved
// drops the key, while an empty text or a JSON null is stored as such, which lets rows tell a
// missing field from an empty one.
QJsonObject changed(QJsonObject record, const QJsonObject &changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value() == QJsonValue(kRemoved))
            record.remove(it.key());
        else
            record.insert(it.key(), it.value());
    }
    return record;
}

} // namespace

class tst_BillDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void threePagesRenewOnPageTwo();
    void answers_data();
    void answers();
    void secondRunAddsNoDuplicates();
    void merge_data();
    void merge();

private:
    void seed(const QJsonObject &extra = {}, const QJsonArray &records = billRecords(5));
    // Starts the download and waits for either end.
    bool download();
    // Reads the stored flag for m_business, so it means something only after init() has stored the
    // business.
    bool billDone() const { return SQLHelper::getDataDownloadStatus(QStringLiteral("billDone"), m_business); }
    QStringList pagesAsked() { return BookDownloadFixture::pagesAsked(m_standIn, kBillPath); }
    // Counts the whole table without filtering by business, so a row saved under a wrong business
    // would still be counted.
    int billRows() { return SqlExec::maps(QStringLiteral("SELECT id FROM Invoice")).size(); }

    TestEnv m_env;
    StandInService m_standIn;
    RecordingPresenter m_presenter;
    std::unique_ptr<BillBookService> m_svc;
    QString m_business;
    // Counts only sheet requests that come without a tag; init() sets it back to 0, but a second
    // download within one test adds to the same count.
    int m_sheets = 0;
};

void tst_BillDownload::initTestCase()
{
    S::load(QStringLiteral("en"));
    QVERIFY(m_standIn.start());
}

void tst_BillDownload::cleanupTestCase()
{
    m_standIn.stop();
    SQLHelper::closeForTesting();
}

void tst_BillDownload::init()
{
    BookDownloadFixture::signIn(m_env, m_standIn, m_presenter);
    // A failed QtTest check in a called function leaves only that function, so init() has to look
    // for the failure itself and stop before building on a broken sign-in.
    if (QTest::currentTestFailed())
        return;
    m_sheets = 0;
    m_business = BookDownloadFixture::storeBusiness(kBusinessPath, kTime);
    // Counting starts before the service exists, so a flag write made by the service cannot be
    // missed.
    BookDownloadFixture::countFlagWrites(QStringLiteral("billDone"));
    // The flag must start unset, otherwise a later billDone() would prove nothing about the
    // download.
    QVERIFY(!billDone());
    m_svc = std::make_unique<BillBookService>();
    // The service is also the context object, so the connection ends when cleanup() destroys it
    // and the captured this is not used by an old service.
    connect(m_svc.get(), &BillBookService::networkSheetRequested, m_svc.get(),
            [this](QObject *, std::optional<QString> tag) {
                if (!tag)
                    ++m_sheets;
            });
}

void tst_BillDownload::cleanup()
{
    // The service goes first, while the presenter and the connectivity override it ran with are
    // still in place.
    m_svc.reset();
    UiBridge::setPresenter(nullptr);
    // Clears the value answers() sets, so that an offline row does not leave the next test
    // offline.
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

// Files the records under business 11. Keys in extra can change what is served: the first row of
// answers_data() passes an empty invoices object, which leaves that business without bills.
void tst_BillDownload::seed(const QJsonObject &extra, const QJsonArray &records)
{
    QVERIFY(BookDownloadFixture::seedAccount(
        m_standIn, {{QStringLiteral("invoices"), QJsonObject{{QStringLiteral("11"), records}}}}, extra));
}

bool tst_BillDownload::download()
{
    m_svc->getInvoicesPaginatedByBusinessId(); // not awaited, as the opening step starts it
    // True says only that isDownloading has fallen, which happens after a failure too; callers
    // check the flag, the rows and the sheets to learn how the walk ended.
    return Settle::on(m_svc.get(), &BillBookService::changed, [this] { return !m_svc->isDownloading; });
}

// Page 2 is refused once with 401, so the walk has to renew the token in the middle and go on
// without losing or repeating a bill.
void tst_BillDownload::threePagesRenewOnPageTwo()
{
    seed(pageAnswer(QStringLiteral("2"), 401));
    QVERIFY(download());

    const QString two = QStringLiteral("2");
    // The first page is asked without a page number, hence the empty entry; page 2 appears twice
    // because of the refusal.
    QCOMPARE(pagesAsked(), (QStringList{QString(), two, two, QStringLiteral("3")}));
    const QJsonArray requests = m_standIn.requests(kBillPath);
    for (const QJsonValue &request : requests)
        QCOMPARE(request[QStringLiteral("path")].toString(), kBillPath + QStringLiteral("11"));
    // The refused page is asked again as it was, with the renewed token.
    QCOMPARE(requests.at(2)[QStringLiteral("query")], requests.at(1)[QStringLiteral("query")]);
    // The sign-in token is tok, so a different stored value shows that the renewal was saved and
    // not just used for one request.
    const QString renewed = AppSharedPref::getInfo(QStringLiteral("LoginToken"));
    QVERIFY(!renewed.isEmpty() && renewed != QStringLiteral("tok"));
    QCOMPARE(requests.at(1)[QStringLiteral("headers")][QStringLiteral("authorization")].toString(),
             QStringLiteral("Bearer tok"));
    // Requests 2 and 3 are the repeated page 2 and page 3; both must carry the new token, not only
    // the repeat.
    for (int i = 2; i < 4; ++i)
        QCOMPARE(requests.at(i)[QStringLiteral("headers")][QStringLiteral("authorization")].toString(),
                 QStringLiteral("Bearer ") + renewed);

    QCOMPARE(billRows(), 5);
    // Server id 903 is the third bill and so the first one on the refused page, which makes it the
    // row most likely to suffer from the renewal.
    QCOMPARE(SqlExec::maps(QStringLiteral("SELECT details, fbId, bId FROM Invoice WHERE serverId = 903"))
                 .value(0),
             (QVariantMap{{QStringLiteral("details"), QStringLiteral("Rice_bill_3")},
                          {QStringLiteral("fbId"), kBusinessPath + QStringLiteral("/Invoices/k3")},
                          {QStringLiteral("bId"), m_business.toLongLong()}}));
    QVERIFY(billDone());
    // The flag is written once for the whole walk, not once per page.
    QCOMPARE(BookDownloadFixture::flagWrites(), 1);
    QCOMPARE(m_sheets, 0);
    QVERIFY(m_presenter.messages.isEmpty());
}

// With two bills to a page, the stored count shows how far the walk got: 2 after page 1, 4 after
// page 2 and 5 after page 3.
void tst_BillDownload::answers_data()
{
    QTest::addColumn<QJsonObject>("extra");  // seed keys
    QTest::addColumn<bool>("refuseRenewal");
    QTest::addColumn<QStringList>("pages");  // the pages asked, in order
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("done");          // billDone set
    QTest::addColumn<bool>("logged");        // reported to the log endpoint
    QTest::addColumn<bool>("online");

    // Left empty because the first request names no page, although pageAnswer() calls that same
    // page 1.
    const QString one;
    const QString two = QStringLiteral("2");
    const QString three = QStringLiteral("3");

    // A 404 counts as the end of the list, so the download is done even with no rows.
    QTest::newRow("404 on the first page: nothing to download")
        << QJsonObject{{QStringLiteral("invoices"), QJsonObject{}}} << false << QStringList{one} << 0
        << true << false << true;
    QTest::newRow("401 on the first page renews and starts again")
        << pageAnswer(QStringLiteral("1"), 401) << false << QStringList{one, one, two, three} << 5
        << true << false << true;
    // The walk stops before any request is sent, so the list of pages is empty.
    QTest::newRow("no connection: the sheet, nothing reported")
        << QJsonObject{} << false << QStringList{} << 0 << false << false << false;
    // The same rule in mid-walk: the 404 ends the list, the two bills of page 1 stay and the flag
    // is set.
    QTest::newRow("404 on page 2 keeps page 1")
        << pageAnswer(two, 404) << false << QStringList{one, two} << 2 << true << false << true;
    QTest::newRow("refused renewal ends with the sheet")
        << pageAnswer(QStringLiteral("1"), 401) << true << QStringList{one} << 0 << false << false << true;
    // The 401 is given twice, so the one repeat after the renewal fails too. The walk then gives
    // up instead of renewing again, and the bills of page 1 stay.
    QTest::newRow("401 again after a renewal ends with the sheet")
        << pageAnswer(two, 401, 2) << false << QStringList{one, two, two} << 2 << false << false << true;
    // Of the failing rows, this is the only one that also expects a report to the log endpoint.
    QTest::newRow("500 on page 3 is reported")
        << pageAnswer(three, 500) << false << QStringList{one, two, three} << 4 << false << true << true;
    QTest::newRow("a next link to another host stays on the base")
        << QJsonObject{{QStringLiteral("nextPageHost"), QStringLiteral("http://other.example:1")}}
        << false << QStringList{one, two, three} << 5 << true << false << true;
    // Page 2 names itself as the next page. It is asked only once, and the stored count of 2
    // rather than 4 shows that its own bills are not merged.
    QTest::newRow("a page linking back ends the walk")
        << QJsonObject{{QStringLiteral("pageLinks"), QJsonObject{{two, 2}}}} << false
        << QStringList{one, two} << 2 << false << false << true;
}

void tst_BillDownload::answers()
{
    QFETCH(QJsonObject, extra);
    QFETCH(bool, refuseRenewal);
    QFETCH(QStringList, pages);
    QFETCH(int, stored);
    QFETCH(bool, done);
    QFETCH(bool, logged);
    QFETCH(bool, online);
    seed(extra);
    if (refuseRenewal)
        QVERIFY(m_standIn.refuseTokenRenewal());
    // Set for online rows as well, so the result does not depend on the connection of the machine
    // running the test.
    HelperFunctions::setConnectivityOverride(online);

    QVERIFY(download());
    // The report may reach the server after isDownloading has fallen, so the test waits for it
    // before reading the log records.
    if (logged)
        QVERIFY(Settle::afterRequests(m_standIn, QStringLiteral("/logs/api-logs"), 1));
    // Waiting for a quiet network lets a surplus request arrive before the pages are counted.
    QVERIFY(Settle::networkIdle());

    for (const QJsonValue &request : m_standIn.requests(kBillPath))
        QVERIFY2(!request[QStringLiteral("headers")][QStringLiteral("host")].toString().contains(
                     QStringLiteral("other.example")),
                 "a page went to the host the service named");
    QCOMPARE(pagesAsked(), pages);
    QCOMPARE(billRows(), stored);
    QCOMPARE(billDone(), done);
    QCOMPARE(BookDownloadFixture::flagWrites(), done ? 1 : 0);
    // Exactly one failure sheet for a walk that did not end well, and the
    // section's loading indicator gone either way.
    QCOMPARE(m_sheets, done ? 0 : 1);
    QVERIFY(!m_svc->isDownloading);
    QCOMPARE(m_standIn.logRecords().isEmpty(), !logged);
    // After a 404 on the first page the list on show must be empty too, not just the table.
    if (done && stored == 0)
        QVERIFY(m_svc->shownInvoices.isEmpty());
}

void tst_BillDownload::secondRunAddsNoDuplicates()
{
    // The 500 is given only once, so the first run stops with four bills and the second can fetch
    // page 3.
    seed(pageAnswer(QStringLiteral("3"), 500));
    QVERIFY(download());
    QCOMPARE(billRows(), 4);
    QVERIFY(!billDone());
    QCOMPARE(m_sheets, 1);

    // Retry: from the first page again; bills met before are found by server id.
    SqlExec::change(QStringLiteral("UPDATE Invoice SET amount = 1 WHERE serverId = 901"), {});
    // Clears the recorded requests, so that pagesAsked() below lists the second run alone.
    m_standIn.control("POST", QStringLiteral("/requests/clear"));
    QVERIFY(download());
    QCOMPARE(pagesAsked(), (QStringList{QString(), QStringLiteral("2"), QStringLiteral("3")}));
    QCOMPARE(billRows(), 5);
    // Together with the row count this proves five rows with five different server ids, not five
    // rows with one bill doubled and another lost.
    QCOMPARE(SqlExec::maps(QStringLiteral("SELECT COUNT(DISTINCT serverId) AS n FROM Invoice"))
                 .value(0).value(QStringLiteral("n")).toInt(),
             5);
    // The amount was set to 1 by hand above; 100 shows that a bill met again is updated from the
    // server and not merely skipped.
    QCOMPARE(SqlExec::maps(QStringLiteral("SELECT amount FROM Invoice WHERE serverId = 901"))
                 .value(0).value(QStringLiteral("amount")).toDouble(),
             100.0);
    QVERIFY(billDone());
    // Still the one sheet of the first run, as the counter is not reset between the two.
    QCOMPARE(m_sheets, 1);
}

void tst_BillDownload::merge_data()
{
    QTest::addColumn<bool>("withCopy"); // a synced-then-edited local copy of server id 901
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<QString>("expected"); // billTable()

    const QString path = kBusinessPath + QStringLiteral("/Invoices/");
    // A new bill of 1500, number 12, Rice, key k1.
    const auto fresh = [&path](const QString &amount, const QString &details, const QString &key,
                               const QString &deleted, const QString &storage, const QString &count) {
        // Follows the column order of billTable(). The bill number 12 and isSynced 1 are fixed,
        // since a bill taken from the server counts as synced.
        return QStringList{amount, QStringLiteral("12"), details, path + key, deleted, storage,
                           QStringLiteral("1"), count}
            .join(u'|');
    };
    const QString rice = QStringLiteral("Rice_bill_12");
    const QString k1 = QStringLiteral("k1");
    const QString no = QStringLiteral("0");
    const QString yes = QStringLiteral("1");
    // Stored as ImageCount when the record gives no photo count that can be read.
    const QString none = QStringLiteral("-1");
    // The local copy as it stands before the merge, with isSynced 0. Only the path is filled in
    // here; the delete flag and storage path stay open for each row.
    const QString copy = QStringLiteral("1500.0|12|Rice_bill_12|%1k1|%2|%3|0|-1").arg(path);
    // Both values go into one arg() call, which puts %1 back as a marker for the amount. Two
    // chained calls would replace that new %1 with the path.
    const QString overwritten = QStringLiteral("%1|12|Rice_bill_12|%2k1|0||1|-1").arg("%1", path);

    QTest::newRow("notes and bill")
        << false << QJsonObject{} << fresh("1500.0", rice, k1, no, {}, none);
    QTest::newRow("bill alone")
        << false << QJsonObject{{"notes", ""}} << fresh("1500.0", "_bill_12", k1, no, {}, none);
    // Without a number the bill is stored as 0 and the details are the notes alone, with no _bill_
    // part.
    QTest::newRow("no bill number")
        << false << QJsonObject{{"bill", ""}}
        << QStringLiteral("1500.0|0|Rice|%1k1|0||1|-1").arg(path);
    QTest::newRow("empty key takes the offline id")
        << false << QJsonObject{{"fb_key", ""}} << fresh("1500.0", rice, "1630", no, {}, none);
    QTest::newRow("photo count as text")
        << false << QJsonObject{{"invoice_images_count", "2"}} << fresh("1500.0", rice, k1, no, {}, "2");
    // The count is read only from text: "2" gives 2, while the number 2 gives -1, just like the
    // unreadable "two".
    QTest::newRow("photo count as number")
        << false << QJsonObject{{"invoice_images_count", 2}} << fresh("1500.0", rice, k1, no, {}, none);
    QTest::newRow("photo count not a number")
        << false << QJsonObject{{"invoice_images_count", "two"}} << fresh("1500.0", rice, k1, no, {}, none);
    QTest::newRow("deleted for good")
        << false << QJsonObject{{"is_deleted", "1"}, {"p_del", "1"}}
        << fresh("1500.0", rice, k1, yes, "pDel", none);
    // p_del matters only together with is_deleted; alone it changes neither the flag nor the
    // storage path.
    QTest::newRow("p_del without the delete flag")
        << false << QJsonObject{{"is_deleted", "0"}, {"p_del", "1"}} << fresh("1500.0", rice, k1, no, {}, none);
    QTest::newRow("grouped amount is cleaned")
        << false << QJsonObject{{"amount", "1,500"}} << fresh("1500.0", rice, k1, no, {}, none);
    // From here to the null creation time, each record lacks something a new bill needs, and the
    // table stays empty.
    QTest::newRow("empty amount: not stored") << false << QJsonObject{{"amount", ""}} << QString();
    QTest::newRow("amount not a text") << false << QJsonObject{{"amount", 1500}} << QString();
    QTest::newRow("no server id") << false << QJsonObject{{"id", kRemoved}} << QString();
    QTest::newRow("no key and no offline id")
        << false << QJsonObject{{"fb_key", kRemoved}, {"offline_id", kRemoved}} << QString();
    QTest::newRow("null creation time") << false << QJsonObject{{"created_at", QJsonValue()}} << QString();

    // The other fields equal the copy, so only the delete flag and storage path change. isSynced
    // stays 0, which keeps the local edit marked as not yet sent.
    QTest::newRow("unchanged: only the delete state")
        << true << QJsonObject{{"is_deleted", "1"}, {"p_del", "1"}}
        << QStringLiteral("1500.0|12|Rice_bill_12|%1k1|1|pDel|0|-1").arg(path);
    // The amount reads 1500.0 before and after, so the overwrite shows only in isSynced going from
    // 0 to 1.
    QTest::newRow("1500.00 differs as text: overwritten")
        << true << QJsonObject{{"amount", "1500.00"}} << overwritten.arg("1500.0");
    QTest::newRow("grouped amount overwrites cleaned")
        << true << QJsonObject{{"amount", "Rs 1,750"}} << overwritten.arg("1750.0");
    // The newer updated_at does not help: with an empty amount the copy stays as it was, and
    // isSynced stays 0.
    QTest::newRow("empty amount leaves the copy")
        << true << QJsonObject{{"amount", ""}, {"updated_at", "2024-03-01 10:00:00"}} << copy.arg(no, QString());
    QTest::newRow("changed without a bill number: skipped")
        << true << QJsonObject{{"bill", kRemoved}, {"amount", "900"}} << copy.arg(no, QString());
}

void tst_BillDownload::merge()
{
    QFETCH(bool, withCopy);
    QFETCH(QJsonObject, changes);
    QFETCH(QString, expected);

    // These values match the base record below, down to the times and the details built from notes
    // and bill number, so a row's changes are the only difference the merge can find.
    if (withCopy)
        SqlExec::insert(
            QStringLiteral("INSERT INTO Invoice (bId, bill, entryDate, amount, details, fbId, "
                           "local_path, storage_path, created_at, updated_at, serverId, offlineId, "
                           "ImageCount, isSynced, isEdited) VALUES (?, 12, ?, 1500, 'Rice_bill_12', "
                           "?, '', '', ?, ?, 901, '1630', -1, 0, 1)"),
            {m_business, kTime, kBusinessPath + QStringLiteral("/Invoices/k1"), kTime, kTime});
    // Numbers such as amount and bill are sent as text; the row with a numeric amount shows that
    // such a bill is not stored.
    const QJsonObject base{{"id", 901},
                           {"amount", "1500"},
                           {"notes", "Rice"},
                           {"bill", "12"},
                           {"date", kTime},
                           {"created_at", kTime},
                           {"updated_at", kTime},
                           {"ref", ""},
                           {"offline_id", "1630"},
                           {"fb_key", "k1"}};
    const QJsonObject record = changed(base, changes);
    // The page merges in slices between event-loop turns.
    const bool kept = QCoro::waitFor(m_svc->saveInvoices(QJsonArray{record}));
    // Expected for skipped records too: a bill that cannot be stored does not make the page fail.
    QVERIFY(kept);
    QCOMPARE(billTable(), expected);
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included here,
// after the class.
QTEST_MAIN(tst_BillDownload)
#include "tst_billdownload.moc"

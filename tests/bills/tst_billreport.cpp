// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <pdftools.h>
#include <recordingpresenter.h>
#include <testenv.h>

#include <billbookservice.h>
#include <billpdf.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <pdfpreviewpane.h>
#include <session.h>
#include <sqlhelper.h>
#include <uibridge.h>

#include <s.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfView>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

// The folder must already exist for renders() to run; nothing in this test creates it, and
// renders() skips when it is absent.
const QString kShots = QStringLiteral("/work/briefs/shots/i17/report");
const QString kCreated = QStringLiteral("2024-01-01 09:00:00");
// Mutable on purpose: the fixed clock reads this variable at each call, so a test moves time by
// assigning to it. Nothing sets it back, so later tests must derive expected values from it rather
// than from a literal, as the file name check does with milliseconds.
QDateTime s_now(QDate(2024, 3, 20), QTime(15, 41));

// Fills the generic ItemModel the way bills use it: details travel in photo, the party in name,
// the bill number in unit. The amount is a QVariant so that a row can carry text that is no
// number, or nothing at all. One text serves as both created and updated time, so it need not be a
// valid date.
ItemModel billRow(int id, const QVariant &amount, const QString &details = {},
                  const QString &party = {}, const QString &bill = {},
                  const QString &updated = QStringLiteral("2024-03-05 10:00:00"))
{
    ItemModel row;
    row.id = QString::number(id);
    row.name = party;
    row.createdAt = updated;
    row.updatedAt = updated;
    row.photo = details;
    row.unit = bill;
    row.value = amount;
    return row;
}

// Rows numbered from 1 to `count`, each worth 10, so the total is easy to foresee: 999 rows make
// 9,990. A non-empty `party` is a prefix that gets the row number, "Party " giving "Party 7"; left
// empty, the rows have no party.
QList<ItemModel> manyRows(int count, const QString &party = {})
{
    QList<ItemModel> rows;
    for (int i = 1; i <= count; ++i)
        rows << billRow(i, 10.0, QStringLiteral("Item %1").arg(i),
                        party.isEmpty() ? QString() : party + QString::number(i), QString::number(i));
    return rows;
}

// The rows the document tests print, with their total as the report opens it.
QList<ItemModel> shopRows()
{
    // Each row carries one special case: a plain bill, a party without details, a negative amount,
    // a date that does not parse and an amount that does not parse. The sum is 1500 + 250.5 - 200
    // + 200 = 1750.5, with "1,5x" adding nothing.
    return {billRow(1, 1500.0, QStringLiteral("Rice"), QStringLiteral("Zod"), QStringLiteral("12")),
            billRow(2, 250.5, QString(), QStringLiteral("Ali"), QStringLiteral("13"),
                    QStringLiteral("2024-03-06 11:00:00")),
            billRow(3, -200.0, QStringLiteral("Tea"), QString(), QStringLiteral("14")),
            billRow(4, 200.0, QStringLiteral("Sugar"), QString(), QString(),
                    QStringLiteral("not a date")),
            billRow(5, QStringLiteral("1,5x"), QStringLiteral("Broken"), QString(), QStringLiteral("16"))};
}

// The line of the layout text holding `word`.
QString lineOf(const QString &text, const QString &word)
{
    // Returns the first line that matches, by case-sensitive substring, and an empty string when
    // none does. A check that a word is absent from the line therefore also passes when the line
    // itself is missing, so callers should first prove that it is there.
    for (const QString &line : text.split(u'\n'))
        if (line.contains(word))
            return line;
    return QString();
}

} // namespace

// Tests the bill report from opening to finished PDF. BillBookService decides whether the report
// opens and works out its total text; BillPDF then writes the document, either directly through
// openAndWrite() or from a shown pane. The results are read back as text, fonts and page data
// through PdfTools. Qt Test runs init() before every test function and every data row, so each
// starts from a fresh database, session and documents folder, while the presenter and the clock
// are shared by the whole run.
class tst_BillReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void opening_data();
    void opening();
    void documentPrintsTheRows();
    void longReportKeepsRowsWhole();
    void businessNameDirection_data();
    void businessNameDirection();
    void paneMakesADocumentPerChange();
    void renders();

private:
    QString openAndWrite(const QList<ItemModel> &rows);

    TestEnv m_env;
    RecordingPresenter m_presenter;
    // Id of the business made by init(), kept as text because that is how the session takes it.
    QString m_business;
};

// Test mode redirects QStandardPaths to test locations, so it is switched on before init() first
// asks for the documents folder. The presenter collects messages in place of a real interface, and
// the fixed clock makes dates and file names predictable.
void tst_BillReport::initTestCase()
{
    S::load(QStringLiteral("en"));
    QStandardPaths::setTestModeEnabled(true);
    UiBridge::setPresenter(&m_presenter);
    AppClock::fixed = [] { return s_now; };
}

void tst_BillReport::init()
{
    // The connection is closed before the environment is renewed, so that no open database from
    // the previous test is carried into the new one.
    SQLHelper::closeForTesting();
    m_env.renew();
    QDir(PdfFrame::documentsFolder()).removeRecursively();
    QDir().mkpath(PdfFrame::documentsFolder());
    Session::reset();
    // A prefix is set although the report prints none: it gives the check that "Rs" is absent from
    // the document something to catch.
    Session::currencyPrefix = QStringLiteral("Rs ");
    m_business = QString::number(SQLHelper::insertBusiness(
        1, QStringLiteral("Shop"), QString(), QStringLiteral("biz"), kCreated,
        QStringLiteral("Pakistan Rupee-₨"), QStringLiteral("biz")));
    Session::businessId = m_business;
    AppSharedPref::saveInfo(QStringLiteral("username"), QStringLiteral("Zod Traders"));
    // Stored in international form; the document is expected to print it as 03001234567.
    AppSharedPref::saveInfo(QStringLiteral("phone"), QStringLiteral("+92 300 1234567"));
    m_presenter.messages.clear();
}

void tst_BillReport::cleanupTestCase()
{
    // The presenter is a member of this object, so the bridge must let go of the pointer before
    // the object is destroyed.
    UiBridge::setPresenter(nullptr);
    AppClock::fixed = nullptr;
    SQLHelper::closeForTesting();
}

// The report opened over `rows` as the list pane shows them, and its document.
QString tst_BillReport::openAndWrite(const QList<ItemModel> &rows)
{
    // Goes through the same opening step as the pane, so the total printed is the one the service
    // worked out. An empty path means either that the opening was refused or that writing failed;
    // callers check for it before reading the file.
    BillBookService service;
    service.shownInvoices = rows;
    service.generateExampleDocument(); // completes at once
    if (!service.showPdf)
        return QString();
    const std::optional<PdfFrame::Output> out =
        BillPDF::writeDocument(service.shownInvoices, service.pdfTotalText, PdfFrame::readInputs());
    return out ? out->path : QString();
}

void tst_BillReport::opening_data()
{
    QTest::addColumn<QList<ItemModel>>("rows");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("total");

    QTest::newRow("no bills") << QList<ItemModel>{} << false << "No Data Found" << QString();
    // 999 and 1000 rows sit on either side of the limit: the first count opens, the second is
    // refused with a message and leaves the total text empty.
    QTest::newRow("999 bills open") << manyRows(999) << true << QString() << "9,990";
    QTest::newRow("1000 bills are refused")
        << manyRows(1000) << false << "Limit: Max 1000 entries" << QString();
    QTest::newRow("total without currency")
        << QList<ItemModel>{billRow(1, 1500.0), billRow(2, 250.5)} << true << QString() << "1,750.5";
    // "1,500" is text with a grouping comma and does not read as a number, and the third amount is
    // null. Only 1500 + 250.5 remain.
    QTest::newRow("an amount that does not read adds nothing")
        << QList<ItemModel>{billRow(1, 1500.0), billRow(2, QStringLiteral("1,500")),
                            billRow(3, QVariant()), billRow(4, 250.5)}
        << true << QString() << "1,750.5";
    QTest::newRow("a negative bill lowers the total")
        << QList<ItemModel>{billRow(1, 1500.0), billRow(2, -200.0)} << true << QString() << "1,300";
}

void tst_BillReport::opening()
{
    QFETCH(QList<ItemModel>, rows);
    QFETCH(bool, opens);
    QFETCH(QString, toast);
    QFETCH(QString, total);

    BillBookService service;
    service.shownInvoices = rows;
    // Set beforehand so that both outcomes can be told apart: the flag must drop on opening and
    // stay on refusal. The spy is created after this setup and therefore counts only what the
    // opening itself emits.
    service.showEditor = true;
    QSignalSpy changed(&service, &BillBookService::changed);
    service.generateExampleDocument();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(service.showPdf, opens);
    // Opening the report closes the editor; a refusal leaves it.
    QCOMPARE(service.showEditor, !opens);
    // An empty toast column means that no message at all may appear, not that an empty one is
    // shown. This relies on init() clearing the list for each data row.
    QCOMPARE(m_presenter.messages, toast.isEmpty() ? QStringList{} : QStringList{toast});
    QCOMPARE(service.pdfTotalText, total);

    // Runs for refused rows too, where closing a report that never opened must leave it closed.
    service.closePDF();
    QVERIFY(!service.showPdf);
}

void tst_BillReport::documentPrintsTheRows()
{
    const QString path = openAndWrite(shopRows());
    QVERIFY(!path.isEmpty());
    // The file is new in the documents folder and the preference names it.
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(PdfFrame::documentsFolder()).absoluteFilePath());
    // The name carries the clock's milliseconds, so two documents written at the same fixed time
    // would share a name.
    QCOMPARE(QFileInfo(path).fileName(),
             QStringLiteral("Bill_Book%1.pdf").arg(s_now.toMSecsSinceEpoch()));
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), path);
    QCOMPARE(PdfTools::info(path, QStringLiteral("Title")), QStringLiteral("Invoice PDF"));
    QVERIFY2(PdfTools::info(path, QStringLiteral("Page size")).startsWith(QStringLiteral("595.28 x 841.89")),
             qPrintable(PdfTools::info(path, QStringLiteral("Page size"))));

    const QString text = PdfTools::text(path);
    // Gives back an empty string when the words are all found in this order. The count of 5
    // includes the bill whose amount does not read, the date that does not parse is printed as it
    // stands, and the bill of -200 appears as 200 although the total subtracts it.
    const QString outOfOrder = PdfTools::firstOutOfOrder(
        text, {QStringLiteral("Zod Traders"), QStringLiteral("03001234567"), QStringLiteral("Bill Report"),
               QStringLiteral("(As of Today - 20 Mar 24)"), QStringLiteral("Total Bills"),
               QStringLiteral("5"), QStringLiteral("Date"), QStringLiteral("Bill#"), QStringLiteral("Details"),
               QStringLiteral("Amount"), QStringLiteral("05 Mar 24"), QStringLiteral("12"),
               QStringLiteral("Rice"), QStringLiteral("1,500"), QStringLiteral("Zod"),
               QStringLiteral("06 Mar 24"), QStringLiteral("13"), QStringLiteral("250.5"),
               QStringLiteral("Tea"), QStringLiteral("200"), QStringLiteral("not a date"),
               QStringLiteral("Sugar"), QStringLiteral("200"), QStringLiteral("Broken"),
               QStringLiteral("Grand Total"), QStringLiteral("1,750.5"),
               QStringLiteral("Report Generated : 03:41 PM | 20 Mar 24"),
               QStringLiteral("Start Using Tolvarane"), QStringLiteral("Install")});
    QVERIFY2(outOfOrder.isEmpty(), qPrintable(outOfOrder + QStringLiteral("\n") + text));
    // The total is printed twice: above the table, before its "Date" heading, as checked here, and
    // again as the grand total after the rows.
    QVERIFY(PdfTools::firstOutOfOrder(text, {QStringLiteral("Total Amount"), QStringLiteral("1,750.5"),
                                             QStringLiteral("Date")})
                .isEmpty());

    // The details over the party; empty details show no party either.
    QVERIFY(lineOf(text, QStringLiteral("Zod")) != lineOf(text, QStringLiteral("Rice")));
    // Ali belongs to bill 13, the one with a party but no details.
    QVERIFY(!text.contains(QStringLiteral("Ali")));
    // Amounts by their magnitude, no currency anywhere.
    QVERIFY(!text.contains(QStringLiteral("-200")));
    QVERIFY(!text.contains(QStringLiteral("Rs")));
    // The unreadable amount prints empty and the document is still made.
    QVERIFY2(!lineOf(text, QStringLiteral("Broken")).contains(QStringLiteral("1,5")),
             qPrintable(lineOf(text, QStringLiteral("Broken"))));
}

void tst_BillReport::longReportKeepsRowsWhole()
{
    // Rows of two lines each: their details and the party.
    const QString path = openAndWrite(manyRows(60, QStringLiteral("Party ")));
    QVERIFY(!path.isEmpty());
    const QStringList pages = PdfTools::pages(path);
    // With a single page the checks below would hold trivially, so the report has to spill over.
    QVERIFY2(pages.size() > 1, qPrintable(QString::number(pages.size())));
    for (int p = 0; p < pages.size(); ++p) {
        QVERIFY2(pages.at(p).contains(QStringLiteral("Start Using Tolvarane"))
                     && pages.at(p).contains(QStringLiteral("Install"))
                     && pages.at(p).contains(QStringLiteral("Zod Traders")),
                 qPrintable(QStringLiteral("page %1 lacks its bars").arg(p + 1)));
    }
    // A row's two lines are on one page.
    for (int i = 1; i <= 60; ++i) {
        // The word boundaries keep "Item 1" from matching "Item 10" or "Item 15".
        const QRegularExpression item(QStringLiteral("\\bItem %1\\b").arg(i));
        const QRegularExpression party(QStringLiteral("\\bParty %1\\b").arg(i));
        int itemPage = -1;
        int partyPage = -1;
        for (int p = 0; p < pages.size(); ++p) {
            if (item.match(pages.at(p)).hasMatch())
                itemPage = p;
            if (party.match(pages.at(p)).hasMatch())
                partyPage = p;
        }
        // The test for itemPage >= 0 matters because two rows of text that were both missing would
        // compare equal at -1.
        QVERIFY2(itemPage >= 0 && itemPage == partyPage, qPrintable(QStringLiteral("row %1").arg(i)));
    }
    QVERIFY(pages.constLast().contains(QStringLiteral("Grand Total")));
}

void tst_BillReport::businessNameDirection_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("arabicFont");

    QTest::newRow("Urdu name, shaped with its font") << QStringLiteral("نور جنرل سٹور") << true;
    QTest::newRow("Latin name") << QStringLiteral("Zod Traders") << false;
}

void tst_BillReport::businessNameDirection()
{
    QFETCH(QString, name);
    QFETCH(bool, arabicFont);
    AppSharedPref::saveInfo(QStringLiteral("username"), name);
    // The only row is in Latin letters, which leaves the business name as the one Arabic-script
    // text the test supplies.
    const QString path = openAndWrite({billRow(1, 10.0, QStringLiteral("Rice"))});
    QVERIFY(!path.isEmpty());
    // In reading order the name comes back whole, letters joined as written.
    QVERIFY2(PdfTools::pageText(path, 1).contains(name), qPrintable(PdfTools::pageText(path, 1)));
    const QString fonts = PdfTools::run(QStringLiteral("pdffonts"), {path});
    bool embedded = false;
    for (const QString &line : fonts.split(u'\n')) {
        // pdffonts lists three yes/no columns, embedded, subset and unicode, followed by the
        // object number. The pattern demands "yes" in the first and accepts either in the others.
        // Without a line naming an Arabic font the flag stays false, which is what the Latin name
        // expects.
        if (line.contains(QStringLiteral("Arabic"), Qt::CaseInsensitive))
            embedded = line.contains(QRegularExpression(QStringLiteral("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+")));
    }
    QVERIFY2(embedded == arabicFont, qPrintable(fonts));
}

void tst_BillReport::paneMakesADocumentPerChange()
{
    QList<ItemModel> rows = shopRows();
    BillBookService service;
    service.shownInvoices = rows;
    service.generateExampleDocument();
    auto pane = std::make_unique<BillPDF>(rows, service.pdfTotalText);
    pane->setService(&service);
    PdfPreviewPane *preview = pane->preview();
    // Constructing the pane writes nothing; the first document is made when it is shown.
    QCOMPARE(preview->generations(), 0);
    pane->show();
    QCOMPARE(preview->generations(), 1);
    const QString first = preview->writtenPath();
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), first);

    // A repaint or the same inputs again make no new file.
    pane->update();
    QCoreApplication::processEvents();
    pane->setRows(rows, service.pdfTotalText);
    QCOMPARE(preview->generations(), 1);
    // Other rows do.
    rows.removeLast();
    // The clock moves so that the next document gets a name of its own. The removed row is the one
    // whose amount adds nothing, so the total text stays the same and the rows alone cause the new
    // document.
    s_now = s_now.addMSecs(300);
    pane->setRows(rows, QStringLiteral("1,750.5"));
    QCOMPARE(preview->generations(), 2);

    // Closed, then opened again a second later: a second file, named in pdfPath.
    pane.reset();
    service.closePDF();
    s_now = s_now.addSecs(1);
    service.generateExampleDocument();
    pane = std::make_unique<BillPDF>(service.shownInvoices, service.pdfTotalText);
    pane->show();
    // Asked of the new pane, because the earlier `preview` pointer came from the pane destroyed
    // above.
    const QString second = pane->preview()->writtenPath();
    QVERIFY(!second.isEmpty() && second != first);
    QVERIFY(QFileInfo::exists(first) && QFileInfo::exists(second));
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), second);

    // "Download" opens that file, and nothing once it is no longer a PDF there.
    QList<QUrl> opened;
    // Replaces the opening of the file with a recorder. It captures a local list by reference, so
    // it must be taken out again before this function returns.
    PdfPreviewPane::opener = [&opened](const QUrl &url) {
        opened << url;
        return true;
    };
    QVERIFY(pane->preview()->download());
    // Compared while the file still exists: canonicalFilePath() returns an empty string for a
    // missing file.
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(second).canonicalFilePath())});
    QVERIFY(QFile::remove(second));
    QVERIFY(!pane->preview()->download());
    PdfPreviewPane::opener = nullptr;
}

void tst_BillReport::renders()
{
    // Produces pictures for looking at, one of the pane and one of the document's first page per
    // language. It asserts only that they can be made, not how they look.
    if (!QFileInfo(kShots).isDir())
        QSKIP("no folder for the renders");
    QList<ItemModel> rows = shopRows();
    // A sixth row in Urdu, so that both languages show mixed scripts; it raises the total to
    // 2,070.5.
    rows << billRow(6, 320.0, QStringLiteral("آٹا اور چینی"), QStringLiteral("نادیہ بیگم"),
                    QStringLiteral("17"));
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ur")}) {
        const bool urdu = language == QLatin1String("ur");
        S::load(language);
        QGuiApplication::setLayoutDirection(urdu ? Qt::RightToLeft : Qt::LeftToRight);
        AppSharedPref::saveInfo(QStringLiteral("username"),
                                urdu ? QStringLiteral("نور جنرل سٹور") : QStringLiteral("Zod Traders"));
        BillBookService service;
        service.shownInvoices = rows;
        service.generateExampleDocument();
        BillPDF pane(service.shownInvoices, service.pdfTotalText);
        pane.setService(&service);
        pane.resize(460, 760);
        pane.show();
        // The view shows its page only after events have been processed, so grabbing straight away
        // could save an empty picture.
        QVERIFY(QTest::qWaitFor([&pane] { return PdfTools::showsAPage(pane.preview()->view()); }));
        const QString base = kShots + QStringLiteral("/pane-") + language;
        QVERIFY(pane.grab().save(base + QStringLiteral(".png")));
        QVERIFY(PdfTools::render(pane.preview()->writtenPath(), 1, kShots + QStringLiteral("/document-") + language));
    }
    // Language and layout direction belong to the whole process, so they are put back for whatever
    // runs afterwards.
    S::load(QStringLiteral("en"));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it; without that the test slots have no meta-object to be found through.
QTEST_MAIN(tst_BillReport)
#include "tst_billreport.moc"

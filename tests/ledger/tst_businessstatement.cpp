// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "businessreportfixture.h"

#include <pdftools.h>

#include <customerhome.h>
#include <businessreportservice.h>
#include <homeclassservice.h>
#include <pdfbusinessreport.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <apptimer.h>
#include <kitappbar.h>
#include <pdfpreviewpane.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <layoutdirections.h>
#include <testenv.h>

#include <s.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfDocument>
#include <QPdfView>
#include <QToolButton>
#include <QStandardPaths>
#include <QtTest>

using namespace BusinessReportFixture;

namespace {

// Pictures for looking at by eye go here, and only if the folder already exists; elsewhere those
// steps are skipped.
const QString kShots = QStringLiteral("/work/briefs/shots/i15/statements");

// Builds a statement row without the database. Each amount is kept as a number and as plain text,
// so 1500 becomes "1500" and 2000.5 becomes "2000.5", with no grouping. An empty balance stands
// for a row that has none, which differs from a balance of 0.
ReportModel entry(const QString &date, const QString &name, const QString &notes, double gave,
                  double got, std::optional<double> balance)
{
    ReportModel row;
    row.date = date;
    row.name = name;
    row.notes = notes;
    row.amount = gave;
    row.subamount = got;
    row.amountText = QString::number(gave);
    row.subamountText = QString::number(got);
    row.balance = balance;
    return row;
}

} // namespace

// Checks the statement from the request in the report down to the text of the written PDF. Some
// tests go through the service, which takes the inputs that a pane then turns into a file; others
// hand rows made by entry straight to writeDocument, where the database would only be in the way.
class tst_BusinessStatement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void openingBounds_data();
    void openingBounds();
    void inputsTakenOnce();
    void labelsWithoutAPeriod();
    void documentInOrder();
    void totalsAfterAPeriodReloadWithTheSearchOpen();
    void periodText_data();
    void periodText();
    void rightToLeft_data();
    void rightToLeft();
    void generatedOnlyForNewInputs();
    void fileAndPdfPath();
    void longStatementAndUrduRender();
    void rightToLeftCountLine_data();
    void rightToLeftCountLine();
    void paneInTheSection_data();
    void paneInTheSection();

private:
    void addEntries(int count);
    // Opens the business report and lets it load.
    void openReport(HomeClassService &service);
    // Two entries of Ali's, the report opened on them and its statement asked for.
    void printTwoEntries(HomeClassService &service);

    TestEnv m_env;
    // Collects the messages the code would show to the user. UiBridge holds a pointer to it from
    // initTestCase until cleanupTestCase.
    RecordingPresenter m_presenter;
    QString m_business;
};

void tst_BusinessStatement::initTestCase()
{
    S::load(QStringLiteral("en"));
    // Test mode moves the standard locations away from the user's own, so it is set before init
    // creates the documents folder and before any PDF is written.
    QStandardPaths::setTestModeEnabled(true);
    UiBridge::setPresenter(&m_presenter);
    AppTimer::setManual(true);
    // The clock decides the end label of a statement without a period and the line that says when
    // it was generated, so both can be compared as text.
    AppClock::fixed = [] { return kNow; };
}

void tst_BusinessStatement::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    // The PDFs are written into the documents folder, which may not exist yet in test mode; mkpath
    // does nothing harmful when it does.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    m_business = addBusiness();
    // This name heads the printed pages, and the document tests look for it.
    AppSharedPref::saveInfo(QStringLiteral("username"), QStringLiteral("Shop"));
    // The presenter lives as long as the test class, so messages of an earlier test or data row
    // are dropped here.
    m_presenter.messages.clear();
}

void tst_BusinessStatement::cleanup()
{
    // Timers still pending from the test fire now and not during the next one.
    AppTimer::advance(1000);
}

void tst_BusinessStatement::cleanupTestCase()
{
    // Takes the pointer out of UiBridge before the presenter is destroyed along with this class.
    UiBridge::setPresenter(nullptr);
    AppClock::fixed = nullptr;
    SQLHelper::closeForTesting();
}

// Gives one party entries an hour apart from 1 January 2024, 09:00, in turn gave 10 and got 4.
// With 999 of them the last is 998 hours on, at 23:00 on 11 February, still before the fixed
// today. A count of 0 adds the party alone.
void tst_BusinessStatement::addEntries(int count)
{
    const QString party = addParty(m_business, QStringLiteral("Ali"));
    // One transaction around the loop spares a commit for each of up to a thousand inserts.
    SqlExec::run(QStringLiteral("BEGIN"));
    for (int i = 0; i < count; ++i) {
        const QDateTime at = QDateTime(QDate(2024, 1, 1), QTime(9, 0)).addSecs(qint64(i) * 3600);
        addEntry(party, i % 2 ? QStringLiteral("0") : QStringLiteral("10"),
                 i % 2 ? QStringLiteral("4") : QStringLiteral("0"),
                 at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    SqlExec::run(QStringLiteral("COMMIT"));
}

void tst_BusinessStatement::openReport(HomeClassService &service)
{
    // The namespace is spelled out because this method hides the fixture's function of the same
    // name; without it the call would come back here without end.
    BusinessReportFixture::openReport(service);
    // The tests read rows and counts straight after this call, so the report must have finished
    // loading. A failed check marks the test as failed but returns only from this helper.
    QVERIFY(!service.businessReport().loading);
}

// The rows stand on both sides of each bound: 0 is refused, 999 is the largest count that opens,
// and 1000 is already refused although the message names it as the maximum.
void tst_BusinessStatement::openingBounds_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty report") << 0 << false << "No Data Found!";
    QTest::newRow("999 entries") << 999 << true << "";
    QTest::newRow("1000 entries") << 1000 << false << "Limit: Max 1000 entries";
}

void tst_BusinessStatement::openingBounds()
{
    QFETCH(int, entries);
    QFETCH(bool, opens);
    QFETCH(QString, message);

    addEntries(entries);
    HomeClassService service;
    openReport(service);
    QCOMPARE(service.businessReport().shownCount(), entries);
    // Both flags are raised beforehand to show what opening does to them: a statement that opens
    // takes the place of the other panes, and a refused one leaves them as they were.
    service.flags.partiesPdfVisible = service.flags.entryFormVisible = true;
    // Loading may have left messages, so only those of the request itself are compared.
    m_presenter.messages.clear();
    service.CustomerTransRepot();
    QCOMPARE(service.flags.businessReportPdfVisible, opens);
    QCOMPARE(service.flags.partiesPdfVisible, !opens);
    QCOMPARE(service.flags.entryFormVisible, !opens);
    // The report pane stays beside it.
    QVERIFY(service.flags.businessReportVisible);
    QCOMPARE(m_presenter.messages, message.isEmpty() ? QStringList() : QStringList{message});
    // A refused request takes no inputs, so the statement stays without rows.
    QCOMPARE(service.businessReport().statement.rows.size(), opens ? entries : 0);
}

void tst_BusinessStatement::inputsTakenOnce()
{
    addThreeEntries(m_business);
    HomeClassService service;
    openReport(service);
    service.businessReport().chooseDateEnd(QDateTime(QDate(2024, 3, 31), QTime(9, 0)));
    service.businessReport().chooseDateStart(QDateTime(QDate(2024, 3, 2), QTime(9, 0)));
    service.CustomerTransRepot();

    // A reference, not a copy, so the checks after the search see whatever the service holds by
    // then.
    const BusinessReportService::StatementInputs &in = service.businessReport().statement;
    // The take number counts how often inputs were taken; one request makes it 1, and the search
    // below must not raise it.
    QCOMPARE(in.take, quint64(1));
    QCOMPARE(in.startLabel, QStringLiteral("02 Mar 24"));
    QCOMPARE(in.endLabel, QStringLiteral("31 Mar 24"));
    QCOMPARE(service.businessReport().fromLabel, QStringLiteral("02 Mar 24"));
    QCOMPARE(service.businessReport().toLabel, QStringLiteral("31 Mar 24"));
    QCOMPARE(in.periodLabel, QStringLiteral("Date Range"));
    // Oldest first, with the period's running balances.
    QCOMPARE(in.rows.size(), 2);
    QCOMPARE(in.rows.at(0).name, QStringLiteral("Bano"));
    // The balance starts from zero at the beginning of the period: 0 - 30 = -30 for Bano, then -30
    // + 50 = 20 for Ali. What came before the period is not carried in.
    QCOMPARE(in.rows.at(0).balance, std::optional<double>(-30));
    QCOMPARE(in.rows.at(1).name, QStringLiteral("Ali"));
    QCOMPARE(in.rows.at(1).balance, std::optional<double>(20));

    // A search afterwards changes the report, not the statement's inputs.
    service.businessReport().search(QStringLiteral("ali"));
    QCOMPARE(service.businessReport().shownCount(), 2);
    QCOMPARE(in.rows.size(), 2);
    // The report and the statement both count 2 after the search, so the count alone would prove
    // little. Bano in the first row shows that the statement was not filtered to Ali.
    QCOMPARE(in.rows.at(0).name, QStringLiteral("Bano"));
    QCOMPARE(in.take, quint64(1));
}

// The request is part of this helper, so a caller that wants the labels in another language has to
// load it first.
void tst_BusinessStatement::printTwoEntries(HomeClassService &service)
{
    const QString a = addParty(m_business, QStringLiteral("Ali"));
    addEntry(a, QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"));
    addEntry(a, QStringLiteral("50"), QStringLiteral("0"), QStringLiteral("2024-03-03 00:00:00"));
    openReport(service);
    service.CustomerTransRepot();
}

// With no dates chosen, the start comes from the oldest row, 1 March, but the end is the fixed
// today, 20 March, and not the last entry's 3 March.
void tst_BusinessStatement::labelsWithoutAPeriod()
{
    HomeClassService service;
    printTwoEntries(service);
    // From the first printed entry to today.
    QCOMPARE(service.businessReport().statement.startLabel, QStringLiteral("01 Mar 24"));
    QCOMPARE(service.businessReport().statement.endLabel, QStringLiteral("20 Mar 24"));
    QCOMPARE(service.businessReport().statement.periodLabel, QStringLiteral("All"));
}

void tst_BusinessStatement::documentInOrder()
{
    BusinessReportService::StatementInputs in;
    in.startLabel = QStringLiteral("01 Mar 24");
    in.endLabel = QStringLiteral("31 Mar 24");
    in.periodLabel = QStringLiteral("Date Range");
    // The rows cover the edges: a time one second before midnight and one at midnight, a missing
    // name, a date that cannot be parsed, and a row without amounts or balance. Gave is 1500 +
    // 500.5 = 2000.5 and got is 2000.5, so the net is 0.
    in.rows = {entry(QStringLiteral("2024-03-01 10:00:00"), QStringLiteral("Ali"),
                     QStringLiteral("flour"), 1500, 0, 1500),
               entry(QStringLiteral("2024-03-02 23:59:59"), QStringLiteral("Bano"), QString(), 0,
                     2000.5, -500.5),
               entry(QStringLiteral("2024-03-03 00:00:00"), QString(), QString(), 500.5, 0, 0),
               entry(QStringLiteral("3 March"), QStringLiteral("Chand"), QString(), 0, 0,
                     std::nullopt)};
    // The heading's data is read for the business separately from the rows, so the document can be
    // written without a service. The result has to be checked before its path is used.
    const auto out = PdfBusinessReport::writeDocument(in, PdfFrame::readInputs(m_business));
    QVERIFY(out);
    const QString text = PdfTools::text(out->path);
    // Returns the first expected piece that does not follow the one before it, and nothing when
    // all are in order. On failure the comparison therefore names the piece that is missing or
    // misplaced.
    QCOMPARE(PdfTools::firstOutOfOrder(
                 text, {QStringLiteral("Shop"), QStringLiteral("Account Statement"),
                        QStringLiteral("01 Mar 24 - 31 Mar 24"), QStringLiteral("Total Debit(-)"),
                        QStringLiteral("Total Credit(+)"), QStringLiteral("Net Balance"),
                        QStringLiteral("Rs 2,000.5"), QStringLiteral("Rs 2,000.5"),
                        QStringLiteral("Rs 0"), QStringLiteral("No. of Entries: 4 (Date Range)"),
                        QStringLiteral("Date"), QStringLiteral("Customers"),
                        QStringLiteral("Details"), QStringLiteral("You'll Get"),
                        QStringLiteral("You'll Give"), QStringLiteral("Balance"),
                        // The date wraps in its column of 70.
                        QStringLiteral("01 Mar"), QStringLiteral("Ali"), QStringLiteral("flour"),
                        QStringLiteral("1500"), QStringLiteral("Rs 1,500"), QStringLiteral("24"),
                        QStringLiteral("02 Mar"), QStringLiteral("Bano"),
                        QStringLiteral("2000.5"), QStringLiteral("Rs 500.5"), QStringLiteral("24"),
                        QStringLiteral("03 Mar"), QStringLiteral("500.5"), QStringLiteral("Rs 0"),
                        QStringLiteral("3 March"), QStringLiteral("Chand"),
                        QStringLiteral("Grand Total"), QStringLiteral("Rs 2,000.5"),
                        QStringLiteral("Rs 2,000.5"),
                        QStringLiteral("Report Generated : 03:30 PM | 20 Mar 24"),
                        QStringLiteral("Start Using Tolvarane")}),
             QString());
    // A "0" amount leaves its cell empty; the minus sign is never printed.
    const QStringList lines = text.split(u'\n');
    for (const QString &line : lines) {
        // This row shows that a date which cannot be parsed is printed as written, and that a
        // missing balance leaves its cell empty just as a zero amount does.
        if (line.contains(QStringLiteral("Chand")))
            QCOMPARE(line.simplified(), QStringLiteral("3 March Chand"));
    }
    // Bano's balance is -500.5, yet the list above finds it as "Rs 500.5".
    QVERIFY(!text.contains(u'-' + QStringLiteral("500.5")));
    // The title comes from the file's own properties, not from the page.
    QCOMPARE(PdfTools::info(out->path, QStringLiteral("Title")), QStringLiteral("Customer PDF"));
}

// The search stays open while the period is loaded, so the report's totals and its listed rows
// differ. The statement has to add up the rows it prints, not borrow the totals of the report.
void tst_BusinessStatement::totalsAfterAPeriodReloadWithTheSearchOpen()
{
    addThreeEntries(m_business);
    HomeClassService service;
    openReport(service);
    service.businessReport().search(QStringLiteral("ali"));
    // The dates are set as plain fields, so nothing is read again until loadData is called.
    service.businessReport().startDate = QStringLiteral("2024-03-02");
    service.businessReport().endDate = QStringLiteral("2024-03-03");
    service.businessReport().loadData();
    // The report's totals are the period's (50 and 30); one row is listed.
    QCOMPARE(service.businessReport().shownCount(), 1);
    service.CustomerTransRepot();
    PdfBusinessReport pane;
    // The statement is already taken at this point, so giving the pane its service writes the
    // document at once and the path can be read on the next line.
    pane.setService(&service);
    const QString path = pane.preview()->writtenPath();
    QVERIFY(!path.isEmpty());
    // One row of 50 gives a debit of 50, a credit of 0 and a net of 50. The period's 30 belongs to
    // Bano, whom the search left out, so neither may appear.
    const QString text = PdfTools::text(path);
    QCOMPARE(PdfTools::firstOutOfOrder(
                 text, {QStringLiteral("02 Mar 24 - 03 Mar 24"), QStringLiteral("Rs 50"),
                        QStringLiteral("Rs 0"), QStringLiteral("Rs 50"),
                        QStringLiteral("No. of Entries: 1 (Date Range)"), QStringLiteral("Ali"),
                        QStringLiteral("Grand Total"), QStringLiteral("Rs 50"),
                        QStringLiteral("Rs 0")}),
             QString());
    QVERIFY(!text.contains(QStringLiteral("Rs 30")));
    QVERIFY(!text.contains(QStringLiteral("Bano")));
}

// A label with right-to-left letters gets its brackets swapped, so that they enclose it once it is
// set from right to left. The letters decide, not the language of the interface: a label of digits
// and marks alone keeps the usual order.
void tst_BusinessStatement::periodText_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rtl");

    QTest::newRow("english") << "Date Range" << " (Date Range)" << false;
    QTest::newRow("urdu") << "تاریخ کی حد" << " )تاریخ کی حد(" << true;
    QTest::newRow("arabic") << "الكل" << " )الكل(" << true;
    QTest::newRow("digits and marks only") << "1-2" << " (1-2)" << false;
}

void tst_BusinessStatement::periodText()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(bool, rtl);
    // Starts as the opposite of the expected answer, so the comparison fails if periodText leaves
    // it untouched.
    bool isRtl = !rtl;
    QCOMPARE(PdfBusinessReport::periodText(label, &isRtl), text);
    QCOMPARE(isRtl, rtl);
}

// Names and notes follow different rules. For a name, blanks and Arabic letters count together and
// three are needed: " عل " has two of each and passes, "عل" does not, and three blanks turn even a
// Latin name. For notes, blanks do not count and two Arabic letters are enough.
void tst_BusinessStatement::rightToLeft_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("nameRtl");
    QTest::addColumn<bool>("notesRtl");

    QTest::newRow("latin, two blanks") << "Ali Raza Khan" << false << false;
    QTest::newRow("latin, three blanks") << "Ali Raza Khan Sb" << true << false;
    QTest::newRow("blanks at the ends count") << " Ali Raza " << true << false;
    QTest::newRow("one arabic letter") << "ع" << false << false;
    QTest::newRow("two arabic letters") << "عل" << false << true;
    QTest::newRow("two letters in blanks") << " عل " << true << true;
    QTest::newRow("three urdu letters") << "علی" << true << true;
    QTest::newRow("missing") << "" << false << false;
}

void tst_BusinessStatement::rightToLeft()
{
    QFETCH(QString, text);
    QFETCH(bool, nameRtl);
    QFETCH(bool, notesRtl);
    QCOMPARE(PdfBusinessReport::nameRtl(text), nameRtl);
    QCOMPARE(PdfBusinessReport::notesRtl(text), notesRtl);
}

void tst_BusinessStatement::generatedOnlyForNewInputs()
{
    const QString a = addParty(m_business, QStringLiteral("Ali"));
    addEntry(a, QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"));
    addEntry(a, QStringLiteral("0"), QStringLiteral("40"), QStringLiteral("2024-03-04 10:00:00"));
    HomeClassService service;
    openReport(service);
    service.CustomerTransRepot();
    PdfBusinessReport pane;
    pane.setService(&service);
    // The statement was taken before the pane got its service, so the first document is made right
    // there.
    QCOMPARE(pane.preview()->generations(), 1);

    // Keystrokes in the report's search and repaints make no new document.
    service.businessReport().search(QStringLiteral("1"));
    service.businessReport().clearSearch();
    service.notifyListeners();
    QCOMPARE(pane.preview()->generations(), 1);

    // The PDF action again: new inputs, one new document.
    service.CustomerTransRepot();
    // The entries are the same as before; asking again is enough for a new document, so the count
    // is tied to the request and not to a comparison of the rows.
    QCOMPARE(pane.preview()->generations(), 2);

    // The close control hides it with the other statement panes; opening makes a document.
    service.flags.partiesPdfVisible = service.flags.entryDetailsVisible = true;
    QTest::mouseClick(pane.preview()->titleBar()->closeButton(), Qt::LeftButton);
    QVERIFY(!service.flags.businessReportPdfVisible);
    QVERIFY(!service.flags.partiesPdfVisible);
    QVERIFY(!service.flags.entryDetailsVisible);
    // A notification while the pane is closed must not write a file that nobody sees, hence still
    // 2.
    service.notifyListeners();
    QCOMPARE(pane.preview()->generations(), 2);
    // This is the statement's own method, spelled with one s fewer than showBusinessReport, which
    // opens the report. It makes a document without another call of CustomerTransRepot.
    service.showBusinesReport();
    QCOMPARE(pane.preview()->generations(), 3);
}

void tst_BusinessStatement::fileAndPdfPath()
{
    const QString a = addParty(m_business, QStringLiteral("Ali"));
    addEntry(a, QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"));
    HomeClassService service;
    openReport(service);
    service.CustomerTransRepot();
    PdfBusinessReport pane;
    pane.setService(&service);
    // An empty path would give a file that does not exist, so the next check also covers a
    // document that was not written.
    const QFileInfo file(pane.preview()->writtenPath());
    QVERIFY(file.exists());
    // The digits change from file to file, so only their number is fixed; the anchors rule out
    // anything before or after the name.
    QVERIFY(QRegularExpression(QStringLiteral("^All_Transaction_Report_\\d{13}\\.pdf$"))
                .match(file.fileName())
                .hasMatch());
    // Both sides go through QFileInfo, so two spellings of the same folder compare equal.
    QCOMPARE(file.absolutePath(), QFileInfo(PdfFrame::documentsFolder()).absoluteFilePath());
    // The path is also stored in the preferences, and it has to be that of the file just written.
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), file.filePath());
}

void tst_BusinessStatement::rightToLeftCountLine_data()
{
    addRightToLeftLanguages();
}

// The count line of a right-to-left interface: the period's name, set right
// to left, stands between brackets that enclose it; the dates read as written.
void tst_BusinessStatement::rightToLeftCountLine()
{
    QFETCH(QString, language);
    // Loaded before the request, because the period's name is put into the inputs in the language
    // of that moment.
    S::load(language);
    // The guard brings English back even when a failed check leaves the function early; the other
    // tests compare English texts.
    const auto english = qScopeGuard([] { S::load(QStringLiteral("en")); });
    HomeClassService service;
    printTwoEntries(service);
    // The translation may have blanks around it, while the label is taken without them.
    const QString name = S::of().All().trimmed();
    QCOMPARE(service.businessReport().statement.periodLabel, name);
    const auto out = PdfBusinessReport::writeDocument(service.businessReport().statement,
                                                      PdfFrame::readInputs(m_business));
    QVERIFY(out);
    // The line is found by a word that stays English in every language, and its words are kept
    // with their places, which the bracket check needs.
    const QList<PdfTools::Word> line = PdfTools::lineOf(PdfTools::words(out->path), QStringLiteral("Entries:"));
    const QString printed = PdfTools::printed(line);
    // On failure the printed line is shown, since a bare false would tell little about text set in
    // two directions.
    QVERIFY2(printed.contains(QStringLiteral("No. of Entries: 2")), qPrintable(printed));
    QVERIFY2(PdfTools::bracketsEncloseRightToLeft(line), qPrintable(printed));
    // Only the first page is read, where the dates stand in the heading.
    QVERIFY(PdfTools::text(out->path, 1, 1).contains(QStringLiteral("01 Mar 24 - 20 Mar 24")));
}

// Uses the longest statement that the service would allow, handed over directly to skip a thousand
// inserts. It checks that the rows run over many pages with nothing lost at the end, and that Urdu
// text can be read back from the file.
void tst_BusinessStatement::longStatementAndUrduRender()
{
    const QStringList urdu = {QStringLiteral("محمد علی"), QStringLiteral("فاطمہ بی بی"),
                              QStringLiteral("عبداللہ خان")};
    BusinessReportService::StatementInputs in;
    in.startLabel = QStringLiteral("01 Jan 24");
    in.endLabel = QStringLiteral("20 Mar 24");
    in.periodLabel = QStringLiteral("تمام");
    double balance = 0;
    for (int i = 0; i < 999; ++i) {
        const double gave = i % 2 ? 0 : 10;
        const double got = i % 2 ? 4 : 0;
        // The balance runs 10, 6, 16, 12 and so on, and ends at 500 × 10 - 499 × 4 = 3004, the net
        // amount expected below.
        balance += gave - got;
        // Three Urdu names come first and numbered ones follow. The last, Party 998, proves that
        // the final row was printed.
        const QString name = i < 3 ? urdu.at(i) : QStringLiteral("Party %1").arg(i);
        const QString notes = i == 1 ? QStringLiteral("آٹا اور چینی") : QStringLiteral("note %1").arg(i);
        in.rows.append(entry(QDateTime(QDate(2024, 1, 1), QTime(9, 0)).addSecs(qint64(i) * 3600)
                                 .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                             name, notes, gave, got, balance));
    }
    const auto out = PdfBusinessReport::writeDocument(in, PdfFrame::readInputs(m_business));
    QVERIFY(out);
    const int pages = PdfTools::info(out->path, QStringLiteral("Pages")).toInt();
    // The exact number of pages depends on fonts and row heights, so only a lower bound is set.
    QVERIFY2(pages > 20, qPrintable(QString::number(pages)));
    const QStringList texts = PdfTools::pages(out->path);
    QCOMPARE(texts.size(), pages);
    for (int page = 1; page <= pages; ++page) {
        const QString &text = texts.at(page - 1);
        // The heading and the closing line have to be on each page, not just on the first and
        // last; the message names the page that lacks one.
        QVERIFY2(text.contains(QStringLiteral("Shop"))
                     && text.contains(QStringLiteral("Start Using Tolvarane")),
                 qPrintable(QStringLiteral("page %1").arg(page)));
    }
    const QString all = PdfTools::text(out->path);
    for (const QString &words : urdu + QStringList{QStringLiteral("آٹا اور چینی"), QStringLiteral("تمام")}) {
        // Phrases are looked for word by word, because text taken from a PDF may give
        // right-to-left words in another order than they were written.
        for (const QString &word : words.split(u' '))
            QVERIFY2(all.contains(word), qPrintable(word));
    }
    // 500 entries of 10 and 499 of 4.
    QCOMPARE(PdfTools::firstOutOfOrder(all, {QStringLiteral("Rs 5,000"), QStringLiteral("Rs 1,996"),
                                             QStringLiteral("Rs 3,004"),
                                             QStringLiteral("No. of Entries: 999"),
                                             QStringLiteral("Party 998"), QStringLiteral("Grand Total"),
                                             QStringLiteral("Rs 5,000"), QStringLiteral("Rs 1,996"),
                                             QStringLiteral("Report Generated")}),
             QString());
    // The first page shows the Urdu rows and the last the totals, so these two are enough to judge
    // by eye.
    if (QFileInfo(kShots).isDir()) {
        QVERIFY(PdfTools::render(out->path, 1, kShots + QStringLiteral("/statement-urdu-p1")));
        QVERIFY(PdfTools::render(out->path, pages, kShots + QStringLiteral("/statement-last-page")));
    }
}

void tst_BusinessStatement::paneInTheSection_data()
{
    addLayoutDirections();
}

// Runs the whole customer section, with its own service and its slots, to show that the report's
// PDF button reaches the statement pane with no signal wired by the test.
void tst_BusinessStatement::paneInTheSection()
{
    QFETCH(Qt::LayoutDirection, direction);
    // Set before the section is built, so that its panes are laid out this way from the beginning.
    QGuiApplication::setLayoutDirection(direction);
    const QString a = addParty(m_business, QStringLiteral("نادیہ بیگم"));
    const QString b = addParty(m_business, QStringLiteral("Kamran Traders"));
    addEntry(a, QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"),
             QStringLiteral("آٹا اور چینی"));
    addEntry(b, QStringLiteral("0"), QStringLiteral("30"), QStringLiteral("2024-03-02 23:59:59"),
             QStringLiteral("sugar"));
    CustomerHome home;
    home.resize(1400, 800);
    // The service comes from the section, whose panes listen to it; a separate one would leave
    // them unaware of the report.
    HomeClassService *service = home.service();
    // The section starts (its list and the first party's ledger) before the report opens.
    home.show();
    // Waits until the window is really on screen, because the section starts its own loading when
    // it is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&home));
    openReport(*service);
    // The report pane's PDF control.
    auto *pdfControl = home.slotPane(CustomerHome::Slot::BusinessReport)
                           ->findChild<QToolButton *>(QStringLiteral("businessReportPdf"));
    QVERIFY(pdfControl);
    // click() triggers the button without a mouse position, so the layout of the wide window does
    // not matter.
    pdfControl->click();
    QVERIFY(home.isSlotShown(CustomerHome::Slot::BusinessReport));
    QVERIFY(home.isSlotShown(CustomerHome::Slot::BusinessReportPdf));
    // The cast gives null if the slot holds a pane of another class, and the check below stops the
    // test before it is used.
    auto *pane = qobject_cast<PdfBusinessReport *>(home.slotPane(CustomerHome::Slot::BusinessReportPdf));
    QVERIFY(pane);
    QCOMPARE(pane->preview()->generations(), 1);
    QVERIFY(QFileInfo::exists(pane->preview()->writtenPath()));

    if (QFileInfo(kShots).isDir()) {
        // The preview reads and draws the document in later turns of the event loop, so both waits
        // keep the loop running; drawing gets up to ten seconds. Without them the picture could
        // show an empty page.
        QTRY_VERIFY(pane->preview()->document()->pageCount() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(PdfTools::showsAPage(pane->preview()->view()->viewport()), 10000);
        QVERIFY(home.isSlotShown(CustomerHome::Slot::BusinessReport));
        const QString name = direction == Qt::RightToLeft ? QStringLiteral("/statement-pane-rtl.png")
                                                          : QStringLiteral("/statement-pane-ltr.png");
        QVERIFY(home.grab().save(kShots + name));
    }
    // Showing the section made no other document.
    QCOMPARE(pane->preview()->generations(), 1);
    // cleanup in this class only advances the timer, so the direction is put back here for the
    // tests that follow.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// The moc output has to come after the class, which is defined in this source file and not in a
// header.
QTEST_MAIN(tst_BusinessStatement)
#include "tst_businessstatement.moc"

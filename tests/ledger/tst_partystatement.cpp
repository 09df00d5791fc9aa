// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "tst_partyreportfixture.h"

#include <layoutdirections.h>
#include <pdftools.h>

#include <customerhome.h>
#include <customerpdf.h>
#include <customerreport.h>

#include <kitappbar.h>
#include <pdfpreviewpane.h>

#include <QToolButton>
#include <reportperiodservice.h>
#include <sqlexec.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

// The fixture's constant is an inline variable defined earlier in this translation unit, so it is
// initialised before this copy. At namespace scope the clock lambdas below can use it without a
// capture.
const QDateTime kNow = PartyReportFixture::kNow;

} // namespace

// Checks the party statement from the report's PDF action to the finished file. The action freezes
// the report's current state into pdfInputs, and the document is generated from those inputs
// alone. Some tests call the generator directly through statement() and read the file back with
// the PDF tools; others attach a CustomerPDF pane or the whole section and count how often it
// generates.
class tst_PartyStatement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void textsInOrder();
    void openingBalance_data();
    void openingBalance();
    void longStatementBreaksOnlyBetweenRows();
    void fileTitleAndFonts();
    void paneGeneratesOncePerAction();
    void sectionPrintsOncePerAction();
    void downloadOpensOnlyItsFile();
    void urduPartyRendered();
    void rightToLeftCountLine_data();
    void rightToLeftCountLine();
    void outsideDirectionMarksStayInTheirText_data();
    void outsideDirectionMarksStayInTheirText();

private:
    QString addParty(const QString &name) { return m_fixture.addParty(name); }
    void addEntry(const QString &party, const QString &gave, const QString &got, const QString &date,
                  const QString &notes = {})
    {
        m_fixture.addEntry(party, gave, got, date, notes);
    }
    // The report of `party` and its PDF action; the statement's output.
    std::optional<PdfFrame::Output> statement(const QString &party, const QString &name);

    PartyReportFixture m_fixture;
    // Bound to a member of m_fixture, which is declared first and so is constructed first.
    RecordingPresenter &m_presenter = m_fixture.presenter;
    HomeClassService *m_service = nullptr;
};

void tst_PartyStatement::initTestCase()
{
    // Switches QStandardPaths to its test locations before the fixture or an init() can ask for a
    // path.
    QStandardPaths::setTestModeEnabled(true);
    m_fixture.startCase();
}

void tst_PartyStatement::init()
{
    m_fixture.startTest();
    m_service = m_fixture.service.get();
    // Whatever folder documentsFolder() names is deleted with its contents before each test and
    // then created again. Tests that count the files in it rely on starting from none.
    QDir(PdfFrame::documentsFolder()).removeRecursively();
    QDir().mkpath(PdfFrame::documentsFolder());
    // The business name and phone are printed at the top of the statement from these preferences.
    // The phone is printed in its local form: +92-300-1112223 becomes 03001112223.
    AppSharedPref::saveInfo(QStringLiteral("username"), QStringLiteral("Hamza Traders"));
    AppSharedPref::saveInfo(QStringLiteral("phone"), QStringLiteral("+92-300-1112223"));
}

void tst_PartyStatement::cleanupTestCase()
{
    // The opener is static and may still hold a lambda that refers to a local variable, if the
    // download test stopped before its last line.
    PdfPreviewPane::opener = nullptr;
    m_fixture.finishCase();
}

// Loads the party's report, runs the PDF action and generates the document from the inputs the
// action stored. A period or other setting for the report has to be in place before the call. The
// result is empty when the action did not open the PDF pane, so callers check it before using the
// path.
std::optional<PdfFrame::Output> tst_PartyStatement::statement(const QString &party, const QString &name)
{
    m_service->partyReport().getData(party, QStringLiteral("92-3001234567"), name);
    m_service->cReport_generateExampleDocument();
    if (!m_service->flags.partyPdfVisible)
        return std::nullopt;
    return CustomerPDF::_generatePdf(m_service->partyReport().pdfInputs);
}

// The three entries give running balances of 100, then 100 - 40 = 60, then 60 + 1250.5 = 1310.5.
// Debit adds up to 100 + 1250.5 = 1350.5 and credit to 40.
void tst_PartyStatement::textsInOrder()
{
    const QString party = addParty(QStringLiteral("Bakery"));
    // Of this note only "Flour" is printed; the tail from "_bill_" on is left out.
    addEntry(party, QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"),
             QStringLiteral("Flour_bill_3"));
    addEntry(party, QStringLiteral("0"), QStringLiteral("40"), QStringLiteral("2024-03-02 10:00:00"));
    addEntry(party, QStringLiteral("1250.5"), QStringLiteral("0"), QStringLiteral("2024-03-03 10:00:00"));
    const auto out = statement(party, QStringLiteral("Bakery"));
    QVERIFY(out);
    QCOMPARE(PdfTools::pageCount(out->path), 1);
    // simplified() turns each run of white space into one space, so the expected pieces below are
    // written with single spaces even where the page has wider gaps.
    const QString text = PdfTools::pageText(out->path, 1, true).simplified();
    // The pieces must be found one after the other. Repeated figures such as "Rs 1,310.5"
    // therefore stand for separate places: the net balance, the last row and the grand total. Rows
    // are expected oldest first, the reverse of the pane's list. The period ends on the fixed
    // clock's day, not on that of the last entry.
    const QStringList order = {
        QStringLiteral("Hamza Traders"), QStringLiteral("03001112223"),
        QStringLiteral("Start Using Tolvarane"), QStringLiteral("Install"),
        QStringLiteral("Bakery Statement"), QStringLiteral("Phone Number: 92-3001234567"),
        QStringLiteral("01 Mar 24 - 20 Mar 24"),
        QStringLiteral("Opening Balance"), QStringLiteral("Rs 0"), QStringLiteral("(settled)"),
        QStringLiteral("on 01 Mar 24"),
        QStringLiteral("Total Debit(-)"), QStringLiteral("Rs 1,350.5"),
        QStringLiteral("Total Credit(+)"), QStringLiteral("Rs 40"),
        QStringLiteral("Net Balance"), QStringLiteral("Rs 1,310.5"), QStringLiteral("Bakery (will give)"),
        QStringLiteral("on 20 Mar 24"),
        QStringLiteral("Running Balance"),
        QStringLiteral("No. of Entries: 3 (All)"),
        QStringLiteral("Date"), QStringLiteral("Details"), QStringLiteral("Debit(-)"),
        QStringLiteral("Credit(+)"), QStringLiteral("Balance"),
        QStringLiteral("01 Mar 24"), QStringLiteral("Flour"), QStringLiteral("100"), QStringLiteral("Rs 100"),
        QStringLiteral("02 Mar 24"), QStringLiteral("40"), QStringLiteral("Rs 60"),
        QStringLiteral("03 Mar 24"), QStringLiteral("1,250.5"), QStringLiteral("Rs 1,310.5"),
        QStringLiteral("Grand Total"), QStringLiteral("Rs 1,350.5"), QStringLiteral("Rs 40"),
        QStringLiteral("Rs 1,310.5"),
        QStringLiteral("Report Generated : 03:04 PM | 20 Mar 24"),
    };
    // With PARTY_SHOTS set, the page is also saved as a picture for viewing; nothing is checked on
    // it.
    const QString shots = qEnvironmentVariable("PARTY_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        PdfTools::run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                         out->path, shots + QStringLiteral("/statement_ltr")});
    }
    // An empty result means that every piece was found in order; otherwise the failure message
    // shows the piece together with the whole page text.
    QVERIFY2(PdfTools::firstOutOfOrder(text, order).isEmpty(), qPrintable(PdfTools::firstOutOfOrder(text, order) + u'\n' + text));
    // The bill number stays out of the details.
    QVERIFY(!text.contains(QStringLiteral("_bill_")));
}

// The same amount on either side: given by the user it reads "will give", received it reads "will
// get".
void tst_PartyStatement::openingBalance_data()
{
    QTest::addColumn<QString>("gave");
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("wording");
    QTest::newRow("party owes 500") << "500" << "0" << "Bakery (will give)";
    QTest::newRow("user owes 500") << "0" << "500" << "Bakery (will get)";
}

// One entry before the period, two inside it that cancel out, and one after it. With 500 given,
// the opening balance is 500, the net balance 500 + 20 - 20 = 500 and the running balance 500 + 7
// = 507. With 500 got, the sums are -500, -500 and -493, printed without a sign.
void tst_PartyStatement::openingBalance()
{
    QFETCH(QString, gave);
    QFETCH(QString, got);
    QFETCH(QString, wording);
    const QString party = addParty(QStringLiteral("Bakery"));
    addEntry(party, gave, got, QStringLiteral("2024-02-10 10:00:00"));
    addEntry(party, QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("2024-03-05 10:00:00"));
    addEntry(party, QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("2024-03-06 10:00:00"));
    addEntry(party, QStringLiteral("7"), QStringLiteral("0"), QStringLiteral("2024-03-18 10:00:00"));
    // Set before statement(), whose getData() then has to respect the period. The entries of 10
    // February and 18 March fall outside it.
    m_service->partyReport().startText = QStringLiteral("2024-03-01");
    m_service->partyReport().endText = QStringLiteral("2024-03-10");
    const auto out = statement(party, QStringLiteral("Bakery"));
    QVERIFY(out);
    const PartyReportService::PdfInputs &in = m_service->partyReport().pdfInputs;
    // The expected 1 is the same for both data rows, so it is not the amount; the 500 is checked
    // in the printed text.
    QCOMPARE(CustomerPDF::startingBalance(in), 1);
    const QString text = PdfTools::pageText(out->path, 1, true).simplified();
    const QString sign = gave == QLatin1String("500") ? QStringLiteral("will give") : QStringLiteral("will get");
    // The net balance is dated with the end of the period, 10 March, and the running balance with
    // the clock's day, 20 March. The count covers only the two entries inside the period.
    QCOMPARE(PdfTools::firstOutOfOrder(text, {QStringLiteral("01 Mar 24 - 10 Mar 24"), QStringLiteral("Opening Balance"),
                                    QStringLiteral("Rs 500"), wording, QStringLiteral("on 01 Mar 24"),
                                    QStringLiteral("Net Balance"), QStringLiteral("Rs 500"), wording,
                                    QStringLiteral("on 10 Mar 24"), QStringLiteral("Running Balance"),
                                    QStringLiteral("Rs ") + (gave == QLatin1String("500") ? "507" : "493"),
                                    QStringLiteral("on 20 Mar 24"),
                                    QStringLiteral("No. of Entries: 2 (Date Range)")}),
             QString());
    // A row back at the opening balance: settled rows print in the zero colour, not here.
    QVERIFY(text.contains(sign));
}

// One entry a day from 1 January 2021, with amounts going round from 1 to 5. The last falls on 26
// September 2023, before the fixed clock's day. Every page is read back and its rows counted.
void tst_PartyStatement::longStatementBreaksOnlyBetweenRows()
{
    const QString party = addParty(QStringLiteral("Bakery"));
    const QDateTime first(QDate(2021, 1, 1), QTime(9, 0));
    for (int i = 0; i < 999; ++i)
        addEntry(party, QString::number(i % 5 + 1), QStringLiteral("0"),
                 first.addDays(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    const auto out = statement(party, QStringLiteral("Bakery"));
    QVERIFY(out);
    const int pages = PdfTools::pageCount(out->path);
    // More than five pages also means that the first page is never the last one, which the page
    // conditions in the loop rely on.
    QVERIFY2(pages > 5, qPrintable(QString::number(pages)));
    // The count reported by the generator must agree with the pages actually in the file.
    QCOMPARE(out->pages, pages);
    int rows = 0;
    // Matches dates such as "01 Jan 21". The heading and the footer contain dates of this form
    // too, so the pattern is applied only to the part of the page that holds rows.
    static const QRegularExpression rowDate(QStringLiteral("\\d\\d [A-Z][a-z]{2} \\d\\d"));
    for (int page = 1; page <= pages; ++page) {
        // On the first page "Credit(+)" is expected twice, once in "Total Credit(+)" and once in
        // the column band, and on later pages not at all.
        const QString text = PdfTools::pageText(out->path, page, true).simplified();
        // Both bars on every page.
        QVERIFY2(text.contains(QStringLiteral("Hamza Traders")), qPrintable(QString::number(page)));
        QVERIFY2(text.contains(QStringLiteral("Start Using Tolvarane")), qPrintable(QString::number(page)));
        // The band once, on the first page; the totals after the last row.
        QCOMPARE(text.count(QStringLiteral("Credit(+)")), page == 1 ? 2 : 0);
        QCOMPARE(text.contains(QStringLiteral("Grand Total")), page == pages);
        QCOMPARE(text.contains(QStringLiteral("Report Generated : ")), page == pages);
        // Row dates only: after the band on the first page, before the totals on the last.
        qsizetype from = page == 1 ? text.indexOf(QStringLiteral("Credit(+) Balance")) : 0;
        // The first page is cut at "Credit(+) Balance", where the two column titles stand side by
        // side; the summary's "Total Credit(+)" does not match that.
        qsizetype to = page == pages ? text.indexOf(QStringLiteral("Grand Total")) : text.size();
        // indexOf() gives -1 for a missing text, which would make the cut below meaningless.
        QVERIFY(from >= 0 && to >= 0);
        auto it = rowDate.globalMatch(text.mid(from, to - from));
        int onPage = 0;
        while (it.hasNext()) {
            it.next();
            ++onPage;
        }
        // The last page may hold just a few rows, so the minimum of 8 applies only to the pages
        // before it.
        if (page < pages)
            QVERIFY2(onPage >= 8, qPrintable(QStringLiteral("page %1: %2 rows").arg(page).arg(onPage)));
        rows += onPage;
    }
    // A row lost at a page break, or printed on both sides of it, would change this sum.
    QCOMPARE(rows, 999);
    const QString shots = qEnvironmentVariable("PARTY_SHOTS");
    // Saves the first two pages and the last one. Both runs can use the same prefix, because
    // pdftoppm adds the page number to each name.
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        PdfTools::run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("2"), out->path, shots + QStringLiteral("/statement_999")});
        PdfTools::run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                         QStringLiteral("-f"), QString::number(pages), QStringLiteral("-l"),
                                         QString::number(pages), out->path, shots + QStringLiteral("/statement_999")});
    }
}

// The ampersand in the name must reach the document's title as it is, not in an escaped form.
void tst_PartyStatement::fileTitleAndFonts()
{
    const QString party = addParty(QStringLiteral("Bakery & Sons"));
    addEntry(party, QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"));
    const auto out = statement(party, QStringLiteral("Bakery & Sons"));
    QVERIFY(out);
    const QFileInfo file(out->path);
    QCOMPARE(file.absolutePath(), QFileInfo(PdfFrame::documentsFolder()).absoluteFilePath());
    // Thirteen digits is the length of a present-day time in milliseconds since 1970.
    QVERIFY2(QRegularExpression(QStringLiteral("^PartyTransactionReport\\d{13}\\.pdf$"))
                 .match(file.fileName())
                 .hasMatch(),
             qPrintable(file.fileName()));
    // "PartyTransactionReport" has 22 characters, so the digits start at index 22. They are the
    // fixed clock's time, which means that two documents made at the same clock time would get the
    // same name.
    const qint64 stamp = file.fileName().mid(22, 13).toLongLong();
    QCOMPARE(stamp, kNow.toMSecsSinceEpoch());
    // The path of the newest document is also kept in the preferences.
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), out->path);
    const QString info = PdfTools::run(QStringLiteral("pdfinfo"), {out->path});
    // The line break in the pattern makes sure that nothing follows the name in the title.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Bakery & Sons\n"))), qPrintable(info));
    const QStringList fonts = PdfTools::run(QStringLiteral("pdffonts"), {out->path}).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(fonts.size() > 2);
    // The first two lines of pdffonts are the column titles and a ruler, so the fonts begin at the
    // third.
    for (const QString &line : fonts.mid(2)) {
        // Counted from the end, because a font type such as "CID TrueType" contains a space. A
        // line ends with the embedded, subset and unicode columns and the two numbers of the
        // object id, as in "yes yes yes 12 0", so the fifth from the end says whether the font is
        // embedded.
        const QStringList columns = line.simplified().split(u' ');
        QVERIFY2(columns.size() > 4 && columns.at(columns.size() - 5) == QLatin1String("yes"), qPrintable(line));
    }
}

// The pane has to generate once for each PDF action that has rows, and at no other change of the
// service.
void tst_PartyStatement::paneGeneratesOncePerAction()
{
    const QString party = addParty(QStringLiteral("Bakery"));
    addEntry(party, QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"));
    addEntry(party, QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("2024-03-02 10:00:00"));
    m_service->partyReport().getData(party, {}, QStringLiteral("Bakery"));
    m_service->cReport_generateExampleDocument();
    CustomerPDF pane;
    // The action ran before the pane existed, so attaching the service is what generates the first
    // document.
    pane.setService(m_service);
    QCOMPARE(pane.preview()->generations(), 1);
    const QString firstPath = pane.preview()->writtenPath();
    QVERIFY(QFileInfo::exists(firstPath));

    // Keystrokes, hovers and another party's report rebuild the section, not the document.
    m_service->partyReport().search(QStringLiteral("4"));
    // Changing the field tells nobody, so the listeners are notified by hand, as after a hover.
    m_service->partyReport().hoveredEntryId = QStringLiteral("1");
    m_service->notifyListeners();
    m_service->partyReport().getData(addParty(QStringLiteral("Other")), {}, QStringLiteral("Other"));
    QCOMPARE(pane.preview()->generations(), 1);
    // The pane keeps its frozen inputs although the service now shows another party.
    QCOMPARE(pane.inputs().name, QStringLiteral("Bakery"));
    QCOMPARE(QDir(PdfFrame::documentsFolder()).entryList(QDir::Files).size(), 1);

    // A new PDF action prints the listed rows of that moment.
    AppClock::fixed = [] { return kNow.addSecs(1); };
    // The report on show is the empty one of "Other", so this action only leaves a message. The
    // count of 2 further down shows that it did not generate anything.
    m_service->cReport_generateExampleDocument();
    // value(0) gives an empty text if no message was recorded, so the comparison fails without
    // reading past the end of the list.
    QCOMPARE(m_presenter.messages.value(0), QStringLiteral("No Data Found!"));
    m_service->partyReport().getData(party, {}, QStringLiteral("Bakery"));
    m_service->partyReport().search(QStringLiteral("4"));
    m_service->cReport_generateExampleDocument();
    QCOMPARE(pane.preview()->generations(), 2);
    // The search is taken into account at the moment of the action: one of Bakery's two entries is
    // printed.
    QCOMPARE(pane.inputs().rows.size(), 1);
    // The paths differ because the clock was moved on by a second, and the file name is made from
    // the clock.
    QVERIFY(pane.preview()->writtenPath() != firstPath);

    // Closed: the flags of its neighbours go with it, the report stays.
    m_service->flags.partyReportVisible = true;
    // The report's flag was set by hand just before, so the checks below can tell closing the PDF
    // pane from closing both.
    pane.preview()->titleBar()->closeButton()->click();
    QVERIFY(!m_service->flags.partyPdfVisible);
    QVERIFY(m_service->flags.partyReportVisible);
}

// The same rule checked in the whole section, where panes are shown in slots as the service's
// flags change.
void tst_PartyStatement::sectionPrintsOncePerAction()
{
    CustomerHome home;
    // The section has a service of its own; the fixture's service takes no part in this test. Both
    // work on the same database and session, so parties added through the fixture are found here.
    HomeClassService *service = home.service();
    const QString party = addParty(QStringLiteral("Bakery"));
    addEntry(party, QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"));
    addEntry(party, QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("2024-03-02 10:00:00"));
    // The menu choice works on the selected party, so these fields come first.
    service->selectedPartyId = party;
    service->name = QStringLiteral("Bakery");
    service->selectedPartyType = 0;
    // Choice "4" of the ledger menu opens the party report, which takes the ledger's place.
    service->ledgerMenuChoice(QStringLiteral("4"), &home);
    QVERIFY(home.isSlotShown(CustomerHome::Slot::PartyReport));
    QVERIFY(!home.isSlotShown(CustomerHome::Slot::Ledger));
    // The cast gives null if the slot holds a pane of another type.
    QVERIFY(qobject_cast<CustomerReport *>(home.slotPane(CustomerHome::Slot::PartyReport)));
    QCOMPARE(service->partyReport().shownRows.size(), 2);

    service->cReport_generateExampleDocument();
    QVERIFY(home.isSlotShown(CustomerHome::Slot::PartyPdf));
    auto *pdf = qobject_cast<CustomerPDF *>(home.slotPane(CustomerHome::Slot::PartyPdf));
    QVERIFY(pdf);
    QCOMPARE(pdf->preview()->generations(), 1);
    // The empty text at the end removes the filter again, which is also a change of the rows
    // shown.
    for (const QString &typed : {QStringLiteral("1"), QStringLiteral("10"), QString()})
        service->partyReport().search(typed);
    // Reloading the whole period must leave the finished document alone too.
    service->partyReport().period().fullReload();
    QCOMPARE(pdf->preview()->generations(), 1);
    // A second look from the files' side: a repeated generation under another name would leave two
    // of them.
    QCOMPARE(QDir(PdfFrame::documentsFolder()).entryList(QDir::Files).size(), 1);
}

void tst_PartyStatement::downloadOpensOnlyItsFile()
{
    QList<QUrl> opened;
    // Takes the place of opening the file and records the address instead. It refers to the local
    // list, so it has to be removed before this function's variables are gone.
    PdfPreviewPane::opener = [&opened](const QUrl &url) {
        opened.append(url);
        return true;
    };
    // Another document's path before this pane wrote anything: nothing opens.
    AppSharedPref::saveInfo(QStringLiteral("pdfPath"), QStringLiteral("/etc/passwd"));
    CustomerPDF pane;
    pane.setService(m_service);
    // The stored preference alone must not be enough: download() fails as long as this pane has
    // not written a document.
    QVERIFY(!pane.preview()->download());
    QVERIFY(opened.isEmpty());

    const QString party = addParty(QStringLiteral("Bakery"));
    addEntry(party, QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"));
    m_service->partyReport().getData(party, {}, QStringLiteral("Bakery"));
    // The pane is already attached this time, so the action itself must make it generate.
    m_service->cReport_generateExampleDocument();
    QVERIFY(pane.preview()->download());
    // Exactly one address, that of the file this pane wrote; the earlier failed call added none.
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(pane.preview()->writtenPath())});
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), pane.preview()->writtenPath());
    PdfPreviewPane::opener = nullptr;
}

// Runs the steps of statement() one by one, because the period's label has to be changed between
// loading the report and the PDF action.
void tst_PartyStatement::urduPartyRendered()
{
    const QString name = QStringLiteral("علی بیکری");
    const QString party = addParty(name);
    addEntry(party, QStringLiteral("1500"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"),
             QStringLiteral("آٹا اور چینی"));
    addEntry(party, QStringLiteral("0"), QStringLiteral("500"), QStringLiteral("2024-03-02 10:00:00"),
             QStringLiteral("Cash"));
    // The period's name as an Urdu interface hands it over: the count line turns its brackets.
    m_service->partyReport().getData(party, QStringLiteral("92-3001234567"), name);
    // Blanks at both ends on purpose: the action is expected to store the label trimmed.
    m_service->partyReport().periodLabel = QStringLiteral(" تمام ");
    m_service->cReport_generateExampleDocument();
    QCOMPARE(m_service->partyReport().pdfInputs.periodLabel, QStringLiteral("تمام"));
    const auto out = CustomerPDF::_generatePdf(m_service->partyReport().pdfInputs);
    QVERIFY(out);
    const QString text = PdfTools::pageText(out->path, 1);
    QVERIFY2(text.contains(QStringLiteral("No. of Entries: 2")), qPrintable(text));
    // Looked up word by word, so the test does not depend on the order in which right-to-left
    // words come out of the page.
    for (const QString &word : {QStringLiteral("علی"), QStringLiteral("بیکری"), QStringLiteral("آٹا"),
                                QStringLiteral("چینی"), QStringLiteral("تمام")})
        QVERIFY2(text.contains(word), qPrintable(word + u'\n' + text));
    // The title must carry the Urdu name unchanged as well.
    QVERIFY(PdfTools::run(QStringLiteral("pdfinfo"), {out->path}).contains(name));
    const QString shots = qEnvironmentVariable("PARTY_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        PdfTools::run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                         out->path, shots + QStringLiteral("/statement_urdu")});
        // pdftoppm adds "-1" for the first page to the given prefix.
        QVERIFY(QFileInfo::exists(shots + QStringLiteral("/statement_urdu-1.png")));
    }
}

void tst_PartyStatement::rightToLeftCountLine_data()
{
    // The helper has to supply the `language` column that the test fetches.
    addRightToLeftLanguages();
}

// The count line of a right-to-left interface: the period's name, set right
// to left, stands between brackets that enclose it, the count read as written.
void tst_PartyStatement::rightToLeftCountLine()
{
    QFETCH(QString, language);
    S::load(language);
    // The loaded language is shared by all tests, and English is loaded only once in
    // initTestCase(). The guard brings it back even when a check fails and leaves the function
    // early.
    const auto english = qScopeGuard([] { S::load(QStringLiteral("en")); });
    const QString party = addParty(QStringLiteral("Bakery"));
    addEntry(party, QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"));
    addEntry(party, QStringLiteral("0"), QStringLiteral("40"), QStringLiteral("2024-03-02 10:00:00"));
    const auto out = statement(party, QStringLiteral("Bakery"));
    QVERIFY(out);
    // The expected label comes from the loaded language, so the test holds for each one without a
    // table of translations.
    const QString name = S::of().All().trimmed();
    QCOMPARE(m_service->partyReport().pdfInputs.periodLabel, name);
    // Works on the line's words with their positions on the page, since plain text would not show
    // on which side a bracket is drawn.
    const QList<PdfTools::Word> line = PdfTools::lineOf(PdfTools::words(out->path), QStringLiteral("Entries:"));
    const QString printed = PdfTools::printed(line);
    QVERIFY2(printed.contains(QStringLiteral("No. of Entries: 2")), qPrintable(printed));
    QVERIFY2(PdfTools::bracketsEncloseRightToLeft(line), qPrintable(printed));
}

// U+202E makes the text after it run right to left, U+202C ends that, and U+2069 ends an isolate.
// Each row puts such marks into a name or a note.
void tst_PartyStatement::outsideDirectionMarksStayInTheirText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("heading"); // as printed, the name's own marks obeyed
    QTest::addColumn<QString>("details");
    const QChar rlo(0x202E);
    const QChar pdf(0x202C);
    // Under the override "0001 sR" is drawn backwards and reads "Rs 1000", while " Khan" after the
    // closing mark runs normally again.
    QTest::newRow("override closed in the name")
        << QStringLiteral("Ali ") + rlo + QStringLiteral("0001 sR") + pdf + QStringLiteral(" Khan")
        << QStringLiteral("Flour") << QStringLiteral("Ali Rs 1000 Khan Statement") << QStringLiteral("Flour");
    // Nothing closes the override here, so "Statement" after the name would be drawn backwards if
    // its effect were not kept inside the name.
    QTest::newRow("override left open in the name")
        << QStringLiteral("Ali ") + rlo + QStringLiteral("0001 sR") << QStringLiteral("Flour")
        << QStringLiteral("Ali Rs 1000 Statement") << QStringLiteral("Flour");
    // The name ends with a closing mark that has no opening one, and the note starts with another.
    // Neither may end a direction set outside its own text. The note's "987" is then drawn as
    // "789".
    QTest::newRow("closing marks before an open override in the note")
        << QStringLiteral("Ali Khan") + QChar(0x2069) << QString(pdf) + rlo + QStringLiteral("987")
        << QStringLiteral("Ali Khan Statement") << QStringLiteral("789");
}

// A party's name and an entry's note as the service sent them: printed, the
// words after the name and the figures of the statement keep their order
// (the direction marks of either act inside it only), and the stored texts
// are as they came.
void tst_PartyStatement::outsideDirectionMarksStayInTheirText()
{
    QFETCH(QString, name);
    QFETCH(QString, notes);
    QFETCH(QString, heading);
    QFETCH(QString, details);
    const QString party = addParty(name);
    addEntry(party, QStringLiteral("250"), QStringLiteral("0"), QStringLiteral("2024-03-01 10:00:00"), notes);
    const auto out = statement(party, name);
    QVERIFY(out);
    // As laid out on the page, a line of the page per line of text.
    QStringList lines = PdfTools::text(out->path, 1, 1).split(u'\n');
    for (QString &line : lines)
        line = line.simplified();
    // The list is searched for a whole line, so the heading must stand alone on its line with
    // nothing before or after it.
    QVERIFY2(lines.contains(heading), qPrintable(lines.join(u'\n')));
    // The expected line goes from "01 Mar" straight to the details, so the year of the date is not
    // part of it.
    QVERIFY2(lines.contains(QStringLiteral("01 Mar ") + details + QStringLiteral(" 250 Rs 250")),
             qPrintable(lines.join(u'\n')));
    const QString text = PdfTools::pageText(out->path, 1, true).simplified();
    // Figures and words after the name and the note, which an override leaking out of either would
    // turn around.
    for (const QString &piece : {QStringLiteral("Net Balance Rs 250"), QStringLiteral("(will give) on 20 Mar 24"),
                                 QStringLiteral("Grand Total Rs 250 Rs 0 Rs 250")})
        QVERIFY2(text.contains(piece), qPrintable(piece + u'\n' + text));
    // The stored name still has its marks: they are dealt with in printing, not removed from the
    // data. If no row is found, value(0) gives an empty map and the comparison fails.
    QCOMPARE(SqlExec::maps(QStringLiteral("SELECT name FROM Clients WHERE id = ?"), {party})
                 .value(0).value(QStringLiteral("name")).toString(),
             name);
    QCOMPARE(SqlExec::maps(QStringLiteral("SELECT notes FROM Transactions WHERE customer_id = ?"), {party})
                 .value(0).value(QStringLiteral("notes")).toString(),
             notes);
}

// Defines main() for this test program; the moc output follows because the class is declared in
// this source file.
QTEST_MAIN(tst_PartyStatement)
#include "tst_partystatement.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <pdftools.h>

#include <customerhome.h>
#include <homeclassservice.h>
#include <partylistpane.h>
#include <pdf.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <kitappbar.h>
#include <pdfpreviewpane.h>
#include <QPdfDocument>
#include <QPdfView>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlhelper.h>
#include <layoutdirections.h>
#include <testenv.h>
#include <testrows.h>

#include <s.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QToolButton>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Checks the printed party list from both ends: the static functions that lay out and write it,
// and the PDF pane that follows a HomeClassService. Most tests store parties, let the service load
// and filter them, call generateExampleDocument() to open the pane, and read the text back out of
// the written file. The pane must have its service before it has a path. A fixed clock, business
// and currency prefix, set anew by init(), make the printed texts predictable.
const QString kCreated = QStringLiteral("2024-01-01 09:00:00");
// The long-list and button tests save pictures here, and only if the folder exists; without it
// they skip that step and still check the rest.
const QString kShots = QStringLiteral("/work/briefs/shots/i15/statements");

// A stored party with its entries' sums, its address text and collection date.
struct Party
{
    QString name;
    // 0 is counted under the customer choice and 1 under the supplier choice.
    qint64 type;
    double gave;
    double got;
    // The address text goes into the column named status. It may be JSON with the address parts.
    QString status;
    QString paydate;
};

Party party(const QString &name, qint64 type, double gave, double got,
            const QString &status = {}, const QString &paydate = {})
{
    return {name, type, gave, got, status, paydate};
}

// Makes a list row without a database. The balance carries the printed figure, while "1" in amount
// or subamount only marks the side: 75 fills amount, -12.5 fills subamount, and 0 leaves both
// empty.
CommonModel shownParty(const QString &name, double balance)
{
    CommonModel row;
    row.name = name;
    row.phone = QStringLiteral("92-3001234567");
    row.balance = balance;
    if (balance > 0)
        row.amount = QStringLiteral("1");
    else if (balance < 0)
        row.subamount = QStringLiteral("1");
    return row;
}

} // namespace

class tst_PartiesPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void openingBounds_data();
    void openingBounds();
    void documentInOrder();
    void totalsAreThoseOfThePrintedRows_data();
    void totalsAreThoseOfThePrintedRows();
    void cells();
    void setText_data();
    void setText();
    void rightToLeft_data();
    void rightToLeft();
    void generatedOnlyWhenInputsChange();
    void pathKeptInThePane();
    void longListPagesAndUrduRender();
    void fromThePartyListButton_data();
    void fromThePartyListButton();

private:
    void addParties(const QList<Party> &parties);
    // Reads the file again on each call, so it follows the pane when that has written a new
    // document.
    QString pdfText(const PDF &pane) const { return PdfTools::text(pane.path()); }

    TestEnv m_env;
    QString m_business;
    RecordingPresenter m_presenter;
};

void tst_PartiesPdf::initTestCase()
{
    S::load(QStringLiteral("en"));
    // Points the standard locations to test folders, so the written PDFs don't land among the
    // user's documents.
    QStandardPaths::setTestModeEnabled(true);
    UiBridge::setPresenter(&m_presenter);
}

void tst_PartiesPdf::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    // The documents go into this folder, which may not exist yet in a renewed environment.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    Session::reset();
    Session::currencyPrefix = QStringLiteral("Rs ");
    // 16:07 on 5 March 2024, which the document prints as "04:07 PM | 05 Mar 24".
    AppClock::fixed = [] { return QDateTime(QDate(2024, 3, 5), QTime(16, 7)); };
    AppSharedPref::saveInfo(QStringLiteral("username"), QStringLiteral("Shop"));
    // Saved with the country code. The printed header is expected to show it as 03001112223, with
    // 0 in place of 92.
    AppSharedPref::saveInfo(QStringLiteral("phone"), QStringLiteral("923001112223"));
    m_business = QString::number(SQLHelper::insertBusiness(1, QStringLiteral("Shop"), QString(),
                                                           QStringLiteral("biz"), kCreated,
                                                           QStringLiteral("Pakistan Rupee-₨"),
                                                           QStringLiteral("biz")));
    Session::businessId = m_business;
    // The presenter lives as long as the test object, and openingBounds() compares its whole
    // message list, so messages of earlier rows have to go.
    m_presenter.messages.clear();
}

// Clock and presenter are global hooks, so they are taken out before the test object goes away.
void tst_PartiesPdf::cleanupTestCase()
{
    AppClock::fixed = nullptr;
    UiBridge::setPresenter(nullptr);
    SQLHelper::closeForTesting();
}

// Each party gets a single entry that holds both sums, so its balance is gave minus got: 20 and 20
// make a settled party that still has an entry.
void tst_PartiesPdf::addParties(const QList<Party> &parties)
{
    // Static, so the keys p1, p2 and so on don't repeat when a test calls this again or a new row
    // starts.
    static int counter = 0;
    for (const Party &p : parties) {
        const QString offline = QStringLiteral("p%1").arg(++counter);
        // The new row id links the entry below to its party, so the party has to be inserted
        // first.
        const qint64 id = TestRows::insert(
            QStringLiteral("Clients"),
            {{QStringLiteral("business_id"), m_business}, {QStringLiteral("type"), p.type},
             {QStringLiteral("name"), p.name}, {QStringLiteral("phone"), QStringLiteral("92-3001234567")},
             {QStringLiteral("status"), p.status}, {QStringLiteral("paydate"), p.paydate},
             {QStringLiteral("fb_id"), QStringLiteral("biz/Clients/") + offline},
             {QStringLiteral("offlineId"), offline}, {QStringLiteral("updated_at"), kCreated}});
        TestRows::insert(QStringLiteral("Transactions"),
                         {{QStringLiteral("customer_id"), id},
                          {QStringLiteral("amount"), QString::number(p.gave)},
                          {QStringLiteral("subamount"), QString::number(p.got)},
                          {QStringLiteral("date"), kCreated},
                          {QStringLiteral("updated_at"), kCreated},
                          {QStringLiteral("fb_id"), QStringLiteral("biz/Clients/") + offline
                                                        + QStringLiteral("/Transactions/t")},
                          {QStringLiteral("offlineId"), QStringLiteral("t") + offline}});
    }
}

// Covers both ends of the range: 0 is refused for want of data, 999 is the largest list that
// opens, and 1000 is already too many.
void tst_PartiesPdf::openingBounds_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty list") << 0 << false << "No Data Found";
    QTest::newRow("999 parties") << 999 << true << "";
    QTest::newRow("1000 parties") << 1000 << false << "Limit: Max 1000 entries";
}

void tst_PartiesPdf::openingBounds()
{
    QFETCH(int, shown);
    QFETCH(bool, opens);
    QFETCH(QString, message);

    HomeClassService service;
    // Both panes are open beforehand, so the test sees that opening the preview closes them and
    // that a refusal leaves them alone.
    service.flags.entryDetailsVisible = service.flags.entryFormVisible = true;
    // Fills the shown list directly, which reaches 999 and 1000 rows without storing that many
    // parties.
    for (int i = 0; i < shown; ++i)
        service.partyList.shownParties.append(shownParty(QStringLiteral("Party %1").arg(i), 10));
    service.generateExampleDocument();
    QCOMPARE(service.flags.partiesPdfVisible, opens);
    QCOMPARE(service.flags.entryDetailsVisible, !opens);
    QCOMPARE(service.flags.entryFormVisible, !opens);
    // The whole message list is compared: one message on a refusal, none when the preview opens.
    QCOMPARE(m_presenter.messages, message.isEmpty() ? QStringList() : QStringList{message});
}

void tst_PartiesPdf::documentInOrder()
{
    // Asad leaves 1,500 to get and Bilal 350.5 to give, a net of 1,149.5. Chand's 20 and 20 cancel
    // out, so he adds to the count but to neither sum.
    addParties({party(QStringLiteral("Asad"), 0, 1500, 0, QString(), QStringLiteral("2024-03-05")),
                party(QStringLiteral("Bilal"), 1, 0, 350.5, QString(), QString()),
                party(QStringLiteral("Chand"), 0, 20, 20, QString(), QStringLiteral("null"))});
    HomeClassService service;
    service.loadAllData(nullptr);
    // Sorting a to z fixes the order in which the three names must appear in the text.
    service.filterData(QStringLiteral("all"), QStringLiteral("a-z"));
    service.generateExampleDocument();
    PDF pane;
    // Taking the service is what makes the pane write its document, since
    // generateExampleDocument() has already opened it.
    pane.setService(&service);
    QVERIFY(!pane.path().isEmpty());

    const QString text = pdfText(pane);
    // An empty answer means that the texts were found in this order. Sums listed twice have to be
    // printed twice, first in the summary box and again in the Grand Total.
    QCOMPARE(PdfTools::firstOutOfOrder(
                 text, {QStringLiteral("Shop"), QStringLiteral("03001112223"),
                        QStringLiteral("All Parties List"), QStringLiteral("(As of Today - 05 Mar 24)"),
                        QStringLiteral("You'll Get"), QStringLiteral("You'll Give"),
                        QStringLiteral("Net Balance"), QStringLiteral("Rs 1,500"),
                        QStringLiteral("Rs 350.5"), QStringLiteral("Rs 1,149.5"),
                        QStringLiteral("No. of Parties: 3 (All)"), QStringLiteral("Parties"),
                        QStringLiteral("Details"), QStringLiteral("You'll Get"),
                        QStringLiteral("You'll Give"), QStringLiteral("Collection"),
                        QStringLiteral("Asad"), QStringLiteral("1,500"), QStringLiteral("05 Mar 24"),
                        QStringLiteral("Bilal"), QStringLiteral("350.5"), QStringLiteral("Chand"),
                        QStringLiteral("Grand Total"), QStringLiteral("Rs 1,500"),
                        QStringLiteral("Rs 350.5"),
                        QStringLiteral("Report Generated : 04:07 PM | 05 Mar 24"),
                        QStringLiteral("Start Using Tolvarane"), QStringLiteral("Install")}),
             QString());
    // A "null" collection date and a settled party print no cell.
    QVERIFY(!text.contains(QStringLiteral("null")));
    QCOMPARE(PdfTools::info(pane.path(), QStringLiteral("Title")), QStringLiteral("Customer PDF"));
    QCOMPARE(PdfTools::info(pane.path(), QStringLiteral("Pages")), QStringLiteral("1"));
}

void tst_PartiesPdf::totalsAreThoseOfThePrintedRows_data()
{
    QTest::addColumn<QString>("type");   // the party-type choice
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected"); // count line, then the grand total

    // Three of the four stored parties are customers: Kamran with 300 to get, Nadia with 40 to
    // give, and the settled Zero.
    QTest::newRow("customers only")
        << "customer" << "" << "all"
        << QStringList{"No. of Parties: 3 (All)", "Grand Total", "Rs 300", "Rs 40"};
    QTest::newRow("suppliers only")
        << "supplier" << "" << "all"
        << QStringList{"No. of Parties: 1 (All)", "Grand Total", "Rs 0", "Rs 1,000"};
    // "ka" finds Kamran and Kashif Traders, a customer and a supplier, so the sums are 300 and
    // 1,000. The word in brackets follows the filter, so it stays "All" under a search or a party
    // type.
    QTest::newRow("a search")
        << "allClients" << "ka" << "all"
        << QStringList{"No. of Parties: 2 (All)", "Grand Total", "Rs 300", "Rs 1,000"};
    QTest::newRow("settled")
        << "allClients" << "" << "zero"
        << QStringList{"No. of Parties: 1 (Settled)", "Grand Total", "Rs 0", "Rs 0"};
    QTest::newRow("receivable")
        << "allClients" << "" << "red"
        << QStringList{"No. of Parties: 1 (Receivable)", "Grand Total", "Rs 300", "Rs 0"};
}

void tst_PartiesPdf::totalsAreThoseOfThePrintedRows()
{
    QFETCH(QString, type);
    QFETCH(QString, search);
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);

    addParties({party(QStringLiteral("Kamran"), 0, 300, 0),
                party(QStringLiteral("Nadia"), 0, 0, 40),
                party(QStringLiteral("Zero"), 0, 5, 5),
                party(QStringLiteral("Kashif Traders"), 1, 0, 1000)});
    HomeClassService service;
    service.loadAllData(nullptr);
    // The type, filter and search are applied one after the other before the preview opens, so the
    // document gets the list that all three leave.
    service.selectSortType(type);
    service.filterData(filter, QStringLiteral("a-z"));
    if (!search.isEmpty())
        service.Search(search);
    service.generateExampleDocument();
    PDF pane;
    pane.setService(&service);

    const QString text = pdfText(pane);
    QCOMPARE(PdfTools::firstOutOfOrder(text, expected), QString());
    // The summary box shows the same sums as the Grand Total.
    const QString summary = text.left(text.indexOf(QStringLiteral("No. of Parties")));
    QCOMPARE(PdfTools::firstOutOfOrder(summary, {expected.at(2), expected.at(3)}), QString());
}

// Calls writeDocument() with rows made by hand, so no service or pane takes part. The rows print
// in the order they are put into the list.
void tst_PartiesPdf::cells()
{
    // One row per case the cells decide: a blank name, address shapes, dates.
    PDF::Inputs in;
    CommonModel blank = shownParty(QStringLiteral("   "), 0);
    CommonModel cityOnly = shownParty(QStringLiteral("City Only"), 75);
    cityOnly.address = QStringLiteral(R"({"flat":"","landmark":"","pincode":"","city":"Lahore","state":""})");
    cityOnly.paydate = QStringLiteral("2024-03-05");
    CommonModel noPhone = shownParty(QStringLiteral("No Phone"), -12.5);
    // The text "null" counts as no phone, and nothing may be printed for it.
    noPhone.phone = QStringLiteral("null");
    noPhone.address = QStringLiteral(R"({"flat":"Shop 4","landmark":"","pincode":"54000","city":"Lahore","state":"Punjab"})");
    // A date that can't be read as one is printed as it stands.
    noPhone.paydate = QStringLiteral("5 March");
    in.parties = {blank, cityOnly, noPhone};
    in.filterKey = QStringLiteral("all");
    const auto out = PDF::writeDocument(in, PdfFrame::readInputs(m_business));
    QVERIFY(out);
    const QString text = PdfTools::text(out->path);
    // The texts stand in the order the extraction gives them. The second line of a details cell
    // comes after the amount and the date, so City Only's phone follows "05 Mar 24" and "Lahore
    // Punjab" follows "5 March". The -12.5 prints without its sign, as its column already tells
    // the side.
    QCOMPARE(PdfTools::firstOutOfOrder(
                 text, {QStringLiteral("??"), QStringLiteral("92-3001234567"),
                        QStringLiteral("City Only"), QStringLiteral("Lahore"), QStringLiteral("75"),
                        QStringLiteral("05 Mar 24"), QStringLiteral("92-3001234567"),
                        QStringLiteral("No Phone"), QStringLiteral("Shop 4"), QStringLiteral("54000"),
                        QStringLiteral("12.5"), QStringLiteral("5 March"),
                        QStringLiteral("Lahore Punjab"), QStringLiteral("Grand Total"),
                        QStringLiteral("Rs 75"), QStringLiteral("Rs 12.5")}),
             QString());
    QVERIFY(!text.contains(QStringLiteral("null")));
    // The net of 62.5 in red; a positive balance is no "You'll Give" amount.
    QVERIFY(text.contains(QStringLiteral("Rs 62.5")));
}

void tst_PartiesPdf::setText_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("details");

    const QString phone = QStringLiteral("92-3001234567");
    QTest::newRow("no address") << "" << phone << phone;
    QTest::newRow("neither") << "" << "" << "";
    // The empty parts before the city leave no blanks in front of it, and the phone goes on a line
    // of its own.
    QTest::newRow("city only")
        << R"({"flat":"","landmark":"","pincode":"","city":"Lahore","state":""})" << phone
        << "Lahore\n" + phone;
    // The parts are joined with one blank each, so the empty landmark leaves two blanks between
    // "House 1" and "54000".
    QTest::newRow("an empty middle part keeps two blanks")
        << R"({"flat":"House 1","landmark":"","pincode":"54000"})" << phone
        << "House 1  54000\n" + phone;
    // With nothing left of the address there is no line break either, so the phone stands alone.
    QTest::newRow("five empty parts") << R"({"flat":"","landmark":"","pincode":"","city":"","state":""})"
                                      << phone << phone;
    QTest::newRow("null address") << "null" << phone << phone;
    // Without a phone the address ends with no line break after it.
    QTest::newRow("null phone") << R"({"city":"Multan"})" << "null" << "Multan";
    // Text that isn't a JSON object is taken whole as the address.
    QTest::newRow("no object") << "Near the mosque" << phone << "Near the mosque\n" + phone;
}

void tst_PartiesPdf::setText()
{
    QFETCH(QString, address);
    QFETCH(QString, phone);
    QFETCH(QString, details);
    QCOMPARE(PDF::setText(address, phone), details);
}

// Two rules with different thresholds: two Urdu letters leave a name left to right and three turn
// it, while the details turn at a single letter outside plain Latin. Digits, blanks and line
// breaks don't count, so "12 عل" still has two letters. The é of "José" is enough to turn the
// details but not the name.
void tst_PartiesPdf::rightToLeft_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("nameRtl");
    QTest::addColumn<bool>("detailsRtl");

    QTest::newRow("latin") << "Ali Raza" << false << false;
    QTest::newRow("two urdu letters") << "عل" << false << true;
    QTest::newRow("three urdu letters") << "علی" << true << true;
    QTest::newRow("urdu with digits") << "12 عل" << false << true;
    QTest::newRow("blanks around two letters") << "  عل  " << false << true;
    QTest::newRow("a phone under an address") << "Lahore\n92-3001234567" << false << false;
    QTest::newRow("one accented letter") << "José" << false << true;
}

void tst_PartiesPdf::rightToLeft()
{
    QFETCH(QString, text);
    QFETCH(bool, nameRtl);
    QFETCH(bool, detailsRtl);
    QCOMPARE(PDF::nameRtl(text), nameRtl);
    QCOMPARE(PDF::detailsRtl(text), detailsRtl);
}

// Counts the documents the pane has made, as writing one for each notification would be wasteful.
// The count must rise only when the printed list changes or the pane opens again.
void tst_PartiesPdf::generatedOnlyWhenInputsChange()
{
    addParties({party(QStringLiteral("Kamran"), 0, 300, 0), party(QStringLiteral("Nadia"), 0, 0, 40)});
    HomeClassService service;
    service.loadAllData(nullptr);
    service.generateExampleDocument();
    PDF pane;
    pane.setService(&service);
    QCOMPARE(pane.preview()->generations(), 1);

    // Repaints, hovers and a filter run giving the same list make no new document.
    service.notifyListeners();
    // The hovered row is display state and isn't printed, so the notification after it must not
    // cause a new document.
    service.partyList.hoveredEntryId = QStringLiteral("7");
    service.notifyListeners();
    // The filter runs again and sets the list anew, but with the same content, so it is the
    // content that must be compared.
    service.filterData(QStringLiteral("all"), QStringLiteral("recent"));
    QCOMPARE(pane.preview()->generations(), 1);

    // The shown list changes: one new document.
    service.Search(QStringLiteral("kam"));
    QCOMPARE(pane.preview()->generations(), 2);
    QVERIFY(!pdfText(pane).contains(QStringLiteral("Nadia")));

    // A list past the limit is not printed: the pane keeps its document.
    const QList<CommonModel> searched = service.partyList.shownParties;
    // Set directly, past the limit check in generateExampleDocument(), so the pane has to keep the
    // limit itself.
    service.partyList.shownParties = QList<CommonModel>(1000, searched.constFirst());
    service.notifyListeners();
    QCOMPARE(pane.preview()->generations(), 2);
    // Puts back the list the current document was made from, before the pane is closed.
    service.partyList.shownParties = searched;

    // Closed, the pane follows nothing; opened again, it makes its document.
    QTest::mouseClick(pane.preview()->titleBar()->closeButton(), Qt::LeftButton);
    QVERIFY(!service.flags.partiesPdfVisible);
    // Brings Nadia back while the pane is closed. The count stays at 2 here, and the third
    // document, made on reopening, has to contain her.
    service.clearSearch();
    QCOMPARE(pane.preview()->generations(), 2);
    service.generateExampleDocument();
    QCOMPARE(pane.preview()->generations(), 3);
    QVERIFY(pdfText(pane).contains(QStringLiteral("Nadia")));
}

void tst_PartiesPdf::pathKeptInThePane()
{
    // A path saved beforehand shows whether the pane overwrites the setting.
    AppSharedPref::saveInfo(QStringLiteral("pdfPath"), QStringLiteral("/tmp/other.pdf"));
    addParties({party(QStringLiteral("Kamran"), 0, 300, 0)});
    HomeClassService service;
    service.loadAllData(nullptr);
    service.generateExampleDocument();
    PDF pane;
    QStringList opened;
    // Records the opened files instead of starting a viewer. It holds a reference to the local
    // list, so it has to be taken out before the test returns.
    PdfPreviewPane::opener = [&opened](const QUrl &url) {
        opened << url.toLocalFile();
        return true;
    };
    // Before a file is written, Download opens nothing.
    pane.preview()->download();
    QVERIFY(opened.isEmpty());

    pane.setService(&service);
    const QFileInfo file(pane.path());
    QVERIFY(file.exists());
    QCOMPARE(file.absolutePath(), QFileInfo(PdfFrame::documentsFolder()).absoluteFilePath());
    // A fixed name followed by exactly 13 digits.
    QVERIFY(QRegularExpression(QStringLiteral("^PartyReport\\d{13}\\.pdf$")).match(file.fileName()).hasMatch());
    // The pane keeps its path; the statements' preference is left alone.
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), QStringLiteral("/tmp/other.pdf"));
    pane.preview()->download();
    // The list holds one path, so the download before the file existed added nothing and this one
    // opened the file once.
    QCOMPARE(opened, QStringList{file.absoluteFilePath()});
    PdfPreviewPane::opener = nullptr;
}

// Prints the longest list that is allowed, with Urdu names at its start, and checks page breaks,
// the parts repeated on each page, and the sums.
void tst_PartiesPdf::longListPagesAndUrduRender()
{
    const QStringList urdu = {QStringLiteral("محمد علی"), QStringLiteral("فاطمہ بی بی"),
                              QStringLiteral("عبداللہ خان")};
    PDF::Inputs in;
    for (int i = 0; i < 999; ++i) {
        // The balances repeat as 10, -5 and 0. Of 999 rows each gets 333, which makes 333 x 10 =
        // 3,330 to get and 333 x 5 = 1,665 to give.
        CommonModel row = shownParty(i < 3 ? urdu.at(i) : QStringLiteral("Party %1").arg(i),
                                     i % 3 == 0 ? 10 : (i % 3 == 1 ? -5 : 0));
        if (i == 1)
            row.address = QStringLiteral(R"({"flat":"گلی نمبر 4","city":"لاہور"})");
        in.parties.append(row);
    }
    const auto out = PDF::writeDocument(in, PdfFrame::readInputs(m_business));
    QVERIFY(out);
    const int pages = PdfTools::info(out->path, QStringLiteral("Pages")).toInt();
    QVERIFY2(pages > 20, qPrintable(QString::number(pages)));
    // The page count the writer reports must agree with the one read from the file.
    QCOMPARE(out->pages, pages);
    const QStringList texts = PdfTools::pages(out->path);
    QCOMPARE(texts.size(), pages);
    // The business name and the closing line have to be on every page, so a break that drops the
    // header or footer is reported with its page number.
    for (int page = 1; page <= pages; ++page) {
        const QString &text = texts.at(page - 1);
        QVERIFY2(text.contains(QStringLiteral("Shop")) && text.contains(QStringLiteral("Start Using Tolvarane")),
                 qPrintable(QStringLiteral("page %1").arg(page)));
    }
    const QString all = PdfTools::text(out->path);
    for (const QString &name : urdu) {
        // Checked word by word, so the result doesn't depend on the order in which the extraction
        // gives the words of a right-to-left line.
        for (const QString &word : name.split(u' '))
            QVERIFY2(all.contains(word), qPrintable(word));
    }
    QCOMPARE(PdfTools::firstOutOfOrder(all, {QStringLiteral("No. of Parties: 999 (All)"),
                                             QStringLiteral("Party 998"), QStringLiteral("Grand Total"),
                                             QStringLiteral("Rs 3,330"), QStringLiteral("Rs 1,665"),
                                             QStringLiteral("Report Generated")}),
             QString());
    if (QFileInfo(kShots).isDir()) {
        QVERIFY(PdfTools::render(out->path, 1, kShots + QStringLiteral("/parties-urdu-p1")));
        QVERIFY(PdfTools::render(out->path, pages, kShots + QStringLiteral("/parties-last-page")));
    }
}

void tst_PartiesPdf::fromThePartyListButton_data()
{
    // This shared helper supplies the rows, including the "direction" column fetched below.
    addLayoutDirections();
}

// Goes the user's way, from the button in the party list to the pane in the home window, once per
// layout direction.
void tst_PartiesPdf::fromThePartyListButton()
{
    QFETCH(Qt::LayoutDirection, direction);
    // Set before the window is built, so its widgets start out in this direction.
    QGuiApplication::setLayoutDirection(direction);
    addParties({party(QStringLiteral("Kamran"), 0, 300, 0),
                party(QStringLiteral("نادیہ بیگم"), 0, 0, 40,
                      QStringLiteral(R"({"flat":"گلی 4","city":"لاہور"})"))});
    CustomerHome home;
    home.resize(1400, 800);
    HomeClassService *service = home.service();
    service->loadAllData(nullptr);
    // Found by its object name. Renaming the button gives a null pointer, which the next check
    // catches.
    auto *button = home.partyListPane()->findChild<QPushButton *>(QStringLiteral("partiesPdf"));
    QVERIFY(button);
    button->click();
    QVERIFY(home.isSlotShown(CustomerHome::Slot::PartiesPdf));
    auto *pane = qobject_cast<PDF *>(home.slotPane(CustomerHome::Slot::PartiesPdf));
    QVERIFY(pane);
    // Opening the pane by the button makes one document, not one for each notification on the way.
    QCOMPARE(pane->preview()->generations(), 1);
    QVERIFY(QFileInfo::exists(pane->path()));
    QVERIFY(PdfTools::text(pane->path()).contains(QStringLiteral("No. of Parties: 2 (All)")));

    // Typing into the list's search prints what the list shows, once per change.
    service->Search(QStringLiteral("kam"));
    // The search and its clearing each change the shown list once, so each adds one document,
    // giving 2 and then 3.
    QCOMPARE(pane->preview()->generations(), 2);
    QVERIFY(PdfTools::text(pane->path()).contains(QStringLiteral("No. of Parties: 1 (All)")));
    service->clearSearch();
    QCOMPARE(pane->preview()->generations(), 3);

    // The window is shown only for the picture; the checks above work without it.
    if (QFileInfo(kShots).isDir()) {
        home.show();
        QVERIFY(QTest::qWaitForWindowExposed(&home));
        QTRY_VERIFY(pane->preview()->document()->pageCount() > 0);
        // A loaded document isn't painted yet. Waiting until the view shows a page, for up to ten
        // seconds, keeps an empty pane out of the picture.
        QTRY_VERIFY_WITH_TIMEOUT(PdfTools::showsAPage(pane->preview()->view()->viewport()), 10000);
        const QString name = direction == Qt::RightToLeft ? QStringLiteral("/parties-pane-rtl.png")
                                                          : QStringLiteral("/parties-pane-ltr.png");
        QVERIFY(home.grab().save(kShots + name));
    }
    // The direction belongs to the whole application, so it is set back for whatever runs next.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// Panes and the home window are widgets, so this test needs the full application object.
QTEST_MAIN(tst_PartiesPdf)
#include "tst_partiespdf.moc"

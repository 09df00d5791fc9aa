// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <pdftools.h>
#include <recordingpresenter.h>
#include <testenv.h>

#include "stockreportfixture.h"

#include <allstockservice.h>
#include <businessitemsreportactivity.h>
#include <itemledgerreportactivity.h>
#include <itemreportledgerservice.h>
#include <itemreportservice.h>
#include <itemspdf.h>
#include <stockhome.h>
#include <stockledgerreeport.h>
#include <stockpdftable.h>
#include <stockreportpdf.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <eventbus.h>
#include <kitappbar.h>
#include <navigator.h>
#include <parentclass.h>
#include <pdfpreviewpane.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <transactionguard.h>
#include <helperfunctions.h>
#include <uibridge.h>

#include <s.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPdfView>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Tests three kinds of stock PDF: the items list, the stock report and the one-item statement.
// Early tests write documents from rows built here and read them back through PdfTools as text,
// pages, fonts and pixels; later ones drive the panes, screens and buttons that make them. The
// items list and the report go to the documents folder and leave their path under "pdfPath", while
// the statement yields bytes and leaves both alone. init() puts database, folder, session and
// stored values back to a known start. The clock reads s_now, which tests move forward before a
// document that needs a name of its own.
const QString kShots = QStringLiteral("/work/briefs/shots/i21/pdf");
const QString kCreated = QStringLiteral("2024-01-01 09:00:00");
// File names hold this time in milliseconds, so adding one millisecond is enough for a new name.
// The tests add so few that the time stays within 15:41 and "03:41 PM | 20 Mar 24" holds through
// the run.
QDateTime s_now(QDate(2024, 3, 20), QTime(15, 41));

ItemModel item(const QString &name, double qty, const QString &unit = QStringLiteral("pcs"))
{
    // The counter lives as long as the program, so no two items made by this helper share an id,
    // even across tests.
    static int next = 0;
    ItemModel it;
    it.id = QString::number(++next);
    it.name = name;
    it.unit = unit;
    it.qty = qty;
    // The text carries the size only: a quantity of -3 gives "3", and the sign is left in qty.
    it.qtyText = QString::number(std::abs(qty));
    return it;
}

// A report row as the stock reports' reader fills it.
CommonModel move(const QString &name, const QString &date, double in, double out, double value,
                 double rate, const QString &details = {}, const QString &bill = {})
{
    CommonModel row;
    row.name = name;
    row.date = date;
    row.details = details;
    row.bill = bill;
    // In this row subamountValue holds the quantity in and amountValue the quantity out. Despite
    // their names, neither is a sum of money.
    row.subamountValue = in;
    row.amountValue = out;
    // The value goes to the side whose quantity is above zero. With 0 in and 0 out both sides stay
    // 0 and only unitPrice is left, as in the blank-named row of shopMoves().
    row.runningGot = in > 0 ? value : 0;
    row.runningGave = out > 0 ? value : 0;
    row.unitPrice = rate;
    return row;
}

// Newest first, as the reports hand them over.
QList<CommonModel> shopMoves()
{
    // The amounts in are 1000 + 2000.5 = 3000.5, the amount out is 300 and the net is 2700.5.
    // Tests expect these sums, so a changed row means changed expectations in several places.
    return {move(QStringLiteral("Rice"), QStringLiteral("2024-03-09 10:00:00"), 0, 2, 300, 150,
                 QString(), QStringLiteral("12")),
            move(QStringLiteral("Tea"), QStringLiteral("2024-03-05 11:30:00"), 10, 0, 1000, 100,
                 QStringLiteral("Hot"), QStringLiteral("7")),
            move(QStringLiteral("   "), QStringLiteral("2024-03-04 09:00:00"), 0, 0, 0, 55.5,
                 QStringLiteral("Odd")),
            move(QStringLiteral("Sugar"), QStringLiteral("2024-03-03 08:00:00"), 1.257, 0, 2000.5,
                 1594.02, QStringLiteral("Bag"))};
}

QList<CommonModel> manyMoves(int count)
{
    QList<CommonModel> rows;
    // Counts down, so the first row carries the highest number. Odd numbers are moves in and even
    // ones moves out; 999 rows make 500 in and 499 out, a net quantity of 1.
    for (int i = count; i >= 1; --i) {
        rows << move(QStringLiteral("Item"), QStringLiteral("2024-03-05 10:00:00"), i % 2 ? 1 : 0,
                     i % 2 ? 0 : 1, 10, 10,
                     QStringLiteral("Start%1 with a longer note that wraps over lines End%1").arg(i));
    }
    return rows;
}

// Gives the first line that holds the word, or a null string when there is none. A word that also
// stands in a heading or a total therefore finds that earlier line.
QString lineOf(const QString &text, const QString &word)
{
    for (const QString &line : text.split(u'\n'))
        if (line.contains(word))
            return line;
    return QString();
}

// The strongest ink inside the first box pdftotext gives for `word` on page
// 1, or white when the word is drawn in white (or not at all).
QColor inkOf(const QString &path, const QString &word)
{
    // With -bbox, pdftotext lists each word with its box in points, measured from the top left of
    // the page. The last "-" sends the list to standard output.
    const QString html = PdfTools::run(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                        QStringLiteral("1"), QStringLiteral("-l"),
                                        QStringLiteral("1"), path, QStringLiteral("-")});
    // The pattern takes in the tags, so only a whole word fits: "0" does not match inside "150".
    // The word is escaped twice, first as it would stand in HTML, then for the regular expression.
    const QRegularExpression box(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">%1</word>)re")
                                     .arg(QRegularExpression::escape(word.toHtmlEscaped())));
    const QRegularExpressionMatch m = box.match(html);
    if (!m.hasMatch())
        return QColor();
    // The folder lasts until the program ends and each call uses the same base name, so a render
    // replaces the one before. The image is loaded at once and not kept as a path.
    static QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("ink"));
    constexpr int kDpi = 216; // three pixels a point
    if (!PdfTools::render(path, 1, base, kDpi))
        return QColor();
    const QImage image(base + QStringLiteral(".png"));
    // 216 / 72 = 3 pixels a point, so a word from x 100 to 120 covers the pixels 300 to 359.
    const qreal scale = kDpi / 72.0;
    // White is the starting value, so a word drawn in white on white comes back as white, while a
    // word that is not on the page gives an invalid colour instead.
    QColor strongest = Qt::white;
    int best = 0;
    for (int y = int(m.captured(2).toDouble() * scale); y < int(m.captured(4).toDouble() * scale); ++y) {
        for (int x = int(m.captured(1).toDouble() * scale); x < int(m.captured(3).toDouble() * scale); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Runs from 0 for white to 765 for black. The smoothed edges of a letter are paler
            // than its strokes, so the pixel furthest from white shows the colour the text was
            // drawn in.
            const int distance = (255 - c.red()) + (255 - c.green()) + (255 - c.blue());
            if (distance > best) {
                best = distance;
                strongest = c;
            }
        }
    }
    return strongest;
}

// Allows a summed difference of less than 40 over the three channels, enough for small changes in
// rendering. Green 4CAF50 and amber FFC107 are 179 + 18 + 73 = 270 apart, so the colours tested
// here cannot be taken for each other. An invalid colour counts as black, which is far from all of
// them.
bool near(const QColor &a, QRgb b)
{
    const QColor c = QColor::fromRgb(b);
    return std::abs(a.red() - c.red()) + std::abs(a.green() - c.green())
               + std::abs(a.blue() - c.blue())
           < 40;
}

QString describe(const QColor &c)
{
    // A missing word gets a text of its own, so it cannot pass for "#ffffff" where a test expects
    // white.
    return c.isValid() ? c.name() : QStringLiteral("<no word>");
}

// The documents folder's files.
QStringList written()
{
    return QDir(PdfFrame::documentsFolder()).entryList(QDir::Files, QDir::Name);
}

} // namespace

// The members live for the whole run, so whatever a test leaves in them is there for the next one
// unless init() clears it. QtTest calls init() and cleanup() round every data row, not just once
// for each test function.
class tst_StockPdfs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void itemsDocument();
    void itemsQuantityColours_data();
    void itemsQuantityColours();
    void stockReportDocument_data();
    void stockReportDocument();
    void stockReportColours();
    void statementDocument();
    void statementTotals_data();
    void statementTotals();
    void longDocumentsKeepRowsWhole_data();
    void longDocumentsKeepRowsWhole();
    void urduNameShapedAndEmbedded();
    void itemsPaneFollowsTheList();
    void stockReportPaneCloses();
    void statementScreen();
    void itemsOpener_data();
    void itemsOpener();
    void statementOpener_data();
    void statementOpener();
    void stockReportOpener();
    void renders();

private:
    // PdfTools reads files, so the statement's bytes go through here first. The target is the
    // temporary folder, not the documents folder, which keeps written() empty where a test expects
    // that.
    QString save(const QByteArray &bytes, const QString &name);

    TestEnv m_env;
    RecordingPresenter m_presenter;
    QTemporaryDir m_tmp;
    QList<QUrl> m_opened;
};

void tst_StockPdfs::initTestCase()
{
    S::load(QStringLiteral("en"));
    // init() deletes the documents folder with everything in it. Test mode has to be on before
    // that, so that locations taken from QStandardPaths are the test ones and not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    UiBridge::setPresenter(&m_presenter);
    // The function reads s_now at each call, so a test moves the clock by changing s_now and need
    // not set the hook again.
    AppClock::fixed = [] { return s_now; };
    // Takes the place of opening the file: the address is only recorded, and true reports success
    // to the pane.
    PdfPreviewPane::opener = [this](const QUrl &url) {
        m_opened << url;
        return true;
    };
}

void tst_StockPdfs::init()
{
    // The database is closed before the environment is renewed, so the next access opens the new
    // one instead of going on with the old connection.
    SQLHelper::closeForTesting();
    m_env.renew();
    // Tests compare the whole content of this folder through written(), so it is removed with its
    // files and made again empty.
    QDir(PdfFrame::documentsFolder()).removeRecursively();
    QDir().mkpath(PdfFrame::documentsFolder());
    Session::reset();
    Session::currencyPrefix = QStringLiteral("Rs ");
    // The new row's id becomes the business of the session. itemsOpener() adds its items under
    // that id, and the stock home then has to show them.
    Session::businessId = QString::number(SQLHelper::insertBusiness(
        1, QStringLiteral("Shop"), QString(), QStringLiteral("biz"), kCreated,
        QStringLiteral("Pakistan Rupee-₨"), QStringLiteral("biz")));
    AppSharedPref::saveInfo(QStringLiteral("username"), QStringLiteral("Zod Traders"));
    // The documents are expected to print this number in its local form, 03001234567.
    AppSharedPref::saveInfo(QStringLiteral("phone"), QStringLiteral("+92 300 1234567"));
    // Without a WHERE clause this marks every business, so it has to follow insertBusiness(), or
    // the new row would not be there to mark.
    SqlExec::change(QStringLiteral("UPDATE Business SET itemDone = 1"), {});
    HelperFunctions::setConnectivityOverride(false);
    m_presenter.messages.clear();
    m_opened.clear();
    ParentClass::pdfList.clear();
}

void tst_StockPdfs::cleanup()
{
    ParentClass::pdfList.clear();
    // An empty optional takes the override away, where init() had fixed the answer to false.
    HelperFunctions::setConnectivityOverride(std::nullopt);
    // Topics are shared by the whole process. A subscription left behind by one test's panes would
    // otherwise react to the events of the next.
    for (const char *topic : {"closePDF", "stockReport", "showReport", "newEntry", "cancelStockInout",
                              "showEditInOut", "inventoryEvent", "stockEvent"})
        EventBus::removeAll(topic);
}

void tst_StockPdfs::cleanupTestCase()
{
    // The presenter and the opener lead back to this object, so the global hooks are emptied
    // before it is destroyed.
    UiBridge::setPresenter(nullptr);
    AppClock::fixed = nullptr;
    PdfPreviewPane::opener = nullptr;
    SQLHelper::closeForTesting();
}

QString tst_StockPdfs::save(const QByteArray &bytes, const QString &name)
{
    const QString path = m_tmp.filePath(name);
    QFile file(path);
    // A file that cannot be opened and one written only in part both give an empty path. On
    // success the QFile closes as the function returns, so the caller finds the complete file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void tst_StockPdfs::itemsDocument()
{
    // An older path is stored first, so the check further down shows that the new document
    // replaces it.
    AppSharedPref::saveInfo(QStringLiteral("pdfPath"), QStringLiteral("/old.pdf"));
    const QList<ItemModel> items = {item(QStringLiteral("Rice"), 6), item(QStringLiteral("Tea"), 5, QStringLiteral("kg")),
                                    item(QStringLiteral("  "), 0, QStringLiteral("box")),
                                    item(QStringLiteral("Salt"), -3, QStringLiteral("Sack big"))};
    const auto out = ItemsPDF::writeDocument(items, PdfFrame::readInputs());
    QVERIFY(out);
    const QString path = out->path;
    QCOMPARE(QFileInfo(path).fileName(),
             QStringLiteral("item_list_report_%1.pdf").arg(s_now.toMSecsSinceEpoch()));
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(PdfFrame::documentsFolder()).absoluteFilePath());
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), path);
    QCOMPARE(PdfTools::info(path, QStringLiteral("Title")), QStringLiteral("Customer PDF"));
    // 595.28 x 841.89 points is A4.
    QVERIFY(PdfTools::info(path, QStringLiteral("Page size")).startsWith(QStringLiteral("595.28 x 841.89")));
    QCOMPARE(PdfTools::pageCount(path), 1);

    const QString text = PdfTools::text(path);
    // The words have to appear in this order, so the list checks the layout from top to bottom as
    // well as the content. An empty result means that all of them were found; otherwise it names
    // the word that failed.
    const QString missing = PdfTools::firstOutOfOrder(
        text, {QStringLiteral("Zod Traders"), QStringLiteral("03001234567"),
               QStringLiteral("Items List Report"), QStringLiteral("(As of Today - 20 Mar 24)"),
               QStringLiteral("No. of Items: (4)"), QStringLiteral("Items"), QStringLiteral("Unit"),
               QStringLiteral("Stock In Hand"), QStringLiteral("Rice"), QStringLiteral("pcs"),
               QStringLiteral("6"), QStringLiteral("Tea"), QStringLiteral("kg"), QStringLiteral("5"),
               QStringLiteral("??"), QStringLiteral("box"), QStringLiteral("0"),
               QStringLiteral("Salt"), QStringLiteral("Sack big"), QStringLiteral("3"),
               QStringLiteral("Report Generated : 03:41 PM | 20 Mar 24"),
               QStringLiteral("Start Using Tolvarane"), QStringLiteral("Install")});
    QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral("\n") + text));
    // A negative stock prints its size only.
    QVERIFY2(!lineOf(text, QStringLiteral("Salt")).contains(u'-'), qPrintable(lineOf(text, QStringLiteral("Salt"))));
    // The name and the unit share a line with the quantity.
    QVERIFY(lineOf(text, QStringLiteral("Tea")).contains(QRegularExpression(QStringLiteral("Tea\\s+kg\\s+5\\s*$"))));
}

void tst_StockPdfs::itemsQuantityColours_data()
{
    QTest::addColumn<double>("qty");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<uint>("colour");
    // The step from amber to green lies above 5: 6 is green, 5 and 0.5 are amber, and 0 and
    // everything tested below it is red.
    QTest::newRow("6 green") << 6.0 << QStringLiteral("6") << uint(0xFF4CAF50);
    QTest::newRow("5 amber") << 5.0 << QStringLiteral("5") << uint(0xFFFFC107);
    QTest::newRow("0.5 amber") << 0.5 << QStringLiteral("0.5") << uint(0xFFFFC107);
    QTest::newRow("0 red") << 0.0 << QStringLiteral("0") << uint(0xFFF44336);
    QTest::newRow("-3 red, no sign") << -3.0 << QStringLiteral("3") << uint(0xFFF44336);
}

void tst_StockPdfs::itemsQuantityColours()
{
    QFETCH(double, qty);
    QFETCH(QString, shown);
    QFETCH(uint, colour);
    // A single item keeps the page simple: the first whole word equal to the expected figure is
    // then its quantity, since the count in the heading stands in brackets as "(1)".
    const auto out = ItemsPDF::writeDocument({item(QStringLiteral("Rice"), qty)}, PdfFrame::readInputs());
    QVERIFY(out);
    const QColor ink = inkOf(out->path, shown);
    QVERIFY2(near(ink, colour), qPrintable(describe(ink)));
}

void tst_StockPdfs::stockReportDocument_data()
{
    QTest::addColumn<QString>("startDate");
    QTest::addColumn<QString>("endDate");
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QString>("period");

    // Without dates the period runs from the oldest row, Sugar on 3 March, to the day of s_now, 20
    // March.
    QTest::newRow("no period: oldest row to today")
        << QString() << QString() << QStringLiteral("ALL") << QStringLiteral("(03 Mar 24 - 20 Mar 24)");
    // The end bound carries a time, of which nothing is printed: only the day, 31 Mar 24, reaches
    // the heading.
    QTest::newRow("period, the end with a time")
        << QStringLiteral("2024-03-01") << QStringLiteral("2024-03-31 00:00:00.000")
        << QStringLiteral("THIS MONTH") << QStringLiteral("(01 Mar 24 - 31 Mar 24)");
    // Both bounds are needed for a period. With the start alone the heading falls back to the
    // oldest row and today, as if no date had been given.
    QTest::newRow("start only: no period")
        << QStringLiteral("2024-03-01") << QString() << QStringLiteral("ALL")
        << QStringLiteral("(03 Mar 24 - 20 Mar 24)");
    // Each bound is formatted on its own: "soon" cannot be read as a date and is printed
    // unchanged, while the other end still becomes 31 Mar 24.
    QTest::newRow("unreadable bound as it is")
        << QStringLiteral("soon") << QStringLiteral("2024-03-31") << QStringLiteral("DATE RANGE")
        << QStringLiteral("(soon - 31 Mar 24)");
}

void tst_StockPdfs::stockReportDocument()
{
    QFETCH(QString, startDate);
    QFETCH(QString, endDate);
    QFETCH(QString, fill);
    QFETCH(QString, period);
    // The map has the same keys as the "stockReport" message that stockReportPaneCloses()
    // publishes. tvGot and tvGave are finished texts that the document prints as given.
    const StockReportPDF::Inputs in = StockReportPDF::inputsOf(
        shopMoves(), {{QStringLiteral("title"), QStringLiteral("allReport")},
                      {QStringLiteral("tvGot"), QStringLiteral("12")},
                      {QStringLiteral("tvGave"), QStringLiteral("Rs 2,700.5")},
                      {QStringLiteral("fill"), fill},
                      {QStringLiteral("startDate"), startDate},
                      {QStringLiteral("endDate"), endDate}});
    const auto out = StockReportPDF::writeDocument(in, PdfFrame::readInputs());
    QVERIFY(out);
    const QString path = out->path;
    QCOMPARE(QFileInfo(path).fileName(),
             QStringLiteral("stock_list_report_%1.pdf").arg(s_now.toMSecsSinceEpoch()));
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), path);
    QCOMPARE(PdfTools::info(path, QStringLiteral("Title")), QStringLiteral("Customer PDF"));
    QVERIFY(PdfTools::info(path, QStringLiteral("Page size")).startsWith(QStringLiteral("595.28 x 841.89")));

    const QString text = PdfTools::text(path);
    // The quantities of the rows net to 10 + 1.257 - 2 = 9.257, so the "Rs 12" of the grand total
    // shows that tvGot is printed as handed over. The IN and OUT amounts, by contrast, are summed
    // from the rows.
    const QString missing = PdfTools::firstOutOfOrder(
        text, {QStringLiteral("Zod Traders"), QStringLiteral("Stock Report"), period,
               QStringLiteral("Total Amount IN"), QStringLiteral("Total Amount OUT"),
               QStringLiteral("Net Balance"), QStringLiteral("Rs 3,000.5"), QStringLiteral("Rs 300"),
               QStringLiteral("Rs 2,700.5"),
               QStringLiteral("No. of Entries: (4 ") + fill + u')', QStringLiteral("Date"),
               QStringLiteral("Item"), QStringLiteral("Details"), QStringLiteral("Qty"),
               QStringLiteral("Rate"), QStringLiteral("Amount"), QStringLiteral("Rice"),
               QStringLiteral("Bill No.12"), QStringLiteral("Tea"), QStringLiteral("Hot Bill No.7"),
               QStringLiteral("??"), QStringLiteral("Odd"), QStringLiteral("Sugar"),
               QStringLiteral("Bag"), QStringLiteral("Grand Total"), QStringLiteral("Rs 12"),
               QStringLiteral("Rs 2,700.5"), QStringLiteral("Report Generated : 03:41 PM | 20 Mar 24"),
               QStringLiteral("Start Using Tolvarane")});
    QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral("\n") + text));
    // The figures of the rows: "###.##", no grouping.
    QVERIFY2(lineOf(text, QStringLiteral("Rice")).contains(QRegularExpression(QStringLiteral("\\b2\\s+150\\s+300\\s*$"))),
             qPrintable(lineOf(text, QStringLiteral("Rice"))));
    // The quantity 1.257 is rounded to 1.26. The amount stays 2000.5 without a comma, although the
    // boxes at the top group their thousands.
    QVERIFY2(lineOf(text, QStringLiteral("Sugar")).contains(QRegularExpression(QStringLiteral("\\b1\\.26\\s+1594\\.02\\s+2000\\.5\\s*$"))),
             qPrintable(lineOf(text, QStringLiteral("Sugar"))));
    // A move with neither quantity: only its rate, and that in white.
    QVERIFY2(lineOf(text, QStringLiteral("Odd")).contains(QRegularExpression(QStringLiteral("Odd\\s+55\\.5\\s*$"))),
             qPrintable(lineOf(text, QStringLiteral("Odd"))));
}

void tst_StockPdfs::stockReportColours()
{
    // Nothing came in: the IN total reads 0 in red; the net is negative.
    const StockReportPDF::Inputs in{StockPdfTable::movesOf(QList<CommonModel>{move(QStringLiteral("Rice"),
                                                            QStringLiteral("2024-03-09 10:00:00"),
                                                            0, 2, 300, 150),
                                                       move(QStringLiteral("Tea"),
                                                            QStringLiteral("2024-03-08 10:00:00"),
                                                            0, 0, 0, 77)}),
                                    QStringLiteral("2"), QStringLiteral("ALL"), QString(), QString(),
                                    QStringLiteral("Rs 300")};
    const auto out = StockReportPDF::writeDocument(in, PdfFrame::readInputs());
    QVERIFY(out);
    const QString text = PdfTools::text(out->path);
    QVERIFY2(PdfTools::firstOutOfOrder(text, {QStringLiteral("Rs 0"), QStringLiteral("Rs 300"),
                                              QStringLiteral("Rs 300")})
                 .isEmpty(),
             qPrintable(text));
    // pdftotext splits "Rs 0" at the blank, so "0" is a word of its own. The first one on the page
    // belongs to the IN total.
    QColor ink = inkOf(out->path, QStringLiteral("0"));
    QVERIFY2(near(ink, 0xFFF44336), qPrintable(describe(ink)));
    // The OUT move's figures in red, the move without quantity's rate in white.
    ink = inkOf(out->path, QStringLiteral("150"));
    QVERIFY2(near(ink, 0xFFF44336), qPrintable(describe(ink)));
    ink = inkOf(out->path, QStringLiteral("77"));
    // Compared exactly and not through near(): any ink at all would replace the white that inkOf()
    // starts from.
    QCOMPARE(describe(ink), QStringLiteral("#ffffff"));

    // A zero net is the prefix and 0 in grey-blue.
    const StockReportPDF::Inputs even{StockPdfTable::movesOf(QList<CommonModel>{move(QStringLiteral("Rice"),
                                                              QStringLiteral("2024-03-09 10:00:00"),
                                                              0, 2, 300, 150),
                                                         move(QStringLiteral("Rice"),
                                                              QStringLiteral("2024-03-01 10:00:00"),
                                                              2, 0, 300, 150)}),
                                      QStringLiteral("0"), QStringLiteral("ALL"), QString(), QString(),
                                      QStringLiteral("Rs 0")};
    // The file name comes from the clock, so without this step the second report would take the
    // name of the first.
    s_now = s_now.addMSecs(1);
    const auto evenOut = StockReportPDF::writeDocument(even, PdfFrame::readInputs());
    QVERIFY(evenOut);
    const QString evenText = PdfTools::text(evenOut->path);
    QVERIFY2(lineOf(evenText, QStringLiteral("Rs 300")).contains(QRegularExpression(QStringLiteral("Rs 300\\s+Rs 300\\s+Rs 0"))),
             qPrintable(evenText));
    // The first lone "0" is the net's.
    ink = inkOf(evenOut->path, QStringLiteral("0"));
    QVERIFY2(near(ink, 0xFF9494B8), qPrintable(describe(ink)));
}

void tst_StockPdfs::statementDocument()
{
    // The statement must leave this value alone, unlike the items list and the stock report, which
    // put their own path here.
    AppSharedPref::saveInfo(QStringLiteral("pdfPath"), QStringLiteral("/kept.pdf"));
    // The quantities are 2 in and 3 out, so the closing stock is 1 short and printed as "1"
    // without a sign. The amounts are 1000 in and 2500 out, and there the sign stays: "Rs -1,500".
    const QList<CommonModel> rows = {
        move(QStringLiteral("Rice"), QStringLiteral("2024-03-09 10:00:00"), 0, 3, 2500, 833.33,
             QStringLiteral("null"), QStringLiteral("12")),
        move(QStringLiteral("Rice"), QStringLiteral("2024-03-05 11:30:00"), 1, 0, 1000, 1000,
             QStringLiteral("Hot"), QStringLiteral("7")),
        move(QStringLiteral("Rice"), QStringLiteral("2024-03-03 08:00:00"), 1, 0, 0, 0)};
    StockLedgerReeport screen(rows, 0, QStringLiteral("Title"), QStringLiteral("1"),
                              QStringLiteral("THIS MONTH"), QStringLiteral("Rs 1,500"),
                              QString(), QString());
    const auto out = screen._generatePdf();
    QVERIFY(out);
    // The document exists only as bytes. An empty path, an empty folder and the old pdfPath
    // together show that no file was written on the way.
    QVERIFY(out->path.isEmpty());
    QCOMPARE(written(), QStringList());
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), QStringLiteral("/kept.pdf"));
    const QString path = save(out->bytes, QStringLiteral("statement.pdf"));
    QCOMPARE(PdfTools::info(path, QStringLiteral("Title")), QStringLiteral("Customer PDF"));
    QVERIFY(PdfTools::info(path, QStringLiteral("Page size")).startsWith(QStringLiteral("595.28 x 841.89")));

    const QString text = PdfTools::text(path);
    const QString missing = PdfTools::firstOutOfOrder(
        text, {QStringLiteral("Zod Traders"), QStringLiteral("03001234567"),
               QStringLiteral("Rice Report"), QStringLiteral("(03 Mar 24 - 20 Mar 24)"),
               QStringLiteral("Total Quantity IN"), QStringLiteral("Total Quantity OUT"),
               QStringLiteral("Closing Stock"), QStringLiteral("2"), QStringLiteral("3"),
               QStringLiteral("1"), QStringLiteral("Total Amount IN"),
               QStringLiteral("Total Amount OUT"), QStringLiteral("Net Balance"),
               QStringLiteral("Rs 1,000"), QStringLiteral("Rs 2,500"), QStringLiteral("Rs -1,500"),
               QStringLiteral("No. of Entries: (3 THIS MONTH)"), QStringLiteral("Date"),
               QStringLiteral("Item"), QStringLiteral("Details"), QStringLiteral("Qty"),
               QStringLiteral("Rate"), QStringLiteral("Amount"), QStringLiteral("Bill No.12"),
               QStringLiteral("Hot Bill No.7"), QStringLiteral("Grand Total"),
               QStringLiteral("Rs 1"), QStringLiteral("Rs 1,500"),
               QStringLiteral("Report Generated : 03:41 PM | 20 Mar 24"),
               QStringLiteral("Start Using Tolvarane"), QStringLiteral("Install")});
    QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral("\n") + text));
    // The minus makes the word unique: the grand total also holds 1,500, but without a sign, and
    // inkOf() compares whole words.
    const QColor net = inkOf(path, QStringLiteral("-1,500"));
    QVERIFY2(near(net, 0xFFF44336), qPrintable(describe(net)));
}

void tst_StockPdfs::statementTotals_data()
{
    QTest::addColumn<QList<CommonModel>>("rows");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("probe"); // the first word of its kind on the page
    QTest::addColumn<uint>("colour");

    const QString day = QStringLiteral("2024-03-09 10:00:00");
    // Nothing in and 4 out: the closing stock reads "4" with no sign, but the net amount is "Rs
    // -400". The first lone "0" on the page is the quantity IN, whose colour is probed.
    QTest::newRow("only out: IN and closing red")
        << QList<CommonModel>{move(QStringLiteral("Oil"), day, 0, 4, 400, 100)}
        << QStringList{QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("4"),
                       QStringLiteral("Rs 0"), QStringLiteral("Rs 400"), QStringLiteral("Rs -400")}
        << QStringLiteral("0") << uint(0xFFF44336); // Total Quantity IN
    // 2.5 in and 2.5 out leave 0. Both quantity totals read "2.5", so the first lone "0" is the
    // closing stock.
    QTest::newRow("even: grey-blue zero")
        << QList<CommonModel>{move(QStringLiteral("Oil"), day, 0, 2.5, 250, 100),
                              move(QStringLiteral("Oil"), day, 2.5, 0, 250, 100)}
        << QStringList{QStringLiteral("2.5"), QStringLiteral("2.5"), QStringLiteral("0"),
                       QStringLiteral("Rs 250"), QStringLiteral("Rs 250"), QStringLiteral("Rs 0")}
        << QStringLiteral("0") << uint(0xFF9494B8); // Closing Stock
    // Thousands are grouped and the decimals kept, three of them in 1,234,567.125. In these boxes
    // nothing is rounded to two places, as the row figures of the stock report are.
    QTest::newRow("thousands grouped, green closing")
        << QList<CommonModel>{move(QStringLiteral("Oil"), day, 12345.5, 0, 1234567.125, 100)}
        << QStringList{QStringLiteral("12,345.5"), QStringLiteral("0"), QStringLiteral("12,345.5"),
                       QStringLiteral("Rs 1,234,567.125"), QStringLiteral("Rs 0"),
                       QStringLiteral("Rs 1,234,567.125")}
        << QStringLiteral("12,345.5") << uint(0xFF4CAF50); // Total Quantity IN
}

void tst_StockPdfs::statementTotals()
{
    QFETCH(QList<CommonModel>, rows);
    QFETCH(QStringList, boxes);
    QFETCH(QString, probe);
    QFETCH(uint, colour);
    // "x" and "y" stand where the finished totals go. The boxes must still show the right figures,
    // which proves that they are worked out from the rows.
    const StockLedgerReeport::Inputs in{StockPdfTable::movesOf(rows), QStringLiteral("x"),
                                        QStringLiteral("ALL"), QStringLiteral("y"), QString(),
                                        QString()};
    const auto out = StockLedgerReeport::renderDocument(in, PdfFrame::readInputs());
    QVERIFY(out);
    const QString path = save(out->bytes, QStringLiteral("totals.pdf"));
    const QString text = PdfTools::text(path);
    // Each box's three figures on the line under its labels.
    const QString quantities = text.section(QStringLiteral("Closing Stock"), 1).section(u'\n', 1, 1);
    const QString amounts = text.section(QStringLiteral("Net Balance"), 1).section(u'\n', 1, 1);
    const QRegularExpression three(QStringLiteral("^\\s*(\\S+)\\s+(\\S+)\\s+(\\S+)\\s*$"));
    const QStringList shown = {three.match(quantities).captured(1), three.match(quantities).captured(2),
                               three.match(quantities).captured(3)};
    QCOMPARE(shown, boxes.mid(0, 3));
    // Here the figures contain a blank after the prefix, so the pattern for plain quantities would
    // split them wrongly. If a line does not fit, the captures are empty and the comparison fails.
    const QRegularExpression prefixed(QStringLiteral("^\\s*(Rs \\S+)\\s+(Rs \\S+)\\s+(Rs \\S+)\\s*$"));
    const QRegularExpressionMatch m = prefixed.match(amounts);
    QCOMPARE((QStringList{m.captured(1), m.captured(2), m.captured(3)}), boxes.mid(3));
    const QColor ink = inkOf(path, probe);
    QVERIFY2(near(ink, colour), qPrintable(describe(ink)));
}

void tst_StockPdfs::longDocumentsKeepRowsWhole_data()
{
    QTest::addColumn<QString>("document");
    QTest::newRow("stock report") << QStringLiteral("report");
    QTest::newRow("statement") << QStringLiteral("statement");
    QTest::newRow("items list") << QStringLiteral("items");
}

void tst_StockPdfs::longDocumentsKeepRowsWhole()
{
    QFETCH(QString, document);
    // 999 is also the highest count the PDF buttons accept, as itemsOpener_data() shows, so the
    // test covers the longest document a user can ask for.
    constexpr int kRows = 999;
    QString path;
    if (document == QLatin1String("items")) {
        QList<ItemModel> items;
        // i % 9 gives quantities from 0 to 8, so the pages mix red, amber and green figures.
        for (int i = 1; i <= kRows; ++i)
            items << item(QStringLiteral("Start%1 a long item name End%1").arg(i), i % 9);
        const auto out = ItemsPDF::writeDocument(items, PdfFrame::readInputs());
        QVERIFY(out);
        path = out->path;
    } else if (document == QLatin1String("report")) {
        const auto out = StockReportPDF::writeDocument(
            {StockPdfTable::movesOf(manyMoves(kRows)), QStringLiteral("1"), QStringLiteral("ALL"), {}, {},
             QStringLiteral("Rs 0")},
            PdfFrame::readInputs());
        QVERIFY(out);
        path = out->path;
    } else {
        // The fields of this Inputs stand in another order than those of the stock report: the
        // amount text comes fourth, before the two dates, where the report has it last. Several
        // are plain strings, so swapping them would still compile.
        const auto out = StockLedgerReeport::renderDocument(
            {StockPdfTable::movesOf(manyMoves(kRows)), QStringLiteral("1"), QStringLiteral("ALL"),
             QStringLiteral("Rs 0"), {}, {}},
            PdfFrame::readInputs());
        QVERIFY(out);
        path = save(out->bytes, QStringLiteral("long.pdf"));
    }
    const QStringList pages = PdfTools::pages(path);
    QCOMPARE(pages.size(), PdfTools::pageCount(path));
    // Many page breaks are needed for the test to mean anything, since a row can only be split at
    // a break.
    QVERIFY2(pages.size() > 20, qPrintable(QString::number(pages.size())));
    for (int p = 0; p < pages.size(); ++p) {
        QVERIFY2(pages.at(p).contains(QStringLiteral("Zod Traders"))
                     && pages.at(p).contains(QStringLiteral("03001234567"))
                     && pages.at(p).contains(QStringLiteral("Start Using Tolvarane"))
                     && pages.at(p).contains(QStringLiteral("Install")),
                 qPrintable(QStringLiteral("page %1 lacks its bars").arg(p + 1)));
    }
    // Each row's first and last words lie on one page, every row once.
    int p = 0;
    // p only moves forward, so the pages are gone through once. A row that comes too early or is
    // missing sends p past the last page, and the check after the loop reports it.
    for (int i = 1; i <= kRows; ++i) {
        // manyMoves() counts down, so in the report and the statement the first row to look for is
        // 999. The items were added counting up and start at 1.
        const int row = document == QLatin1String("items") ? i : kRows + 1 - i;
        // The word boundaries keep "Start1" from matching "Start10" or "Start100".
        const QRegularExpression start(QStringLiteral("\\bStart%1\\b").arg(row));
        const QRegularExpression end(QStringLiteral("\\bEnd%1\\b").arg(row));
        while (p < pages.size() && !start.match(pages.at(p)).hasMatch())
            ++p;
        QVERIFY2(p < pages.size(), qPrintable(QStringLiteral("row %1 missing or out of order").arg(row)));
        QVERIFY2(end.match(pages.at(p)).hasMatch(), qPrintable(QStringLiteral("row %1 split").arg(row)));
    }
    // The heading with the count belongs to the first page, the line with the time of the report
    // to the last.
    const QString count = document == QLatin1String("items") ? QStringLiteral("No. of Items: (999)")
                                                              : QStringLiteral("No. of Entries: (999 ALL)");
    QVERIFY(pages.constFirst().contains(count));
    QVERIFY(pages.constLast().contains(QStringLiteral("Report Generated : ")));
}

void tst_StockPdfs::urduNameShapedAndEmbedded()
{
    // A name in Arabic script beside a Latin one: each of the three documents has to print both,
    // whatever the direction of the row.
    const QString urdu = QStringLiteral("چینی");
    const QString latin = QStringLiteral("Rice-2");
    const auto items = ItemsPDF::writeDocument({item(urdu, 4), item(latin, 2)}, PdfFrame::readInputs());
    s_now = s_now.addMSecs(1);
    const auto report = StockReportPDF::writeDocument(
        {StockPdfTable::movesOf(QList<CommonModel>{move(urdu, QStringLiteral("2024-03-09 10:00:00"), 1, 0, 5, 5),
                            move(latin, QStringLiteral("2024-03-08 10:00:00"), 1, 0, 5, 5)}),
         QStringLiteral("2"), QStringLiteral("ALL"), {}, {}, QStringLiteral("Rs 10")},
        PdfFrame::readInputs());
    const auto statement = StockLedgerReeport::renderDocument(
        {StockPdfTable::movesOf(QList<CommonModel>{move(urdu, QStringLiteral("2024-03-09 10:00:00"), 1, 0, 5, 5),
                                                   move(latin, QStringLiteral("2024-03-08 10:00:00"), 1, 0, 5, 5)}),
         QStringLiteral("2"), QStringLiteral("ALL"), QStringLiteral("Rs 10"), {}, {}},
        PdfFrame::readInputs());
    QVERIFY(items && report && statement);
    const QStringList paths = {items->path, report->path, save(statement->bytes, QStringLiteral("urdu.pdf"))};
    for (const QString &path : paths) {
        // In reading order the name comes back whole, its letters joined.
        const QString page = PdfTools::pageText(path, 1);
        QVERIFY2(page.contains(urdu) && page.contains(latin), qPrintable(page));
        const QString fonts = PdfTools::run(QStringLiteral("pdffonts"), {path});
        bool arabic = false;
        // pdffonts starts with two lines of headings, which are dropped. What is left is one line
        // for each font.
        const QStringList lines = fonts.split(u'\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!lines.isEmpty());
        for (const QString &line : lines) {
            // name type encoding emb sub uni object ID
            QVERIFY2(line.contains(QRegularExpression(QStringLiteral("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"))),
                     qPrintable(fonts));
            // One font with "Arabic" in its name is enough for the document; the Latin text may
            // use others. The check before it asks of each font that it is embedded, so the file
            // reads the same on a machine without these fonts.
            arabic = arabic || line.contains(QStringLiteral("Arabic"), Qt::CaseInsensitive);
        }
        QVERIFY2(arabic, qPrintable(fonts));
    }
    // Three letters outside the Latin class turn a name right to left; two do not.
    QVERIFY(StockPdfTable::nameRtl(urdu));
    QVERIFY(StockPdfTable::nameRtl(QStringLiteral("Rice چین")));
    QVERIFY(!StockPdfTable::nameRtl(QStringLiteral("Rice چی")));
    // The hyphen and the figure of "Rice-2" must not count as letters of another script.
    QVERIFY(!StockPdfTable::nameRtl(latin));
}

void tst_StockPdfs::itemsPaneFollowsTheList()
{
    QList<ItemModel> items = {item(QStringLiteral("Rice"), 6), item(QStringLiteral("Tea"), 2)};
    auto pane = std::make_unique<ItemsPDF>(items, 0, QStringLiteral("Title"));
    PdfPreviewPane *preview = pane->preview();
    QCOMPARE(preview->titleBar()->title(), QStringLiteral("Item List Report"));
    // The pane is not on the screen yet, so isVisible() would be false in any case. isVisibleTo()
    // tells whether the bar would show once the pane does.
    QVERIFY(preview->downloadBar()->isVisibleTo(pane.get()));
    // Nothing is made or opened before the pane shows.
    QCOMPARE(preview->generations(), 0);
    // There is no file to open before the first showing, so download() has to refuse and not make
    // one.
    QVERIFY(!preview->download());
    QCOMPARE(written(), QStringList());

    pane->resize(500, 700);
    pane->show();
    // Read straight after show(), with no waiting: the first document is made while the pane is
    // being shown.
    QCOMPARE(preview->generations(), 1);
    const QString first = preview->writtenPath();
    QVERIFY(QFileInfo(first).fileName().startsWith(QStringLiteral("item_list_report_")));
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), first);

    // A repaint and the same list make nothing new; a shorter list does.
    pane->update();
    QCoreApplication::processEvents();
    pane->setItems(items);
    QCOMPARE(preview->generations(), 1);
    // An empty list does not replace the document: the pane keeps the one it has.
    pane->setItems({});
    QCOMPARE(preview->generations(), 1);
    // Moved on before setItems(), because the document is made inside that call and takes its name
    // from the clock.
    s_now = s_now.addMSecs(5);
    items.removeLast();
    pane->setItems(items);
    QCOMPARE(preview->generations(), 2);
    const QString second = preview->writtenPath();
    QVERIFY(second != first);
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), second);
    QVERIFY(PdfTools::text(second).contains(QStringLiteral("No. of Items: (1)")));

    // Download opens this pane's newest file, even when pdfPath names another.
    AppSharedPref::saveInfo(QStringLiteral("pdfPath"), first);
    QVERIFY(preview->download());
    // The opener recorded one address, that of the second file, although pdfPath was set back to
    // the first. The path is made canonical so that links in the folder's path do not upset the
    // comparison.
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(second).canonicalFilePath())});

    // The cross and the title both close the pane through "closePDF" "home".
    QStringList heard;
    // The subscription is tied to this object. The handler writes to the local list heard, so it
    // is removed at the end of the test.
    QObject owner;
    EventBus::subscribe(QStringLiteral("closePDF"), &owner, [&heard](const QString &m) { heard << m; });
    QTest::mouseClick(preview->titleBar()->closeButton(), Qt::LeftButton);
    auto *caption = preview->titleBar()->findChild<QLabel *>(QStringLiteral("kitAppBarTitle"));
    QVERIFY(caption);
    QTest::mouseClick(caption, Qt::LeftButton);
    QTRY_COMPARE(heard, (QStringList{QStringLiteral("home"), QStringLiteral("home")}));
    EventBus::removeAll(QStringLiteral("closePDF"));
}

void tst_StockPdfs::stockReportPaneCloses()
{
    // The stock home builds the pane from the report's rows and message.
    StockHome home;
    home.resize(1400, 800);
    home.show();
    AllStockService *s = home.service();
    // The request travels in two parts: the rows wait in ParentClass::pdfList while the message
    // carries the texts. The rows have to be in place before the message is published.
    ParentClass::pdfList = shopMoves();
    EventBus::publish(QStringLiteral("stockReport"),
                      QStringLiteral(R"({"title":"allReport","tvGot":"12","tvGave":"Rs 2,700.5","fill":"ALL","startDate":"","endDate":""})"));
    QTRY_VERIFY(home.stockPdfPane());
    auto *pane = qobject_cast<StockReportPDF *>(home.stockPdfPane());
    QVERIFY(pane);
    PdfPreviewPane *preview = pane->preview();
    QCOMPARE(preview->titleBar()->title(), QStringLiteral("Stock Report"));
    QCOMPARE(preview->generations(), 1);
    const QString path = preview->writtenPath();
    QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("stock_list_report_")));
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), path);
    QVERIFY(PdfTools::text(path).contains(QStringLiteral("No. of Entries: (4 ALL)")));

    // Other panes changing make no new document.
    s->notifyListeners();
    QCOMPARE(preview->generations(), 1);
    // A new request with other rows does.
    ParentClass::pdfList = shopMoves().mid(0, 2);
    // The two rows left and the new texts call for a second document, which gets a file name of
    // its own through the later time.
    s_now = s_now.addMSecs(3);
    EventBus::publish(QStringLiteral("stockReport"),
                      QStringLiteral(R"({"title":"allReport","tvGot":"8","tvGave":"Rs 700","fill":"LAST WEEK","startDate":"2024-03-04","endDate":"2024-03-10"})"));
    QTRY_COMPARE(preview->generations(), 2);
    // The pane that is already open takes the new rows and texts; it is not closed and built
    // again.
    QCOMPARE(home.stockPdfPane(), pane);
    const QString text = PdfTools::text(preview->writtenPath());
    QVERIFY2(text.contains(QStringLiteral("No. of Entries: (2 LAST WEEK)"))
                 && text.contains(QStringLiteral("(04 Mar 24 - 10 Mar 24)")),
             qPrintable(text));

    // The title closes the pane through "closePDF" "homeReport", emptying the rows.
    QPointer<QWidget> gone = pane;
    auto *caption = preview->titleBar()->findChild<QLabel *>(QStringLiteral("kitAppBarTitle"));
    QTest::mouseClick(caption, Qt::LeftButton);
    QTRY_VERIFY(!gone);
    // Closing has to undo both halves of the request, the flag that shows the pane and the rows in
    // pdfList, or old rows would be left for a later one.
    QVERIFY(!s->showStockPdf);
    QVERIFY(ParentClass::pdfList.isEmpty());
}

void tst_StockPdfs::statementScreen()
{
    Navigator navigator;
    // The global key points at a local object, so it is set back to null before the test ends.
    GlobalKey::setNavigator(&navigator);
    navigator.resize(900, 800);
    navigator.show();
    // An empty page lies beneath the statement, so that the back arrow has somewhere to return to.
    auto *base = new QWidget;
    navigator.push(base);
    AppSharedPref::saveInfo(QStringLiteral("pdfPath"), QString());
    auto *screen = new StockLedgerReeport(shopMoves(), 0, QStringLiteral("Title"), QStringLiteral("12"),
                                          QStringLiteral("ALL"), QStringLiteral("Rs 2,700.5"), QString(),
                                          QString());
    QPointer<StockLedgerReeport> alive = screen;
    navigator.push(screen);
    QTRY_VERIFY(screen->isVisible());
    PdfPreviewPane *preview = screen->preview();
    QCOMPARE(preview->generations(), 1);
    QVERIFY(!preview->failed());
    // The screen brings its own title, back arrow, print and share, so the title and download bars
    // of the preview stay hidden.
    QVERIFY(!preview->downloadBar()->isVisibleTo(screen));
    QVERIFY(!preview->titleBar()->isVisibleTo(screen));
    QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("stockLedgerReportTitle"))->text(),
             QStringLiteral("Report"));
    QVERIFY(preview->writtenPath().isEmpty());
    QCOMPARE(written(), QStringList());
    QVERIFY(AppSharedPref::getInfo(QStringLiteral("pdfPath")).isEmpty());

    // Print paints the pages on the chosen printer, A4 whatever it was set to.
    const QString printed = m_tmp.filePath(QStringLiteral("printed.pdf"));
    // Stands in for the print dialog and sends the output to a file. It chooses Letter on purpose,
    // which is 612 points wide, so the width of 595 found below shows that print() sets A4 after
    // the dialog.
    StockLedgerReeport::printDialog = [printed](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        return true;
    };
    QVERIFY(screen->print());
    QVERIFY(PdfTools::info(printed, QStringLiteral("Page size")).startsWith(QStringLiteral("595")));
    QVERIFY(PdfTools::text(printed).contains(QStringLiteral("Hot Bill No.7")));
    // A dialog that returns false counts as cancelled, and print() has to report that no printing
    // took place.
    StockLedgerReeport::printDialog = [](QPrinter &, QWidget *) { return false; };
    QVERIFY(!screen->print());
    StockLedgerReeport::printDialog = nullptr;

    // Share offers "Customer_PDF.pdf" and writes the shown document where chosen.
    QString suggested;
    const QString shared = m_tmp.filePath(QStringLiteral("shared.pdf"));
    // Stands in for the file dialog: it notes the name on offer and answers with a path in the
    // temporary folder. The note is taken by reference, so the hook must not outlive this test.
    StockLedgerReeport::saveDialog = [&suggested, shared](QWidget *, const QString &name) {
        suggested = name;
        return shared;
    };
    QVERIFY(screen->share());
    QCOMPARE(QFileInfo(suggested).fileName(), QStringLiteral("Customer_PDF.pdf"));
    QCOMPARE(PdfTools::info(shared, QStringLiteral("Title")), QStringLiteral("Customer PDF"));
    // An empty name means that the user cancelled, and share() must then return false.
    StockLedgerReeport::saveDialog = [](QWidget *, const QString &) { return QString(); };
    QVERIFY(!screen->share());
    StockLedgerReeport::saveDialog = nullptr;
    QVERIFY(AppSharedPref::getInfo(QStringLiteral("pdfPath")).isEmpty());

    // The back arrow returns to the page beneath.
    QTest::mouseClick(screen->findChild<QToolButton *>(QStringLiteral("stockLedgerReportBack")),
                      Qt::LeftButton);
    // Going back deletes the screen, perhaps a little later, so screen must not be used after the
    // click.
    QTRY_VERIFY(!alive);
    QCOMPARE(navigator.top(), base);
    GlobalKey::setNavigator(nullptr);
}

void tst_StockPdfs::itemsOpener_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("toast");
    // The limits from both sides: 0 is refused for want of data, 999 is the last count accepted
    // and 1000 the first that is too many.
    QTest::newRow("0") << 0 << QStringLiteral("No Data Found!");
    QTest::newRow("999") << 999 << QString();
    QTest::newRow("1000") << 1000 << QStringLiteral("Limit: Max 1000 entries");
}

void tst_StockPdfs::itemsOpener()
{
    QFETCH(int, count);
    QFETCH(QString, toast);
    {
        // One transaction round up to 1000 inserts saves a commit for each. It is committed before
        // the stock home is built, since that loads its list from the database.
        TransactionGuard guard;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("Item %1").arg(i);
            QVERIFY(SQLHelper::insertItem(Session::businessId.toLongLong(), name, QStringLiteral("kg"), 1, 2,
                                          QStringLiteral("biz/Inventory/") + name, kCreated,
                                          QStringLiteral("off-") + name)
                    > 0);
        }
        QVERIFY(guard.commit());
    }
    StockHome home;
    home.resize(1400, 800);
    home.show();
    AllStockService *s = home.service();
    QTRY_COMPARE(s->shownCount(), count);
    // With 0 items the count above fits from the start, so the wait for the end of loading is what
    // makes sure that the button works on a finished list.
    QTRY_VERIFY(!s->isLoading);
    // Only messages caused by the click should be left for the comparison below.
    m_presenter.messages.clear();
    auto *button = home.findChild<QToolButton *>(QStringLiteral("itemPdf"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_presenter.messages, toast.isEmpty() ? QStringList() : QStringList{toast});
    auto *pane = qobject_cast<ItemsPDF *>(home.itemsPdfPane());
    QCOMPARE(pane != nullptr, toast.isEmpty());
    // For 0 and 1000 items the toast takes the place of the pane, and no file may have been
    // written.
    if (!pane) {
        QCOMPARE(written(), QStringList());
        return;
    }
    QCOMPARE(pane->items().size(), count);
    QCOMPARE(pane->preview()->generations(), 1);
    const QString path = pane->preview()->writtenPath();
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), path);
    // Only the row with 999 items gets this far, so the count can stand here as a fixed text.
    QVERIFY(PdfTools::pages(path).constFirst().contains(QStringLiteral("No. of Items: (999)")));
    // A search narrows the printed list; the document follows, once.
    s_now = s_now.addMSecs(7);
    auto *search = home.findChild<QLineEdit *>(QStringLiteral("itemSearch"));
    QVERIFY(search);
    QTest::keyClicks(search, QStringLiteral("Item 99"));
    // The names run from "Item 0" to "Item 998". "Item 99" fits itself and the nine from "Item
    // 990" to "Item 998", which makes ten.
    QTRY_COMPARE(pane->items().size(), 10);
    // One document per list the keystrokes left: "Item 9" and "Item 99" print the same ten.
    const int made = pane->preview()->generations();
    // The full list had made one document, so 2 or more shows that the search made another. The
    // upper limit shows that the seven keystrokes did not each make one.
    QVERIFY2(made >= 2 && made <= 4, qPrintable(QString::number(made)));
    QVERIFY(PdfTools::text(pane->preview()->writtenPath()).contains(QStringLiteral("No. of Items: (10)")));
    // A notification without a changed list must not print the same items again.
    s->notifyListeners();
    QCOMPARE(pane->preview()->generations(), made);
}

void tst_StockPdfs::statementOpener_data()
{
    // The same three counts apply, as the limits of the statement's button are those of the items
    // list.
    itemsOpener_data();
}

// The item report page's PDF button: the statement screen over the page,
// with the page's shown rows and texts.
void tst_StockPdfs::statementOpener()
{
    QFETCH(int, count);
    QFETCH(QString, toast);
    if (!toast.isEmpty() && toast.endsWith(u'!'))
        toast.chop(1); // the reports say it without the mark
    const qint64 item = StockReportFixture::addItem(QStringLiteral("Jam"));
    {
        TransactionGuard guard;
        // at % 28 keeps the day between 1 and 28, so every date exists however many moves are
        // added. Many of them share a day.
        for (int at = 0; at < count; ++at)
            StockReportFixture::addMove(item, 1, 0, 2, StockReportFixture::march(1 + at % 28));
        QVERIFY(guard.commit());
    }
    Navigator navigator;
    GlobalKey::setNavigator(&navigator);
    navigator.resize(900, 800);
    navigator.show();
    navigator.push(new QWidget);
    auto *page = new ItemLedgerReportActivity(QString::number(item));
    navigator.push(page);
    QTRY_VERIFY(!page->service()->isLoading);
    QCOMPARE(page->service()->shownCount(), count);
    m_presenter.messages.clear();
    // A marker for the end of the test: whether the click is refused or opens the statement, this
    // path must still be there.
    AppSharedPref::saveInfo(QStringLiteral("pdfPath"), QStringLiteral("/kept.pdf"));
    auto *pdf = page->findChild<QAbstractButton *>(QStringLiteral("itemReportPdf"));
    QVERIFY(pdf);
    QTest::mouseClick(pdf, Qt::LeftButton);
    QCOMPARE(m_presenter.messages, toast.isEmpty() ? QStringList() : QStringList{toast});
    // When the request is refused the report page stays on top, the cast gives null, and the block
    // below is skipped.
    auto *statement = qobject_cast<StockLedgerReeport *>(navigator.top());
    QCOMPARE(statement != nullptr, toast.isEmpty());
    if (statement) {
        // The statement must take over what the page shows, its rows as well as its finished
        // totals, and not read or add them up again in another way.
        QCOMPARE(statement->inputs().rows.size(), count);
        QCOMPARE(statement->inputs().fill, QStringLiteral("ALL"));
        QCOMPARE(statement->inputs().tvGot, page->service()->tvGot);
        QCOMPARE(statement->inputs().tvGave, page->service()->tvGave);
        QTRY_COMPARE(statement->preview()->generations(), 1);
        QVERIFY(!statement->preview()->failed());
        // Back on the page; nothing was written and pdfPath is as it was.
        QTest::keyClick(statement, Qt::Key_Escape);
        QTRY_COMPARE(navigator.top(), page);
    }
    // Checked for all three counts: neither a refusal nor an opened statement may leave a file in
    // the documents folder.
    QCOMPARE(written(), QStringList());
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), QStringLiteral("/kept.pdf"));
    GlobalKey::setNavigator(nullptr);
}

// The all-items report's PDF request reaches the stock home's pane with the
// report's shown rows and texts.
void tst_StockPdfs::stockReportOpener()
{
    const qint64 sugar = StockReportFixture::addItem(QStringLiteral("Sugar"));
    // Ten came in for 100, then two went out for 30 and one for 16. An OUT report should hold the
    // last two only, with 30 + 16 = 46 as its amount.
    StockReportFixture::addMove(sugar, 10, 0, 100, QStringLiteral("2024-03-01 09:00:00"), QStringLiteral("bought"));
    StockReportFixture::addMove(sugar, 0, 2, 30, QStringLiteral("2024-03-05 09:00:00"), QStringLiteral("sold"));
    StockReportFixture::addMove(sugar, 0, 1, 16, QStringLiteral("2024-03-06 09:00:00"), QStringLiteral("spilt"));
    StockHome home;
    home.resize(1400, 800);
    home.show();
    // The item list's OUT report, as its menu opens it once the list is loaded.
    // The section's opening and the tab's own load each open the first item's ledger.
    QTRY_VERIFY(home.service()->ledgerGeneration >= 2);
    home.service()->showReportButton(QStringLiteral("all"), QStringLiteral("out"));
    auto *reportPane = qobject_cast<BusinessItemsReportActivity *>(home.wideSlot());
    QVERIFY(reportPane);
    ItemReportService &report = *reportPane->service();
    QTRY_COMPARE(report.shownCount(), 2);
    // Starts the request as the report's PDF action does. The pane appears through the stock home,
    // not here, so the test waits for it.
    report.generateExampleDocument();
    QTRY_VERIFY(home.stockPdfPane());
    auto *pane = qobject_cast<StockReportPDF *>(home.stockPdfPane());
    QVERIFY(pane);
    QCOMPARE(pane->inputs().rows.size(), 2);
    QCOMPARE(pane->inputs().tvGot, report.tvGot);
    QCOMPARE(pane->inputs().tvGave, report.tvGave);
    const QString text = PdfTools::text(pane->preview()->writtenPath());
    // The period starts on 5 March, the oldest row shown, and not on 1 March, when the sugar came
    // in. "spilt" stands before "sold" because the newest row comes first.
    const QString missing = PdfTools::firstOutOfOrder(
        text, {QStringLiteral("(05 Mar 24 - 20 Mar 24)"), QStringLiteral("Rs 0"), QStringLiteral("Rs 46"),
               QStringLiteral("Rs 46"), QStringLiteral("No. of Entries: (2 ALL)"), QStringLiteral("spilt"),
               QStringLiteral("sold"), QStringLiteral("Grand Total"), QStringLiteral("Rs ") + report.tvGot,
               report.tvGave});
    QVERIFY2(missing.isEmpty(), qPrintable(missing + u'\n' + text));
    // The move in belongs to the same item but not to an OUT report, so its note must not turn up
    // anywhere.
    QVERIFY(!text.contains(QStringLiteral("bought")));
}

void tst_StockPdfs::renders()
{
    // The pictures are for looking at, so the test runs only where the folder already exists and
    // does not create it.
    if (!QFileInfo(kShots).isDir())
        QSKIP("no folder for the renders");
    QList<ItemModel> items = {item(QStringLiteral("Rice"), 16), item(QStringLiteral("چینی"), 3, QStringLiteral("kg")),
                              item(QStringLiteral(" "), 0, QStringLiteral("box")),
                              item(QStringLiteral("Salt"), -3, QStringLiteral("Sack big"))};
    QList<CommonModel> moves = shopMoves();
    // Placed second, between 9 and 5 March, so the rows stay newest first. Its 450 out brings the
    // net down from 2700.5 to 2250.5, the amount passed to the documents below.
    moves.insert(1, move(QStringLiteral("چینی"), QStringLiteral("2024-03-08 12:00:00"), 0, 1.5, 450, 300,
                         QStringLiteral("دکان"), QStringLiteral("44")));
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ur")}) {
        const bool urdu = language == QLatin1String("ur");
        S::load(language);
        QGuiApplication::setLayoutDirection(urdu ? Qt::RightToLeft : Qt::LeftToRight);
        AppSharedPref::saveInfo(QStringLiteral("username"),
                                urdu ? QStringLiteral("نور جنرل سٹور") : QStringLiteral("Zod Traders"));
        // The second language would otherwise write over the files of the first, as both take
        // their names from the clock.
        s_now = s_now.addMSecs(10);
        // The widgets are made anew in each round, after language, direction and shop name are
        // set, so nothing of the previous language is left in them.
        ItemsPDF itemsPane(items);
        StockReportPDF reportPane(moves, 0, QStringLiteral("Title"), QStringLiteral("12"),
                                  QStringLiteral("ALL"), QString(), QString(), QStringLiteral("Rs 2,250.5"));
        StockLedgerReeport statement(moves, 0, QStringLiteral("Title"), QStringLiteral("12"),
                                     QStringLiteral("THIS MONTH"), QStringLiteral("Rs 2,250.5"),
                                     QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
        // Holds plain pointers to the three widgets above, which own themselves on the stack and
        // outlive the list within this round.
        const QList<std::pair<QWidget *, QString>> shots = {
            {&itemsPane, QStringLiteral("items")}, {&reportPane, QStringLiteral("report")},
            {&statement, QStringLiteral("statement")}};
        for (const auto &[widget, name] : shots) {
            // The statement is a whole screen and gets 900 pixels, the other two are side panes of
            // 460.
            widget->resize(name == QLatin1String("statement") ? 900 : 460, 760);
            widget->show();
            PdfPreviewPane *preview = widget->findChild<PdfPreviewPane *>();
            QVERIFY(preview);
            // The view may draw its page some time after the widget shows, so the picture waits
            // until a page can be seen.
            QVERIFY(QTest::qWaitFor([preview] { return PdfTools::showsAPage(preview->view()); }));
            QVERIFY(widget->grab().save(kShots + QStringLiteral("/pane-%1-%2.png").arg(name, language)));
            widget->hide();
        }
        QVERIFY(PdfTools::render(itemsPane.preview()->writtenPath(), 1,
                                 kShots + QStringLiteral("/document-items-") + language));
        QVERIFY(PdfTools::render(reportPane.preview()->writtenPath(), 1,
                                 kShots + QStringLiteral("/document-report-") + language));
        // The statement has no written file to render, so its document is made once more and saved
        // to the temporary folder.
        const auto out = statement._generatePdf();
        QVERIFY(out);
        QVERIFY(PdfTools::render(save(out->bytes, QStringLiteral("statement-%1.pdf").arg(language)), 1,
                                 kShots + QStringLiteral("/document-statement-") + language));
    }
    // Language and layout direction belong to the whole application, so both go back to the values
    // the other tests expect.
    S::load(QStringLiteral("en"));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

QTEST_MAIN(tst_StockPdfs)
#include "tst_stockpdfs.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <pdfframe.h>
#include <pdfrtl.h>
#include <pdftools.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <session.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

namespace {

// The one instant the tests run at. init() installs it as the clock, and its local time is what
// "04:07 PM | 05 Mar 24" and the millisecond file names come from, so the literal stamps below
// have to change together with it.
const QDateTime kNow(QDate(2024, 3, 5), QTime(16, 7, 9));

// Spells the inputs out by hand instead of calling readInputs(), so a frame can be built without a
// business row, saved login or session. The name is the one variable part: scripts() passes
// right-to-left names, pathKept() passes "Second" to tell two files apart.
PdfFrame::Inputs fixedInputs(const QString &name = QStringLiteral("Hamza Traders"))
{
    PdfFrame::Inputs in;
    in.businessName = name;
    in.businessPhone = QStringLiteral("03001234567");
    in.today = QStringLiteral("05 Mar 24");
    in.stamp = QStringLiteral("04:07 PM | 05 Mar 24");
    in.currencyPrefix = QStringLiteral("Rs ");
    return in;
}

// Only the path policy differs between the tests. The prefix is the one threePageDocument()
// expects at the start of the file name, and the title is the one it looks for in the pdfinfo
// output.
PdfFrame::Document document(PdfFrame::PathKept kept = PdfFrame::PathKept::Preference)
{
    PdfFrame::Document doc;
    doc.title = QStringLiteral("Customer PDF");
    doc.filePrefix = QStringLiteral("PartyReport");
    doc.path = kept;
    return doc;
}

// A text row as the documents add them: measured, then drawn into its box.
void addTextRow(PdfFrame &frame, const QString &text, bool rtl = false)
{
    PdfFrame::TextStyle style;
    style.size = 14;
    style.rtl = rtl;
    // The 40 is the two 20-point margins that the drawing lambda takes off its box. Both have to
    // agree, or the text would wrap at another width than it was measured for and no longer match
    // its block's height.
    const qreal width = PdfFrame::kPageWidth - 40;
    frame.addBlock(PdfFrame::textHeight(text, style, width),
                   [text, style](QPainter &painter, const QRectF &box) {
                       PdfFrame::drawText(painter, box.adjusted(20, 0, -20, 0), text, style);
                   });
}

// Every font of the document is embedded; `families` must be among them.
void verifyFonts(const QString &pdf, const QStringList &families)
{
    const QString fonts = PdfTools::run(QStringLiteral("pdffonts"), {pdf});
    for (const QString &family : families)
        QVERIFY2(fonts.contains(family), qPrintable(fonts));
    // Naskh and Nastaliq faces would mean that the Arabic script was set in some other font than
    // the expected family.
    QVERIFY2(!fonts.contains(QStringLiteral("Naskh")) && !fonts.contains(QStringLiteral("Nastaliq")),
             qPrintable(fonts));
    // After the two heading lines: name, type, encoding, emb, sub, uni, object, generation.
    const QStringList lines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    // Without a single font line the loop below would pass having checked nothing.
    QVERIFY(!lines.isEmpty());
    // Matched from the end of the line, because names and types further left can contain blanks
    // themselves. A tail such as "yes yes no 12 0" passes: embedded, then any two flags, then
    // object and generation. "no yes yes 12 0" fails, as only two flags are left once the first
    // "yes" is matched.
    static const QRegularExpression embedded(
        QStringLiteral("\\byes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"));
    for (const QString &line : lines)
        QVERIFY2(line.contains(embedded), qPrintable(line));
}

} // namespace

// Qt Test runs each slot once per row of its _data partner and calls init() before every row, so
// no row sees files, session values or a clock left by another. The first group checks the pure
// text, number and measuring helpers; the second builds whole documents and reads them back from
// the render result or with the PDF command line tools.
class tst_PdfFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void asciiLeftByClass_data();
    void asciiLeftByClass();
    void rtlDecision_data();
    void rtlDecision();
    void phoneLine_data();
    void phoneLine();
    void inputsReadOnce();
    void money_data();
    void money();
    void textMeasure();
    void textPlacement_data();
    void textPlacement();

    void threePageDocument();
    void blocksFlow();
    void pathKept();
    void scripts_data();
    void scripts();
    void periodReadingOrder_data();
    void periodReadingOrder();

private:
    TestEnv m_env;
    QString m_business;
};

void tst_PdfFrame::initTestCase()
{
    // Switches the QStandardPaths data, config and cache locations to test ones for the whole
    // process. It comes before the first init(), which deletes a folder with all its contents.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_PdfFrame::init()
{
    // The database is closed before the environment is renewed, so no connection from the previous
    // row is still open while its surroundings are replaced.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // Set again for every row, since inputsReadOnce() swaps in a clock of its own.
    AppClock::fixed = [] { return kNow; };
    // Later checks count files: blocksFlow() expects an empty folder and pathKept() exactly one
    // file in it.
    QDir(PdfFrame::documentsFolder()).removeRecursively();
}

void tst_PdfFrame::cleanupTestCase()
{
    SQLHelper::closeForTesting();
    AppClock::fixed = {};
}

void tst_PdfFrame::asciiLeftByClass_data()
{
    QTest::addColumn<PdfRtl::Class>("cls");
    QTest::addColumn<QString>("left");
    // Of the printable ASCII characters, what each class does not remove.
    QTest::newRow("N1") << PdfRtl::Class::N1 << QStringLiteral("\"`|~");
    // N2 differs from N1 in the blank alone, which is why trimming matters for N2 in the decision
    // rows.
    QTest::newRow("N2") << PdfRtl::Class::N2 << QStringLiteral(" \"`|~");
    QTest::newRow("P1") << PdfRtl::Class::P1 << QStringLiteral("\"#`{|}~");
    // P2 takes out the hash that P1 leaves but keeps the blank that P1 takes out; both leave the
    // braces.
    QTest::newRow("P2") << PdfRtl::Class::P2 << QStringLiteral(" \"`{|}~");
}

void tst_PdfFrame::asciiLeftByClass()
{
    QFETCH(PdfRtl::Class, cls);
    QFETCH(QString, left);
    QString ascii;
    // Covers 0x20 to 0x7E, the 95 printable characters. They are appended in code order and
    // strip() keeps the order, so `left` has to list its characters in code order too.
    for (char16_t c = 0x20; c < 0x7F; ++c)
        ascii.append(QChar(c));
    QCOMPARE(PdfRtl::strip(ascii, cls), left);
    // Above U+007F only the two signs are in the classes.
    QCOMPARE(PdfRtl::strip(QStringLiteral("±£é€ا"), cls), QStringLiteral("é€ا"));
    // Control characters stay.
    QCOMPARE(PdfRtl::strip(QStringLiteral("a\tb"), cls), QStringLiteral("\t"));
}

// The decision counts what strip() leaves, after trimming if asked, and answers true when the
// count reaches the threshold. It looks at no letter's real direction, so a Latin text with a
// single leftover character is right to left as well.
void tst_PdfFrame::rtlDecision_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<PdfRtl::Class>("cls");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<bool>("trim");
    QTest::addColumn<bool>("rtl");
    using C = PdfRtl::Class;
    QTest::newRow("urdu name") << QStringLiteral("حمزہ ٹریڈرز") << C::N1 << 1 << true << true;
    // The é is the one character left, and 1 reaches the threshold of 1.
    QTest::newRow("latin with é") << QStringLiteral("Café Corner") << C::N1 << 1 << true << true;
    QTest::newRow("latin and marks")
        << QStringLiteral("Ali & Sons (Pvt) #1, 45/B-2 [x] a_b 'q' <y> @z") << C::N1 << 1 << true
        << false;
    // The double quote is in none of the classes, unlike the single quote in the row above, so two
    // characters are left.
    QTest::newRow("double quote") << QStringLiteral("Ali \"Big\" Store") << C::N1 << 1 << true << true;
    QTest::newRow("bar") << QStringLiteral("Ali | Sons") << C::N1 << 1 << true << true;
    // The same text gives opposite answers in P1 and N1: P1 leaves both braces, N1 removes them.
    QTest::newRow("braces in P1") << QStringLiteral("{A}") << C::P1 << 1 << true << true;
    QTest::newRow("braces in N1") << QStringLiteral("{A}") << C::N1 << 1 << true << false;
    QTest::newRow("hash in P1") << QStringLiteral("#12") << C::P1 << 1 << true << true;
    QTest::newRow("hash in P2") << QStringLiteral("#12") << C::P2 << 1 << true << false;
    QTest::newRow("phone with plus") << QStringLiteral("+92 300-1234567") << C::P1 << 1 << true << false;
    QTest::newRow("euro sign") << QStringLiteral("Rs 100 €") << C::N1 << 1 << true << true;
    // N2 keeps the blanks, which are trimmed away.
    QTest::newRow("N2 blanks trimmed") << QStringLiteral("Ali Khan Store") << C::N2 << 1 << true << false;
    // One blank is left, and without trimming it counts as a character.
    QTest::newRow("N2 blanks untrimmed") << QStringLiteral("Ali Khan") << C::N2 << 1 << false << true;
    // Stripping leaves a blank and three letters. Trimming takes the blank off, so the count is 3:
    // it meets this threshold and misses the 4 of the next row.
    QTest::newRow("N2 inner blank trimmed off") << QStringLiteral("Ali خان") << C::N2 << 3 << true << true;
    QTest::newRow("N2 inner blank not counted") << QStringLiteral("Ali خان") << C::N2 << 4 << true << false;
    QTest::newRow("empty") << QString() << C::N1 << 1 << true << false;
    QTest::newRow("threshold met") << QStringLiteral("ab€€") << C::N1 << 2 << true << true;
    QTest::newRow("threshold missed") << QStringLiteral("ab€€") << C::N1 << 3 << true << false;
    // Counted in UTF-16 units: one emoji is two.
    QTest::newRow("surrogates count twice") << QStringLiteral("A😀") << C::N1 << 2 << true << true;
}

void tst_PdfFrame::rtlDecision()
{
    QFETCH(QString, text);
    QFETCH(PdfRtl::Class, cls);
    QFETCH(int, threshold);
    QFETCH(bool, trim);
    QFETCH(bool, rtl);
    QCOMPARE(PdfRtl::isRtl(text, cls, threshold, trim), rtl);
}

// The rule behind the rows: everything but digits is dropped, then a leading 92 becomes 0. The
// login phone is used only when the stored one is empty.
void tst_PdfFrame::phoneLine_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("line");
    // The digits are 923001234567; the leading 92 turns into 0 and gives 03001234567.
    QTest::newRow("plus, blanks, hyphens") << QStringLiteral("+92 300-123 4567") << QString()
                                           << QStringLiteral("03001234567");
    QTest::newRow("92 made 0") << QStringLiteral("923001234567") << QStringLiteral("111")
                               << QStringLiteral("03001234567");
    QTest::newRow("no 92 kept") << QStringLiteral("0300 1234567") << QString()
                                << QStringLiteral("03001234567");
    // The digits are 1923. Replacing 92 wherever it stands would give 103.
    QTest::newRow("92 only at the start") << QStringLiteral("1-923") << QString()
                                          << QStringLiteral("1923");
    // The first 92 becomes 0 and the second stays, giving 092; a repeated replacement would give
    // 00.
    QTest::newRow("first 92 only") << QStringLiteral("9292") << QString() << QStringLiteral("092");
    QTest::newRow("login phone") << QString() << QStringLiteral("+92-345-7654321")
                                 << QStringLiteral("03457654321");
    QTest::newRow("neither") << QString() << QString() << QString();
    // A stored phone without digits is still a stored phone, so the line is empty and the login
    // phone is not taken instead.
    QTest::newRow("no digits") << QStringLiteral("n/a") << QStringLiteral("0300") << QString();
}

void tst_PdfFrame::phoneLine()
{
    QFETCH(QString, stored);
    QFETCH(QString, login);
    QFETCH(QString, line);
    QCOMPARE(PdfFrame::phoneLine(stored, login), line);
}

// Every source is given a value that differs from its rival, so the result shows which one was
// read: the saved username wins over the business name "Shop", and the session's "$ " over the
// business's rupee.
void tst_PdfFrame::inputsReadOnce()
{
    const QString withPhone = QString::number(SQLHelper::insertBusiness(
        1, QStringLiteral("Shop"), QString(), QStringLiteral("biz"),
        QStringLiteral("2024-01-01 09:00:00"), QStringLiteral("Pakistan Rupee-₨"),
        QStringLiteral("biz")));
    SQLHelper::updateBusinessPhone(withPhone, QStringLiteral("+92 300-1234567"),
                                   QStringLiteral("2024-01-01 09:00:00"));
    const QString without = QString::number(SQLHelper::insertBusiness(
        1, QStringLiteral("Other"), QString(), QStringLiteral("biz2"),
        QStringLiteral("2024-01-01 09:00:00"), QStringLiteral("Pakistan Rupee-₨"),
        QStringLiteral("biz2")));
    AppSharedPref::saveInfo(QStringLiteral("username"), QStringLiteral("Hamza Traders"));
    AppSharedPref::saveInfo(QStringLiteral("phone"), QStringLiteral("+923457654321"));
    Session::currencyPrefix = QStringLiteral("$ ");
    // readInputs() without an argument takes the business from the session.
    Session::businessId = withPhone;

    const PdfFrame::Inputs in = PdfFrame::readInputs();
    QCOMPARE(in.businessName, QStringLiteral("Hamza Traders"));
    QCOMPARE(in.businessPhone, QStringLiteral("03001234567"));
    QCOMPARE(in.today, QStringLiteral("05 Mar 24"));
    QCOMPARE(in.stamp, QStringLiteral("04:07 PM | 05 Mar 24"));
    QCOMPARE(in.currencyPrefix, QStringLiteral("$ "));

    // The id passed in overrides the session's business. This one has no phone, so the saved login
    // phone is used, in the same 0-form.
    QCOMPARE(PdfFrame::readInputs(without).businessPhone, QStringLiteral("03457654321"));
    // A morning hour keeps its leading zero and its mark.
    AppClock::fixed = [] { return QDateTime(QDate(2024, 12, 25), QTime(0, 5)); };
    // Five past midnight is hour 0, printed as 12 on the twelve-hour clock.
    QCOMPARE(PdfFrame::readInputs(without).stamp, QStringLiteral("12:05 AM | 25 Dec 24"));
}

void tst_PdfFrame::money_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << QStringLiteral("Rs 0");
    QTest::newRow("grouped") << 1234567.0 << QStringLiteral("Rs 1,234,567");
    // The fourth decimal rounds the third up: 1234.56789 becomes 1,234.568.
    QTest::newRow("three decimals at most") << 1234.56789 << QStringLiteral("Rs 1,234.568");
    // The amount prints without its minus and without padding zeros, so 250.5 does not become
    // 250.500.
    QTest::newRow("sign dropped") << -250.5 << QStringLiteral("Rs 250.5");
}

void tst_PdfFrame::money()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    PdfFrame frame(document(), fixedInputs());
    QCOMPARE(frame.money(value), text);
}

void tst_PdfFrame::textMeasure()
{
    PdfFrame::TextStyle style;
    style.size = 12;
    const QString longText = QStringLiteral("word ").repeated(60).trimmed();
    const qreal one = PdfFrame::textHeight(QStringLiteral("word"), style, 200);
    const qreal many = PdfFrame::textHeight(longText, style, 200);
    // A loose range, since the exact line height depends on the font's own ascent and descent.
    QVERIFY(one > 12 && one < 20);
    QVERIFY2(many > 5 * one, qPrintable(QString::number(many)));
    style.maxLines = 2;
    // With a limit of two lines the long text measures exactly two single lines, so the block
    // height follows the lines kept and not the whole text.
    QCOMPARE(PdfFrame::textHeight(longText, style, 200), 2 * one);
    // Bigger type measures taller and wider.
    PdfFrame::TextStyle big = style;
    // The copy also carries maxLines = 2, which changes nothing for a single word.
    big.size = 24;
    QVERIFY(PdfFrame::textHeight(QStringLiteral("word"), big, 200) > one);
    QVERIFY(PdfFrame::textWidth(QStringLiteral("word"), big)
            > PdfFrame::textWidth(QStringLiteral("word"), style));
    // The weights add up to 18, so 360 is shared at 20 for each unit: 9 gives 180 and 3 gives 60.
    QCOMPARE(PdfFrame::columns(360, {9, 3, 3, 3}), (QList<qreal>{180, 60, 60, 60}));
}

void tst_PdfFrame::textPlacement_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("atLeft");
    const int left = Qt::AlignLeft;
    const int right = Qt::AlignRight;
    // "Left" is the left edge whatever the direction.
    QTest::newRow("ltr left") << QStringLiteral("Ali Traders") << false << left << true;
    QTest::newRow("rtl left") << QStringLiteral("حمزہ ٹریڈرز") << true << left << true;
    QTest::newRow("rtl right") << QStringLiteral("حمزہ ٹریڈرز") << true << right << false;
    QTest::newRow("ltr right") << QStringLiteral("Ali Traders") << false << right << false;
    // The direction flag alone must not push a Latin text to the right when left is asked for.
    QTest::newRow("latin set rtl, left") << QStringLiteral("Café 12") << true << left << true;
}

void tst_PdfFrame::textPlacement()
{
    QFETCH(QString, text);
    QFETCH(bool, rtl);
    QFETCH(int, align);
    QFETCH(bool, atLeft);
    QImage page(400, 40, QImage::Format_ARGB32_Premultiplied);
    // 2835 dots per metre times 0.0254 is about 72 dots per inch, so a pixel is about a point and
    // the pixel limits below can be read as points.
    page.setDotsPerMeterX(2835); // 72 dpi, as the documents
    page.setDotsPerMeterY(2835);
    page.fill(Qt::white);
    PdfFrame::TextStyle style;
    style.size = 16;
    style.rtl = rtl;
    style.align = Qt::Alignment(align) | Qt::AlignVCenter;
    {
        // The inner block ends the painter before the pixels of the image are read.
        QPainter painter(&page);
        PdfFrame::drawText(painter, QRectF(0, 0, 400, 40), text, style);
    }
    // The span starts out inverted, so `last` stays at -1 if no dark pixel is found.
    int first = page.width();
    int last = -1;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            // Counts only the darker half of the grey scale, which leaves out the faint edges of
            // antialiased letters.
            if (qGray(page.pixel(x, y)) < 128) {
                first = qMin(first, x);
                last = qMax(last, x);
            }
        }
    }
    QVERIFY2(last >= 0, "nothing drawn");
    // The text has to take less than half of the 400 pixels. Otherwise it could touch both edges,
    // and the check below would no longer tell left from right.
    QVERIFY2(last - first < 200, qPrintable(QStringLiteral("%1..%2").arg(first).arg(last)));
    if (atLeft)
        QVERIFY2(first < 10, qPrintable(QString::number(first)));
    else
        QVERIFY2(last > 390, qPrintable(QString::number(last)));
}

void tst_PdfFrame::threePageDocument()
{
    PdfFrame frame(document(), fixedInputs());
    // Numbers are padded to three digits so that the "Row \d{3}" pattern finds them and sorting as
    // text equals sorting as numbers: unpadded, "Row 10" would come before "Row 2".
    for (int i = 1; i <= 80; ++i)
        addTextRow(frame, QStringLiteral("Row %1").arg(i, 3, 10, QLatin1Char('0')));
    frame.addClosingLine();
    const auto out = frame.write();
    QVERIFY(out);
    QCOMPARE(out->pages, 3);

    const QFileInfo file(out->path);
    QCOMPARE(file.absolutePath(), QFileInfo(PdfFrame::documentsFolder()).absoluteFilePath());
    const qint64 ms = kNow.toMSecsSinceEpoch();
    // The name is the prefix followed by the clock's milliseconds since the epoch, which the
    // stopped clock makes predictable.
    QCOMPARE(file.fileName(), QStringLiteral("PartyReport%1.pdf").arg(ms));
    QVERIFY(QRegularExpression(QStringLiteral("^PartyReport\\d{13}\\.pdf$"))
                .match(file.fileName()).hasMatch());
    // PathKept::Preference, the default of document(), saves the written path under pdfPath.
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), out->path);
    QFile written(out->path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The bytes handed back are the file's own content, so a caller can use them without reading
    // the file again.
    QCOMPARE(written.readAll(), out->bytes);

    const QString info = PdfTools::run(QStringLiteral("pdfinfo"), {out->path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Customer PDF\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("595.28 x 841.89 pts")), qPrintable(info));

    verifyFonts(out->path, {QStringLiteral("NotoSans-Regular")});
    // A failing QVERIFY inside verifyFonts() returns from that helper only, so the test has to
    // stop itself here.
    if (QTest::currentTestFailed())
        return;

    QStringList rows;
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfTools::pageText(out->path, page);
        for (const QString &bar : {QStringLiteral("Hamza Traders"), QStringLiteral("03001234567"),
                                   QStringLiteral("Start Using Tolvarane"), QStringLiteral("Install")})
            QVERIFY2(text.contains(bar), qPrintable(QStringLiteral("page %1: %2").arg(page).arg(text)));
        static const QRegularExpression row(QStringLiteral("Row \\d{3}"));
        for (auto it = row.globalMatch(text); it.hasNext();)
            rows << it.next().captured();
        // The closing line must appear on the last page and on neither of the others, unlike the
        // texts above, which repeat on every page.
        QCOMPARE(text.contains(QStringLiteral("Report Generated : 04:07 PM | 05 Mar 24")), page == 3);
    }
    // Every row once, in order, none cut across pages.
    QCOMPARE(rows.size(), 80);
    QCOMPARE(rows.first(), QStringLiteral("Row 001"));
    QCOMPARE(rows.last(), QStringLiteral("Row 080"));
    QVERIFY(std::is_sorted(rows.cbegin(), rows.cend()));
}

void tst_PdfFrame::blocksFlow()
{
    PdfFrame frame(document(PdfFrame::PathKept::NoFile), fixedInputs());
    const qreal top = frame.bodyTop();
    QCOMPARE(top, 90.0);
    QCOMPARE(frame.bodyBottom(), PdfFrame::kPageHeight - 90);
    // The height between the two 90-point bands, about 661.9 on A4. Two blocks of 300 fit into it
    // and three do not, which the sequence below relies on.
    const qreal room = frame.bodyBottom() - top;

    QList<qreal> tops;
    // Draws nothing and only records where each block landed. It holds `tops` by reference, so the
    // list has to live until the frame has rendered.
    auto mark = [&tops](QPainter &, const QRectF &box) { tops << box.top(); };
    frame.addBlock(300, mark);       // page 1
    frame.addBlock(300, mark, true); // would fit, but goes with the next
    frame.addBlock(300, mark);       // page 2, right under it
    frame.addSpace(room - 600);      // fills page 2 exactly
    frame.addSpace(50);              // opens no page of its own
    frame.addBlock(room + 100, mark); // taller than a page: alone, unsplit
    frame.addBlock(10, mark);
    const auto out = frame.render();
    QVERIFY(out);
    QVERIFY(out->path.isEmpty());
    // The second block would end at 600 on page 1, but together with the third it needs 900, so
    // both move to page 2, at the top and 300 below it. The oversized block and the last one each
    // begin a page, which makes four. Spaces are not recorded.
    QCOMPARE(tops, (QList<qreal>{top, top, top + 300, top, top}));
    QCOMPARE(out->pages, 4);
    QVERIFY(QDir(PdfFrame::documentsFolder()).isEmpty());
}

void tst_PdfFrame::pathKept()
{
    // A path no test writes, so any change of the preference would show.
    AppSharedPref::saveInfo(QStringLiteral("pdfPath"), QStringLiteral("/elsewhere/old.pdf"));
    PdfFrame caller(document(PdfFrame::PathKept::Caller), fixedInputs());
    caller.addClosingLine();
    const auto kept = caller.write();
    QVERIFY(kept);
    QVERIFY(QFileInfo::exists(kept->path));
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), QStringLiteral("/elsewhere/old.pdf"));

    PdfFrame none(document(PdfFrame::PathKept::NoFile), fixedInputs());
    none.addClosingLine();
    const auto unwritten = none.write();
    QVERIFY(unwritten);
    QVERIFY(unwritten->path.isEmpty());
    // Without a file the document is still made in full and returned as bytes.
    QVERIFY(unwritten->bytes.startsWith("%PDF"));
    // The one file is the one written under PathKept::Caller; the NoFile document added none.
    QCOMPARE(QDir(PdfFrame::documentsFolder()).entryList(QDir::Files).size(), 1);

    // The same prefix in the same millisecond: the later write replaces the file.
    PdfFrame again(document(PdfFrame::PathKept::Caller), fixedInputs(QStringLiteral("Second")));
    again.addClosingLine();
    const auto replaced = again.write();
    QVERIFY(replaced);
    QCOMPARE(replaced->path, kept->path);
    // The path is the same as before, so the new business name on the page is what proves that the
    // content was replaced.
    QVERIFY(PdfTools::pageText(replaced->path, 1).contains(QStringLiteral("Second")));
}

void tst_PdfFrame::scripts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("words");
    // Letters the text layer cannot map back (no presentation forms): the
    // render shows them, pdftotext leaves a gap.
    QTest::addColumn<QString>("unmapped");
    QTest::newRow("urdu") << QStringLiteral("حمزہ ٹریڈرز")
                          << QStringList{QStringLiteral("کھاتہ"), QStringLiteral("گاہک"),
                                         QStringLiteral("رقم"), QStringLiteral("پاکستان")}
                          << QString();
    QTest::newRow("arabic") << QStringLiteral("متجر السلام")
                            << QStringList{QStringLiteral("الحساب"), QStringLiteral("العميل"),
                                           QStringLiteral("المبلغ"), QStringLiteral("شكرا")}
                            << QString();
    QTest::newRow("persian") << QStringLiteral("فروشگاه پارسی")
                             << QStringList{QStringLiteral("حساب"), QStringLiteral("مشتری"),
                                            QStringLiteral("پرداخت"), QStringLiteral("گزارش")}
                             << QString();
    // ښ ټ ځ څ have no presentation forms: they are checked on the render.
    QTest::newRow("pashto") << QStringLiteral("پښتو هټۍ")
                            << QStringList{QStringLiteral("ځای"), QStringLiteral("څوک"),
                                           QStringLiteral("ټول"), QStringLiteral("ښار")}
                            << QStringLiteral("ښټځڅۍ");
}

void tst_PdfFrame::scripts()
{
    QFETCH(QString, name);
    QFETCH(QStringList, words);
    QFETCH(QString, unmapped);
    // Each name has to count as right to left with the default threshold and trimming, otherwise
    // the row would not test what it is for.
    QVERIFY(PdfRtl::isRtl(name, PdfRtl::Class::N1));
    PdfFrame frame(document(), fixedInputs(name));
    // A number beside each word puts left-to-right digits into a right-to-left row.
    for (const QString &word : words)
        addTextRow(frame, word + QStringLiteral(" 1,250"), true);
    addTextRow(frame, words.join(QLatin1Char(' ')), true);
    frame.addClosingLine();
    const auto out = frame.write();
    QVERIFY(out);

    QString text = PdfTools::pageText(out->path, 1);
    // A letter without a mapping leaves a gap inside its word, so all whitespace is dropped and
    // the same letters are taken out of the expected word: "پښتو" is looked for as "پتو".
    if (!unmapped.isEmpty())
        text.remove(QRegularExpression(QStringLiteral("\\s")));
    for (const QString &word : words + name.split(QLatin1Char(' '))) {
        // NFKC folds presentation forms into their base letters, so words are compared by letter
        // and not by joined shape.
        QString expected = word.normalized(QString::NormalizationForm_KC);
        for (QChar letter : unmapped)
            expected.remove(letter);
        QVERIFY2(text.contains(expected), qPrintable(word + QStringLiteral(" not in: ") + text));
    }

    verifyFonts(out->path, {QStringLiteral("NotoSansArabic"), QStringLiteral("NotoSans-Regular")});
    if (QTest::currentTestFailed())
        return;

    // A look at the render: TOLVARANE_SHOTS names the folder to keep it in.
    const QString shots = qEnvironmentVariable("TOLVARANE_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        // With -singlefile the tool writes one page and adds no page number, so the row "urdu"
        // ends up as urdu.png in that folder. The picture is for the eye; nothing here checks it.
        PdfTools::run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                         QStringLiteral("110"), QStringLiteral("-singlefile"),
                                         out->path,
                                         shots + QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag())});
    }
}

// The rows cover brackets typed the usual way and brackets already turned around. Both must come
// out enclosing the name for someone reading from right to left.
void tst_PdfFrame::periodReadingOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("leftToRight"); // the run that must read as written
    QTest::addColumn<QString>("name");        // what the brackets must enclose
    QTest::newRow("urdu dates and name") << QStringLiteral("01 Dec 26 - 16 Dec 26 (یہ مہینہ)")
                                         << QStringLiteral("01 Dec 26 - 16 Dec 26")
                                         << QStringLiteral("یہ مہینہ");
    QTest::newRow("arabic dates and name") << QStringLiteral("01 Dec 26 - 16 Dec 26 (هذا الشهر)")
                                           << QStringLiteral("01 Dec 26 - 16 Dec 26")
                                           << QStringLiteral("هذا الشهر");
    QTest::newRow("urdu count and turned brackets")
        << QStringLiteral("No. of Entries: 12 )تمام(") << QStringLiteral("No. of Entries: 12")
        << QStringLiteral("تمام");
    // With no left-to-right run to look for, that check is skipped and the brackets and letters
    // are checked alone.
    QTest::newRow("arabic turned brackets alone") << QStringLiteral(" )الكل(") << QString()
                                                  << QStringLiteral("الكل");
}

// A period text set right to left, as its reader reads it in the file.
void tst_PdfFrame::periodReadingOrder()
{
    QFETCH(QString, text);
    QFETCH(QString, leftToRight);
    QFETCH(QString, name);
    PdfFrame frame(document(), fixedInputs());
    addTextRow(frame, PdfRtl::readingOrder(text), true);
    const auto out = frame.write();
    QVERIFY(out);
    // The page also holds the header and footer texts, so the line is picked out by its opening
    // bracket.
    const QList<PdfTools::Word> line = PdfTools::lineOf(PdfTools::words(out->path), QStringLiteral("("));
    const QString printed = PdfTools::printed(line);
    QVERIFY2(PdfTools::bracketsEncloseRightToLeft(line), qPrintable(printed));
    if (!leftToRight.isEmpty())
        QVERIFY2(printed.contains(leftToRight), qPrintable(printed));
    // Every letter of the name is on that line.
    QString letters = printed;
    // Blanks are dropped on both sides, so the spacing the tool reports between words does not
    // matter.
    letters.remove(u' ');
    // Works on a copy because remove() changes the string in place. normalized() returns a new
    // string by value, which the loop keeps alive; looping over the result of remove() directly
    // would leave a reference to a destroyed temporary.
    for (const QChar letter : QString(name).remove(u' ').normalized(QString::NormalizationForm_KC))
        QVERIFY2(letters.contains(letter), qPrintable(printed));
}

// Supplies main() with the application object that fonts and painting need. The moc include after
// it is required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_PdfFrame)
#include "tst_pdfframe.moc"

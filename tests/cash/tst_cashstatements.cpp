// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <pdftools.h>
#include <layoutdirections.h>
#include <recordingpresenter.h>
#include <testenv.h>

#include <cashhomepdf.h>
#include <cashreportpdf.h>
#include <cashreportservice.h>
#include <cashreporttypedialog.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <choicerow.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <kitkeys.h>
#include <overlaydialog.h>
#include <pdfpreviewpane.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <uibridge.h>

#include <s.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

namespace {

// Checks the cash statements a user can open as PDF: one for a period, in a day-wise or a detailed
// form, and one for a single day. A test fills a CashReportService by hand or from database rows,
// opens a statement through it, has CashReportPDF or CashHomePDF write the file, and reads the
// text back with PdfTools. Other tests follow the panes and the dialog that choose, preview, print
// and close these statements. The session, the saved settings and the recorded messages are global
// state, so init() sets them anew before each test. The clock is fixed, which makes file names,
// the footer and the current month predictable.
const QString kShots = QStringLiteral("/work/briefs/shots/i16/G");
// Every business, party and entry made here gets this same creation stamp, so no expected order of
// entries can come from it; only the entry's own date tells them apart.
const QString kCreated = QStringLiteral("2024-01-01 09:00:00");
// "Now" for the whole suite. It puts the end of the current month's period at 20 March, gives the
// footer 03:41 PM | 20 Mar 24, and supplies the milliseconds in the file names.
const QDateTime kNow(QDate(2024, 3, 20), QTime(15, 41));

// Builds an entry already formatted for display, without the database. The caller gives the
// balance; nothing here derives it from the amounts, so a list of entries must be made consistent
// by hand.
CashModel shownEntry(int id, const QString &time, const QString &details, double in, double out,
                     double balance)
{
    CashModel m;
    m.id = id;
    m.dateText = time;
    m.details = details;
    m.cashIn = in;
    m.cashOut = out;
    // A zero amount becomes an empty text, not "0", so the unused side of an entry stays blank: 0
    // in and 40 out give "" and "40".
    m.cashInText = in > 0 ? QString::number(in) : QString();
    m.cashOutText = out > 0 ? QString::number(out) : QString();
    m.balance = balance;
    return m;
}

// Gives consecutive days from 1 January 2021 with a zero value each, in ascending order. Only the
// number of rows matters to the callers, which test the row limit or just need some rows to be
// there.
QList<CashModel> manyDays(int count)
{
    QList<CashModel> rows;
    for (int i = 0; i < count; ++i) {
        CashModel row;
        row.entryDate = QDate(2021, 1, 1).addDays(i).toString(Qt::ISODate);
        row.value = qint64(0);
        rows.append(row);
    }
    return rows;
}

} // namespace

// Qt Test runs the private slots in the order of declaration, with init() before each test and
// each data row. A slot ending in _data supplies the rows for the slot of the same name, so the
// two must be renamed together.
class tst_CashStatements : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void periodOpener_data();
    void periodOpener();
    void dayOpener_data();
    void dayOpener();
    void closingThePanes();
    void singleDate_data();
    void singleDate();

    void periodEntries_data();
    void periodEntries();
    void periodStatement_data();
    void periodStatement();
    void oneDayStatement_data();
    void oneDayStatement();
    void rightToLeftTexts();
    void rightToLeftPeriodTitle_data();
    void rightToLeftPeriodTitle();
    void emptyInputsWriteNothing();

    void reportPaneGeneratesOnChange();
    void reportPanePrints();
    void dayPaneFollowsTheSearch();
    void dayStatementOfTheLoadedDay();
    void reportTypeDialog();
    void reportTypeDialogByKeys();
    void reportTypeDialogLooks_data();
    void reportTypeDialogLooks();

    void renders();

private:
    // The date carries the time of day as well, as "yyyy-MM-dd hh:mm:ss". The link names a party's
    // transaction and starts with the reference that addParty returns; left empty, the entry
    // belongs to no party.
    QString addCash(const QString &date, double in, double out, const QString &details,
                    const QString &link = {});
    // Returns the party's reference, not its row id, because that is what an entry's link is built
    // from. Type 2 is used for a bank in these tests, the default 0 for a person.
    QString addParty(const QString &name, qint64 type = 0);
    // The service's period as the day book leaves it.
    void setPeriod(CashReportService &service, const QString &first, const QString &last,
                   const QString &name);
    void addMarchBook();

    TestEnv m_env;
    // Records the messages the program would show. It is registered globally by address, so it has
    // to be unregistered before this object goes away.
    RecordingPresenter m_presenter;
    QString m_business;
    // Shared by entries and parties and not reset between tests, so an offline id never comes
    // twice in a run.
    int m_counter = 0;
};

void tst_CashStatements::initTestCase()
{
    // The expected texts below are English, so the language is loaded before any test runs. A test
    // that loads another one has to switch back.
    S::load(QStringLiteral("en"));
    // Qt's test mode sends the standard locations to separate test folders, which keeps the user's
    // own files and settings out of the run.
    QStandardPaths::setTestModeEnabled(true);
    UiBridge::setPresenter(&m_presenter);
    // Everything that asks AppClock gets kNow from here on. Without it the current month, the
    // footer time and the file names would change from run to run.
    AppClock::fixed = [] { return kNow; };
}

void tst_CashStatements::init()
{
    // The database of the previous test is closed before the environment is renewed, so that no
    // open connection is left pointing at the old one.
    SQLHelper::closeForTesting();
    m_env.renew();
    // The documents folder may not exist in the renewed environment. mkpath also makes missing
    // parents and succeeds when the folder is already there.
    QDir().mkpath(PdfFrame::documentsFolder());
    // The reset comes before the prefix and the business id are set, since those two belong to the
    // state it clears.
    Session::reset();
    // The amounts in the statements are expected with this prefix, as in "Rs 200", and not with
    // the sign in the currency name stored with the business below.
    Session::currencyPrefix = QStringLiteral("Rs ");
    m_business = QString::number(SQLHelper::insertBusiness(
        1, QStringLiteral("Shop"), QString(), QStringLiteral("biz"), kCreated,
        QStringLiteral("Pakistan Rupee-₨"), QStringLiteral("biz")));
    Session::businessId = m_business;
    // The name holds an ampersand and brackets on purpose of the check: the statement has to print
    // them unchanged. The phone below is saved in international form and expected in print as
    // 03001234567.
    AppSharedPref::saveInfo(QStringLiteral("username"), QStringLiteral("Zod & Sons (Pvt)"));
    AppSharedPref::saveInfo(QStringLiteral("phone"), QStringLiteral("+92-300-1234567"));
    // Several tests compare the whole list of messages, so anything recorded during the setup or
    // by an earlier test must not remain.
    m_presenter.messages.clear();
}

void tst_CashStatements::cleanupTestCase()
{
    // The presenter is a member of this object and the hooks are global, so both are taken back
    // before the object is destroyed.
    UiBridge::setPresenter(nullptr);
    AppClock::fixed = nullptr;
    // reportPanePrints resets this itself at its end, but a failed check returns from the test
    // early, and its dialog refers to local variables of that test.
    CashReportPDF::printDialog = nullptr;
    SQLHelper::closeForTesting();
}

QString tst_CashStatements::addCash(const QString &date, double in, double out,
                                   const QString &details, const QString &link)
{
    // The counter is raised before use, so the first id of a run ends in 1. The same id serves as
    // the last part of the entry's path and as its offline id.
    const QString offline = QStringLiteral("c%1").arg(++m_counter);
    return QString::number(SQLHelper::insertCashEntry(m_business, date, in, out, details,
                                                      QStringLiteral("biz/CashRegister/") + offline,
                                                      kCreated, link, offline));
}

QString tst_CashStatements::addParty(const QString &name, qint64 type)
{
    const QString offline = QStringLiteral("p%1").arg(++m_counter);
    // The number 92-3001234567 is the same for all parties. For a bank it is what the statement
    // shows in place of the name, which periodEntries relies on.
    SQLHelper::insertClient(m_business, type, name, QStringLiteral("biz/Clients/") + offline,
                            kCreated, QStringLiteral("92-3001234567"), offline);
    return QStringLiteral("biz/Clients/") + offline;
}

// Fills the service directly instead of through its loading, so no waiting is needed. It does not
// notify listeners: an open pane learns of the new period only at the next notification, and the
// title of an opened report stays as it was.
void tst_CashStatements::setPeriod(CashReportService &service, const QString &first,
                                   const QString &last, const QString &name)
{
    service.businessId = m_business;
    service.startDate = first;
    service.endDate = last;
    // Makes the two labels from startDate and endDate, so both have to be set first. The report
    // title is later put together from these labels and the period's name.
    service.labelPeriodEnds();
    service.periodLabel = name;
    service.dayRowsAscending = SQLHelper::getCashDayList(m_business, first, last);
    // The service holds the days in two orders: ascending for the statement and newest first in
    // dayRows. Both lists must describe the same days.
    service.dayRows = service.dayRowsAscending;
    std::reverse(service.dayRows.begin(), service.dayRows.end());
    // The balance after the last day is the running balance of the period. An empty period gives
    // 0, since constLast() must not be called on an empty list.
    service.runningBalance =
        service.dayRowsAscending.isEmpty() ? 0 : service.dayRowsAscending.constLast().balance;
}

// Before the period 500 out; in it: 3 Mar 200 in (Ali) and 50 out, 5 Mar 80 out;
// after it, on 8 Mar, 1000 in.
void tst_CashStatements::addMarchBook()
{
    // The party has to exist before the first entry in the period, whose link is built from its
    // reference.
    const QString ali = addParty(QStringLiteral("Ali"));
    addCash(QStringLiteral("2024-02-28 10:00:00"), 0, 500, QStringLiteral("rent"));
    // The details carry a bill suffix that the statement is expected to cut off, so that
    // "sale_bill_12" prints as "sale".
    addCash(QStringLiteral("2024-03-03 09:15:00"), 200, 0, QStringLiteral("sale_bill_12"),
             ali + QStringLiteral("/Transactions/t1"));
    addCash(QStringLiteral("2024-03-03 18:00:00"), 0, 50, QStringLiteral("tea"));
    addCash(QStringLiteral("2024-03-05 12:00:00"), 0, 80, QStringLiteral("bus fare"));
    addCash(QStringLiteral("2024-03-08 12:00:00"), 1000, 0, QStringLiteral("later sale"));
}

void tst_CashStatements::periodOpener_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("detailed");
    QTest::addColumn<bool>("opens");

    // The rows stand on both sides of the limit: 999 days still open and 1000 are refused. The
    // form has no say in it, so both forms occur.
    QTest::newRow("one day, detailed") << 1 << true << true;
    QTest::newRow("999 days, day-wise") << 999 << false << true;
    QTest::newRow("1000 days refused") << 1000 << true << false;
}

void tst_CashStatements::periodOpener()
{
    QFETCH(int, days);
    QFETCH(bool, detailed);
    QFETCH(bool, opens);
    CashReportService service;
    service.dayRowsAscending = manyDays(days);
    service.dayRows = service.dayRowsAscending;
    // The spaces around the labels and the period's name are deliberate. The title is expected
    // without them, as "01 Mar 24 - 20 Mar 24 (This Month)".
    service.startLabel = QStringLiteral(" 01 Mar 24 ");
    service.endLabel = QStringLiteral("20 Mar 24");
    service.periodLabel = QStringLiteral("This Month ");
    // These three flags start as true to show what opening changes: the details and the day
    // statement are closed, the editor is left alone. On a refusal all three keep their value.
    service.showDetails = true;
    service.showDayPdf = true;
    service.showEditor = true;
    int notified = 0;
    connect(&service, &CashReportService::changed, this, [&] { ++notified; });

    service.generateExampleDocument(detailed);

    // The chosen form is kept even when the report is refused, so this holds for every row, while
    // the flags below depend on the outcome.
    QCOMPARE(service.reportDetailed, detailed);
    QCOMPARE(service.showReportPdf, opens);
    QCOMPARE(service.showDetails, !opens);
    QCOMPARE(service.showDayPdf, !opens);
    QVERIFY(service.showEditor);
    // Listeners are told in both cases. Only that it happens is checked, not how often.
    QVERIFY(notified > 0);
    if (opens) {
        QCOMPARE(service.reportTitle, QStringLiteral("01 Mar 24 - 20 Mar 24 (This Month)"));
        QVERIFY(!m_presenter.messages.contains(QStringLiteral("Limit: Max 1000 entries")));
    } else {
        QVERIFY(service.reportTitle.isEmpty());
        // value(0) gives an empty string for an empty list, so a missing message shows as a failed
        // comparison and not as an access past the end.
        QCOMPARE(m_presenter.messages.value(0), QStringLiteral("Limit: Max 1000 entries"));
    }
}

void tst_CashStatements::dayOpener_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("message");

    // An empty message in a row means that the statement opens. Both ends are covered: no entries
    // at all, and 1000, the first count over the limit.
    QTest::newRow("no entries") << 0 << "No Data Found";
    QTest::newRow("one entry") << 1 << "";
    QTest::newRow("999 entries") << 999 << "";
    QTest::newRow("1000 entries") << 1000 << "Limit: Max 1000 entries";
}

void tst_CashStatements::dayOpener()
{
    QFETCH(int, entries);
    QFETCH(QString, message);
    CashReportService service;
    for (int i = 0; i < entries; ++i)
        service.dayEntries.append(shownEntry(i, QStringLiteral("09:00 AM"), QString(), 1, 0, 0));
    // Set opposite to what opening leaves behind. A successful opening clears all three, the
    // editor included, which the period's opener does not do; a refusal must leave them as they
    // are.
    service.showReportPdf = true;
    service.showEditor = true;
    service.showDetails = true;

    service.preDate_generateExampleDocument();

    const bool opens = message.isEmpty();
    QCOMPARE(service.showDayPdf, opens);
    QCOMPARE(service.showReportPdf, !opens);
    QCOMPARE(service.showEditor, !opens);
    QCOMPARE(service.showDetails, !opens);
    if (opens)
        QVERIFY2(m_presenter.messages.isEmpty(), qPrintable(m_presenter.messages.join(u',')));
    else
        QCOMPARE(m_presenter.messages, QStringList{message});
}

void tst_CashStatements::closingThePanes()
{
    CashReportService service;
    service.showDayPane = true;
    service.showEditor = true;
    service.showDetails = true;
    service.showDayPdf = true;
    // Closing the day statement goes back one step only: the details, the editor and the day pane
    // under it remain open.
    service.closePDF();
    QVERIFY(!service.showDayPdf);
    QVERIFY(service.showDetails && service.showEditor && service.showDayPane);

    service.showReportPdf = true;
    service.showDayPdf = true;
    // Leaves the report as a whole. showDetails is still true from the first half of the test, so
    // all three flags that must fall were really set before the call.
    service.cancelHomeReport();
    QVERIFY(!service.showReportPdf && !service.showDetails && !service.showDayPdf);
    // The day pane shows again; the editor stays open.
    QVERIFY(service.showDayPane && service.showEditor);
}

void tst_CashStatements::singleDate_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("dayText");
    QTest::addColumn<QString>("monthText");

    // A day and month below ten show the leading zero in all the texts: 5 March gives "05" and
    // "03", not "5" and "3".
    QTest::newRow("padded") << QDate(2024, 3, 5) << "2024-03-05" << "05 Mar 24" << "05" << "03";
    QTest::newRow("two figures") << QDate(2024, 11, 15) << "2024-11-15" << "15 Nov 24" << "15"
                                 << "11";
}

void tst_CashStatements::singleDate()
{
    QFETCH(QDate, day);
    CashReportService service;
    // Choosing one date sets both ends of the period to it, so the start and end fields are
    // compared with the same column.
    service.singleDate(day, nullptr);
    QTEST(service.startDate, "text");
    QTEST(service.endDate, "text");
    QTEST(service.startLabel, "label");
    QTEST(service.endLabel, "label");
    QTEST(service.dayText, "dayText");
    QTEST(service.monthText, "monthText");
}

void tst_CashStatements::periodEntries_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("days");

    // Each row names the days that must come back for a period with both ends included. The entry
    // of 26 February lies one day before this period and must stay out.
    QTest::newRow("inside a month") << "2024-02-27" << "2024-02-29" << QStringList{"2024-02-28"};
    QTest::newRow("across months") << "2024-02-28" << "2024-03-01"
                                   << QStringList{"2024-02-28", "2024-03-01"};
    QTest::newRow("across years") << "2023-12-31" << "2024-01-01"
                                  << QStringList{"2023-12-31", "2024-01-01"};
    // The last second of 2021 and the first of 2024 are both in the data, right outside this
    // period, while the entry at 23:59:59 on 31 December 2023 still belongs to it.
    QTest::newRow("whole years") << "2022-01-01" << "2023-12-31"
                                 << QStringList{"2022-06-15", "2023-12-31"};
    QTest::newRow("a single day") << "2024-03-01" << "2024-03-01" << QStringList{"2024-03-01"};
    QTest::newRow("no entries") << "2024-04-01" << "2024-04-30" << QStringList{};
}

void tst_CashStatements::periodEntries()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QStringList, days);
    const QString bank = addParty(QStringLiteral("HBL"), 2);
    // The times press against the ends of days and years: an end date compared as a bare date,
    // without its hours, would lose the entry at 23:59:59.
    for (const QString &date : {QStringLiteral("2021-12-31 23:59:59"), QStringLiteral("2022-06-15 10:00:00"),
                                QStringLiteral("2023-12-31 23:59:59"), QStringLiteral("2024-01-01 00:00:00"),
                                QStringLiteral("2024-02-26 10:00:00"), QStringLiteral("2024-02-28 10:00:00"),
                                QStringLiteral("2024-03-01 08:00:00"), QStringLiteral("2024-03-02 08:00:00")})
        addCash(date, 10, 0, QStringLiteral("on ") + date.left(10));
    // A second entry on 1 March, earlier in the day, linked to a bank.
    addCash(QStringLiteral("2024-03-01 07:00:00"), 0, 5, QStringLiteral("fee"),
             bank + QStringLiteral("/Transactions/t9"));

    const auto byDay = CashReportPDF::periodEntries(m_business, first, last);
    QStringList keys = byDay.keys();
    // Sorted here so the comparison does not depend on the order in which the map hands out its
    // keys. ISO dates sort by time when sorted as text.
    keys.sort();
    QCOMPARE(keys, days);
    for (const QString &day : days) {
        // Each entry must be filed under its own date. The first ten characters of the stored text
        // are the date without the time.
        for (const CashModel &entry : byDay.value(day))
            QCOMPARE(entry.entryDate.toString().left(10), day);
    }
    // Two of the periods include 1 March. The 07:00 entry was inserted after the 08:00 one, so
    // finding it first shows that the time of day sets the order, not the insertion.
    if (days.contains(QStringLiteral("2024-03-01"))) {
        const QList<CashModel> march = byDay.value(QStringLiteral("2024-03-01"));
        QCOMPARE(march.size(), 2);
        // Oldest first; a bank gives its account number.
        QCOMPARE(march.at(0).details.toString(), QStringLiteral("fee"));
        QCOMPARE(march.at(0).name(), QStringLiteral("92-3001234567"));
        QCOMPARE(march.at(0).cashOutText, QStringLiteral("5"));
        QCOMPARE(march.at(0).cashInText, QString());
        QCOMPARE(march.at(0).dateText, QStringLiteral("07:00 AM"));
        // An entry without a link has no party and so an empty name.
        QCOMPARE(march.at(1).name(), QString());
    }
}

void tst_CashStatements::periodStatement_data()
{
    QTest::addColumn<bool>("detailed");
    QTest::newRow("day-wise") << false;
    QTest::newRow("detailed") << true;
}

void tst_CashStatements::periodStatement()
{
    QFETCH(bool, detailed);
    addMarchBook();
    CashReportService service;
    setPeriod(service, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-05"),
              QStringLiteral("Date Range"));
    // Opening comes before inputsOf because it composes the title and records the form, and both
    // are part of what gets printed.
    service.generateExampleDocument(detailed);
    QVERIFY(service.showReportPdf);

    const auto out = CashReportPDF::writeDocument(CashReportPDF::inputsOf(service),
                                                  PdfFrame::readInputs());
    QVERIFY(out);
    // The milliseconds since 1970 have 13 digits for a date in 2024. The next check then ties
    // those digits to the fixed clock.
    QVERIFY2(QRegularExpression(QStringLiteral("/CashReport\\d{13}\\.pdf$")).match(out->path).hasMatch(),
             qPrintable(out->path));
    QCOMPARE(QFileInfo(out->path).fileName(),
             QStringLiteral("CashReport%1.pdf").arg(kNow.toMSecsSinceEpoch()));
    // A written statement leaves its path in the settings. emptyInputsWriteNothing checks the
    // other side of this, where the earlier path stays.
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), out->path);
    QCOMPARE(PdfTools::info(out->path, QStringLiteral("Title")), QStringLiteral("Cashbook Statement"));

    // The balance counts money out as positive: 500 before the period, 500 - 200 + 50 = 350 after
    // 3 March, 350 + 80 = 430 after 5 March. The daily figure is in minus out, 200 - 50 = 150, and
    // the net is 200 - 130 = 70. An empty result from firstOutOfOrder means all the strings came
    // in this order.
    const QString text = PdfTools::text(out->path);
    // Balance before: 500; in the period IN 200, OUT 130, so cash in hand 430.
    QCOMPARE(PdfTools::firstOutOfOrder(
                 text, {QStringLiteral("Zod & Sons (Pvt)"), QStringLiteral("03001234567"),
                        QStringLiteral("Cashbook Statement"),
                        QStringLiteral("01 Mar 24 - 05 Mar 24 (Date Range)"),
                        QStringLiteral("Total IN (+)"), QStringLiteral("Total OUT (-)"),
                        QStringLiteral("Net Balance"), QStringLiteral("Rs 200"),
                        QStringLiteral("Rs 130"), QStringLiteral("Rs 70"),
                        QStringLiteral("No. of Entries: 5"), QStringLiteral("Date"),
                        QStringLiteral("Total IN"), QStringLiteral("Daily"),
                        QStringLiteral("Cash In"), QStringLiteral("01 Mar 24"),
                        QStringLiteral("Rs 500"), QStringLiteral("Entries 0"),
                        QStringLiteral("03 Mar 24"), QStringLiteral("200"), QStringLiteral("50"),
                        QStringLiteral("150"), QStringLiteral("Rs 350"), QStringLiteral("Entries 2")}),
             QString());
    // A separate search from the top of the text, for the last day, the grand total and the
    // footer.
    QCOMPARE(PdfTools::firstOutOfOrder(
                 text, {QStringLiteral("05 Mar 24"), QStringLiteral("80"), QStringLiteral("Rs 430"),
                        QStringLiteral("Grand Total"), QStringLiteral("200"), QStringLiteral("130"),
                        QStringLiteral("430"), QStringLiteral("Report Generated : 03:41 PM | 20 Mar 24"),
                        QStringLiteral("Start Using Tolvarane"), QStringLiteral("Install")}),
             QString());
    // Neither entry outside the period may be listed. The rent of February still counts through
    // the opening balance of 500; the sale of 8 March must not count at all.
    QVERIFY(!text.contains(QStringLiteral("later sale")));
    QVERIFY(!text.contains(QStringLiteral("rent")));
    // Details belong to the detailed form only. The day-wise form gives one row for each day and
    // so contains neither text.
    QCOMPARE(text.contains(QStringLiteral("sale")), detailed);
    QCOMPARE(text.contains(QStringLiteral("bus fare")), detailed);
    if (detailed) {
        // The party over the details, the bill number cut off, oldest first.
        QCOMPARE(PdfTools::firstOutOfOrder(
                     text, {QStringLiteral("03 Mar 24"), QStringLiteral("09:15 AM"),
                            QStringLiteral("Ali"), QStringLiteral("sale"),
                            QStringLiteral("06:00 PM"), QStringLiteral("tea"),
                            QStringLiteral("05 Mar 24"), QStringLiteral("bus fare")}),
                 QString());
        QVERIFY(!text.contains(QStringLiteral("_bill_")));
    }
}

void tst_CashStatements::oneDayStatement_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("totalIn");
    QTest::addColumn<QString>("totalOut");

    QTest::newRow("the whole day") << "" << 3 << "250" << "40";
    // An empty total stands for a printed "0"; the test puts it in when it compares the grand
    // total. Both sales contain the search word, so 200 + 50 = 250 and the tea drops out.
    QTest::newRow("a search open") << "sale" << 2 << "250" << "";
    QTest::newRow("a narrow search") << "tea" << 1 << "0" << "40";
}

void tst_CashStatements::oneDayStatement()
{
    QFETCH(QString, search);
    QFETCH(int, count);
    QFETCH(QString, totalIn);
    QFETCH(QString, totalOut);
    // Newest first, the balance through each entry (500 owed before the day).
    const QList<CashModel> day = {
        shownEntry(3, QStringLiteral("06:00 PM"), QStringLiteral("second sale"), 50, 0, 250),
        shownEntry(2, QStringLiteral("11:00 AM"), QStringLiteral("tea"), 0, 40, 300),
        shownEntry(1, QStringLiteral("09:00 AM"), QStringLiteral("first sale"), 200, 0, 260)};
    CashHomePDF::Inputs in;
    for (const CashModel &entry : day) {
        // Every text contains the empty string, so an empty search keeps the whole day. The totals
        // must come from the entries that are left, not from the full day.
        if (entry.details.toString().contains(search))
            in.entries.append(entry);
    }
    in.dayLabel = QStringLiteral("Sun, 03 Mar 2024");

    const auto out = CashHomePDF::writeDocument(in, PdfFrame::readInputs());
    QVERIFY(out);
    QCOMPARE(QFileInfo(out->path).fileName(),
             QStringLiteral("CashReport_%1.pdf").arg(kNow.toMSecsSinceEpoch()));
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), out->path);
    const QString text = PdfTools::text(out->path);
    const QString in250 = totalIn == QLatin1String("0") ? QStringLiteral("Rs 0")
                                                        : QStringLiteral("Rs ") + totalIn;
    QCOMPARE(PdfTools::firstOutOfOrder(
                 text, {QStringLiteral("Cashbook Statement"), QStringLiteral("Sun, 03 Mar 2024"),
                        QStringLiteral("Total IN (+)"), in250,
                        QStringLiteral("No. of Entries: ") + QString::number(count),
                        QStringLiteral("Time"), QStringLiteral("Total OUT"), QStringLiteral("Cash In")}),
             QString());
    // The daily figure is a column of the period statement; a statement of one day has no use for
    // it.
    QVERIFY(!text.contains(QStringLiteral("Daily")));
    for (const CashModel &entry : day) {
        const QString details = entry.details.toString();
        // An entry is printed exactly when the search keeps it, which checks both that the matches
        // are there and that the others are gone.
        QCOMPARE(text.contains(details), details.contains(search));
    }
    const qsizetype grand = text.indexOf(QStringLiteral("Grand Total"));
    QVERIFY(grand > 0);
    // Takes the rest of the line that holds "Grand Total" and reduces the gaps between columns to
    // single spaces, so the whole day reads "Grand Total 250 40".
    const QString totals = text.mid(grand).section(u'\n', 0, 0).simplified();
    QCOMPARE(totals, (QStringLiteral("Grand Total ") + totalIn + u' '
                      + (totalOut.isEmpty() ? QStringLiteral("0") : totalOut)));
    if (search.isEmpty()) {
        // Newest first; the first row's cash in hand is the day's closing balance.
        QCOMPARE(PdfTools::firstOutOfOrder(
                     text, {QStringLiteral("06:00 PM"), QStringLiteral("second sale"),
                            QStringLiteral("Rs 250"), QStringLiteral("11:00 AM"),
                            QStringLiteral("09:00 AM")}),
                 QString());
    }
}

void tst_CashStatements::rightToLeftTexts()
{
    const QString urdu = QStringLiteral("آٹا اور چینی");
    CashHomePDF::Inputs day;
    day.entries = {shownEntry(1, QStringLiteral("09:00 AM"), urdu, 100, 0, -100),
                   shownEntry(2, QStringLiteral("08:00 AM"), QStringLiteral("milk"), 0, 10, 0)};
    day.dayLabel = QStringLiteral("Sun, 03 Mar 2024");
    // Saved before readInputs is called, since that call collects the business name for the page.
    AppSharedPref::saveInfo(QStringLiteral("username"), QStringLiteral("رحمان کریانہ"));
    const auto dayOut = CashHomePDF::writeDocument(day, PdfFrame::readInputs());
    QVERIFY(dayOut);
    const QString dayText = PdfTools::pageText(dayOut->path, 1);
    // The words are looked up one by one, because text taken from a PDF need not give the words of
    // a right-to-left line in the order they were written.
    for (const QString &word : urdu.split(u' ') + QStringLiteral("رحمان کریانہ").split(u' '))
        QVERIFY2(dayText.contains(word), qPrintable(word));
    QVERIFY(dayText.contains(QStringLiteral("Sun, 03 Mar 2024")));

    const QString party = addParty(QStringLiteral("نادیہ بیگم"));
    addCash(QStringLiteral("2024-03-03 10:00:00"), 100, 0, urdu,
             party + QStringLiteral("/Transactions/t1"));
    CashReportService service;
    setPeriod(service, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-03"),
              QStringLiteral("تاریخ کی حد"));
    service.generateExampleDocument(true);
    const auto periodOut = CashReportPDF::writeDocument(CashReportPDF::inputsOf(service),
                                                        PdfFrame::readInputs());
    QVERIFY(periodOut);
    const QString periodText = PdfTools::pageText(periodOut->path, 1);
    // Three sources of right-to-left text meet in the period statement: the entry's details, the
    // party's name and the name of the period in the title.
    for (const QString &word : urdu.split(u' ') + QStringLiteral("نادیہ بیگم").split(u' ')
                                   + QStringLiteral("تاریخ کی حد").split(u' '))
        QVERIFY2(periodText.contains(word), qPrintable(word));
    QVERIFY(CashReportPDF::textRtl(urdu));
    // A text that begins with a quotation mark counts as right to left even with Latin letters in
    // it, while one that begins with a Latin letter or a digit does not.
    QVERIFY(CashReportPDF::textRtl(QStringLiteral("\"Quoted\" Traders")));
    QVERIFY(!CashReportPDF::textRtl(QStringLiteral("Zod & Sons (Pvt)")));
    QVERIFY(!CashReportPDF::textRtl(QStringLiteral("03 Mar 24")));
}

void tst_CashStatements::rightToLeftPeriodTitle_data()
{
    addRightToLeftLanguages();
}

// The period title of a right-to-left interface: the dates read as written,
// the period's name after them in brackets that enclose it.
void tst_CashStatements::rightToLeftPeriodTitle()
{
    QFETCH(QString, language);
    S::load(language);
    // Restores English however the test ends, since a failed check returns at once and the tests
    // that follow compare English texts.
    const auto english = qScopeGuard([] { S::load(QStringLiteral("en")); });
    addCash(QStringLiteral("2024-03-01 10:00:00"), 100, 0, QStringLiteral("milk"));
    addCash(QStringLiteral("2024-03-16 10:00:00"), 0, 40, QStringLiteral("bread"));

    // The report as it opens: this month, named in the interface's language.
    CashReportService service;
    const QString name = S::of().this_month().trimmed();
    // Guards the premise of the test: if the period's name were not right to left in this
    // language, the bracket check below would prove nothing.
    QVERIFY(CashReportPDF::textRtl(name));
    // The service picks its own period here, the current month up to the fixed date, and loads it
    // in the background. The rows have to arrive before the report can open.
    service.get(nullptr);
    QTRY_VERIFY(!service.dayRowsAscending.isEmpty());
    service.generateExampleDocument(true);
    QCOMPARE(service.reportTitle, QStringLiteral("01 Mar 24 - 20 Mar 24 (") + name + u')');
    const auto out = CashReportPDF::writeDocument(CashReportPDF::inputsOf(service),
                                                  PdfFrame::readInputs());
    QVERIFY(out);

    // The title's line is found by its bracket. The printed words are then checked twice: the
    // dates must read from left to right, and the brackets must enclose the name as seen on the
    // page.
    const QList<PdfTools::Word> line = PdfTools::lineOf(PdfTools::words(out->path), QStringLiteral("("));
    const QString printed = PdfTools::printed(line);
    QVERIFY2(printed.contains(QStringLiteral("01 Mar 24 - 20 Mar 24")), qPrintable(printed));
    QVERIFY2(PdfTools::bracketsEncloseRightToLeft(line), qPrintable(printed));
}

void tst_CashStatements::emptyInputsWriteNothing()
{
    // A path from an earlier statement is put in first, so the test can tell "left alone" from
    // "never set". Empty inputs must neither replace it nor leave a file behind.
    AppSharedPref::saveInfo(QStringLiteral("pdfPath"), QStringLiteral("/earlier.pdf"));
    QVERIFY(!CashReportPDF::writeDocument({}, PdfFrame::readInputs()));
    QVERIFY(!CashHomePDF::writeDocument({}, PdfFrame::readInputs()));
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), QStringLiteral("/earlier.pdf"));
    QVERIFY(QDir(PdfFrame::documentsFolder()).entryList(QDir::Files).isEmpty());
}

void tst_CashStatements::reportPaneGeneratesOnChange()
{
    addMarchBook();
    CashReportService service;
    setPeriod(service, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-05"),
              QStringLiteral("Date Range"));
    CashReportPDF pane;
    pane.setService(&service);
    PdfPreviewPane *preview = pane.preview();
    // Attaching the service to the pane makes nothing while no report is open.
    QCOMPARE(preview->generations(), 0);

    service.generateExampleDocument(false);
    QCOMPARE(preview->generations(), 1);
    QVERIFY(!preview->failed());
    QCOMPARE(preview->titleBar()->title(), QStringLiteral("CashBook Report"));
    // A repaint of the screen makes nothing new.
    service.notifyListeners();
    // The pane is told of every change in the service, most of which do not touch the report. It
    // makes a new document only when the content to print differs from the last one.
    QCOMPARE(preview->generations(), 1);
    // The other form, then another period: each once.
    service.generateExampleDocument(true);
    QCOMPARE(preview->generations(), 2);
    setPeriod(service, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-08"),
              QStringLiteral("Date Range"));
    service.notifyListeners();
    // setPeriod alone tells nobody; the notification after it makes the pane compare its inputs
    // and find the longer period.
    QCOMPARE(preview->generations(), 3);
    QVERIFY(PdfTools::text(preview->writtenPath()).contains(QStringLiteral("later sale")));
    // The title stays the one composed at opening.
    QVERIFY(PdfTools::text(preview->writtenPath()).contains(QStringLiteral("05 Mar 24 (Date Range)")));

    QString opened;
    // Takes the place of the system's viewer, so the test learns which file would be opened.
    // Returning true reports success, which download() passes on.
    PdfPreviewPane::opener = [&](const QUrl &url) {
        opened = url.toLocalFile();
        return true;
    };
    QVERIFY(preview->download());
    // The function above refers to a local variable, so it must not stay installed after this
    // test.
    PdfPreviewPane::opener = nullptr;
    // Canonical paths are compared, so two spellings of one path, for instance through a symbolic
    // link, count as the same file.
    QCOMPARE(QFileInfo(opened).canonicalFilePath(), QFileInfo(preview->writtenPath()).canonicalFilePath());

    preview->titleBar()->closeButton()->click();
    QVERIFY(!service.showReportPdf);
    // With the report closed, a notification makes no document and the count stays at 3.
    service.notifyListeners();
    QCOMPARE(preview->generations(), 3);
    // Opened again: made again.
    service.generateExampleDocument(true);
    // The form and the period are the same as in the last document, yet it is made again: closing
    // the pane makes it forget what it had shown.
    QCOMPARE(preview->generations(), 4);
}

void tst_CashStatements::reportPanePrints()
{
    addMarchBook();
    CashReportService service;
    setPeriod(service, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-05"),
              QStringLiteral("Date Range"));
    CashReportPDF pane;
    pane.setService(&service);
    service.generateExampleDocument(true);

    const QString printed = m_env.path() + QStringLiteral("/printed.pdf");
    bool asked = false;
    // Stands in for the print dialog: it points the printer at a PDF file, whose text can be read
    // back, and returns true as if the user had confirmed. The local variables it uses must
    // outlive the click below.
    CashReportPDF::printDialog = [&](QPrinter &printer, QWidget *) {
        asked = true;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    };
    auto *button = pane.findChild<KitButton *>(QStringLiteral("cashReportPrint"));
    QVERIFY(button);
    button->click();
    QVERIFY(asked);
    QVERIFY(QFileInfo::exists(printed));
    const QString text = PdfTools::text(printed);
    QCOMPARE(PdfTools::firstOutOfOrder(
                 text, {QStringLiteral("Cashbook Statement"), QStringLiteral("No. of Entries: 5"),
                        QStringLiteral("Ali"), QStringLiteral("bus fare"),
                        QStringLiteral("Grand Total")}),
             QString());

    // Cancelled: nothing printed.
    QFile::remove(printed);
    // Returning false is the user's cancel. The file of the first printing was removed just
    // before, so a file found afterwards could only come from this call.
    CashReportPDF::printDialog = [](QPrinter &, QWidget *) { return false; };
    QVERIFY(!pane.print());
    QVERIFY(!QFileInfo::exists(printed));
    CashReportPDF::printDialog = nullptr;
}

void tst_CashStatements::dayPaneFollowsTheSearch()
{
    CashReportService service;
    // Filled by hand, without the database. dayEntriesAll holds the whole day and dayEntries what
    // the search leaves of it; the statement prints the latter.
    service.dayDateLabel = QStringLiteral(" Sun, 03 Mar 2024 ");
    service.dayEntriesAll = {
        shownEntry(2, QStringLiteral("11:00 AM"), QStringLiteral("tea"), 0, 40, 300),
        shownEntry(1, QStringLiteral("09:00 AM"), QStringLiteral("first sale"), 200, 0, 260)};
    service.dayEntries = service.dayEntriesAll;
    CashHomePDF pane;
    pane.setService(&service);
    service.preDate_generateExampleDocument();
    QVERIFY(service.showDayPdf);
    QCOMPARE(pane.preview()->generations(), 1);
    QVERIFY(PdfTools::text(pane.preview()->writtenPath()).contains(QStringLiteral("No. of Entries: 2")));
    service.notifyListeners();
    // Nothing changed since the document was made, so the notification must not make a second one.
    QCOMPARE(pane.preview()->generations(), 1);

    // The search narrows what the pane shows, and so the statement.
    service.dayEntries = {service.dayEntriesAll.at(1)};
    service.daySearchActive = true;
    service.notifyListeners();
    QCOMPARE(pane.preview()->generations(), 2);
    const QString text = PdfTools::text(pane.preview()->writtenPath());
    QVERIFY(text.contains(QStringLiteral("No. of Entries: 1")));
    QVERIFY(!text.contains(QStringLiteral("tea")));

    pane.preview()->titleBar()->closeButton()->click();
    QVERIFY(!service.showDayPdf);
}

// The day as the service loads it from the database: each printed row has
// its time in the Time column.
void tst_CashStatements::dayStatementOfTheLoadedDay()
{
    addMarchBook();
    CashReportService service;
    service.showPreDate(QStringLiteral("2024-03-03"), nullptr);
    // showPreDate loads in the background, and dayEntries is complete only once dayLoading has
    // fallen.
    QTRY_VERIFY(!service.dayLoading);
    QCOMPARE(service.dayEntries.size(), 2);
    CashHomePDF pane;
    pane.setService(&service);
    service.preDate_generateExampleDocument();
    QVERIFY(service.showDayPdf);
    const QString text = PdfTools::text(pane.preview()->writtenPath());
    // Gives the part of a printed line up to and including the details: everything after the last
    // line break before them. Anything printed between the time and the details would show up in
    // the comparison, and details that are not found give an empty string.
    const auto rowOf = [&text](const QString &details) {
        const qsizetype at = text.indexOf(details);
        return at < 0 ? QString() : text.left(at).section(u'\n', -1) + details;
    };
    // Newest first: the tea at 6 in the evening, then the sale of the morning.
    QCOMPARE(rowOf(QStringLiteral("tea")).simplified(), QStringLiteral("06:00 PM tea"));
    QCOMPARE(rowOf(QStringLiteral("sale")).simplified(), QStringLiteral("09:15 AM sale"));
    QCOMPARE(PdfTools::firstOutOfOrder(text, {QStringLiteral("06:00 PM"), QStringLiteral("09:15 AM")}),
             QString());
}

void tst_CashStatements::reportTypeDialog()
{
    QWidget window;
    window.resize(900, 700);
    window.show();
    // The checks for a visible dialog need a window that is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CashReportService service;

    // Without day rows: a toast, no dialog.
    CashReportTypeDialog::open(&window, &service);
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("No Data Found!")});
    QVERIFY(!window.findChild<QWidget *>(QStringLiteral("cashReportTypeDialog")));

    // The pass for each form starts from an open dialog with nothing chosen, and showReportPdf is
    // lowered first so that the second pass cannot succeed on the result of the first.
    service.dayRowsAscending = manyDays(3);
    service.dayRows = service.dayRowsAscending;
    for (const bool detailed : {false, true}) {
        m_presenter.messages.clear();
        service.showReportPdf = false;
        CashReportTypeDialog::open(&window, &service);
        // A QPointer turns null when the dialog is deleted, which is how the test notices below
        // that it has closed.
        QPointer<QWidget> dialog = window.findChild<QWidget *>(QStringLiteral("cashReportTypeDialog"));
        QVERIFY(dialog && dialog->isVisible());
        auto *download = dialog->findChild<KitButton *>(QStringLiteral("reportTypeDownload"));
        QVERIFY(download);
        QCOMPARE(download->text().toUpper(), QStringLiteral("DOWNLOAD"));
        // Download without a choice only asks for one. The dialog must stay open, so that the user
        // can still choose.
        download->click();
        QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Select Report Type")});
        QVERIFY(dialog && dialog->isVisible());

        // Row 0 is the detailed form and row 1 the day-wise one, so the number runs opposite to
        // the flag.
        const int value = detailed ? 0 : 1;
        // A tap on the label does not choose.
        auto *row = dialog->findChild<ChoiceRow *>(QStringLiteral("reportTypeRow_%1").arg(value));
        QVERIFY(row);
        row->click();
        QVERIFY(!row->marked());
        auto *radio = dialog->findChild<RadioMark *>(QStringLiteral("reportTypeRadio_%1").arg(value));
        QTest::mouseClick(radio, Qt::LeftButton);
        QVERIFY(row->marked());
        QTest::mouseClick(radio, Qt::LeftButton); // chosen stays chosen
        QVERIFY(row->marked());
        download->click();
        // The dialog may be deleted only after control returns to the event loop, so the test
        // waits for it instead of checking at once.
        QTRY_VERIFY(!dialog);
        QVERIFY(service.showReportPdf);
        QCOMPARE(service.reportDetailed, detailed);
    }
}

// Without the mouse: Tab reaches the rows, Space or Enter on the focused one
// chooses it, Tab then reaches Download.
void tst_CashStatements::reportTypeDialogByKeys()
{
    KitKeys::install();
    QWidget window;
    window.resize(900, 700);
    window.show();
    // Active, not just exposed: key presses go to the focus widget, and the application has one
    // only while a window of it is active.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    CashReportService service;
    service.dayRowsAscending = manyDays(3);
    service.dayRows = service.dayRowsAscending;
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        service.showReportPdf = false;
        CashReportTypeDialog::open(&window, &service);
        QPointer<QWidget> dialog = window.findChild<QWidget *>(QStringLiteral("cashReportTypeDialog"));
        QVERIFY(dialog && dialog->isVisible());
        auto *first = dialog->findChild<ChoiceRow *>(QStringLiteral("reportTypeRow_0"));
        auto *second = dialog->findChild<ChoiceRow *>(QStringLiteral("reportTypeRow_1"));
        QVERIFY(first && second);
        // At most six presses, so a row that Tab cannot reach ends in the failed comparison below
        // and not in an endless loop.
        for (int tabs = 0; tabs < 6 && QApplication::focusWidget() != second; ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), second);
        QTest::keyClick(second, key);
        // The first row must stay unmarked, which shows that the key acted on the focused row and
        // not on a default one.
        QVERIFY2(second->marked() && !first->marked(), "the key did not choose the focused row");
        // Enter on a row only chooses it. It must not also accept the dialog, which happens
        // through Download.
        QVERIFY(dialog->isVisible());
        for (int tabs = 0; tabs < 6 && QApplication::focusWidget()->objectName() != "reportTypeDownload"; ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!dialog);
        QVERIFY(service.showReportPdf);
        // The second row is the day-wise form, so the report opens without details.
        QCOMPARE(service.reportDetailed, false);
    }
}

void tst_CashStatements::reportTypeDialogLooks_data()
{
    addLayoutDirections();
}

void tst_CashStatements::reportTypeDialogLooks()
{
    QFETCH(Qt::LayoutDirection, direction);
    // The direction applies to the whole application and is set before the window is built. It is
    // put back at the end, since later tests expect left to right.
    QGuiApplication::setLayoutDirection(direction);
    QWidget window;
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CashReportService service;
    service.dayRows = manyDays(1);
    CashReportTypeDialog::open(&window, &service);
    auto *dialog = window.findChild<OverlayDialog *>(QStringLiteral("cashReportTypeDialog"));
    QVERIFY(dialog);
    // The card stands in the middle of the window, at its size.
    QCOMPARE(dialog->card()->size(), QSize(500, 400));
    // One pixel of tolerance is needed for whole numbers: a card 500 wide in a window 900 wide
    // spans 200 to 699, whose centre is 449, while half of the window is 450.
    QVERIFY(qAbs(dialog->card()->geometry().center().x() - window.width() / 2) <= 1);
    auto *title = dialog->findChild<QLabel *>(QStringLiteral("reportTypeTitle"));
    QCOMPARE(title->text(), QStringLiteral("Select Report type"));
    auto *row = dialog->findChild<ChoiceRow *>(QStringLiteral("reportTypeRow_0"));
    // The mark stands where the window reads from.
    const bool markFirst = row->radio()->geometry().center().x() < row->label()->geometry().center().x();
    QCOMPARE(markFirst, direction == Qt::LeftToRight);
    // Pictures are saved only where the folder exists, so the checks above also run on a machine
    // without it.
    if (QFileInfo(kShots).isDir()) {
        const QString name = direction == Qt::LeftToRight ? QStringLiteral("/report-type-ltr.png")
                                                          : QStringLiteral("/report-type-rtl.png");
        QVERIFY(window.grab().save(kShots + name));
    }
    dialog->reject();
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// Makes pictures of the pages for looking at. Beyond that it checks only that the documents could
// be written and rendered, not what they contain.
void tst_CashStatements::renders()
{
    if (!QFileInfo(kShots).isDir())
        QSKIP("no folder for the renders");
    const QString party = addParty(QStringLiteral("نادیہ بیگم"));
    // Lies before the period, so the statement starts from an opening balance of 700.
    addCash(QStringLiteral("2024-02-20 10:00:00"), 0, 700, QStringLiteral("stock"));
    for (int day = 1; day <= 12; ++day) {
        // The remainder varies the days: 1, 2, 3 and then no entries, repeated, which gives 18
        // entries in 12 days with days 4, 8 and 12 empty.
        for (int i = 0; i < day % 4; ++i) {
            // The entries of a day fall at 09:30, 12:30 and 15:30; both numbers are padded to two
            // digits so the stamp stays a valid date and time.
            const QString at = QStringLiteral("2024-03-%1 %2:30:00").arg(day, 2, 10, QLatin1Char('0')).arg(9 + i * 3, 2, 10, QLatin1Char('0'));
            // Even entries bring money in, odd ones take 45.5 out. On day 3 that is 450 in, 45.5
            // out and 450 in. The first entry of each day belongs to the party, the third has
            // right-to-left details.
            addCash(at, i % 2 ? 0.0 : 150.0 * day, i % 2 ? 45.5 : 0.0,
                     i == 2 ? QStringLiteral("آٹا اور چینی") : QStringLiteral("entry %1.%2").arg(day).arg(i),
                     i == 0 ? party + QStringLiteral("/Transactions/t%1").arg(day) : QString());
        }
    }
    CashReportService service;
    setPeriod(service, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-12"),
              QStringLiteral("Date Range"));
    for (const bool detailed : {true, false}) {
        service.generateExampleDocument(detailed);
        const auto out = CashReportPDF::writeDocument(CashReportPDF::inputsOf(service),
                                                      PdfFrame::readInputs());
        QVERIFY(out);
        const QString base = kShots + (detailed ? QStringLiteral("/period-detailed")
                                                : QStringLiteral("/period-daywise"));
        QVERIFY(PdfTools::render(out->path, 1, base + QStringLiteral("-p1")));
        // The last page carries the end of the table and the footer. For a document of a single
        // page both pictures show the same page.
        QVERIFY(PdfTools::render(out->path, out->pages, base + QStringLiteral("-last")));
    }
    CashHomePDF::Inputs day;
    day.dayLabel = QStringLiteral("Sun, 03 Mar 2024");
    // Newest first, with balances that go below zero and follow from each other upwards: -790.5 +
    // 45.5 = -745, then -745 - 450 = -1195.
    day.entries = {shownEntry(3, QStringLiteral("03:30 PM"), QStringLiteral("آٹا اور چینی"), 450, 0, -1195),
                   shownEntry(2, QStringLiteral("12:30 PM"), QStringLiteral("entry 3.1"), 0, 45.5, -745),
                   shownEntry(1, QStringLiteral("09:30 AM"), QStringLiteral("entry 3.0"), 450, 0, -790.5)};
    const auto out = CashHomePDF::writeDocument(day, PdfFrame::readInputs());
    QVERIFY(out);
    QVERIFY(PdfTools::render(out->path, 1, kShots + QStringLiteral("/one-day-p1")));
}

// Makes the application object that the widgets need and runs the class. The moc file is included
// after it because a class with Q_OBJECT declared in a .cpp file gets its generated code that way.
QTEST_MAIN(tst_CashStatements)
#include "tst_cashstatements.moc"

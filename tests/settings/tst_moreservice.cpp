// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The More section's service over a real database: the Backup row's state from
// the rows still to upload, the business currency's country, the pane
// selectors, the back rule on a fixed clock, and the help and about links
// through a recording launcher.
#include "morefixture.h"

#include <moreservice.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <colorclass.h>
#include <hostsettings.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <testrows.h>
#include <uibridge.h>

#include <s.h>

#include <QSignalSpy>
#include <QtTest>

namespace {

using MoreFixture::Desktop;
using MoreFixture::Presenter;

// The start of the fixed clock in backRule(). The gaps are added to it, so no result there depends
// on the time of day or on how long the test runs.
const QDateTime kNow(QDate(2024, 3, 1), QTime(10, 0));

} // namespace

// Qt Test runs a function once per row of its _data twin, with init() before and cleanup() after
// the row, so a row begins with a renewed environment, a reset session and empty recordings. What
// the service does shows up in three places: its own public fields, the messages and errors kept
// by m_presenter, and the links kept by m_desktop.
class tst_MoreService : public QObject
{
    Q_OBJECT

private slots:
    // The expected texts, such as "Press again to exit", are the English ones, so the language is
    // loaded before the first test.
    void initTestCase() { S::load(QStringLiteral("en")); }
    void init();
    void cleanup();
    // init() closes the database only ahead of a test, so the one used by the last test is still
    // open here.
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void backupState_data();
    void backupState();
    void countryCode_data();
    void countryCode();
    void paneSelectors_data();
    void paneSelectors();
    void backRule_data();
    void backRule();
    void whatsapp_data();
    void whatsapp();
    void webLinks_data();
    void webLinks();
    void call_data();
    void call();

private:
    // A service whose currency rows are a few of the catalogue's, in its order.
    static void seedCurrencies(MoreService &service);

    TestEnv m_env;
    Presenter m_presenter;
    Desktop m_desktop;
};

void tst_MoreService::init()
{
    // The database is closed before the environment is renewed, so that a connection opened by the
    // previous test is not carried over into this one.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // Assigning a new value empties the recordings while the object keeps its address, which is
    // the one UiBridge is given.
    m_presenter = Presenter();
    UiBridge::setPresenter(&m_presenter);
    m_desktop = Desktop();
    m_desktop.install();
    // The expected links are put together from these three values: the helpline 920000111222 with
    // its plus sign appears in the call, the app link and the chat link, and the privacy link is
    // the web site with "/privacy" after it.
    AppSharedPref::saveInfo(QLatin1String(HostSettings::kHelpline), QStringLiteral("+920000111222"));
    AppSharedPref::saveInfo(QLatin1String(HostSettings::kClickToChat), QStringLiteral("https://chat.test"));
    AppSharedPref::saveInfo(QLatin1String(HostSettings::kWebSite), QStringLiteral("https://site.test"));
}

void tst_MoreService::cleanup()
{
    // cleanup() also runs after a test that stopped at a failed check, so what a test has
    // installed is taken out here and not at the end of the test itself.
    Desktop::uninstall();
    UiBridge::setPresenter(nullptr);
    // The clock of backRule() refers to a local variable of that function, so it must not be
    // called once the function has returned.
    AppClock::fixed = nullptr;
}

void tst_MoreService::seedCurrencies(MoreService &service)
{
    // Real rows in catalogue order, so the same answers hold once the
    // service fills the whole catalogue itself.
    if (!service.currencyList.isEmpty())
        return;
    // Name, symbol, country. The order matters: Euro stands before United States Dollar, which is
    // why a text that holds both names gives FR in countryCode().
    service.currencyList = {{QStringLiteral("Pakistan Rupee"), QStringLiteral("₨"), QStringLiteral("PK")},
                            {QStringLiteral("Euro"), QStringLiteral("€"), QStringLiteral("FR")},
                            {QStringLiteral("Indian Rupee"), QStringLiteral("₹"), QStringLiteral("IN")},
                            {QStringLiteral("United States Dollar"), QStringLiteral("$"), QStringLiteral("US")}};
    // Both lists get the same rows, so the answer does not depend on which of them a lookup reads.
    service.fullCurrencyList = service.currencyList;
}

void tst_MoreService::backupState_data()
{
    // The number of unsynced rows to insert. With broken set it is not what the count returns: a
    // table is dropped and the count is expected to be -1.
    QTest::addColumn<int>("waiting");
    QTest::addColumn<bool>("broken");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QRgb>("color");

    QTest::newRow("nothing waits") << 0 << false << " (Successful)" << ColorClass::backedUp;
    QTest::newRow("one row waits") << 1 << false << " (Not Successful)" << ColorClass::notBackedUp;
    QTest::newRow("two rows wait") << 2 << false << " (Not Successful)" << ColorClass::notBackedUp;
    // The count fails (-1): that is no proof of an upload.
    QTest::newRow("count fails") << 0 << true << " (Not Successful)" << ColorClass::notBackedUp;
}

void tst_MoreService::backupState()
{
    QFETCH(int, waiting);
    QFETCH(bool, broken);
    QFETCH(QString, status);
    QFETCH(QRgb, color);

    // isSynced 1 keeps the business itself out of the count, so that "nothing waits" can expect 0.
    // Its currency text holds the name Euro, which gives the FR checked at the end.
    const qint64 business = TestRows::insert(
        "Business", {{"name", "Shop"}, {"currency", "Euro-€"}, {"isSynced", 1}});
    Session::businessId = QString::number(business);
    // Rows of different books, so the state follows the whole count.
    const qint64 party = TestRows::insert("Clients", {{"business_id", business}, {"isSynced", 1}});
    // Both forms of "not synced" are used: row 0 is a client with isSynced NULL, row 1 a
    // transaction with isSynced 0. With waiting at 2 the count must therefore cover two tables and
    // both forms.
    for (int i = 0; i < waiting; ++i) {
        if (i % 2)
            QVERIFY(TestRows::insert("Transactions", {{"customer_id", party}, {"isSynced", 0}}) > 0);
        else
            QVERIFY(TestRows::insert("Clients", {{"business_id", business}}) > 0); // isSynced NULL
    }
    // Only the Invoice table goes. Business is still there, so the test can tell a failed count
    // from a database that cannot be read at all.
    if (broken)
        QVERIFY(SqlExec::change(QStringLiteral("DROP TABLE Invoice"), {}) >= 0);
    // Checks the arranged data before the service is involved, so a failure on this line points to
    // the rows or the count and not to resume().
    QCOMPARE(SQLHelper::getCountOfNotSynced(), broken ? -1 : waiting);

    MoreService service;
    seedCurrencies(service);
    QSignalSpy changed(&service, &MoreService::changed);
    // waitFor() runs the event loop until the coroutine has finished, so the fields compared below
    // are in their final state.
    QCoro::waitFor(service.resume());
    QCOMPARE(service.backupStatus, status);
    // fromRgba() keeps the alpha byte, which the QColor constructor for a QRgb ignores, so the
    // comparison covers alpha too.
    QCOMPARE(service.backupStatusColor, QColor::fromRgba(color));
    // The business row is still read.
    QCOMPARE(service.countryCode, QStringLiteral("FR"));
    // At least one signal is required. How many times resume() reports is left open.
    QVERIFY(changed.count() >= 1);
}

void tst_MoreService::countryCode_data()
{
    QTest::addColumn<bool>("hasBusiness");
    QTest::addColumn<QVariant>("currency");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("businessCurrency");

    // A variant of string type without a value is null, so the column gets no text, in contrast to
    // the empty text of the first row.
    const QVariant none = QVariant(QMetaType::fromType<QString>());
    // An empty or missing currency sets PK, while a text in which no listed name occurs leaves the
    // code as it was. In the last column "" and QString() ask for the same thing, because a null
    // and an empty QString compare equal.
    QTest::newRow("empty text") << true << QVariant(QString("")) << "PK" << "";
    QTest::newRow("no text at all") << true << none << "PK" << QString();
    QTest::newRow("dollar") << true << QVariant("United States Dollar-$") << "US"
                            << "United States Dollar-$";
    // The first row of the list whose name occurs wins, wherever it stands in the text.
    QTest::newRow("two names") << true << QVariant("United States Dollar-$ Euro") << "FR"
                               << "United States Dollar-$ Euro";
    // XX is what the test itself puts into countryCode before resume(), so this row expects the
    // value to be kept. The business currency is taken over all the same.
    QTest::newRow("no row's name") << true << QVariant("Galactic Credit-¤") << "XX"
                                   << "Galactic Credit-¤";
    QTest::newRow("names are case-sensitive") << true << QVariant("euro-€") << "XX" << "euro-€";
    QTest::newRow("no business row") << false << QVariant() << "XX" << QString();
}

void tst_MoreService::countryCode()
{
    QFETCH(bool, hasBusiness);
    QFETCH(QVariant, currency);
    QFETCH(QString, code);
    QFETCH(QString, businessCurrency);

    const qint64 business = TestRows::insert("Business", {{"name", "Shop"}, {"currency", currency}});
    // The business row is inserted in both cases. Without a business the session only points to
    // another id, 999, so the lookup finds nothing although the table is not empty.
    Session::businessId = hasBusiness ? QString::number(business) : QStringLiteral("999");

    MoreService service;
    seedCurrencies(service);
    // A value of its own, to tell "kept" from "set to Pakistan".
    service.countryCode = QStringLiteral("XX");
    QCoro::waitFor(service.resume());
    QCOMPARE(service.countryCode, code);
    QCOMPARE(service.businessCurrency, businessCurrency);
    // The backup state is shown with or without a business row.
    QVERIFY(!service.backupStatus.isEmpty());
}

void tst_MoreService::paneSelectors_data()
{
    // An index into the selectors list of paneSelectors(), so the numbers here and the order there
    // have to change together.
    QTest::addColumn<int>("selector");
    QTest::addColumn<QList<bool>>("flags"); // settings, help, backup, about

    QTest::newRow("settings") << 0 << QList<bool>{true, false, false, false};
    QTest::newRow("help") << 1 << QList<bool>{false, true, false, false};
    QTest::newRow("backup") << 2 << QList<bool>{false, false, true, false};
    QTest::newRow("about") << 3 << QList<bool>{false, false, false, true};
}

void tst_MoreService::paneSelectors()
{
    QFETCH(int, selector);
    QFETCH(QList<bool>, flags);
    // Kept in the order of the flags: selector 2 is showbackUp and its row has the third flag set.
    const QList<void (MoreService::*)()> selectors = {
        &MoreService::setVisible, &MoreService::setVisiblehelpSupport, &MoreService::showbackUp,
        &MoreService::setVisibleAboutUS};

    MoreService service;
    // Reads the four fields anew at each call, in the order of the flags column.
    const auto shown = [&] {
        return QList<bool>{service.visibleSettings, service.visibleHelpSupport, service.visibleBackup,
                           service.visibleAboutUs};
    };
    // A new service shows the backup pane before any selector has run. The extra parentheses keep
    // the commas inside the braces from being taken as separators of the macro's arguments.
    QCOMPARE(shown(), (QList<bool>{false, false, true, false}));
    // From every other pane, and again from itself.
    for (const auto from : selectors) {
        (service.*from)();
        // Created after the step to the starting pane, so the signal of that step is not counted.
        QSignalSpy changed(&service, &MoreService::changed);
        (service.*selectors.at(selector))();
        QCOMPARE(shown(), flags);
        // One signal is expected even when the pane was already the one shown, as happens when the
        // starting selector is the tested one.
        QCOMPARE(changed.count(), 1);
    }
}

void tst_MoreService::backRule_data()
{
    // Milliseconds between the first back request and the second.
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("secondPops");

    QTest::newRow("at once") << 0 << true;
    // The limit itself still counts: 2000 ms lets the second request through, 2001 ms does not.
    QTest::newRow("exactly two seconds") << 2000 << true;
    QTest::newRow("just over two seconds") << 2001 << false;
    QTest::newRow("much later") << 60000 << false;
}

void tst_MoreService::backRule()
{
    QFETCH(int, gapMs);
    QFETCH(bool, secondPops);

    QDateTime now = kNow;
    // The clock reads the variable by reference, so assigning to it moves the service's time
    // without any waiting.
    AppClock::fixed = [&now] { return now; };
    MoreService service;
    // With no earlier press the time is invalid, and the first request is refused whatever the
    // clock says.
    QVERIFY(!service.lastBackPress.isValid());
    QVERIFY(!service.backRequested());
    QCOMPARE(service.lastBackPress, kNow);
    QCOMPARE(m_presenter.messages, QStringList{"Press again to exit"});

    now = kNow.addMSecs(gapMs);
    // A request that is let through adds no message, so the count stays at 1. A refused one shows
    // the hint again and makes it 2.
    QCOMPARE(service.backRequested(), secondPops);
    QCOMPARE(m_presenter.messages.size(), secondPops ? 1 : 2);
    // A refused request starts the two seconds again.
    QCOMPARE(service.lastBackPress, secondPops ? kNow : now);
    // For a gap of 2001 ms the third request comes 3501 ms after the first but 1500 ms after the
    // second. It can only pass if the refused second request became the new starting point.
    if (!secondPops) {
        now = now.addMSecs(1500);
        QVERIFY(service.backRequested());
    }
}

void tst_MoreService::whatsapp_data()
{
    // The link schemes the recording launcher says it can open; launched holds the links it was
    // then given.
    QTest::addColumn<QStringList>("openable");
    QTest::addColumn<QStringList>("launched");
    QTest::addColumn<QStringList>("errors");

    const QString app = QStringLiteral("whatsapp://send?phone=+920000111222&text=");
    const QString web = QStringLiteral("https://chat.test/+920000111222?text=");
    // With both schemes available the app link is used and the web link is not launched as well.
    QTest::newRow("app installed") << QStringList{"whatsapp", "https"} << QStringList{app} << QStringList();
    QTest::newRow("browser only") << QStringList{"https"} << QStringList{web} << QStringList();
    QTest::newRow("neither") << QStringList() << QStringList()
                             << QStringList{"WhatsApp is not installed."};
}

void tst_MoreService::whatsapp()
{
    QFETCH(QStringList, openable);
    QFETCH(QStringList, launched);
    QFETCH(QStringList, errors);

    m_desktop.openable = openable;
    MoreService service;
    QCoro::waitFor(service.whatsapp());
    QCOMPARE(m_desktop.launched, launched);
    QCOMPARE(m_presenter.errors, errors);
    // The missing app is reported as an error, not as a plain message, so this list stays empty in
    // all three rows.
    QVERIFY(m_presenter.messages.isEmpty());
    // The web link is asked about only when the app link cannot open.
    QCOMPARE(m_desktop.asked.size(), openable.contains("whatsapp") ? 1 : 2);
}

void tst_MoreService::webLinks_data()
{
    // An index into the links list of webLinks(), in the same order.
    QTest::addColumn<int>("link");
    QTest::addColumn<QString>("expected");

    QTest::newRow("web site") << 0 << "https://site.test";
    QTest::newRow("privacy") << 1 << "https://site.test/privacy";
    QTest::newRow("terms") << 2 << "https://site.test/terms-of-services";
}

void tst_MoreService::webLinks()
{
    QFETCH(int, link);
    QFETCH(QString, expected);
    const QList<QCoro::Task<> (MoreService::*)()> links = {
        &MoreService::launchWeb, &MoreService::launchPrivacy, &MoreService::launchterms};

    MoreService service;
    // The inner parentheses are needed because a call binds more tightly than the .* operator.
    QCoro::waitFor((service.*links.at(link))());
    QCOMPARE(m_desktop.launched, QStringList{expected});

    // Refused: the log hears of it, without the query; the user sees nothing.
    AppSharedPref::saveInfo(QLatin1String(HostSettings::kWebSite),
                            QStringLiteral("https://site.test?ref=92300"));
    // The launcher records a link before refusing it, so the earlier entry is cleared to leave
    // just the second attempt. The service object is the same one as before, which means
    // launchWeb() has to read the changed preference at the time of the call.
    m_desktop.refuse = true;
    m_desktop.launched.clear();
    // This has to come before the launch. It also makes the warning compulsory, as the test fails
    // if no such message arrives, and the closing $ rejects a line in which "?ref=92300" still
    // follows the address.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Could not launch https://site\\.test$")));
    QCoro::waitFor(service.launchWeb());
    QCOMPARE(m_desktop.launched, QStringList{"https://site.test?ref=92300"});
    QVERIFY(m_presenter.messages.isEmpty());
    QVERIFY(m_presenter.errors.isEmpty());
}

void tst_MoreService::call_data()
{
    // refuse makes the launcher answer no after recording the link; breaks makes it fail before
    // anything is recorded.
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<bool>("breaks");
    QTest::addColumn<int>("errors");

    QTest::newRow("placed") << false << false << 0;
    // What the desktop answers is not looked at.
    QTest::newRow("refused") << true << false << 0;
    // Only a launcher that fails is reported to the user. A refused call gives no error, as the
    // row above expects.
    QTest::newRow("launcher breaks") << false << true << 1;
}

void tst_MoreService::call()
{
    QFETCH(bool, refuse);
    QFETCH(bool, breaks);
    QFETCH(int, errors);

    m_desktop.refuse = refuse;
    m_desktop.breaks = breaks;
    MoreService service;
    QCoro::waitFor(service.call());
    QCOMPARE(m_desktop.launched, breaks ? QStringList() : QStringList{"tel:+920000111222"});
    QCOMPARE(m_presenter.errors.size(), errors);
    QVERIFY(m_presenter.messages.isEmpty());
}

// A QCoreApplication is enough, since no test here opens a window. The .moc include has to follow
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(tst_MoreService)
#include "tst_moreservice.moc"

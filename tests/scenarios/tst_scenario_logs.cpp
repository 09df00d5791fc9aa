// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// A whole session with every debug line on, the log captured as the process
// writes it: the sign-in, a party and its entries, their upload, another
// device's change over the socket and the next start. No phone number,
// token, password or answer body reaches a line.
#include <scenarioapp.h>

#include <appsharedpref.h>

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

namespace {

const QString kTime = QStringLiteral("2024-05-02 10:00:00");
const QString kParty = QStringLiteral("Bilal");
const QString kOtherParty = QStringLiteral("Kamran");

// Every line any category writes, kept in order; warnings and worse go on
// to the test's own output too.
QStringList g_lines;
// Null until initTestCase() swaps the handlers, so keepLine() tests it before passing a line on;
// cleanupTestCase() puts this same handler back.
QtMessageHandler g_previous = nullptr;

// A plain function, as qInstallMessageHandler() takes a function pointer, which is why the
// captured lines live at file level and not in the test class.
void keepLine(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // The category goes first, with one space after it: "GET /x 200" from tolvarane.core is kept
    // as "tolvarane.core GET /x 200". The anchored request pattern in signInWithEveryDebugLineOn()
    // depends on this form. A null category becomes an empty string.
    g_lines.append(QString::fromLatin1(context.category ? context.category : "") + u' ' + text);
    if (type != QtDebugMsg && type != QtInfoMsg && g_previous)
        g_previous(type, context, text);
}

QJsonObject partyRecord(qint64 id, const QString &name)
{
    return {{"id", QString::number(id)}, {"offline_id", QStringLiteral("OFFP%1").arg(id)},
            {"business_id", QString::number(ScenarioApp::kBusinessId)}, {"device_id", "phone-1"},
            {"name", name}, {"phone", "03004445556"}, {"country_code", "92"}, {"phone2", ""},
            {"type", 0}, {"cnic", ""}, {"amount", ""}, {"subamount", ""},
            {"paydate", ""}, {"notifications", ""}, {"sPath", ""}, {"is_deleted", "0"},
            {"created_at", kTime}, {"updated_at", kTime}};
}

} // namespace

// Qt Test runs the slots in the order they are declared, and they share one session: the sign-in
// connects the socket that the later change arrives on, and the log check must stay last to see
// the lines of all the steps before it.
class tst_ScenarioLogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void signInWithEveryDebugLineOn();
    void aPartyAndItsEntriesAreUploaded();
    void anotherDevicesChangeArrivesOverTheSocket();
    void noSecretReachesTheLog();

private:
    // Needs a party's ledger open, since the two buttons it clicks are looked up on the current
    // screen.
    bool addEntry(bool gave, const QString &amount, const QString &notes);
    int storedEntries() const
    {
        return m_app.sqlValue("SELECT count(*) FROM Transactions WHERE ifnull(isDeleted, 0) = 0").toInt();
    }

    ScenarioApp m_app;
};

void tst_ScenarioLogs::initTestCase()
{
    // Rules and handler are set before start(), so lines written during start-up are captured as
    // well.
    QLoggingCategory::setFilterRules(QStringLiteral("tolvarane.*.debug=true"));
    g_previous = qInstallMessageHandler(keepLine);
    QVERIFY(m_app.start());
    QJsonObject account = ScenarioApp::freshAccount();
    account.insert("multiDevice", true);
    account.insert("syncDevices", true);
    QVERIFY(m_app.seed(account));
}

void tst_ScenarioLogs::cleanupTestCase()
{
    qInstallMessageHandler(g_previous);
    QLoggingCategory::setFilterRules(QString());
}

bool tst_ScenarioLogs::addEntry(bool gave, const QString &amount, const QString &notes)
{
    // Counted before the click, so that the wait below sees this save alone: for the first entry 0
    // must become 1, for the second 1 must become 2.
    const int before = storedEntries();
    if (!m_app.click(gave ? "Redbutton" : "buttonGreen") || !m_app.waitForWidget("entryFormPane")
        || !m_app.type("amountField", amount) || !m_app.type("notesField", notes) || !m_app.click("entrySave"))
        return false;
    return m_app.waitFor([&] { return storedEntries() == before + 1; }) && m_app.advance(1100);
}

// The second start listens on the socket, as the phone switched sync on.
void tst_ScenarioLogs::signInWithEveryDebugLineOn()
{
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.restart(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.activate("rwd"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.advance(3500));
    // The change played in anotherDevicesChangeArrivesOverTheSocket() needs a connected client, so
    // a missing connection fails here, with its own message.
    QVERIFY2(m_app.waitFor([&] { return !m_app.standIn().socketClients().isEmpty(); }),
             "the desktop never connected to the socket");
    QVERIFY2(m_app.waitForWidget("partyListPane"), "no party list after the second start");
    // The request lines are there: the check below reads what the process wrote.
    const QRegularExpression requestLine("^tolvarane\\.core (GET|POST|PUT|PATCH) /\\S* \\d{3}");
    QVERIFY2(std::any_of(g_lines.cbegin(), g_lines.cend(),
                         [&](const QString &line) { return requestLine.match(line).hasMatch(); }),
             "no request line was captured: the debug lines are not on");
    // The placeholder in a line shows that a path naming a phone was logged with the number
    // replaced, not that such paths were simply never logged.
    QVERIFY2(std::any_of(g_lines.cbegin(), g_lines.cend(),
                         [](const QString &line) { return line.contains("<phone>"); }),
             "no realtime-database path was captured");
}

void tst_ScenarioLogs::aPartyAndItsEntriesAreUploaded()
{
    QVERIFY2(m_app.click("addCustomer"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.waitForWidget("AddPartyPane"));
    QVERIFY(m_app.click("kindCustomer"));
    QVERIFY(m_app.type("addPartyName", kParty));
    QVERIFY(m_app.click("addPartyContinue"));
    QVERIFY2(m_app.waitFor([&] { return m_app.rows("partyList").contains(kParty); }),
             qPrintable("the party list shows " + m_app.rows("partyList").join(',')));

    const int row = int(m_app.rows("partyList").indexOf(kParty));
    QVERIFY(m_app.clickRow("partyList", row));
    QVERIFY2(m_app.waitForWidget("ledgerPane"), "the ledger did not open");
    QVERIFY2(addEntry(true, "500", "rice"), "the first entry was not saved");
    QVERIFY2(addEntry(false, "200", "paid cash"), "the second entry was not saved");

    // The upload timers run; the service keeps the party and both entries.
    QVERIFY(m_app.advance(60000, 1000));
    // uploaded() is keyed by offline id, so the size counts distinct entries: one entry sent twice
    // still counts as one and would not satisfy the wait.
    QVERIFY2(m_app.waitFor([&] { return m_app.uploaded("transactions").size() == 2; }, 30000),
             qPrintable(QStringLiteral("the service holds %1 entries").arg(m_app.uploaded("transactions").size())));
    QVERIFY2(!m_app.uploaded("clients").isEmpty(), "the party was not uploaded");
}

void tst_ScenarioLogs::anotherDevicesChangeArrivesOverTheSocket()
{
    QVERIFY(m_app.standIn().playChange("Client", {partyRecord(9001, kOtherParty)}));
    QVERIFY2(m_app.waitFor([&] { return m_app.rows("partyList").contains(kOtherParty); }),
             qPrintable("the party list shows " + m_app.rows("partyList").join(',')));
    QVERIFY(m_app.settle());
}

// Every credential the app sent over the wire, every phone of the session,
// the password and the texts only an answer body carries: none is in a line.
void tst_ScenarioLogs::noSecretReachesTheLog()
{
    QStringList secrets;
    for (const QJsonValue &value : m_app.requests()) {
        const QJsonObject request = value.toObject();
        const QString bearer =
            request.value(QStringLiteral("headers")).toObject().value(QStringLiteral("authorization")).toString();
        // "Bearer " is 7 characters, so a header longer than 12 leaves a token of at least 6, the
        // same minimum as for the query values below. Shorter values could turn up in ordinary
        // text by chance.
        if (bearer.startsWith(QStringLiteral("Bearer ")) && bearer.size() > 12)
            secrets << bearer.mid(7);
        const QJsonObject query = request.value(QStringLiteral("query")).toObject();
        for (const char *key : {"auth", "token", "access_token"}) {
            const QString given = query.value(QLatin1String(key)).toString();
            if (given.size() > 5)
                secrets << given;
        }
    }
    secrets << AppSharedPref::getInfo("LoginToken");
    // Every string contains the empty string, so an empty stored token left in the list would fail
    // the very first line.
    secrets.removeAll(QString());
    secrets.removeDuplicates();
    // With no secrets the inner loop below would check nothing and the test would pass without
    // proving anything.
    QVERIFY2(!secrets.isEmpty(), "no credential was sent");

    const struct
    {
        QString what;
        // The phone patterns leave out the leading digits, so a number is found with a leading
        // zero or with a country code. The password must stand apart from other digits, or a
        // longer number that happens to contain it would count as a hit.
        QRegularExpression pattern;
    } forbidden[] = {
        {"the account's phone", QRegularExpression("3001234567")},
        {"the other device's party's phone", QRegularExpression("4445556")},
        {"the password", QRegularExpression("(?<!\\d)" + ScenarioApp::kPassword + "(?!\\d)")},
        {"an answer's message past its first bytes", QRegularExpression("fetched successfully")},
        {"a record's keys", QRegularExpression("\"offline_id\"|\"next_page_url\"|\"created_at\"")},
    };
    // The first hit ends the test, and its message quotes at most 300 characters of the line.
    for (const QString &line : std::as_const(g_lines)) {
        for (const QString &secret : std::as_const(secrets))
            QVERIFY2(!line.contains(secret), qPrintable("a credential in: " + line.left(300)));
        for (const auto &rule : forbidden)
            QVERIFY2(!rule.pattern.match(line).hasMatch(), qPrintable(rule.what + " in: " + line.left(300)));
    }
}

QTEST_MAIN(tst_ScenarioLogs)
#include "tst_scenario_logs.moc"

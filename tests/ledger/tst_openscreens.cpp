// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The party list and the open ledger after what another device changed (the
// live roads and the change feed), after a delete and after a business
// switch: what they show is what the database holds.
#include <homeclassservice.h>
#include <partylistmodel.h>

#include <alldata.h>
#include <appsharedpref.h>
#include <helperfunctions.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <session.h>
#include <settle.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <testrows.h>
#include <uibridge.h>

#include <s.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <QCoro/QCoroTask>

#include <memory>

namespace {

// Drives a HomeClassService as a user's clicks would and feeds it records shaped like the
// server's, then compares its list, totals and ledger fields. init() gives each data row a new
// database with two businesses, two parties and three entries, and a new service over it, so rows
// share no state. A test opens a party, may type a search, then calls play() or deletes an entry
// or switches business. The first comparison after that is usually a waiting one, as the service
// may refresh after the call has returned; the later ones read the state it left.
const QString kTime = QStringLiteral("2024-05-01 09:00:00");

// A business this device downloaded, its entries included.
QString addBusiness(const QString &name, qint64 serverId)
{
    // The key comes from the server id, so the two businesses of a test get different keys, such
    // as OFFB11 and OFFB12.
    const QString key = QStringLiteral("OFFB") + QString::number(serverId);
    return QString::number(TestRows::insert(QStringLiteral("Business"),
                                            {{"user_id", 77}, {"name", name}, {"serverId", serverId},
                                             {"fb_id", key}, {"offlineId", key}, {"isSynced", 1},
                                             {"isDeleted", 0}, {"trxDone", 1},
                                             {"currency", QStringLiteral("Pakistan Rupee-₨")},
                                             {"created_at", kTime}, {"updated_at", kTime}}));
}

// Stores a party with its server id and returns its local row id as text. The party's path starts
// with the business's own key, so the business must be stored first. The key OFFP plus the server
// id is the one partyRecord() builds, which lets a later record with id 22 mean the stored party
// 22.
QString addParty(const QString &business, const QString &name, qint64 serverId)
{
    const QString key = QStringLiteral("OFFP") + QString::number(serverId);
    return QString::number(SQLHelper::insertClientsFromAPI(
        business.toLongLong(), 0, name, QString(), QString(), QString(), QString(), QString(), QString(),
        QString(), SQLHelper::getBusinessFbId(business) + QStringLiteral("/Clients/") + key, QString(), kTime,
        kTime, QString::number(serverId), key, false));
}

// Stores one entry and returns its local row id, which showDetails() needs later. The party must
// exist, since its key begins the entry's path.
qint64 addEntry(const QString &party, const QString &gave, const QString &got, const QString &date)
{
    // Static, so the keys t1, t2 and so on go on counting over the whole run, though the database
    // is renewed for each row.
    static int counter = 0;
    const QString key = QStringLiteral("t%1").arg(++counter);
    return SQLHelper::insertTransaction(party, gave, got, QString(), date,
                                        SQLHelper::getClientFbId(party) + QStringLiteral("/Transactions/") + key,
                                        QString(), date, key);
}

// A party record as another device's service sends it.
QJsonObject partyRecord(qint64 id, const QString &name, qint64 business, const QString &deleted = "0")
{
    // The device id differs from the "dev-here" that init() saves, so the record is another
    // device's. The deletion mark is text: "1" makes the record a delete.
    return {{"id", id},          {"offline_id", QStringLiteral("OFFP%1").arg(id)},
            {"business_id", business}, {"device_id", "dev-other"},
            {"name", name},      {"phone", ""}, {"country_code", ""}, {"phone2", ""},
            {"type", 0},         {"cnic", ""},  {"amount", ""},       {"subamount", ""},
            {"paydate", ""},     {"notifications", ""}, {"sPath", ""}, {"is_deleted", deleted},
            {"created_at", kTime}, {"updated_at", kTime}};
}

// The party is given by its server id, such as 21, and not by the local row id that addParty()
// returns. What was given travels as "amount" and what was received as "subamount".
QJsonObject entryRecord(qint64 id, qint64 party, const QString &gave, const QString &got)
{
    return {{"id", id},          {"offline_id", QStringLiteral("OFFT%1").arg(id)}, {"fb_key", ""},
            {"client_id", party}, {"device_id", "dev-other"}, {"amount", gave},
            {"subamount", got},  {"notes", ""}, {"bill", ""}, {"date", "2024-05-02 10:00:00"},
            {"sms", 0},          {"ref", ""},   {"is_deleted", "0"},
            {"created_at", kTime}, {"updated_at", kTime}};
}

// The records of one table by a road: "live" (the socket's event) or "feed"
// (one group of the change feed's answer).
void play(const QString &road, const QString &table, const QJsonArray &records)
{
    // The feed names the table inside the data, as in [{"Client": [...]}], while a live payload
    // holds just "data" and the table decides which handler gets it. On both roads waitFor() keeps
    // the event loop running until the coroutine ends.
    if (road == QLatin1String("feed")) {
        QCoro::waitFor(AllData::GetFromApi(QJsonArray{QJsonObject{{table, records}}}));
        return;
    }
    const QJsonObject payload{{QStringLiteral("data"), records}};
    // Whatever is not "Client" goes to the entry handler, so a third table would need its own
    // branch here.
    if (table == QLatin1String("Client"))
        QCoro::waitFor(ParentClass::checkClientSocket(payload));
    else
        QCoro::waitFor(ParentClass::checkTransSocket(payload));
}

// Sorted, so that the comparisons check which parties are shown and don't depend on the order the
// list gives them.
QStringList sortedNames(const QList<CommonModel> &rows)
{
    QStringList out;
    for (const CommonModel &row : rows)
        out << row.name;
    out.sort();
    return out;
}

// Looks at the shown parties only. One hidden by a search gives "(not shown)", which fails a
// comparison with a readable text.
QString balanceOf(const HomeClassService &service, const QString &partyId)
{
    for (const CommonModel &row : service.partyList.shownParties) {
        if (row.id == partyId)
            return row.balanceText;
    }
    return QStringLiteral("(not shown)");
}

} // namespace

class tst_OpenScreens : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests; the expected search hints read their words from the same loaded
    // texts.
    void initTestCase() { S::load(QStringLiteral("en")); }
    void init();
    void cleanup();

    void newPartyReachesTheList_data();
    void newPartyReachesTheList();
    void entriesOfAnotherDevice_data();
    void entriesOfAnotherDevice();
    void deleteWithTheSearchFlagSet_data();
    void deleteWithTheSearchFlagSet();
    void openPartyDeletedElsewhere_data();
    void openPartyDeletedElsewhere();
    void businessSwitchClearsTheOpenLedger_data();
    void businessSwitchClearsTheOpenLedger();

private:
    // Opens a party's ledger the way a click on its row does.
    void open(const QString &partyId);
    // The search field as the user leaves it: "" untouched, "erased" (typed
    // and erased: the flag stays set), or the typed text.
    void search(const QString &how);

    TestEnv m_env;
    // Registered by pointer in init() and taken out again in cleanup(), so the bridge doesn't keep
    // a pointer to it after the tests.
    RecordingPresenter m_messages;
    // Made anew in init() and destroyed in cleanup(), before the database is closed.
    std::unique_ptr<HomeClassService> m_service;
    // Local row ids as text, in the form that the service's and the session's id fields are
    // compared with.
    QString m_shop, m_other, m_ali, m_bano;
    // The local id of Ali's entry of 100, the one the delete test removes.
    qint64 m_aliGave = -1;
};

// The order matters: the old database is closed and the session reset first, then come settings
// and rows, and the service is made last, when the current business is known.
void tst_OpenScreens::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // Reports the device as offline, so that what arrives in a test comes through play().
    HelperFunctions::setConnectivityOverride(false);
    UiBridge::setPresenter(&m_messages);
    AppSharedPref::saveInfo(QStringLiteral("deviceId"), QStringLiteral("dev-here"));
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rwd"));
    AppSharedPref::saveInfo(QStringLiteral("currency"), QStringLiteral("Rs"));
    AppSharedPref::saveInfo(QStringLiteral("username"), QStringLiteral("Shop"));
    AppSharedPref::savebollInfo(QStringLiteral("sync"), true);
    Session::multiDevice = true;

    m_shop = addBusiness(QStringLiteral("Shop"), 11);
    m_other = addBusiness(QStringLiteral("Other"), 12);
    m_ali = addParty(m_shop, QStringLiteral("Ali"), 21);
    m_bano = addParty(m_shop, QStringLiteral("Bano"), 22);
    // Ali gave 100 and got 30 back, which leaves 70 to get. Bano has only the 40 received, which
    // leaves 40 to give. The expected sums in the tests below start from these two balances.
    m_aliGave = addEntry(m_ali, QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("2024-04-01 10:00:00"));
    addEntry(m_ali, QStringLiteral("0"), QStringLiteral("30"), QStringLiteral("2024-04-02 10:00:00"));
    addEntry(m_bano, QStringLiteral("0"), QStringLiteral("40"), QStringLiteral("2024-04-03 10:00:00"));
    // The current business is kept in the session and in the saved settings; both are set to the
    // same id before the service is built.
    Session::businessId = m_shop;
    AppSharedPref::saveInfo(QStringLiteral("business_id"), m_shop);

    m_service = std::make_unique<HomeClassService>();
    // Answers the delete question at once with the delete itself, so detail_deleteDialog() runs
    // through without a dialog. The service is also the connection's context, so the connection
    // ends with it.
    connect(m_service.get(), &HomeClassService::deleteConfirmationRequested, m_service.get(),
            [service = m_service.get()](QPointer<QObject> context) {
                service->detail_deleteTrans(context);
            });
    m_service->startSection(nullptr);
    // Checks the starting point. A failure here makes QTest skip the test function, so no test
    // runs on a wrong start.
    QCOMPARE(m_service->partyList.shownParties.size(), 2);
    QCOMPARE(m_service->partyList.totalToGet, QStringLiteral("Rs 70"));
    QCOMPARE(m_service->partyList.totalToGive, QStringLiteral("Rs 40"));
}

void tst_OpenScreens::cleanup()
{
    // The service goes first, while the presenter and the database it works with are still there.
    m_service.reset();
    UiBridge::setPresenter(nullptr);
    // An empty optional lifts the override, where false would keep the device offline.
    HelperFunctions::setConnectivityOverride(std::nullopt);
    SQLHelper::closeForTesting();
}

// The tap takes a row number, so the id is looked up in the list as it stands now. Call it before
// search(), which may hide the party. A failed check leaves this helper only; the calling test
// runs on, already marked as failed.
void tst_OpenScreens::open(const QString &partyId)
{
    const int row = m_service->partyListModel()->rowOf(partyId);
    QVERIFY(row >= 0);
    m_service->partyRowTap(row);
    QCOMPARE(m_service->ledgerPartyId, partyId);
}

void tst_OpenScreens::search(const QString &how)
{
    // Typing "a" and then an empty text leaves the full list, but by way of a search, which is a
    // different state from never having searched.
    if (how == QLatin1String("erased")) {
        m_service->Search(QStringLiteral("a"));
        m_service->Search(QString());
    } else if (!how.isEmpty()) {
        m_service->Search(how);
    }
}

// The erased rows expect the same full list as the untouched ones. "ali" matches Ali and Alina but
// not Bano.
void tst_OpenScreens::newPartyReachesTheList_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("shown");
    const QStringList all{"Ali", "Alina", "Bano"};
    QTest::newRow("live event") << "live" << "" << all;
    QTest::newRow("change feed") << "feed" << "" << all;
    QTest::newRow("live event, search erased") << "live" << "erased" << all;
    QTest::newRow("change feed, search erased") << "feed" << "erased" << all;
    // A typed search keeps its results, the newcomer among them when it matches.
    QTest::newRow("live event, typed search") << "live" << "ali" << QStringList{"Ali", "Alina"};
    QTest::newRow("change feed, typed search") << "feed" << "ali" << QStringList{"Ali", "Alina"};
}

void tst_OpenScreens::newPartyReachesTheList()
{
    QFETCH(QString, road);
    QFETCH(QString, search);
    QFETCH(QStringList, shown);
    open(m_ali);
    // The fetched variable "search" hides the method of the same name, hence the explicit this.
    this->search(search);
    // No stored party has id 31, so the record is a new party. 11 is the shop's server id, which
    // puts it in the open business.
    play(road, QStringLiteral("Client"), {partyRecord(31, QStringLiteral("Alina"), 11)});
    // Waits on the unfiltered list, which reaches three with or without a search, while the shown
    // list may stop at two.
    QTRY_COMPARE(m_service->partyList.allParties.size(), 3);
    QCOMPARE(sortedNames(m_service->partyList.shownParties), shown);
    QCOMPARE(m_service->partyListModel()->rowCount(), shown.size());
    // The hint counts all parties of the business, so it says 3 even when the typed search shows
    // 2.
    QCOMPARE(m_service->partyList.searchHint, QStringLiteral("3 ") + S::of().parties());
    // The open ledger stays the one the user opened.
    QCOMPARE(m_service->selectedPartyId, m_ali);
    QCOMPARE(m_service->ledger.entryCount, qint64(2));
}

// Ali goes from 70 to 100 + 50 - 30 = 120 to get, and Bano from 40 to 40 - 10 = 30 to give. With
// "ali" typed Bano is hidden, so nothing is left to give.
void tst_OpenScreens::entriesOfAnotherDevice_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("toGet");
    QTest::addColumn<QString>("toGive");
    QTest::newRow("live event") << "live" << "" << "Rs 120" << "Rs 30";
    QTest::newRow("change feed") << "feed" << "" << "Rs 120" << "Rs 30";
    // With a typed search the totals cover the parties it shows.
    QTest::newRow("live event, typed search") << "live" << "ali" << "Rs 120" << "Rs 0";
}

void tst_OpenScreens::entriesOfAnotherDevice()
{
    QFETCH(QString, road);
    QFETCH(QString, search);
    open(m_ali);
    this->search(search);
    play(road, QStringLiteral("Transaction"),
         {entryRecord(501, 21, QStringLiteral("50"), QStringLiteral("0")),
          entryRecord(502, 22, QStringLiteral("10"), QStringLiteral("0"))});
    // Ali's two entries and the new one make three. Bano's new entry arrives in the same batch but
    // must not count in the open ledger.
    QTRY_COMPARE(m_service->ledger.entryCount, qint64(3));
    QCOMPARE(m_service->ledger.ledgerBalanceText, QStringLiteral("Rs 120"));
    QCOMPARE(m_service->ledger.totalGave, 150.0);
    QCOMPARE(balanceOf(*m_service, m_ali), QStringLiteral("Rs 120"));
    // A search for "ali" hides Bano, and balanceOf() would then answer "(not shown)".
    if (search.isEmpty())
        QCOMPARE(balanceOf(*m_service, m_bano), QStringLiteral("Rs 30"));
    QTEST(m_service->partyList.totalToGet, "toGet");
    QTEST(m_service->partyList.totalToGive, "toGive");
}

// Without the 100, Ali has only the 30 received, so he is owed 30. With Bano's 40 that makes 70 to
// give, or 30 when the search shows Ali alone.
void tst_OpenScreens::deleteWithTheSearchFlagSet_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("toGive");
    QTest::newRow("no search") << "" << "Rs 70";
    QTest::newRow("search erased") << "erased" << "Rs 70";
    QTest::newRow("typed search") << "ali" << "Rs 30";
}

// The row and the header balance go with the commit.
void tst_OpenScreens::deleteWithTheSearchFlagSet()
{
    QFETCH(QString, search);
    open(m_ali);
    this->search(search);
    // Opens the entry's details first, since the delete dialog takes no entry id of its own.
    m_service->showDetails(QString::number(m_aliGave), QStringLiteral("0"), nullptr);
    m_service->detail_deleteDialog(nullptr);
    // The balance text has no sign: Rs 30 would read the same either way. The totals below show
    // that it has moved from the get side to the give side.
    QTRY_COMPARE(m_service->ledger.ledgerBalanceText, QStringLiteral("Rs 30"));
    QCOMPARE(m_service->ledger.entryCount, qint64(1));
    QCOMPARE(balanceOf(*m_service, m_ali), QStringLiteral("Rs 30"));
    QCOMPARE(m_service->partyList.totalToGet, QStringLiteral("Rs 0"));
    QTEST(m_service->partyList.totalToGive, "toGive");
    QVERIFY(!m_service->flags.entryDetailsVisible);
}

// With no search Ali is left in the list and his ledger opens. With "bano" typed nothing matches
// any more, so no party may stay open.
void tst_OpenScreens::openPartyDeletedElsewhere_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("aliOpens");
    QTest::newRow("no search: the first party opens") << "" << true;
    QTest::newRow("typed search for it: no party open") << "bano" << false;
}

void tst_OpenScreens::openPartyDeletedElsewhere()
{
    QFETCH(QString, search);
    QFETCH(bool, aliOpens);
    open(m_bano);
    this->search(search);
    // Id 22 gives the key OFFP22 of the stored Bano, and "1" marks her as deleted.
    play(QStringLiteral("live"), QStringLiteral("Client"), {partyRecord(22, QStringLiteral("Bano"), 11, "1")});
    QTRY_COMPARE(m_service->partyList.allParties.size(), 1);
    QCOMPARE(m_service->partyList.searchHint, QStringLiteral("1 ") + S::of().party());
    // The selection, the ledger's party, its entries and the session's record must move together.
    // If one still named Bano, the screen would mix two parties.
    QCOMPARE(m_service->selectedPartyId, aliOpens ? m_ali : QString());
    QCOMPARE(m_service->ledgerPartyId, aliOpens ? m_ali : QString());
    QCOMPARE(m_service->ledger.entryCount, qint64(aliOpens ? 2 : 0));
    QCOMPARE(Session::currentRecord, aliOpens ? m_ali : QString());
}

void tst_OpenScreens::businessSwitchClearsTheOpenLedger_data()
{
    QTest::addColumn<bool>("withParty");
    QTest::newRow("to an empty business") << false;
    QTest::newRow("to a business with a party") << true;
}

// An entry of the old business's party arriving after the switch reads
// nothing of it again.
void tst_OpenScreens::businessSwitchClearsTheOpenLedger()
{
    QFETCH(bool, withParty);
    // Added before the switch, so it is there when the service reads the other business. Without a
    // party the id stays empty, which is also what the selection must then be.
    const QString zara = withParty ? addParty(m_other, QStringLiteral("Zara"), 41) : QString();
    open(m_ali);
    QCoro::waitFor(m_service->business_getData());
    CommonModel other;
    for (const CommonModel &listed : m_service->business.businessList) {
        if (listed.id == m_other)
            other = listed;
    }
    // If the business was not listed, "other" is still blank and the test stops here instead of
    // switching to nothing.
    QCOMPARE(other.id, m_other);
    m_service->businessSelect(other);
    QTRY_COMPARE(Session::businessId, m_other);
    QCOMPARE(m_service->selectedPartyId, zara);
    QCOMPARE(m_service->ledgerPartyId, zara);

    // The entry belongs to 21, Ali, whose business is no longer the current one.
    play(QStringLiteral("live"), QStringLiteral("Transaction"),
         {entryRecord(601, 21, QStringLiteral("5"), QStringLiteral("0"))});
    // The expected state is the one already there, so a waiting comparison would pass at once. The
    // notices have to be delivered first for the checks below to mean anything.
    QVERIFY(Settle::busDelivered());
    QCOMPARE(m_service->ledgerPartyId, zara);
    QCOMPARE(Session::currentRecord, zara);
    // Zara has no entries, so the count is 0 in both rows and a single entry of Ali's would show.
    QCOMPARE(m_service->ledger.entryCount, qint64(0));
    QVERIFY(m_service->ledger.allLedgerRows.isEmpty());
    QCOMPARE(sortedNames(m_service->partyList.shownParties), withParty ? QStringList{"Zara"} : QStringList{});
    QCOMPARE(m_service->partyList.totalToGet, QStringLiteral("Rs 0"));
}

// The test class is declared in this source file, so its moc output has to be included at the end.
QTEST_MAIN(tst_OpenScreens)
#include "tst_openscreens.moc"

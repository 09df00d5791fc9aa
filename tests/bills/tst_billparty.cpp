// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <billinoutservice.h>

#include <commonservice.h>
#include <recordingpresenter.h>
#include <s.h>
#include <uibridge.h>

#include <QtTest>

namespace {

// The path is built from the id in the form that step 'p' of run() passes to UserSelected, so
// contact "3" and the party taken there have the same path, biz/Clients/3.
ContactsModels contact(const QString &id, const QString &name, const QString &phone)
{
    ContactsModels entry;
    entry.id = id;
    entry.name = name;
    entry.phone = phone;
    entry.fbId = QStringLiteral("biz/Clients/") + id;
    return entry;
}

// Keeps the order of the list, so the search tests check the order of the matches as well as which
// parties match.
QStringList names(const QList<ContactsModels> &parties)
{
    QStringList out;
    for (const ContactsModels &party : parties)
        out.append(party.name);
    return out;
}

} // namespace

// Cash or credit and the "Select Party" dialog's operations on the invoice
// editor's service.
class tst_BillParty : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { S::load(QStringLiteral("en")); }
    void init();
    // The presenter is a member of this object, so the bridge must let go of it before the object
    // is destroyed.
    void cleanupTestCase() { UiBridge::setPresenter(nullptr); }

    void switchSteps_data();
    void switchSteps();
    void loadedPartyDropped_data();
    void loadedPartyDropped();
    void search_data();
    void search();
    void reopeningKeepsTheSearch();
    void continueWithATypedCustomer_data();
    void continueWithATypedCustomer();

private:
    // Runs the steps: c Cash, k Credit, p the listed party "Ali", n a typed customer.
    void run(const QString &steps);

    // One presenter serves all tests, so init() empties its messages. Being declared before the
    // service, it also outlives it.
    RecordingPresenter m_presenter;
    std::unique_ptr<BillInOutService> m_service;
    int m_opened = 0;
    int m_closed = 0;
};

void tst_BillParty::init()
{
    m_presenter.messages.clear();
    UiBridge::setPresenter(&m_presenter);
    // The dial code is global and two tests change it to +44, so it is put back for each test.
    CommonService::dialCodeGlobal = QStringLiteral("+92");
    m_service = std::make_unique<BillInOutService>();
    // The three parties differ in what a search can hit: two names contain "store" in different
    // case, and the phones are stored as bare figures, as nothing, and with the prefix and a dash.
    m_service->allParties = {contact("1", "Corner Store", "923001234567"), contact("2", "Storehouse", ""),
                             contact("3", "Ali", "+92-3211112222")};
    // The lists are filled by hand, without a load, so the shown list has to be set along with the
    // full one.
    m_service->shownParties = m_service->allParties;
    m_opened = m_closed = 0;
    // The service is also the context of both connections, so they end with it, and a service
    // replaced by the next init() can no longer raise the counters.
    connect(m_service.get(), &BillInOutService::partyDialogRequested, m_service.get(),
            [this] { ++m_opened; });
    connect(m_service.get(), &BillInOutService::partyDialogCloseRequested, m_service.get(),
            [this] { ++m_closed; });
}

// A letter without a case is skipped silently, so a typing error in a data row shows up only
// through its expected values.
void tst_BillParty::run(const QString &steps)
{
    for (const QChar step : steps) {
        switch (step.unicode()) {
        case 'c': m_service->seletedCash(0, {}); break;
        case 'k': m_service->seletedCash(1, {}); break;
        case 'p': m_service->UserSelected(QStringLiteral("Ali"), QStringLiteral("3"), QStringLiteral("biz/Clients/3"),
                                          QStringLiteral("+92-3211112222"));
            break;
        case 'n':
            // The typed customer's name is read from the dialog's search text, so that is filled
            // first. A QVERIFY failing here leaves run() alone; the calling test goes on, though
            // it is already marked as failed.
            m_service->searchController = QStringLiteral("Rashid");
            QVERIFY(m_service->continueNewParty());
            break;
        }
    }
}

void tst_BillParty::switchSteps_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("cash");
    QTest::addColumn<bool>("credit");
    QTest::addColumn<bool>("isCash");
    QTest::addColumn<bool>("isCredit");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("newParty");
    QTest::addColumn<int>("opened");
    // The editor starts with the label "Select Party"; any drop empties it.
    QTest::newRow("cash") << "c" << true << false << true << false << "" << false << 0;
    // The second press on Cash switches it off again and leaves neither choice set.
    QTest::newRow("cash twice") << "cc" << false << false << false << false << "" << false << 0;
    QTest::newRow("credit opens the dialog only") << "k" << false << false << false << false << "Select Party"
                                                  << false << 1;
    QTest::newRow("a listed party") << "kp" << false << true << false << true << "Ali" << false << 1;
    // Pressing Credit with a party taken drops the party and both marks but does not open the
    // dialog a second time, so the count stays 1. isCredit stays true although cashCredit[1] is
    // false, which is why the two have separate columns.
    QTest::newRow("credit again drops it") << "kpk" << false << false << false << true << "" << false << 1;
    QTest::newRow("cash drops a typed customer") << "knc" << true << false << true << false << "" << false << 1;
    QTest::newRow("cash, then a party") << "ckp" << false << true << false << true << "Ali" << false << 1;
    // Opening the dialog does not change the choice. Cash stays marked until a party is picked, as
    // the row above shows, so closing the dialog without a pick loses nothing.
    QTest::newRow("cash keeps cash until a pick") << "ck" << true << false << true << false << "" << false << 1;
    QTest::newRow("a typed customer") << "kn" << false << true << false << true << "Rashid" << true << 1;
}

void tst_BillParty::switchSteps()
{
    QFETCH(QString, steps);
    run(steps);
    QTEST(m_service->cashCredit[0], "cash");
    QTEST(m_service->cashCredit[1], "credit");
    QTEST(m_service->isCash, "isCash");
    QTEST(m_service->isCredit, "isCredit");
    QTEST(m_service->partyLabel, "label");
    QTEST(m_service->isNewParty, "newParty");
    QTEST(m_opened, "opened");
    // The label alone cannot tell whether a party is chosen, since it starts as "Select Party".
    // The name is empty until then, and showParty must follow the name.
    const QString name = m_service->partyName;
    QCOMPARE(m_service->showParty, !name.isEmpty());
    QVERIFY(name.isEmpty() || name == m_service->partyLabel);
    QFETCH(QString, label);
    // Only a party taken from the list leaves its path for the clear mark.
    QCOMPARE(m_service->partyPath.isEmpty(), label != QLatin1String("Ali"));
    // Each party taken, listed or typed, asks for the dialog to close exactly once: "kpk" has one
    // p and gives 1, while "ck" gives 0.
    QCOMPARE(m_closed, int(steps.count(QLatin1Char('p')) + steps.count(QLatin1Char('n'))));
}

void tst_BillParty::loadedPartyDropped_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("changed");
    QTest::newRow("cash") << "7" << "c" << true;
    QTest::newRow("credit pressed on the loaded party") << "7" << "k" << true;
    // partyChanged marks that the loaded party was removed with nothing in its place. Taking a new
    // party clears the mark again, so "cp" ends with false.
    QTest::newRow("a party taken afterwards") << "7" << "cp" << false;
    QTest::newRow("no party loaded") << "" << "c" << false;
    // The id can arrive as the text "null", which has to count as no party, just as the empty text
    // does.
    QTest::newRow("null party loaded") << "null" << "c" << false;
}

void tst_BillParty::loadedPartyDropped()
{
    QFETCH(QString, original);
    QFETCH(QString, steps);
    // An edited bill as it loads: credit with its party, no clear mark.
    m_service->originalPartyId = original;
    // The loaded state is set up for real ids only. The two rows without a party start from the
    // untouched editor.
    if (!original.isEmpty() && original != QLatin1String("null")) {
        m_service->cashCredit = {false, true};
        m_service->isCredit = true;
        m_service->partyId = original;
        m_service->partyLabel = QStringLiteral("Loaded");
        m_service->showParty = true;
    }
    run(steps);
    QTEST(m_service->partyChanged, "changed");
}

void tst_BillParty::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("searching");
    QTest::newRow("letters in any case") << "STORE" << QStringList{"Corner Store", "Storehouse"} << true;
    // "321111" lies within the figures of "+92-3211112222", so part of a number is enough to find
    // the party.
    QTest::newRow("figures of a phone") << "321111" << QStringList{"Ali"} << true;
    // The text is compared with the phone as stored. "+92-3" finds Ali but not Corner Store, whose
    // number 923001234567 has neither plus nor dash.
    QTest::newRow("phone as the list holds it") << "+92-3" << QStringList{"Ali"} << true;
    // The leading space takes part in the comparison, and no name or phone holds " ali".
    QTest::newRow("not trimmed") << " ali" << QStringList{} << true;
    QTest::newRow("nothing matches") << "zzz" << QStringList{} << true;
    QTest::newRow("empty shows all") << "" << QStringList{"Corner Store", "Storehouse", "Ali"} << false;
}

void tst_BillParty::search()
{
    QFETCH(QString, text);
    m_service->filterSearchResults(text);
    QTEST(names(m_service->shownParties), "shown");
    QTEST(m_service->searching, "searching");
    QCOMPARE(m_service->searchController, text);
}

void tst_BillParty::reopeningKeepsTheSearch()
{
    m_service->partyDialog({});
    m_service->filterSearchResults(QStringLiteral("store"));
    m_service->AddClick();
    // The call on a temporary object is enough because the code is kept in the global
    // dialCodeGlobal, where the reopened dialog must put +92 back.
    CommonService().setCountryCode(QStringLiteral("+44"), QStringLiteral("GB"));

    m_service->partyDialog({});
    QCOMPARE(m_opened, 2);
    QVERIFY(!m_service->addingParty);
    // After reopening, the search is no longer marked as running, yet its text and the two matches
    // stay. Only clearSearch() brings back all three parties.
    QVERIFY(!m_service->searching);
    QCOMPARE(m_service->searchController, QStringLiteral("store"));
    QCOMPARE(names(m_service->shownParties), (QStringList{"Corner Store", "Storehouse"}));
    QCOMPARE(CommonService::dialCodeGlobal, QStringLiteral("+92"));

    m_service->clearSearch();
    QCOMPARE(m_service->shownParties.size(), 3);
    QCOMPARE(m_service->searchController, QString());
}

void tst_BillParty::continueWithATypedCustomer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("dialCode");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("phone");
    // A name of spaces counts as empty after trimming. The call is refused, and the phone stays
    // empty although a number was typed.
    QTest::newRow("no name") << "   " << "03001234567" << "+92" << false << "";
    QTest::newRow("no mobile") << " Rashid " << "" << "+92" << true << "";
    // A number that consists of the country prefix alone is kept as typed, "92", and gets no
    // "+92-" in front.
    QTest::newRow("only the prefix") << "Rashid" << "92" << "+92" << true << "92";
    // The number is trimmed, its leading 0 dropped and the dial code put before it: " 03001234567
    // " becomes "+92-3001234567".
    QTest::newRow("national form") << "Rashid" << " 03001234567 " << "+92" << true << "+92-3001234567";
    QTest::newRow("another country") << "Rashid" << "7700900123" << "+44" << true << "+44-7700900123";
}

void tst_BillParty::continueWithATypedCustomer()
{
    QFETCH(QString, name);
    QFETCH(bool, taken);
    QFETCH(QString, dialCode);
    m_service->searchController = name;
    QFETCH(QString, mobile);
    m_service->mobileController = mobile;
    CommonService::dialCodeGlobal = dialCode;

    QCOMPARE(m_service->continueNewParty(), taken);
    QCOMPARE(m_presenter.messages, taken ? QStringList() : QStringList{QStringLiteral("Name required!")});
    // A refusal leaves the dialog open, so the missing name can still be typed.
    QCOMPARE(m_closed, taken ? 1 : 0);
    QCOMPARE(m_service->isNewParty, taken);
    QCOMPARE(m_service->isCredit, taken);
    QCOMPARE(m_service->partyName, taken ? name.trimmed() : QString());
    QTEST(m_service->partyPhone, "phone");
    // A typed customer has no stored record yet, so id and path stay empty. The editor recognises
    // it by isNewParty instead.
    QCOMPARE(m_service->partyId, QString());
    QCOMPARE(m_service->partyPath, QString());
}

QTEST_MAIN(tst_BillParty)
#include "tst_billparty.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "partiesfixture.h"

#include <addpartypane.h>
#include <bankcombobox.h>

#include <entryfieldfilter.h>
#include <homeclassservice.h>

#include <banklogo.h>
#include <countrycodechip.h>
#include <kitappbar.h>
#include <kitbutton.h>

#include <s.h>

#include <QFile>
#include <QLineEdit>
#include <QSet>
#include <QToolButton>

#include <QCoro/QCoroTask>

// Tests the adding of a customer, a supplier or a bank account, both straight through
// HomeClassService and through an AddPartyPane that is typed into and clicked. Either way the
// outcome is read back through the fixture as stored parties and recorded messages. init loads the
// banks and opens the form as Customer, so a test picks another kind if it needs one, types, and
// continues. A stored party closes the form, clears it and puts it back on Customer, so the kind
// has to be picked again before the next save. A refusal such as a missing name leaves the form
// open with its text.
class tst_AddParty : public QObject
{
    Q_OBJECT

private slots:
    // The tests compare with English texts, so these are loaded once for the whole run;
    // paneRightToLeft switches to Urdu and has to switch back.
    void initTestCase() { S::load(QStringLiteral("en")); }
    void init();
    void cleanup();
    void cleanupTestCase() { m_fx.finish(); }

    void catalogue();
    void pickListsOfTheBusiness();
    void openingAndKinds();
    void mobileLengthComesFirst_data();
    void mobileLengthComesFirst();
    void customerAndSupplierRows_data();
    void customerAndSupplierRows();
    void nameRequired();
    void rights_data();
    void rights();
    void silentStops();
    void insertFailure_data();
    void insertFailure();
    void bankAccount();
    void bankAccountRefusals();
    void duplicateBank();
    void nameAllowList_data();
    void nameAllowList();
    void paneFollowsTheKind();
    void paneSavesAParty();
    void paneClearIcon();
    void paneRightToLeft();

private:
    QCoro::Task<> continueWith(QString name, QString mobile);
    void shoot(QWidget *widget, const QString &name);

    PartiesFixture m_fx;
    // Created in init and deleted in cleanup. A pane on a test's stack is gone by then, so the
    // service outlives the pane that uses it.
    HomeClassService *m_service = nullptr;
};

void tst_AddParty::init()
{
    m_fx.renew();
    m_service = new HomeClassService;
    // Fills the bank list and chooses its first row before the form opens; showContacts keeps
    // whatever bank is chosen at that time.
    QCoro::waitFor(m_service->getBanks());
    m_service->showContacts();
}

void tst_AddParty::cleanup()
{
    delete m_service;
    m_service = nullptr;
}

// The strings are taken by value because the coroutine frame then owns copies, where references to
// a caller's temporaries could dangle after a suspension. Both fields are set on each call, so an
// empty mobile overwrites an earlier one. For a bank, the name argument is the account number.
QCoro::Task<> tst_AddParty::continueWith(QString name, QString mobile)
{
    m_service->setAddPartyName(name);
    m_service->setAddPartyMobile(mobile);
    co_await m_service->addPartyContinue();
}

// Pictures of the pane for a look by eye, when asked for.
void tst_AddParty::shoot(QWidget *widget, const QString &name)
{
    // The folder has to exist already, as saving a pixmap does not create it.
    const QString folder = qEnvironmentVariable("PARTIES_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(folder + QStringLiteral("/12-addparty-") + name + QStringLiteral(".png"));
}

void tst_AddParty::catalogue()
{
    const QList<BankModel> &banks = m_service->addParty.banks;
    QCOMPARE(banks.size(), 50);
    QCOMPARE(banks.first().name, QStringLiteral("Pelmo Cash"));
    QCOMPARE(banks.first().icon, QStringLiteral("assets/bank/book.png"));
    QCOMPARE(banks.at(4).name, QStringLiteral("Alfa Pay(Apy)"));
    QCOMPARE(banks.at(4).icon, QStringLiteral("assets/bank/alfla.png"));
    // Indexes count from zero here and in selectBank, while the comment below counts rows from
    // one: its rows 5 and 8 are indexes 4 and 7.
    QCOMPARE(banks.at(7).icon, QStringLiteral("assets/bank/alfla.png"));
    QCOMPARE(banks.at(11).name, QStringLiteral("Advance Microfinance Bank (AMB)"));
    QCOMPARE(banks.last().name, QStringLiteral("Zarai Taraqiati Bank Limited(ZTBL)"));
    QCOMPARE(m_service->addParty.selectedModel.name, QStringLiteral("Pelmo Cash"));

    // The look-up by name gives each row its own logo back (only rows 5 and
    // 8 share one), and every logo is compiled in.
    QSet<QString> logos;
    for (const BankModel &bank : banks) {
        QCOMPARE(BankLogo::assetFor(bank.name), bank.icon);
        // The ":/" prefix looks in the Qt resources and not on the disk; a logo left out of them
        // fails here with its path.
        QVERIFY2(QFile::exists(QStringLiteral(":/") + bank.icon), qPrintable(bank.icon));
        logos.insert(bank.icon);
    }
    // 50 banks with one logo used twice make 49, since the set drops the repeat.
    QCOMPARE(logos.size(), 49);

    // A new run builds the list again rather than adding to it, and chooses the first row.
    m_service->selectBank(8);
    // Confirms a choice other than the first row, so that the return to Pelmo Cash below is a real
    // change.
    QCOMPARE(m_service->addParty.selectedModel.name, QStringLiteral("Meezan Bank(MEZ)"));
    QCoro::waitFor(m_service->getBanks());
    QCOMPARE(m_service->addParty.banks.size(), 50);
    QCOMPARE(m_service->addParty.selectedModel.name, QStringLiteral("Pelmo Cash"));
}

void tst_AddParty::pickListsOfTheBusiness()
{
    // init has already run getBanks, but the business had no party then, so both lists came out
    // empty.
    QVERIFY(m_service->form.pickList.isEmpty());
    QVERIFY(m_service->form.allPickParties.isEmpty());
    QCoro::waitFor(continueWith(QStringLiteral("Ali"), QString()));
    m_service->bankSelect();
    QCoro::waitFor(continueWith(QStringLiteral("778899"), QString()));
    QCoro::waitFor(m_service->getBanks());
    // The lists are filled by the second getBanks, and a customer and a bank account both count.
    QCOMPARE(m_service->form.allPickParties.size(), 2);
    QCOMPARE(m_service->form.pickList.size(), 2);
}

void tst_AddParty::openingAndKinds()
{
    QVERIFY(m_service->flags.addPartyVisible);
    QCOMPARE(m_service->addPartyTitle(), QStringLiteral("Add Customer"));
    QCOMPARE(m_service->addPartyNameHint(), QStringLiteral("Type Customer Name"));
    QCOMPARE(m_service->addParty.kind, AddPartyState::Kind::Customer);

    m_service->setAddPartyName(QStringLiteral("Typed"));
    m_service->supplierSelect();
    QCOMPARE(m_service->addPartyTitle(), QStringLiteral("Add Supplier"));
    QCOMPARE(m_service->addPartyNameHint(), QStringLiteral("Type Supplier Name"));
    // The form holds the type as text, while selectedPartyType and the stored column are compared
    // as numbers: 0 for a customer, 1 for a supplier, 2 for a bank account.
    QCOMPARE(m_service->addParty.partyType, QStringLiteral("1"));
    m_service->bankSelect();
    QCOMPARE(m_service->addPartyTitle(), QStringLiteral("Add New Bank Account"));
    QCOMPARE(m_service->addPartyNameHint(), QStringLiteral("Account Number"));
    // A kind change keeps what was typed.
    QCOMPARE(m_service->partyList.addPartyNameController, QStringLiteral("Typed"));

    // Opening the ledger of a bank and then the pane keeps that party's type.
    m_service->selectedPartyType = 2;
    m_service->selectBank(9);
    m_service->cancleContact();
    QVERIFY(!m_service->flags.addPartyVisible);
    m_service->showContacts();
    QCOMPARE(m_service->addParty.kind, AddPartyState::Kind::Customer);
    QCOMPARE(m_service->addParty.partyType, QStringLiteral("0"));
    QCOMPARE(m_service->addPartyTitle(), QStringLiteral("Add Customer"));
    // Cancelling and opening again drops the typed name, but the bank picked before, index 9, is
    // still chosen below.
    QVERIFY(m_service->partyList.addPartyNameController.isEmpty());
    // This type belongs to the opened ledger and partyType to the form: the first stays 2 although
    // the second is back at "0".
    QCOMPARE(m_service->selectedPartyType, 2);
    QCOMPARE(m_service->addParty.selectedModel.name, QStringLiteral("Muslim Commercial Bank(MCB)"));
}

void tst_AddParty::mobileLengthComesFirst_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<bool>("saved");
    // No mobile at all is accepted, but one that is given needs at least 10 characters. The length
    // is that of the typed text, before any prefix is dropped: 9 characters are refused, 10 and 20
    // pass.
    QTest::newRow("customer, empty") << "customer" << "" << true;
    QTest::newRow("customer, 1 character") << "customer" << "3" << false;
    QTest::newRow("customer, 9 characters") << "customer" << "030012345" << false;
    QTest::newRow("customer, 10 characters") << "customer" << "3001234567" << true;
    QTest::newRow("customer, 20 characters") << "customer" << "00923001234567891234" << true;
    QTest::newRow("supplier, 5 characters") << "supplier" << "12345" << false;
    // Text left in the mobile field is measured for a bank too, although the pane hides that field
    // for this kind: 5 characters stop the save, 10 let it through.
    QTest::newRow("bank, 5 characters left in the mobile") << "bank" << "12345" << false;
    QTest::newRow("bank, 10 characters left in the mobile") << "bank" << "0300123456" << true;
}

void tst_AddParty::mobileLengthComesFirst()
{
    QFETCH(QString, kind);
    QFETCH(QString, mobile);
    QFETCH(bool, saved);
    if (kind == QLatin1String("supplier"))
        m_service->supplierSelect();
    // Even a device without the right hears of the length first.
    AppSharedPref::saveInfo(QStringLiteral("access"), saved ? QStringLiteral("rw") : QStringLiteral("r"));
    if (kind == QLatin1String("bank")) {
        // Set while the form is still on Customer, so that the change of kind happens with a
        // mobile already there.
        m_service->setAddPartyMobile(mobile);
        m_service->bankSelect();
        QCoro::waitFor(continueWith(QStringLiteral("556677"), mobile));
    } else {
        QCoro::waitFor(continueWith(QStringLiteral("Ali"), mobile));
    }
    QCOMPARE(m_fx.parties().size(), saved ? 1 : 0);
    QCOMPARE(m_service->flags.addPartyVisible, !saved);
    if (!saved) {
        QCOMPARE(m_fx.messages.messages, QStringList{QStringLiteral("Invalid Mobile Number")});
        QCOMPARE(m_fx.accessDialogs(), 0);
    }
}

void tst_AddParty::customerAndSupplierRows_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("dialCode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedPhone");
    QTest::addColumn<int>("type");
    // An empty mobile is stored empty, without a dial code in front.
    QTest::newRow("trimmed name, no number") << "customer" << "+92" << "  Zod  " << "" << "Zod" << "" << 0;
    // The blank and the leading 0 go, which leaves 3123456789; with no dial code set, +92 is put
    // before it with a dash.
    QTest::newRow("03 and nine figures, dial code empty")
        << "customer" << "" << "Ali" << "03 123456789" << "Ali" << "+92-3123456789" << 0;
    // The same typing as in the row above gives the same figures; only the dial code in front
    // differs.
    QTest::newRow("dial code chosen elsewhere")
        << "customer" << "+1" << "Ali" << "03 123456789" << "Ali" << "+1-3123456789" << 0;
    // 00923001234567 loses the 00 and then the 92, which leaves 3001234567 to follow the dial
    // code.
    QTest::newRow("00 and 92 dropped")
        << "supplier" << "+92" << "Bilal" << "00923001234567" << "Bilal" << "+92-3001234567" << 1;
    // Ten letters satisfy the length rule, but there is no figure to build a number from, so the
    // text is stored as typed and gets no dial code.
    QTest::newRow("no figure typed keeps the text")
        << "customer" << "+92" << "Ali" << "abcdefghij" << "Ali" << "abcdefghij" << 0;
    QTest::newRow("supplier, Urdu name")
        << "supplier" << "+92" << " احمد " << "3001234567" << "احمد" << "+92-3001234567" << 1;
}

void tst_AddParty::customerAndSupplierRows()
{
    QFETCH(QString, kind);
    QFETCH(QString, dialCode);
    QFETCH(QString, name);
    QFETCH(QString, mobile);
    QFETCH(QString, storedName);
    QFETCH(QString, storedPhone);
    QFETCH(int, type);
    Session::isMigrated = true;
    CommonService::dialCodeGlobal = dialCode;
    if (kind == QLatin1String("supplier"))
        m_service->supplierSelect();
    QCoro::waitFor(continueWith(name, mobile));

    const QList<QVariantMap> rows = m_fx.parties();
    QCOMPARE(rows.size(), 1);
    const QVariantMap &row = rows.first();
    QCOMPARE(row.value("name").toString(), storedName);
    QCOMPARE(row.value("phone").toString(), storedPhone);
    QCOMPARE(row.value("type").toInt(), type);
    // The path ends in the row's own offlineId, so the two columns have to agree.
    QCOMPARE(row.value("fb_id").toString(),
             QStringLiteral("biz/Clients/") + row.value("offlineId").toString());
    // A null and a 0 are both accepted as not synced.
    QVERIFY(row.value("isSynced").isNull() || row.value("isSynced").toInt() == 0);
    // Storing a customer or supplier is silent, unlike a bank account, which reports that it was
    // added.
    QVERIFY(m_fx.messages.messages.isEmpty());
    QCOMPARE(FirebaseData::startedSteps, QStringList{QStringLiteral("sendSingleClientToFirebase")});
    // The pane closed, cleared, and the list shows the new party.
    QVERIFY(!m_service->flags.addPartyVisible);
    QCOMPARE(m_service->addParty.kind, AddPartyState::Kind::Customer);
    QVERIFY(m_service->partyList.addPartyNameController.isEmpty());
    // The list may fill only after addPartyContinue has finished, so this polls with the event
    // loop running instead of comparing once.
    QTRY_COMPARE(m_service->partyList.allParties.size(), 1);
    QCOMPARE(m_service->partyList.allParties.first().name, storedName);
}

void tst_AddParty::nameRequired()
{
    // The mobile has a valid length, so the length check lets it pass and the name rule is the one
    // that answers.
    QCoro::waitFor(continueWith(QStringLiteral("   "), QStringLiteral("3001234567")));
    QCOMPARE(m_fx.messages.messages, QStringList{QStringLiteral("Name required!")});
    QVERIFY(m_fx.parties().isEmpty());
    QVERIFY(m_service->flags.addPartyVisible);
    QCOMPARE(m_service->partyList.addPartyPhoneController, QStringLiteral("3001234567"));
}

void tst_AddParty::rights_data()
{
    QTest::addColumn<QString>("access");
    QTest::addColumn<bool>("bank");
    QTest::addColumn<bool>("saved");
    // An access of "r" or an unset one is refused, "rw" and "rwd" are enough. The refusal is the
    // same for a customer and a bank account.
    QTest::newRow("read only, customer") << "r" << false << false;
    QTest::newRow("read only, bank") << "r" << true << false;
    QTest::newRow("unset") << "" << false << false;
    QTest::newRow("rw") << "rw" << false << true;
    QTest::newRow("rwd, bank") << "rwd" << true << true;
}

void tst_AddParty::rights()
{
    QFETCH(QString, access);
    QFETCH(bool, bank);
    QFETCH(bool, saved);
    AppSharedPref::saveInfo(QStringLiteral("access"), access);
    if (bank)
        m_service->bankSelect();
    // The empty mobile passes the length check, so the right alone decides the outcome.
    QCoro::waitFor(continueWith(bank ? QStringLiteral("12345678") : QStringLiteral("Ali"), QString()));
    QCOMPARE(m_fx.parties().size(), saved ? 1 : 0);
    // A refusal shows exactly one access dialog, and a save shows none.
    QCOMPARE(m_fx.accessDialogs(), saved ? 0 : 1);
    QCOMPARE(m_service->flags.addPartyVisible, !saved);
    if (!saved)
        QCOMPARE(m_service->partyList.addPartyNameController,
                 bank ? QStringLiteral("12345678") : QStringLiteral("Ali"));
}

void tst_AddParty::silentStops()
{
    // A missing login phone stops a customer and a bank account alike, and neither gets a message.
    Session::phone.clear();
    QCoro::waitFor(continueWith(QStringLiteral("Ali"), QString()));
    m_service->bankSelect();
    QCoro::waitFor(continueWith(QStringLiteral("1234"), QString()));
    Session::phone = QStringLiteral("923001112223");
    Session::businessId = QStringLiteral("999"); // no such business: no record path
    QCoro::waitFor(continueWith(QStringLiteral("1234"), QString()));
    // Put back before the parties are read, so that the empty result does not rest on the false
    // id.
    Session::businessId = m_fx.businessId;
    QVERIFY(m_fx.parties().isEmpty());
    QVERIFY(m_fx.messages.messages.isEmpty());
    QVERIFY(m_service->flags.addPartyVisible);
}

void tst_AddParty::insertFailure_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("customer") << "customer" << "Customer not added!";
    QTest::newRow("supplier") << "supplier" << "Supplier not added!";
    QTest::newRow("bank") << "bank" << "Bank account not added!";
}

void tst_AddParty::insertFailure()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // The trigger makes SQLite abort each insert into Clients, so the failure comes from the
    // database itself, after the checks on length, name and rights have passed.
    QVERIFY(PartiesFixture::exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON Clients BEGIN SELECT RAISE(ABORT, 'full'); END")));
    if (kind == QLatin1String("supplier"))
        m_service->supplierSelect();
    else if (kind == QLatin1String("bank"))
        m_service->bankSelect();
    // "4455" works as a name and as an account number, so one call serves the three kinds.
    QCoro::waitFor(continueWith(QStringLiteral("4455"), QString()));
    QCOMPARE(m_fx.messages.messages, QStringList{message});
    QVERIFY(m_service->flags.addPartyVisible);
    QCOMPARE(m_service->partyList.addPartyNameController, QStringLiteral("4455"));
    // A row that was not stored must not start an upload.
    QVERIFY(FirebaseData::startedSteps.isEmpty());
}

void tst_AddParty::bankAccount()
{
    Session::isMigrated = true;
    m_service->bankSelect();
    m_service->selectBank(8);
    m_service->setAccountTitle(QStringLiteral("  Zod Traders "));
    // The account number keeps its leading figures: they are no dial code.
    QCoro::waitFor(continueWith(QStringLiteral("  920300123456 "), QString()));
    QCOMPARE(m_fx.messages.messages, QStringList{QStringLiteral("Bank account added!")});
    const QList<QVariantMap> rows = m_fx.parties();
    QCOMPARE(rows.size(), 1);
    // A bank account uses the same columns in another way: name holds the bank, phone the account
    // number and notification the account title. The number and the title are trimmed.
    QCOMPARE(rows.first().value("name").toString(), QStringLiteral("Meezan Bank(MEZ)"));
    QCOMPARE(rows.first().value("phone").toString(), QStringLiteral("920300123456"));
    QCOMPARE(rows.first().value("notification").toString(), QStringLiteral("Zod Traders"));
    QCOMPARE(rows.first().value("type").toInt(), 2);
    QVERIFY(rows.first().value("fb_id").toString().startsWith(QLatin1String("biz/Clients/")));
    // No upload of its own.
    QVERIFY(FirebaseData::startedSteps.isEmpty());
    QVERIFY(!m_service->flags.addPartyVisible);
    // The drop-down shows the bank chosen last at the next opening.
    m_service->showContacts();
    QCOMPARE(m_service->addParty.selectedModel.name, QStringLiteral("Meezan Bank(MEZ)"));

    // A blank before the bracket stays; an empty title is stored empty.
    m_service->bankSelect();
    m_service->selectBank(11);
    QCoro::waitFor(continueWith(QStringLiteral("7788"), QString()));
    QCOMPARE(m_fx.parties().last().value("name").toString(),
             QStringLiteral("Advance Microfinance Bank (AMB)"));
    // No title was set for this second account, so "Zod Traders" from the first must not carry
    // over.
    QCOMPARE(m_fx.parties().last().value("notification").toString(), QString());
}

// Blanks alone make no account number: nothing is stored, and the pane stays open for another try.
void tst_AddParty::bankAccountRefusals()
{
    m_service->bankSelect();
    QCoro::waitFor(continueWith(QStringLiteral("   "), QString()));
    QCOMPARE(m_fx.messages.messages, QStringList{QStringLiteral("Account number required!")});
    QVERIFY(m_fx.parties().isEmpty());
    QVERIFY(m_service->flags.addPartyVisible);
    // The customer's name rule does not apply to a bank.
    QVERIFY(!m_fx.messages.messages.contains(QStringLiteral("Name required!")));
}

void tst_AddParty::duplicateBank()
{
    m_service->bankSelect();
    m_service->selectBank(8);
    QCoro::waitFor(continueWith(QStringLiteral("123456"), QString()));
    m_service->showContacts();
    m_service->bankSelect();
    // The same account as before: showContacts kept the bank at index 8, and the number is trimmed
    // before it is compared, so the blanks around it make no difference.
    QCoro::waitFor(continueWith(QStringLiteral(" 123456 "), QString()));
    QCOMPARE(m_fx.messages.messages.last(), QStringLiteral("Bank account already exist!"));
    QCOMPARE(m_fx.parties().size(), 1);
    // A duplicate closes the pane, whereas the other refusals tested here leave it open.
    QVERIFY(!m_service->flags.addPartyVisible);

    // The same number under another bank is another account.
    m_service->showContacts();
    m_service->bankSelect();
    m_service->selectBank(9);
    QCoro::waitFor(continueWith(QStringLiteral("123456"), QString()));
    QCOMPARE(m_fx.messages.messages.last(), QStringLiteral("Bank account added!"));
    QCOMPARE(m_fx.parties().size(), 2);

    // A deleted account does not count, nor one of another business.
    QVERIFY(PartiesFixture::exec(QStringLiteral("UPDATE Clients SET isDeleted = 1 WHERE name = ?"),
                                 {QStringLiteral("Muslim Commercial Bank(MCB)")}));
    m_service->showContacts();
    m_service->bankSelect();
    m_service->selectBank(9);
    QCoro::waitFor(continueWith(QStringLiteral("123456"), QString()));
    QCOMPARE(m_fx.messages.messages.last(), QStringLiteral("Bank account added!"));
    // Two again and not three: the account at Meezan Bank and a single one at Muslim Commercial
    // Bank.
    QCOMPARE(m_fx.parties().size(), 2);
}

void tst_AddParty::nameAllowList_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // Characters outside the list are dropped one by one and the rest of the typing stays, so
    // "a_b#c%" becomes "abc". The list is not a plain range of figures either: of the five Urdu
    // figures typed below, the seven goes and four remain.
    QTest::newRow("letters, figures, blanks") << "Ali Khan 42" << "Ali Khan 42";
    QTest::newRow("comma to at sign") << "a,-./:;<=>?@b" << "a,-./:;<=>?@b";
    QTest::newRow("apostrophe, tilde, euro dropped") << "Zod's~€¥•‘" << "Zods";
    QTest::newRow("Urdu letters kept") << "احمد ٹ" << "احمد ٹ";
    QTest::newRow("seven dropped, other figures kept") << "۱۲۷۸۰" << "۱۲۸۰";
    QTest::newRow("underscore and hash dropped") << "a_b#c%" << "abc";
}

void tst_AddParty::nameAllowList()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    AddPartyPane pane;
    pane.setService(m_service);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.nameField()->setFocus();
    typeText(pane.nameField(), typed);
    QCOMPARE(pane.nameField()->text(), kept);
    // The service gets the filtered text too, so what is saved matches what the field shows.
    QCOMPARE(m_service->partyList.addPartyNameController, kept);
    // The free-text list of the profiles keeps what this one drops.
    QCOMPARE(EntryFieldFilter::keep(EntryFieldFilter::FreeText, QStringLiteral("Zod's~€")),
             QStringLiteral("Zod's~€"));
}

void tst_AddParty::paneFollowsTheKind()
{
    AddPartyPane pane;
    pane.resize(460, 720);
    pane.setService(m_service);
    pane.show();
    // The pane has to be shown before the checks below, because a child of a hidden window reports
    // isVisible() as false whatever its own state.
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    // The children are looked up by type or object name. Renaming one in the pane leaves a null
    // pointer here, with no error at compile time.
    auto *title = pane.findChild<KitAppBar *>();
    auto *bankBox = pane.findChild<QWidget *>(QStringLiteral("bankBox"));
    auto *mobileBox = pane.findChild<QWidget *>(QStringLiteral("mobileBox"));
    auto *titleBox = pane.findChild<QWidget *>(QStringLiteral("accountTitleBox"));
    QCOMPARE(title->title(), QStringLiteral("Add Customer"));
    QVERIFY(mobileBox->isVisible());
    QVERIFY(!bankBox->isVisible());
    QVERIFY(!titleBox->isVisible());
    QCOMPARE(pane.nameField()->placeholderText(), QStringLiteral("Type Customer Name"));
    QCOMPARE(pane.mobileField()->placeholderText(), QStringLiteral("Mobile Number"));
    QCOMPARE(pane.mobileField()->maxLength(), 20);
    auto *customer = pane.findChild<KitButton *>(QStringLiteral("kindCustomer"));
    QCOMPARE(customer->size(), QSize(120, 40));
    // The text colour marks the chosen kind: this value while Customer is chosen, and 0xFF757575
    // once Supplier has taken its place.
    QCOMPARE(customer->textColor(), QColor::fromRgba(0xFFE74425));
    shoot(&pane, QStringLiteral("customer-ltr"));

    QTest::mouseClick(pane.findChild<KitButton *>(QStringLiteral("kindSupplier")), Qt::LeftButton);
    QCOMPARE(title->title(), QStringLiteral("Add Supplier"));
    QCOMPARE(pane.nameField()->placeholderText(), QStringLiteral("Type Supplier Name"));
    QCOMPARE(customer->textColor(), QColor::fromRgba(0xFF757575));
    shoot(&pane, QStringLiteral("supplier-ltr"));

    QTest::mouseClick(pane.findChild<KitButton *>(QStringLiteral("kindBank")), Qt::LeftButton);
    QVERIFY(bankBox->isVisible());
    QVERIFY(titleBox->isVisible());
    QVERIFY(!mobileBox->isVisible());
    QCOMPARE(pane.nameField()->placeholderText(), QStringLiteral("Account Number"));
    QCOMPARE(pane.accountTitleField()->placeholderText(), QStringLiteral("Account Title"));
    auto *banks = pane.findChild<BankComboBox *>();
    QCOMPARE(banks->count(), 50);
    QCOMPARE(banks->currentText(), QStringLiteral("Pelmo Cash"));
    shoot(&pane, QStringLiteral("bank-ltr"));
    // Setting the index from code does not send activated, which a combo box keeps for a choice by
    // the user. The test therefore emits it by hand, and only then looks for the new bank in the
    // service.
    banks->setCurrentIndex(8);
    emit banks->activated(8);
    QCOMPARE(m_service->addParty.selectedModel.name, QStringLiteral("Meezan Bank(MEZ)"));

    // The country picker opens at Pakistan while the global dial code keeps its value.
    pane.hide();
    CommonService::dialCodeGlobal = QStringLiteral("+1");
    m_service->showContacts();
    pane.show();
    auto *chip = pane.findChild<CountryCodeChip *>(QStringLiteral("addPartyCountry"));
    QCOMPARE(chip->shownIsoCode(), QStringLiteral("PK"));
    QCOMPARE(CommonService::dialCodeGlobal, QStringLiteral("+1"));
    // The pick made before the pane was hidden is still held by the service and shown again at
    // index 8.
    QCOMPARE(banks->currentText(), QStringLiteral("Meezan Bank(MEZ)"));
}

void tst_AddParty::paneSavesAParty()
{
    AddPartyPane pane;
    pane.setService(m_service);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    typeText(pane.nameField(), QStringLiteral(" Sana "));
    // The blank and the leading 0 are dropped on saving, so this is stored as +92-3001234567.
    typeText(pane.mobileField(), QStringLiteral("0300 1234567"));
    QTest::mouseClick(pane.findChild<KitButton *>(QStringLiteral("addPartyContinue")), Qt::LeftButton);
    // The click gives the test no task to wait on, so it polls until the row appears.
    QTRY_COMPARE(m_fx.parties().size(), 1);
    QCOMPARE(m_fx.parties().first().value("phone").toString(), QStringLiteral("+92-3001234567"));
    QCOMPARE(m_fx.parties().first().value("name").toString(), QStringLiteral("Sana"));
    // The cleared state reaches the fields.
    QVERIFY(pane.nameField()->text().isEmpty());
    QVERIFY(pane.mobileField()->text().isEmpty());
}

void tst_AddParty::paneClearIcon()
{
    AddPartyPane pane;
    pane.setService(m_service);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    auto *clear = pane.findChild<QToolButton *>(QStringLiteral("addPartyNameClear"));
    // The icon is visible only while the field holds text: hidden at first, shown after typing,
    // hidden again once cleared.
    QVERIFY(!clear->isVisible());
    typeText(pane.nameField(), QStringLiteral("Ali"));
    QVERIFY(clear->isVisible());
    // Set directly, as this pane has no search field of its own in the test. The click on the icon
    // has to empty the list's search along with the name.
    m_service->partyList.searchController = QStringLiteral("old search");
    QTest::mouseClick(clear, Qt::LeftButton);
    QVERIFY(pane.nameField()->text().isEmpty());
    QVERIFY(m_service->partyList.addPartyNameController.isEmpty());
    QVERIFY(m_service->partyList.searchController.isEmpty());
    QVERIFY(!clear->isVisible());
}

void tst_AddParty::paneRightToLeft()
{
    // Layout direction and language are global to the application. They are changed before the
    // pane is built, so that it is laid out with them, and put back at the end for the tests that
    // run later.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    S::load(QStringLiteral("ur"));
    {
        // The surrounding block destroys the pane before the language and the direction are
        // switched back.
        AddPartyPane pane;
        pane.resize(460, 720);
        pane.setService(m_service);
        m_service->showContacts();
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        auto *mobileBox = pane.findChild<QWidget *>(QStringLiteral("mobileBox"));
        // The mobile row keeps its left-to-right order inside the mirrored pane, so that the dial
        // code still stands before the number.
        QCOMPARE(mobileBox->layoutDirection(), Qt::LeftToRight);
        auto *chip = pane.findChild<CountryCodeChip *>(QStringLiteral("addPartyCountry"));
        QVERIFY(chip->x() < pane.mobileField()->x());
        // The kind chips follow the reading order: Customer at the right.
        auto *customer = pane.findChild<KitButton *>(QStringLiteral("kindCustomer"));
        auto *bank = pane.findChild<KitButton *>(QStringLiteral("kindBank"));
        // x grows to the right in either layout direction, so the larger x means that Customer
        // stands to the right of the bank chip.
        QVERIFY(customer->x() > bank->x());
        typeText(pane.nameField(), QStringLiteral("احمد علی"));
        typeText(pane.mobileField(), QStringLiteral("03001234567"));
        shoot(&pane, QStringLiteral("customer-urdu"));
        // Empties the field because a change of kind keeps its text, and the Urdu name would
        // otherwise still be there when it becomes the account number.
        pane.nameField()->clear();
        QTest::mouseClick(pane.findChild<KitButton *>(QStringLiteral("kindSupplier")), Qt::LeftButton);
        shoot(&pane, QStringLiteral("supplier-urdu"));
        QTest::mouseClick(bank, Qt::LeftButton);
        m_service->selectBank(8);
        typeText(pane.nameField(), QStringLiteral("0300123456"));
        shoot(&pane, QStringLiteral("bank-urdu"));
    }
    S::load(QStringLiteral("en"));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// QTEST_MAIN sets up a QApplication when the Widgets module is in use, which has to exist before a
// pane is built.
QTEST_MAIN(tst_AddParty)
#include "tst_addparty.moc"

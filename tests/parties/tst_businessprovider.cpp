// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <appsharedpref.h>
#include <apputil.h>
#include <businessprovider.h>
#include <commonservice.h>
#include <firebasedata.h>
#include <helperfunctions.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <servicedialogs.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <textform.h>

#include <QImage>
#include <QRegularExpression>
#include <QtTest>

#include <QCoro/QCoroTask>

#include <memory>

namespace {

// Checks the provider behind the business profile: how it turns one Business row into shown texts,
// how each save writes back, and which panel is open afterwards. init gives every test a renewed
// database with one current business, "Shop". A test usually opens a provider on a row, opens a
// panel with Visibility, sets a controller text and waits for the coroutine that saves. It then
// compares the column, the panel flags, the messages and the preferences. Opening the row again
// builds a new provider, which separates what was stored from what was merely held in memory.
const QString kStamp = QStringLiteral("2024-01-01 00:00:00");

// The seven panel flags as a text, in the pane's order, "1" for open.
QString panels(const BusinessProvider &p)
{
    // For example, "0010000" means that the owner name panel alone is open.
    QString out;
    for (bool f : {p.editName, p.editPhone, p.editOwner, p.editType, p.editCategory, p.editEmail,
                   p.editAddress})
        out += f ? u'1' : u'0';
    return out;
}

void setPanels(BusinessProvider &p, const QString &bits)
{
    // Same order as in panels(), so a text set here reads back unchanged. The loop reads seven
    // characters, so bits must not be shorter.
    bool *flags[] = {&p.editName, &p.editPhone, &p.editOwner, &p.editType,
                     &p.editCategory, &p.editEmail, &p.editAddress};
    for (int i = 0; i < 7; ++i)
        *flags[i] = bits.at(i) == u'1';
}

} // namespace

class tst_BusinessProvider : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void phoneCountries_data();
    void phoneCountries();
    void phoneSaves_data();
    void phoneSaves();
    void visibilityClearsItsTableOnly_data();
    void visibilityClearsItsTableOnly();
    void guidedCompletion_data();
    void guidedCompletion();
    void nameSaveOpensNothingUntilGuided();
    void typeSaves_data();
    void typeSaves();
    void categorySaves_data();
    void categorySaves();
    void pendingChoiceIsNotStored();
    void nothingPicked();
    void address();
    void addressRefused();
    void email_data();
    void email();
    void logoName();
    void logoFileShown_data();
    void logoFileShown();
    void otherBusinessIsProfiled();
    void writeThatChangesNoRow();
    void rights();
    void citySearch();
    void countrySearches_data();
    void countrySearches();

private:
    qint64 addBusiness(const QString &name, const QVariantMap &columns = {});
    QString col(qint64 id, const QString &column)
    {
        const auto rows = SqlExec::maps(
            QStringLiteral("SELECT %1 AS v FROM Business WHERE id = ?").arg(column), {id});
        return rows.isEmpty() ? QStringLiteral("<none>") : TextForm::ofSqlOrEmpty(rows.first().value("v"));
    }
    // Stands for a new visit to the screen: the old provider is replaced together with its unsaved
    // choices. The id is set before getData, which needs it to know the row to load.
    void open(qint64 id)
    {
        m_p = std::make_unique<BusinessProvider>();
        m_p->setBusinessId(QString::number(id));
        m_p->getData(QString());
    }

    TestEnv m_env;
    RecordingPresenter m_presenter;
    std::unique_ptr<BusinessProvider> m_p;
    // Row id of "Shop", the current business in every test.
    qint64 m_id = 0;
};

// Inserts the business and then writes each extra column with an UPDATE of its own, so a test can
// start from any mix of filled and empty columns. Keys are column names and go into the SQL text;
// the values are bound.
qint64 tst_BusinessProvider::addBusiness(const QString &name, const QVariantMap &columns)
{
    const qint64 id = SQLHelper::insertBusiness(9, name, QStringLiteral("male"), name, kStamp,
                                                QStringLiteral("Pakistan Rupee-\u20A8"), name);
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        SqlExec::run(QStringLiteral("UPDATE Business SET %1 = ? WHERE id = ?").arg(it.key()),
                     {it.value(), id});
    return id;
}

void tst_BusinessProvider::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // The account's number carries the country code without a plus. The provider is expected to
    // show it in local form, with "92" replaced by "0".
    Session::phone = QStringLiteral("923001234567");
    // The list is static, so steps started by an earlier test would otherwise still be found in
    // it.
    FirebaseData::startedSteps.clear();
    HelperFunctions::setConnectivityOverride(false);
    // Enough for every save in these tests; rights() lowers it to "r" to see them refused.
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    AppSharedPref::saveInfo(QStringLiteral("phone"), Session::phone);
    AppSharedPref::saveInfo(QStringLiteral("username"), QStringLiteral("Shop"));
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    BusinessProvider::storagePermission = nullptr;
    // The row is added after the environment was renewed, so that it lands in the new database,
    // and before the session is told its id.
    m_id = addBusiness(QStringLiteral("Shop"));
    Session::businessId = QString::number(m_id);
}

void tst_BusinessProvider::cleanup()
{
    m_p.reset();
    // The picker set by logoName refers to local variables of that test, so it must not stay
    // installed once the test has returned.
    ServiceDialogs::setOpenFile(nullptr);
    BusinessProvider::storagePermission = nullptr;
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

void tst_BusinessProvider::phoneCountries_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QString>("dial");
    // A stored phone is the dial code without a plus, a hyphen and the number. The country is the
    // first one listed with that code, which makes "1" Canada and "44" Guernsey. A stored "+44"
    // matches no country, so the ISO code stays "PK" although the dial code reads "+44". Without a
    // hyphen the code stays "+92" and a leading 0 is dropped.
    QTest::newRow("no phone: the account's, local") << QVariant() << "03001234567" << "PK" << "+92";
    QTest::newRow("Pakistan") << QVariant("92-3331234567") << "3331234567" << "PK" << "+92";
    QTest::newRow("first +1 row is Canada") << QVariant("1-2025550100") << "2025550100" << "CA" << "+1";
    QTest::newRow("United Kingdom") << QVariant("44-7700900123") << "7700900123" << "GG" << "+44";
    QTest::newRow("a plus never matches") << QVariant("+44-7700900123") << "7700900123" << "PK" << "+44";
    QTest::newRow("no hyphen") << QVariant("03001112222") << "3001112222" << "PK" << "+92";
}

void tst_BusinessProvider::phoneCountries()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, shown);
    QFETCH(QString, iso);
    QFETCH(QString, dial);
    // The phone is written before the provider opens, because the country is worked out while
    // loading.
    SqlExec::run(QStringLiteral("UPDATE Business SET phone = ? WHERE id = ?"), {stored, m_id});
    open(m_id);
    QCOMPARE(m_p->phoneController, shown);
    QCOMPARE(m_p->isoCode, iso);
    QCOMPARE(m_p->dialCode, dial);
    // The account's own phone is kept apart and is the same whatever the business has stored.
    QCOMPARE(m_p->registeredPhone, QStringLiteral("03001234567"));
}

void tst_BusinessProvider::phoneSaves_data()
{
    QTest::addColumn<QString>("dial");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("messages");
    const QStringList none;
    // The dial code is stored without its plus, in front of the typed digits. Exactly one leading
    // 0 is dropped: "03001234567" becomes "92-3001234567", and "00300123" keeps its second 0 as
    // "92-0300123". A typed "92" is not taken for the country code, so it stays in the number.
    QTest::newRow("account phone unchanged") << "" << "03001234567" << "92-3001234567" << none;
    QTest::newRow("one leading 0 only") << "" << "00300123" << "92-0300123" << none;
    QTest::newRow("92 typed stays") << "" << "923001234567" << "92-923001234567" << none;
    QTest::newRow("digits and hyphen only") << "" << " 300-123 4567 " << "92-3001234567" << none;
    QTest::newRow("United States") << "+1" << "2025550100" << "1-2025550100" << none;
    // "12" is refused without a word, while a text of blanks alone asks for a number. Both leave
    // the column as it was.
    QTest::newRow("too short, silent") << "" << "12" << "<unchanged>" << none;
    QTest::newRow("empty") << "" << "  " << "<unchanged>" << QStringList{QStringLiteral("Enter Number")};
}

void tst_BusinessProvider::phoneSaves()
{
    QFETCH(QString, dial);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QStringList, messages);
    open(m_id);
    // An empty dial keeps the code the provider loaded; otherwise the country is picked first, as
    // the save takes its code from there.
    if (!dial.isEmpty())
        m_p->setCountryCode(dial, QStringLiteral("US"));
    m_p->Visibility(QStringLiteral("bPhone"));
    m_p->phoneController = typed;
    // The save is a coroutine. waitFor keeps the event loop running until it has finished, so the
    // checks below see its result.
    QCoro::waitFor(m_p->SavePhone());
    const bool saved = stored != QLatin1String("<unchanged>");
    // "Shop" is created without a phone, so after a refused save the column is still empty.
    QCOMPARE(col(m_id, "phone"), saved ? stored : QString());
    QCOMPARE(m_p->editPhone, !saved);
    QCOMPARE(m_presenter.messages, messages);
    if (saved) {
        // A saved row is marked as edited and not yet synced.
        QCOMPARE(col(m_id, "isSynced"), QStringLiteral("0"));
        QCOMPARE(col(m_id, "isEdited"), QStringLiteral("1"));
        // A reopening reads back what was saved.
        open(m_id);
        // The part before the first hyphen is the code: "92-3001234567" has to load as "+92".
        QCOMPARE(m_p->dialCode, u'+' + stored.section(u'-', 0, 0));
    }
}

// Each key opens its panel and clears exactly the flags of its row; the
// others keep whatever they were.
void tst_BusinessProvider::visibilityClearsItsTableOnly_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("fromAllOpen");
    QTest::addColumn<QString>("fromAllClosed");
    // The digits stand for name, phone, owner, type, category, email and address. From type on, a
    // key closes every panel before its own and leaves the later ones alone. The name key closes
    // only the owner panel, giving "1101111".
    QTest::newRow("bName") << "bName" << "1101111" << "1000000";
    QTest::newRow("bPhone") << "bPhone" << "0101111" << "0100000";
    QTest::newRow("ownerName") << "ownerName" << "0011111" << "0010000";
    QTest::newRow("type") << "type" << "0001111" << "0001000";
    QTest::newRow("Bcat") << "Bcat" << "0000111" << "0000100";
    QTest::newRow("email") << "email" << "0000011" << "0000010";
    QTest::newRow("address") << "address" << "0000001" << "0000001";
    // An empty key closes everything, and so does one the provider does not know.
    QTest::newRow("close") << "" << "0000000" << "0000000";
    QTest::newRow("unknown") << "other" << "0000000" << "0000000";
}

void tst_BusinessProvider::visibilityClearsItsTableOnly()
{
    QFETCH(QString, key);
    QFETCH(QString, fromAllOpen);
    QFETCH(QString, fromAllClosed);
    BusinessProvider p;
    // Starting with all panels open shows which flags a key clears; starting with all closed shows
    // that it opens its own and no other.
    setPanels(p, QStringLiteral("1111111"));
    p.Visibility(key);
    QCOMPARE(panels(p), fromAllOpen);
    setPanels(p, QStringLiteral("0000000"));
    p.Visibility(key);
    QCOMPARE(panels(p), fromAllClosed);
}

// Owner name, type, category, address: the first missing one opens after the
// save; with none missing, nothing opens.
void tst_BusinessProvider::guidedCompletion_data()
{
    QTest::addColumn<QString>("save");
    QTest::addColumn<QVariantMap>("columns");
    QTest::addColumn<QString>("after");
    // Filled in every column the walk looks at. Each copy below lacks one of them, so the panel
    // that opens can only be due to that gap.
    const QVariantMap all{{"owner_name", "Ali"}, {"type", "3"}, {"category", "101"},
                          {"address", "Main Bazar,_,Shop 4"}, {"city", "Lahore"}};
    QVariantMap noCategory = all;
    noCategory.remove("category");
    QVariantMap noOwner = all;
    noOwner.remove("owner_name");
    QVariantMap noType = all;
    noType.remove("type");
    QVariantMap noAddress = all;
    noAddress.remove("address");
    QTest::newRow("type, all present") << "type" << all << "0000000";
    QTest::newRow("type, no category") << "type" << noCategory << "0000100";
    // The walk starts again from the owner name after a save and not from the panel just saved, so
    // saving the type can lead back to the owner.
    QTest::newRow("type, no owner") << "type" << noOwner << "0010000";
    QTest::newRow("owner, all present") << "owner" << all << "0000000";
    QTest::newRow("owner, no type") << "owner" << noType << "0001000";
    QTest::newRow("category, no address") << "category" << noAddress << "0000001";
    QTest::newRow("address, no owner") << "address" << noOwner << "0010000";
}

void tst_BusinessProvider::guidedCompletion()
{
    QFETCH(QString, save);
    QFETCH(QVariantMap, columns);
    QFETCH(QString, after);
    // A second business, since the columns have to be filled before the provider loads the row.
    const qint64 id = addBusiness(QStringLiteral("Two"), columns);
    open(id);
    if (save == QLatin1String("type")) {
        m_p->Visibility(QStringLiteral("type"));
        // The tile only marks the choice; BtnSave is what writes it.
        m_p->btnWhole();
        QCoro::waitFor(m_p->BtnSave());
    } else if (save == QLatin1String("owner")) {
        m_p->Visibility(QStringLiteral("ownerName"));
        m_p->ownerController = QStringLiteral("Ali");
        QCoro::waitFor(m_p->SaveOwnerName());
    } else if (save == QLatin1String("category")) {
        m_p->Visibility(QStringLiteral("Bcat"));
        m_p->btnMedical();
        QCoro::waitFor(m_p->CatDone());
    } else {
        m_p->Visibility(QStringLiteral("address"));
        // Building and area are both needed: addressRefused shows that the area alone is turned
        // down.
        m_p->buildingController = QStringLiteral("Shop 4");
        m_p->areaController = QStringLiteral("Main Bazar");
        QCoro::waitFor(m_p->SaveAddress());
    }
    QCOMPARE(panels(*m_p), after);
    QVERIFY(m_presenter.messages.isEmpty());
}

void tst_BusinessProvider::nameSaveOpensNothingUntilGuided()
{
    open(m_id);
    m_p->Visibility(QStringLiteral("bName"));
    m_p->nameController = QStringLiteral("  New Name ");
    QCoro::waitFor(m_p->SaveBName());
    // Owner, type, category and address are all missing here, yet saving the name alone does not
    // start the walk.
    QCOMPARE(panels(*m_p), QStringLiteral("0000000"));
    QCOMPARE(col(m_id, "name"), QStringLiteral("New Name"));
    // The preference follows the new name because the renamed business is the current one.
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("username")), QStringLiteral("New Name"));

    // Once the owner name was saved, the walk goes on after every save.
    m_p->Visibility(QStringLiteral("ownerName"));
    m_p->ownerController = QStringLiteral("Ali");
    QCoro::waitFor(m_p->SaveOwnerName());
    QCOMPARE(panels(*m_p), QStringLiteral("0001000"));
    m_p->Visibility(QStringLiteral("bName"));
    QCoro::waitFor(m_p->SaveBName());
    // The same save as above now opens the type panel, because the owner name was saved in this
    // provider in between.
    QCOMPARE(panels(*m_p), QStringLiteral("0001000"));
    // The column reads empty after these saves, although addBusiness hands "male" to the insert.
    QCOMPARE(col(m_id, "gender"), QString());
}

void tst_BusinessProvider::typeSaves_data()
{
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // A type is stored as the code of its tile and shown as a label. The free text counts only for
    // tile 6, where it is trimmed and joined with a hyphen: " Bakery " becomes "6-Bakery". Tile 6
    // with a blank text stores nothing.
    QTest::newRow("Wholesaler") << "3" << "" << "3" << "Wholesaler";
    QTest::newRow("Retailer") << "4" << "ignored" << "4" << "Retailer/ Shop";
    QTest::newRow("Others with text") << "6" << " Bakery " << "6-Bakery" << "Bakery";
    QTest::newRow("Others, no text clears") << "6" << "  " << "" << "";
}

void tst_BusinessProvider::typeSaves()
{
    QFETCH(QString, tile);
    QFETCH(QString, other);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // A marker value: saving a type has to replace it, while categorySaves expects it to survive.
    AppSharedPref::saveInfo(QStringLiteral("device_activity_date"), QStringLiteral("before"));
    open(m_id);
    m_p->Visibility(QStringLiteral("type"));
    if (tile == QLatin1String("6"))
        m_p->BtnOther();
    else if (tile == QLatin1String("3"))
        m_p->btnWhole();
    else
        m_p->btnRetailer();
    m_p->otherTypeController = other;
    QCoro::waitFor(m_p->BtnSave());
    QCOMPARE(col(m_id, "type"), stored);
    QCOMPARE(m_p->typeController, shown);
    QVERIFY(m_p->otherTypeController.isEmpty());
    // A stored type closes the panel; when the type was cleared, the flag may be either way.
    QVERIFY(!m_p->editType || stored.isEmpty());
    QVERIFY(AppSharedPref::getInfo(QStringLiteral("device_activity_date")) != QLatin1String("before"));
    // The next visit outlines the stored code's tile.
    open(m_id);
    QCOMPARE(m_p->pendingType.value_or("<unset>"), stored.section(u'-', 0, 0));
    QCOMPARE(m_p->typeController, shown);
}

void tst_BusinessProvider::categorySaves_data()
{
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Sweets") << "Sweets" << "110-Sweets" << "Sweets";
    // Only the first hyphen parts the code from the text, so "110-Toys-Games" is shown as
    // "Toys-Games".
    QTest::newRow("a hyphen in the text") << "Toys-Games" << "110-Toys-Games" << "Toys-Games";
    QTest::newRow("no text clears") << "" << "" << "";
}

void tst_BusinessProvider::categorySaves()
{
    QFETCH(QString, other);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // A category is stored beforehand, so the row without text proves that the old one is cleared
    // and not merely left unset.
    SqlExec::run(QStringLiteral("UPDATE Business SET category = '102' WHERE id = ?"), {m_id});
    AppSharedPref::saveInfo(QStringLiteral("device_activity_date"), QStringLiteral("before"));
    open(m_id);
    QCOMPARE(m_p->categoryController, QStringLiteral("Textile/Fashion"));
    m_p->Visibility(QStringLiteral("Bcat"));
    m_p->btnOtherCat();
    m_p->otherCategoryController = other;
    QCoro::waitFor(m_p->CatDone());
    QCOMPARE(col(m_id, "category"), stored);
    QCOMPARE(m_p->categoryController, shown);
    // Unlike a type, a saved category leaves this date alone.
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("device_activity_date")), QStringLiteral("before"));
    open(m_id);
    QCOMPARE(m_p->categoryController, shown);
}

void tst_BusinessProvider::pendingChoiceIsNotStored()
{
    SqlExec::run(QStringLiteral("UPDATE Business SET type = '3' WHERE id = ?"), {m_id});
    open(m_id);
    m_p->Visibility(QStringLiteral("type"));
    // Picks another tile without saving. Closing the panel keeps the pick in the provider, but the
    // column and the shown label stay with the stored "3".
    m_p->btnManufac();
    m_p->Visibility(QString());
    QCOMPARE(col(m_id, "type"), QStringLiteral("3"));
    QCOMPARE(m_p->typeController, QStringLiteral("Wholesaler"));
    m_p->Visibility(QStringLiteral("type"));
    // Still the same provider, so opening the panel again brings back the unsaved pick.
    QCOMPARE(*m_p->pendingType, QStringLiteral("2"));
    // A new visit loads afresh.
    open(m_id);
    QCOMPARE(*m_p->pendingType, QStringLiteral("3"));
}

void tst_BusinessProvider::nothingPicked()
{
    // The new business has neither type nor category, so both saves have nothing to write and ask
    // for a choice instead.
    open(m_id);
    m_p->Visibility(QStringLiteral("type"));
    QCoro::waitFor(m_p->BtnSave());
    m_p->Visibility(QStringLiteral("Bcat"));
    QCoro::waitFor(m_p->CatDone());
    QCOMPARE(m_presenter.messages, (QStringList{QStringLiteral("Select business type"),
                                                QStringLiteral("Select business category")}));
    // Opening the category panel closed the type panel, so this is the one left to check after the
    // refusals.
    QVERIFY(m_p->editCategory);
    QCOMPARE(col(m_id, "type"), QString());
}

void tst_BusinessProvider::address()
{
    open(m_id);
    m_p->Visibility(QStringLiteral("address"));
    m_p->buildingController = QStringLiteral("Shop 4");
    m_p->areaController = QStringLiteral(" Main Bazar ");
    m_p->selecCitiy(QStringLiteral("Lahore"));
    QCoro::waitFor(m_p->SaveAddress());
    // The area comes first, then "_" as the middle part, then the building, joined by commas. The
    // city has a column of its own. The shown line joins area, building and city with blanks.
    QCOMPARE(col(m_id, "address"), QStringLiteral("Main Bazar,_,Shop 4"));
    QCOMPARE(col(m_id, "city"), QStringLiteral("Lahore"));
    QCOMPARE(m_p->addressController, QStringLiteral("Main Bazar Shop 4 Lahore"));
    open(m_id);
    QCOMPARE(m_p->addressController, QStringLiteral("Main Bazar Shop 4 Lahore"));

    // Without a city the row shows at once, but not after a reopening.
    m_p->Visibility(QStringLiteral("address"));
    m_p->buildingController = QStringLiteral("Shop 4");
    m_p->areaController = QStringLiteral("Main Bazar");
    m_p->cityController.clear();
    QCoro::waitFor(m_p->SaveAddress());
    // The blank that would stand before the city remains at the end.
    QCOMPARE(m_p->addressController, QStringLiteral("Main Bazar Shop 4 "));
    open(m_id);
    QCOMPARE(m_p->addressController, QString());
}

void tst_BusinessProvider::addressRefused()
{
    open(m_id);
    m_p->Visibility(QStringLiteral("address"));
    // An area without a building is refused: the user is told, the panel stays open and nothing is
    // written.
    m_p->areaController = QStringLiteral("Main Bazar");
    QCoro::waitFor(m_p->SaveAddress());
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Error")});
    QVERIFY(m_p->editAddress);
    QCOMPARE(col(m_id, "address"), QString());
}

void tst_BusinessProvider::email_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    // Blanks around the address are trimmed before it is stored. An empty text counts as invalid,
    // so it is refused like a malformed one.
    QTest::newRow("valid") << " shop@example.pk " << true;
    QTest::newRow("no domain") << "shop@" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_BusinessProvider::email()
{
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    open(m_id);
    m_p->Visibility(QStringLiteral("email"));
    m_p->emailController = typed;
    QCoro::waitFor(m_p->saveEmail());
    QCOMPARE(col(m_id, "email"), valid ? typed.trimmed() : QString());
    QCOMPARE(m_p->editEmail, !valid);
    QCOMPARE(m_presenter.messages,
             valid ? QStringList() : QStringList{QStringLiteral("Enter Valid Email")});
    // Only an accepted address starts the sending step. The connection is set to offline, so the
    // test looks at the step having been started and not at anything sent.
    QCOMPARE(FirebaseData::startedSteps.contains(QStringLiteral("sendBusinessToFirebase")), valid);
}

void tst_BusinessProvider::logoName()
{
    const QString picked = m_env.path() + QStringLiteral("/logo.png");
    // A small real picture for the picker to return, since the provider has to turn a chosen file
    // into its own logo file.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picked));
    QStringList asked;
    // Takes the place of the file dialog and records what it was asked for. It refers to local
    // variables, which works because the pick is waited for inside this function and cleanup
    // removes it.
    ServiceDialogs::setOpenFile([&](QObject *, const QString &group, const QStringList &extensions) {
        asked << group << extensions;
        return picked;
    });
    // Gives the row an uploaded logo and a known stamp: a new picture has to clear the first and
    // leave the second as it was.
    SqlExec::run(QStringLiteral("UPDATE Business SET storage_path = 'https://x/y.jpg', "
                                "updated_at = ? WHERE id = ?"),
                 {kStamp, m_id});
    open(m_id);
    QCoro::waitFor(m_p->getImagesCustomerProfil(nullptr));
    QCOMPARE(asked, (QStringList{"images", "jpg", "png"}));
    const QString name = col(m_id, "local_path");
    // The column holds a bare name of at least sixteen digits, with neither folder nor extension.
    // The full path is put together from the app folder, that name and ".jpg", even though a PNG
    // was picked.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{16,}$")).match(name).hasMatch(), qPrintable(name));
    QCOMPARE(m_p->localPath, name);
    QCOMPARE(m_p->logoFile, AppUtil::createFolderInAppDocDir() + name + QStringLiteral(".jpg"));
    QVERIFY(QFileInfo::exists(m_p->logoFile));
    QCOMPARE(col(m_id, "storage_path"), QString());
    QCOMPARE(col(m_id, "updated_at"), kStamp);
    QVERIFY(FirebaseData::startedSteps.contains(QStringLiteral("sendBusinessToFirebase")));

    // A cancelled pick changes nothing.
    ServiceDialogs::setOpenFile([](QObject *, const QString &, const QStringList &) { return QString(); });
    QCoro::waitFor(m_p->getImagesCustomerProfil(nullptr));
    QCOMPARE(col(m_id, "local_path"), name);
}

void tst_BusinessProvider::logoFileShown_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("granted");
    QTest::addColumn<QString>("localPath");
    QTest::addColumn<bool>("fileShown");
    // A logo is shown only if permission is granted, the stored value is a plain name and its
    // ".jpg" lies in the app folder. Without permission the name itself is left empty too. Values
    // containing a folder part or only dots are kept as the name, but no file is shown for them.
    QTest::newRow("bare name, on disk") << "123" << true << "123" << true;
    QTest::newRow("missing file") << "456" << true << "456" << false;
    QTest::newRow("no permission") << "123" << false << "" << false;
    QTest::newRow("deleted") << "deleted" << true << "deleted" << false;
    QTest::newRow("parent folder") << "../123" << true << "../123" << false;
    QTest::newRow("dots only") << ".." << true << ".." << false;
    QTest::newRow("separator") << "sub/123" << true << "sub/123" << false;
    QTest::newRow("backslash") << "sub\\123" << true << "sub\\123" << false;
}

void tst_BusinessProvider::logoFileShown()
{
    QFETCH(QString, stored);
    QFETCH(bool, granted);
    QFETCH(QString, localPath);
    QFETCH(bool, fileShown);
    const QString folder = AppUtil::createFolderInAppDocDir();
    QDir().mkpath(folder + QStringLiteral("sub"));
    // Files are placed where unsuitable names would lead, so those rows fail because of the name
    // and not for want of a file. For ".." the appended ".jpg" gives "...jpg", which exists. "456"
    // has no file at all.
    for (const QString &file : {folder + "123.jpg", folder + "sub/123.jpg", m_env.path() + "/123.jpg",
                                folder + "...jpg"}) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Has to be in place before the row is opened, because loading asks for the permission. The
    // value is copied into the lambda, which stays installed until cleanup.
    BusinessProvider::storagePermission = [granted] { return granted; };
    SqlExec::run(QStringLiteral("UPDATE Business SET local_path = ? WHERE id = ?"), {stored, m_id});
    open(m_id);
    QCOMPARE(m_p->localPath, localPath);
    QCOMPARE(!m_p->logoFile.isEmpty(), fileShown);
}

// The screen opened from another business's menu profiles that business; the
// preferences keep naming the current one.
void tst_BusinessProvider::otherBusinessIsProfiled()
{
    // Added next to the current "Shop", which the session and the preferences go on naming.
    const qint64 other = addBusiness(QStringLiteral("Other"), {{"owner_name", "Zara"}});
    open(other);
    QCOMPARE(m_p->nameController, QStringLiteral("Other"));
    QCOMPARE(m_p->ownerController, QStringLiteral("Zara"));
    m_p->Visibility(QStringLiteral("bName"));
    m_p->nameController = QStringLiteral("Other Renamed");
    QCoro::waitFor(m_p->SaveBName());
    QCOMPARE(col(other, "name"), QStringLiteral("Other Renamed"));
    QCOMPARE(col(m_id, "name"), QStringLiteral("Shop"));
    // The preference names the current business, so renaming another one must not touch it.
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("username")), QStringLiteral("Shop"));
}

// A write that changes no row is told and keeps its panel and the preferences.
void tst_BusinessProvider::writeThatChangesNoRow()
{
    AppSharedPref::saveInfo(QStringLiteral("device_activity_date"), QStringLiteral("before"));
    open(m_id);
    // The id is changed after loading to one without a row, so every UPDATE below runs but matches
    // nothing.
    m_p->setBusinessId(QStringLiteral("999"));
    m_p->Visibility(QStringLiteral("bName"));
    m_p->nameController = QStringLiteral("Ghost");
    QCoro::waitFor(m_p->SaveBName());
    m_p->Visibility(QStringLiteral("type"));
    m_p->btnWhole();
    QCoro::waitFor(m_p->BtnSave());
    m_p->Visibility(QStringLiteral("address"));
    m_p->buildingController = QStringLiteral("Shop 4");
    m_p->areaController = QStringLiteral("Main Bazar");
    QCoro::waitFor(m_p->SaveAddress());
    // One message for each of the three saves: name, type and address.
    QCOMPARE(m_presenter.messages, QStringList(3, QStringLiteral("Changes not saved!")));
    // Only the address panel can be checked here, since opening it closed the two before it.
    QVERIFY(m_p->editAddress);
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("username")), QStringLiteral("Shop"));
    // A type save that succeeds replaces this marker; one that changes no row has to leave it.
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("device_activity_date")), QStringLiteral("before"));
}

void tst_BusinessProvider::rights()
{
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("r"));
    open(m_id);
    m_p->Visibility(QStringLiteral("bName"));
    m_p->nameController = QStringLiteral("Denied");
    QCoro::waitFor(m_p->SaveBName());
    // The owner and type saves are called without opening their panels, so they are refused for
    // the missing right alone.
    m_p->ownerController = QStringLiteral("Denied");
    QCoro::waitFor(m_p->SaveOwnerName());
    m_p->btnWhole();
    QCoro::waitFor(m_p->BtnSave());
    QCoro::waitFor(m_p->getImagesCustomerProfil(nullptr));
    // Name, owner, type and logo are each refused once, which makes four.
    QCOMPARE(m_presenter.messages, QStringList(4, QStringLiteral("Access Denied")));
    QCOMPARE(col(m_id, "name"), QStringLiteral("Shop"));
    QCOMPARE(col(m_id, "owner_name"), QString());
    QCOMPARE(col(m_id, "type"), QString());
    QVERIFY(m_p->editName);
}

void tst_BusinessProvider::citySearch()
{
    // The cities come from a preference holding a JSON list, which is written before the provider
    // opens.
    AppSharedPref::saveInfo(QStringLiteral("cities"),
                            QStringLiteral(R"([{"city_name":"Lahore"},{"city_name":"Karachi"},)"
                                           R"({"city_name":"Larkana"}])"));
    open(m_id);
    m_p->Visibility(QStringLiteral("address"));
    QCOMPARE(m_p->shownCities.size(), 3);
    // Case is ignored: "LAR" finds only Larkana, while "La" finds Lahore and Larkana but not
    // Karachi.
    m_p->filterSearchResultsCity(QStringLiteral("LAR"));
    QCOMPARE(m_p->shownCities.size(), 1);
    m_p->filterSearchResultsCity(QStringLiteral("La"));
    QCOMPARE(m_p->shownCities.size(), 2);
    m_p->selecCitiy(QStringLiteral("Larkana"));
    QCOMPARE(m_p->cityController, QStringLiteral("Larkana"));
    // Drops the filter, so all three cities are offered again after a pick.
    m_p->allList();
    QCOMPARE(m_p->shownCities.size(), 3);
}

void tst_BusinessProvider::countrySearches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    // Names match in any case, and a dial code with its plus finds every country sharing it. ISO
    // codes match only in capitals: "PK" finds Pakistan, while "pk" finds nothing because no name
    // contains it either.
    QTest::newRow("pak") << "pak" << QStringList{"Pakistan"};
    QTest::newRow("+44") << "+44" << QStringList{"Guernsey", "Isle Of Man", "United Kingdom"};
    QTest::newRow("PK by ISO code") << "PK" << QStringList{"Pakistan"};
    QTest::newRow("pk lower finds nothing") << "pk" << QStringList();
}

void tst_BusinessProvider::countrySearches()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    CommonService common;
    // The list is static and lasts from one data row to the next, so it is emptied before it is
    // filled again. setData follows, because the service takes its countries from there.
    ParentClass::list.clear();
    ParentClass::countryCodeList();
    common.setData();
    common.filterSearchResults(text);
    QStringList found;
    for (const CountryModel &country : common.countryList())
        found << country.name;
    QCOMPARE(found, names);
    // Emptied, the search shows every country again.
    common.filterSearchResults(QString());
    QCOMPARE(common.countryList().size(), 221);

    // A pick for the business phone goes to the profile and is stored with it.
    if (names.size() != 1)
        return;
    // Only the rows that found exactly one country come this far. The pick below is always the
    // United States, whatever was searched for.
    open(m_id);
    // If no entry has this ISO code, an empty model is returned and the comparisons below fail.
    // as_const keeps the loop from detaching the shared list.
    const CountryModel us = [] {
        for (const CountryModel &c : std::as_const(ParentClass::Fulllist))
            if (c.isoCode == QLatin1String("US"))
                return c;
        return CountryModel();
    }();
    // The dial code is handed over with its plus, "+1", and stored without it, so the column ends
    // as "1-2025550100".
    m_p->setCountryCode(us.dialCode, us.isoCode);
    QCOMPARE(m_p->dialCode, QStringLiteral("+1"));
    QCOMPARE(m_p->isoCode, QStringLiteral("US"));
    m_p->phoneController = QStringLiteral("2025550100");
    QCoro::waitFor(m_p->SavePhone());
    QCOMPARE(col(m_id, "phone"), QStringLiteral("1-2025550100"));
}

QTEST_MAIN(tst_BusinessProvider)
#include "tst_businessprovider.moc"

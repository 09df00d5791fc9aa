// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "partiesfixture.h"

#include <bankprofile.h>
#include <customerprofileservice.h>
#include <partiespanes.h>

#include <customerhome.h>
#include <homeclassservice.h>

#include <eventbus.h>
#include <kitappbar.h>
#include <kitbutton.h>

#include <s.h>

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>

#include <QCoro/QCoroTask>

// Exercises CustomerProfileService on its own and then through the BankProfile pane, against bank
// rows in the clients table. Most tests follow one path: addBank inserts a row, getData loads it,
// click opens an editor, a setter stands in for typing, and updateName or closeControl ends the
// edit. Results are read back from the service's fields, the stored row, the recorded messages and
// the list of started upload steps. All tests share one fixture, which is renewed before each run,
// so no test may count on rows left by another. The last three tests show the pane as a real
// window and need the event loop to run.
class tst_BankProfile : public QObject
{
    Q_OBJECT

private slots:
    // The checks compare literal English text, so English strings must be loaded first.
    // paneRightToLeft switches to Urdu and loads English again at its end.
    void initTestCase() { S::load(QStringLiteral("en")); }
    // Qt Test calls this before each data row as well as each plain test. Tests that read
    // parties().first() count on the row they just added being the first.
    void init() { m_fx.renew(); }
    // EventBus is reached through static calls, so listeners can outlast the objects of one test.
    // Dropping those under cancelBank keeps a close in one test from being answered on behalf of
    // another.
    void cleanup() { EventBus::removeAll(QStringLiteral("cancelBank")); }
    void cleanupTestCase() { m_fx.finish(); }

    void load_data();
    void load();
    void editorsNeedTheRight();
    void editorsOneAtATime();
    void emptySaves_data();
    void emptySaves();
    void saves_data();
    void saves();
    void saveOfAVanishedRow();
    void saveAfterTheRightWasTaken();
    void closeControl();
    void closeControlWithoutTheRight();
    void cityAndProvinceLists();
    void citySearch_data();
    void citySearch();
    void picks();
    void paneFlow();
    void paneInTheSection();
    void paneRightToLeft();

private:
    QString addBank(const QString &bank, const QString &number, const QString &title);
    void shoot(QWidget *widget, const QString &name);

    PartiesFixture m_fx;
};

// Inserts a bank client under the fixture's business and returns the new row id as decimal text,
// the form getData, updateName and closeControl take.
QString tst_BankProfile::addBank(const QString &bank, const QString &number, const QString &title)
{
    // The counter is static and never reset, not even when the fixture is renewed. The first call
    // gives offline id b1 with path biz/Clients/b1, the next b2, so two rows never share an id or
    // a path.
    static int counter = 0;
    const QString offline = QStringLiteral("b%1").arg(++counter);
    return QString::number(SQLHelper::insertBank(m_fx.businessId, bank,
                                                 QStringLiteral("biz/Clients/") + offline,
                                                 QStringLiteral("2024-01-01 09:00:00"), number,
                                                 title, offline));
}

// Saves a picture only when PARTIES_SHOTS names a folder, so ordinary runs write nothing. The
// folder must exist already, and the result of save is not checked: a failed write does not fail
// the test. The name "ltr" gives 12-addparty-bankprofile-ltr.png.
void tst_BankProfile::shoot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("PARTIES_SHOTS");
    if (!folder.isEmpty())
        widget->grab().save(folder + QStringLiteral("/12-addparty-bankprofile-") + name
                            + QStringLiteral(".png"));
}

// Each row pairs a stored number with what the service must show. Only blanks at the ends may go:
// " 12 34 " becomes "12 34" with its inner blank kept, while prefixes and hyphens stay.
void tst_BankProfile::load_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownNumber");
    QTest::newRow("92 and eight figures, as stored") << "9212345678" << "Zod" << "9212345678";
    QTest::newRow("03 stays") << "03001234567" << "" << "03001234567";
    QTest::newRow("a hyphen stays") << "0300-1234567" << "Zod" << "0300-1234567";
    QTest::newRow("blanks around it trimmed") << " 12 34 " << "Zod" << "12 34";
    // These are 24 characters, more than the 15 the pane's number editor accepts. Loading and
    // saving through the service must not cut them.
    QTest::newRow("longer than the editor takes") << "PK36SCBL0000001123456702" << "Zod"
                                                  << "PK36SCBL0000001123456702";
}

// Checks the service before and after loading, then saves the untouched number to prove that a
// round trip does not reformat it.
void tst_BankProfile::load()
{
    QFETCH(QString, number);
    QFETCH(QString, title);
    QFETCH(QString, shownNumber);
    const QString id = addBank(QStringLiteral("Meezan Bank(MEZ)"), number, title);
    CustomerProfileService service;
    QCOMPARE(service.title, QStringLiteral("Bank Profile"));
    QVERIFY(service.icon.isEmpty());
    // waitFor runs the event loop until the coroutine ends, so the checks below see a finished
    // load. The third argument must not reach the title: it comes from the row, and stays empty
    // for the row stored without one.
    QCoro::waitFor(service.getData(id, QStringLiteral("Meezan Bank(MEZ)"), QStringLiteral("ignored")));
    // The icon was empty before getData, so this path can only have been set by the load.
    QCOMPARE(service.icon, QStringLiteral("assets/bank/meezan.png"));
    QCOMPARE(service.name, QStringLiteral("Meezan Bank(MEZ)"));
    QCOMPARE(service.accountTitleController, title);
    QCOMPARE(service.numberController, shownNumber);
    QVERIFY(!service.titleEditorOpen && !service.numberEditorOpen);

    // Saved again unchanged, the number stays what it was.
    QCoro::waitFor(service.click(QStringLiteral("phone")));
    // "phone" opens the number editor and "phone3" saves it; the two kinds are not
    // interchangeable. For the row stored as " 12 34 " this save writes the trimmed "12 34" back.
    QCoro::waitFor(service.updateName(QStringLiteral("phone3"), id));
    QCOMPARE(SQLHelper::getClientPhone(id), shownNumber);
}

// With the access preference at "r", both editors must refuse to open and the title must not
// change.
void tst_BankProfile::editorsNeedTheRight()
{
    const QString id = addBank(QStringLiteral("Meezan Bank(MEZ)"), QStringLiteral("1234"), QString());
    // The preference is written before the service exists, so the load also runs with the lower
    // right.
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("r"));
    CustomerProfileService service;
    QCoro::waitFor(service.getData(id, QStringLiteral("Meezan Bank(MEZ)"), QString()));
    QCoro::waitFor(service.click(QStringLiteral("name")));
    QCoro::waitFor(service.click(QStringLiteral("phone")));
    // One dialog for each refused click makes two. The load itself must raise none, or the count
    // would be three.
    QCOMPARE(m_fx.accessDialogs(), 2);
    QVERIFY(!service.titleEditorOpen && !service.numberEditorOpen);
    QCOMPARE(service.title, QStringLiteral("Bank Profile"));
}

// Opening one editor closes the other, and the title follows the editor opened last. No row is
// loaded here, because click does not need one.
void tst_BankProfile::editorsOneAtATime()
{
    CustomerProfileService service;
    QCoro::waitFor(service.click(QStringLiteral("name")));
    QVERIFY(service.titleEditorOpen);
    QCOMPARE(service.title, QStringLiteral("Bank Name"));
    QCoro::waitFor(service.click(QStringLiteral("phone")));
    QVERIFY(service.numberEditorOpen);
    QVERIFY(!service.titleEditorOpen);
    QCOMPARE(service.title, QStringLiteral("Account Number"));
    QCoro::waitFor(service.click(QStringLiteral("back")));
    QVERIFY(!service.titleEditorOpen && !service.numberEditorOpen);
    // Going back closes the editor but leaves its title standing. Restoring "Bank Profile" is a
    // separate call to topText2, so a caller that wants the old title must make both calls.
    QCOMPARE(service.title, QStringLiteral("Account Number"));
    service.topText2(QStringLiteral("Bank Profile"));
    QCOMPARE(service.title, QStringLiteral("Bank Profile"));
}

void tst_BankProfile::emptySaves_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("title") << "name2" << "Name Required!";
    QTest::newRow("number") << "phone3" << "Phone Required!";
}

// A text of blanks counts as empty: the save is refused with a message, the editor stays open and
// the row keeps its values.
void tst_BankProfile::emptySaves()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString id = addBank(QStringLiteral("Meezan Bank(MEZ)"), QStringLiteral("1234"),
                               QStringLiteral("Zod"));
    CustomerProfileService service;
    QCoro::waitFor(service.getData(id, QStringLiteral("Meezan Bank(MEZ)"), QString()));
    // The data names the saving kind, which has to be turned into the opening kind: name2 is
    // opened by "name", phone3 by "phone".
    QCoro::waitFor(service.click(kind == QLatin1String("name2") ? QStringLiteral("name")
                                                                : QStringLiteral("phone")));
    // Both texts are blanked whichever kind is saved. The single message expected below shows that
    // updateName checks only the field it was asked to save.
    service.setAccountTitleText(QStringLiteral("   "));
    service.setNumberText(QStringLiteral("  "));
    QCoro::waitFor(service.updateName(kind, id));
    QCOMPARE(m_fx.messages.messages, QStringList{message});
    QVERIFY(service.titleEditorOpen || service.numberEditorOpen);
    const QVariantMap row = m_fx.parties().first();
    QCOMPARE(row.value("notification").toString(), QStringLiteral("Zod"));
    QCOMPARE(row.value("phone").toString(), QStringLiteral("1234"));
    // An untouched row may hold NULL or 0 here, and both mean that no edit was recorded.
    QVERIFY(row.value("isEdited").isNull() || row.value("isEdited").toInt() == 0);
}

// The column entry tells where a value lands: the account title is kept in notification, the
// number in phone. The title entry is the heading that must remain once the editor has closed.
void tst_BankProfile::saves_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("title");
    QTest::newRow("account title, trimmed") << "name2" << "  Zod Traders " << "notification"
                                            << "Zod Traders" << "Bank Name";
    // The blanks at both ends go, but the leading 92 is not treated as a country code to strip or
    // rewrite.
    QTest::newRow("number with 92, kept") << "phone3" << " 9212345678 " << "phone"
                                          << "9212345678" << "Account Number";
    QTest::newRow("number with 00, kept") << "phone3" << "0012345678" << "phone" << "0012345678"
                                          << "Account Number";
}

// Follows a successful save through all its effects: the stored value, the sync marks, the
// message, the upload step, the closed editor and the changed signal.
void tst_BankProfile::saves()
{
    QFETCH(QString, kind);
    QFETCH(QString, typed);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, title);
    Session::isMigrated = true;
    const QString id = addBank(QStringLiteral("Meezan Bank(MEZ)"), QStringLiteral("1234"), QString());
    // Marks the row as synced first. Without this, the 0 expected after the save could simply be
    // the value the insert left, and would not show that updateName cleared the mark.
    PartiesFixture::exec(QStringLiteral("UPDATE Clients SET isSynced = 1"));
    CustomerProfileService service;
    QCoro::waitFor(service.getData(id, QStringLiteral("Meezan Bank(MEZ)"), QString()));
    QCoro::waitFor(service.click(kind == QLatin1String("name2") ? QStringLiteral("name")
                                                                : QStringLiteral("phone")));
    if (kind == QLatin1String("name2"))
        service.setAccountTitleText(typed);
    else
        service.setNumberText(typed);
    // The spy is created after loading, opening and typing, so a signal from those steps cannot
    // satisfy the check at the end.
    QSignalSpy changed(&service, &CustomerProfileService::changed);
    QCoro::waitFor(service.updateName(kind, id));
    QCOMPARE(m_fx.messages.messages, QStringList{QStringLiteral("Changes Saved!")});
    const QVariantMap row = m_fx.parties().first();
    QCOMPARE(row.value(column).toString(), stored);
    QCOMPARE(row.value("isSynced").toInt(), 0);
    QCOMPARE(row.value("isEdited").toInt(), 1);
    // The whole list is compared, so the save must start this step exactly once and no other.
    QCOMPARE(FirebaseData::startedSteps, QStringList{QStringLiteral("sendSingleClientToFirebase")});
    QVERIFY(!service.titleEditorOpen && !service.numberEditorOpen);
    QCOMPARE(service.title, title);
    QVERIFY(!changed.isEmpty());
}

// No row was added after the renewal, so id 4242 matches nothing. The save must report failure,
// keep the editor open and start no upload.
void tst_BankProfile::saveOfAVanishedRow()
{
    CustomerProfileService service;
    QCoro::waitFor(service.click(QStringLiteral("name")));
    service.setAccountTitleText(QStringLiteral("Zod"));
    QCoro::waitFor(service.updateName(QStringLiteral("name2"), QStringLiteral("4242")));
    QCOMPARE(m_fx.messages.messages, QStringList{QStringLiteral("Changes not saved!")});
    QVERIFY(service.titleEditorOpen);
    QVERIFY(FirebaseData::startedSteps.isEmpty());
}

// The right is checked again at saving, not only at opening. Here the editor opens while editing
// is allowed, then access drops to "r", and updateName must show the dialog and leave the row
// alone.
void tst_BankProfile::saveAfterTheRightWasTaken()
{
    const QString id = addBank(QStringLiteral("Meezan Bank(MEZ)"), QStringLiteral("1234"), QString());
    CustomerProfileService service;
    QCoro::waitFor(service.click(QStringLiteral("name")));
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("r"));
    service.setAccountTitleText(QStringLiteral("Zod"));
    QCoro::waitFor(service.updateName(QStringLiteral("name2"), id));
    QCOMPARE(m_fx.accessDialogs(), 1);
    // The row was added with a null title. QString compares null and empty as equal, so this holds
    // whether the column reads back as NULL or as empty text.
    QCOMPARE(m_fx.parties().first().value("notification").toString(), QString());
    QVERIFY(service.titleEditorOpen);
}

// The close control works in two stages: with an editor open it discards the edit and stays, and
// without one it uploads and closes the pane.
void tst_BankProfile::closeControl()
{
    const QString id = addBank(QStringLiteral("Meezan Bank(MEZ)"), QStringLiteral("1234"),
                               QStringLiteral("Zod"));
    HomeClassService home;
    home.cancleBank();
    home.showCustomerProfiles();
    CustomerProfileService service;
    QCoro::waitFor(service.getData(id, QStringLiteral("Meezan Bank(MEZ)"), QString()));
    QCoro::waitFor(service.click(QStringLiteral("phone")));
    // Typed but never saved, so seeing 1234 again later proves that the stored value was read
    // back.
    service.setNumberText(QStringLiteral("999"));
    Session::isMigrated = true;

    // With an editor open: back to the stored values, the pane stays.
    QSignalSpy loaded(&service, &CustomerProfileService::changed);
    QCoro::waitFor(service.closeControl(id, QStringLiteral("Meezan Bank(MEZ)"), QString()));
    // The reload may still be running when closeControl returns, so this check is retried while
    // events are processed. The plain checks after it rely on that wait.
    QTRY_COMPARE(service.numberController, QStringLiteral("1234"));
    QCOMPARE(service.title, QStringLiteral("Bank Profile"));
    QVERIFY(!service.numberEditorOpen);
    // Delivers queued events first, so a close request posted by the first call would have taken
    // effect before profileVisible is checked.
    QCoreApplication::processEvents();
    QVERIFY(home.flags.profileVisible);
    QVERIFY(FirebaseData::startedSteps.isEmpty());

    // Without one: the upload starts and the section closes the pane.
    QCoro::waitFor(service.closeControl(id, QStringLiteral("Meezan Bank(MEZ)"), QString()));
    // The upload starts although nothing was saved in this test: closing is enough to start it.
    QCOMPARE(FirebaseData::startedSteps, QStringList{QStringLiteral("sendSingleClientToFirebase")});
    QTRY_VERIFY(!home.flags.profileVisible);
}

// Closing with an editor open after access fell to "r" raises one dialog and brings back the
// stored title in place of "Unsaved". The heading resets too, but the editor flag stays set,
// unlike in closeControl.
void tst_BankProfile::closeControlWithoutTheRight()
{
    const QString id = addBank(QStringLiteral("Meezan Bank(MEZ)"), QStringLiteral("1234"),
                               QStringLiteral("Zod"));
    CustomerProfileService service;
    QCoro::waitFor(service.getData(id, QStringLiteral("Meezan Bank(MEZ)"), QString()));
    QCoro::waitFor(service.click(QStringLiteral("name")));
    service.setAccountTitleText(QStringLiteral("Unsaved"));
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("r"));
    QCoro::waitFor(service.closeControl(id, QStringLiteral("Meezan Bank(MEZ)"), QString()));
    QCOMPARE(m_fx.accessDialogs(), 1);
    QTRY_COMPARE(service.accountTitleController, QStringLiteral("Zod"));
    QVERIFY(service.titleEditorOpen);
    QCOMPARE(service.title, QStringLiteral("Bank Profile"));
}

namespace {

// Puts the city and province lists into the preferences as JSON text, where the service looks for
// them. Cities are keyed by city_name and provinces by p_name. Lahore carries an extra id key that
// the reader has to tolerate.
void storeLists()
{
    AppSharedPref::saveInfo(QStringLiteral("cities"),
                            QStringLiteral(R"([{"city_name":"Lahore","id":1},{"city_name":"Karachi"},)"
                                           R"({"city_name":"Mandi Bahauddin"},{"city_name":"Islamabad"}])"));
    AppSharedPref::saveInfo(QStringLiteral("province"),
                            QStringLiteral(R"([{"p_name":"Punjab"},{"p_name":"Sindh"}])"));
}

// Reduces the rows to their names so that content and order can be compared with a plain string
// list in one step.
QStringList names(const QList<CityModel> &rows)
{
    QStringList out;
    for (const CityModel &row : rows)
        out << row.name;
    return out;
}

} // namespace

// Covers the lists before anything is stored, after a normal load, and after the stored text has
// become unreadable.
void tst_BankProfile::cityAndProvinceLists()
{
    CustomerProfileService service;
    QCoro::waitFor(service.getData(QStringLiteral("1"), QString(), QString()));
    QVERIFY(service.allCities.isEmpty());
    QVERIFY(service.provinces.isEmpty());

    storeLists();
    const QString id = addBank(QStringLiteral("Meezan Bank(MEZ)"), QStringLiteral("1234"), QString());
    QCoro::waitFor(service.getData(id, QString(), QString()));
    QCOMPARE(names(service.allCities),
             (QStringList{"Lahore", "Karachi", "Mandi Bahauddin", "Islamabad"}));
    // Before any search, the list on display must hold the same cities in the same order as the
    // full one.
    QCOMPARE(names(service.shownCities), names(service.allCities));
    QCOMPARE(names(service.provinces), (QStringList{"Punjab", "Sindh"}));

    // Text that does not parse must empty the city list rather than leave the four old entries.
    // getCitiList reads cities only, so the two provinces stay.
    AppSharedPref::saveInfo(QStringLiteral("cities"), QStringLiteral("not json"));
    service.getCitiList();
    QVERIFY(service.allCities.isEmpty());
    QCOMPARE(service.provinces.size(), 2);
}

// The search ignores case and matches anywhere in a name: "la" finds Lahore and also Islamabad,
// which has it in the middle, while "a" occurs in all four.
void tst_BankProfile::citySearch_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("upper case") << "LAH" << QStringList{"Lahore"};
    QTest::newRow("lower case") << "lah" << QStringList{"Lahore"};
    QTest::newRow("anywhere in the name") << "la" << QStringList{"Lahore", "Islamabad"};
    QTest::newRow("shorter query widens") << "a" << QStringList{"Lahore", "Karachi", "Mandi Bahauddin",
                                                                 "Islamabad"};
    QTest::newRow("none") << "quetta" << QStringList{};
    QTest::newRow("empty shows all") << "" << QStringList{"Lahore", "Karachi", "Mandi Bahauddin",
                                                           "Islamabad"};
}

void tst_BankProfile::citySearch()
{
    QFETCH(QString, query);
    QFETCH(QStringList, shown);
    storeLists();
    CustomerProfileService service;
    service.getCitiList();
    // Narrows the list to one city first. The next query must search all cities again: "lah"
    // applied to the narrowed list would find nothing instead of Lahore.
    service.filterSearchResultsCity(QStringLiteral("karachi"));
    QCOMPARE(service.shownCities.size(), 1);
    service.filterSearchResultsCity(query);
    QCOMPARE(names(service.shownCities), shown);
    service.allList();
    QCOMPARE(service.shownCities.size(), 4);
}

// City and province are independent picks: choosing Sindh after Lahore does not clear the city.
// Each of the three picks sends one changed signal.
void tst_BankProfile::picks()
{
    CustomerProfileService service;
    QSignalSpy changed(&service, &CustomerProfileService::changed);
    service.selecCitiy(QStringLiteral("Lahore"));
    service.selecprovince(QStringLiteral("Punjab"));
    QCOMPARE(service.cityController, QStringLiteral("Lahore"));
    QCOMPARE(service.provinceController, QStringLiteral("Punjab"));
    service.selecprovince(QStringLiteral("Sindh"));
    QCOMPARE(service.cityController, QStringLiteral("Lahore"));
    QCOMPARE(changed.size(), 3);
}

// Walks the real pane from its rows to the title editor, through a save, and on to the number
// editor. Page 0 holds the rows, page 1 the title editor and page 2 the number editor.
void tst_BankProfile::paneFlow()
{
    const QString id = addBank(QStringLiteral("Meezan Bank(MEZ)"), QStringLiteral("9212345678"),
                               QString());
    HomeClassService home;
    // The pane takes the party from the home service, so id and name are set before it is shown.
    home.selectedPartyId = id;
    home.name = QStringLiteral("Meezan Bank(MEZ)");
    home.selectedPartyType = 2;
    BankProfile pane;
    pane.resize(460, 720);
    pane.setService(&home);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    auto *bar = pane.findChild<KitAppBar *>();
    auto *pages = pane.findChild<QStackedWidget *>();
    auto *titleRow = pane.findChild<QLineEdit *>(QStringLiteral("bankTitleRowField"));
    auto *numberRow = pane.findChild<QLineEdit *>(QStringLiteral("bankNumberRowField"));
    // The row is loaded after the pane appears, so this waits for the number. Once it is there,
    // the title and labels can be checked without waiting.
    QTRY_COMPARE(numberRow->text(), QStringLiteral("9212345678"));
    QCOMPARE(titleRow->text(), QString());
    QCOMPARE(titleRow->placeholderText(), QStringLiteral("Name"));
    QCOMPARE(bar->title(), QStringLiteral("Bank Profile"));
    QCOMPARE(pane.findChild<QLabel *>(QStringLiteral("bankProfileName"))->text(),
             QStringLiteral("Meezan Bank(MEZ)"));
    QVERIFY(pane.findChild<QLabel *>(QStringLiteral("bankProfileLogo"))->isVisible());
    shoot(&pane, QStringLiteral("ltr"));

    QTest::mouseClick(pane.findChild<KitButton *>(QStringLiteral("bankTitleRow")), Qt::LeftButton);
    QTRY_COMPARE(pages->currentIndex(), 1);
    QCOMPARE(bar->title(), QStringLiteral("Bank Name"));
    auto *edit = pane.findChild<QLineEdit *>(QStringLiteral("bankTitleEdit"));
    // The ~ shows that the title field accepts such a character and that it reaches the database
    // unchanged.
    typeText(edit, QStringLiteral("Zod ~Traders"));
    shoot(&pane, QStringLiteral("title-editor-ltr"));
    QTest::mouseClick(pane.findChild<KitButton *>(QStringLiteral("bankTitleEditorSave")),
                      Qt::LeftButton);
    QTRY_COMPARE(pages->currentIndex(), 0);
    QCOMPARE(m_fx.parties().first().value("notification").toString(), QStringLiteral("Zod ~Traders"));
    QCOMPARE(titleRow->text(), QStringLiteral("Zod ~Traders"));
    // As in the service tests, saving closes the editor but keeps its heading.
    QCOMPARE(bar->title(), QStringLiteral("Bank Name"));

    // The number editor takes 15 figures.
    QTest::mouseClick(pane.findChild<KitButton *>(QStringLiteral("bankNumberRow")), Qt::LeftButton);
    QTRY_COMPARE(pages->currentIndex(), 2);
    auto *number = pane.findChild<QLineEdit *>(QStringLiteral("bankNumberEdit"));
    QCOMPARE(number->maxLength(), 15);
    shoot(&pane, QStringLiteral("number-editor-ltr"));

    // A new showing is a new service: the title starts again.
    pane.hide();
    // Lets the work that follows hiding finish before the pane is shown again. The number editor
    // was open at that moment, so page 0 below shows that the open page is not carried over.
    QCoreApplication::processEvents();
    pane.show();
    QTRY_COMPARE(bar->title(), QStringLiteral("Bank Profile"));
    QCOMPARE(pages->currentIndex(), 0);
}

// Here the section creates the pane itself, so registration, slot and closing are tested together.
void tst_BankProfile::paneInTheSection()
{
    const QString id = addBank(QStringLiteral("JazzCash(JC)"), QStringLiteral("03001234567"), QString());
    // Done before the section is built, so that its profile slot can supply a BankProfile.
    PartiesPanes::registerAll();
    CustomerHome home;
    home.resize(1200, 760);
    home.show();
    QVERIFY(QTest::qWaitForWindowExposed(&home));
    HomeClassService *service = home.service();
    service->selectedPartyId = id;
    service->name = QStringLiteral("JazzCash(JC)");
    service->selectedPartyType = 2;
    service->showCustomerProfiles();
    QTRY_VERIFY(home.isSlotShown(CustomerHome::Slot::Profile));
    // The cast gives null if the slot holds another kind of pane, which the next line turns into a
    // failure.
    auto *pane = qobject_cast<BankProfile *>(home.slotPane(CustomerHome::Slot::Profile));
    QVERIFY(pane);
    QTRY_COMPARE(pane->findChild<QLineEdit *>(QStringLiteral("bankNumberRowField"))->text(),
                 QStringLiteral("03001234567"));
    // No editor is open, so a single click is enough to close the pane.
    QTest::mouseClick(pane->findChild<KitAppBar *>()->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!home.isSlotShown(CustomerHome::Slot::Profile));
    // The pane object outlives the closing and may be used here, but it must let go of its profile
    // service.
    QTRY_VERIFY(!pane->profileService());
}

void tst_BankProfile::paneRightToLeft()
{
    // Direction and language apply to the whole application, so both are put back at the end for
    // whatever runs next.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    S::load(QStringLiteral("ur"));
    {
        // The inner block destroys the pane and the home service before the direction and language
        // are restored, so neither reacts to that change.
        const QString id = addBank(QStringLiteral("Meezan Bank(MEZ)"), QStringLiteral("0300-1234567"),
                                   QStringLiteral("احمد ٹریڈرز"));
        HomeClassService home;
        home.selectedPartyId = id;
        home.name = QStringLiteral("Meezan Bank(MEZ)");
        // Declared after the home service and therefore destroyed before it, so the pane never
        // holds a service that is already gone.
        BankProfile pane;
        pane.resize(460, 720);
        pane.setService(&home);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        auto *numberRow = pane.findChild<QLineEdit *>(QStringLiteral("bankNumberRowField"));
        QTRY_COMPARE(numberRow->text(), QStringLiteral("0300-1234567"));
        QCOMPARE(numberRow->layoutDirection(), Qt::LeftToRight);
        // The title row follows the language; the number row stays left to right.
        auto *titleIcon = pane.findChild<KitButton *>(QStringLiteral("bankTitleRow"));
        QCOMPARE(titleIcon->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(pane.findChild<KitButton *>(QStringLiteral("bankNumberRow"))->layoutDirection(),
                 Qt::LeftToRight);
        shoot(&pane, QStringLiteral("urdu"));
        QTest::mouseClick(pane.findChild<KitButton *>(QStringLiteral("bankTitleRow")), Qt::LeftButton);
        QTRY_COMPARE(pane.findChild<QStackedWidget *>()->currentIndex(), 1);
        shoot(&pane, QStringLiteral("title-editor-urdu"));
    }
    S::load(QStringLiteral("en"));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// The moc include that follows is needed because a class with Q_OBJECT is defined in a source
// file, not in a header.
QTEST_MAIN(tst_BankProfile)
#include "tst_bankprofile.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Staff and settings, as a shopkeeper lives them: the member made on the
// phone arrives with the staff book's first download, a member added through
// the Add Staff form, a day marked and a salary given, the currency and the
// language changed, a while idle on the Backup pane in Urdu, the PIN lock of
// an earlier installation reset by a one-time code, locked and unlocked,
// logout, and the next sign-in.
#include <scenarioapp.h>
#include <serverrecords.h>

#include <backup.h>
#include <myapp.h>
#include <pinboxes.h>
#include <staffrowdelegate.h>

#include <appsharedpref.h>
#include <keyvaluestore.h>
#include <pinhash.h>
#include <session.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QFile>
#include <QJsonDocument>
#include <QMenu>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStyle>
#include <QtTest>

namespace {

constexpr qint64 kStaffServerId = 7301;
const QString kPhoneStaffName = QStringLiteral("Usman Ali");
// Added on this desktop; the form takes at most 11 characters of a name.
const QString kStaffName = QStringLiteral("Bilal Khan");
// What an earlier installation kept: the lock on, its PIN in digits.
const QString kOldPin = QStringLiteral("2580");
const QString kNewPin = QStringLiteral("1357");
// The one-time code the stand-in accepts unless told otherwise.
const QString kCode = QStringLiteral("123456");

// A staff member of the shop made on the phone, as the staff download serves it.
QJsonObject phoneStaffRecord()
{
    return ServerRecords::staff(kStaffServerId, ScenarioApp::kBusinessId, kPhoneStaffName,
                                QStringLiteral("-NStaffUsmanAli00001"));
}

// The rows the upload has still to send, in every table the logout counts.
int unsynced(const ScenarioApp &app)
{
    int count = 0;
    for (const char *table : {"Staff", "Attendance", "Salary", "Business"})
        count += app.sqlValue(QStringLiteral("SELECT count(*) FROM %1 WHERE isSynced = 0")
                                  .arg(QLatin1String(table)))
                     .toInt();
    return count;
}

// The profile's plain preference file as an earlier installation of the app
// left it, with its lock on and the PIN in digits. Written while no window
// runs, as the file lies on the disk before a start.
bool leaveEarlierInstallLock(const QString &pin)
{
    KeyValueStore::resetInstance(); // what the memory held reaches the disk
    const QString path = KeyValueStore::instance().filePath();
    KeyValueStore::resetInstance();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonObject preferences = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    preferences.insert("enabled", true);
    preferences.insert("pin", pin);
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(QJsonDocument(preferences).toJson()) > 0
           && out.commit();
}

} // namespace

class tst_ScenarioStaffSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signIn();
    void thePhonesMemberArrives();
    void addStaff();
    void markADay();
    void giveSalary();
    void changeCurrency();
    void changeLanguage();
    void idleOnTheBackupPaneInUrdu();
    void pinLockOnThroughItsReset();
    void lockAndUnlock();
    void logout();
    void signInAgain();

private:
    // The four digits typed into the PIN boxes of the top PIN screen, what
    // they held deleted first.
    bool typePin(const QString &pin);
    bool lockShown() const;
    // The PIN typed into the lock, which then goes.
    bool unlock(const QString &pin);
    QAbstractItemView *staffList() const { return m_app.find<QAbstractItemView>("staffList"); }
    int staffRow(const QString &name) const { return int(m_app.rows("staffList").indexOf(name)); }

    ScenarioApp m_app;
};

void tst_ScenarioStaffSettings::initTestCase()
{
    QVERIFY(m_app.start());
    QJsonObject account = ScenarioApp::freshAccount();
    account.insert("staff", QJsonObject{{QString::number(ScenarioApp::kBusinessId), QJsonArray{phoneStaffRecord()}}});
    QVERIFY(m_app.seed(account));
}

void tst_ScenarioStaffSettings::signIn()
{
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    QCOMPARE(m_app.topScreen(), QStringLiteral("HomeScreen"));
}

// The staff book's first opening downloads what the phone made.
void tst_ScenarioStaffSettings::thePhonesMemberArrives()
{
    QVERIFY2(m_app.openSection("Staff Book"), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.waitFor([this] { return m_app.rows("staffList") == QStringList{kPhoneStaffName}; }),
             qPrintable("the phone's member listed: " + m_app.rows("staffList").join(u',')));
    QCOMPARE(m_app.sqlValue("SELECT count(*) FROM Staff WHERE serverId = ? AND isSynced = 1", {kStaffServerId})
                 .toInt(),
             1);
    QCOMPARE(m_app.requests("/v2/staff/getStaffPaginatedByBusinessId/").size(), 1);
}

// "Add Staff", the form filled as typed, the joining date picked, Save: the
// pane closes, the board lists both and the member reaches the stand-in.
void tst_ScenarioStaffSettings::addStaff()
{
    QVERIFY(m_app.click("staffAddButton"));
    QVERIFY2(m_app.waitForWidget("createStaffName"), "the Add Staff form opened");
    QVERIFY(m_app.type("createStaffName", kStaffName));
    QVERIFY(m_app.type("createStaffNumber", "03001112233"));
    QVERIFY(m_app.type("createStaffCnic", "3520212345671"));
    QVERIFY(m_app.click("createStaffMonthly"));
    QVERIFY(m_app.type("createStaffSalary", "30000"));
    QVERIFY(m_app.type("createStaffHours", "8"));
    QVERIFY(m_app.click("createStaffDate"));
    QVERIFY2(m_app.waitForWidget("reportDatePicker"), "the joining-date picker opened");
    QVERIFY(m_app.click("pickerOk")); // today
    QVERIFY(m_app.click("createStaffSave"));
    QVERIFY2(m_app.waitFor([this] {
                 return m_app.sqlValue("SELECT count(*) FROM Staff WHERE name = ? AND isDeleted = 0", {kStaffName})
                            .toInt() == 1;
             }),
             "the member stored");
    QVERIFY(m_app.advance(1000)); // the saved mark, then the pane closes
    QVERIFY2(m_app.waitFor([this] { return m_app.rows("staffList").contains(kStaffName); }),
             qPrintable("both members listed: " + m_app.rows("staffList").join(u',')));
    QCOMPARE(m_app.rowCount("staffList"), 2);
    const QString offlineId =
        m_app.sqlValue("SELECT offlineId FROM Staff WHERE name = ?", {kStaffName}).toString();
    QVERIFY2(m_app.waitFor([&] { return m_app.uploaded("staff").contains(offlineId); }),
             "the member reached the stand-in");
}

// A click on the row's Present box marks today for the member.
void tst_ScenarioStaffSettings::markADay()
{
    QAbstractItemView *list = staffList();
    QVERIFY(list);
    const int at = staffRow(kStaffName);
    QVERIFY(at >= 0);
    const QModelIndex row = list->model()->index(at, 0);
    const QRect rect = list->visualRect(row);
    const QRect box = QStyle::visualRect(list->layoutDirection(), rect,
                                         StaffRowDelegate::presentBox(rect.width()).translated(rect.topLeft()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    QVERIFY2(m_app.waitFor([this] {
                 return m_app.sqlValue("SELECT count(*) FROM Attendance a JOIN Staff s ON s.id = a.staffId "
                                       "WHERE s.name = ? AND a.isPresent = 1 AND a.isDeleted = 0",
                                       {kStaffName})
                            .toInt() == 1;
             }),
             "one present day stored");
    QVERIFY2(m_app.waitFor([this] { return m_app.uploaded("attendance").size() == 1; }),
             "the day reached the stand-in");
}

// The row's menu, "Give Salary", an amount and Save.
void tst_ScenarioStaffSettings::giveSalary()
{
    QAbstractItemView *list = staffList();
    QVERIFY(list);
    const int at = staffRow(kStaffName);
    QVERIFY(at >= 0);
    const QPoint point = list->visualRect(list->model()->index(at, 0)).center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, point, list->viewport()->mapToGlobal(point));
    QCoreApplication::sendEvent(list->viewport(), &menuEvent);
    QMenu *menu = nullptr;
    QVERIFY2(m_app.waitFor([&menu] {
                 for (QWidget *top : QApplication::topLevelWidgets()) {
                     if (top->objectName() == QLatin1String("staffRowMenu") && top->isVisible())
                         menu = qobject_cast<QMenu *>(top);
                 }
                 return menu != nullptr;
             }),
             "the row's menu opened");
    QAction *salary = menu->findChild<QAction *>("give_salary");
    QVERIFY(salary);
    salary->trigger();
    QVERIFY2(m_app.waitForWidget("giveSalaryAmount"), "the salary pane opened");
    QVERIFY(m_app.type("giveSalaryAmount", "1200"));
    QVERIFY(m_app.click("giveSalarySave"));
    QVERIFY2(m_app.waitFor([this] {
                 return m_app.sqlValue("SELECT sum(amount) FROM Salary p JOIN Staff s ON s.id = p.staffId "
                                       "WHERE s.name = ? AND p.isDeleted = 0",
                                       {kStaffName})
                            .toDouble() == 1200;
             }),
             "the salary stored");
    QVERIFY2(m_app.waitFor([this] { return m_app.uploaded("salary").size() == 1; }),
             "the salary reached the stand-in");
}

// Settings, Currency, the dollar: the shop's row, the prefix and one copy of
// the shop at the stand-in under its own server id.
void tst_ScenarioStaffSettings::changeCurrency()
{
    QVERIFY2(m_app.openSection("More"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.click("settingsEntry"));
    QVERIFY(m_app.click("currencyRow"));
    QVERIFY2(m_app.waitForWidget("currencyList"), "the currency dialog opened");
    const QStringList currencies = m_app.rows("currencyList");
    const qsizetype dollar = currencies.indexOf(QRegularExpression(QStringLiteral("^United States Dollar")));
    QVERIFY2(dollar >= 0, qPrintable(currencies.join(u',')));
    QVERIFY(m_app.clickRow("currencyList", int(dollar)));
    QVERIFY2(m_app.waitFor([this] {
                 return m_app.sqlValue("SELECT currency FROM Business WHERE isDeleted = 0").toString()
                        == QLatin1String("United States Dollar-$");
             }),
             "the shop's currency stored");
    QVERIFY2(m_app.waitFor([] { return Session::currencyPrefix == QLatin1String("$ "); }),
             qPrintable(Session::currencyPrefix));
    QVERIFY2(m_app.waitFor([this] {
                 return m_app.sqlValue("SELECT count(*) FROM Business WHERE isSynced = 0").toInt() == 0;
             }),
             "the change uploaded");
    // The stand-in answered with the shop's own id: no second copy.
    QCOMPARE(m_app.sqlValue("SELECT count(*) FROM Business WHERE isDeleted = 0").toInt(), 1);
    QCOMPARE(m_app.sqlValue("SELECT serverId FROM Business WHERE isDeleted = 0").toLongLong(),
             ScenarioApp::kBusinessId);
}

void tst_ScenarioStaffSettings::changeLanguage()
{
    QVERIFY(m_app.click("languageRow"));
    QVERIFY2(m_app.waitForWidget("languageRow_ur"), "the language sheet opened");
    QVERIFY(m_app.click("languageRow_ur"));
    QVERIFY2(m_app.waitFor([] { return Session::languageCode == QLatin1String("ur"); }), "Urdu chosen");
    QCOMPARE(AppSharedPref::getInfo("language"), QStringLiteral("ur"));
    QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
    QVERIFY(m_app.window() && m_app.window()->isVisible());
}

// The window once vanished while idle here: minutes of the app's clock pass
// and the window, the pane and the session stay.
void tst_ScenarioStaffSettings::idleOnTheBackupPaneInUrdu()
{
    const auto backupPane = [this]() -> QWidget * {
        Backup *pane = m_app.window() ? m_app.window()->findChild<Backup *>() : nullptr;
        return pane && pane->isVisible() ? pane : nullptr;
    };
    QVERIFY(m_app.click("backupEntry"));
    QVERIFY2(m_app.waitFor([&] { return backupPane() != nullptr; }), "the Backup pane opened");
    QVERIFY2(m_app.advance(6 * 60 * 1000, 1000), qPrintable(m_app.lastError()));
    QVERIFY(m_app.window() && m_app.window()->isVisible());
    QCOMPARE(m_app.topScreen(), QStringLiteral("HomeScreen"));
    QVERIFY2(backupPane(), "the Backup pane stayed");
    QCOMPARE(Session::languageCode, QStringLiteral("ur"));
}

bool tst_ScenarioStaffSettings::typePin(const QString &pin)
{
    PinBoxes *boxes = nullptr;
    for (QWidget *widget : m_app.findAll("pinBoxes")) {
        if (widget->isVisible())
            boxes = qobject_cast<PinBoxes *>(widget);
    }
    if (!boxes)
        return false;
    boxes->setFocus();
    // After a refused PIN the boxes show empty while the entry keeps its
    // digits: the user deletes them before typing again.
    for (int i = 0; i < PinBoxes::kLength; ++i)
        QTest::keyClick(boxes, Qt::Key_Backspace);
    QTest::keyClicks(boxes, pin);
    return true;
}

bool tst_ScenarioStaffSettings::lockShown() const
{
    const QWidget *card = m_app.find("pinCard");
    return card && card->isVisible() && m_app.topScreen() == QLatin1String("EnterLock");
}

// No screen turns the lock on: it comes from an earlier installation whose
// preferences kept it on, with a PIN the shopkeeper no longer knows. Every
// guess is refused and "Forgot PIN?" is the way: the one-time code gives the
// new-PIN screens, the PIN typed twice is stored, and the home window that
// follows opens locked.
void tst_ScenarioStaffSettings::pinLockOnThroughItsReset()
{
    m_app.quit();
    m_app.standIn().pointPreferencesAtMe();
    QVERIFY2(leaveEarlierInstallLock(kOldPin), "the earlier installation's preferences written");
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.waitFor([this] { return lockShown(); }), "the lock drawn over the customer section");
    QVERIFY(typePin("1234"));
    QVERIFY(m_app.settle());
    QVERIFY2(lockShown(), "a guess keeps the lock");
    // By keys alone: Tab to "Forgot PIN?", Enter, and the code typed where the focus is.
    const auto focusName = [] {
        const QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    };
    for (int i = 0; i < 8 && focusName() != QLatin1String("forgotPinLink"); ++i)
        QVERIFY(m_app.key(QString(), Qt::Key_Tab));
    QCOMPARE(focusName(), QStringLiteral("forgotPinLink"));
    QVERIFY(m_app.key(QString(), Qt::Key_Return));
    QVERIFY2(m_app.waitFor([this] { return m_app.topScreen() == QLatin1String("ForgotPin"); }),
             qPrintable(m_app.topScreen()));
    QVERIFY(m_app.settle());
    QVERIFY2(focusName() == QLatin1String("otpField"), qPrintable("the code screen opened with the focus on " + focusName()));
    QTest::keyClicks(QApplication::focusWidget(), kCode);
    QVERIFY2(m_app.waitFor([this] { return m_app.topScreen() == QLatin1String("LockScreen"); }),
             qPrintable(m_app.topScreen()));
    QVERIFY(typePin(kNewPin));
    QVERIFY2(m_app.waitFor([this] { return m_app.topScreen() == QLatin1String("ConfirmScreen"); }),
             qPrintable(m_app.topScreen()));
    QVERIFY(typePin(kNewPin));
    QVERIFY2(m_app.waitFor([this] { return lockShown(); }), qPrintable(m_app.topScreen()));
    QVERIFY(AppSharedPref::getboll("enabled"));
    QVERIFY2(PinHash::verify(kNewPin, AppSharedPref::getInfo("pin")), "the new PIN stored");
    QVERIFY2(!PinHash::verify(kOldPin, AppSharedPref::getInfo("pin")), "the old PIN replaced");
    QFile plain(KeyValueStore::instance().filePath());
    QVERIFY(plain.open(QIODevice::ReadOnly));
    QVERIFY2(!QJsonDocument::fromJson(plain.readAll()).object().contains("pin"),
             "no PIN left in the plain preference file");
    QVERIFY2(unlock(kNewPin), "the new PIN opens");
}

bool tst_ScenarioStaffSettings::unlock(const QString &pin)
{
    return typePin(pin) && m_app.waitFor([this] { return !lockShown(); })
           && m_app.topScreen() == QLatin1String("HomeScreen");
}

// A new start locks; a wrong PIN keeps the lock, the right one opens it.
// Back in the customer section from another one, the lock is there again.
void tst_ScenarioStaffSettings::lockAndUnlock()
{
    QVERIFY2(m_app.restart(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.waitFor([this] { return lockShown(); }), "locked at the start");
    QVERIFY(typePin("0000"));
    QVERIFY(m_app.settle());
    QVERIFY2(lockShown(), "a wrong PIN keeps the lock");
    QVERIFY2(unlock(kNewPin), qPrintable(m_app.topScreen()));
    QVERIFY2(m_app.openSection("Staff Book"), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.openSection("Tolvarane"), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.waitFor([this] { return lockShown(); }), "locked again in the customer section");
    QVERIFY2(unlock(kNewPin), qPrintable(m_app.topScreen()));
}

void tst_ScenarioStaffSettings::logout()
{
    QVERIFY2(m_app.waitFor([this] { return unsynced(m_app) == 0; }), "every row uploaded");
    QVERIFY2(m_app.openSection("More"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.click("logoutEntry"));
    QVERIFY2(m_app.waitForWidget("logoutConfirm"), "the logout dialog opened");
    QVERIFY(m_app.click("logoutConfirm"));
    // The splash again, which goes on to the login screen 3 s later.
    QVERIFY2(m_app.waitFor([this] { return m_app.topScreen() == QLatin1String("SplashScreen"); }),
             qPrintable(m_app.topScreen()));
    QVERIFY(m_app.advance(3000));
    QVERIFY2(m_app.waitFor([this] { return m_app.topScreen() == QLatin1String("QrClass"); }),
             qPrintable(m_app.topScreen()));
    QVERIFY2(m_app.waitForWidget("qrModeLink"), "the login screen laid out");
    QVERIFY(AppSharedPref::getInfo("LoginToken").isEmpty());
    QVERIFY(!AppSharedPref::getboll("enabled"));
}

void tst_ScenarioStaffSettings::signInAgain()
{
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    QCOMPARE(m_app.topScreen(), QStringLiteral("HomeScreen"));
    QCOMPARE(m_app.sqlValue("SELECT count(*) FROM Business WHERE isDeleted = 0").toInt(), 1);
    QCOMPARE(m_app.sqlValue("SELECT serverId FROM Business WHERE isDeleted = 0").toLongLong(),
             ScenarioApp::kBusinessId);
    // The lock went with the preferences: nothing is drawn over the section.
    QVERIFY(!lockShown());
}

QTEST_MAIN(tst_ScenarioStaffSettings)
#include "tst_scenario_staffsettings.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Staff and settings, as a shopkeeper lives them: a day marked and a salary
// given in the staff book, the currency and the language changed, a while
// idle on the Backup pane in Urdu, the PIN lock switched on through its
// reset, locked and unlocked, logout, and the next sign-in.
#include <scenarioapp.h>

#include <backup.h>
#include <myapp.h>
#include <pinboxes.h>
#include <staffrowdelegate.h>

#include <appsharedpref.h>
#include <pinhash.h>
#include <session.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QStyle>
#include <QtTest>

namespace {

constexpr qint64 kStaffServerId = 7301;
const QString kStaffName = QStringLiteral("Usman Ali");
const QString kNewPin = QStringLiteral("1357");
// The one-time code the stand-in accepts unless told otherwise.
const QString kCode = QStringLiteral("123456");

// A staff member of the shop, as the staff download serves one made on the phone.
QJsonObject staffRecord()
{
    return {{"id", kStaffServerId},
            {"business_id", ScenarioApp::kBusinessId},
            {"name", kStaffName},
            {"phone", "03331234567"},
            {"joining_date", "2024-01-01"},
            {"salary", "30000"},
            {"type", "1"},
            {"entry_date", "2024-01-01 09:00:00"},
            {"working_hour", "9"},
            {"account_id", ""},
            {"bank_name", ""},
            {"account_number", ""},
            {"fb_key", "-NStaffUsmanAli00001"},
            {"offline_id", "170410000000000001"},
            {"is_deleted", "0"},
            {"created_at", "2024-01-01 09:00:00"},
            {"updated_at", "2024-01-01 09:00:00"}};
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

} // namespace

class tst_ScenarioStaffSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signIn();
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
    // The four digits typed into the PIN boxes of the top PIN screen.
    bool typePin(const QString &pin);
    bool lockShown() const;
    // The PIN typed into the lock, which then goes.
    bool unlock(const QString &pin);
    QAbstractItemView *staffList() const { return m_app.find<QAbstractItemView>("staffList"); }

    ScenarioApp m_app;
};

void tst_ScenarioStaffSettings::initTestCase()
{
    QVERIFY(m_app.start());
    QJsonObject account = ScenarioApp::freshAccount();
    account.insert("staff", QJsonObject{{QString::number(ScenarioApp::kBusinessId), QJsonArray{staffRecord()}}});
    QVERIFY(m_app.seed(account));
}

void tst_ScenarioStaffSettings::signIn()
{
    QVERIFY2(m_app.launch(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.signIn(), qPrintable(m_app.lastError()));
    QCOMPARE(m_app.topScreen(), QStringLiteral("HomeScreen"));
}

// A click on the row's Present box marks today for the member.
void tst_ScenarioStaffSettings::markADay()
{
    QVERIFY2(m_app.openSection("Staff Book"), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.waitFor([this] { return staffList() && staffList()->model()->rowCount() == 1; }),
             "the staff member downloaded and listed");
    QAbstractItemView *list = staffList();
    const QModelIndex row = list->model()->index(0, 0);
    const QRect rect = list->visualRect(row);
    const QRect box = QStyle::visualRect(list->layoutDirection(), rect,
                                         StaffRowDelegate::presentBox(rect.width()).translated(rect.topLeft()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    QVERIFY2(m_app.waitFor([this] {
                 return m_app.sqlValue("SELECT count(*) FROM Attendance WHERE isPresent = 1 AND isDeleted = 0")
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
    const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->viewport(), &menuEvent);
    QMenu *menu = nullptr;
    QVERIFY(m_app.waitFor([&menu] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("staffRowMenu") && top->isVisible())
                menu = qobject_cast<QMenu *>(top);
        }
        return menu != nullptr;
    }));
    QAction *salary = menu->findChild<QAction *>("give_salary");
    QVERIFY(salary);
    salary->trigger();
    QVERIFY2(m_app.waitForWidget("giveSalaryAmount"), "the salary pane opened");
    QVERIFY(m_app.type("giveSalaryAmount", "1200"));
    QVERIFY(m_app.click("giveSalarySave"));
    QVERIFY2(m_app.waitFor([this] {
                 return m_app.sqlValue("SELECT amount FROM Salary WHERE isDeleted = 0").toDouble() == 1200;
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
    QTest::keyClicks(boxes, pin);
    return true;
}

bool tst_ScenarioStaffSettings::lockShown() const
{
    const QWidget *card = m_app.find("pinCard");
    return card && card->isVisible() && m_app.topScreen() == QLatin1String("EnterLock");
}

// The lock of an earlier install is on without a PIN: every PIN is refused
// and "Forgot PIN?" is the way. The one-time code gives the new-PIN screens;
// the PIN typed twice switches the lock on, and the home window that follows
// opens locked.
void tst_ScenarioStaffSettings::pinLockOnThroughItsReset()
{
    AppSharedPref::savebollInfo("enabled", true);
    AppSharedPref::saveInfo("pin", QString());
    QVERIFY2(m_app.restart(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.waitFor([this] { return lockShown(); }), "the lock drawn over the customer section");
    QVERIFY(typePin("1234"));
    QVERIFY(m_app.settle());
    QVERIFY2(lockShown(), "no PIN opens a lock without one");
    QVERIFY(m_app.click("forgotPinLink"));
    QVERIFY2(m_app.waitFor([this] { return m_app.topScreen() == QLatin1String("ForgotPin"); }),
             qPrintable(m_app.topScreen()));
    QVERIFY(m_app.type("otpField", kCode));
    QVERIFY2(m_app.waitFor([this] { return m_app.topScreen() == QLatin1String("LockScreen"); }),
             qPrintable(m_app.topScreen()));
    QVERIFY(typePin(kNewPin));
    QVERIFY2(m_app.waitFor([this] { return m_app.topScreen() == QLatin1String("ConfirmScreen"); }),
             qPrintable(m_app.topScreen()));
    QVERIFY(typePin(kNewPin));
    QVERIFY2(m_app.waitFor([] { return AppSharedPref::getboll("enabled"); }), "the lock switched on");
    QVERIFY(PinHash::verify(kNewPin, AppSharedPref::getInfo("pin")));
    QVERIFY2(m_app.waitFor([this] { return lockShown(); }), qPrintable(m_app.topScreen()));
    QVERIFY2(unlock(kNewPin), "the new PIN opens");
}

bool tst_ScenarioStaffSettings::unlock(const QString &pin)
{
    return typePin(pin) && m_app.waitFor([this] { return !lockShown(); })
           && m_app.topScreen() == QLatin1String("HomeScreen");
}

// A new start locks; a wrong PIN keeps the lock, the right one opens it.
void tst_ScenarioStaffSettings::lockAndUnlock()
{
    QVERIFY2(m_app.restart(), qPrintable(m_app.lastError()));
    QVERIFY2(m_app.waitFor([this] { return lockShown(); }), "locked at the start");
    QVERIFY(typePin("0000"));
    QVERIFY(m_app.settle());
    QVERIFY2(lockShown(), "a wrong PIN keeps the lock");
    QVERIFY2(unlock(kNewPin), qPrintable(m_app.topScreen()));
}

void tst_ScenarioStaffSettings::logout()
{
    QVERIFY2(m_app.waitFor([this] { return unsynced(m_app) == 0; }), "every row uploaded");
    QVERIFY2(m_app.openSection("More"), qPrintable(m_app.lastError()));
    QVERIFY(m_app.click("logoutEntry"));
    QVERIFY2(m_app.waitForWidget("logoutConfirm"), "the logout dialog opened");
    QVERIFY(m_app.click("logoutConfirm"));
    QVERIFY2(m_app.waitFor([this] { return m_app.topScreen() == QLatin1String("QrClass"); }),
             qPrintable(m_app.topScreen()));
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

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <appsharedpref.h>
#include <firebasedata.h>
#include <helperfunctions.h>
#include <homeclassservice.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <QtTest>

#include <QCoro/QCoroTask>

#include <memory>

// Runs HomeClassService::addBusiness to its end against a database that already holds one
// business, then reads the outcome back from the Business table, the preferences, the session and
// the recorded messages. init rebuilds that shared state before each test and each data row, and
// cleanup lifts the overrides, which would otherwise outlive the test. A test sets the typed name,
// waits on the coroutine, then compares. Since one row exists beforehand, two rows mean the add
// went through and one row means it was stopped.
class tst_AddBusiness : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void currencyByCountry_data();
    void currencyByCountry();
    void newBusinessBecomesCurrent();
    void stops_data();
    void stops();
    void closeControlEmptiesTheName();

private:
    // Reads the table past the service, so a test sees what was really stored. The order by id
    // puts the newest row at the end, which is why the tests take last().
    QList<QVariantMap> businesses()
    {
        return SqlExec::maps(QStringLiteral("SELECT * FROM Business ORDER BY id"), {});
    }

    TestEnv m_env;
    RecordingPresenter m_presenter;
    // Made anew for each test, after the session and preferences are set, so that no flag or typed
    // text carries over.
    std::unique_ptr<HomeClassService> m_svc;
};

void tst_AddBusiness::init()
{
    // Closing comes before the renewal, and both before the insert, because the row counts rely on
    // a start with a single business.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    Session::phone = QStringLiteral("923001234567");
    Session::userId = 9;
    FirebaseData::startedSteps.clear();
    HelperFunctions::setConnectivityOverride(false);
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    AppSharedPref::saveInfo(QStringLiteral("phone"), Session::phone);
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();
    ParentClass::countryOverride = [] { return QStringLiteral("ur_PK"); };
    // The id of this row becomes the current business: stops checks that it stays so,
    // newBusinessBecomesCurrent that it is replaced.
    const qint64 first = SQLHelper::insertBusiness(9, QStringLiteral("Old Shop"), QString(),
                                                   QStringLiteral("b1"), QStringLiteral("2024-01-01 00:00:00"),
                                                   QStringLiteral("United States Dollar-$"),
                                                   QStringLiteral("b1"));
    // A failed check in init makes Qt Test skip the test function, so none runs with a null m_svc.
    QVERIFY(first > 0);
    Session::businessId = QString::number(first);
    m_svc = std::make_unique<HomeClassService>();
}

void tst_AddBusiness::cleanup()
{
    // The service goes first, while the presenter and the overrides are still in place.
    m_svc.reset();
    ParentClass::countryOverride = nullptr;
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

// The locale's name, not a bare country code: the rupee whenever it names
// Pakistan in any case, as for the login's first business.
void tst_AddBusiness::currencyByCountry_data()
{
    // One locale yields three forms: the row stores name and symbol joined by a dash, the
    // preference holds the symbol alone, and the session prefix ends in a blank. For the rupee
    // that prefix is "Rs " and not the symbol.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("prefix");
    const QString rupee = QStringLiteral("Pakistan Rupee-\u20A8");
    const QString dollar = QStringLiteral("United States Dollar-$");
    QTest::newRow("ur_PK") << "ur_PK" << rupee << QStringLiteral("\u20A8") << "Rs ";
    QTest::newRow("en_pk lower") << "en_pk" << rupee << QStringLiteral("\u20A8") << "Rs ";
    QTest::newRow("en_US") << "en_US" << dollar << "$" << "$ ";
    // The language part does not decide: this row shares "ur" with the first one and still gets
    // the dollar.
    QTest::newRow("ur_IN") << "ur_IN" << dollar << "$" << "$ ";
    QTest::newRow("empty") << "" << dollar << "$" << "$ ";
}

void tst_AddBusiness::currencyByCountry()
{
    QFETCH(QString, locale);
    QFETCH(QString, currency);
    QFETCH(QString, symbol);
    QFETCH(QString, prefix);
    // Replaces the ur_PK of init. The lambda holds its own copy of the string, so it stays valid
    // until cleanup clears it.
    ParentClass::countryOverride = [locale] { return locale; };
    m_svc->setAddBusinessName(QStringLiteral("Corner Shop"));
    QCoro::waitFor(m_svc->addBusiness(nullptr));
    const auto rows = businesses();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.last().value("currency").toString(), currency);
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("currency")), symbol);
    QCOMPARE(Session::currencyPrefix, prefix);
}

void tst_AddBusiness::newBusinessBecomesCurrent()
{
    // The flags start raised so that the comparison with a default PaneFlags at the end shows a
    // real reset.
    m_svc->flags.businessListVisible = true;
    m_svc->flags.addBusinessVisible = true;
    m_svc->flags.entryFormVisible = true;
    m_svc->flags.profileVisible = true;
    m_svc->selectedPartyId = QStringLiteral("5");
    m_svc->setAddBusinessName(QStringLiteral("  Corner Shop  "));
    QCoro::waitFor(m_svc->addBusiness(nullptr));

    const QVariantMap row = businesses().last();
    QCOMPARE(row.value("name").toString(), QStringLiteral("Corner Shop"));
    QCOMPARE(row.value("user_id").toLongLong(), 9);
    QCOMPARE(row.value("gender").toString(), QStringLiteral("male"));
    QCOMPARE(row.value("owner_name").toString(), QString());
    // The test cannot know the generated value, so it checks that there is one and that fb_id
    // starts out equal to it.
    QVERIFY(!row.value("offlineId").toString().isEmpty());
    QCOMPARE(row.value("fb_id").toString(), row.value("offlineId").toString());
    QCOMPARE(row.value("trxDone").toInt(), 1);
    QCOMPARE(row.value("isDeleted").toInt(), 0);
    const QString id = row.value("id").toString();

    QCOMPARE(Session::businessId, id);
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("business_id")), id);
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("username")), QStringLiteral("Corner Shop"));
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("device_activity_date")),
             row.value("created_at").toString());
    QCOMPARE(AppSharedPref::getboll(QStringLiteral("showDialog")), false);
    QCOMPARE(AppSharedPref::getboll(QStringLiteral("showItemDialog")), true);
    QCOMPARE(AppSharedPref::getboll(QStringLiteral("bussniess_check")), false);
    QVERIFY(FirebaseData::startedSteps.contains(QStringLiteral("sendBusinessToFirebase")));
    // Comparing the whole list also rules out a second message.
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Save")});
    QVERIFY(m_svc->newBusiness.nameController.isEmpty());
    QCOMPARE(m_svc->flags, PaneFlags());
    QVERIFY(m_svc->selectedPartyId.isEmpty());
}

void tst_AddBusiness::stops_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("loginPhone");
    QTest::addColumn<QStringList>("messages");
    // A blank name and a missing login phone stop the add without a word, while a missing right is
    // reported. The last row has full access, which leaves the empty phone as its only reason to
    // stop.
    QTest::newRow("blank name") << "   " << "rw" << "923001234567" << QStringList();
    QTest::newRow("read-only device") << "Shop" << "r" << "923001234567"
                                      << QStringList{QStringLiteral("Access Denied")};
    QTest::newRow("no right at all") << "Shop" << "" << "923001234567"
                                     << QStringList{QStringLiteral("Access Denied")};
    QTest::newRow("no login phone") << "Shop" << "rwd" << "" << QStringList();
}

void tst_AddBusiness::stops()
{
    QFETCH(QString, typed);
    QFETCH(QString, access);
    QFETCH(QString, loginPhone);
    QFETCH(QStringList, messages);
    AppSharedPref::saveInfo(QStringLiteral("access"), access);
    // Starts as true, so the false expected at the end proves that the call wrote it.
    AppSharedPref::savebollInfo(QStringLiteral("showDialog"), true);
    Session::phone = loginPhone;
    const QString current = Session::businessId;
    m_svc->flags.addBusinessVisible = true;
    m_svc->setAddBusinessName(typed);
    QCoro::waitFor(m_svc->addBusiness(nullptr));
    QCOMPARE(businesses().size(), 1);
    QCOMPARE(Session::businessId, current);
    QCOMPARE(m_presenter.messages, messages);
    QVERIFY(m_svc->flags.addBusinessVisible);
    // Compared with the untrimmed text: the three blanks of the first row must survive too.
    QCOMPARE(m_svc->newBusiness.nameController, typed);
    // The click's own preferences are written whatever follows.
    QCOMPARE(AppSharedPref::getboll(QStringLiteral("showDialog")), false);
    QVERIFY(FirebaseData::startedSteps.isEmpty());
}

void tst_AddBusiness::closeControlEmptiesTheName()
{
    m_svc->flags.addBusinessVisible = true;
    m_svc->setAddBusinessName(QStringLiteral("Half typed"));
    m_svc->cancelAddBusiness();
    QVERIFY(m_svc->newBusiness.nameController.isEmpty());
    QVERIFY(!m_svc->flags.addBusinessVisible);
    QVERIFY(m_svc->flags.businessListVisible);
}

// The test class is declared in a .cpp file, so its moc output has to be included in this same
// unit.
QTEST_MAIN(tst_AddBusiness)
#include "tst_addbusiness.moc"

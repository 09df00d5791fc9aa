// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <myapp.h>

#include <sqlhelper.h>

#include <apptimer.h>
#include <helperfunctions.h>
#include <intl.h>
#include <messagesall.h>
#include <s.h>
#include <session.h>
#include <standinservice.h>
#include <testenv.h>

#include <QApplication>
#include <QtTest>

// A system whose first language is "pa" starts in the Sindhi texts, left to
// right; no row of the language sheet leads there.
class tst_SindhiStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startsInSindhiLeftToRight();

private:
    TestEnv m_env;
    StandInService m_service;
};

void tst_SindhiStart::initTestCase()
{
    QVERIFY(m_service.start());
    m_env.renew();
    SQLHelper::closeForTesting();
    Session::reset();
    QVERIFY(m_service.reset());
    m_service.pointPreferencesAtMe();
    HelperFunctions::setConnectivityOverride(false);
    AppTimer::setManual(true);
}

void tst_SindhiStart::cleanupTestCase()
{
    HelperFunctions::setConnectivityOverride(std::nullopt);
    SQLHelper::closeForTesting();
    AppTimer::setManual(false);
}

void tst_SindhiStart::startsInSindhiLeftToRight()
{
    QCOMPARE(QLocale::system().uiLanguages().value(0).left(2), QStringLiteral("pa"));
    QVERIFY(MessagesAll::_findExact(QStringLiteral("pa")));

    auto app = std::make_unique<MyApp>();
    QCOMPARE(Intl::shortLocale(Intl::defaultLocale()), QStringLiteral("pa"));
    QCOMPARE(Intl::lookupFor(Intl::defaultLocale()), MessagesAll::_findExact(QStringLiteral("pa")));
    QCOMPARE(S::of().customer(), QStringLiteral("ڪسٽمر"));
    QCOMPARE(S::of().iny(), QStringLiteral("In"));
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    QVERIFY(!app->isRightToLeft());
}

int main(int argc, char **argv)
{
    // The system's preferred languages are read once, from the environment.
    qputenv("LANGUAGE", "pa_PK:en");
    qputenv("LC_ALL", "pa_PK.UTF-8");
    QApplication app(argc, argv);
    tst_SindhiStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sindhistart.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlhelper.h>
#include <standinservice.h>
#include <testenv.h>
#include <tokenrenewal.h>
#include <uibridge.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// A test's session against the stand-in.
namespace StandInSession {

// A fresh, upgraded database (ImageCount and the other columns the start-up
// adds), the stand-in emptied and the preferences pointing at it, and an
// online session holding the token "tok"; messages go to `presenter`.
inline void start(TestEnv &env, StandInService &standIn, RecordingPresenter &presenter)
{
    SQLHelper::closeForTesting();
    env.renew();
    SQLHelper::ChangeVersion();
    SQLHelper::checkAndAlterTables();
    Session::reset();
    TokenRenewal::resetRenewalCounts();
    QVERIFY(standIn.reset());
    standIn.pointPreferencesAtMe();
    AppSharedPref::saveInfo(QStringLiteral("LoginToken"), QStringLiteral("tok"));
    Session::loginToken = QStringLiteral("tok");
    HelperFunctions::setConnectivityOverride(true);
    UiBridge::setPresenter(&presenter);
    presenter.messages.clear();
}

// start(), the stand-in taking "tok" with nothing else seeded: for the
// photos, which need no account's lists.
inline void startAccepted(TestEnv &env, StandInService &standIn, RecordingPresenter &presenter)
{
    start(env, standIn, presenter);
    if (QTest::currentTestFailed())
        return;
    standIn.control("POST", QStringLiteral("/seed"),
                    QJsonObject{{QStringLiteral("loginTokens"), QJsonArray{QStringLiteral("tok")}}});
}

} // namespace StandInSession

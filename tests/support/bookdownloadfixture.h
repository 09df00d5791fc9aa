// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <standinservice.h>
#include <testenv.h>
#include <tokenrenewal.h>
#include <uibridge.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

// A book's first download against the stand-in.
namespace BookDownloadFixture {

// A fresh, upgraded database and an online session logged in to the
// stand-in (token "tok", login 77); messages go to `presenter`.
inline void signIn(TestEnv &env, StandInService &standIn, RecordingPresenter &presenter)
{
    SQLHelper::closeForTesting();
    env.renew();
    // The columns the start-up upgrade adds (ImageCount and the rest).
    SQLHelper::ChangeVersion();
    SQLHelper::checkAndAlterTables();
    Session::reset();
    TokenRenewal::resetRenewalCounts();
    QVERIFY(standIn.reset());
    standIn.pointPreferencesAtMe();
    AppSharedPref::saveInfo(QStringLiteral("LoginToken"), QStringLiteral("tok"));
    AppSharedPref::saveInfo(QStringLiteral("LoginId"), QStringLiteral("77"));
    Session::loginToken = QStringLiteral("tok");
    Session::isMigrated = true;
    HelperFunctions::setConnectivityOverride(true);
    UiBridge::setPresenter(&presenter);
    presenter.messages.clear();
}

// Seeds the account signIn logs in to (phone 923001234567, login 77, token
// "tok", pages of two records) with the book's `lists`; the keys of `extra`
// are added or replace those.
inline bool seedAccount(StandInService &standIn, const QJsonObject &lists,
                        const QJsonObject &extra = {})
{
    QJsonObject account{{QStringLiteral("phone"), QStringLiteral("923001234567")},
                        {QStringLiteral("userId"), 77},
                        {QStringLiteral("pageSize"), 2},
                        {QStringLiteral("loginTokens"), QJsonArray{QStringLiteral("tok")}}};
    for (const QJsonObject &part : {lists, extra}) {
        for (auto it = part.constBegin(); it != part.constEnd(); ++it)
            account.insert(it.key(), it.value());
    }
    return standIn.seedAccount(account);
}

// Business "Noor" (server id 11, record path `path`) as the login stores it,
// made the current business; its id.
inline QString storeBusiness(const QString &path, const QString &time)
{
    const QString business = QString::number(SQLHelper::insertBusinessFromAPILogin(
        1, QStringLiteral("Noor"), QString(), QString(), QString(), QString(),
        QStringLiteral("Pakistan Rupee-₨"), QString(), path, time, time, QString(), QString(),
        QString(), QStringLiteral("11"), path, false));
    AppSharedPref::saveInfo(QStringLiteral("business_id"), business);
    Session::businessId = business;
    return business;
}

// The book's download flag column `flag` unset, and each later write of it
// kept in doneWrites, to count the ends of a download.
inline void countFlagWrites(const QString &flag)
{
    SqlExec::change(QStringLiteral("UPDATE Business SET %1 = 0").arg(flag), {});
    SqlExec::change(QStringLiteral("CREATE TABLE doneWrites (value)"), {});
    SqlExec::change(QStringLiteral("CREATE TRIGGER countDone AFTER UPDATE OF %1 ON Business "
                                   "BEGIN INSERT INTO doneWrites VALUES (NEW.%1); END")
                        .arg(flag),
                    {});
}

inline int flagWrites()
{
    return SqlExec::maps(QStringLiteral("SELECT * FROM doneWrites")).size();
}

} // namespace BookDownloadFixture

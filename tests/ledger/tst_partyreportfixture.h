// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <homeclassservice.h>
#include <partyreportservice.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <uibridge.h>

#include <s.h>

#include <QDateTime>

#include <memory>

// The party report's tests: a fresh database with one business, the clock
// held on 20 March 2024 15:04, the messages recorded, a new section service.
class PartyReportFixture
{
public:
    // One creation stamp shared by the business and by each party that addParty() makes.
    static inline const QString kCreated = QStringLiteral("2024-01-01 09:00:00");
    static inline const QDateTime kNow{QDate(2024, 3, 20), QTime(15, 4)};

    // Runs once per test program. The bridge gets a plain pointer to a member, so finishCase()
    // must clear it before the fixture goes away.
    void startCase()
    {
        S::load(QStringLiteral("en"));
        UiBridge::setPresenter(&presenter);
    }

    void startTest()
    {
        // The connection to the previous test's database is closed before the environment is
        // renewed.
        SQLHelper::closeForTesting();
        env.renew();
        Session::reset();
        Session::currencyPrefix = QStringLiteral("Rs ");
        AppClock::fixed = [] { return kNow; };
        // The presenter outlives the tests, so old messages would otherwise be found by a test
        // that reads message 0.
        presenter.messages.clear();
        business = QString::number(SQLHelper::insertBusiness(1, QStringLiteral("Hamza Traders"), QString(),
                                                             QStringLiteral("biz"), kCreated,
                                                             QStringLiteral("Pakistan Rupee-₨"),
                                                             QStringLiteral("biz")));
        Session::businessId = business;
        // Built last, once the session and clock are set. The previous service is destroyed only
        // after the new one has been constructed.
        service = std::make_unique<HomeClassService>();
    }

    void finishCase()
    {
        // The service goes first, while the presenter, the clock and the database are still in
        // place.
        service.reset();
        UiBridge::setPresenter(nullptr);
        AppClock::fixed = nullptr;
        SQLHelper::closeForTesting();
    }

    // Returns the new row's id as text, the form in which addEntry() and getData() take it.
    QString addParty(const QString &name, qint64 type = 0)
    {
        const QString offline = QStringLiteral("rp%1").arg(++m_parties);
        return QString::number(SQLHelper::insertClient(business, type, name,
                                                       QStringLiteral("biz/Clients/") + offline, kCreated,
                                                       QStringLiteral("92-3001234567"), offline));
    }

    // `link` is the entry link (local_path) of the book that made it.
    void addEntry(const QString &party, const QString &gave, const QString &got, const QString &date,
                  const QString &notes = {}, const QString &link = {})
    {
        // Gives rt1, rt2 and so on; `date` is passed twice, so both date arguments are equal.
        const QString offline = QStringLiteral("rt%1").arg(++m_entries);
        SQLHelper::insertTransaction(party, gave, got, notes, date,
                                     QStringLiteral("biz/Clients/x/Transactions/") + offline, link, date,
                                     offline);
    }

    TestEnv env;
    QString business;
    RecordingPresenter presenter;
    std::unique_ptr<HomeClassService> service;

private:
    // startTest() leaves both counters running, so offline ids don't repeat across tests.
    int m_parties = 0;
    int m_entries = 0;
};

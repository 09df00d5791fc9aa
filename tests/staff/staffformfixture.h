// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <appclock.h>
#include <appsharedpref.h>
#include <apptimer.h>
#include <firebasedata.h>
#include <helperfunctions.h>
#include <kitpresenter.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <textform.h>
#include <uibridge.h>

#include <QWidget>
#include <QtTest>

#include <memory>

// The staff forms' tests: a fresh database with business 1 ("Shop", record
// path `businessPath`), a logged-in session with the write right, the clock
// at `moment`, and a shown window whose messages `presenter` keeps.
namespace StaffFormFixture {

inline void open(TestEnv &env, std::unique_ptr<QWidget> &window, RecordingPresenter &presenter,
                 const QString &businessPath, const QString &moment)
{
    SQLHelper::closeForTesting();
    env.renew();
    Session::reset();
    Session::businessId = QStringLiteral("1");
    Session::phone = QStringLiteral("923001234567");
    FirebaseData::startedSteps.clear();
    HelperFunctions::setConnectivityOverride(false);
    AppClock::fixed = [moment] { return QDateTime::fromString(moment, TextForm::kStorage); };
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    QCOMPARE(SQLHelper::insertBusiness(9, QStringLiteral("Shop"), QString(), businessPath,
                                       QStringLiteral("2024-03-01 08:00:00"), QStringLiteral("Rs"),
                                       QStringLiteral("b1")),
             1);
    window = std::make_unique<QWidget>();
    window->resize(1000, 760);
    KitPresenter::install(window.get());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    UiBridge::setPresenter(&presenter);
    presenter.messages.clear();
}

// Undoes `open`: the manual timer, the window, the clock, the presenter and
// the connectivity override.
inline void close(std::unique_ptr<QWidget> &window)
{
    AppTimer::setManual(false);
    window.reset();
    AppClock::fixed = nullptr;
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

} // namespace StaffFormFixture

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// A language switch on the home window at 1280x800: the customer section on
// the large business's 10,000 parties, then the bill book on 10,000 invoices.
// Each step from Navigator::switchLocale until the posted events are handled
// and the window's grab() returns, through en, ur, ar, az, pa, ps, fa and back
// to en, twice per section. A catalogue's first use builds its table; that
// build is timed on its own too and counted in its step.

#include "benchaccount.h"
#include "benchinvoices.h"

#include <homescreen.h>

#include <kitpresenter.h>
#include <navigator.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <generatedcatalogues.h>
#include <helperfunctions.h>
#include <session.h>

#include <s.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTest>

namespace {

// Times how long the home window takes to show another language, with one section open at a time.
// main prepares the data first, then puts the window up, opens a section, waits for rows and walks
// the language list, while drain settles the event queue around each measurement. The set of
// catalogues already built is shared by both sections, so a build is charged to one step only. The
// slowest step and the overall verdict gather over the whole run.
constexpr int kBusiness = 1;
constexpr double kTargetMs = 300;
const QDateTime kNow(QDate(2023, 12, 31), QTime(20, 0));
// English comes last because the window starts in English: each round then begins from the same
// language, and every step is a real change.
const QStringList kSteps = {QStringLiteral("ur"), QStringLiteral("ar"), QStringLiteral("az"),
                            QStringLiteral("pa"), QStringLiteral("ps"), QStringLiteral("fa"),
                            QStringLiteral("en")};

// The second sendPostedEvents delivers what handlers posted while processEvents ran, so that work
// counts in the current step and not in the next one.
void drain()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
}

// The section is ready once one of its lists shows rows.
bool waitForRows(QWidget *section)
{
    // qWaitFor keeps processing events while it polls, so loading can go on; after 60 seconds
    // without rows it gives false.
    return QTest::qWaitFor(
        [section] {
            const auto views = section->findChildren<QAbstractItemView *>();
            return std::any_of(views.begin(), views.end(), [](const QAbstractItemView *view) {
                return view->isVisible() && view->model() && view->model()->rowCount() > 0;
            });
        },
        60000);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BenchAccount account;
    const std::optional<int> started =
        account.start(app, QStringLiteral("Language switches on the home window."), 2);
    if (!started)
        return 1;
    const int runs = *started;
    QElapsedTimer englishTimer;
    englishTimer.start();
    // Comes before S::load, so that the load cannot be the first use of this catalogue and hide
    // the build time.
    generatedCatalogue(u"en");
    BenchAccount::say(QStringLiteral("the English catalogue built in %1 ms")
                          .arg(englishTimer.nsecsElapsed() / 1e6, 0, 'f', 2));
    S::load(QStringLiteral("en"));
    AppClock::fixed = [] { return kNow; };
    const QString business = QString::number(kBusiness);
    Session::businessId = business;
    AppSharedPref::saveInfo(QStringLiteral("business_id"), business);
    HelperFunctions::setConnectivityOverride(false);
    // The invoices are stored before the home screen exists, so no widget is alive while the rows
    // go in.
    if (!BenchInvoices::prepare(kBusiness, BenchInvoices::kCount, kNow)) {
        BenchAccount::say(QStringLiteral("the bill book could not be prepared"));
        return 1;
    }

    Navigator navigator;
    GlobalKey::setNavigator(&navigator);
    KitPresenter::install(&navigator);
    auto *home = new HomeScreen;
    navigator.pushAndRemoveAll(home);
    navigator.resize(1280, 800);
    navigator.show();

    QSet<QString> built = {QStringLiteral("en")};
    bool allMet = true;
    double slowest = 0;
    const QList<std::pair<QString, QString>> sections = {
        {QStringLiteral("Tolvarane"), QStringLiteral("customer section")},
        {QStringLiteral("Bill Book"), QStringLiteral("bill book section")}};
    for (const auto &[key, name] : sections) {
        home->_handleItemSelected(key);
        if (!waitForRows(home->section()))
            BenchAccount::say(QStringLiteral("the %1 showed no rows; timing it as it is").arg(name));
        // Work left over from opening the section is finished here; otherwise the first language
        // step would pay for it.
        drain();
        for (int run = 1; run <= runs; ++run) {
            QStringList line;
            for (const QString &code : kSteps) {
                // Started before the catalogue look-up, so a first build counts towards the step's
                // time and its target.
                QElapsedTimer timer;
                timer.start();
                QString build;
                if (!built.contains(code)) {
                    const bool present = generatedCatalogue(code) != nullptr;
                    build = present ? QStringLiteral(" (catalogue built in %1 ms)")
                                          .arg(timer.nsecsElapsed() / 1e6, 0, 'f', 2)
                                    : QStringLiteral(" (no catalogue: English shows)");
                    // Inserted even when no catalogue was found, so the note about it appears once
                    // and not in each later round.
                    built.insert(code);
                }
                Navigator::switchLocale(code);
                drain();
                navigator.grab();
                const double ms = timer.nsecsElapsed() / 1e6;
                // The limit itself fails: a step of exactly 300 ms turns allMet false, and no
                // later step can turn it back.
                allMet = allMet && ms < kTargetMs;
                slowest = qMax(slowest, ms);
                line.append(QStringLiteral("%1 %2 ms").arg(code).arg(ms, 0, 'f', 1) + build);
            }
            BenchAccount::say(
                QStringLiteral("%1, run %2: %3").arg(name).arg(run).arg(line.join(QStringLiteral(", "))));
        }
    }
    BenchAccount::say(QStringLiteral("every step under %1 ms: %2")
                          .arg(kTargetMs)
                          .arg(allMet ? QStringLiteral("met") : QStringLiteral("NOT MET")));
    BenchAccount::record({QStringLiteral("home window: slowest language switch until painted"),
                          BenchAccount::msText(slowest), QString(), QString(), QString(),
                          QStringLiteral("< %1 ms").arg(kTargetMs), allMet});
    // Replaces the home screen, then delivers pending deleteLater requests by hand, since main
    // never enters app.exec(). Both happen before the fixed clock is taken away.
    navigator.pushAndRemoveAll(new QWidget);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AppClock::fixed = nullptr;
    // A missed target shows in the printed and recorded result, not in the exit status.
    return 0;
}

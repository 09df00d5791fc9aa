// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers

// The More section on the large account with all but 10 rows uploaded: the
// count of rows still to upload alone, MoreService::resume, and a new section
// until its first painted frame (the Backup pane included, as it opens); then
// one PIN check against the stored hash.

#include "benchaccount.h"

#include <more.h>
#include <moreservice.h>

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <pinhash.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>

#include <s.h>

#include <QApplication>
#include <QElapsedTimer>

#include <QCoro/QCoroTask>

#include <memory>

namespace {

// Times the steps in a fixed order on one prepared account: the session is set up and the waiting
// rows are marked first, since creating a More section already starts resume and reads that state.
// The figures are gathered next, over the run count that start returned, then printed and recorded
// with a pass flag. A failed set-up ends the program with 1, while a missed target is just
// reported and still returns 0.
constexpr int kBusiness = 1;
constexpr int kWaiting = 10;

QString verdict(double ms, double target)
{
    // The comparison is strict and uses the unrounded figure: 99.96 against 100 is met although it
    // prints as 100.0, and exactly 100 is not.
    return ms < target ? QStringLiteral("met") : QStringLiteral("NOT MET");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BenchAccount account;
    const std::optional<int> started =
        account.start(app, QStringLiteral("The More section and the PIN check."), 9);
    // This tests whether a run count came back at all, not whether it is above zero.
    if (!started)
        return 1;
    const int runs = *started;
    S::load(QStringLiteral("en"));
    const QString business = QString::number(kBusiness);
    Session::businessId = business;
    AppSharedPref::saveInfo(QStringLiteral("business_id"), business);
    // The Backup pane then counts rows and sends nothing.
    Session::isMigrated = true;
    HelperFunctions::setConnectivityOverride(false);

    // Takes the rows with the highest ids. The returned count must be 10, so a table with fewer
    // rows stops the bench before anything is timed.
    if (SqlExec::change(QStringLiteral("UPDATE Transactions SET isSynced = 0 WHERE id IN "
                                       "(SELECT id FROM Transactions ORDER BY id DESC LIMIT ?)"),
                        {kWaiting})
        != kWaiting) {
        BenchAccount::say(QStringLiteral("the waiting rows could not be marked"));
        return 1;
    }
    const int waiting = SQLHelper::getCountOfNotSynced();
    BenchAccount::say(QStringLiteral("%1 ledger entries, %2 rows waiting for upload")
                          .arg(BenchAccount::entryCount()).arg(waiting));

    const double countMs = BenchAccount::medianMs(runs, [] { SQLHelper::getCountOfNotSynced(); });
    // A new service per run carries no state over. waitFor spins an event loop until the coroutine
    // ends, so the whole of resume is timed and not just its first step.
    const double resumeMs = BenchAccount::medianMs(runs, [] {
        MoreService service;
        QCoro::waitFor(service.resume());
    });

    // From the section's creation (which starts resume) to its first painted
    // frame; taking it down is not counted.
    const auto firstFrame = [] {
        QElapsedTimer timer;
        timer.start();
        auto more = std::make_unique<More>();
        more->resize(1280, 800);
        more->show();
        // grab renders into a pixmap at once, so the frame is finished when the clock is read on
        // the next line.
        more->grab();
        const double ms = timer.nsecsElapsed() / 1e6;
        more.reset();
        // Objects handed to deleteLater go now; otherwise their destruction would fall into the
        // next run's time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ms;
    };
    const double frameMs = BenchAccount::medianOfTimed(runs, firstFrame);

    // Hashing happens once, outside the time. The runs below cover reading the stored hash back
    // and checking it.
    AppSharedPref::saveInfo(QStringLiteral("pin"), PinHash::hash(QStringLiteral("4821")));
    bool verified = false;
    const double pinMs = BenchAccount::medianMs(runs, [&verified] {
        verified = PinHash::verify(QStringLiteral("4821"), AppSharedPref::getInfo(QStringLiteral("pin")));
    });

    BenchAccount::say(QStringLiteral("count of rows waiting for upload: %1 ms").arg(countMs, 0, 'f', 1));
    BenchAccount::say(QStringLiteral("MoreService::resume: %1 ms; target < 100 ms %2")
                          .arg(resumeMs, 0, 'f', 1).arg(verdict(resumeMs, 100)));
    BenchAccount::say(QStringLiteral("a new More section until its first painted frame: %1 ms; "
                                     "target < 100 ms %2")
                          .arg(frameMs, 0, 'f', 1).arg(verdict(frameMs, 100)));
    BenchAccount::say(QStringLiteral("one PIN check (%1): %2 ms; target < 100 ms %3")
                          .arg(verified ? QStringLiteral("verified") : QStringLiteral("REFUSED"))
                          .arg(pinMs, 0, 'f', 1).arg(verdict(pinMs, 100)));
    BenchAccount::record({QStringLiteral("More section: MoreService::resume"), BenchAccount::msText(resumeMs),
                          BenchAccount::msText(countMs) + QStringLiteral(" (the count alone)"), QString(), QString(),
                          QStringLiteral("< 100 ms"), resumeMs < 100});
    BenchAccount::record({QStringLiteral("More section: a new section until its first painted frame"),
                          BenchAccount::msText(frameMs), QString(), QString(), QString(), QStringLiteral("< 100 ms"),
                          frameMs < 100});
    // The flag also needs a successful check, so a quick refusal does not pass.
    BenchAccount::record({QStringLiteral("PIN screen: one PIN check"), BenchAccount::msText(pinMs), QString(),
                          QString(), QString(), QStringLiteral("< 100 ms"), verified && pinMs < 100});
    return 0;
}

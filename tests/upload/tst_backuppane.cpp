// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The Backup pane and its service over a real database and the stand-in: the
// status states, the timed refresh, Backup Now's guards, leaving the pane
// while a backup runs, and the More entry that shows it.
#include "uploadfixture.h"

#include <apptimer.h>
#include <backup.h>
#include <backupservice.h>
#include <kitbutton.h>
#include <more.h>
#include <moreservice.h>
#include <navigator.h>
#include <parentclass.h>
#include <datepattern.h>
#include <s.h>
#include <textform.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
// Also counts the loading overlay coming and going.
struct OverlayPresenter : RecordingPresenter
{
    // The overlay calls are only counted here and not passed on to the base, which still collects
    // the messages that the tests compare.
    void showProgress() override
    {
        ++shown;
        showing = true;
    }
    void showProgressText(const QString &text) override
    {
        ++shown;
        showing = true;
        texts.append(text);
    }
    void hideProgress() override
    {
        ++hidden;
        showing = false;
    }
    int shown = 0;
    int hidden = 0;
    // The last state and not a depth: after two shows a single hide makes it false. Tests that
    // care about the balance compare `shown` and `hidden`.
    bool showing = false;
    QStringList texts;
};

// The top byte is the alpha, FF for opaque. The colours are compared as whole QColors, so the
// alpha has to match too.
const QColor kRed = QColor::fromRgba(0xFFB30000);
const QColor kGreen = QColor::fromRgba(0xFF008000);
} // namespace

// QtTest runs init() and cleanup() around every data row and not just around each function, so a
// row starts with its own window, zeroed overlay counts and manual time.
class tst_BackupPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lastBackupLine_data();
    void lastBackupLine();
    void batchSizeFromThePreference_data();
    void batchSizeFromThePreference();
    void statusStates_data();
    void statusStates();
    void aTotalOfZeroKeepsTheLastPercentage();
    void oneTimedRefreshAtATimeAndNoneAfterDisposal();
    void backupNowGuards_data();
    void backupNowGuards();
    void leavingThePaneDuringABackup();
    void everyEndOfTheRunTakesTheOverlayAway_data();
    void everyEndOfTheRunTakesTheOverlayAway();
    void idleOnThePaneInUrdu();
    void theMoreEntryShowsThePane();
    void screenshots();

private:
    // A pane over a new service, created as the More section does.
    Backup *openPane();
    // Businesses, parties, ledger and cash rows: `synced` of `total` synced.
    static void seedCounted(int synced, int total);

    UploadFixture m_fx;
    // UiBridge is given the address of this member, so the tests zero the counts by assigning a
    // new value to it and the registered pointer stays good.
    OverlayPresenter m_overlay;
    // Parent of the panes and More sections, so resetting it deletes those that a test has not
    // deleted itself.
    std::unique_ptr<QWidget> m_window;
};

void tst_BackupPane::initTestCase()
{
    QVERIFY(m_fx.start());
    FirebaseData::installRenewalSteps();
}

void tst_BackupPane::init()
{
    QVERIFY(m_fx.renew());
    m_overlay = OverlayPresenter();
    UiBridge::setPresenter(&m_overlay);
    // Set again for each row because it is static. The tests count on ten seconds: three idle
    // minutes have to give 18 refreshes.
    BackupService::refreshDelayMs = 10 * 1000;
    // Time now moves when a test calls AppTimer::advance(), which is what makes exact refresh
    // counts possible.
    AppTimer::setManual(true);
    m_window = std::make_unique<QWidget>();
    m_window->resize(900, 640);
    // A child widget's isVisible() is true only when its window is shown as well, so the
    // visibility checks need this.
    m_window->show();
}

void tst_BackupPane::cleanup()
{
    // The panes go first, while the presenter and the manual timer they may still use are in
    // place.
    m_window.reset();
    // The language is put back here and not just at the end of a test, because a failed check
    // returns from the test at once and cleanup() still runs.
    Navigator::switchLocale(QStringLiteral("en"));
    Session::languageCode = QStringLiteral("en");
    AppTimer::setManual(false);
    // Objects given up with deleteLater() would otherwise wait for an event loop; they have to be
    // gone before the fixture finishes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_fx.finish();
}

Backup *tst_BackupPane::openPane()
{
    auto *pane = new Backup(m_window.get());
    pane->setGeometry(m_window->rect());
    auto service = BackupService::make();
    // The service is attached before create() runs, so the pane is there for what create()
    // reports. waitFor() returns when create() is done, so callers can read the labels straight
    // away.
    pane->setService(service);
    QCoro::waitFor(service->create());
    // A child added to a window that is already on screen stays hidden until it is shown itself.
    pane->show();
    return pane;
}

// The business and the party are the first two of the counted rows and are always synced; the loop
// adds the other total - 2 as ledger entries. (195, 200) gives 2 + 193 synced and 5 waiting. A
// `synced` below 2 still leaves those two synced, so (1, 4) means 2 of 4 with both ledger entries
// waiting.
void tst_BackupPane::seedCounted(int synced, int total)
{
    const qint64 business = UploadFixture::insert(
        "Business", {{"name", "Shop"}, {"offlineId", "170000000000000001"}, {"serverId", 11}, {"isSynced", 1}});
    const qint64 party = UploadFixture::insert(
        "Clients", {{"business_id", business}, {"name", "Ahmed"}, {"offlineId", "170000000000000002"},
                    {"serverId", 12}, {"isSynced", 1}});
    for (int i = 2; i < total; ++i) {
        UploadFixture::insert("Transactions", {{"customer_id", party}, {"amount", "150"}, {"subamount", "0"},
                                               {"offlineId", QString::number(170000000000001000LL + i)},
                                               {"isSynced", i < synced ? 1 : 0}});
    }
}

void tst_BackupPane::lastBackupLine_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // A null QString means that the preference is not written at all. The trailing space belongs
    // to the text and is compared.
    QTest::newRow("never backed up") << QString() << "No Back-Up Found ";
    QTest::newRow("afternoon") << "2024-03-05 14:07:09" << "02:07 PM Mar 05, 2024";
    QTest::newRow("just after midnight") << "2023-12-31 00:30:00" << "12:30 AM Dec 31, 2023";
    // A stored text that cannot be parsed is shown as it is.
    QTest::newRow("a text that does not read") << "yesterday" << "yesterday";
}

// With rows pending the refresh leaves the line as create() set it.
void tst_BackupPane::lastBackupLine()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // The preference has to be in place before openPane(), whose create() fills the line. The test
    // is for null and not for empty, so an empty text would be stored.
    if (!stored.isNull())
        AppSharedPref::saveInfo("timeBackup", stored);
    UploadFixture::insert("Business", {{"name", "Shop"}, {"offlineId", "170000000000000001"}, {"isSynced", 0}});
    Backup *pane = openPane();
    QCOMPARE(pane->lastBackupLabel()->text(), shown);
    QCOMPARE(pane->service()->lastBackupText, shown);
    // Opening the pane shows the overlay and takes it away again.
    QCOMPARE(m_overlay.texts, QStringList{"Please wait…"});
    QCOMPARE(m_overlay.hidden, 1);
}

void tst_BackupPane::batchSizeFromThePreference_data()
{
    QTest::addColumn<qint64>("stored"); // 0: not set
    QTest::addColumn<int>("pageCount");
    // The casts are needed: a value streamed into a row must have exactly the type its column was
    // declared with.
    QTest::newRow("missing") << qint64(0) << 500;
    QTest::newRow("set") << qint64(200) << 200;
}

void tst_BackupPane::batchSizeFromThePreference()
{
    QFETCH(qint64, stored);
    QFETCH(int, pageCount);
    if (stored != 0)
        AppSharedPref::saveIntInfo("page_count", stored);
    // Neither of the expected sizes, so a create() that left the session's value alone would fail
    // both rows.
    Session::pageCount = 7;
    auto service = BackupService::make();
    QCoro::waitFor(service->create());
    QCOMPARE(Session::pageCount, pageCount);
    // Deleting a pane disposes of its service; a service made without one is disposed of by hand.
    service->dispose();
}

void tst_BackupPane::statusStates_data()
{
    // The rows give the counts for seedCounted(), so the first two of `synced` are the business
    // and the party. An empty `percent` also tells the test to expect the complete state.
    QTest::addColumn<int>("synced");
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("staffWaiting");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("percent"); // empty: no percentage and no button

    QTest::newRow("nothing pending") << 200 << 200 << false << "Backup is up to date." << QString();
    // 195 / 200 is 97.5 %, shown without a padded second decimal.
    QTest::newRow("195 of 200") << 195 << 200 << false << "Backup not successful."
                                << "Backup 97.5% Complete";
    // 2 / 3 is 66.666... %, rounded up in the second decimal.
    QTest::newRow("two decimals at most") << 2 << 3 << false << "Backup not successful."
                                          << "Backup 66.67% Complete";
    // Entries all up, a staff member still to go: not complete.
    QTest::newRow("a staff member waits") << 50 << 50 << true << "Backup not successful."
                                          << "Backup 100% Complete";
}

void tst_BackupPane::statusStates()
{
    QFETCH(int, synced);
    QFETCH(int, total);
    QFETCH(bool, staffWaiting);
    QFETCH(QString, status);
    QFETCH(QString, percent);
    seedCounted(synced, total);
    if (staffWaiting) {
        // isSynced is left out, so the row relies on the table's default counting as not uploaded.
        // The staff member stays out of the percentage, which is why 50 of 50 still reads 100%.
        UploadFixture::insert("Staff", {{"bId", 1}, {"name", "Usman"}, {"entryDate", "2024-01-01"},
                                        {"joiningDate", "2024-01-01"}, {"created_at", "c"},
                                        {"updated_at", "u"}, {"offlineId", "170000000000000009"}});
    }
    // Switched on beforehand so that both outcomes can be seen: a complete backup has to clear it,
    // an incomplete one has to leave it.
    AppSharedPref::savebollInfo("stopAutoBackup", true);
    // Taken before the pane opens, because create() already records the backup time when nothing
    // is pending.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    Backup *pane = openPane();
    BackupService *service = pane->service();

    QCOMPARE(pane->statusLabel()->text(), status);
    const bool complete = percent.isEmpty();
    QCOMPARE(service->notComplete, !complete);
    // An unset colour becomes an invalid QColor here and fails the comparison.
    QCOMPARE(service->statusColour.value_or(QColor()), complete ? kGreen : kRed);
    QCOMPARE(pane->percentLabel()->isVisible(), !complete);
    QCOMPARE(pane->backupButton()->isVisible(), !complete);
    if (!complete) {
        QCOMPARE(pane->percentLabel()->text(), percent);
        QCOMPARE(pane->backupButton()->text(), QString("BACKUP NOW "));
        QCOMPARE(pane->backupButton()->width(), 250);
        // With rows still waiting, opening the pane must not record a backup time or touch the
        // batching switch.
        QCOMPARE(AppSharedPref::getboll("stopAutoBackup"), true);
        QCOMPARE(AppSharedPref::getInfo("timeBackup"), QString());
        return;
    }
    // Complete: the backup time is recorded, shown, and batching is off again.
    const QString stamp = AppSharedPref::getInfo("timeBackup");
    // Stored times end at the second, so the stamp can read as earlier than `before`: a start at
    // 10:00:00.900 is stored as 10:00:00. Hence the absolute difference and the five seconds of
    // leeway.
    const auto at = DatePattern::parse(TextForm::kStorage, stamp);
    QVERIFY(at && qAbs(at->toMSecsSinceEpoch() - before) < 5000);
    QCOMPARE(pane->lastBackupLabel()->text(),
             ParentClass::dateFormat(TextForm::kStorage, TextForm::kBackupTime, stamp));
    QCOMPARE(AppSharedPref::getboll("stopAutoBackup"), false);
    bool read = false;
    // Kept as text in milliseconds, so it can be held between the two clock readings without
    // leeway. `read` tells a text that is not a number from a real 0.
    const qint64 noBackUpTime = AppSharedPref::getInfo("noBackUpTime").toLongLong(&read);
    QVERIFY(read && noBackUpTime >= before && noBackUpTime <= QDateTime::currentMSecsSinceEpoch());
    QVERIFY(m_overlay.hidden >= 1);
}

void tst_BackupPane::aTotalOfZeroKeepsTheLastPercentage()
{
    auto service = BackupService::make();
    // The database has no rows here. 40 is a value that the count could not produce itself, so
    // finding it afterwards shows that no division by the zero total was stored.
    service->percentSynced = 40;
    QCoro::waitFor(service->backupStatus());
    QCOMPARE(service->totalCount, 0.0);
    QCOMPARE(service->percentSynced, 40.0);
    service->dispose();
}

void tst_BackupPane::oneTimedRefreshAtATimeAndNoneAfterDisposal()
{
    seedCounted(1, 4);
    Backup *pane = openPane();
    // Holds the service past the pane's deletion, so that its disposal and its silence can still
    // be checked.
    const std::shared_ptr<BackupService> service = pane->service()->shared_from_this();
    // Attached after the pane has opened, so the changes reported by create() are not in the
    // count.
    QSignalSpy refreshed(service.get(), &BackupService::changed);
    QCOMPARE(AppTimer::pending(), 1);
    // Counting again while a refresh is already scheduled must not add a second one.
    service->getCount();
    service->getCount();
    QCOMPARE(AppTimer::pending(), 1);

    // One millisecond short of the delay nothing may happen; the last one, below, sets off the
    // refresh.
    AppTimer::advance(BackupService::refreshDelayMs - 1);
    QCOMPARE(refreshed.count(), 0);
    // The other rows went up meanwhile: the refresh finds it.
    SqlExec::change("UPDATE Transactions SET isSynced = 1", {});
    AppTimer::advance(1);
    QCOMPARE(refreshed.count(), 1);
    QCOMPARE(service->statusText.value_or(QString()), QString("Backup is up to date."));
    // A refresh schedules the next one even when the backup is complete.
    QCOMPARE(AppTimer::pending(), 1);
    AppTimer::advance(BackupService::refreshDelayMs);
    QCOMPARE(refreshed.count(), 2);

    // The pane goes: the refresh already scheduled does not run, none follows.
    delete pane;
    QVERIFY(service->isDisposed());
    // Room for three more refreshes, had one of them stayed scheduled.
    AppTimer::advance(3 * BackupService::refreshDelayMs);
    QCOMPARE(refreshed.count(), 2);
    QCOMPARE(AppTimer::pending(), 0);
}

void tst_BackupPane::backupNowGuards_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("migrated");
    QTest::addColumn<bool>("maintenance");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("shown");
    // Both hidden counts are totals since the click, so an overlay that goes at once has 1 in
    // each.
    QTest::addColumn<int>("hiddenAtOnce");
    QTest::addColumn<int>("hiddenAfter3s");

    // Each row trips a single guard and leaves the other two open, so a failing row names the
    // guard at fault.
    QTest::newRow("offline: only the toast") << false << true << false << QStringList{"No Internet!"} << 0 << 0 << 0;
    QTest::newRow("maintenance: the overlay for 3 s") << true << true << true << QStringList{} << 1 << 0 << 1;
    QTest::newRow("not migrated: the overlay goes at once") << true << false << false << QStringList{} << 1 << 1 << 1;
}

// None of these starts a manual step; the placeholder rows are marked synced
// whatever happens after.
void tst_BackupPane::backupNowGuards()
{
    QFETCH(bool, online);
    QFETCH(bool, migrated);
    QFETCH(bool, maintenance);
    QFETCH(QStringList, messages);
    QFETCH(int, shown);
    QFETCH(int, hiddenAtOnce);
    QFETCH(int, hiddenAfter3s);
    // A party under business 0 is the placeholder row; the click has to mark it synced even when a
    // guard stops the backup.
    const qint64 placeholder = UploadFixture::insert("Clients", {{"business_id", 0}, {"name", "x"}, {"isSynced", 0}});
    // Gives the backup something to send, so that the absence of requests below is the guard's
    // doing.
    UploadFixture::insert("Business", {{"name", "Shop"}, {"offlineId", "170000000000000001"}, {"isSynced", 0}});
    auto service = BackupService::make();
    QCoro::waitFor(service->create());
    // create() has shown and hidden the overlay by now. Starting from zero leaves only what the
    // click does.
    m_overlay = OverlayPresenter();
    m_fx.messages.messages.clear();
    UiBridge::setPresenter(&m_overlay);
    HelperFunctions::setConnectivityOverride(online);
    Session::isMigrated = migrated;
    Session::apiMaintenance = maintenance;
    QSignalSpy started(&UploadEvents::instance(), &UploadEvents::stepStarted);

    QCoro::waitFor(service->rvClick());
    QCOMPARE(m_overlay.messages, messages);
    QCOMPARE(m_overlay.shown, shown);
    QCOMPARE(m_overlay.hidden, hiddenAtOnce);
    // 2999 ms and then one more: the maintenance row has to hide the overlay at 3000 ms and not
    // before.
    AppTimer::advance(2999);
    QCOMPARE(m_overlay.hidden, hiddenAtOnce);
    AppTimer::advance(1);
    QCOMPARE(m_overlay.hidden, hiddenAfter3s);
    // Lets a step that was queued instead of called directly show up before the count is read.
    QCoreApplication::processEvents();
    QCOMPARE(started.count(), 0);
    QCOMPARE(UploadFixture::row("Clients", placeholder).value("isSynced").toInt(), 1);
    QCOMPARE(m_fx.service.requests("/v1/").size(), 0);
    service->dispose();
}

void tst_BackupPane::leavingThePaneDuringABackup()
{
    seedCounted(1, 4);
    Backup *pane = openPane();
    // A weak pointer, because a shared one would keep the service alive and hide whether the chain
    // does so itself.
    std::weak_ptr<BackupService> kept = pane->service()->shared_from_this();
    QSignalSpy refreshed(pane->service(), &BackupService::changed);
    QSignalSpy started(&UploadEvents::instance(), &UploadEvents::stepStarted);

    pane->backupButton()->click();
    // No event loop has run since the click, so the pane goes while the chain is at its start.
    delete pane;
    // The chain keeps its service and runs to its last step.
    QVERIFY(!kept.expired());
    QVERIFY(UploadFixture::waitForStep("backup invoiceImagesAPI"));
    QVERIFY(started.count() >= 15);
    QCOMPARE(started.first().value(0).toString(), QString("backup businessAPI"));
    // Read after the chain has finished, so changes reported during the run are allowed. From here
    // on, the 30 seconds must add none.
    const int refreshes = refreshed.count();
    AppTimer::advance(3 * BackupService::refreshDelayMs);
    QCOMPARE(refreshed.count(), refreshes);
    // Once the last step has let go, the service goes too.
    QCoreApplication::processEvents();
    // processEvents() does not deliver deferred deletes outside an event loop, so they are sent
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(kept.expired());
}

void tst_BackupPane::everyEndOfTheRunTakesTheOverlayAway_data()
{
    // `how` picks the disturbance. In the form "transactions 500" it also carries the upload path,
    // which the test cuts off at the space.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("toast"); // empty: none
    QTest::addColumn<bool>("complete");

    QTest::newRow("everything went") << "" << QString() << true;
    QTest::newRow("service stopped") << "stopped" << "No Internet!" << false;
    QTest::newRow("service frozen: the request times out") << "frozen" << "No Internet!" << false;
    QTest::newRow("an answer past the time-out") << "late" << "No Internet!" << false;
    QTest::newRow("the ledger entries refused") << "transactions 500" << "Backup not successful." << false;
    QTest::newRow("the cash entries refused") << "cash 500" << "Backup not successful." << false;
    QTest::newRow("an automatic request in flight") << "in flight" << "Backup not successful." << false;
}

// However the manual run ends, the overlay goes once, the pane shows the
// status it ended with and a run that left rows behind says why.
void tst_BackupPane::everyEndOfTheRunTakesTheOverlayAway()
{
    QFETCH(QString, how);
    QFETCH(QString, toast);
    QFETCH(bool, complete);
    seedCounted(1, 4);
    // seedCounted() does not answer the business id, and the cash entry needs it as its parent.
    const qint64 business = SqlExec::maps("SELECT id FROM Business", {}).first().value("id").toLongLong();
    // Without a waiting cash entry the "cash 500" row would have nothing to refuse.
    UploadFixture::insert("CashRegister", {{"businessId", business}, {"entryDate", "2024-01-02 10:00:00"},
                                            {"cashIN", 90}, {"offlineId", "170000000000002001"},
                                            {"created_at", "2024-01-02 10:00:00"},
                                            {"updated_at", "2024-01-02 10:00:00"}, {"isSynced", 0}});
    Backup *pane = openPane();
    const std::shared_ptr<BackupService> service = pane->service()->shared_from_this();
    QSignalSpy ended(service.get(), &BackupService::backupEnded);
    // Optional so that it can be taken in one branch and let go by reset() before the second run.
    std::optional<UploadHold> inFlight;
    if (how == "stopped") {
        m_fx.service.stop();
    } else if (how == "frozen") {
        // Shortened so that the run gives up well within the ten seconds the test waits for it.
        UploadFrame::manualTimeoutMs = 300;
        QVERIFY(m_fx.service.freeze(true));
    } else if (how == "late") {
        UploadFrame::manualTimeoutMs = 300;
        // The answer takes ten times as long as the time-out, so it arrives when the request has
        // already been given up.
        QVERIFY(m_fx.service.behaveUpload({{"path", "transactions"}, {"delayMs", 3000}}));
    } else if (how.endsWith(" 500")) {
        QVERIFY(m_fx.service.behaveUpload({{"path", how.section(' ', 0, 0)}, {"code", 500}}));
    } else if (how == "in flight") {
        inFlight.emplace();
    }
    // Opening the pane used the overlay too; from here the counts belong to the manual run.
    m_overlay = OverlayPresenter();
    UiBridge::setPresenter(&m_overlay);

    pane->backupButton()->click();
    // wait() takes only a signal that comes after it is called, so this relies on the run ending
    // from the event loop and not inside click().
    QVERIFY(ended.wait(10000));
    if (how == "frozen")
        QVERIFY(m_fx.service.freeze(false));
    else if (how == "stopped")
        QVERIFY(m_fx.service.start()); // on other ports: the next test points at them
    QCOMPARE(ended.first().value(0).toBool(), complete);
    QVERIFY(m_overlay.shown >= 1);
    QVERIFY(!m_overlay.showing);
    QCOMPARE(m_overlay.messages, toast.isEmpty() ? QStringList() : QStringList{toast});
    QCOMPARE(pane->statusLabel()->text(), complete ? QString("Backup is up to date.") : QString("Backup not successful."));
    QCOMPARE(pane->backupButton()->isVisible(), !complete);
    QVERIFY(!service->isBackingUp());
    // The user may start it again: this time everything goes.
    if (!complete && how != "stopped") {
        inFlight.reset();
        // Drops the first run's result, so that first() below reads the second one's.
        ended.clear();
        pane->backupButton()->click();
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.first().value(0).toBool(), true);
        QVERIFY(!m_overlay.showing);
        QCOMPARE(pane->statusLabel()->text(), QString("Backup is up to date."));
    }
}

// Left open in Urdu for minutes, a failed Backup Now in between: the timed
// refreshes and the toast's run-out come and go, the window and the pane stay.
void tst_BackupPane::idleOnThePaneInUrdu()
{
    seedCounted(1, 4);
    Navigator::switchLocale(QStringLiteral("ur"));
    Session::languageCode = QStringLiteral("ur");
    // The window takes over the direction that the language switch gave the application.
    m_window->setLayoutDirection(QApplication::layoutDirection());
    auto *more = new More(m_window.get());
    more->setGeometry(m_window->rect());
    more->show();
    more->backupEntry()->click();
    // Becomes null if the pane is deleted, so the later checks also notice a pane that was
    // replaced or went away.
    const QPointer<Backup> pane(more->backupPane());
    QVERIFY(pane);
    // Here the More section opens the pane and nothing waits for its create(), so the label is
    // polled.
    QTRY_COMPARE(pane->statusLabel()->text(), S::of().not_backup());
    QSignalSpy refreshed(pane->service(), &BackupService::changed);
    // Goes on in steps of one second with the event loop in between, so that work queued by one
    // timer is done before the next is due. One big step would not mix them like that.
    const auto idle = [](int minutes) {
        for (int second = 0; second < minutes * 60; ++second) {
            AppTimer::advance(1000);
            QCoreApplication::processEvents();
        }
    };
    idle(3);
    QVERIFY(pane && pane->isVisible());
    // 180 seconds at one refresh every ten.
    QCOMPARE(refreshed.count(), 18);

    const std::shared_ptr<BackupService> service = pane->service()->shared_from_this();
    QSignalSpy ended(service.get(), &BackupService::backupEnded);
    m_fx.service.stop();
    pane->backupButton()->click();
    QVERIFY(ended.wait(10000));
    QCOMPARE(m_overlay.messages, QStringList{"No Internet!"});
    idle(3);
    QVERIFY(pane && pane->isVisible());
    QCOMPARE(pane->statusLabel()->text(), S::of().not_backup());
    QVERIFY(m_fx.service.start()); // on other ports: the next test points at them
}

void tst_BackupPane::theMoreEntryShowsThePane()
{
    UploadFixture::insert("Business", {{"name", "Shop"}, {"offlineId", "170000000000000001"}, {"isSynced", 0}});
    auto *more = new More(m_window.get());
    more->setGeometry(m_window->rect());
    more->show();
    QVERIFY(more->backupPane());
    // Called without choosing an entry, this takes the pane away, so the click below has to build
    // a new one.
    more->service()->setVisible();
    QVERIFY(!more->backupPane());
    more->backupEntry()->click();
    QVERIFY(more->service()->visibleBackup);
    QVERIFY(!more->service()->visibleSettings);
    Backup *pane = more->backupPane();
    QVERIFY(pane && pane->isVisible());
    QTRY_COMPARE(pane->statusLabel()->text(), QString("Backup not successful."));
    // Choosing it again keeps the pane and its service.
    more->service()->showbackUp();
    // The same pointer: a second choice must not replace the pane and lose its state.
    QCOMPARE(more->backupPane(), pane);
    // The section goes: so do the pane and its timed refresh.
    const std::weak_ptr<BackupService> service = pane->service()->shared_from_this();
    // Deleting the section by hand also takes it out of the window's children, so cleanup() does
    // not delete it twice.
    delete more;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The refresh is still scheduled in manual time at this point, so this also shows that the
    // timer does not keep the service alive.
    QVERIFY(service.expired());
}

// With TOLVARANE_SHOT_DIR set: the pane with rows pending and backed up,
// left to right and in Urdu.
void tst_BackupPane::screenshots()
{
    if (qEnvironmentVariableIsEmpty("TOLVARANE_SHOT_DIR"))
        QSKIP("TOLVARANE_SHOT_DIR not set");
    const QString folder = qEnvironmentVariable("TOLVARANE_SHOT_DIR");
    seedCounted(195, 200);
    for (const QString &locale : {QStringLiteral("en"), QStringLiteral("ur")}) {
        Navigator::switchLocale(locale);
        Session::languageCode = locale;
        m_window->setLayoutDirection(QApplication::layoutDirection());
        Backup *pane = openPane();
        QCoreApplication::processEvents(); // lay out and paint before the grab
        QVERIFY(pane->grab().save(folder + "/13-backup-pending-" + locale + ".png"));
        SqlExec::change("UPDATE Transactions SET isSynced = 1", {});
        // Asks for the new status directly instead of moving time on to the next refresh.
        QCoro::waitFor(pane->service()->backupStatus());
        QCoreApplication::processEvents(); // lay out and paint before the grab
        QCoreApplication::processEvents(); // the card's own layout, then the pane's
        QVERIFY(pane->grab().save(folder + "/13-backup-done-" + locale + ".png"));
        // Puts the 195 of 200 back for the next language. The 198 ledger entries have ids 1 to 198
        // in a new table, so 194 to 198 are the five that wait again.
        SqlExec::change("UPDATE Transactions SET isSynced = 0 WHERE id > 193", {});
        delete pane;
    }
    Navigator::switchLocale(QStringLiteral("en"));
    Session::languageCode = QStringLiteral("en");
}

// The tests use widgets, so they need the main function that makes a QApplication.
QTEST_MAIN(tst_BackupPane)
#include "tst_backuppane.moc"

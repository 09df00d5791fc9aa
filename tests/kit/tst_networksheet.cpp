// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <kitbutton.h>
#include <kitpresenter.h>
#include <loadingoverlay.h>
#include <networkbottomsheet.h>
#include <openingstepservice.h>

#include <apptimer.h>
#include <helperfunctions.h>
#include <s.h>

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QtTest>

namespace {

// A book service as the sheet sees it: a change-notifying object with an
// opening step.
class BookService : public QObject, public OpeningStepService
{
public:
    // Lets a test tell a sheet that merely closed (0) from one that also ran the opening step (1
    // for each run).
    int runs = 0;
    void runOpeningStep() override { ++runs; }
};

} // namespace

// Drives the sheet through its retry button on a clock the tests move by hand. A retry test sets
// the connectivity, opens a sheet on the shared window, taps, waits until the indicator shows,
// then advances the clock to the end of the retry delay and checks the sheet, the overlay and the
// run count. The sheets are held in QPointers, which turn null when a sheet is destroyed; that is
// how closing is seen.
class tst_NetworkSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void texts_data();
    void texts();
    void retryOfflineKeepsTheSheetAndShowsTheToast();
    void retryOnlineClosesAndRerunsTheOpeningStep();
    void retryOnlineForAnotherServiceOnlyCloses();
    void retryAfterTheServiceWentAwayOnlyCloses();
    void sheetClosedDuringTheWaitTakesTheIndicatorDown();
    void tapOutsideCloses();

private:
    // Gives null for a sheet that did not become visible, so the caller's QVERIFY(sheet) checks
    // the showing as well as the opening.
    NetworkBottomSheet *openSheet(QObject *service, std::optional<QString> value)
    {
        NetworkBottomSheet *sheet = NetworkBottomSheet::open(&m_root, service, std::move(value));
        return sheet->isVisible() ? sheet : nullptr;
    }
    // The retry has checked the connection and the indicator shows.
    static bool waitingForRetry()
    {
        // Polls in real time while the event loop runs; the retry delay does not run down
        // meanwhile, because the application's clock is manual. The null check comes first as
        // there may be no overlay yet.
        return QTest::qWaitFor([] {
            return LoadingOverlay::instance()
                   && LoadingOverlay::instance()->state() == LoadingOverlay::State::Loading;
        });
    }
    // Looks the button up by object name. The callers use the result unchecked, so the name must
    // stay in step with the sheet's.
    static KitButton *retryButton(NetworkBottomSheet *sheet)
    {
        return sheet->findChild<KitButton *>(QStringLiteral("networkSheetRetry"));
    }

    // Shared by all tests here, so a sheet left open by one would still lie over the window in the
    // next.
    QMainWindow m_root;
};

void tst_NetworkSheet::initTestCase()
{
    // Set before the first test, so that delays and toasts end just when a test calls
    // AppTimer::advance.
    AppTimer::setManual(true);
    m_root.resize(1000, 700);
    KitPresenter::install(&m_root);
    m_root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_root));
}

void tst_NetworkSheet::cleanup()
{
    // Drops the answer a retry test forced, so it does not carry over to the next test.
    HelperFunctions::setConnectivityOverride(std::nullopt);
    // A toast runs out by itself; the next test starts without one.
    AppTimer::advance(LoadingOverlay::toastMilliseconds);
    // Runs after each test and each data row, so a leftover overlay is reported against the test
    // that left it.
    QVERIFY(!LoadingOverlay::isShow());
}

void tst_NetworkSheet::texts_data()
{
    QTest::addColumn<std::optional<QString>>("value");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // The value passed to open picks the wording: "cashRegister" gives the translated connection
    // texts, "Business" fixed English ones, and no value at all the general error.
    QTest::newRow("offline at the opening step")
        << std::optional<QString>(QStringLiteral("cashRegister")) << S::of().no_internet_connection()
        << S::of().please_check_your_internet_settings_and_try_again();
    QTest::newRow("business switch") << std::optional<QString>(QStringLiteral("Business"))
                                     << "No Internet Connection"
                                     << "Please check your internet settings and try again.";
    // An unset optional, which is not the same as an optional holding an empty string.
    QTest::newRow("failed download page")
        << std::optional<QString>() << S::of().error() << "Something went wrong";
}

void tst_NetworkSheet::texts()
{
    QFETCH(std::optional<QString>, value);
    QFETCH(QString, title);
    QFETCH(QString, text);
    BookService service;
    QPointer<NetworkBottomSheet> sheet = openSheet(&service, value);
    QVERIFY(sheet);
    QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("networkSheetTitle"))->text(), title);
    QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("networkSheetText"))->text(), text);
    QCOMPARE(retryButton(sheet)->text(), QStringLiteral("RETRY"));
    QVERIFY(!sheet->findChild<QLabel *>(QStringLiteral("networkSheetIcon"))->pixmap().isNull());
    QCOMPARE(sheet->card()->width(), 400);
    sheet->reject();
    // The sheet may go away through the event loop, so this polls until the QPointer clears. It
    // also keeps the sheet from outliving the local service.
    QTRY_VERIFY(sheet.isNull());
}

void tst_NetworkSheet::retryOfflineKeepsTheSheetAndShowsTheToast()
{
    // Forces the answer to offline, whatever network the test machine has.
    HelperFunctions::setConnectivityOverride(false);
    BookService service;
    QPointer<NetworkBottomSheet> sheet = openSheet(&service, QStringLiteral("cashRegister"));
    QVERIFY(sheet);
    retryButton(sheet)->click();
    QVERIFY(waitingForRetry());
    QCOMPARE(LoadingOverlay::instance()->text(), QStringLiteral("Please Wait!"));

    // Checks both sides of the limit: one millisecond short the indicator still shows, and the
    // last millisecond turns it into the toast.
    AppTimer::advance(NetworkBottomSheet::retryDelayMilliseconds - 1);
    QCOMPARE(LoadingOverlay::instance()->state(), LoadingOverlay::State::Loading);
    AppTimer::advance(1);
    QCOMPARE(LoadingOverlay::instance()->state(), LoadingOverlay::State::Toast);
    QCOMPARE(LoadingOverlay::instance()->text(), QStringLiteral("Retry"));
    QVERIFY(sheet);
    QVERIFY(sheet->isVisible());
    QCOMPARE(service.runs, 0);

    // Each try is one tap: the sheet waits for the next one.
    AppTimer::advance(NetworkBottomSheet::retryDelayMilliseconds * 5);
    QCOMPARE(service.runs, 0);
    QVERIFY(sheet);
    // With no timer pending, neither another retry nor the toast's own time limit is still waiting
    // to fire.
    QCOMPARE(AppTimer::pending(), 0);
    sheet->reject();
    QTRY_VERIFY(sheet.isNull());
}

void tst_NetworkSheet::retryOnlineClosesAndRerunsTheOpeningStep()
{
    HelperFunctions::setConnectivityOverride(true);
    BookService service;
    QPointer<NetworkBottomSheet> sheet = openSheet(&service, QStringLiteral("cashRegister"));
    QVERIFY(sheet);
    retryButton(sheet)->click();
    retryButton(sheet)->click(); // a second tap during the wait starts nothing more
    QVERIFY(waitingForRetry());
    AppTimer::advance(NetworkBottomSheet::retryDelayMilliseconds - 1);
    QVERIFY(sheet);
    QCOMPARE(service.runs, 0);

    AppTimer::advance(1);
    QTRY_VERIFY(sheet.isNull());
    // One run for two taps: the second tap neither queued a retry nor restarted the delay, which
    // ended at its original moment.
    QCOMPARE(service.runs, 1);
    QVERIFY(!LoadingOverlay::isShow());
}

void tst_NetworkSheet::retryOnlineForAnotherServiceOnlyCloses()
{
    HelperFunctions::setConnectivityOverride(true);
    QObject homeService; // the business switch's service has no opening step here
    // A plain QObject has no run count to check, so what counts here is that the sheet and the
    // indicator both go without an opening step to call.
    QPointer<NetworkBottomSheet> sheet = openSheet(&homeService, QStringLiteral("Business"));
    QVERIFY(sheet);
    retryButton(sheet)->click();
    QVERIFY(waitingForRetry());
    AppTimer::advance(NetworkBottomSheet::retryDelayMilliseconds);
    QTRY_VERIFY(sheet.isNull());
    QVERIFY(!LoadingOverlay::isShow());
}

void tst_NetworkSheet::retryAfterTheServiceWentAwayOnlyCloses()
{
    HelperFunctions::setConnectivityOverride(true);
    // On the heap, so that it can be deleted while the sheet still waits.
    auto *service = new BookService;
    QPointer<NetworkBottomSheet> sheet = openSheet(service, std::nullopt);
    QVERIFY(sheet);
    retryButton(sheet)->click();
    // The delay ends after this, so the sheet must notice that its service is gone and not call
    // through the old pointer.
    delete service;
    QVERIFY(waitingForRetry());
    AppTimer::advance(NetworkBottomSheet::retryDelayMilliseconds);
    QTRY_VERIFY(sheet.isNull());
}

void tst_NetworkSheet::sheetClosedDuringTheWaitTakesTheIndicatorDown()
{
    HelperFunctions::setConnectivityOverride(true);
    BookService service;
    QPointer<NetworkBottomSheet> sheet = openSheet(&service, QStringLiteral("cashRegister"));
    QVERIFY(sheet);
    retryButton(sheet)->click();
    QVERIFY(waitingForRetry());
    sheet->reject();
    QTRY_VERIFY(sheet.isNull());
    // Moves past the moment the retry would have ended; a timer that outlived the sheet would fire
    // here and show up in the two checks below.
    AppTimer::advance(NetworkBottomSheet::retryDelayMilliseconds);
    QVERIFY(!LoadingOverlay::isShow());
    QCOMPARE(service.runs, 0);
}

void tst_NetworkSheet::tapOutsideCloses()
{
    BookService service;
    QPointer<NetworkBottomSheet> first = openSheet(&service, QStringLiteral("cashRegister"));
    QPointer<NetworkBottomSheet> second = openSheet(&service, std::nullopt);
    QVERIFY(first && second);
    // Sheets stack; a tap outside closes the top one only.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(second.isNull());
    QVERIFY(first);
    // The point is in the sheet's own coordinates, near its top left corner and beside the card.
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(first.isNull());
    // Closing by a tap is not a retry, so neither sheet ran the opening step.
    QCOMPARE(service.runs, 0);
}

// Supplies main with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(tst_NetworkSheet)
#include "tst_networksheet.moc"

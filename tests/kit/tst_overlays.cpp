// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <apptoast.h>
#include <busyoverlay.h>
#include <entrypickers.h>
#include <kitpresenter.h>
#include <loadingoverlay.h>
#include <materialtransparentroute.h>
#include <navigator.h>
#include <overlaydialog.h>
#include <snackbar.h>
#include <threedotspinner.h>
#include <utils.h>

#include <apptimer.h>
#include <uibridge.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeEdit>
#include <QtTest>

// Checks the layers that lie over a window: toast, indicator, dialogs, snack bars, busy overlay
// and route, all on one shared window and a hand-moved clock. Clicks are sent to the window
// itself, so Qt picks the widget on top, and m_clicks shows whether one got through to the button
// beneath. State left on the window reaches the next test, so cleanup and the tests themselves
// clear what they put there.
class tst_Overlays : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    // Has to stay first: Qt Test runs the slots in the order declared, this one needs the window
    // still hidden, and it shows the window for the tests that follow.
    void snackBarBeforeTheRootShowsNothing();
    void toastShowsAtTheBottomAndRunsOut();
    void toastTakesThePlaceOfTheIndicator();
    void keysStayWithTheFieldThroughAToast_data();
    void keysStayWithTheFieldThroughAToast();
    void indicatorBlocksInputUntilDismissed();
    void toastOutlivesTheDialogItShowedIn();
    void bridgeToastReachesTheWindow();
    void bridgeFocusReleaseOutlastsTheIndicator_data();
    void bridgeFocusReleaseOutlastsTheIndicator();
    void dialogIsALayerInsideTheWindow();
    void dialogKeepsTheKeyboardInItsCard();
    void dialogsStackInTheOrderShown();
    void busyOverlayShowsOnceAndOneDismissHides();
    void globalSnackBar();
    void transparentRouteKeepsTheScreenBeneath();
    void threeDotsTakeTurns();
    void timePickerReadsHoursFirst_data();
    void timePickerReadsHoursFirst();

private:
    QMainWindow m_root;
    // Owned by the window as its central widget; it stands for the screen beneath the overlays.
    QPushButton *m_button = nullptr;
    // Counts over the whole run, so a test that checks it sets it to 0 first.
    int m_clicks = 0;
};

void tst_Overlays::initTestCase()
{
    // The toasts, bars and indicators run on the application's clock; the
    // tests move it.
    AppTimer::setManual(true);
    m_root.resize(900, 600);
    m_button = new QPushButton(QStringLiteral("Save"), &m_root);
    // As central widget the button fills the window, so a click at its centre lands near (450,
    // 300) in the 900 by 600 window.
    m_root.setCentralWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, [this] { ++m_clicks; });
    KitPresenter::install(&m_root);
}

void tst_Overlays::cleanup()
{
    // An indicator has no time limit and must be dismissed; a toast is run out by advancing the
    // clock. Both are needed, since a test may end in either state.
    LoadingOverlay::dismiss();
    BusyOverlay::dismiss();
    AppTimer::advance(LoadingOverlay::toastMilliseconds);
    QVERIFY(!LoadingOverlay::isShow());
    // Catches dialogs made without delete-on-close and those left by a test that failed halfway.
    // findChildren returns a list of its own, so deleting while looping does not disturb it.
    for (OverlayDialog *dialog : m_root.findChildren<OverlayDialog *>())
        delete dialog;
}

void tst_Overlays::snackBarBeforeTheRootShowsNothing()
{
    // Guards the precondition: with the window already shown, the checks below would say nothing
    // about the early case.
    QVERIFY(!m_root.isVisible());
    Utils::showGlobalSnackBar(QStringLiteral("too early"), Qt::black);
    UiBridge::showSnackBar(QStringLiteral("too early"));
    // Looks for bars of any state, so a bar created but kept hidden would fail too.
    QVERIFY(m_root.findChildren<SnackBar *>().isEmpty());

    // The root shows from here on.
    m_root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_root));
}

void tst_Overlays::toastShowsAtTheBottomAndRunsOut()
{
    AppToast::showToast(QStringLiteral("Entry saved"));
    LoadingOverlay *overlay = LoadingOverlay::instance();
    QVERIFY(overlay);
    QCOMPARE(overlay->state(), LoadingOverlay::State::Toast);
    QCOMPARE(overlay->text(), QStringLiteral("Entry saved"));
    // The overlay is a child of the window it covers, not a window of its own.
    QCOMPARE(overlay->parentWidget(), &m_root);
    QVERIFY(overlay->isVisible());
    auto *box = overlay->findChild<QWidget *>(QStringLiteral("loadingBox"));
    // At a height of 600 the lower edge of the box must lie below 450.
    QVERIFY(box->geometry().bottom() > m_root.height() * 3 / 4);

    // One millisecond short of the limit the toast still shows; the next one takes it down.
    AppTimer::advance(LoadingOverlay::toastMilliseconds - 1);
    QVERIFY(LoadingOverlay::isShow());
    AppTimer::advance(1);
    QVERIFY(!LoadingOverlay::isShow());
    QVERIFY(!overlay->isVisible());

    // A second toast during the first gets its full time.
    AppToast::showToast(QStringLiteral("One"));
    AppTimer::advance(LoadingOverlay::toastMilliseconds / 2);
    AppToast::showToast(QStringLiteral("Two"));
    // With a time limit of T, the second toast starts at T/2 and this moves the clock to 3T/2 - 1,
    // well past the end of the first. If the first toast's timer still counted, the overlay would
    // be gone here.
    AppTimer::advance(LoadingOverlay::toastMilliseconds - 1);
    QCOMPARE(overlay->text(), QStringLiteral("Two"));
    QVERIFY(LoadingOverlay::isShow());
    AppTimer::advance(1);
    QVERIFY(!LoadingOverlay::isShow());
}

void tst_Overlays::toastTakesThePlaceOfTheIndicator()
{
    UiBridge::showProgress();
    QCOMPARE(LoadingOverlay::instance()->state(), LoadingOverlay::State::Loading);
    // One overlay serves both states, so the toast replaces the indicator instead of lying over
    // it.
    AppToast::showToast(QStringLiteral("Retry"));
    QCOMPARE(LoadingOverlay::instance()->state(), LoadingOverlay::State::Toast);
    // Hiding the indicator now leaves the toast alone.
    UiBridge::hideProgress();
    QCOMPARE(LoadingOverlay::instance()->state(), LoadingOverlay::State::Toast);
    AppTimer::advance(LoadingOverlay::toastMilliseconds);
    QVERIFY(!LoadingOverlay::isShow());
}

void tst_Overlays::keysStayWithTheFieldThroughAToast_data()
{
    QTest::addColumn<bool>("afterIndicator");
    QTest::newRow("a toast alone") << false;
    QTest::newRow("a toast in the indicator's place") << true;
}

// A toast tells; it does not take the keys: digits typed while "OTP sent"
// shows reach the code field, and the indicator gives the keys back.
void tst_Overlays::keysStayWithTheFieldThroughAToast()
{
    QFETCH(bool, afterIndicator);
    // A local with a parent: its destructor takes it out of the window at the end of the test,
    // before the window could delete it.
    QLineEdit field(&m_root);
    field.show();
    // Widget focus counts only in the active window, so this must come before the focus is
    // checked.
    QApplication::setActiveWindow(&m_root);
    field.setFocus();
    QCOMPARE(QApplication::focusWidget(), &field);
    if (afterIndicator) {
        UiBridge::showProgress();
        // While loading, the overlay itself holds the focus, which keeps typed keys away from the
        // field.
        QCOMPARE(QApplication::focusWidget(), LoadingOverlay::instance());
    }
    AppToast::showToast(QStringLiteral("OTP send Successfully"));
    // In the second row this also proves the hand-back: the toast took the indicator's place, and
    // the focus returned to the field at that moment, not when the toast ends.
    QCOMPARE(QApplication::focusWidget(), &field);
    // Typed into whatever holds the focus rather than straight into the field, so a toast that
    // took the focus would lose the digits.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234"));
    QCOMPARE(field.text(), QStringLiteral("1234"));
    AppTimer::advance(LoadingOverlay::toastMilliseconds);
    QVERIFY(!LoadingOverlay::isShow());
    QCOMPARE(QApplication::focusWidget(), &field);
}

void tst_Overlays::indicatorBlocksInputUntilDismissed()
{
    // In window coordinates, because the clicks go to the window's handle. A click sent to the
    // button directly would bypass the overlay and prove nothing.
    const QPoint middle = m_button->mapTo(&m_root, m_button->rect().center());
    m_clicks = 0;
    QTest::mouseClick(m_root.windowHandle(), Qt::LeftButton, {}, middle);
    // Shows first that the point does hit the button; only then does an unchanged count below mean
    // that the click was blocked.
    QCOMPARE(m_clicks, 1);

    LoadingOverlay::show(QStringLiteral("Please Wait!"));
    QTest::mouseClick(m_root.windowHandle(), Qt::LeftButton, {}, middle);
    QCOMPARE(m_clicks, 1);
    // It stays until dismissed; no time limit.
    AppTimer::advance(LoadingOverlay::toastMilliseconds * 10);
    QVERIFY(LoadingOverlay::isShow());

    LoadingOverlay::dismiss();
    QVERIFY(!LoadingOverlay::isShow());
    QTest::mouseClick(m_root.windowHandle(), Qt::LeftButton, {}, middle);
    QCOMPARE(m_clicks, 2);
}

void tst_Overlays::toastOutlivesTheDialogItShowedIn()
{
    QPointer<OverlayDialog> dialog = new OverlayDialog(&m_root);
    // The dialog deletes itself on closing, which the QPointer then shows.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showOver();
    AppToast::showToast(QStringLiteral("Saved"));
    LoadingOverlay *overlay = LoadingOverlay::instance();
    // Over the dialog, in the same window.
    QCOMPARE(overlay->parentWidget(), &m_root);
    const auto layers = m_root.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Qt keeps child widgets in stacking order, the topmost last, so a higher index means nearer
    // to the viewer.
    QVERIFY(layers.indexOf(overlay) > layers.indexOf(dialog.data()));

    dialog->accept();
    QTRY_VERIFY(dialog.isNull());
    // The toast belongs to the window, so it survives the deletion of the dialog it was shown
    // over.
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->text(), QStringLiteral("Saved"));
}

void tst_Overlays::bridgeToastReachesTheWindow()
{
    // The cast gives both sides the same type, which QCOMPARE needs.
    QCOMPARE(UiBridge::windowContext(), static_cast<QObject *>(&m_root));
    UiBridge::showProgress();
    UiBridge::showToast(QStringLiteral("Something went wrong!"));
    LoadingOverlay *overlay = LoadingOverlay::instance();
    QCOMPARE(overlay->state(), LoadingOverlay::State::Toast);
    QCOMPARE(overlay->text(), QStringLiteral("Something went wrong!"));
    QCOMPARE(overlay->parentWidget(), &m_root);
    QVERIFY(overlay->isVisible());
    // The bridge and the overlay each name a duration; a change to one must keep the two equal.
    QCOMPARE(LoadingOverlay::toastMilliseconds, UiBridge::toastMilliseconds);
}

void tst_Overlays::bridgeFocusReleaseOutlastsTheIndicator_data()
{
    QTest::addColumn<bool>("release");
    QTest::addColumn<bool>("focusReturns");
    QTest::newRow("indicator alone gives the focus back") << false << true;
    QTest::newRow("a release while it shows keeps the focus away") << true << false;
}

void tst_Overlays::bridgeFocusReleaseOutlastsTheIndicator()
{
    QFETCH(bool, release);
    QFETCH(bool, focusReturns);
    QLineEdit field(&m_root);
    field.setGeometry(10, 10, 200, 30);
    field.show();
    m_root.show();
    QApplication::setActiveWindow(&m_root);
    // hasFocus is true only in an active window, so the test waits for that before it relies on
    // it.
    QVERIFY(QTest::qWaitForWindowActive(&m_root));
    field.setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(field.hasFocus());

    if (release) {
        // Without an indicator the field lets the focus go at once.
        UiBridge::releaseFocus();
        QVERIFY(!field.hasFocus());
        QCOMPARE(QApplication::focusWidget(), nullptr);
        // Puts the focus back, so that both rows meet the indicator from the same starting point.
        field.setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(field.hasFocus());
    }
    UiBridge::showProgress();
    // The indicator has taken the focus but can still give it back; a release at this point has to
    // cancel that return, although the field no longer holds the focus.
    QVERIFY(!field.hasFocus());
    if (release)
        UiBridge::releaseFocus();
    UiBridge::hideProgress();
    // Without a release the field gets the focus again; with one it stays without, and no other
    // widget picks it up.
    QCOMPARE(field.hasFocus(), focusReturns);
    if (!focusReturns)
        QCOMPARE(QApplication::focusWidget(), nullptr);
}

// Dimming the window must not need a compositor: the dialog is a child layer
// of the window it covers, with no window of its own, and the window's content
// shows through the veil.
void tst_Overlays::dialogIsALayerInsideTheWindow()
{
    // Taken before the dialog exists, at a corner the card does not cover, for comparison with the
    // same pixel under the veil.
    const QColor beneath = m_root.grab().toImage().pixelColor(5, 5);
    // A dialog with a window of its own would raise this count.
    const int windowsBefore = QApplication::topLevelWidgets().size();
    QPointer<OverlayDialog> dialog = new OverlayDialog(&m_root);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog->card());
    ok->resize(80, 30);
    dialog->card()->setMinimumSize(200, 100);
    // The spy keeps its records after the dialog has deleted itself, so the result can still be
    // read at the end.
    QSignalSpy finished(dialog.data(), &OverlayDialog::finished);
    dialog->showOver();

    QCOMPARE(dialog->parentWidget(), &m_root);
    QVERIFY(!dialog->isWindow());
    QVERIFY(!dialog->testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
    // Child geometry is relative to the parent, so equality with rect() means the veil covers the
    // window's whole content area.
    QCOMPARE(dialog->geometry(), m_root.rect());
    QVERIFY(dialog->isVisible());

    // The corner shows the window dimmed, neither black nor undimmed.
    const QColor veiled = m_root.grab().toImage().pixelColor(5, 5);
    // Bounds the dimming on both sides: a lightness of 240 beneath must come out below 240 and
    // above 120.
    QVERIFY2(veiled.lightness() < beneath.lightness(), "the window is dimmed");
    QVERIFY2(veiled.lightness() > beneath.lightness() / 2, "the window still shows");

    // The content beneath takes no click while the dialog shows; a click on
    // the card keeps it, one beside the card closes it.
    m_clicks = 0;
    QTest::mouseClick(m_root.windowHandle(), Qt::LeftButton, {},
                      m_button->mapTo(&m_root, m_button->rect().center()));
    QCOMPARE(m_clicks, 0);
    QVERIFY(dialog->isVisible());
    QCOMPARE(finished.count(), 0);
    // The same corner lies beside the card. The click closes the dialog and must be used up by
    // that, so the button's count stays 0.
    QTest::mouseClick(m_root.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(m_clicks, 0);
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), int(OverlayDialog::Rejected));
    QTest::mouseClick(m_root.windowHandle(), Qt::LeftButton, {},
                      m_button->mapTo(&m_root, m_button->rect().center()));
    // With the dialog gone the same click reaches the button, so no part of the layer was left
    // behind.
    QCOMPARE(m_clicks, 1);
}

void tst_Overlays::dialogKeepsTheKeyboardInItsCard()
{
    m_root.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_root));
    // Gives the screen beneath a focus to lose, so that its return can be checked after the dialog
    // closes.
    m_button->setFocus();
    QVERIFY(m_button->hasFocus());
    QPointer<OverlayDialog> dialog = new OverlayDialog(&m_root);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *field = new QLineEdit(dialog->card());
    auto *yes = new QPushButton(QStringLiteral("Yes"), dialog->card());
    // The card has no layout here, so the button is moved below the field by hand. The tab order
    // follows creation: field, then button.
    yes->move(0, 40);
    dialog->card()->setMinimumSize(200, 100);
    dialog->showOver();

    // Showing the dialog moves the focus into the card, to its first field, without a call from
    // the test.
    QCOMPARE(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), yes);
    QTest::keyClick(yes, Qt::Key_Tab); // round the card, never to the screen beneath
    QCOMPARE(QApplication::focusWidget(), field);
    // Backwards from the first widget must wrap to the last one in the card, the same ring in the
    // other direction.
    QTest::keyClick(field, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), yes);

    QSignalSpy rejected(dialog.data(), &OverlayDialog::rejected);
    QTest::keyClick(yes, Qt::Key_Escape);
    QCOMPARE(rejected.count(), 1);
    QTRY_VERIFY(dialog.isNull());
    // The focus goes back to the widget that held it before the dialog opened.
    QCOMPARE(QApplication::focusWidget(), m_button);
}

void tst_Overlays::dialogsStackInTheOrderShown()
{
    // Neither dialog deletes itself on closing; cleanup removes both.
    auto *first = new OverlayDialog(&m_root);
    first->showOver();
    // Shown between the two dialogs, yet it must end up above the second as well: toasts do not
    // take part in the order of showing.
    AppToast::showToast(QStringLiteral("Saved"));
    auto *second = new OverlayDialog(&m_root);
    second->showOver();
    // A screen put into the window later goes beneath all of them.
    auto *later = new QLabel(QStringLiteral("later"), &m_root);
    later->show();
    // A new child goes to the end of the list, which is the top, until the layers are raised over
    // it again. The polling leaves room for that to happen through the event loop.
    QTRY_VERIFY(m_root.findChildren<QWidget *>(Qt::FindDirectChildrenOnly).last()
                == LoadingOverlay::instance());
    const auto layers = m_root.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QVERIFY(layers.indexOf(later) < layers.indexOf(first));
    QVERIFY(layers.indexOf(first) < layers.indexOf(second));
    QVERIFY(layers.indexOf(second) < layers.indexOf(LoadingOverlay::instance()));
    // The label would otherwise stay on the shared window for the later tests.
    delete later;
}

void tst_Overlays::busyOverlayShowsOnceAndOneDismissHides()
{
    QVERIFY(!BusyOverlay::isBusy());
    BusyOverlay::show(QStringLiteral("Logging in"));
    BusyOverlay::show(QStringLiteral("Downloading"));
    QVERIFY(BusyOverlay::isBusy());
    QVERIFY(BusyOverlay::isVisibleNow());
    const auto overlays = m_root.findChildren<BusyOverlay *>();
    // The second show reuses the overlay that is there instead of adding another.
    QCOMPARE(overlays.size(), 1);
    QCOMPARE(overlays.first()->geometry(), m_root.rect());

    // It takes the clicks meant for the screen.
    m_clicks = 0;
    QTest::mouseClick(m_root.windowHandle(), Qt::LeftButton, {},
                      m_button->mapTo(&m_root, m_button->rect().center()));
    QCOMPARE(m_clicks, 0);

    // Shows are not counted: two shows need just one dismiss, so a caller that dismisses also ends
    // the busy state another one began.
    BusyOverlay::dismiss();
    QVERIFY(!BusyOverlay::isBusy());
    QVERIFY(!BusyOverlay::isVisibleNow());
    BusyOverlay::dismiss(); // a second dismiss changes nothing
    QVERIFY(!BusyOverlay::isBusy());
}

void tst_Overlays::globalSnackBar()
{
    Utils::showGlobalSnackBar(QStringLiteral("First"), Qt::black);
    UiBridge::showSnackBar(QStringLiteral("Enter Mobile is required*"));
    SnackBar *bar = SnackBar::current(&m_root);
    QVERIFY(bar);
    QCOMPARE(bar->text(), QStringLiteral("Enter Mobile is required*"));
    // The call through the bridge names no colour, and its bar comes out black.
    QCOMPARE(bar->background(), QColor(Qt::black));
    QCOMPARE(bar->geometry().bottom(), m_root.rect().bottom());
    QCOMPARE(bar->width(), m_root.width());
    // The newer bar takes the place of the first.
    QTRY_COMPARE(m_root.findChildren<SnackBar *>().size(), 1);

    Utils::showGlobalSnackBar(QStringLiteral("Saved"), QColor(0xFF44AB54));
    // The replaced bar may linger until the event loop deletes it, hence the polling.
    QTRY_COMPARE(m_root.findChildren<SnackBar *>().size(), 1);
    QCOMPARE(SnackBar::current(&m_root)->background(), QColor(0xFF44AB54));
    // A bar lasts 4000 milliseconds: it is still current at 3999 and goes with the next one.
    AppTimer::advance(3999);
    QVERIFY(SnackBar::current(&m_root));
    AppTimer::advance(1);
    QTRY_VERIFY(!SnackBar::current(&m_root));
}

void tst_Overlays::transparentRouteKeepsTheScreenBeneath()
{
    auto *area = new QWidget(&m_root);
    area->setGeometry(m_root.rect());
    area->show();
    // Counts the calls of the page builder; it must stay at 1 through hiding and showing.
    int builds = 0;
    QPointer<QLabel> page;
    // The route deletes itself after the pop, so it is held weakly and has no delete here.
    QPointer<MaterialTransparentRoute> route = new MaterialTransparentRoute(
        [&builds, &page](QWidget *parent) {
            ++builds;
            page = new QLabel(QStringLiteral("PIN"), parent);
            return page.data();
        });
    route->push(area);
    QCOMPARE(builds, 1);
    QVERIFY(!route->opaque());
    QVERIFY(route->maintainState());
    QVERIFY(!route->fullscreenDialog());
    QVERIFY(!route->autoFillBackground());
    QCOMPARE(route->geometry(), area->rect());
    // A route that hid what it covers, as an opaque one may, would fail here.
    QVERIFY(m_button->isVisible()); // the screen beneath stays

    // The page settles in place and is not built again when shown again.
    QTRY_COMPARE(page->pos(), QPoint(0, 0));
    route->hide();
    route->show();
    QCOMPARE(builds, 1);

    QSignalSpy popped(route.data(), &MaterialTransparentRoute::popped);
    route->pop();
    // Right after pop the page must still exist; popped is signalled later, and the deletion of
    // the route takes the page with it.
    QVERIFY(page); // fades out before it goes
    QTRY_COMPARE(popped.count(), 1);
    QTRY_VERIFY(route.isNull());
    QVERIFY(page.isNull());
    // The area is a child of the window and covers the button, so left in place it would take
    // clicks in later tests.
    delete area;
}

void tst_Overlays::threeDotsTakeTurns()
{
    ThreeDotSpinner spinner(Qt::red);
    QCOMPARE(spinner.cycleMilliseconds(), 1400);
    QCOMPARE(spinner.sizeHint().height(), 16);
    // Steps of 70 take 20 samples of one cycle, from 0 to 1330.
    for (qint64 t = 0; t < 1400; t += 70) {
        qreal largest = 0;
        for (int dot = 0; dot < 3; ++dot) {
            QVERIFY(spinner.dotScale(dot, t) >= 0 && spinner.dotScale(dot, t) <= 1);
            largest = qMax(largest, spinner.dotScale(dot, t));
            // One round later every dot is where it was.
            QVERIFY(qAbs(spinner.dotScale(dot, t) - spinner.dotScale(dot, t + 1400)) < 1e-9);
        }
        // The scales of the three dots are offset in time, so at each sample at least one must be
        // above 0.3; otherwise the spinner would seem to vanish.
        QVERIFY2(largest > 0.3, "one dot always shows");
    }
    // The first dot leads the second.
    QVERIFY(spinner.dotScale(0, 100) > spinner.dotScale(1, 100));
}

void tst_Overlays::timePickerReadsHoursFirst_data()
{
    QTest::addColumn<QString>("language");
    // One language that reads left to right and two that read right to left.
    QTest::newRow("en") << "en";
    QTest::newRow("ur") << "ur";
    QTest::newRow("ar") << "ar";
}

// The clock reads hours then minutes whichever way the window reads; the
// time picked is the one shown.
void tst_Overlays::timePickerReadsHoursFirst()
{
    QFETCH(QString, language);
    Navigator::switchLocale(language);
    // A failed check returns from the test at once; the guard restores English on that path too,
    // so the window is not left mirrored for the next row.
    const auto back = qScopeGuard([] { Navigator::switchLocale(QStringLiteral("en")); });
    QCOMPARE(m_root.isRightToLeft(), language != QLatin1String("en"));

    QTime picked;
    // The callback writes to the local by reference, so the dialog must be accepted while this
    // test is still running.
    OverlayDialog *dialog = EntryPickers::pickTime(&m_root, QTime(2, 59), [&picked](QTime t) { picked = t; });
    auto *edit = dialog->findChild<QTimeEdit *>(QStringLiteral("timeEdit"));
    QVERIFY(edit);
    QCOMPARE(edit->sectionAt(0), QDateTimeEdit::HourSection);
    QCOMPARE(edit->sectionAt(1), QDateTimeEdit::MinuteSection);
    // Built with the editor's own locale, because the digits can differ between languages; a fixed
    // "02:59" could fail though the order is right.
    QCOMPARE(edit->text(), edit->locale().toString(QTime(2, 59), QStringLiteral("HH:mm")));
    // The hour is the section the keys start on: Up makes it 03:59.
    edit->setFocus();
    edit->setCurrentSectionIndex(0);
    QTest::keyClick(edit, Qt::Key_Up);
    // The hour went from 2 to 3 and the minutes stayed at 59, so the key acted on the hour
    // section.
    QCOMPARE(edit->time(), QTime(3, 59));
    dialog->accept();
    // Read straight after accept, without an event loop in between, so the callback has to run
    // before accept returns.
    QCOMPARE(picked, QTime(3, 59));
}

// Supplies main with a QApplication, which widgets need; the .moc include completes the Q_OBJECT
// class declared in this .cpp file.
QTEST_MAIN(tst_Overlays)
#include "tst_overlays.moc"

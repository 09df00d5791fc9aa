// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <apptoast.h>
#include <busyoverlay.h>
#include <kitpresenter.h>
#include <loadingoverlay.h>
#include <materialtransparentroute.h>
#include <overlaydialog.h>
#include <snackbar.h>
#include <threedotspinner.h>
#include <utils.h>

#include <uibridge.h>

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class tst_Overlays : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void snackBarBeforeTheRootShowsNothing();
    void toastShowsAtTheBottomAndRunsOut();
    void toastTakesThePlaceOfTheIndicator();
    void indicatorBlocksInputUntilDismissed();
    void toastOutlivesTheDialogItShowedIn();
    void bridgeToastReachesTheWindow();
    void bridgeFocusReleaseOutlastsTheIndicator_data();
    void bridgeFocusReleaseOutlastsTheIndicator();
    void busyOverlayShowsOnceAndOneDismissHides();
    void globalSnackBar();
    void transparentRouteKeepsTheScreenBeneath();
    void threeDotsTakeTurns();

private:
    QMainWindow m_root;
    QPushButton *m_button = nullptr;
    int m_clicks = 0;
};

void tst_Overlays::initTestCase()
{
    m_root.resize(900, 600);
    m_button = new QPushButton(QStringLiteral("Save"), &m_root);
    m_root.setCentralWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, [this] { ++m_clicks; });
    KitPresenter::install(&m_root);
}

void tst_Overlays::cleanup()
{
    LoadingOverlay::dismiss();
    BusyOverlay::dismiss();
    QTRY_VERIFY_WITH_TIMEOUT(!LoadingOverlay::isShow(), 4000);
}

void tst_Overlays::snackBarBeforeTheRootShowsNothing()
{
    QVERIFY(!m_root.isVisible());
    Utils::showGlobalSnackBar(QStringLiteral("too early"), Qt::black);
    UiBridge::showSnackBar(QStringLiteral("too early"));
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
    QCOMPARE(overlay->parentWidget(), &m_root);
    QVERIFY(overlay->isVisible());
    auto *box = overlay->findChild<QWidget *>(QStringLiteral("loadingBox"));
    QVERIFY(box->geometry().bottom() > m_root.height() * 3 / 4);

    QTest::qWait(LoadingOverlay::toastMilliseconds / 2);
    QVERIFY(LoadingOverlay::isShow());
    QTRY_VERIFY_WITH_TIMEOUT(!LoadingOverlay::isShow(), LoadingOverlay::toastMilliseconds);
    QVERIFY(!overlay->isVisible());
}

void tst_Overlays::toastTakesThePlaceOfTheIndicator()
{
    UiBridge::showProgress();
    QCOMPARE(LoadingOverlay::instance()->state(), LoadingOverlay::State::Loading);
    AppToast::showToast(QStringLiteral("Retry"));
    QCOMPARE(LoadingOverlay::instance()->state(), LoadingOverlay::State::Toast);
    // Hiding the indicator now leaves the toast alone.
    UiBridge::hideProgress();
    QCOMPARE(LoadingOverlay::instance()->state(), LoadingOverlay::State::Toast);
    QTRY_VERIFY_WITH_TIMEOUT(!LoadingOverlay::isShow(), LoadingOverlay::toastMilliseconds + 500);
}

void tst_Overlays::indicatorBlocksInputUntilDismissed()
{
    const QPoint middle = m_button->mapTo(&m_root, m_button->rect().center());
    m_clicks = 0;
    QTest::mouseClick(m_root.windowHandle(), Qt::LeftButton, {}, middle);
    QCOMPARE(m_clicks, 1);

    LoadingOverlay::show(QStringLiteral("Please Wait!"));
    QTest::mouseClick(m_root.windowHandle(), Qt::LeftButton, {}, middle);
    QCOMPARE(m_clicks, 1);
    // It stays until dismissed; no time limit.
    QTest::qWait(LoadingOverlay::toastMilliseconds + 200);
    QVERIFY(LoadingOverlay::isShow());

    LoadingOverlay::dismiss();
    QVERIFY(!LoadingOverlay::isShow());
    QTest::mouseClick(m_root.windowHandle(), Qt::LeftButton, {}, middle);
    QCOMPARE(m_clicks, 2);
}

void tst_Overlays::toastOutlivesTheDialogItShowedIn()
{
    QPointer<OverlayDialog> dialog = new OverlayDialog(&m_root);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showOver();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    AppToast::showToast(QStringLiteral("Saved"));
    QCOMPARE(LoadingOverlay::instance()->parentWidget(), dialog.data());

    dialog->accept();
    QTRY_VERIFY(dialog.isNull());
    LoadingOverlay *overlay = LoadingOverlay::instance();
    QVERIFY(overlay);
    QCOMPARE(overlay->parentWidget(), &m_root);
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->text(), QStringLiteral("Saved"));
}

void tst_Overlays::bridgeToastReachesTheWindow()
{
    QCOMPARE(UiBridge::windowContext(), static_cast<QObject *>(&m_root));
    UiBridge::showProgress();
    UiBridge::showToast(QStringLiteral("Something went wrong!"));
    LoadingOverlay *overlay = LoadingOverlay::instance();
    QCOMPARE(overlay->state(), LoadingOverlay::State::Toast);
    QCOMPARE(overlay->text(), QStringLiteral("Something went wrong!"));
    QCOMPARE(overlay->parentWidget(), &m_root);
    QVERIFY(overlay->isVisible());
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
    QVERIFY(QTest::qWaitForWindowActive(&m_root));
    field.setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(field.hasFocus());

    if (release) {
        // Without an indicator the field lets the focus go at once.
        UiBridge::releaseFocus();
        QVERIFY(!field.hasFocus());
        QCOMPARE(QApplication::focusWidget(), nullptr);
        field.setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(field.hasFocus());
    }
    UiBridge::showProgress();
    QVERIFY(!field.hasFocus());
    if (release)
        UiBridge::releaseFocus();
    UiBridge::hideProgress();
    QCOMPARE(field.hasFocus(), focusReturns);
    if (!focusReturns)
        QCOMPARE(QApplication::focusWidget(), nullptr);
}

void tst_Overlays::busyOverlayShowsOnceAndOneDismissHides()
{
    QVERIFY(!BusyOverlay::isBusy());
    BusyOverlay::show(QStringLiteral("Logging in"));
    BusyOverlay::show(QStringLiteral("Downloading"));
    QVERIFY(BusyOverlay::isBusy());
    QVERIFY(BusyOverlay::isVisibleNow());
    const auto overlays = m_root.findChildren<BusyOverlay *>();
    QCOMPARE(overlays.size(), 1);
    QCOMPARE(overlays.first()->geometry(), m_root.rect());

    // It takes the clicks meant for the screen.
    m_clicks = 0;
    QTest::mouseClick(m_root.windowHandle(), Qt::LeftButton, {},
                      m_button->mapTo(&m_root, m_button->rect().center()));
    QCOMPARE(m_clicks, 0);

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
    QCOMPARE(bar->background(), QColor(Qt::black));
    QCOMPARE(bar->geometry().bottom(), m_root.rect().bottom());
    QCOMPARE(bar->width(), m_root.width());
    // The newer bar takes the place of the first.
    QTRY_COMPARE(m_root.findChildren<SnackBar *>().size(), 1);

    Utils::showGlobalSnackBar(QStringLiteral("Saved"), QColor(0xFF44AB54));
    QTRY_COMPARE(m_root.findChildren<SnackBar *>().size(), 1);
    QCOMPARE(SnackBar::current(&m_root)->background(), QColor(0xFF44AB54));
    QTRY_VERIFY_WITH_TIMEOUT(!SnackBar::current(&m_root), 5000);
}

void tst_Overlays::transparentRouteKeepsTheScreenBeneath()
{
    auto *area = new QWidget(&m_root);
    area->setGeometry(m_root.rect());
    area->show();
    int builds = 0;
    QPointer<QLabel> page;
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
    QVERIFY(m_button->isVisible()); // the screen beneath stays

    // The page settles in place and is not built again when shown again.
    QTRY_COMPARE(page->pos(), QPoint(0, 0));
    route->hide();
    route->show();
    QCOMPARE(builds, 1);

    QSignalSpy popped(route.data(), &MaterialTransparentRoute::popped);
    route->pop();
    QVERIFY(page); // fades out before it goes
    QTRY_COMPARE(popped.count(), 1);
    QTRY_VERIFY(route.isNull());
    QVERIFY(page.isNull());
    delete area;
}

void tst_Overlays::threeDotsTakeTurns()
{
    ThreeDotSpinner spinner(Qt::red);
    QCOMPARE(spinner.cycleMilliseconds(), 1400);
    QCOMPARE(spinner.sizeHint().height(), 16);
    for (qint64 t = 0; t < 1400; t += 70) {
        qreal largest = 0;
        for (int dot = 0; dot < 3; ++dot) {
            QVERIFY(spinner.dotScale(dot, t) >= 0 && spinner.dotScale(dot, t) <= 1);
            largest = qMax(largest, spinner.dotScale(dot, t));
            // One round later every dot is where it was.
            QVERIFY(qAbs(spinner.dotScale(dot, t) - spinner.dotScale(dot, t + 1400)) < 1e-9);
        }
        QVERIFY2(largest > 0.3, "one dot always shows");
    }
    // The first dot leads the second.
    QVERIFY(spinner.dotScale(0, 100) > spinner.dotScale(1, 100));
}

QTEST_MAIN(tst_Overlays)
#include "tst_overlays.moc"

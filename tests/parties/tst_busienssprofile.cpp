// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <addbusiness.h>
#include <appsharedpref.h>
#include <busienssprofile.h>
#include <businessprovider.h>
#include <commonhelper.h>
#include <commonservice.h>
#include <countrydialog.h>
#include <firebasedata.h>
#include <helperfunctions.h>
#include <homeclassservice.h>
#include <kitappbar.h>
#include <kitstyle.h>
#include <navigator.h>
#include <networkimage.h>
#include <parentclass.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QToolButton>
#include <QtTest>

#include <QCoro/QCoroTask>

#include <memory>

// Tests the business profile page and the add-business pane inside a real main window, against one
// business row that init inserts afresh. Tests open the page with openProfile, move between its
// panels through the service's Visibility call or by clicking widgets, and read the outcome from
// the page, the service, the Business table and the list of started upload steps. The session,
// preferences, presenter and connectivity answer are shared static state, so init sets them before
// each test and cleanup undoes what could reach the next one.
class tst_BusienssProfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void frame_data();
    void frame();
    void closeButtonClosesAPanelFirst();
    void bandAndBackCloseWithoutUpload_data();
    void bandAndBackCloseWithoutUpload();
    void tilesAndOthersField();
    void countryPickGoesToTheProfile();
    void addBusinessFieldTakesTheAllowListOnly();
    void uploadedLogoStandsInForAMissingFile_data();
    void uploadedLogoStandsInForAMissingFile();
    void screenshots();

private:
    // Opens the page over the test window for the row in m_id. The callback keeps the pointer, not
    // a copy of the flag, so the caller's bool must live until the page has closed. Without a
    // pointer the callback does nothing.
    BusienssProfile *openProfile(bool *closed = nullptr)
    {
        return BusienssProfile::open(m_window.get(), QString::number(m_id), [closed] {
            if (closed)
                *closed = true;
        });
    }
    void shoot(QWidget *what, const QString &name);

    TestEnv m_env;
    // UiBridge is given the address of this member, so it has to outlive each test; cleanup takes
    // the address back.
    RecordingPresenter m_presenter;
    std::unique_ptr<QMainWindow> m_window;
    // Row id of the business inserted by init, different tests must not store it.
    qint64 m_id = 0;
};

void tst_BusienssProfile::initTestCase()
{
    CommonHelper::installFonts();
}

// Order matters here: the database is closed before the environment is renewed, and the session is
// reset before its phone is filled in, or the reset would wipe it.
void tst_BusienssProfile::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    Session::phone = QStringLiteral("923001234567");
    // The list is static and tests compare it as a whole, so steps left by an earlier test would
    // break them.
    FirebaseData::startedSteps.clear();
    // Fixes the connectivity answer at false, whatever network the machine has. Cleanup passes
    // nullopt to lift the override.
    HelperFunctions::setConnectivityOverride(false);
    AppSharedPref::saveInfo(QStringLiteral("access"), QStringLiteral("rw"));
    AppSharedPref::saveInfo(QStringLiteral("phone"), Session::phone);
    UiBridge::setPresenter(&m_presenter);
    m_id = SQLHelper::insertBusiness(9, QStringLiteral("Al Noor Traders"), QString(),
                                     QStringLiteral("b1"), QStringLiteral("2024-01-01 00:00:00"),
                                     QStringLiteral("Pakistan Rupee-\u20A8"), QStringLiteral("b1"));
    // Fills the columns that the insert was not given. The phone is stored as dial code, hyphen
    // and number, without a plus sign, and the address as two parts joined by ",_,".
    SqlExec::run(QStringLiteral("UPDATE Business SET phone = '92-3001234567', owner_name = 'Ali', "
                                "type = '3', category = '101', address = 'Main Bazar,_,Shop 4', "
                                "city = 'Lahore', email = 'noor@example.pk' WHERE id = ?"),
                 {m_id});
    Session::businessId = QString::number(m_id);
    m_window = std::make_unique<QMainWindow>();
    // The frame test computes its expected positions from this size.
    m_window->resize(1300, 800);
    // The window takes ownership of the central widget, so it is not deleted by hand.
    m_window->setCentralWidget(new QWidget);
    KitStyle::screen(m_window->centralWidget());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// The window goes first, while the presenter is still set, so that anything reported during its
// destruction has somewhere to go. The layout direction is application-wide and is reset for the
// next test.
void tst_BusienssProfile::cleanup()
{
    m_window.reset();
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

// 100 px free at the start, 30 at the top, the pane and the blank area 1 : 2,
// the closing band 300 high in the middle of the blank area.
void tst_BusienssProfile::frame_data()
{
    QTest::addColumn<bool>("rtl");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

// With a 1300 by 800 window, 1200 px remain after the free 100. The pane gets a third, 400, and
// the blank area 800. Left to right the pane starts at 100 and the band at 500; mirrored, the pane
// starts at 800 and the band at 0.
void tst_BusienssProfile::frame()
{
    QFETCH(bool, rtl);
    m_window->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    BusienssProfile *page = openProfile();
    // Waits until the page has taken the full size of the window; the positions below are only
    // valid after that.
    QTRY_COMPARE(page->geometry(), m_window->rect());
    const QRect pane = page->pane()->geometry();
    QCOMPARE(pane.top(), 30);
    QCOMPARE(pane.height(), 800 - 30);
    QCOMPARE(pane.width(), (1300 - 100) / 3);
    QCOMPARE(pane.left(), rtl ? 1300 - 100 - 400 : 100);
    // The band's own geometry is relative to its parent, so its corner is mapped to the page
    // first. Its top is 30 + (770 - 300) / 2 = 265.
    const QRect band(page->closingBand()->mapTo(page, QPoint()), page->closingBand()->size());
    QCOMPARE(band.height(), 300);
    QCOMPARE(band.width(), 800);
    QCOMPARE(band.top(), 30 + (800 - 30 - 300) / 2);
    QCOMPARE(band.left(), rtl ? 0 : 500);
}

// The close button acts in two stages: with a panel open it only returns to page 0 and starts
// nothing, and from page 0 it closes the page and starts the businessAPI step.
void tst_BusienssProfile::closeButtonClosesAPanelFirst()
{
    bool closed = false;
    BusienssProfile *page = openProfile(&closed);
    QCOMPARE(page->service()->nameController, QStringLiteral("Al Noor Traders"));
    QCOMPARE(page->shownPage(), 0);
    page->service()->Visibility(QStringLiteral("email"));
    QCOMPARE(page->shownPage(), 6);
    auto *close = page->findChild<KitAppBar *>()->closeButton();
    close->click();
    QCOMPARE(page->shownPage(), 0);
    QVERIFY(!closed);
    QVERIFY(FirebaseData::startedSteps.isEmpty());
    close->click();
    QTRY_VERIFY(closed);
    QCOMPARE(FirebaseData::startedSteps, QStringList{QStringLiteral("businessAPI")});
}

void tst_BusienssProfile::bandAndBackCloseWithoutUpload_data()
{
    QTest::addColumn<bool>("band");
    QTest::newRow("blank band") << true;
    QTest::newRow("back request") << false;
}

// Both ways out close the page at once, even with the name panel open. Unlike the close button
// they start no upload, and the stored name stays as it was.
void tst_BusienssProfile::bandAndBackCloseWithoutUpload()
{
    QFETCH(bool, band);
    bool closed = false;
    BusienssProfile *page = openProfile(&closed);
    page->service()->Visibility(QStringLiteral("bName"));
    auto *name = page->findChild<QLineEdit *>();
    QVERIFY(name);
    // The Escape key stands for the back request.
    if (band)
        QTest::mouseClick(page->closingBand(), Qt::LeftButton);
    else
        QTest::keyClick(page, Qt::Key_Escape);
    QTRY_VERIFY(closed);
    QVERIFY(FirebaseData::startedSteps.isEmpty());
    // Reads the table directly, not through the page. One row is enough to look at, since init
    // inserts a single business.
    QCOMPARE(SqlExec::maps(QStringLiteral("SELECT name FROM Business"), {}).first().value("name").toString(),
             QStringLiteral("Al Noor Traders"));
}

// Clicking a tile sets the pending type in the service, and the free text box shows only while the
// others tile is chosen.
void tst_BusienssProfile::tilesAndOthersField()
{
    BusienssProfile *page = openProfile();
    BusinessProvider *p = page->service();
    p->Visibility(QStringLiteral("type"));
    QCOMPARE(page->shownPage(), 4);
    auto *wholesale = page->findChild<QWidget *>(QStringLiteral("tile_3"));
    auto *others = page->findChild<QWidget *>(QStringLiteral("tile_6"));
    auto *otherField = page->findChild<QWidget *>(QStringLiteral("otherTypeBox"));
    QVERIFY(wholesale && others && otherField);
    QTest::mouseClick(page->findChild<QWidget *>(QStringLiteral("tile_2")), Qt::LeftButton);
    QCOMPARE(*p->pendingType, QStringLiteral("2"));
    QCOMPARE(p->typeController, QStringLiteral("Wholesaler"));
    // isHidden reports the widget's own hidden state. isVisible would also depend on whether its
    // parents are on screen.
    QVERIFY(otherField->isHidden());
    QTest::mouseClick(others, Qt::LeftButton);
    QVERIFY(!otherField->isHidden());
    otherField->findChild<QLineEdit *>()->setText(QStringLiteral("Bakery"));
    QTest::mouseClick(wholesale, Qt::LeftButton);
    QVERIFY(otherField->isHidden());
    // Choosing another tile hides the box but keeps its text, so the user finds "Bakery" again on
    // returning to it.
    QCOMPARE(p->otherTypeController, QStringLiteral("Bakery"));
}

// The pick sets the business phone's country, not the shared selection that
// the party forms use.
void tst_BusienssProfile::countryPickGoesToTheProfile()
{
    BusienssProfile *page = openProfile();
    page->service()->Visibility(QStringLiteral("bPhone"));
    QTest::mouseClick(page->findChild<QWidget *>(QStringLiteral("businessCountrySelector")),
                      Qt::LeftButton);
    auto *dialog = m_window->findChild<CountryDialog *>();
    QVERIFY(dialog);
    // The country list loads in the background, so searching has to wait until it is there.
    QTRY_VERIFY(!dialog->isLoading());
    QVERIFY(dialog->searchField()->text().isEmpty());
    dialog->searchField()->setText(QStringLiteral("United States"));
    QListView *list = dialog->listView();
    QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("United States"));
    // Emits the view's signal for the first match directly, which avoids depending on where the
    // row is drawn.
    emit list->clicked(list->model()->index(0, 0));
    QCOMPARE(page->service()->dialCode, QStringLiteral("+1"));
    QCOMPARE(page->service()->isoCode, QStringLiteral("US"));
    QCOMPARE(CommonService::dialCodeGlobal, QStringLiteral("+92"));
    page->service()->phoneController = QStringLiteral("2025550100");
    // SavePhone joins the picked dial code without its plus sign and the number with a hyphen: +1
    // and 2025550100 are stored as 1-2025550100.
    QCoro::waitFor(page->service()->SavePhone());
    QCOMPARE(SqlExec::maps(QStringLiteral("SELECT phone FROM Business"), {}).first().value("phone").toString(),
             QStringLiteral("1-2025550100"));
}

// Characters outside the allowed set are dropped as they are typed, without losing the rest: "Noor
// #1 %Shop" loses # and %, leaving "Noor 1 Shop". The service must receive the filtered text too.
void tst_BusienssProfile::addBusinessFieldTakesTheAllowListOnly()
{
    HomeClassService service;
    // Lives on the stack although it has a parent. It is destroyed at the end of the test, before
    // the service and the window, and removes itself from its parent, so it is not deleted twice.
    AddBusiness pane(m_window->centralWidget());
    pane.setService(&service);
    QTest::keyClicks(pane.nameField(), QStringLiteral("Noor #1 %Shop"));
    QCOMPARE(pane.nameField()->text(), QStringLiteral("Noor 1 Shop"));
    QCOMPARE(service.newBusiness.nameController, QStringLiteral("Noor 1 Shop"));
}

// The uploaded picture is requested only when a local path is recorded and the storage address is
// https. An empty local path means no logo was chosen, so even a valid address must not be
// fetched.
void tst_BusienssProfile::uploadedLogoStandsInForAMissingFile_data()
{
    QTest::addColumn<QString>("localPath");
    QTest::addColumn<QString>("storagePath");
    QTest::addColumn<bool>("asked");
    QTest::newRow("file gone, uploaded") << "123" << "https://cdn.example/logo.jpg" << true;
    QTest::newRow("no logo at all") << "" << "https://cdn.example/logo.jpg" << false;
    QTest::newRow("not https") << "123" << "file:///etc/passwd" << false;
    QTest::newRow("never uploaded") << "123" << "" << false;
}

void tst_BusienssProfile::uploadedLogoStandsInForAMissingFile()
{
    QFETCH(QString, localPath);
    QFETCH(QString, storagePath);
    QFETCH(bool, asked);
    // Must come before the page is opened, because the logo is decided while it opens.
    SqlExec::run(QStringLiteral("UPDATE Business SET local_path = ?, storage_path = ? WHERE id = ?"),
                 {localPath, storagePath, m_id});
    QStringList requests;
    // Replaces the download with one that notes the address and answers at once with a small blue
    // image, so no network is used and nothing has to be waited for.
    NetworkImage::fetcher = [&](const QString &address, NetworkImage::Done done) {
        requests << address;
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        done(image);
    };
    BusienssProfile *page = openProfile();
    // The lambda refers to the local requests list, so the static hook is cleared before that list
    // goes out of scope.
    NetworkImage::fetcher = nullptr;
    QCOMPARE(requests, asked ? QStringList{storagePath} : QStringList());
    QCOMPARE(page->showsNetworkLogo(), asked);
}

// A picture that cannot be written fails the test. QVERIFY returns only from this helper, so the
// caller still goes on to the next picture.
void tst_BusienssProfile::shoot(QWidget *what, const QString &name)
{
    const QString folder = qEnvironmentVariable("TOLVARANE_SHOT_DIR");
    QVERIFY(what->grab().save(folder + QStringLiteral("/12-bizprofile-") + name + QStringLiteral(".png")));
}

// With TOLVARANE_SHOT_DIR set: the add-business pane and the profile with a
// panel open, left to right and in Urdu.
void tst_BusienssProfile::screenshots()
{
    if (qEnvironmentVariableIsEmpty("TOLVARANE_SHOT_DIR"))
        QSKIP("TOLVARANE_SHOT_DIR not set");
    for (const QString &locale : {QStringLiteral("en"), QStringLiteral("ur")}) {
        Navigator::switchLocale(locale);
        // Switching the locale changes the application's direction; the window is given the same
        // one explicitly, so that it overrides any direction set on it before.
        m_window->setLayoutDirection(QApplication::layoutDirection());
        {
            HomeClassService service;
            auto *pane = new AddBusiness(m_window->centralWidget());
            pane->setService(&service);
            pane->setGeometry(0, 0, 420, 700);
            pane->show();
            service.setAddBusinessName(QStringLiteral("Al Noor Traders"));
            service.notifyListeners();
            QCoreApplication::processEvents(); // lay out and paint before the grab
            shoot(pane, QStringLiteral("addbusiness-") + locale);
            // The pane belongs to the window's central widget and would otherwise outlive the
            // service declared in this block.
            delete pane;
        }
        BusienssProfile *page = openProfile();
        QCoreApplication::processEvents(); // lay out and paint before the grab
        shoot(m_window.get(), QStringLiteral("main-") + locale);
        page->service()->Visibility(QStringLiteral("type"));
        page->service()->btnManufac();
        QCoreApplication::processEvents(); // lay out and paint before the grab
        shoot(m_window.get(), QStringLiteral("type-") + locale);
        page->service()->Visibility(QStringLiteral("address"));
        page->service()->buildingController = QStringLiteral("Shop 4");
        page->service()->areaController = QStringLiteral("Main Bazar");
        page->service()->notifyListeners();
        QCoreApplication::processEvents(); // lay out and paint before the grab
        shoot(m_window.get(), QStringLiteral("address-") + locale);
        page->service()->Visibility(QString());
        page->service()->Visibility(QStringLiteral("bPhone"));
        QCoreApplication::processEvents(); // lay out and paint before the grab
        shoot(m_window.get(), QStringLiteral("phone-") + locale);
        // Closes the page before the next locale, so that each language gets a newly opened one.
        page->close();
        QCoreApplication::processEvents(); // lay out and paint before the grab
    }
    // The locale is global, so English is restored for the tests that may follow.
    Navigator::switchLocale(QStringLiteral("en"));
}

QTEST_MAIN(tst_BusienssProfile)
#include "tst_busienssprofile.moc"

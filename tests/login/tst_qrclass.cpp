// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <loginloader.h>
#include <loginservice.h>
#include <qrclass.h>
#include <qrcodeimage.h>

#include <sqlhelper.h>

#include <apptoast.h>
#include <commonservice.h>
#include <kitpresenter.h>
#include <loadingoverlay.h>

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <hostsettings.h>
#include <linklauncher.h>
#include <providertree.h>
#include <session.h>
#include <uibridge.h>

#include <s.h>

#include <settle.h>
#include <standinservice.h>
#include <testenv.h>

#include <QAbstractButton>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QtTest>

// Receives the links the screen hands to the desktop.
class LinkCatcher : public QObject
{
    Q_OBJECT

public:
    // Kept in order of arrival with repeats, so a test can tell one opened link from two to the
    // same page. init() empties it before each test.
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this by the name "open" given in initTestCase(), so it must stay a
    // slot of that name taking one QUrl.
    void open(const QUrl &url) { opened.append(url); }
};

class tst_QrClass : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Qt Test pairs a function with the one of the same name ending in _data and runs it once per
    // row, with init() and cleanup() around every row.
    void qrPaneFollowsTheQrId_data();
    void qrPaneFollowsTheQrId();
    void qrCodeOfTheStandInsId();
    void signInChecks_data();
    void signInChecks();
    void signInWithoutNetwork();
    void refusedSignInToastsAndReleasesTheFocus();
    void eyeButtonShowsTheCodeOnlyWhileOn();
    void narrowWindowShowsOnlyTheNotice_data();
    void narrowWindowShowsOnlyTheNotice();
    void notMigratedPane_data();
    void notMigratedPane();
    void loaderStandsInForTheIndicator();
    void setServiceFollowsOnlyTheGivenService();
    void termsLinksOpenTheTermsPage();
    void supportLineShowsAndDialsTheHelpline();
    void rightToLeftMirrorsTheCard();

private:
    // A window of `width` x 800 holding a new login screen, shown.
    void openScreen(int width = 1280);
    // Finds a widget by its object name anywhere below the screen, so openScreen() must have run.
    // The callers use the result unchecked; the warning names the missing child before they do.
    // The loader is looked up from m_window instead.
    template<class T>
    T *child(const char *name) const
    {
        T *found = m_screen->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qWarning() << "no child" << name;
        return found;
    }
    // The service the provider tree holds, which is not always the one the screen follows: after
    // setService(&other) the two differ.
    LoginService *service() const { return ProviderTree::of<LoginService>(); }
    // Answers every QR id request with the body "null": the id stays as the test sets it.
    void holdQrId() { QVERIFY(m_standIn.script("GET", "/webapp/api/getQrId", 200, "null", 0, -1)); }
    void showPasswordPane();
    // A password exchange the stand-in answers with "not migrated".
    void answerNotMigrated();
    // Empty unless the overlay exists and is showing a toast, so a plain progress indicator never
    // passes for a message.
    QString toastText() const;
    QJsonArray exchanges() { return m_standIn.requests(QStringLiteral("/web/api/v2/jwt/FBAtoken")); }

    TestEnv m_env;
    StandInService m_standIn;
    LinkCatcher m_links;
    // Owned by the test: made by openScreen(), deleted by cleanup(), and null in between.
    QMainWindow *m_window = nullptr;
    // Owned by m_window as its central widget; cleanup() only clears the pointer.
    QrClass *m_screen = nullptr;
    // The dial code found at start-up, put back by init() because signInChecks() overwrites the
    // global one.
    QString m_dialCode;
};

void tst_QrClass::initTestCase()
{
    QVERIFY(m_standIn.start());
    S::load(QStringLiteral("en"));
    m_dialCode = CommonService::dialCodeGlobal;
    // Both schemes are caught, so a clicked web link ends up in m_links and no browser starts
    // during the run.
    for (const char *scheme : {"https", "http"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_links, "open");
}

void tst_QrClass::cleanupTestCase()
{
    // The handlers point at a member of this object, so they are removed before it is destroyed.
    for (const char *scheme : {"https", "http"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// Puts back every piece of global state a test may have changed: stored settings, session,
// connectivity, dial code, layout direction and providers. It does so before the test rather than
// after, so a test that stopped early cannot colour the next one.
void tst_QrClass::init()
{
    m_env.renew();
    SQLHelper::closeForTesting();
    Session::reset();
    QVERIFY(m_standIn.reset());
    m_standIn.pointPreferencesAtMe();
    // signInWithoutNetwork() leaves this at false; the other tests need to count as online
    // whatever the machine's real network is.
    HelperFunctions::setConnectivityOverride(true);
    CommonService::dialCodeGlobal = m_dialCode;
    QApplication::setLayoutDirection(Qt::LeftToRight);
    m_links.opened.clear();
    ProviderTree::provide<LoginService>([] { return new LoginService; });
    ProviderTree::provide<CommonService>([] { return new CommonService; });
}

void tst_QrClass::cleanup()
{
    // The indicator and its toasts live in the window and go with it.
    delete m_window;
    // Cleared so that a following test which stops before openScreen() deletes a null pointer,
    // which does nothing.
    m_window = nullptr;
    m_screen = nullptr;
    QVERIFY(!LoadingOverlay::isShow());
    // Comes after the window is deleted, since the screen was handed its services from this tree.
    ProviderTree::clear();
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void tst_QrClass::openScreen(int width)
{
    m_window = new QMainWindow;
    m_window->resize(width, 800);
    KitPresenter::install(m_window);
    m_screen = new QrClass;
    m_screen->setService(service());
    m_screen->setCommonService(ProviderTree::of<CommonService>());
    // Hands the screen to the window, which deletes it along with itself.
    m_window->setCentralWidget(m_screen);
    m_window->show();
    // Clicks, focus and visibility checks need a window that is really on screen. A failure here
    // returns from this helper only; the calling test goes on, already marked as failed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Guards against a platform or a minimum size forcing another width. The narrow-window rows
    // turn on a single pixel, 999 against 1000, and would otherwise test the wrong side.
    QCOMPARE(m_window->width(), width);
}

// Goes through the link the user would click, so it needs the QR pane to be showing, and checks
// both the screen's mode flag and the pane itself.
void tst_QrClass::showPasswordPane()
{
    QTest::mouseClick(child<QAbstractButton>("qrModeLink"), Qt::LeftButton);
    QVERIFY(m_screen->isPasswordMode());
    QVERIFY(child<QWidget>("passwordPane")->isVisible());
}

// Calls the service directly instead of typing into the form, so it works from the QR pane as well
// as from the password pane. The scripted answer is a success in both its HTTP status and its
// "code"; only is_migrated being false marks the account.
void tst_QrClass::answerNotMigrated()
{
    const QJsonObject data{{"fbToken", "custom-token"}, {"is_migrated", false},
                           {"azureToken", "azure-token"}, {"serverId", 77}, {"uuid", "u-77"}};
    const QJsonObject answer{{"code", 200}, {"message", "Token generated successfully"}, {"data", data}};
    QVERIFY(m_standIn.script("POST", "/web/api/v2/jwt/FBAtoken", 200,
                             QJsonDocument(answer).toJson(QJsonDocument::Compact)));
    service()->setMobileField(QStringLiteral("3001234567"));
    service()->getLinkWithPass(m_screen, QStringLiteral("1234")); // not awaited
    // The call above returns before the answer is in. This keeps the event loop running until the
    // service has read it, so callers can check the panes straight away.
    QTRY_VERIFY_WITH_TIMEOUT(service()->accountNotMigrated(), 5000);
}

QString tst_QrClass::toastText() const
{
    const LoadingOverlay *overlay = LoadingOverlay::instance();
    if (!overlay || overlay->state() != LoadingOverlay::State::Toast)
        return QString();
    return overlay->text();
}

void tst_QrClass::qrPaneFollowsTheQrId_data()
{
    QTest::addColumn<QString>("qrId");
    QTest::addColumn<bool>("drawn");
    // An empty id and the word "error" both mean there is nothing to draw, so the spinner stays in
    // both rows.
    QTest::newRow("none yet") << "" << false;
    QTest::newRow("refused fetch") << "error" << false;
    QTest::newRow("an id") << "qr-5d1e07b2" << true;
}

void tst_QrClass::qrPaneFollowsTheQrId()
{
    QFETCH(QString, qrId);
    QFETCH(bool, drawn);
    holdQrId();
    openScreen();
    QVERIFY(child<QWidget>("qrPane")->isVisible());
    QVERIFY(child<QWidget>("qrSpinner")->isVisible());

    service()->displayedQrId = qrId;
    // displayedQrId is a plain field; the screen redraws only when the listeners are told.
    service()->notifyListeners();
    auto *image = child<QLabel>("qrImage");
    QCOMPARE(image->isVisible(), drawn);
    // Code and spinner exclude each other: exactly one of them shows at a time.
    QCOMPARE(child<QWidget>("qrSpinner")->isVisible(), !drawn);
    // The mode link works with or without a code.
    QVERIFY(child<QAbstractButton>("qrModeLink")->isVisible());
    if (drawn) {
        QCOMPARE(image->size(), QSize(QrClass::kQrBox, QrClass::kQrBox));
        const QPixmap shown = image->pixmap();
        // Measured in logical pixels. On a display with ratio 2 the pixmap holds twice as many
        // pixels each way and still has to come out as kQrWidth.
        QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(QrClass::kQrWidth, QrClass::kQrWidth));
        const QImage expected = QrCodeImage::encode(qrId).toImage(
            QrClass::kQrWidth, QrClass::kQrQuietZone, shown.devicePixelRatio());
        // QImage equality also compares the pixel format, and a pixmap may hand back another one
        // than the encoder's, so the shown image is brought to RGB32 first.
        QCOMPARE(shown.toImage().convertToFormat(QImage::Format_RGB32), expected);
    }

    // A later refused fetch takes the code away again.
    service()->displayedQrId = QStringLiteral("error");
    service()->notifyListeners();
    QVERIFY(!image->isVisible());
    QVERIFY(child<QWidget>("qrSpinner")->isVisible());
}

void tst_QrClass::qrCodeOfTheStandInsId()
{
    openScreen();
    // The screen asks for an id as soon as it is up.
    QTRY_VERIFY_WITH_TIMEOUT(!service()->displayedQrId.isEmpty(), 5000);
    const QString first = service()->displayedQrId;
    if (first == QLatin1String("error"))
        QSKIP("the stand-in service does not hand out QR ids");
    QCOMPARE(m_standIn.requests(QStringLiteral("/webapp/api/getQrId")).size(), 1);
    auto *image = child<QLabel>("qrImage");
    QVERIFY(image->isVisible());
    // Version 3 is a symbol of 29 by 29 modules (17 + 4 x 3). An id of a clearly different length
    // would need another version and fail here.
    QCOMPARE(QrCodeImage::encode(first).version(), 3);
    QCOMPARE(image->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             QrCodeImage::encode(first).toImage(QrClass::kQrWidth, QrClass::kQrQuietZone,
                                                image->pixmap().devicePixelRatio()));

    // To the password pane and back: a new id is fetched; the old code shows until it arrives.
    showPasswordPane();
    // Leaving the QR pane asks for nothing; the count rises to 2 only on the way back.
    QCOMPARE(m_standIn.requests(QStringLiteral("/webapp/api/getQrId")).size(), 1);
    const QImage firstCode = image->pixmap().toImage();
    QTest::mouseClick(child<QAbstractButton>("passwordModeLink"), Qt::LeftButton);
    QVERIFY(!m_screen->isPasswordMode());
    QVERIFY(image->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(m_standIn.requests(QStringLiteral("/webapp/api/getQrId")).size(), 2,
                              5000);
    QTRY_VERIFY_WITH_TIMEOUT(service()->displayedQrId != first, 5000);
    QVERIFY(image->pixmap().toImage() != firstCode);
    QCOMPARE(image->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             QrCodeImage::encode(service()->displayedQrId)
                 .toImage(QrClass::kQrWidth, QrClass::kQrQuietZone,
                          image->pixmap().devicePixelRatio()));
}

void tst_QrClass::signInChecks_data()
{
    QTest::addColumn<QString>("dialCode");
    QTest::addColumn<QString>("typedMobile");
    QTest::addColumn<QString>("typedCode");
    QTest::addColumn<QString>("toast"); // empty: the exchange is sent

    // The shortest mobile number that passes: five digits go ahead, while the four of "3001" below
    // are refused.
    QTest::newRow("five digits and a code go ahead") << "+92" << "30012" << "1234" << "";
    QTest::newRow("mobile empty") << "+92" << "" << "1234" << "Mobile Number is required";
    QTest::newRow("mobile of four") << "+92" << "3001" << "1234" << "Invalid Mobile Number";
    // With exactly five digits a short code is reported as a wrong mobile number. With six, as in
    // "code of two", the same code gets the password message.
    QTest::newRow("five digits, short code") << "+92" << "30012" << "12" << "Invalid Mobile Number";
    QTest::newRow("code empty") << "+92" << "300123" << "" << "Enter Password";
    QTest::newRow("code of two") << "+92" << "300123" << "12" << "Use 4 digit Password";
    QTest::newRow("no dial code") << "" << "300123" << "1234" << "Invalid Mobile Number";
    // The fields take digits only: the letters never reach the checks.
    QTest::newRow("letters in the mobile") << "+92" << "abc" << "1234" << "Mobile Number is required";
    // "1a2b" leaves "12" in the field, two digits, hence the same toast as the row "code of two".
    QTest::newRow("letters in the code") << "+92" << "300123" << "1a2b" << "Use 4 digit Password";
    // "30x01-2 3" leaves 300123 and "12c34" leaves 1234, so the exchange goes out with uid
    // 92300123 and otp 1234.
    QTest::newRow("letters between digits") << "+92" << "30x01-2 3" << "12c34" << "";
}

void tst_QrClass::signInChecks()
{
    QFETCH(QString, dialCode);
    QFETCH(QString, typedMobile);
    QFETCH(QString, typedCode);
    QFETCH(QString, toast);
    holdQrId();
    CommonService::dialCodeGlobal = dialCode;
    openScreen();
    showPasswordPane();

    auto *mobile = child<QLineEdit>("mobileField");
    auto *code = child<QLineEdit>("codeField");
    // Opening the pane puts the cursor in the mobile field, so the user can type at once.
    QVERIFY(mobile->hasFocus());
    QTest::keyClicks(mobile, typedMobile);
    QTest::keyClicks(code, typedCode);
    static const QRegularExpression notDigit(QStringLiteral("[^0-9]"));
    const QString digits = QString(typedMobile).remove(notDigit);
    QCOMPARE(mobile->text(), digits);
    QCOMPARE(code->text(), QString(typedCode).remove(notDigit));
    // The service holds what the fields show.
    QCOMPARE(service()->mobileField(), digits);

    QTest::mouseClick(child<QWidget>("signInButton"), Qt::LeftButton);
    if (!toast.isEmpty()) {
        // Compared without waiting: the checks raise their toast within the click itself.
        QCOMPARE(toastText(), toast);
        // Network traffic has to be over before the count of zero means that nothing was sent.
        QVERIFY(Settle::networkIdle());
        QCOMPARE(exchanges().size(), 0);
        return;
    }
    // The password road's exchange: the dial code's digits, then the typed number.
    QTRY_COMPARE_WITH_TIMEOUT(exchanges().size(), 1, 5000);
    const QJsonObject query = exchanges().at(0).toObject().value("query").toObject();
    // The plus sign is dropped: "+92" and 30012 give 9230012.
    QCOMPARE(query.value("uid").toString(), QString("92") + digits);
    QCOMPARE(query.value("otp").toString(), code->text());
}

void tst_QrClass::signInWithoutNetwork()
{
    holdQrId();
    openScreen();
    showPasswordPane();
    QTest::keyClicks(child<QLineEdit>("mobileField"), "3001234567");
    QTest::keyClicks(child<QLineEdit>("codeField"), "1234");
    // Switched off only now, so that opening the screen still runs online and the sign-in click is
    // the first step to meet the missing network.
    HelperFunctions::setConnectivityOverride(false);
    QTest::mouseClick(child<QWidget>("signInButton"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(toastText(), QString("No Internet!"), 2000);
    QCOMPARE(exchanges().size(), 0);
}

// The service's toast and its release of the keyboard focus reach the window
// through the bridge.
void tst_QrClass::refusedSignInToastsAndReleasesTheFocus()
{
    holdQrId();
    QVERIFY(m_standIn.script("POST", "/web/api/v2/jwt/FBAtoken", 401,
                             R"({"code":401,"message":"Invalid credentials"})"));
    openScreen();
    showPasswordPane();
    auto *mobile = child<QLineEdit>("mobileField");
    QTest::keyClicks(mobile, "3001234567");
    QTest::keyClicks(child<QLineEdit>("codeField"), "1234");
    QTest::mouseClick(child<QWidget>("signInButton"), Qt::LeftButton);
    // The user sees the general message, not the "Invalid credentials" in the body of the answer.
    QTRY_COMPARE_WITH_TIMEOUT(toastText(), QString("Something went wrong!"), 5000);
    QCOMPARE(exchanges().size(), 1);
    // The form stays as typed.
    QCOMPARE(mobile->text(), QString("3001234567"));

    // A stopped download takes the focus from the field that holds it.
    QTRY_VERIFY_WITH_TIMEOUT(!LoadingOverlay::isShow(), LoadingOverlay::toastMilliseconds + 1000);
    // Focus is set afresh, so the check below does not depend on where the sign-in left it.
    mobile->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(mobile->hasFocus());
    service()->stopDownload(QStringLiteral("clients"), QStringLiteral("no answer"));
    QVERIFY(!mobile->hasFocus());
    QCOMPARE(QApplication::focusWidget(), nullptr);
}

void tst_QrClass::eyeButtonShowsTheCodeOnlyWhileOn()
{
    holdQrId();
    openScreen();
    showPasswordPane();
    auto *code = child<QLineEdit>("codeField");
    auto *eye = child<QToolButton>("passwordEye");
    QTest::keyClicks(code, "4321");
    QCOMPARE(code->echoMode(), QLineEdit::Password);
    // QIcon has no comparison, so the two states of the eye are told apart by their rendered
    // pixels.
    const QImage hiddenIcon = eye->icon().pixmap(22).toImage();

    QTest::mouseClick(eye, Qt::LeftButton);
    QVERIFY(m_screen->isPasswordVisible());
    QCOMPARE(code->echoMode(), QLineEdit::Normal);
    QVERIFY(eye->icon().pixmap(22).toImage() != hiddenIcon);
    // A rebuild keeps the choice and the typed code.
    service()->notifyListeners();
    QCOMPARE(code->echoMode(), QLineEdit::Normal);
    QCOMPARE(code->text(), QString("4321"));

    QTest::mouseClick(eye, Qt::LeftButton);
    QVERIFY(!m_screen->isPasswordVisible());
    QCOMPARE(code->echoMode(), QLineEdit::Password);
    QCOMPARE(eye->icon().pixmap(22).toImage(), hiddenIcon);
}

void tst_QrClass::narrowWindowShowsOnlyTheNotice_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("narrow");
    QTest::newRow("999") << 999 << true;
    // The limit itself counts as wide: the notice shows at 999 and is gone at 1000.
    QTest::newRow("1000") << 1000 << false;
    QTest::newRow("1280") << 1280 << false;
}

void tst_QrClass::narrowWindowShowsOnlyTheNotice()
{
    QFETCH(int, width);
    QFETCH(bool, narrow);
    openScreen(width);
    auto *notice = child<QWidget>("narrowNotice");
    auto *layout = child<QWidget>("loginLayout");
    QCOMPARE(notice->isVisible(), narrow);
    QCOMPARE(layout->isVisible(), !narrow);
    if (narrow) {
        QCOMPARE(child<QLabel>("narrowNoticeText")->text(), QString("Use Tolvarane on Mobile"));
        QVERIFY(child<QWidget>("installButton")->isVisible());
    }
    // The QR id is fetched either way.
    QTRY_COMPARE_WITH_TIMEOUT(m_standIn.requests(QStringLiteral("/webapp/api/getQrId")).size(), 1,
                              5000);

    // Resizing across the line switches at once, and back.
    m_window->resize(narrow ? 1100 : 900, 800);
    // Resize events may arrive late, so the first check polls; the layout switches together with
    // the notice and can be compared directly. The row 999 goes to 1100 and back, the row 1280 to
    // 900 and back.
    QTRY_COMPARE(notice->isVisible(), !narrow);
    QCOMPARE(layout->isVisible(), narrow);
    m_window->resize(width, 800);
    QTRY_COMPARE(notice->isVisible(), narrow);
    QCOMPARE(layout->isVisible(), !narrow);
}

void tst_QrClass::notMigratedPane_data()
{
    QTest::addColumn<QString>("linkText");
    QTest::addColumn<QString>("webLink");
    QTest::addColumn<bool>("passwordMode");
    QTest::newRow("notice with a link") << "Your account moves" << "https://example.com/move" << false;
    // "null" is the text of four letters, not a JSON null. In web_link it hides both link buttons;
    // in linkText, as in the next row, it hides both titles.
    QTest::newRow("from the password pane") << "Your account moves" << "null" << true;
    QTest::newRow("null notice") << "null" << "https://example.com/move" << false;
}

void tst_QrClass::notMigratedPane()
{
    QFETCH(QString, linkText);
    QFETCH(QString, webLink);
    QFETCH(bool, passwordMode);
    holdQrId();
    // Seeded before the screen opens, because the screen loads the notice on its own once it is
    // up.
    m_standIn.control("POST", "/seed",
                      QJsonObject{{"rtdb", QJsonObject{{"App", QJsonObject{{"windows", QJsonObject{
                                                                                {"linkText", linkText},
                                                                                {"alertText", "Read more"},
                                                                                {"web_link", webLink}}}}}}}});
    openScreen();
    // The notice has to be in before the panes are checked, or the titles and buttons would still
    // lack their values. The raw text is compared, so the "null" row waits for its word too.
    QTRY_COMPARE_WITH_TIMEOUT(m_screen->noticeTitle(), linkText, 5000);
    if (passwordMode)
        showPasswordPane();

    answerNotMigrated();
    QVERIFY(child<QWidget>("notMigratedPane")->isVisible());
    QVERIFY(!child<QWidget>("qrPane")->isVisible());
    QVERIFY(!child<QWidget>("passwordPane")->isVisible());

    const bool titled = linkText != QLatin1String("null");
    const bool linked = webLink != QLatin1String("null");
    // The same notice appears twice, in the not-migrated pane and beside it on the login layout,
    // and both copies follow the same rule.
    for (const char *title : {"notMigratedTitle", "loginNotice"}) {
        QCOMPARE(child<QLabel>(title)->isVisible(), titled);
        if (titled)
            QCOMPARE(child<QLabel>(title)->text(), linkText);
    }
    for (const char *button : {"notMigratedLinkButton", "loginLinkButton"})
        QCOMPARE(child<QPushButton>(button)->isVisible(), linked);
    if (linked) {
        QCOMPARE(child<QPushButton>("notMigratedLinkButton")->text(), QString("Read more"));
        QTest::mouseClick(child<QPushButton>("notMigratedLinkButton"), Qt::LeftButton);
        QCOMPARE(m_links.opened, QList<QUrl>{QUrl(webLink)});
    }

    // "Back" returns to the pane the user left.
    QSignalSpy changed(service(), &LoginService::changed);
    QTest::mouseClick(child<QAbstractButton>("backLink"), Qt::LeftButton);
    // The spy is made just before the click, so this counts exactly one notification for going
    // back.
    QCOMPARE(changed.size(), 1);
    QVERIFY(!service()->accountNotMigrated());
    QVERIFY(!child<QWidget>("notMigratedPane")->isVisible());
    QCOMPARE(child<QWidget>("passwordPane")->isVisible(), passwordMode);
    QCOMPARE(child<QWidget>("qrPane")->isVisible(), !passwordMode);
}

void tst_QrClass::loaderStandsInForTheIndicator()
{
    holdQrId();
    openScreen();
    // Searched from the window, because the loader covers the whole window and child() looks only
    // below the screen.
    auto *loader = m_window->findChild<LoginLoader *>("loginLoader");
    QVERIFY(loader);
    QVERIFY(!loader->isVisible());

    UiBridge::showProgress();
    QTRY_VERIFY(loader->isVisible());
    QVERIFY(LoadingOverlay::isShow());
    // The indicator still counts as showing while its own widget is hidden: the loader only takes
    // over the picture.
    QVERIFY(!LoadingOverlay::instance()->isVisible());
    QCOMPARE(loader->geometry(), m_window->rect());
    auto *progress = loader->findChild<QLabel *>("loaderProgress");
    QCOMPARE(progress->text(), QString("0/100 Loading Data.."));
    QCOMPARE(loader->findChild<QLabel *>("loaderWait")->text(), QString("Please Wait"));
    service()->progressText = QStringLiteral("40");
    service()->notifyListeners();
    QCOMPARE(progress->text(), QString("40/100 Loading Data.."));

    // It takes all input.
    const QPoint onModeLink = child<QAbstractButton>("qrModeLink")->mapTo(m_window, QPoint(10, 10));
    // Sent to the native window, so Qt picks the widget under the point. A click aimed at the link
    // itself would go past the loader and prove nothing.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, onModeLink);
    QVERIFY(!m_screen->isPasswordMode());

    // A narrow window shows the indicator's own picture; a wide one the loader again.
    m_window->resize(900, 800);
    QTRY_VERIFY(!loader->isVisible());
    QVERIFY(LoadingOverlay::instance()->isVisible());
    m_window->resize(1280, 800);
    QTRY_VERIFY(loader->isVisible());
    QVERIFY(!LoadingOverlay::instance()->isVisible());

    UiBridge::hideProgress();
    QTRY_VERIFY(!loader->isVisible());
    QVERIFY(!LoadingOverlay::isShow());
    // The same point now reaches the link, which shows that the earlier click failed because of
    // the loader and not because of a wrong position.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, onModeLink);
    QVERIFY(m_screen->isPasswordMode());

    // A toast takes the place of the indicator, as everywhere.
    UiBridge::showProgress();
    QTRY_VERIFY(loader->isVisible());
    AppToast::showToast(QStringLiteral("Something went wrong!"));
    QTRY_VERIFY(!loader->isVisible());
    QVERIFY(LoadingOverlay::instance()->isVisible());
    QCOMPARE(toastText(), QString("Something went wrong!"));
    QTRY_VERIFY_WITH_TIMEOUT(!LoadingOverlay::isShow(), LoadingOverlay::toastMilliseconds + 1000);

    // The home screen replaces the login screen while the download runs: the
    // indicator shows its own picture.
    UiBridge::showProgress();
    QTRY_VERIFY(loader->isVisible());
    delete m_screen;
    // The test deleted the screen itself, and the window dropped it as a child at that moment, so
    // cleanup() can still delete the window.
    m_screen = nullptr;
    QVERIFY(LoadingOverlay::isShow());
    QVERIFY(LoadingOverlay::instance()->isVisible());
}

void tst_QrClass::setServiceFollowsOnlyTheGivenService()
{
    holdQrId();
    openScreen();
    LoginService other;
    other.displayedQrId = QStringLiteral("qr-other");
    other.setMobileField(QStringLiteral("3007654321"));
    m_screen->setService(&other);
    QCOMPARE(m_screen->service(), &other);
    auto *image = child<QLabel>("qrImage");
    // No notification was sent: setService() alone makes the screen draw what the new service
    // already holds.
    QVERIFY(image->isVisible());
    showPasswordPane();
    QCOMPARE(child<QLineEdit>("mobileField")->text(), QString("3007654321"));

    // The first service no longer reaches the screen, nor the screen it.
    service()->setMobileField(QStringLiteral("3000000000"));
    service()->notifyListeners();
    QCOMPARE(child<QLineEdit>("mobileField")->text(), QString("3007654321"));
    QTest::keyClicks(child<QLineEdit>("codeField"), "12");
    QCOMPARE(other.codeField(), QString("12"));
    QVERIFY(service()->codeField().isEmpty());
}

void tst_QrClass::termsLinksOpenTheTermsPage()
{
    holdQrId();
    openScreen();
    const QUrl terms(HostSettings::webRoot() + QStringLiteral("/terms-of-services"));
    QVERIFY(terms.isValid());
    QCOMPARE(child<QAbstractButton>("termsLink")->text(), QString(" Terms & Conditions"));
    QCOMPARE(child<QAbstractButton>("privacyLink")->text(), QString(" Privacy"));
    QTest::mouseClick(child<QAbstractButton>("termsLink"), Qt::LeftButton);
    QTest::mouseClick(child<QAbstractButton>("privacyLink"), Qt::LeftButton);
    // Both links lead to the same page. The extra parentheses keep the comma inside the braces
    // from splitting the macro's arguments.
    QCOMPARE(m_links.opened, (QList<QUrl>{terms, terms}));
}

void tst_QrClass::supportLineShowsAndDialsTheHelpline()
{
    // Two settings with separate uses: the first is the number dialled, the second the spaced form
    // shown in the label.
    AppSharedPref::saveInfo(QLatin1String(HostSettings::kHelpline), QStringLiteral("+920000111222"));
    AppSharedPref::saveInfo(QLatin1String(HostSettings::kHelplineText), QStringLiteral("+92 000 0111 222"));
    QList<QUrl> dialled;
    LinkLauncher::setHandler({{}, [&dialled](const QUrl &url) {
                                  dialled.append(url);
                                  return true;
                              }});
    holdQrId();
    openScreen();
    auto *support = child<QLabel>("supportText");
    QCOMPARE(QTextDocumentFragment::fromHtml(support->text()).toPlainText(),
             QString("Please contact with customer support for more information: Call: +92 000 0111 222"));
    // The number is the label's only link: activating it dials the setting.
    const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    const auto match = href.match(support->text());
    QVERIFY(match.hasMatch());
    // The signal is raised directly with the address taken from the label, which spares the test
    // from working out where the link lies in the wrapped text.
    emit support->linkActivated(match.captured(1));
    // The handler refers to the local list above, so it is removed before the function ends.
    LinkLauncher::setHandler({});
    QCOMPARE(dialled, (QList<QUrl>{QUrl(QStringLiteral("tel:+920000111222"))}));
}

void tst_QrClass::rightToLeftMirrorsTheCard()
{
    holdQrId();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    openScreen();
    // Positions are taken relative to the window, since the compared widgets may have different
    // parents.
    const auto x = [this](const char *name) {
        return child<QWidget>(name)->mapTo(m_window, QPoint(0, 0)).x();
    };
    // The instructions lead, so they stand on the right; the pane follows on the left.
    QVERIFY(x("instructions") > x("paneStack"));
    showPasswordPane();
    QVERIFY(x("countryChip") > x("mobileField"));

    // The direction changes while the screen is open, so an existing layout has to turn round as
    // well as a newly built one. The move comes with later events, hence the polling check that
    // follows.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    QTRY_VERIFY(x("instructions") < x("paneStack"));
    QVERIFY(x("countryChip") < x("mobileField"));
}

// Supplies main() with a QApplication and runs the private slots in the order they are declared.
// The moc file is included because the Q_OBJECT classes are defined in a source file and not in a
// header.
QTEST_MAIN(tst_QrClass)
#include "tst_qrclass.moc"

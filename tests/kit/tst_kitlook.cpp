// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <banklogo.h>
#include <commonhelper.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <kiticons.h>

#include <parentclass.h>
#include <session.h>

#include <QFile>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

#include <QCoro/QCoroTask>

class tst_KitLook : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void bankIcon_data();
    void bankIcon();
    void everyBankLogoIsCompiledIn();
    void iconsRender();
    void buttonsUpperCaseWhereTheyShould_data();
    void buttonsUpperCaseWhereTheyShould();
    void adjustedSizesFollowTheLanguage();
    void cardsTurnDark();
    void appBarCloseRunsTheAction();
};

void tst_KitLook::cleanup()
{
    Session::languageCode.clear();
    Session::isDark = false;
}

void tst_KitLook::bankIcon_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("asset");
    QTest::newRow("mcb arif habib, any case") << "MCB Arif Habib Bank(MAH)" << "mcbarif.png";
    QTest::newRow("other mcb") << "MCB Bank(MCB)" << "mcb.png";
    QTest::newRow("alfalah") << "Bank Alfalah(BAF)" << "alfla.png";
    QTest::newRow("none of the words") << "Some Other Bank" << "mobilinkmicro.png";
    QTest::newRow("empty") << "" << "mobilinkmicro.png";
    QTest::newRow("bracketed short code") << "Habib Metropolitan Bank(HMB)" << "habibmetro.png";
    QTest::newRow("bank al habib before hbl") << "Bank Al Habib(BAH)" << "bnkalhabib.png";
    QTest::newRow("habib bank limited") << "Habib Bank Limited(HBL)" << "hbl.png";
    QTest::newRow("the app's own wallet") << "Pelmo Cash" << "book.png";
    QTest::newRow("js inside a longer word") << "JS Bank(JS)" << "jsbank.png";
    QTest::newRow("microfinance wallet") << "Telenor Microfinance Bank(TMB)" << "telenor.png";
    QTest::newRow("punjab") << "The Bank of Punjab(BOP)" << "bop.png";
    QTest::newRow("wallet last in the table") << "JazzCash(JC)" << "jazzcash.png";
}

void tst_KitLook::bankIcon()
{
    QFETCH(QString, name);
    QFETCH(QString, asset);
    QCOMPARE(QCoro::waitFor(ParentClass::getBankIcon(name)), QStringLiteral("assets/bank/") + asset);
    QCOMPARE(BankLogo::assetFor(name.toUpper()), QStringLiteral("assets/bank/") + asset);
}

void tst_KitLook::everyBankLogoIsCompiledIn()
{
    const QStringList assets = BankLogo::assets();
    QCOMPARE(assets.size(), 46);
    for (const QString &asset : assets) {
        QVERIFY2(QFile::exists(QStringLiteral(":/") + asset), qPrintable(asset));
        const QImage logo = BankLogo::pixmap(asset, QSize(40, 40)).toImage();
        QVERIFY2(!logo.isNull(), qPrintable(asset));
        QVERIFY2(qAlpha(logo.pixel(20, 20)) > 0, qPrintable(asset));
    }
}

void tst_KitLook::iconsRender()
{
    for (const char *name : {"close", "search", "arrow_down", "message", "phone", "wifi_off", "warning"}) {
        const QImage icon = KitIcons::pixmap(QLatin1String(name), QColor(0xFFF7333D), 45).toImage();
        QVERIFY2(!icon.isNull(), name);
        // Tinted: every painted pixel carries the asked colour.
        bool painted = false;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                if (qAlpha(icon.pixel(x, y)) == 255) {
                    painted = true;
                    QCOMPARE(QColor(icon.pixel(x, y)).rgb(), QColor(0xFFF7333D).rgb());
                }
        QVERIFY2(painted, name);
    }
}

void tst_KitLook::buttonsUpperCaseWhereTheyShould_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("height");
    QTest::newRow("buttonRed") << "buttonRed" << "RETRY" << 40;
    QTest::newRow("buttonRedICon") << "buttonRedICon" << "RETRY" << 47;
    QTest::newRow("buttonBorderOrange") << "buttonBorderOrange" << "RETRY" << 50;
    QTest::newRow("buttonGreen keeps the case") << "buttonGreen" << "Retry" << 40;
    QTest::newRow("Redbutton keeps the case") << "Redbutton" << "Retry" << 40;
}

void tst_KitLook::buttonsUpperCaseWhereTheyShould()
{
    QFETCH(QString, kind);
    QFETCH(QString, shown);
    QFETCH(int, height);
    int taps = 0;
    auto action = [&taps] { ++taps; };
    const QString text = QStringLiteral("Retry");
    std::unique_ptr<KitButton> button;
    if (kind == QLatin1String("buttonRed"))
        button.reset(CommonHelper::buttonRed(text, action));
    else if (kind == QLatin1String("buttonRedICon"))
        button.reset(CommonHelper::buttonRedICon(QIcon(), text, action));
    else if (kind == QLatin1String("buttonBorderOrange"))
        button.reset(CommonHelper::buttonBorderOrange(text, action));
    else if (kind == QLatin1String("buttonGreen"))
        button.reset(CommonHelper::buttonGreen(text, action));
    else
        button.reset(CommonHelper::Redbutton(text, action));
    QCOMPARE(button->text(), shown);
    QCOMPARE(button->height(), height);
    QCOMPARE(button->decoration().radius, 25.0);
    button->click();
    QCOMPARE(taps, 1);
}

void tst_KitLook::adjustedSizesFollowTheLanguage()
{
    Session::languageCode = QStringLiteral("ur");
    std::unique_ptr<QLabel> adjusted(CommonHelper::CommonTextboldcenter(QStringLiteral("a"), Qt::black, 16));
    std::unique_ptr<QLabel> given(CommonHelper::CommonTextbold(QStringLiteral("a"), Qt::black, 16));
    std::unique_ptr<KitButton> outlined(CommonHelper::buttonBorderOrange(QStringLiteral("a"), {}));
    QCOMPARE(adjusted->font().pixelSize(), 14);
    QCOMPARE(given->font().pixelSize(), 16);
    QCOMPARE(outlined->font().pixelSize(), 12);
    QCOMPARE(adjusted->font().families().first(), QStringLiteral("Open Sans"));
    QVERIFY(adjusted->font().families().contains(QStringLiteral("Noto Naskh Arabic")));
}

void tst_KitLook::cardsTurnDark()
{
    QCOMPARE(CommonHelper::boxDecoration().fill, QColor(Qt::white));
    QCOMPARE(CommonHelper::languageDecore(Qt::red).fill, QColor(Qt::white));
    Session::isDark = true;
    QCOMPARE(CommonHelper::boxDecoration().fill, QColor(0xFF222222));
    QCOMPARE(CommonHelper::strokeboxDecorationOrange().fill, QColor(0xFF222222));
    QCOMPARE(CommonHelper::strokeboxDecorationOrange().border, QColor(0xFFE74425));
    QCOMPARE(CommonHelper::languageDecore(Qt::red).fill, QColor(0xFF222222));
}

void tst_KitLook::appBarCloseRunsTheAction()
{
    int closes = 0;
    std::unique_ptr<KitAppBar> bar(CommonHelper::appbar(QStringLiteral("Select Country"),
                                                       [&closes] { ++closes; }));
    QCOMPARE(bar->height(), 56); // 55 and the one-pixel elevation
    QCOMPARE(bar->title(), QStringLiteral("Select Country"));
    bar->closeButton()->click();
    QCOMPARE(closes, 1);
}

QTEST_MAIN(tst_KitLook)
#include "tst_kitlook.moc"

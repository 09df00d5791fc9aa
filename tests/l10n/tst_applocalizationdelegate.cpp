// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <applocalizationdelegate.h>
#include <intl.h>
#include <s.h>

#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks how the app's languages are listed, matched, loaded and chosen. isSupported() and
// resolve() are run over rows of locales and go by language, not country. loadAndReload() is the
// one that changes global state: loading makes the returned S the current one and sets the default
// locale.
class tst_AppLocalizationDelegate : public QObject
{
    Q_OBJECT

private slots:
    void supportedLocales();
    void isSupported_data();
    void isSupported();
    void loadAndReload();
    void resolve_data();
    void resolve();
};

void tst_AppLocalizationDelegate::supportedLocales()
{
    // The order counts in this comparison: English first, then the others by code.
    const QStringList expected = {u"en"_s, u"ar"_s, u"az"_s, u"fa"_s, u"pa"_s, u"ps"_s, u"ur"_s};
    QCOMPARE(AppLocalizationDelegate::supportedLocales(), expected);
}

void tst_AppLocalizationDelegate::isSupported_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("supported");

    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << true;
    QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << true;
    QTest::newRow("ur_IN") << QLocale(QLocale::Urdu, QLocale::India) << true;
    QTest::newRow("ar_SA") << QLocale(QLocale::Arabic, QLocale::SaudiArabia) << true;
    QTest::newRow("az") << QLocale(QLocale::Azerbaijani) << true;
    QTest::newRow("fa") << QLocale(QLocale::Persian) << true;
    QTest::newRow("pa_PK") << QLocale(QLocale::Punjabi, QLocale::Pakistan) << true;
    QTest::newRow("ps") << QLocale(QLocale::Pashto) << true;
    QTest::newRow("de") << QLocale(QLocale::German) << false;
    QTest::newRow("sd (Sindhi)") << QLocale(QLocale::Sindhi) << false;
    // Qt reads the retired code iw as Hebrew, which is not in the list.
    QTest::newRow("iw is Hebrew") << QLocale(u"iw"_s) << false;
}

void tst_AppLocalizationDelegate::isSupported()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, supported);

    QCOMPARE(AppLocalizationDelegate().isSupported(locale), supported);
}

void tst_AppLocalizationDelegate::loadAndReload()
{
    const AppLocalizationDelegate delegate;
    const S &s = delegate.load(QLocale(QLocale::Arabic));
    // Compares addresses: load() returns the very object that S::of() gives, not an equal copy.
    QCOMPARE(&S::of(), &s);
    QCOMPARE(Intl::defaultLocale(), u"ar"_s);
    QCOMPARE(s.ok(), u"موافق"_s);
    // The Arabic catalogue has no text for this key, so the English one shows through.
    QCOMPARE(s.iny(), u"In"_s);
    QVERIFY(!delegate.shouldReload(AppLocalizationDelegate()));
}

void tst_AppLocalizationDelegate::resolve_data()
{
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("resolved");

    // de-DE finds nothing, ur-PK matches ur by its language, and the ar after it no longer
    // matters.
    QTest::newRow("first match wins") << QStringList{u"de-DE"_s, u"ur-PK"_s, u"ar"_s} << u"ur"_s;
    QTest::newRow("country ignored") << QStringList{u"fa-AF"_s} << u"fa"_s;
    QTest::newRow("retired code") << QStringList{u"iw"_s, u"ps"_s} << u"ps"_s;
    // The fallback is the first entry of the list passed in, here en; an empty preference ends
    // there too.
    QTest::newRow("no match: first entry") << QStringList{u"de"_s, u"fr"_s} << u"en"_s;
    QTest::newRow("nothing preferred") << QStringList() << u"en"_s;
}

void tst_AppLocalizationDelegate::resolve()
{
    QFETCH(QStringList, preferred);
    QFETCH(QString, resolved);

    // The root's list, in its own order.
    const QStringList rootLocales = {u"en"_s, u"ur"_s, u"pa"_s, u"fa"_s, u"ar"_s, u"az"_s, u"ps"_s};
    // This list's order differs from supportedLocales(), but both begin with en.
    QCOMPARE(AppLocalizationDelegate::resolve(preferred, rootLocales), resolved);
}

QTEST_GUILESS_MAIN(tst_AppLocalizationDelegate)
#include "tst_applocalizationdelegate.moc"

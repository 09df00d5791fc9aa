// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <intl.h>
#include <owntexts.h>

#include <QRegularExpression>
#include <QTest>

// Holds the texts of each listed locale against English, then checks which locale text() uses.
class tst_OwnTexts : public QObject
{
    Q_OBJECT

private slots:
    void everyLocaleHoldsEnglishKeys_data();
    void everyLocaleHoldsEnglishKeys();
    void followsTheCurrentLocale();
};

void tst_OwnTexts::everyLocaleHoldsEnglishKeys_data()
{
    QTest::addColumn<QString>("code");
    // One row per code, so a newly listed locale is tested without a change here.
    for (const QString &code : OwnTexts::localeCodes())
        QTest::newRow(qPrintable(code)) << code;
}

// A text added in English only would show English in a right-to-left window:
// every file holds the same keys, none empty, with the same placeholders.
void tst_OwnTexts::everyLocaleHoldsEnglishKeys()
{
    QFETCH(QString, code);
    const QStringList english = OwnTexts::keys(QStringLiteral("en"));
    // An empty English list would let the loop below pass without checking anything.
    QVERIFY(!english.isEmpty());
    // Compares the order of the keys as well as their names.
    QCOMPARE(OwnTexts::keys(code), english);
    // Takes a single digit, so "%12" counts as %1.
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    for (const QString &key : english) {
        const QString text = OwnTexts::textIn(code, key);
        QVERIFY2(!text.trimmed().isEmpty(), qPrintable(key));
        QStringList mine, theirs;
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            mine << it.next().captured();
        for (auto it = placeholder.globalMatch(OwnTexts::textIn(QStringLiteral("en"), key)); it.hasNext();)
            theirs << it.next().captured();
        // A translation may reorder its placeholders, so the order is dropped; the number of times
        // each occurs still has to agree.
        mine.sort();
        theirs.sort();
        QVERIFY2(mine == theirs, qPrintable(key));
    }
}

void tst_OwnTexts::followsTheCurrentLocale()
{
    // The default locale is shared by the whole process, so it is put back at the end.
    const QString before = Intl::defaultLocale();
    Intl::setDefaultLocale(QStringLiteral("ur"));
    QCOMPARE(OwnTexts::text(QStringLiteral("disk_full")), OwnTexts::textIn(QStringLiteral("ur"), QStringLiteral("disk_full")));
    // For de the English text is expected, and an unknown key comes back as itself.
    Intl::setDefaultLocale(QStringLiteral("de"));
    QCOMPARE(OwnTexts::text(QStringLiteral("disk_full")), OwnTexts::textIn(QStringLiteral("en"), QStringLiteral("disk_full")));
    QCOMPARE(OwnTexts::text(QStringLiteral("no_such_key")), QStringLiteral("no_such_key"));
    Intl::setDefaultLocale(before);
}

QTEST_GUILESS_MAIN(tst_OwnTexts)
#include "tst_owntexts.moc"

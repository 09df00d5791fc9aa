// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <commonhelper.h>
#include <generatedcatalogues.h>
#include <messagelookup.h>

#include <QFontDatabase>
#include <QRawFont>
#include <QtTest>

using namespace Qt::StringLiterals;

// The Arabic-script faces ship inside the program, and together with Open Sans
// they draw every character a catalogue can show.
class tst_KitFonts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bundledFaces_data();
    void bundledFaces();
    void familiesCoverEveryText();
};

// Done once for the whole run: application fonts stay registered for the life of the process.
void tst_KitFonts::initTestCase()
{
    CommonHelper::addBundledFonts();
}

// Three families in two weights make six rows, with file names such as
// NotoNaskhArabic-Regular.ttf.
void tst_KitFonts::bundledFaces_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("family");
    for (const auto &[file, family] : {std::pair{"NotoNaskhArabic"_L1, "Noto Naskh Arabic"_L1},
                                       std::pair{"NotoNastaliqUrdu"_L1, "Noto Nastaliq Urdu"_L1},
                                       std::pair{"NotoSansArabic"_L1, "Noto Sans Arabic"_L1}}) {
        for (const auto face : {"Regular"_L1, "Bold"_L1})
            QTest::addRow("%s-%s", file.data(), face.data()) << file + u'-' + face + u".ttf"_s << QString(family);
    }
}

void tst_KitFonts::bundledFaces()
{
    QFETCH(QString, file);
    QFETCH(QString, family);
    // Gives -1 when the resource is absent or is not a usable font.
    const int id = QFontDatabase::addApplicationFont(u":/kit/fonts/"_s + file);
    QVERIFY2(id >= 0, qPrintable(file));
    // The list must hold exactly this one name, so the bold file has to register under the same
    // family as the regular one.
    QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{family});
}

void tst_KitFonts::familiesCoverEveryText()
{
    const QStringList families = CommonHelper::fontFamilies();
    // Needed before the order check: a missing family gives -1, which would pass as lower than any
    // index.
    QVERIFY(families.indexOf(u"Noto Naskh Arabic"_s) >= 0);
    QVERIFY(families.indexOf(u"Noto Naskh Arabic"_s) < families.indexOf(u"Noto Nastaliq Urdu"_s));
    QList<QRawFont> fonts;
    for (const QString &family : families) {
        QFont font(family);
        font.setPixelSize(14);
        // Whether a character is supported does not depend on the pixel size chosen above; it only
        // has to be a valid one.
        fonts.append(QRawFont::fromFont(font));
    }
    // One face that has the character is enough; no single font needs to cover everything.
    const auto covered = [&fonts](char32_t c) {
        return std::any_of(fonts.begin(), fonts.end(), [c](const QRawFont &font) { return font.supportsCharacter(c); });
    };

    // The language sheet's names, and every text of every catalogue built in.
    QStringList texts = {u"English"_s, u"Roman Urdu"_s, u"اردو"_s, u"پښتو"_s, u"فارسی"_s, u"العربية"_s};
    for (const auto code : {"en"_L1, "ur"_L1, "az"_L1, "ps"_L1, "pa"_L1, "fa"_L1, "ar"_L1}) {
        // A code with no built-in catalogue gives null and is skipped, so such a language adds
        // nothing to the check.
        if (const MessageLookup *catalogue = generatedCatalogue(QString(code)))
            texts += catalogue->messages.values();
    }
    // Gathers all the gaps instead of stopping at the first, so a single failing run lists
    // everything to be fixed.
    QStringList uncovered;
    for (const QString &text : std::as_const(texts)) {
        // UTF-32 keeps a character beyond U+FFFF whole; as UTF-16 it would be two surrogates that
        // no font supports.
        for (const char32_t c : text.toUcs4()) {
            // A line break is never drawn, so it needs no glyph.
            if (c != U'\n' && !covered(c))
                uncovered.append(u"U+%1 in \"%2\""_s.arg(uint(c), 4, 16, QLatin1Char('0')).arg(text));
        }
    }
    QVERIFY2(uncovered.isEmpty(), qPrintable(uncovered.join(u'\n')));
}

QTEST_MAIN(tst_KitFonts)
#include "tst_kitfonts.moc"

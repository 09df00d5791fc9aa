// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <intl.h>
#include <messagelookup.h>
#include <messagesall.h>
#include <s.h>

#include "cataloguefiles.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// What holds for every catalogue the program carries, whichever languages
// have landed.
class tst_Catalogues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void within_data();
    void within();
    void generatedTableOrder_data();
    void generatedTableOrder();
    void noMapsKeyValue();
    void borrowedTextsAreReferences_data();
    void borrowedTextsAreReferences();
    void unsupportedLocaleShowsEnglish();

private:
    // Codes of the catalogues found at start. initTestCase() fills it before any data function
    // runs, and the tests and tables below read it without changing it.
    QStringList m_codes;
};

void tst_Catalogues::initTestCase()
{
    // A code without a catalogue is left out rather than failed. A new language must be added to
    // this list, or the tests below will not cover it.
    for (const QString &code : {u"en"_s, u"ur"_s, u"az"_s, u"ps"_s, u"pa"_s, u"fa"_s, u"ar"_s})
        if (MessagesAll::_findExact(code))
            m_codes.append(code);
    QVERIFY(m_codes.contains(u"en"_s));
    // English alone would leave nothing translated to check.
    QVERIFY(m_codes.size() > 1);
}

void tst_Catalogues::within_data()
{
    QTest::addColumn<QString>("code");
    for (const QString &code : m_codes)
        QTest::newRow(qPrintable(code)) << code;
}

// Keys are English's; texts hold no control or direction characters, which
// would turn a line round or hide in a copy.
void tst_Catalogues::within()
{
    QFETCH(QString, code);

    const QJsonObject en = CatalogueFiles::catalogue(u"en"_s);
    const MessageLookup *catalogue = MessagesAll::_findExact(code);
    QVERIFY(catalogue);
    QCOMPARE(catalogue->localeName, code);
    for (auto it = catalogue->messages.begin(); it != catalogue->messages.end(); ++it) {
        QVERIFY2(en.contains(it.key()), qPrintable(it.key()));
        for (const QChar c : it.value()) {
            const char16_t u = c.unicode();
            // Covers the left-to-right, right-to-left and Arabic letter marks, the embeddings and
            // overrides from U+202A to U+202E, and the isolates from U+2066 to U+2069.
            const bool direction = u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E)
                || (u >= 0x2066 && u <= 0x2069);
            // The line break is the one character below U+0020 let through, so a tab or a carriage
            // return fails.
            const bool control = u < 0x20 && u != u'\n';
            // Also refuses the replacement character, a sign of broken decoding, the zero width
            // space and the byte order mark. The zero width joiner and non-joiner, U+200D and
            // U+200C, are not refused, as Arabic-script spelling can need them.
            QVERIFY2(!direction && !control && u != 0xFFFD && u != 0x200B && u != 0xFEFF,
                     qPrintable(u"%1: U+%2"_s.arg(it.key(), QString::number(u, 16))));
        }
    }
}

void tst_Catalogues::generatedTableOrder_data()
{
    // Qt Test finds a data function by name, so the shared table of codes needs this forwarding
    // slot.
    within_data();
}

// The generated tables list their keys in ascending UTF-16 code-unit order
// (capitals, then "_", then small letters), whatever order a data file has.
void tst_Catalogues::generatedTableOrder()
{
    QFETCH(QString, code);

    QFile source(QStringLiteral(L10N_GENERATED_DIR) + u"/messages_"_s + code + u".cpp"_s);
    QVERIFY2(source.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(source.fileName()));
    // Matches the start of a table line such as {u"Backup", 6}, {u" and captures the key. The
    // multiline option lets "^" match at each line, not just at the start of the file.
    static const QRegularExpression pairLine(uR"re(^\s*\{u"([A-Za-z0-9_]+)", \d+\}, \{u")re"_s,
                                             QRegularExpression::MultilineOption);
    QStringList keys;
    for (const QRegularExpressionMatch &match : pairLine.globalMatch(QString::fromUtf8(source.readAll())))
        keys.append(match.captured(1));
    // If the generator's layout changes, the pattern may match few lines or none, and the order
    // check would then pass on too little. Equal counts rule that out.
    QCOMPARE(keys.size(), MessagesAll::_findExact(code)->messages.size());
    // Starts at the second key and compares it with the one before. The strict "<" also rejects a
    // key listed twice.
    for (qsizetype i = 1; i < keys.size(); ++i)
        QVERIFY2(QStringView(keys[i - 1]).compare(keys[i]) < 0, qPrintable(keys[i - 1] + u" before "_s + keys[i]));
}

void tst_Catalogues::noMapsKeyValue()
{
    for (const QString &code : m_codes) {
        const QJsonObject data = CatalogueFiles::catalogue(code);
        QVERIFY(!data.isEmpty());
        // The default text appears when the value is not a string, so a reference or a number
        // fails here instead of passing as empty.
        if (data.contains(u"google_maps_key"_s))
            QCOMPARE(data.value(u"google_maps_key"_s).toString(u"not a text"_s), QString());
        // Checks the compiled catalogue as well as the file. The key may be absent or have an
        // empty text; both are accepted.
        const QString *text = MessagesAll::_findExact(code)->lookupMessage(u"google_maps_key"_s);
        QVERIFY2(!text || text->isEmpty(), qPrintable(code));
    }
}

void tst_Catalogues::borrowedTextsAreReferences_data()
{
    QTest::addColumn<QString>("code");
    // English and Urdu are the sources that the others borrow from, so they are not tested against
    // themselves.
    for (const QString &code : m_codes)
        if (code != u"en" && code != u"ur")
            QTest::newRow(qPrintable(code)) << code;
}

// A row that shows the Urdu or the English text is written as a reference to
// it, never as a copy: a copy would drift from its source unseen. Empty and
// blank rows are texts of their own.
void tst_Catalogues::borrowedTextsAreReferences()
{
    QFETCH(QString, code);

    const QJsonObject data = CatalogueFiles::catalogue(code);
    QVERIFY(!data.isEmpty());
    const MessageLookup *urdu = MessagesAll::_findExact(u"ur"_s);
    const QJsonObject en = CatalogueFiles::catalogue(u"en"_s);
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (!it.value().isString() || it.value().toString().trimmed().isEmpty())
            continue;
        const QString text = it.value().toString();
        // If English lacks the key, the right side is a null string. It cannot equal the text,
        // which is known by now not to be blank.
        QVERIFY2(text != en.value(it.key()).toString(), qPrintable(it.key() + u": the English text"_s));
        // Urdu may not be among the built catalogues, and it may lack the key; in both cases there
        // is nothing to compare with.
        const QString *urduText = urdu ? urdu->lookupMessage(it.key()) : nullptr;
        QVERIFY2(!urduText || text != *urduText, qPrintable(it.key() + u": the Urdu text"_s));
    }
}

void tst_Catalogues::unsupportedLocaleShowsEnglish()
{
    const QStringList keys = CatalogueFiles::readKeys();
    QVERIFY(!keys.isEmpty());
    const QJsonObject en = CatalogueFiles::catalogue(u"en"_s);

    // Loading Urdu first makes the test stricter: if the switch to "de" left the old catalogue in
    // use, Urdu texts would show up below.
    S::load(u"ur"_s);
    S::load(u"de"_s);
    QCOMPARE(Intl::defaultLocale(), u"de"_s);
    // The name is kept as the default locale even though no catalogue answers to it, and that
    // state is what makes the lookups fall back.
    QCOMPARE(Intl::lookupFor(u"de"_s), nullptr);
    for (const QString &key : keys) {
        const QString text = en.value(key).toString();
        QCOMPARE(Intl::message(text, key), text);
    }
    // The same fallback seen through a getter, where the English text comes from S itself and not
    // from the data file.
    QCOMPARE(S::of().backup(), u"Backup is up to date."_s);
}

QTEST_GUILESS_MAIN(tst_Catalogues)
#include "tst_catalogues.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <intl.h>
#include <messagelookup.h>
#include <messagesall.h>
#include <s.h>

#include "cataloguefiles.h"

#include <QJsonObject>
#include <QLocale>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

using Getter = QString (S::*)() const;
Q_DECLARE_METATYPE(Getter)

class tst_CatalogueUr : public QObject
{
    Q_OBJECT

private slots:
    // Slots run in the order written. countryFindsCatalogue() changes the loaded locale and sets
    // it back, while texts() and englishFallbacks() rely on the one chosen here.
    void initTestCase();
    void texts_data();
    void texts();
    void englishFallbacks_data();
    void englishFallbacks();
    void catalogueMatchesDataFile();
    void countryFindsCatalogue();
    void scriptOfEveryText();

private:
};

void tst_CatalogueUr::initTestCase()
{
    S::load(u"ur"_s);
    QCOMPARE(Intl::defaultLocale(), u"ur"_s);
    // Confirms that the name just set leads to a catalogue; otherwise the getters would show
    // English and the rows below would fail for a misleading reason.
    QVERIFY(Intl::lookupFor(u"ur"_s));
}

// Texts whose blanks, breaks, marks or mixed scripts a careless copy or a
// trimming lookup would lose.
void tst_CatalogueUr::texts_data()
{
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QString>("text");

    // Blanks are part of the text: two before and three after here, against one before and three
    // after in the Pashto row for the same getter.
    QTest::newRow("two blanks before, three after") << &S::youGave << u"  آپ نے   "_s;
    QTest::newRow("one blank before, two after") << &S::youGot << u" آپ کو  "_s;
    QTest::newRow("two blanks each side") << &S::Lang << u"  زبان  "_s;
    QTest::newRow("two blanks before, one after") << &S::setteled << u"  برابر "_s;
    QTest::newRow("one leading blank") << &S::CreateAnewTolvaranePIN << u" نیا ٹولوارین پن بنائیں"_s;
    QTest::newRow("leading blank") << &S::Entries << u" انٹریز"_s;
    QTest::newRow("no leading blank") << &S::emtries << u"انٹریز"_s;
    QTest::newRow("joined: trailing blank") << &S::you_are_going_to << u"آپ "_s;
    QTest::newRow("joined: leading blank, question mark") << &S::you_will_loose << u" ڈیلیٹ کرنے جا رہے ہیں۔ ایسا کرنے سے آپ کی اِس کھاتہ میں کی ہوئی انٹریز ڈیلیٹ ہو جائیں گی۔ کیا آپ سچ میں ڈیلیٹ کرنا چاہتے ہیں؟"_s;
    QTest::newRow("joined: trailing blank") << &S::to_delete << u"ڈیلیٹ کرنے کے لئے "_s;
    QTest::newRow("joined: leading blank, colon") << &S::and_press << u" ٹائپ کریں اور ڈیلیٹ کا بٹن دبائیں:"_s;
    QTest::newRow("joined: trailing blank") << &S::type << u"ٹائپ کریں "_s;
    // The row exists with an empty text, so a lookup must tell "found but empty" from "not found".
    // Treating empty as missing would show the English text here.
    QTest::newRow("empty, not the English") << &S::add_entry_to << u""_s;
    QTest::newRow("empty") << &S::koi_entry_nahi << u""_s;
    QTest::newRow("one blank") << &S::empty << u" "_s;
    // The blank follows the line break, so cleaning up the start of lines would change this text
    // as much as trimming its ends would.
    QTest::newRow("line break, blank after it") << &S::CashEditDef << u"کی گئی تبدیلیاں لیجر میں موجودہ\n بیلنس کو بھی متاثر کرے گی"_s;
    QTest::newRow("two lines") << &S::loading_data << u"لوڈنگ ڈیٹا۔۔۔\nبرائے مہربانی انتظار کریں۔۔۔"_s;
    QTest::newRow("begins with a full stop") << &S::otp_verification << u"۔ او ٹی پی کی تصدیق کریں"_s;
    QTest::newRow("begins with a full stop") << &S::resend_otp_in << u"۔ او ٹی پی دوبارہ بھیجیں"_s;
    QTest::newRow("three full stops") << &S::please_wait << u"برائے مہربانی انتظار کریں۔۔۔"_s;
    QTest::newRow("slash inside") << &S::no_entries_exist_for << u"کی/میں انٹریز موجود نہیں ہیں"_s;
    QTest::newRow("ends with a colon") << &S::currencyy << u"بزنس کرنسی:"_s;
    QTest::newRow("leading blank, Latin in brackets") << &S::ByAZ << u" نام کے لحاظ سے ترتیب(A-Z)"_s;
    QTest::newRow("Latin, no blank before bracket") << &S::ByZA << u"نام کے لحاظ سے ترتیب(Z-A)"_s;
    QTest::newRow("Urdu in Latin letters") << &S::entry_karain << u"mein entry karain"_s;
    QTest::newRow("unit name and stored code") << &S::pieces_pcs << u"پیس (pcs)"_s;
    QTest::newRow("unit of two words") << &S::milligram << u"ملی گرام (mg)"_s;
    QTest::newRow("English kept") << &S::add_item << u"Add Item"_s;
    QTest::newRow("English kept") << &S::rs_0 << u"Rs.0"_s;
    QTest::newRow("kasra, leading blank") << &S::cash_in << u" کیش اِن"_s;
    QTest::newRow("Arabic yeh") << &S::ledger_ << u"ليجر"_s;
    QTest::newRow("Arabic yeh") << &S::distributor << u"ڈسٹريبيوٹر"_s;
    QTest::newRow("Backup") << &S::Backup << u"بیک اپ"_s;
    // The keys "Backup" and "backup" hold different texts, so the lookup must respect case.
    // Folding it would make one of these two rows fail.
    QTest::newRow("backup, differs by case only") << &S::backup << u"بیک اپ مکمل۔"_s;
    QTest::newRow("beside the English In") << &S::out << u"آؤٹ"_s;
    QTest::newRow("number as a word") << &S::EnterSix << u"چھ ہندسوں کا کوڈ دیں"_s;
    QTest::newRow("two words") << &S::success << u"کامیابی سے مکمل"_s;
}

void tst_CatalogueUr::texts()
{
    QFETCH(Getter, getter);
    QFETCH(QString, text);

    QCOMPARE((S::of().*getter)(), text);
}

// Keys the Urdu catalogue lacks show their English text; the read ones
// through S, the rest through a direct lookup.
void tst_CatalogueUr::englishFallbacks_data()
{
    QTest::addColumn<QString>("key");

    // The first two keys also have getters, which catalogueMatchesDataFile() calls. The direct
    // lookup used here needs just the key, so one column serves the whole table.
    for (const QString &key : {u"iny"_s, u"send_payment_reminders_3"_s, u"choose_from_thousands_of_ready"_s,
                               u"enter_cnic"_s, u"how_do_i_set_app_lock"_s, u"readymade_catalogue"_s,
                               u"send_sms_and_get_3x_faster_payments"_s})
        QTest::newRow(qPrintable(key)) << key;
}

void tst_CatalogueUr::englishFallbacks()
{
    QFETCH(QString, key);

    const QString english = CatalogueFiles::catalogue(u"en"_s).value(key).toString();
    // A key missing from the English file would give an empty string, and the last comparison
    // would then pass without proving anything.
    QVERIFY(!english.isEmpty());
    // Shows that the Urdu catalogue has no such row, so the English text below can only come from
    // the fallback.
    QCOMPARE(MessagesAll::_findExact(u"ur"_s)->lookupMessage(key), nullptr);
    // The first argument is the text to show when the current catalogue lacks the key, the second
    // is the key itself. Swapping them would still compile, as both are strings.
    QCOMPARE(Intl::message(english, key), english);
}

void tst_CatalogueUr::catalogueMatchesDataFile()
{
    const QJsonObject english = CatalogueFiles::catalogue(u"en"_s);
    const QJsonObject data = CatalogueFiles::catalogue(u"ur"_s);
    const MessageLookup *urdu = MessagesAll::_findExact(u"ur"_s);
    QVERIFY(urdu);
    QCOMPARE(urdu->localeName, u"ur"_s);
    // The fixed count guards against rows dropped from the data file and the compiled catalogue
    // together, which the next comparison would accept. It must be updated whenever an Urdu row is
    // added or removed.
    QCOMPARE(data.size(), 1075);
    QCOMPARE(urdu->messages.size(), data.size());
    for (auto it = data.begin(); it != data.end(); ++it) {
        // A key that English does not know is refused, which catches a misspelt key in the Urdu
        // file.
        QVERIFY2(english.contains(it.key()), qPrintable(it.key()));
        const QString *text = urdu->lookupMessage(it.key());
        QVERIFY2(text, qPrintable(it.key()));
        // For a value that is not a string, toString() gives a null string. A reference object in
        // this file would therefore fail against any compiled text that is not empty.
        QCOMPARE(*text, it.value().toString());
    }
    // The pointer is valid and the text behind it empty: the row is present, it just holds
    // nothing.
    QCOMPARE(*urdu->lookupMessage(u"google_maps_key"_s), QString());

    const S &s = S::of();
    QCOMPARE(s.iny(), u"In"_s);
    QCOMPARE(s.send_payment_reminders_3(), u"3- Send payment reminders"_s);
}

void tst_CatalogueUr::countryFindsCatalogue()
{
    // Loads by language and country instead of by the bare code "ur", so the catalogue must be
    // found although none is named for the country.
    const S &s = S::load(QLocale(QLocale::Urdu, QLocale::Pakistan));
    // Compares pointers: the country locale must lead to the very same catalogue object, not to
    // another with equal texts.
    QCOMPARE(Intl::lookupFor(Intl::defaultLocale()), MessagesAll::_findExact(u"ur"_s));
    // Empty is the Urdu text for this key, while a fallback would show the English one, so the
    // getter confirms what the pointer comparison found.
    QCOMPARE(s.add_entry_to(), QString());
    // Puts back the locale set in initTestCase, so a slot added after this one starts from the
    // same state as the earlier ones.
    S::load(u"ur"_s);
}

// Urdu letters, the few vowel marks, Urdu punctuation, ASCII digits and signs.
// Latin letters belong only to the unit codes, the sort labels, the texts kept
// in English and a few abbreviations; the Arabic yeh only to two given words.
void tst_CatalogueUr::scriptOfEveryText()
{
    const QString urduLetters = u"آؤئابتثجحخدذرزسشصضطظعغفقلمنوٹپچڈڑژکگںھہیےۓ"_s;
    // Fathatan, kasra and madda above. They are written as escapes because combining marks would
    // attach to the neighbouring character in the source and be hard to read or edit.
    const QString marks = u"\u064B\u0650\u0653"_s;
    // The line break is allowed because texts such as loading_data span two lines. The percent
    // signs, Arabic and Latin, are here too.
    const QString punctuation = u"۔؟،٪ \n!%(),-./:"_s;
    const QSet<QString> latinKeys = {
        u"ByAZ"_s, u"ByZA"_s, u"add_item"_s, u"add_new_unit"_s, u"call_reminders"_s, u"easy_paisa2"_s,
        u"eligib"_s, u"entry_karain"_s, u"error"_s, u"gps_services_on_hona_lazmi_hai"_s, u"its_done"_s,
        u"learn_how_it_work"_s, u"lockedwallet"_s, u"pdf"_s, u"pin_12345"_s, u"rate_cost"_s,
        u"request_mpin"_s, u"reversal"_s, u"rs_0"_s, u"select_city"_s, u"select_province"_s,
        u"send_free_sms_and_get_3x_faster_payments"_s,
        u"these_are_the_pending_requests_you_have_sent_to_your_customers_to_collect_payments"_s,
        u"use_0345_1234567"_s,
        u"pieces_pcs"_s, u"bags_bags"_s, u"kilogram_kg"_s, u"gram_gm"_s, u"litre_ltr"_s, u"meter_m"_s,
        u"tola_tola"_s, u"foot_ft"_s, u"box"_s, u"packet"_s, u"carton"_s, u"dozen"_s, u"bundle"_s, u"rim"_s,
        u"quarter"_s, u"can"_s, u"bottles"_s, u"pound"_s, u"roll"_s, u"gallon"_s, u"than"_s, u"mann"_s,
        u"ton"_s, u"crate"_s, u"yards"_s, u"hours"_s, u"quintal"_s, u"milligram"_s};
    const QSet<QString> arabicYehKeys = {u"distributor"_s, u"ledger_"_s};

    const MessageLookup *urdu = MessagesAll::_findExact(u"ur"_s);
    QVERIFY(urdu);
    // Walks the compiled messages rather than the data file. Empty texts pass, since they have no
    // characters to check.
    for (auto it = urdu->messages.begin(); it != urdu->messages.end(); ++it) {
        for (const QChar c : it.value()) {
            const bool latin = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
            // The character sets apply to every key, whereas Latin letters and U+064A count only
            // with a listed key. A Latin "p" passes in pieces_pcs but fails in a text whose key is
            // not listed.
            const bool allowed = urduLetters.contains(c) || marks.contains(c) || punctuation.contains(c)
                || (c >= u'0' && c <= u'9') || (latin && latinKeys.contains(it.key()))
                || (c == u'\u064A' && arabicYehKeys.contains(it.key()));
            // The three values go into one arg() call, which fills the markers in a single pass.
            // With chained calls, a percent sign followed by a digit in a key or text could be
            // taken for a marker.
            QVERIFY2(allowed, qPrintable(u"%1: U+%2 in \"%3\""_s.arg(
                                  it.key(), QString::number(c.unicode(), 16), it.value())));
        }
    }
}

QTEST_GUILESS_MAIN(tst_CatalogueUr)
#include "tst_catalogue_ur.moc"

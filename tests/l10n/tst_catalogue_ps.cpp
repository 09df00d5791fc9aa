// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <intl.h>
#include <messagelookup.h>
#include <messagesall.h>
#include <s.h>

#include "cataloguefiles.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

using Getter = QString (S::*)() const;
// The alias gives the member pointer one plain name, which this macro and the QFETCH calls need.
// Registering it lets a getter travel through a test data column, where values are stored and
// fetched by metatype.
Q_DECLARE_METATYPE(Getter)

class tst_CataloguePs : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase before the other slots and runs the rest in the order declared
    // here. A slot ending in _data fills the table for the test whose name it extends, so the two
    // must be renamed together.
    void initTestCase();
    void texts_data();
    void texts();
    void englishFallbacks_data();
    void englishFallbacks();
    void catalogueMatchesDataFile();
    void referencesAreTheListedRows();
    void scriptOfEveryText();

private:
};

void tst_CataloguePs::initTestCase()
{
    // The loaded locale is shared state: texts() and englishFallbacks() read it through S::of().
    // No later slot in this class loads another one, so they depend on Pashto staying current
    // until the end.
    S::load(u"ps"_s);
    QCOMPARE(Intl::defaultLocale(), u"ps"_s);
    // The default locale can be set to a code that has no catalogue, so its name alone proves
    // nothing. If this check fails, Qt Test skips the test functions instead of reporting a
    // failure for each row.
    QVERIFY(Intl::lookupFor(u"ps"_s));
}

// Texts whose blanks, marks, borrowed words or odd punctuation a careless
// copy, a trimming lookup or a fallback to another catalogue would lose.
void tst_CataloguePs::texts_data()
{
    // Column names and types must match the QFETCH calls in texts(); a mismatch shows up at run
    // time, not when compiling.
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QString>("text");

    QTest::newRow("one blank before, three after") << &S::youGave << u" تاسو   "_s;
    QTest::newRow("one blank before, two after") << &S::youGot << u" تاسو ته  "_s;
    QTest::newRow("two blanks before, past tense") << &S::you_gave << u"  تاسو ورکړو"_s;
    QTest::newRow("two blanks before") << &S::you_got << u"  تاسو ته به مېلاوېږي"_s;
    // This row is a reference to the Urdu catalogue, so it also shows that two blanks before and
    // one after survive the borrowing.
    QTest::newRow("two blanks before, one after") << &S::setteled << u"  برابر "_s;
    QTest::newRow("trailing blank") << &S::BackupInfo << u"د بېک اپ معلومات "_s;
    QTest::newRow("leading blank, a book") << &S::stock_book << u" ذخیره کتاب"_s;
    QTest::newRow("leading blank, cash in") << &S::cash_in << u" نغدې پېسې"_s;
    QTest::newRow("leading blank, kasra") << &S::CreateAnewTolvaranePIN << u" د ټولوارین نوے پِن جوړ کړئ"_s;
    // Built from the Urdu text with a prefix of one blank. The Urdu letters are therefore expected
    // here, and the blank comes from the Pashto row.
    QTest::newRow("Urdu text after a blank") << &S::enter_tolvarane_pin << u" ٹولوارین پن درج کریں"_s;
    QTest::newRow("full stop first, Latin OTP") << &S::otp_verification << u"۔ OTP کی تصدیق کریں"_s;
    // The Urdu catalogue holds an empty text for this key, so the single blank tells a Pashto hit
    // from a fallback to Urdu as well as to English.
    QTest::newRow("one blank, not the English") << &S::add_entry_to << u" "_s;
    // QString compares null and empty as equal, so this row accepts either form; what it excludes
    // is any visible text or blank.
    QTest::newRow("empty") << &S::koi_entry_nahi << u""_s;
    QTest::newRow("a word, trailing blank, where English is a blank") << &S::empty << u"تش "_s;
    QTest::newRow("a phrase where English is a blank") << &S::entry_karain << u"داخله وکړئ"_s;
    QTest::newRow("lower-case Latin in brackets, leading blank") << &S::ByAZ << u" د نوم پۀ لحاظ سره ترتيب(a-z)"_s;
    QTest::newRow("lower-case Latin in brackets") << &S::ByZA << u"د نوم پۀ لحاظ سره ترتيب(z-a)"_s;
    QTest::newRow("alef with madda first") << &S::got12 << u"آتاسو ترلاسه کړې"_s;
    QTest::newRow("question ends with a colon") << &S::are_u_sure_you_want_to_logout << u"تاسو يقينی يئ تاسو وتل غواړئ:"_s;
    QTest::newRow("Sindhi words, overtime") << &S::add_overtime << u"اوور ٽائيم شامل ڪريو"_s;
    QTest::newRow("Sindhi words, fine as all right") << &S::late_fine << u"دير سان ٺيڪ"_s;
    QTest::newRow("Sindhi word") << &S::minute_s << u"منٽ"_s;
    // The text comes through a reference to the "pa" catalogue, the one row taken from there. If
    // that catalogue is not built in, the reference cannot be resolved.
    QTest::newRow("Sindhi catalogue's text") << &S::paid << u"ورکړې"_s;
    // No trailing blank here, because the next piece, you_will_loose, starts with one. The Urdu
    // pair differs: there this piece ends with a blank as well.
    QTest::newRow("joined: you alone, no blank") << &S::you_are_going_to << u"تاسو"_s;
    QTest::newRow("joined: leading blank, Latin full stop, question mark") << &S::you_will_loose << u" ړنګولو پله روان يئ پۀ داسې کولو سره به پۀ دې کاته کښې شوې داخلې ړنګې شي.اٰيا تاسو رښتيا ړنګول غواړئ؟"_s;
    QTest::newRow("joined: for deleting, no blank") << &S::to_delete << u"دَ ړنګولو دپاره"_s;
    QTest::newRow("joined: leading blank, colon") << &S::and_press << u" وليکئ او د ډيليټ بټن ووهئ:"_s;
    QTest::newRow("ends with the Urdu full stop") << &S::please_wait << u"مهرباني به وي انتظار وکړئ۔"_s;
    QTest::newRow("count as a word") << &S::one_entry << u"يوه داخله"_s;
    QTest::newRow("same text as amount") << &S::running_balance << u"پېسې"_s;
    QTest::newRow("heh with yeh above") << &S::sms_disabled << u" اېس اېم اېس صحيح نۀ وۀ"_s;
    QTest::newRow("leading blank, yeh with tail") << &S::to_add_entries_for_this_day_use_below_button << u" دَ نننۍ ورځې دَ داخلو دپاره لاندې بټن ووهئ"_s;
}

void tst_CataloguePs::texts()
{
    QFETCH(Getter, getter);
    QFETCH(QString, text);

    // The inner parentheses are required, since a call binds tighter than ".*". S::of() is
    // evaluated on each row and gives the texts of the locale loaded in initTestCase.
    QCOMPARE((S::of().*getter)(), text);
}

// Read keys the Pashto catalogue lacks show the English written at the lookup.
void tst_CataloguePs::englishFallbacks_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QString>("english");

    // The key is written out beside its getter because a member pointer cannot give its own name,
    // and the test needs both: the key for the raw catalogue, the getter for the text shown.
    QTest::newRow("iny") << u"iny"_s << &S::iny << u"In"_s;
    QTest::newRow("resend_otp_in") << u"resend_otp_in"_s << &S::resend_otp_in << u"Resend OTP in"_s;
    QTest::newRow("send_payment_reminders_3") << u"send_payment_reminders_3"_s << &S::send_payment_reminders_3
                                              << u"3- Send payment reminders"_s;
}

void tst_CataloguePs::englishFallbacks()
{
    QFETCH(QString, key);
    QFETCH(Getter, getter);
    QFETCH(QString, english);

    // Asks the catalogue itself, without any fallback. Were this left out, a Pashto row holding a
    // copy of the English text would pass the comparison below unnoticed.
    QCOMPARE(MessagesAll::_findExact(u"ps"_s)->lookupMessage(key), nullptr);
    QCOMPARE((S::of().*getter)(), english);
}

// Every row of the data file, references resolved against the catalogue they
// name; rows borrowed from Urdu or English also equal those data files.
void tst_CataloguePs::catalogueMatchesDataFile()
{
    const QJsonObject data = CatalogueFiles::catalogue(u"ps"_s);
    // Just the English and Urdu data files are held for the second check. A reference to another
    // catalogue, such as "paid" to "pa", is compared with the compiled catalogue alone.
    const QHash<QString, QJsonObject> sources = {
        {u"en"_s, CatalogueFiles::catalogue(u"en"_s)},
        {u"ur"_s, CatalogueFiles::catalogue(u"ur"_s)}};
    const MessageLookup *pashto = MessagesAll::_findExact(u"ps"_s);
    QVERIFY(pashto);
    QCOMPARE(pashto->localeName, u"ps"_s);
    QVERIFY(!data.isEmpty());
    // Keys are unique on both sides, so equal sizes plus finding each data key in the loop prove
    // that the key sets are the same. Without the size check an extra compiled row would go
    // unseen.
    QCOMPARE(pashto->messages.size(), data.size());
    for (auto it = data.begin(); it != data.end(); ++it) {
        const QString key = it.key();
        const QString *text = pashto->lookupMessage(key);
        QVERIFY2(text, qPrintable(key));
        // A plain string is the row's own text. Anything else is read as an object with "ref"
        // naming a catalogue and, optionally, "prefix" holding text to put in front.
        if (it.value().isString()) {
            QCOMPARE(*text, it.value().toString());
            continue;
        }
        const QJsonObject reference = it.value().toObject();
        const QString code = reference.value("ref"_L1).toString();
        // A reference without a prefix gives a null string here, which adds nothing when joined,
        // so both kinds of reference share the comparison below.
        const QString prefix = reference.value("prefix"_L1).toString();
        const MessageLookup *target = MessagesAll::_findExact(code);
        QVERIFY2(target, qPrintable(key + u" -> "_s + code));
        // A reference carries no key of its own: the text is looked up in the other catalogue
        // under the same key as the Pashto row.
        const QString *targetText = target->lookupMessage(key);
        QVERIFY2(targetText, qPrintable(key + u" -> "_s + code));
        QCOMPARE(*text, prefix + *targetText);
        if (sources.contains(code)) {
            // The compiled catalogues could agree with each other and still both be stale, so the
            // text is also held against the source file. The source row must be a plain string,
            // which means a reference to another reference fails here.
            const QJsonValue source = sources.value(code).value(key);
            QVERIFY2(source.isString(), qPrintable(key + u" -> "_s + code));
            QCOMPARE(*text, prefix + source.toString());
        }
    }
}

// Exactly the rows taken over from another catalogue are references; every
// other row holds a text of its own.
void tst_CataloguePs::referencesAreTheListedRows()
{
    const QStringList urdu = {
        u"Backup"_s, u"absent"_s, u"add_bill_no"_s, u"add_first_entry_of"_s, u"attendance"_s, u"auto"_s,
        u"avg"_s, u"bags_bags"_s, u"balance"_s, u"bank_profile"_s, u"bill"_s, u"bill_no"_s, u"bill_number"_s,
        u"bottles"_s, u"box"_s, u"bundle"_s, u"call_us"_s, u"can"_s, u"carton"_s, u"cash"_s, u"crate"_s,
        u"create_invoice"_s, u"credit"_s, u"data"_s, u"delete_bank_account"_s, u"delete_item"_s,
        u"details"_s, u"dozen"_s, u"enter_details"_s, u"foot_ft"_s, u"gallon"_s, u"gram_gm"_s,
        u"item_profile"_s, u"items"_s, u"kilogram_kg"_s, u"ledger_"_s, u"litre_ltr"_s, u"mann"_s,
        u"meter_m"_s, u"milligram"_s, u"mobile"_s, u"mobile_number"_s, u"one_item"_s, u"packet"_s,
        u"parties"_s, u"parties_settled"_s, u"party_settled"_s, u"pieces_pcs"_s, u"pound"_s, u"present"_s,
        u"qty"_s, u"quarter"_s, u"rate"_s, u"rate_purchase"_s, u"rate_sale"_s, u"rim"_s, u"roll"_s,
        u"services"_s, u"setteled"_s, u"sort_by"_s, u"staff"_s, u"stock"_s, u"than"_s, u"ton"_s, u"wage"_s};
    const QStringList english = {u"error"_s, u"pdf"_s, u"rs_0"_s, u"select_city"_s, u"select_province"_s};
    // Maps each key to a short mark of its source: "ur", "en" or "pa", with " +" added when the
    // row has a prefix. Listing a key twice has no effect, but a key in both lists would end up as
    // "en".
    QHash<QString, QString> expected;
    for (const QString &key : urdu)
        expected.insert(key, u"ur"_s);
    for (const QString &key : english)
        expected.insert(key, u"en"_s);
    expected.insert(u"enter_tolvarane_pin"_s, u"ur +"_s);
    expected.insert(u"paid"_s, u"pa"_s);

    QHash<QString, QString> found;
    const QJsonObject data = CatalogueFiles::catalogue(u"ps"_s);
    for (auto it = data.begin(); it != data.end(); ++it) {
        // Rows with their own text are passed over, so turning a listed reference into a copied
        // string makes its key missing from the result.
        if (!it.value().isObject())
            continue;
        const QJsonObject reference = it.value().toObject();
        // The mark records that a prefix exists, not what it says. For enter_tolvarane_pin it
        // gives "ur +"; the content of that prefix is checked separately at the end.
        found.insert(it.key(), reference.value("ref"_L1).toString()
                                   + (reference.contains("prefix"_L1) ? u" +"_s : QString()));
    }
    // Comparing whole maps catches a missing reference, an unlisted one and a wrong source in one
    // step. When a row is changed between text and reference, the lists above must change with it.
    QCOMPARE(found, expected);
    QCOMPARE(*MessagesAll::_findExact(u"ps"_s)->lookupMessage(u"enter_tolvarane_pin"_s),
             u' ' + *MessagesAll::_findExact(u"ur"_s)->lookupMessage(u"enter_tolvarane_pin"_s));
}

// Pashto letters, ASCII digits, the punctuation used and blanks. Latin stays
// in the unit codes only; the texts taken over as given (some in Urdu or
// Sindhi letters, some with vowel marks) are left out.
void tst_CataloguePs::scriptOfEveryText()
{
    const QString letters = u"آئابپتټثجځچڅحخدډذرړزژږسشښصضطظعغفقکګلمنڼوهیيېۍ"_s;
    // There is no line break, Latin full stop or Latin comma in this set, so a text using one of
    // them fails unless its key is among the given ones.
    const QString punctuation = u" !()-/:،؟۔"_s;
    // The exemption covers Latin letters alone; other characters in these four texts must still be
    // in the sets above.
    const QSet<QString> latinKeys = {u"hours"_s, u"quintal"_s, u"tola_tola"_s, u"yards"_s};
    const QSet<QString> givenKeys = {
        u"BackupInfo"_s, u"ByAZ"_s, u"ByZA"_s, u"CreateAnewTolvaranePIN"_s, u"add_customer_from_contacts"_s,
        u"add_entry_to"_s, u"add_overtime"_s, u"add_supplier_contacts"_s, u"amount"_s, u"and_press"_s,
        u"are_u_sure_you_want_to_logout"_s, u"bank"_s, u"bill_book"_s, u"business_type_small"_s, u"cancel"_s,
        u"cash_in"_s, u"cash_in_hand"_s, u"cash_out"_s, u"create_new_business_small"_s, u"customer"_s,
        u"delete_entry"_s, u"empty"_s, u"entry_karain"_s, u"gave12"_s,
        u"give_salary"_s, u"got12"_s, u"koi_entry_nahi"_s, u"late_fine"_s, u"minute_s"_s, u"one_entry"_s,
        u"otp_verification"_s, u"party"_s, u"payable"_s, u"pincode"_s, u"please_wait"_s, u"receivable"_s,
        u"remind_to_use_tolvarane"_s, u"running_balance"_s, u"save"_s, u"search"_s, u"select_language"_s,
        u"send_sms"_s, u"settings"_s, u"sms_disabled"_s, u"staff_book"_s, u"stock_book"_s,
        u"stock_in_report"_s, u"supplier"_s, u"to_add_entries_for_this_day_use_below_button"_s,
        u"to_delete"_s, u"tolvarane_locked"_s, u"user_phone"_s, u"weak"_s, u"youGave"_s, u"youGot"_s,
        u"you_are_going_to"_s, u"you_gave"_s, u"you_got"_s, u"you_will_loose"_s};

    const QJsonObject data = CatalogueFiles::catalogue(u"ps"_s);
    QVERIFY(!data.isEmpty());
    for (auto it = data.begin(); it != data.end(); ++it) {
        // References are skipped because their text follows the script of the catalogue they name.
        // A new Pashto text is checked by default, until its key is added to the given ones.
        if (!it.value().isString() || givenKeys.contains(it.key()))
            continue;
        const QString text = it.value().toString();
        // An empty text has no characters to fail on and a blank is allowed punctuation, so
        // without this check either would pass the loop.
        QVERIFY2(!text.trimmed().isEmpty(), qPrintable(it.key()));
        for (const QChar c : text) {
            const bool latin = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
            // Digits are accepted by their ASCII range, so Arabic-script digits are refused even
            // though they may look right in a Pashto text.
            const bool allowed = letters.contains(c) || punctuation.contains(c) || (c >= u'0' && c <= u'9')
                || (latin && latinKeys.contains(it.key()));
            // The hexadecimal code identifies characters that look alike or cannot be seen; a
            // stray Latin "A" is reported as U+41.
            QVERIFY2(allowed, qPrintable(u"%1: U+%2 in \"%3\""_s.arg(
                                  it.key(), QString::number(c.unicode(), 16), text)));
        }
    }
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included after it because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_CataloguePs)
#include "tst_catalogue_ps.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <intl.h>
#include <messagelookup.h>
#include <messagesall.h>
#include <s.h>

#include "cataloguefiles.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

using Getter = QString (S::*)() const;
Q_DECLARE_METATYPE(Getter)

class tst_CataloguePa : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void texts_data();
    void texts();
    void englishFallbacks_data();
    void englishFallbacks();
    void emptyEntryEndsTheDayLine();
    void joinedLines_data();
    void joinedLines();
    void catalogueMatchesDataFile();
    void referencesMatchTheirCatalogues();
    void unitsKeepTheirCode_data();
    void unitsKeepTheirCode();
    void countsKeepTheirFigure_data();
    void countsKeepTheirFigure();
    void scriptOfEveryText();

private:
};

void tst_CataloguePa::initTestCase()
{
    S::load(u"pa"_s);
    QCOMPARE(Intl::defaultLocale(), u"pa"_s);
    QVERIFY(Intl::lookupFor(u"pa"_s));
    QCOMPARE(Intl::lookupFor(u"pa"_s), MessagesAll::_findExact(u"pa"_s));
    QCOMPARE(MessagesAll::_findExact(u"pa"_s)->localeName, u"pa"_s);
}

// Texts whose blanks, breaks, markup or borrowed letters a careless copy, a
// trimming lookup or a letter-normalising editor would change.
void tst_CataloguePa::texts_data()
{
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QString>("text");

    QTest::newRow("leading blank") << &S::you_gave << u" اوھان کي ڏيڻا آھن"_s;
    QTest::newRow("leading blank before a two-word term") << &S::cash_in << u" شامل ڪيل ڪيش"_s;
    QTest::newRow("two blanks before, one after") << &S::setteled << u"  ادا ڪيل "_s;
    QTest::newRow("two leading blanks, ASCII figure") << &S::EnterSix << u"  6 انگن جو ڪوڊ ڏيو"_s;
    QTest::newRow("a word between blanks where English has one blank") << &S::empty << u" خالي "_s;
    QTest::newRow("leading full stop, trailing blank, Latin") << &S::otp_verification << u"۔ OTP جي تصديق "_s;
    QTest::newRow("leading blank, Latin in brackets") << &S::ByAZ << u" نالي جي لحاظ کان ترتيب(A-Z)"_s;
    QTest::newRow("Latin in brackets, no blank before") << &S::ByZA << u"نالي جي لحاظ کان ترتيب(Z-A)"_s;
    QTest::newRow("CDATA markup shown as stored") << &S::entry_karain << u"![CDATA[۾ داخلا ڪريو]]:"_s;
    QTest::newRow("two lines") << &S::CashEditDef << u"تبديليون موجوده اثرن تي\nاثر وجهن ٿيون"_s;
    QTest::newRow("slash between two postpositions") << &S::no_entries_exist_for << u"جي/۾ داخلا موجود ناھي"_s;
    QTest::newRow("Urdu letters for k and t") << &S::business << u"سیلیکٹ بزنس"_s;
    QTest::newRow("Urdu, slash and full stop") << &S::in_buy << u"میں / خریدیں۔"_s;
    QTest::newRow("Urdu, slash") << &S::out_sell << u"باہر / فروخت"_s;
    QTest::newRow("Urdu, not the Urdu catalogue's text") << &S::total_present << u"کل حاضر"_s;
    QTest::newRow("Pashto") << &S::paid << u"ورکړې"_s;
    QTest::newRow("Pashto, leading blank") << &S::stock_book << u" ذخیره کتاب"_s;
    QTest::newRow("Pashto letter k") << &S::bill_book << u"بل کتاب"_s;
    QTest::newRow("kasra after hamza") << &S::to_delete << u"ڊليٽ ڪرڻ لاءِ"_s;
    QTest::newRow("three full stops after each sentence") << &S::loading_data << u"ڊيٽا لوڊ پئي ٿئي۔۔۔ مھرباني ڪري انتظار ڪريو۔۔۔"_s;
    QTest::newRow("ASCII full stop") << &S::DaysAgo << u"ڏينھن پھرين ادا ڪرڻا ھيا."_s;
    QTest::newRow("product in Urdu letters") << &S::remind_to_use_tolvarane << u"ٹولوارین استعمال ڪرڻ جي ياد ڏياريندڙ"_s;
    QTest::newRow("Latin PIN") << &S::enter_tolvarane_pin << u"ٽولوارين جو PIN داخل ڪريو"_s;
    QTest::newRow("leading blank") << &S::CreateAnewTolvaranePIN << u" نئون ٽولوارين پن ٺاھيو"_s;
    QTest::newRow("ends with a question mark") << &S::you_will_loose << u"ڊليٽ ڪرڻ وڃو پيا۔ ايئن ڪرڻ سان اوھان جون ھن کاتي ۾ ڪيل سڀ داخلائون ڊليٽ ٿي وينديون۔ ڇا اوھان سچ ۾ ڊليٽ ڪرڻ چاھيو ٿا؟"_s;
    QTest::newRow("core term") << &S::delete_entry << u"داخلا ڊليٽ ڪريو"_s;
    QTest::newRow("core term") << &S::customer << u"ڪسٽمر"_s;
    QTest::newRow("empty") << &S::koi_entry_nahi << u""_s;
    QTest::newRow("unit name and Latin code") << &S::tola_tola << u"تولو (tola)"_s;
}

void tst_CataloguePa::texts()
{
    QFETCH(Getter, getter);
    QFETCH(QString, text);

    QCOMPARE((S::of().*getter)(), text);
}

// Read keys the catalogue lacks: the getter answers the English default.
void tst_CataloguePa::englishFallbacks_data()
{
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QString>("key");

    QTest::newRow("iny") << &S::iny << u"iny"_s;
    QTest::newRow("resend_otp_in") << &S::resend_otp_in << u"resend_otp_in"_s;
    QTest::newRow("select_salary_type") << &S::select_salary_type << u"select_salary_type"_s;
    QTest::newRow("send_payment_reminders_3") << &S::send_payment_reminders_3 << u"send_payment_reminders_3"_s;
}

void tst_CataloguePa::englishFallbacks()
{
    QFETCH(Getter, getter);
    QFETCH(QString, key);

    const QString english = CatalogueFiles::catalogue(u"en"_s).value(key).toString();
    QVERIFY(!english.isEmpty());
    QCOMPARE(MessagesAll::_findExact(u"pa"_s)->lookupMessage(key), nullptr);
    QCOMPARE((S::of().*getter)(), english);
}

// The entry exists and is empty, so the day pane's line ends with the date and
// one blank rather than with a fallback.
void tst_CataloguePa::emptyEntryEndsTheDayLine()
{
    const QString *text = MessagesAll::_findExact(u"pa"_s)->lookupMessage(u"koi_entry_nahi"_s);
    QVERIFY(text);
    QVERIFY(text->isEmpty());

    const S &s = S::of();
    const QString date = u"12/03/2024"_s;
    const QString line = s.no_entries_exist_for() + u'\n' + date + u' ' + s.koi_entry_nahi();
    QVERIFY(line.endsWith(u'\n' + date + u' '));
}

// The lines that screens join from pieces: a blank at a piece's edge would
// double the blank the screen puts beside the name or the number.
void tst_CataloguePa::joinedLines_data()
{
    QTest::addColumn<QString>("line");

    const S &s = S::of();
    const QString business = u"علي اسٽور"_s;
    QTest::newRow("delete business, first line")
        << s.you_are_going_to() + u" '"_s + business + u"' "_s + s.you_will_loose();
    QTest::newRow("delete business, second line") << s.to_delete() + u" '"_s + business + u"' "_s + s.and_press();
    QTest::newRow("code sent") << s.code_sent_to() + u' ' + u"03001234567"_s;
}

void tst_CataloguePa::joinedLines()
{
    QFETCH(QString, line);

    QVERIFY2(!line.contains(u"  "_s), qPrintable(line));
    QVERIFY2(!line.startsWith(u' ') && !line.endsWith(u' '), qPrintable(line));
}

// Every key of the data file is a read key and reaches the built catalogue;
// literal texts arrive unchanged.
void tst_CataloguePa::catalogueMatchesDataFile()
{
    const QJsonObject data = CatalogueFiles::catalogue(u"pa"_s);
    QVERIFY(!data.isEmpty());
    const QStringList readKeyList = CatalogueFiles::readKeys();
    QVERIFY(!readKeyList.isEmpty());
    const QSet<QString> readKeys(readKeyList.begin(), readKeyList.end());

    const MessageLookup *sindhi = MessagesAll::_findExact(u"pa"_s);
    QCOMPARE(sindhi->messages.size(), data.size());
    for (auto it = data.begin(); it != data.end(); ++it) {
        QVERIFY2(readKeys.contains(it.key()), qPrintable(it.key()));
        const QString *text = sindhi->lookupMessage(it.key());
        QVERIFY2(text, qPrintable(it.key()));
        if (it.value().isString())
            QCOMPARE(*text, it.value().toString());
        else
            QVERIFY2(it.value().isObject(), qPrintable(it.key()));
    }
    for (const QString &key : std::as_const(readKeys)) {
        const bool lacked = key == u"iny" || key == u"resend_otp_in" || key == u"select_salary_type"
            || key == u"send_payment_reminders_3" || key == u"_1_add_staff"
            || key == u"_2_maintain_daily_attendance" || key == u"_3_manage_your_staff_salaries";
        QVERIFY2(data.contains(key) != lacked, qPrintable(key));
    }
    QCOMPARE(sindhi->lookupMessage(u"google_maps_key"_s), nullptr);
}

// A reference shows the other catalogue's text character for character, with
// nothing added around it.
void tst_CataloguePa::referencesMatchTheirCatalogues()
{
    const QJsonObject data = CatalogueFiles::catalogue(u"pa"_s);
    const QJsonObject english = CatalogueFiles::catalogue(u"en"_s);
    const MessageLookup *sindhi = MessagesAll::_findExact(u"pa"_s);
    QSet<QString> codes;
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (!it.value().isObject())
            continue;
        const QJsonObject reference = it.value().toObject();
        QCOMPARE(reference.keys(), QStringList{u"ref"_s});
        const QString code = reference.value("ref"_L1).toString();
        codes.insert(code);
        const MessageLookup *target = MessagesAll::_findExact(code);
        QVERIFY2(target, qPrintable(code));
        const QString *expected = target->lookupMessage(it.key());
        QVERIFY2(expected, qPrintable(code + u' ' + it.key()));
        QCOMPARE(*sindhi->lookupMessage(it.key()), *expected);
        if (code == u"en")
            QCOMPARE(*expected, english.value(it.key()).toString());
    }
    QCOMPARE(codes, (QSet<QString>{u"en"_s, u"ur"_s, u"ps"_s}));
}

void tst_CataloguePa::unitsKeepTheirCode_data()
{
    QTest::addColumn<QString>("key");

    for (const QString &key :
         {u"bags_bags"_s, u"bottles"_s, u"box"_s, u"bundle"_s, u"can"_s, u"carton"_s, u"crate"_s, u"dozen"_s,
          u"foot_ft"_s, u"gallon"_s, u"gram_gm"_s, u"hours"_s, u"kilogram_kg"_s, u"litre_ltr"_s, u"mann"_s,
          u"meter_m"_s, u"milligram"_s, u"packet"_s, u"pieces_pcs"_s, u"pound"_s, u"quarter"_s, u"quintal"_s,
          u"rim"_s, u"roll"_s, u"than"_s, u"tola_tola"_s, u"ton"_s, u"yards"_s})
        QTest::newRow(qPrintable(key)) << key;
}

// A unit shows its name in Arabic script (vowel marks included) and then the
// English default's code.
void tst_CataloguePa::unitsKeepTheirCode()
{
    QFETCH(QString, key);

    const QString english = CatalogueFiles::catalogue(u"en"_s).value(key).toString();
    const QString code = english.mid(english.lastIndexOf(u" ("_s));
    QVERIFY2(code.startsWith(u" (") && code.endsWith(u')'), qPrintable(english));
    const QString *text = MessagesAll::_findExact(u"pa"_s)->lookupMessage(key);
    QVERIFY(text);
    QVERIFY2(text->endsWith(code), qPrintable(*text));
    const QString name = text->chopped(code.size());
    QVERIFY(!name.isEmpty());
    for (const QChar c : name) {
        const bool arabic = c.script() == QChar::Script_Arabic || c.script() == QChar::Script_Inherited;
        QVERIFY2(arabic || c == u' ', qPrintable(*text));
    }
}

void tst_CataloguePa::countsKeepTheirFigure_data()
{
    QTest::addColumn<QString>("key");

    for (const QString &key :
         {u"one_customer"_s, u"one_customer_payable"_s, u"one_customer_receivable"_s, u"one_customer_settled"_s,
          u"one_entry"_s, u"one_item"_s, u"zero_customer"_s, u"zero_customer_payable"_s,
          u"zero_customer_receivable"_s, u"zero_customer_settled"_s, u"zero_entries"_s})
        QTest::newRow(qPrintable(key)) << key;
}

// The ASCII figure and the blank after it lead, as in the English default.
void tst_CataloguePa::countsKeepTheirFigure()
{
    QFETCH(QString, key);

    const QString english = CatalogueFiles::catalogue(u"en"_s).value(key).toString();
    const QString *text = MessagesAll::_findExact(u"pa"_s)->lookupMessage(key);
    QVERIFY(text);
    QCOMPARE(text->left(2), english.left(2));
    QVERIFY(text->left(2) == u"1 " || text->left(2) == u"0 ");
    QVERIFY2(text->at(2).script() == QChar::Script_Arabic, qPrintable(*text));
}

// The catalogue's own texts use Sindhi's letters, ASCII digits and Sindhi
// punctuation; Urdu's forms of k, t, d, r, h and yeh do not belong there.
// The texts settled with the translators keep their borrowed letters, marks
// and Latin, so they are left out; no text carries a direction mark or a tatweel.
void tst_CataloguePa::scriptOfEveryText()
{
    const QString sindhiLetters = u"ءآئابپتثجچحخدذرزسشصضطظعغفقلمنوهيٺٻٽٿڀڃڄڇڊڌڍڏڙڦڪکگڱڳڻھ۽۾"_s;
    const QString marks = u"\u0650"_s; // the kasra of لاءِ and سواءِ
    const QString punctuation = u"۔؟، !()-/:"_s;
    static const QSet<QString> settledKeys = {
        u"ByAZ"_s, u"ByZA"_s, u"CashEditDef"_s, u"CreateAnewTolvaranePIN"_s, u"DaysAgo"_s, u"EnterSix"_s,
        u"absent"_s, u"add_supplier_contacts"_s, u"and_press"_s, u"bank"_s, u"bill_book"_s, u"business"_s,
        u"cancel"_s, u"cash_in"_s, u"cash_in_hand"_s, u"cash_out"_s, u"code_sent_to"_s, u"customer"_s,
        u"delete_entry"_s, u"empty"_s, u"enter_tolvarane_pin"_s, u"entry_karain"_s, u"gave12"_s,
        u"give_salary"_s, u"got12"_s, u"hourly"_s, u"in_buy"_s, u"koi_entry_nahi"_s, u"late_fine"_s,
        u"loading_data"_s, u"no_entries_exist_for"_s, u"otp_verification"_s, u"out_sell"_s, u"paid"_s,
        u"payable"_s, u"please_wait"_s, u"rate_purchase"_s, u"rate_sale"_s, u"receivable"_s,
        u"remind_to_use_tolvarane"_s, u"save"_s, u"search"_s, u"select_language"_s, u"setteled"_s,
        u"settings"_s, u"staff_book"_s, u"stock_book"_s, u"stock_in_report"_s, u"to_delete"_s,
        u"tolvarane_locked"_s, u"total_present"_s, u"you_are_going_to"_s, u"you_gave"_s, u"you_got"_s,
        u"you_will_loose"_s
    };
    static const QRegularExpression controls(u"[\u0640\u061C\u200E\u200F\u202A-\u202E\u2066-\u2069]"_s);

    const QJsonObject data = CatalogueFiles::catalogue(u"pa"_s);
    QVERIFY(!data.isEmpty());
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (!it.value().isString() || settledKeys.contains(it.key()))
            continue;
        const QString text = it.value().toString();
        QVERIFY2(!text.isEmpty(), qPrintable(it.key()));
        for (const QChar c : text) {
            const bool latin = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
            const bool allowed = sindhiLetters.contains(c) || marks.contains(c) || punctuation.contains(c)
                || (c >= u'0' && c <= u'9') || (latin && it.key() == u"tola_tola");
            QVERIFY2(allowed, qPrintable(u"%1: U+%2 in \"%3\""_s.arg(
                                  it.key(), QString::number(c.unicode(), 16).toUpper(), text)));
        }
    }

    const MessageLookup *sindhi = MessagesAll::_findExact(u"pa"_s);
    for (auto it = sindhi->messages.begin(); it != sindhi->messages.end(); ++it)
        QVERIFY2(!it.value().contains(controls), qPrintable(it.key()));
}

QTEST_GUILESS_MAIN(tst_CataloguePa)
#include "tst_catalogue_pa.moc"

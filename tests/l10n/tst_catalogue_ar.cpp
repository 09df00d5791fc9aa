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
// Holds the generated Arabic catalogue against its JSON data file and against the catalogues it
// borrows from. initTestCase() loads Arabic once, and the later tests read it in two ways:
// arabic() gives the bare table, where a missing key is null, while the getters of S fall back to
// English. CatalogueFiles reads the JSON below TOLVARANE_SOURCE_DIR, which must therefore be set.
// Getter is declared as a metatype so that pointers to those getters can stand in a data column.
Q_DECLARE_METATYPE(Getter)

class tst_CatalogueAr : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void texts_data();
    void texts();
    void negativeButtonSharesEmptyDayText();
    void englishFallbacks_data();
    void englishFallbacks();
    void catalogueMatchesDataFile();
    void references_data();
    void references();
    void noOtherReferences();
    void units_data();
    void units();
    void counts_data();
    void counts();
    void scriptOfEveryText();

private:
    static const MessageLookup *arabic();
};

const MessageLookup *tst_CatalogueAr::arabic()
{
    // Asks for the table of this exact code, so a null from its lookup means that Arabic itself
    // lacks the key.
    return MessagesAll::_findExact(u"ar"_s);
}

void tst_CatalogueAr::initTestCase()
{
    S::load(u"ar"_s);
    QCOMPARE(Intl::defaultLocale(), u"ar"_s);
    // Checked on its own first, since the comparison after it would also hold for two null
    // pointers.
    QVERIFY(Intl::lookupFor(u"ar"_s));
    // The registered table is the same object as the one arabic() returns, so checks through S and
    // checks on the table concern the same texts.
    QCOMPARE(Intl::lookupFor(u"ar"_s), arabic());
}

// Texts whose blanks, breaks, marks or mixed scripts a careless copy, a
// trimming lookup or a reshaping step would lose.
void tst_CatalogueAr::texts_data()
{
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QString>("text");

    QTest::newRow("lone slash after the date") << &S::koi_entry_nahi << u"/"_s;
    QTest::newRow("one blank: empty") << &S::empty << u" "_s;
    QTest::newRow("one blank: entry_karain") << &S::entry_karain << u" "_s;
    QTest::newRow("tatweel before the line break") << &S::no_entries_exist_for << u"لا توجد مدخلات ل\u0640"_s;
    QTest::newRow("damma, tatweel at the end") << &S::add_first_entry_of << u"أضف الم\u064Fدخل الأول ل\u0640"_s;
    // This and the next three are pieces of joined sentences. The blanks and the full stop at
    // their edges belong to the text, and trimming them would run it into its neighbour.
    QTest::newRow("joined: trailing blank before the name") << &S::you_are_going_to << u"ستقوم بحذف "_s;
    QTest::newRow("joined: leading full stop") << &S::you_will_loose << u". هل أنت متأكد؟"_s;
    QTest::newRow("joined: Arabic comma, trailing blank") << &S::to_delete << u"للحذف، اكتب "_s;
    QTest::newRow("joined: leading blank, colon") << &S::and_press << u" واضغط على زر الحذف:"_s;
    QTest::newRow("two lines, ellipsis each") << &S::loading_data
                                              << u"جار تحميل البيانات…\n… من فضلك انتظر"_s;
    QTest::newRow("ellipsis character") << &S::please_wait << u"من فضلك انتظر…"_s;
    QTest::newRow("code before the word") << &S::carton << u"(ctn) كرتون"_s;
    QTest::newRow("code right after the word") << &S::can << u"يمكن(can)"_s;
    QTest::newRow("code in Arabic letters") << &S::kilogram_kg << u"كيلوجرام (كجم)"_s;
    QTest::newRow("PIN inside Arabic") << &S::CreateAnewTolvaranePIN << u"أنشئ رمز PIN جديد لتولفارين"_s;
    QTest::newRow("PIN, product name") << &S::enter_tolvarane_pin << u"أدخل رمز PIN لتولفارين"_s;
    QTest::newRow("Arabic letter range") << &S::ByZA << u"أبجدي (ي-أ)"_s;
    QTest::newRow("colon after the word") << &S::balance << u"الرصيد:"_s;
    QTest::newRow("hamza below") << &S::cancel << u"إلغاء"_s;
    QTest::newRow("text unlike the English") << &S::bill << u"مشروع قانون"_s;
    QTest::newRow("text unlike the English, one word") << &S::item << u"أضف"_s;
}

void tst_CatalogueAr::texts()
{
    QFETCH(Getter, getter);
    QFETCH(QString, text);

    // The inner brackets are needed, because a call binds tighter than .* does.
    QCOMPARE((S::of().*getter)(), text);
}

// The dialogs that delete a party or a stock entry label their negative button
// with the empty-day sentence's text.
void tst_CatalogueAr::negativeButtonSharesEmptyDayText()
{
    const S &s = S::of();
    QCOMPARE(s.no(), s.no_entries_exist_for());
    // The English text here would mean that the row is missing and the fallback answered.
    QVERIFY(s.no() != u"No"_s);
}

// Keys the Arabic catalogue lacks show their English text, the read ones
// through S too.
void tst_CatalogueAr::englishFallbacks_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<Getter>("getter");

    QTest::newRow("Backup") << u"Backup"_s << &S::Backup;
    QTest::newRow("iny") << u"iny"_s << &S::iny;
    QTest::newRow("resend_otp_in") << u"resend_otp_in"_s << &S::resend_otp_in;
    QTest::newRow("send_payment_reminders_3") << u"send_payment_reminders_3"_s << &S::send_payment_reminders_3;
    // A null getter marks a key checked through the table and Intl alone; englishFallbacks() skips
    // the S part for it.
    QTest::newRow("not read: enter_cnic") << u"enter_cnic"_s << Getter();
    QTest::newRow("not read: readymade_catalogue") << u"readymade_catalogue"_s << Getter();
}

void tst_CatalogueAr::englishFallbacks()
{
    QFETCH(QString, key);
    QFETCH(Getter, getter);

    // Null, not an empty text: the row is absent, which is what lets the fallback in.
    QCOMPARE(arabic()->lookupMessage(key), nullptr);
    const QString english = CatalogueFiles::catalogue(u"en"_s).value(key).toString();
    // Intl::message() hands back its first argument when the current catalogue lacks the key.
    QCOMPARE(Intl::message(english, key), english);
    if (getter) {
        // An empty text would come from an unreadable data file or a missing key, and the
        // comparison below could then hold for the wrong reason.
        QVERIFY(!english.isEmpty());
        QCOMPARE((S::of().*getter)(), english);
    }
}

void tst_CatalogueAr::catalogueMatchesDataFile()
{
    const QJsonObject data = CatalogueFiles::catalogue(u"ar"_s);
    // An unreadable file yields an empty object, and the loop below would then check nothing.
    QVERIFY(!data.isEmpty());
    const MessageLookup *catalogue = arabic();
    QVERIFY(catalogue);
    QCOMPARE(catalogue->localeName, u"ar"_s);
    // Equal sizes, together with finding each data key in the table below, mean that the table
    // holds no extra key.
    QCOMPARE(catalogue->messages.size(), data.size());
    for (auto it = data.begin(); it != data.end(); ++it) {
        const QString *text = catalogue->lookupMessage(it.key());
        // Ends the test with the key's name before the pointer is used.
        QVERIFY2(text, qPrintable(it.key()));
        // A row that refers to another catalogue is followed to its text, so plain and borrowed
        // rows are compared alike.
        QCOMPARE(*text, CatalogueFiles::resolved(u"ar"_s, it.key()));
    }

    // Every key the program reads is there but those that fall back: four, and
    // the staff book's intro lines.
    const QStringList readKeys = CatalogueFiles::readKeys();
    QVERIFY(!readKeys.isEmpty());
    // A key newly read by the program needs a row in the Arabic data or an entry here, or the
    // comparison of the sets fails.
    const QSet<QString> fallBack = {u"Backup"_s, u"iny"_s, u"resend_otp_in"_s, u"send_payment_reminders_3"_s,
                                    u"_1_add_staff"_s, u"_2_maintain_daily_attendance"_s,
                                    u"_3_manage_your_staff_salaries"_s};
    QSet<QString> expected;
    for (const QString &key : readKeys)
        if (!fallBack.contains(key))
            expected.insert(key);
    // Kept in a variable because both iterators must come from one list; two calls to keys() would
    // give two.
    const QList<QString> keys = catalogue->messages.keys();
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()), expected);

    // backup and Backup differ by case only; the Arabic one is there.
    QCOMPARE(S::of().backup(), data.value("backup"_L1).toString());
    // Differing from the English shows that the Arabic row answered and not the fallback.
    QVERIFY(S::of().backup() != CatalogueFiles::catalogue(u"en"_s).value("backup"_L1).toString());
}

// Rows that hold another catalogue's text hold it character for character,
// as that catalogue answers it.
void tst_CatalogueAr::references_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("code");

    // Rows borrowed from Urdu; the second group is borrowed from English. The same twelve keys are
    // listed again in noOtherReferences(), and the two must agree.
    for (const QString &key : {u"bank_profile"_s, u"bill_num"_s, u"cash"_s, u"cnic"_s, u"credit"_s,
                               u"delete_bank_account"_s, u"milligram"_s, u"staff"_s, u"than"_s})
        QTest::newRow(qPrintable(key)) << key << u"ur"_s;
    for (const QString &key : {u"pdf"_s, u"select_city"_s, u"select_province"_s})
        QTest::newRow(qPrintable(key)) << key << u"en"_s;
}

void tst_CatalogueAr::references()
{
    QFETCH(QString, key);
    QFETCH(QString, code);

    const QJsonObject reference = CatalogueFiles::catalogue(u"ar"_s).value(key).toObject();
    QCOMPARE(reference.value("ref"_L1).toString(), code);
    // With ref as the sole member there is no prefix or suffix, so the borrowed text must come out
    // unchanged.
    QCOMPARE(reference.size(), 1);

    // The other side is the generated table, not its JSON, so this compares what the program
    // itself would show in both languages.
    const MessageLookup *other = MessagesAll::_findExact(code);
    QVERIFY(other);
    const QString *theirs = other->lookupMessage(key);
    QVERIFY(theirs);
    QVERIFY(!theirs->isEmpty());
    QCOMPARE(*arabic()->lookupMessage(key), *theirs);
}

// No row other than the listed ones borrows another catalogue's text.
void tst_CatalogueAr::noOtherReferences()
{
    const QSet<QString> listed = {u"bank_profile"_s, u"bill_num"_s, u"cash"_s, u"cnic"_s, u"credit"_s,
                                  u"delete_bank_account"_s, u"milligram"_s, u"staff"_s, u"than"_s,
                                  u"pdf"_s, u"select_city"_s, u"select_province"_s};
    QSet<QString> found;
    const QJsonObject data = CatalogueFiles::catalogue(u"ar"_s);
    for (auto it = data.begin(); it != data.end(); ++it)
        if (it.value().isObject())
            found.insert(it.key());
    // Comparing sets catches both a new reference and a listed one that has become plain text.
    QCOMPARE(found, listed);
}

// The unit's short code is the one in brackets at the end of the English text.
void tst_CatalogueAr::units_data()
{
    QTest::addColumn<QString>("key");
    // Where the Latin code stands: after the name, before it, or nowhere, as when kilogram_kg has
    // its code in Arabic letters.
    QTest::addColumn<QString>("form");

    for (const QString &key : {u"bottles"_s, u"box"_s, u"bundle"_s, u"can"_s, u"crate"_s, u"dozen"_s, u"gallon"_s,
                               u"hours"_s, u"mann"_s, u"milligram"_s, u"packet"_s, u"pound"_s, u"quarter"_s,
                               u"quintal"_s, u"rim"_s, u"roll"_s, u"than"_s, u"ton"_s, u"yards"_s})
        QTest::newRow(qPrintable(key)) << key << u"code after"_s;
    QTest::newRow("carton") << u"carton"_s << u"code before"_s;
    for (const QString &key : {u"bags_bags"_s, u"foot_ft"_s, u"gram_gm"_s, u"kilogram_kg"_s, u"litre_ltr"_s,
                               u"meter_m"_s, u"pieces_pcs"_s, u"tola_tola"_s})
        QTest::newRow(qPrintable(key)) << key << u"no Latin code"_s;
}

void tst_CatalogueAr::units()
{
    QFETCH(QString, key);
    QFETCH(QString, form);

    const QString english = CatalogueFiles::catalogue(u"en"_s).value(key).toString();
    // Takes the lower-case letters in the last brackets, so an English text ending in "(ctn)"
    // gives ctn. Units without a Latin code in Arabic must still have one in English.
    const QRegularExpressionMatch codeMatch = QRegularExpression(u"\\(([a-z]+)\\)$"_s).match(english);
    QVERIFY2(codeMatch.hasMatch(), qPrintable(english));
    const QString code = codeMatch.captured(1);
    const QString bracketed = u'(' + code + u')';

    const QString *text = arabic()->lookupMessage(key);
    QVERIFY(text);
    QVERIFY(!text->contains(u"  "_s));
    // What is left without the code: "(ctn) كرتون" gives "كرتون". The next check wants this part
    // present and free of Latin letters, so a wrong or second code fails there.
    const QString name = QString(*text).remove(bracketed).trimmed();
    QVERIFY2(!name.isEmpty() && !name.contains(QRegularExpression(u"[A-Za-z]"_s)), qPrintable(*text));
    if (form == u"code after"_s)
        QVERIFY2(text->endsWith(bracketed), qPrintable(*text));
    else if (form == u"code before"_s)
        QCOMPARE(*text, bracketed + u' ' + name);
    else
        QVERIFY2(!text->contains(QRegularExpression(u"[A-Za-z]"_s)), qPrintable(*text));
}

void tst_CatalogueAr::counts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<bool>("figureFirst");

    for (const QString &key : {u"one_customer"_s, u"one_customer_payable"_s, u"one_customer_receivable"_s,
                               u"one_customer_settled"_s, u"one_entry"_s})
        QTest::newRow(qPrintable(key)) << key << u"1"_s << true;
    for (const QString &key : {u"zero_customer"_s, u"zero_customer_payable"_s, u"zero_customer_receivable"_s,
                               u"zero_customer_settled"_s, u"zero_entries"_s, u"rs_0"_s})
        QTest::newRow(qPrintable(key)) << key << u"0"_s << true;
    // The one text with its figure at the end.
    QTest::newRow("one_item") << u"one_item"_s << u"1"_s << false;
}

// ASCII figure and one blank, then Arabic words only.
void tst_CatalogueAr::counts()
{
    QFETCH(QString, key);
    QFETCH(QString, figure);
    QFETCH(bool, figureFirst);

    const QString *text = arabic()->lookupMessage(key);
    QVERIFY(text);
    QVERIFY2(figureFirst ? text->startsWith(figure + u' ') : text->endsWith(u' ' + figure), qPrintable(*text));
    // Drops the figure and its blank, two characters because each figure in the rows is a single
    // digit.
    const QString words = figureFirst ? text->mid(2) : text->chopped(2);
    // The first character may not be a blank and the last may not either, so a second blank beside
    // the figure fails: "1  x" leaves " x", which does not match.
    static const QRegularExpression arabicWords(u"^[^ 0-9A-Za-z][^0-9A-Za-z]*(?<! )$"_s);
    QVERIFY2(arabicWords.match(words).hasMatch(), qPrintable(*text));
    // The ending must be the very text of the payable label, so changing one means changing the
    // other; receivable works the same way.
    if (key.endsWith(u"_payable"_s))
        QVERIFY(text->endsWith(S::of().payable()));
    else if (key.endsWith(u"_receivable"_s))
        QVERIFY(text->endsWith(S::of().receivable()));
}

// Arabic letters (no Persian or Urdu forms), the short vowels, Arabic and
// ASCII punctuation and ASCII digits. Latin belongs to the bracketed unit
// codes and to the word PIN; the tatweel and the line break only to the texts
// that have them. Rows that hold another catalogue's text answer to that one.
void tst_CatalogueAr::scriptOfEveryText()
{
    // Persian ک and ی look much like Arabic ك and ي but are other code points, so a text typed
    // with them fails here.
    const QString letters = u"ءآأؤإئابةتثجحخدذرزسشصضطظعغفقكلمنهوىي"_s;
    const QString punctuation = u"؟، .:!()/-…"_s;
    // The units with a Latin code from units_data(), less milligram and than: those two are
    // borrowed rows, which the loop passes over.
    const QSet<QString> unitCodeKeys = {u"bottles"_s, u"box"_s, u"bundle"_s, u"can"_s, u"carton"_s,
                                        u"crate"_s, u"dozen"_s, u"gallon"_s, u"hours"_s, u"mann"_s,
                                        u"packet"_s, u"pound"_s, u"quarter"_s, u"quintal"_s, u"rim"_s,
                                        u"roll"_s, u"ton"_s, u"yards"_s};
    const QSet<QString> pinKeys = {u"CreateAnewTolvaranePIN"_s, u"enter_tolvarane_pin"_s, u"ConfirmNewPIN"_s,
                                   u"ForgotPIN"_s};
    // "no" is here because it has the same text as no_entries_exist_for.
    const QSet<QString> tatweelKeys = {u"no"_s, u"no_entries_exist_for"_s, u"add_first_entry_of"_s};
    const QSet<QString> lineBreakKeys = {u"loading_data"_s};
    static const QRegularExpression unitCode(u"\\([a-z]+\\)"_s);

    const QJsonObject data = CatalogueFiles::catalogue(u"ar"_s);
    QVERIFY(!data.isEmpty());
    for (auto it = data.begin(); it != data.end(); ++it) {
        // A borrowed row may hold letters outside the Arabic set; references() compares it with
        // its source instead.
        if (it.value().isObject())
            continue;
        const QString key = it.key();
        // The data file supplies the key and the generated table the text;
        // catalogueMatchesDataFile() checks that each key is there.
        const QString text = *arabic()->lookupMessage(key);
        QString rest = text;
        if (unitCodeKeys.contains(key)) {
            // Exactly one code is allowed. Once it is taken out, any Latin letter still in the
            // text is an error, and PIN is handled the same way.
            QCOMPARE(text.count(unitCode), 1);
            rest.remove(unitCode);
        }
        if (pinKeys.contains(key)) {
            QCOMPARE(text.count(u"PIN"_s), 1);
            rest.remove(u"PIN"_s);
        }
        for (const QChar c : rest) {
            // U+064B to U+0652 are the Arabic vowel signs with their doubled forms, the shadda and
            // the sukun.
            const bool allowed = letters.contains(c) || (c >= u'\u064B' && c <= u'\u0652')
                || punctuation.contains(c) || (c >= u'0' && c <= u'9')
                || (c == u'\u0640' && tatweelKeys.contains(key)) || (c == u'\n' && lineBreakKeys.contains(key));
            // The code point is given in hexadecimal because a stray mark or a lookalike letter
            // can hardly be told apart in the printed text.
            QVERIFY2(allowed, qPrintable(u"%1: U+%2 in \"%3\""_s.arg(
                                  key, QString::number(c.unicode(), 16), text)));
        }
    }
}

QTEST_GUILESS_MAIN(tst_CatalogueAr)
#include "tst_catalogue_ar.moc"

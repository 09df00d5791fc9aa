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

class tst_CatalogueAz : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void texts_data();
    void texts();
    void unreadTexts_data();
    void unreadTexts();
    void inBesideOut();
    void englishFallbacks_data();
    void englishFallbacks();
    void countTexts_data();
    void countTexts();
    void localeSelectsCatalogue_data();
    void localeSelectsCatalogue();
    void catalogueMatchesDataFile();
    void scriptOfEveryText();

private:
    static const MessageLookup *romanUrdu() { return MessagesAll::_findExact(u"az"_s); }
};

void tst_CatalogueAz::initTestCase()
{
    S::load(u"az"_s);
    QCOMPARE(Intl::defaultLocale(), u"az"_s);
    QVERIFY(romanUrdu());
    QCOMPARE(Intl::lookupFor(u"az"_s), romanUrdu());
}

// Texts whose blanks, breaks, capitals or single characters a careless copy, a
// trimming lookup or a fallback on "empty" would lose.
void tst_CatalogueAz::texts_data()
{
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QString>("text");

    QTest::newRow("one blank, not the English") << &S::add_entry_to << u" "_s;
    QTest::newRow("one blank, as in English") << &S::empty << u" "_s;
    QTest::newRow("empty, not the English") << &S::type << u""_s;
    QTest::newRow("empty, not the English") << &S::no_entries_exist_for << u""_s;
    QTest::newRow("words where English has none") << &S::koi_entry_nahi << u"mein koi Entry mojod Nhi"_s;
    QTest::newRow("trailing blank") << &S::youGave << u"Aapne "_s;
    QTest::newRow("no blank") << &S::youGot << u"Aapko"_s;
    QTest::newRow("joined: trailing blank") << &S::you_are_going_to << u"Aap "_s;
    QTest::newRow("joined: leading blank")
        << &S::you_will_loose
        << u" delete karne jaa rahe hain. Aisa karne se aap ki is khata me ki hui entries delete ho jayengi. "
           "Kya aap sach me delete karna chahtey hain?"_s;
    QTest::newRow("leading blank, capitals") << &S::ConfirmNewPIN << u" NEW PIN KI TASDEEQ KREIN"_s;
    QTest::newRow("leading blank, English") << &S::emtries << u" Entries"_s;
    QTest::newRow("no leading blank, English") << &S::Entries << u"Entries"_s;
    QTest::newRow("English trailing blank dropped") << &S::BackupInfo << u"Backup Now"_s;
    QTest::newRow("English trailing blank dropped") << &S::total << u"Total"_s;
    QTest::newRow("two lines")
        << &S::CashEditDef << u"Changes karny par apki majoda\nraqam ledger main bhe tabdel hogi."_s;
    QTest::newRow("capitals") << &S::gave12 << u"AAPNE DIYE"_s;
    QTest::newRow("capitals, shared text") << &S::got << u"AAPKO MILE"_s;
    QTest::newRow("capitals, shared text") << &S::got12 << u"AAPKO MILE"_s;
    QTest::newRow("capitals, question mark") << &S::ForgotPIN << u"PIN YAD NAI HY?"_s;
    QTest::newRow("product name in capitals") << &S::CreateAnewTolvaranePIN << u"NEW TOLVARANE PIN BNAYEN"_s;
    QTest::newRow("capitals, not the English") << &S::create << u"CREATE BUSINESS"_s;
    QTest::newRow("odd capitals") << &S::today << u"AAj"_s;
    QTest::newRow("no question mark") << &S::are_u_sure_you_want_to_logout << u"Kya ap logout karna chahty hain"_s;
    QTest::newRow("ellipsis for three dots") << &S::enter_details << u"Enter details…"_s;
    QTest::newRow("ellipsis, as in English") << &S::loading_data << u"Loading data…"_s;
    QTest::newRow("Backup") << &S::Backup << u"Backup"_s;
    QTest::newRow("backup, differs by case only") << &S::backup << u"Backup mukamal."_s;
    QTest::newRow("no colon") << &S::currencyy << u"Business Currency"_s;
    QTest::newRow("digits first") << &S::EnterSix << u"6 digits ka OTP dein"_s;
    QTest::newRow("Latin in brackets") << &S::ByZA << u"Nam k hisab se (Z-A)"_s;
    QTest::newRow("given misspelling") << &S::flat_buildind_house << u"Flat/Buildind/House"_s;
    QTest::newRow("English kept") << &S::resend_otp_in << u"Resend OTP in"_s;
}

void tst_CatalogueAz::texts()
{
    QFETCH(Getter, getter);
    QFETCH(QString, text);

    QCOMPARE((S::of().*getter)(), text);
}

// Keys no screen reads have no getter; their texts still stand as stored.
void tst_CatalogueAz::unreadTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");

    QTest::newRow("entity kept, not decoded") << u"FreshChicken"_s << u"Fresh Chicken, Fish &amp; Meat"_s;
    QTest::newRow("trailing blank") << u"home"_s << u"Home "_s;
    QTest::newRow("one word") << u"cash_register"_s << u"Cashbook"_s;
    QTest::newRow("one blank where English is empty") << u"Rs2"_s << u" "_s;
    QTest::newRow("empty") << u"summary_of"_s << u""_s;
    QTest::newRow("two blanks") << u"from"_s << u"  "_s;
    QTest::newRow("three blanks") << u"to"_s << u"   "_s;
}

void tst_CatalogueAz::unreadTexts()
{
    QFETCH(QString, key);
    QFETCH(QString, text);

    const QString *stored = romanUrdu()->lookupMessage(key);
    QVERIFY(stored);
    QCOMPARE(*stored, text);
}

// A bank party's ledger puts the English "In" of a lacking key beside this
// catalogue's "OUT".
void tst_CatalogueAz::inBesideOut()
{
    const S &s = S::of();
    QCOMPARE(s.iny(), u"In"_s);
    QCOMPARE(s.out(), u"OUT"_s);
    QCOMPARE(s.send_payment_reminders_3(), u"3- Send payment reminders"_s);
}

void tst_CatalogueAz::englishFallbacks_data()
{
    QTest::addColumn<QString>("key");

    for (const QString &key :
         {u"iny"_s, u"send_payment_reminders_3"_s, u"add_customers_1"_s, u"add_entries_and_maintain_1"_s,
          u"choose_from_thousands_of_ready"_s, u"easy_paisa2"_s, u"enter_cnic"_s, u"google_maps_key"_s,
          u"readymade_catalogue"_s, u"send_sms_and_get_3x_faster_payments"_s, u"statuss"_s,
          u"this_contact_is_already_using_tolvarane_n_invite_other_friends_to_earn_upto_rs_1000"_s})
        QTest::newRow(qPrintable(key)) << key;
}

void tst_CatalogueAz::englishFallbacks()
{
    QFETCH(QString, key);

    const QJsonObject english = CatalogueFiles::catalogue(u"en"_s);
    QVERIFY(english.contains(key));
    QCOMPARE(romanUrdu()->lookupMessage(key), nullptr);
    const QString fallback = english.value(key).toString();
    QCOMPARE(Intl::message(fallback, key), fallback);
}

// The English text with the word after " - " in Roman Urdu; the leading blank
// of the plural customer texts stays, since the hint puts a blank of its own
// after the number.
void tst_CatalogueAz::countTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("englishWord");
    QTest::addColumn<QString>("word");

    const QList<std::pair<QString, QString>> words = {
        {u"receivable"_s, u"Lene waly"_s}, {u"payable"_s, u"Dene waly"_s}, {u"settled"_s, u"Brabar"_s}};
    for (const QString &count :
         {u"zero_customer_"_s, u"one_customer_"_s, u"customers_"_s, u"party_"_s, u"parties_"_s}) {
        for (const auto &[balance, word] : words) {
            const QString key = count + balance;
            QString englishWord = balance;
            englishWord[0] = englishWord[0].toUpper();
            QTest::newRow(qPrintable(key)) << key << englishWord << word;
        }
    }
}

void tst_CatalogueAz::countTexts()
{
    QFETCH(QString, key);
    QFETCH(QString, englishWord);
    QFETCH(QString, word);

    const QString english = CatalogueFiles::catalogue(u"en"_s).value(key).toString();
    const qsizetype dash = english.indexOf(u" - "_s);
    QVERIFY2(dash > 0, qPrintable(english));
    QCOMPARE(english.mid(dash + 3), englishWord);
    QCOMPARE(Intl::message(english, key), english.left(dash + 3) + word);
}

void tst_CatalogueAz::localeSelectsCatalogue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("romanUrdu");

    QTest::newRow("az") << u"az"_s << true;
    QTest::newRow("az_PK") << u"az_PK"_s << true;
    QTest::newRow("az-pk") << u"az-pk"_s << true;
    QTest::newRow("az_AZ") << u"az_AZ"_s << true;
    QTest::newRow("Azerbaijani") << QLocale(QLocale::Azerbaijani).bcp47Name() << true;
    // The stored preference value, not a locale with a catalogue.
    QTest::newRow("as") << u"as"_s << false;
    QTest::newRow("as_IN") << u"as_IN"_s << false;
    QTest::newRow("ur_PK") << u"ur_PK"_s << false;
}

void tst_CatalogueAz::localeSelectsCatalogue()
{
    QFETCH(QString, name);
    QFETCH(bool, romanUrdu);

    const S &s = S::load(name);
    const MessageLookup *selected = Intl::lookupFor(Intl::defaultLocale());
    QCOMPARE(selected == tst_CatalogueAz::romanUrdu(), romanUrdu);
    if (romanUrdu)
        QCOMPARE(s.type(), QString());
    else if (!selected)
        QCOMPARE(s.type(), u"Type"_s);
    S::load(u"az"_s);
}

// What the program holds is the data file with its references to English
// resolved; a text equal to English is always such a reference, never a copy.
void tst_CatalogueAz::catalogueMatchesDataFile()
{
    const QJsonObject english = CatalogueFiles::catalogue(u"en"_s);
    const QJsonObject data = CatalogueFiles::catalogue(u"az"_s);
    const MessageLookup *catalogue = romanUrdu();
    QCOMPARE(catalogue->localeName, u"az"_s);
    QCOMPARE(data.size(), 1070);
    QCOMPARE(catalogue->messages.size(), data.size());
    for (auto it = data.begin(); it != data.end(); ++it) {
        const QString key = it.key();
        QVERIFY2(english.contains(key), qPrintable(key));
        QString text;
        if (it.value().isObject()) {
            QCOMPARE(it.value().toObject(), QJsonObject({{u"ref"_s, u"en"_s}}));
            text = english.value(key).toString();
        } else {
            QVERIFY2(it.value().isString(), qPrintable(key));
            text = it.value().toString();
            QVERIFY2(text != english.value(key).toString(), qPrintable(key + u": copy of the English text"_s));
        }
        const QString *stored = catalogue->lookupMessage(key);
        QVERIFY2(stored, qPrintable(key));
        QCOMPARE(*stored, text);
    }
}

// Printable ASCII and line breaks; the ellipsis only in the three texts that
// carry it. No tab, no direction mark, no letter of another script.
void tst_CatalogueAz::scriptOfEveryText()
{
    const QSet<QString> ellipsisKeys = {u"enter_details"_s, u"loading_data"_s, u"please_wait"_s};

    for (auto it = romanUrdu()->messages.begin(); it != romanUrdu()->messages.end(); ++it) {
        for (const QChar c : it.value()) {
            const bool allowed = (c >= u' ' && c <= u'~') || c == u'\n'
                || (c == u'\u2026' && ellipsisKeys.contains(it.key()));
            QVERIFY2(allowed, qPrintable(u"%1: U+%2 in \"%3\""_s.arg(
                                  it.key(), QString::number(c.unicode(), 16), it.value())));
        }
    }
}

QTEST_GUILESS_MAIN(tst_CatalogueAz)
#include "tst_catalogue_az.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <intl.h>
#include <localenotifier.h>
#include <messagelookup.h>
#include <messagesall.h>
#include <s.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

using Getter = QString (S::*)() const;
// Without this a pointer to a getter could not be a test data column.
Q_DECLARE_METATYPE(Getter)

// The whole program holds only the English catalogue here; the test functions
// run in order and the first one sees the process before any load.
class tst_S : public QObject
{
    Q_OBJECT

private slots:
    // Must stay the first slot: the later ones load locales, and the state before any load cannot
    // be brought back within the process.
    void beforeAnyLoad();
    void englishTexts_data();
    void englishTexts();
    void catalogueMatchesDataFile();
    void catalogueOrder();
    void missingCatalogueGivesEnglish_data();
    void missingCatalogueGivesEnglish();
    void urduWithoutCatalogue();
    void sameLocaleReusesCatalogue();
    void loadHandsOutNewSAndNotifies();
    void loadedLocaleName_data();
    void loadedLocaleName();
    void initializeMessages_data();
    void initializeMessages();
    void localeForms_data();
    void localeForms();
    void countryFindsLanguageCatalogue();
    void rightToLeft_data();
    void rightToLeft();

private:
    static QString sourcePath(const QString &relative);
};

QString tst_S::sourcePath(const QString &relative)
{
    // When the variable is unset the path starts at "/", and the callers' check on opening the
    // file is what reports it.
    return qEnvironmentVariable("TOLVARANE_SOURCE_DIR") + u'/' + relative;
}

void tst_S::beforeAnyLoad()
{
    // Both checks stand before the call of S::of(), so that nothing it does can influence them.
    QCOMPARE(S::maybeOf(), nullptr);
    QVERIFY(!Intl::hasRegistry());
    // Announces the warning in advance. The test fails if it does not appear, so this line checks
    // the warning as well as hiding it.
    QTest::ignoreMessage(QtWarningMsg, "S::of() called before S::load()");
    const S &s = S::of();
    QCOMPARE(s.EnterSix(), u"  Enter 6 digit OTP "_s);
    QCOMPARE(s.delete_(), u"Delete"_s);
    // The default locale before any load carries a country, whereas loading en_US later yields
    // plain en.
    QCOMPARE(Intl::defaultLocale(), u"en_US"_s);
}

void tst_S::englishTexts_data()
{
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QString>("text");

    // An empty text and a text of one blank are different values. The next rows make sure that
    // neither is trimmed nor replaced.
    QTest::newRow("empty text kept") << &S::koi_entry_nahi << QString();
    QTest::newRow("one blank: empty") << &S::empty << u" "_s;
    QTest::newRow("one blank: entry_karain") << &S::entry_karain << u" "_s;
    QTest::newRow("blanks around") << &S::EnterSix << u"  Enter 6 digit OTP "_s;
    QTest::newRow("leading blank") << &S::customers_settled << u" Customers - Settled"_s;
    QTest::newRow("ledger_") << &S::ledger_ << u"Ledger"_s;
    QTest::newRow("report") << &S::report << u"View Report"_s;
    QTest::newRow("report_") << &S::report_ << u"Report"_s;
    QTest::newRow("Backup") << &S::Backup << u"Backup"_s;
    // Backup and backup are two keys with different texts, as are youGave and you_gave below;
    // neither case nor underscores may be folded.
    QTest::newRow("backup") << &S::backup << u"Backup is up to date."_s;
    QTest::newRow("youGave") << &S::youGave << u"You Gave "_s;
    QTest::newRow("you_gave") << &S::you_gave << u"You will give"_s;
    QTest::newRow("you_got") << &S::you_got << u"You will get "_s;
    QTest::newRow("gave12") << &S::gave12 << u"You Gave"_s;
    QTest::newRow("words do not predict") << &S::business << u"Select Business"_s;
    // delete and auto are C++ keywords, hence the underscore in the getter names.
    QTest::newRow("keyword delete") << &S::delete_ << u"Delete"_s;
    QTest::newRow("keyword auto") << &S::auto_ << u"Auto Entry"_s;
    QTest::newRow("non-ASCII") << &S::loading_data << u"Loading data\u2026"_s;
    QTest::newRow("spelling kept") << &S::CashEditDef
                                   << u"Changes made will affect currentnbalance in ledger also."_s;
    QTest::newRow("capitals kept") << &S::item << u"ITEM"_s;
    QTest::newRow("apostrophe") << &S::youwillget << u"You'll Get"_s;
}

void tst_S::englishTexts()
{
    QFETCH(Getter, getter);
    QFETCH(QString, text);

    // Once through the registered English catalogue, once through the defaults.
    const S &english = S::load(u"en"_s);
    // Proves that the next comparison really goes through the registered catalogue and not through
    // the default texts.
    QVERIFY(Intl::lookupFor(u"en"_s));
    // Read before de is loaded, since the getters answer for the locale that is current at the
    // time of the call.
    QCOMPARE((english.*getter)(), text);
    const S &german = S::load(u"de"_s);
    // With no catalogue for de, the comparison below can only be met by the default texts, which
    // must equal those of the catalogue.
    QCOMPARE(Intl::lookupFor(u"de"_s), nullptr);
    QCOMPARE((german.*getter)(), text);
}

void tst_S::catalogueMatchesDataFile()
{
    QFile file(sourcePath(u"src/l10n/catalogues/en.json"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject data = QJsonDocument::fromJson(file.readAll()).object();

    const MessageLookup *english = MessagesAll::_findExact(u"en"_s);
    QVERIFY(english);
    QCOMPARE(english->localeName, u"en"_s);
    // Equal sizes here and in the data, together with the loop finding each data key, mean that
    // the catalogue holds no key beyond the file. Both numbers have to change when a key is added
    // or removed.
    QCOMPARE(english->messages.size(), 1082);
    QCOMPARE(data.size(), 1082);
    for (auto it = data.begin(); it != data.end(); ++it) {
        const QString *text = english->lookupMessage(it.key());
        QVERIFY2(text, qPrintable(it.key()));
        QCOMPARE(*text, it.value().toString());
    }
    QCOMPARE(*english->lookupMessage(u"ledger"_s), u"Customer Ledger"_s);
    // Null means that the key is absent; ledger exists, but the lookup respects case.
    QCOMPARE(english->lookupMessage(u"Ledger"_s), nullptr);
    QCOMPARE(*english->lookupMessage(u"successfully_transferred_to_your_npelmocash_account"_s),
             u"Successfully transferred to your\nPelmo Cash Account"_s);
    // A key with an empty text still has an entry, so a pointer to an empty string comes back and
    // not null.
    QCOMPARE(*english->lookupMessage(u"google_maps_key"_s), QString());

    QFile readKeys(sourcePath(u"src/l10n/catalogues/readkeys.txt"_s));
    // Text mode turns CRLF into a plain line feed, so no carriage return clings to a key after the
    // split. SkipEmptyParts drops the empty piece behind the last line break.
    QVERIFY(readKeys.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList keys = QString::fromUtf8(readKeys.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(keys.size(), 357);
    for (const QString &key : keys)
        QVERIFY2(english->lookupMessage(key), qPrintable(key));
}

void tst_S::catalogueOrder()
{
    const QStringList keys = MessagesAll::_findExact(u"en"_s)->messages.keys();
    QStringList sorted = keys;
    // Sorts by UTF-16 code unit, not by the alphabet of a language: capitals come first (A is
    // 0x41), then the underscore (0x5F), then small letters (a is 0x61).
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(keys, sorted);

    // value() returns an empty string past the end. For a key that is not found, indexOf() gives
    // -1 and the result is the first key of the list.
    const auto after = [&keys](const QString &key) { return keys.value(keys.indexOf(key) + 1); };
    QCOMPARE(keys.first(), u"Airtimeloanteceived"_s);
    // The step from the last capital to the first underscore; the next line checks the step from
    // underscore to small letters.
    QCOMPARE(after(u"YourBusinessName"_s), u"_1_add_staff"_s);
    QCOMPARE(after(u"_banks"_s), u"about_notifications"_s);
    // A key that is the beginning of another sorts before it.
    QCOMPARE(after(u"ledger"_s), u"ledger_"_s);
    QCOMPARE(after(u"ledger_"_s), u"ledger_will_be_shared_with_sms"_s);
    QCOMPARE(keys.last(), u"zong"_s);
}

void tst_S::missingCatalogueGivesEnglish_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("localeName");

    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << u"de"_s;
    QTest::newRow("Hebrew") << QLocale(QLocale::Hebrew) << u"he"_s;
    // Brazil is the likely country for Portuguese, so it is dropped from the name just as Germany
    // is from German.
    QTest::newRow("Portuguese (Brazil)") << QLocale(QLocale::Portuguese, QLocale::Brazil) << u"pt"_s;
}

void tst_S::missingCatalogueGivesEnglish()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, localeName);

    const S &s = S::load(locale);
    QCOMPARE(Intl::defaultLocale(), localeName);
    QCOMPARE(s.report_(), u"Report"_s);
    // The empty English text has to survive when there is no catalogue too.
    QCOMPARE(s.koi_entry_nahi(), QString());
    QCOMPARE(s.iny(), u"In"_s);
}

void tst_S::urduWithoutCatalogue()
{
    // The expectations below hold only for a program without Urdu texts, so the test steps aside
    // when a catalogue is found.
    if (MessagesAll::_findExact(u"ur"_s))
        QSKIP("the program holds an Urdu catalogue");

    // True although no catalogue exists: the result says that the locale is known, while
    // _messagesExistFor() answers for the messages themselves.
    QVERIFY(MessagesAll::initializeMessages(u"ur"_s));
    QVERIFY(!MessagesAll::_messagesExistFor(u"ur"_s));
    const S &s = S::load(QLocale(QLocale::Urdu, QLocale::Pakistan));
    QCOMPARE(Intl::defaultLocale(), u"ur"_s);
    QCOMPARE(Intl::lookupFor(u"ur"_s), nullptr);
    QCOMPARE(s.iny(), u"In"_s);
    QCOMPARE(s.send_payment_reminders_3(), u"3- Send payment reminders"_s);
    QCOMPARE(s.entry_karain(), u" "_s);
}

void tst_S::sameLocaleReusesCatalogue()
{
    S::load(u"en"_s);
    const MessageLookup *first = Intl::lookupFor(u"en"_s);
    S::load(u"ur"_s);
    S::load(u"en"_s);
    // The comparisons below would also succeed with null on both sides, so null is ruled out
    // first.
    QVERIFY(first);
    // Compares addresses: switching to ur and back must neither rebuild nor replace the catalogue.
    QCOMPARE(Intl::lookupFor(u"en"_s), first);
    QCOMPARE(MessagesAll::_findExact(u"en"_s), first);
    // en_GB has no catalogue of its own and falls back to the one for its language.
    QCOMPARE(MessagesAll::_findGeneratedMessagesFor(u"en_GB"_s), first);
}

void tst_S::loadHandsOutNewSAndNotifies()
{
    // The spy must exist before the loads, because it records only what is emitted after its
    // creation.
    QSignalSpy changed(LocaleNotifier::instance(), &LocaleNotifier::changed);
    const S &first = S::load(u"en"_s);
    const S &second = S::load(u"de"_s);
    // Two loads, two signals.
    QCOMPARE(changed.count(), 2);
    QVERIFY(&first != &second);
    QCOMPARE(&S::of(), &second);
    QCOMPARE(S::maybeOf(), &second);
    // An S handed out earlier stays usable and follows the current locale.
    QCOMPARE(first.ledger_(), u"Ledger"_s);
}

void tst_S::loadedLocaleName_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("localeName");

    QTest::newRow("bare code") << QLocale(u"ur"_s) << u"ur"_s;
    QTest::newRow("likely country dropped") << QLocale(u"ur_PK"_s) << u"ur"_s;
    QTest::newRow("en_US") << QLocale(u"en_US"_s) << u"en"_s;
    // The likely country for en is US, so GB carries information and stays. In the same way pa_PK
    // below keeps its country, since India is the likely one for pa.
    QTest::newRow("other country kept") << QLocale(u"en_GB"_s) << u"en_GB"_s;
    QTest::newRow("Punjabi in Pakistan") << QLocale(u"pa_PK"_s) << u"pa_PK"_s;
}

void tst_S::loadedLocaleName()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, localeName);

    S::load(locale);
    QCOMPARE(Intl::defaultLocale(), localeName);
}

void tst_S::initializeMessages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");

    QTest::newRow("en") << u"en"_s << true;
    QTest::newRow("en_US by its short form") << u"en_US"_s << true;
    QTest::newRow("en-us by its short form") << u"en-us"_s << true;
    // Known, yet without a catalogue in this program. de below is unknown and gives false.
    QTest::newRow("ar") << u"ar"_s << true;
    QTest::newRow("de") << u"de"_s << false;
    QTest::newRow("fallback") << u"fallback"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void tst_S::initializeMessages()
{
    QFETCH(QString, name);
    QFETCH(bool, found);

    QCOMPARE(MessagesAll::initializeMessages(name), found);
}

void tst_S::localeForms_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("canonical");
    QTest::addColumn<QString>("shortForm");

    QTest::newRow("bare code") << u"ur"_s << u"ur"_s << u"ur"_s;
    QTest::newRow("country") << u"en_US"_s << u"en_US"_s << u"en"_s;
    // Canonical form uses an underscore and a country in capitals; the short form keeps the
    // language alone.
    QTest::newRow("hyphen, lower case") << u"en-us"_s << u"en_US"_s << u"en"_s;
    QTest::newRow("three-letter language") << u"fil_ph"_s << u"fil_PH"_s << u"fil"_s;
    // Arab has four letters and is a script, not a country, so it must not be put in capitals. The
    // short form drops it all the same.
    QTest::newRow("script kept") << u"pa_Arab"_s << u"pa_Arab"_s << u"pa"_s;
}

void tst_S::localeForms()
{
    QFETCH(QString, name);
    QFETCH(QString, canonical);
    QFETCH(QString, shortForm);

    QCOMPARE(Intl::canonicalizedLocale(name), canonical);
    QCOMPARE(Intl::shortLocale(name), shortForm);
}

void tst_S::countryFindsLanguageCatalogue()
{
    const S &s = S::load(u"en-pk"_s);
    QCOMPARE(Intl::defaultLocale(), u"en_PK"_s);
    // Registered under the full name en_PK, but the very same object as the English catalogue, not
    // a copy.
    QCOMPARE(Intl::lookupFor(u"en_PK"_s), MessagesAll::_findExact(u"en"_s));
    QCOMPARE(s.EnterSix(), u"  Enter 6 digit OTP "_s);
}

void tst_S::rightToLeft_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("rightToLeft");

    for (const QString &code : {u"ar"_s, u"fa"_s, u"he"_s, u"ps"_s, u"ur"_s})
        QTest::newRow(qPrintable(code)) << code << true;
    // Roman Urdu (az) and Sindhi (pa) are laid out left to right.
    for (const QString &code : {u"en"_s, u"az"_s, u"pa"_s, u"de"_s, u"sd"_s})
        QTest::newRow(qPrintable(code)) << code << false;
    // iw is the older code for Hebrew, and must give the same answer as he.
    QTest::newRow("retired Hebrew code") << u"iw"_s << true;
    QTest::newRow("with country") << u"ur_PK"_s << true;
    // An empty code must give an answer too, and that is left to right.
    QTest::newRow("empty") << QString() << false;
}

void tst_S::rightToLeft()
{
    QFETCH(QString, code);
    QFETCH(bool, rightToLeft);

    QCOMPARE(S::isRightToLeft(code), rightToLeft);
}

// Supplies main() with a QCoreApplication; the tests read texts and need no window.
QTEST_GUILESS_MAIN(tst_S)
#include "tst_s.moc"

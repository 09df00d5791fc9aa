// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <intl.h>
#include <messagelookup.h>
#include <messagesall.h>
#include <s.h>

#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;

// Generated into this test from data/ur.json.
namespace test_messages_ur {
// Defined in the source generated for this test; the separate namespace keeps it apart from a
// catalogue of the program itself.
const MessageLookup &_notInlinedMessages();
}

using Getter = QString (S::*)() const;
// Lets a pointer to a getter be stored in a test data column.
Q_DECLARE_METATYPE(Getter)

// A catalogue that lacks keys and holds an empty text where English has one,
// registered as "ur" in place of whatever the program holds for it.
class tst_PartialCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void texts_data();
    void texts();
    void countryFindsLanguageCatalogue();
    void switchingBackAndForth();
};

// Qt Test calls this once before the other slots, so they all see the registered catalogue.
void tst_PartialCatalogue::initTestCase()
{
    // A lookup made before the registration must not be remembered after it.
    const S &before = S::load(u"ur"_s);
    // The quotation mark after OTP occurs in the Urdu test text but not in the English one, which
    // tells the two apart.
    QVERIFY(!before.EnterSix().contains(u"OTP\""_s));
    Intl::addLocale(u"ur"_s, &test_messages_ur::_notInlinedMessages());
    // The same reference as before is used on purpose, without a second load.
    QVERIFY(before.EnterSix().contains(u"OTP\""_s));
}

void tst_PartialCatalogue::texts_data()
{
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QString>("text");

    QTest::newRow("present") << &S::All << u"سب"_s;
    // Another key, backup, differs only in case, so the lookup must not fold it.
    QTest::newRow("case differs: Backup") << &S::Backup << u"بیک اپ"_s;
    QTest::newRow("ledger_") << &S::ledger_ << u"کھاتہ"_s;
    QTest::newRow("report") << &S::report << u"رپورٹ دیکھیں"_s;
    QTest::newRow("report_") << &S::report_ << u"رپورٹ"_s;
    // An empty text counts as present and must not give way to English. QString() compares equal
    // to an empty string.
    QTest::newRow("empty text is not replaced") << &S::type << QString();
    QTest::newRow("text where English is empty") << &S::koi_entry_nahi << u"کوئی اندراج نہیں"_s;
    // From here three keys the catalogue lacks, for which the English text is expected.
    QTest::newRow("missing: iny") << &S::iny << u"In"_s;
    QTest::newRow("missing: send_payment_reminders_3") << &S::send_payment_reminders_3
                                                        << u"3- Send payment reminders"_s;
    QTest::newRow("missing: entry_karain") << &S::entry_karain << u" "_s;
    // The emoji takes two UTF-16 units, and with no argument given %1 stays as written.
    QTest::newRow("quotes, backslash, tab, astral, %1")
        << &S::EnterSix << u"  6 ہندسوں کا \"OTP\" \\ درج کریں\t😀 %1 "_s;
}

void tst_PartialCatalogue::texts()
{
    QFETCH(Getter, getter);
    QFETCH(QString, text);

    const S &s = S::load(u"ur"_s);
    QCOMPARE((s.*getter)(), text);
    QCOMPARE((s.*getter)().size(), text.size());
}

void tst_PartialCatalogue::countryFindsLanguageCatalogue()
{
    const S &s = S::load(u"ur_IN"_s);
    // The country stays in the locale name although the catalogue is found under ur alone.
    QCOMPARE(Intl::defaultLocale(), u"ur_IN"_s);
    QCOMPARE(s.All(), u"سب"_s);
    QCOMPARE(s.iny(), u"In"_s);
}

void tst_PartialCatalogue::switchingBackAndForth()
{
    const MessageLookup *urdu = &test_messages_ur::_notInlinedMessages();
    QCOMPARE(S::load(u"en"_s).report(), u"View Report"_s);
    QCOMPARE(S::load(QLocale(QLocale::Urdu, QLocale::Pakistan)).report(), u"رپورٹ دیکھیں"_s);
    // de must give English, not the Urdu loaded just before it.
    QCOMPARE(S::load(u"de"_s).report(), u"View Report"_s);
    QCOMPARE(S::load(u"ur"_s).report(), u"رپورٹ دیکھیں"_s);
    // A second load of "ur" leaves the registered catalogue in place.
    QCOMPARE(Intl::lookupFor(u"ur"_s), urdu);
    QCOMPARE(urdu->localeName, u"ur"_s);
    QCOMPARE(urdu->messages.size(), 9);
    QCOMPARE(*urdu->lookupMessage(u"successfully_transferred_to_your_npelmocash_account"_s),
             u"پہلی سطر\nدوسری سطر"_s);
}

QTEST_GUILESS_MAIN(tst_PartialCatalogue)
#include "tst_partialcatalogue.moc"

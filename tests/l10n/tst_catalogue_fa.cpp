// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <intl.h>
#include <messagelookup.h>
#include <messagesall.h>
#include <s.h>

#include "cataloguefiles.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

using Getter = QString (S::*)() const;
Q_DECLARE_METATYPE(Getter)

// Persian shows the Urdu texts: the catalogue is Urdu's, with a blank put in
// front of twenty texts and two texts of its own.
class tst_CatalogueFa : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void texts_data();
    void texts();
    void englishFallbacks();
    void followsUrduForEveryReadKey();
};

void tst_CatalogueFa::initTestCase()
{
    S::load(u"fa"_s);
    QCOMPARE(Intl::defaultLocale(), u"fa"_s);
    QVERIFY(Intl::lookupFor(u"fa"_s));
    QVERIFY(S::isRightToLeft(u"fa"_s));
}

void tst_CatalogueFa::texts_data()
{
    QTest::addColumn<Getter>("getter");
    QTest::addColumn<QString>("text");

    QTest::newRow("own: two leading blanks, the figure 6") << &S::EnterSix << u"  6 ہندسوں کا کوڈ دیں"_s;
    QTest::newRow("own: one word") << &S::success << u"کامیابی"_s;
    QTest::newRow("blank before Urdu's leading blank") << &S::cash_in_hand << u" کیش اِن ہینڈ"_s;
    QTest::newRow("blank before Urdu's full stop") << &S::resend_otp_in << u" ۔ او ٹی پی دوبارہ بھیجیں"_s;
    QTest::newRow("blank before the product") << &S::enter_tolvarane_pin << u" ٹولوارین پن درج کریں"_s;
    QTest::newRow("Urdu's leading blank, kasra") << &S::cash_in << u" کیش اِن"_s;
    QTest::newRow("Urdu's blanks") << &S::setteled << u"  برابر "_s;
    QTest::newRow("Urdu's product row") << &S::tolvarane_locked << u"ٹولوارین محفوظ ہے"_s;
    QTest::newRow("Urdu in Latin letters") << &S::entry_karain << u"mein entry karain"_s;
    QTest::newRow("Urdu's English") << &S::add_item << u"Add Item"_s;
    QTest::newRow("one blank") << &S::empty << u" "_s;
    QTest::newRow("empty") << &S::add_entry_to << QString();
    QTest::newRow("empty") << &S::koi_entry_nahi << QString();
    QTest::newRow("three full stops") << &S::please_wait << u"برائے مہربانی انتظار کریں۔۔۔"_s;
}

void tst_CatalogueFa::texts()
{
    QFETCH(Getter, getter);
    QFETCH(QString, text);

    QCOMPARE((S::of().*getter)(), text);
}

void tst_CatalogueFa::englishFallbacks()
{
    const MessageLookup *persian = MessagesAll::_findExact(u"fa"_s);
    QVERIFY(persian);
    QCOMPARE(persian->localeName, u"fa"_s);
    QCOMPARE(persian->lookupMessage(u"iny"_s), nullptr);
    QCOMPARE(persian->lookupMessage(u"send_payment_reminders_3"_s), nullptr);
    QCOMPARE(S::of().iny(), u"In"_s);
    QCOMPARE(S::of().send_payment_reminders_3(), u"3- Send payment reminders"_s);
    // Only the read keys are there: an unread key of Urdu's shows English.
    QVERIFY(MessagesAll::_findExact(u"ur"_s)->lookupMessage(u"AppLock"_s));
    QCOMPARE(persian->lookupMessage(u"AppLock"_s), nullptr);
}

void tst_CatalogueFa::followsUrduForEveryReadKey()
{
    const QSet<QString> withBlank = {
        u"ConfirmNewPIN"_s, u"calender"_s, u"call"_s, u"cash_in_hand"_s, u"cash_report"_s,
        u"click_here_to_view_settings"_s, u"customer_name"_s, u"customes_dashboard"_s, u"emtries"_s,
        u"enter_tolvarane_pin"_s, u"kirana"_s, u"next_month"_s, u"next_week"_s, u"resend_otp_in"_s,
        u"set_collection_date"_s, u"sports"_s, u"switch_to_customer"_s, u"transaction_successful"_s,
        u"type_customer_name"_s, u"wholesaler"_s};
    const QSet<QString> own = {u"EnterSix"_s, u"success"_s};
    // The staff book's intro lines fall back to English.
    const QSet<QString> lacking = {u"iny"_s, u"send_payment_reminders_3"_s, u"_1_add_staff"_s,
                                   u"_2_maintain_daily_attendance"_s, u"_3_manage_your_staff_salaries"_s};

    const MessageLookup *persian = MessagesAll::_findExact(u"fa"_s);
    const MessageLookup *urdu = MessagesAll::_findExact(u"ur"_s);
    QVERIFY(persian && urdu);
    const QStringList keys = CatalogueFiles::readKeys();
    QCOMPARE(keys.size(), 357);
    for (const QString &key : keys) {
        const QString *text = persian->lookupMessage(key);
        const QString *urduText = urdu->lookupMessage(key);
        if (lacking.contains(key)) {
            QVERIFY2(!text, qPrintable(key));
            continue;
        }
        QVERIFY2(text && urduText, qPrintable(key));
        if (own.contains(key))
            QVERIFY2(*text != *urduText, qPrintable(key));
        else if (withBlank.contains(key))
            QCOMPARE(*text, u' ' + *urduText);
        else
            QCOMPARE(*text, *urduText);
    }
    QCOMPARE(persian->messages.size(), 352);
}

QTEST_GUILESS_MAIN(tst_CatalogueFa)
#include "tst_catalogue_fa.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include <sqlhelper.h>

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <parentclass.h>
#include <uibridge.h>

#include <firebasedata.h>

// Turns a party's SMS choices into the short comma-separated text kept in its notification column,
// and back again. text() writes an optional prefix, the language code and a final 1 or 0; read()
// looks for those words and rebuilds the switches. The toggles change `profile` after the
// permission check, then the text is made anew, stored in the row and uploaded. A change to the
// words in text() needs the same change in read().
QString PartySmsSetting::text(bool smsOn, bool ledgerShare, bool payment, const QString &code,
                              bool trailing)
{
    QString prefix;
    // Payment and ledger sharing outrank plain SMS, so `smsOn` matters only when both are off.
    // With both on, code "en" and trailing set, the result is "ledger,pay,en,1"; with all three
    // off it is "en,1".
    if (payment)
        prefix = ledgerShare ? QStringLiteral("ledger,pay,") : QStringLiteral("pay,");
    else if (ledgerShare)
        prefix = QStringLiteral("ledger,");
    else if (smsOn)
        prefix = QStringLiteral("sms,");
    return prefix + code + u',' + (trailing ? u'1' : u'0');
}

PartySmsSetting PartySmsSetting::read(const QString &text, const QString &loginPhone)
{
    PartySmsSetting setting;
    if (text.isEmpty())
        return setting;
    // For other logins the three switches keep their defaults, while language and trailing are
    // still read below.
    const bool pakistan = loginPhone.contains(QLatin1String("+92"))
                          || loginPhone.startsWith(QLatin1String("92"));
    if (pakistan) {
        if (text.contains(QLatin1String("sms"))) {
            setting.smsOn = true;
        } else if (text.contains(QLatin1String("pay"))) {
            // "pay" or "ledger" implies SMS is on, as text() writes no "sms" beside them.
            // "ledger,pay,en,1" therefore turns on all three switches.
            setting.smsOn = true;
            setting.payment = true;
            setting.ledgerShare = text.contains(QLatin1String("ledger"));
        } else if (text.contains(QLatin1String("ledger"))) {
            setting.smsOn = true;
            setting.ledgerShare = true;
        }
    }
    // None of the prefixes contains "en", so a match comes from the language code. Any other code
    // reads as Urdu.
    setting.language = text.contains(QLatin1String("en")) ? QStringLiteral("ENGLISH")
                                                          : QStringLiteral("URDU");
    // A "0" anywhere turns it off, which works because the prefixes hold no figures.
    setting.trailing = !text.contains(u'0');
    return setting;
}

QCoro::Task<> HomeClassService::enableSms()
{
    const QPointer<HomeClassService> self(this);
    const bool mayEdit = co_await profileMayEdit();
    if (!self || !mayEdit)
        co_return;
    profile.smsOn = !profile.smsOn;
    notifyListeners();
    // Not awaited: the row is written before saveNotification() first waits, so only the upload is
    // still running on return.
    saveNotification();
}

QCoro::Task<> HomeClassService::enableSmsledger()
{
    const QPointer<HomeClassService> self(this);
    const bool mayEdit = co_await profileMayEdit();
    if (!self || !mayEdit)
        co_return;
    // Asked before any switch changes, so being offline leaves both the pane and the row as they
    // were.
    const bool online = co_await HelperFunctions::checkNetwork();
    if (!self)
        co_return;
    if (!online) {
        UiBridge::showSnackBar(QStringLiteral("Please connect to the internet!"));
        co_return;
    }
    if (profile.ledgerShare) {
        profile.ledgerShare = false;
        // Turning sharing off falls back to plain SMS: with payment off too, text() then writes
        // "sms," instead of no prefix.
        profile.smsOn = true;
    } else {
        profile.ledgerShare = true;
    }
    notifyListeners();
    saveNotification();
}

QCoro::Task<> HomeClassService::saveNotification()
{
    // An unset trailing choice is written as 1.
    profile.notificationText = PartySmsSetting::text(
        profile.smsOn, profile.ledgerShare, profile.payment,
        PartySmsSetting::codeOf(profile.smsLanguage), profile.trailing.value_or(true));
    SQLHelper::updateClientNotification(profile.partyId, profile.notificationText);
    co_await FirebaseData::sendSingleClientToFirebase();
}

QCoro::Task<> HomeClassService::saveNotifications(QString language)
{
    const QPointer<HomeClassService> self(this);
    const bool mayEdit = co_await profileMayEdit();
    if (!self || !mayEdit)
        co_return;
    // "English" in any letter case selects English; every other text selects Urdu.
    profile.smsLanguage = language.toLower() == QLatin1String("english") ? QStringLiteral("ENGLISH")
                                                                         : QStringLiteral("URDU");
    profile.notificationText = PartySmsSetting::text(
        profile.smsOn, profile.ledgerShare, profile.payment,
        PartySmsSetting::codeOf(profile.smsLanguage), profile.trailing.value_or(true));
    notifyListeners();
    SQLHelper::updateClientNotification(profile.partyId, profile.notificationText);
    co_await FirebaseData::sendSingleClientToFirebase();
}

// Codes other than "ur" and "sd" get the English title.
QString HomeClassService::smsDialogTitleFor(const QString &language)
{
    if (language == QLatin1String("ur"))
        return QStringLiteral("ایس ام ایس کی زبان منتخب کریں");
    if (language == QLatin1String("sd"))
        return QStringLiteral("ايس ايم ايس ٻولي چونڊيو");
    return QStringLiteral("Select SMS Language");
}

void HomeClassService::setSmsDialogTitle()
{
    profile.smsDialogTitle = smsDialogTitleFor(AppSharedPref::getInfo(QStringLiteral("language")));
    notifyListeners();
}

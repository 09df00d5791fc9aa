// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include "ledgerlog.h"

#include <sqlhelper.h>

#include <appsharedpref.h>
#include <parentclass.h>
#include <partyaddress.h>
#include <uibridge.h>
#include <validation.h>

#include <firebasedata.h>

#include <QRegularExpression>

namespace {

// A stored phone keeps figures and the hyphen between dial code and number.
QString phoneDigits(const QString &text)
{
    // Everything but figures and hyphens goes, the plus sign included: "+92-300 1234567" becomes
    // "92-3001234567".
    static const QRegularExpression other(QStringLiteral("[^0-9-]"));
    QString kept = text;
    kept.remove(other);
    return kept;
}

} // namespace

// One editor's save: the value checked, its one column written, the upload
// started, the list and the profile read again.
QCoro::Task<> HomeClassService::updateName(QString field, QPointer<QObject> context, QString partyId)
{
    const QPointer<HomeClassService> self(this);
    const bool mayEdit = co_await profileMayEdit();
    if (!self || !mayEdit)
        co_return;

    // `value` is the text for the one column. `address` is kept beside it so that its trimmed
    // parts can go back into `profile` after the write.
    QString value;
    PartyAddress address;
    if (field == QLatin1String("name")) {
        value = profile.nameField.trimmed();
    } else if (field == QLatin1String("cnic")) {
        // Hyphens are dropped before the length is tested: "12345-1234567-1" becomes
        // "1234512345671", 13 characters.
        value = profile.cnicField.trimmed().remove(u'-');
    } else if (field == QLatin1String("phone")) {
        const QString number = Validation::remove92(profile.mobileField.trimmed());
        // Without a number `value` stays empty, so a dial code alone is never saved and the "Phone
        // Required!" toast follows.
        if (!number.isEmpty()) {
            QString dial = ledger.phoneDialCode.trimmed();
            // An emptied dial code falls back to the same "+92" that resetDateCustomerProfile()
            // sets.
            if (dial.isEmpty())
                dial = QStringLiteral("+92");
            value = dial + u'-' + number;
        }
    } else if (field == QLatin1String("address")) {
        address = PartyAddress{profile.flat.trimmed(), profile.landmark.trimmed(),
                               profile.pincode.trimmed(), profile.city.trimmed(),
                               profile.province.trimmed()};
        value = address.toJson(2);
    } else {
        qCWarning(lcLedger) << "unknown profile field" << field;
        co_return;
    }

    if (value.isEmpty()) {
        if (field == QLatin1String("name"))
            UiBridge::showToast(QStringLiteral("Name Required!"));
        else if (field == QLatin1String("cnic"))
            UiBridge::showToast(QStringLiteral("CNIC Required!"));
        else
            UiBridge::showToast(QStringLiteral("Phone Required!"));
        co_return;
    }

    // Stays 0 when a check below refuses the value, so a short CNIC or a repeated phone shows its
    // own message and then takes the "Changes not saved!" path.
    int changed = 0;
    if (field == QLatin1String("name")) {
        changed = SQLHelper::updateClientName(partyId, value);
        // The service's `name` follows only a write that took effect; switchtchtoSupplier() uses
        // it in its message.
        if (changed > 0)
            name = value;
    } else if (field == QLatin1String("cnic")) {
        if (value.size() < 13) {
            UiBridge::showToast(QStringLiteral("CNIC must be 13 Digit!"));
        } else {
            static const QRegularExpression notDigit(QStringLiteral("[^0-9]"));
            changed = SQLHelper::updateClientCnic(partyId, QString(value).remove(notDigit));
        }
    } else if (field == QLatin1String("phone")) {
        const QString stored = phoneDigits(value);
        const QString second = SQLHelper::getClientPhone2(partyId);
        // Both numbers go through phoneDigits(), so a plus sign or spaces alone don't make them
        // differ. An empty second phone is never a match.
        if (!second.isEmpty() && phoneDigits(second) == stored)
            UiBridge::showSnackBar(QStringLiteral("Phone number can't be same!"));
        else
            changed = SQLHelper::updateClientPhone(partyId, stored);
    } else {
        changed = SQLHelper::updateClientAddress(partyId, value);
    }

    // Returning here leaves the editor open with the typed text, so the user can correct it and
    // save again.
    if (changed < 1) {
        UiBridge::showSnackBar(QStringLiteral("Changes not saved!"));
        notifyListeners();
        co_return;
    }

    if (field == QLatin1String("address")) {
        profile.flat = address.flat;
        profile.landmark = address.landmark;
        profile.pincode = address.pincode;
        profile.city = address.city;
        profile.province = address.state;
        profile.addressLine = address.oneLine();
        AppSharedPref::saveInfo(QStringLiteral("device_activity_date"),
                                ParentClass::current_date_time());
    }
    // The row is already written, so the upload follows the local save. Each wait from here on is
    // followed by a test of `self`, because the service may be destroyed meanwhile.
    co_await FirebaseData::sendSingleClientToFirebase();
    if (!self)
        co_return;
    UiBridge::showSnackBar(QStringLiteral("Changes Saved!"));
    co_await homeResume(context);
    if (!self)
        co_return;
    // Reads the row back, so the pane shows what was stored rather than what was typed, such as a
    // phone without its plus sign.
    co_await getDataCustomerProfile(partyId);
    if (!self)
        co_return;
    // The editor closes last, once the fields hold the stored values.
    profile.editor = PartyProfileState::Editor::None;
    notifyListeners();
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <citymodel.h>

#include <QList>
#include <QString>

#include <optional>

// A customer's or supplier's SMS setting as its `notification` text holds it:
// a prefix ("ledger,pay,", "pay,", "ledger,", "sms," or none), the language
// code ("en" or "as"), "," and a final "1" or "0".
struct PartySmsSetting
{
    bool smsOn = false;
    bool ledgerShare = false;
    bool payment = false;
    QString language = QStringLiteral("URDU"); // "ENGLISH" or "URDU"
    bool trailing = true;

    // The text the flags make, with `code` the language code.
    static QString text(bool smsOn, bool ledgerShare, bool payment, const QString &code,
                        bool trailing);
    // A stored text read back. The switches only count for a login phone of
    // Pakistan (holding "+92" or starting with "92").
    static PartySmsSetting read(const QString &text, const QString &loginPhone);
    static QString codeOf(const QString &language)
    {
        return language == QLatin1String("ENGLISH") ? QStringLiteral("en") : QStringLiteral("as");
    }
};

// The party profile: the party on show, its fields, editors, photo, SMS
// settings, the type-switch dialog's texts and the city and province lists
// of its address pickers. The profile's dial code and ISO code are the
// ledger's phone fields (LedgerState), which setCountryCode sets.
struct PartyProfileState
{
    enum class Editor { None, Name, Phone, Cnic, Address };
    enum class Field { Name, Mobile, Cnic, Flat, Landmark, Pincode };
    // What the photo circle shows, in the order the rules are tried.
    enum class Photo { NeverSet, File, Removed, Network };

    QString partyId;
    QString title;

    QString nameField;
    QString mobileField;
    QString cnicField;
    QString addressLine;
    QString flat;
    QString landmark;
    QString pincode;
    QString city;
    QString province;

    QString photoFile;          // on this device; empty for none
    QString localPhotoName;     // the row's local_path: "", "deleted" or a file name
    QString storedPhotoAddress; // the row's storage_path
    QString photoAddressToShow; // the uploaded photo shown when no file is; empty for none

    bool smsOn = false;
    bool ledgerShare = false;
    bool payment = false;
    QString smsLanguage;                // "ENGLISH", "URDU", or empty while unset
    std::optional<bool> trailing;       // unset until a party is loaded
    QString smsDialogTitle;
    QString notificationText;

    Editor editor = Editor::None;

    // The customer-to-supplier dialog's texts (getInfo).
    QString switchTitle;
    QString switchText;

    // Address pickers: every city, the cities the search shows, the provinces.
    QList<CityModel> allCities;
    QList<CityModel> shownCities;
    QList<CityModel> provinces;

    // The profile's fields and flags emptied; the lists and the dialog texts stay.
    void clearParty()
    {
        PartyProfileState fresh;
        fresh.title = title;
        fresh.allCities = std::move(allCities);
        fresh.shownCities = std::move(shownCities);
        fresh.provinces = std::move(provinces);
        fresh.switchTitle = std::move(switchTitle);
        fresh.switchText = std::move(switchText);
        fresh.smsDialogTitle = std::move(smsDialogTitle);
        fresh.notificationText = std::move(notificationText);
        fresh.partyId = std::move(partyId);
        *this = std::move(fresh);
    }

    // What the circle shows now; `fileExists` tells whether photoFile is on disk.
    Photo photoShown(bool fileExists) const
    {
        if (localPhotoName.isEmpty() && photoAddressToShow.isEmpty())
            return Photo::NeverSet;
        if (!photoFile.isEmpty() && fileExists)
            return Photo::File;
        if (photoAddressToShow.isEmpty())
            return Photo::Removed;
        return Photo::Network;
    }
};

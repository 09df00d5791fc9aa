// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A party's postal address as its `Clients.status` text holds it: a JSON
// object of five texts, flat, landmark, pincode, city and state, in that
// order. The profile, the party list, the download merges, the upload and
// the reports all read and write it through here.
struct PartyAddress
{
    QString flat;
    QString landmark;
    QString pincode;
    QString city;
    QString state;

    // False for an empty text and for an old reminder sentence ("You'll Get").
    static bool holdsAddress(const QString &status);
    // The five members of a stored text (missing or null ones empty); nothing
    // when it holds no address or is not a JSON object.
    static std::optional<PartyAddress> read(const QString &status);

    // The JSON text, one member a line, indented by `indent` blanks: the
    // profile writes 2, the download merges 1.
    QString toJson(int indent = 2) const;
    // The five members joined by single blanks, trimmed at both ends; an
    // empty member in the middle leaves two blanks.
    QString oneLine() const;
    // The one-line form of a stored text: empty when it holds no address; a
    // text that is no JSON object is shown as it stands.
    static QString oneLineOf(const QString &status);

    // The party record's address fields for the upload: `address` (the one
    // line) and `house`, `nearby`, `postcode`, `city`, `province`. All empty for
    // a bank party and for a text without address; a text that is no object
    // goes up unchanged as `address`.
    static QJsonObject uploadFields(const QString &status, qint64 partyType);

    bool operator==(const PartyAddress &) const = default;
};

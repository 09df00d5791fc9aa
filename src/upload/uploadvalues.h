// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The value rules the upload bodies share: how stored columns turn into the
// service's fields.
class UploadValues
{
public:
    UploadValues() = delete;

    static constexpr auto kApp = "4.0.0";      // `app` of every body
    static constexpr auto kPlatform = "4";     // `platform`

    // A column as text: a missing or NULL value is "".
    static QString text(const QVariantMap &row, const QString &key);
    // As text, where the text "null" is "" too.
    static QString textOrNull(const QVariantMap &row, const QString &key);
    // A column as stored: numbers stay JSON numbers, texts texts; NULL is "".
    static QJsonValue stored(const QVariantMap &row, const QString &key);
    // A server id as a JSON number; "" when there is none.
    static QJsonValue serverIdNumber(const QVariantMap &row, const QString &key = QStringLiteral("serverId"));
    // A server id as text; "" when there is none.
    static QString serverIdText(const QVariantMap &row, const QString &key = QStringLiteral("serverId"));
    // A parent's server id (already tested present) as a whole number.
    static qint64 wholeNumber(const QVariantMap &row, const QString &key);
    // A column read as a decimal number (0 when it holds none).
    static double decimal(const QVariantMap &row, const QString &key);

    // `deleted`: 1 when isDeleted > 0, or (with `pDelCounts`) storage_path is "pDel".
    static int deleted(const QVariantMap &row, bool pDelCounts);
    // `pDel`: 1 when storage_path is "pDel".
    static int pDel(const QVariantMap &row);

    // Money text as TextForm::cleanAmount() leaves it; `empty` when nothing
    // is left.
    static QString digitsAndPoint(const QString &text, const QString &empty = QStringLiteral("0"));
    // A party's balance cache ("Rs.1500", "$.12.5", "€.7"): the currency
    // prefix and its "." dropped, whatever the symbol, then only 0-9 and ".".
    static QString cleanBalance(const QString &cached);
    // A real amount as "###.##" in en_US: no grouping, at most two decimals,
    // no leading zero before the point (1500, 1.5, 0 and .5).
    static QString hashDecimal(double amount);

    // The stored "<code>-<text>" of a business type or category: the code
    // (the text before the first "-", trimmed; the whole text without one)
    // and the text after the first "-", trimmed.
    struct CodeAndText { QString code; QString text; };
    static CodeAndText codeAndText(const QString &stored);

    // A text with the bill number behind the bill suffix (LedgerRows): the
    // notes before the first marker and the bill between it and the next one
    // (or the end). A text starting with the marker is all bill (every marker
    // removed). Without a marker the text is all notes and the bill is
    // `noMarkerBill`.
    struct NotesAndBill { QString notes; QString bill; };
    static NotesAndBill notesAndBill(const QString &text, const QString &noMarkerBill = {});

    // A stored party phone "<dial code>-<number>" into number and dial code.
    struct PhoneParts { QString number; QString dialCode; };
    static PhoneParts phoneParts(const QString &stored);

    // A party's stored address (Clients.status).
    struct Address { QString joined; QString flat, landmark, pincode, city, state; };
    static Address address(const QString &status);
};

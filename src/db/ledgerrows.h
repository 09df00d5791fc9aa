// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// How the party ledger's lists and reports read a row's texts: amounts, the
// bill suffix, a bank's logo and pick-list phones (avatar texts: Initials). Shared by the ledger, the party lists and the business report so
// they agree on every row.
class LedgerRows
{
public:
    LedgerRows() = delete;

    // An amount column as a decimal: a number as it is, a text that reads as a
    // decimal number (blanks around it allowed); nothing for NULL, the empty
    // text or any other text.
    static std::optional<double> decimal(const QVariant &value);

    struct Notes
    {
        QString details;   // before "_bill_"
        QString bill;      // the bill number after it
    };
    // The stored notes of a ledger, cash or stock entry carry its bill number
    // after "_bill_"; the two halves and the one stored text.
    static Notes splitNotes(const QString &notes);
    static QString joinNotes(const QString &details, const QString &bill);

    // The logo asset of a bank or wallet, by the first catalogue word the name
    // holds (any letter case).
    static QString bankIcon(const QString &bankName);
    // The figures of a stored phone in the international form ("92...").
    static QString pickListPhone(const QString &stored);
    // The party path of a link to another party's entry (the part before
    // "/Transactions/"), or "" when the link names no ledger entry.
    static QString linkedPartyPath(const QString &link);

    // The list labels (TextForm::kListDate) of the storage times of one list,
    // as ParentClass::dateFormat_month_eng(kStorage, kListDate, time) writes
    // them. Each day's part and each minute's part is written once for the
    // list and the labels are joined from them: a long list has few of either.
    class ListDates
    {
    public:
        ListDates();
        // Nothing unless `stored` is a storage time with every field in range;
        // the caller labels any other text its own way.
        std::optional<QString> label(const QString &stored);

    private:
        QString m_dayPattern;    // the pattern up to the time of day
        QString m_timePattern;   // TextForm::kListTime
        QHash<qint64, QString> m_days;
        QList<QString> m_times;  // by minute of the day, made when first met
    };
};

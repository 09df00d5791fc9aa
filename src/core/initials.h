// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QVariant>

// The short texts of the round list avatars. The books share one way of taking
// a name's letters and differ in what stands in when there are none.
class Initials
{
public:
    Initials() = delete;

    // The staff board's badge, and the letters every other rule starts from:
    // the first character of the name's first word and, when it has two words
    // or more, of its last word, upper-cased. A name of blanks gives "".
    static QString ofName(const QString &name);
    // A party of the pick lists and the ledger: ofName(), or " " when the name
    // gives no letters.
    static QString ofParty(const QString &name);
    // A stock item: ofName() of its name column, "-" when the column is NULL.
    static QString ofItem(const QVariant &name);
    // A bank or wallet party: "MEZ-" for a name ending in its short code in
    // brackets ("Meezan Bank(MEZ)"), "" for a name without "(".
    static QString ofBank(const QString &name);
    // A bank or wallet row of the party list: ofBank(), " " for a name without
    // "(", and the wallets' own codes ("JC-", "EP-", "PC-") by their whole name.
    static QString ofBankParty(const QString &name);
};

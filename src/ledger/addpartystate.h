// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <bankmodel.h>

#include <QList>
#include <QString>

// The add-party pane's fields and the bank catalogue. The name and mobile
// fields are the party list's addPartyNameController and
// addPartyPhoneController, which the counter-party pickers share.
struct AddPartyState
{
    enum class Kind { Customer, Supplier, Bank };

    QString accountTitleController; // bank only
    Kind kind = Kind::Customer;
    // "0" customer, "1" supplier; the bank save does not read it.
    QString partyType = QStringLiteral("0");
    // Empty means the default text (title "Add Customer", hint "Type Customer Name").
    QString title;
    QString nameHint;

    // The wallet and bank catalogue and the row chosen in it; both outlive
    // a clearing, so the drop-down shows the bank chosen last.
    QList<BankModel> banks;
    BankModel selectedModel;

    // The fields and kind back to an opened pane's.
    void clearForm()
    {
        accountTitleController.clear();
        kind = Kind::Customer;
        partyType = QStringLiteral("0");
        title.clear();
        nameHint.clear();
    }
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QRegularExpression>
#include <QValidator>

class QPlainTextEdit;

// The allow-lists of the entry form's amount and bill-number fields, the
// free-text fields of the profiles (the bill number's list) and the add-party
// pane's narrower name field, and the cash entry's bill number (the bill
// number's list with every Eastern Arabic-Indic figure). A character outside
// the list is dropped, typed or pasted, without a message.
class EntryFieldFilter : public QValidator
{
    Q_OBJECT

public:
    enum Kind { Amount, BillNo, FreeText = BillNo, PartyName, CashBillNo };

    explicit EntryFieldFilter(Kind kind, QObject *parent = nullptr);

    // The text with every character outside the kind's list removed.
    static QString keep(Kind kind, const QString &text);
    // Filters a multi-line field after each change, the cursor kept in place.
    static void install(Kind kind, QPlainTextEdit *field);

    State validate(QString &input, int &position) const override;

private:
    Kind m_kind;
};

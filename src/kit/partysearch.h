// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <contactsmodels.h>

#include <QList>
#include <QObject>
#include <QString>

class Notifier;

// The search state behind a party picker: the typed name, the rows of the
// business's parties it matches, the clear icon, the add-new form and its
// mobile. The fields stay the book's, under the names its form gives them;
// the rules they follow live here once. A choice (a row, or Continue with a
// typed name) is announced by picked(), which the book turns into its own;
// each change also notifies the book's service that owns it.
class PartySearch : public QObject
{
    Q_OBJECT

public:
    struct Fields
    {
        QString &query;
        QString &phone;
        QList<ContactsModels> &all;
        QList<ContactsModels> &shown;
        bool &clearVisible;
        bool &adding;
    };
    struct Rules
    {
        // The clear icon also takes the keyboard focus away from the window.
        bool clearReleasesFocus = true;
    };

    PartySearch(Fields fields, Rules rules, Notifier *owner);

    const QString &query() const { return m_fields.query; }
    const QString &phone() const { return m_fields.phone; }
    const QList<ContactsModels> &shown() const { return m_fields.shown; }
    bool clearVisible() const { return m_fields.clearVisible; }
    bool adding() const { return m_fields.adding; }

    // A fresh opening: the list without the clear icon, and "+92" Pakistan
    // in the add-new form whatever an earlier dialog chose. The typed name
    // stays.
    void open();
    // The parties to search, and which of them show until the next
    // keystroke: all of them, or those the typed name matches.
    enum class Shown { All, Matching };
    void setParties(const QList<ContactsModels> &parties, Shown shown = Shown::All);
    // The rows whose name or phone holds the text; an empty text shows all
    // and leaves the clear icon as it was.
    void filter(const QString &text);
    // The clear icon: no typed name, every row.
    void clear();
    // "Add New Customer": the add-new form in place of the list.
    void addNew();
    void setPhone(const QString &text);
    // "Continue": the typed name and mobile as a new party (no id). False,
    // with "Name required!", without a name.
    bool continueNewParty();
    void pick(const ContactsModels &row);

signals:
    void changed();
    void picked(const ContactsModels &row);

private:
    Fields m_fields;
    Rules m_rules;
};

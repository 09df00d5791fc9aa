// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "overlaydialog.h"

#include <contactsmodels.h>

#include <QPointer>

class CommonService;
class PartySearch;
class PickListModel;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QStackedWidget;
class QToolButton;

// The party pickers' card over the window: the title bar, the search box
// with its clear icon and the pick list (or "No Customer Found"); with the
// add-new form, also "Add New Customer", which turns into the new party's
// mobile row (country chip and number) and "Continue". It shows the book's
// party search and repaints on each of its changes; a pick or Continue
// makes the choice and closes it, a tap outside closes it without one.
class PartyPickerDialog : public OverlayDialog
{
    Q_OBJECT

public:
    PartyPickerDialog(QWidget *window, PartySearch *search, const QString &title, bool withAddNew,
                      bool banksOnly);

    QLineEdit *searchField() const { return m_search; }
    QLineEdit *mobileField() const { return m_mobile; }
    QListView *listView() const { return m_list; }

protected:
    // A tall card, 600 wide at most, centred in the window.
    QRect cardGeometry() const override;
    PickListModel *model() const { return m_model; }

    virtual void searchEdited(const QString &text);
    virtual void continueClicked();
    virtual void rowPicked(const ContactsModels &row);

private:
    // What the card shows: the clear icon, the add-new form in place of the
    // list, and the rows.
    void rebuild();
    void pick(const QModelIndex &index);

    QPointer<PartySearch> m_partySearch;
    CommonService *m_country = nullptr;
    PickListModel *m_model = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_clear = nullptr;
    QWidget *m_addRow = nullptr;
    QWidget *m_addForm = nullptr;
    QLineEdit *m_mobile = nullptr;
    QStackedWidget *m_stack = nullptr;
    QListView *m_list = nullptr;
    QLabel *m_empty = nullptr;
};

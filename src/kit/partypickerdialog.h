// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "overlaydialog.h"

#include <contactsmodels.h>

#include <QList>

class CommonService;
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
// mobile row (country chip and number) and "Continue". A tap outside closes
// it without a choice. What a control means is the subclass's.
class PartyPickerDialog : public OverlayDialog
{
    Q_OBJECT

public:
    PartyPickerDialog(QWidget *window, const QString &title, bool withAddNew, bool banksOnly);

    QLineEdit *searchField() const { return m_search; }
    QLineEdit *mobileField() const { return m_mobile; }
    QListView *listView() const { return m_list; }

protected:
    // A tall card, 600 wide at most, centred in the window.
    QRect cardGeometry() const override;
    // What the card shows: the clear icon, the add-new form in place of the
    // list, and the rows.
    void showState(bool clearVisible, bool adding, const QList<ContactsModels> &rows);
    void setSearchText(const QString &text);
    void setMobileText(const QString &text);
    PickListModel *model() const { return m_model; }

    virtual void searchEdited(const QString &text) = 0;
    virtual void mobileEdited(const QString &text) { Q_UNUSED(text) }
    virtual void clearClicked() = 0;
    virtual void addNewClicked() {}
    virtual void continueClicked() {}
    virtual void rowPicked(const ContactsModels &row) = 0;

private:
    void pick(const QModelIndex &index);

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

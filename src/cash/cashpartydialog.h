// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <overlaydialog.h>

#include <QPointer>

class CashReportService;
class CommonService;
class PickListModel;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QStackedWidget;
class QToolButton;

// "Select Party" of the cash editor: the business's parties and bank
// accounts with a search, or a new party's name and mobile. A pick or
// Continue records the choice and closes it; a tap outside closes it
// without one. It shows the service's picker fields and repaints after
// each of its own changes.
class CashPartyDialog : public OverlayDialog
{
    Q_OBJECT

public:
    CashPartyDialog(QWidget *window, CashReportService *service);

    QLineEdit *searchField() const { return m_search; }
    QLineEdit *mobileField() const { return m_mobile; }
    QListView *listView() const { return m_list; }

protected:
    QRect cardGeometry() const override;

private:
    void rebuild();
    void pick(const QModelIndex &index);

    QPointer<CashReportService> m_service;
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

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "homeclassservice.h"

#include <overlaydialog.h>

#include <QPointer>

class CommonService;
class PickListModel;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QStackedWidget;
class QToolButton;

// "Select Bank" and "Select Party": the pick list with its search over the
// window; the party picker also takes a new party's name and mobile. A pick
// or Continue chooses the counter party and closes the dialog; a tap outside
// closes it without a choice. It reads the service's fields and rebuilds
// after each of its own changes.
class CounterPartyDialog : public OverlayDialog
{
    Q_OBJECT

public:
    CounterPartyDialog(QWidget *window, HomeClassService *service,
                       HomeClassService::PickerKind kind);

    QLineEdit *searchField() const { return m_search; }
    QLineEdit *mobileField() const { return m_mobile; }
    QListView *listView() const { return m_list; }
    // Filter runs so far; keystrokes of one event-loop turn make one.
    int filterRuns() const { return m_filterRuns; }

protected:
    QRect cardGeometry() const override;

private:
    void scheduleFilter();
    void runFilter();
    void rebuild();
    void pick(const QModelIndex &index);
    void addNew();
    void continueNew();

    QPointer<HomeClassService> m_service;
    HomeClassService::PickerKind m_kind;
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
    bool m_filterPending = false;
    int m_filterRuns = 0;
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <staffmodel.h>

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class KitButton;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;
class StaffLedgerService;
class StaffRowDelegate;
class ThreeDotSpinner;

// The staff ledger pane: one member's month beside the attendance board,
// with its totals, month navigator, weekday search, Mark All Present and a
// row per day. It makes its own service and starts it with the member.
class StaffLedger : public QWidget
{
    Q_OBJECT

public:
    explicit StaffLedger(StaffModel staff, QWidget *parent = nullptr);
    ~StaffLedger() override;

    StaffLedgerService *service() const;
    void setService(StaffLedgerService *service);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void retranslateUi();
    void refresh();
    // Runs `action` when this device may write, else shows "Access Denied".
    QCoro::Task<> whenWritable(std::function<void()> action);
    void rowHit(int row, int hit);
    void scrollListTo(bool end);

    StaffModel m_staff;
    QPointer<StaffLedgerService> m_service;
    QLabel *m_title = nullptr;
    QStackedWidget *m_pages = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_next = nullptr;
    QLabel *m_month = nullptr;
    QLabel *m_presentValue = nullptr;
    QLabel *m_absentValue = nullptr;
    QLabel *m_paidValue = nullptr;
    QLabel *m_presentLabel = nullptr;
    QLabel *m_absentLabel = nullptr;
    QLabel *m_paidLabel = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_clear = nullptr;
    QLabel *m_markAllLabel = nullptr;
    KitButton *m_markAll = nullptr;
    KitButton *m_giveSalary = nullptr;
    ThreeDotSpinner *m_spinner = nullptr;
    QListView *m_list = nullptr;
    StaffRowDelegate *m_delegate = nullptr;
    QLabel *m_empty = nullptr;
};

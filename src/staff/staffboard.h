// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class KitButton;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QStackedLayout;
class QToolButton;
class StaffHomeService;
class StaffRowDelegate;

// The attendance board of one day: the totals, the day navigator, the search,
// "Mark All Present" and the members' rows, or the intro panel while the
// business has no staff. It reads its service and writes only through it.
class StaffBoard : public QWidget
{
    Q_OBJECT

public:
    explicit StaffBoard(QWidget *parent = nullptr);

    void setService(StaffHomeService *service);
    StaffHomeService *service() const { return m_service; }

    QListView *list() const { return m_list; }
    StaffRowDelegate *delegate() const { return m_delegate; }
    // The context menu of a row, while it is open.
    QMenu *rowMenu() const;
    // Opens the row's context menu at `globalPos`: "Attendance", "Give Salary".
    void openRowMenu(int row, const QPoint &globalPos);

    // The intro panel: the picture over the three steps.
    static QWidget *introPanel(QWidget *parent);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeHeader();
    void retranslateUi();
    void refresh();
    void onRowHit(int row, int hit);
    void placeAddButton();
    void mirrorArrow();

    QPointer<StaffHomeService> m_service;
    QLabel *m_title = nullptr;
    QStackedLayout *m_pages = nullptr; // intro, board
    QLabel *m_presentCount = nullptr;
    QLabel *m_presentLabel = nullptr;
    QLabel *m_absentCount = nullptr;
    QLabel *m_absentLabel = nullptr;
    QLabel *m_totalsArrow = nullptr;
    QToolButton *m_back = nullptr;
    QLabel *m_date = nullptr;
    QToolButton *m_forward = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_clear = nullptr;
    QLabel *m_allStaff = nullptr;
    QLabel *m_markAllLabel = nullptr;
    KitButton *m_markAll = nullptr;
    QStackedLayout *m_rows = nullptr; // the list, "No data found!"
    QListView *m_list = nullptr;
    QLabel *m_noData = nullptr;
    StaffRowDelegate *m_delegate = nullptr;
    KitButton *m_addStaff = nullptr;
    QPointer<QMenu> m_menu;
    int m_keptRow = -1; // the focused list's row through a reload
};

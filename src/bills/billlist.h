// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class BillBookService;
class BillRowModel;
class KitButton;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;

// The bill list page: the app bar, then by the service's state a spinner,
// the bills under a pinned head (this month's total, the search) or the
// first-use page, and the "Create New Bill" button over it. It repaints from
// the service's fields on every change; typing only refilters the model.
class BillList : public QWidget
{
    Q_OBJECT

public:
    explicit BillList(BillBookService *service, QWidget *parent = nullptr);

    QListView *rows() const { return m_rows; }
    BillRowModel *model() const { return m_model; }

    // The three hover flags; they only recolour their icons.
    bool arrowHover = false;
    bool filterHover = false;
    bool pdfHover = false;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHead();
    QWidget *buildFirstUse();
    void rebuild();
    void retranslateUi();
    void placeCreateButton();
    void paintHoverIcons();

    BillBookService *m_service = nullptr;
    BillRowModel *m_model = nullptr;
    QLabel *m_title = nullptr;
    QStackedWidget *m_body = nullptr;     // spinner, bills, first use
    QStackedWidget *m_rowsArea = nullptr; // the rows, nothing found
    QListView *m_rows = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_caption = nullptr;
    QLabel *m_arrow = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_clear = nullptr;
    QToolButton *m_filter = nullptr;
    QToolButton *m_pdf = nullptr;
    QLabel *m_nothing = nullptr;
    KitButton *m_create = nullptr;
};

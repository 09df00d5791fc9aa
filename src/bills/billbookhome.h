// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class BillBookDetails;
class BillBookService;
class BillList;
class BillPDF;
class InvoiceInOut;
class QHBoxLayout;
class QStackedLayout;

// The bill book section: one row of panes over one BillBookService, the bill
// list, the selected bill's details, and the invoice editor or the bill
// report while open.
class BillBookHome : public QWidget
{
    Q_OBJECT

public:
    explicit BillBookHome(QWidget *parent = nullptr);
    ~BillBookHome() override;

    BillBookService *service() const { return m_service; }
    BillList *list() const { return m_list; }
    BillBookDetails *details() const;
    InvoiceInOut *editor() const;
    BillPDF *report() const;

    // The lock preferences, read once when the section opens.
    bool lockEnabled = false;
    bool fingerEnabled = false;
    bool wasPaused = false;

private:
    void getLock();
    void rebuild();

    BillBookService *m_service = nullptr;
    QStackedLayout *m_screen = nullptr; // the panes, the download spinner
    QHBoxLayout *m_row = nullptr;
    BillList *m_list = nullptr;
    QWidget *m_emptySlot = nullptr;
    QPointer<BillBookDetails> m_details;
    QPointer<InvoiceInOut> m_editor;
    QPointer<BillPDF> m_report;
};

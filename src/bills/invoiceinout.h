// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

class AmountBox;
class BillInOutService;
class DecoratedBox;
class ItemLinesTable;
class KitButton;
class PhotoSlotsBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class SavedMark;
class SideFill;

// The invoice editor pane. It makes its own BillInOutService for as long as
// it is shown, filled for a new bill; an edit request reaches it over
// "editBill". It keeps no bill data: every control calls the service, and
// the form repaints from the service's fields on each change.
class InvoiceInOut : public QWidget
{
    Q_OBJECT

public:
    explicit InvoiceInOut(QWidget *parent = nullptr);
    ~InvoiceInOut() override;

    BillInOutService *service() const { return m_service; }

    QLineEdit *amountField() const { return m_amount; }
    QPlainTextEdit *detailsField() const { return m_details; }
    QPlainTextEdit *billField() const { return m_bill; }

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void retranslateUi();
    void rebuild();
    void save();
    void addItem();
    void pickDate();
    void pickTime();

    BillInOutService *m_service = nullptr;
    bool m_updating = false;
    int m_shownFocus = -1;

    SideFill *m_header = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;

    AmountBox *m_amountBox = nullptr;
    QLineEdit *m_amount = nullptr;

    QLabel *m_addItemText = nullptr;
    QLabel *m_addItemArrow = nullptr;
    ItemLinesTable *m_itemLines = nullptr;

    QPlainTextEdit *m_details = nullptr;

    std::array<KitButton *, 2> m_settle{};
    DecoratedBox *m_partyBox = nullptr;
    QLabel *m_partyIcon = nullptr;
    QLabel *m_partyLabel = nullptr;
    QToolButton *m_partyClear = nullptr;

    PhotoSlotsBox *m_photoBox = nullptr;
    QPlainTextEdit *m_bill = nullptr;

    QLabel *m_dateIcon = nullptr;
    QLabel *m_dateText = nullptr;
    QLabel *m_timeIcon = nullptr;
    QLabel *m_timeText = nullptr;

    SideFill *m_save = nullptr;
    SavedMark *m_savedMark = nullptr;
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <entryformframe.h>

#include <array>

class BillInOutService;
class DecoratedBox;
class KitButton;
class PhotoSlotsBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// The invoice editor pane. It makes its own BillInOutService for as long as
// it is shown, filled for a new bill; an edit request reaches it over
// "editBill". It keeps no bill data: every control calls the service, and
// the form repaints from the service's fields on each change.
class InvoiceInOut : public EntryFormFrame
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
    void retranslateUi() override;
    void refresh() override;
    void save() override;
    void closeForm() override;

private:
    void setupService();
    void setupAmount();
    void setupItemsBlock();
    void setupDetails();
    void setupSettle();
    void setupPhotosAndBill();
    void setupDateAndTime();
    void addItem();
    void pickDate();
    void pickTime();

    BillInOutService *m_service = nullptr;

    QLineEdit *m_amount = nullptr;
    QPlainTextEdit *m_details = nullptr;

    std::array<KitButton *, 2> m_settle{};
    DecoratedBox *m_partyBox = nullptr;
    QLabel *m_partyIcon = nullptr;
    QLabel *m_partyLabel = nullptr;
    QToolButton *m_partyClear = nullptr;

    PhotoSlotsBox *m_photoBox = nullptr;
    QPlainTextEdit *m_bill = nullptr;
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <entryformframe.h>

#include <QPointer>

#include <functional>

class CashReportService;
class PhotoSlotsBox;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class DecoratedBox;

// The cash entry editor: amount with calculator, items, details, party,
// time, photos and bill number of one Cash In or Cash Out entry, drawn from
// the screen's service on every change. Every control calls a service
// operation; the pane keeps no entry data.
class CashInOut : public EntryFormFrame
{
    Q_OBJECT

public:
    explicit CashInOut(QWidget *parent = nullptr);

    void setService(CashReportService *service);

    // Opens the stock item picker (mode, target, mode, direction); without
    // it the stock book's picker opens.
    std::function<void(QString, QString, QString, QString)> openItemPicker;

    QLineEdit *amountField() const { return m_amount; }
    QPlainTextEdit *detailsField() const { return m_details; }
    QPlainTextEdit *billNoField() const { return m_billNo; }

protected:
    void retranslateUi() override;
    void refresh() override;
    void save() override;
    void closeForm() override;

private:
    void setupAmount();
    void setupItemsBlock();
    void setupDetails();
    void setupPartyAndTime();
    void setupPhotosAndBill();
    void addItem();
    void pickTime();
    bool isGreen() const;

    QPointer<CashReportService> m_service;

    QLineEdit *m_amount = nullptr;
    QPlainTextEdit *m_details = nullptr;

    QLabel *m_partyIcon = nullptr;
    QLabel *m_partyLabel = nullptr;
    QLabel *m_timeIcon = nullptr;
    QLabel *m_timeText = nullptr;

    PhotoSlotsBox *m_photoBox = nullptr;
    DecoratedBox *m_billBox = nullptr;
    QPlainTextEdit *m_billNo = nullptr;
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <entryformframe.h>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class DecoratedBox;
class StockInOutPhotos;
class StockInOutService;

// The stock entry form pane, with its own service for the pane's life: made
// from the entry-form map, filled by the service and repainted on each of its
// changes. It keeps no entry data; every control calls the service.
class StockInOut : public EntryFormFrame
{
    Q_OBJECT

public:
    StockInOut(QString phone, QString name, QString cId, QString tId, QString color,
               QString from, QString entryCount, QString types, QWidget *parent = nullptr);
    ~StockInOut() override;

    StockInOutService *service() const { return m_service; }

    QLineEdit *qtyField() const { return m_qty; }
    QLineEdit *rateField() const { return m_rate; }
    QLineEdit *amountField() const { return m_amount; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void retranslateUi() override;
    void refresh() override;
    void save() override;
    void closeForm() override;

private:
    void setupNumbers();
    void setupDetails();
    void setupDateAndTime();
    void setupPhotosAndBill();
    void setupParty();
    void setupService();
    void pickDate();
    void pickTime();
    void showDialogs(std::function<void()> confirmed);

    StockInOutService *m_service = nullptr;
    QString m_name;

    QLineEdit *m_qty = nullptr;
    QLineEdit *m_rate = nullptr;
    QLineEdit *m_amount = nullptr;
    QPlainTextEdit *m_details = nullptr;
    StockInOutPhotos *m_photos = nullptr;
    DecoratedBox *m_billBox = nullptr;
    QPlainTextEdit *m_bill = nullptr;
    QLabel *m_partyIcon = nullptr;
    QLabel *m_partyText = nullptr;
};

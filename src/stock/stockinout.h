// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

#include <functional>

class KitButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class DecoratedBox;
class SavedMark;
class SideFill;
class StockInOutPhotos;
class StockInOutService;

// The stock entry form pane, with its own service for the pane's life: made
// from the entry-form map, filled by the service and repainted on each of its
// changes. It keeps no entry data; every control calls the service.
class StockInOut : public QWidget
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
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void retranslateUi();
    void rebuild();
    void pickDate();
    void pickTime();
    void showDialogs(std::function<void()> confirmed);

    StockInOutService *m_service = nullptr;
    QString m_name;
    bool m_updating = false;

    SideFill *m_header = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    QLineEdit *m_qty = nullptr;
    QLineEdit *m_rate = nullptr;
    QLineEdit *m_amount = nullptr;
    QPlainTextEdit *m_details = nullptr;
    QLabel *m_dateIcon = nullptr;
    QLabel *m_dateText = nullptr;
    QLabel *m_timeIcon = nullptr;
    QLabel *m_timeText = nullptr;
    StockInOutPhotos *m_photos = nullptr;
    DecoratedBox *m_billBox = nullptr;
    QPlainTextEdit *m_bill = nullptr;
    QLabel *m_partyIcon = nullptr;
    QLabel *m_partyText = nullptr;
    SideFill *m_save = nullptr;
    SavedMark *m_success = nullptr;
};

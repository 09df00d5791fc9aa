// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class AmountBox;
class CashReportService;
class ItemLinesTable;
class PhotoSlotsBox;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class DecoratedBox;
class SavedMark;
class SideFill;

// The cash entry editor: amount with calculator, items, details, party,
// time, photos and bill number of one Cash In or Cash Out entry, drawn from
// the screen's service on every change. Every control calls a service
// operation; the pane keeps no entry data.
class CashInOut : public QWidget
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
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void retranslateUi();
    void rebuild();
    void save();
    void addItem();
    void pickTime();
    bool isGreen() const;

    QPointer<CashReportService> m_service;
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

    QAbstractButton *m_party = nullptr;
    QLabel *m_partyIcon = nullptr;
    QLabel *m_partyLabel = nullptr;
    QAbstractButton *m_time = nullptr;
    QLabel *m_timeIcon = nullptr;
    QLabel *m_timeText = nullptr;

    PhotoSlotsBox *m_photoBox = nullptr;
    DecoratedBox *m_billBox = nullptr;
    QPlainTextEdit *m_billNo = nullptr;

    SideFill *m_save = nullptr;
    SavedMark *m_savedMark = nullptr;
};

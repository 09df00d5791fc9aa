// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class HomeClassService;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class QGridLayout;
class QHBoxLayout;
class AmountBox;
class DecoratedBox;
class ItemLinesTable;
class PhotoSlotsBox;
class SavedMark;
class SideFill;

// The entry form pane: a "You Gave" or "You Got" entry of the open party,
// new or edited, drawn from the section's service on every change. Every
// control calls a service operation; the pane keeps no entry data.
class EntryFormPane : public QWidget
{
    Q_OBJECT

public:
    explicit EntryFormPane(QWidget *parent = nullptr);

    void setService(HomeClassService *service);

    // Opens the stock item picker (mode, target, mode, direction); the
    // stock book installs it. Without it the "Add Item" row only listens.
    std::function<void(QString, QString, QString, QString)> openItemPicker;
    // The remove control of photo slot 1, 2 or 3 (the photo book's dialogs).
    std::function<void(int, QPointer<QObject>)> removePhoto;

    // Reachable controls, for the screen's tests and focus steps.
    QLineEdit *amountField() const { return m_amount; }
    QPlainTextEdit *notesField() const { return m_notes; }
    QPlainTextEdit *billNoField() const { return m_billNo; }

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void retranslateUi();
    void refresh();
    void refreshItems();
    void refreshPhotos();
    void refreshCounter();
    void closeForm();
    void save();
    void addItem();
    void pickDate();
    void pickTime();
    void pressCounter(int index);
    bool isGreen() const;
    bool isBankLedger() const;

    QPointer<HomeClassService> m_service;
    bool m_updating = false;
    int m_shownFocus = -1;

    SideFill *m_header = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    QScrollArea *m_scroll = nullptr;

    AmountBox *m_amountBox = nullptr;
    QLineEdit *m_amount = nullptr;

    DecoratedBox *m_items = nullptr;
    QAbstractButton *m_addItem = nullptr;
    QLabel *m_addItemText = nullptr;
    QLabel *m_addItemArrow = nullptr;
    ItemLinesTable *m_itemLines = nullptr;

    QLabel *m_imagesLabel = nullptr;
    QPlainTextEdit *m_notes = nullptr;

    QAbstractButton *m_date = nullptr;
    QAbstractButton *m_time = nullptr;
    QLabel *m_dateIcon = nullptr;
    QLabel *m_dateText = nullptr;
    QLabel *m_timeIcon = nullptr;
    QLabel *m_timeText = nullptr;

    PhotoSlotsBox *m_photoBox = nullptr;
    DecoratedBox *m_billBox = nullptr;
    QPlainTextEdit *m_billNo = nullptr;

    QAbstractButton *m_counter[2] = {nullptr, nullptr};
    DecoratedBox *m_counterBox = nullptr;
    QLabel *m_counterIcon = nullptr;
    QLabel *m_counterLabel = nullptr;
    QToolButton *m_counterClear = nullptr;

    SideFill *m_save = nullptr;
    SavedMark *m_success = nullptr;
};

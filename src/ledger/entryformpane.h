// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <entryformframe.h>

#include <QPointer>

#include <functional>

class HomeClassService;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class AmountBox;
class DecoratedBox;
class PhotoSlotsBox;

// The entry form pane: a "You Gave" or "You Got" entry of the open party,
// new or edited, drawn from the section's service on every change. Every
// control calls a service operation; the pane keeps no entry data.
class EntryFormPane : public EntryFormFrame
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
    void retranslateUi() override;
    void refresh() override;
    void save() override;
    void closeForm() override;

private:
    void setupAmount();
    void setupItemsBlock();
    void setupImagesLabel();
    void setupNotes();
    void setupDateAndTime();
    void setupPhotosAndBill();
    void setupCounter();
    void refreshPhotos();
    void refreshCounter();
    void addItem();
    void pickDate();
    void pickTime();
    void pressCounter(int index);
    bool isGreen() const;
    bool isBankLedger() const;

    QPointer<HomeClassService> m_service;

    QLineEdit *m_amount = nullptr;
    QLabel *m_imagesLabel = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    PhotoSlotsBox *m_photoBox = nullptr;
    DecoratedBox *m_billBox = nullptr;
    QPlainTextEdit *m_billNo = nullptr;

    QAbstractButton *m_counter[2] = {nullptr, nullptr};
    DecoratedBox *m_counterBox = nullptr;
    QLabel *m_counterIcon = nullptr;
    QLabel *m_counterLabel = nullptr;
    QToolButton *m_counterClear = nullptr;
};

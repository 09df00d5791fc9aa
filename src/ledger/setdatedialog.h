// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "setdatebottom.h"

#include <overlaydialog.h>

#include <QDate>
#include <QPointer>

#include <functional>
#include <optional>

class HomeClassService;
class QAbstractButton;

// "Set Date for" a party: Next Week, Next Month, Calender and, while a date
// is stored, REMOVE. A choice starts the store and closes the dialog.
class SetDateDialog : public OverlayDialog
{
    Q_OBJECT

public:
    SetDateDialog(QWidget *window, HomeClassService *service, const SetDateBottom &sheet);

    // The date picker: a day from `first` to `last`, nothing when cancelled.
    // Tests answer it.
    using DatePicker = std::function<std::optional<QDate>(QWidget *window, QDate first, QDate last)>;
    static inline DatePicker datePicker;
    // The kit-look picker over `window`, English whatever the interface language.
    static std::optional<QDate> pickDate(QWidget *window, QDate first, QDate last);

    QAbstractButton *nextWeekRow() const { return m_week; }
    QAbstractButton *nextMonthRow() const { return m_month; }
    QAbstractButton *calendarRow() const { return m_calendar; }
    QAbstractButton *removeButton() const { return m_remove; }

private:
    void choose(const QString &date);
    void chooseCalendar();

    QPointer<HomeClassService> m_service;
    QAbstractButton *m_week = nullptr;
    QAbstractButton *m_month = nullptr;
    QAbstractButton *m_calendar = nullptr;
    QAbstractButton *m_remove = nullptr;
};

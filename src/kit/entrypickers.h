// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <functional>

class OverlayDialog;
class QWidget;

// The texts of the time picker.
struct EntryTimeTexts
{
    QString title = QStringLiteral("Select Time");
    QString hour = QStringLiteral("Select Hour");
    QString minute = QStringLiteral("Select Minut");
    QString cancel = QStringLiteral("CANCEL");
    QString ok = QStringLiteral("OK");
};

// The small dialogs of the entry forms over their window: a titled card with
// a body and two buttons, and on it the date and the time pickers. Each
// opens without blocking; a pick reaches `picked`, a cancel nothing.
class EntryPickers
{
public:
    EntryPickers() = delete;

    // A title, an empty body for the caller to fill, cancel and OK.
    static OverlayDialog *smallDialog(QWidget *over, const QString &title, QWidget **body,
                                      const QString &cancel, const QString &ok);

    // A calendar in English whatever the interface language (2017 to 2100).
    static OverlayDialog *pickDate(QWidget *over, QDate selected, std::function<void(QDate)> picked);

    // Hour and minute on the 24-hour clock, starting at `initial`.
    static OverlayDialog *pickTime(QWidget *over, QTime initial, std::function<void(QTime)> picked,
                                   const EntryTimeTexts &texts = {});
};

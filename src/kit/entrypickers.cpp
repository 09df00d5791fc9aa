// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "entrypickers.h"

#include "commonhelper.h"
#include "kitkeys.h"
#include "kitstyle.h"
#include "overlaydialog.h"

#include <s.h>

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The body is filled after the buttons were made; Tab still reads it first.
void bodyFirst(OverlayDialog *dialog, QWidget *field)
{
    // The buttons are found by the object names smallDialog gives them; if one is renamed there,
    // the lookup fails here and the tab order stays as it was built.
    auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("dialogCancel"));
    auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("dialogOk"));
    if (!cancel || !ok)
        return;
    // The two calls form a chain, so their order matters: cancel is placed after the field first,
    // then OK after cancel.
    QWidget::setTabOrder(field, cancel);
    QWidget::setTabOrder(cancel, ok);
}

} // namespace

// Builds the shell and returns it unshown. The caller fills `*body`, connects to accepted and
// calls showOver itself, as pickDate and pickTime do. Both `over` and `body` must be non-null,
// since they are used without a check.
OverlayDialog *EntryPickers::smallDialog(QWidget *over, const QString &title, QWidget **body,
                                         const QString &cancel, const QString &ok)
{
    // The parent is the top-level window, because `over` may be just one field somewhere inside
    // it.
    auto *dialog = new OverlayDialog(over->window());
    // Qt deletes the dialog and all its children once it closes, so the returned pointer must not
    // be used after that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QFrame *card = dialog->card();
    KitStyle::card(card, 12);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 18, 20, 12);
    layout->setSpacing(12);
    layout->addWidget(CommonHelper::CommonTextboldleft(title, KitStyle::titleInk(), 17, card));
    *body = new QWidget(card);
    // The body takes the spare height; title and buttons keep their own.
    layout->addWidget(*body, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *no = new QPushButton(cancel, card);
    no->setObjectName(QStringLiteral("dialogCancel"));
    KitStyle::textButton(no);
    auto *yes = new QPushButton(ok, card);
    yes->setObjectName(QStringLiteral("dialogOk"));
    KitStyle::textButton(yes);
    buttons->addWidget(no);
    buttons->addWidget(yes);
    layout->addLayout(buttons);
    QObject::connect(no, &QPushButton::clicked, dialog, &OverlayDialog::reject);
    QObject::connect(yes, &QPushButton::clicked, dialog, &OverlayDialog::accept);
    KitKeys::setDefaultButton(dialog, yes);
    return dialog;
}

// Returns as soon as the dialog is up; the date arrives later through `picked`, when the dialog is
// accepted.
OverlayDialog *EntryPickers::pickDate(QWidget *over, QDate selected, std::function<void(QDate)> picked)
{
    QWidget *body = nullptr;
    OverlayDialog *dialog = smallDialog(over, QStringLiteral("Select Date"), &body, S::of().cancel(),
                                        S::of().ok());
    dialog->setObjectName(QStringLiteral("datePicker"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *calendar = new QCalendarWidget(body);
    calendar->setObjectName(QStringLiteral("dateCalendar"));
    calendar->setLocale(QLocale(QLocale::English));
    calendar->setMinimumDate(QDate(2017, 1, 1));
    calendar->setMaximumDate(QDate(2100, 1, 1));
    // Qt holds the selection to the range set above: a date in 2015 opens on 1 January 2017.
    calendar->setSelectedDate(selected);
    calendar->setGridVisible(false);
    // As the report's date picker: no week numbers, whose corner cell would
    // read as an empty cell.
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(calendar);
    bodyFirst(dialog, calendar);
    // Enter (or a double click) on a day presses OK.
    if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("dialogOk")))
        QObject::connect(calendar, &QCalendarWidget::activated, ok, &QAbstractButton::click);
    // The date is read at the moment of acceptance, so changing the day several times before OK
    // reports just the last one. The calendar is the dialog's child and the dialog is the
    // connection's context, so the captured pointer lives as long as the connection.
    QObject::connect(dialog, &OverlayDialog::accepted, dialog, [picked = std::move(picked), calendar] {
        // Calling an empty std::function throws, so a caller may pass none and use the returned
        // dialog alone.
        if (picked)
            picked(calendar->selectedDate());
    });
    // Shown last, when the body, the tab order and the connections are in place.
    dialog->showOver();
    return dialog;
}

OverlayDialog *EntryPickers::pickTime(QWidget *over, QTime initial, std::function<void(QTime)> picked,
                                      const EntryTimeTexts &texts)
{
    QWidget *body = nullptr;
    OverlayDialog *dialog = smallDialog(over, texts.title, &body, texts.cancel, texts.ok);
    dialog->setObjectName(QStringLiteral("timePicker"));
    auto *layout = new QHBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *time = new QTimeEdit(initial, body);
    time->setObjectName(QStringLiteral("timeEdit"));
    // A clock reads hours then minutes in every language: a right-to-left
    // edit would turn its sections round ("59:02" for 02:59). Set before the
    // format, which the edit orders by its direction.
    time->setLayoutDirection(Qt::LeftToRight);
    time->setDisplayFormat(QStringLiteral("HH:mm"));
    time->setFont(CommonHelper::font(22));
    time->setToolTip(texts.hour + QStringLiteral(" / ") + texts.minute);
    time->setAccessibleName(texts.title);
    layout->addWidget(time);
    bodyFirst(dialog, time);
    // The time is rebuilt from hour and minute, which drops seconds that `initial` may have
    // carried: 14:35:20 left untouched comes back as 14:35:00.
    QObject::connect(dialog, &OverlayDialog::accepted, dialog, [picked = std::move(picked), time] {
        if (picked)
            picked(QTime(time->time().hour(), time->time().minute()));
    });
    dialog->showOver();
    return dialog;
}

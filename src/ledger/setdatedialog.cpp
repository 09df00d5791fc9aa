// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "setdatedialog.h"

#include "homeclassservice.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <datepattern.h>
#include <kitstyle.h>
#include <parentclass.h>
#include <s.h>
#include <textform.h>

#include <QCalendarWidget>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A row of the dialog: the radio mark, the label and, at the far end, the date.
class DateRow : public QPushButton
{
public:
    // Shows the collection-date dialog: two quick dates, a calendar row and, when a date is
    // stored, a button that removes it. A DateRow is a button with its own labels, and
    // SetDateDialog fills three of them from the prepared SetDateBottom. All three rows end in
    // choose, which hands a "yyyy-MM-dd" text to the service and accepts; the calendar row first
    // asks datePicker, if one is set, or else pickDate. pickDate waits in an event loop of its
    // own, so the dialog stays open behind it until a day is picked.
    DateRow(const QString &label, const QString &date, bool marked, QWidget *parent)
        : QPushButton(parent)
    {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(44);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 0, 12, 0);
        const QColor accent(ColorClass::accent);
        auto *mark = new QLabel(QStringLiteral("◉"), this);
        // The glyph is the same in each row; only its colour tells the marked one.
        KitStyle::tint(mark, marked ? accent : KitStyle::stroke());
        mark->setAttribute(Qt::WA_NoMousePropagation); // a tap on the mark itself does nothing
        auto *text = new QLabel(label, this);
        KitStyle::caption(text, KitStyle::Caption::Body, 15);
        if (marked)
            KitStyle::tint(text, accent);
        // Mouse events pass through the label to the button itself, so a tap on the words chooses
        // the row, unlike a tap on the mark.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(mark);
        layout->addWidget(text, 1);
        // The calendar row passes an empty text unless it is the marked one, and then gets no date
        // label at all.
        if (!date.isEmpty()) {
            auto *day = new QLabel(QStringLiteral("📅 ") + date, this);
            KitStyle::caption(day, KitStyle::Caption::Muted, 13);
            if (marked)
                KitStyle::tint(day, accent);
            day->setAttribute(Qt::WA_TransparentForMouseEvents);
            layout->addWidget(day);
        }
    }
};

QString shown(const QString &stored)
{
    return ParentClass::dateFormat_month_engs(stored);
}

} // namespace

SetDateDialog::SetDateDialog(QWidget *window, HomeClassService *service, const SetDateBottom &sheet)
    : OverlayDialog(window)
    , m_service(service)
{
    setObjectName(QStringLiteral("setDateDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFrame *card = this->card();
    KitStyle::card(card, 12);
    card->setMinimumWidth(380);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(10, 16, 10, 12);
    layout->setSpacing(4);

    auto *title = new QLabel(QStringLiteral("Set Date for ") + sheet.name, card);
    KitStyle::caption(title, KitStyle::Caption::Title, 17, QFont::Bold);
    auto *remind = new QLabel(S::of().remind_to_use_tolvarane(), card);
    KitStyle::caption(remind, KitStyle::Caption::Muted, 13);
    auto *rule = new QFrame(card);
    KitStyle::rule(rule);
    layout->addWidget(title);
    layout->addWidget(remind);
    layout->addWidget(rule);

    m_week = new DateRow(S::of().next_week(), shown(sheet.nextWeekDate), sheet.nextWeekMarked, card);
    m_month = new DateRow(S::of().next_month(), shown(sheet.nextMonthDate), sheet.nextMonthMarked, card);
    m_calendar = new DateRow(S::of().calender(), sheet.calendarMarked ? sheet.calendarDateText : QString(),
                             sheet.calendarMarked, card);
    layout->addWidget(m_week);
    layout->addWidget(m_month);
    layout->addWidget(m_calendar);
    // The date is worked out at the click, not taken from the sheet, so it counts from the day of
    // the click.
    connect(m_week, &QAbstractButton::clicked, this,
            [this] { choose(SetDateBottom::getDate(QStringLiteral("week"))); });
    connect(m_month, &QAbstractButton::clicked, this,
            [this] { choose(SetDateBottom::getDate(QStringLiteral("month"))); });
    connect(m_calendar, &QAbstractButton::clicked, this, &SetDateDialog::chooseCalendar);

    // Removing is offered only when there is a stored date to remove.
    if (sheet.dateSet) {
        auto *second = new QFrame(card);
        KitStyle::rule(second);
        layout->addWidget(second);
        auto *remove = new QPushButton(S::of().remove(), card);
        KitStyle::textButton(remove, 15, QFont::Bold, QColor(ColorClass::removeRed));
        m_remove = remove;
        layout->addWidget(remove, 0, Qt::AlignHCenter);
        connect(remove, &QAbstractButton::clicked, this, [this] {
            if (m_service)
                m_service->reMovePayDate();
            accept();
        });
    }
}

// Expects the date in storage form, as getDate and chooseCalendar deliver it. Without a service
// nothing is saved, but the dialog still closes.
void SetDateDialog::choose(const QString &date)
{
    if (m_service)
        m_service->savePayDate(date);
    accept();
}

void SetDateDialog::chooseCalendar()
{
    // Today is the earliest day on offer, so a collection date cannot be picked in the past.
    const QDate first = SetDateBottom::today();
    const QDate last(2100, 1, 1);
    QWidget *window = parentWidget();
    // A datePicker that is set takes the place of the built-in calendar. It gets the same window
    // and bounds, and an empty result from either means that no day was chosen.
    const std::optional<QDate> day = datePicker ? datePicker(window, first, last)
                                                : pickDate(window, first, last);
    if (!day)
        return; // the dialog stays open
    choose(DatePattern(TextForm::kStorageDay).format(*day));
}

// Puts a calendar over the window and returns only once it is closed: the chosen day, or nothing
// when it was cancelled.
std::optional<QDate> SetDateDialog::pickDate(QWidget *window, QDate first, QDate last)
{
    auto *picker = new OverlayDialog(window);
    picker->setObjectName(QStringLiteral("collectionDatePicker"));
    picker->setAttribute(Qt::WA_DeleteOnClose);
    QFrame *card = picker->card();
    KitStyle::card(card, 12);
    auto *layout = new QVBoxLayout(card);
    auto *calendar = new QCalendarWidget(card);
    // English names whatever the interface language.
    calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    calendar->setMinimumDate(first);
    calendar->setMaximumDate(last);
    // Today starts out selected, so OK without touching the calendar returns today.
    calendar->setSelectedDate(first);
    layout->addWidget(calendar);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(S::of().cancel(), card);
    auto *ok = new QPushButton(S::of().ok(), card);
    KitStyle::textButton(cancel);
    KitStyle::textButton(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QAbstractButton::clicked, picker, &OverlayDialog::reject);
    // The OK handler writes to this local by reference. That holds because the function does not
    // return before the picker has finished.
    std::optional<QDate> chosen;
    QObject::connect(ok, &QAbstractButton::clicked, picker, [&chosen, calendar, picker] {
        // The day is read before accept(), since accepting ends the loop below and closes a picker
        // that deletes itself.
        chosen = calendar->selectedDate();
        picker->accept();
    });
    QEventLoop loop;
    // finished follows accepting and rejecting alike, so both buttons end the wait. It is
    // connected before the picker is shown, so no early close can be missed and leave the loop
    // running.
    QObject::connect(picker, &OverlayDialog::finished, &loop, &QEventLoop::quit);
    picker->showOver();
    loop.exec();
    return chosen;
}

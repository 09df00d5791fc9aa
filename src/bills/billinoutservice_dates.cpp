// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The editor's date and time controls.
#include "billinoutservice.h"

#include <datepattern.h>
#include <parentclass.h>
#include <textform.h>

void BillInOutService::fillDateFields()
{
    dateOnly = pickedDate.date();
    dateLabel = DatePattern::format(TextForm::kEditorDate, QDateTime(dateOnly, QTime(0, 0)));
    // Day and month are padded to two figures, so 5 March 2024 at 14:07:09 gives the entryDate
    // "2024-03-05 14:07:09".
    day = TextForm::twoFigures(dateOnly.day());
    month = TextForm::twoFigures(dateOnly.month());
    date = QString::number(dateOnly.year()) + u'-' + month + u'-' + day;
    entryDate = date.trimmed() + u' ' + time.trimmed();
}

void BillInOutService::setTime(const QString &time)
{
    // The parameter hides the member of the same name, hence this->. The refill then carries the
    // new time into entryDate.
    this->time = time;
    fillDateFields();
    notifyListeners();
}

QCoro::Task<> BillInOutService::selectedDate()
{
    fillDateFields();
    notifyListeners();
    co_return;
}

void BillInOutService::setPickedDate(QDate day)
{
    // Midnight does not reach entryDate, whose clock part comes from the separate time text.
    pickedDate = QDateTime(day, QTime(0, 0));
    selectedDate(); // not awaited: it ends at once
}

void BillInOutService::setTimeOfDay(QTime picked)
{
    timeOfDay = picked;
    setTime(ParentClass::timeWithCurrentSecond(picked));
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The editor's date and time controls.
#include "billinoutservice.h"

#include <textform.h>

#include <QLocale>

namespace {

// The date fields from the picked day and the time text.
void fillDate(BillInOutService &service)
{
    service.dateOnly = service.pickedDate.date();
    service.dateLabel = QLocale(QLocale::English).toString(service.dateOnly, QStringLiteral("dd MMM, yyyy"));
    service.day = TextForm::twoFigures(service.dateOnly.day());
    service.month = TextForm::twoFigures(service.dateOnly.month());
    service.date = QString::number(service.dateOnly.year()) + QLatin1Char('-') + service.month + QLatin1Char('-')
                   + service.day;
    service.entryDate = service.date.trimmed() + QLatin1Char(' ') + service.time.trimmed();
    service.notifyListeners();
}

} // namespace

void BillInOutService::setTime(const QString &time)
{
    this->time = time;
    fillDate(*this);
}

QCoro::Task<> BillInOutService::selectedDate()
{
    fillDate(*this);
    co_return;
}

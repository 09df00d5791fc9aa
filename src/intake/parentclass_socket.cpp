// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The change-event receiver of the shared utility class: the connection, the
// event guards and the routing of events to the live merges.
#include "intakelog.h"
#include "intakeroads.h"

#include <appsharedpref.h>
#include <apptimer.h>
#include <parentclass.h>
#include <session.h>

#include <QCoreApplication>
#include <QDebug>

QCoro::Task<> ParentClass::startSocket()
{
    const bool migrated = AppSharedPref::getboll(QStringLiteral("isMigrated"));
    const bool sync = AppSharedPref::getboll(QStringLiteral("sync"));
    Session::isMigrated = true;
    if (Session::phone.contains(QLatin1Char('+'))) {
        Session::phone.remove(QLatin1Char('+'));
        AppSharedPref::saveInfo(QStringLiteral("phone"), Session::phone);
    }
    if (migrated && sync) {
        Session::socketStarted = true;
        AppTimer::singleShot(3000, QCoreApplication::instance(), [] {
            socketData(); // not awaited
        });
    }
    co_return;
}

QCoro::Task<> ParentClass::socketData()
{
    qCDebug(lcIntake) << "Socket Request";
    co_return;
}

void ParentClass::disposeSocket()
{
    Session::socketStarted = false;
}

// A guard is tested and set with no await between, so two batches of one
// guarded kind never merge at once; the merge clears it.
QCoro::Task<> ParentClass::checkTrans(QJsonValue payload)
{
    if (transGuard)
        co_return;
    transGuard = true;
    co_await checkTransSocket(payload);
}

namespace {

// Guard functions that hand the records on: an event without a data list
// merges an empty batch, so the merge still clears the guard.
QJsonArray recordsOrEmpty(const QJsonValue &payload, const char *kind)
{
    return IntakeRoads::recordsOf(payload, kind).value_or(QJsonArray());
}

} // namespace

QCoro::Task<> ParentClass::checkInventory(QJsonValue payload)
{
    if (inventoryGuard)
        co_return;
    inventoryGuard = true;
    co_await socketInventoryData(recordsOrEmpty(payload, "Inventory"));
}

QCoro::Task<> ParentClass::StockSocket(QJsonValue payload)
{
    if (stockGuard)
        co_return;
    stockGuard = true;
    co_await socketStockData(recordsOrEmpty(payload, "Stock"));
}

QCoro::Task<> ParentClass::checkInvoice(QJsonValue payload)
{
    if (invoiceGuard)
        co_return;
    invoiceGuard = true;
    co_await socketInvoiceData(recordsOrEmpty(payload, "Invoice"));
}

QCoro::Task<> ParentClass::socketStaffAttData(QJsonValue payload)
{
    if (attendanceGuard)
        co_return;
    attendanceGuard = true;
    co_await socketAttendanceData(recordsOrEmpty(payload, "Attendance"));
}

QCoro::Task<> ParentClass::socketStaffData(QJsonValue payload)
{
    if (staffGuard)
        co_return;
    staffGuard = true;
    co_await socketStaffDataMain(recordsOrEmpty(payload, "Staff"));
}

QCoro::Task<> ParentClass::checkStockImage(QJsonValue payload)
{
    if (const auto records = IntakeRoads::recordsOf(payload, "StockImage"))
        co_await socketStockImageData(*records);
}

QCoro::Task<> ParentClass::checkInvoiceImage(QJsonValue payload)
{
    if (const auto records = IntakeRoads::recordsOf(payload, "InvoiceImage"))
        co_await socketInvoiceImageData(*records);
}

QCoro::Task<> ParentClass::socketStaffSalaryData(QJsonValue payload)
{
    if (const auto records = IntakeRoads::recordsOf(payload, "Salary"))
        socketSalaryData(*records); // not awaited
    co_return;
}

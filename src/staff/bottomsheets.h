// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <staffmodel.h>

#include <QPointer>
#include <QString>

#include <functional>

class OverlayDialog;
class QObject;
class QWidget;
class StaffHomeService;
class StaffLedgerService;
class StaffSheetState;

// The day sheets of a staff member's day: the day sheet with its three
// choices, and the overtime and late-fine sheets with their live amounts.
// Cards inside the window of `context`; each builder shows its sheet and
// returns at once. The board family works on the board's service, the ledger
// family on the ledger pane's.
class BottomSheets
{
public:
    BottomSheets() = delete;

    static OverlayDialog *StaffHome(QObject *context, StaffHomeService *service, StaffModel row);
    static OverlayDialog *StaffHomeAddLate(QObject *context, StaffHomeService *service,
                                           StaffModel row);
    static OverlayDialog *StaffHomeAddOver(QObject *context, StaffHomeService *service,
                                           StaffModel row);
    static OverlayDialog *StaffLedgerHome(QObject *context, StaffLedgerService *service,
                                          StaffModel row);
    static OverlayDialog *StaffLedgerAddLate(QObject *context, StaffLedgerService *service,
                                             StaffModel row);
    static OverlayDialog *StaffLedgerAddOver(QObject *context, StaffLedgerService *service,
                                             StaffModel row);

    // What one family's sheets show and call.
    struct Family
    {
        QPointer<QObject> service;
        StaffSheetState *state = nullptr; // the service's; read only while it lives
        QString dayDate;                  // the date line of the day sheet
        QString timeDate;                 // the date line of the time sheets
        bool overtimeFromBottom = false;
        std::function<void(const StaffModel &)> addPaid;
        std::function<void(const StaffModel &)> addLate;
        std::function<void(const StaffModel &)> addOver;
        std::function<OverlayDialog *(QObject *, StaffModel)> openLate;
        std::function<OverlayDialog *(QObject *, StaffModel)> openOver;
        std::function<void(OverlayDialog *)> closeOn;
    };

    // The status after the date: Present, Absent, Paid or Not Marked.
    static QString statusOf(const StaffModel &row);

private:
    static OverlayDialog *daySheet(QObject *context, const Family &family, const StaffModel &row);
    static OverlayDialog *timeSheet(QObject *context, const Family &family, const StaffModel &row,
                                    bool lateFine);
    static Family ledgerFamily(StaffLedgerService *service, const StaffModel &row);
    static Family homeFamily(StaffHomeService *service);
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

// What a book's service offers the no-connection sheet: its opening step, the
// first load or download of the book, started again by Retry once the
// connection is back. The cash register, bill book, stock book and staff book
// services implement it (getData, onCreate with the window context, homeResume,
// onCreate); any other service raising the sheet is only closed by Retry.
//
//   class CashReportService : public QObject, public OpeningStepService
//   {
//       void runOpeningStep() override { getData(); }
//   };
class OpeningStepService
{
public:
    virtual ~OpeningStepService() = default;
    // Starts the step and returns at once; the step handles its own failures.
    virtual void runOpeningStep() = 0;
};

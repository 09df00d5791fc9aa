// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

class StaffSheetState;

// What the overtime and late-fine sheets work out as the user types: the
// amount, its line and the formula line, checked against the length of a day.
// Refusals show their message through UiBridge and change nothing.
class StaffSheetInput
{
public:
    StaffSheetInput() = delete;

    enum class Sheet { Overtime, LateFine };
    enum class Field { Hours, Minutes, Wage };

    // After an edit of `field`: the sheet's lines from its three fields.
    // False, changing nothing, when a bound refused the entry or a text did
    // not read.
    static bool edited(StaffSheetState &state, Sheet sheet, Field field);
    // At the button: the entry worked out again from the fields shown, so
    // the save takes what the sheet holds now. False, with the sheet's
    // message, for hours or minutes out of their bounds or not whole, or a
    // wage that does not read.
    static bool confirm(StaffSheetState &state, Sheet sheet);
};

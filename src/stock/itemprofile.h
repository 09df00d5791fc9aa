// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

class EdititemService;
class QObject;

// The edit item view's unit sheets, rising from the bottom of the window:
// "Select Unit" with the unit tiles and "Add New Unit", and the new-unit
// sheet where a custom unit is typed. Each can be dragged down to a tenth of
// the window and closes on a click beside it. Both return at once.
class ItemProfile
{
public:
    ItemProfile() = delete;

    static void SelectUnit(QObject *context, EdititemService *service);
    static void AddNewUnit(QObject *context, EdititemService *service);
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The stock family of the shared utility class: the picker's add-item and unit dialogs.
#include <parentclass.h>

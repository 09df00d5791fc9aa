// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "storagepermission.h"

// Forwards both questions to the replaceable handler and answers granted while none is set.
bool StoragePermission::request()
{
    return handler ? handler(true) : true;
}

bool StoragePermission::isGranted()
{
    return handler ? handler(false) : true;
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "businessprovider.h"

BusinessProvider::BusinessProvider(QObject *parent)
    : QObject(parent)
{
}

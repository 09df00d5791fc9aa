// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <approot.h>

int main(int argc, char **argv)
{
    return AppRoot::run(argc, argv);
}

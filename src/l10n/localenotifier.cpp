// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "localenotifier.h"

LocaleNotifier *LocaleNotifier::instance()
{
    static LocaleNotifier notifier;
    return &notifier;
}

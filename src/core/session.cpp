// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "session.h"

// Sets the start values of session.h again by hand, so a field added there needs a line here too.
void Session::reset()
{
    phone.clear();
    userId = 0;
    loginToken.clear();
    isMigrated = false;
    multiDevice = false;
    businessId.clear();
    currencyPrefix = QStringLiteral("Rs ");
    isDark = false;
    languageCode = QStringLiteral("en");
    chosenLanguageCode.clear();
    languageMark = -1;
    apiMaintenance = false;
    pageCount = 0;
    apiTimeOutSeconds = 0;
    socketStarted = false;
    uploadRunning = false;
    downloadRunning = false;
    photoRequestOpen = false;
    // Counts on instead of returning to 0, so a number noted before the reset cannot match again.
    ++generation;
    currentRecord.clear();
    businessSwitched = false;
    pickedItemsTotal = -1;
}

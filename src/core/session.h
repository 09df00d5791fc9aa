// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

// The process-wide session values, loaded from the preferences by the splash
// and set again by login, the home window and the change intake.
struct Session
{
    static inline QString phone;
    static inline qint64 userId = 0;
    static inline QString loginToken;
    static inline bool isMigrated = false;
    static inline bool multiDevice = false;
    static inline QString businessId;
    static inline QString currencyPrefix = QStringLiteral("Rs ");
    static inline bool isDark = false;
    // The interface language code: "en" at start, then whatever the language
    // sheet chose in this run ("en", "as", "ur", "sd", "ps", "ar", "fa"). The
    // font-size rules follow it.
    static inline QString languageCode = QStringLiteral("en");
    // The preference `language` as ParentClass::loadLanguage last read it.
    static inline QString chosenLanguageCode;
    // The language sheet's row shown as chosen, in the sheet's order (0 English,
    // 1 Roman Urdu, 2 Urdu, 3 Pashto, 4 Persian, 5 Arabic); -1 for none.
    static inline int languageMark = -1;

    // Set from the remote configuration.
    static inline bool apiMaintenance = false;
    static inline int pageCount = 0;
    static inline int apiTimeOutSeconds = 0;
    static inline bool socketStarted = false;

    // Busy flags of the upload engine and the downloads. `uploadRunning` is
    // held by UploadHold while any upload request (or the device record) waits
    // for its answer; `photoRequestOpen` while one photo file is being sent.
    static inline bool uploadRunning = false;
    static inline bool downloadRunning = false;
    static inline bool photoRequestOpen = false;
    // Moves on at every logout: work started for the account before it
    // (upload chains) stops at its next await.
    static inline quint64 generation = 0;

    // The id of the party whose ledger was loaded last, or the mark of another
    // book's open screen ("business", "item_ledger", ...); empty after a
    // business switch.
    static inline QString currentRecord;
    // Set by a business switch or deletion; the party-list load reads and clears it.
    static inline bool businessSwitched = false;
    // The item picker's total of the picked lines; -1 while nothing is pending.
    static inline double pickedItemsTotal = -1;
    // Back to the values of a fresh process (tests, and after a clear).
    static void reset();
};

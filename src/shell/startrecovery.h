// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

// What a start finds that a plain read would take for a new install or an
// empty shop: a logout that never finished, a preference or protected file
// that does not read, a database file that does not read. Each ends signed
// out with the files kept, and the login screen says what happened.
class StartRecovery
{
public:
    StartRecovery() = delete;

    // Runs first in the session bootstrap, before the globals are read.
    // True when the preference file did not read: the store is empty because
    // it was lost, not because nobody signed in, so the start-up clear of a
    // user id 0 must not run (it would empty the protected store too).
    static bool run();
    // A statement met a damaged database file while the app runs: a signed-in
    // desktop keeps the file aside, signs out and starts over at the splash.
    static void onDatabaseDamage();
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "startrecovery.h"
#include "shelllog.h"

#include <loginservice.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <firebaseauth.h>
#include <keyvaluestore.h>
#include <owntexts.h>
#include <parentclass.h>
#include <providertree.h>
#include <session.h>

#include <QDebug>
#include <QDir>

namespace {

// Told on the login screen, where every one of these starts ends.
void tell(const QString &key, const QString &keptAs = {})
{
    QString text = OwnTexts::text(key);
    if (text.contains(QLatin1String("%1")))
        text = text.arg(keptAs.isEmpty() ? QStringLiteral("-") : QDir::toNativeSeparators(keptAs));
    if (LoginService *login = ProviderTree::of<LoginService>())
        login->addFileNotice(text);
}

bool signedIn()
{
    return !AppSharedPref::getInfo(QStringLiteral("phone")).isEmpty()
           && AppSharedPref::getintInfo(QStringLiteral("userId")) != 0;
}

// Out of the session without emptying a table: the books stay on this
// desktop, and the next sign-in keeps a copy of what was never uploaded.
void signOutKeepingTables()
{
    ++Session::generation;
    ParentClass::disposeSocket();
    AppSharedPref::clear();
    FirebaseAuth::tearDown();
}

// The database of a signed-in desktop does not read: kept aside and signed
// out, so the next sign-in downloads the account into a new file.
void keepDamagedDatabase(const QString &damage)
{
    qCWarning(lcShell).noquote() << "the database file does not read:" << damage;
    const QString kept = SQLHelper::keepDamagedFileAside();
    tell(kept.isEmpty() ? QStringLiteral("file_db_not_kept") : QStringLiteral("file_db_unreadable"), kept);
    signOutKeepingTables();
}

} // namespace

bool StartRecovery::run()
{
    KeyValueStore &store = KeyValueStore::instance();
    const KeyValueStore::ReadFailure failure = store.readFailure();
    store.forgetReadFailure();

    if (ParentClass::finishInterruptedLogout()) {
        tell(QStringLiteral("file_logout_finished"));
        return false;
    }
    if (failure.preferences) {
        qCWarning(lcShell) << "start: the preference file did not read; signed out, tables kept";
        tell(QStringLiteral("file_prefs_unreadable"), failure.preferencesKeptAs);
    }
    if (failure.protectedStore) {
        // Without its tokens the session can neither upload nor read the
        // device list: it is said, and signed out.
        qCWarning(lcShell) << "start: the protected store did not read; signed out, tables kept";
        tell(QStringLiteral("file_signin_broken"), failure.protectedKeptAs);
        if (!failure.preferences)
            signOutKeepingTables();
    }
    if (signedIn()) {
        const QString damage = SQLHelper::fileDamage(true);
        if (!damage.isEmpty())
            keepDamagedDatabase(damage);
    }
    return failure.preferences;
}

void StartRecovery::onDatabaseDamage()
{
    if (!signedIn())
        return; // the next sign-in keeps the file aside before its wipe
    keepDamagedDatabase(QStringLiteral("a statement met a damaged file"));
    if (ParentClass::showSplashScreen)
        ParentClass::showSplashScreen();
}

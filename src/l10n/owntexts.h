// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QStringList>

// Texts the application shows beside the catalogues' keys: what the user is
// told when something around the app fails (a damaged file, a full disk, a
// locked database, a peer that never answers). One file per locale under
// owntexts/, a line "key<TAB>text" each; the current locale's text, else the
// English one, else the key itself.
class OwnTexts
{
public:
    static QString text(const QString &key);
    static QString text(const QString &key, const QString &arg);

    // The locale codes that have a file, and the keys of one of them, for the
    // test that holds every file to English's keys.
    static QStringList localeCodes();
    static QStringList keys(const QString &localeCode);
    static QString textIn(const QString &localeCode, const QString &key);
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QStringList>

class MessageLookup;

// Registers the catalogues built into the program with the text lookup (Intl).
class MessagesAll
{
public:
    // The locale codes that may have a catalogue: "ar", "az", "en", "fa", "pa",
    // "ps", "ur". Every catalogue is part of the program, so none needs loading.
    static const QStringList &_deferredLibraries();

    // Registers the catalogue for localeName; false when no code of
    // _deferredLibraries answers for the name.
    static bool initializeMessages(const QString &localeName);

    static const MessageLookup *_findGeneratedMessagesFor(const QString &locale);
    // The catalogue of exactly one of the seven codes, or null.
    static const MessageLookup *_findExact(const QString &localeName);
    static bool _messagesExistFor(const QString &locale);
};

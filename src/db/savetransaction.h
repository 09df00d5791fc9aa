// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <saveprotocol.h>

#include <functional>

// The transaction of an entry save (SaveProtocol's `Transaction`): the
// writes in one transaction, committed when they answer Done. A statement
// another connection's lock refused makes the attempt Locked, undone whole
// even when the writes went on past it. Writes that stop without a word
// after a statement failed for the database's sake (a read of a record path
// that failed, not one that found nothing) are Failed, never Silent.
class SaveTransaction
{
public:
    SaveTransaction() = delete;

    static SaveOutcome run(const std::function<SaveOutcome()> &write);
};

// The entry save of every book.
using EntrySave = SaveProtocol<SaveTransaction>;

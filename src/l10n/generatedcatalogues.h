// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QStringView>

class MessageLookup;

// The catalogue generated from catalogues/<code>.json, made at its first request,
// or null when the program holds none for the code. Defined by the table that
// l10ngen writes.
const MessageLookup *generatedCatalogue(QStringView code);

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

#include <optional>

// SQLHelper::repairBookLinks of one business in pieces, for a caller that
// turns the event loop between them (sqlhelper_links.cpp).
namespace BookLinks {

// One piece in its own transaction: the linked entries of the business among
// the next few hundred entries after entry `afterId`. The id to go on from,
// or nullopt when the pass has ended; the pieces in turn store what one pass
// does.
std::optional<qint64> repairPiece(const QString &businessId, qint64 afterId);

// The statement a piece reads its linked entries with: binds the id range,
// then the business id when `ofOneBusiness`.
QString pieceSql(bool ofOneBusiness);

} // namespace BookLinks

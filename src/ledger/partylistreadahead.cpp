// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "partylistreadahead.h"

#include "ledgerlog.h"
#include "partyrows.h"

#include <apptimer.h>
#include <datepattern.h>
#include <paintedrows.h>
#include <session.h>
#include <textform.h>

#include <QDateTime>
#include <QElapsedTimer>

#include <limits>

namespace {

// Each turn is sized to hold the loop about this long, from a first slice of
// parties and a first batch of rows built.
constexpr qint64 kAheadTurnMs = 20;
constexpr int kAheadFirstSlice = 50;
constexpr int kAheadFirstBuild = 200;

} // namespace

PartyListReadAhead::PartyListReadAhead(QObject *parent) : QObject(parent) {}

void PartyListReadAhead::start(const QString &businessId)
{
    ++m_run;
    m_ahead.reset();
    if (businessId.isEmpty())
        return;
    m_ahead.emplace();
    m_ahead->businessId = businessId;
    readLater();
}

// One slice per turn: the sums of the next parties, then the list's rows
// built from them, each sized to hold the loop a few tens of milliseconds.
// A write through the database meanwhile drops what was read.
void PartyListReadAhead::readLater()
{
    const int run = m_run;
    AppTimer::singleShot(0, this, [this, run] {
        if (run != m_run || !m_ahead)
            return;
        Read &ahead = *m_ahead;
        QElapsedTimer timer;
        timer.start();
        if (ahead.sliceParties == 0) {
            ahead.mark = SQLHelper::writeMark();
            ahead.read.emplace(ahead.businessId);
            ahead.sliceParties = kAheadFirstSlice;
        } else if (SQLHelper::writeMark() != ahead.mark) {
            qCDebug(lcLedger) << "party list read ahead: dropped, the database was written meanwhile";
            m_ahead.reset();
            return;
        } else if (ahead.read) {
            if (!ahead.read->readSlice(ahead.sliceParties)) {
                qCWarning(lcLedger) << "party list read ahead: a slice could not be read";
                m_ahead.reset();
                return;
            }
            ahead.sliceParties = nextPageRows(ahead.sliceParties, timer.elapsed(), 1, kAheadTurnMs);
            if (ahead.read->atEnd()) {
                ahead.rows = ahead.read->takeRows();
                ahead.read.reset();
                ahead.today = DatePattern::format(TextForm::kStorageDay, QDateTime::currentDateTime());
                ahead.prefix = Session::currencyPrefix;
                ahead.dark = Session::isDark;
                ahead.parties.reserve(ahead.rows.size());
                ahead.keys.reserve(ahead.rows.size());
                ahead.picks.reserve(ahead.rows.size());
                ahead.buildRows = kAheadFirstBuild;
            }
        } else {
            const qsizetype end = qMin(ahead.rows.size(), ahead.built + ahead.buildRows);
            PartyRows::append(ahead.rows, ahead.built, end, ahead.today, ahead.parties, ahead.keys);
            ahead.picks.append(SQLHelper::partiesAndBanksOf(ahead.rows.mid(ahead.built, end - ahead.built)));
            ahead.buildRows = nextPageRows(int(end - ahead.built), timer.elapsed(), 1, kAheadTurnMs);
            ahead.built = end;
            if (ahead.built == ahead.rows.size()) {
                ahead.complete = true;
                emit readAhead();
                return;
            }
        }
        readLater();
    });
}

std::optional<PartyListReadAhead::Read> PartyListReadAhead::take(const QString &businessId)
{
    if (!m_ahead)
        return std::nullopt;
    ++m_run;
    std::optional<Read> ahead = std::move(m_ahead);
    m_ahead.reset();
    // Not yet begun, or begun before a write or for another business.
    if (ahead->sliceParties == 0 || ahead->businessId != businessId
        || SQLHelper::writeMark() != ahead->mark)
        return std::nullopt;
    if (ahead->read) {
        // The home came before the last slice: the rest is read at once.
        if (!ahead->read->readSlice(std::numeric_limits<int>::max()))
            return std::nullopt;
        ahead->rows = ahead->read->takeRows();
        ahead->read.reset();
    }
    return ahead;
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "partyreportmodel.h"

#include "ledgerlistmodel.h"
#include "partyreportservice.h"

#include <textform.h>

#include <numeric>

// Turns the service's shown rows into list cells without copying them: a model row is only a
// position, and roleData reads the entry standing there when a cell is asked for. The service has
// to call showShownRows after it changes shownRows, or positions and entries no longer match. The
// QPointer turns null once the service is destroyed, and reads then give an empty value.
PartyReportModel::PartyReportModel(PartyReportService *service)
    : KitListModel<int>(service)
    , m_service(service)
{
}

void PartyReportModel::showShownRows()
{
    QList<int> rows(m_service->shownRows.size());
    std::iota(rows.begin(), rows.end(), 0);
    resetRows(std::move(rows));
}

QVariant PartyReportModel::idOf(const int &row) const
{
    if (!m_service || row >= m_service->shownRows.size())
        return {};
    return m_service->shownRows.at(row).id;
}

QVariant PartyReportModel::roleData(const int &at, int role) const
{
    // A position can outlast its entry between a change of shownRows and the reset, so it is
    // checked first.
    if (!m_service || at >= m_service->shownRows.size())
        return {};
    const CommonModel &row = m_service->shownRows.at(at);
    switch (role) {
    case DateRole:
        return row.dateLabel;
    case NameRole:
        return row.name.trimmed().isEmpty() ? QStringLiteral("??") : row.name;
    case DetailsRole:
        return row.details;
    case CashChipRole:
        // The given side wins: amount 50 gives 1, subamount 50 with no amount gives 2, nothing on
        // either side gives 0.
        if (row.localPath.contains(QLatin1String("CashRegister")))
            return row.amountValue > 0 ? 1 : row.subamountValue > 0 ? 2 : 0;
        return 0;
    case PhotoRole:
        return row.imageCount >= 1;
    case GaveRole:
        return row.amountValue > 0 ? TextForm::decimalPattern(row.amountValue) : QString();
    case GotRole:
        return row.subamountValue > 0 ? TextForm::decimalPattern(row.subamountValue) : QString();
    case BalanceRole:
        // The sign is dropped here and left to BalancePositiveRole: -250 shows 250 with false, and
        // a zero balance is false too.
        return u' ' + TextForm::decimalPattern(qAbs(row.runningBalance));
    case BalancePositiveRole:
        return row.runningBalance > 0;
    case HoveredRole:
        return !m_service->hoveredEntryId.isEmpty()
               && m_service->hoveredEntryId == row.id;
    default:
        return {};
    }
}

// The report's columns are a party ledger's.
QString PartyReportModel::shownCaption(int role) const
{
    switch (role) {
    case GaveRole:
        return LedgerListModel::columnCaption(LedgerListModel::GaveRole, false);
    case GotRole:
        return LedgerListModel::columnCaption(LedgerListModel::GotRole, false);
    case BalanceRole:
        return LedgerListModel::columnCaption(LedgerListModel::BalanceRole, false);
    default:
        return {};
    }
}

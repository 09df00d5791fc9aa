// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "ledgerlistmodel.h"

#include "homeclassservice.h"

#include <s.h>
#include <textform.h>

// Turns the index of a ledger entry into the texts and flags its row shows, reading the entry from
// the service on each call. idOf and roleData first check the service pointer and the upper bound,
// so an index past the loaded entries gives an empty value. The captions come from one static
// function, which the pane's summary can share.
LedgerListModel::LedgerListModel(HomeClassService *service)
    : KitListModel<int>(service)
    , m_service(service)
{
}

QVariant LedgerListModel::idOf(const int &row) const
{
    if (!m_service || row >= m_service->ledger.allLedgerRows.size())
        return {};
    return QString::number(m_service->ledger.allLedgerRows.at(row).id);
}

QVariant LedgerListModel::roleData(const int &row, int role) const
{
    if (!m_service || row >= m_service->ledger.allLedgerRows.size())
        return {};
    const SQLHelper::LedgerLine &line = m_service->ledger.allLedgerRows.at(row);
    switch (role) {
    case Qt::DisplayRole:
    case DateRole:
        return line.dateLabel.isEmpty() ? QStringLiteral("daf") : line.dateLabel;
    case NotesRole:
        return line.notes.trimmed();
    case BillRole:
        // The text "null" counts as no bill number.
        return line.bill.isEmpty() || line.bill == QLatin1String("null") ? QString()
                                                                        : line.bill.trimmed();
    case LinkedRole:
        return line.linkedName;
    case LinkedBankRole:
        return line.linkedIsBank ? line.bankIcon : QString();
    case ItemsRole:
        return line.stockMoves;
    case BillChipRole:
        return line.link.contains(QLatin1String("Invoice"));
    case CashChipRole:
        // Gave is tested first: gave 500 gives 1, and got 500 with gave 0 gives 2.
        if (line.link.contains(QLatin1String("CashRegister")))
            return line.gave > 0 ? 1 : line.got > 0 ? 2 : 0;
        return 0;
    case PhotoRole:
        return line.photoMark >= 1;
    case GaveRole:
        return line.gave == 0 ? QString() : TextForm::decimalPattern(line.gave);
    case GotRole:
        return line.got == 0 ? QString() : TextForm::decimalPattern(line.got);
    case BalanceRole:
        // The sign is dropped here and told by BalancePositiveRole: -40 shows as 40 with false.
        return TextForm::decimalPattern(qAbs(line.runningBalance));
    case BalancePositiveRole:
        return line.runningBalance > 0;
    case HoveredRole:
        // The empty test keeps rows unmarked while nothing is hovered.
        return !m_service->partyList.hoveredEntryId.isEmpty()
               && m_service->partyList.hoveredEntryId == QString::number(line.id);
    default:
        return {};
    }
}

QString LedgerListModel::columnCaption(int role, bool bank)
{
    switch (role) {
    case GaveRole:
        return bank ? S::of().iny() : S::of().gave12();
    case GotRole:
        return bank ? S::of().out() : S::of().got12();
    case BalanceRole:
        return S::of().balance();
    default:
        return {};
    }
}

QString LedgerListModel::shownCaption(int role) const
{
    return columnCaption(role, m_service && m_service->selectedPartyType == 2);
}

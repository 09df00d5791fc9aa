// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "businessreportmodel.h"

#include "businessreportservice.h"

#include <s.h>
#include <textform.h>

// Turns the service's shown rows into the texts and flags the delegate paints, keeping no rows
// itself, only the number of the hovered one. rowData asks the service for the entry and,
// separately, for its balance in the current view. The hover goes the other way: setHoveredRow
// hands the entry's id to the service. List changes run between beginChange and endChange, which
// drops the hover because a row number may then mean another entry.
BusinessReportModel::BusinessReportModel(BusinessReportService *service)
    : KitPagedListModel(service)
    , m_service(service)
{
}

int BusinessReportModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_service ? 0 : m_service->shownCount();
}

QVariant BusinessReportModel::rowData(const QModelIndex &index, int role) const
{
    if (!m_service || !index.isValid() || index.row() >= rowCount())
        return {};
    noteAsked(index.row());
    // Answered before paintedRow, so a row not read yet can show the hover too.
    if (role == HoveredRole)
        return index.row() == m_hoveredRow;
    // A row whose entry is not read yet paints empty until it is.
    const ReportModel *painted = m_service->paintedRow(index.row());
    if (!painted)
        return {};
    const ReportModel &row = *painted;
    const double gave = row.amount.value_or(0);
    const double got = row.subamount.value_or(0);
    const QString link = row.localPath.toString();
    switch (role) {
    case IdRole:
        return row.id;
    case PartyTypeRole:
        return row.clientType.toString();
    case Qt::DisplayRole:
    case DateRole:
        return row.dateLabel;
    case TitleRole:
        return row.clientType.toString() == QLatin1String("2") ? row.label : row.name;
    case NotesRole:
        return row.notes;
    case LinkedRole:
        return row.bankName();
    case LinkedBankRole:
        return row.isBank.toBool() ? row.bankIcon : QString();
    case CashChipRole:
        // 500 given yields 1, 500 got yields 2, and neither above zero yields no chip; given is
        // tested first.
        if (link.contains(QLatin1String("CashRegister")))
            return gave > 0 ? 1 : got > 0 ? 2 : 0;
        return 0;
    case BillRole:
        return row.bill.isEmpty() || row.bill == QLatin1String("null") ? QString() : row.bill.trimmed();
    case BillChipRole:
        return link.contains(QLatin1String("Invoice"));
    case GaveRole:
        return gave > 0 ? TextForm::decimalPattern(gave) : QString();
    case GotRole:
        return got > 0 ? TextForm::decimalPattern(got) : QString();
    case BalanceRole: {
        // A balance of -250 is shown as 250, its sign left to BalancePositiveRole. One not known
        // yet gives an empty text, not a zero.
        const auto balance = m_service->shownBalance(index.row());
        return balance ? TextForm::decimalPattern(qAbs(*balance)) : QString();
    }
    case BalancePositiveRole:
        return m_service->shownBalance(index.row()).value_or(0) > 0;
    default:
        return {};
    }
}

// The captions over the report's three columns.
QString BusinessReportModel::shownCaption(int role) const
{
    switch (role) {
    case GaveRole:
        return S::of().youGave();
    case GotRole:
        return S::of().youGot();
    case BalanceRole:
        return S::of().balance();
    default:
        return {};
    }
}

void BusinessReportModel::setHoveredRow(int row)
{
    if (!m_service)
        return;
    if (row >= rowCount())
        row = -1;
    // Without this, pointer moves within one row would look up its entry and repaint it again and
    // again.
    if (row == m_hoveredRow)
        return;
    const int before = m_hoveredRow;
    m_hoveredRow = row;
    m_service->setHoveredEntry(row < 0 ? QString() : m_service->shownRow(row).id.toString());
    // Moving from row 3 to 5 repaints both; leaving 5 for -1 repaints only 5. m_hoveredRow is
    // already set, because views read HoveredRole again on this signal.
    for (const int changed : {before, row}) {
        if (changed >= 0 && changed < rowCount())
            emit dataChanged(index(changed), index(changed), {HoveredRole});
    }
}

void BusinessReportModel::beginChange()
{
    KitPagedListModel::beginChange();
}

void BusinessReportModel::endChange()
{
    // The hovered row may be gone; the pointer's next move marks it again.
    if (m_hoveredRow >= 0 && m_service)
        m_service->setHoveredEntry(QString());
    // Cleared before the base ends the change, so a view reading the rows again finds no hover
    // under an old number.
    m_hoveredRow = -1;
    KitPagedListModel::endChange();
}

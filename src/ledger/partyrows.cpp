// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "partyrows.h"

#include "ledgerlog.h"

#include <banklogotable.h>
#include <colorclass.h>
#include <datepattern.h>
#include <initials.h>
#include <ledgerrows.h>
#include <partyaddress.h>
#include <session.h>
#include <textform.h>

#include <QHash>

#include <cmath>

namespace {

using Keys = PartyListState::Keys;

// The local times of one load. A local-time lookup costs more than the rest
// of a party's row, so the zone's offset is looked up once per hour of the
// calendar that the parties' last activities fall in.
class LocalTimes
{
public:
    QDateTime at(const DatePattern::Fields &f)
    {
        const qint64 hour = ((f.year * 100 + f.month) * 100 + f.day) * 100 + f.hour;
        auto offset = m_offsets.constFind(hour);
        if (offset == m_offsets.cend()) {
            const QDateTime local = DatePattern::toDateTime(f);
            if (!local.isValid())
                return local;
            offset = m_offsets.insert(hour, local.offsetFromUtc());
        }
        const QDateTime utc = DatePattern::toDateTime(f, Qt::UTC);
        return QDateTime(utc.date(), utc.time(), Qt::OffsetFromUTC, *offset);
    }

private:
    QHash<qint64, int> m_offsets;
};

// Fills the party row of the list and its keys from its database row, in
// place (a row is large); false when a value the row cannot do without (its
// id, its sums) does not read.
bool partyRow(const SQLHelper::PartyListRow &stored, const QString &today, LocalTimes &times,
              CommonModel &row, Keys &keys)
{
    bool idOk = false;
    bool gaveOk = false;
    bool gotOk = false;
    const qint64 id = stored.id.toLongLong(&idOk);
    const double gave = stored.gave.toDouble(&gaveOk);
    const double got = stored.got.toDouble(&gotOk);
    if (!idOk || !gaveOk || !gotOk) {
        qCWarning(lcLedger) << "party row skipped, unreadable, id"
                            << TextForm::ofSql(stored.id);
        return false;
    }

    row.id = QString::number(id);
    row.name = stored.name.trimmed();
    row.phone = stored.phone;
    row.address = stored.status;
    // A stored sentence of the old reminders is no address.
    if (!PartyAddress::holdsAddress(row.address))
        row.address.clear();
    row.paydate = stored.paydate;
    bool typeOk = false;
    row.type = stored.type.toLongLong(&typeOk);
    if (!typeOk)
        row.type = 0;
    row.initials = row.type == 2 ? Initials::ofBankParty(row.name) : Initials::ofName(row.name);

    const double balance = gave - got;
    row.amountValue = gave;
    row.subamountValue = got;
    row.balance = balance;
    const QString &prefix = Session::currencyPrefix;
    if (balance > 0) {
        row.amount = QStringLiteral("1");
        row.balanceText = prefix + TextForm::decimalPattern(balance);
        row.color = ColorClass::balanceRed;
    } else if (balance < 0) {
        row.subamount = QStringLiteral("1");
        row.balanceText = prefix + TextForm::decimalPattern(-balance);
        row.color = ColorClass::balanceGreen;
    } else {
        row.balanceText = prefix + u'0';
        row.color = Session::isDark ? ColorClass::white : ColorClass::appbarInk;
    }
    keys.absBalance = std::abs(balance);
    keys.sign = balance > 0 ? 1 : (balance < 0 ? -1 : 0);

    const LedgerRows::Activity activity = LedgerRows::lastActivity(stored.updatedAt,
                                                                   stored.tUpdate, today);
    row.createdAt = activity.label;
    if (activity.latest) {
        const DatePattern::Fields &f = *activity.latest;
        row._clientDate = times.at(f);
        keys.activity = ((((f.year * 100 + f.month) * 100 + f.day) * 100 + f.hour) * 100
                         + f.minute) * 100 + f.second;
    }

    const bool hasPhoto = !stored.localPath.isEmpty() && stored.localPath != QLatin1String("deleted");
    row.storagePath = hasPhoto && !stored.storagePath.isEmpty() ? stored.storagePath : QString();

    if (row.type == 2) {
        row.isBank = true;
        row.bankIcon = BankLogoTable::assetFor(row.name);
    }
    keys.type = row.type;
    keys.lowerName = row.name.toLower();
    keys.lowerStatus = row.address.toLower();
    return true;
}

} // namespace

void PartyRows::append(const QList<SQLHelper::PartyListRow> &rows, qsizetype from, qsizetype end,
                       const QString &today, QList<CommonModel> &parties, QList<Keys> &keys)
{
    LocalTimes times;
    for (qsizetype i = from; i < end; ++i) {
        if (partyRow(rows.at(i), today, times, parties.emplaceBack(), keys.emplaceBack()))
            continue;
        parties.removeLast();
        keys.removeLast();
    }
}

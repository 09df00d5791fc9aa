// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "numbertexts.h"
#include "sqlhelper.h"

#include "ledgerrows.h"
#include "sqlexec.h"

#include <datepattern.h>
#include <initials.h>
#include <textform.h>

#include <QDebug>
#include <QHash>

#include <bit>
#include <utility>

namespace {

// What every line of one party shares; built once per party so the lines
// share the texts instead of copying them.
struct PartyTexts
{
    QString name;
    QVariant phone;
    QVariant type;
    QString label;
};

PartyTexts partyTexts(const QVariant &name, const QVariant &phone, const QVariant &type)
{
    PartyTexts texts;
    texts.name = TextForm::ofSql(name);
    texts.phone = TextForm::ofSql(phone);
    texts.type = TextForm::ofSql(type);
    if (texts.type.toString() == QLatin1String("2")) {
        // A bank line shows its short code and account number: "MEZ-0123".
        const QString code = Initials::ofBank(texts.name);
        texts.label = code.isEmpty() ? QString() : code + texts.phone.toString();
    } else {
        texts.label = QStringLiteral(" ");
    }
    return texts;
}

// The party of the entry a line is linked to, as the line shows it.
struct LinkedParty
{
    bool found = false;
    bool isBank = false;
    QString bankIcon;
    QString bankName;   // the party's name, or a bank's account number
};

LinkedParty linkedParty(const QString &partyPath)
{
    LinkedParty party;
    const QVariantMap row = SQLHelper::getClientNTPFromTrxFbId(partyPath);
    if (row.isEmpty())
        return party;
    party.found = true;
    const QVariant name = row.value(QStringLiteral("name"));
    const QVariant phone = row.value(QStringLiteral("phone"));
    party.isBank = SqlExec::text(row, QStringLiteral("type")) == QLatin1String("2");
    if (party.isBank) {
        party.bankIcon = LedgerRows::bankIcon(name.toString());
        party.bankName = phone.isNull() ? QString() : TextForm::ofSql(phone);
    } else {
        party.bankName = name.isNull() ? QString() : TextForm::ofSql(name);
    }
    return party;
}

// The "###.##" texts of one report's amounts.
using AmountTexts = NumberTexts<&TextForm::amount>;

} // namespace

QList<QVariantMap> SQLHelper::getCustomerReportDataBG(const QString &clientId)
{
    return SqlExec::maps(
        QStringLiteral("SELECT t.*, c.name, c.phone FROM Transactions t "
                       "JOIN Clients c ON c.id = t.customer_id "
                       "WHERE t.customer_id = ? AND (t.isDeleted IS NULL OR t.isDeleted = 0) "
                       "ORDER BY t.date, t.id"),
        {clientId}, Q_FUNC_INFO);
}

/*!
    Every live entry of the business's live parties in date order, with the
    running balance across all parties. An entry whose amount or subamount does
    not read as a number is left out and logged by id; the report goes on with
    the next entry.
*/
QList<ReportModel> SQLHelper::GetAllTransactionsForAll(const QString &businessId)
{
    QList<ReportModel> lines;
    // The business's live parties, read once: the entries then carry only their
    // party's id through the sort.
    const QString liveParties = QStringLiteral(
        "SELECT id, name, phone, type FROM Clients WHERE business_id = ? "
        "AND (isDeleted IS NULL OR isDeleted = 0)");
    QHash<qint64, PartyTexts> parties;
    {
        auto partyRows = SqlExec::run(liveParties, {businessId}, Q_FUNC_INFO);
        if (!partyRows)
            return lines;
        while (partyRows->next())
            parties.insert(partyRows->value(0).toLongLong(),
                           partyTexts(partyRows->value(1), partyRows->value(2),
                                      partyRows->value(3)));
    }
    if (parties.isEmpty())
        return lines;

    const QString ofLiveParties =
        QStringLiteral(" WHERE t.customer_id IN (SELECT id FROM Clients WHERE business_id = ? "
                       "AND (isDeleted IS NULL OR isDeleted = 0)) "
                       "AND (t.isDeleted IS NULL OR t.isDeleted = 0)");
    // A report line is large and not cheap to move: size the list once.
    if (auto count = SqlExec::run(QStringLiteral("SELECT COUNT(*) FROM Transactions t")
                                      + ofLiveParties,
                                  {businessId}, Q_FUNC_INFO);
        count && count->next())
        lines.reserve(count->value(0).toLongLong());
    // The entries are read in table order and sorted once: walking them party
    // by party through the customer_id index would fetch each entry's row from
    // a different page.
    auto query = SqlExec::run(
        QStringLiteral("SELECT t.id, t.date, t.local_path, t.notes, t.amount, t.subamount, "
                       "t.customer_id FROM Transactions t NOT INDEXED")
            + ofLiveParties + QStringLiteral(" ORDER BY t.date, t.id"),
        {businessId}, Q_FUNC_INFO);
    if (!query)
        return lines;

    static const DatePattern storage(TextForm::kStorage);
    static const DatePattern listDate(TextForm::kListDate);
    LedgerRows::ListDates labels;
    AmountTexts amountTexts;
    QHash<QString, LinkedParty> linkedParties;
    double balance = 0.0;
    while (query->next()) {
        const QVariant id = query->value(0);
        const auto amount = LedgerRows::decimal(query->value(4));
        const auto subamount = LedgerRows::decimal(query->value(5));
        if (!amount || !subamount) {
            qWarning() << Q_FUNC_INFO << "entry with an unreadable amount left out, id"
                       << id.toLongLong();
            continue;
        }

        const auto party = parties.constFind(query->value(6).toLongLong());
        if (party == parties.cend())
            continue;

        // Filled in place: a line is large, and a million of them are common.
        ReportModel &line = lines.emplaceBack();
        line.id = TextForm::ofSql(id);
        const QString date = TextForm::ofSql(query->value(1));
        line.date = date;
        line.name = party->name;
        line.cPhone = party->phone;
        const QVariant link = query->value(2);
        line.localPath = TextForm::ofSql(link);
        line.clientType = party->type;

        line.amount = *amount;
        line.subamount = *subamount;
        // One side of nearly every entry is 0: those lines share one text.
        static const QString zero = TextForm::amount(0);
        line.amountText = *amount == 0 ? zero : amountTexts.text(*amount);
        line.subamountText = *subamount == 0 ? zero : amountTexts.text(*subamount);
        balance += *amount - *subamount;
        line.balance = balance;

        // As dateFormat_month_eng, with the two patterns read once per report.
        if (auto label = labels.label(date)) {
            line.dateLabel = std::move(*label);
        } else {
            const auto fields = storage.parseFields(date);
            line.dateLabel = fields ? listDate.format(*fields) : date;
        }
        line.entryAmountText = *amount != 0 ? line.amountText : line.subamountText;
        if (line.entryAmountText.contains(u','))
            line.entryAmountText.remove(u',');
        line.label = party->label;

        const QVariant notes = query->value(3);
        const LedgerRows::Notes split = LedgerRows::splitNotes(
            notes.isNull() ? QString() : TextForm::ofSql(notes));
        line.notes = split.details;
        line.bill = split.bill;

        const QString partyPath = LedgerRows::linkedPartyPath(link.isNull() ? QString()
                                                                            : link.toString());
        if (!partyPath.isEmpty()) {
            auto linked = linkedParties.constFind(partyPath);
            if (linked == linkedParties.cend())
                linked = linkedParties.insert(partyPath, linkedParty(partyPath));
            if (linked->found) {
                line.isBank = linked->isBank;
                line.bankIcon = linked->bankIcon;
                line.setBankName(linked->bankName);
            }
        }
    }
    return lines;
}

qint64 SQLHelper::getCountOfBusinessClient(const QString &businessId, const QString &type)
{
    const bool everyType = type == QLatin1String("3");
    auto query = SqlExec::run(
        everyType ? QStringLiteral("SELECT COUNT(*) FROM Clients WHERE business_id = ?")
                  : QStringLiteral("SELECT COUNT(*) FROM Clients WHERE business_id = ? AND type = ?"),
        everyType ? QVariantList{businessId} : QVariantList{businessId, type}, Q_FUNC_INFO);
    if (!query || !query->next())
        return 0;
    return query->value(0).toLongLong();
}

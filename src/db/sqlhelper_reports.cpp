// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "sqlhelper.h"

#include "ledgerrows.h"
#include "dblog.h"
#include "pagereader.h"
#include "refusedrows.h"
#include "sqlexec.h"

#include <datepattern.h>
#include <initials.h>
#include <textform.h>

#include <QDebug>
#include <QHash>
#include <QSqlQuery>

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

// The columns a report line is built from, in this order, from Transactions t.
const QString kLineColumns = QStringLiteral(
    "t.id, t.date, t.local_path, t.notes, t.amount, t.subamount, t.customer_id");

// The line of the entry at the query's row (kLineColumns first) for the party
// it belongs to; false for an entry left out.
bool reportLine(const QSqlQuery &query, LedgerRows::LineBuilder &builder, const PartyTexts &party,
                SQLHelper::ReportLine &line)
{
    const QVariant id = query.value(0);
    if (!builder.take(id, query.value(4), query.value(5)))
        return false;
    static const DatePattern storage(TextForm::kStorage);
    static const DatePattern listDate(TextForm::kListDate);
    line.id = id.toLongLong();
    line.partyId = query.value(6).toLongLong();
    line.gave = builder.gave();
    line.got = builder.got();
    line.balance = builder.sums().balance;
    line.name = party.name;
    line.label = party.label;
    line.amountText = builder.amountText(line.gave != 0 ? line.gave : line.got);
    if (line.amountText.contains(u','))
        line.amountText.remove(u',');
    // As dateFormat_month_eng, with the two patterns read once per report.
    const QString date = TextForm::ofSql(query.value(1));
    if (auto label = builder.listDate(date)) {
        line.dateLabel = std::move(*label);
    } else {
        const auto fields = storage.parseFields(date);
        line.dateLabel = fields ? listDate.format(*fields) : date;
    }
    builder.putNotesAndLink(line, query.value(3), query.value(2));
    return true;
}

// The report row of the query's entry (kLineColumns first) from its line.
void fillReportModel(const QSqlQuery &query, LedgerRows::LineBuilder &builder,
                     const PartyTexts &party, SQLHelper::ReportLine line, ReportModel &model)
{
    model.id = TextForm::ofSql(query.value(0));
    model.date = TextForm::ofSql(query.value(1));
    model.name = party.name;
    model.cPhone = party.phone;
    model.localPath = TextForm::ofSql(query.value(2));
    model.clientType = party.type;
    model.amount = line.gave;
    model.subamount = line.got;
    model.amountText = builder.amountText(line.gave);
    model.subamountText = builder.amountText(line.got);
    model.balance = line.balance;
    model.dateLabel = std::move(line.dateLabel);
    model.entryAmountText = std::move(line.amountText);
    model.label = party.label;
    model.notes = std::move(line.notes);
    model.bill = std::move(line.bill);
    model.isBank = line.linkedIsBank;
    model.bankIcon = std::move(line.bankIcon);
    model.setBankName(line.linkedName);
}

// The entries of the report: live entries of the business's live parties,
// the party read from `party` (an expression of t.customer_id).
QString ofLivePartiesBy(const QString &party)
{
    return QStringLiteral(" WHERE ") + party
           + QStringLiteral(" IN (SELECT id FROM Clients WHERE business_id = ? "
                            "AND (isDeleted IS NULL OR isDeleted = 0)) "
                            "AND (t.isDeleted IS NULL OR t.isDeleted = 0)");
}

const QString kOfLiveParties = ofLivePartiesBy(QStringLiteral("t.customer_id"));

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

    const QString &ofLiveParties = kOfLiveParties;
    // A report line is large and not cheap to move: size the list once.
    if (auto count = SqlExec::run(QStringLiteral("SELECT COUNT(*) FROM Transactions t")
                                      + ofLiveParties,
                                  {businessId}, Q_FUNC_INFO);
        count && count->next())
        lines.reserve(count->value(0).toLongLong());
    // The entries are read in table order and sorted once: walking them party
    // by party through the customer_id index would fetch each entry's row from
    // a different page.
    auto query = SqlExec::run(QStringLiteral("SELECT ") + kLineColumns
                                  + QStringLiteral(" FROM Transactions t NOT INDEXED")
                                  + ofLiveParties + QStringLiteral(" ORDER BY t.date, t.id"),
                              {businessId}, Q_FUNC_INFO);
    if (!query)
        return lines;

    LedgerRows::LineBuilder builder(Q_FUNC_INFO);
    ReportLine line;
    while (query->next()) {
        const auto party = parties.constFind(query->value(6).toLongLong());
        if (party == parties.cend())
            continue;
        line = ReportLine();
        if (!reportLine(*query, builder, *party, line))
            continue;

        // Filled in place: a line is large, and a million of them are common.
        fillReportModel(*query, builder, *party, std::move(line), lines.emplaceBack());
    }
    return lines;
}

std::optional<SQLHelper::Page<SQLHelper::ReportLine>> SQLHelper::getReportPage(const QString &businessId,
                                                              const PageKey &after, int size)
{
    // The entries walk the date index in report order, each joined to its
    // party by the party's key.
    const QString select = QStringLiteral("SELECT ") + kLineColumns
                           + QStringLiteral(", c.name, c.phone, c.type FROM Transactions t "
                                            "CROSS JOIN Clients c ON c.id = t.customer_id "
                                            "WHERE c.business_id = ? "
                                            "AND (c.isDeleted IS NULL OR c.isDeleted = 0) "
                                            "AND (t.isDeleted IS NULL OR t.isDeleted = 0)%1 "
                                            "ORDER BY t.date, t.id");
    // The parties met on this page; their texts are shared with the pages before.
    QHash<qint64, PartyTexts> parties;
    return PageReader::read<ReportLine>(
        select, {businessId}, after, size, Q_FUNC_INFO,
        [&parties](const QSqlQuery &query, LedgerRows::LineBuilder &builder, ReportLine &line) {
            const qint64 partyId = query.value(6).toLongLong();
            auto party = parties.constFind(partyId);
            if (party == parties.cend()) {
                PartyTexts texts = partyTexts(query.value(7), query.value(8), query.value(9));
                texts.name = builder.shared(texts.name);
                texts.label = builder.shared(texts.label);
                party = parties.insert(partyId, texts);
            }
            return reportLine(query, builder, *party, line);
        });
}

namespace {
int s_reportSummaryReads = 0;
}

int SQLHelper::reportSummaryReads()
{
    return s_reportSummaryReads;
}

std::optional<SQLHelper::ReportSummary> SQLHelper::getReportSummary(const QString &businessId)
{
    ++s_reportSummaryReads;
    // The sums come from the customer_id index, which carries both amounts.
    // Entries whose amounts do not read are rare and have a partial index of
    // their own: the amounts are tested one by one only when there are some.
    // That index is walked whole ("+" keeps the planner from seeking it once
    // per party: a business has thousands of parties and the index next to
    // no rows).
    const QString unreadable = LedgerRows::unreadableAmountsSql();
    auto left = SqlExec::run(QStringLiteral("SELECT COUNT(*) FROM Transactions t "
                                            "INDEXED BY idx_Transactions_refused")
                                 + ofLivePartiesBy(QStringLiteral("+t.customer_id"))
                                 + QStringLiteral(" AND ") + unreadable,
                             {businessId}, Q_FUNC_INFO);
    if (!left || !left->next())
        return std::nullopt;
    const bool allRead = left->value(0).toLongLong() == 0;
    QString sql = QStringLiteral("SELECT COUNT(*), TOTAL(t.amount), TOTAL(t.subamount) "
                                 "FROM Transactions t")
                  + kOfLiveParties;
    if (!allRead)
        sql += QStringLiteral(" AND NOT ") + unreadable;
    auto sums = SqlExec::run(sql, {businessId}, Q_FUNC_INFO);
    if (!sums || !sums->next())
        return std::nullopt;
    ReportSummary summary;
    summary.entries = sums->value(0).toLongLong();
    summary.gave = sums->value(1).toDouble();
    summary.got = sums->value(2).toDouble();
    return summary;
}

std::optional<QHash<qint64, QString>> SQLHelper::getReportPartyNames(const QString &businessId)
{
    auto query = SqlExec::run(QStringLiteral("SELECT id, name FROM Clients WHERE business_id = ? "
                                             "AND (isDeleted IS NULL OR isDeleted = 0)"),
                              {businessId}, Q_FUNC_INFO);
    if (!query)
        return std::nullopt;
    QHash<qint64, QString> names;
    while (query->next())
        names.insert(query->value(0).toLongLong(), TextForm::ofSql(query->value(1)));
    return names;
}

std::optional<SQLHelper::Page<SQLHelper::ReportKey>>
SQLHelper::getReportKeysNewest(const QString &businessId, const PageKey &before, int size,
                               QDeadlineTimer until)
{
    size = qMax(1, size);
    // Past the deadline the page ends after the entry in hand; the key says
    // where the next one starts, and the parts after it are not read.
    bool stopped = false;
    Page<ReportKey> page;
    page.next.date = before.date;
    page.next.id = before.id;
    page.lines.reserve(size);
    int read = 0;
    // The entries walk the date index backwards, each joined to its party by
    // the party's key.
    const auto readPart = [&](const QString &from, QVariantList values) {
        if (stopped)
            return true;
        values.prepend(businessId);
        values << size - read;
        auto query = SqlExec::run(
            QStringLiteral("SELECT t.id, t.date, t.customer_id, t.amount, t.subamount, t.notes "
                           "FROM Transactions t INDEXED BY idx_Transactions_date "
                           "CROSS JOIN Clients c ON c.id = t.customer_id "
                           "WHERE c.business_id = ? AND (c.isDeleted IS NULL OR c.isDeleted = 0) "
                           "AND (t.isDeleted IS NULL OR t.isDeleted = 0)")
                + from + QStringLiteral(" ORDER BY t.date DESC, t.id DESC LIMIT ?"),
            values, Q_FUNC_INFO);
        if (!query)
            return false;
        while (query->next()) {
            ++read;
            const QVariant id = query->value(0);
            page.next.id = id.toLongLong();
            page.next.date = query->value(1);
            const auto gave = LedgerRows::decimal(query->value(3));
            const auto got = LedgerRows::decimal(query->value(4));
            if (!gave || !got) {
                if (RefusedRows::first("Transactions", page.next.id))
                    qCWarning(lcDb) << Q_FUNC_INFO << "entry with an unreadable amount left out, id"
                                    << page.next.id;
                continue;
            }
            ReportKey &key = page.lines.emplaceBack();
            key.id = page.next.id;
            key.partyId = query->value(2).toLongLong();
            key.date = page.next.date;
            key.gave = *gave;
            key.got = *got;
            const QVariant notes = query->value(5);
            key.notes = LedgerRows::splitNotes(notes.isNull() ? QString() : TextForm::ofSql(notes))
                            .details;
            if (until.hasExpired()) {
                stopped = true;
                break;
            }
        }
        return true;
    };
    if (!PageReader::readNewest(before.date, before.id, size, read, readPart))
        return std::nullopt;
    page.atEnd = !stopped && read < size;
    return page;
}

QHash<qint64, ReportModel> SQLHelper::getReportRows(const QList<qint64> &ids)
{
    QHash<qint64, ReportModel> rows;
    if (ids.isEmpty())
        return rows;
    QVariantList values;
    const QString marks = SqlExec::idMarks(ids, values);
    auto query = SqlExec::run(QStringLiteral("SELECT ") + kLineColumns
                                  + QStringLiteral(", c.name, c.phone, c.type FROM Transactions t "
                                                   "JOIN Clients c ON c.id = t.customer_id "
                                                   "WHERE t.id IN (")
                                  + marks + u')',
                              values, Q_FUNC_INFO);
    if (!query)
        return rows;
    LedgerRows::LineBuilder builder(Q_FUNC_INFO);
    QHash<qint64, PartyTexts> parties;
    ReportLine line;
    while (query->next()) {
        const qint64 partyId = query->value(6).toLongLong();
        auto party = parties.constFind(partyId);
        if (party == parties.cend())
            party = parties.insert(partyId, partyTexts(query->value(7), query->value(8),
                                                       query->value(9)));
        line = ReportLine();
        if (!reportLine(*query, builder, *party, line))
            continue;
        ReportModel model;
        fillReportModel(*query, builder, *party, std::move(line), model);
        model.balance.reset();
        rows.insert(query->value(0).toLongLong(), std::move(model));
    }
    return rows;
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

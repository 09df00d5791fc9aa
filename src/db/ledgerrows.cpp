// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "ledgerrows.h"
#include "dblog.h"

#include "refusedrows.h"
#include "sqlexec.h"
#include "sqlhelper.h"

#include <banklogotable.h>

#include <datepattern.h>
#include <textform.h>

#include <QDate>
#include <QDebug>
#include <QMetaType>
#include <QSet>
#include <QStringList>

#include <cmath>
#include <tuple>

#include <array>
#include <utility>

namespace {
// Turns stored ledger columns into the values and texts a list line shows: amounts, notes, phones,
// dates and linked parties. LineBuilder holds the state of one list: take() reads both amounts
// through decimal() and adds them to the sums, lookUpParties() fills the party cache that linked()
// reads, and the date and text caches spare repeated formatting. The SQL conditions restate the
// amount rule for real and text values, so they and decimal() must change together.
const QString kBillSuffix = QStringLiteral("_bill_");
}

namespace {

// The largest amount a real column may hold and still read: beyond it lies
// infinity, which no sum may take in.
constexpr double kLargestAmount = 1e308;
// A decimal text longer than this is no amount anyone typed.
constexpr qsizetype kLongestAmountText = 20;

// A text of the one amount rule: an optional leading "-", digits with at most
// one point among or around them, at least one digit. The SQL of
// refusedAmountSql() tests the very same.
bool isDecimalText(QStringView text)
{
    if (text.size() > kLongestAmountText)
        return false;
    bool digit = false;
    bool point = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else if (!(c == u'-' && i == 0))
            return false;
    }
    // Refuses "-", "." and "-.", which get through the loop without a digit.
    return digit;
}

} // namespace

// Decides by the value's type first and by the text rule last. Nothing means refused, which a
// caller must keep apart from 0.
std::optional<double> LedgerRows::decimal(const QVariant &value)
{
    // An amount never given (NULL, or the empty text) reads as 0, as TOTAL() reads it.
    if (!value.isValid() || value.isNull())
        return 0.0;
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number) || std::fabs(number) > kLargestAmount)
            return std::nullopt;
        return number;
    }
    // Integers need no range test: every 64-bit value is finite as a double, though beyond 2^53 it
    // may be rounded.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toDouble();
    default:
        break;
    }
    // Any other type, text included, is judged by its string form.
    const QString text = value.toString();
    if (text.isEmpty())
        return 0.0;
    if (!isDecimalText(text))
        return std::nullopt;
    if (const auto plain = SqlExec::plainDecimal(text))
        return plain;
    // Reached only by a well-formed text for which plainDecimal gave no value.
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

QString LedgerRows::refusedAmountSql(const QString &column)
{
    // The last pattern finds a "-" after the first character, so "5-3" is refused and "-5" is not;
    // the one before it finds a second point. arg() puts the column in place of every %1.
    return QStringLiteral(
               "((typeof(%1) = 'real' AND abs(%1) > 1e308) OR (typeof(%1) = 'text' AND %1 <> '' "
               "AND (length(%1) > 20 OR %1 GLOB '*[^0-9.-]*' OR %1 NOT GLOB '*[0-9]*' "
               "OR %1 GLOB '*.*.*' OR %1 GLOB '?*-*')))")
        .arg(column);
}

QString LedgerRows::unreadableAmountsSql()
{
    return u'(' + refusedAmountSql(QStringLiteral("amount")) + QStringLiteral(" OR ")
           + refusedAmountSql(QStringLiteral("subamount")) + u')';
}

LedgerRows::Notes LedgerRows::splitNotes(const QString &notes, BillPiece piece)
{
    if (notes.isEmpty() || !hasBill(notes))
        return {notes, QString()};
    // Notes that start with the suffix have no details: "_bill_12" gives the bill "12", and
    // `piece` plays no part.
    if (notes.startsWith(kBillSuffix))
        return {QString(), QString(notes).remove(kBillSuffix)};
    const QStringList pieces = notes.split(kBillSuffix);
    // "a_bill_1_bill_2" gives the details "a", with the bill "1" for Second and "2" for Last.
    return {pieces.value(0), piece == BillPiece::Last ? pieces.constLast() : pieces.value(1)};
}

QString LedgerRows::joinNotes(const QString &details, const QString &bill)
{
    return bill.isEmpty() ? details : details + kBillSuffix + bill;
}

bool LedgerRows::hasBill(const QString &notes)
{
    return notes.contains(kBillSuffix);
}

bool LedgerRows::removeStoredPhoto(QList<ImageModel> &photos, const ImageModel &photo)
{
    // Copied out first, because `photo` may be an element of `photos`, which removeIf moves or
    // destroys.
    const QString id = photo.id.toString();
    if (SQLHelper::deleteTransactionImagesPath(id, photo.storagePath) < 1)
        return false;
    photos.removeIf([&id](const ImageModel &listed) { return listed.id.toString() == id; });
    return true;
}

QString LedgerRows::bankIcon(const QString &bankName)
{
    return BankLogoTable::assetFor(bankName);
}

LedgerRows::Activity LedgerRows::lastActivity(const QString &clientUpdated, const QString &tUpdate,
                                              const QString &today)
{
    // Compared as calendar fields, so no local-time conversion is made per party.
    static const DatePattern storage(TextForm::kStorage);
    static const DatePattern listDate(TextForm::kListDate);
    static const DatePattern listTime(TextForm::kListTime);
    const auto client = storage.parseFields(clientUpdated);
    const auto entry = storage.parseFields(tUpdate);
    if (!client || !entry)
        return {tUpdate, std::nullopt};
    const auto key = [](const DatePattern::Fields &f) {
        // The tuples hold references into the fields and compare from the year down to the
        // millisecond.
        return std::tie(f.year, f.month, f.day, f.hour, f.minute, f.second, f.msec);
    };
    // Only a strictly later client change wins; on equal times the entry's text is used.
    const bool clientLater = key(*client) > key(*entry);
    const DatePattern::Fields &latest = clientLater ? *client : *entry;
    const QString &latestText = clientLater ? clientUpdated : tUpdate;
    // A plain text search: `today` must be written as the stored times are, and an empty one would
    // match them all.
    if (latestText.contains(today))
        return {QStringLiteral("Today • ") + listTime.format(latest), latest};
    return {listDate.format(latest), latest};
}

QString LedgerRows::pickListPhone(const QString &stored)
{
    QString figures;
    figures.reserve(stored.size());
    for (const QChar c : stored) {
        if (c >= u'0' && c <= u'9')
            figures += c;
    }
    // Fewer than four figures are returned as they are, where Validation::formatPhone answers with
    // an empty text below six.
    if (figures.size() < 4)
        return figures;
    if (figures.startsWith(QLatin1String("03")))
        return QStringLiteral("92") + figures.mid(1);
    if (figures.startsWith(QLatin1String("00")))
        return figures.mid(2);
    if (figures.startsWith(u'3'))
        return QStringLiteral("92") + figures;
    return figures;
}

QString LedgerRows::linkedPartyPath(const QString &link)
{
    if (!link.contains(QLatin1String("Transactions")))
        return QString();
    // "a/b/Transactions/c" gives "a/b". split() yields at least one piece, so first() has
    // something to return.
    return link.split(QStringLiteral("/Transactions/")).first();
}

QString LedgerRows::afterEntry(const QVariant &date, qint64 id, QVariantList &values)
{
    if (id <= 0)
        return QString();
    // After an entry without a date come the undated ones with a larger id and then every dated
    // one.
    if (date.isNull()) {
        values << id;
        return QStringLiteral(" AND (t.date IS NOT NULL OR t.id > ?)");
    }
    // The bare lower bound lets the date index start the page where it begins.
    values << date << date << id;
    // Within the lower bound the id decides only among entries of that same date. The three values
    // fill the marks in order, so the marks and the appended values must change together.
    return QStringLiteral(" AND t.date >= ? AND (t.date > ? OR t.id > ?)");
}

LedgerRows::ListDates::ListDates()
{
    // The list pattern is the day's part followed by the time pattern; should
    // it ever not be, every label goes the caller's way.
    if (TextForm::kListDate.endsWith(TextForm::kListTime)) {
        // Cuts the time pattern off the end, leaving whatever stands before it as the day's part.
        m_dayPattern = TextForm::kListDate.chopped(TextForm::kListTime.size());
        m_timePattern = TextForm::kListTime;
    }
}

std::optional<QString> LedgerRows::ListDates::label(const QString &stored)
{
    // "yyyy-MM-dd HH:mm:ss" exactly, every field in range: such a text reads
    // as its own figures, with nothing rolled over into the next unit.
    if (m_timePattern.isEmpty() || stored.size() != 19 || stored.at(4) != u'-'
        || stored.at(7) != u'-' || stored.at(10) != u' ' || stored.at(13) != u':'
        || stored.at(16) != u':')
        return std::nullopt;
    const auto number = [&stored](qsizetype from, qsizetype length) {
        return DatePattern::digitsAt(stored, from, length);
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    const int hour = number(11, 2);
    const int minute = number(14, 2);
    const int second = number(17, 2);
    // The month is tested before QDate uses it. The day is held to that month's real length, so
    // "2023-02-29" is refused and "2024-02-29" is not.
    if (year < 1 || month < 1 || month > 12 || day < 1
        || day > QDate(year, month, 1).daysInMonth() || hour < 0 || hour > 23 || minute < 0
        || minute > 59 || second < 0 || second > 59)
        return std::nullopt;

    // 2024-03-05 becomes 20240305; month and day stay below 100, so no two days share a key.
    const qint64 dayKey = qint64(year) * 10000 + month * 100 + day;
    auto dayPart = m_days.constFind(dayKey);
    if (dayPart == m_days.cend()) {
        DatePattern::Fields fields;
        fields.year = year;
        fields.month = month;
        fields.day = day;
        dayPart = m_days.insert(dayKey, DatePattern(m_dayPattern).format(fields));
    }
    // One slot per minute of the day, made with the first label: 15:07 uses slot 907.
    if (m_times.isEmpty())
        m_times.resize(24 * 60);
    QString &timePart = m_times[hour * 60 + minute];
    // A null text marks a slot not yet written. The seconds are checked above but not handed to
    // the pattern, so all times within a minute share one text.
    if (timePart.isNull()) {
        DatePattern::Fields fields;
        fields.hour = hour;
        fields.minute = minute;
        timePart = DatePattern(m_timePattern).format(fields);
    }
    return *dayPart + timePart;
}

LedgerRows::LineBuilder::LineBuilder(const char *reader)
    : m_reader(reader)
{
}

bool LedgerRows::LineBuilder::take(const QVariant &id, const QVariant &amount,
                                   const QVariant &subamount)
{
    // Both amounts are read before anything is stored. After a refusal gave() and got() still hold
    // the previous entry, so they belong to this one only when take() returns true.
    const auto gave = decimal(amount);
    const auto got = decimal(subamount);
    if (!gave || !got) {
        // Leaving the entry out keeps the sums of what the list shows.
        if (RefusedRows::first("Transactions", id.toLongLong()))
            qCWarning(lcDb) << m_reader << "entry with an unreadable amount left out, id" << id.toLongLong();
        return false;
    }
    m_gave = *gave;
    m_got = *got;
    m_sums.gave += m_gave;
    m_sums.got += m_got;
    // An entry that gave 500 and got 200 raises the balance by 300.
    m_sums.balance += m_gave - m_got;
    return true;
}

LedgerRows::Notes LedgerRows::LineBuilder::notes(const QVariant &stored)
{
    return splitNotes(stored.isNull() ? QString() : TextForm::ofSql(stored));
}

// The result refers into m_linked or to the shared empty party. A later insert may move the hash's
// contents, so use it before the next lookup.
const LedgerRows::Linked &LedgerRows::LineBuilder::linked(const QVariant &link)
{
    static const Linked none;
    const QString partyPath = linkedPartyPath(link.isNull() ? QString() : TextForm::ofSql(link));
    if (partyPath.isEmpty())
        return none;
    auto cached = m_linked.constFind(partyPath);
    if (cached != m_linked.cend())
        return *cached;
    // A party that is not found is stored as well, so further links to it cause no new read.
    return *m_linked.insert(partyPath, linkedOf(SQLHelper::getClientNTPFromTrxFbId(partyPath)));
}

LedgerRows::Linked LedgerRows::LineBuilder::linkedOf(const QVariantMap &row)
{
    Linked party;
    if (!row.isEmpty()) {
        const QVariant name = row.value(QStringLiteral("name"));
        const QVariant phone = row.value(QStringLiteral("phone"));
        const QString nameText = name.isNull() ? QString() : TextForm::ofSql(name);
        party.found = true;
        party.isBank = SqlExec::text(row, QStringLiteral("type")) == QLatin1String("2");
        // For a bank, the row's name only chooses the icon, and the phone column supplies the name
        // shown.
        if (party.isBank) {
            party.bankIcon = bankIcon(nameText);
            party.name = phone.isNull() ? QString() : TextForm::ofSql(phone);
        } else {
            party.name = nameText;
        }
    }
    return party;
}

void LedgerRows::LineBuilder::lookUpParties(const QList<QVariant> &links)
{
    QStringList paths;
    QSet<QString> seen;
    for (const QVariant &link : links) {
        const QString partyPath = linkedPartyPath(link.isNull() ? QString() : TextForm::ofSql(link));
        // Leaves out links to no entry, parties cached by an earlier page and repeats within this
        // batch, so each path is asked for once.
        if (partyPath.isEmpty() || m_linked.contains(partyPath) || seen.contains(partyPath))
            continue;
        seen.insert(partyPath);
        paths.append(partyPath);
    }
    const QHash<QString, QVariantMap> rows = SQLHelper::getClientNTPsFromTrxFbIds(paths);
    // A path not found is known too: as no party, as its own read finds it.
    for (const QString &path : std::as_const(paths))
        m_linked.insert(path, linkedOf(rows.value(path)));
}

QString LedgerRows::LineBuilder::amountText(double value)
{
    // One side of nearly every entry is 0.
    static const QString zero = TextForm::amount(0);
    // Negative zero also equals 0 and takes the same text.
    return value == 0 ? zero : m_amounts.text(value);
}

QString LedgerRows::LineBuilder::shared(const QString &text)
{
    if (text.isEmpty())
        return text;
    // QString copies share their buffer until changed, so handing out the set's copy lets equal
    // texts of a long list use one buffer.
    auto known = m_texts.constFind(text);
    if (known == m_texts.cend())
        known = m_texts.insert(text);
    return *known;
}

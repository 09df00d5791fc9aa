// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "uploadvalues.h"

#include <ledgerrows.h>
#include <textform.h>
#include <validation.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

namespace {

// QVariantMap::value() gives an invalid QVariant for a key the row lacks, while an SQL NULL
// arrives as a valid but null one. Testing both lets text() and stored() treat a missing column
// and an empty one alike.
bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

} // namespace

QString UploadValues::text(const QVariantMap &row, const QString &key)
{
    const QVariant value = row.value(key);
    return isNull(value) ? QString() : value.toString();
}

QString UploadValues::textOrNull(const QVariantMap &row, const QString &key)
{
    const QString value = text(row, key);
    // The comparison is exact and nothing is trimmed, so " null " comes back as it stands;
    // serverIdText() trims first and would return "" for it.
    return value == QLatin1String("null") ? QString() : value;
}

QJsonValue UploadValues::stored(const QVariantMap &row, const QString &key)
{
    const QVariant value = row.value(key);
    if (isNull(value))
        return QString();
    // The stored type decides the JSON type: an integer 5 is sent as 5, but a text column holding
    // "5" stays the string "5". A bool becomes 1 or 0, not true or false.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value.toString();
    }
}

QJsonValue UploadValues::serverIdNumber(const QVariantMap &row, const QString &key)
{
    const QString id = text(row, key).trimmed();
    if (id.isEmpty() || id == QLatin1String("null"))
        return QString();
    bool ok = false;
    const qint64 number = id.toLongLong(&ok);
    // An id that is no whole number is passed on as trimmed text instead of being lost: " 40 "
    // gives the number 40, "a40" the string "a40".
    return ok ? QJsonValue(number) : QJsonValue(id);
}

QString UploadValues::serverIdText(const QVariantMap &row, const QString &key)
{
    const QString id = text(row, key).trimmed();
    return id == QLatin1String("null") ? QString() : id;
}

qint64 UploadValues::wholeNumber(const QVariantMap &row, const QString &key)
{
    // toLongLong() yields 0 when the text is not a whole number, so "12" gives 12 but "12.5" and
    // "" give 0, with no sign of the failure.
    return text(row, key).trimmed().toLongLong();
}

double UploadValues::decimal(const QVariantMap &row, const QString &key)
{
    bool ok = false;
    const double number = text(row, key).trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0.0;
}

int UploadValues::pDel(const QVariantMap &row)
{
    return text(row, QStringLiteral("storage_path")) == QLatin1String("pDel") ? 1 : 0;
}

int UploadValues::deleted(const QVariantMap &row, bool pDelCounts)
{
    // The "pDel" mark is tested first and counts only when the caller asks for it; otherwise
    // isDeleted alone decides, with NULL, 0 and negative values giving 0.
    if (pDelCounts && pDel(row) == 1)
        return 1;
    return decimal(row, QStringLiteral("isDeleted")) > 0 ? 1 : 0;
}

QString UploadValues::digitsAndPoint(const QString &text, const QString &empty)
{
    const QString kept = TextForm::cleanAmount(text);
    return kept.isEmpty() ? empty : kept;
}

QString UploadValues::cleanBalance(const QString &cached)
{
    // The cache is "<symbol>.<amount>"; the symbol is any run of characters
    // that are neither figures nor points, so "Rs..5" keeps its ".5".
    QString rest = cached;
    qsizetype i = 0;
    // For "Rs.1500" the scan stops at the point, i = 2, and three characters go, leaving "1500".
    // For ".7" it stops at once with i = 0, which means there is no symbol and the point belongs
    // to the amount.
    while (i < rest.size() && !rest.at(i).isDigit() && rest.at(i) != QLatin1Char('.'))
        ++i;
    if (i > 0 && i < rest.size() && rest.at(i) == QLatin1Char('.'))
        rest.remove(0, i + 1);
    return digitsAndPoint(rest, QString());
}

QString UploadValues::hashDecimal(double amount)
{
    if (!std::isfinite(amount))
        return QStringLiteral("0");
    const double rounded = std::round(amount * 100.0) / 100.0;
    QString text = QString::number(rounded, 'f', 2);
    // Two decimals are always written, so the loop stops at the point at the latest and cannot eat
    // zeros of the whole part: "1500.00" becomes "1500." and then "1500".
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A small negative amount such as -0.001 rounds to negative zero, which must give the same
    // text as zero. For -0.5 the branches below drop the zero behind the sign, giving "-.5".
    if (text == QLatin1String("-0") || text.isEmpty())
        return QStringLiteral("0");
    // The pattern's integer part is optional: 0.5 is ".5".
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

UploadValues::CodeAndText UploadValues::codeAndText(const QString &stored)
{
    if (stored.isEmpty())
        return {};
    const qsizetype dash = stored.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return {stored, QString()};
    // The split is at the first dash alone, so "12-Food - Drinks" gives the code "12" and the text
    // "Food - Drinks".
    return {stored.left(dash).trimmed(), stored.mid(dash + 1).trimmed()};
}

UploadValues::NotesAndBill UploadValues::notesAndBill(const QString &text, const QString &noMarkerBill)
{
    if (text.isEmpty())
        return {QString(), noMarkerBill};
    if (!LedgerRows::hasBill(text))
        return {text, noMarkerBill};
    const LedgerRows::Notes notes = LedgerRows::splitNotes(text);
    // Once a marker is found the bill comes from the split, even if it is empty; `noMarkerBill` is
    // not used as a fallback here.
    return {notes.details, notes.bill};
}

UploadValues::PhoneParts UploadValues::phoneParts(const QString &stored)
{
    if (stored.isEmpty())
        return {};
    PhoneParts parts;
    const QStringList pieces = stored.split(QLatin1Char('-'));
    // Exactly one dash is taken as the separator, so "+92-3001112223" yields the dial code "92". A
    // number such as "0300-111-2223" has three pieces and goes whole through formatPhone(),
    // without a dial code.
    if (pieces.size() == 2) {
        for (const QChar c : pieces.at(0)) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                parts.dialCode.append(c);
        }
        parts.number = Validation::remove92(pieces.at(1));
    } else {
        parts.number = Validation::formatPhone(stored);
    }
    // A dial code is not reported without a number to go with it.
    if (parts.number.isEmpty())
        parts.dialCode.clear();
    return parts;
}

UploadValues::Address UploadValues::address(const QString &status)
{
    // The status column can hold a reminder line such as "You'll Get Rs 100 by 5 May" instead of
    // an address; that counts as no address.
    if (status.isEmpty() || status.toLower().contains(QLatin1String("you'll")))
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(status.toUtf8(), &error);
    // Text that is not a JSON object is kept whole as the joined address, with the separate pieces
    // left empty.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {status, {}, {}, {}, {}, {}};
    const QJsonObject object = document.object();
    const auto piece = [&object](const char *key) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isNull() || value.isUndefined())
            return QString();
        // A piece may be stored as a JSON number, for example a pincode of 54000; going through
        // QVariant gives it as text, where toString() on the JSON value would give "".
        return value.isString() ? value.toString() : value.toVariant().toString();
    };
    Address address{QString(), piece("flat"), piece("landmark"), piece("pincode"), piece("city"), piece("state")};
    // Empty pieces still take part in the join, so the flat "House 5" and the city "Lahore" with
    // nothing between them give "House 5   Lahore", with three spaces. The trim removes just the
    // outer ones.
    address.joined = QStringList{address.flat, address.landmark, address.pincode, address.city, address.state}
                         .join(QLatin1Char(' '))
                         .trimmed();
    return address;
}

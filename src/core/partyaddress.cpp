// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "partyaddress.h"
#include "textform.h"

#include <QJsonDocument>

namespace {

// Gives a scalar as text, so a pincode held as the number 560001 reads "560001"; a missing, null,
// object or array member gives an empty text.
QString memberText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isNull() || value.isUndefined() || value.isObject() || value.isArray())
        return QString();
    return value.toVariant().toString();
}

} // namespace

// Lets plain text through as well as JSON: only an empty status or one containing "you'll" is
// turned down.
bool PartyAddress::holdsAddress(const QString &status)
{
    return !status.isEmpty() && !status.contains(QLatin1String("you'll"), Qt::CaseInsensitive);
}

std::optional<PartyAddress> PartyAddress::read(const QString &status)
{
    if (!holdsAddress(status))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(status.toUtf8());
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    // Filled by position, so reordering these calls would put texts into the wrong members.
    return PartyAddress{memberText(object, QStringLiteral("flat")),
                        memberText(object, QStringLiteral("landmark")),
                        memberText(object, QStringLiteral("pincode")),
                        memberText(object, QStringLiteral("city")),
                        memberText(object, QStringLiteral("state"))};
}

QString PartyAddress::toJson(int indent) const
{
    // Built by hand to keep this member order and a chosen indent, which QJsonDocument does not
    // offer; the braces stay at the left edge.
    const QString lead(indent, u' ');
    const std::pair<const char *, const QString *> members[] = {
        {"flat", &flat}, {"landmark", &landmark}, {"pincode", &pincode},
        {"city", &city}, {"state", &state}};
    QStringList lines;
    for (const auto &[key, value] : members)
        lines.append(lead + TextForm::jsonString(QLatin1String(key)) + QStringLiteral(": ")
                     + TextForm::jsonString(*value));
    return QStringLiteral("{\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n}");
}

QString PartyAddress::oneLine() const
{
    return QStringList{flat, landmark, pincode, city, state}.join(u' ').trimmed();
}

QString PartyAddress::oneLineOf(const QString &status)
{
    // Checked before read(), whose empty result does not tell a refused status from plain text;
    // past this point it means plain text, which is returned unchanged.
    if (!holdsAddress(status))
        return QString();
    const std::optional<PartyAddress> address = read(status);
    return address ? address->oneLine() : status;
}

// Returns the same six keys in every case. Party type 2 or a refused status leaves them all empty;
// plain text fills "address" alone, and a JSON address fills the parts and their joined line.
QJsonObject PartyAddress::uploadFields(const QString &status, qint64 partyType)
{
    PartyAddress parts;
    QString line;
    if (partyType != 2 && holdsAddress(status)) {
        if (const std::optional<PartyAddress> address = read(status)) {
            parts = *address;
            line = parts.oneLine();
        } else {
            line = status;
        }
    }
    return QJsonObject{{QStringLiteral("address"), line},
                       {QStringLiteral("house"), parts.flat},
                       {QStringLiteral("nearby"), parts.landmark},
                       {QStringLiteral("postcode"), parts.pincode},
                       {QStringLiteral("city"), parts.city},
                       {QStringLiteral("province"), parts.state}};
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadvalues.h"

#include <appsharedpref.h>

namespace {

// The party type that changes what the columns of a party row mean. The code here maps business
// and party rows to request objects; businessBatch and partyBatch hand those builders to
// UploadFrame::batchOf, which calls them with the offline id to send. A business object is a
// straight mapping, whereas a party object is built in two stages, first the keys shared by all
// types and then those that depend on whether the party is a bank account.
constexpr int kBankAccount = 2;

// Compares with '0' to '9' instead of using isDigit, which would also let digits of other scripts
// through. "+1 (555) 01-02" becomes "15550102", so the leading plus is lost as well.
QString figuresOnly(const QString &text)
{
    QString figures;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            figures.append(c);
    }
    return figures;
}

// A type that does not read as a whole number becomes 0, which differs from kBankAccount, so such
// a row is treated as a person. " 2 " reads as 2, but "2.0" gives 0.
int partyType(const QVariantMap &row)
{
    bool ok = false;
    const int type = UploadValues::text(row, QStringLiteral("type")).trimmed().toInt(&ok);
    return ok ? type : 0;
}

} // namespace

QJsonObject UploadBodies::business(const QVariantMap &row, const QString &offlineId, const QString &deviceId)
{
    const auto text = [&row](const char *column) { return UploadValues::text(row, QLatin1String(column)); };
    // The `category` and `type` columns each hold a code and a text, sent under separate keys: cat
    // and catValue, type and typeValue. The JSON key `category` does not come from the column of
    // that name but from `tagline`.
    const UploadValues::CodeAndText category = UploadValues::codeAndText(text("category"));
    const UploadValues::CodeAndText type = UploadValues::codeAndText(text("type"));
    // user_id comes from the preferences at the moment the object is built, not from the row, so
    // it is the login of that moment. The times go as stored, without the formatting that entries
    // get, and pDel is fixed at 0.
    return QJsonObject{
        {QStringLiteral("user_id"), AppSharedPref::getInfo(QStringLiteral("LoginId"))},
        {QStringLiteral("offline_id"), offlineId},
        {QStringLiteral("serverId"), UploadValues::serverIdNumber(row)},
        {QStringLiteral("name"), text("name")},
        {QStringLiteral("owner"), text("owner_name")},
        {QStringLiteral("phone"), figuresOnly(text("phone"))},
        {QStringLiteral("gender"), text("gender")},
        {QStringLiteral("email"), text("email")},
        {QStringLiteral("address"), text("address")},
        {QStringLiteral("city"), text("city")},
        {QStringLiteral("currency"), text("currency")},
        {QStringLiteral("category"), text("tagline")},
        {QStringLiteral("cat"), category.code},
        {QStringLiteral("catValue"), category.text},
        {QStringLiteral("type"), type.code},
        {QStringLiteral("typeValue"), type.text},
        {QStringLiteral("fb_key"), UploadFrame::fbKey(row.value(QStringLiteral("fb_id")))},
        {QStringLiteral("created_at"), text("created_at")},
        {QStringLiteral("sPath"), text("storage_path")},
        {QStringLiteral("updated_at"), text("updated_at")},
        {QStringLiteral("app"), QLatin1String(UploadValues::kApp)},
        {QStringLiteral("device_id"), deviceId},
        {QStringLiteral("platform"), QLatin1String(UploadValues::kPlatform)},
        {QStringLiteral("deleted"), UploadValues::deleted(row, false)},
        {QStringLiteral("pst"), text("serverTime")},
        {QStringLiteral("pDel"), 0},
    };
}

QJsonObject UploadBodies::party(const QVariantMap &row, const QString &offlineId, const QString &deviceId)
{
    const auto text = [&row](const char *column) { return UploadValues::text(row, QLatin1String(column)); };
    // Read once, since the same value is sent as `type` and decides below how phone and
    // notification are used.
    const int type = partyType(row);
    // Kept as a QVariant because text would hide the difference between a NULL and an empty value;
    // a NULL has to go out as JSON null.
    const QVariant notification = row.value(QStringLiteral("notification"));
    QJsonObject object{
        {QStringLiteral("name"), text("name")},
        {QStringLiteral("app"), QLatin1String(UploadValues::kApp)},
        {QStringLiteral("platform"), QLatin1String(UploadValues::kPlatform)},
        {QStringLiteral("device_id"), deviceId},
        {QStringLiteral("business_id"), UploadValues::wholeNumber(row, QStringLiteral("bServerId"))},
        {QStringLiteral("offline_id"), offlineId},
        {QStringLiteral("serverId"), UploadValues::serverIdNumber(row)},
        {QStringLiteral("type"), type},
        {QStringLiteral("pst"), text("serverTime")},
        {QStringLiteral("amount"), UploadValues::cleanBalance(text("amount"))},
        {QStringLiteral("subamount"), UploadValues::cleanBalance(text("subamount"))},
        {QStringLiteral("deleted"), UploadValues::deleted(row, false)},
        {QStringLiteral("pDel"), 0},
        {QStringLiteral("created_at"), text("created_at")},
        {QStringLiteral("updated_at"), text("updated_at")},
        {QStringLiteral("fb_key"), UploadFrame::fbKey(row.value(QStringLiteral("fb_id")))},
        {QStringLiteral("notification"), notification.isNull() ? QJsonValue(QJsonValue::Null)
                                                               : UploadValues::stored(row, QStringLiteral("notification"))},
    };

    // A bank or wallet account keeps its number in `phone` and the bank's
    // name in `notification`; the personal fields stay empty.
    const bool bank = type == kBankAccount;
    // Both keys are inserted for every party, so the object has the same set of keys for each
    // type. With type 2 and phone "001234", account is "001234" and phone stays empty; with type
    // 1, account is empty and the number goes through phoneParts.
    object.insert(QStringLiteral("account"), bank ? text("phone") : QString());
    object.insert(QStringLiteral("title"), bank ? text("notification") : QString());
    // The address is parsed from the `status` column, despite its name. For a bank account a
    // default-built value stands in, so the inserts below need no branch of their own.
    const UploadValues::Address address = bank ? UploadValues::Address{} : UploadValues::address(text("status"));
    // phoneParts is skipped for a bank account because the column then holds an account number,
    // which must not be split into dial code and number.
    const UploadValues::PhoneParts phone = bank ? UploadValues::PhoneParts{} : UploadValues::phoneParts(text("phone"));
    const UploadValues::PhoneParts phone2 = bank ? UploadValues::PhoneParts{} : UploadValues::phoneParts(text("phone2"));
    // Does for plain text columns what the default-built structs do for parsed ones: it blanks the
    // value for a bank account.
    const auto personal = [bank](const QString &value) { return bank ? QString() : value; };
    object.insert(QStringLiteral("address"), address.joined);
    object.insert(QStringLiteral("phone"), phone.number);
    object.insert(QStringLiteral("country_code"), phone.dialCode);
    object.insert(QStringLiteral("paydate"), personal(text("paydate")));
    // Not the same key as `notification` above. That one carries the stored value for every type;
    // this one is blank for a bank account, whose column holds the bank's name and already went
    // out as `title`.
    object.insert(QStringLiteral("notifications"), personal(text("notification")));
    object.insert(QStringLiteral("phone2"), phone2.number);
    object.insert(QStringLiteral("code2"), phone2.dialCode);
    object.insert(QStringLiteral("nearby"), address.landmark);
    object.insert(QStringLiteral("province"), address.state);
    object.insert(QStringLiteral("sPath"), personal(text("storage_path")));
    object.insert(QStringLiteral("cnic"), personal(text("cnic")));
    object.insert(QStringLiteral("house"), address.flat);
    object.insert(QStringLiteral("city"), address.city);
    object.insert(QStringLiteral("postcode"), address.pincode);
    return object;
}

UploadBatch UploadBodies::businessBatch(QList<QVariantMap> rows, const QString &deviceId)
{
    // A business has no parent row, so no alias is named and no row waits for another table.
    return UploadFrame::batchOf(std::move(rows), {QStringLiteral("Business"), QString(), true, {}},
                                [&deviceId](const QVariantMap &row, const QString &offlineId) {
                                    return business(row, offlineId, deviceId);
                                });
}

// The server ids of businesses have to be written back before the party rows are selected, or the
// parties of a new business stay out of this batch.
UploadBatch UploadBodies::partyBatch(QList<QVariantMap> rows, const QString &deviceId)
{
    // A party of a business the service does not know yet waits for a later pass.
    return UploadFrame::batchOf(std::move(rows), {QStringLiteral("Clients"), QStringLiteral("bServerId"), true, {}},
                                [&deviceId](const QVariantMap &row, const QString &offlineId) {
                                    // Offline id and row come from batchOf, so the object carries
                                    // the id after repair, which may differ from the one still in
                                    // the row.
                                    return party(row, offlineId, deviceId);
                                });
}

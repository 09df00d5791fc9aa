// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Two paged download steps: the ledger entries of the active business (third
// in the download after login, then link repair) and the cash book, which
// only a renewal enters and which hands over to the bills.
#include "loginservice.h"
#include "loginlog.h"

#include <ledgerrows.h>
#include <mergesupport.h>
#include <sqlhelper.h>

#include <appcheck.h>
#include <hostsettings.h>
#include <parentclass.h>
#include <session.h>
#include <uibridge.h>

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>

#include <cmath>

using Record = MergeSupport::Record;

namespace {

const LoginService::PagedStep kLedger{
    "trx", "trxPage", "/transactions/getTransactionsPaginatedByClientId/",
    &LoginService::saveTransaction, &LoginService::getTransactionsPaginatedByClientId,
    &LoginService::getTransactionsPaginatedByClientIdPagination};
const LoginService::PagedStep kCash{
    "cash", "cashPage", "/cash-register/getCashRegisterPaginatedByBusinessId/",
    &LoginService::saveCashRegister, &LoginService::getCashRegisterPaginatedByBusinessId,
    &LoginService::getCashRegisterPaginatedByBusinessIdPagination};
const QString kLedgerEndpoint = QLatin1String(kLedger.endpoint);
const QString kCashEndpoint = QLatin1String(kCash.endpoint);

bool isWholeNumber(const QString &text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

// The party ids travel as JSON integers, exact to the last of their digits.
QJsonArray clientIdBody(const QString &businessId)
{
    QJsonArray ids;
    for (const qint64 id : SQLHelper::getClientServerIdList(businessId))
        ids.append(QJsonValue(id));
    return QJsonArray{QJsonObject{{QStringLiteral("client_id"), ids}}};
}

// Why the login download stores no ledger entry of a record the gate admits,
// or "" when it stores it.
QString ledgerFault(const QJsonObject &json)
{
    if (json.contains(QLatin1String("sms"))) {
        const QJsonValue sms = json.value(QLatin1String("sms"));
        if (sms.isNull() || !isWholeNumber(Record(json).text(QStringLiteral("sms"))))
            return QStringLiteral("sms is not a whole number");
    }
    if (json.contains(QLatin1String("transaction_images_count"))) {
        const QJsonValue count = json.value(QLatin1String("transaction_images_count"));
        if (!count.isString() || !isWholeNumber(count.toString()))
            return QStringLiteral("the image count is not a whole number text");
    }
    if (!json.contains(QLatin1String("notes")) && Record(json).text(QStringLiteral("bill")).isEmpty())
        return QStringLiteral("neither notes nor a bill");
    return {};
}

// ---- Cash-entry records ---------------------------------------------------
// The cash book's records read their own way: a JSON null mostly reads as the
// empty text and an absent key as the text "null".

// A value's text: "" for a JSON null, `absent` when the record lacks the key.
QString cashText(const QJsonObject &json, const QString &key, const QString &absent)
{
    if (!json.contains(key))
        return absent;
    if (json.value(key).isNull())
        return QStringLiteral("");
    return Record(json).text(key);
}

bool isTextOrNull(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    return value.isUndefined() || value.isNull() || value.isString();
}

// An amount: "0" when null or absent, "" when the record should be passed
// over, nullopt when it is not a finite number.
std::optional<QString> cashAmount(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return QStringLiteral("0");
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    if (text.isEmpty())
        return text;
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<QString>(text) : std::nullopt;
}

// A record that cannot be stored is refused (logged, skipped); Failed is a
// row the database did not write.
enum class CashOutcome { Stored, PassedOver, Refused, Failed };

CashOutcome storeCash(const QJsonValue &value, const CommonModel &business, const QString &now)
{
    if (const QString refused = MergeSupport::refusal(MergeSupport::Table::CashEntry, value);
        !refused.isEmpty()) {
        MergeSupport::logRefusal("cash entry", value, refused);
        return CashOutcome::Refused;
    }
    const QJsonObject json = value.toObject();
    const std::optional<QString> cashIn = cashAmount(json, QStringLiteral("cash_in"));
    const std::optional<QString> cashOut = cashAmount(json, QStringLiteral("cash_out"));
    if (!cashIn || !cashOut || !isTextOrNull(json, QStringLiteral("notes"))
        || !isTextOrNull(json, QStringLiteral("bill")) || !isTextOrNull(json, QStringLiteral("fb_key"))) {
        MergeSupport::logRefusal("cash entry", value,
                                 QStringLiteral("an amount or a text of the wrong kind"));
        return CashOutcome::Refused;
    }
    if (cashIn->isEmpty() || cashOut->isEmpty())
        return CashOutcome::PassedOver;

    const QString entryDate = cashText(json, QStringLiteral("entry_date"), now);
    const QString notes = cashText(json, QStringLiteral("notes"), QStringLiteral("null"));
    const QString bill = cashText(json, QStringLiteral("bill"), QString());
    // Absent notes count as empty when a bill is joined.
    const QString details = bill.isEmpty() ? notes
                                           : LedgerRows::joinNotes(json.contains(QLatin1String("notes")) ? notes
                                                                                             : QString(),
                                                      bill);
    const QString createdAt = cashText(json, QStringLiteral("created_at"), entryDate);
    const QString updatedAt = json.value(QLatin1String("updated_at")).isNull()
        ? QStringLiteral("null")
        : cashText(json, QStringLiteral("updated_at"), createdAt);
    QString link = json.value(QLatin1String("ref")).isNull()
        ? QStringLiteral("null")
        : cashText(json, QStringLiteral("ref"), QStringLiteral("null"));
    // "null" is no link; one of another device's business moves under this one.
    if (link != QLatin1String("null"))
        link = MergeSupport::reRoot(link, business.fbKey);
    const QString offlineId = cashText(json, QStringLiteral("offline_id"), QStringLiteral("null"));
    const QString serverId = cashText(json, QStringLiteral("id"), QStringLiteral("null"));
    QString key = cashText(json, QStringLiteral("fb_key"), QString());
    if (key.isEmpty())
        key = offlineId;
    bool countOk = false;
    qint64 imageCount = Record(json).text(QStringLiteral("cash_register_images_count")).toLongLong(&countOk);
    if (!countOk) {
        if (json.contains(QLatin1String("cash_register_images_count")))
            qCDebug(lcLogin) << "cash image count is not a whole number";
        imageCount = -1;
    }
    // Only the text "1" marks a cash entry deleted, not the number.
    const bool deleted = json.value(QLatin1String("is_deleted")) == QJsonValue(QStringLiteral("1"));
    if (Record(json).isBroken()) {
        MergeSupport::logRefusal("cash entry", value, QStringLiteral("a value does not read"));
        return CashOutcome::Refused;
    }
    const qint64 id = SQLHelper::insertCashEntriesFromAPI(
        business.id.toLongLong(), entryDate, cashIn->toDouble(), cashOut->toDouble(), details,
        business.fbKey + QStringLiteral("/CashRegister/") + key, createdAt, updatedAt, link, deleted,
        serverId, offlineId, imageCount);
    return id < 0 ? CashOutcome::Failed : CashOutcome::Stored;
}

} // namespace

QCoro::Task<> LoginService::getTransactionsPaginatedByClientId()
{
    progressText = QStringLiteral("30");
    notifyListeners();
    if (downloadIndex < 0 || downloadIndex >= businessList.size()) {
        downloadIndex = 0;
        reRefClients(); // not awaited
        co_return;
    }
    const CommonModel business = businessList.at(downloadIndex);
    // Every party of the business in one body: one paged walk serves its entries.
    idListBody = clientIdBody(business.id);
    const QPointer<LoginService> self(this);
    const DownloadPage page = co_await m_pages.post(PageWalker::First,
        HostSettings::restV2() + kLedgerEndpoint + business.serverId.value_or(QString()), idListBody);
    if (!self)
        co_return;
    // The report of a first ledger page names the endpoint alone.
    takePagedAnswer(kLedger, page, {}, {});
}

QCoro::Task<> LoginService::getTransactionsPaginatedByClientIdPagination(QString pageAddress)
{
    const QPointer<LoginService> self(this);
    const DownloadPage page = co_await m_pages.post(PageWalker::Further, pageAddress, idListBody);
    if (!self)
        co_return;
    takePagedAnswer(kLedger, page, pageAddress, {});
}

bool LoginService::saveTransaction(const QJsonArray &records)
{
    // A record that cannot be stored is logged and skipped, and so is an entry
    // whose party is not here (a party record that was refused): the rest of
    // the page is stored. Only a page the database did not keep stops the download.
    QJsonArray storable;
    QString party;
    bool partyKnown = false;
    bool looked = false;
    for (const QJsonValue &value : MergeSupport::admitted(MergeSupport::Table::LedgerEntry, records,
                                                          "ledger entry")) {
        const QJsonObject json = value.toObject();
        const QString fault = ledgerFault(json);
        if (!fault.isEmpty()) {
            MergeSupport::logRefusal("ledger entry", value, fault);
            continue;
        }
        if (!json.contains(QLatin1String("amount")) || !json.contains(QLatin1String("subamount")))
            continue;
        // Entries of one party come together: its row is looked up once.
        const QString clientId = Record(json).text(QStringLiteral("client_id"));
        if (!looked || clientId != party) {
            looked = true;
            party = clientId;
            partyKnown = !clientId.isEmpty() && !SQLHelper::getClientsIdFbId(clientId).isEmpty();
        }
        if (!partyKnown) {
            MergeSupport::logRefusal("ledger entry", value,
                                     QStringLiteral("its party is not stored"));
            continue;
        }
        storable.append(value);
    }
    if (storable.isEmpty())
        return true;
    MergeSupport::Context context;
    context.road = MergeSupport::Road::LoginDownload;
    return SQLHelper::mergeTransactions(storable, context).committed;
}

QCoro::Task<> LoginService::getCashRegisterPaginatedByBusinessId()
{
    progressText = QStringLiteral("40");
    notifyListeners();
    if (downloadIndex < 0 || downloadIndex >= businessList.size()) {
        downloadIndex = 0;
        getInvoicesPaginatedByBusinessId(); // not awaited
        co_return;
    }
    const CommonModel business = businessList.at(downloadIndex);
    const QString serverId = business.serverId.value_or(QString());
    const QPointer<LoginService> self(this);
    const DownloadPage page =
        co_await m_pages.get(PageWalker::First, HostSettings::restV2() + kCashEndpoint + serverId);
    if (!self)
        co_return;
    takePagedAnswer(kCash, page, {}, serverId);
}

QCoro::Task<> LoginService::getCashRegisterPaginatedByBusinessIdPagination(QString pageAddress)
{
    const QPointer<LoginService> self(this);
    const DownloadPage page = co_await m_pages.get(PageWalker::Further, pageAddress);
    if (!self)
        co_return;
    takePagedAnswer(kCash, page, pageAddress, {});
}

bool LoginService::saveCashRegister(const QJsonArray &records)
{
    // A page is only asked for the business at downloadIndex.
    APP_CHECK(downloadIndex >= 0 && downloadIndex < businessList.size(), return false);
    const CommonModel business = businessList.at(downloadIndex);
    const QString now = ParentClass::current_date_time();
    for (const QJsonValue &value : records) {
        if (storeCash(value, business, now) == CashOutcome::Failed)
            return false;
    }
    return true;
}

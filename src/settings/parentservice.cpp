// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "parentservice.h"

#include "otprequest.h"

#include <appsharedpref.h>
#include <networkmanager.h>
#include <session.h>
#include <textform.h>
#include <uibridge.h>
#include <urlquery.h>

#include <QJsonDocument>

namespace {

// One member of the user check's `data`, by the kind the check wants. A
// member of the wrong kind ends the check where it is read.
class ProfileReader
{
public:
    explicit ProfileReader(QJsonObject data)
        : m_data(std::move(data))
    {
    }

    // A text; absent or null reads `fallback`.
    std::optional<QString> text(const QString &key, const QString &fallback = QString()) const
    {
        const QJsonValue value = m_data.value(key);
        if (value.isUndefined() || value.isNull())
            return fallback;
        if (!value.isString())
            return std::nullopt;
        return value.toString();
    }

    // A text that must be there.
    std::optional<QString> requiredText(const QString &key) const
    {
        const QJsonValue value = m_data.value(key);
        if (!value.isString())
            return std::nullopt;
        return value.toString();
    }

    // A truth value; absent or null is false unless it is required.
    std::optional<bool> truth(const QString &key, bool required = false) const
    {
        const QJsonValue value = m_data.value(key);
        if (!required && (value.isUndefined() || value.isNull()))
            return false;
        if (!value.isBool())
            return std::nullopt;
        return value.toBool();
    }

    // Any value in its text form; absent or null is "null". An object or a
    // list keeps its JSON text.
    QString anyText(const QString &key) const
    {
        const QJsonValue value = m_data.value(key);
        if (const std::optional<QString> form = TextForm::ofJson(value))
            return *form;
        const QJsonDocument doc = value.isObject() ? QJsonDocument(value.toObject())
                                                   : QJsonDocument(value.toArray());
        return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
    }

    // A number, or a text that reads as one, in its decimal form: 100 is "100.0".
    std::optional<QString> decimal(const QString &key) const
    {
        const QJsonValue value = m_data.value(key);
        if (value.isDouble())
            return TextForm::ofReal(value.toDouble());
        if (value.isString()) {
            bool ok = false;
            const double number = value.toString().trimmed().toDouble(&ok);
            if (ok)
                return TextForm::ofReal(number);
        }
        return std::nullopt;
    }

    bool has(const QString &key) const { return m_data.contains(key); }

private:
    QJsonObject m_data;
};

struct Profile
{
    QString front, profilePic, back, title, profileStatus, frontStatus, backStatus, location;
    bool latitude = false;
    bool longitude = false;
    bool campaignActive = false;
    QString overdueAmount;
    bool advanceOverdue = false;
};

void save(const char *key, const QString &value)
{
    AppSharedPref::saveInfo(QString::fromLatin1(key), value);
}

void saveTruth(const char *key, bool value)
{
    AppSharedPref::savebollInfo(QString::fromLatin1(key), value);
}

// Reads `data` in the service's order, writing the payment channels and the
// limits on the way; nothing when a required member is missing or of the
// wrong kind (what was written before stays).
std::optional<Profile> readProfile(const QJsonObject &data)
{
    const ProfileReader in(data);
    Profile p;
    if (!in.requiredText(QStringLiteral("cnicStatus")))
        return std::nullopt;
    const auto text = [&in](const char *key, QString *into) {
        const std::optional<QString> value = in.text(QString::fromLatin1(key));
        if (value)
            *into = *value;
        return value.has_value();
    };
    if (!text("frontPicUrl", &p.front) || !text("profilePicUrl", &p.profilePic)
        || !text("backPicUrl", &p.back) || !text("title", &p.title)
        || !text("profileStatus", &p.profileStatus) || !text("cnicFrontStatus", &p.frontStatus))
        return std::nullopt;
    const QString jazzCash = in.anyText(QStringLiteral("jazzCash"));
    const QString easyPaisa = in.anyText(QStringLiteral("easyPaisa"));
    const QString bankApi = in.anyText(QStringLiteral("BankAPI"));
    const QString cardApi = in.anyText(QStringLiteral("CardAPI"));
    save("CardAPI", cardApi);
    save("BankAPI", bankApi);
    save("jazzCash", jazzCash);
    save("easyPaisa", easyPaisa);
    if (!text("cnicBackStatus", &p.backStatus))
        return std::nullopt;
    const std::optional<QString> location = in.has(QStringLiteral("location_status"))
                                                ? in.text(QStringLiteral("location_status"))
                                                : QStringLiteral("n/a");
    if (!location)
        return std::nullopt;
    const std::optional<bool> latitude = in.truth(QStringLiteral("latitude"));
    if (!latitude)
        return std::nullopt;
    const std::optional<bool> longitude = in.truth(QStringLiteral("longitude"));
    if (!longitude || !in.text(QStringLiteral("deviceStatus")))
        return std::nullopt;
    p.location = *location;
    p.latitude = *latitude;
    p.longitude = *longitude;
    save("dailyMinimumLimit", in.anyText(QStringLiteral("dailyMinimumLimit")));
    save("perTransactionLimit", in.anyText(QStringLiteral("perTransactionLimit")));
    save("dailyWithdrawLimit", in.anyText(QStringLiteral("dailyWithdrawLimit")));
    const std::optional<bool> campaign = in.truth(QStringLiteral("campaignActive"), true);
    if (!campaign)
        return std::nullopt;
    const std::optional<QString> overdue = in.decimal(QStringLiteral("OverdueAmount"));
    if (!overdue)
        return std::nullopt;
    const std::optional<bool> advance = in.truth(QStringLiteral("IsAdvanceOverdue"), true);
    if (!advance)
        return std::nullopt;
    p.campaignActive = *campaign;
    p.overdueAmount = *overdue;
    p.advanceOverdue = *advance;
    return p;
}

// The four tests run in order and a later one that holds overwrites an
// earlier: so a false coordinate always ends in "n/a". None holding keeps
// the value stored before.
void deriveCnicStatus(const Profile &p)
{
    const QString back = AppSharedPref::getInfo(QStringLiteral("cnicBackStatus"));
    const QString front = AppSharedPref::getInfo(QStringLiteral("cnicFrontStatus"));
    const QString profile = AppSharedPref::getInfo(QStringLiteral("profileStatus"));
    const QString location = AppSharedPref::getInfo(QStringLiteral("location"));
    const bool located = p.latitude && p.longitude;
    const auto anyContains = [&](const QString &word, bool withLocation) {
        return back.contains(word) || front.contains(word) || profile.contains(word)
               || (withLocation && location.contains(word));
    };
    const QString key = QStringLiteral("cnic_status");
    if (anyContains(QStringLiteral("pending"), false) || !located)
        AppSharedPref::saveInfo(key, QStringLiteral("pending"));
    if (anyContains(QStringLiteral("unVerified"), true) || !located)
        AppSharedPref::saveInfo(key, QStringLiteral("blocked"));
    if (anyContains(QStringLiteral("n/a"), true) || !located)
        AppSharedPref::saveInfo(key, QStringLiteral("n/a"));
    const QString verified = QStringLiteral("verified");
    if (back.contains(verified) && front.contains(verified) && profile.contains(verified) && located)
        AppSharedPref::saveInfo(key, verified);
}

} // namespace

ParentService::ParentService(QObject *parent)
    : Notifier(parent)
{
}

/*!
  Asks the wallet service whether the session phone has a wallet account and
  copies its verification state, payment channels and limits into the
  preferences. Code 300 (no account) empties the wallet user id, so the next
  right PIN starts no sign-in.
*/
QCoro::Task<> ParentService::airtimeUseralready()
{
    const QPointer<ParentService> self(this);
    const QString deviceId = OtpRequest::deviceId();
    const QString phone = Session::phone;
    UiBridge::releaseFocus();
    const QString path = QStringLiteral("checkUserExistence?")
                         + UrlQuery::of({{QStringLiteral("mobile"), phone},
                                         {QStringLiteral("device_id"), deviceId}});
    const FormFields form{{QStringLiteral("number"), phone}};
    const auto response = co_await NetworkManager::instance().callApi(true, true, path, form, false);
    if (!self)
        co_return;
    const auto answer = OtpRequest::read(response, QStringLiteral("message"));
    if (!answer)
        co_return;
    if (answer->code == 200) {
        const std::optional<Profile> p =
            readProfile(answer->map.value(QLatin1String("data")).toObject());
        if (!p)
            co_return;
        save("cnic_front", p->front);
        save("profile_pic", p->profilePic);
        save("cnic_back", p->back);
        save("cnic_title", p->title);
        save("profileStatus", p->profileStatus);
        save("cnicFrontStatus", p->frontStatus);
        save("cnicBackStatus", p->backStatus);
        save("location", p->location);
        saveTruth("campaignActive", p->campaignActive);
        save("OverdueAmount", p->overdueAmount);
        saveTruth("IsAdvanceOverdue", p->advanceOverdue);
        saveTruth("user_already", true);
        saveTruth("isVerified", true);
        saveTruth("isBlocked", false);
        save("remening_attamp", QString());
        deriveCnicStatus(*p);
        notifyListeners();
        co_return;
    }
    if (answer->code == 300) {
        saveTruth("user_already", false);
        saveTruth("otpchecks", false);
        save("atUserId", QString());
        co_return;
    }
    notifyListeners();
}

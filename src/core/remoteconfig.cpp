// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "remoteconfig.h"
#include "corelog.h"

#include "appsharedpref.h"
#include "hostsettings.h"
#include "jsonorder.h"
#include "networkaccess.h"
#include "rtdbpath.h"
#include "session.h"
#include "textform.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QUrl>

namespace {

// One member of a JSON object, in the order the document gives it. The raw
// text is kept so that nested objects can be walked in order too (QJsonObject
// sorts its keys, and the last gateway of the document has to win).
struct Member
{
    QString key;
    QJsonValue value;
    QByteArray raw;
};

// Why the read stopped: each step returns one instead of throwing, and the
// read ends at the first.
struct Stop
{
    // Ends up as Result::error and in the debug log.
    QString reason;
};

// QJsonDocument::fromJson takes only an object or an array at the top level, so a bare value is
// wrapped first: the raw text "4.1" with its quotes is parsed as a one-element array and taken out
// again. Text that does not parse gives an undefined value.
QJsonValue decoded(const QByteArray &raw)
{
    return QJsonDocument::fromJson('[' + raw + ']').array().at(0);
}

// The members of an object text, in the text's order; the text is valid JSON.
QList<Member> membersOfText(const QByteArray &text)
{
    QList<Member> out;
    for (const JsonOrder::Member &m : JsonOrder::members(text))
        out.append({m.key, decoded(m.raw), m.raw});
    return out;
}

// Walks the raw text, because the QJsonObject in `value` has lost the order. Callers check
// value.isObject() first, which keeps the precondition of membersOfText().
QList<Member> membersOf(const Member &object)
{
    return membersOfText(object.raw);
}

// The first member of that key wins. The pointer leads into `members`, so the list has to outlive
// it unchanged; callers keep theirs in a local variable for that reason.
const Member *find(const QList<Member> &members, const QString &key)
{
    for (const Member &m : members)
        if (m.key == key)
            return &m;
    return nullptr;
}

// Every value is handled in its text form; a JSON null is the text "null".
// An object or an array where a value belongs is passed over as if absent.
std::optional<QString> textOf(const Member &member)
{
    const std::optional<QString> text = TextForm::ofJson(member.value, member.raw);
    if (!text)
        qCDebug(lcCore) << "remote configuration: passed over a value that is not a text or number:"
                 << member.key;
    return text;
}

// Empty text, a fraction such as "30.5" and a number beyond 64 bits all give std::nullopt; each
// caller decides whether that ends the read or is ignored.
std::optional<qint64> wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// Saves each value as soon as it is reached, so a stop at "version" leaves "maintenance" already
// stored and "message" untouched.
std::optional<Stop> applyWindows(const Member &block, RemoteConfig::Reader reader,
                                 RemoteConfig::Result &result)
{
    // A null block counts as nothing to apply and the read goes on; the other blocks stop on
    // anything that is not an object.
    if (block.value.isNull())
        return std::nullopt;
    if (!block.value.isObject())
        return Stop{QStringLiteral("windows is not an object")};
    const bool login = reader == RemoteConfig::Reader::Login;
    const QList<Member> keys = membersOf(block);
    // A missing key and a value that is an object or an array both give std::nullopt, and the
    // preference then keeps what an earlier read stored.
    auto text = [&](const char *key) -> std::optional<QString> {
        if (const Member *m = find(keys, QLatin1String(key)))
            return textOf(*m);
        return std::nullopt;
    };

    // Compared without trimming: the text "1" stores true, and every other text stores false.
    if (const auto v = text("maintenance"))
        AppSharedPref::savebollInfo(QStringLiteral("maintenance"), *v == QLatin1String("1"));
    // A malformed version ends the whole read, including the blocks that follow this one in the
    // document.
    if (const auto v = text("version")) {
        const std::optional<bool> newer = RemoteConfig::isNewerVersion(*v);
        if (!newer)
            return Stop{QStringLiteral("version is not a dotted whole number")};
        // The outcome of the comparison is stored, not the version itself. An equal or older
        // version stores false and so clears an earlier true.
        AppSharedPref::savebollInfo(QStringLiteral("update"), *newer);
    }
    if (const auto v = text("message"))
        AppSharedPref::saveInfo(QStringLiteral("message"), *v);
    // For the login reader only. The values also copied into `result` stay unset there when this
    // document lacks them, even if the preferences still hold older ones.
    if (login) {
        if (const auto v = text("linkText")) {
            AppSharedPref::saveInfo(QStringLiteral("linkText"), *v);
            result.linkText = *v;
        }
        if (const auto v = text("updateLink"))
            AppSharedPref::saveInfo(QStringLiteral("updateLink"), *v);
        if (const auto v = text("updateButton"))
            AppSharedPref::saveInfo(QStringLiteral("updateButton"), *v);
        if (const auto v = text("alertText")) {
            AppSharedPref::saveInfo(QStringLiteral("alertText"), *v);
            result.alertText = *v;
        }
        if (const auto v = text("web_link")) {
            AppSharedPref::saveInfo(QStringLiteral("web_link"), *v);
            result.webLink = *v;
        }
    }
    if (const auto v = text("priority"))
        AppSharedPref::savebollInfo(QStringLiteral("priority"), *v == QLatin1String("1"));
    return std::nullopt;
}

// Operator and gateway names come from the document and become part of a
// preference key; anything but a plain name is passed over.
std::optional<Stop> applyNamedFamily(const Member &family,
                                     const QList<std::pair<const char *, QString>> &fields,
                                     const QString &fixedKeyField = {})
{
    if (!family.value.isObject())
        return Stop{family.key + QStringLiteral(" is not an object")};
    // Entries are taken in document order, so when several write the same preference the last one
    // stands.
    for (const Member &entry : membersOf(family)) {
        // An entry that is not an object ends the read, whereas an unsuitable name below only
        // skips that entry. This check comes first, so it applies to unsuitable names as well.
        if (!entry.value.isObject())
            return Stop{family.key + QStringLiteral(" entry is not an object")};
        if (!RemoteConfig::isSafeKeyName(entry.key)) {
            qCDebug(lcCore) << "remote configuration: skipped a name that is not a plain key in"
                     << family.key;
            continue;
        }
        const QList<Member> values = membersOf(entry);
        // Fields the entry lacks are left as stored; fields not in the list are ignored.
        for (const auto &[field, suffix] : fields) {
            const Member *m = find(values, QLatin1String(field));
            const std::optional<QString> value = m ? textOf(*m) : std::nullopt;
            if (!value)
                continue;
            // Normally the entry's name plus the suffix: "active" of an entry "abc" is stored as
            // "abc_active". The fixed field drops the name, so "email_required" is one preference
            // shared by all entries.
            const QString key = QLatin1String(field) == fixedKeyField ? fixedKeyField
                                                                     : entry.key + suffix;
            AppSharedPref::saveInfo(key, value->trimmed());
        }
    }
    return std::nullopt;
}

std::optional<Stop> applyWallet(const Member &block)
{
    if (!block.value.isObject())
        return Stop{QStringLiteral("PelmoCash is not an object")};
    const QList<Member> parts = membersOf(block);
    // Parts with other keys are ignored. The first part that fails ends the loop, with the parts
    // before it already stored.
    for (const Member &part : parts) {
        std::optional<Stop> stop;
        if (part.key == QLatin1String("Airtime")) {
            // The right-hand texts are the endings of the stored keys and need not match the field
            // names: "bonus" of an entry "abc" is stored as "abcbounas". Changing an ending
            // changes the key under which the value is stored.
            stop = applyNamedFamily(part, {{"maxAmount", QStringLiteral("MaxAmount")},
                                           {"minAmount", QStringLiteral("MinAmount")},
                                           {"status", QStringLiteral("status")},
                                           {"bundle_off", QStringLiteral("bundle_off")},
                                           {"charges", QStringLiteral("charges")},
                                           {"bonus", QStringLiteral("bounas")}});
        } else if (part.key == QLatin1String("PaymentGateway")) {
            // "email_required" is the fixed key here, so its suffix is not used.
            stop = applyNamedFamily(part, {{"active", QStringLiteral("_active")},
                                           {"comming_soon", QStringLiteral("_coming_soon")},
                                           {"charges", QStringLiteral("charges")},
                                           {"email_required", QString()},
                                           {"maxAmt", QStringLiteral("_maxAmt")},
                                           {"minAmt", QStringLiteral("_minAmt")}},
                                    QStringLiteral("email_required"));
        } else if (part.key == QLatin1String("Cards")) {
            if (!part.value.isObject())
                return Stop{QStringLiteral("Cards is not an object")};
            const QList<Member> cards = membersOf(part);
            const Member *m = find(cards, QStringLiteral("debit_credit_charges"));
            if (const auto charges = m ? textOf(*m) : std::nullopt)
                AppSharedPref::saveInfo(QStringLiteral("debit_credit_charges"), charges->trimmed());
        }
        if (stop)
            return stop;
    }
    return std::nullopt;
}

// apply() calls this for the home reader only. A missing "limit" is accepted and leaves the stored
// one in place.
std::optional<Stop> applyPdf(const Member &block)
{
    if (!block.value.isObject())
        return Stop{QStringLiteral("pdf is not an object")};
    const QList<Member> keys = membersOf(block);
    if (const Member *m = find(keys, QStringLiteral("limit"))) {
        const auto text = textOf(*m);
        // Text that is not a whole number and a limit that is an object or an array both end up
        // without a number here, so either one stops the read.
        const auto limit = text ? wholeNumber(text->trimmed()) : std::nullopt;
        if (!limit)
            return Stop{QStringLiteral("pdf limit is not a whole number")};
        AppSharedPref::saveIntInfo(QStringLiteral("pdf_limit"), *limit);
    }
    return std::nullopt;
}

std::optional<Stop> applyApi(const Member &block)
{
    if (!block.value.isObject())
        return Stop{QStringLiteral("API is not an object")};
    const QList<Member> keys = membersOf(block);
    auto text = [&](const char *key) -> std::optional<QString> {
        if (const Member *m = find(keys, QLatin1String(key)))
            return textOf(*m);
        return std::nullopt;
    };
    // Dereferences its argument, so callers must check first that the value is there.
    auto flag = [](const std::optional<QString> &v) { return v->trimmed() == QLatin1String("1"); };

    const auto maintenance = text("maintenance");
    // Unlike the flags below, a missing "maintenance" switches the flag off instead of keeping the
    // stored value. Session and the preference are set together so that they agree.
    Session::apiMaintenance = maintenance && flag(maintenance);
    AppSharedPref::savebollInfo(QStringLiteral("apiMaintenance"), Session::apiMaintenance);
    if (const auto v = text("backup_logs"))
        AppSharedPref::savebollInfo(QStringLiteral("sendBackupLogs"), flag(v));
    if (const auto v = text("international"))
        AppSharedPref::savebollInfo(QStringLiteral("international"), *v == QLatin1String("1"));
    // The stored name differs from the document's: "idsOn" is kept as "new_migration", as
    // "backup_logs" is kept as "sendBackupLogs" above.
    if (const auto v = text("idsOn"))
        AppSharedPref::savebollInfo(QStringLiteral("new_migration"), flag(v));
    if (const auto v = text("matchAllIds"))
        AppSharedPref::savebollInfo(QStringLiteral("matchAllIds"), flag(v));
    // Written on every pass: a missing or blank address puts the host settings' address back,
    // replacing one stored by an earlier read.
    const QString backupUrl = text("backupUrl").value_or(QString()).trimmed();
    AppSharedPref::saveInfo(QStringLiteral("backupUrl"),
                            backupUrl.isEmpty() ? HostSettings::restV1() : backupUrl);
    // A timeout that is not a whole number is ignored and the read continues, in contrast to the
    // pdf limit. The same holds for "page_count".
    if (const auto v = text("timeout")) {
        if (const auto seconds = wholeNumber(v->trimmed())) {
            Session::apiTimeOutSeconds = int(*seconds);
            AppSharedPref::saveIntInfo(QStringLiteral("apiTimeOut"), *seconds);
        }
    }
    if (const auto v = text("page_count"); v && !v->trimmed().isEmpty()) {
        if (const auto count = wholeNumber(v->trimmed())) {
            Session::pageCount = int(*count);
            AppSharedPref::saveIntInfo(QStringLiteral("page_count"), *count);
        }
    }
    return std::nullopt;
}

// Has to run after the writes. When the read failed, these three fields show whatever the
// preferences hold from before, so the caller still gets usable state along with the error.
void readBack(RemoteConfig::Result &result)
{
    result.maintenance = AppSharedPref::getboll(QStringLiteral("maintenance"));
    result.message = AppSharedPref::getInfo(QStringLiteral("message"));
    result.update = AppSharedPref::getboll(QStringLiteral("update"));
}

} // namespace

QCoro::Task<RemoteConfig::Result> RemoteConfig::read(Reader reader)
{
    // Without an address no request is sent; the result carries the error and the stored values,
    // with `complete` left false.
    const auto url = RtdbPath::url({QStringLiteral("App")});
    if (!url) {
        Result none;
        none.error = QStringLiteral("no realtime database address");
        readBack(none);
        co_return none;
    }
    const HttpResponse response = co_await NetworkAccess::send("GET", QNetworkRequest(*url));
    // Only the lack of any response is handled here. The body of every response goes to apply(),
    // which refuses it unless it is a JSON object.
    if (!response.hasResponse) {
        Result none;
        none.error = response.errorText;
        qCDebug(lcCore) << "remote configuration not read:" << none.error;
        readBack(none);
        co_return none;
    }
    co_return apply(response.body, reader);
}

RemoteConfig::Result RemoteConfig::apply(const QByteArray &body, Reader reader)
{
    Result result;
    QJsonParseError parseError;
    // Parsed as a whole before anything is written, so a broken document changes no preference and
    // membersOfText() gets the valid text it requires.
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    std::optional<Stop> stop;
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        stop = Stop{QStringLiteral("the document is not a JSON object")};
    } else {
        // Unknown blocks, and "pdf" for the login reader, match no branch and are passed over
        // without an error.
        for (const Member &block : membersOfText(body)) {
            if (block.key == QLatin1String("windows"))
                stop = applyWindows(block, reader, result);
            else if (block.key == QLatin1String("PelmoCash"))
                stop = applyWallet(block);
            else if (block.key == QLatin1String("pdf") && reader == Reader::Home)
                stop = applyPdf(block);
            else if (block.key == QLatin1String("API"))
                stop = applyApi(block);
            // Nothing is rolled back. With "windows", a bad "pdf" and then "API" on the home
            // reader, the windows values stay stored and the API block is not applied.
            if (stop)
                break;
        }
    }
    if (stop) {
        result.error = stop->reason;
        qCDebug(lcCore) << "remote configuration read stopped:" << stop->reason;
    } else {
        // Means that no step stopped, not that something was stored: an empty object is complete
        // as well.
        result.complete = true;
    }
    readBack(result);
    return result;
}

std::optional<bool> RemoteConfig::isNewerVersion(const QString &version)
{
    auto components = [](const QString &text) -> std::optional<QList<qint64>> {
        QList<qint64> out;
        for (const QString &part : text.split(QLatin1Char('.'))) {
            // An empty part rejects "", "4." and "4..1". Nine digits at most keep the conversion
            // below well within 64 bits.
            if (part.isEmpty() || part.size() > 9)
                return std::nullopt;
            // Checked by hand because toLongLong() would also accept a sign, as in "+4".
            for (const QChar c : part)
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    return std::nullopt;
            out.append(part.toLongLong());
        }
        return out;
    };
    const auto remote = components(version.trimmed());
    if (!remote)
        return std::nullopt;
    // Dereferenced without a check, so runningVersion() must stay purely dotted numbers; a suffix
    // such as "-beta" would break this line.
    const QList<qint64> running = *components(runningVersion());
    const qsizetype length = qMax(remote->size(), running.size());
    // The shorter version is filled up with zeros and the first difference decides. Against 4.0.0,
    // "4.1" is newer at the second part, "3.9.9" is older at the first, and "4" is equal, which
    // gives false.
    for (qsizetype i = 0; i < length; ++i) {
        const qint64 a = i < remote->size() ? remote->at(i) : 0;
        const qint64 b = i < running.size() ? running.at(i) : 0;
        if (a != b)
            return a > b;
    }
    return false;
}

bool RemoteConfig::isOpenableLink(const QString &link)
{
    // Trims only the copy it checks; the caller's text keeps its blanks. Text without a scheme or
    // host, such as a bare word or a mailto link, is refused.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

bool RemoteConfig::isSafeKeyName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Plain ASCII ranges, since QChar's own letter and digit tests accept other scripts too.
        // "abc_1" passes; "a b", "a/b" and an accented letter do not.
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                           || u == '_';
        if (!plain)
            return false;
    }
    return true;
}

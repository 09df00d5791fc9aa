// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "banklogotable.h"

#include <array>
#include <utility>

namespace {

using Rule = std::pair<const char *, const char *>; // word in the name, logo file

// Order matters: plain substring tests, so the longer names come before the
// words they contain ("mcb arif habib" before "mcb").
constexpr std::array<Rule, 46> s_rules{{
    {"allied", "allied.png"},
    {"pelmo cash", "book.png"},
    {"meezan", "meezan.png"},
    {"askari", "askari.png"},
    {"alfa", "alfla.png"},
    {"apna", "apnamicro.png"},
    {"baraka", "baraka.png"},
    {"(hmb)", "habibmetro.png"},
    {"burj", "burj.png"},
    {"bankislami", "bankislami.png"},
    {"khyber", "bankofkhayber.png"},
    {"punjab", "bop.png"},
    {"citibank", "citi.png"},
    {"dubai", "dubai.png"},
    {"faysal", "faysal.png"},
    {"bank al habib", "bnkalhabib.png"},
    {"habib bank limited", "hbl.png"},
    {"js", "jsbank.png"},
    {"kasb", "kssb.png"},
    {"mcb arif habib", "mcbarif.png"},
    {"mcb", "mcb.png"},
    {"nib", "nib.png"},
    {"samba", "samba.png"},
    {"sadapay", "sadapay.png"},
    {"soneri", "soneri.png"},
    {"silk", "silkbank.png"},
    {"chartered", "standc.png"},
    {"sindh", "sindhi.png"},
    {"summit", "summit.png"},
    {"united bank limited", "ubl.png"},
    {"u microfinance bank", "ubank.png"},
    {"mobilink microfinance", "mobilinkmicro.png"},
    {"nrsp microfinance", "nrsp.png"},
    {"finca microfinance", "finca.png"},
    {"telenor microfinance", "telenor.png"},
    {"first women", "firstwomen.png"},
    {"first microfinance", "firstmicrofinance.png"},
    {"national bank", "nbp.png"},
    {"icbc", "icbc.png"},
    {"finja", "finja.png"},
    {"nayapay", "nayapay.png"},
    {"zarai", "zarai.png"},
    {"paymax", "paymax.png"},
    {"easypaisa", "easypaisa.png"},
    {"upaisa", "upaisa.png"},
    {"jazzcash", "jazzcash.png"},
}};

constexpr const char *s_fallback = "mobilinkmicro.png";

QString assetPath(const char *file)
{
    return QStringLiteral("assets/bank/") + QLatin1String(file);
}

} // namespace

QString BankLogoTable::assetFor(const QString &bankName)
{
    const QString name = bankName.toLower();
    for (const auto &[word, file] : s_rules)
        if (name.contains(QLatin1String(word)))
            return assetPath(file);
    return assetPath(s_fallback);
}

QStringList BankLogoTable::assets()
{
    QStringList all;
    for (const auto &rule : s_rules)
        if (!all.contains(assetPath(rule.second)))
            all.append(assetPath(rule.second));
    if (!all.contains(assetPath(s_fallback)))
        all.append(assetPath(s_fallback));
    return all;
}

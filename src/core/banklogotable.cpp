// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "banklogotable.h"

#include <array>
#include <iterator>
#include <utility>

namespace {

using Rule = std::pair<const char *, const char *>; // word in the name, logo file

// Order matters: plain substring tests, so the longer names come before the
// words they contain ("mcb arif habib" before "mcb").
constexpr std::array<Rule, 54> s_rules{{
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
    {"bank islami", "bankislami.png"},
    {"khyber", "bankofkhayber.png"},
    {"punjab", "bop.png"},
    {"citibank", "citi.png"},
    {"citi bank", "citi.png"},
    {"dubai", "dubai.png"},
    {"faysal", "faysal.png"},
    {"bank al habib", "bnkalhabib.png"},
    {"habib bank limited", "hbl.png"},
    {"hbl konnect", "hblkonnect.png"},
    {"js", "jsbank.png"},
    {"kasb", "kssb.png"},
    {"mcb arif habib", "mcbarif.png"},
    {"mcb islamic", "mcbislamic.png"},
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
    {"nrsp", "nrsp.png"},
    {"finca", "finca.png"},
    {"telenor microfinance", "telenor.png"},
    {"first women", "firstwomen.png"},
    {"first microfinance", "firstmicrofinance.png"},
    {"first micro finance", "firstmicrofinance.png"},
    {"national bank", "nbp.png"},
    {"icbc", "icbc.png"},
    {"finja", "finja.png"},
    {"nayapay", "nayapay.png"},
    {"zarai", "zarai.png"},
    {"paymax", "paymax.png"},
    {"easypaisa", "easypaisa.png"},
    {"upaisa", "upaisa.png"},
    {"jazzcash", "jazzcash.png"},
    {"advance microfinance", "advance.png"},
    {"khushali", "khushali.png"},
    {"simsim", "simsim.png"},
}};

// The "mobilink microfinance" rule names this file too, so getting it does not tell whether a rule
// matched.
constexpr const char *s_fallback = "mobilinkmicro.png";

// QLatin1String reads the bytes as Latin-1, so file names in the table should stay plain ASCII.
QString assetPath(const char *file)
{
    return QStringLiteral("assets/bank/") + QLatin1String(file);
}

} // namespace

// Takes the first rule, from the top, whose word occurs anywhere in the lower-cased name. "MCB
// Islamic Bank(MIB)" meets "mcb islamic" before "mcb" and gets mcbislamic.png. An empty name
// contains none of the words and gets the fallback.
QString BankLogoTable::assetFor(const QString &bankName)
{
    // Just the name is lower-cased here, so a word written with a capital in the table could not
    // match.
    const QString name = bankName.toLower();
    // The bracketed codes take part in the match: "Habib Metropolitan Bank(HMB)" is found by
    // "(hmb)" and "Muslim Commercial Bank(MCB)" by "mcb", and without their codes both would get
    // the fallback. Keep the array's size equal to its rows, since a spare entry would hold a null
    // word, which reads as the empty text and matches whatever reaches it.
    for (const auto &[word, file] : s_rules)
        if (name.contains(QLatin1String(word)))
            return assetPath(file);
    return assetPath(s_fallback);
}

// Pairs each name of a fixed list with the logo that assetFor() finds for it. The logos are not
// written here, so a change to the words or their order in s_rules can change the icons of this
// list as well. A new name needs a word in the table, or it shows the fallback.
QList<BankModel> BankLogoTable::catalogue()
{
    // Shown and stored exactly so: a bank account keeps the name in Clients.name,
    // and the duplicate test and the logo look-up read it back.
    static const char *const names[] = {
        "Pelmo Cash",
        "JazzCash(JC)",
        "EasyPaisa(EP)",
        "Upaisa(Upaisa)",
        "Alfa Pay(Apy)",
        "Allied Bank Limited(ABL)",
        "Faysal Bank Limited(FBL)",
        "Bank AlFalah Limited(BAF)",
        "Meezan Bank(MEZ)",
        "Muslim Commercial Bank(MCB)",
        "United Bank Limited(UBL)",
        "Advance Microfinance Bank (AMB)",
        "Al Baraka Islamic Bank Limited(BAB)",
        "Apna Microfinance Bank(APNA)",
        "Askari Commercial Bank Limited(ACBL)",
        "Bank Al Habib Limited(BAH)",
        "Bank Islami Pakistan Limited(BIPL)",
        "Bank Of Punjab(BOP)",
        "Bank of khyber(BOK)",
        "Burj Bank Limited(BBL)",
        "Citi Bank(CITI)",
        "Dubai Islamic Bank(DIB)",
        "FINCA(FINCA)",
        "FINJA(FINJA)",
        "First Micro Finance Bank(FMB)",
        "First Women Bank(FWB)",
        "Habib Bank Limited Pakistan(HBL)",
        "Habib Metropolitan Bank(HMB)",
        "HBL Konnect(HBLK)",
        "ICBC(ICBC)",
        "JS Bank(JSB)",
        "KASB Bank(KASB)",
        "Khushali Microfinance Bank(KMB)",
        "MCB Islamic Bank(MIB)",
        "Mobilink Microfinance Bank(Mobilink)",
        "National Bank of Pakistan(NBP)",
        "NIB Bank(NIB)",
        "NRSP Bank(NRSP)",
        "Nayapay(NAYAPAY)",
        "Samba Bank(SAMBA)",
        "Silk Bank(SILK)",
        "Sadapay(SADAPAY)",
        "SimSim(SimSim)",
        "Sindh Bank(SINDHBANK)",
        "Soneri Bank Limited(SBL)",
        "Standard Chartered Bank(SCB)",
        "Summit Bank(SUM)",
        "Telenor Microfinance Bank(TelenorBank)",
        "U Microfinance Bank(UBANK)",
        "Zarai Taraqiati Bank Limited(ZTBL)",
    };
    // Built anew on each call, so a caller may reorder or edit its rows without touching
    // another's.
    QList<BankModel> rows;
    rows.reserve(int(std::size(names)));
    for (const char *name : names) {
        const QString text = QString::fromUtf8(name);
        rows.append(BankModel(assetFor(text), text));
    }
    return rows;
}

// Collects the paths in table order, each once, because several words can share a file: "citibank"
// and "citi bank" both lead to citi.png.
QStringList BankLogoTable::assets()
{
    QStringList all;
    for (const auto &rule : s_rules)
        if (!all.contains(assetPath(rule.second)))
            all.append(assetPath(rule.second));
    // The table already holds this file through "mobilink microfinance", so nothing is added at
    // present; the test keeps the list complete if that rule or the fallback changes.
    if (!all.contains(assetPath(s_fallback)))
        all.append(assetPath(s_fallback));
    return all;
}

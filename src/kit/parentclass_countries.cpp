// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The country family of the shared utility class: the catalogue of phone
// fields, its two process-wide lists and the flag text.
#include <intl.h>
#include "kitlog.h"
#include <parentclass.h>

#include <QDebug>

#include <QCoro/QCoroTimer>

#include <array>
#include <chrono>

namespace {

// Supplies the countries offered for phone numbers, the locale test for Pakistan and the flag text
// of a country code. The constant catalogue is copied by fill() into two lists that the whole
// process shares, list and Fulllist, and both public list methods go through it. They hand out
// list itself, so a change made by one caller is seen by the others. getCountry() is the single
// source of the locale name that countryIsPakistan() tests, while emoji() works on its argument
// alone.
struct CountryRow
{
    // UTF-16 literals carry names such as "Côte D'ivoire" unchanged into QString. Each pointer
    // must lead to a null-terminated text, because fill() passes no length.
    const char16_t *name;
    // Includes the plus sign and has no spaces or hyphens, as in "+1684". It is not unique: Canada
    // and the United States share "+1", and Guernsey, the Isle Of Man and the United Kingdom share
    // "+44". A lookup that takes the first match therefore gets Canada for "+1" and Guernsey for
    // "+44", and moving rows changes that answer.
    const char16_t *dialCode;
    // Two capital letters, the form emoji() needs. Unlike the dial code, it tells apart countries
    // that share a number, such as "AU", "CX" and "CC" behind "+61".
    const char16_t *isoCode;
};

// Pakistan first, then by name, with Libya before Lebanon, Mozambique before
// Mauritania and the Åland Islands last. Lookups by dial code take the first
// match, so the order is part of the data.
constexpr std::array<CountryRow, 221> s_catalogue{{
    {u"Pakistan", u"+92", u"PK"},
    {u"Afghanistan", u"+93", u"AF"},
    {u"Albania", u"+355", u"AL"},
    {u"Algeria", u"+213", u"DZ"},
    {u"American Samoa", u"+1684", u"AS"},
    {u"Andorra", u"+376", u"AD"},
    {u"Angola", u"+244", u"AO"},
    {u"Anguilla", u"+1264", u"AI"},
    {u"Antarctica", u"+672", u"AQ"},
    {u"Antigua and Barbuda", u"+1268", u"AG"},
    {u"Argentina", u"+54", u"AR"},
    {u"Armenia", u"+374", u"AM"},
    {u"Aruba", u"+297", u"AW"},
    {u"Australia", u"+61", u"AU"},
    {u"Austria", u"+43", u"AT"},
    {u"Azerbaijan", u"+994", u"AZ"},
    {u"Bahamas", u"+1242", u"BS"},
    {u"Bahrain", u"+973", u"BH"},
    {u"Bangladesh", u"+880", u"BD"},
    {u"Barbados", u"+1246", u"BB"},
    {u"Belarus", u"+375", u"BY"},
    {u"Belgium", u"+32", u"BE"},
    {u"Belize", u"+501", u"BZ"},
    {u"Benin", u"+229", u"BJ"},
    {u"Bermuda", u"+1441", u"BM"},
    {u"Bhutan", u"+975", u"BT"},
    {u"Bolivia", u"+591", u"BO"},
    {u"Bosnia And Herzegovina", u"+387", u"BA"},
    {u"Botswana", u"+267", u"BW"},
    {u"Brazil", u"+55", u"BR"},
    {u"British Indian Ocean Territory", u"+246", u"IO"},
    {u"British Virgin Islands", u"+1284", u"VG"},
    {u"Brunei Darussalam", u"+673", u"BN"},
    {u"Bulgaria", u"+359", u"BG"},
    {u"Burkina Faso", u"+226", u"BF"},
    {u"Burundi", u"+257", u"BI"},
    {u"Cambodia", u"+855", u"KH"},
    {u"Cameroon", u"+237", u"CM"},
    {u"Canada", u"+1", u"CA"},
    {u"Cape Verde", u"+238", u"CV"},
    {u"Cayman Islands", u"+1345", u"KY"},
    {u"Central African Republic", u"+236", u"CF"},
    {u"Chad", u"+235", u"TD"},
    {u"Chile", u"+56", u"CL"},
    {u"China", u"+86", u"CN"},
    {u"Christmas Island", u"+61", u"CX"},
    {u"Cocos (keeling) Islands", u"+61", u"CC"},
    {u"Colombia", u"+57", u"CO"},
    {u"Comoros", u"+269", u"KM"},
    {u"Cook Islands", u"+682", u"CK"},
    {u"Costa Rica", u"+506", u"CR"},
    {u"Croatia", u"+385", u"HR"},
    {u"Cuba", u"+53", u"CU"},
    {u"Cyprus", u"+357", u"CY"},
    {u"Czech Republic", u"+420", u"CZ"},
    {u"Côte D'ivoire", u"+225", u"CI"},
    {u"Democratic Republic of the Congo", u"+243", u"CD"},
    {u"Denmark", u"+45", u"DK"},
    {u"Djibouti", u"+253", u"DJ"},
    {u"Dominica", u"+1767", u"DM"},
    {u"Dominican Republic", u"+1849", u"DO"},
    {u"Ecuador", u"+593", u"EC"},
    {u"Egypt", u"+20", u"EG"},
    {u"El Salvador", u"+503", u"SV"},
    {u"Equatorial Guinea", u"+240", u"GQ"},
    {u"Eritrea", u"+291", u"ER"},
    {u"Estonia", u"+372", u"EE"},
    {u"Ethiopia", u"+251", u"ET"},
    {u"Falkland Islands (malvinas)", u"+500", u"FK"},
    {u"Faroe Islands", u"+298", u"FO"},
    {u"Fiji", u"+679", u"FJ"},
    {u"Finland", u"+358", u"FI"},
    {u"France", u"+33", u"FR"},
    {u"French Guiana", u"+594", u"GF"},
    {u"French Polynesia", u"+689", u"PF"},
    {u"Gabon", u"+241", u"GA"},
    {u"Gambia", u"+220", u"GM"},
    {u"Georgia", u"+995", u"GE"},
    {u"Germany", u"+49", u"DE"},
    {u"Ghana", u"+233", u"GH"},
    {u"Gibraltar", u"+350", u"GI"},
    {u"Greece", u"+30", u"GR"},
    {u"Greenland", u"+299", u"GL"},
    {u"Grenada", u"+1473", u"GD"},
    {u"Guadeloupe", u"+590", u"GP"},
    {u"Guam", u"+1671", u"GU"},
    {u"Guatemala", u"+502", u"GT"},
    {u"Guernsey", u"+44", u"GG"},
    {u"Guinea", u"+224", u"GN"},
    {u"Guinea-Bissau", u"+245", u"GW"},
    {u"Guyana", u"+592", u"GY"},
    {u"Haiti", u"+509", u"HT"},
    {u"Holy See (Vatican City State)", u"+379", u"VA"},
    {u"Honduras", u"+504", u"HN"},
    {u"Hong Kong", u"+852", u"HK"},
    {u"Hungary", u"+36", u"HU"},
    {u"Iceland", u"+354", u"IS"},
    {u"India", u"+91", u"IN"},
    {u"Indonesia", u"+62", u"ID"},
    {u"Iran", u"+98", u"IR"},
    {u"Iraq", u"+964", u"IQ"},
    {u"Ireland", u"+353", u"IE"},
    {u"Isle Of Man", u"+44", u"IM"},
    {u"Israel", u"+972", u"IL"},
    {u"Italy", u"+39", u"IT"},
    {u"Jamaica", u"+1876", u"JM"},
    {u"Japan", u"+81", u"JP"},
    {u"Kenya", u"+254", u"KE"},
    {u"Kuwait", u"+965", u"KW"},
    {u"Lesotho", u"+266", u"LS"},
    {u"Libya", u"+218", u"LY"},
    {u"Lebanon", u"+961", u"LB"},
    {u"Madagascar", u"+261", u"MG"},
    {u"Malawi", u"+265", u"MW"},
    {u"Malaysia", u"+60", u"MY"},
    {u"Maldives", u"+960", u"MV"},
    {u"Mali", u"+223", u"ML"},
    {u"Malta", u"+356", u"MT"},
    {u"Mexico", u"+52", u"MX"},
    {u"Micronesia", u"+691", u"FM"},
    {u"Moldova", u"+373", u"MD"},
    {u"Monaco", u"+377", u"MC"},
    {u"Mongolia", u"+976", u"MN"},
    {u"Montenegro", u"+382", u"ME"},
    {u"Montserrat", u"+1664", u"MS"},
    {u"Morocco", u"+212", u"MA"},
    {u"Mozambique", u"+258", u"MZ"},
    {u"Mauritania", u"+222", u"MR"},
    {u"Myanmar (Burma)", u"+95", u"MM"},
    {u"Namibia", u"+264", u"NA"},
    {u"Nauru", u"+674", u"NR"},
    {u"Nepal", u"+977", u"NP"},
    {u"Netherlands", u"+31", u"NL"},
    {u"New Caledonia", u"+687", u"NC"},
    {u"New Zealand", u"+64", u"NZ"},
    {u"Nicaragua", u"+505", u"NI"},
    {u"Niger", u"+227", u"NE"},
    {u"Nigeria", u"+234", u"NG"},
    {u"Niue", u"+683", u"NU"},
    {u"Norfolk Island", u"+672", u"NF"},
    {u"North Korea", u"+850", u"KP"},
    {u"Northern Mariana Islands", u"+1670", u"MP"},
    {u"Norway", u"+47", u"NO"},
    {u"Oman", u"+968", u"OM"},
    {u"Palau", u"+680", u"PW"},
    {u"Palestinian Territory, Occupied", u"+970", u"PS"},
    {u"Panama", u"+507", u"PA"},
    {u"Papua New Guinea", u"+675", u"PG"},
    {u"Paraguay", u"+595", u"PY"},
    {u"Peru", u"+51", u"PE"},
    {u"Philippines", u"+63", u"PH"},
    {u"Pitcairn Islands", u"+870", u"PN"},
    {u"Poland", u"+48", u"PL"},
    {u"Portugal", u"+351", u"PT"},
    {u"Puerto Rico", u"+1939", u"PR"},
    {u"Qatar", u"+974", u"QA"},
    {u"Republic of the Congo - Brazzaville", u"+242", u"CG"},
    {u"Romania", u"+40", u"RO"},
    {u"Russian Federation", u"+7", u"RU"},
    {u"Rwanda", u"+250", u"RW"},
    {u"Saint Barthélemy", u"+590", u"BL"},
    {u"Saint Helena", u"+290", u"SH"},
    {u"Saint Kitts & Nevis", u"+1869", u"KN"},
    {u"Saint Lucia", u"+1758", u"LC"},
    {u"Saint Martin", u"+590", u"MF"},
    {u"Saint Pierre & Miquelon", u"+508", u"PM"},
    {u"Saint Vincent & The Grenadines", u"+1784", u"VC"},
    {u"Samoa", u"+685", u"WS"},
    {u"San Marino", u"+378", u"SM"},
    {u"Sao Tome & Principe", u"+239", u"ST"},
    {u"Saudi Arabia", u"+966", u"SA"},
    {u"Senegal", u"+221", u"SN"},
    {u"Serbia", u"+381", u"RS"},
    {u"Seychelles", u"+248", u"SC"},
    {u"Sierra Leone", u"+232", u"SL"},
    {u"Singapore", u"+65", u"SG"},
    {u"Slovakia", u"+421", u"SK"},
    {u"Slovenia", u"+386", u"SI"},
    {u"Solomon Islands", u"+677", u"SB"},
    {u"Somalia", u"+252", u"SO"},
    {u"South Africa", u"+27", u"ZA"},
    {u"South Korea", u"+82", u"KR"},
    {u"South Sudan", u"+211", u"SS"},
    {u"Spain", u"+34", u"ES"},
    {u"Sri Lanka", u"+94", u"LK"},
    {u"Sudan", u"+249", u"SD"},
    {u"Suriname", u"+597", u"SR"},
    {u"Swaziland", u"+268", u"SZ"},
    {u"Sweden", u"+46", u"SE"},
    {u"Switzerland", u"+41", u"CH"},
    {u"Syrian Arab Republic", u"+963", u"SY"},
    {u"Taiwan", u"+886", u"TW"},
    {u"Tajikistan", u"+992", u"TJ"},
    {u"Tanzania", u"+255", u"TZ"},
    {u"Thailand", u"+66", u"TH"},
    {u"Timor-Leste", u"+670", u"TL"},
    {u"Togo", u"+228", u"TG"},
    {u"Tokelau", u"+690", u"TK"},
    {u"Tonga", u"+676", u"TO"},
    {u"Trinidad & Tobago", u"+1868", u"TT"},
    {u"Tunisia", u"+216", u"TN"},
    {u"Turkey", u"+90", u"TR"},
    {u"Turkmenistan", u"+993", u"TM"},
    {u"Turks & Caicos Islands", u"+1649", u"TC"},
    {u"Tuvalu", u"+688", u"TV"},
    {u"Uganda", u"+256", u"UG"},
    {u"Ukraine", u"+380", u"UA"},
    {u"United Arab Emirates", u"+971", u"AE"},
    {u"United Kingdom", u"+44", u"GB"},
    {u"United States", u"+1", u"US"},
    {u"Uruguay", u"+598", u"UY"},
    {u"US Virgin Islands", u"+1340", u"VI"},
    {u"Uzbekistan", u"+998", u"UZ"},
    {u"Vanuatu", u"+678", u"VU"},
    {u"Venezuela", u"+58", u"VE"},
    {u"Vietnam", u"+84", u"VN"},
    {u"Wallis And Futuna", u"+681", u"WF"},
    {u"Yemen", u"+967", u"YE"},
    {u"Zambia", u"+260", u"ZM"},
    {u"Zimbabwe", u"+263", u"ZW"},
    {u"Åland Islands", u"+358", u"AX"},
}};

// Appends the catalogue to list and then makes Fulllist equal to it. Rows already in list stay in
// front, so a caller that wants the catalogue alone must empty list first. Appending can move the
// rows in memory, so iterators and references to single rows must not be kept across a call.
void fill()
{
    // Room for the old rows and the new ones together, so the loop does not reallocate on its way.
    ParentClass::list.reserve(ParentClass::list.size() + int(s_catalogue.size()));
    // Visits the array's full declared size. When rows are added or removed, that size must change
    // too: too many rows do not compile, while too few leave entries with null pointers, which
    // become blank countries here.
    for (const CountryRow &row : s_catalogue)
        ParentClass::list.append(CountryModel(QString::fromUtf16(row.name),
                                              QString::fromUtf16(row.dialCode),
                                              QString::fromUtf16(row.isoCode)));
    // Emptied first because the next line appends; afterwards Fulllist holds exactly the rows of
    // list. The two are separate lists, so removing rows from one later leaves the other whole.
    ParentClass::Fulllist.clear();
    ParentClass::Fulllist.append(ParentClass::list);
}

} // namespace

// Fills and answers in the same call, for callers that cannot await. The reference leads to the
// shared list, so a caller that wants to sort or filter for itself should take a copy.
QList<CountryModel> &ParentClass::countryCodeList()
{
    fill();
    return list;
}

// The awaitable form. The coroutine starts running at the call, so both lists are already filled
// when it first suspends; only the answer comes later. The pointer leads to the shared list and is
// never null, but it shows whatever the list holds when it is read, including changes made during
// the wait.
QCoro::Task<QList<CountryModel> *> ParentClass::countryCodeLists()
{
    // fill() appends, so emptying here keeps the result at one copy of the catalogue however often
    // this runs.
    list.clear();
    fill();
    // A turn of the event loop first, so a view waiting on this shows its
    // waiting state before the rows.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return &list;
}

// Returns a whole locale name, not a country alone, so callers have to look for the region inside
// it. Nothing is cached: each call asks again and follows a locale changed at run time.
QString ParentClass::getCountry()
{
    // An override, when set, replaces the default locale completely, even if it returns an empty
    // text.
    const QString name = countryOverride ? countryOverride() : Intl::defaultLocale();
    qCDebug(lcKit) << "formatting locale:" << name;
    return name;
}

bool ParentClass::countryIsPakistan()
{
    // Looks for the two letters anywhere and in either case: "en_PK" and "ur_pk" match, while "ur"
    // without a region does not.
    return getCountry().contains(QLatin1String("pk"), Qt::CaseInsensitive);
}

// Builds a flag from two regional indicator symbols, which fonts that support them draw as one
// picture. Where the font has no such flag, the letters may show instead. The code is not checked
// against the catalogue.
QString ParentClass::emoji(const QString &isoCode)
{
    // An empty code falls back to Pakistan, the first row of the catalogue.
    const QString code = isoCode.isEmpty() ? QStringLiteral("PK") : isoCode;
    constexpr char32_t offset = 127397; // 'A' -> U+1F1E6, REGIONAL INDICATOR SYMBOL LETTER A
    QString flag;
    // Reads two letters at most: the rest of a longer code is ignored, and a code of one letter
    // gives a single indicator.
    for (int i = 0; i < qMin(2, int(code.size())); ++i) {
        // For "PK", P is 80 and gives 127477 (U+1F1F5), and K is 75 and gives 127472 (U+1F1F0).
        // The sum holds for capitals A to Z only, and the case is not changed here.
        const char32_t indicator = char32_t(code.at(i).unicode()) + offset;
        // Indicators lie above U+FFFF, so each takes two QChars: the flag for "PK" has a size() of
        // 4, not 2.
        flag += QString::fromUcs4(&indicator, 1);
    }
    return flag;
}

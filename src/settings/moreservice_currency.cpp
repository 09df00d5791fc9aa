// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "moreservice.h"
#include "currencylistmodel.h"

#include <firebasedata.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <parentclass.h>
#include <session.h>
#include <uibridge.h>

#include <iterator>
#include <utility>

namespace {

// Supplies the rows of the currency dialog and stores the currency picked there. getCurrencyList()
// turns the constant table into fullCurrencyList, the untouched source, and currencyList, the rows
// on show; filterSearchResults() rebuilds the second from the first. Both then pass currencyList
// to the model before notifying, so listeners find the model already in step with the list.
// setCountryCode() writes the pick to the business row and changes the service's own fields only
// once that write has changed a row.
struct CurrencyRow
{
    const char16_t *name;
    const char16_t *symbol;
    const char16_t *isoCode;
};

// The business currencies: Pakistan's first, the rest by name. The order is
// the one the list has always shown, so three pairs stand out of alphabetical
// order. Names and symbols are stored in business rows exactly as written.
constexpr CurrencyRow s_currencies[] = {
    {u"Pakistan Rupee", u"₨", u"PK"},
    {u"Afghanistan Afghani", u"؋", u"AF"},
    {u"Argentine Peso", u"$", u"AR"},
    {u"Australian Dollar", u"$", u"AU"},
    {u"Bahraini Dinar", u"BD", u"BH"},
    {u"Bangladeshi Taka", u"Tk", u"BD"},
    {u"Barbados Dollar", u"$", u"BB"},
    {u"Belize Dollar", u"BZ$", u"BZ"},
    {u"Bhutanese Ngultrum", u"Nu.", u"BT"},
    {u"Bolivia Bolíviano", u"$b", u"BO"},
    {u"Brazil Real", u"R$", u"BR"},
    {u"British Pound", u"£", u"GB"},
    {u"Brunei Darussalam Dollar", u"$", u"BN"},
    {u"Bulgarian Lev", u"лв", u"BG"},
    {u"Canada Dollar", u"$", u"CA"},
    {u"Cayman Islands Dollar", u"'$", u"KY"},
    {u"Chile Peso", u"$", u"CL"},
    {u"China Yuan Renminbi", u"¥", u"CN"},
    {u"Colombia Peso", u"$", u"CO"},
    {u"Costa Rica Colon", u"₡", u"CR"},
    {u"Côte d'Ivoire franc", u"CFA", u"CI"},
    {u"Croatia Kuna", u"kn", u"HR"},
    {u"Czech Koruna", u"Kč", u"CZ"},
    {u"Denmark Krone", u"kr", u"DK"},
    {u"Dominican Republic Peso", u"RD$", u"DO"},
    {u"Egypt Pound", u"£", u"EG"},
    {u"Emirati Dirham", u"د.إ", u"AE"},
    {u"Ethiopian Birr", u"Br", u"ET"},
    {u"Euro", u"€", u"FR"},
    {u"Gambian dalasi", u"D", u"GM"},
    {u"Georgian Lari", u"₾", u"GE"},
    {u"Ghana Cedi", u"¢", u"GH"},
    {u"Guyana Dollar", u"$", u"GY"},
    {u"Hong Kong Dollar", u"$", u"HK"},
    {u"Hungary Forint", u"Ft", u"HU"},
    {u"Iceland Krona", u"kr", u"IS"},
    {u"Indonesia Rupiah", u"Rp", u"ID"},
    {u"Iranian Rial", u"﷼", u"IR"},
    {u"Indian Rupee", u"₹", u"IN"},
    {u"Jamaica Dollar", u"J$", u"JM"},
    {u"Japanese Yen", u"¥", u"JP"},
    {u"Kazakhstan Tenge", u"лв", u"KZ"},
    {u"Kenyan Shilling", u"KSh", u"KE"},
    {u"Korea (South) Won", u"₩", u"KR"},
    {u"Kuwaiti Dinar", u"د.ك", u"KW"},
    {u"Laos Kip", u"₭", u"LAK"},
    {u"Liberia Dollar", u"$", u"LR"},
    {u"Lithuanian Litas", u"Lt", u"LT"},
    {u"Lesotho loti", u"L", u"LS"},
    {u"Macedonia Denar", u"ден", u"MK"},
    {u"Malagasy Ariary", u"Ar", u"MD"},
    {u"Malawian Kwacha", u"MK", u"MW"},
    {u"Malaysia Ringgit", u"RM", u"MY"},
    {u"Mauritius Rupee", u"₨", u"MU"},
    {u"Mexico Peso", u"$", u"MX"},
    {u"Moldovan Leu", u"MDL", u"MD"},
    {u"Mongolia Tughrik", u"₮", u"MN"},
    {u"Moroccan Dirham", u"MAD", u"MA"},
    {u"Mozambique Metical", u"MT", u"MZ"},
    {u"Namibia Dollar", u"$", u"NA"},
    {u"Nepal Rupee", u"₨", u"NP"},
    {u"New Zealand Dollar", u"$", u"NZ"},
    {u"Nicaragua Cordoba", u"C$", u"NI"},
    {u"Nigeria Naira", u"₦", u"NG"},
    {u"Norway Krone", u"kr", u"NO"},
    {u"Omani Rial", u"﷼", u"OM"},
    {u"Papua New Guinean Kina", u"K", u"PG"},
    {u"Paraguay Guarani", u"Gs", u"PY"},
    {u"Peru Sol", u"S/.", u"PE"},
    {u"Philippines Peso", u"₱", u"PH"},
    {u"Poland Zloty", u"zł", u"PL"},
    {u"Qatar Riyal", u"﷼", u"QA"},
    {u"Rwandan Franc", u"RF", u"RW"},
    {u"Romania Leu", u"lei", u"RO"},
    {u"Russia Ruble", u"₽", u"RU"},
    {u"Saudi Arabia Riyal", u"﷼", u"SA"},
    {u"Serbia Dinar", u"Дин.", u"CS"},
    {u"Singapore Dollar", u"$", u"SG"},
    {u"Somalia Shilling", u"S", u"SO"},
    {u"South Africa Rand", u"R", u"ZA"},
    {u"Sri Lanka Rupee", u"₨", u"LK"},
    {u"Suriname Dollar", u"$", u"SR"},
    {u"Sweden Krona", u"kr", u"SE"},
    {u"Switzerland Franc", u"CHF", u"CH"},
    {u"Taiwan New Dollar", u"NT$", u"TW"},
    {u"Tanzanian Shilling", u"TSh", u"TZ"},
    {u"Thailand Baht", u"฿", u"TH"},
    {u"Trinidad and Tobago Dollar", u"TT$", u"TT"},
    {u"Turkish Lira", u"₺", u"TR"},
    {u"Ugandan Shilling", u"USh", u"UG"},
    {u"Ukraine Hryvnia", u"₴", u"UA"},
    {u"United States Dollar", u"$", u"US"},
    {u"Uruguay Peso", u"$U", u"UY"},
    {u"Uzbekistani sum", u"so'm", u"UZ"},
    {u"Venezuela Bolívar", u"Bs", u"VE"},
    {u"Vietnamese Dong", u"₫", u"VN"},
    {u"Yemeni Rial", u"﷼", u"YE"},
    {u"Zambian Kwacha", u"K", u"ZMK"},
};

// Copies the table into model rows in table order, which matters beyond display: resume() takes
// the country of the first row whose name occurs in the stored currency.
QList<CurrencyModel> currencyCatalogue()
{
    QList<CurrencyModel> list;
    list.reserve(std::size(s_currencies));
    // fromUtf16() gets no length here and reads up to the terminating zero, so the table's strings
    // must stay null-terminated.
    for (const CurrencyRow &row : s_currencies)
        list.append(CurrencyModel(QString::fromUtf16(row.name), QString::fromUtf16(row.symbol),
                                  QString::fromUtf16(row.isoCode)));
    return list;
}

} // namespace

// Nothing here suspends, so no guard on the service's lifetime is needed, unlike in resume(),
// which awaits this and then searches currencyList for the business's country. That search needs
// the full set of rows, so currencyList is refilled too; a repeated call therefore drops any
// filter in force.
QCoro::Task<> MoreService::getCurrencyList()
{
    currencyList = currencyCatalogue();
    fullCurrencyList = currencyList;
    m_currencyModel->resetRows(currencyList);
    notifyListeners();
    co_return;
}

// Each search starts from fullCurrencyList and not from the last result, so shortening the text
// brings rows back: "rupee" leaves five rows, and "rup" adds Indonesia Rupiah. A text that matches
// nothing leaves an empty list.
void MoreService::filterSearchResults(const QString &text)
{
    if (text.isEmpty()) {
        currencyList = fullCurrencyList;
    } else {
        // Names only, as typed: no trimming and no folding of accents.
        const QString wanted = text.toLower();
        QList<CurrencyModel> found;
        // Without as_const the loop could detach fullCurrencyList from data it shares with
        // currencyList and copy all the rows just to read them.
        for (const CurrencyModel &currency : std::as_const(fullCurrencyList)) {
            if (currency.name.toLower().contains(wanted))
                found.append(currency);
        }
        currencyList = found;
    }
    m_currencyModel->resetRows(currencyList);
    notifyListeners();
}

QCoro::Task<> MoreService::setCountryCode(QString name, QString symbol, QString isoCode)
{
    // The stored form is name, hyphen, symbol, such as "Euro-€". resume() finds the country again
    // by looking for a row's name inside this text, case-sensitively, so the name must go in
    // unaltered.
    const QString currency = name + QLatin1Char('-') + symbol;
    const int changedRows = SQLHelper::updateBusinessCurrency(Session::businessId, currency);
    if (changedRows < 0)
        co_return; // the database failed and has logged why; nothing changed
    // Zero means the update touched no row: the user is told, the fields keep their old values,
    // and listeners are still notified below.
    if (changedRows < 1) {
        UiBridge::showToast(QStringLiteral("Not updated!"));
    } else {
        // The upload starts only after the local update has succeeded. The fields are set here
        // too, so the screen doesn't show a currency that the database did not take.
        FirebaseData::sendBusinessToFirebase(); // not awaited
        businessCurrency = currency;
        countryCode = isoCode;
        ParentClass::useCurrencySymbol(symbol);
        UiBridge::showToast(QStringLiteral("Business currency updated!"));
    }
    notifyListeners();
}

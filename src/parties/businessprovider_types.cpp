// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "businessprovider.h"

#include <appsharedpref.h>
#include <citylist.h>
#include <parentclass.h>
#include <s.h>
#include <sqlhelper.h>
#include <uibridge.h>

namespace {

// Turns the type and category picks of the business profile into stored columns, and serves its
// city list. A pick only sets a pending code. BtnSave() and CatDone() check write access, move the
// pending code and any typed "Others" text into the live fields, and pass them to a save helper
// that writes the row, reloads and closes the panels. After that, AddInfo() moves on to the next
// missing detail. The city methods change only the lists and the city text, and signal the screen.
const QString kOtherType = QStringLiteral("6");
// This code is also spelled out in btnOtherCat() and in categoryText(), so the three must change
// together.
const QString kOtherCategory = QStringLiteral("110");

// Code and "Others" text as one column: "6-Bakery", or the code alone.
QString storedForm(const QString &code, const QString &other)
{
    return other.isEmpty() ? code : code + u'-' + other;
}

} // namespace

QString BusinessProvider::typeText(const QString &code)
{
    const S &s = S::of();
    // toInt() gives 0 for empty or non-numeric text, which lands in the default branch and returns
    // "".
    switch (code.toInt()) {
    case 1: return s.distributor();
    case 2: return s.manufacturer();
    case 3: return s.wholesaler();
    case 4: return s.retailer_shop();
    case 5: return s.services();
    case 6: return s.others();
    default: return {};
    }
}

QString BusinessProvider::categoryText(const QString &code)
{
    const S &s = S::of();
    switch (code.toInt()) {
    case 101: return s.kirana();
    case 102: return s.apparel();
    case 103: return s.medical();
    case 104: return s.electronics();
    case 105: return s.mobile();
    case 106: return s.automobile();
    case 107: return s.sports();
    case 108: return s.kids_toys();
    case 109: return s.hardware_tools();
    case 110: return s.others_cat();
    default: return {};
    }
}

std::pair<QString, QString> BusinessProvider::splitCode(const QString &stored)
{
    // Only the first dash separates, so a typed text may hold dashes itself: "6-Dry-Clean" gives
    // "6" and "Dry-Clean". A bare "4" comes back whole with an empty text.
    const qsizetype dash = stored.indexOf(u'-');
    if (dash < 0)
        return {stored, QString()};
    return {stored.left(dash).trimmed(), stored.mid(dash + 1).trimmed()};
}

void BusinessProvider::pickType(const QString &code)
{
    pendingType = code;
    notifyListeners();
}

void BusinessProvider::BtnOther()
{
    otherTypeChosen = true;
    pickType(kOtherType);
}

void BusinessProvider::pickCategory(const QString &code)
{
    pendingCategory = code;
    notifyListeners();
}

void BusinessProvider::setTypeCategoryText()
{
    // The set flags are only raised here; an empty type or category leaves them as they were.
    if (!type.isEmpty())
        typeSet = true;
    if (!category.isEmpty())
        categorySet = true;
    // For "6" the user's own text is shown instead of the general label. A code outside the table
    // leaves the previous text standing.
    if (type == kOtherType)
        typeController = otherType;
    else if (const QString text = typeText(type); !text.isEmpty())
        typeController = text;
    // Seeding the pending code with the stored one lets the user save again without a new pick. An
    // empty type gives a pending value that exists but is empty, which is why BtnSave() tests for
    // both cases.
    pendingType = type;
    notifyListeners();
    if (category == kOtherCategory)
        categoryController = otherCategory;
    else if (const QString text = categoryText(category); !text.isEmpty())
        categoryController = text;
    pendingCategory = category;
    updateData();
}

// Write, reload, close; false (with "Changes not saved!") when no row changed.
bool BusinessProvider::saveBusinessType()
{
    const QString now = ParentClass::current_date_time();
    if (!stored(SQLHelper::updateBusinessType(businessId(), storedForm(type, otherType), now)))
        return false;
    // The date is recorded only after the row changed, and with the same timestamp the row
    // received.
    AppSharedPref::saveInfo(QStringLiteral("device_activity_date"), now);
    getData2();
    closeAllPanels();
    notifyListeners();
    return true;
}

// As the type save; a category save leaves device_activity_date alone.
bool BusinessProvider::saveBuisenssCat()
{
    const QString now = ParentClass::current_date_time();
    if (!stored(SQLHelper::updateBusinessCategory(businessId(),
                                                  storedForm(category, otherCategory), now)))
        return false;
    getData2();
    closeAllPanels();
    notifyListeners();
    return true;
}

QCoro::Task<> BusinessProvider::BtnSave()
{
    // The screen may close while the permission check is awaited and take this object with it, so
    // no member may be touched before self is tested.
    const QPointer<BusinessProvider> self(this);
    const bool allowed = co_await mayWrite();
    if (!allowed || !self)
        co_return;
    if (!pendingType || pendingType->isEmpty()) {
        UiBridge::showToast(QStringLiteral("Select business type"));
        co_return;
    }
    if (*pendingType == kOtherType) {
        const QString typed = otherTypeController.trimmed();
        if (!typed.isEmpty()) {
            type = kOtherType;
            otherType = typed;
        } else {
            // "Others" without a text clears the type.
            type.clear();
            otherType.clear();
            pendingType = QString();
            typeController.clear();
        }
    } else {
        type = *pendingType;
        otherType.clear();
    }
    // After a failed write the panel and the typed text stay, so the user can try again. AddInfo()
    // must follow the save, because closeAllPanels() inside it would shut the panel just opened.
    if (!saveBusinessType())
        co_return;
    otherTypeController.clear();
    AddInfo();
}

QCoro::Task<> BusinessProvider::CatDone()
{
    const QPointer<BusinessProvider> self(this);
    const bool allowed = co_await mayWrite();
    if (!allowed || !self)
        co_return;
    if (!pendingCategory || pendingCategory->isEmpty()) {
        UiBridge::showToast(QStringLiteral("Select business category"));
        co_return;
    }
    // Choosing "110" with a blank text clears the category, so an empty column is written. The
    // text on screen is emptied only once that write is stored.
    bool cleared = false;
    if (*pendingCategory == kOtherCategory) {
        const QString typed = otherCategoryController.trimmed();
        if (!typed.isEmpty()) {
            category = kOtherCategory;
            otherCategory = typed;
        } else {
            category.clear();
            otherCategory.clear();
            pendingCategory = QString();
            cleared = true;
        }
    } else {
        category = *pendingCategory;
        otherCategory.clear();
    }
    if (!saveBuisenssCat())
        co_return;
    if (cleared)
        categoryController.clear();
    otherCategoryController.clear();
    notifyListeners();
    AddInfo();
}

void BusinessProvider::getCitiList()
{
    allCities = CityList::cities();
    shownCities = allCities;
    notifyListeners();
}

void BusinessProvider::allList()
{
    shownCities = allCities;
    notifyListeners();
}

void BusinessProvider::filterSearchResultsCity(const QString &query)
{
    // Filtering starts from the full list, not from the last result, so shortening the query can
    // bring rows back.
    shownCities = CityList::filter(allCities, query);
    notifyListeners();
}

void BusinessProvider::selecCitiy(const QString &name)
{
    cityController = name;
    notifyListeners();
}

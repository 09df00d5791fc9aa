// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "customerprofileservice.h"

#include <firebasedata.h>
#include <sqlhelper.h>

#include <bustopics.h>
#include <citylist.h>
#include <eventbus.h>
#include <parentclass.h>
#include <uibridge.h>

#include <s.h>

#include <QPointer>
#include <QVariantMap>

namespace {

// Loads, edits and saves a bank account's profile, and notifies listeners as its public fields
// change. getData fills the fields from the party's stored row, click opens or closes an editor
// once write access is confirmed, and updateName stores the edited value locally before sending it
// to Firebase. closeControl either reloads the stored values or asks for the pane to be closed.
// After each wait the coroutines check through a QPointer that the object still exists before
// touching its fields.
QString column(const QVariantMap &row, const char *name)
{
    const QVariant value = row.value(QLatin1String(name));
    return value.isNull() ? QString() : value.toString();
}

} // namespace

CustomerProfileService::CustomerProfileService(QObject *parent)
    : Notifier(parent)
    , title(S::of().bank_profile())
{
}

// Without a stored row only the icon, the title and the picker lists change. With one, an empty
// account title or number leaves the current text in place, while name, CNIC and address are
// overwritten even with an empty value.
QCoro::Task<> CustomerProfileService::getData(QString partyId, QString partyName, QString partyPhone)
{
    Q_UNUSED(partyPhone);
    const QPointer<CustomerProfileService> self(this);
    const QString logo = co_await ParentClass::getBankIcon(partyName);
    if (!self)
        co_return;
    icon = logo;
    title = S::of().bank_profile();
    // This notifies twice before the row is read, so listeners run once with the new icon and
    // title but the earlier row values. The call at the end announces the rest.
    getCitiList();
    const QList<QVariantMap> rows = SQLHelper::getClientData(partyId);
    if (!rows.isEmpty()) {
        const QVariantMap &row = rows.constFirst();
        name = column(row, "name");
        const QString accountTitle = column(row, "notification");
        if (!accountTitle.isEmpty())
            accountTitleController = accountTitle;
        // The account number as stored: its leading figures ("92", "0") are
        // its own, not a dial code.
        const QString number = column(row, "phone").trimmed();
        if (!number.isEmpty())
            numberController = number;
        cnicController = column(row, "cnic");
        addressText = column(row, "status");
    }
    notifyListeners();
}

QCoro::Task<> CustomerProfileService::click(QString kind)
{
    const QPointer<CustomerProfileService> self(this);
    const QString access = co_await ParentClass::getAccess();
    if (!self)
        co_return;
    if (!ParentClass::canWrite(access)) {
        ParentClass::showToast();
        notifyListeners();
        co_return;
    }
    // Opening one editor closes the other, so both flags are never set together here. "back"
    // leaves the title alone; closeControl follows it with getData, which resets it.
    if (kind == QLatin1String("name")) {
        titleEditorOpen = true;
        numberEditorOpen = false;
        title = S::of().bank_name();
    } else if (kind == QLatin1String("phone")) {
        numberEditorOpen = true;
        titleEditorOpen = false;
        title = S::of().account_number();
    } else if (kind == QLatin1String("back")) {
        titleEditorOpen = false;
        numberEditorOpen = false;
    }
    notifyListeners();
}

QCoro::Task<> CustomerProfileService::updateName(QString kind, QString partyId)
{
    // Any kind other than "name2" saves the account number. The trimmed text is what gets stored:
    // " 0123 " is saved as "0123", and text of spaces alone is refused before access is asked for.
    const bool accountTitle = kind == QLatin1String("name2");
    const QString value = accountTitle ? accountTitleController.trimmed() : numberController.trimmed();
    if (value.isEmpty()) {
        UiBridge::showToast(accountTitle ? QStringLiteral("Name Required!")
                                         : QStringLiteral("Phone Required!"));
        notifyListeners();
        co_return;
    }
    // The right can have been taken away since the editor opened.
    const QPointer<CustomerProfileService> self(this);
    const QString access = co_await ParentClass::getAccess();
    if (!self)
        co_return;
    if (!ParentClass::canWrite(access)) {
        ParentClass::showToast();
        notifyListeners();
        co_return;
    }
    // The result is taken as a count of changed rows. With 0 or less the editor stays open and
    // keeps its text.
    const int changed = accountTitle ? SQLHelper::updateBankName(partyId, value)
                                     : SQLHelper::updateClientPhone(partyId, value);
    if (changed <= 0) {
        UiBridge::showToast(QStringLiteral("Changes not saved!"));
        notifyListeners();
        co_return;
    }
    // The local row is already written here. The success message and the closing of the editor
    // wait until the sending has finished.
    co_await FirebaseData::sendSingleClientToFirebase();
    if (!self)
        co_return;
    UiBridge::showToast(QStringLiteral("Changes Saved!"));
    if (accountTitle)
        titleEditorOpen = false;
    else
        numberEditorOpen = false;
    notifyListeners();
}

void CustomerProfileService::topText2(const QString &text)
{
    title = text;
    notifyListeners();
}

QCoro::Task<> CustomerProfileService::closeControl(QString partyId, QString partyName,
                                                   QString partyPhone)
{
    if (titleEditorOpen || numberEditorOpen) {
        const QPointer<CustomerProfileService> self(this);
        // Awaited so that the editor flags are settled before the reload starts.
        co_await click(QStringLiteral("back"));
        if (!self)
            co_return;
        getData(partyId, partyName, partyPhone); // not awaited
        co_return;
    }
    // The topic is published without waiting for the sending to finish. The call is static and
    // does not depend on this object, which may go when the pane closes.
    FirebaseData::sendSingleClientToFirebase(); // not awaited
    EventBus::publish(BusTopics::cancelBank, QStringLiteral("true"));
}

void CustomerProfileService::getCitiList()
{
    allCities = CityList::cities();
    shownCities = allCities;
    getProvinceList();
    notifyListeners();
}

void CustomerProfileService::getProvinceList()
{
    provinces = CityList::provinces();
    notifyListeners();
}

// Filters the full list, not the shown one, so shortening the query from "La" to "L" brings cities
// back.
void CustomerProfileService::filterSearchResultsCity(const QString &query)
{
    shownCities = CityList::filter(allCities, query);
    notifyListeners();
}

void CustomerProfileService::allList()
{
    shownCities = allCities;
    notifyListeners();
}

void CustomerProfileService::selecCitiy(const QString &name)
{
    cityController = name;
    notifyListeners();
}

void CustomerProfileService::selecprovince(const QString &name)
{
    provinceController = name;
    notifyListeners();
}

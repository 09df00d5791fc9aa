// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "businessprovider.h"

#include <appsharedpref.h>
#include <apputil.h>
#include <firebasedata.h>
#include <helperfunctions.h>
#include <parentclass.h>
#include <s.h>
#include <servicedialogs.h>
#include <session.h>
#include <sqlhelper.h>
#include <textform.h>
#include <uibridge.h>
#include <validation.h>

#include <QFile>
#include <QFileInfo>

#include <chrono>

namespace {

// Parts the area from the building in a stored address: "Block 4,_,House 12". For display it is
// replaced by a space.
const QString kAddressJoin = QStringLiteral(",_,");

QString textOf(const QVariantMap &row, const char *column)
{
    return TextForm::ofSqlOrEmpty(row.value(QLatin1String(column)));
}


// A stored logo name is a bare file name: one with a folder part or a ".."
// would reach outside the application folder.
bool isBareName(const QString &name)
{
    // An empty name passes this test; loadLogo turns it away beforehand.
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QLatin1String(".."));
}

// The saves of text fields call this after their row is written, with the same time as the row, so
// a refused write leaves the activity date alone.
void touchActivity(const QString &now)
{
    AppSharedPref::saveInfo(QStringLiteral("device_activity_date"), now);
}

} // namespace

BusinessProvider::BusinessProvider(QObject *parent)
    : Notifier(parent)
{
}

// Without a business of its own the provider works on the session's current one, and
// isCurrentBusiness() is then true.
QString BusinessProvider::businessId() const
{
    return m_businessId.isEmpty() ? Session::businessId : m_businessId;
}

bool BusinessProvider::isCurrentBusiness() const
{
    return businessId() == Session::businessId;
}

// Gate for the saves: true when the account may write. The provider can be destroyed while the
// access is being read, so it is held weakly and the answer is then false. Callers test their own
// pointer again after awaiting this, before they touch a member.
QCoro::Task<bool> BusinessProvider::mayWrite()
{
    const QPointer<BusinessProvider> self(this);
    const QString access = co_await ParentClass::getAccess();
    if (!self)
        co_return false;
    if (!ParentClass::canWrite(access)) {
        UiBridge::showAccessDenied(); // getAccess has started a fresh read
        co_return false;
    }
    co_return true;
}

// Turns a count of changed rows into success or a toast. Callers update their fields after a true
// result, so on failure the shown values still match the database and the panel stays open.
bool BusinessProvider::stored(int rowsChanged)
{
    if (rowsChanged > 0)
        return true;
    UiBridge::showToast(QStringLiteral("Changes not saved!"));
    return false;
}

// Must run before loadData(), which falls back on accountPhone when the business has no phone.
void BusinessProvider::readAccountPhones()
{
    accountPhone = Validation::localPhone(AppSharedPref::getInfo(QStringLiteral("phone")));
    title = S::of().bProfile();
}

// Full load: the text fields are emptied and the account's phone put in first, so that is what
// remains when no row is found for the business.
void BusinessProvider::getData(const QString &phone)
{
    Q_UNUSED(phone); // the profiled business gives the phone
    type.clear();
    otherType.clear();
    category.clear();
    otherCategory.clear();
    otherCategoryController.clear();
    otherTypeController.clear();
    nameController.clear();
    phoneController.clear();
    emailController.clear();
    readAccountPhones();
    phoneController = accountPhone;
    registeredPhone = AppSharedPref::getboll(QStringLiteral("login_with_google"))
                          ? AppSharedPref::getInfo(QStringLiteral("userPhone"))
                          : accountPhone;
    loadData();
    notifyListeners();
}

// Lighter reload: unlike getData() it leaves the typed name and email and registeredPhone alone. A
// row that is found still overwrites name and email.
void BusinessProvider::getData2()
{
    type.clear();
    otherType.clear();
    category.clear();
    otherCategory.clear();
    readAccountPhones();
    phoneController = accountPhone;
    loadData();
    notifyListeners();
}

// Fills the fields and their edit copies from the business's row. With no row it returns early and
// leaves them as the caller prepared them.
void BusinessProvider::loadData()
{
    const QList<QVariantMap> rows = SQLHelper::getBusinessDetails(businessId());
    if (rows.isEmpty())
        return;
    const QVariantMap &row = rows.first();
    name = textOf(row, "name");
    phone = textOf(row, "phone");
    if (!phone.isEmpty()) {
        // "92-3001234567" gives the dial part "92" and the number "3001234567". Without exactly
        // one dash the whole text is taken as the number and the dial part is not touched.
        const QStringList parts = phone.split(u'-');
        QString number = phone;
        if (parts.size() == 2) {
            phoneDialPart = parts.at(0);
            number = parts.at(1);
        }
        phone = Validation::remove92(number);
    }
    if (!phoneDialPart) {
        phoneDialPart = QStringLiteral("+92");
        dialCode = QStringLiteral("+92");
        saveDialCode = dialCode;
    } else {
        // A first value in case no country matches below. It may lack the "+", which does no harm
        // since SavePhone() reduces the code to its digits.
        saveDialCode = *phoneDialPart;
        dialCode = phoneDialPart->contains(u'+') ? *phoneDialPart : u'+' + *phoneDialPart;
        if (ParentClass::Fulllist.isEmpty()) {
            ParentClass::list.clear();
            ParentClass::countryCodeList();
        }
        const QString wanted = u'+' + *phoneDialPart;
        // The first country with the code wins, so where countries share one, the list's order
        // decides isoCode.
        for (const CountryModel &country : std::as_const(ParentClass::Fulllist)) {
            if (country.dialCode == wanted) {
                isoCode = country.isoCode;
                saveDialCode = country.dialCode;
                notifyListeners();
                break;
            }
        }
    }
    email = textOf(row, "email");
    ownerName = textOf(row, "owner_name");
    ownerSet = !ownerName.isEmpty();
    emailController = email;
    address = textOf(row, "address");
    city = textOf(row, "city");
    if (!address.isEmpty())
        addressSet = true;
    else
        address = QStringLiteral(" ");
    if (city.isEmpty())
        city = QStringLiteral(" ");
    const auto [typeCode, typeOther] = splitCode(textOf(row, "type"));
    const auto [categoryCode, categoryOther] = splitCode(textOf(row, "category"));
    type = typeCode;
    otherType = typeOther;
    category = categoryCode;
    otherCategory = categoryOther;
    // These flags steer AddInfo(), which asks for the first detail that is not set.
    typeSet = !type.isEmpty();
    categorySet = !category.isEmpty();
    if (!ownerName.isEmpty())
        ownerController = ownerName;
    nameController = name;
    // A business without a phone is shown with the account's own number; nothing is written to the
    // database for that.
    if (!phone.isEmpty()) {
        phoneController = phone;
    } else {
        phone = accountPhone;
        phoneController = accountPhone;
    }
    // "Block 4,_,House 12" with the city "Lahore" shows as "Block 4 House 12 Lahore". A blank
    // city, including the single space put in above, or "Not found" leaves the shown address as it
    // was.
    if (!city.trimmed().isEmpty() && city != QLatin1String("Not found"))
        addressController = QString(address).replace(kAddressJoin, QStringLiteral(" "))
                            + u' ' + city;
    storagePath = textOf(row, "storage_path");
    loadLogo(textOf(row, "local_path"));
    setTypeCategoryText();
}

// Looks for the logo's local copy. logoFile is emptied first, so each early return leaves the
// business without a picture. "deleted" is a marker in the column, not a file name.
void BusinessProvider::loadLogo(const QString &storedPath)
{
    localPath = storedPath;
    logoFile.clear();
    const QString folder = AppUtil::createFolderInAppDocDir();
    if (localPath.isEmpty() || localPath == QLatin1String("deleted"))
        return;
    // With no permission callback set, access counts as granted.
    const bool granted = !storagePermission || storagePermission();
    if (!granted) {
        localPath.clear();
        return;
    }
    if (!isBareName(localPath) || folder.isEmpty())
        return;
    // The column holds the name without folder or suffix. getImagesCustomerProfil() builds its
    // path the same way, and the two must stay alike or a saved logo is not found again.
    const QString file = folder + localPath + QStringLiteral(".jpg");
    if (QFileInfo::exists(file)) {
        logoFile = file;
        notifyListeners();
    }
}

bool BusinessProvider::anyPanelOpen() const
{
    return editName || editPhone || editOwner || editType || editCategory || editEmail
           || editAddress;
}

// Does not notify; callers do so once they have finished changing the panels.
void BusinessProvider::closeAllPanels()
{
    editName = editPhone = editOwner = editType = editCategory = editEmail = editAddress = false;
}

// Opens the panel for the key and notifies. A key that is not listed closes all panels, which
// makes it a way to cancel editing.
void BusinessProvider::Visibility(const QString &key)
{
    if (key == QLatin1String("bName")) {
        editName = true;
        editOwner = false;
    } else if (key == QLatin1String("bPhone")) {
        editPhone = true;
        editName = editOwner = false;
    } else if (key == QLatin1String("ownerName")) {
        editOwner = true;
        editName = editPhone = false;
    } else if (key == QLatin1String("type")) {
        editType = true;
        editName = editPhone = editOwner = false;
    } else if (key == QLatin1String("Bcat")) {
        editCategory = true;
        editName = editPhone = editOwner = editType = false;
    } else if (key == QLatin1String("email")) {
        editEmail = true;
        editName = editPhone = editOwner = editType = editCategory = false;
    } else if (key == QLatin1String("address")) {
        closeAllPanels();
        editAddress = true;
        getCitiList();
    } else {
        closeAllPanels();
    }
    notifyListeners();
}

// Guides the user through the missing details in the order owner, type, category, address, opening
// the panel of the first one not set. With all of them set it opens nothing and just notifies.
// While addInfoActive is true, saving a name, phone or email comes back here.
void BusinessProvider::AddInfo()
{
    addInfoActive = true;
    if (!ownerSet) {
        closeAllPanels();
        editOwner = true;
        // The owner step needs no flag, because SaveOwnerName() calls AddInfo() whatever its
        // value.
        addInfoActive = false;
    } else if (!typeSet) {
        closeAllPanels();
        editType = true;
        // A choice already pending is kept; a blank one is replaced by the stored code.
        if (!pendingType || pendingType->trimmed().isEmpty())
            pendingType = type;
    } else if (!categorySet) {
        closeAllPanels();
        editCategory = true;
        if (!pendingCategory || pendingCategory->trimmed().isEmpty())
            pendingCategory = category;
    } else if (!addressSet) {
        closeAllPanels();
        editAddress = true;
        getCitiList();
    }
    notifyListeners();
}

// The saves share this order: access, input check, database, then the fields in memory. The input
// is read after the wait, so text typed meanwhile counts.
QCoro::Task<> BusinessProvider::SaveBName()
{
    const QPointer<BusinessProvider> self(this);
    const bool allowed = co_await mayWrite();
    if (!allowed || !self)
        co_return;
    const QString typed = nameController.trimmed();
    if (typed.isEmpty()) {
        UiBridge::showToast(QStringLiteral("Business Name cannot be empty!"));
        co_return;
    }
    const QString now = ParentClass::current_date_time();
    if (!stored(SQLHelper::updateBusinessName(businessId(), typed, now)))
        co_return;
    // The preferences name the current business only.
    if (isCurrentBusiness())
        AppSharedPref::saveInfo(QStringLiteral("username"), typed);
    AppSharedPref::savebollInfo(QStringLiteral("bussniess_check"), false);
    touchActivity(now);
    name = typed;
    nameController = typed;
    updateData();
    closeAllPanels();
    // Has to follow closeAllPanels(), which would otherwise shut the panel that AddInfo() opens.
    if (addInfoActive)
        AddInfo();
    notifyListeners();
}

QCoro::Task<> BusinessProvider::SavePhone()
{
    const QPointer<BusinessProvider> self(this);
    const bool allowed = co_await mayWrite();
    if (!allowed || !self)
        co_return;
    // The text "null" is treated like a missing code.
    if (!saveDialCode || *saveDialCode == QLatin1String("null"))
        saveDialCode = QStringLiteral("+92");
    QString number = phoneController.trimmed();
    if (number.isEmpty()) {
        UiBridge::showToast(QStringLiteral("Enter Number"));
        co_return;
    }
    // One leading zero is dropped: "03001234567" with "+92" is stored as "92-3001234567".
    if (number.startsWith(u'0'))
        number.remove(0, 1);
    // Stored as digits and one "-": the dial code's figures, then the number's.
    const QString dialled = Validation::digitsOnly(*saveDialCode) + u'-' + Validation::digitsOnly(number);
    // The length includes the dial code and the dash: "92-123" has 6 characters and is not saved,
    // "92-1234" has 7 and is. No message is shown.
    if (dialled.size() < 7)
        co_return;
    const QString now = ParentClass::current_date_time();
    if (!stored(SQLHelper::updateBusinessPhone(businessId(), dialled, now)))
        co_return;
    touchActivity(now);
    const QStringList parts = dialled.split(u'-');
    phoneDialPart = parts.at(0);
    phone = Validation::remove92(parts.at(1));
    phoneController = phone;
    updateData();
    closeAllPanels();
    if (addInfoActive)
        AddInfo();
    notifyListeners();
}

QCoro::Task<> BusinessProvider::SaveOwnerName()
{
    const QPointer<BusinessProvider> self(this);
    const bool allowed = co_await mayWrite();
    if (!allowed || !self)
        co_return;
    const QString owner = ownerController.trimmed();
    if (owner.isEmpty()) {
        UiBridge::showToast(QStringLiteral("Required"));
        co_return;
    }
    const QString now = ParentClass::current_date_time();
    if (!stored(SQLHelper::updateOwnerName(businessId(), owner, now)))
        co_return;
    touchActivity(now);
    ownerName = owner;
    ownerController = owner;
    closeAllPanels();
    updateData();
    // Set before AddInfo(), which would otherwise ask for the owner again. AddInfo() also
    // notifies, so no call is needed here.
    ownerSet = true;
    AddInfo();
}

QCoro::Task<> BusinessProvider::saveEmail()
{
    const QPointer<BusinessProvider> self(this);
    const bool allowed = co_await mayWrite();
    if (!allowed || !self)
        co_return;
    const QString typed = emailController.trimmed();
    if (!HelperFunctions::isValidEmail(typed)) {
        UiBridge::showToast(QStringLiteral("Enter Valid Email"));
        notifyListeners();
        co_return;
    }
    UiBridge::releaseFocus();
    const QString now = ParentClass::current_date_time();
    if (!stored(SQLHelper::updateBusinessEmail(businessId(), typed, now))) {
        notifyListeners();
        co_return;
    }
    touchActivity(now);
    email = typed;
    emailController = typed;
    updateData();
    closeAllPanels();
    FirebaseData::sendBusinessToFirebase(); // not awaited; after the write, so it sends it
    if (addInfoActive)
        AddInfo();
    notifyListeners();
}

QCoro::Task<> BusinessProvider::SaveAddress()
{
    const QPointer<BusinessProvider> self(this);
    const bool allowed = co_await mayWrite();
    if (!allowed || !self)
        co_return;
    // Area and building are both required; the city may be left empty.
    const QString building = buildingController.trimmed();
    const QString area = areaController.trimmed();
    if (building.isEmpty() || area.isEmpty()) {
        UiBridge::releaseFocus();
        UiBridge::showToast(QStringLiteral("Error"));
        co_return;
    }
    const QString now = ParentClass::current_date_time();
    const QString typedCity = cityController;
    const QString joined = area + kAddressJoin + building;
    if (!stored(SQLHelper::updateBusinessAddress(businessId(), joined.trimmed(),
                                                 typedCity.trimmed(), now)))
        co_return;
    touchActivity(now);
    closeAllPanels();
    city = typedCity;
    address = joined;
    addressController = QString(joined).replace(kAddressJoin, QStringLiteral(" ")) + u' ' + city;
    addressSet = true;
    updateData();
    AddInfo();
}

// Copies a picked image into the application folder, then stores its name. The file comes first,
// so the row does not name a logo whose copying failed.
QCoro::Task<> BusinessProvider::getImagesCustomerProfil(QPointer<QObject> context)
{
    const QPointer<BusinessProvider> self(this);
    const bool allowed = co_await mayWrite();
    if (!allowed || !self)
        co_return;
    const QString picked = ServiceDialogs::openFile(context, QStringLiteral("images"),
                                                    {QStringLiteral("jpg"), QStringLiteral("png")});
    // The provider may have been destroyed while the file dialog was open.
    if (!self || picked.isEmpty())
        co_return;
    const QString folder = AppUtil::createFolderInAppDocDir();
    if (folder.isEmpty())
        co_return;
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const QString newName = QString::number(micros);
    // The suffix is .jpg for a picked png too, because loadLogo() appends it to the stored name.
    const QString copy = folder + newName + QStringLiteral(".jpg");
    // Clears the target so that the existence check below speaks for the new copy.
    QFile::remove(copy);
    if (!AppUtil::copyFile(picked, copy) || !QFileInfo::exists(copy))
        co_return;
    if (!stored(SQLHelper::updateBusinessImage(businessId(), newName))) {
        // Without a row naming it, the copy would stay behind unused.
        QFile::remove(copy);
        co_return;
    }
    logoFile = copy;
    localPath = newName;
    // The old storage path belonged to the previous logo.
    storagePath.clear();
    FirebaseData::sendBusinessToFirebase(); // not awaited
    notifyListeners();
}

// Keeps the choice in memory; SavePhone() later writes saveDialCode with the number. The
// parameters hide the members of the same name, hence `this`.
void BusinessProvider::setCountryCode(const QString &dialCode, const QString &isoCode)
{
    saveDialCode = dialCode;
    this->dialCode = dialCode;
    this->isoCode = isoCode;
    notifyListeners();
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "edititemservice.h"

#include "itemformrules.h"
#include "stocklog.h"
#include "unitcatalogue.h"

#include <apputil.h>
#include <bustopics.h>
#include <eventbus.h>
#include <firebasedata.h>
#include <parentclass.h>
#include <photodownload.h>
#include <servicedialogs.h>
#include <sqlhelper.h>
#include <storagepermission.h>
#include <textform.h>
#include <uibridge.h>

#include <QFile>
#include <QFileInfo>

// Loads one stock item into the strings and photo state that a view shows, takes the user's
// changes back as plain text, and writes them to the database once the access right allows it.
// oncreate() has to run first with the item's id, since updateItem() and getImages() stop on an
// empty one. saveClicked() waits for the right, tests the fields and hands over to updateItem(),
// while getImages() stores a picked photo at once, apart from a save. Successful loads, unit
// choices and new photos end in notifyListeners(), so the view reads the members again.
EdititemService::EdititemService(QObject *parent)
    : Notifier(parent)
{
}

// An id that is empty, reads "null" or has no row returns before notifyListeners(), so the fields
// stay as they were.
void EdititemService::oncreate(QString id)
{
    itemId = id;
    if (itemId.isEmpty() || itemId == QLatin1String("null"))
        return;
    const QVariantMap row = SQLHelper::getSingleItem(itemId).value(0);
    if (row.isEmpty()) {
        qCWarning(lcStock) << "item to edit not found" << itemId;
        return;
    }
    saleRateController = TextForm::amount(row.value(QStringLiteral("sellingPrice")).toDouble());
    purchaseRateController = TextForm::amount(row.value(QStringLiteral("costPrice")).toDouble());
    const QString unit = TextForm::ofSql(row.value(QStringLiteral("unit")));
    // A unit that reads "null" is left unset: selectedUnit stays empty, and updateItem() writes
    // nothing until a unit is chosen.
    if (unit != QLatin1String("null"))
        setUnit(unit);
    itemNameController = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("name")));
    // NULL is no photo, not a photo named "null".
    photoName = TextForm::ofSqlOrEmpty(row.value(QStringLiteral("local_path")));
    // Without the storage permission photoFile stays empty while photoName is set, which
    // photoShown() reports as Missing, not None.
    if (!photoName.isEmpty() && photoName != QLatin1String("deleted")
        && StoragePermission::isGranted()) {
        const QString folder = AppUtil::createFolderInAppDocDir();
        if (!folder.isEmpty())
            photoFile = PhotoDownload::storedFile(folder, photoName);
    }
    notifyListeners();
}

void EdititemService::getItems()
{
    unitList = UnitCatalogue::units();
    notifyListeners();
}

void EdititemService::setItemName(const QString &text)
{
    itemNameController = text;
}

void EdititemService::setSaleRate(const QString &text)
{
    saleRateController = text;
}

void EdititemService::setPurchaseRate(const QString &text)
{
    purchaseRateController = text;
}

// Sets loadedUnit as well, which selectUnit() and addNewUnit() leave alone, so a later choice does
// not hide which unit was set here.
void EdititemService::setUnit(QString code)
{
    loadedUnit = code;
    unitController = UnitCatalogue::label(code);
    selectedUnit = code;
    notifyListeners();
}

void EdititemService::selectUnit(const ItemModel &unit)
{
    unitController = unit.name;
    selectedUnit = unit.unit;
    notifyListeners();
}

// A custom unit has no separate code, so the typed text serves both as the label and as the code a
// save writes.
void EdititemService::addNewUnit(QString text)
{
    unitController = text;
    selectedUnit = text;
    notifyListeners();
}

bool EdititemService::newUnitNext()
{
    if (newUnitController.isEmpty()) {
        UiBridge::showToast(QStringLiteral("Unit Name is Required"));
        return false;
    }
    addNewUnit(newUnitController.left(UnitCatalogue::kMaxCustomUnit));
    return true;
}

QCoro::Task<> EdititemService::saveClicked()
{
    if (isSaving)
        co_return;
    // The service may be destroyed while the coroutine waits, so no member may be touched after
    // the wait until this pointer is tested.
    const QPointer<EdititemService> self(this);
    // Set before the wait, so a second click made meanwhile returns at the top instead of saving
    // twice.
    isSaving = true;
    const QString access = co_await ParentClass::getAccess();
    if (!self)
        co_return;
    isSaving = false;
    if (!ParentClass::canWrite(access)) {
        UiBridge::showAccessDenied();
        co_return;
    }
    if (!ItemFormRules::fieldsFilled(itemNameController, unitController, saleRateController,
                                     purchaseRateController))
        co_return;
    updateItem();
}

void EdititemService::updateItem()
{
    // fieldsFilled() tests the untrimmed name, so a name of blanks alone gets past it and is
    // stopped here.
    const QString name = itemNameController.trimmed();
    if (name.isEmpty() || selectedUnit.isEmpty())
        return;
    const double sale = ItemFormRules::rate(saleRateController);
    const double purchase = ItemFormRules::rate(purchaseRateController);
    if (itemId.isEmpty() || itemId == QLatin1String("null"))
        return;
    // The stored quantity is recounted from the item's moves by the writer.
    const int changed = SQLHelper::updateItem(itemId, name, selectedUnit, purchase, sale,
                                              ParentClass::current_date_time());
    // Fewer than one changed row means nothing was stored, so neither the event nor the sync call
    // below may follow.
    if (changed < 1) {
        UiBridge::showToast(QStringLiteral("error"));
        return;
    }
    qCInfo(lcStock) << "item updated" << itemId;
    EventBus::publish(BusTopics::newEntry, QStringLiteral("true"));
    FirebaseData::itemsAPI(false); // not awaited
}

QCoro::Task<> EdititemService::getImages()
{
    if (isPicking || itemId.isEmpty())
        co_return;
    const QPointer<EdititemService> self(this);
    isPicking = true;
    const QString access = co_await ParentClass::getAccess();
    if (!self)
        co_return;
    isPicking = false;
    // A new photo is a write; putting it over a stored one also removes that one.
    const bool replaces = !photoName.isEmpty() && photoName != QLatin1String("deleted")
                          && photoName != QLatin1String("null");
    // An item with no photo, or one marked "deleted", needs only the write right; a photo still in
    // place needs the delete right as well.
    if (!ParentClass::canWrite(access) || (replaces && !ParentClass::canDelete(access))) {
        UiBridge::showAccessDenied();
        co_return;
    }
    const QString picked = ServiceDialogs::openFile(context, QStringLiteral("images"),
                                                    {QStringLiteral("jpg"), QStringLiteral("png")});
    if (!self || picked.isEmpty())
        co_return;
    const QString folder = AppUtil::createFolderInAppDocDir();
    if (folder.isEmpty()) {
        UiBridge::showToast(QStringLiteral("error"));
        co_return;
    }
    // The photo's offline id names its file, so two picks never share one.
    const QString name = ParentClass::newOfflineId();
    // Folder and name are joined with nothing between them, so the folder has to end in a
    // separator.
    const QString copy = folder + name + QStringLiteral(".jpg");
    if (AppUtil::copyFile(picked, copy) && QFileInfo::exists(copy)) {
        // Both members change only once the copy exists, so a failed copy leaves the earlier photo
        // in place.
        photoFile = copy;
        photoName = name;
        if (SQLHelper::updateItemImage(itemId, name) < 1)
            qCWarning(lcStock) << "item photo not recorded" << itemId;
    } else {
        qCWarning(lcStock) << "item photo copy failed" << itemId;
    }
    FirebaseData::itemsAPI(true); // not awaited
    notifyListeners();
}

// Looks at the disk on each call, so a file removed after loading turns the answer from File to
// Missing.
EdititemService::Photo EdititemService::photoShown() const
{
    if (photoName.isEmpty())
        return Photo::None;
    if (!photoFile.isEmpty() && QFileInfo::exists(photoFile))
        return Photo::File;
    return Photo::Missing;
}

void EdititemService::closeProfile()
{
    EventBus::publish(BusTopics::closeProfile, QStringLiteral("true"));
}

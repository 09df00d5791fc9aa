// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// The add-item dialog and the unit catalogue.
#include "allstockservice.h"

#include "additemdialog.h"
#include "itemformrules.h"
#include "stocklog.h"
#include "unitcatalogue.h"
#include "unitgriddialog.h"

#include <bustopics.h>
#include <eventbus.h>
#include <firebasedata.h>
#include <parentclass.h>
#include <session.h>
#include <sqlhelper.h>
#include <stockrows.h>
#include <textform.h>
#include <uibridge.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A number as the compact JSON writer spells it ("12.5", "80").
QString jsonNumber(double value)
{
    // QJsonDocument holds an array or an object at its top level, so the number travels in a
    // one-element array: 12.5 is written as "[12.5]".
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Cuts off the two brackets: "[12.5]" is 6 bytes, and mid(1, 4) leaves "12.5".
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

void AllStockService::addItemdialog(QObject *context)
{
    AddItemDialog::open(context, QString());
}

// Checks write access and the filled fields, then hands over to addItemSave, which has no wait of
// its own and runs through in one go.
QCoro::Task<> AllStockService::addItemSaveClicked()
{
    // The flag spans the wait for the access answer, so a second click during it cannot start a
    // second save.
    if (isSavingItem)
        co_return;
    // The service may be destroyed while the coroutine waits. The guard turns null then, and no
    // member may be touched before it is checked.
    const QPointer<AllStockService> self(this);
    isSavingItem = true;
    const QString access = co_await ParentClass::getAccess();
    if (!self)
        co_return;
    // Lowered before the checks below, so a refused or incomplete attempt can be repeated.
    isSavingItem = false;
    if (!ParentClass::canWrite(access)) {
        UiBridge::showAccessDenied();
        co_return;
    }
    // Untrimmed: a name of blanks passes here and stops in the save.
    if (!ItemFormRules::fieldsFilled(itemNameController, unitController, saleRateController,
                                     purchaseRateController))
        co_return;
    co_await addItemSave();
}

// Inserts the item, announces it and asks the dialog to close, in that order. Each failure returns
// before the close signal.
QCoro::Task<> AllStockService::addItemSave()
{
    const QString name = itemNameController.trimmed();
    if (name.isEmpty() || unitController.isEmpty())
        co_return;
    const double sale = ItemFormRules::rate(saleRateController);
    const double purchase = ItemFormRules::rate(purchaseRateController);

    const QString businessPath = SQLHelper::getBusinessFbId(Session::businessId);
    // The record path is built on the business path, so without one there is nothing to store the
    // item under.
    if (StockRows::isEmptyLink(businessPath)) {
        UiBridge::showToast(QStringLiteral("error"));
        co_return;
    }
    // One id serves as the last part of the record path and as the insert's own argument, so the
    // two agree.
    const QString offlineId = ParentClass::newOfflineId();
    const QString recordPath = businessPath + QStringLiteral("/Inventory/") + offlineId;
    const QString stamp = ParentClass::current_date_time();
    // What is stored is the unit chosen in selectUnit, not the name held in unitController; no
    // choice stores an empty text.
    const QString unit = selectedUnit.value_or(QString());
    const qint64 id = SQLHelper::insertItem(Session::businessId.toLongLong(), name, unit, purchase,
                                            sale, recordPath, stamp, offlineId);
    if (id == -1) {
        UiBridge::showToast(QStringLiteral("error"));
        co_return;
    }
    qCInfo(lcStock) << "item added" << id;
    // Published only after the insert succeeded, so a listener that reads the items again can find
    // the new row.
    EventBus::publish(BusTopics::newEntry, QStringLiteral("true"));
    UiBridge::showToast(QStringLiteral("Item added!"));
    FirebaseData::itemsAPI(!Session::isMigrated); // not awaited

    QString result;
    if (addItemMode.value_or(QString()) == QLatin1String("selection")) {
        // The picker reads the keys in this order; QJsonObject would sort them.
        result = u'{' + TextForm::jsonString(QStringLiteral("id")) + u':'
                 + TextForm::jsonString(QString::number(id)) + u','
                 + TextForm::jsonString(QStringLiteral("name")) + u':' + TextForm::jsonString(name)
                 + u',' + TextForm::jsonString(QStringLiteral("unit")) + u':'
                 + TextForm::jsonString(unit) + u','
                 + TextForm::jsonString(QStringLiteral("fbId")) + u':'
                 + TextForm::jsonString(recordPath) + u','
                 + TextForm::jsonString(QStringLiteral("updated_at")) + u':'
                 + TextForm::jsonString(ParentClass::current_date_time()) + u','
                 + TextForm::jsonString(QStringLiteral("costPrice")) + u':' + jsonNumber(purchase)
                 + u',' + TextForm::jsonString(QStringLiteral("sellingPrice")) + u':'
                 + jsonNumber(sale) + u'}';
        EventBus::publish(BusTopics::selection, result);
    }
    // Outside "selection" mode the result is still empty here, and the dialog is asked to close
    // all the same.
    emit addItemDialogCloseRequested(result);
}

void AllStockService::getItems(QString mode)
{
    addItemMode = mode;
    unitList = UnitCatalogue::units();
    notifyListeners();
}

void AllStockService::setItemName(const QString &text)
{
    itemNameController = text;
}

void AllStockService::setSaleRate(const QString &text)
{
    // Kept as typed; ItemFormRules::rate turns it into a number only at the save.
    saleRateController = text;
}

void AllStockService::setPurchaseRate(const QString &text)
{
    purchaseRateController = text;
}

// Sets both halves of the choice: the name lets the save pass its empty check, the unit is what
// gets written.
void AllStockService::selectUnit(const ItemModel &unit)
{
    unitController = unit.name;
    selectedUnit = unit.unit;
    notifyListeners();
}

QCoro::Task<> AllStockService::neverSatisfied(AllStockService *service)
{
    co_await UnitGridDialog::open(service, UnitGridDialog::Twin::StockBook);
}

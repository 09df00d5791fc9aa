// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <itemmodel.h>
#include <notifier.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

// The edit item view's state: one item's name, unit, rates and photo. Each
// opening of the view makes a fresh one. The quantity and stock value are
// the moves' to give, never this form's.
class EdititemService : public Notifier
{
    Q_OBJECT

public:
    explicit EdititemService(QObject *parent = nullptr);

    // What the photo circle shows.
    enum class Photo { None, File, Missing };

    QString itemId;
    QString itemNameController;
    QString unitController;
    QString saleRateController;
    QString purchaseRateController;
    QString newUnitController;
    void setNewUnit(const QString &text) { newUnitController = text; }
    QList<ItemModel> unitList;
    // The code a save writes; empty while none is loaded or chosen.
    QString selectedUnit;
    QString loadedUnit;
    QString photoName;
    QString photoFile;
    bool isSaving = false;
    bool isPicking = false;
    // The screen the file-open dialog opens over.
    QPointer<QObject> context;
    void setContext(QObject *screen) { context = screen; }

    void oncreate(QString id);
    void getItems();
    void setUnit(QString code);
    // What the user typed in the item fields; no notification, the fields
    // show it already.
    void setItemName(const QString &text);
    void setSaleRate(const QString &text);
    void setPurchaseRate(const QString &text);
    void selectUnit(const ItemModel &unit);
    void addNewUnit(QString text);
    // The new-unit sheet's Next: false, with a toast, while its field is
    // empty; else the typed text becomes the unit as it stands.
    bool newUnitNext();

    // Save: the access right, the field tests in form order, then updateItem.
    QCoro::Task<> saveClicked();
    void updateItem();
    // A new photo from the file-open dialog, stored at once.
    QCoro::Task<> getImages();
    Photo photoShown() const;
    // The close control: the stock home closes the view.
    void closeProfile();
};

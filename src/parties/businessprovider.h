// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <citymodel.h>
#include <notifier.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <utility>

// The business profile's state and saves; lives as long as its screen. It
// reads and writes one business: the one whose menu opened the screen (the
// current business when none is named). Every save needs "rw", writes the row
// unsynced and edited, and changes the preferences and the panels only once
// the write changed the row.
class BusinessProvider : public Notifier
{
    Q_OBJECT

public:
    explicit BusinessProvider(QObject *parent = nullptr);

    // The profiled business; "" means the current one (Session::businessId).
    void setBusinessId(const QString &businessId) { m_businessId = businessId; }
    QString businessId() const;
    bool isCurrentBusiness() const;

    // Seam of the platform's storage permission, asked before a logo file is
    // shown; unset it counts as granted, as on every desktop.
    static inline std::function<bool()> storagePermission;

    // Loading.
    void getData(const QString &phone);
    void loadData();
    void getData2();
    void updateData() { notifyListeners(); }

    // Panels, by the keys "bName", "bPhone", "ownerName", "type", "Bcat",
    // "email", "address"; any other key closes them all.
    void Visibility(const QString &key);
    bool anyPanelOpen() const;
    void closeAllPanels();
    // Guided completion: the panel of the first missing detail of owner
    // name, type, category and address.
    void AddInfo();

    // Saves of the panels.
    QCoro::Task<> SaveBName();
    QCoro::Task<> SavePhone();
    QCoro::Task<> SaveOwnerName();
    QCoro::Task<> saveEmail();
    QCoro::Task<> SaveAddress();
    QCoro::Task<> getImagesCustomerProfil(QPointer<QObject> context);
    void setCountryCode(const QString &dialCode, const QString &isoCode);
    // The address panel's "Get Location" chip; it looks nothing up.
    void getLocation() {}

    // Type and category (businessprovider_types.cpp).
    void btndistributor() { pickType(QStringLiteral("1")); }
    void btnManufac() { pickType(QStringLiteral("2")); }
    void btnWhole() { pickType(QStringLiteral("3")); }
    void btnRetailer() { pickType(QStringLiteral("4")); }
    void btnService() { pickType(QStringLiteral("5")); }
    void BtnOther();
    void btnKirana() { pickCategory(QStringLiteral("101")); }
    void btnTextile() { pickCategory(QStringLiteral("102")); }
    void btnMedical() { pickCategory(QStringLiteral("103")); }
    void btnElectronic() { pickCategory(QStringLiteral("104")); }
    void btnMobile() { pickCategory(QStringLiteral("105")); }
    void btnAuto() { pickCategory(QStringLiteral("106")); }
    void btnSports() { pickCategory(QStringLiteral("107")); }
    void btnToys() { pickCategory(QStringLiteral("108")); }
    void btnhardware() { pickCategory(QStringLiteral("109")); }
    void btnOtherCat() { pickCategory(QStringLiteral("110")); }
    QCoro::Task<> BtnSave();
    QCoro::Task<> CatDone();
    void setTypeCategoryText();
    // The display text of a type or category code; "" outside the tables.
    static QString typeText(const QString &code);
    static QString categoryText(const QString &code);
    // A stored type or category: its code and its "Others" text, split at
    // the first "-" ("6-Bakery" -> "6", "Bakery").
    static std::pair<QString, QString> splitCode(const QString &stored);

    // City picker (businessprovider_types.cpp).
    void getCitiList();
    void allList();
    void filterSearchResultsCity(const QString &query);
    void selecCitiy(const QString &name);

    // What the screen shows and edits.
    QString title;
    QString registeredPhone;
    QString localPath;
    QString logoFile; // "" unless a logo file may be shown
    QString storagePath;

    QString nameController;
    QString phoneController;
    QString ownerController;
    QString typeController;
    QString categoryController;
    QString addressController;
    QString emailController;
    QString otherTypeController;
    QString otherCategoryController;
    QString buildingController;
    QString areaController;
    QString cityController;

    bool editName = false;
    bool editPhone = false;
    bool editOwner = false;
    bool editType = false;
    bool editCategory = false;
    bool editEmail = false;
    bool editAddress = false;

    bool addressSet = false;
    bool categorySet = false;
    bool typeSet = false;
    bool ownerSet = false;
    bool addInfoActive = false;
    bool otherTypeChosen = false;

    QString name;
    QString ownerName;
    QString email;
    QString phone; // the national number
    QString address;
    QString city;
    QString type;
    QString category;
    QString otherType;
    QString otherCategory;
    std::optional<QString> pendingType;
    std::optional<QString> pendingCategory;

    QString isoCode = QStringLiteral("PK");
    QString dialCode = QStringLiteral("+92");
    std::optional<QString> saveDialCode;
    std::optional<QString> phoneDialPart;
    QString accountPhone;

    QList<CityModel> allCities;
    QList<CityModel> shownCities;

private:
    // "rw", else the "Access Denied" dialog; false when refused or destroyed.
    QCoro::Task<bool> mayWrite();
    // A write's rows changed: true when it stored; else "Changes not saved!".
    static bool stored(int rowsChanged);
    void readAccountPhones();
    void pickType(const QString &code);
    void pickCategory(const QString &code);
    bool saveBusinessType();
    bool saveBuisenssCat();
    void loadLogo(const QString &storedPath);

    QString m_businessId;
};

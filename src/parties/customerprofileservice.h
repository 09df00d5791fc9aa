// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <citymodel.h>
#include <notifier.h>

#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

// The bank account profile's state and saves; lives as long as its pane.
// A bank account is a party of type 2 whose phone is the account number and
// whose notification is the account title.
class CustomerProfileService : public Notifier
{
    Q_OBJECT

public:
    explicit CustomerProfileService(QObject *parent = nullptr);

    // What the pane shows.
    QString title;
    QString icon; // asset path of the bank's logo, "" before the load
    QString name;
    QString accountTitleController;
    QString numberController;
    bool titleEditorOpen = false;
    bool numberEditorOpen = false;

    // The row's CNIC and address, for editors no control of the pane opens.
    QString cnicController;
    QString addressText;
    QString cityController;
    QString provinceController;

    // The address pickers' lists.
    QList<CityModel> allCities;
    QList<CityModel> shownCities;
    QList<CityModel> provinces;

    QCoro::Task<> getData(QString partyId, QString partyName, QString partyPhone);
    // "name" opens the title editor, "phone" the number editor, "back" closes both.
    QCoro::Task<> click(QString kind);
    // "name2" saves the account title, "phone3" the account number.
    QCoro::Task<> updateName(QString kind, QString partyId);
    void topText2(const QString &text);
    // The title bar's close control: with an editor open, back to the stored
    // values; else the pane closes through the "cancelBank" topic.
    QCoro::Task<> closeControl(QString partyId, QString partyName, QString partyPhone);

    void setAccountTitleText(const QString &text) { accountTitleController = text; }
    void setNumberText(const QString &text) { numberController = text; }

    // The city and province pickers.
    void getCitiList();
    void getProvinceList();
    void filterSearchResultsCity(const QString &query);
    void allList();
    void selecCitiy(const QString &name);
    void selecprovince(const QString &name);
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <citymodel.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// The city picker (with a search field) and the province picker (without)
// of the party, bank and business profiles, over the screen's service.
class CityPickerDialog
{
public:
    struct CitySource
    {
        // Emits the service's changed(); the dialog redraws on it.
        QPointer<QObject> service;
        std::function<QList<CityModel>()> shown;
        std::function<void(const QString &query)> search;
        std::function<void(const QString &name)> pick;
        std::function<void()> reset;
    };
    static void showCity(QWidget *over, CitySource source);
    static void showProvince(QWidget *over, const QList<CityModel> &provinces,
                             std::function<void(const QString &name)> pick);
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <citymodel.h>
#include <notifier.h>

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
        // The dialog redraws on its changed().
        QPointer<Notifier> service;
        std::function<QList<CityModel>()> shown;
        std::function<void(const QString &query)> search;
        std::function<void(const QString &name)> pick;
        std::function<void()> reset;
    };
    // The source over a service with filterSearchResultsCity and selecCitiy:
    // `shown` reads its shown list, `reset` restores the full one. Every call
    // does nothing once the service is gone.
    template<typename Service, typename Shown>
    static CitySource sourceOf(Service *service, Shown shown, void (Service::*reset)())
    {
        const QPointer<Service> s(service);
        CitySource source;
        source.service = service;
        source.shown = [s, shown] { return s ? shown(*s) : QList<CityModel>(); };
        source.search = [s](const QString &query) {
            if (s)
                s->filterSearchResultsCity(query);
        };
        source.pick = [s](const QString &name) {
            if (s)
                s->selecCitiy(name);
        };
        source.reset = [s, reset] {
            if (s)
                (s.data()->*reset)();
        };
        return source;
    }
    static void showCity(QWidget *over, CitySource source);
    static void showProvince(QWidget *over, const QList<CityModel> &provinces,
                             std::function<void(const QString &name)> pick);
};

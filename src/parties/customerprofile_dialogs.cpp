// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "customerprofile.h"

#include "citypickerdialog.h"
#include "partytypeswitchdialog.h"
#include "smslanguagedialog.h"

#include <homeclassservice.h>

#include <appsharedpref.h>

// Opens the profile's dialogs over the window of the widget given as context, and opens nothing
// when that widget or the service is gone. A switch to type 1 first loads its texts into the
// service's profile and waits for them, while a switch to type 0 works out its texts on the spot.
// The language dialog gets the service itself, and the pickers work on the lists it holds.
QCoro::Task<> CustomerProfile::SelectPartybottomSheet(QPointer<QObject> context,
                                                      HomeClassService *service, QString name,
                                                      QString phone)
{
    const QPointer<HomeClassService> target(service);
    if (!target)
        co_return;
    // The texts below are read from the profile only after this wait. Service and context can both
    // be destroyed meanwhile, so both are checked again.
    co_await target->getInfo(name);
    auto *over = qobject_cast<QWidget *>(context.data());
    if (!target || !over)
        co_return;
    (new PartyTypeSwitchDialog(over->window(), target, 1, target->profile.switchTitle,
                               target->profile.switchText, name, phone))
        ->showOver();
}

void CustomerProfile::SelectPartybottomSheetSupplier(QPointer<QObject> context,
                                                     HomeClassService *service)
{
    auto *over = qobject_cast<QWidget *>(context.data());
    if (!service || !over)
        return;
    const auto [title, text] = HomeClassService::toCustomerTexts(
        AppSharedPref::getInfo(QStringLiteral("language")), service->name);
    (new PartyTypeSwitchDialog(over->window(), service, 0, title, text, service->name,
                               service->selectedPartyPhone))
        ->showOver();
}

void CustomerProfile::showLanguageDialog(QPointer<QObject> context, HomeClassService *service)
{
    auto *over = qobject_cast<QWidget *>(context.data());
    if (!service || !over)
        return;
    // Comes first so that the title is already set when the dialog is constructed with the
    // service.
    service->setSmsDialogTitle();
    (new SmsLanguageDialog(over->window(), service))->showOver();
}

void CustomerProfile::showCustomDialogProvince(QPointer<QObject> context, HomeClassService *service)
{
    auto *over = qobject_cast<QWidget *>(context.data());
    if (!service || !over)
        return;
    // The lambda reads the list from the service on each call, so a list narrowed by a search can
    // be fetched afresh.
    const CityPickerDialog::CitySource source = CityPickerDialog::sourceOf(
        service, [](const HomeClassService &s) { return s.profile.shownCities; },
        &HomeClassService::allListCustomerProfil);
    CityPickerDialog::showCity(over, source);
}

void CustomerProfile::showCustomDialogCity(QPointer<QObject> context, HomeClassService *service)
{
    auto *over = qobject_cast<QWidget *>(context.data());
    if (!service || !over)
        return;
    // The picker can outlive the service; the pick is then dropped.
    const QPointer<HomeClassService> target(service);
    CityPickerDialog::showProvince(over, service->profile.provinces, [target](const QString &name) {
        if (target)
            target->selecprovince(name);
    });
}

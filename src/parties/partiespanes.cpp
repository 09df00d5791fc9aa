// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "partiespanes.h"

#include "addbusiness.h"
#include "addpartypane.h"
#include "bankprofile.h"
#include "businesshome.h"
#include "customerprofile.h"
#include "partytypeswitchdialog.h"

#include <customerhome.h>
#include <homeclassservice.h>

#include <networkbottomsheet.h>

namespace {

// Registers five panes with the customers section, along with the wiring for two requests of the
// service. Each factory creates its pane under the given parent and sets the service before
// handing the pane over, so a pane type needs a constructor taking a parent and a setService
// method. The wiring connects the service's signals to the type switch dialog and the network
// sheet.
template<typename PaneT>
CustomerHome::PaneFactory factory()
{
    return [](HomeClassService *service, QWidget *parent) -> QWidget * {
        auto *pane = new PaneT(parent);
        pane->setService(service);
        return pane;
    };
}

} // namespace

void PartiesPanes::registerAll()
{
    CustomerHome::registerPane(CustomerHome::Pane::BusinessHome, factory<BusinessHome>());
    CustomerHome::registerPane(CustomerHome::Pane::AddBusiness, factory<AddBusiness>());
    CustomerHome::registerPane(CustomerHome::Pane::AddParty, factory<AddPartyPane>());
    CustomerHome::registerPane(CustomerHome::Pane::CustomerProfile, factory<CustomerProfile>());
    CustomerHome::registerPane(CustomerHome::Pane::BankProfile, factory<BankProfile>());
    CustomerHome::registerWiring(QStringLiteral("partiesDialogs"),
                                 [](HomeClassService *service, QObject *owner) {
        // With owner as the context object, the connection ends when owner is destroyed. The
        // captured service is also the sender, so it exists whenever the handler runs.
        QObject::connect(service, &HomeClassService::typeSwitchRequested, owner,
                         [service](QPointer<QObject> context) {
                             PartyTypeSwitchDialog::openFor(context, service);
                         });
        QObject::connect(service, &HomeClassService::networkSheetRequested, owner,
                         [service](QObject *context, std::optional<QString> tag) {
                             NetworkBottomSheet::openOver(context, service, std::move(tag));
                         });
    });
}

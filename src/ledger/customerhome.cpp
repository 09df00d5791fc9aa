// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "customerhome.h"

#include "customerpdf.h"
#include "customerreport.h"
#include "pdf.h"
#include "pdfbusinessreport.h"
#include "silvercustomerreport.h"

#include "emptystatepane.h"
#include "entryformpane.h"
#include "homeclassservice.h"
#include "ledgerpane.h"
#include "partylistpane.h"
#include "transdetails.h"

#include <notbuiltpane.h>
#include <panewidth.h>

#include <appsharedpref.h>
#include <parentclass.h>
#include <providertree.h>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Lays the customers section out as a row of slot holders and shows them according to the
// service's flags. A change in the service runs applyLayout(), which lets paneFor() fetch or build
// the pane of each shown slot before the holder becomes visible. makePane() builds the ledger's
// own panes itself and turns to a registered factory for the others. Factories and wirings live in
// process-wide tables that have to be filled before a section is built, since the constructor
// applies the wirings at once and built panes are kept. The lock settings are read one event-loop
// turn after construction.
QHash<int, CustomerHome::PaneFactory> &factories()
{
    static QHash<int, CustomerHome::PaneFactory> table;
    return table;
}

// The table is created at first use, so a registration made during static initialisation finds it
// ready.
QHash<QString, CustomerHome::ServiceWiring> &wirings()
{
    static QHash<QString, CustomerHome::ServiceWiring> table;
    return table;
}

// One row of kSlots, whose order must match the Slot enum because it is indexed by the slot's
// number. makePane() reads `pane` and `title` only for slots its switch does not build; for the
// others `pane` is just a filler.
struct SlotRule
{
    int stretch;
    CustomerHome::Pane pane;   // of another library, for the slots that hold one
    const char *title;
};

// The stretch of each slot, and the pane of another library it holds.
const SlotRule kSlots[CustomerHome::kSlotCount] = {
    {2, CustomerHome::Pane::BusinessHome, "Parties"},
    {2, CustomerHome::Pane::BusinessHome, "Businesses"},
    {2, CustomerHome::Pane::AddBusiness, "Add business"},
    {2, CustomerHome::Pane::AddParty, "Add New Customer"},
    {3, CustomerHome::Pane::BusinessHome, "Business report"},
    {3, CustomerHome::Pane::BusinessHome, "Ledger"},
    {3, CustomerHome::Pane::BusinessHome, "Party report"},
    {2, CustomerHome::Pane::BusinessHome, "Entry"},
    {2, CustomerHome::Pane::CustomerProfile, "Customer Profile"},
    {2, CustomerHome::Pane::BusinessHome, "Parties PDF"},
    {2, CustomerHome::Pane::BusinessHome, "Party statement"},
    {2, CustomerHome::Pane::BusinessHome, "Business report PDF"},
    {2, CustomerHome::Pane::BusinessHome, "Entry details"},
};

int at(CustomerHome::Slot slot)
{
    return int(slot);
}

} // namespace

void CustomerHome::registerPane(Pane pane, PaneFactory factory)
{
    // A second factory for the same kind replaces the first, but panes already built stay as they
    // are.
    factories().insert(int(pane), std::move(factory));
}

void CustomerHome::registerWiring(const QString &key, ServiceWiring wiring)
{
    // An empty function is never stored, because applyWirings() calls each entry without testing
    // it.
    if (wiring)
        wirings().insert(key, std::move(wiring));
    else
        wirings().remove(key);
}

void CustomerHome::applyWirings(HomeClassService *service, QObject *context)
{
    // QHash has no fixed order, so one wiring must not count on another having run before it. The
    // const view keeps the loop from detaching the table.
    for (const ServiceWiring &wire : std::as_const(wirings()))
        wire(service, context);
}

CustomerHome::CustomerHome(QWidget *parent)
    : QWidget(parent)
    , m_service(new HomeClassService(this))
{
    setObjectName(QStringLiteral("customerHome"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    for (int i = 0; i < kSlotCount; ++i) {
        auto *holder = new QWidget(this);
        holder->setObjectName(QStringLiteral("slot%1").arg(i + 1));
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        // Holders start hidden; applyLayout() at the end of the constructor shows those whose
        // flags are set.
        holder->hide();
        m_slots[i] = holder;
        m_row->addWidget(holder, kSlots[i].stretch);
    }
    // The party list keeps its room in the narrowest window, the entry form
    // what its date, time and amount need; the ledger between them keeps what
    // its summary row needs and takes the rest by weight.
    QWidget *list = m_slots[at(Slot::PartyList)];
    PaneWidth::byWeight(list);
    PaneWidth::holdListRoom(list);
    QWidget *form = m_slots[at(Slot::EntryForm)];
    PaneWidth::byWeight(form);
    PaneWidth::holdFormRoom(form, PaneWidth::kDateTimeFormRoom);
    // The cast holds because makePane() builds a PartyListPane for this slot. applyLayout() asks
    // for it with variant false each time, so the pane is never replaced and m_listPane stays
    // valid as long as the section.
    m_listPane = static_cast<PartyListPane *>(paneFor(Slot::PartyList, false));

    // The connection ends with this screen, so no state change reaches it after.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &CustomerHome::onApplicationState);
    // Connected before the wirings run, so a change they cause in the service already reaches the
    // layout.
    connect(m_service, &HomeClassService::changed, this, &CustomerHome::applyLayout);
    applyWirings(m_service, this);
    getLock();
    applyLayout();
}

void CustomerHome::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    // Started at the first show, when the window the PIN screen covers is known.
    m_started = true;
    m_service->startSection(QPointer<QObject>(this));
}

void CustomerHome::getLock()
{
    // The zero timer puts this off until the constructor has returned and the event loop turns.
    // With `this` as context it is dropped if the section is destroyed first. The provider tree
    // may hold no shared service, and then the name step is skipped.
    QTimer::singleShot(0, this, [this] {
        if (auto *shared = ProviderTree::of<HomeClassService>())
            shared->setBName();
        m_lockEnabled = AppSharedPref::getboll(QStringLiteral("enabled"));
        m_fingerLockEnabled = AppSharedPref::getboll(QStringLiteral("isFinger"));
        applyLayout();
    });
}

// Leaving the foreground sets the mark; coming back clears it and lays out again only if a PIN or
// finger lock is on. Suspended then Active with a lock on ends with the mark false; with no lock
// on, the mark stays true. The inactive state changes nothing.
void CustomerHome::onApplicationState(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden) {
        m_pausedMark = true;
    } else if (state == Qt::ApplicationActive) {
        if (m_pausedMark && (m_lockEnabled || m_fingerLockEnabled)) {
            m_pausedMark = false;
            applyLayout();
        }
        // Runs on each activation, whether or not the application had been paused.
        ParentClass::changeColor();
    }
}

QWidget *CustomerHome::slotWidget(Slot slot) const
{
    return m_slots[at(slot)];
}

bool CustomerHome::isSlotShown(Slot slot) const
{
    // isHidden() tells the holder's own state. isVisible() would be false for a shown slot as long
    // as the section itself is not on screen.
    return !m_slots[at(slot)]->isHidden();
}

QWidget *CustomerHome::slotPane(Slot slot) const
{
    return m_panes[at(slot)];
}

void CustomerHome::applyLayout()
{
    const PaneFlags &f = m_service->flags;
    // These three views take the ledger's place. The party statement and the business report PDF
    // are not among them, so on their own they stand beside the ledger.
    const bool overLedger = f.partiesPdfVisible || f.businessReportVisible || f.partyReportVisible;
    const bool hasParty = !m_service->selectedPartyId.isEmpty();
    struct Shown
    {
        bool shown;
        bool variant = false;
    };
    // Listed in Slot order, since the loop below casts the index to a Slot. `variant` selects the
    // empty state in the ledger slot when no party is selected, and the bank's pane in the profile
    // slot for party type 2.
    const Shown shown[kSlotCount] = {
        {!f.businessListVisible && !f.addBusinessVisible && !f.addPartyVisible},
        {f.businessListVisible},
        {f.addBusinessVisible},
        {f.addPartyVisible},
        {f.businessReportVisible},
        {!overLedger, !hasParty},
        {f.partyReportVisible},
        {f.entryFormVisible},
        {f.profileVisible, m_service->selectedPartyType == 2},
        {f.partiesPdfVisible},
        {f.partyPdfVisible},
        {f.businessReportPdfVisible},
        {f.entryDetailsVisible},
    };
    for (int i = 0; i < kSlotCount; ++i) {
        // A pane is built the first time its slot is shown. Hiding the slot leaves the pane in
        // place, so it keeps its state until it is shown again.
        if (shown[i].shown)
            paneFor(Slot(i), shown[i].variant);
        m_slots[i]->setVisible(shown[i].shown);
    }
}

// Returns the slot's pane, building one if there is none or if the variant differs. With no party
// the ledger slot holds the empty state (variant true); selecting a party asks for variant false,
// so that pane is replaced by a LedgerPane.
QWidget *CustomerHome::paneFor(Slot slot, bool variant)
{
    const int i = at(slot);
    if (m_panes[i] && m_paneVariant[i] == variant)
        return m_panes[i];
    // Deletion waits for the event loop, because the change that led here may have been set off
    // from inside the old pane.
    if (m_panes[i])
        m_panes[i]->deleteLater();
    QWidget *pane = makePane(slot, variant);
    m_slots[i]->layout()->addWidget(pane);
    m_panes[i] = pane;
    m_paneVariant[i] = variant;
    return pane;
}

QWidget *CustomerHome::makePane(Slot slot, bool variant)
{
    QWidget *holder = m_slots[at(slot)];
    // Shared by the panes that need nothing but the service; the return type lets different pane
    // classes come back as a QWidget.
    auto withService = [this](auto *pane) -> QWidget * {
        pane->setService(m_service);
        return pane;
    };
    switch (slot) {
    case Slot::PartyList: {
        auto *pane = new PartyListPane(holder);
        pane->setService(m_service);
        return pane;
    }
    case Slot::Ledger: {
        // The empty state shows no service data, so it is given no service.
        if (variant)
            return new EmptyStatePane(holder);
        auto *pane = new LedgerPane(holder);
        pane->setService(m_service);
        return pane;
    }
    case Slot::EntryForm: {
        auto *pane = new EntryFormPane(holder);
        pane->setService(m_service);
        return pane;
    }
    case Slot::BusinessReport: {
        auto *pane = new SilverCustomerReport(holder);
        pane->setService(m_service);
        // The request goes straight to the service. The connection ends with either object, so a
        // deleted pane leaves nothing behind.
        connect(pane, &SilverCustomerReport::pdfRequested, m_service,
                &HomeClassService::CustomerTransRepot);
        return pane;
    }
    case Slot::PartyReport:
        return withService(new CustomerReport(holder));
    case Slot::PartiesPdf:
        return withService(new PDF(holder));
    case Slot::PartyPdf:
        return withService(new CustomerPDF(holder));
    case Slot::BusinessReportPdf:
        return withService(new PdfBusinessReport(holder));
    case Slot::EntryDetails: {
        auto *pane = new TransDetails(holder);
        pane->setService(m_service);
        return pane;
    }
    default:
        break;
    }
    const SlotRule &rule = kSlots[at(slot)];
    // Only the profile slot has two factory kinds; elsewhere the kind comes from kSlots.
    const Pane pane = slot == Slot::Profile && variant ? Pane::BankProfile : rule.pane;
    const PaneFactory factory = factories().value(int(pane));
    if (factory)
        return factory(m_service, holder);
    // Reached when no factory is registered for the kind. paneFor() keeps this placeholder like
    // any other pane, so a factory registered after the slot was first shown does not replace it.
    // The number matches the holder's name: slot index 2 gives "notBuilt3" inside "slot3".
    auto *notBuilt = new QWidget(holder);
    NotBuiltPane::fill(notBuilt, QStringLiteral("notBuilt%1").arg(at(slot) + 1),
                       QString::fromLatin1(rule.title));
    return notBuilt;
}

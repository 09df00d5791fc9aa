// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class HomeClassService;
class PartyListPane;
class QHBoxLayout;

// The customers section, the home of the party ledger. It keeps a party-ledger
// service of its own for as long as it is shown and lays its panes out in one
// row of thirteen slots, each shown while its flag in the service is set.
class CustomerHome : public QWidget
{
    Q_OBJECT

public:
    // The slots left to right.
    enum class Slot {
        PartyList, BusinessList, AddBusiness, AddParty, BusinessReport, Ledger, PartyReport,
        EntryForm, Profile, PartiesPdf, PartyPdf, BusinessReportPdf, EntryDetails,
    };
    static constexpr int kSlotCount = 13;

    // Panes of other libraries: the shell registers a factory per kind; a
    // slot without one shows the kit's "not built yet" pane.
    enum class Pane {
        BusinessHome, AddBusiness, AddParty, CustomerProfile, BankProfile,
    };
    using PaneFactory = std::function<QWidget *(HomeClassService *service, QWidget *parent)>;
    static void registerPane(Pane pane, PaneFactory factory);
    // What other libraries connect to the section's service as it is built
    // (the shell the PIN screen, the parties library its dialogs), one per
    // key; a null wiring removes the key's. `context` ends the connections.
    using ServiceWiring = std::function<void(HomeClassService *service, QObject *context)>;
    static void registerWiring(const QString &key, ServiceWiring wiring);
    // Every registered wiring on `service`, as the section does with its own.
    static void applyWirings(HomeClassService *service, QObject *context);

    explicit CustomerHome(QWidget *parent = nullptr);

    HomeClassService *service() const { return m_service; }
    PartyListPane *partyListPane() const { return m_listPane; }
    // The slot's holder, and whether it stands in the row now.
    QWidget *slotWidget(Slot slot) const;
    bool isSlotShown(Slot slot) const;
    // The pane a slot holds now (nullptr before it was first shown).
    QWidget *slotPane(Slot slot) const;

    bool lockEnabled() const { return m_lockEnabled; }
    bool pausedMark() const { return m_pausedMark; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void getLock();
    void applyLayout();
    void onApplicationState(Qt::ApplicationState state);
    QWidget *paneFor(Slot slot, bool placeholder);
    QWidget *makePane(Slot slot, bool placeholder);

    HomeClassService *m_service = nullptr;
    QHBoxLayout *m_row = nullptr;
    QWidget *m_slots[kSlotCount] = {};
    // Per slot the pane it holds and, for the ledger slot, whether that is
    // the empty state (the profile slot: whether that is the bank's).
    QPointer<QWidget> m_panes[kSlotCount];
    bool m_paneVariant[kSlotCount] = {};
    PartyListPane *m_listPane = nullptr;
    bool m_started = false;
    bool m_lockEnabled = false;
    bool m_fingerLockEnabled = false;
    bool m_pausedMark = false;
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

// Which panes of the customers section stand beside the party list. Every
// operation that opens or closes a pane goes through paneFlagsAfter, so the
// whole rule is in one table.
struct PaneFlags
{
    bool entryFormVisible = false;
    bool entryDetailsVisible = false;
    bool profileVisible = false;
    bool partiesPdfVisible = false;
    bool partyPdfVisible = false;
    bool businessReportPdfVisible = false;
    bool businessReportVisible = false;
    bool partyReportVisible = false;
    bool addPartyVisible = false;
    bool businessListVisible = false;
    bool addBusinessVisible = false;

    bool operator==(const PaneFlags &) const = default;
};

enum class PaneOp {
    ShowLedger,
    PartyRowTap,
    NewEntry,              // redEntry, greenEntry
    CorrectMarkAfterNew,   // showCorrectMark after a new entry
    CorrectMarkAfterEdit,  // showCorrectMark 1 s after an edit
    CloseEntryForm,
    ShowDetails,
    CancleDetails,
    DetailOpenShetTrans,
    DetailsEditEntry,      // details_redEntry, details_greenEntry
    DetailDeleteTrans,
    GenerateExampleDocument,
    ShowContacts,
    CancleContact,
    GoToNextScreen,
    ShowCustomerProfiles,
    CancelCustomerProfile,
    CancelBank,
    Showbusiness,
    ShowAddB,
    CancleBusines,
    BusinessChange,        // checkStatus, addBusiness, migratedMultiDevices, DeleteBusiness
    DeleteBusinessSingle,
    ShowCustomerReport,
    CancelCustomerReport,
    ShowBusinessReport,
    CloseBusinessReport,
    ShowBusinesReport,
    CancelBusinesReport,
    CReportGenerateExampleDocument,
    CancelCustomerTranReportPdf,
    ClosePartiesPdf,
};

// The flags after `op`; flags the operation does not name keep their value.
PaneFlags paneFlagsAfter(PaneFlags flags, PaneOp op);

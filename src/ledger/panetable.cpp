// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "panetable.h"

#include <initializer_list>

namespace {

using Flag = bool PaneFlags::*;

// One operation's effect on the panes. The lists only refer to their elements, which live as long
// as kTable because they are written as braces in its definition; a Row filled from a
// shorter-lived list would dangle.
struct Row
{
    PaneOp op;
    // Flags set to true, applied after `off`.
    std::initializer_list<Flag> on;
    // Flags set to false. A flag in neither list keeps its value, so a pane that must close has to
    // be named here.
    std::initializer_list<Flag> off;
};

// Short names for the members of PaneFlags, to keep the table readable. They are pointers to
// members, not values, so one table serves whichever PaneFlags object is passed in.
constexpr Flag Form = &PaneFlags::entryFormVisible;
constexpr Flag Details = &PaneFlags::entryDetailsVisible;
constexpr Flag Profile = &PaneFlags::profileVisible;
constexpr Flag PartiesPdf = &PaneFlags::partiesPdfVisible;
constexpr Flag PartyPdf = &PaneFlags::partyPdfVisible;
constexpr Flag BusinessPdf = &PaneFlags::businessReportPdfVisible;
constexpr Flag BusinessReport = &PaneFlags::businessReportVisible;
constexpr Flag PartyReport = &PaneFlags::partyReportVisible;
constexpr Flag AddParty = &PaneFlags::addPartyVisible;
constexpr Flag BusinessList = &PaneFlags::businessListVisible;
constexpr Flag AddBusiness = &PaneFlags::addBusinessVisible;

// Each PaneOp has one row. Similar rows differ on purpose in what they leave alone: BusinessChange
// closes the business report, while DeleteBusinessSingle keeps its flag as it was.
const Row kTable[] = {
    {PaneOp::ShowLedger, {}, {Details, Profile, PartyReport, Form, BusinessReport}},
    {PaneOp::PartyRowTap, {}, {Form}},
    {PaneOp::NewEntry, {Form}, {PartiesPdf, Details, PartyPdf, Profile, AddParty, BusinessList}},
    {PaneOp::CorrectMarkAfterNew, {}, {AddParty, BusinessList}},
    {PaneOp::CorrectMarkAfterEdit, {}, {Form}},
    {PaneOp::CloseEntryForm, {}, {Form}},
    {PaneOp::ShowDetails, {Details}, {PartiesPdf, PartyPdf, Profile, Form}},
    {PaneOp::CancleDetails, {}, {Details, Profile, PartyPdf, PartiesPdf, Form}},
    {PaneOp::DetailOpenShetTrans, {Form}, {Details, PartiesPdf}},
    {PaneOp::DetailsEditEntry, {Form}, {PartiesPdf, Profile, AddParty, Details}},
    {PaneOp::DetailDeleteTrans, {}, {Details, Form}},
    {PaneOp::GenerateExampleDocument, {PartiesPdf}, {Details, Form, Profile}},
    {PaneOp::ShowContacts, {AddParty}, {BusinessList}},
    {PaneOp::CancleContact, {}, {AddParty, Form, BusinessList}},
    {PaneOp::GoToNextScreen, {}, {AddParty}},
    {PaneOp::ShowCustomerProfiles, {Profile}, {Form, AddParty, PartyPdf, Details}},
    {PaneOp::CancelCustomerProfile, {}, {Form, Profile, PartyPdf, Details, AddParty}},
    {PaneOp::CancelBank, {}, {Profile}},
    {PaneOp::Showbusiness, {BusinessList}, {AddParty, AddBusiness}},
    {PaneOp::ShowAddB, {AddBusiness}, {BusinessList, AddParty}},
    {PaneOp::CancleBusines, {}, {BusinessList, AddBusiness}},
    {PaneOp::BusinessChange, {},
     {Form, BusinessReport, Details, AddParty, AddBusiness, BusinessList, Profile}},
    {PaneOp::DeleteBusinessSingle, {}, {Form, Details, AddParty, AddBusiness, BusinessList, Profile}},
    {PaneOp::ShowCustomerReport, {PartyReport}, {BusinessReport}},
    {PaneOp::CancelCustomerReport, {}, {PartyReport, BusinessReport}},
    {PaneOp::ShowBusinessReport, {BusinessReport}, {Form, Details, PartyReport, AddParty, BusinessList}},
    {PaneOp::CloseBusinessReport, {}, {BusinessReport}},
    {PaneOp::ShowBusinesReport, {BusinessPdf}, {PartiesPdf, PartyPdf, Details, Form}},
    {PaneOp::CancelBusinesReport, {}, {BusinessPdf, PartiesPdf, PartyPdf, Details, Form}},
    {PaneOp::CReportGenerateExampleDocument, {PartyPdf}, {Form, Details, PartiesPdf, Profile}},
    {PaneOp::CancelCustomerTranReportPdf, {}, {PartyPdf, Form, Details, PartiesPdf, Profile}},
    {PaneOp::ClosePartiesPdf, {}, {PartiesPdf}},
};

} // namespace

// Works on its own copy, so the caller must store the result. For example, with details, profile
// and party PDF open, DetailsEditEntry clears details and profile and sets the entry form; the
// party PDF stays open because its row doesn't name it.
PaneFlags paneFlagsAfter(PaneFlags flags, PaneOp op)
{
    for (const Row &row : kTable) {
        if (row.op != op)
            continue;
        // Clearing comes first, so a flag listed on both sides of a row would end up true.
        for (Flag f : row.off)
            flags.*f = false;
        for (Flag f : row.on)
            flags.*f = true;
        // Only the first matching row counts; a second row for the same operation would be
        // ignored.
        break;
    }
    // An operation without a row ends up here with its flags unchanged and no error, so a new
    // PaneOp needs its row in kTable to have an effect.
    return flags;
}

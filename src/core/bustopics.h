// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

// Every topic of the EventBus, in one place: a publisher and its listeners
// in other books meet only by these names.
namespace BusTopics {

// Gives publishers and listeners shared constants for their topic names. Being `inline`, each is
// one object for the whole program however many sources include it. Take the constant rather than
// retyping its text, because the two are not spelled alike throughout.
inline const QString addItems = QStringLiteral("addItems");
inline const QString cancelBank = QStringLiteral("cancelBank");
inline const QString cancelInout = QStringLiteral("cancelInout");
inline const QString cancelStockInout = QStringLiteral("cancelStockInout");
inline const QString cancelView = QStringLiteral("cancelView");
inline const QString changeBill = QStringLiteral("changeBill");
inline const QString clientEvent = QStringLiteral("clientEvent");
// The text ends in "PDF" while the constant ends in "Pdf", so a literal copied from the constant's
// name would be another topic.
inline const QString closePdf = QStringLiteral("closePDF");
inline const QString closeProfile = QStringLiteral("closeProfile");
// This text is also the beginning of editBillDetails, so the two stay apart just when whole names
// are compared; stockDetails and stockDetailsClose are such a pair too.
inline const QString editBill = QStringLiteral("editBill");
inline const QString editBillDetails = QStringLiteral("editBillDetails");
inline const QString inventoryEvent = QStringLiteral("inventoryEvent");
// The text begins with a capital "I", unlike the constant.
inline const QString invoiceSocket = QStringLiteral("InvoiceSocket");
inline const QString newEntry = QStringLiteral("newEntry");
inline const QString saveBill = QStringLiteral("saveBill");
inline const QString selection = QStringLiteral("selection");
inline const QString showAttan = QStringLiteral("showAttan");
inline const QString showAttandances = QStringLiteral("showAttandances");
inline const QString showEditInOut = QStringLiteral("showEditInOut");
inline const QString showInOut = QStringLiteral("showInOut");
inline const QString showReport = QStringLiteral("showReport");
inline const QString showSalary = QStringLiteral("showSalary");
inline const QString showStaffReport = QStringLiteral("showStaffReport");
inline const QString stockDetails = QStringLiteral("stockDetails");
inline const QString stockDetailsClose = QStringLiteral("stockDetailsClose");
inline const QString stockEvent = QStringLiteral("stockEvent");
// "InOut" has a capital "O" here, but cancelInout and cancelStockInout have "Inout".
inline const QString stockInOut = QStringLiteral("stockInOut");
inline const QString stockReport = QStringLiteral("stockReport");
inline const QString transEvent = QStringLiteral("transEvent");
inline const QString updateView = QStringLiteral("updateView");

} // namespace BusTopics

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Cash or credit, and the "Select Party" dialog.
#include "billinoutservice.h"

void BillInOutService::seletedCash(int, QPointer<QObject>) {}
void BillInOutService::partyDialog(QPointer<QObject>) {}
void BillInOutService::filterSearchResults(const QString &) {}
void BillInOutService::clearSearch() {}
void BillInOutService::AddClick() {}
bool BillInOutService::continueNewParty() { return false; }
void BillInOutService::UserSelected(const QString &, const QString &, const QString &,
                                    const QString &, QPointer<QObject>) {}
void BillInOutService::clearparty() {}

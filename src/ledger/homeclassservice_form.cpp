// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

void HomeClassService::redEntry()
{
    formSide = QStringLiteral("red");
    applyPane(PaneOp::NewEntry);
}

void HomeClassService::greenEntry()
{
    formSide = QStringLiteral("green");
    applyPane(PaneOp::NewEntry);
}

QCoro::Task<> HomeClassService::setData(QString partyId, QString partyPhone, QString side,
                                        QString origin, int partyType, QString mode,
                                        QString entryId, QPointer<QObject>)
{
    selectedPartyId = partyId;
    entryPartyPhone = partyPhone;
    entrySide = side;
    formOrigin = origin;
    selectedPartyType = partyType;
    entryMode = mode;
    editEntryId = entryId;
    notifyListeners();
    co_return;
}

void HomeClassService::resetValues()
{
    form.reset();
}

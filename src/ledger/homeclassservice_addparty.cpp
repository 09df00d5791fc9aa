// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include "ledgerlog.h"

#include <sqlhelper.h>

#include <eventbus.h>
#include <session.h>

namespace {

const QString kCancelBankTopic = QStringLiteral("cancelBank");

} // namespace

void HomeClassService::cancleBank()
{
    EventBus::subscribe(kCancelBankTopic, this, [this](const QString &message) {
        if (m_disposed || message != QLatin1String("true"))
            return;
        applyPane(PaneOp::CancelBank);
        EventBus::removeAll(kCancelBankTopic);
        cancleBank();
    });
}

QCoro::Task<> HomeClassService::getBanks()
{
    const QList<ContactsModels> entries = SQLHelper::getAllPartiesAndBanks(Session::businessId);
    form.pickList = entries;
    form.allPickParties = entries;
    qCDebug(lcLedger) << "pick lists:" << entries.size() << "parties";
    notifyListeners();
    co_return;
}

void HomeClassService::clearItem()
{
    partyList.addPartyNameController.clear();
    partyList.addPartyPhoneController.clear();
    form.pickerAddMode = false;
    selectedPartyType = -1;
    partyList.listLoading = false;
    partyList.searchClearVisible = false;
    notifyListeners();
}

void HomeClassService::cancleContact()
{
    applyPane(PaneOp::CancleContact);
    clearItem();
}

void HomeClassService::goToNextScreen()
{
    applyPane(PaneOp::GoToNextScreen);
    loadAllData(context);
    cancleContact();
}

void HomeClassService::showContacts()
{
    applyPane(PaneOp::ShowContacts);
    clearItem();
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include "ledgerlog.h"

#include <firebasedata.h>
#include <sqlhelper.h>

#include <banklogotable.h>
#include <bustopics.h>
#include <commonservice.h>
#include <eventbus.h>
#include <parentclass.h>
#include <session.h>
#include <uibridge.h>
#include <validation.h>

#include <s.h>

namespace {


// A new party's record path under the current business; empty when the
// business has none (or nobody is signed in), and then nothing is saved.
QString newPartyPath(const QString &offlineId)
{
    // The two early returns give an empty path, which saveClient and AddBank both test before they
    // touch the database. The session check comes first, so without a phone the business is not
    // even looked up.
    if (Session::phone.isEmpty())
        return {};
    const QString businessPath = SQLHelper::getBusinessFbId(Session::businessId);
    if (businessPath.isEmpty())
        return {};
    // The party's offline id is the last segment: a business path "b/5" and the offline id "77"
    // give "b/5/Clients/77".
    return businessPath + QStringLiteral("/Clients/") + offlineId;
}

} // namespace

// Listens for one "true" at a time. Any other message is ignored and leaves the subscription
// standing.
void HomeClassService::cancleBank()
{
    EventBus::subscribe(BusTopics::cancelBank, this, [this](const QString &message) {
        if (isDisposed() || message != QLatin1String("true"))
            return;
        applyPane(PaneOp::CancelBank);
        // Drops the topic's subscriptions before subscribing again; without this each "true" would
        // add one more handler, and the pane change would run once per handler.
        EventBus::removeAll(BusTopics::cancelBank);
        cancleBank();
    });
}

QCoro::Task<> HomeClassService::getBanks()
{
    addParty.banks = BankLogoTable::catalogue();
    // The catalogue must have at least one entry, as constFirst needs a non-empty list. This entry
    // is also the bank that AddBank uses when the user picks none.
    addParty.selectedModel = addParty.banks.constFirst();
    // At the section's start the party list's load has just read the same rows.
    const QList<ContactsModels> entries =
        m_picksFromLoad ? *std::exchange(m_picksFromLoad, std::nullopt)
                        : SQLHelper::getAllPartiesAndBanks(Session::businessId);
    // The exchange above empties m_picksFromLoad, so the loaded rows serve one call; a later call
    // queries the database unless a load has filled it again.
    pickerSearch->setParties(entries);
    qCDebug(lcLedger) << "pick lists:" << entries.size() << "parties";
    notifyListeners();
    co_return;
}

void HomeClassService::clearItem()
{
    partyList.addPartyNameController.clear();
    partyList.addPartyPhoneController.clear();
    addParty.clearForm();
    form.pickerAddMode = false;
    partyList.listLoading = false;
    partyList.searchClearVisible = false;
    notifyListeners();
}

void HomeClassService::cancleContact()
{
    applyPane(PaneOp::CancleContact);
    clearItem();
}

// The last step empties the form, so a caller must have taken what it needs from the typed fields
// before coming here.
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

void HomeClassService::customerSelect()
{
    addParty.kind = AddPartyState::Kind::Customer;
    // saveClient hands this to insertClient as a number, and compares it with "1" to choose
    // between the supplier and customer failure messages.
    addParty.partyType = QStringLiteral("0");
    addParty.title = S::of().add_customer_from_contacts();
    addParty.nameHint = QStringLiteral("Type Customer Name");
    notifyListeners();
}

void HomeClassService::supplierSelect()
{
    addParty.kind = AddPartyState::Kind::Supplier;
    addParty.partyType = QStringLiteral("1");
    addParty.title = S::of().add_supplier_contacts();
    addParty.nameHint = QStringLiteral("Type Supplier Name");
    notifyListeners();
}

void HomeClassService::bankSelect()
{
    // partyType keeps its earlier value here. The bank path doesn't read it, because SaveClient
    // branches on kind first.
    addParty.kind = AddPartyState::Kind::Bank;
    addParty.title = S::of().add_new_bank_account();
    addParty.nameHint = QStringLiteral("Account Number");
    notifyListeners();
}

void HomeClassService::setAddPartyName(const QString &text)
{
    // One field serves all three kinds: SaveClient reads it as the party's name, AddBank as the
    // account number.
    partyList.addPartyNameController = text;
}

void HomeClassService::setAddPartyMobile(const QString &text)
{
    partyList.addPartyPhoneController = text;
}

void HomeClassService::setAccountTitle(const QString &text)
{
    addParty.accountTitleController = text;
}

void HomeClassService::selectBank(int row)
{
    // A row outside the catalogue leaves the earlier selection in place; with 3 banks, rows 0 to 2
    // are accepted.
    if (row < 0 || row >= addParty.banks.size()) {
        qCWarning(lcLedger) << "no catalogue row" << row;
        return;
    }
    addParty.selectedModel = addParty.banks.at(row);
    notifyListeners();
}

QString HomeClassService::addPartyTitle() const
{
    // The stored title is empty until one of the select methods has set it, so the customer
    // wording stands in.
    return addParty.title.isEmpty() ? S::of().add_customer_from_contacts() : addParty.title;
}

QString HomeClassService::addPartyNameHint() const
{
    return addParty.nameHint.isEmpty() ? S::of().type_customer_name() : addParty.nameHint;
}

QCoro::Task<> HomeClassService::addPartyContinue()
{
    // Text left in the mobile field under another kind still counts.
    const qsizetype length = partyList.addPartyPhoneController.size();
    // The number is optional: an empty field passes, 1 to 9 characters stop here, and 10 or more
    // go on.
    if (length >= 1 && length <= 9) {
        UiBridge::showSnackBar(QStringLiteral("Invalid Mobile Number"));
        co_return;
    }
    co_await SaveClient();
}

// Checks access and input, then passes on to AddBank or to saveClient, whose name differs only in
// the case of its first letter.
QCoro::Task<> HomeClassService::SaveClient()
{
    const QPointer<HomeClassService> self(this);
    const QString access = co_await ParentClass::getAccess();
    // The service may be gone after the await, so self is tested before isDisposed, which needs a
    // living object.
    if (!self || isDisposed())
        co_return;
    if (!ParentClass::canWrite(access)) {
        ParentClass::showToast();
        co_return;
    }
    // Banks leave before the name check because AddBank has its own message for an empty account
    // number.
    if (addParty.kind == AddPartyState::Kind::Bank) {
        co_await AddBank();
        co_return;
    }
    const QString name = partyList.addPartyNameController.trimmed();
    if (name.isEmpty()) {
        UiBridge::showSnackBar(QStringLiteral("Name required!"));
        co_return;
    }
    const QString typed = partyList.addPartyPhoneController;
    // An empty field stays empty and never reaches dialledPhone, so a party without a number isn't
    // given one made from the dial code.
    const QString phone = typed.isEmpty()
                              ? QString()
                              : Validation::dialledPhone(CommonService::dialCodeGlobal, typed);
    co_await saveClient(name, phone);
}

QCoro::Task<> HomeClassService::saveClient(QString name, QString phone)
{
    const QString now = ParentClass::current_date_time();
    // The same id ends the record path and is stored with the row, so both must come from this one
    // call. A retry after a failure gets a new id and path.
    const QString offlineId = ParentClass::newOfflineId();
    const QString path = newPartyPath(offlineId);
    if (path.isEmpty())
        co_return;
    const qint64 id = SQLHelper::insertClient(Session::businessId, addParty.partyType.toLongLong(),
                                              name.trimmed(), path, now, phone, offlineId);
    // On failure the form isn't cleared, so the typed text is still there for another try.
    if (id < 0) {
        UiBridge::showSnackBar(addParty.partyType == QLatin1String("1")
                                   ? QStringLiteral("Supplier not added!")
                                   : QStringLiteral("Customer not added!"));
        co_return;
    }
    FirebaseData::sendSingleClientToFirebase(); // not awaited
    goToNextScreen();
}

QCoro::Task<> HomeClassService::AddBank()
{
    const QString bankName = addParty.selectedModel.name.trimmed();
    // The account number as typed, trimmed: its leading figures are its own.
    const QString accountNumber = partyList.addPartyNameController.trimmed();
    const QString accountTitle = addParty.accountTitleController.trimmed();
    const QString now = ParentClass::current_date_time();
    const QString offlineId = ParentClass::newOfflineId();
    const QString path = newPartyPath(offlineId);
    // This comes before the account number check, so without a path nothing is shown even if the
    // number is empty too.
    if (path.isEmpty())
        co_return;
    if (accountNumber.isEmpty()) {
        UiBridge::showToast(QStringLiteral("Account number required!"));
        co_return;
    }
    // The account title isn't part of the match: the same bank and number under another title
    // counts as a duplicate.
    if (SQLHelper::isBankExists(Session::businessId, bankName, accountNumber)) {
        UiBridge::showToast(QStringLiteral("Bank account already exist!"));
        // A duplicate ends like a successful save, with the list reloaded and the form cleared,
        // but no row is inserted.
        goToNextScreen();
        co_return;
    }
    const qint64 id = SQLHelper::insertBank(Session::businessId, bankName, path, now, accountNumber,
                                            accountTitle, offlineId);
    if (id < 0) {
        UiBridge::showToast(QStringLiteral("Bank account not added!"));
        co_return;
    }
    // No upload of its own: the row goes with the next pass of parties.
    UiBridge::showToast(QStringLiteral("Bank account added!"));
    goToNextScreen();
}

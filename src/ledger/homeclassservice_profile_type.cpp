// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include <sqlhelper.h>

#include <appsharedpref.h>
#include <parentclass.h>
#include <servicedialogs.h>
#include <uibridge.h>

#include <firebasedata.h>

#include <s.h>

namespace {

// Moves a party between customer and supplier, and deletes a party, each with its confirming texts
// and messages. The switch texts come from two tables looked up by the language preference, with
// an English sentence for languages they lack. Both actions check the user's rights, write the row
// first, and touch the selection and the pane only if a row changed. The upload and a fresh home
// list follow. Type 0 is a customer and 1 a supplier; other types are worded as bank accounts once
// deleted.
struct SwitchTexts
{
    // Compared exactly with the preference, so a longer form such as "ur-PK" would not match.
    QString language;
    // Starts with a space because the name is put directly before it.
    QString title; // follows the party's name
    QString text;  // follows the party's name
};

// The switch dialogs speak the preference `language`, not the catalogue.
const QList<SwitchTexts> &toSupplierTable()
{
    // Built on the first call and kept, so the reference handed out stays valid.
    static const QList<SwitchTexts> table = {
{QStringLiteral("ur"), QStringLiteral(" کو سپلائیر میں بدلیں؟ "), QStringLiteral(" کی سبھی انٹریز حفاظت کے ساتھ کسٹمر سے سپلائیر سیکشن میں ٹرانسفر کر دی جائیں گی۔ ")},
        {QStringLiteral("as"), QStringLiteral(" ko Supplier mein badlein?"), QStringLiteral(" ki sabhi entries safely Customer se Supplier section mein transfer kar di jayen gi.")},
        {QStringLiteral("sd"), QStringLiteral(" سپلائر کي تبديل ڪريو؟ "), QStringLiteral(" سڀئي داخلا محفوظ طور تي ڪسٽمر کان سپلائر سيڪشن ڏانهن منتقل ڪيا ويندا. ")},
        {QStringLiteral("fa"), QStringLiteral(" تغییر به تامین کننده؟ "), QStringLiteral(" تمام ورودی ها با خیال راحت از بخش مشتری به تامین کننده منتقل می شوند. ")},
        {QStringLiteral("ps"), QStringLiteral(" عرضه کوونکي ته بدلون ورکړئ؟ "), QStringLiteral(" ټولې داخلې به په خوندي ډول د پیرودونکي څخه عرضه کونکي برخې ته لیږدول کیږي. ")},
        {QStringLiteral("ar"), QStringLiteral(" التغيير إلى المورد؟ "), QStringLiteral(" سيتم نقل جميع الإدخالات بأمان من العميل إلى قسم المورد. ")},
    };
    return table;
}

// Holds the same languages as toSupplierTable(). One added to a single table would show English
// for the other direction.
const QList<SwitchTexts> &toCustomerTable()
{
    static const QList<SwitchTexts> table = {
        {QStringLiteral("ur"), QStringLiteral(" کو کسٹمر میں بدلیں؟ "), QStringLiteral(" کی سبھی انٹریز حفاظت کے ساتھ سپلائیر سے کسٹمر سیکشن میں ٹرانسفر کر دی جائیں گی۔ ")},
        {QStringLiteral("as"), QStringLiteral(" ko Customer mein badlein?"), QStringLiteral(" ki sabhi entries safely Supplier se Customer section mein transfer kar di jayen gi.")},
        {QStringLiteral("sd"), QStringLiteral(" کسٹمر کي تبديل ڪريو؟ "), QStringLiteral(" سڀئي داخلا محفوظ طور تي سپلائر کان ڪسٽمر سيڪشن ڏانهن منتقل ڪيا ويندا. ")},
        {QStringLiteral("fa"), QStringLiteral(" تغییر به مشتری؟ "), QStringLiteral(" تمام ورودی ها با خیال راحت از بخش تامین کننده به مشتری منتقل می شوند. ")},
        {QStringLiteral("ps"), QStringLiteral(" پیرودونکي ته بدلون ورکړئ؟ "), QStringLiteral(" ټولې داخلې به په خوندي ډول د عرضه کونکي څخه پیرودونکي برخې ته لیږدول کیږي. ")},
        {QStringLiteral("ar"), QStringLiteral(" التغيير إلى العميل؟ "), QStringLiteral(" سيتم نقل جميع الإدخالات بأمان من المورد إلى قسم العميل. ")},
    };
    return table;
}

// Finds the row of the language and puts the name before both texts. `to` and `from` are used only
// by the English fallback, as the table rows already name their direction.
std::pair<QString, QString> textsFor(const QList<SwitchTexts> &table, const QString &language,
                                     const QString &name, const QString &to, const QString &from)
{
    for (const SwitchTexts &row : table) {
        if (row.language == language)
            return {name + row.title, name + row.text};
    }
    // For "Shop A" becoming a supplier the title is "Change Shop A to Supplier?" and the text ends
    // "from Customer to Supplier section."
    return {QStringLiteral("Change ") + name + QStringLiteral(" to ") + to + u'?',
            QStringLiteral("All entries of ") + name + QStringLiteral(" will be safely transferred from ")
                + from + QStringLiteral(" to ") + to + QStringLiteral(" section.")};
}

} // namespace

// The first text is the dialog's title, the second its body; getInfo() unpacks them in that order.
std::pair<QString, QString> HomeClassService::toSupplierTexts(const QString &language,
                                                              const QString &name)
{
    return textsFor(toSupplierTable(), language, name, QStringLiteral("Supplier"),
                    QStringLiteral("Customer"));
}

std::pair<QString, QString> HomeClassService::toCustomerTexts(const QString &language,
                                                              const QString &name)
{
    return textsFor(toCustomerTable(), language, name, QStringLiteral("Customer"),
                    QStringLiteral("Supplier"));
}

// Prepares the supplier direction only. It never waits, so both texts are set when the call
// returns.
QCoro::Task<> HomeClassService::getInfo(QString name)
{
    std::tie(profile.switchTitle, profile.switchText)
        = toSupplierTexts(AppSharedPref::getInfo(QStringLiteral("language")), name);
    notifyListeners();
    co_return;
}

void HomeClassService::openTypeSwitch(QPointer<QObject> context)
{
    // A bank account has no counterpart to switch to, so the request stops here for any type but 0
    // and 1.
    if (selectedPartyType != 0 && selectedPartyType != 1)
        return;
    emit typeSwitchRequested(context);
}

// The open party's type changes; its entries stay, the collection date goes.
QCoro::Task<> HomeClassService::switchtchtoSupplier(int newType, QPointer<QObject> context)
{
    const QPointer<HomeClassService> self(this);
    const bool mayEdit = co_await profileMayEdit();
    if (!self || !mayEdit)
        co_return;
    // Copied before the write, the pane's closing and the refresh, so the message names the party
    // that was switched even if the members change.
    const QString partyId = selectedPartyId;
    const QString partyName = name;
    // When no row changes, the pane stays open and `selectedPartyType` keeps its old value, in
    // step with the row.
    if (SQLHelper::updateClientType(partyId, newType, ParentClass::current_date_time()) < 1) {
        UiBridge::showSnackBar(QStringLiteral("Something went wrong!"));
        co_return;
    }
    FirebaseData::sendSingleClientToFirebase();
    UiBridge::showSnackBar(partyName + (newType == 1 ? QStringLiteral("  is now a Supplier!")
                                                     : QStringLiteral("  is now a Customer!")));
    // The pane closes and the type is set before homeResume(), so the refresh already runs with
    // the party's new type.
    cancelCustomerProfile();
    selectedPartyType = newType;
    co_await homeResume(context);
    if (!self)
        co_return;
    FirebaseData::sendSingleClientToFirebase();
    notifyListeners();
}

QCoro::Task<> HomeClassService::deleteDialog(QPointer<QObject> context, QString partyId)
{
    const QPointer<HomeClassService> self(this);
    // Deleting has its own right, separate from the write access that profileMayEdit() tests, and
    // it is read straight from the preference.
    if (!ParentClass::canDelete(AppSharedPref::getInfo(QStringLiteral("access")))) {
        ParentClass::showToast();
        co_return;
    }
    const S &s = S::of();
    // Type 2 is tested by name here and the rest falls to supplier, while deleteCustomer() tests 1
    // and lets the rest fall to bank account. A new type would need a case in both.
    const QString title = selectedPartyType == 0   ? s.delete_customer()
                          : selectedPartyType == 2 ? s.delete_bank_account()
                                                   : s.delete_supplier();
    // The answer may come after this call has ended, so the callback holds its own copy of the
    // party id and a QPointer to the service. Answering no, or a service already gone, deletes
    // nothing.
    ServiceDialogs::confirm(context, title, s.no().toUpper(), s.yes().toUpper(),
                            [self, context, partyId](bool ok) {
                                if (ok && self)
                                    self->deleteCustomer(context, partyId);
                            });
}

// A soft delete of the party's row; its entries stay in the book.
QCoro::Task<> HomeClassService::deleteCustomer(QPointer<QObject> context, QString partyId)
{
    // Taken once so that the failure and success messages speak of the same kind of party. Nothing
    // in this method waits, so it needs no QPointer to itself.
    const int type = selectedPartyType;
    // With no row changed the selection is kept, so the party stays open.
    if (SQLHelper::deleteClient(partyId, ParentClass::current_date_time()) < 1) {
        UiBridge::showSnackBar(type == 0   ? QStringLiteral("Customer not deleted!")
                               : type == 1 ? QStringLiteral("Supplier not deleted")
                                           : QStringLiteral("Bank account not deleted!"));
        notifyListeners();
        co_return;
    }
    FirebaseData::sendSingleClientToFirebase();
    UiBridge::showSnackBar(type == 0   ? QStringLiteral("Customer deleted!")
                           : type == 1 ? QStringLiteral("Supplier Deleted!")
                                       : QStringLiteral("Bank account deleted!"));
    // The selection is emptied only after the delete took effect, and before the refresh, so
    // homeResume() does not start with a deleted party still selected.
    selectedPartyId.clear();
    name.clear();
    selectedPartyPhotoPath.clear();
    // A profile left open would write to the deleted row.
    if (flags.profileVisible)
        cancelCustomerProfile();
    notifyListeners();
    // Not awaited; listeners have already been told of the cleared selection, so the pane need not
    // wait for the list.
    homeResume(context);
}

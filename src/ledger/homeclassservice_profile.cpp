// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "homeclassservice.h"

#include "ledgerlog.h"

#include <sqlhelper.h>

#include <appsharedpref.h>
#include <apputil.h>
#include <parentclass.h>
#include <partyaddress.h>
#include <servicedialogs.h>
#include <storagepermission.h>
#include <validation.h>

#include <firebasedata.h>

#include <s.h>

#include <QFile>

#include <chrono>

namespace {

// Fills the shared `profile` state for the party profile pane from one stored row, and changes it
// as the user moves between editors or picks a photo. getDataCustomerProfile() resets the state
// first and then copies in what the row holds, so a reload also drops text typed but not saved.
// click() picks the open editor and the pane's title, and setProfileField() keeps the typed text
// in `profile`, where updateName() later reads it. Changing the photo first asks profileMayEdit(),
// then writes the file, the row and the upload in that order.
QString textOf(const QVariantMap &row, const char *column)
{
    // A missing column gives an invalid QVariant, which also counts as null, so callers need only
    // test for an empty text.
    const QVariant value = row.value(QLatin1String(column));
    return value.isNull() ? QString() : value.toString();
}

// A photo name is a bare file name in the photo folder: a separator or ".."
// would reach outside it.
bool isBareFileName(const QString &name)
{
    // The ".." test looks anywhere in the name, so "a..b" is refused as well as "..".
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QLatin1String(".."));
}

// Names a new photo by the wall clock in microseconds, figures only, so the result passes
// isBareFileName() when the row is read again.
QString microsecondsNow()
{
    using namespace std::chrono;
    return QString::number(
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

} // namespace

// Shows the refusal toast itself, so a caller that gets false just returns. The answer may come on
// a later turn, which is why callers hold a QPointer to the service and test it before touching
// members.
QCoro::Task<bool> HomeClassService::profileMayEdit()
{
    const QString access = co_await ParentClass::getAccess();
    if (ParentClass::canWrite(access))
        co_return true;
    ParentClass::showToast();
    co_return false;
}

void HomeClassService::showCustomerProfiles()
{
    applyPane(PaneOp::ShowCustomerProfiles);
    // Type 2 is a bank account, as deleteDialog() titles it: the pane opens but no profile row is
    // loaded. For the others the load has no co_await, so it is finished when the call returns.
    if (selectedPartyType != 2)
        getDataCustomerProfile(selectedPartyId);
}

void HomeClassService::resetDateCustomerProfile()
{
    // The dial code lives in `ledger`, not in `profile`, so it is reset on its own. Without this a
    // party whose phone has no code would show the previous party's.
    profile.clearParty();
    ledger.phoneDialCode = QStringLiteral("+92");
}

void HomeClassService::topTextCustomerProfil(QString title)
{
    profile.title = title;
    notifyListeners();
}

QCoro::Task<> HomeClassService::getDataCustomerProfile(QString partyId)
{
    resetDateCustomerProfile();
    // Must follow the reset. saveNotification() writes to the row named here, not to
    // selectedPartyId.
    profile.partyId = partyId;
    topTextCustomerProfil(S::of().customerProfile());
    getCitiList();

    const QList<QVariantMap> rows = SQLHelper::getClientData(partyId);
    // With no row the fields stay as the reset left them, and the listeners still hear of it.
    if (rows.isEmpty()) {
        notifyListeners();
        co_return;
    }
    const QVariantMap &row = rows.first();
    const QString storedName = textOf(row, "name");
    const QString status = textOf(row, "status");
    const QString phone = textOf(row, "phone");
    const QString notification = textOf(row, "notification");
    const QString cnic = textOf(row, "cnic");

    if (!storedName.isEmpty())
        profile.nameField = storedName;
    // A CNIC may carry more after a ":"; the part before it decides.
    if (cnic.section(u':', 0, 0).trimmed().size() >= 13)
        profile.cnicField = cnic;
    if (!phone.isEmpty()) {
        const QStringList pieces = phone.split(u'-');
        QString number = phone;
        // "92-3001234567" gives the dial code "92" and the number "3001234567". With no hyphen, or
        // more than one, the whole text is taken as the number and the dial code stays "+92" from
        // the reset.
        if (pieces.size() == 2) {
            ledger.phoneDialCode = pieces.first();
            number = pieces.last();
        }
        profile.mobileField = Validation::remove92(number);
    }
    if (!status.isEmpty()) {
        // A status that can't be read as an address leaves the separate parts alone, while the
        // one-line form is still made from the raw text.
        if (const std::optional<PartyAddress> address = PartyAddress::read(status)) {
            profile.flat = address->flat;
            profile.landmark = address->landmark;
            profile.pincode = address->pincode;
            profile.city = address->city;
            profile.province = address->state;
        }
        profile.addressLine = PartyAddress::oneLineOf(status);
    }

    // The login phone is passed because read() takes the SMS switches from the text only for a
    // Pakistani login.
    const PartySmsSetting sms = PartySmsSetting::read(notification,
                                                      AppSharedPref::getInfo(QStringLiteral("phone")));
    profile.smsOn = sms.smsOn;
    profile.ledgerShare = sms.ledgerShare;
    profile.payment = sms.payment;
    profile.smsLanguage = sms.language;
    profile.trailing = sms.trailing;

    profile.localPhotoName = textOf(row, "local_path");
    profile.storedPhotoAddress = textOf(row, "storage_path");
    const QString &local = profile.localPhotoName;
    const QString &stored = profile.storedPhotoAddress;
    // The word "deleted" in place of a name matches neither branch, so no photo field is set and
    // the stored address is not used instead.
    if (local.isEmpty()) {
        if (!stored.isEmpty() && !StoragePermission::isGranted())
            profile.photoAddressToShow = stored;
    } else if (local != QLatin1String("deleted")) {
        // The name comes from the row and is joined to a folder path below, so it is checked
        // first. A refused name falls back to the stored address.
        if (!isBareFileName(local)) {
            qCWarning(lcLedger) << "party photo name is not a bare file name; not shown";
            profile.photoAddressToShow = stored;
        } else if (StoragePermission::request()) {
            // The row holds the name without folder or extension; ".jpg" is added here just as
            // getImagesCustomerProfil() adds it when writing. The folder text is joined directly,
            // so it has to end in a separator.
            profile.photoFile = AppUtil::createFolderInAppDocDir() + local + QStringLiteral(".jpg");
        } else {
            profile.photoAddressToShow = stored;
        }
    }
    notifyListeners();
}

// A key other than the four fields, such as the "back" sent by closeCustomerProfile(), closes the
// editor and restores the pane's own title.
void HomeClassService::click(QString key)
{
    using Editor = PartyProfileState::Editor;
    const S &s = S::of();
    if (key == QLatin1String("name")) {
        profile.editor = Editor::Name;
        profile.title = s.customer_name();
    } else if (key == QLatin1String("phone")) {
        profile.editor = Editor::Phone;
        profile.title = s.phone_number();
    } else if (key == QLatin1String("cnic")) {
        profile.editor = Editor::Cnic;
        profile.title = s.cnic();
    } else if (key == QLatin1String("address")) {
        profile.editor = Editor::Address;
        profile.title = s.address();
    } else {
        profile.editor = Editor::None;
        profile.title = s.customerProfile();
    }
    notifyListeners();
}

// Listeners are not told and nothing is saved here. City and province have no case, as they are
// set by selecCitiy() and selecprovince().
void HomeClassService::setProfileField(PartyProfileState::Field field, QString text)
{
    using Field = PartyProfileState::Field;
    switch (field) {
    case Field::Name: profile.nameField = text; break;
    case Field::Mobile: profile.mobileField = text; break;
    case Field::Cnic: profile.cnicField = text; break;
    case Field::Flat: profile.flat = text; break;
    case Field::Landmark: profile.landmark = text; break;
    case Field::Pincode: profile.pincode = text; break;
    }
}

QCoro::Task<> HomeClassService::getImagesCustomerProfil(QString partyId)
{
    const QPointer<HomeClassService> self(this);
    const bool mayEdit = co_await profileMayEdit();
    // The service may be gone after the wait, so `self` is tested before any member is used.
    if (!self || !mayEdit)
        co_return;
    const QString picked = ServiceDialogs::openFile(context, QStringLiteral("images"),
                                                    {QStringLiteral("jpg"), QStringLiteral("png")});
    if (picked.isEmpty())
        co_return;
    const QString folder = AppUtil::createFolderInAppDocDir();
    if (folder.isEmpty())
        co_return;
    const QString name = microsecondsNow();
    const QString copy = folder + name + QStringLiteral(".jpg");
    // The copy comes before the state and the row change, so a failed copy leaves the old photo in
    // place.
    if (!AppUtil::copyFile(picked, copy)) {
        qCWarning(lcLedger) << "party photo copy failed";
        co_return;
    }
    profile.photoFile = copy;
    // Only the bare name is kept and stored; the path is rebuilt on each load.
    profile.localPhotoName = name;
    notifyListeners();
    SQLHelper::updateClientImage(partyId, name);
    co_await FirebaseData::sendSingleClientToFirebase();
    if (!self)
        co_return;
    notifyListeners();
}

void HomeClassService::cancelCustomerProfile()
{
    applyPane(PaneOp::CancelCustomerProfile);
}

void HomeClassService::closeCustomerProfile(QString partyId)
{
    // With an editor open, closing goes back one step only: the editor shuts and the row is read
    // again, which discards unsaved typing. The pane itself closes on the next call.
    if (profile.editor != PartyProfileState::Editor::None) {
        click(QStringLiteral("back"));
        getDataCustomerProfile(partyId);
        return;
    }
    // Not awaited, so the pane closes without waiting for the upload.
    FirebaseData::sendSingleClientToFirebase();
    cancelCustomerProfile();
}

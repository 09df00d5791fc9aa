// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "createstaffservice.h"
#include "stafflog.h"

#include <sqlhelper.h>

#include <appclock.h>
#include <apptimer.h>
#include <appsharedpref.h>
#include <bustopics.h>
#include <datepattern.h>
#include <eventbus.h>
#include <firebasedata.h>
#include <parentclass.h>
#include <session.h>
#include <textform.h>
#include <uibridge.h>
#include <validation.h>

#include <s.h>

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>

#include <cmath>

// Holds what the add-staff and give-salary forms contain, checks it and stores it as rows through
// SQLHelper. Typed text arrives through setField; calls that change what is shown notify the pane.
// A save tests the access right, stores the row, starts a FirebaseData send without waiting and
// calls showSuccess, which later publishes the close message on the EventBus. The service may be
// deleted during the access wait, so a QPointer is checked before members are touched again.
// createPayment must run before a new payment is saved, as it sets the member and the record path.
const QDate CreateStaffService::kFirstDay(2015, 8, 1);

namespace {


// An id of "0" counts as no business, the same as an empty one; both saves stop on it before they
// insert.
bool hasBusiness(const QString &businessId)
{
    return !businessId.isEmpty() && businessId != QLatin1String("0");
}

} // namespace

CreateStaffService::CreateStaffService(QObject *parent)
    : Notifier(parent)
{
}

// refusal and SaveStaff both go through here, so the hours tested are the hours stored: "8 h" is
// tested and stored as "8".
QString CreateStaffService::cleanHours(const QString &text)
{
    return TextForm::cleanAmount(text);
}

std::optional<double> CreateStaffService::readNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// ---- add staff ----

void CreateStaffService::getItems()
{
    nameController.clear();
    numberController.clear();
    notifyListeners();
}

void CreateStaffService::setField(Field field, const QString &text)
{
    switch (field) {
    case Field::Name: nameController = text; break;
    case Field::Number: numberController = text; break;
    case Field::Cnic: cnicController = text; break;
    case Field::Salary: salaryController = text; break;
    case Field::WorkingHours: workingHoursController = text; break;
    case Field::Amount: amountController = text; break;
    case Field::Details: detailsController = text; break;
    }
}

// Sets two texts as a pair: salaryType is what SaveStaff stores and must keep the spellings
// payRates compares with, periodWord is what the pane shows. A choice outside the four changes
// neither but still notifies.
void CreateStaffService::setTime(const QString &choice)
{
    if (choice == u"month") {
        salaryType = QStringLiteral("Monthly");
        periodWord = QStringLiteral("Month");
    } else if (choice == u"week") {
        salaryType = QStringLiteral("Weekly");
        periodWord = QStringLiteral("Week");
    } else if (choice == u"daily") {
        salaryType = QStringLiteral("Daily");
        periodWord = QStringLiteral("Daily");
    } else if (choice == u"hour") {
        salaryType = QStringLiteral("Hourly");
        periodWord = QStringLiteral("Hour");
    }
    notifyListeners();
}

// Keeps the date in two forms: 5 March 2024 becomes pickedDate "2024-03-05" and dateController "05
// Mar, 2024". SaveStaff stores pickedDate, whereas paymentDone converts dateController back.
void CreateStaffService::chooseDateStart(QDate date)
{
    pickedDay = TextForm::twoFigures(date.day());
    pickedMonth = TextForm::twoFigures(date.month());
    pickedDate = (QString::number(date.year()) + QLatin1Char('-') + pickedMonth + QLatin1Char('-')
                  + pickedDay)
                     .trimmed();
    dateController = ParentClass::dateFormat_month_eng(TextForm::kStorageDay, TextForm::kEditorDate,
                                                       pickedDate);
    notifyListeners();
}

// The first failing test decides, so one click gives one toast. The joining date is not among
// them: SaveStaff tests it after the access right.
std::optional<QString> CreateStaffService::refusal() const
{
    // The emptiness tests look at the texts as typed.
    if (nameController.isEmpty())
        return QStringLiteral("Name Required");
    if (numberController.isEmpty())
        return QStringLiteral("Number Required");
    if (cnicController.isEmpty())
        return QStringLiteral("CNIC Required");
    if (cnicController.size() < kCnicLength)
        return QStringLiteral("Enter valid CNIC");
    if (salaryController.isEmpty())
        return QStringLiteral("Staff Salary Required");
    // Every mark prices the day from the salary: one that does not read as a
    // number would make each later mark stop without a word.
    if (!readNumber(salaryController))
        return QStringLiteral("Enter Valid Salary");
    if (workingHoursController.isEmpty())
        return QStringLiteral("Working Hour Required");
    // "24" passes and "24.5" is refused, as is a text with no figures left after cleaning. Zero
    // passes; payRates then skips its division by the hours.
    const std::optional<double> hours = readNumber(cleanHours(workingHoursController));
    if (!hours || *hours > kMaxWorkingHours)
        return QStringLiteral("Invalid Hours");
    return std::nullopt;
}

QCoro::Task<bool> CreateStaffService::mayWrite()
{
    const QString access = co_await ParentClass::getAccess();
    if (ParentClass::canWrite(access))
        co_return true;
    UiBridge::showAccessDenied(); // getAccess has started a fresh read
    co_return false;
}

QCoro::Task<> CreateStaffService::saveClicked()
{
    if (const std::optional<QString> why = refusal()) {
        UiBridge::showToast(*why);
        co_return;
    }
    co_await SaveStaff();
}

QCoro::Task<> CreateStaffService::SaveStaff()
{
    // Becomes null when the service is deleted during the access wait; reading a member without
    // this test would then use freed memory.
    const QPointer<CreateStaffService> self(this);
    const bool allowed = co_await mayWrite();
    if (!self || !allowed)
        co_return;
    if (pickedDate.isEmpty()) {
        UiBridge::showToast(QStringLiteral("Select Joining Date"));
        co_return;
    }
    // From here each way out has to call hideProgress, or the please-wait notice would stay up.
    UiBridge::showProgress(S::of().please_wait());
    const QString name = nameController.trimmed();
    const QString number = numberController.trimmed();
    const QString salary = salaryController.trimmed();
    const QString hours = cleanHours(workingHoursController);
    const QString now = ParentClass::current_date_time();

    const QString business = Session::businessId;
    const QString businessPath = hasBusiness(business) ? SQLHelper::getBusinessFbId(business)
                                                       : QString();
    if (!hasBusiness(business) || Session::phone.isEmpty() || businessPath.isEmpty()) {
        qCWarning(lcStaff) << "add staff: no current business, login or business path";
        UiBridge::hideProgress();
        notifyListeners();
        co_return;
    }
    // One id ends the record path and is also stored beside it, so the row and the path name the
    // same record.
    const QString offlineId = ParentClass::newOfflineId();
    const qint64 id = SQLHelper::insertStaff(
        business, name, Validation::formatPhone(number), salary, hours, pickedDate, now,
        salaryType, businessPath + QStringLiteral("/StaffBook/") + offlineId,
        now.left(TextForm::kStorageDay.size()), offlineId, cnicController);
    UiBridge::hideProgress();
    if (id < 0) {
        UiBridge::showToast(QStringLiteral("Staff not saved!"));
    } else {
        qCDebug(lcStaff) << "add staff: member" << id << "stored";
        FirebaseData::sendStaff(true); // not awaited
        showSuccess(QStringLiteral("hideContact"));
    }
    notifyListeners();
}

void CreateStaffService::closeAddStaff()
{
    EventBus::publish(BusTopics::cancelView, QStringLiteral("hideContact"));
}

void CreateStaffService::showSuccess(const QString &closeMessage)
{
    // The pane is told first and can show its success screen; the flag falls again after
    // kCloseDelayMs, 1000 ms, just before the close message.
    success = true;
    notifyListeners();
    // Runs even when the pane was closed meanwhile: the section then just
    // reloads once more.
    AppTimer::singleShot(kCloseDelayMs, QCoreApplication::instance(), [self = QPointer<CreateStaffService>(this),
                                                  closeMessage] {
        if (self)
            self->success = false;
        EventBus::publish(BusTopics::cancelView, closeMessage);
        // Tested a second time because the close message may lead to the pane, and this service
        // with it, being deleted.
        if (self)
            self->notifyListeners();
    });
}

// ---- give salary ----

QCoro::Task<> CreateStaffService::createPayment(QString mode, QString id, StaffModel model)
{
    // Awaits nothing, so the whole body runs inside the call and the fields are filled when it
    // returns. The GiveSalary constructor relies on that.
    staffId = id;
    const QList<QVariantMap> rows = SQLHelper::getSingleStaff(id);
    if (!rows.isEmpty())
        staffFbId = TextForm::nullToEmpty(
            TextForm::ofSqlOrEmpty(rows.first().value(QStringLiteral("fbId"))));
    else
        staffFbId.clear(); // a member that cannot be read is not paid
    dateController = DatePattern::format(TextForm::kEditorDate, AppClock::now());
    if (mode == u"edit") {
        const std::optional<double> amount = readNumber(model.amount);
        amountController = amount ? TextForm::amount(*amount) : QString();
        detailsController = model.details;
        dateController = ParentClass::dateFormat_month_eng(TextForm::kStorageDay,
                                                           TextForm::kEditorDate, model.paymentDate);
    }
    notifyListeners();
    co_return;
}

void CreateStaffService::startListen()
{
    EventBus::subscribe(BusTopics::showSalary, this, [this](const QString &message) {
        if (message.isEmpty())
            return;
        const QList<StaffModel> members = SQLHelper::getStaffById(Session::businessId, message);
        if (!members.isEmpty())
            createPayment(QStringLiteral("new"), members.first().id, members.first()); // not awaited
        // startListen adds a handler on each call, so the old one is removed first; otherwise the
        // next message would run createPayment twice.
        EventBus::removeAll(BusTopics::showSalary);
        startListen();
    });
}

// mode and model are taken by value, so the coroutine owns copies that last through the access
// wait, where references could dangle. The access right is tested ahead of the amount; saveClicked
// tests its fields first.
QCoro::Task<> CreateStaffService::saveSalaryClicked(QString mode, StaffModel model)
{
    const QPointer<CreateStaffService> self(this);
    const bool allowed = co_await mayWrite();
    if (!self || !allowed)
        co_return;
    co_await paymentDone(mode, model);
}

// Has no co_await, so once entered it runs to its end without suspending. In the edit mode
// model.id is the payment to change; a new payment takes its member from staffId and staffFbId,
// which createPayment set.
QCoro::Task<> CreateStaffService::paymentDone(QString mode, StaffModel model)
{
    const QString amountText = amountController.trimmed();
    const QString details = detailsController.trimmed();
    const QString now = ParentClass::current_date_time();
    AppSharedPref::saveInfo(QStringLiteral("device_activity_date"), now);
    if (amountText.isEmpty()) {
        UiBridge::showToast(QStringLiteral("Enter Amount"));
        co_return;
    }
    // Letters would be stored as typed and counted as nothing by the month.
    const std::optional<double> amount = readNumber(amountText);
    // "0.5" is refused and "1" passes. The number serves this test alone; the row gets the trimmed
    // text.
    if (!amount || *amount < 1) {
        UiBridge::showToast(QStringLiteral("Enter Valid Amount"));
        co_return;
    }
    const QString paymentDate = ParentClass::dateFormat_month_eng(
        TextForm::kEditorDate, TextForm::kStorageDay, dateController);

    if (mode == u"edit") {
        const int changedRows = SQLHelper::updateSalary(model.id, amountText, details, paymentDate,
                                                        ParentClass::current_date_time());
        if (changedRows < 1) {
            qCWarning(lcStaff) << "give salary: payment" << model.id << "not changed";
            // A database that failed says so, and the form stays as typed to be
            // saved again; a payment that is gone changes nothing, silently.
            if (changedRows < 0)
                UiBridge::showToast(QStringLiteral("Staff not saved!"));
            co_return;
        }
        qCDebug(lcStaff) << "give salary: payment" << model.id << "changed";
        UiBridge::releaseFocus();
        FirebaseData::sendSalary(false); // not awaited
        showSuccess(QStringLiteral("cancelSalary"));
        co_return;
    }

    if (!hasBusiness(Session::businessId) || Session::phone.isEmpty()) {
        qCWarning(lcStaff) << "give salary: no current business or login";
        co_return;
    }
    // Without the member's row there is no path to hang the payment under.
    if (staffFbId.isEmpty()) {
        qCWarning(lcStaff) << "give salary: member" << staffId << "has no record path";
        UiBridge::showToast(QStringLiteral("Staff not found!"));
        co_return;
    }
    const QString offlineId = ParentClass::newOfflineId();
    const qint64 id = SQLHelper::insertSalary(Session::businessId, amountText, details, paymentDate,
                                              now, staffId,
                                              staffFbId + QStringLiteral("/Salary/") + offlineId,
                                              offlineId);
    if (id <= 0) {
        qCWarning(lcStaff) << "give salary: payment of member" << staffId << "not stored";
        UiBridge::showToast(QStringLiteral("Staff not saved!"));
        co_return;
    }
    qCDebug(lcStaff) << "give salary: payment" << id << "of member" << staffId << "stored";
    UiBridge::releaseFocus();
    // Raised ahead of showSuccess so the pane is told before the staff report hears of the
    // payment; showSuccess then sets it again and starts the closing delay.
    success = true;
    notifyListeners();
    EventBus::publish(BusTopics::showStaffReport, staffId);
    FirebaseData::sendSalary(false); // not awaited
    showSuccess(QStringLiteral("cancelSalary"));
}

void CreateStaffService::closeSalary()
{
    EventBus::publish(BusTopics::cancelView, QStringLiteral("cancelSalary"));
}

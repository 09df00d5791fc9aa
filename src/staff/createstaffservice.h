// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <notifier.h>
#include <staffmodel.h>

#include <QDate>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

// The state of the add-staff and give-salary panes: their fields, the salary
// type, the picked date and the success flag. Each pane makes its own and
// drops it when it goes, so a pane that opens again starts afresh.
class CreateStaffService : public Notifier
{
    Q_OBJECT

public:
    explicit CreateStaffService(QObject *parent = nullptr);

    // ---- fields (the panes set them through setField as the user types) ----
    QString nameController;
    QString numberController;
    QString cnicController;
    QString salaryController;
    QString workingHoursController;
    QString amountController;
    QString detailsController;
    // "dd MMM, yyyy"; set by the service only.
    QString dateController;

    // The value stored in `time_period`, and the word shown after the salary.
    QString salaryType = QStringLiteral("Monthly");
    QString periodWord = QStringLiteral("Month");
    QString pickedDay;
    QString pickedMonth;
    // "yyyy-MM-dd"; empty until the user picks a date.
    QString pickedDate;
    bool success = false;

    // Give salary: the member paid and the parent of the payment's path.
    QString staffId;
    QString staffFbId;

    static constexpr int kNameLength = 11;
    static constexpr int kFieldLength = 20;
    static constexpr int kCnicLength = 11;
    static constexpr double kMaxWorkingHours = 24;
    // The success screen shows this long before the pane asks to close.
    static constexpr int kCloseDelayMs = 1000;
    // The date pickers' range: from this day to today.
    static const QDate kFirstDay;

    enum class Field { Name, Number, Cnic, Salary, WorkingHours, Amount, Details };
    // What the user typed; no notification, the field shows it already.
    void setField(Field field, const QString &text);

    // ---- add staff ----
    void getItems();
    // "month", "week", "daily" or "hour".
    void setTime(const QString &choice);
    void chooseDateStart(QDate date);
    // The Save button: the field tests in form order, each refusal a toast,
    // then SaveStaff.
    QCoro::Task<> saveClicked();
    QCoro::Task<> SaveStaff();
    // The close control.
    void closeAddStaff();

    // ---- give salary ----
    QCoro::Task<> createPayment(QString mode, QString staffId, StaffModel model);
    // Refills the pane for the member a "showSalary" message names.
    void startListen();
    // The Save button: the access right, then paymentDone.
    QCoro::Task<> saveSalaryClicked(QString mode, StaffModel model);
    QCoro::Task<> paymentDone(QString mode, StaffModel model);
    void closeSalary();

    // The working-hours text as stored: trimmed, only figures and points.
    static QString cleanHours(const QString &text);
    // A typed number as the pay rules read it; nothing when it is none.
    static std::optional<double> readNumber(const QString &text);

private:
    // The field tests of the add-staff Save, in form order; the first
    // refusal's toast, or nothing when every field passes.
    std::optional<QString> refusal() const;
    // The device's write right; the "Access Denied" dialog without it.
    static QCoro::Task<bool> mayWrite();
    // The success screen, then after a second the close message.
    void showSuccess(const QString &closeMessage);
};

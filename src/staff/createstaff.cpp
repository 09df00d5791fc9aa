// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "createstaff.h"

#include "createstaffservice.h"

#include <commonhelper.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <kitstyle.h>
#include <parentclass.h>
#include <s.h>
#include <usertext.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the add-staff form and keeps it in step with m_service, which holds the state. Typed text
// goes into the service through setField; when the service signals changed, rebuild copies its
// texts, date, period word and success flag back into the widgets. The constructor makes the
// widgets before it connects anything, because rebuild uses them without null checks. The
// salary-type buttons share one index across kTypes, the label array and m_types, so those three
// must keep the same order.
struct TypeChoice
{
    const char *choice; // setTime's argument, also the period word in lower case
    const char *name;
};
// Each choice must equal periodWord in lower case, or rebuild marks no button. The third is
// "daily" and not "day" because setTime answers it with the word "Daily".
constexpr TypeChoice kTypes[] = {
    {"month", "createStaffMonthly"},
    {"week", "createStaffWeekly"},
    {"daily", "createStaffDaily"},
    {"hour", "createStaffHourly"},
};

} // namespace

CreateStaff::CreateStaff(const QString &first, const QString &second, QWidget *parent)
    : StaffFormPane(QStringLiteral("createStaff"), QStringLiteral("Staff Added"), parent)
{
    Q_UNUSED(first);
    Q_UNUSED(second);
    const S &s = S::of();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    KitAppBar *bar = CommonHelper::appbar(s.add_staff(), [this] { m_service->closeAddStaff(); }, this);
    bar->setObjectName(QStringLiteral("createStaffBar"));
    bar->closeButton()->setObjectName(QStringLiteral("createStaffClose"));
    outer->addWidget(bar);

    QVBoxLayout *layout = addBody(outer, QStringLiteral("createStaffBody"), 12);
    QWidget *body = layout->parentWidget();

    m_name = addField(layout, body, QStringLiteral("createStaffName"), QStringLiteral("person"),
                      s.name(), CreateStaffService::kNameLength);
    m_number = addField(layout, body, QStringLiteral("createStaffNumber"), QStringLiteral("phone"),
                        s.mobile_number(), CreateStaffService::kFieldLength);
    m_cnic = addField(layout, body, QStringLiteral("createStaffCnic"), QString(), s.cnic_number(),
                      CreateStaffService::kFieldLength);

    layout->addWidget(caption(s.select_salary_type(), QStringLiteral("createStaffTypeLabel"), body));
    auto *types = new QHBoxLayout;
    types->setSpacing(8);
    const QString labels[] = {s.monthly(), s.weekly(), s.daily(), s.hourly()};
    for (int i = 0; i < 4; ++i) {
        auto *type = new KitButton(body);
        type->setObjectName(QString::fromLatin1(kTypes[i].name));
        type->setText(labels[i]);
        type->setFont(CommonHelper::font(ParentClass::changeSize(14)));
        type->setTextColor(KitStyle::ink());
        type->setCursor(Qt::PointingHandCursor);
        type->setMinimumHeight(44);
        // A copy for the lambda, which outlives this turn of the loop.
        const QString choice = QString::fromLatin1(kTypes[i].choice);
        connect(type, &QAbstractButton::clicked, this, [this, choice] { m_service->setTime(choice); });
        types->addWidget(type, 1);
        m_types.append(type);
    }
    layout->addLayout(types);

    auto *salaryRow = new QHBoxLayout;
    salaryRow->setSpacing(10);
    // The fixed "Rs", not the business currency.
    salaryRow->addWidget(CommonHelper::CommonTextbold(QStringLiteral("Rs"), KitStyle::titleInk(), 16, body));
    auto *salaryColumn = new QVBoxLayout;
    salaryColumn->setContentsMargins(0, 0, 0, 0);
    m_salary = addField(salaryColumn, body, QStringLiteral("createStaffSalary"), QString(),
                        s.enter_staff_salary(), CreateStaffService::kFieldLength);
    salaryRow->addLayout(salaryColumn, 1);
    m_period = CommonHelper::CommonTextbold(QString(), KitStyle::titleInk(), 16, body);
    m_period->setObjectName(QStringLiteral("createStaffPeriod"));
    salaryRow->addWidget(m_period);
    layout->addLayout(salaryRow);

    auto *halves = new QHBoxLayout;
    halves->setSpacing(10);
    auto *hoursColumn = new QVBoxLayout;
    hoursColumn->setContentsMargins(0, 0, 0, 0);
    m_hours = addField(hoursColumn, body, QStringLiteral("createStaffHours"), QStringLiteral("clock"),
                       s.working_hours(), CreateStaffService::kFieldLength);
    halves->addLayout(hoursColumn, 1);
    // The label that shows the date comes back through &m_date; rebuild writes to it, so it has to
    // exist before the first run.
    m_dateBox = dateBox(QStringLiteral("createStaffDate"), s.joining_date(), &m_date, body);
    halves->addWidget(m_dateBox, 1);
    layout->addLayout(halves);
    numberFields({m_number, m_cnic, m_salary, m_hours});
    layout->addStretch(1);

    // The task starts within the click, so the field tests and their toast come before any
    // waiting.
    addSaveBar(outer, QStringLiteral("createStaffSave"), [this] {
        m_service->saveClicked(); // not awaited
    });

    // setField sends no notification, so a keystroke does not come back through rebuild and
    // rewrite the field being typed in.
    UserText::connect(m_name, this, [this](const QString &t) { m_service->setField(CreateStaffService::Field::Name, t); });
    UserText::connect(m_number, this, [this](const QString &t) { m_service->setField(CreateStaffService::Field::Number, t); });
    UserText::connect(m_cnic, this, [this](const QString &t) { m_service->setField(CreateStaffService::Field::Cnic, t); });
    UserText::connect(m_salary, this, [this](const QString &t) { m_service->setField(CreateStaffService::Field::Salary, t); });
    UserText::connect(m_hours, this, [this](const QString &t) { m_service->setField(CreateStaffService::Field::WorkingHours, t); });
    connect(m_service, &CreateStaffService::changed, this, &CreateStaff::rebuild);

    // Comes after the connect above, so the notification it sends can reach rebuild.
    m_service->getItems();
    // Called directly as well, so the period word, date hint and marked type are right from the
    // start: with the service's defaults that is "/Month" and the monthly button.
    rebuild();
    // Focus waits for the event loop, after the constructor has returned. m_name is the timer's
    // context, so nothing runs if the field is gone by then.
    QTimer::singleShot(0, m_name, [name = m_name] { name->setFocus(); });
}

void CreateStaff::rebuild()
{
    const CreateStaffService &s = *m_service;
    showText(m_name, s.nameController);
    showText(m_number, s.numberController);
    showText(m_cnic, s.cnicController);
    showText(m_salary, s.salaryController);
    showText(m_hours, s.workingHoursController);
    m_period->setText(QStringLiteral("/") + s.periodWord);
    // Without a date the label shows the field's name in muted ink as a hint; a picked date such
    // as "05 Mar, 2024" replaces it in the normal ink.
    m_date->setText(s.dateController.isEmpty() ? S::of().joining_date() : s.dateController);
    KitStyle::tint(m_date, s.dateController.isEmpty() ? KitStyle::mutedInk() : KitStyle::ink());
    // "Month" becomes "month" and matches kTypes[0]; the four texts differ, so at most one button
    // is marked.
    const QString chosen = s.periodWord.toLower();
    for (int i = 0; i < m_types.size(); ++i) {
        const bool on = chosen == QLatin1String(kTypes[i].choice);
        m_types[i]->setDecoration(on ? CommonHelper::strokeboxDecorationOrange()
                                     : CommonHelper::strokeboxDecoration());
        m_types[i]->setProperty("chosen", on);
    }
    showSuccess(s.success);
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "givesalary.h"

#include "createstaffservice.h"

#include <commonhelper.h>
#include <decoratedbox.h>
#include <kitbutton.h>
#include <kitaccessible.h>
#include <kiticons.h>
#include <kitkeys.h>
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

// Builds the give-salary form and ties it to m_service, which holds the amount, details and date.
// Typed text goes in through setField, and rebuild copies the service's state back on each changed
// signal. The last steps depend on their order: the widgets exist before the signal is connected,
// and createPayment loads the member, and in the edit mode the old payment, before the closing
// rebuild reads them. Save hands m_mode and m_staff to the service, which tests the access right
// and the amount itself.
GiveSalary::GiveSalary(const QString &mode, const QString &staffId, const StaffModel &staff,
                       QWidget *parent)
    : StaffFormPane(QStringLiteral("giveSalary"), QStringLiteral("Salary Added"), parent)
    , m_mode(mode)
    , m_staff(staff)
{
    const S &s = S::of();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The red bar: a white close control at the start and the title.
    DecoratedBox *bar = CommonHelper::gradiantContainertwo(this);
    bar->setObjectName(QStringLiteral("giveSalaryBar"));
    bar->setFixedHeight(52);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 0, 8, 0);
    auto *close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("giveSalaryClose"));
    close->setIcon(KitIcons::icon(QStringLiteral("close"), Qt::white, 22));
    close->setIconSize(QSize(22, 22));
    close->setCursor(Qt::PointingHandCursor);
    KitStyle::iconButton(close);
    connect(close, &QToolButton::clicked, this, [this] { m_service->closeSalary(); });
    KitKeys::setCloseButton(this, close);
    barLayout->addWidget(close);
    QLabel *title = CommonHelper::CommonTextbold(s.give_salary(), Qt::white,
                                                 ParentClass::changeSize(20), bar);
    title->setObjectName(QStringLiteral("giveSalaryTitle"));
    barLayout->addWidget(title, 1);
    // As wide as the close control, so the title has equal room on both sides. The hint is read
    // after the icon size is set because it depends on that size.
    barLayout->addSpacing(close->sizeHint().width());
    outer->addWidget(bar);

    QVBoxLayout *layout = addBody(outer, QStringLiteral("giveSalaryBody"), 8);
    QWidget *body = layout->parentWidget();
    QLabel *amountCaption = caption(s.amount(), QStringLiteral("giveSalaryAmountLabel"), body);
    layout->addWidget(amountCaption);
    m_amount = addField(layout, body, QStringLiteral("giveSalaryAmount"), QStringLiteral("currency"),
                        s.enter_amount(), CreateStaffService::kFieldLength);
    KitAccessible::labelField(amountCaption, m_amount);
    numberFields({m_amount});
    layout->addSpacing(6);
    QLabel *detailsCaption = caption(s.details(), QStringLiteral("giveSalaryDetailsLabel"), body);
    layout->addWidget(detailsCaption);
    m_details = addField(layout, body, QStringLiteral("giveSalaryDetails"), QString(),
                         s.enter_details(), CreateStaffService::kFieldLength);
    KitAccessible::labelField(detailsCaption, m_details);
    layout->addSpacing(6);
    layout->addWidget(caption(s.payment_date(), QStringLiteral("giveSalaryDateLabel"), body));
    layout->addWidget(dateBox(QStringLiteral("giveSalaryDate"), s.payment_date(), &m_date, body));
    layout->addStretch(1);

    // In the edit mode m_staff.id names the payment to change. For a new one the service pays its
    // own staffId, so a "showSalary" message can switch the member while m_staff stays the same.
    addSaveBar(outer, QStringLiteral("giveSalarySave"), [this] {
        m_service->saveSalaryClicked(m_mode, m_staff); // not awaited
    });

    UserText::connect(m_amount, this, [this](const QString &t) {
        m_service->setField(CreateStaffService::Field::Amount, t);
    });
    UserText::connect(m_details, this, [this](const QString &t) {
        m_service->setField(CreateStaffService::Field::Details, t);
    });
    connect(m_service, &CreateStaffService::changed, this, &GiveSalary::rebuild);

    m_service->startListen();
    // Runs to its end within the call, so the rebuild that follows finds the date, and in the edit
    // mode the old payment, filled in.
    m_service->createPayment(m_mode, staffId, m_staff); // not awaited
    rebuild();
    // Typed digits go to the amount from the first key on, once the pane is shown.
    QTimer::singleShot(0, m_amount, [amount = m_amount] { amount->setFocus(); });
}

// Typing does not lead here, as setField sends no notification; loading a member, picking a date
// and a change of the success flag do.
void GiveSalary::rebuild()
{
    const CreateStaffService &s = *m_service;
    showText(m_amount, s.amountController);
    showText(m_details, s.detailsController);
    // Needs no hint text like the add-staff pane's: createPayment has put in today's date, or in
    // the edit mode the payment's own.
    m_date->setText(s.dateController);
    showSuccess(s.success);
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "enterlock.h"

#include "enterlockservice.h"
#include "forgotpin.h"
#include "pinboxes.h"

#include <commonhelper.h>
#include <decoratedbox.h>
#include <navigator.h>
#include <textlink.h>

#include <appsharedpref.h>
#include <parentclass.h>

#include <s.h>

#include <QLabel>
#include <QVBoxLayout>

EnterLock::EnterLock(const QString &tag, QWidget *parent)
    : PinScreen(parent)
    , m_tag(tag)
    , m_service(new EnterLockService(this))
{
    setObjectName(QStringLiteral("enterLock"));
    m_service->create(tag, QPointer<QObject>(this));

    m_prompt = CommonHelper::CommonTextleftCenter(QString(), textColor(),
                                                  ParentClass::changeSize(18), card());
    m_prompt->setObjectName(QStringLiteral("pinPrompt"));
    cardLayout()->addWidget(m_prompt);
    m_forgot = TextLink::make(QString(), QStringLiteral("forgotPinLink"),
                              ParentClass::changeSize(16), card());
    cardLayout()->addWidget(m_forgot, 0, Qt::AlignHCenter);
    cardLayout()->addStretch(1);
    retranslateUi();

    connect(boxes(), &PinBoxes::textChanged, this, [this](const QString &typed) {
        m_service->setEnteredPin(typed);
        if (typed.size() == PinBoxes::kLength)
            m_service->next(); // not awaited
    });
    connect(m_forgot, &TextLink::clicked, this, [this] {
        m_service->OTPs(QPointer<QObject>(this)); // not awaited
    });
    connect(m_service, &EnterLockService::changed, this, &EnterLock::refresh);
    connect(m_service, &EnterLockService::closeLock, this, &EnterLock::leave);
    connect(m_service, &EnterLockService::showForgotPin, this, &EnterLock::showForgotPin);

    auths();
}

void EnterLock::open(const QString &tag)
{
    if (Navigator *navigator = GlobalKey::navigatorKey())
        navigator->pushTransparent(new EnterLock(tag));
}

void EnterLock::lockCustomerSection(QObject *)
{
    open(QStringLiteral("Splash"));
}

// The lock draws only while it is on; nothing else is checked here.
void EnterLock::auths()
{
    m_lockShown = AppSharedPref::getboll(QStringLiteral("enabled"));
    setPanelShown(m_lockShown);
}

void EnterLock::refresh()
{
    if (m_service)
        boxes()->setFilled(int(m_service->enteredPin.size()));
}

void EnterLock::retranslateUi()
{
    title()->setText(S::of().tolvarane_locked());
    m_prompt->setText(S::of().enter_tolvarane_pin());
    boxes()->setAccessibleName(m_prompt->text());
    m_forgot->setText(S::of().ForgotPIN());
    m_forgot->updateGeometry();
}

void EnterLock::leave()
{
    // A wallet sign-in started by the right PIN runs on this service after the
    // page has gone; it ends the service itself.
    if (m_service && m_service->walletSignInRunning)
        m_service->setParent(nullptr);
    Navigator *navigator = GlobalKey::navigatorKey();
    if (navigator && navigator->top() == this)
        navigator->pop();
    else if (navigator && navigator->contains(this))
        close(); // the navigator takes a closing page out wherever it lies
    else
        deleteLater();
}

// Only the lock on top gives way: a replacement must never take another page.
void EnterLock::showForgotPin()
{
    if (Navigator *navigator = GlobalKey::navigatorKey(); navigator && navigator->top() == this)
        navigator->pushReplacement(new ForgotPin);
}

EnterLockService *EnterLock::service() const
{
    return m_service;
}

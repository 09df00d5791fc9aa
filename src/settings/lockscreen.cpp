// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "lockscreen.h"

#include "confirmscreen.h"
#include "lockscreenservice.h"
#include "pinboxes.h"

#include <navigator.h>

#include <s.h>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

// Takes the first entry of a new PIN. Each edit in the boxes goes to the service, whose change
// notice sets the number of filled boxes, and a full entry is handed to the confirmation screen.
LockScreen::LockScreen(const QString &tag, QWidget *parent)
    : PinScreen(parent)
    , m_service(new LockScreenservice(this))
{
    setObjectName(QStringLiteral("lockScreen"));
    m_service->create(tag);
    cardLayout()->addStretch(1);
    // Called here because a base class constructor can't reach this override.
    retranslateUi();

    // Whatever held the keyboard gives it up; the boxes take it when shown.
    if (QWidget *holder = QApplication::focusWidget())
        holder->clearFocus();

    connect(boxes(), &PinBoxes::textChanged, this, [this](const QString &typed) {
        m_service->setEnteredPin(typed);
        // setEnteredPin has to run first: next() reads the stored digits, not `typed`.
        if (typed.size() >= PinBoxes::kLength)
            m_service->next();
    });
    connect(m_service, &LockScreenservice::changed, this,
            [this] { boxes()->setFilled(int(m_service->enteredPin.size())); });
    connect(m_service, &LockScreenservice::confirmRequested, this,
            [](const QString &newPin, const QString &tag) {
                // Without a navigator the request is dropped and the digits stay entered.
                if (Navigator *navigator = GlobalKey::navigatorKey())
                    navigator->pushReplacement(new ConfirmScreen(newPin, tag));
            });
}

void LockScreen::retranslateUi()
{
    title()->setText(S::of().CreateAnewTolvaranePIN());
    boxes()->setAccessibleName(title()->text().trimmed());
}

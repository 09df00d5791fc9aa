// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "confirmscreen.h"

#include "confirmscreenservice.h"
#include "pinboxes.h"

#include <s.h>

#include <QLabel>
#include <QVBoxLayout>

// Passes the typed text to ConfirmScreenservice and starts its check once the boxes are full; the
// service's changed signal in turn sets how many boxes show as filled.
ConfirmScreen::ConfirmScreen(const QString &newPin, const QString &tag, QWidget *parent)
    : PinScreen(parent)
    , m_service(new ConfirmScreenservice(this))
{
    setObjectName(QStringLiteral("confirmScreen"));
    m_service->create(newPin, tag);
    cardLayout()->addStretch(1);
    retranslateUi();

    connect(boxes(), &PinBoxes::textChanged, this, [this](const QString &typed) {
        // Has to come before next(), which compares the service's enteredPin with newPin; the
        // other way round the last digit would be missing from the check.
        m_service->setEnteredPin(typed);
        if (typed.size() >= PinBoxes::kLength)
            m_service->next();
    });
    connect(m_service, &ConfirmScreenservice::changed, this,
            [this] { boxes()->setFilled(int(m_service->enteredPin.size())); });
}

void ConfirmScreen::retranslateUi()
{
    title()->setText(S::of().ConfirmNewPIN());
    boxes()->setAccessibleName(title()->text().trimmed());
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "pinscreen.h"

#include <QString>

class ConfirmScreenservice;

// The new PIN typed a second time; a match stores it and turns the lock on.
class ConfirmScreen : public PinScreen
{
    Q_OBJECT

public:
    ConfirmScreen(const QString &newPin, const QString &tag, QWidget *parent = nullptr);

    ConfirmScreenservice *service() const { return m_service; }

protected:
    void retranslateUi() override;

private:
    ConfirmScreenservice *m_service = nullptr;
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "pinscreen.h"

#include <QString>

class LockScreenservice;

// The new PIN, the first of the two screens that set it.
class LockScreen : public PinScreen
{
    Q_OBJECT

public:
    explicit LockScreen(const QString &tag, QWidget *parent = nullptr);

    LockScreenservice *service() const { return m_service; }

protected:
    void retranslateUi() override;

private:
    LockScreenservice *m_service = nullptr;
};

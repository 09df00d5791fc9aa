// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class ForgotService;

// "OTP Verification": takes the one-time code sent for a forgotten PIN and
// offers a new code by SMS or call after the countdown.
class ForgotPin : public QWidget
{
    Q_OBJECT

public:
    explicit ForgotPin(QWidget *parent = nullptr);

    ForgotService *service() const { return m_service; }

private:
    ForgotService *m_service = nullptr;
};

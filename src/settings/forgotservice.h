// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <notifier.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

// The forgot-PIN screen's requests: a new code by SMS or voice call, and the
// verification of the typed code.
class ForgotService : public Notifier
{
    Q_OBJECT

public:
    explicit ForgotService(QObject *parent = nullptr);

    // The code field's text: the screen writes every edit here and shows what
    // the service sets (resetData, an accepted new code).
    QString otpController;
    void setOtp(const QString &text) { otpController = text; }
    // The session phone as the last SMS or Call request of this screen kept
    // it, without "+"; empty before one.
    QString resendNumber;
    // The code last taken for verification.
    QString otp;

    void create();
    // "resend": a new code by SMS; "voice": the code by a voice call.
    QCoro::Task<> OTPs(QString kind, QPointer<QObject> context);
    // Verifies the code field's text; a verified code ends in verified().
    QCoro::Task<> getLink(QPointer<QObject> context);
    void resetData();
    void setLoadingTrue();
    void setLoadingFalse();

signals:
    // A verified code: the screen gives way to the new-PIN screen.
    void verified();
};

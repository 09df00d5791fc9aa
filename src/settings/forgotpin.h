// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class ForgotService;
class KitButton;
class QLabel;
class QLineEdit;
class QToolButton;

// "OTP Verification": takes the one-time code sent for a forgotten PIN and
// offers a new code by SMS or call after the countdown. It has no way back: a
// verified code replaces it by the new-PIN screen.
class ForgotPin : public QWidget
{
    Q_OBJECT

public:
    explicit ForgotPin(QWidget *parent = nullptr);

    ForgotService *service() const { return m_service; }
    int secondsLeft() const { return m_secondsLeft; }
    // The countdown ran out: the Call and SMS buttons show.
    bool resend() const { return m_resend; }

    // The one-second countdown, on the application's timer.
    void startTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *setupAppBar();
    QWidget *setupCard();
    QWidget *setupButtons();
    void retranslateUi();
    void showCountdown();
    void applyDirection();

    void scheduleTick();
    void tick(quint64 generation);
    void stopTimer();
    // A tap on Call or SMS: the countdown from 30 again, then the request.
    void requestCode(const QString &kind);
    void codeEdited(const QString &text);
    void showService();
    void replaceByNewPin();

    ForgotService *m_service = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_back = nullptr;
    QLabel *m_sentTo = nullptr;
    QLineEdit *m_field = nullptr;
    QLabel *m_countdown = nullptr;
    QWidget *m_buttons = nullptr;
    KitButton *m_call = nullptr;
    KitButton *m_sms = nullptr;

    int m_secondsLeft = 30;
    bool m_resend = false;
    bool m_started = false;
    // Moves on each time the timer stops, so a tick already due is dropped.
    quint64 m_timerGeneration = 0;
};

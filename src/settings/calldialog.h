// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <overlaydialog.h>

#include <QPointer>

class MoreService;

// "Do you want to call Tolvarane helpline" over the helpline's number, with
// Cancel and Yes. Only the two actions (or Escape) close it; Yes then starts
// the call.
class CallDialog : public OverlayDialog
{
    Q_OBJECT

public:
    CallDialog(QWidget *window, MoreService *service);
    // Opens the dialog over the window of `context`; it deletes itself.
    static CallDialog *open(QWidget *context, MoreService *service);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<MoreService> m_service;
};

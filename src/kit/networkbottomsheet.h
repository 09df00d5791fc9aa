// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "overlaydialog.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <optional>

class KitButton;
class QLabel;

// The small dialog a book raises when its first download cannot start
// offline (a `value` is given: "cashRegister", "Business") or a download page
// failed (no value). Retry checks the connection, shows the progress
// indicator for 2 s and then, online, closes the sheet and starts the
// calling service's opening step again (see OpeningStepService); offline the
// toast "Retry" shows and the sheet stays.
class NetworkBottomSheet : public OverlayDialog
{
    Q_OBJECT

public:
    NetworkBottomSheet(QWidget *context, QObject *service,
                       std::optional<QString> value = std::nullopt);

    // Makes the sheet and shows it over the window of `context` at once; the
    // caller does not wait for it.
    static NetworkBottomSheet *open(QWidget *context, QObject *service,
                                    std::optional<QString> value = std::nullopt);
    // As open(), over the widget `context` is, else over the window; the
    // form the services' sheet seams are given.
    static void openOver(QObject *context, QObject *service, std::optional<QString> value);

    bool reportsMissingConnection() const { return m_value.has_value(); }
    QObject *service() const { return m_service; }

    static constexpr int retryDelayMilliseconds = 2000;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    QCoro::Task<> retry();
    void finishRetry(bool online);

    QPointer<QObject> m_service;
    std::optional<QString> m_value;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    KitButton *m_retry = nullptr;
    bool m_trying = false;
};

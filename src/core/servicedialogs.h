// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// The dialogs a service asks for without knowing widgets: the file-open dialog
// and a two-button confirmation. The kit installs the real ones at start;
// offscreen tests install their own answers. Without a handler a pick gives
// nothing and a confirmation is declined.
class ServiceDialogs
{
public:
    // A file of one of `extensions` ("jpg", "png"), labelled `group`; "" for none.
    using OpenFile = std::function<QString(QObject *context, const QString &group,
                                           const QStringList &extensions)>;
    // Calls `answer` once with true for the confirming button.
    using Confirm = std::function<void(QObject *context, const QString &title,
                                       const QString &cancelText, const QString &okText,
                                       std::function<void(bool)> answer)>;

    ServiceDialogs() = delete;

    static void setOpenFile(OpenFile handler);
    static void setConfirm(Confirm handler);

    static QString openFile(QObject *context, const QString &group, const QStringList &extensions);
    static void confirm(QObject *context, const QString &title, const QString &cancelText,
                        const QString &okText, std::function<void(bool)> answer);
};

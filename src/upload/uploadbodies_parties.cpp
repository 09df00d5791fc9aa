// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "uploadbodies.h"
#include "uploadframe.h"
#include "uploadvalues.h"

#include <appsharedpref.h>

QJsonObject UploadBodies::business(const QVariantMap &row, const QString &offlineId, const QString &deviceId)
{
    // Filled in with the business upload.
    return QJsonObject{
        {QStringLiteral("offline_id"), offlineId},
        {QStringLiteral("serverId"), UploadValues::serverIdNumber(row)},
        {QStringLiteral("device_id"), deviceId},
        {QStringLiteral("fb_key"), UploadFrame::fbKey(row.value(QStringLiteral("fb_id")))},
    };
}

QJsonObject UploadBodies::party(const QVariantMap &row, const QString &offlineId, const QString &deviceId)
{
    // Filled in with the party upload.
    return QJsonObject{
        {QStringLiteral("offline_id"), offlineId},
        {QStringLiteral("serverId"), UploadValues::serverIdNumber(row)},
        {QStringLiteral("business_id"), UploadValues::wholeNumber(row, QStringLiteral("bServerId"))},
        {QStringLiteral("device_id"), deviceId},
    };
}

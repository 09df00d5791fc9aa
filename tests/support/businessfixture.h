// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <recordingpresenter.h>

#include <sqlhelper.h>

#include <QString>

// Rows of the business tests: businesses made here or by the login download,
// parties with server ids.
namespace BusinessFixture {

inline const QString kCreated = QStringLiteral("2024-01-01 09:00:00");

// A business made on this device: its entries count as downloaded.
inline QString localBusiness(const QString &name, const QString &currency = QStringLiteral("Pakistan Rupee-₨"))
{
    const QString key = QStringLiteral("b-") + name;
    return QString::number(SQLHelper::insertBusiness(1, name, QString(), key, kCreated, currency, key));
}

// A business the login download stored: its entries are still on the service.
inline QString downloadedBusiness(const QString &name, const QString &serverId)
{
    const QString key = QStringLiteral("b-") + name;
    return QString::number(SQLHelper::insertBusinessFromAPILogin(
        1, name, QString(), QString(), QString(), QString(), QStringLiteral("United States Dollar-$"),
        QString(), key, kCreated, kCreated, QString(), QString(), QString(), serverId, key, false));
}

inline QString party(const QString &businessId, const QString &name, qint64 type = 0,
                     const QString &serverId = QString(), bool deleted = false)
{
    const QString key = QStringLiteral("p-") + name;
    const QString businessPath = SQLHelper::getBusinessFbId(businessId);
    return QString::number(SQLHelper::insertClientsFromAPI(
        businessId.toLongLong(), type, name, QStringLiteral("92-3001234567"), QString(), QString(),
        QString(), QString(), QString(), QString(), businessPath + QStringLiteral("/Clients/") + key,
        QString(), kCreated, kCreated, serverId, key, deleted));
}

// Also keeps the status texts of the progress indicator and the sheets asked for.
struct Presenter : RecordingPresenter
{
    void showProgressText(const QString &text) override { progressTexts.append(text); }
    QStringList progressTexts;
};

} // namespace BusinessFixture

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// The general row of businesses, parties, ledger entries, items and report
// lines. A builder sets only the fields it knows; the others keep these defaults.
// An "any" field holds a text, a number or nothing (an invalid QVariant).
struct CommonModel
{
    QString id;
    QString businessId;
    QString name;
    QString phone;
    QVariant notification;
    QString fbId;
    QString cnic;
    QString date;
    QString image;
    QString address;
    QString bill;
    QVariant city;
    QVariant gender;
    QVariant owner;
    QString currency;
    qint64 type = -1;
    QString fbKey;
    QString initials;
    QString details;
    QString notes;
    QVariant amount = QString();
    QVariant email = QString();
    QVariant subamount = QString();
    QVariant paydate = QString();
    QDateTime _clientDate;   // invalid until the party-list builder sets it
    qint64 sms = -1;
    QString balanceText;
    qint64 imageCount = -1;
    QString businessType;
    QString dateLabel;
    QString category;
    double amountValue = 0;
    double subamountValue = 0;
    double runningBalance = 0;
    double runningGave = 0;
    double runningGot = 0;
    QString bankIcon;
    QString linkedName;
    double balance = 0;
    QString localPath;
    QVariant storagePath = QString();
    quint32 color = 0xFFFFFFFF;
    QString createdAt;
    QVariant updatedAt = QString();
    std::optional<QString> serverId;
    QVariant isBank = false;
    std::optional<double> value;
    QVariant unitPrice;
    QVariant stockIN;
    QVariant stockOUT;
    qint64 count = 0;
};

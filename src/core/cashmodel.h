// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// A row of the cash-register and bill-book lists.
class CashModel
{
public:
    QVariant id;
    QVariant entryDate;
    QString dateText;
    QVariant details;
    QString bill;
    QString localPath;
    QVariant createdAt;
    QVariant updatedAt;
    QString cashInText;
    QString cashOutText;
    std::optional<double> cashIn;
    std::optional<double> cashOut;
    std::optional<double> runningIn;
    std::optional<double> runningOut;
    std::optional<double> runningDifference;
    double balance = 0;
    QVariant value;
    QVariant imageCount;

    // The linked party's name, or its account number when it is a bank.
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

private:
    QString m_name;

public:
    QVariant isBank;
    QString bankIcon;
};

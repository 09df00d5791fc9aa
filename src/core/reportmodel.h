// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// A line of the all-parties transaction report.
class ReportModel
{
public:
    QVariant id;
    QVariant date;
    QString notes;
    QString bill;
    QString name;
    QVariant cPhone;
    std::optional<double> amount;
    std::optional<double> subamount;
    QString amountText;
    QString subamountText;
    QString entryAmountText;
    QVariant localPath;
    QVariant clientType;
    std::optional<double> balance;
    QString bankIcon;
    QVariant isBank = false;

    // The linked party's name, or a linked bank's account number.
    QString bankName() const { return m_bankName; }
    void setBankName(const QString &bankName) { m_bankName = bankName; }

private:
    QString m_bankName;

public:
    QString label;
    QString dateLabel;
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <listsorttarget.h>
#include <openingstepservice.h>

#include <QObject>

#include <QCoro/QCoroTask>

// The bill book's invoice list: the month's invoices and their totals.
class BillBookService : public QObject, public OpeningStepService, public ListSortTarget
{
    Q_OBJECT

public:
    explicit BillBookService(QObject *parent = nullptr);

    // The opening step: the month's invoices, or their first download.
    // `context` is the window a no-connection sheet would open over.
    QCoro::Task<> onCreate(QObject *context);

    // The no-connection sheet's Retry.
    void runOpeningStep() override;

    // The sort sheet's selection, and the order the invoice list is in.
    QString sheetSort = QStringLiteral("recent");
    QString listSort = QStringLiteral("recent");
    QObject *sortOwner() override { return this; }
    QString storedSort() const override { return sheetSort; }
    void setSorting(QString sort) override;
    // Re-sorts the invoice list by the key.
    void filterData(QString sort) override;

signals:
    void changed();
};

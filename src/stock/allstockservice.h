// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <listsorttarget.h>
#include <openingstepservice.h>

#include <QObject>

#include <QCoro/QCoroTask>

// The stock book's state: all items and the low-stock list. Nothing is read
// at construction; the stock section builds one of its own beside the root's.
class AllStockService : public QObject, public OpeningStepService, public ListSortTarget
{
    Q_OBJECT

public:
    explicit AllStockService(QObject *parent = nullptr);

    // The opening and reload step: the items, or their first download.
    QCoro::Task<> homeResume();

    // The no-connection sheet's Retry.
    void runOpeningStep() override;

    // The stock lists' order: the sort in force and the one last chosen in
    // the sort sheet.
    QString currentSort = QStringLiteral("recent");
    QString lastSort = QStringLiteral("recent");
    QObject *sortOwner() override { return this; }
    QString storedSort() const override { return lastSort; }
    void setSorting(QString sort) override;
    // Re-sorts the item list by the key.
    void filterData(QString sort) override;

signals:
    void changed();
};

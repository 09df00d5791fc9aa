// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>

class QObject;

// A list the sort sheets order: the bill book's invoices, the stock lists.
// Every tap is stored at once (setSorting); "View Result" applies (filterData).
class ListSortTarget
{
public:
    virtual ~ListSortTarget() = default;
    virtual QObject *sortOwner() = 0;
    // The stored selection the sheet highlights.
    virtual QString storedSort() const = 0;
    virtual void setSorting(QString sort) = 0;
    virtual void filterData(QString sort) = 0;
};

// The party list under the party sheet: a party type, a balance filter and a sort.
class PartyFilterTarget
{
public:
    virtual ~PartyFilterTarget() = default;
    virtual QObject *sortOwner() = 0;
    virtual QString storedFilter() const = 0;
    virtual QString storedSort() const = 0;
    // "all", "customer", "supplier" or "bank".
    virtual QString partyTypeFlag() const = 0;
    virtual void selectSortType(QString type) = 0;
    virtual void setSorting(QString filter, QString sort) = 0;
    virtual void filterData(QString filter, QString sort) = 0;
};

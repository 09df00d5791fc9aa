// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

class QWidget;
class ListSortTarget;
class PartyFilterTarget;

// The three sort and filter sheets: the party list's, the bill book's and
// the stock lists'. Each opens as a centred modal dialog and returns at once;
// every tap goes to the list's service, "View Result" applies and closes.
class CustomerFilters
{
public:
    CustomerFilters() = delete;

    static void CustomerFilter(QWidget *context, PartyFilterTarget *service);
    static void BilBookFilter(QWidget *context, ListSortTarget *service);
    static void InvoiceFilter(QWidget *context, ListSortTarget *service);
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "customerfilters.h"
#include "listsorttarget.h"

void CustomerFilters::CustomerFilter(QWidget *, PartyFilterTarget *) {}
void CustomerFilters::BilBookFilter(QWidget *, ListSortTarget *) {}
void CustomerFilters::InvoiceFilter(QWidget *, ListSortTarget *) {}

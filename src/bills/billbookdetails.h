// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class BillBookDetailsService;

// The selected bill as a bill card, with Edit Entry and Delete Entry. It makes
// its own BillBookDetailsService for as long as it is shown; later selections
// reach that service over "changeBill".
class BillBookDetails : public QWidget
{
    Q_OBJECT

public:
    BillBookDetails(const QString &billId, const QString &source, const QString &businessId,
                    const QString &partyId, QWidget *parent = nullptr);
    ~BillBookDetails() override;

    BillBookDetailsService *service() const { return m_service; }

private:
    BillBookDetailsService *m_service = nullptr;
};

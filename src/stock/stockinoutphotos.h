// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class StockInOutService;

// The entry form's three photo slots.
class StockInOutPhotos : public QWidget
{
    Q_OBJECT

public:
    explicit StockInOutPhotos(QWidget *parent = nullptr);

    void setService(StockInOutService *service);

private:
    StockInOutService *m_service = nullptr;
};

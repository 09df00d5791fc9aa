// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class StockInOutService;

// The stock entry form pane, with its own service for the pane's life.
class StockInOut : public QWidget
{
    Q_OBJECT

public:
    StockInOut(QString phone, QString name, QString cId, QString tId, QString color,
               QString from, QString entryCount, QString types, QWidget *parent = nullptr);

    StockInOutService *service() const { return m_service; }

private:
    StockInOutService *m_service = nullptr;
};

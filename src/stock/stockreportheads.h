// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QListView;

// The totals over a stock report's list: "Qty", "Rate" and "Amount" with the
// net quantity and net value under them, each over its column of the rows,
// and, where asked, "Entries" with the number of rows at the leading side.
class StockReportHeads : public QWidget
{
    Q_OBJECT

public:
    StockReportHeads(QListView *rows, bool withEntries, QWidget *parent = nullptr);

    void setTotals(const QString &entries, const QString &qty, const QColor &qtyColour,
                   const QString &value, const QColor &valueColour);
    QString qtyText() const { return m_qty; }
    QString valueText() const { return m_value; }
    QColor qtyColour() const { return m_qtyColour; }
    QColor valueColour() const { return m_valueColour; }
    QString entriesText() const { return m_entries; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QListView> m_rows;
    bool m_withEntries;
    QString m_entries;
    QString m_qty;
    QString m_value;
    QColor m_qtyColour;
    QColor m_valueColour;
};

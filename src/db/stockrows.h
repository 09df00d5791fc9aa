// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <itemmodel.h>
#include <textform.h>

#include <QString>
#include <QStringList>

#include <cmath>

// What the stock writers and the stock reports read alike, so both keep one
// noise rule, one empty link and one live-row condition.
class StockRows
{
public:
    StockRows() = delete;

    static inline const QString kNull = QStringLiteral("null");

    // Float sums of moves that cancel out can leave 1e-15 instead of 0; dividing by
    // that would blow the average up, so figures within noise of 0 are 0, and a
    // non-finite figure never survives.
    static double settled(double value)
    {
        if (!std::isfinite(value) || std::fabs(value) < 1e-9)
            return 0.0;
        return value;
    }

    static bool isEmptyLink(const QString &link)
    {
        return link.isEmpty() || link == kNull;
    }

    // A picked line's stock texts, as every entry that moves goods writes them:
    // goods coming in carry the quantity in stockIN and the line amount in
    // subamount, goods going out carry them in stockOUT and amount.
    struct LineTexts
    {
        QString stockIn;
        QString stockOut;
        QString rate;
        QString amount;
        QString subamount;
    };
    static LineTexts lineTexts(const ItemModel &line, bool goodsIn)
    {
        const double qty = line.pickedQty.value_or(line.qty.toDouble());
        const double rate = line.unitPrice.toString().toDouble();
        const QString zero = QStringLiteral("0");
        const QString quantity = TextForm::ofReal(qty);
        const QString total = TextForm::ofReal(rate * qty);
        if (goodsIn)
            return {quantity, zero, TextForm::ofReal(rate), zero, total};
        return {zero, quantity, TextForm::ofReal(rate), total, zero};
    }

    // A move whose five figures all read as SQLite holds them (numbers; a
    // number column keeps only texts that are no number, and those sort after
    // every number), its columns named after `prefix` ("d." or none).
    static QString plainFigures(const QString &prefix)
    {
        QStringList plain;
        for (const char *column : {"stockIN", "stockOUT", "amount", "subamount", "unitPrice"})
            plain.append(plainFigure(prefix + QLatin1String(column)));
        return u'(' + plain.join(QStringLiteral(" AND ")) + u')';
    }
    // One column's part of that test: beside NULL, the range alone tells, as
    // a text sorts after every number. Unbracketed: the partial index of odd
    // moves holds the joined text, which a query must repeat term for term.
    static QString plainFigure(const QString &column)
    {
        return QStringLiteral("%1 IS NOT NULL AND %1 BETWEEN -1e308 AND 1e308").arg(column);
    }

    // Live rows: isDeleted NULL or 0.
    static QString live(const QString &table)
    {
        return QStringLiteral("IFNULL(%1.isDeleted, 0) = 0").arg(table);
    }
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <paintedrows.h>
#include <reportmodel.h>

#include <climits>
#include <memory>

// The business report's lists. A million rows are common, so the report holds
// only a compact index of its entries, newest first, and reads the full rows
// of those the pane paints; the period and shown lists hold positions.
struct BusinessReportLists
{
    static constexpr qint32 kNoDay = INT_MIN;
    // Days since 1970-01-01 of a text that begins with a "yyyy-MM-dd" day, read
    // as the reports read it (leniently, the time ignored); kNoDay unread.
    static qint32 dayOf(const QString &text);

    // The index, one entry per row at the same position, newest first (the
    // report's date order reversed). It grows page by page after the first
    // page; `total` is the count the aggregate read, which it reaches.
    QList<qint64> id;
    QList<qint32> day;          // days since 1970-01-01 of the stored date; kNoDay unread
    QList<qint32> nameKey;      // position in lowerNames
    QList<double> gave;
    QList<double> got;
    QList<double> balance;      // whole-history running balance
    double gaveSum = 0;         // over every row read, in index order
    double gotSum = 0;
    QString notes;              // each row's notes before the bill suffix, one after another
    QList<qint32> notesEnd;     // where each row's notes end in `notes`
    QStringList lowerNames;     // each party name once, lower-cased
    QHash<qint64, qint32> keyOfParty;
    qsizetype total = 0;
    bool readToEnd = false;     // the last page is in; `complete` once the balances are counted
    bool complete = false;
    bool readFailed = false;    // a later page could not be read: no more come
    // Where the next page starts: after the last entry read.
    QVariant nextDate;
    qint64 nextId = 0;
    int pageRows = 0;

    // The period's rows, newest first, as positions in the index, with their
    // balances counted from 0 in a cut period. `periodAll`: the whole history,
    // each row with its own balance, whether or not it is read yet.
    bool periodAll = true;
    QList<qint32> period;
    QList<double> periodBalance;

    // What the pane lists: positions in the period, or in the index itself
    // when the list does not come from the period (a search, a cleared
    // search). `shownAll`: every row of the index, as the whole period.
    bool shownAll = true;
    QList<qint32> shown;
    bool shownFromPeriod = true;

    // A period cut or a search still being made, a slice a turn, over the
    // rows read so far and each page as it comes; the pane's list shows a
    // spinner until it ends and lists its answer at once.
    struct Matching
    {
        bool active = false;    // cutting or showPending
        bool showPending = false;  // the list waits for the answer
        // The period being cut: the index's rows before `cutAt` are tested,
        // `period` grows newest first and its balances come at the end.
        bool cutting = false;
        qint32 first = 0;
        qint32 last = 0;
        qsizetype cutAt = 0;
        // The search being matched, over the index or over the period's
        // rows; the positions before `searchAt` are tested.
        bool searching = false;
        bool overPeriod = false;
        QString text;
        QList<bool> names;      // each of lowerNames, whether it contains the text
        qsizetype searchAt = 0;
        bool searchDone = false;
        QList<qint32> matched;
        // How it ends: the period's rows and totals, its search re-applied
        // (a reload), or the search's rows and totals (a keystroke).
        bool reload = false;
        int generation = 0;     // a later cut or search supersedes a scheduled slice
        int scheduled = -1;     // the generation whose slice waits for a turn
    };
    Matching matching;

    // The full rows of the last painted entries, by position in the index.
    mutable PaintedRows<ReportModel> painted;

    qsizetype count() const { return id.size(); }
    // Room for the whole index at once: growing a million rows by doubling
    // copies every list on one turn.
    void reserve(qsizetype rows)
    {
        id.reserve(rows);
        day.reserve(rows);
        nameKey.reserve(rows);
        gave.reserve(rows);
        got.reserve(rows);
        balance.reserve(rows);
        notesEnd.reserve(rows);
    }
    QStringView notesAt(qsizetype at) const
    {
        const qint32 begin = at == 0 ? 0 : notesEnd.at(at - 1);
        return QStringView(notes).sliced(begin, notesEnd.at(at) - begin);
    }
};

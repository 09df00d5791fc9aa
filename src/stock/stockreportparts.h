// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <searchbox.h>

#include <QColor>
#include <QString>

class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QWidget;
class StockReportRowModel;
class StockReportService;

// The pieces both stock report screens are made of.
namespace StockReportParts {

// The two date buttons, the calendar icon and each bound's label, opening
// their pickers over the service; named `name` "Start" and `name` "End".
struct DateButtons
{
    QPushButton *start = nullptr;
    QPushButton *end = nullptr;
};
DateButtons dateButtons(const QString &name, const QColor &ink, QWidget *parent,
                        StockReportService *service);
void showBounds(const DateButtons &buttons, const StockReportService &service);

// The search box, named `name` "Search" (and "SearchClear"): each edit
// searches, the clear button ends the search; both bring `rows` to the top.
SearchBox::WithClear searchBox(const QString &name, int height, QWidget *parent,
                               StockReportService *service, QListView *rows);
void showSearch(const SearchBox::WithClear &search, const StockReportService &service);
// An icon button of the bars.
QToolButton *iconButton(const QString &name, const QString &icon, const QColor &ink,
                        QWidget *parent);
// The list of the shown rows over the service's model, and the page that
// says there are none, in one stack.
struct RowList
{
    QStackedWidget *stack = nullptr;
    QListView *rows = nullptr;
    QLabel *none = nullptr;
    StockReportRowModel *model = nullptr;
};
RowList rowList(const QString &name, StockReportService *service, QWidget *parent);
// Shows the service's listed rows, or the "No data found!" page.
void showRows(const RowList &list, const StockReportService &service);

} // namespace StockReportParts

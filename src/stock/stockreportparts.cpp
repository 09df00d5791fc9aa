// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockreportparts.h"

#include "stockreportdelegate.h"
#include "stockreportrowmodel.h"
#include "stockreportservice.h"

#include <kiticons.h>
#include <kitlistview.h>
#include <kitstyle.h>
#include <parentclass.h>
#include <reportfilters.h>

#include <kitaccessible.h>
#include <s.h>
#include <usertext.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Builds the controls that the stock report screens share and copies the service's state into
// them. Control runs two ways: the builders connect clicks and edits to the service, and the show
// functions read its labels, search state and row count back into the widgets. No state is kept
// here and the show functions subscribe to nothing, so a caller has to run them again after the
// service changes.
constexpr int kReportIcon = 20;

using Take = QCoro::Task<> (StockReportService::*)(QDateTime);

// Both date buttons come through here; `take` is the service method that receives the chosen day.
void pick(QWidget *over, StockReportService *service, const ReportFilters::PickerSpec &spec,
          Take take)
{
    // The picker answers later, when the service may already be gone, so the callback holds a
    // guarded pointer and drops the answer if it is null. An empty day leaves the period as it
    // was.
    const QPointer<StockReportService> report(service);
    ReportFilters::pickDate(over, spec, [report, take](std::optional<QDate> day) {
        if (report && day)
            (report.data()->*take)(day->startOfDay()); // not awaited
    });
}

} // namespace

namespace StockReportParts {

QToolButton *iconButton(const QString &name, const QString &icon, const QColor &ink,
                        QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    KitStyle::iconButton(button);
    // The icon is drawn and shown at 22 pixels (20 + 2), slightly larger than the calendar icon of
    // the date buttons. Keep the two sizes equal, or the icon is scaled or shown small.
    button->setIcon(KitIcons::icon(icon, ink, kReportIcon + 2));
    button->setIconSize(QSize(kReportIcon + 2, kReportIcon + 2));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

DateButtons dateButtons(const QString &name, const QColor &ink, QWidget *parent,
                        StockReportService *service)
{
    DateButtons buttons;
    for (QPushButton **button : {&buttons.start, &buttons.end}) {
        *button = new QPushButton(parent);
        KitStyle::textButton(*button, 13, 500, ink);
        (*button)->setIcon(KitIcons::icon(QStringLiteral("calendar"), ink, kReportIcon));
        (*button)->setIconSize(QSize(kReportIcon, kReportIcon));
        (*button)->setCursor(Qt::PointingHandCursor);
    }
    buttons.start->setObjectName(name + QStringLiteral("Start"));
    buttons.end->setObjectName(name + QStringLiteral("End"));
    // The parent is guarded because the connections are tied to the service and can outlast it.
    // The service is their context object, so Qt drops them when it is destroyed and the plain
    // pointer is not used after that.
    const QPointer<QWidget> over(parent);
    QObject::connect(buttons.start, &QPushButton::clicked, service, [over, service] {
        // The spec is asked for at the click, not when the button is built, so the selectable
        // range follows the bounds chosen since then.
        pick(over, service, service->startPickerSpec(), &StockReportService::chooseDateStart);
    });
    QObject::connect(buttons.end, &QPushButton::clicked, service, [over, service] {
        pick(over, service, service->endPickerSpec(), &StockReportService::chooseDateEnd);
    });
    return buttons;
}

void showBounds(const DateButtons &buttons, const StockReportService &service)
{
    for (auto [button, label] : {std::pair{buttons.start, service.startLabel},
                                 std::pair{buttons.end, service.endLabel}}) {
        if (button->text() != label)
            button->setText(label);
    }
}

// Both handlers keep `rows` as a plain pointer, so the list must live as long as the box can still
// signal.
SearchBox::WithClear searchBox(const QString &name, int height, QWidget *parent,
                               StockReportService *service, QListView *rows)
{
    const SearchBox::WithClear search =
        SearchBox::withClear(name + QStringLiteral("Search"), name + QStringLiteral("SearchClear"),
                             height, ParentClass::changeSize(14), parent);
    search.clear->setVisible(false);
    UserText::connect(search.field, service, [service, rows](const QString &text) {
        // The list goes to the top before the search replaces its rows, so the new results are
        // seen from the first one.
        rows->scrollToTop();
        service->Search(text); // not awaited
    });
    QObject::connect(search.clear, &QToolButton::clicked, service, [service, rows] {
        rows->scrollToTop();
        service->clearSearch(); // not awaited
    });
    return search;
}

void showSearch(const SearchBox::WithClear &search, const StockReportService &service)
{
    search.field->setPlaceholderText(S::of().search());
    UserText::show(search.field, service.searchController);
    // Visibility follows the search state, not the text. A non-empty search sets `isSearching` and
    // clearSearch() resets it, so deleting the text by hand leaves the button visible.
    search.clear->setVisible(service.isSearching);
}

// The model is borrowed: the service creates it and is its parent, so it must not be deleted
// through the returned struct.
RowList rowList(const QString &name, StockReportService *service, QWidget *parent)
{
    RowList list;
    list.stack = new QStackedWidget(parent);
    list.rows = new QListView(list.stack);
    list.rows->setObjectName(name);
    KitAccessible::setName(list.rows, [] { return S::of().report_(); });
    list.model = service->rowModel();
    KitListView::prepare(list.rows, list.model, new StockReportDelegate(list.rows));
    // A QStackedWidget makes the first page added its current one, so the list is what shows until
    // showRows() decides.
    list.stack->addWidget(list.rows);
    list.none = new QLabel(list.stack);
    list.none->setObjectName(name + QStringLiteral("None"));
    KitStyle::caption(list.none, KitStyle::Caption::Muted, 15, QFont::DemiBold);
    list.none->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    list.none->setContentsMargins(0, 28, 0, 0);
    list.stack->addWidget(list.none);
    return list;
}

void showRows(const RowList &list, const StockReportService &service)
{
    list.none->setText(S::of().no_data_found());
    // While the index is still growing, shownCount() is the aggregate's count, so a report with
    // moves shows the list page before its rows are read. The cast gives both branches a common
    // type, as QLabel and QListView pointers do not convert to each other.
    list.stack->setCurrentWidget(service.shownCount() == 0 ? static_cast<QWidget *>(list.none)
                                                           : list.rows);
}

} // namespace StockReportParts

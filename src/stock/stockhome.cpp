// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockhome.h"

#include "allstock.h"
#include "allstockservice.h"
#include "businessitemsreportactivity.h"
#include "edititemactivity.h"
#include "itemspdf.h"
#include "lowstock.h"
#include "stockdetail.h"
#include "stockinout.h"
#include "stockledger.h"
#include "stockpdftable.h"
#include "stockreportpdf.h"
#include "stocklog.h"

#include <backrequest.h>
#include <backrule.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <kitkeys.h>
#include <kitstyle.h>
#include <navigator.h>
#include <networkbottomsheet.h>
#include <othershelper.h>
#include <panewidth.h>
#include <parentclass.h>
#include <session.h>

#include <s.h>

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

QWidget *emptyPane(const QString &name)
{
    auto *pane = new QWidget;
    pane->setObjectName(name);
    return pane;
}

} // namespace

StockHome::StockHome(QWidget *parent)
    : QWidget(parent)
    , m_service(new AllStockService(this))
{
    setObjectName(QStringLiteral("stockHome"));
    BackRequest::install(this, [this] { requestBack(); });
    KitStyle::screen(this);
    m_service->setReloadsNeedNavigator(true);
    connect(m_service, &AllStockService::networkSheetRequested, this,
            [this](QObject *context, std::optional<QString> tag) {
                NetworkBottomSheet::openOver(context, m_service, std::move(tag));
            });
    // Made afresh with each stock home, which a language change builds again.
    myTabs = QStringList{S::of().all_items(), S::of().low_stock()};

    m_screen = new QStackedLayout(this);
    m_screen->setContentsMargins(0, 0, 0, 0);

    auto *panes = new QWidget(this);
    panes->setObjectName(QStringLiteral("stockPanes"));
    m_row = new QHBoxLayout(panes);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);

    auto *tabs = new QWidget(panes);
    tabs->setObjectName(QStringLiteral("stockTabs"));
    PaneWidth::byWeight(tabs);
    PaneWidth::holdListRoom(tabs);
    buildTabs(tabs);
    m_row->addWidget(tabs, 1);

    auto *divider = new QFrame(panes);
    divider->setObjectName(QStringLiteral("stockDivider"));
    KitStyle::rule(divider);
    divider->setFixedWidth(1);
    m_row->addWidget(divider);

    m_wide = makePlace(QStringLiteral("stockWideSlot"), 2);
    m_wide.holder->show(); // the wide slot takes its room even when empty
    m_detail = makePlace(QStringLiteral("stockDetailSlot"), 1);
    m_form = makePlace(QStringLiteral("stockFormSlot"), 1);
    // Its three number boxes side by side, the last holding "Amount".
    constexpr int kFormRoom = 345;
    PaneWidth::holdFormRoom(m_form.holder, kFormRoom);
    m_edit = makePlace(QStringLiteral("stockEditSlot"), 1);
    m_itemsPdf = makePlace(QStringLiteral("stockItemsPdfSlot"), 1);
    m_stockPdf = makePlace(QStringLiteral("stockReportPdfSlot"), 1);
    m_screen->addWidget(panes);

    m_screen->addWidget(OthersHelper::loadingPage(ColorClass::color(ColorClass::accent),
                                                  QStringLiteral("stockDownloading"), this));

    connect(m_service, &AllStockService::changed, this, &StockHome::rebuild);
    m_service->startSection();
    showTab(0);
    rebuild();
}

StockHome::~StockHome()
{
    m_service->dispose();
}

void StockHome::buildTabs(QWidget *column)
{
    m_tabColumn = new QVBoxLayout(column);
    m_tabColumn->setContentsMargins(0, 0, 0, 0);
    m_tabColumn->setSpacing(0);

    QLabel *title = CommonHelper::CommonTextboldleft(S::of().stock_book(), KitStyle::titleInk(), 20, column);
    title->setObjectName(QStringLiteral("stockTitle"));
    title->setContentsMargins(16, 14, 16, 6);
    m_tabColumn->addWidget(title);

    m_tabBar = new QTabBar(column);
    m_tabBar->setObjectName(QStringLiteral("stockTabBar"));
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(true);
    m_tabBar->setDrawBase(false);
    // A stop for Tab and for a click: the arrows then change the tab.
    m_tabBar->setFocusPolicy(Qt::StrongFocus);
    m_tabBar->setFont(CommonHelper::font(15, QFont::DemiBold));
    for (const QString &caption : std::as_const(myTabs))
        m_tabBar->addTab(caption);
    // At the right edge in Urdu, else at the left, whatever the direction.
    const Qt::Alignment edge = (Session::languageCode == QLatin1String("ur") ? Qt::AlignRight
                                                                             : Qt::AlignLeft)
                               | Qt::AlignAbsolute;
    auto *barRow = new QHBoxLayout;
    barRow->setContentsMargins(8, 0, 8, 0);
    barRow->addWidget(m_tabBar, 0, edge);
    m_tabColumn->addLayout(barRow);
    connect(m_tabBar, &QTabBar::currentChanged, this, &StockHome::showTab);
}

void StockHome::showTab(int index)
{
    // The tab that leaves goes; the one that comes is made anew and loads.
    delete m_tabView.data();
    if (index == 1) {
        auto *view = new LowStock(m_tabBar->parentWidget());
        view->setService(m_service);
        m_tabView = view;
    } else {
        auto *view = new AllStock(m_tabBar->parentWidget());
        view->setService(m_service);
        m_tabView = view;
    }
    m_tabColumn->addWidget(m_tabView, 1);
    keepReadingOrder();
    m_tabView->show();
}

StockHome::Place StockHome::makePlace(const QString &name, int stretch)
{
    Place place;
    place.holder = new QWidget(m_row->parentWidget());
    place.holder->setObjectName(name);
    PaneWidth::byWeight(place.holder);
    place.layout = new QVBoxLayout(place.holder);
    place.layout->setContentsMargins(0, 0, 0, 0);
    place.layout->setSpacing(0);
    m_row->addWidget(place.holder, stretch);
    place.holder->hide();
    return place;
}

void StockHome::fill(Place &place, bool open, const QString &key,
                     const std::function<QWidget *()> &make)
{
    if (open && place.widget && place.key == key)
        return;
    delete place.widget.data();
    place.key = key;
    if (!open) {
        if (place.holder != m_wide.holder)
            place.holder->hide();
        return;
    }
    place.widget = make();
    place.widget->setParent(place.holder);
    place.layout->addWidget(place.widget);
    place.widget->show();
    place.holder->show();
}

QWidget *StockHome::wideSlot() const
{
    return m_wide.widget;
}

// The panes are made as they open, the tab's list again with each tab: Tab
// goes through them as they stand in the row, from the sidebar on.
void StockHome::keepReadingOrder()
{
    QList<QWidget *> parts;
    for (int i = 0; i < m_row->count(); ++i)
        if (QWidget *part = m_row->itemAt(i)->widget())
            parts.append(part);
    KitKeys::keepTabOrder(parts);
}

void StockHome::rebuild()
{
    const AllStockService &s = *m_service;
    const StockHomeSlots shown = StockHomeSlots::of(
        s.panes(), s.isDownloading, s.reportStock, s.reportFilter, s.entryFormArgs,
        !s.stockPdfArgs.isEmpty() && !ParentClass::pdfList.isEmpty());
    m_screen->setCurrentIndex(shown.downloading ? 1 : 0);
    if (shown.downloading)
        return; // the panes keep what they were until the download ends

    // The wide place's kind is part of its key: a ledger and a report of the
    // same text are different panes. The report pane lives on across report
    // requests: "showReport" reloads its service, which keeps its period and
    // search text. The ledger stays for another item, so its scroll position
    // does too.
    const bool ledger = shown.wide == StockHomeSlots::Wide::Ledger;
    const QString wideKey = QString::number(int(shown.wide)) + QLatin1Char(':')
                            + (ledger || shown.wide == StockHomeSlots::Wide::Report ? QString() : shown.wideKey);
    if (auto *open = qobject_cast<StockLedger *>(m_wide.widget.data()); open && ledger)
        open->setItemId(shown.wideKey);
    fill(m_wide, shown.wide != StockHomeSlots::Wide::Empty, wideKey, [&]() -> QWidget * {
        if (shown.wide == StockHomeSlots::Wide::Ledger) {
            auto *ledger = new StockLedger(shown.wideKey);
            ledger->setService(m_service);
            return ledger;
        }
        return new BusinessItemsReportActivity(s.reportStock, s.reportFilter);
    });

    // One detail pane for every movement opened while it stays open: the next
    // one reaches its service over "stockDetails".
    fill(m_detail, shown.detail, shown.detailKey.isEmpty() ? QString() : QStringLiteral("entry"),
         [&]() -> QWidget * {
             if (shown.detailKey.isEmpty())
                 return emptyPane(QStringLiteral("stockDetailEmpty"));
             return new StockDetail(shown.detailKey);
         });

    // The form keeps its widget while it stays open: a new map reaches it
    // over "stockInOut".
    fill(m_form, shown.form, shown.formComplete ? QStringLiteral("form") : QString(),
         [&]() -> QWidget * {
             const QMap<QString, QString> &a = s.entryFormArgs;
             if (!shown.formComplete) {
                 qCWarning(lcStock) << "stock entry form: its arguments lack phone, name or cId";
                 return emptyPane(QStringLiteral("stockFormEmpty"));
             }
             return new StockInOut(a.value(QStringLiteral("phone")), a.value(QStringLiteral("name")),
                                   a.value(QStringLiteral("cId")), a.value(QStringLiteral("tId")),
                                   a.value(QStringLiteral("color")), a.value(QStringLiteral("from")),
                                   a.value(QStringLiteral("entryCount")),
                                   a.value(QStringLiteral("types")));
         });

    fill(m_edit, shown.editItem, shown.editKey,
         [&]() -> QWidget * { return new EditItemActivity(shown.editKey); });

    // The document panes stay while open; what they print follows the list
    // and the report, and they make a new document only when that changed.
    const bool itemsPdfOpen = shown.itemsPdf && m_itemsPdf.widget;
    fill(m_itemsPdf, shown.itemsPdf, QString(),
         [&]() -> QWidget * { return new ItemsPDF(s.shownItemList(), 0, QStringLiteral("Title")); });
    if (itemsPdfOpen && StockPdfTable::printable(s.shownCount())) {
        if (auto *pane = qobject_cast<ItemsPDF *>(m_itemsPdf.widget.data()))
            pane->setItems(s.shownItemList());
    }

    const bool stockPdfOpen = shown.stockPdf && m_stockPdf.widget;
    fill(m_stockPdf, shown.stockPdf, QString(), [&]() -> QWidget * {
        return new StockReportPDF(StockReportPDF::inputsOf(ParentClass::pdfList, s.stockPdfArgs));
    });
    if (stockPdfOpen) {
        if (auto *pane = qobject_cast<StockReportPDF *>(m_stockPdf.widget.data()))
            pane->setInputs(StockReportPDF::inputsOf(ParentClass::pdfList, s.stockPdfArgs));
    }
    keepReadingOrder();
}

bool StockHome::backRequested()
{
    return BackRule::allowsExit(lastBackPress);
}

void StockHome::requestBack()
{
    if (!backRequested())
        return;
    if (Navigator *navigator = GlobalKey::navigatorKey())
        navigator->pop();
}


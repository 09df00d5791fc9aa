// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "businessitemsreportactivity.h"

#include "itemreportservice.h"
#include "stockreportheads.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <kitstyle.h>
#include <othershelper.h>
#include <parentclass.h>
#include <reportfilters.h>
#include <searchbox.h>

#include <s.h>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kItemsBarHeight = 55;

// rebuild runs at every change of the service, so a label whose text is the same is left alone.
void setItemsText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace

// Builds the bar and the body, connects the signals and only then loads. rebuild uses the title,
// the dates, the search box, the heads and the list without null checks, so all must exist before
// the service can signal a change.
BusinessItemsReportActivity::BusinessItemsReportActivity(QString stock, QString filter,
                                                         QWidget *parent)
    : QWidget(parent)
    , m_service(new ItemReportService(this))
{
    setObjectName(QStringLiteral("stockReportPane"));
    KitStyle::screen(this, KitStyle::cardFill());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const QColor ink = KitStyle::titleInk();
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("stockReportBar"));
    KitStyle::card(bar, 0, ColorClass::color(CommonHelper::isDark() ? ColorClass::appbarDark
                                                                    : ColorClass::appbarLight));
    bar->setFixedHeight(kItemsBarHeight);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(14, 0, 6, 0);
    barLayout->setSpacing(4);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("stockReportTitle"));
    KitStyle::caption(m_title, KitStyle::Caption::Title, ParentClass::changeSize(18), QFont::Bold);
    m_title->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // The title takes the spare width of the bar, and may shrink to 40 pixels when the date
    // buttons need the room.
    m_title->setMinimumWidth(40);
    m_dates = StockReportParts::dateButtons(QStringLiteral("stockReport"), ink, bar, m_service);
    m_to = new QLabel(QStringLiteral("To"), bar);
    KitStyle::caption(m_to, KitStyle::Caption::Muted, 13);
    QToolButton *period = StockReportParts::iconButton(QStringLiteral("stockReportFilter"),
                                                       QStringLiteral("filter"), ink, bar);
    QToolButton *pdf = StockReportParts::iconButton(QStringLiteral("stockReportPdf"),
                                                    QStringLiteral("pdf"), ink, bar);
    barLayout->addWidget(m_title, 1);
    barLayout->addWidget(m_dates.start);
    barLayout->addWidget(m_to);
    barLayout->addWidget(m_dates.end);
    barLayout->addWidget(period);
    barLayout->addWidget(pdf);
    layout->addWidget(bar);
    layout->addWidget(CommonHelper::rule(QFrame::HLine, this));

    m_body = new QStackedWidget(this);
    // Added first, so it is page 0 of the stack; rebuild finds it by that index.
    m_body->addWidget(OthersHelper::loadingPage(ColorClass::color(ColorClass::accent),
                                                QStringLiteral("stockReportLoading"), m_body));
    m_content = new QWidget(m_body);
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    auto *card = new QFrame(m_content);
    card->setObjectName(QStringLiteral("stockReportHeader"));
    KitStyle::card(card, 0);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(10, 8, 0, 2);
    cardLayout->setSpacing(4);
    // Made ahead of its place in the layout, because the search box and the heads below are both
    // given its rows view.
    m_list = StockReportParts::rowList(QStringLiteral("stockReportRows"), m_service, m_content);
    m_search = StockReportParts::searchBox(QStringLiteral("stockReport"), 40, card, m_service,
                                           m_list.rows);
    // The totals under it reach the card's end, over the rows' columns.
    auto *searchRow = new QHBoxLayout;
    // The card has no right margin, so the search row brings its own 10 pixels to match the left
    // side.
    searchRow->setContentsMargins(0, 0, 10, 0);
    searchRow->addWidget(m_search.box);
    cardLayout->addLayout(searchRow);
    // Takes the rows view so that the totals can line up with its columns.
    m_heads = new StockReportHeads(m_list.rows, false, card);
    m_heads->setObjectName(QStringLiteral("stockReportTotals"));
    cardLayout->addWidget(m_heads);
    contentLayout->addWidget(card);
    contentLayout->addWidget(CommonHelper::rule(QFrame::HLine, m_content));
    // The stretch gives the rows all the height that the header card and the rule leave.
    contentLayout->addWidget(m_list.stack, 1);
    m_body->addWidget(m_content);
    layout->addWidget(m_body, 1);

    // The filter dialog gets the pane as its parent and works on the service directly; what it
    // changes comes back through the changed signal.
    connect(period, &QToolButton::clicked, this,
            [this] { ReportFilters::ItemReportFilter(this, m_service); });
    connect(pdf, &QToolButton::clicked, this,
            [this] { m_service->generateExampleDocument(); }); // not awaited
    // Connected before the load starts, so no change signalled by the load is missed.
    connect(m_service, &StockReportService::changed, this,
            &BusinessItemsReportActivity::rebuild);

    // Fills the pane from the service's first state, so it does not wait for the load to have its
    // texts.
    retranslateUi();
    // Both texts are moved away here and must not be read afterwards.
    m_service->get(std::move(stock), std::move(filter)); // not awaited
    m_service->showReport();
}

// The service is a child of the pane and is deleted only in the base class destructor, after the
// pane's own members are gone. Disposing of it here comes before that, while the pane is still
// whole.
BusinessItemsReportActivity::~BusinessItemsReportActivity()
{
    // The bus handler and any step still running stop reaching the pane.
    m_service->dispose();
}

// Copies the service's state into the widgets. The pane keeps no report data itself, so this may
// run at any time and as often as needed.
void BusinessItemsReportActivity::rebuild()
{
    const ItemReportService &s = *m_service;
    setItemsText(m_title, s.title());
    StockReportParts::showBounds(m_dates, s);
    // Only the visible page depends on the loading state; the hidden content is still brought up
    // to date below.
    m_body->setCurrentWidget(s.isLoading ? m_body->widget(0) : m_content);
    StockReportParts::showSearch(m_search, s);
    // Texts and colours are paired by position: tvGot goes with qtyColor() and tvGave with
    // valueColor().
    m_heads->setTotals(QString(), s.tvGot, s.qtyColor(), s.tvGave, s.valueColor());
    StockReportParts::showRows(m_list, s);
}

void BusinessItemsReportActivity::retranslateUi()
{
    // Asks for a repaint of the heads even if the totals that rebuild passes on are the same as
    // before.
    m_heads->update();
    rebuild();
}

void BusinessItemsReportActivity::changeEvent(QEvent *event)
{
    // A new language needs all texts again, a new direction only a repaint of the heads. The base
    // class gets the event in either case, as Qt's own handling depends on it.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    else if (event->type() == QEvent::LayoutDirectionChange)
        m_heads->update();
    QWidget::changeEvent(event);
}

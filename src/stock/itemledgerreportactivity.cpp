// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "itemledgerreportactivity.h"

#include "itemreportledgerservice.h"
#include "stockledgerreeport.h"
#include "stockreportheads.h"

#include <backrequest.h>
#include <boxdecoration.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <kitbutton.h>
#include <kitaccessible.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <navigator.h>
#include <othershelper.h>
#include <parentclass.h>
#include <reportfilters.h>
#include <searchbox.h>

#include <s.h>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shows one item's stock report as a page with a title bar, search, period and in/out filters,
// totals, rows and a PDF button. The controls call the service, the service emits changed, and
// rebuild() copies its values back into the widgets. The constructor builds the widgets before the
// first rebuild() and connects the signals before it starts the load. Changes of language and
// direction go through retranslateUi() and applyDirection(), which both end in rebuild().
constexpr int kItemLedgerBarHeight = 55;

// The position in this array ties the parts of a tab together: the object names in buildHeader()
// and the texts in retranslateUi() follow the same order, so all three have to change together.
const char *const kTabValues[3] = {"all", "in", "out"};

// rebuild() runs on each change of the service, so a title that reads the same is left alone.
void setLedgerText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

// A tab of the in/out filter: the chosen one on the light red fill.
BoxDecoration tabLook(bool chosen)
{
    BoxDecoration look;
    look.fill = chosen ? ColorClass::color(ColorClass::redish) : KitStyle::cardFill();
    look.border = chosen ? ColorClass::color(ColorClass::accent) : KitStyle::stroke();
    look.borderWidth = 1;
    look.radius = 8;
    return look;
}

} // namespace

ItemLedgerReportActivity::ItemLedgerReportActivity(QString itemId, QWidget *parent)
    : QWidget(parent)
    , m_service(new ItemReportledgerService(this))
{
    setObjectName(QStringLiteral("itemLedgerReport"));
    BackRequest::install(this, [this] { close(); });
    connect(m_service, &ItemReportledgerService::statementRequested, this,
            [this] { StockLedgerReeport::openFor(*m_service); });
    KitStyle::screen(this, KitStyle::cardFill());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    DecoratedBox *bar = CommonHelper::gradiantContainertwo(this);
    bar->setObjectName(QStringLiteral("itemReportBar"));
    bar->setFixedHeight(kItemLedgerBarHeight);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 0, 14, 0);
    barLayout->setSpacing(6);
    m_back = new QToolButton(bar);
    m_back->setObjectName(QStringLiteral("itemReportBack"));
    KitAccessible::setName(m_back, [] { return KitAccessible::iconActionName(QStringLiteral("back")); });
    KitStyle::iconButton(m_back);
    m_back->setIconSize(QSize(24, 24));
    m_back->setCursor(Qt::PointingHandCursor);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("itemReportTitle"));
    m_title->setFont(CommonHelper::font(ParentClass::changeSize(20), QFont::Bold));
    KitStyle::tint(m_title, ColorClass::color(ColorClass::white));
    barLayout->addWidget(m_back);
    barLayout->addWidget(m_title, 1);
    layout->addWidget(bar);

    m_body = new QStackedWidget(this);
    // The loading page has to be added first, since rebuild() finds it as widget 0 of the stack.
    m_body->addWidget(OthersHelper::loadingPage(ColorClass::color(ColorClass::accent),
                                                QStringLiteral("itemReportLoading"), m_body));
    m_content = new QWidget(m_body);
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    // Comes before buildHeader(), which hands m_list.rows to the search box; the header would
    // otherwise get a null view.
    m_list = StockReportParts::rowList(QStringLiteral("itemReportRows"), m_service, m_content);

    layout->addWidget(buildHeader());
    layout->addWidget(CommonHelper::rule(QFrame::HLine, this));
    m_heads = new StockReportHeads(m_list.rows, true, m_content);
    m_heads->setObjectName(QStringLiteral("itemReportTotals"));
    contentLayout->addWidget(m_heads);
    m_headsRule = CommonHelper::rule(QFrame::HLine, m_content);
    contentLayout->addWidget(m_headsRule);
    contentLayout->addWidget(m_list.stack, 1);
    m_body->addWidget(m_content);
    layout->addWidget(m_body, 1);

    auto *bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("itemReportBottom"));
    KitStyle::card(bottom, 0);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(16, 8, 16, 10);
    // Made without a text; retranslateUi() sets it, here at the end of the constructor and again
    // when the language changes.
    m_pdf = CommonHelper::buttonBorderOrange(QString(), [this] {
        m_service->generateExampleDocument(); // not awaited
    }, bottom);
    m_pdf->setObjectName(QStringLiteral("itemReportPdf"));
    bottomLayout->addWidget(m_pdf);
    layout->addWidget(bottom);

    connect(m_back, &QToolButton::clicked, this, &ItemLedgerReportActivity::close);
    // Connected before get() starts, so a change the service reports during the load reaches the
    // page.
    connect(m_service, &StockReportService::changed, this, &ItemLedgerReportActivity::rebuild);

    // Both calls run rebuild(), which reaches into the title, the header, the stack and the
    // totals, so they have to stay after the last widget is made.
    retranslateUi();
    applyDirection();
    m_service->get(std::move(itemId)); // not awaited
}

// The service is a child of the page and is deleted later, by the base class destructor; dispose()
// is called here while the page's own members still exist.
ItemLedgerReportActivity::~ItemLedgerReportActivity()
{
    m_service->dispose();
}

// Without a root navigator no page is made, so no service is started either.
void ItemLedgerReportActivity::open(const QString &itemId)
{
    if (Navigator *navigator = GlobalKey::navigatorKey())
        navigator->push(new ItemLedgerReportActivity(itemId));
}

// Fills m_search, m_duration, m_dates and m_tabs, which rebuild() uses without a null test. The
// service and m_list.rows have to exist before the call.
QWidget *ItemLedgerReportActivity::buildHeader()
{
    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("itemReportHeader"));
    KitStyle::card(header, 0);
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(12, 10, 12, 8);
    layout->setSpacing(8);

    m_search = StockReportParts::searchBox(QStringLiteral("itemReport"), 42, header, m_service,
                                           m_list.rows);
    SearchBox::WithClear &search = m_search;
    // The cast is unchecked and relies on the search box being laid out by a QHBoxLayout; the
    // divider and the period button are added to that row to sit inside the box.
    auto *searchLayout = static_cast<QHBoxLayout *>(search.box->layout());
    auto *divider = CommonHelper::rule(QFrame::VLine, search.box);
    divider->setFixedHeight(24);
    searchLayout->addWidget(divider);
    m_duration = new QPushButton(search.box);
    m_duration->setObjectName(QStringLiteral("itemReportDuration"));
    KitStyle::textButton(m_duration, ParentClass::changeSize(14), 600,
                         ColorClass::color(ColorClass::accent));
    m_duration->setIcon(KitIcons::icon(QStringLiteral("arrow_down"),
                                       ColorClass::color(ColorClass::accent), 18));
    // A button puts its icon before its text, so the opposite direction moves the arrow behind it:
    // in a left-to-right window the button is set right to left and the arrow stands on the right.
    // A direction set this way is no longer inherited, which is why applyDirection() sets it
    // again.
    m_duration->setLayoutDirection(layoutDirection() == Qt::LeftToRight ? Qt::RightToLeft
                                                                        : Qt::LeftToRight);
    m_duration->setCursor(Qt::PointingHandCursor);
    searchLayout->addWidget(m_duration);
    layout->addWidget(search.box);

    const QColor ink = KitStyle::titleInk();
    auto *dates = new QHBoxLayout;
    dates->setSpacing(8);
    m_dates = StockReportParts::dateButtons(QStringLiteral("itemReport"), ink, header, m_service);
    dates->addWidget(m_dates.start, 1);
    dates->addWidget(m_dates.end, 1);
    layout->addLayout(dates);

    auto *tabs = new QHBoxLayout;
    tabs->setSpacing(10);
    const char *names[3] = {"itemReportTabAll", "itemReportTabIn", "itemReportTabOut"};
    for (int at = 0; at < 3; ++at) {
        auto *tab = new KitButton(header);
        tab->setObjectName(QLatin1String(names[at]));
        tab->setFont(CommonHelper::font(ParentClass::changeSize(13), QFont::Bold));
        tab->setFixedHeight(34);
        tab->setCursor(Qt::PointingHandCursor);
        // The index is captured by value, so each tab keeps its own; by reference they would share
        // a loop variable that is gone when the click comes.
        connect(tab, &QAbstractButton::clicked, this, [this, at] {
            m_service->applyfilter(QString::fromLatin1(kTabValues[at])); // not awaited
        });
        m_tabs[at] = tab;
        tabs->addWidget(tab, 1);
    }
    layout->addLayout(tabs);

    connect(m_duration, &QPushButton::clicked, this,
            [this] { ReportFilters::ItemledgerReportFilter(this, m_service); });
    return header;
}

// Takes all it shows from the service and can therefore run at any time after the build, also
// several times in a row.
void ItemLedgerReportActivity::rebuild()
{
    const ItemReportledgerService &s = *m_service;
    // An item's name in Latin letters must not turn a right-to-left title around.
    const QChar mark = layoutDirection() == Qt::RightToLeft ? QChar(0x200F) : QChar(0x200E);
    // The mark has no width but a strong direction, and as the first character it settles the
    // direction of the whole line. In a right-to-left window a title that begins with "Pipe" thus
    // still runs from the right.
    setLedgerText(m_title, mark + s.title());
    if (m_duration->text() != s.periodLabel)
        m_duration->setText(s.periodLabel);
    StockReportParts::showBounds(m_dates, s);
    for (int at = 0; at < 3; ++at) {
        // The highlight follows the service's filter, not the click, so a tab lights up only when
        // rebuild() finds its value there. With the filter "in", the tab at index 1 gets the
        // accent and the other two the plain look.
        const bool chosen = s.filter == QLatin1String(kTabValues[at]);
        m_tabs[at]->setDecoration(tabLook(chosen));
        m_tabs[at]->setTextColor(chosen ? ColorClass::color(ColorClass::accent) : KitStyle::ink());
    }
    StockReportParts::showSearch(m_search, s);
    m_body->setCurrentWidget(s.isLoading ? m_body->widget(0) : m_content);
    // No totals band over an empty list.
    m_heads->setVisible(s.shownCount() > 0);
    m_headsRule->setVisible(s.shownCount() > 0);
    m_heads->setTotals(QString::number(s.shownCount()), s.tvGot, s.qtyColor(), s.tvGave,
                       s.valueColor());
    StockReportParts::showRows(m_list, s);
}

// Sets the fixed texts itself and leaves those that come from the service, such as the title and
// the period's name, to rebuild().
void ItemLedgerReportActivity::retranslateUi()
{
    const S &s = S::of();
    const QString tabTexts[3] = {s.All(), s.iny(), s.out()};
    for (int at = 0; at < 3; ++at)
        m_tabs[at]->setText(tabTexts[at].toUpper());
    m_pdf->setText(s.pdf().toUpper());
    m_heads->update();
    rebuild();
}

// The arrow is drawn for one direction and has to be made anew. For the title, visualAlignment()
// already turns the leading side into left or right, and AlignAbsolute keeps the label from
// mirroring it a second time.
void ItemLedgerReportActivity::applyDirection()
{
    // The arrow points to where "back" is in the reading direction.
    m_back->setIcon(QIcon(KitIcons::arrow(KitIcons::Arrow::Back, ColorClass::color(ColorClass::white),
                                          24, layoutDirection(), devicePixelRatioF())));
    // The title starts beside the arrow whatever script the item's name is in.
    m_title->setAlignment(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading)
                          | Qt::AlignAbsolute | Qt::AlignVCenter);
    // The down arrow after the period's name.
    m_duration->setLayoutDirection(layoutDirection() == Qt::LeftToRight ? Qt::RightToLeft
                                                                        : Qt::LeftToRight);
    m_heads->update();
    // The mark in front of the title depends on the direction, so the title has to be set again.
    rebuild();
}

// Hides QWidget::close() within this class, so the back button and the back request pop the page
// instead of merely closing the widget. The page pops only while it is on top; otherwise the call
// would take away whatever lies over it.
void ItemLedgerReportActivity::close()
{
    if (Navigator *navigator = GlobalKey::navigatorKey(); navigator && navigator->top() == this)
        navigator->pop();
}

// The base class gets each event as well, after the page has dealt with the two it needs.
void ItemLedgerReportActivity::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    else if (event->type() == QEvent::LayoutDirectionChange)
        applyDirection();
    QWidget::changeEvent(event);
}

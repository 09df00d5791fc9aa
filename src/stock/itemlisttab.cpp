// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "itemlisttab.h"

#include "allstockservice.h"
#include "itemrowmodel.h"
#include "stocklevel.h"
#include "stockrowdelegates.h"

#include <kitaccessible.h>
#include <apptimer.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitlistview.h>
#include <kitstyle.h>
#include <othershelper.h>
#include <parentclass.h>
#include <searchbox.h>
#include <uibridge.h>

#include <customerfilters.h>
#include <s.h>
#include <usertext.h>

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shows a list of stock items, all of them or those low in stock, with a count, report buttons,
// search, sort and PDF above it and a floating add button. The widgets are built without a
// service; setService() brings the model, connects the changed signal and starts the load on the
// next turn of the event loop. From then on the controls call the service and rebuild() copies its
// state back. The handlers look at m_service when they are used, so the tab can stand without one.
constexpr int kIcon = 24;

QToolButton *iconButton(const QString &name, const QString &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    KitStyle::iconButton(button);
    button->setIconSize(QSize(kIcon, kIcon));
    button->setIcon(KitIcons::icon(icon, KitStyle::iconInk(), kIcon));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The rows end with free room, so the last one scrolls clear of "Add Item".
class ItemRowsView : public QListView
{
public:
    explicit ItemRowsView(QWidget *parent)
        : QListView(parent)
    {
        // The add button takes 46 pixels and its margin 14, together 60, so 70 leaves 10 between
        // it and the rows. setViewportMargins() is protected, hence a class of its own; a taller
        // button needs a larger value here.
        setViewportMargins(0, 0, 0, 70);
    }
};

} // namespace

ItemListTab::ItemListTab(Set set, QWidget *parent)
    : QWidget(parent)
    , m_set(set)
{
    KitStyle::screen(this, KitStyle::cardFill());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHead());

    m_body = new QStackedWidget(this);
    // The order of the pages matters: 0 is loading, 1 the items and 2 the first-use page, and
    // rebuild() selects them by these numbers.
    m_body->addWidget(OthersHelper::loadingPage(ColorClass::color(ColorClass::accent),
                                                QStringLiteral("itemsLoading"), m_body));
    auto *itemsPage = new QWidget(m_body);
    auto *itemsLayout = new QVBoxLayout(itemsPage);
    itemsLayout->setContentsMargins(0, 0, 0, 0);
    itemsLayout->setSpacing(0);
    itemsLayout->addWidget(buildSearchBar(itemsPage));
    itemsLayout->addWidget(CommonHelper::rule(QFrame::HLine, itemsPage));
    m_rows = new ItemRowsView(itemsPage);
    m_rows->setObjectName(QStringLiteral("itemRows"));
    KitAccessible::setName(m_rows, [] { return S::of().items(); });
    auto *delegate = new ItemRowDelegate(m_rows);
    // The service is read at the tap, not captured, so the rows follow a later setService().
    delegate->onTap = [this](const QString &id) {
        if (m_service)
            m_service->loadLedger(id);
    };
    // No model yet; setService() puts in the one that belongs to its service.
    KitListView::prepare(m_rows, nullptr, delegate);
    itemsLayout->addWidget(m_rows, 1);
    m_body->addWidget(itemsPage);
    m_body->addWidget(buildFirstUse());
    layout->addWidget(m_body, 1);

    // A child of the tab but in no layout, so that it floats over the list; placeAddButton() gives
    // it its position and size.
    m_add = CommonHelper::buttonRedICon(KitIcons::icon(QStringLiteral("add"), Qt::white, 22), QString(),
                                        [this] {
                                            if (m_service)
                                                m_service->addItemdialog(this);
                                        },
                                        this);
    m_add->setObjectName(QStringLiteral("addItemButton"));
    m_add->setFixedHeight(46);
    // Comes last, as it sets texts on widgets from both the head and the search bar. The rebuild()
    // inside it returns at once, since no service is set yet.
    retranslateUi();
}

// Not a setter: it gives the word for this tab's set, which the report buttons pass on.
QString ItemListTab::setName() const
{
    return m_set == Set::All ? QStringLiteral("all") : QStringLiteral("low");
}

// The card and the two report buttons make the same call and differ only in the second word:
// "all", "in" or "out". The card has no text until rebuild() writes the count on it.
QWidget *ItemListTab::buildHead()
{
    auto *head = new QWidget(this);
    auto *layout = new QVBoxLayout(head);
    layout->setContentsMargins(10, 10, 10, 8);
    layout->setSpacing(8);
    m_card = new QPushButton(head);
    m_card->setObjectName(QStringLiteral("itemCountCard"));
    KitStyle::filledButton(m_card, ParentClass::changeSize(16), 10);
    m_card->setFixedHeight(50);
    m_card->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_card);
    auto *reports = new QHBoxLayout;
    reports->setSpacing(8);
    m_inReport = new KitButton(head);
    m_inReport->setObjectName(QStringLiteral("stockInReport"));
    KitStyle::textButton(m_inReport, ParentClass::changeSize(13), 700,
                         QColor::fromRgba(StockLevel::inReport));
    m_outReport = new KitButton(head);
    m_outReport->setObjectName(QStringLiteral("stockOutReport"));
    KitStyle::textButton(m_outReport, ParentClass::changeSize(13), 700,
                         QColor::fromRgba(StockLevel::outReport));
    reports->addWidget(m_inReport, 1);
    reports->addWidget(m_outReport, 1);
    layout->addLayout(reports);

    connect(m_card, &QPushButton::clicked, this, [this] {
        if (m_service)
            m_service->showReportButton(setName(), QStringLiteral("all"));
    });
    connect(m_inReport, &QAbstractButton::clicked, this, [this] {
        if (m_service)
            m_service->showReportButton(setName(), QStringLiteral("in"));
    });
    connect(m_outReport, &QAbstractButton::clicked, this, [this] {
        if (m_service)
            m_service->showReportButton(setName(), QStringLiteral("out"));
    });
    return head;
}

QWidget *ItemListTab::buildSearchBar(QWidget *parent)
{
    auto *strip = new QFrame(parent);
    strip->setObjectName(QStringLiteral("itemSearchBar"));
    KitStyle::card(strip, 0);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(10, 6, 8, 6);
    stripLayout->setSpacing(4);
    const SearchBox::WithClear search = SearchBox::withClear(
        QStringLiteral("itemSearch"), QStringLiteral("itemSearchClear"), 40,
        ParentClass::changeSize(14), strip);
    m_search = search.field;
    m_clear = search.clear;
    m_clear->setCursor(Qt::PointingHandCursor);
    // Hidden until rebuild() finds a search switched on in the service.
    m_clear->setVisible(false);
    stripLayout->addWidget(search.box, 1);
    m_sort = iconButton(QStringLiteral("itemSort"), QStringLiteral("filter"), strip);
    stripLayout->addWidget(m_sort);
    m_pdf = iconButton(QStringLiteral("itemPdf"), QStringLiteral("pdf"), strip);
    stripLayout->addWidget(m_pdf);

    // Typed text goes to the service's queue and is not applied to the rows here; the result comes
    // back through changed and rebuild().
    UserText::connect(m_search, this, [this](const QString &text) {
        if (!m_service)
            return;
        m_service->queueSearch(text);
    });
    // Typing has already queued the search, so Return only takes the list back to its top.
    connect(m_search, &QLineEdit::returnPressed, this, [this] { m_rows->scrollToTop(); });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        if (m_service)
            m_service->clearSearch();
        m_rows->scrollToTop();
    });
    connect(m_sort, &QToolButton::clicked, this, [this] {
        if (m_service)
            CustomerFilters::InvoiceFilter(this, m_service);
    });
    connect(m_pdf, &QToolButton::clicked, this, [this] {
        if (!m_service)
            return;
        // Tests the shown items, not all of them: a search without a hit gives the toast and no
        // document.
        if (m_service->shownItems.isEmpty())
            UiBridge::showToast(QStringLiteral("No Data Found!"));
        else
            m_service->generateExampleDocument();
    });
    return strip;
}

// Uses m_body as the parent, so the stack has to be made before this is called.
QWidget *ItemListTab::buildFirstUse()
{
    auto *page = new QWidget(m_body);
    page->setObjectName(QStringLiteral("itemsFirstUse"));
    auto *layout = new QVBoxLayout(page);
    layout->addStretch();
    // The book's picture, where the application carries it.
    const QString art = QStringLiteral(":/assets/svg/ic_stock_book_new.svg");
    // Without the picture the steps stand alone, still centred between the two stretches.
    if (QFile::exists(art)) {
        auto *picture = new QLabel(page);
        picture->setPixmap(KitIcons::renderSvg(art, QSize(160, 160), devicePixelRatioF()));
        picture->setAlignment(Qt::AlignCenter);
        layout->addWidget(picture);
    }
    // Fixed texts, the same in every language.
    auto *steps = new QLabel(QStringLiteral("1- Add items\n\n2- Add stock in/out entries\n\n"
                                            "3- Manage your stock easily\n"),
                             page);
    steps->setObjectName(QStringLiteral("itemsFirstUseSteps"));
    KitStyle::caption(steps, KitStyle::Caption::Body, 16);
    steps->setAlignment(Qt::AlignCenter);
    layout->addWidget(steps);
    layout->addStretch();
    return page;
}

// The earlier service is only disconnected, not deleted, so it no longer reaches this tab. A null
// service is allowed: it takes the model off the list and leaves the rest as last shown.
void ItemListTab::setService(AllStockService *service)
{
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    KitListView::setModel(m_rows, m_service ? m_service->itemModel() : nullptr);
    if (!m_service)
        return;
    connect(m_service, &AllStockService::changed, this, &ItemListTab::rebuild);
    // Shows at once what the service already holds. The load that follows goes through reload(),
    // which reads m_service when it runs, so a service swapped in meanwhile is the one loaded.
    rebuild();
    // The next turn of the event loop, so the tab shows before its query runs.
    AppTimer::singleShot(0, this, [this] { reload(); });
}

ItemRowModel *ItemListTab::model() const
{
    return m_service ? m_service->itemModel() : nullptr;
}

// Both calls return before their work is done; the rows and the count follow when the service
// emits changed.
void ItemListTab::reload()
{
    if (!m_service)
        return;
    if (m_set == Set::All)
        m_service->homeResume(); // not awaited
    else
        m_service->getlowStockItems(); // not awaited
}

void ItemListTab::rebuild()
{
    if (!m_service)
        return;
    const AllStockService &s = *m_service;
    // The chevron points on, the way the window reads: chosen by the
    // direction and set left to right in isolate marks, so the text layout
    // does not turn it a second time, whatever the label's text reads.
    const QString chevron = QStringLiteral("  ") + QChar(0x2066)
                            + (m_card->isRightToLeft() ? QStringLiteral("‹") : QStringLiteral("›")) + QChar(0x2069);
    // With 12 items shown the text ends in ": 12" and the chevron, › in a left-to-right window and
    // ‹ in a right-to-left one. The count is of the shown items, so it follows the search.
    const QString count = S::of().total_items() + QStringLiteral(": ") + QString::number(s.shownCount())
                          + chevron;
    if (m_card->text() != count)
        m_card->setText(count);
    // Loading comes first, then the first-use page, which depends on allItems and not on the shown
    // ones. With 5 items and a search that hits none, page 1 stays, and with it the search field
    // needed to clear the text.
    m_body->setCurrentIndex(s.isLoading ? 0 : s.allItems.isEmpty() ? 2 : 1);
    UserText::show(m_search, s.searchController);
    m_clear->setVisible(s.itemSearchOn);
    // The button overlaps the stack beside it and has to stay on top to be seen and clicked.
    m_add->raise();
}

// In a tab of 400 by 600 with a button 130 wide, x is 400 - 130 - 14 = 256 and y is 600 - 46 - 14
// = 540; right to left, x is 14. The width comes from the size hint, so a new text needs a new
// call.
void ItemListTab::placeAddButton()
{
    const QSize size = m_add->sizeHint().expandedTo(QSize(0, 46));
    const int margin = 14;
    const int x = layoutDirection() == Qt::RightToLeft ? margin : width() - size.width() - margin;
    m_add->setGeometry(x, height() - 46 - margin, size.width(), 46);
    m_add->raise();
}

void ItemListTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout moves the button, so each new size of the tab has to place it again.
    placeAddButton();
}

// The desktop's pull to refresh.
void ItemListTab::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5 || event->matches(QKeySequence::Refresh)) {
        // The key is used up here and not passed to the base class; without a service reload()
        // does nothing.
        reload();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ItemListTab::retranslateUi()
{
    const S &s = S::of();
    m_inReport->setText(s.stock_in_report());
    m_outReport->setText(s.stock_out_report());
    m_search->setPlaceholderText(m_set == Set::All ? s.search() : QString());
    m_add->setText(s.add_item().toUpper());
    // Has to follow the new button text, whose length decides the width and, from left to right,
    // the x position.
    placeAddButton();
    rebuild();
}

void ItemListTab::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    else if (event->type() == QEvent::LayoutDirectionChange) {
        placeAddButton();
        // The chevron on the count card depends on the direction, so the text has to be made
        // again.
        rebuild();
    }
    QWidget::changeEvent(event);
}

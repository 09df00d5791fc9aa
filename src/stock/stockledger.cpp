// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockledger.h"

#include "allstockservice.h"
#include "itemledgerreportactivity.h"
#include "ledgerrowmodel.h"
#include "stocklevel.h"
#include "stockrowdelegates.h"

#include <appsharedpref.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <elidinglabel.h>
#include <decoratedbox.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitlistview.h>
#include <kitstyle.h>
#include <othershelper.h>
#include <parentclass.h>
#include <searchbox.h>

#include <s.h>
#include <usertext.h>
#include <kitaccessible.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// rebuild() runs on each change of the service, most of which leave a given label alone, so a
// label is only touched when its text differs.
void setText(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

// The title area: a click opens the item's profile.
class TapArea : public QWidget
{
public:
    std::function<void()> onTap;
    using QWidget::QWidget;

protected:
    // The position is in the area's own coordinates, so a press dragged outside before the release
    // opens nothing. An area without onTap set ignores clicks, since calling an empty
    // std::function would throw.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
            onTap();
    }
};

// "In" and "Out" over the rows' two quantity columns, placed as the rows'
// delegate places them, so they line up either way the pane reads.
class ColumnTitles : public QWidget
{
public:
    // Borrowed from the pane, not owned. buildBody() sets it once the list exists; until then
    // nothing is painted.
    QListView *rows = nullptr;
    // Both titles are plain fields, so whoever sets them must call update() as well, as
    // retranslateUi() does.
    QString in;
    QString out;
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!rows)
            return;
        QPainter painter(this);
        QStyleOptionViewItem option;
        // A fresh option reads left to right whatever the widget does, so the direction has to be
        // copied in before the titles are drawn.
        option.direction = layoutDirection();
        const QWidget *viewport = rows->viewport();
        // The viewport is a sibling's child: measure both from the window.
        const int left = viewport->mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x();
        // With the viewport 212 px and this strip 200 px from the window's left edge, left is 12.
        // The width is the viewport's, not the strip's, so a scroll bar that narrows the rows
        // narrows the title columns by the same amount.
        option.rect = QRect(left, 0, viewport->width(), height());
        painter.setFont(CommonHelper::font(ParentClass::changeSize(13), QFont::Bold));
        painter.setPen(KitStyle::mutedInk());
        const int width = viewport->width();
        KitListDelegate::drawText(&painter, option, StockMoveDelegate::inColumn(width, height()),
                                  Qt::AlignRight | Qt::AlignVCenter, in);
        KitListDelegate::drawText(&painter, option, StockMoveDelegate::outColumn(width, height()),
                                  Qt::AlignRight | Qt::AlignVCenter, out);
    }
};

// The rows end with free room under the last one.
class LedgerRowsView : public QListView
{
public:
    explicit LedgerRowsView(QWidget *parent)
        : QListView(parent)
    {
        // setViewportMargins() is protected in the scroll area, which is why this takes a
        // subclass. The 40 px lie outside the viewport, so they stay in place while the rows
        // scroll.
        setViewportMargins(0, 0, 0, 40);
    }
};

} // namespace

// Builds the whole pane without data; setService() supplies that later. retranslateUi() has to
// come after the header, the body and both buttons, because it writes to widgets from all three.
// The item id is fixed for the life of the pane.
StockLedger::StockLedger(QString itemId, QWidget *parent)
    : QWidget(parent)
    , m_itemId(std::move(itemId))
{
    setObjectName(QStringLiteral("stockLedger"));
    KitStyle::screen(this, KitStyle::cardFill());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(buildBody(), 1);

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("ledgerButtons"));
    KitStyle::card(bar, 0);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 8, 12, 8);
    barLayout->setSpacing(12);
    // The service is looked up at the click, not when the button is built, so both buttons follow
    // a service that is set or replaced later. The flag is true for stock in and false for stock
    // out.
    m_in = CommonHelper::buttonGreen(QString(), [this] {
        if (m_service)
            m_service->showInOutButton(m_service->inOutArgs(true, m_itemId));
    }, bar);
    m_in->setObjectName(QStringLiteral("ledgerIn"));
    m_out = CommonHelper::Redbutton(QString(), [this] {
        if (m_service)
            m_service->showInOutButton(m_service->inOutArgs(false, m_itemId));
    }, bar);
    m_out->setObjectName(QStringLiteral("ledgerOut"));
    for (KitButton *button : {m_in, m_out}) {
        button->setFixedHeight(46);
        barLayout->addWidget(button, 1);
    }
    layout->addWidget(bar);
    getLock();
    retranslateUi();
}

// Takes the number stored in the chosen action's data, not its position. An action without data
// reads as 0 and ends in the default branch, as does the unused 3.
void StockLedger::menuChosen(int value)
{
    if (!m_service)
        return;
    switch (value) {
    case 1:
        m_service->showItemProfile();
        break;
    case 2:
        ItemLedgerReportActivity::open(m_itemId);
        break;
    case 4:
        m_service->deleteDialog(this); // not awaited
        break;
    default:
        break;
    }
}

// The flags are a snapshot taken while the pane is built; a setting changed afterwards shows up
// here only after another call.
void StockLedger::getLock()
{
    lockEnabled = AppSharedPref::getboll(QStringLiteral("enabled"));
    lockFinger = AppSharedPref::getboll(QStringLiteral("isFinger"));
}

// Widgets are created without their texts: retranslateUi() fills in the captions and menu entries,
// rebuild() the item's name and quantity. The title area has the only stretch, so it takes the
// width that the quantity and the menu button leave.
QWidget *StockLedger::buildHeader()
{
    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("ledgerHeader"));
    KitStyle::card(header, 0, ColorClass::color(CommonHelper::isDark() ? ColorClass::appbarDark
                                                                       : ColorClass::appbarLight));
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(14, 8, 6, 8);
    layout->setSpacing(10);

    auto *title = new TapArea(header);
    title->setObjectName(QStringLiteral("ledgerTitle"));
    title->setCursor(Qt::PointingHandCursor);
    title->onTap = [this] {
        if (m_service)
            m_service->showItemProfile();
    };
    auto *titleLayout = new QVBoxLayout(title);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(2);
    m_name = new ElidingLabel(title);
    m_name->setObjectName(QStringLiteral("ledgerItemName"));
    KitStyle::caption(m_name, KitStyle::Caption::Title, ParentClass::changeSize(17), QFont::Bold);
    titleLayout->addWidget(m_name);
    m_settings = new QLabel(title);
    KitStyle::caption(m_settings, KitStyle::Caption::Muted, ParentClass::changeSize(12));
    titleLayout->addWidget(m_settings);
    layout->addWidget(title, 1);

    auto *inHand = new QVBoxLayout;
    inHand->setSpacing(0);
    m_inHand = new QLabel(header);
    m_inHand->setObjectName(QStringLiteral("ledgerStockInHand"));
    m_inHand->setFont(CommonHelper::font(16, QFont::Bold));
    m_inHand->setAlignment(Qt::AlignCenter);
    inHand->addWidget(m_inHand);
    m_inHandCaption = new QLabel(header);
    KitStyle::caption(m_inHandCaption, KitStyle::Caption::Muted, ParentClass::changeSize(12));
    m_inHandCaption->setAlignment(Qt::AlignCenter);
    inHand->addWidget(m_inHandCaption);
    layout->addLayout(inHand);

    m_menu = new QToolButton(header);
    m_menu->setObjectName(QStringLiteral("ledgerMenu"));
    KitStyle::iconButton(m_menu);
    m_menu->setText(QStringLiteral("⋮"));
    // The glyph reads as "vertical ellipsis"; the platform's name says what it opens.
    KitAccessible::setName(m_menu, [] { return QStringLiteral("More options"); });
    m_menu->setFont(CommonHelper::font(22, QFont::Bold));
    // retranslateUi() names the actions by position 0, 1 and 2, while menuChosen() goes by their
    // data. An action inserted between them would shift the texts but not the commands, so both
    // places must change together.
    auto *menu = new QMenu(m_menu);
    menu->setObjectName(QStringLiteral("ledgerMenuList"));
    // The menu's values: 1 the profile, 2 the item's report page, 4 delete.
    QAction *profile = menu->addAction(QString());
    profile->setObjectName(QStringLiteral("ledgerProfileAction"));
    profile->setData(1);
    QAction *report = menu->addAction(QString());
    report->setObjectName(QStringLiteral("ledgerReportAction"));
    report->setData(2);
    QAction *remove = menu->addAction(QString());
    remove->setObjectName(QStringLiteral("ledgerDeleteAction"));
    remove->setData(4);
    connect(menu, &QMenu::triggered, this, [this](QAction *action) { menuChosen(action->data().toInt()); });
    m_choices = menu;
    connect(m_menu, &QToolButton::clicked, this, [this] {
        // popup() returns at once, and the choice arrives later through triggered. The point is
        // the button's lower left corner, so the menu opens beneath it.
        m_choices->popup(m_menu->mapToGlobal(QPoint(0, m_menu->height())));
    });
    layout->addWidget(m_menu);
    return header;
}

// The order of the addWidget() calls is a contract with rebuild(), which picks pages by index: 0
// loading, 1 the ledger, 2 an item without entries. The inner stack has its own pair, 0 the list
// and 1 the no-data label.
QWidget *StockLedger::buildBody()
{
    m_body = new QStackedWidget(this);
    m_body->addWidget(OthersHelper::loadingPage(ColorClass::color(ColorClass::accent),
                                                QStringLiteral("ledgerLoading"), m_body));

    auto *page = new QWidget(m_body);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    auto *pinned = new QFrame(page);
    pinned->setObjectName(QStringLiteral("ledgerPinned"));
    KitStyle::card(pinned, 0);
    auto *pinnedLayout = new QVBoxLayout(pinned);
    pinnedLayout->setContentsMargins(10, 8, 10, 4);
    pinnedLayout->setSpacing(6);
    const SearchBox::WithClear search = SearchBox::withClear(
        QStringLiteral("ledgerSearch"), QStringLiteral("ledgerSearchClear"), 40,
        ParentClass::changeSize(14), pinned);
    m_search = search.field;
    m_clear = search.clear;
    m_clear->setVisible(false);
    pinnedLayout->addWidget(search.box);
    pageLayout->addWidget(pinned);
    auto *titles = new ColumnTitles(page);
    titles->setObjectName(QStringLiteral("ledgerColumnTitles"));
    titles->setFixedHeight(22);
    // Kept under a base type, since ColumnTitles is local to this source and the header cannot
    // name it. retranslateUi() casts it back, so nothing but a ColumnTitles may be stored here.
    m_titles = titles;
    pageLayout->addWidget(titles);
    pageLayout->addWidget(CommonHelper::rule(QFrame::HLine, page));

    m_rowsArea = new QStackedWidget(page);
    m_rows = new LedgerRowsView(m_rowsArea);
    m_rows->setObjectName(QStringLiteral("ledgerRows"));
    KitAccessible::setName(m_rows, [] { return S::of().ledger_(); });
    auto *delegate = new StockMoveDelegate(m_rows);
    delegate->onTap = [this](const QString &id) {
        if (m_service)
            m_service->loadDetails(id);
    };
    // There is no model yet; setService() attaches the service's ledger model.
    KitListView::prepare(m_rows, nullptr, delegate);
    titles->rows = m_rows;
    m_rowsArea->addWidget(m_rows);
    m_nothing = new QLabel(m_rowsArea);
    m_nothing->setObjectName(QStringLiteral("ledgerNoData"));
    KitStyle::caption(m_nothing, KitStyle::Caption::Body, 15, QFont::Bold);
    m_nothing->setAlignment(Qt::AlignCenter);
    m_rowsArea->addWidget(m_nothing);
    pageLayout->addWidget(m_rowsArea, 1);
    m_body->addWidget(page);

    auto *empty = new QWidget(m_body);
    empty->setObjectName(QStringLiteral("ledgerEmpty"));
    auto *emptyLayout = new QVBoxLayout(empty);
    emptyLayout->setContentsMargins(20, 16, 20, 24);
    auto *noteBox = new QFrame(empty);
    noteBox->setObjectName(QStringLiteral("ledgerNote"));
    KitStyle::outline(noteBox, KitStyle::stroke(), 8);
    auto *noteLayout = new QHBoxLayout(noteBox);
    noteLayout->setContentsMargins(12, 8, 12, 8);
    auto *lock = new QLabel(noteBox);
    lock->setPixmap(KitIcons::pixmap(QStringLiteral("lock"), QColor::fromRgba(StockLevel::inReport), 18,
                                     devicePixelRatioF()));
    noteLayout->addWidget(lock);
    m_note = new QLabel(noteBox);
    KitStyle::caption(m_note, KitStyle::Caption::Body, ParentClass::changeSize(13));
    noteLayout->addWidget(m_note, 1);
    emptyLayout->addWidget(noteBox, 0, Qt::AlignHCenter);
    emptyLayout->addStretch(1);
    m_firstEntry = new QLabel(empty);
    m_firstEntry->setObjectName(QStringLiteral("ledgerFirstEntry"));
    KitStyle::caption(m_firstEntry, KitStyle::Caption::Body, ParentClass::changeSize(16), QFont::Bold);
    m_firstEntry->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(m_firstEntry);
    m_body->addWidget(empty);

    UserText::connect(m_search, this, [this](const QString &text) {
        if (!m_service)
            return;
        m_service->queueLedgerSearch(text);
    });
    // Return starts no search of its own, as the text reaches the service through the handler
    // above. It only brings the first rows into view.
    connect(m_search, &QLineEdit::returnPressed, this, [this] { m_rows->scrollToTop(); });
    connect(m_clear, &QToolButton::clicked, this, [this] {
        // Scrolling comes first: should clearing reset the model, the offset kept is then 0 and
        // rebuild() does not jump back to the old place.
        m_rows->scrollToTop();
        if (m_service)
            m_service->clearSearch();
    });
    return m_body;
}

// Accepts null, which detaches the pane: the list loses its model and the buttons do nothing. Old
// connections are dropped first, so setting the same service twice does not run rebuild() twice
// per change. The pane never deletes the service.
void StockLedger::setService(AllStockService *service)
{
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    // The model sends its reset signals itself, so disconnecting the service alone would leave
    // these handlers attached.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_service = service;
    m_model = m_service ? m_service->ledgerModel() : nullptr;
    KitListView::setModel(m_rows, m_model);
    if (m_service) {
        connect(m_service, &AllStockService::changed, this, &StockLedger::rebuild);
        // The offset has to be read before the reset, while the scroll bar still describes the old
        // rows.
        connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
                [this] { m_keptOffset = m_rows->verticalScrollBar()->value(); });
        // Only a mark is set here; the scrolling waits for the rebuild() that the service's next
        // change brings.
        connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_offsetDue = true; });
    }
    rebuild();
}

// Copies the service's state into the widgets and can be repeated at will. The saved scroll place
// is used once per model reset, so a rebuild for any other reason leaves the list where the user
// put it.
void StockLedger::rebuild()
{
    if (!m_service)
        return;
    const AllStockService &s = *m_service;
    setText(m_name, s.itemName.isEmpty() ? QStringLiteral("Customer Ledger") : s.itemName);
    setText(m_inHand, s.stockInHandText.value_or(QString()));
    KitStyle::tint(m_inHand, s.stockColor.value_or(QColor::fromRgba(StockLevel::none)));
    // Loading wins over empty: an item still being read with no rows yet shows page 0, not page 2.
    // The test uses the full row list, so a search without matches stays on page 1 and keeps its
    // search field.
    m_body->setCurrentIndex(s.isLoading ? 0 : s.ledgerRows.isEmpty() ? 2 : 1);
    UserText::show(m_search, s.searchController);
    m_clear->setVisible(s.ledgerSearchOn);
    // New rows (another item, a reload) keep the place the list was scrolled to.
    if (std::exchange(m_offsetDue, false) && m_keptOffset > 0) {
        // The view lays out lazily, so without this the scroll bar could still have its old range
        // and cut the value short. With 300 kept and a new maximum of 120, the bar stops at 120.
        m_rows->doItemsLayout();
        m_rows->verticalScrollBar()->setValue(m_keptOffset);
    }
    // Here the filtered rows decide: entries that exist but do not match the search give the
    // no-data label.
    m_rowsArea->setCurrentIndex(s.shownLedgerRows.isEmpty() ? 1 : 0);
    // The rows' viewport can move or narrow without this strip being resized, which alone would
    // not repaint the titles.
    m_titles->update();
}

// Runs at the end of construction and again on each language change, so fixed texts belong here
// and not in the build methods.
void StockLedger::retranslateUi()
{
    const S &s = S::of();
    m_settings->setText(s.click_here_to_view_settings());
    m_inHandCaption->setText(s.stock_in_hand());
    m_choices->actions().at(0)->setText(s.item_profile());
    m_choices->actions().at(1)->setText(s.report());
    m_choices->actions().at(2)->setText(s.delete_item());
    m_search->setPlaceholderText(s.search());
    auto *titles = static_cast<ColumnTitles *>(m_titles);
    titles->in = s.iny();
    titles->out = s.out();
    titles->update();
    m_nothing->setText(QStringLiteral("No Data Found"));
    m_firstEntry->setText(s.add_first_entry_of());
    m_note->setText(s.only_you_can_see_these_entries());
    m_in->setText(s.in_buy().toUpper());
    m_out->setText(s.out_sell().toUpper());
    rebuild();
}

// A change of reading direction alters no text, so rebuild() is enough; it also repaints the
// column titles, which take their direction at paint time.
void StockLedger::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    else if (event->type() == QEvent::LayoutDirectionChange)
        rebuild();
    QWidget::changeEvent(event);
}

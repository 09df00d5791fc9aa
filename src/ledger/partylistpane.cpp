// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "partylistpane.h"

#include "emptystatepane.h"
#include "homeclassservice.h"
#include "partylistmodel.h"
#include "partyrowdelegate.h"

#include <kitaccessible.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <customerfilters.h>
#include <decoratedbox.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitlistview.h>
#include <kitstyle.h>
#include <othershelper.h>
#include <threedotspinner.h>

#include <s.h>
#include <usertext.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How far the list is dragged down past its top before it reloads.
constexpr int kPullDistance = 60;

// Builds one of the two totals above the party list. The text stays empty here; repaintFromService
// writes it from the service's state. The parent owns the label.
QLabel *amountLabel(const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFont(CommonHelper::font(18, QFont::Bold));
    KitStyle::tint(label, colour);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// Builds every widget once, before any service is known. Labels that depend on the language come
// from retranslateUi, and the amounts, names and visibility from repaintFromService. The click
// handlers look m_service up when they fire instead of capturing it, so they follow a later
// setService and do nothing while there is none.
PartyListPane::PartyListPane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("partyListPane"));
    KitStyle::screen(this);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack, 1);
    outer->addWidget(CommonHelper::rule(QFrame::VLine, this));

    auto *content = new QWidget(m_stack);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The business name opens the business list.
    // A kit button: a long name elides at its own end, the arrow stays whole.
    m_title = new KitButton(content);
    m_title->setObjectName(QStringLiteral("businessName"));
    KitStyle::textButton(m_title, 18, 700, KitStyle::titleInk());
    m_title->setIcon(KitIcons::icon(QStringLiteral("arrow_down"), KitStyle::iconInk(), 20));
    m_title->setIconSize(QSize(20, 20));
    m_title->setIconAfterText(true);
    m_title->setIconGap(6);
    m_title->setFixedHeight(52);
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(12, 0, 12, 0);
    titleRow->addWidget(m_title, 0, Qt::AlignLeading);
    titleRow->addStretch();
    layout->addLayout(titleRow);

    // The totals card opens the business report.
    auto *totals = new QPushButton(content);
    totals->setObjectName(QStringLiteral("totalsCard"));
    // Its labels carry their own looks; the kit's text button gives it the
    // keyboard focus frame.
    KitStyle::textButton(totals, 13, QFont::Normal, KitStyle::ink());
    // QPushButton works out its size hint from its own text and icon, not from a layout placed
    // inside it. Without a fixed height the card would not reserve room for the amount and its
    // caption.
    totals->setFixedHeight(78);
    auto *totalsLayout = new QHBoxLayout(totals);
    totalsLayout->setContentsMargins(12, 8, 12, 8);
    auto *giveColumn = new QVBoxLayout;
    // A plain-text QLabel ignores mouse presses, so a click on an amount or caption goes on to the
    // card's button underneath.
    m_give = amountLabel(ColorClass::color(ColorClass::green), totals);
    m_give->setObjectName(QStringLiteral("totalToGive"));
    m_giveCaption = new QLabel(totals);
    KitStyle::caption(m_giveCaption, KitStyle::Caption::Muted, 13);
    m_giveCaption->setAlignment(Qt::AlignCenter);
    giveColumn->addWidget(m_give);
    giveColumn->addWidget(m_giveCaption);
    auto *getColumn = new QVBoxLayout;
    m_get = amountLabel(ColorClass::color(ColorClass::balanceRed), totals);
    m_get->setObjectName(QStringLiteral("totalToGet"));
    m_getCaption = new QLabel(totals);
    KitStyle::caption(m_getCaption, KitStyle::Caption::Muted, 13);
    m_getCaption->setAlignment(Qt::AlignCenter);
    getColumn->addWidget(m_get);
    getColumn->addWidget(m_getCaption);
    m_chevron = new QLabel(totals);
    m_chevron->setObjectName(QStringLiteral("totalsChevron"));
    // Gives the chevron its first text. It reads m_chevron, so it has to come after the label is
    // made; later calls come from changeEvent.
    followLayoutDirection();
    KitStyle::caption(m_chevron, KitStyle::Caption::Muted, 24);
    m_chevron->setAlignment(Qt::AlignCenter);
    // The stretches 3, 3 and 1 give both amounts the same share of the width and leave the chevron
    // a narrow strip.
    totalsLayout->addLayout(giveColumn, 3);
    totalsLayout->addWidget(CommonHelper::rule(QFrame::VLine, totals));
    totalsLayout->addLayout(getColumn, 3);
    totalsLayout->addWidget(m_chevron, 1);
    layout->addWidget(totals);
    layout->addWidget(CommonHelper::rule(QFrame::HLine, content));

    // Search row.
    auto *searchRow = new QHBoxLayout;
    // fitSearchRow counts these side margins and the spacing again in kRowMargins, so a change
    // here has to be made there too.
    searchRow->setContentsMargins(12, 10, 12, 10);
    searchRow->setSpacing(8);
    DecoratedBox *box = CommonHelper::box(CommonHelper::strokeboxDecoration(), content);
    box->setFixedHeight(44);
    box->setShowsFocus(true);
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(12, 0, 8, 0);
    boxLayout->setSpacing(6);
    auto *icon = new QLabel(box);
    icon->setPixmap(KitIcons::pixmap(QStringLiteral("search"), KitStyle::iconInk(), 20,
                                     devicePixelRatioF()));
    boxLayout->addWidget(icon);
    m_search = new QLineEdit(box);
    m_search->setObjectName(QStringLiteral("partySearch"));
    KitStyle::field(m_search, 15);
    boxLayout->addWidget(m_search, 1);
    m_searchClear = new QToolButton(box);
    m_searchClear->setObjectName(QStringLiteral("partySearchClear"));
    KitStyle::iconButton(m_searchClear);
    m_searchClear->setIcon(KitIcons::icon(QStringLiteral("close"), KitStyle::iconInk(), 18));
    boxLayout->addWidget(m_searchClear);
    searchRow->addWidget(box, 1);
    m_filterButton = new QPushButton(content);
    m_filterButton->setObjectName(QStringLiteral("partyFilter"));
    KitStyle::textButton(m_filterButton, 14);
    m_filterButton->setIcon(KitIcons::icon(QStringLiteral("filter"), KitStyle::accent(), 20));
    searchRow->addWidget(m_filterButton);
    m_pdfButton = new QPushButton(content);
    m_pdfButton->setObjectName(QStringLiteral("partiesPdf"));
    KitStyle::textButton(m_pdfButton, 14);
    m_pdfButton->setIcon(KitIcons::icon(QStringLiteral("pdf"), KitStyle::accent(), 20));
    searchRow->addWidget(m_pdfButton);
    layout->addLayout(searchRow);
    layout->addWidget(CommonHelper::rule(QFrame::HLine, content));

    // The inner stack swaps only the list and the empty state, so the title, totals and search row
    // stay on screen when there are no parties.
    m_body = new QStackedWidget(content);
    m_list = new QListView(m_body);
    m_list->setObjectName(QStringLiteral("partyList"));
    KitAccessible::setName(m_list, [] { return S::of().parties(); });
    m_body->addWidget(m_list);
    m_empty = new EmptyStatePane(m_body);
    m_body->addWidget(m_empty);
    layout->addWidget(m_body, 1);
    // The order of the two outer pages matters: repaintFromService picks them by index, 0 for the
    // content and 1 for the loading page.
    m_stack->addWidget(content);

    auto *loadingPage = new QWidget(m_stack);
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    m_loading = OthersHelper::showLoading(KitStyle::accent(), loadingPage);
    m_loading->setObjectName(QStringLiteral("partyListLoading"));
    loadingLayout->addWidget(m_loading, 0, Qt::AlignCenter);
    m_stack->addWidget(loadingPage);

    // The two floating buttons wear one style: the kit's icon button.
    m_clearFilter = CommonHelper::buttonRedICon(
        KitIcons::icon(QStringLiteral("close"), ColorClass::color(ColorClass::white), 22), QString(),
        [this] {
            if (m_service)
                m_service->clearFilter();
        },
        this);
    m_clearFilter->setObjectName(QStringLiteral("clearFilter"));
    m_addCustomer = CommonHelper::buttonRedICon(
        KitIcons::icon(QStringLiteral("person_add"), ColorClass::color(ColorClass::white), 22),
        QString(),
        [this] {
            if (m_service)
                m_service->showContacts();
        },
        this);
    // Both floating buttons are children of the pane itself and sit in no layout. They therefore
    // stay above whichever page is current, and placeFloatingButtons has to set their geometry.
    m_addCustomer->setObjectName(QStringLiteral("addCustomer"));

    connect(m_title, &KitButton::clicked, this, [this] {
        if (m_service)
            m_service->showbusiness();
    });
    connect(totals, &QPushButton::clicked, this, [this] {
        if (m_service)
            m_service->showBusinessReport();
    });
    UserText::connect(m_search, this, [this](const QString &text) {
        if (m_service)
            m_service->searchTyped(text);
    });
    // Return gives up the focus, after which repaintFromService may write the service's search
    // text into the field again.
    connect(m_search, &QLineEdit::returnPressed, m_search, &QLineEdit::clearFocus);
    // QLineEdit has no signal for a click, so eventFilter watches for the press.
    m_search->installEventFilter(this);
    connect(m_searchClear, &QToolButton::clicked, this, [this] {
        if (m_service)
            m_service->clearSearch();
    });
    connect(m_filterButton, &QPushButton::clicked, this, [this] {
        if (m_service)
            CustomerFilters::CustomerFilter(this, m_service);
    });
    connect(m_pdfButton, &QPushButton::clicked, this, [this] {
        if (m_service)
            m_service->generateExampleDocument();
    });
    // Only the row number is passed on, so the service has to resolve it against the same rows, in
    // the same order, as the model shows.
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (m_service)
            m_service->partyRowTap(index.row());
    });
    // Mouse events over the rows go to the scroll area's viewport, not to the QListView, so the
    // pull-down is watched there.
    m_list->viewport()->installEventFilter(this);
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 acts only while the focus is in this pane or one of its children, which leaves the key
    // free for other panes in the window.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &PartyListPane::refresh);

    retranslateUi();
}

void PartyListPane::setService(HomeClassService *service)
{
    // Without this, a service replaced by another would go on triggering repaints of this pane.
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (m_service) {
        KitListView::prepare(m_list, m_service->partyListModel(), new PartyRowDelegate(m_list));
        connect(m_service, &HomeClassService::changed, this, &PartyListPane::repaintFromService);
    }
    // Shows the service's present state at once instead of waiting for its next change. With a
    // null service the call returns early and the pane keeps the texts it last had.
    repaintFromService();
}

void PartyListPane::refresh()
{
    // The service's own context is passed when it is set, otherwise the window that holds this
    // pane.
    if (m_service)
        m_service->loadAllData(m_service->context ? m_service->context
                                                  : QPointer<QObject>(window()));
}

void PartyListPane::repaintFromService()
{
    if (!m_service)
        return;
    const PartyListState &s = m_service->partyList;
    m_stack->setCurrentIndex(s.listLoading ? 1 : 0);
    m_title->setText(s.topName);
    m_give->setText(s.totalToGive);
    m_get->setText(s.totalToGet);
    // A field with the focus keeps its text, since a repaint during typing could put back an older
    // text and move the cursor. An equal text is not set again for the same reason.
    if (m_search->text() != s.searchController && !m_search->hasFocus()) {
        // Keeps the text written here from being reported back to the service as a search the user
        // typed.
        const QSignalBlocker blocker(m_search);
        m_search->setText(s.searchController);
    }
    m_search->setPlaceholderText(s.searchHint);
    m_searchClear->setVisible(s.searchClearVisible);
    // The test is on all loaded parties, not on the shown ones. A search or filter that matches
    // nothing leaves the list page up without rows; the empty state means that no party was
    // loaded.
    m_body->setCurrentWidget(s.allParties.isEmpty() ? m_empty : static_cast<QWidget *>(m_list));
    m_clearFilter->setVisible(s.filterApplied);
    // "Clear Filter" may just have been shown, and hidden buttons are skipped when places are
    // given out, so it may have none yet.
    placeFloatingButtons();
}

void PartyListPane::retranslateUi()
{
    const S &s = S::of();
    m_giveCaption->setText(s.you_gave());
    m_getCaption->setText(s.you_got());
    fitSearchRow();
    m_clearFilter->setText(s.clear_filter().toUpper());
    m_addCustomer->setText(s.newcustomer().toUpper());
    // The new texts change the size hints from which both buttons take their common size.
    placeFloatingButtons();
}

// The chevron points at the trailing edge and the name's arrow trails the
// name, so both turn with the layout.
void PartyListPane::followLayoutDirection()
{
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    m_chevron->setText(rtl ? QStringLiteral("‹") : QStringLiteral("›"));
}

void PartyListPane::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    else if (event->type() == QEvent::LayoutDirectionChange)
        followLayoutDirection();
    QWidget::changeEvent(event);
}

void PartyListPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitSearchRow();
    placeFloatingButtons();
}

// Where the list is too narrow for the filter's and the PDF button's words
// beside the search box, they show their icons alone, the words as tooltips.
void PartyListPane::fitSearchRow()
{
    const QString filter = S::of().filter_by();
    const QString pdf = QStringLiteral("PDF");
    // The words are put back before measuring, even if icons alone are showing. Measured without
    // them, the row would seem to fit, and the words would come and go on successive calls.
    m_filterButton->setText(filter);
    m_pdfButton->setText(pdf);
    const QWidget *box = m_search->parentWidget();
    // The row's two side margins and the two gaps between its three widgets, 40 in all. With a box
    // minimum of 150, a filter button of 90 and a PDF button of 70, 350 are needed: a width of 350
    // shows the words, 349 the icons.
    constexpr int kRowMargins = 12 + 12 + 2 * 8;
    const int need = kRowMargins + box->minimumSizeHint().width() + m_filterButton->sizeHint().width()
                     + m_pdfButton->sizeHint().width();
    const bool words = m_stack->width() >= need;
    m_filterButton->setText(words ? filter : QString());
    m_filterButton->setToolTip(words ? QString() : filter);
    m_pdfButton->setText(words ? pdf : QString());
    m_pdfButton->setToolTip(words ? QString() : pdf);
}

// Both at the trailing bottom corner, "Clear Filter" above "Add Customer".
void PartyListPane::placeFloatingButtons()
{
    const int margin = 16;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int bottom = height() - margin;
    // One width for both, the wider text's, so that they stack as a pair.
    const QSize size = m_addCustomer->sizeHint().expandedTo(m_clearFilter->sizeHint());
    // Works upwards from the bottom. In a pane 600 high with buttons 44 high, "Add Customer" gets
    // y = 584 - 44 = 540, bottom becomes 584 - 54 = 530, and "Clear Filter" gets y = 486.
    for (KitButton *button : {m_addCustomer, m_clearFilter}) {
        // isHidden() rather than isVisible(), which is also false while the pane itself is not on
        // screen; the buttons need their places by then.
        if (button->isHidden())
            continue;
        const int x = rtl ? margin : width() - margin - size.width() - 1;
        button->setGeometry(x, bottom - size.height(), size.width(), size.height());
        button->raise();
        bottom -= size.height() + 10;
    }
}

bool PartyListPane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::MouseButtonPress && m_service) {
        // A click into the field puts the list in search mode, without a repaint.
        m_service->searchFieldEntered();
    } else if (watched == m_list->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // A pull counts only if it begins with the list at its top. Otherwise -1 marks that no
            // pull is under way, and the moves that follow are ignored.
            m_dragStartY = m_list->verticalScrollBar()->value() == 0 ? int(mouse->position().y()) : -1;
            m_dragRefreshed = false;
        } else if (event->type() == QEvent::MouseMove && m_dragStartY >= 0 && !m_dragRefreshed) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // A press at y = 100 reloads once the mouse is past 160. m_dragRefreshed then holds
            // back further reloads until the next press.
            if (mouse->position().y() - m_dragStartY > kPullDistance) {
                m_dragRefreshed = true;
                refresh();
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_dragStartY = -1;
        }
    }
    // The watched events are only observed and still reach their widgets, so the field takes the
    // click and the list its selection.
    return QWidget::eventFilter(watched, event);
}

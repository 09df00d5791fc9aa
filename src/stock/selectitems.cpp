// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "selectitems.h"

#include "selectitemsdelegate.h"
#include "selectitemsmodel.h"
#include "selectitemservice.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitkeys.h>
#include <kitlistview.h>
#include <kitstyle.h>
#include <networkbottomsheet.h>
#include <othershelper.h>
#include <searchbox.h>

#include <parentclass.h>
#include <s.h>
#include <usertext.h>
#include <kitaccessible.h>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The dialog takes two fifths of the window's width.
constexpr double kPickerWidthShare = 0.4;

using Look = SelectItemsDelegate;

QLineEdit *pickerNumberField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    KitStyle::field(field, ParentClass::changeSize(14));
    field->setFont(Look::boxFont());
    // Figures read left to right in every language.
    field->setLayoutDirection(Qt::LeftToRight);
    // AlignAbsolute keeps left as left; without it Qt swaps the two sides in a right-to-left
    // layout.
    field->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    return field;
}

// One live box: an outlined box holding its caption and its field; a click
// anywhere on it gives the field the focus.
DecoratedBox *liveBox(const QString &name, QLabel *&caption, QLineEdit *&field, QWidget *parent)
{
    auto *box = new DecoratedBox(Look::boxLook(), parent);
    box->setObjectName(name + QStringLiteral("Box"));
    box->setShowsFocus(true);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(Look::kBoxPadding, 0, Look::kBoxPadding, 0);
    row->setSpacing(Look::kCaptionGap);
    caption = new QLabel(box);
    caption->setFont(Look::boxFont());
    KitStyle::tint(caption, KitStyle::mutedInk());
    row->addWidget(caption);
    field = pickerNumberField(name, box);
    row->addWidget(field, 1);
    box->setFocusPolicy(Qt::ClickFocus);
    // The box takes the click and its proxy passes the focus on to the field. The caption lets the
    // mouse through, so that a click on it reaches the box as well.
    box->setFocusProxy(field);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

} // namespace

// Builds the card, connects the service, and only then loads. The connections must come before
// resetData() and getData(), because the view is filled through the service's changed signal,
// which runs refresh(). The list holds painted rows; the header, the empty and loading panes and
// one editor are real widgets laid over its viewport by placeOverlays().
SelectItems::SelectItems(QWidget *window, const QString &mode, const QString &target,
                         const QString &entryMode, const QString &direction)
    : OverlayDialog(window)
    , m_service(new SelectItemService(target, this))
{
    setObjectName(QStringLiteral("selectItems"));
    QFrame *card = this->card();
    KitStyle::card(card, 12, KitStyle::pageFill());
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 14);
    layout->setSpacing(6);

    KitAppBar *bar = CommonHelper::appbar(S::of().add_item(), [this] { reject(); }, card);
    bar->setObjectName(QStringLiteral("selectItemsBar"));
    bar->setTopCornerRadius(12);
    bar->closeButton()->setObjectName(QStringLiteral("selectItemsClose"));
    layout->addWidget(bar);

    m_model = m_service->listModel();
    m_list = new QListView(card);
    m_list->setObjectName(QStringLiteral("selectItemsList"));
    KitAccessible::setName(m_list, [] { return S::of().items(); });
    m_delegate = new SelectItemsDelegate(m_list);
    m_delegate->onClick = [this](int modelRow, SelectItemsDelegate::Hit hit) {
        // Model row 0 is the header, so model row 3 is row 2 to the service. All click handlers
        // below take the service's row.
        const int row = modelRow - 1;
        switch (hit) {
        case SelectItemsDelegate::Hit::FirstLine: clickFirstLine(row); break;
        case SelectItemsDelegate::Hit::SecondLine: clickSecondLine(row); break;
        case SelectItemsDelegate::Hit::QtyBox: clickBox(row, false); break;
        case SelectItemsDelegate::Hit::RateBox: clickBox(row, true); break;
        case SelectItemsDelegate::Hit::None: break;
        }
    };
    KitListView::prepare(m_list, m_model, m_delegate);
    // A tick changes its row's height.
    connect(m_model, &QAbstractItemModel::dataChanged, m_delegate,
            [this](const QModelIndex &first) { emit m_delegate->sizeHintChanged(first); });
    // A ticked block is taller by its boxes; the heights are read from the
    // model, one value per row, so a layout stays cheap over long lists.
    m_list->setUniformItemSizes(false);
    layout->addWidget(m_list, 1);

    QWidget *viewport = m_list->viewport();
    // A child of the viewport, lying over model row 0, which only keeps the space free for it. It
    // also creates m_addItem and m_search, so it must run before the connections that use them.
    m_header = buildHeader(viewport);

    m_empty = new QWidget(viewport);
    m_empty->setObjectName(QStringLiteral("selectItemsEmpty"));
    auto *emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->setAlignment(Qt::AlignCenter);
    auto *picture = new QLabel(m_empty);
    picture->setPixmap(KitIcons::cachedSvg(QStringLiteral(":/assets/svg/customer.svg"),
                                           QSize(160, 128), devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(picture);
    // The same text in every language.
    auto *emptyText = new QLabel(QStringLiteral("1- Add Items to maintain stock\n\n"), m_empty);
    KitStyle::caption(emptyText, KitStyle::Caption::Body, 16);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyText);
    m_empty->hide();
    // While the business's items are downloaded for the first time.
    m_loading = OthersHelper::loadingPage(ColorClass::color(ColorClass::accent),
                                          QStringLiteral("selectItemsDownloading"), viewport);
    m_loading->hide();

    // One pair of fields serves the whole list and moves to the row being edited, so a long list
    // needs no widgets per row.
    m_editor = buildEditor(viewport);

    // The caption starts empty; refresh() sets it from the service's totalCaption.
    m_save = CommonHelper::buttonBorderOrange(QString(), [this] {
        m_service->saveClick(); // not awaited
    }, card);
    m_save->setObjectName(QStringLiteral("selectItemsSave"));
    auto *saveRow = new QHBoxLayout();
    saveRow->setContentsMargins(16, 4, 16, 0);
    saveRow->addWidget(m_save);
    layout->addLayout(saveRow);

    // Watched for resizes, after which the widgets laid over the list have to be placed again.
    viewport->installEventFilter(this);
    // The keyboard's road through the rows: the header's widgets are stops of
    // their own, so the list's current row is never the header; Space ticks
    // or unticks it, Enter ticks it or edits its quantity.
    m_list->installEventFilter(this);
    KitListView::reachFrom(m_search, m_list, 1);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &now) {
        // Setting the current index emits this signal once more, now with row 1, and the test ends
        // it there. With no item rows there is nowhere to move to.
        if (now.row() == 0 && m_model->rowCount() > 1)
            m_list->selectionModel()->setCurrentIndex(m_model->index(1), QItemSelectionModel::NoUpdate);
    });
    KitKeys::keepEnter(m_list);
    // The overlaid widgets do not follow the list's rows by themselves, so each scroll step places
    // them again.
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &SelectItems::placeOverlays);
    connect(m_search, &QLineEdit::textChanged, m_service,
            &SelectItemService::filterSearchResults);
    connect(m_addItem, &QPushButton::clicked, m_service, &SelectItemService::addItem);
    connect(m_service, &SelectItemService::changed, this, &SelectItems::refresh);
    connect(m_service, &SelectItemService::closeRequested, this,
            [this](bool saved) { done(saved ? Accepted : Rejected); });
    // The error sheet every book's failed download raises; Retry loads again.
    connect(m_service, &SelectItemService::downloadFailed, this,
            [this] { NetworkBottomSheet::open(this, m_service); });
    // The pull-to-refresh of a touch list, as a key.
    auto *reload = new QShortcut(QKeySequence::Refresh, this);
    connect(reload, &QShortcut::activated, m_service, [this] {
        // m_currentItem is a position in the loaded items, which may hold another item after the
        // reload, so the editor lets go of it first.
        m_currentItem = -1;
        m_service->reload(); // not awaited
    });

    // Tab in reading order, top down: the header's controls live in the
    // list's viewport, made after the list, and would come after its rows.
    QWidget *order[] = {bar->closeButton(), m_addItem, m_search, m_list, m_qty, m_rate, m_save};
    for (qsizetype i = 1; i < qsizetype(std::size(order)); ++i)
        setTabOrder(order[i - 1], order[i]);

    retranslateUi();
    m_service->resetData();
    m_service->getData(entryMode, direction, mode); // not awaited
}

QWidget *SelectItems::buildHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setObjectName(QStringLiteral("selectItemsHeader"));
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(4);

    m_addItem = new QPushButton(header);
    m_addItem->setObjectName(QStringLiteral("selectItemsAddItem"));
    KitStyle::textButton(m_addItem, ParentClass::changeSize(15));
    m_addItem->setIcon(KitIcons::icon(QStringLiteral("add"), KitStyle::accent()));
    auto *addRow = new QHBoxLayout();
    addRow->setContentsMargins(10, 0, 16, 0);
    addRow->addWidget(m_addItem);
    addRow->addStretch(1);
    column->addLayout(addRow);
    column->addWidget(CommonHelper::rule(QFrame::HLine, header));

    auto *searchBox = new SearchBox(QStringLiteral("selectItemsSearch"), header);
    m_search = searchBox->field();
    auto *searchRow = new QHBoxLayout();
    searchRow->setContentsMargins(16, 4, 16, 4);
    searchRow->addWidget(searchBox);
    column->addLayout(searchRow);
    return header;
}

QWidget *SelectItems::buildEditor(QWidget *parent)
{
    auto *editor = new QWidget(parent);
    editor->setObjectName(QStringLiteral("selectItemsEditor"));
    m_qtyBox = liveBox(QStringLiteral("selectItemsQty"), m_qtyLabel, m_qty, editor);
    m_rateBox = liveBox(QStringLiteral("selectItemsRate"), m_rateLabel, m_rate, editor);
    m_qty->installEventFilter(this);
    m_rate->installEventFilter(this);
    // The service takes the typed text and answers with the text the field is to show. The row is
    // looked up on each change, since the field moves between rows and the search can shift them.
    UserText::connect(m_qty, this, [this](const QString &text) {
        UserText::show(m_qty, m_service->qtyChanged(currentRow(), text));
    });
    UserText::connect(m_rate, this, [this](const QString &text) {
        UserText::show(m_rate, m_service->rateChanged(currentRow(), text));
    });
    editor->hide();
    return editor;
}

QRect SelectItems::cardGeometry() const
{
    // In a window of 1200 by 800 the card is 480 by 760 and stands at 360, 20. The 40 pixels kept
    // free limit the width only in windows narrower than about 67 pixels; the height never goes
    // below 200, even when the window is lower than that.
    const int width = qMin(int(this->width() * kPickerWidthShare), this->width() - 40);
    const int height = qMax(200, this->height() - 40);
    return QRect((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void SelectItems::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    OverlayDialog::changeEvent(event);
}

void SelectItems::retranslateUi()
{
    m_addItem->setText(S::of().add_item());
    m_qtyLabel->setText(S::of().qty());
    m_rateLabel->setText(S::of().rate());
    m_search->setPlaceholderText(m_service->searchHint);
    // The rows are painted by the delegate and hold no labels to set, so they are repainted to
    // pick up the new language.
    m_list->viewport()->update();
}

int SelectItems::currentRow() const
{
    // m_currentItem counts in all loaded items, a row in the shown ones. With items 4, 7 and 9
    // shown and 7 current, the row is 1; when the search hides item 7 it is -1, though the item
    // stays current and its row is found again once it is shown.
    return m_currentItem < 0 ? -1 : int(m_service->shownItems().indexOf(m_currentItem));
}

QModelIndex SelectItems::indexOfRow(int row) const
{
    return m_model->index(row + 1);
}

QRect SelectItems::boxRect(int row, bool rate) const
{
    // The delegate's own geometry is asked with the row's rectangle and the list's direction, so
    // the fields land where the delegate places its boxes, mirrored layouts included.
    QStyleOptionViewItem option;
    option.rect = m_list->visualRect(indexOfRow(row));
    option.direction = m_list->layoutDirection();
    return SelectItemsDelegate::boxRect(option, rate);
}

// Ticks or unticks a row. A newly ticked row gets the editor at once; unticking the row being
// edited gives the editor up, while unticking another row leaves it where it is.
void SelectItems::clickFirstLine(int row)
{
    const int at = m_service->itemAt(row);
    if (at < 0)
        return;
    // Read before toggle(), which turns the value round; the steps after it still need to know
    // which way the click went.
    const bool ticking = !m_service->allItems().at(at).isSelected;
    // The editor changes rows before the toggle, so that a refresh() caused by it already finds
    // the new item. A refresh() between the two would drop the item again, as it clears a current
    // item that is not ticked.
    if (ticking)
        moveEditorTo(at);
    else if (at == m_currentItem)
        m_currentItem = -1;
    m_service->toggle(row);
    if (ticking) {
        // An empty quantity first, else the rate when it is the one missing.
        const bool rateFirst = !m_service->qtyText(row).isEmpty() && m_service->rateText(row).isEmpty();
        editRow(row, rateFirst, true);
    }
}

void SelectItems::clickSecondLine(int row)
{
    const int at = m_service->itemAt(row);
    if (at < 0)
        return;
    // This line can tick a row but never untick it; on a ticked row the click does nothing.
    if (!m_service->allItems().at(at).isSelected)
        clickFirstLine(row);
}

void SelectItems::clickBox(int row, bool rate)
{
    const int at = m_service->itemAt(row);
    // An unticked row has no boxes to edit, so a click reported there is ignored.
    if (at < 0 || !m_service->allItems().at(at).isSelected)
        return;
    moveEditorTo(at);
    // Puts the new row's texts into the shared fields before one of them gets the focus; otherwise
    // they would still hold the row they came from.
    refresh();
    editRow(row, rate, false);
}

void SelectItems::moveEditorTo(int item)
{
    // Fields that keep the focus while they move get no focus-out: the row
    // they leave is done with here.
    const int row = currentRow();
    // Runs before m_currentItem changes, while currentRow() still names the row being left. Moving
    // to the same item is no departure and finishes nothing.
    if (item != m_currentItem && row >= 0 && (m_qty->hasFocus() || m_rate->hasFocus()))
        m_service->fieldDone(row);
    m_currentItem = item;
}

void SelectItems::editRow(int row, bool rate, bool selectAll)
{
    // Scrolling comes first, because placeOverlays() takes the editor's place from the row's
    // position in the viewport.
    m_list->scrollTo(indexOfRow(row));
    placeOverlays();
    QLineEdit *field = rate ? m_rate : m_qty;
    // A field that has the focus already gets no focus-in for its new row.
    if (field->hasFocus()) {
        if (rate)
            m_service->edrateFocus(row);
        else
            m_service->qtyFocus(row);
    }
    field->setFocus(Qt::OtherFocusReason);
    // Selected text is replaced by the first key typed; after a click on a box the cursor goes to
    // the end, so typing adds to the value.
    if (selectAll)
        field->selectAll();
    else
        field->end(false);
}

void SelectItems::rowKey(bool space)
{
    // The header gives -1 and a list without a current row gives -2; both are turned away below.
    const int row = m_list->currentIndex().row() - 1;
    const int at = row < 0 ? -1 : m_service->itemAt(row);
    if (at < 0)
        return;
    // Space always goes to the tick, so it also unticks. Enter ticks an unticked row, and on a
    // ticked one opens the quantity.
    if (m_service->allItems().at(at).isSelected && !space)
        clickBox(row, false);
    else
        clickFirstLine(row);
    // An untick leaves the focus on its row.
    if (!m_service->allItems().at(at).isSelected)
        m_list->setFocus(Qt::OtherFocusReason);
}

void SelectItems::fieldEnter(bool rate)
{
    const int row = currentRow();
    if (row < 0)
        return;
    // Enter walks from quantity to rate and from the rate back to the list, so a row can be filled
    // in without the mouse.
    if (!rate) {
        editRow(row, true, true);
        return;
    }
    // The row done: back to the list, on it, for the next one.
    m_list->setFocus(Qt::OtherFocusReason);
    // Set after the focus, since the list's FocusIn handling may choose the first item when no row
    // is current; the edited row must have the last word.
    m_list->setCurrentIndex(indexOfRow(row));
}

bool SelectItems::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == m_list || watched == m_qty || watched == m_rate)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad's own modifier is ignored, so its Enter counts like Return, while Shift or
        // Ctrl with the key leaves it to the usual handling.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (plain && watched == m_list && (key->key() == Qt::Key_Space || enter)) {
            rowKey(key->key() == Qt::Key_Space);
            // The key ends here; passed on, the list would act on the same press a second time.
            return true;
        }
        if (plain && enter && watched != m_list) {
            fieldEnter(watched == m_rate);
            return true;
        }
    }
    if (watched == m_list && event->type() == QEvent::FocusIn) {
        // The header row shows no focus: the first item's row takes it.
        const QModelIndex current = m_list->currentIndex();
        // NoUpdate makes the row current without selecting it.
        if ((!current.isValid() || current.row() == 0) && m_model->rowCount() > 1)
            m_list->selectionModel()->setCurrentIndex(m_model->index(1), QItemSelectionModel::NoUpdate);
    }
    if (watched == m_qty || watched == m_rate) {
        // Focus events are reported to the service and then passed on, since the field still needs
        // them itself. Without a current row nothing is reported, which also covers a field losing
        // the focus because its row was unticked and the editor hidden.
        const int row = currentRow();
        if (event->type() == QEvent::FocusIn && row >= 0) {
            if (watched == m_qty)
                m_service->qtyFocus(row);
            else
                m_service->edrateFocus(row);
        } else if (event->type() == QEvent::FocusOut && row >= 0) {
            m_service->fieldDone(row);
        }
    } else if (watched == m_list->viewport() && event->type() == QEvent::Resize) {
        placeOverlays();
    }
    return OverlayDialog::eventFilter(watched, event);
}

void SelectItems::refresh()
{
    // The size is tested first, so at() is never asked past the end after a reload left fewer
    // items. A value of -1 passes both tests untouched.
    if (m_currentItem >= m_service->allItems().size()
        || (m_currentItem >= 0 && !m_service->allItems().at(m_currentItem).isSelected))
        m_currentItem = -1;
    // The header row is as tall as its widgets, styled (a language or a
    // font can change them).
    m_header->ensurePolished();
    const int headerHeight = m_header->sizeHint().height();
    // The new height is stored before the signal, as the layout it causes asks the delegate for
    // it; the signal is sent only on a change, to spare the list a layout on every refresh.
    const bool headerChanged = headerHeight != m_delegate->headerHeight;
    m_delegate->headerHeight = headerHeight;
    if (headerChanged)
        emit m_delegate->sizeHintChanged(m_model->index(0));
    m_save->setText(m_service->totalCaption.toUpper());

    const int row = currentRow();
    if (row >= 0) {
        // The texts are the service's: as typed while typing, formatted after.
        UserText::show(m_qty, m_service->qtyText(row));
        UserText::show(m_rate, m_service->rateText(row));
    }
    placeOverlays();
}

void SelectItems::placeOverlays()
{
    const QWidget *viewport = m_list->viewport();
    // The rectangle is in viewport coordinates: scrolled down by 30 pixels, its top is -30 and the
    // header moves out with the rows. An invalid one places the header at the top.
    const QRect head = m_list->visualRect(m_model->index(0));
    const int top = head.isValid() ? head.top() : 0;
    m_header->setGeometry(0, top, viewport->width(), m_delegate->headerHeight);
    const int below = top + m_delegate->headerHeight;
    m_empty->setGeometry(0, below, viewport->width(), qMax(0, viewport->height() - below));
    // The empty and the loading pane share the space below the header and are never shown
    // together, as a running download rules out the empty one.
    m_empty->setVisible(m_service->shownCount() == 0 && !m_service->isDownloading);
    m_loading->setGeometry(m_empty->geometry());
    m_loading->setVisible(m_service->isDownloading);

    const int row = currentRow();
    // Invalid when no row is being edited or the search has hidden it; the editor is then hidden,
    // and it comes back once the row is shown again.
    const QRect block = row < 0 ? QRect() : m_list->visualRect(indexOfRow(row));
    if (!block.isValid()) {
        if (m_editor->isVisible())
            m_editor->hide();
        return;
    }
    const QRect qty = boxRect(row, false);
    const QRect rate = boxRect(row, true);
    // The editor covers just the two boxes, leaving the rest of the row to the list's clicks. Its
    // children count from its corner: with the quantity at 20, 100 and the rate at 140, 100, the
    // editor stands at 20, 100 and the boxes inside it at 0, 0 and 120, 0.
    const QRect both = qty.united(rate);
    m_editor->setGeometry(both);
    m_qtyBox->setGeometry(qty.translated(-both.topLeft()));
    m_rateBox->setGeometry(rate.translated(-both.topLeft()));
    if (!m_editor->isVisible())
        m_editor->show();
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "selectitems.h"

#include "selectitemservice.h"
#include "stockcolors.h"

#include <boxdecoration.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitlistdelegate.h>
#include <kitlistmodel.h>
#include <kitlistview.h>
#include <kitstyle.h>
#include <networkbottomsheet.h>
#include <othershelper.h>
#include <searchbox.h>

#include <parentclass.h>
#include <s.h>
#include <textform.h>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The dialog takes two fifths of the window's width.
constexpr double kPickerWidthShare = 0.4;
// An unticked block: the name line and the stock line.
constexpr int kRowHeight = 64;
// A ticked block adds the line of its "Qty" and "Rate" boxes.
constexpr int kBoxesTop = 62;
constexpr int kBoxHeight = 38;
constexpr int kTickedHeight = kBoxesTop + kBoxHeight + 10;
constexpr int kAmountWidth = 130;
constexpr int kTextLeft = 46;
constexpr int kTrailingMargin = 16;
constexpr int kBoxGap = 12;
constexpr int kBoxPadding = 10;
constexpr int kCaptionGap = 8;
// The header's place among the list's rows.
constexpr int kHeaderRow = -1;

BoxDecoration boxLook()
{
    BoxDecoration decoration = CommonHelper::strokeboxDecoration();
    decoration.radius = 10;
    return decoration;
}

QFont boxFont()
{
    return CommonHelper::font(ParentClass::changeSize(14));
}

} // namespace

// The list's rows: the header first, then the shown rows as indexes into the
// service's items; every role is read from the service by that index, so a
// row costs the same wherever it is.
class SelectItemsModel : public KitListModel<int>
{
public:
    enum {
        HeaderRole = FirstRowRole,
        TickRole,
        StockRole,      // |quantity on hand| in the decimal pattern
        StockColorRole, // by the signed quantity
        UnitRole,
        AmountRole,
        QtyTextRole,
        RateTextRole,
    };

    SelectItemsModel(SelectItemService *service, QObject *parent)
        : KitListModel(parent)
        , m_service(service)
    {
    }

    // A different set of shown rows resets; the same set repaints. True when
    // a tick changed while the set stayed, so the rows' heights did.
    bool sync()
    {
        const QList<int> &shown = m_service->shownItems();
        QList<bool> ticks;
        ticks.reserve(shown.size());
        for (const int at : shown)
            ticks.append(m_service->allItems().at(at).isSelected);
        const bool sameRows = rows().size() == shown.size() + 1
                              && std::equal(shown.cbegin(), shown.cend(), rows().cbegin() + 1);
        if (!sameRows) {
            QList<int> all;
            all.reserve(shown.size() + 1);
            all.append(kHeaderRow);
            all.append(shown);
            resetRows(std::move(all));
            m_ticks = std::move(ticks);
            return false;
        }
        if (!shown.isEmpty())
            emit dataChanged(index(1), index(int(shown.size())));
        const bool heightsChanged = ticks != m_ticks;
        m_ticks = std::move(ticks);
        return heightsChanged;
    }

protected:
    QVariant idOf(const int &at) const override
    {
        return at == kHeaderRow ? QVariant() : QVariant(m_service->allItems().at(at).id);
    }
    QVariant roleData(const int &at, int role) const override
    {
        if (at == kHeaderRow)
            return role == HeaderRole ? QVariant(true) : QVariant();
        const ItemModel &item = m_service->allItems().at(at);
        switch (role) {
        case Qt::DisplayRole:
            return item.name;
        case HeaderRole:
            return false;
        case TickRole:
            return item.isSelected;
        case StockRole:
            return TextForm::decimalPattern(std::fabs(item.qty.toDouble()));
        case StockColorRole:
            return StockColors::ofQuantity(item.qty.toDouble());
        case UnitRole:
            return item.unit;
        case AmountRole:
            return m_service->amountControllers().at(at);
        case QtyTextRole:
            return m_service->qtyControllers().at(at);
        case RateTextRole:
            return m_service->rateControllers().at(at);
        default:
            return {};
        }
    }

private:
    SelectItemService *m_service;
    QList<bool> m_ticks;
};

// Line one: tick, name in bold, amount at the trailing end. Line two:
// "Stock:", the coloured quantity and the unit code. A ticked row's third
// line: the "Qty" and "Rate" boxes side by side, each its caption and text.
class SelectItemsDelegate : public KitListDelegate
{
public:
    enum class Hit { None, FirstLine, SecondLine, QtyBox, RateBox };

    std::function<void(int modelRow, Hit hit)> onClick;
    int headerHeight = 0;

    explicit SelectItemsDelegate(QObject *parent)
        : KitListDelegate(kRowHeight, parent)
    {
    }

    // A box of a ticked row as it lands on screen.
    static QRect boxRect(const QStyleOptionViewItem &option, bool rate)
    {
        const int width = qMax(0, (option.rect.width() - kTextLeft - kTrailingMargin - kBoxGap) / 2);
        const int x = rate ? kTextLeft + width + kBoxGap : kTextLeft;
        return place(option, QRect(x, kBoxesTop, width, kBoxHeight));
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        int height = kRowHeight;
        if (index.data(SelectItemsModel::HeaderRole).toBool())
            height = headerHeight;
        else if (index.data(SelectItemsModel::TickRole).toBool())
            height = kTickedHeight;
        return QSize(qMax(0, option.rect.width()), height);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The header's widgets lie over its row.
        if (!index.data(SelectItemsModel::HeaderRole).toBool())
            KitListDelegate::paint(painter, option, index);
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (event->type() == QEvent::MouseButtonRelease && onClick) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                onClick(index.row(), hit(option, index, mouse->position().toPoint()));
                return true;
            }
        }
        return KitListDelegate::editorEvent(event, model, option, index);
    }

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override
    {
        const int w = option.rect.width();
        painter->setRenderHint(QPainter::Antialiasing);

        const QRect tick = place(option, QRect(16, 8, 18, 18));
        const bool ticked = index.data(SelectItemsModel::TickRole).toBool();
        painter->setPen(QPen(ticked ? KitStyle::accent() : KitStyle::mutedInk(), 2));
        painter->setBrush(ticked ? KitStyle::accent() : Qt::transparent);
        painter->drawRoundedRect(tick, 3, 3);
        if (ticked) {
            painter->setPen(QPen(KitStyle::cardFill(), 2));
            painter->drawPolyline(QList<QPointF>{tick.topLeft() + QPointF(4, 9),
                                                 tick.topLeft() + QPointF(8, 13),
                                                 tick.topLeft() + QPointF(14, 5)});
        }

        painter->setFont(CommonHelper::font(ParentClass::changeSize(15), QFont::Bold));
        painter->setPen(KitStyle::rowInk());
        drawText(painter, option, QRect(kTextLeft, 4, w - kTextLeft - kAmountWidth - kTrailingMargin, 26),
                 Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        drawLeftToRight(painter, option, QRect(w - kAmountWidth - kTrailingMargin, 4, kAmountWidth, 26),
                        Qt::AlignRight | Qt::AlignVCenter,
                        index.data(SelectItemsModel::AmountRole).toString());

        painter->setFont(CommonHelper::font(ParentClass::changeSize(13)));
        const QFontMetrics metrics = painter->fontMetrics();
        const QString label = S::of().stock();
        const QString quantity = index.data(SelectItemsModel::StockRole).toString();
        int x = kTextLeft;
        painter->setPen(KitStyle::mutedInk());
        const int labelWidth = metrics.horizontalAdvance(label) + 6;
        drawText(painter, option, QRect(x, 32, labelWidth, 24), Qt::AlignLeft | Qt::AlignVCenter,
                 label);
        x += labelWidth;
        painter->setPen(index.data(SelectItemsModel::StockColorRole).value<QColor>());
        const int quantityWidth = metrics.horizontalAdvance(quantity) + 6;
        drawLeftToRight(painter, option, QRect(x, 32, quantityWidth, 24),
                        Qt::AlignLeft | Qt::AlignVCenter, quantity);
        x += quantityWidth;
        painter->setPen(KitStyle::mutedInk());
        drawText(painter, option, QRect(x, 32, qMax(0, w - x - kTrailingMargin), 24),
                 Qt::AlignLeft | Qt::AlignVCenter, index.data(SelectItemsModel::UnitRole).toString());

        if (ticked) {
            paintBox(painter, option, false, S::of().qty(),
                     index.data(SelectItemsModel::QtyTextRole).toString());
            paintBox(painter, option, true, S::of().rate(),
                     index.data(SelectItemsModel::RateTextRole).toString());
        }
    }

private:
    // The box as the live fields look: outline, caption at its leading side,
    // the figures after it, left to right in every language.
    static void paintBox(QPainter *painter, const QStyleOptionViewItem &option, bool rate,
                         const QString &caption, const QString &text)
    {
        const QRect box = boxRect(option, rate);
        boxLook().paint(painter, QRectF(box));
        painter->setFont(boxFont());
        const QFontMetrics metrics = painter->fontMetrics();
        const int width = qMax(0, (option.rect.width() - kTextLeft - kTrailingMargin - kBoxGap) / 2);
        const int left = (rate ? kTextLeft + width + kBoxGap : kTextLeft) + kBoxPadding;
        // A little room over the advance, so the caption never elides.
        const int captionWidth = metrics.horizontalAdvance(caption) + 4;
        painter->setPen(KitStyle::mutedInk());
        drawText(painter, option, QRect(left, kBoxesTop, captionWidth, kBoxHeight),
                 Qt::AlignLeft | Qt::AlignVCenter, caption);
        const int textLeft = left + captionWidth + kCaptionGap;
        const QRect figures(textLeft, kBoxesTop,
                            qMax(0, width - (textLeft - left) - 2 * kBoxPadding), kBoxHeight);
        painter->setPen(KitStyle::ink());
        drawLeftToRight(painter, option, figures, Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter,
                        text);
    }

    static Hit hit(const QStyleOptionViewItem &option, const QModelIndex &index, const QPoint &at)
    {
        if (index.data(SelectItemsModel::HeaderRole).toBool())
            return Hit::None;
        const int y = at.y() - option.rect.top();
        if (y < kRowHeight / 2)
            return Hit::FirstLine;
        if (y < kRowHeight)
            return Hit::SecondLine;
        if (!index.data(SelectItemsModel::TickRole).toBool())
            return Hit::None;
        if (boxRect(option, false).contains(at))
            return Hit::QtyBox;
        if (boxRect(option, true).contains(at))
            return Hit::RateBox;
        return Hit::None;
    }
};

namespace {

QLineEdit *pickerNumberField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    KitStyle::field(field, ParentClass::changeSize(14));
    field->setFont(boxFont());
    // Figures read left to right in every language.
    field->setLayoutDirection(Qt::LeftToRight);
    field->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    return field;
}

// One live box: an outlined box holding its caption and its field; a click
// anywhere on it gives the field the focus.
DecoratedBox *liveBox(const QString &name, QLabel *&caption, QLineEdit *&field, QWidget *parent)
{
    auto *box = new DecoratedBox(boxLook(), parent);
    box->setObjectName(name + QStringLiteral("Box"));
    box->setShowsFocus(true);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(kBoxPadding, 0, kBoxPadding, 0);
    row->setSpacing(kCaptionGap);
    caption = new QLabel(box);
    caption->setFont(boxFont());
    KitStyle::tint(caption, KitStyle::mutedInk());
    row->addWidget(caption);
    field = pickerNumberField(name, box);
    row->addWidget(field, 1);
    box->setFocusPolicy(Qt::ClickFocus);
    box->setFocusProxy(field);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

} // namespace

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

    m_model = new SelectItemsModel(m_service, this);
    m_list = new QListView(card);
    m_list->setObjectName(QStringLiteral("selectItemsList"));
    m_delegate = new SelectItemsDelegate(m_list);
    m_delegate->onClick = [this](int modelRow, SelectItemsDelegate::Hit hit) {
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
    // A ticked block is taller by its boxes; the heights are read from the
    // model, one value per row, so a layout stays cheap over long lists.
    m_list->setUniformItemSizes(false);
    layout->addWidget(m_list, 1);

    QWidget *viewport = m_list->viewport();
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

    m_editor = buildEditor(viewport);

    m_save = CommonHelper::buttonBorderOrange(QString(), [this] {
        m_service->saveClick(); // not awaited
    }, card);
    m_save->setObjectName(QStringLiteral("selectItemsSave"));
    auto *saveRow = new QHBoxLayout();
    saveRow->setContentsMargins(16, 4, 16, 0);
    saveRow->addWidget(m_save);
    layout->addLayout(saveRow);

    viewport->installEventFilter(this);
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
        m_currentItem = -1;
        m_service->reload(); // not awaited
    });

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
    setTabOrder(m_qty, m_rate);
    m_qty->installEventFilter(this);
    m_rate->installEventFilter(this);
    connect(m_qty, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString shown = m_service->qtyChanged(currentRow(), text);
        if (shown != m_qty->text())
            m_qty->setText(shown);
    });
    connect(m_rate, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString shown = m_service->rateChanged(currentRow(), text);
        if (shown != m_rate->text())
            m_rate->setText(shown);
    });
    editor->hide();
    return editor;
}

QRect SelectItems::cardGeometry() const
{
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
    m_list->viewport()->update();
}

int SelectItems::currentRow() const
{
    return m_currentItem < 0 ? -1 : int(m_service->shownItems().indexOf(m_currentItem));
}

QModelIndex SelectItems::indexOfRow(int row) const
{
    return m_model->index(row + 1);
}

QRect SelectItems::boxRect(int row, bool rate) const
{
    QStyleOptionViewItem option;
    option.rect = m_list->visualRect(indexOfRow(row));
    option.direction = m_list->layoutDirection();
    return SelectItemsDelegate::boxRect(option, rate);
}

void SelectItems::clickFirstLine(int row)
{
    const int at = m_service->itemAt(row);
    if (at < 0)
        return;
    const bool ticking = !m_service->allItems().at(at).isSelected;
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
    if (!m_service->allItems().at(at).isSelected)
        clickFirstLine(row);
}

void SelectItems::clickBox(int row, bool rate)
{
    const int at = m_service->itemAt(row);
    if (at < 0 || !m_service->allItems().at(at).isSelected)
        return;
    moveEditorTo(at);
    refresh();
    editRow(row, rate, false);
}

void SelectItems::moveEditorTo(int item)
{
    // Fields that keep the focus while they move get no focus-out: the row
    // they leave is done with here.
    const int row = currentRow();
    if (item != m_currentItem && row >= 0 && (m_qty->hasFocus() || m_rate->hasFocus()))
        m_service->fieldDone(row);
    m_currentItem = item;
}

void SelectItems::editRow(int row, bool rate, bool selectAll)
{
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
    if (selectAll)
        field->selectAll();
    else
        field->end(false);
}

bool SelectItems::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_qty || watched == m_rate) {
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
    if (m_currentItem >= m_service->allItems().size()
        || (m_currentItem >= 0 && !m_service->allItems().at(m_currentItem).isSelected))
        m_currentItem = -1;
    // The header row is as tall as its widgets, styled (a language or a
    // font can change them).
    m_header->ensurePolished();
    const int headerHeight = m_header->sizeHint().height();
    const bool headerChanged = headerHeight != m_delegate->headerHeight;
    m_delegate->headerHeight = headerHeight;
    if (m_model->sync() || headerChanged)
        emit m_delegate->sizeHintChanged(m_model->index(0));
    m_save->setText(m_service->totalCaption.toUpper());

    const int row = currentRow();
    if (row >= 0) {
        // The texts are the service's: as typed while typing, formatted after.
        if (m_qty->text() != m_service->qtyText(row))
            m_qty->setText(m_service->qtyText(row));
        if (m_rate->text() != m_service->rateText(row))
            m_rate->setText(m_service->rateText(row));
    }
    placeOverlays();
}

void SelectItems::placeOverlays()
{
    const QWidget *viewport = m_list->viewport();
    const QRect head = m_list->visualRect(m_model->index(0));
    const int top = head.isValid() ? head.top() : 0;
    m_header->setGeometry(0, top, viewport->width(), m_delegate->headerHeight);
    const int below = top + m_delegate->headerHeight;
    m_empty->setGeometry(0, below, viewport->width(), qMax(0, viewport->height() - below));
    m_empty->setVisible(m_service->shownCount() == 0 && !m_service->isDownloading);
    m_loading->setGeometry(m_empty->geometry());
    m_loading->setVisible(m_service->isDownloading);

    const int row = currentRow();
    const QRect block = row < 0 ? QRect() : m_list->visualRect(indexOfRow(row));
    if (!block.isValid()) {
        if (m_editor->isVisible())
            m_editor->hide();
        return;
    }
    const QRect qty = boxRect(row, false);
    const QRect rate = boxRect(row, true);
    const QRect both = qty.united(rate);
    m_editor->setGeometry(both);
    m_qtyBox->setGeometry(qty.translated(-both.topLeft()));
    m_rateBox->setGeometry(rate.translated(-both.topLeft()));
    if (!m_editor->isVisible())
        m_editor->show();
}

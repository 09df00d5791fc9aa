// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "selectitems.h"

#include "selectitemservice.h"
#include "stockcolors.h"

#include <commonhelper.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitlistdelegate.h>
#include <kitlistmodel.h>
#include <kitlistview.h>
#include <kitstyle.h>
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
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {

// The dialog takes two fifths of the window's width.
constexpr double kWidthShare = 0.4;
constexpr int s_rowHeight = 64;
constexpr int s_amountWidth = 130;

} // namespace

// The shown rows as indexes into the service's items; every role is read
// from the service by that index, so a row costs the same wherever it is.
class SelectItemsModel : public KitListModel<int>
{
public:
    enum {
        TickRole = FirstRowRole,
        StockRole,      // |quantity on hand| in the decimal pattern
        StockColorRole, // by the signed quantity
        UnitRole,
        AmountRole,
        PickedRole,     // "Qty 2   Rate 50" of a ticked row
        CurrentRole,
    };

    SelectItemsModel(SelectItemService *service, QObject *parent)
        : KitListModel(parent)
        , m_service(service)
    {
    }

    int currentItem = -1;

    // A different set of shown rows resets; the same set repaints.
    void sync()
    {
        if (rows() != m_service->shownItems())
            resetRows(m_service->shownItems());
        else if (!rows().isEmpty())
            emit dataChanged(index(0), index(int(rows().size()) - 1));
    }

protected:
    QVariant idOf(const int &at) const override { return m_service->allItems().at(at).id; }
    QVariant roleData(const int &at, int role) const override
    {
        const ItemModel &item = m_service->allItems().at(at);
        switch (role) {
        case Qt::DisplayRole:
            return item.name;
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
        case PickedRole: {
            if (!item.isSelected)
                return QString();
            const QString qty = m_service->qtyControllers().at(at);
            const QString rate = m_service->rateControllers().at(at);
            return QString(S::of().qty() + u' ' + (qty.isEmpty() ? QStringLiteral("-") : qty)
                           + QStringLiteral("   ") + S::of().rate() + u' '
                           + (rate.isEmpty() ? QStringLiteral("-") : rate));
        }
        case CurrentRole:
            return at == currentItem;
        default:
            return {};
        }
    }

private:
    SelectItemService *m_service;
};

namespace {

// Line one: tick, name in bold, amount at the trailing end. Line two:
// "Stock:", the coloured quantity and the unit code; for a ticked row its
// quantity and rate at the trailing end.
class SelectItemsDelegate : public KitListDelegate
{
public:
    std::function<void(int row, bool firstLine)> onClick;

    explicit SelectItemsDelegate(QObject *parent)
        : KitListDelegate(s_rowHeight, parent)
    {
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (event->type() == QEvent::MouseButtonRelease && onClick) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                const int y = mouse->position().toPoint().y() - option.rect.top();
                onClick(index.row(), y < s_rowHeight / 2);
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
        if (index.data(SelectItemsModel::CurrentRole).toBool())
            painter->fillRect(place(option, QRect(0, 0, 3, s_rowHeight - 1)), KitStyle::accent());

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

        const int left = 46;
        painter->setFont(CommonHelper::font(ParentClass::changeSize(15), QFont::Bold));
        painter->setPen(KitStyle::rowInk());
        drawText(painter, option, QRect(left, 4, w - left - s_amountWidth - 16, 26),
                 Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        drawLeftToRight(painter, option, QRect(w - s_amountWidth - 16, 4, s_amountWidth, 26),
                        Qt::AlignRight | Qt::AlignVCenter,
                        index.data(SelectItemsModel::AmountRole).toString());

        painter->setFont(CommonHelper::font(ParentClass::changeSize(13)));
        const QFontMetrics metrics = painter->fontMetrics();
        const QString label = S::of().stock();
        const QString quantity = index.data(SelectItemsModel::StockRole).toString();
        const QString unit = index.data(SelectItemsModel::UnitRole).toString();
        int x = left;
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
        const QString picked = index.data(SelectItemsModel::PickedRole).toString();
        const int pickedWidth = picked.isEmpty() ? 0 : qMin(w / 2, metrics.horizontalAdvance(picked) + 8);
        drawText(painter, option, QRect(x, 32, qMax(0, w - x - pickedWidth - 24), 24),
                 Qt::AlignLeft | Qt::AlignVCenter, unit);
        if (!picked.isEmpty())
            drawText(painter, option, QRect(w - pickedWidth - 16, 32, pickedWidth, 24),
                     Qt::AlignRight | Qt::AlignVCenter, picked);
    }
};

QLineEdit *numberField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    KitStyle::field(field, ParentClass::changeSize(15));
    // Figures read left to right in every language.
    field->setLayoutDirection(Qt::LeftToRight);
    field->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    return field;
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

    m_addItem = new QPushButton(card);
    m_addItem->setObjectName(QStringLiteral("selectItemsAddItem"));
    KitStyle::textButton(m_addItem, ParentClass::changeSize(15));
    m_addItem->setIcon(KitIcons::icon(QStringLiteral("add"), KitStyle::accent()));
    auto *addRow = new QHBoxLayout();
    addRow->setContentsMargins(10, 0, 16, 0);
    addRow->addWidget(m_addItem);
    addRow->addStretch(1);
    layout->addLayout(addRow);
    layout->addWidget(CommonHelper::rule(QFrame::HLine, card));

    auto *searchBox = new SearchBox(QStringLiteral("selectItemsSearch"), card);
    m_search = searchBox->field();
    auto *searchRow = new QHBoxLayout();
    searchRow->setContentsMargins(16, 4, 16, 4);
    searchRow->addWidget(searchBox);
    layout->addLayout(searchRow);

    m_stack = new QStackedWidget(card);
    m_model = new SelectItemsModel(m_service, this);
    m_list = new QListView(m_stack);
    m_list->setObjectName(QStringLiteral("selectItemsList"));
    auto *delegate = new SelectItemsDelegate(m_list);
    delegate->onClick = [this](int row, bool firstLine) {
        if (firstLine)
            clickFirstLine(row);
        else
            clickSecondLine(row);
    };
    KitListView::prepare(m_list, m_model, delegate);
    m_stack->addWidget(m_list);

    auto *empty = new QWidget(m_stack);
    empty->setObjectName(QStringLiteral("selectItemsEmpty"));
    auto *emptyLayout = new QVBoxLayout(empty);
    emptyLayout->setAlignment(Qt::AlignCenter);
    auto *picture = new QLabel(empty);
    picture->setPixmap(KitIcons::cachedSvg(QStringLiteral(":/assets/svg/customer.svg"),
                                           QSize(160, 128), devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(picture);
    // The same text in every language.
    auto *emptyText = new QLabel(QStringLiteral("1- Add Items to maintain stock\n\n"), empty);
    KitStyle::caption(emptyText, KitStyle::Caption::Body, 16);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyText);
    m_stack->addWidget(empty);
    layout->addWidget(m_stack, 1);

    m_editor = new QWidget(card);
    m_editor->setObjectName(QStringLiteral("selectItemsEditor"));
    auto *editRow = new QHBoxLayout(m_editor);
    editRow->setContentsMargins(16, 4, 16, 4);
    editRow->setSpacing(10);
    m_editing = new QLabel(m_editor);
    KitStyle::caption(m_editing, KitStyle::Caption::Title, ParentClass::changeSize(15), 600);
    editRow->addWidget(m_editing, 1);
    m_qtyLabel = new QLabel(m_editor);
    KitStyle::caption(m_qtyLabel, KitStyle::Caption::Body, ParentClass::changeSize(14));
    m_qty = numberField(QStringLiteral("selectItemsQty"), m_editor);
    m_rateLabel = new QLabel(m_editor);
    KitStyle::caption(m_rateLabel, KitStyle::Caption::Body, ParentClass::changeSize(14));
    m_rate = numberField(QStringLiteral("selectItemsRate"), m_editor);
    m_qty->setFixedWidth(100);
    m_rate->setFixedWidth(100);
    editRow->addWidget(m_qtyLabel);
    editRow->addWidget(m_qty);
    editRow->addWidget(m_rateLabel);
    editRow->addWidget(m_rate);
    layout->addWidget(m_editor);

    m_save = CommonHelper::buttonBorderOrange(QString(), [this] {
        m_service->saveClick(); // not awaited
    }, card);
    m_save->setObjectName(QStringLiteral("selectItemsSave"));
    auto *saveRow = new QHBoxLayout();
    saveRow->setContentsMargins(16, 4, 16, 0);
    saveRow->addWidget(m_save);
    layout->addLayout(saveRow);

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
    connect(m_search, &QLineEdit::textChanged, m_service,
            &SelectItemService::filterSearchResults);
    connect(m_addItem, &QPushButton::clicked, m_service, &SelectItemService::addItem);
    connect(m_service, &SelectItemService::changed, this, &SelectItems::refresh);
    connect(m_service, &SelectItemService::closeRequested, this,
            [this](bool saved) { done(saved ? Accepted : Rejected); });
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

QRect SelectItems::cardGeometry() const
{
    const int width = qMin(int(this->width() * kWidthShare), this->width() - 40);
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

void SelectItems::clickFirstLine(int row)
{
    const int at = m_service->itemAt(row);
    if (at < 0)
        return;
    const bool ticking = !m_service->allItems().at(at).isSelected;
    if (ticking)
        m_currentItem = at;
    else if (at == m_currentItem)
        m_currentItem = -1;
    m_service->toggle(row);
    if (ticking)
        editRow(row);
}

void SelectItems::clickSecondLine(int row)
{
    const int at = m_service->itemAt(row);
    if (at < 0)
        return;
    if (!m_service->allItems().at(at).isSelected) {
        clickFirstLine(row);
        return;
    }
    m_currentItem = at;
    refresh();
    editRow(row);
}

void SelectItems::editRow(int row)
{
    // An empty quantity first, else the rate when it is the one missing.
    const bool rateFirst = !m_service->qtyText(row).isEmpty() && m_service->rateText(row).isEmpty();
    QLineEdit *field = rateFirst ? m_rate : m_qty;
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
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
    }
    return OverlayDialog::eventFilter(watched, event);
}

void SelectItems::refresh()
{
    if (m_currentItem >= m_service->allItems().size()
        || (m_currentItem >= 0 && !m_service->allItems().at(m_currentItem).isSelected))
        m_currentItem = -1;
    m_model->currentItem = m_currentItem;
    m_model->sync();
    m_stack->setCurrentIndex(m_service->shownCount() > 0 ? 0 : 1);
    m_save->setText(m_service->totalCaption.toUpper());

    const int row = currentRow();
    m_editor->setVisible(row >= 0);
    if (row < 0)
        return;
    m_editing->setText(m_service->shownItem(row).name);
    // The texts are the service's: as typed while typing, formatted after.
    if (m_qty->text() != m_service->qtyText(row))
        m_qty->setText(m_service->qtyText(row));
    if (m_rate->text() != m_service->rateText(row))
        m_rate->setText(m_service->rateText(row));
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "itempickerdialog.h"

#include "itempicker.h"

#include <commonhelper.h>
#include <kitappbar.h>
#include <kitlistdelegate.h>
#include <kitlistmodel.h>
#include <kitlistview.h>
#include <kitstyle.h>

#include <parentclass.h>
#include <s.h>
#include <session.h>
#include <textform.h>

#include <QDoubleValidator>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

// Shows an ItemPicker's rows in a card over the window and edits one row at a time through a
// shared pair of number fields. Taps and typing go to the picker, whose changed signal leads back
// to refresh, which updates that row in the list model, the total and the Save button. The row
// being edited is m_current, or -1 when there is none, and the fields are enabled only while it is
// set. Saving closes the dialog only when the picker confirms.
constexpr int s_cardWidth = 620;
constexpr int s_figureWidth = 90;

// Zero and negative figures come back blank, so an unset quantity leaves its column empty instead
// of showing 0.
QString figure(double value)
{
    return value > 0 ? TextForm::decimalPattern(value) : QString();
}

// The text "null" is treated like a missing name, and both show the word "item".
QString itemName(const QString &name)
{
    return name.isEmpty() || name == QLatin1String("null") ? QStringLiteral("item") : name;
}

} // namespace

class ItemPickerModel : public KitListModel<ItemModel>
{
public:
    enum { TickRole = FirstRowRole, QuantityRole, RateRole, AmountRole };
    using KitListModel::KitListModel;

protected:
    QVariant idOf(const ItemModel &row) const override { return row.id; }
    QVariant roleData(const ItemModel &row, int role) const override
    {
        switch (role) {
        case Qt::DisplayRole:
            return itemName(row.name);
        case TickRole:
            return row.isSelected;
        case QuantityRole:
            // Unticking hides the quantity and amount but leaves them in the picker, so ticking
            // the row again brings them back. The rate shows either way.
            return row.isSelected ? figure(row.pickedQty.value_or(0)) : QString();
        case RateRole:
            return figure(row.unitPrice.toDouble());
        case AmountRole:
            return row.isSelected ? figure(ItemPicker::lineAmount(row)) : QString();
        default:
            return {};
        }
    }
};

namespace {

// Tick, name, then quantity, rate and amount in fixed columns at the trailing edge.
class ItemRowDelegate : public KitListDelegate
{
public:
    explicit ItemRowDelegate(QObject *parent)
        : KitListDelegate(48, parent)
    {
    }

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override
    {
        const int w = option.rect.width();
        const int h = rowHeight() - 1;
        // Rects are laid out in row coordinates, and place turns them into painted ones.
        const QRect tick(16, (h - 18) / 2, 18, 18);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(KitStyle::accent(), 2));
        const bool ticked = index.data(ItemPickerModel::TickRole).toBool();
        painter->setBrush(ticked ? KitStyle::accent() : Qt::transparent);
        painter->drawRoundedRect(place(option, tick), 3, 3);
        if (ticked) {
            painter->setPen(QPen(KitStyle::cardFill(), 2));
            const QRect box = place(option, tick);
            // The three points are offsets from the corner of the box after it has been placed, so
            // the check mark keeps its shape wherever the box lands.
            painter->drawPolyline(QList<QPointF>{box.topLeft() + QPointF(4, 9),
                                                 box.topLeft() + QPointF(8, 13),
                                                 box.topLeft() + QPointF(14, 5)});
        }
        painter->setFont(CommonHelper::font(15));
        painter->setPen(KitStyle::rowInk());
        const int nameLeft = tick.right() + 14;
        // Three 90 px columns and a 16 px margin make 286. In a row 620 wide the columns start at
        // 334, 424 and 514 and end at 604, and the name gets the 287 px from 47 up to the first
        // column.
        const int figures = 3 * s_figureWidth + 16;
        drawText(painter, option, QRect(nameLeft, 0, w - nameLeft - figures, h),
                 Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        int x = w - figures;
        for (const int role : {ItemPickerModel::QuantityRole, ItemPickerModel::RateRole,
                               ItemPickerModel::AmountRole}) {
            // Figures read left to right in every language.
            drawText(painter, option, QRect(x, 0, s_figureWidth, h),
                     Qt::AlignRight | Qt::AlignVCenter, index.data(role).toString());
            x += s_figureWidth;
        }
    }
};

QLineEdit *numberField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    KitStyle::field(field, ParentClass::changeSize(15));
    auto *validator = new QDoubleValidator(0, 1e12, 3, field);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    field->setValidator(validator);
    field->setLayoutDirection(Qt::LeftToRight);
    // AlignAbsolute keeps the number on the right-hand side whatever the layout direction.
    field->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    return field;
}

} // namespace

ItemPickerDialog::ItemPickerDialog(QWidget *window, ItemPicker *picker)
    : OverlayDialog(window)
    , m_picker(picker)
{
    setObjectName(QStringLiteral("itemPickerDialog"));
    // The dialog takes ownership of the picker here, so the picker lives exactly as long as the
    // dialog unless it is deleted earlier. The picker must not be null.
    picker->setParent(this);
    QFrame *card = this->card();
    KitStyle::card(card, 12, KitStyle::pageFill());
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 14);
    layout->setSpacing(8);

    KitAppBar *bar = CommonHelper::appbar(S::of().items(), [this] { reject(); }, card);
    bar->setTopCornerRadius(12);
    layout->addWidget(bar);

    m_model = new ItemPickerModel(this);
    // All rows are loaded once. After this refresh replaces single rows, so the row numbers of the
    // list and the picker must stay the same.
    m_model->resetRows(picker->rows());
    m_list = new QListView(card);
    m_list->setObjectName(QStringLiteral("itemPickerList"));
    KitListView::prepare(m_list, m_model, new ItemRowDelegate(m_list));
    layout->addWidget(m_list, 1);

    auto *editRow = new QHBoxLayout();
    editRow->setContentsMargins(16, 0, 16, 0);
    m_editing = new QLabel(card);
    KitStyle::caption(m_editing, KitStyle::Caption::Title, 15, 600);
    editRow->addWidget(m_editing, 1);
    m_quantity = numberField(QStringLiteral("itemPickerQuantity"), card);
    m_rate = numberField(QStringLiteral("itemPickerRate"), card);
    editRow->addWidget(m_quantity);
    editRow->addWidget(m_rate);
    layout->addLayout(editRow);

    auto *footer = new QHBoxLayout();
    footer->setContentsMargins(16, 0, 16, 0);
    m_total = new QLabel(card);
    m_total->setObjectName(QStringLiteral("itemPickerTotal"));
    KitStyle::caption(m_total, KitStyle::Caption::Title, 16, 700);
    footer->addWidget(m_total, 1);
    m_cancel = new QPushButton(card);
    KitStyle::textButton(m_cancel);
    footer->addWidget(m_cancel);
    m_save = new QPushButton(card);
    m_save->setObjectName(QStringLiteral("itemPickerSave"));
    KitStyle::filledButton(m_save);
    footer->addWidget(m_save);
    layout->addLayout(footer);

    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { tapRow(index.row()); });
    // textEdited fires for the user's typing but not for setText or clear, so filling the fields
    // in showCurrent never writes back to the picker. An emptied field converts to 0, which turns
    // Save off while the row is ticked.
    connect(m_quantity, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_picker->setQuantity(m_current, text.toDouble());
    });
    connect(m_rate, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_picker->setRate(m_current, text.toDouble()); });
    connect(m_picker, &ItemPicker::changed, this, &ItemPickerDialog::refresh);
    connect(m_cancel, &QPushButton::clicked, this, &ItemPickerDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &ItemPickerDialog::save);

    retranslateUi();
    showCurrent();
    // Row -1 touches no list row and sets only the total and the Save button, which depend on the
    // lines the picker started with.
    refresh(-1);
}

QRect ItemPickerDialog::cardGeometry() const
{
    // The card keeps 40 px free above and below between its limits of 300 and 640. A window 600
    // high gives 520, one 800 high gives 640, and below 380 the lower limit of 300 holds.
    const int height = qBound(300, this->height() - 80, 640);
    const int width = qMin(s_cardWidth, this->width() - 40);
    return QRect((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

void ItemPickerDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    OverlayDialog::changeEvent(event);
}

void ItemPickerDialog::retranslateUi()
{
    m_quantity->setPlaceholderText(S::of().qty());
    m_rate->setPlaceholderText(S::of().rate());
    m_cancel->setText(S::of().cancel().toUpper());
    m_save->setText(S::of().save().toUpper());
}

// A tap has three outcomes. An unticked row is ticked and edited, a ticked row that isn't current
// is only opened for editing, and the current row is unticked and closed. With nothing ticked,
// tapping 2, 5, 2, 2 ticks 2, ticks 5, returns to 2 with both ticked, then unticks 2 and leaves 5
// ticked.
void ItemPickerDialog::tapRow(int row)
{
    if (row < 0 || row >= m_picker->rows().size())
        return;
    const bool ticked = m_picker->rows().at(row).isSelected;
    // The first tap ticks and edits a row; a tap on the row being edited unticks it.
    if (!ticked)
        m_picker->setTicked(row, true);
    else if (row == m_current)
        m_picker->setTicked(row, false);
    // The tick is read again because the calls above may have flipped it, while the local variable
    // still holds the state before the tap.
    m_current = m_picker->rows().at(row).isSelected ? row : -1;
    showCurrent();
}

void ItemPickerDialog::showCurrent()
{
    const QScopedValueRollback<bool> filling(m_filling, true);
    const bool editing = m_current >= 0;
    m_quantity->setEnabled(editing);
    m_rate->setEnabled(editing);
    if (!editing) {
        // Clearing the fields leaves the picker's quantity and rate for the row as they were.
        m_editing->clear();
        m_quantity->clear();
        m_rate->clear();
        return;
    }
    const ItemModel &line = m_picker->rows().at(m_current);
    m_editing->setText(itemName(line.name));
    // A missing or zero quantity leaves the field empty, so its placeholder shows and the user
    // needn't delete a 0 first.
    m_quantity->setText(line.pickedQty && *line.pickedQty > 0 ? TextForm::amount(*line.pickedQty)
                                                             : QString());
    m_rate->setText(line.unitPrice.toDouble() > 0 ? TextForm::amount(line.unitPrice.toDouble())
                                                  : QString());
    // The focus moves to the quantity, so the user can type it straight after tapping a row.
    m_quantity->setFocus();
}

void ItemPickerDialog::refresh(int row)
{
    if (row >= 0)
        m_model->replaceRowAt(row, m_picker->rows().at(row));
    m_total->setText(Session::currencyPrefix + TextForm::decimalPattern(m_picker->total()));
    m_save->setEnabled(m_picker->canConfirm());
}

void ItemPickerDialog::save()
{
    if (m_picker->confirm())
        accept();
}

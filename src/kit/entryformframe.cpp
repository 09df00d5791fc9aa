// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "entryformframe.h"

#include "amountbox.h"
#include "colorclass.h"
#include "commonhelper.h"
#include "decoratedbox.h"
#include "formfields.h"
#include "itemlinestable.h"
#include "kitbutton.h"
#include "kiticons.h"
#include "kitkeys.h"
#include "kitstyle.h"
#include "panewidth.h"
#include "savedmark.h"
#include "sidefill.h"

#include <parentclass.h>
#include <s.h>
#include <session.h>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

void nameIt(QObject *object, const QString &name)
{
    if (!name.isEmpty())
        object->setObjectName(name);
}

} // namespace

EntryFormFrame::Look EntryFormFrame::plainLook()
{
    Look look;
    look.saveFont = CommonHelper::font(16, QFont::Bold);
    // A pointer to the member rather than a finished text, so retranslateFrame() can read it again
    // in the current language.
    look.savedText = &S::transaction_successful;
    return look;
}

EntryFormFrame::Look EntryFormFrame::cardLook()
{
    Look look;
    look.headerHeight = 55;
    look.titleSize = ParentClass::changeSize(16);
    look.card = true;
    look.fitToWidth = true;
    look.margin = 12;
    look.textCardMargin = 4;
    look.itemsMargins = {4, 0, 4, 4};
    look.itemsSpacing = 0;
    look.addItemHeight = 50;
    look.addItemTextSize = 14;
    // Replaces the box values given in Look with the defaults of FormBoxLook itself.
    look.box = FormBoxLook{};
    look.whenKeptWhole = true;
    look.saveRadius = 25;
    look.saveHeight = 50;
    look.saveFont = CommonHelper::font(ParentClass::changeSize(14), QFont::Bold);
    look.savedText = &S::transaction_successful;
    return look;
}

// Builds just the header and the empty scrolling page; the form adds its rows afterwards. The pure
// virtual methods are not called here, since the form's own part does not exist yet. The header is
// set up first because both parts append to the same root column.
EntryFormFrame::EntryFormFrame(const Names &names, const Look &look, QWidget *parent)
    : QWidget(parent)
    , m_names(names)
    , m_look(look)
{
    // Named before its look: the screen's style sheet is keyed on the name.
    nameIt(this, m_names.pane);
    KitStyle::screen(this, KitStyle::surface());
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    setupHeader();
    setupBody();
}

void EntryFormFrame::setupHeader()
{
    m_header = new SideFill(0, this);
    nameIt(m_header, m_names.header);
    // A growing header takes its height as a minimum, so a wrapped title can push it taller;
    // otherwise the height is fixed and a long title cannot move the page.
    if (m_look.headerGrows)
        m_header->setMinimumHeight(m_look.headerHeight);
    else
        m_header->setFixedHeight(m_look.headerHeight);
    // The bar is the same button type as the save control, so it is kept out of the Tab order
    // explicitly.
    m_header->setFocusPolicy(Qt::NoFocus);
    auto *headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(m_look.headerMargins);
    m_close = new QToolButton(m_header);
    nameIt(m_close, m_names.close);
    KitKeys::setCloseButton(this, m_close);
    m_close->setIcon(KitIcons::icon(QStringLiteral("close"), Qt::white, 24));
    KitStyle::iconButton(m_close);
    headerLayout->addWidget(m_close);
    if (m_look.titleCentred) {
        m_title = CommonHelper::CommonTextboldcenter(QString(), Qt::white, m_look.titleSize, m_header);
        m_title->setWordWrap(true);
    } else {
        m_title = CommonHelper::CommonTextboldleft(QString(), Qt::white, m_look.titleSize, m_header);
    }
    nameIt(m_title, m_names.title);
    // A limit in lines wins over one in pixels. Two lines with a spacing of 24 allow 2 * 24 + 4 =
    // 52.
    if (m_look.titleMaxLines > 0)
        m_title->setMaximumHeight(m_look.titleMaxLines * m_title->fontMetrics().lineSpacing() + 4);
    else if (m_look.titleMaxHeight < QWIDGETSIZE_MAX)
        m_title->setMaximumHeight(m_look.titleMaxHeight);
    headerLayout->addWidget(m_title, 1);
    // Keeps a centred title centred across the bar.
    if (m_look.titleCentred)
        headerLayout->addSpacing(m_close->sizeHint().width());
    layout()->addWidget(m_header);
    // closeForm() is virtual, so the click reaches the form's own version.
    connect(m_close, &QToolButton::clicked, this, &EntryFormFrame::closeForm);
}

// Settles m_rowParent and m_column, which the row builders below use: the card and its inner
// column when the look asks for a card, otherwise the page itself. The rows need not know which of
// the two they are on.
void EntryFormFrame::setupBody()
{
    m_scroll = new QScrollArea(this);
    if (m_look.fitToWidth)
        PaneWidth::fitScrollToWidth(m_scroll);
    else
        m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    KitStyle::list(m_scroll);
    auto *page = new QWidget(m_scroll);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(m_look.margin, m_look.margin, m_look.margin, m_look.margin);
    if (m_look.card) {
        DecoratedBox *card = CommonHelper::box(CommonHelper::boxDecoration2(), page);
        nameIt(card, m_names.card);
        outer->addWidget(card);
        // Takes the spare height under the card, so the card stays at the top at its own height.
        // Without a card, setupSaveBar() adds this stretch after the last row.
        outer->addStretch(1);
        m_column = new QVBoxLayout(card);
        m_column->setContentsMargins(m_look.margin, m_look.margin, m_look.margin, m_look.margin);
        m_rowParent = card;
    } else {
        m_column = outer;
        m_rowParent = page;
    }
    m_column->setSpacing(12);
    m_scroll->setWidget(page);
    // QLayout::addWidget() takes no stretch, hence the cast. The stretch of 1 gives the page the
    // height that the header and save bar leave.
    static_cast<QVBoxLayout *>(layout())->addWidget(m_scroll, 1);
}

// May be called before setupSaveBar(), which copies the header's state to the new save button.
void EntryFormFrame::setGreen(bool green)
{
    m_header->setGreen(green);
    if (m_save)
        m_save->setGreen(green);
}

// The part of setupAmountBox() that does not depend on the type of the service, kept out of the
// template.
AmountBox *EntryFormFrame::addAmountBox()
{
    m_amountBox = new AmountBox(m_rowParent);
    m_column->addWidget(m_amountBox);
    return m_amountBox;
}

// Needs setupAmountBox() to have run, since the box is used without a check.
void EntryFormFrame::showAmount(const AmountState &state)
{
    m_amountBox->setSide(Session::currencyPrefix, state.side, state.prefixSize);
    m_amountBox->setAmount(state.text, state.cursor);
    // The focus number is compared with the last one acted on: 3 followed by 3 moves the focus
    // once, and a later 4 moves it again. Other redraws therefore leave the focus where the user
    // put it. The initial -1 on both sides asks for nothing.
    if (m_shownFocus != state.focus) {
        m_shownFocus = state.focus;
        m_amountBox->field()->setFocus();
    }
    m_amountBox->setRow(state.rowVisible, state.history, state.result);
    m_amountBox->setInvalid(state.invalid);
}

// The button comes back unconnected, for the form to attach its click. Its caption is empty until
// retranslateFrame() runs, and its arrow until the first showItems().
QAbstractButton *EntryFormFrame::setupItems(const QString &boxName, const QString &buttonName)
{
    m_items = CommonHelper::box(CommonHelper::strokeboxDecoration(), m_rowParent);
    nameIt(m_items, boxName);
    auto *itemsColumn = new QVBoxLayout(m_items);
    itemsColumn->setContentsMargins(m_look.itemsMargins);
    // A negative spacing, the default in Look, leaves the style's own spacing in place.
    if (m_look.itemsSpacing >= 0)
        itemsColumn->setSpacing(m_look.itemsSpacing);
    auto *addItem = new KitButton(m_items);
    nameIt(addItem, buttonName);
    addItem->setFixedHeight(m_look.addItemHeight);
    auto *addLayout = new QHBoxLayout(addItem);
    addLayout->setContentsMargins(10, 0, 6, 0);
    m_addItemText = CommonHelper::CommonTextboldleft(QString(), ColorClass::color(ColorClass::accent),
                                                     m_look.addItemTextSize, addItem);
    // The label lies over the button, so it lets the mouse through for the button to take the
    // click.
    m_addItemText->setAttribute(Qt::WA_TransparentForMouseEvents);
    addLayout->addWidget(m_addItemText, 1);
    m_addItemArrow = FormFields::iconLabel(addItem);
    addLayout->addWidget(m_addItemArrow);
    itemsColumn->addWidget(addItem);
    m_itemLines = new ItemLinesTable(m_items);
    itemsColumn->addWidget(m_itemLines);
    m_column->addWidget(m_items);
    return addItem;
}

// Null until setupItems() has run.
QWidget *EntryFormFrame::itemsBlock() const
{
    return m_items;
}

// The arrow is a finished pixmap for one direction and one pixel ratio, so it is made again at
// each call instead of once in setupItems(). That method must have run before.
void EntryFormFrame::showItems(const QList<ItemModel> &lines)
{
    // The forward arrow points the way the interface reads.
    m_addItemArrow->setPixmap(KitIcons::arrow(KitIcons::Arrow::Forward, ColorClass::color(ColorClass::accent), 20,
                                              layoutDirection(), devicePixelRatioF()));
    m_itemLines->setLines(lines);
}

namespace {

// Makes the card with an empty column for the caller to fill, but places it nowhere: addTextCard()
// puts it in the form's column, setupPhotosRow() beside the photos.
DecoratedBox *textCardOn(QWidget *parent, const QString &name, int margin)
{
    DecoratedBox *card = CommonHelper::box(CommonHelper::strokeboxDecoration(), parent);
    nameIt(card, name);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(10, margin, 10, margin);
    return card;
}

} // namespace

DecoratedBox *EntryFormFrame::addTextCard(const QString &name)
{
    DecoratedBox *card = textCardOn(m_rowParent, name, m_look.textCardMargin);
    m_column->addWidget(card);
    return card;
}

DecoratedBox *EntryFormFrame::setupPhotosRow(QWidget *photos, int photosStretch, const QString &billCardName)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->setAlignment(Qt::AlignTop);
    // Top alignment lets each side keep its own height instead of stretching to the taller one.
    // The stretch is weighed against the bill card's 1, so 2 favours the photos two to one.
    row->addWidget(photos, photosStretch, Qt::AlignTop);
    DecoratedBox *bill = textCardOn(m_rowParent, billCardName, m_look.textCardMargin);
    row->addWidget(bill, 1, Qt::AlignTop);
    m_column->addLayout(row);
    return bill;
}

// `icon` and `text` are filled by iconTextBox(), so the text can be named only after that call.
// The box is not yet in a layout; the caller places it, for instance with addPair().
KitButton *EntryFormFrame::tapBox(const QString &name, const QString &textName, QLabel **icon, QLabel **text,
                                  const QColor &ink)
{
    KitButton *box = FormFields::iconTextBox(name, icon, text, ink, m_rowParent, m_look.box);
    nameIt(*text, textName);
    return box;
}

// Equal stretches share the row's width evenly between the two.
void EntryFormFrame::addPair(QWidget *first, QWidget *second)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(first, 1);
    row->addWidget(second, 1);
    m_column->addLayout(row);
}

EntryFormFrame::When EntryFormFrame::setupWhenRow(const QString &dateName, const QString &dateTextName,
                                                  const QString &timeName, const QString &timeTextName,
                                                  const QColor &ink)
{
    When when;
    // The date box is created before the time box because Qt's default Tab order follows the order
    // of creation.
    when.date = tapBox(dateName, dateTextName, &m_dateIcon, &m_dateText, ink);
    when.time = tapBox(timeName, timeTextName, &m_timeIcon, &m_timeText, ink);
    addPair(when.date, when.time);
    return when;
}

// Needs setupWhenRow() first, which fills the four labels used here.
void EntryFormFrame::showWhen(const QString &date, const QString &time, const QColor &iconInk,
                              const QColor &textInk)
{
    FormFields::setIcon(m_dateIcon, QStringLiteral("calendar"), iconInk, 20);
    FormFields::setIcon(m_timeIcon, QStringLiteral("clock"), iconInk, 20);
    KitStyle::tint(m_dateText, textInk);
    KitStyle::tint(m_timeText, textInk);
    // The texts are set before the minimum widths are worked out below, as those come from the
    // layouts holding them.
    m_dateText->setText(date);
    m_timeText->setText(time);
    // The boxes paint themselves, so their size hints do not see the texts:
    // each is kept wide enough to show its date or time whole.
    if (m_look.whenKeptWhole)
        for (QLabel *text : {m_dateText, m_timeText})
            text->parentWidget()->setMinimumWidth(text->parentWidget()->layout()->minimumSize().width());
}

// Has to come after the rows: without a card the stretch must follow the last of them, and the
// closing retranslateFrame() fills the captions of the parts made so far.
void EntryFormFrame::setupSaveBar()
{
    if (!m_look.card)
        m_column->addStretch(1);
    // The holder goes into the root column and not the scrolling page, so the save button stays in
    // view while the rows scroll.
    auto *saveHolder = new QWidget(this);
    auto *saveLayout = new QHBoxLayout(saveHolder);
    saveLayout->setContentsMargins(m_look.margin, 8, m_look.margin, m_look.margin);
    m_save = new SideFill(m_look.saveRadius, saveHolder);
    nameIt(m_save, m_names.save);
    KitKeys::setDefaultButton(this, m_save);
    // Picks up a colour set by setGreen() before this button existed.
    m_save->setGreen(m_header->isGreen());
    m_save->setFixedHeight(m_look.saveHeight);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setFont(m_look.saveFont);
    saveLayout->addWidget(m_save);
    layout()->addWidget(saveHolder);
    connect(m_save, &QAbstractButton::clicked, this, &EntryFormFrame::save);

    // The mark is in no layout, as it lies over the other parts; resizeEvent() gives it the size
    // of the whole pane.
    m_savedMark = new SavedMark(m_look.savedRing, this);
    nameIt(m_savedMark, m_names.savedMark);
    m_savedMark->hide();
    retranslateFrame();
}

void EntryFormFrame::showSaved(bool shown)
{
    m_savedMark->setVisible(shown);
    // Raised at each call, so that widgets stacked above it since then do not cover it.
    m_savedMark->raise();
}

void EntryFormFrame::showText(QPlainTextEdit *field, const QString &text)
{
    // setPlainText() resets the cursor and the undo history even for an equal text, so writing
    // back what the user has just typed would throw the cursor to the start.
    if (field->toPlainText() != text)
        field->setPlainText(text);
}

// Each part is checked because a form may have no items block, and a language change can come
// before the save bar is built. A look without savedText leaves the mark's text alone.
void EntryFormFrame::retranslateFrame()
{
    const S &s = S::of();
    if (m_addItemText)
        m_addItemText->setText(s.add_item());
    if (m_save)
        m_save->setText(s.save());
    if (m_savedMark && m_look.savedText)
        m_savedMark->setText((s.*m_look.savedText)());
}

// On a language change the frame's captions are set before the form's, so the form can still
// override them in retranslateUi(). A direction change needs the full refresh(), as pixmaps such
// as the items arrow are drawn for one direction and do not turn by themselves.
void EntryFormFrame::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateFrame();
        retranslateUi();
    } else if (event->type() == QEvent::LayoutDirectionChange) {
        refresh();
    }
    QWidget::changeEvent(event);
}

void EntryFormFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize can arrive before setupSaveBar() has made the mark.
    if (m_savedMark)
        m_savedMark->setGeometry(rect());
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "billbookdetails.h"

#include "billbookdetailsservice.h"

#include <circularprogress.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <deleteentrydialog.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <photoactivity.h>
#include <photoslotsbox.h>

#include <parentclass.h>
#include <s.h>
#include <session.h>
#include <textform.h>

#include <QAbstractButton>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>

namespace {

// Shows one bill as a scrollable card with business, heading, party, item lines, totals, details
// and photos, and the edit and delete buttons below it. BillBookDetailsService holds the data; the
// widget builds its labels from the service's fields and hands clicks and hovers back to it. On
// the changed signal, rebuild makes a whole new page and retires the old one, whereas hoverChanged
// recolours the buttons in place. The item lines take another path, as they come from the static
// ParentClass::selectedItems. Labels hold copies of the values, so a changed field shows after the
// next rebuild.
constexpr int s_figureWidth = 64;
constexpr int s_amountWidth = 90;
constexpr QSize s_slot(60, 60);
const QString kBackground = QStringLiteral(":/assets/images/bg.png");

// Leading-edge text by the pane's direction, so an Urdu name in an English
// pane still starts where the English ones do.
QLabel *text(const QString &value, KitStyle::Caption role, int size, int weight, QWidget *parent,
             const QString &name = {})
{
    auto *label = new QLabel(value, parent);
    KitStyle::caption(label, role, ParentClass::changeSize(size), weight);
    // AlignAbsolute stops Qt from mirroring left and right by the label's own direction. A caller
    // can then set a phone number to left-to-right and it still sits at the pane's leading edge.
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter
                        | (parent->isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

// Amounts and quantities read left to right in every language, at the
// trailing edge.
QLabel *amount(const QString &value, int size, int weight, QWidget *parent, int width = 0,
               const QString &name = {})
{
    QLabel *label = text(value, KitStyle::Caption::Title, size, weight, parent, name);
    label->setLayoutDirection(Qt::LeftToRight);
    // Replaces the alignment text() has just set with the opposite edge: right in an English pane,
    // left in an Urdu one.
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter
                        | (parent->isRightToLeft() ? Qt::AlignLeft : Qt::AlignRight));
    // A width of 0 leaves the label to its natural size. The item table passes fixed widths, so
    // that its columns line up from row to row.
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

QLabel *centred(QLabel *label)
{
    // Overrides the leading-edge alignment from text(). The label is returned so that the call can
    // be nested inside addWidget().
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

void addRule(QVBoxLayout *layout)
{
    // The rule is made as a child of the widget the layout is installed on, so the layout must
    // already belong to one.
    layout->addWidget(CommonHelper::rule(QFrame::HLine, layout->parentWidget()));
}

QColor accentIfUnset(const QColor &colour)
{
    // A default-made QColor is invalid and stands for a colour that was not set; black is valid
    // and is kept.
    return colour.isValid() ? colour : ColorClass::color(ColorClass::accent);
}

// A control covering its own layout's children: the pointer's enter and
// leave reach `hovered`, a click the button's clicked().
class AreaButton : public QAbstractButton
{
public:
    explicit AreaButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
    }
    // May be empty, and is tested before each call. rebuild() empties it on the old page's buttons
    // so that they stop reporting to the service.
    std::function<void(bool)> hovered;

    // The size comes from the layout inside. Without a layout the invalid QSize tells Qt that
    // there is no preference.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override
    {
        return layout() ? layout()->minimumSize() : QSize();
    }

protected:
    void enterEvent(QEnterEvent *event) override
    {
        QAbstractButton::enterEvent(event);
        if (hovered)
            hovered(true);
    }
    void leaveEvent(QEvent *event) override
    {
        QAbstractButton::leaveEvent(event);
        if (hovered)
            hovered(false);
    }
    // QAbstractButton leaves painting to its subclasses. The child labels draw themselves, so what
    // remains is the keyboard focus frame.
    void paintEvent(QPaintEvent *) override
    {
        if (!hasFocus())
            return;
        QPainter painter(this);
        // Drawn one pixel in from each edge to stay inside the widget: a 60 by 60 slot gets a
        // frame of 58 by 58.
        KitStyle::paintFocusFrame(&painter, QRectF(rect()).adjusted(1, 1, -1, -1), 6);
    }
};

// Edit Entry and Delete Entry: red under the pointer, grey otherwise.
void tintAction(QWidget *button, const QString &icon, bool hover)
{
    const QColor ink = ColorClass::color(hover ? ColorClass::red : ColorClass::appbarInk);
    // The parts are found by name, the button's own plus Mark or Text, such as
    // billDetailsEditMark. A renamed part would simply no longer change colour.
    const QString name = button->objectName();
    if (auto *mark = button->findChild<QLabel *>(name + QStringLiteral("Mark")))
        mark->setPixmap(KitIcons::pixmap(icon, ink, 20, button->devicePixelRatioF()));
    if (auto *label = button->findChild<QLabel *>(name + QStringLiteral("Text")))
        KitStyle::tint(label, ink);
}

// Edit Entry and Delete Entry: an icon and the caption in capitals.
AreaButton *action(const QString &caption, const QString &icon, bool hover, const QString &name,
                   QWidget *parent)
{
    auto *button = new AreaButton(parent);
    button->setObjectName(name);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    // Together with the stretch at the end this keeps the icon and caption in the middle, however
    // wide the button grows.
    row->addStretch(1);
    auto *mark = new QLabel(button);
    mark->setObjectName(name + QStringLiteral("Mark"));
    row->addWidget(mark);
    QLabel *label = text(caption.toUpper(), KitStyle::Caption::Title, 14, QFont::DemiBold, button,
                         name + QStringLiteral("Text"));
    row->addWidget(label);
    row->addStretch(1);
    // Comes last because tintAction looks the two labels up by name, and it is also what gives the
    // icon label its pixmap.
    tintAction(button, icon, hover);
    return button;
}

} // namespace

BillBookDetails::BillBookDetails(const QString &billId, const QString &source,
                                 const QString &businessId, const QString &partyId,
                                 QWidget *parent)
    : QWidget(parent)
    , m_service(new BillBookDetailsService(this))
{
    setObjectName(QStringLiteral("billBookDetails"));
    KitStyle::screen(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("billDetailsBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 12, 16, 12);
    m_title = centred(text(QString(), KitStyle::Caption::Title, 18, QFont::Bold, bar,
                           QStringLiteral("billDetailsTitle")));
    // Room for two lines and 2 pixels to spare; with a line spacing of 22 that is 46. A longer
    // title is cut off and does not push the page down.
    m_title->setMaximumHeight(m_title->fontMetrics().lineSpacing() * 2 + 2);
    barLayout->addWidget(m_title, 1);
    layout->addWidget(bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Left unfilled so that the background picture drawn in paintEvent shows through behind the
    // card.
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);

    // The signals are connected before onCreate, so a change reported while that call is still
    // running is not lost.
    connect(m_service, &BillBookDetailsService::changed, this, &BillBookDetails::rebuild);
    connect(m_service, &BillBookDetailsService::hoverChanged, this, &BillBookDetails::paintActions);
    connect(m_service, &BillBookDetailsService::deleteConfirmationRequested, this, [this] {
        // The dialog belongs to the window, and this pane with its service may be gone by the time
        // the user confirms. The QPointer is then null and the answer does nothing.
        const QPointer<BillBookDetailsService> service(m_service);
        DeleteEntryDialog::open(window(), [service] {
            if (service)
                service->deletData(); // not awaited
        });
    });
    // The two calls return before their work need be finished. The rebuild at the end draws what
    // the service holds by then, and later results arrive through changed.
    m_service->onCreate(billId, source, this, businessId, partyId); // not awaited
    m_service->onResume(); // not awaited
    m_service->startListen();
    m_service->startListenForNew();
    rebuild();
}

BillBookDetails::~BillBookDetails()
{
    // The service is a child object and is deleted by the base class after this body, so it can
    // still be used here.
    m_service->dispose();
}

void BillBookDetails::changeEvent(QEvent *event)
{
    // Captions are translated and alignments chosen while the page is built, so a new language or
    // direction needs a new page.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange)
        rebuild();
    QWidget::changeEvent(event);
}

void BillBookDetails::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Loaded on the first paint and then shared by all panes of this class. If it cannot be
    // loaded, the pane keeps its plain ground.
    static const QPixmap picture(kBackground);
    if (picture.isNull())
        return;
    QPainter painter(this);
    // Stretches the picture to the pane's size without keeping its proportions.
    painter.drawPixmap(rect(), picture);
}

void BillBookDetails::rebuild()
{
    const BillBookDetailsService &s = *m_service;
    m_title->setText(s.billTitle);
    // Read before the old page is taken out, and put back once the new one is in.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // Made inside the scroll area so its labels take the pane's direction.
    auto *page = new QWidget(m_scroll);
    page->setObjectName(QStringLiteral("billDetailsPage"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);

    DecoratedBox *cardBox = CommonHelper::box(CommonHelper::boxDecoration2(), page);
    cardBox->setObjectName(QStringLiteral("billDetailsCard"));
    auto *card = new QVBoxLayout(cardBox);
    card->setContentsMargins(16, 16, 16, 12);
    card->setSpacing(6);
    addBusiness(card);
    addHeading(card);
    addParty(card);
    addItems(card);
    addTotals(card);
    // Bills whose link path names CashRegister get one more rule between the totals and what
    // follows.
    if (s.linkPath.contains(QLatin1String("CashRegister")))
        addRule(card);
    addDetails(card);
    addPhotos(card);
    column->addWidget(cardBox);
    // The buttons go into the page's column, so they sit under the card and not inside it.
    addActions(column);
    column->addStretch(1);
    // The old page may hold the control whose signal brought us here: it goes
    // later, and its hover reports stop now.
    if (QWidget *old = m_scroll->takeWidget()) {
        // AreaButton has no Q_OBJECT macro, so neither findChildren nor qobject_cast can look for
        // it by type. The search is for the base class, and dynamic_cast picks the right ones.
        for (QAbstractButton *button : old->findChildren<QAbstractButton *>()) {
            if (auto *area = dynamic_cast<AreaButton *>(button))
                area->hovered = nullptr;
        }
        old->hide();
        // takeWidget() hands the ownership over, so the page has to be deleted here. Deleting it
        // at once would destroy a button that may still be in the middle of emitting clicked().
        old->deleteLater();
    }
    m_scroll->setWidget(page);
    // Has to follow setWidget(), which switches the automatic fill on and would hide the picture
    // behind the page.
    page->setAutoFillBackground(false);
    // The scroll bar limits the value to its range, so a page that has become shorter ends up at
    // its bottom.
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

void BillBookDetails::addBusiness(QVBoxLayout *card)
{
    const BillBookDetailsService &s = *m_service;
    // The card box itself, since the layout was made on it; the labels take their direction from
    // this widget.
    QWidget *parent = card->parentWidget();
    const QColor header = accentIfUnset(s.headerColour);
    QLabel *name = text(s.businessName, KitStyle::Caption::Title, 16, QFont::Bold, parent,
                        QStringLiteral("billDetailsBusinessName"));
    // A long name takes a second line, as on the printed bill.
    name->setWordWrap(true);
    KitStyle::tint(name, header);
    card->addWidget(name);
    QLabel *phone = text(s.businessPhone, KitStyle::Caption::Body, 13, -1, parent,
                         QStringLiteral("billDetailsBusinessPhone"));
    // Keeps the digits and a leading plus in order in a right-to-left pane. The position does not
    // move, as the alignment is absolute.
    phone->setLayoutDirection(Qt::LeftToRight);
    KitStyle::tint(phone, header);
    card->addWidget(phone);
    // An empty address is replaced by a prompt, drawn in the same colour as a real address would
    // be.
    QLabel *address = text(s.businessAddress.isEmpty() ? QStringLiteral("Add Business Address")
                                                       : s.businessAddress,
                           KitStyle::Caption::Body, 13, -1, parent,
                           QStringLiteral("billDetailsBusinessAddress"));
    address->setWordWrap(true);
    KitStyle::tint(address, accentIfUnset(s.addressColour));
    card->addWidget(address);
    addRule(card);
}

void BillBookDetails::addHeading(QVBoxLayout *card)
{
    const BillBookDetailsService &s = *m_service;
    QWidget *parent = card->parentWidget();
    // An empty title falls back to "Bill" here, while the bar at the top shows the title as it is
    // and so stays blank.
    card->addWidget(centred(text(s.billTitle.isEmpty() ? QStringLiteral("Bill") : s.billTitle,
                                 KitStyle::Caption::Title, 16, QFont::Bold, parent,
                                 QStringLiteral("billDetailsHeading"))));
    card->addWidget(centred(text(s.dateText, KitStyle::Caption::Muted, 12, -1, parent,
                                 QStringLiteral("billDetailsDate"))));
}

void BillBookDetails::addParty(QVBoxLayout *card)
{
    const BillBookDetailsService &s = *m_service;
    // Leaves out the whole block, so no empty gap remains in the card.
    if (!s.showParty)
        return;
    QWidget *block = new QWidget(card->parentWidget());
    block->setObjectName(QStringLiteral("billDetailsParty"));
    auto *rows = new QVBoxLayout(block);
    rows->setContentsMargins(0, 6, 0, 6);
    rows->setSpacing(4);
    const S &t = S::of();
    // Adds one line of caption and value. The prompt takes the place of an empty value, in the
    // accent colour: without a phone number the line reads "Phone number: Add Phone" in English,
    // given that caption.
    const auto row = [&](const QString &caption, const QString &value, const QString &prompt,
                         const QString &name) {
        auto *line = new QHBoxLayout();
        line->setSpacing(4);
        line->addWidget(text(caption + QStringLiteral(": "), KitStyle::Caption::Muted, 13,
                             QFont::DemiBold, block));
        // The name is passed with an empty prompt, so a missing name stays blank and is not
        // tinted.
        const bool missing = value.isEmpty() && !prompt.isEmpty();
        QLabel *shown = text(missing ? prompt : value, KitStyle::Caption::Body, 13, -1, block, name);
        shown->setWordWrap(true);
        if (missing)
            KitStyle::tint(shown, ColorClass::color(ColorClass::accent));
        line->addWidget(shown, 1);
        rows->addLayout(line);
    };
    row(t.customer(), s.partyName, QString(), QStringLiteral("billDetailsPartyName"));
    row(t.phone_number(), s.partyPhone, QStringLiteral("Add Phone"),
        QStringLiteral("billDetailsPartyPhone"));
    row(t.address(), s.partyAddress, QStringLiteral("Add Address"),
        QStringLiteral("billDetailsPartyAddress"));
    card->addWidget(block);
}

void BillBookDetails::addItems(QVBoxLayout *card)
{
    // A static list shared beyond this widget, so it must hold this bill's lines when rebuild()
    // runs. An empty list leaves out the head as well as the rows.
    const QList<ItemModel> &lines = ParentClass::selectedItems;
    if (lines.isEmpty())
        return;
    QWidget *parent = card->parentWidget();
    const S &t = S::of();
    auto *band = new QFrame(parent);
    band->setObjectName(QStringLiteral("billDetailsItemHead"));
    KitStyle::card(band, 0, ColorClass::color(Session::isDark ? ColorClass::appbarDark
                                                               : ColorClass::colorBackground));
    auto *head = new QHBoxLayout(band);
    head->setContentsMargins(6, 4, 6, 4);
    head->addWidget(text(t.item(), KitStyle::Caption::Muted, 12, QFont::Bold, band), 1);
    // The head uses the same side margins and fixed widths as the rows below, 64, 64 and 90; a
    // change to one must be made to the other or the columns shift. The item name takes the rest.
    head->addWidget(amount(t.qty(), 12, QFont::Bold, band, s_figureWidth));
    head->addWidget(amount(t.rate(), 12, QFont::Bold, band, s_figureWidth));
    head->addWidget(amount(t.amount(), 12, QFont::Bold, band, s_amountWidth));
    card->addWidget(band);

    for (int i = 0; i < lines.size(); ++i) {
        const ItemModel &line = lines.at(i);
        auto *row = new QWidget(parent);
        // Numbered from 1, so the first line is billDetailsItem1. The cells inside have the same
        // names in each row and have to be looked up through their row.
        row->setObjectName(QStringLiteral("billDetailsItem%1").arg(i + 1));
        row->setMinimumHeight(36);
        auto *cells = new QHBoxLayout(row);
        cells->setContentsMargins(6, 0, 6, 0);
        // The name can also arrive as the text "null", which is treated like an empty one.
        const bool unnamed = line.name.isEmpty() || line.name == QLatin1String("null");
        QLabel *name = text(unnamed ? QStringLiteral("item") : line.name, KitStyle::Caption::Body,
                            13, -1, row, QStringLiteral("name"));
        name->setWordWrap(true);
        cells->addWidget(name, 1);
        // A quantity that is unset, zero or negative leaves its cell blank.
        const double qty = line.pickedQty.value_or(0);
        bool rated = false;
        // Text that is no number clears rated. The cell then stays blank, as it does for a rate of
        // 0, while "12.5" is shown.
        const double rate = line.unitPrice.toDouble(&rated);
        cells->addWidget(amount(qty > 0 ? TextForm::decimalPattern(qty) : QString(), 13, -1, row,
                                s_figureWidth, QStringLiteral("qty")));
        cells->addWidget(amount(rated && rate > 0 ? TextForm::decimalPattern(rate) : QString(), 13,
                                -1, row, s_figureWidth, QStringLiteral("rate")));
        // Unlike quantity and rate, the amount is shown in each row; text that does not convert
        // counts as 0.
        cells->addWidget(amount(TextForm::decimalPattern(line.value.toDouble()), 13, -1, row,
                                s_amountWidth, QStringLiteral("amount")));
        card->addWidget(row);
        addRule(card);
    }
}

void BillBookDetails::addTotals(QVBoxLayout *card)
{
    const BillBookDetailsService &s = *m_service;
    QWidget *parent = card->parentWidget();
    // The value label carries the given name and the caption the same name with Label added, such
    // as billDetailsTotalLabel.
    const auto row = [&](const QString &caption, const QString &value, const QString &name) {
        auto *line = new QHBoxLayout();
        line->addWidget(text(caption, KitStyle::Caption::Title, 14, QFont::DemiBold, parent,
                             name + QStringLiteral("Label")),
                        1);
        line->addWidget(amount(value, 14, QFont::Bold, parent, 0, name));
        card->addLayout(line);
    };
    row(S::of().total(), s.itemsTotalText, QStringLiteral("billDetailsTotal"));
    // Without an adjustment the total is the last figure. With one, the adjustment and the grand
    // total appear together, so the grand total is not shown alone.
    if (s.adjustLabel.isEmpty())
        return;
    row(s.adjustLabel, s.adjustText, QStringLiteral("billDetailsAdjust"));
    row(QStringLiteral("Grand Total"), s.grandTotalText, QStringLiteral("billDetailsGrandTotal"));
}

void BillBookDetails::addDetails(QVBoxLayout *card)
{
    const BillBookDetailsService &s = *m_service;
    // Empty details also skip the caption and the closing rule.
    if (s.details.isEmpty())
        return;
    QWidget *parent = card->parentWidget();
    card->addWidget(text(S::of().details(), KitStyle::Caption::Muted, 13, QFont::Bold, parent));
    QLabel *body = text(s.details, KitStyle::Caption::Body, 14, -1, parent,
                        QStringLiteral("billDetailsDetails"));
    body->setWordWrap(true);
    card->addWidget(body);
    addRule(card);
}

void BillBookDetails::addPhotos(QVBoxLayout *card)
{
    const BillBookDetailsService &s = *m_service;
    if (!s.showImages)
        return;
    QWidget *parent = card->parentWidget();
    card->addWidget(text(S::of().images(), KitStyle::Caption::Muted, 13, QFont::Bold, parent));
    // The row is a button too, so a click between or beside the tiles opens the photos. A click on
    // a tile is taken by the tile's own button and does not reach the row as well.
    auto *row = new AreaButton(parent);
    row->setObjectName(QStringLiteral("billDetailsPhotos"));
    connect(row, &QAbstractButton::clicked, this, &BillBookDetails::openPhotos);
    auto *tiles = new QHBoxLayout(row);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(10);
    // Three parallel arrays, so that the loop can treat the numbered fields alike: index 0 is slot
    // 1.
    const QString files[] = {s.imageFile1, s.imageFile2, s.imageFile3};
    const bool loading[] = {s.loading1, s.loading2, s.loading3};
    const bool expected[] = {s.expectSlot1, s.expectSlot2, s.expectSlot3};
    QColor ground = ColorClass::color(ColorClass::appbarInk);
    ground.setAlphaF(0.3f);
    for (int n = 0; n < 3; ++n) {
        // A slot is drawn if there is an image row for it or the service expects one. With one
        // image and expectSlot3 set, slots 1 and 3 appear and 2 is skipped.
        if (s.images.size() <= n && !expected[n])
            continue;
        // The path alone is not enough, because the file may not be on the disk; such a slot
        // offers the download and not a broken picture.
        const bool shown = !files[n].isEmpty() && QFileInfo::exists(files[n]);
        auto *slot = new AreaButton(row);
        slot->setObjectName(QStringLiteral("billDetailsPhoto%1").arg(n + 1));
        slot->setFixedSize(s_slot);
        auto *inside = new QVBoxLayout(slot);
        inside->setContentsMargins(0, 0, 0, 0);
        auto *tile = new QFrame(slot);
        KitStyle::card(tile, 15, ground);
        auto *tileLayout = new QVBoxLayout(tile);
        tileLayout->setContentsMargins(0, 0, 0, 0);
        // The tile covers the whole slot, so it lets the pointer through to the button beneath it.
        tile->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(tile);
        if (shown) {
            auto *thumb = new QLabel(tile);
            thumb->setPixmap(PhotoSlotsBox::thumbnail(files[n], s_slot, Qt::SmoothTransformation));
            thumb->setScaledContents(true);
            tileLayout->addWidget(thumb);
            connect(slot, &QAbstractButton::clicked, this, &BillBookDetails::openPhotos);
        } else {
            // A slot without its file shows a spinner while loading and the download mark
            // otherwise. Either way a click goes to slotAction.
            if (loading[n]) {
                tileLayout->addWidget(new CircularProgress(tile), 0, Qt::AlignCenter);
            } else {
                auto *mark = new QLabel(tile);
                mark->setPixmap(KitIcons::pixmap(QStringLiteral("download"), KitStyle::iconInk(),
                                                 24, devicePixelRatioF()));
                tileLayout->addWidget(mark, 0, Qt::AlignCenter);
            }
            // n is captured by value, since the click comes long after the loop has ended. The
            // service counts slots from 1, as text: "1" to "3".
            connect(slot, &QAbstractButton::clicked, this, [this, n] {
                m_service->slotAction(QString::number(n + 1));
            });
        }
        tiles->addWidget(slot);
    }
    tiles->addStretch(1);
    card->addWidget(row);
    addRule(card);
}

void BillBookDetails::addActions(QVBoxLayout *column)
{
    const BillBookDetailsService &s = *m_service;
    QWidget *parent = column->parentWidget();
    const S &t = S::of();
    if (s.showEdit) {
        // The current hover state is passed in, so a button rebuilt under the pointer keeps its
        // red.
        AreaButton *edit = action(t.edit_entry(), QStringLiteral("edit"), s.editHover,
                                  QStringLiteral("billDetailsEdit"), parent);
        // The hover travels through the service: its hoverChanged signal leads to paintActions,
        // which reads the state back.
        edit->hovered = [this](bool hover) { m_service->setEditHover(hover); };
        connect(edit, &QAbstractButton::clicked, this, [this] { m_service->editEntry(this); });
        column->addWidget(edit);
    }
    if (s.showDelete) {
        AreaButton *remove = action(t.delete_entry(), QStringLiteral("delete"), s.deleteHover,
                                    QStringLiteral("billDetailsDelete"), parent);
        remove->hovered = [this](bool hover) { m_service->setDeleteHover(hover); };
        connect(remove, &QAbstractButton::clicked, this, [this] { m_service->deleteEntry(this); });
        column->addWidget(remove);
    }
}

// A hover recolours the two buttons only; the card stays as it is.
void BillBookDetails::paintActions()
{
    QWidget *page = m_scroll->widget();
    // There is no page until the first rebuild, and the signal is connected before that.
    if (!page)
        return;
    // The button is missing when showEdit is off, and then there is nothing to recolour.
    if (auto *edit = page->findChild<QWidget *>(QStringLiteral("billDetailsEdit")))
        tintAction(edit, QStringLiteral("edit"), m_service->editHover);
    if (auto *remove = page->findChild<QWidget *>(QStringLiteral("billDetailsDelete")))
        tintAction(remove, QStringLiteral("delete"), m_service->deleteHover);
}

// The viewer needs the rows and slot 1's file; otherwise the tap only redraws.
void BillBookDetails::openPhotos()
{
    const BillBookDetailsService &s = *m_service;
    // Slot 1's file is checked on the disk again, as it may have gone since the page was drawn.
    if (!s.images.isEmpty() && !s.imageFile1.isEmpty() && QFileInfo::exists(s.imageFile1)) {
        PhotoActivity::open(window(), s.images);
        return;
    }
    // Building the page again repeats the file checks, so a tile whose file has vanished turns
    // back into a download mark. The clicked button is on the page being replaced, which is why
    // rebuild() deletes that page later.
    rebuild();
}

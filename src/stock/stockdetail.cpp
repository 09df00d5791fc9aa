// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockdetail.h"

#include "stockdetailservice.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <detailpaneparts.h>
#include <kitappbar.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <photoactivity.h>

#include <bustopics.h>
#include <eventbus.h>
#include <parentclass.h>
#include <uibridge.h>

#include <s.h>

#include <QAbstractButton>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using Parts = DetailPaneParts;
// Draws one stock movement from the public fields of its StockDetailService. A change the service
// notifies, or a change of language, builds a whole new page and hands it to the scroll area; only
// the title bar and the scroll area stay. Taps on the party, a photo slot, Edit and Delete go to
// the service as calls, and whatever they alter comes back through its changed signal. The add
// functions run top to bottom, so their order in rebuild() is the order on the card.
const QString kPrefix = QStringLiteral("stockDetail");

QLabel *text(const QString &value, KitStyle::Caption role, int size, int weight, QWidget *parent,
             const QString &name = {})
{
    return Parts::text(value, role, size, weight, parent, name);
}

QLabel *figure(const QString &value, int size, const QColor &colour, QWidget *pane,
               QWidget *parent, const QString &name)
{
    QLabel *label = Parts::figure(value, size, QFont::Bold, pane, parent, name);
    // An invalid colour means no tint, so the label keeps the colour it has or is given later by a
    // caption.
    if (colour.isValid())
        KitStyle::tint(label, colour);
    return label;
}

} // namespace

StockDetail::StockDetail(const QString &entryId, QWidget *parent)
    : QWidget(parent)
    , m_service(new StockDetailService(this))
{
    setObjectName(QStringLiteral("stockDetail"));
    KitStyle::screen(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The callback only publishes on the bus; the pane does not close or delete itself.
    m_bar = CommonHelper::appbar(S::of().EntryDetail(), [] {
        EventBus::publish(BusTopics::stockDetailsClose, QStringLiteral("true"));
    }, this);
    layout->addWidget(m_bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_scroll, 1);

    // Connected before start(), which already notifies while it loads; connected later, those
    // changes would not reach the pane.
    connect(m_service, &StockDetailService::changed, this, &StockDetail::rebuild);
    m_service->start(entryId, QPointer<QObject>(this));
    // Makes sure there is a page to show whatever start() has notified, even when the entry was
    // not found and the fields are blank.
    rebuild();
}

StockDetail::~StockDetail()
{
    // The service is a child and is deleted only after this body, with the widget's other
    // children. Its bus listener tests isDisposed(), so disposing it here keeps a late message
    // from loading into a pane that is going away.
    m_service->dispose();
}

void StockDetail::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The bar is not part of the page, so rebuild() does not reach its title.
        m_bar->setTitle(S::of().EntryDetail());
        rebuild();
    }
    QWidget::changeEvent(event);
}

void StockDetail::rebuild()
{
    const Parts::Page p = Parts::newPage(m_scroll, QStringLiteral("stockDetailCard"));
    p.page->setObjectName(QStringLiteral("stockDetailPage"));
    QVBoxLayout *card = p.cardColumn;
    addHead(card);
    addFigures(card);
    addTexts(card);
    addParty(card);
    addPhotos(card);
    QPushButton *edit = Parts::redAction(S::of().edit_entry(), QStringLiteral("edit"),
                                         QStringLiteral("stockDetailEdit"), p.card);
    // The button is new in every rebuild, so it gets this connection once and a tap never starts
    // two edits.
    connect(edit, &QPushButton::clicked, this, [this] {
        m_service->editEntry(); // not awaited
    });
    card->addWidget(edit, 0, Qt::AlignHCenter);
    p.column->addWidget(p.card);
    addCards(p.column);
    // The stretch takes the spare height, which keeps the cards at their own size at the top of a
    // tall pane.
    p.column->addStretch(1);
    Parts::showPage(m_scroll, p.page);
}

void StockDetail::addHead(QVBoxLayout *card)
{
    // The layout's parent widget is the card; the labels are created as its children and so go
    // when the page does.
    QWidget *parent = card->parentWidget();
    const StockDetailService &s = *m_service;
    auto *head = new QHBoxLayout();
    head->setSpacing(10);
    auto *badge = new QLabel(QStringLiteral("-"), parent);
    badge->setObjectName(QStringLiteral("stockDetailBadge"));
    badge->setFont(CommonHelper::font(20, QFont::Bold));
    KitStyle::disc(badge, 44, KitStyle::accent(), ColorClass::color(ColorClass::white));
    badge->setAlignment(Qt::AlignCenter);
    head->addWidget(badge);

    auto *names = new QVBoxLayout();
    names->setSpacing(2);
    QLabel *item = text(s.itemName, KitStyle::Caption::Title, 16, QFont::Bold, parent,
                        QStringLiteral("stockDetailItem"));
    item->setWordWrap(true);
    names->addWidget(item);
    names->addWidget(text(s.dateText, KitStyle::Caption::Muted, 12, QFont::Light, parent,
                          QStringLiteral("stockDetailDate")));
    head->addLayout(names, 1);

    auto *quantity = new QVBoxLayout();
    quantity->setSpacing(2);
    quantity->addWidget(figure(s.qtyText, 18, StockDetailService::drawn(s.qtyColour), this, parent,
                               QStringLiteral("stockDetailQty")));
    // No colour is passed here, so figure() leaves the label untinted and the muted caption below
    // decides how it looks.
    QLabel *unit = figure(s.unitLabel(), 12, QColor(), this, parent, QStringLiteral("stockDetailUnit"));
    KitStyle::caption(unit, KitStyle::Caption::Muted, ParentClass::changeSize(12));
    quantity->addWidget(unit);
    head->addLayout(quantity);
    card->addLayout(head);
    Parts::addRule(card);
}

void StockDetail::addFigures(QVBoxLayout *card)
{
    QWidget *parent = card->parentWidget();
    const StockDetailService &s = *m_service;
    // Captures by reference, which holds because the lambda is only called inside this function.
    const auto row = [&](const QString &caption, const QString &value, const QColor &colour,
                         const QString &captionName, const QString &valueName) {
        auto *line = new QHBoxLayout();
        line->addWidget(text(caption, KitStyle::Caption::Muted, 14, QFont::DemiBold, parent,
                             captionName),
                        1);
        // For goods going out the service sets no rate or amount colour, and drawn() turns that
        // into the stock-out colour; for goods coming in both carry the same colour as the
        // quantity.
        line->addWidget(figure(value, 15, StockDetailService::drawn(colour), this, parent, valueName));
        card->addLayout(line);
        Parts::addRule(card);
    };
    row(s.rateLabel(), s.rateText, s.rateColour, QStringLiteral("stockDetailRateLabel"),
        QStringLiteral("stockDetailRate"));
    row(S::of().amount(), s.amountText, s.amountColour, QStringLiteral("stockDetailAmountLabel"),
        QStringLiteral("stockDetailAmount"));
}

void StockDetail::addTexts(QVBoxLayout *card)
{
    const StockDetailService &s = *m_service;
    const auto block = [card](const QString &caption, const QString &body, const QString &name) {
        // The service passes a NULL details column on as the word "null", so that word counts as
        // no text here, just as an empty one does.
        if (!body.isEmpty() && body != QLatin1String("null"))
            Parts::addBlock(card, caption, body, name);
    };
    block(S::of().details(), s.detailsText, QStringLiteral("stockDetailDetails"));
    block(S::of().bill_number(), s.billNumber, QStringLiteral("stockDetailBill"));
}

void StockDetail::addParty(QVBoxLayout *card)
{
    const StockDetailService &s = *m_service;
    // Leaves before anything is added, so an entry without a party gets no lone rule on the card.
    if (!s.hasParty)
        return;
    QWidget *parent = card->parentWidget();
    // A party whose type is neither customer nor supplier has no label; its row is still shown and
    // can be tapped.
    if (!s.partyTypeLabel.isEmpty())
        card->addWidget(text(s.partyTypeLabel, KitStyle::Caption::Muted, 13, QFont::Bold, parent,
                             QStringLiteral("stockDetailPartyType")));
    TapRow *row = Parts::partyRow(
        kPrefix, KitIcons::pixmap(QStringLiteral("person"), KitStyle::accent(), 20, devicePixelRatioF()),
        s.partyName, parent);
    connect(row, &QAbstractButton::clicked, this, [this] { m_service->nextGoLedger(); });
    card->addWidget(row);
    Parts::addRule(card);
}

void StockDetail::addPhotos(QVBoxLayout *card)
{
    const StockDetailService &s = *m_service;
    if (!s.showImages)
        return;
    QWidget *parent = card->parentWidget();
    card->addWidget(text(S::of().images(), KitStyle::Caption::Muted, 13, QFont::Bold, parent,
                         QStringLiteral("stockDetailImages")));
    std::array<Parts::PhotoSlot, 3> photoSlots;
    // Slots are numbered 1 to 3 for the service but stored from 0, so slot 1 is photoSlots[0] and
    // slot 3 is photoSlots[2].
    for (int n = 1; n <= 3; ++n)
        photoSlots[n - 1] = {s.slotShown(n), s.photoSlots[n - 1].file, s.photoSlots[n - 1].loading};
    // A tap on a slot sends its number to the service as text, "2" for the second; a click on the
    // row itself opens the viewer through the connection below.
    TapRow *row = Parts::photoRow(kPrefix, photoSlots, [this](int n) {
        m_service->slotAction(QString::number(n));
    }, parent);
    connect(row, &QAbstractButton::clicked, this, &StockDetail::openPhotos);
    card->addWidget(row);
    Parts::addRule(card);
}

void StockDetail::addCards(QVBoxLayout *column)
{
    QWidget *parent = column->parentWidget();
    column->addWidget(Parts::backupCard(kPrefix, m_service->backupText, parent));
    // deleteCard() returns the card and hands its button back through this pointer, so the card
    // must be made before the connection.
    QPushButton *remove = nullptr;
    column->addWidget(Parts::deleteCard(kPrefix, &remove, parent));
    connect(remove, &QPushButton::clicked, this, [this] {
        // The QPointer turns null if the pane is destroyed while the deletion is still running.
        m_service->deleteEntry(QPointer<QObject>(this)); // not awaited
    });
}

// The viewer needs the list and slot 1's file; otherwise the tap only redraws.
void StockDetail::openPhotos()
{
    const StockDetailService &s = *m_service;
    const QString &first = s.photoSlots[0].file;
    // Only slot 1's file is checked on disk, but the viewer gets the whole list.
    if (!s.images.isEmpty() && !first.isEmpty() && QFileInfo::exists(first)) {
        PhotoActivity::open(window(), s.images);
        return;
    }
    // The notification leads back to rebuild() through the changed signal, which is the redraw.
    m_service->notifyListeners();
}

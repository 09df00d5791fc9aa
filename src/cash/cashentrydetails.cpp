// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashentrydetails.h"

#include "cashreportservice.h"

#include <banklogo.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <deleteentrydialog.h>
#include <detailpaneparts.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <overlaydialog.h>
#include <photoactivity.h>

#include <parentclass.h>
#include <s.h>
#include <textform.h>

#include <QAbstractButton>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Shows one cash entry in full as a scrolling page made from the report service's detail fields.
// The page is not updated in place: each change signal, language change or show builds a new one
// and puts it in the scroll area. Taps go back to the service, which may ask for a confirmation by
// signal; the pane then opens the dialog and returns the answer to the service. The item lines are
// the exception to this flow, as they come from a list shared through ParentClass.
constexpr int s_figureWidth = 64;
constexpr int s_amountWidth = 84;

using Parts = DetailPaneParts;

QLabel *label(const QString &value, KitStyle::Caption role, int size, int weight, QWidget *parent,
              const QString &name = {})
{
    return Parts::text(value, role, size, weight, parent, name);
}

QLabel *figure(const QString &value, int size, int weight, QWidget *pane, QWidget *parent)
{
    return Parts::figure(value, size, weight, pane, parent);
}

// The head row's mark: a filled circle with a white plus.
class AddCircle : public QWidget
{
public:
    AddCircle(const QColor &color, QWidget *parent)
        : QWidget(parent)
        , m_color(color)
    {
        setFixedSize(50, 50);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset of 4 leaves a disc 42 across in the fixed 50 square, so its smoothed edge is
        // not cut off.
        const QRectF disc = QRectF(rect()).adjusted(4, 4, -4, -4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(disc);
        painter.setPen(QPen(ColorClass::color(ColorClass::white), 3.5, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = disc.center();
        // Half the length of each stroke: 42 * 0.24 is about 10, so the plus spans about 20, and
        // the round caps add a little at each end.
        const qreal arm = disc.width() * 0.24;
        painter.drawLine(c - QPointF(arm, 0), c + QPointF(arm, 0));
        painter.drawLine(c - QPointF(0, arm), c + QPointF(0, arm));
    }

private:
    QColor m_color;
};

// The centred question of an entry with a party: a bold question, a rule, a
// grey note and two red buttons; the second closes the card, then confirms.
class PartyConfirmation : public OverlayDialog
{
public:
    // Builds the whole card up front. The callback is moved into the confirm button's handler, so
    // cancelling drops it without a call.
    PartyConfirmation(QWidget *window, const QString &question, const QString &note,
                      const QString &confirmText, std::function<void()> confirmed)
        : OverlayDialog(window)
    {
        setObjectName(QStringLiteral("cashConfirmation"));
        QFrame *card = this->card();
        KitStyle::card(card, 15);
        auto *layout = new QVBoxLayout(card);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->setSpacing(14);
        QLabel *title = label(question, KitStyle::Caption::Title, 16, QFont::Bold, card,
                              QStringLiteral("cashConfirmationQuestion"));
        title->setAlignment(Qt::AlignCenter);
        title->setWordWrap(true);
        layout->addWidget(title);
        Parts::addRule(layout);
        QLabel *hint = label(note, KitStyle::Caption::Muted, 14, -1, card);
        hint->setWordWrap(true);
        layout->addWidget(hint);
        auto *actions = new QHBoxLayout();
        actions->setSpacing(12);
        KitButton *cancel = CommonHelper::buttonRed(S::of().cancel(), [this] { reject(); }, card);
        cancel->setObjectName(QStringLiteral("cashConfirmationCancel"));
        KitButton *ok = CommonHelper::buttonRed(confirmText, [this, confirmed = std::move(confirmed)] {
            accept();
            // An empty std::function throws when called, so a caller may pass none and the button
            // then just closes the card.
            if (confirmed)
                confirmed();
        }, card);
        ok->setObjectName(QStringLiteral("cashConfirmationOk"));
        actions->addWidget(cancel, 1);
        actions->addWidget(ok, 1);
        layout->addLayout(actions);
    }

protected:
    QRect cardGeometry() const override
    {
        // At most 400 wide, with at least 20 free on each side: a 360 wide window gives a card of
        // 320.
        const int cardWidth = qMin(400, width() - 40);
        // The question and note wrap, so the height depends on the width chosen above.
        // heightForWidth gives -1 when the layout has no such dependence, and the size hint is
        // used instead.
        const int height = card()->heightForWidth(cardWidth) > 0 ? card()->heightForWidth(cardWidth)
                                                                : card()->sizeHint().height();
        return QRect((width() - cardWidth) / 2, (this->height() - height) / 2, cardWidth, height);
    }
};

// Picks the dialog for the kind the service asked for. A plain delete has its own ready-made
// dialog and returns early; the two kinds with a party share one class and differ in their texts.
// Each kind must either set the dialog or return, because the lines after the switch use the
// pointer without a check.
void openConfirmation(QWidget *window, CashReportService::DetailConfirmation kind,
                      std::function<void()> confirmed)
{
    const S &s = S::of();
    OverlayDialog *dialog = nullptr;
    switch (kind) {
    case CashReportService::DetailConfirmation::Delete:
        DeleteEntryDialog::open(window, std::move(confirmed));
        return;
    case CashReportService::DetailConfirmation::DeleteWithParty:
        dialog = new PartyConfirmation(window, s.CashDelete(),
                                       s.changes_made_will_affect_current_balance(), s.delete_(),
                                       std::move(confirmed));
        break;
    case CashReportService::DetailConfirmation::EditWithParty:
        dialog = new PartyConfirmation(window, s.CashEdit(), s.CashEditDef(), s.edit(),
                                       std::move(confirmed));
        break;
    }
    // No pointer to the dialog is kept here, so it has to free itself when it closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showOver();
}

} // namespace

// Makes only the lasting frame, the title bar and the scroll area. The page inside needs a service
// and comes from rebuild, so nothing here may rely on its widgets.
CashEntryDetails::CashEntryDetails(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cashEntryDetails"));
    KitStyle::screen(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = CommonHelper::appbar(S::of().EntryDetail(), [this] {
        if (m_service)
            m_service->CancleshowCash_details();
    }, this);
    layout->addWidget(m_bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_scroll, 1);
}

// Moves the pane to another service, or to none. The old connections go first, otherwise a service
// left behind would still trigger rebuilds and open dialogs. With null, rebuild returns at once
// and the page is not touched.
void CashEntryDetails::setService(CashReportService *service)
{
    // Null for the signal and the slot matches each connection from that service to this pane, the
    // lambda below included, since it is connected with the pane as its context.
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (m_service) {
        connect(m_service, &CashReportService::changed, this, &CashEntryDetails::rebuild);
        connect(m_service, &CashReportService::detailConfirmationRequested, this,
                [this](CashReportService::DetailConfirmation kind, QPointer<QObject> context) {
                    // The answer comes later, when the user taps, and the service may be gone by
                    // then. The guarded pointer turns null in that case and the tap does nothing;
                    // the context is carried in a guarded pointer for the same reason.
                    const QPointer<CashReportService> service(m_service);
                    openConfirmation(window(), kind, [service, kind, context] {
                        if (service)
                            service->confirmDetail(kind, context);
                    });
                });
    }
    rebuild();
}

void CashEntryDetails::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The bar outlives the rebuilds, so its title is the one text that must be set again by
        // hand.
        m_bar->setTitle(S::of().EntryDetail());
        rebuild();
    }
    QWidget::changeEvent(event);
}

void CashEntryDetails::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Catches up on changes that rebuild skipped while the pane was hidden.
    rebuild();
}

// Replaces the page with one made from the service's current fields. It also runs for a pane not
// yet visible once showDetails is set, so the page can be ready before it appears. The add methods
// use m_service without a check and rely on the test at the top, and the order of their calls is
// the order on the screen.
void CashEntryDetails::rebuild()
{
    // The service notifies for every pane of the screen; a hidden pane waits for its show.
    if (!m_service || (!m_service->showDetails && !isVisible()))
        return;
    // A new page starts at the top, so the position is read before the swap and put back after it.
    // Without this, each change signal would throw the reader back to the start. If the new page
    // is shorter, the scroll bar limits the value to its own range.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    const Parts::Page p = Parts::newPage(m_scroll, QStringLiteral("cashDetailsCard"));
    QVBoxLayout *card = p.cardColumn;
    addHead(card);
    addParty(card);
    addTexts(card);
    addItems(card);
    addPhotos(card);

    QPushButton *edit = Parts::redAction(S::of().edit_entry(), QStringLiteral("edit"),
                                         QStringLiteral("cashDetailsEdit"), p.card);
    // The tap does not open an editor by itself. It goes to the service, which can ask first
    // through detailConfirmationRequested, and setService has already connected that signal.
    connect(edit, &QPushButton::clicked, this, [this] {
        if (m_service)
            m_service->cashDetails_EditTran(this);
    });
    card->addWidget(edit, 0, Qt::AlignHCenter);
    p.column->addWidget(p.card);
    addCards(p.column);
    p.column->addStretch(1);
    // The page is complete before it is handed over, as QScrollArea expects. The area takes
    // ownership and deletes the page it held before, so no member may keep a pointer to a widget
    // inside a page.
    m_scroll->setWidget(p.page);
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

// Adds the mark, direction, date and amount. The text column has the stretch, so the amount keeps
// its natural width and the date wraps in what is left.
void CashEntryDetails::addHead(QVBoxLayout *card)
{
    QWidget *parent = card->parentWidget();
    const CashReportService &s = *m_service;
    auto *head = new QHBoxLayout();
    head->setSpacing(10);
    // A substring test that ignores case: "Cash In" gives green, "Cash Out" has no "in" and gives
    // red. The amount's own colour is not derived from this, it comes ready from the service.
    const bool in = s.detailDirection.toLower().contains(QLatin1String("in"));
    head->addWidget(new AddCircle(ColorClass::color(in ? ColorClass::amountGreen
                                                       : ColorClass::amountRed),
                                  parent));
    auto *when = new QVBoxLayout();
    when->setSpacing(2);
    when->addWidget(label(s.detailDirection.toUpper() + u' ', KitStyle::Caption::Title, 16,
                          QFont::Bold, parent, QStringLiteral("cashDetailsDirection")));
    QLabel *date = label(s.detailDateLabel, KitStyle::Caption::Muted, 12, QFont::Light, parent,
                         QStringLiteral("cashDetailsDate"));
    // The date gives way to the amount beside it by a second line, never by an ellipsis.
    date->setWordWrap(true);
    when->addWidget(date);
    head->addLayout(when, 1);
    QLabel *amount = figure(s.detailAmountText, 18, QFont::Bold, this, parent);
    amount->setObjectName(QStringLiteral("cashDetailsAmount"));
    KitStyle::tint(amount, s.detailAmountColour);
    head->addWidget(amount);
    card->addLayout(head);
    Parts::addRule(card);
}

// Adds the party's kind and a row that leads to its ledger. Without a party it returns before the
// closing rule is added, so two rules never meet.
void CashEntryDetails::addParty(QVBoxLayout *card)
{
    const CashReportService &s = *m_service;
    if (!s.detailHasParty)
        return;
    QWidget *parent = card->parentWidget();
    card->addWidget(label(s.detailPartyKind, KitStyle::Caption::Muted, 13, QFont::Bold, parent,
                          QStringLiteral("cashDetailsPartyKind")));
    // Both conditions are needed for a logo. A bank without an icon gets the person mark but still
    // shows its account number, because the text below depends on detailIsBank alone.
    const bool logo = s.detailIsBank && !s.detailBankIcon.isEmpty();
    TapRow *row = Parts::partyRow(
        QStringLiteral("cashDetails"),
        logo ? BankLogo::pixmap(s.detailBankIcon, QSize(20, 20), devicePixelRatioF())
             : KitIcons::pixmap(QStringLiteral("person"), KitStyle::accent(), 20, devicePixelRatioF()),
        s.detailIsBank ? s.detailAccountNumber : s.detailPartyName, parent);
    // The label is found by name and used without a check, so the prefix given to partyRow and the
    // name here have to stay in step.
    row->findChild<QLabel *>(QStringLiteral("cashDetailsPartyIcon"))->setProperty("bankLogo", logo);
    connect(row, &QAbstractButton::clicked, this, [this] {
        if (m_service)
            m_service->cashDetails_nextGoLedger();
    });
    card->addWidget(row);
    Parts::addRule(card);
}

// The details block follows a flag from the service, so it can appear with an empty text, while
// the bill block follows the text itself.
void CashEntryDetails::addTexts(QVBoxLayout *card)
{
    const CashReportService &s = *m_service;
    if (s.detailShowDetails)
        Parts::addBlock(card, S::of().details(), s.detailDetails, QStringLiteral("cashDetailsDetails"));
    if (!s.detailBillNumber.isEmpty())
        Parts::addBlock(card, S::of().bill_number(), s.detailBillNumber,
                        QStringLiteral("cashDetailsBill"));
}

void CashEntryDetails::addItems(QVBoxLayout *card)
{
    // This list is shared static state, not a field of the service. Changing it redraws nothing,
    // so it has to be filled before the rebuild that should show it.
    const QList<ItemModel> &lines = ParentClass::selectedItems;
    if (lines.isEmpty())
        return;
    QWidget *parent = card->parentWidget();
    const S &s = S::of();
    auto *bar = new QHBoxLayout();
    // One line uses its own wording, more use the number and a plural, such as "3 items".
    auto *count = new QLabel(lines.size() == 1 ? s.one_item()
                                               : QString::number(lines.size()) + u' ' + s.items(),
                             parent);
    count->setObjectName(QStringLiteral("cashDetailsItemCount"));
    count->setFont(CommonHelper::font(ParentClass::changeSize(12), QFont::DemiBold));
    count->setContentsMargins(10, 3, 10, 3);
    KitStyle::chip(count, ColorClass::color(ColorClass::greyText),
                   ColorClass::color(ColorClass::greyText));
    // Maximum keeps the chip as narrow as its text; the stretch after it takes the rest of the
    // line.
    count->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    bar->addWidget(count);
    bar->addStretch(1);
    // Only an entry with cash in above zero gets the invoice caption and arrow; otherwise the chip
    // stands alone.
    if (m_service->detailCashIn > 0) {
        QLabel *create = label(s.create_invoice(), KitStyle::Caption::Title, 13, QFont::DemiBold,
                               parent, QStringLiteral("cashDetailsCreateBill"));
        KitStyle::tint(create, KitStyle::accent());
        bar->addWidget(create);
        auto *arrow = new QLabel(parent);
        arrow->setPixmap(KitIcons::arrow(KitIcons::Arrow::Forward, KitStyle::accent(), 16,
                                         layoutDirection(), devicePixelRatioF()));
        bar->addWidget(arrow);
    }
    card->addLayout(bar);

    auto *band = new QFrame(parent);
    band->setObjectName(QStringLiteral("cashDetailsItemHead"));
    KitStyle::card(band, 0, ColorClass::color(ColorClass::colorBackground));
    auto *head = new QHBoxLayout(band);
    head->setContentsMargins(6, 4, 6, 4);
    head->addWidget(label(s.item(), KitStyle::Caption::Muted, 12, QFont::Bold, band), 1);
    const QString captions[] = {s.qty(), s.rate(), s.amount()};
    for (int n = 0; n < 3; ++n) {
        QLabel *caption = figure(captions[n], 12, QFont::Bold, this, band);
        // The captions and the cells below use the same fixed widths, 64, 64 and 84, and the same
        // side margins of 6. The name takes the remaining width, so the columns line up although
        // each row has its own layout.
        caption->setFixedWidth(n == 2 ? s_amountWidth : s_figureWidth);
        head->addWidget(caption);
    }
    card->addWidget(band);

    for (int i = 0; i < lines.size(); ++i) {
        const ItemModel &line = lines.at(i);
        auto *row = new QWidget(parent);
        row->setObjectName(QStringLiteral("cashDetailsItem%1").arg(i + 1));
        row->setMinimumHeight(40);
        auto *cells = new QHBoxLayout(row);
        cells->setContentsMargins(6, 0, 6, 0);
        // A name stored as the word "null" counts as missing, just like an empty one.
        const bool unnamed = line.name.isEmpty() || line.name == QLatin1String("null");
        cells->addWidget(label(unnamed ? QStringLiteral("item") : line.name,
                               KitStyle::Caption::Body, 13, -1, row), 1);
        const double qty = line.pickedQty.value_or(0);
        bool rated = false;
        const double rate = line.unitPrice.toDouble(&rated);
        const QString values[] = {
            qty > 0 ? TextForm::decimalPattern(qty) : QString(),
            rated && rate > 0 ? TextForm::decimalPattern(rate) : QString(),
            TextForm::decimalPattern(line.value.toDouble()),
        };
        for (int n = 0; n < 3; ++n) {
            QLabel *value = figure(values[n], 13, QFont::Normal, this, row);
            value->setFixedWidth(n == 2 ? s_amountWidth : s_figureWidth);
            cells->addWidget(value);
        }
        card->addWidget(row);
        Parts::addRule(card);
    }
}

// Adds the row of three photo slots. A tap on a slot goes to the service with that slot's index,
// while a tap on the row itself tries to open the viewer.
void CashEntryDetails::addPhotos(QVBoxLayout *card)
{
    const CashReportService &s = *m_service;
    if (!s.detailShowPhotos)
        return;
    QWidget *parent = card->parentWidget();
    card->addWidget(label(S::of().images(), KitStyle::Caption::Muted, 13, QFont::Bold, parent));
    const QString files[] = {s.detailPhotoFile1, s.detailPhotoFile2, s.detailPhotoFile3};
    const bool loading[] = {s.detailPhotoLoading1, s.detailPhotoLoading2, s.detailPhotoLoading3};
    const bool server[] = {s.detailServerPhoto1, s.detailServerPhoto2, s.detailServerPhoto3};
    std::array<Parts::PhotoSlot, 3> photoSlots;
    // A slot is marked as holding a photo when the list reaches it or its server flag is set. With
    // one listed photo and only the third flag set, slots 0 and 2 are marked and slot 1 is not.
    // Index n pairs with the service's fields numbered n + 1.
    for (int n = 0; n < 3; ++n)
        photoSlots[n] = {s.detailPhotos.size() > n || server[n], files[n], loading[n]};
    TapRow *row = Parts::photoRow(QStringLiteral("cashDetails"), photoSlots, [this](int n) {
        if (m_service)
            m_service->cashDetails_slotAction(QString::number(n));
    }, parent);
    connect(row, &QAbstractButton::clicked, this, &CashEntryDetails::openPhotos);
    card->addWidget(row);
    Parts::addRule(card);
}

// Adds the backup and delete cards to the page column, below the entry's own card. deleteCard
// hands its button back through the pointer, so the call has to come before the connect.
void CashEntryDetails::addCards(QVBoxLayout *column)
{
    QWidget *parent = column->parentWidget();
    const QString prefix = QStringLiteral("cashDetails");
    column->addWidget(Parts::backupCard(prefix, m_service->detailBackupText, parent));
    QPushButton *remove = nullptr;
    column->addWidget(Parts::deleteCard(prefix, &remove, parent));
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_service)
            m_service->cashDetails_DeleteTran(this);
    });
}

// The viewer needs the rows and slot 1's file; otherwise the tap only redraws.
void CashEntryDetails::openPhotos()
{
    if (!m_service)
        return;
    // The path alone is not enough, since the file may no longer be on the disk. Only the first
    // slot's file is tested; the viewer is given the whole list.
    if (!m_service->detailPhotos.isEmpty() && !m_service->detailPhotoFile1.isEmpty()
        && QFileInfo::exists(m_service->detailPhotoFile1)) {
        PhotoActivity::open(window(), m_service->detailPhotos);
        return;
    }
    // Draws the slots again from the service's present fields, so a photo that has arrived or gone
    // since the last build shows its current state.
    rebuild();
}

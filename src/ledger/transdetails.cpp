// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "transdetails.h"

#include "homeclassservice.h"

#include <banklogo.h>
#include <circularprogress.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <elidinglabel.h>
#include <panewidth.h>
#include <deleteentrydialog.h>
#include <kitappbar.h>
#include <kiticons.h>
#include <kitstyle.h>

#include <parentclass.h>
#include <photoactivity.h>
#include <s.h>
#include <session.h>
#include <taprow.h>
#include <textform.h>

#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shows one ledger entry as a scrolling page that is built anew from the service's fields on each
// change. setService connects the service's signals to the rebuild, the photo viewer and the
// delete dialog. rebuild makes a fresh page and has addHeader, addItems, addPhotos and addStrips
// fill it in that order; these read m_service unchecked, so they must run under rebuild's own
// test. Clicks go back to the service, and its changed signal brings the next rebuild. The app bar
// and the scroll area stay in place throughout.
constexpr int s_avatar = 44;
constexpr int s_figureWidth = 70;
constexpr QSize s_slot(72, 72);

// The size is cut to a whole number before it is scaled, so 13.5 is treated as 13. The alignment
// is fixed when the label is made and does not follow a later change of the parent's direction.
QLabel *text(const QString &value, KitStyle::Caption role, qreal size, int weight,
             QWidget *parent)
{
    auto *label = new ElidingLabel(value, parent);
    KitStyle::caption(label, role, ParentClass::changeSize(int(size)), weight);
    // By the pane's direction, not the text's: English words in an Urdu pane
    // still start at its leading edge.
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter
                        | (parent->isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
    return label;
}

// Money and quantities read left to right in every language.
QLabel *figure(const QString &value, qreal size, int weight, QWidget *parent)
{
    QLabel *label = text(value, KitStyle::Caption::Title, size, weight, parent);
    label->setLayoutDirection(Qt::LeftToRight);
    // Replaces the alignment that text() set: a figure stands at the trailing edge, on the right
    // in a left-to-right pane and on the left in a right-to-left one.
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter
                        | (parent->isRightToLeft() ? Qt::AlignLeft : Qt::AlignRight));
    return label;
}

void addRule(QVBoxLayout *layout, QWidget *parent)
{
    layout->addWidget(CommonHelper::rule(QFrame::HLine, parent));
}

// A small rounded chip with white text on the blend of `from` and `to`.
QLabel *chip(const QString &value, QRgb from, QRgb to, QWidget *parent)
{
    auto *label = new QLabel(value, parent);
    label->setFont(CommonHelper::font(ParentClass::changeSize(12), QFont::DemiBold));
    label->setContentsMargins(10, 3, 10, 3);
    KitStyle::chip(label, QColor::fromRgba(from), QColor::fromRgba(to));
    // Maximum keeps the chip as wide as its text; otherwise the card's column could stretch it
    // over the full width.
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return label;
}

} // namespace

TransDetails::TransDetails(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("transDetails"));
    KitStyle::screen(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    KitAppBar *bar = CommonHelper::appbar(S::of().EntryDetail(), [this] {
        if (m_service)
            m_service->cancleDetails();
    }, this);
    // changeEvent casts m_title back to KitAppBar, so nothing of another type may be stored here.
    m_title = bar;
    layout->addWidget(bar);
    m_scroll = new QScrollArea(this);
    PaneWidth::fitScrollToWidth(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_scroll, 1);
    // Comes last because rebuild needs m_scroll. Without a service it sets a page that holds
    // nothing but a stretch.
    rebuild();
}

// Can be called again: the old service's connections to the pane go first, so setting the same
// service twice does not double the rebuilds. The closing rebuild shows the new service's entry,
// or an empty page for null.
void TransDetails::setService(HomeClassService *service)
{
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (m_service) {
        connect(m_service, &HomeClassService::changed, this, &TransDetails::rebuild);
        connect(m_service, &HomeClassService::photoViewerRequested, this,
                [this](const QList<ImageModel> &photos) { PhotoActivity::open(window(), photos); });
        connect(m_service, &HomeClassService::deleteConfirmationRequested, this,
                [this](QPointer<QObject> context) {
                    // The dialog's callback holds the service through a QPointer and does not use
                    // the pane, so a confirmation still goes through when the pane is gone and
                    // does nothing when the service is. The context is passed on as it came.
                    const QPointer<HomeClassService> service(m_service);
                    DeleteEntryDialog::open(window(), [service, context] {
                        if (service)
                            service->detail_deleteTrans(context); // not awaited
                    });
                });
    }
    rebuild();
}

QWidget *TransDetails::window() const
{
    return QWidget::window();
}

void TransDetails::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The app bar lies outside the page that rebuild replaces, so its title is set separately.
        static_cast<KitAppBar *>(m_title)->setTitle(S::of().EntryDetail());
        rebuild();
    }
    QWidget::changeEvent(event);
}

void TransDetails::rebuild()
{
    // Read before the swap, since the new page would otherwise lose the reader's place.
    const int scrolled = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    // Made inside the scroll area so its labels know the pane's direction.
    auto *page = new QWidget(m_scroll);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    if (m_service) {
        auto *cardFrame = new QFrame(page);
        cardFrame->setObjectName(QStringLiteral("transDetailsCard"));
        KitStyle::card(cardFrame, 10);
        // The layout is installed on cardFrame before the add methods run, because they take the
        // parent for their widgets from card->parentWidget().
        auto *card = new QVBoxLayout(cardFrame);
        card->setContentsMargins(14, 14, 14, 6);
        card->setSpacing(8);
        addHeader(card);
        addItems(card);
        addPhotos(card);

        const EntryDetailsState &d = m_service->details;
        auto *balance = new QHBoxLayout();
        balance->addWidget(text(S::of().running_balance(), KitStyle::Caption::Title, 14,
                                QFont::Bold, cardFrame), 1);
        QLabel *balanceText = figure(d.detailBalanceText, 14, QFont::Bold, cardFrame);
        balanceText->setObjectName(QStringLiteral("transDetailsBalance"));
        KitStyle::tint(balanceText, d.detailBalanceColor);
        balance->addWidget(balanceText);
        card->addLayout(balance);
        addRule(card, cardFrame);

        auto *edit = new QPushButton(S::of().edit_entry().toUpper(), cardFrame);
        edit->setObjectName(QStringLiteral("transDetailsEdit"));
        KitStyle::textButton(edit, ParentClass::changeSize(14), QFont::DemiBold,
                             ColorClass::color(ColorClass::red));
        edit->setIcon(KitIcons::icon(QStringLiteral("edit"), ColorClass::color(ColorClass::red), 18));
        connect(edit, &QPushButton::clicked, this, [this] {
            if (m_service)
                m_service->detail_editEntry(this);
        });
        card->addWidget(edit, 0, Qt::AlignHCenter);
        column->addWidget(cardFrame);
        addStrips(column);
    }
    column->addStretch(1);
    // QScrollArea deletes the page it held, and with it the old labels and buttons, so no pointer
    // to them may be kept from one rebuild to the next.
    m_scroll->setWidget(page);
    // The bar clamps the value to its range: 400 on a bar that now ends at 250 becomes 250.
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

void TransDetails::addHeader(QVBoxLayout *card)
{
    QWidget *parent = card->parentWidget();
    const EntryDetailsState &d = m_service->details;
    // A partyType of 0 or more overrides the service's selected type. With partyType at -1 and a
    // selected type of 2, type is 2.
    const int type = partyType >= 0 ? partyType : m_service->selectedPartyType;

    auto *header = new QHBoxLayout();
    header->setSpacing(10);
    auto *avatar = new QLabel(parent);
    avatar->setFixedSize(s_avatar, s_avatar);
    avatar->setAlignment(Qt::AlignCenter);
    // For type 2 a filled detailAvatar selects a bank logo. For another type, or when it is empty,
    // it is drawn as text on a coloured disc. Type 2 also takes the phone field as its heading
    // below.
    if (type == 2 && !d.detailAvatar.isEmpty()) {
        avatar->setPixmap(BankLogo::pixmap(d.detailAvatar, QSize(s_avatar, s_avatar),
                                           devicePixelRatioF()));
    } else {
        avatar->setText(d.detailAvatar);
        avatar->setFont(CommonHelper::font(16, QFont::Bold));
        KitStyle::disc(avatar, s_avatar, ColorClass::color(ColorClass::stroke),
                       d.detailAvatarColor);
    }
    header->addWidget(avatar, 0, Qt::AlignTop);
    auto *names = new QVBoxLayout();
    names->setSpacing(2);
    QLabel *title = text(type == 2 ? d.detailPartyPhone : d.detailTitle, KitStyle::Caption::Title,
                         16, QFont::Bold, parent);
    title->setObjectName(QStringLiteral("transDetailsTitle"));
    names->addWidget(title);
    names->addWidget(text(d.detailDateText, KitStyle::Caption::Muted, 12, -1, parent));
    header->addLayout(names, 1);
    auto *side = new QVBoxLayout();
    side->setSpacing(2);
    QLabel *amount = figure(d.detailAmountText, 17, QFont::Bold, parent);
    amount->setObjectName(QStringLiteral("transDetailsAmount"));
    KitStyle::tint(amount, d.detailAmountColor);
    side->addWidget(amount);
    QLabel *caption = text(d.detailSideCaption, KitStyle::Caption::Muted, 12, -1, parent);
    // text() put the caption at the leading edge; this moves it to the trailing edge, under the
    // amount made by figure().
    caption->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter
                          | (isRightToLeft() ? Qt::AlignLeft : Qt::AlignRight));
    side->addWidget(caption);
    header->addLayout(side);
    card->addLayout(header);
    addRule(card, parent);

    const QString &link = d.detailEntryLink;
    // Looks for the word anywhere in the link, with case respected. The Invoice test further down
    // is independent, so a link with both words gets both chips.
    if (link.contains(QLatin1String("CashRegister"))) {
        // The sign picks the chip: 500 gives cash out, -500 gives cash in, and 0 also counts as
        // cash in.
        const bool out = d.detailAmount > 0;
        card->addWidget(chip(out ? S::of().cash_out() : S::of().cash_in(),
                             out ? ColorClass::cashOutStart : ColorClass::green,
                             out ? ColorClass::cashOutEnd : ColorClass::green,
                             parent));
        addRule(card, parent);
    }
    // Each optional block draws its own closing rule, so a block left out leaves no double line
    // behind.
    if (!d.detailDetailsText.isEmpty()) {
        card->addWidget(text(S::of().details(), KitStyle::Caption::Muted, 13, QFont::Bold, parent));
        QLabel *notes = text(d.detailDetailsText, KitStyle::Caption::Body, 14, -1, parent);
        notes->setWordWrap(true);
        card->addWidget(notes);
        addRule(card, parent);
    }
    if (!d.detailLinkedParty.name.isEmpty()) {
        const DetailLinkedParty &other = d.detailLinkedParty;
        card->addWidget(text(other.name, KitStyle::Caption::Title, 14, QFont::DemiBold, parent));
        auto *box = new QFrame(parent);
        KitStyle::outline(box, ColorClass::color(ColorClass::accent), 9);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(8, 3, 10, 3);
        auto *icon = new QLabel(box);
        icon->setPixmap(other.isBank ? BankLogo::pixmap(other.bankLogo, QSize(18, 18),
                                                        devicePixelRatioF())
                                     : KitIcons::pixmap(QStringLiteral("person"),
                                                        ColorClass::color(ColorClass::accent), 18,
                                                        devicePixelRatioF()));
        row->addWidget(icon);
        row->addWidget(new QLabel(other.isBank ? other.phone : other.name, box));
        box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        card->addWidget(box);
        addRule(card, parent);
    }
    // The flag decides and not the text: with the flag set and an empty number, the caption still
    // shows.
    if (d.detailHasBill) {
        card->addWidget(text(S::of().bill_number(), KitStyle::Caption::Muted, 13, QFont::Bold,
                             parent));
        card->addWidget(text(d.detailBillNo, KitStyle::Caption::Body, 14, -1, parent));
        addRule(card, parent);
    }
    if (link.contains(QLatin1String("Invoice"))) {
        card->addWidget(chip(S::of().bill(),
                             ColorClass::greyText, ColorClass::greyText, parent));
        addRule(card, parent);
    }
}

void TransDetails::addItems(QVBoxLayout *card)
{
    // The lines come from a static of ParentClass and not from the service, so it must already
    // hold this entry's items when rebuild runs.
    const QList<ItemModel> &lines = ParentClass::selectedItems;
    if (lines.isEmpty())
        return;
    QWidget *parent = card->parentWidget();
    const EntryDetailsState &d = m_service->details;
    auto *summary = new QHBoxLayout();
    // The count comes from the service's details and not from lines.size(). A count of 1 takes the
    // singular text; 3 gives the number and the plural word.
    const QString count = d.detailItemCount == 1
                              ? S::of().one_item()
                              : QString::number(d.detailItemCount) + u' ' + S::of().items();
    summary->addWidget(chip(count, ColorClass::greyText, ColorClass::greyText, parent));
    summary->addStretch(1);
    const QString arrow = isRightToLeft() ? QStringLiteral("  ←") : QStringLiteral("  →");
    QLabel *create = text(S::of().create_invoice() + (d.detailBillNo.isEmpty() ? QString() : arrow),
                          KitStyle::Caption::Title, 13, QFont::DemiBold, parent);
    KitStyle::tint(create, ColorClass::color(ColorClass::accent));
    summary->addWidget(create);
    card->addLayout(summary);

    auto *band = new QFrame(parent);
    KitStyle::card(band, 0, ColorClass::color(ColorClass::colorBackground));
    auto *head = new QHBoxLayout(band);
    head->setContentsMargins(6, 4, 6, 4);
    head->addWidget(text(S::of().item(), KitStyle::Caption::Muted, 12, QFont::Bold, band), 1);
    // The captions here and the figures in the rows share s_figureWidth and side margins of 6, and
    // the name takes the rest. Change one without the other and the columns no longer line up.
    for (const QString &caption : {S::of().qty(), S::of().rate(), S::of().amount()}) {
        QLabel *label = figure(caption, 12, QFont::Bold, band);
        label->setFixedWidth(s_figureWidth);
        head->addWidget(label);
    }
    card->addWidget(band);
    for (const ItemModel &line : lines) {
        auto *row = new QHBoxLayout();
        row->setContentsMargins(6, 0, 6, 0);
        // A name that is empty or the literal text null is shown as item.
        const QString name = line.name.isEmpty() || line.name == QLatin1String("null")
                                 ? QStringLiteral("item")
                                 : line.name;
        row->addWidget(text(name, KitStyle::Caption::Body, 13, -1, parent), 1);
        const double qty = line.pickedQty.value_or(0);
        const double rate = line.unitPrice.toDouble();
        // A quantity or rate that is missing, zero or negative leaves its cell blank, but its
        // label is still added to hold the column. The amount is written in any case: no quantity,
        // a rate of 0 and a value of 250 give blank, blank, 250.
        for (const QString &value :
             {qty > 0 ? TextForm::decimalPattern(qty) : QString(),
              !line.unitPrice.isNull() && rate > 0 ? TextForm::decimalPattern(rate) : QString(),
              TextForm::decimalPattern(line.value.toDouble())}) {
            QLabel *label = figure(value, 13, -1, parent);
            label->setFixedWidth(s_figureWidth);
            row->addWidget(label);
        }
        card->addLayout(row);
        addRule(card, parent);
    }
}

void TransDetails::addPhotos(QVBoxLayout *card)
{
    const EntryPhotoState &photos = m_service->detailPhotos;
    if (!photos.showImages)
        return;
    QWidget *parent = card->parentWidget();
    const QPointer<HomeClassService> service = m_service;
    // The row itself is a button, so a click beside the pictures also calls detail_openPhotos. The
    // picture buttons inside take their own clicks and therefore need their own connections.
    auto *row = new TapRow(parent);
    connect(row, &QAbstractButton::clicked, this, [service] {
        if (service)
            service->detail_openPhotos();
    });
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text(S::of().images(), KitStyle::Caption::Muted, 13, QFont::Bold, row));
    auto *slotRow = new QHBoxLayout();
    slotRow->setSpacing(8);
    const QString files[] = {photos.picOneFile, photos.picTwoFile, photos.picThreeFile};
    const bool loading[] = {photos.picOneLoading, photos.picTwoLoading, photos.picThreeLoading};
    const bool remote[] = {photos.picOneRemote, photos.picTwoRemote, photos.picThreeRemote};
    for (int n = 0; n < 3; ++n) {
        // A slot shows when the list reaches it or its picture is remote. With one entry in
        // imageList and only the third picture remote, slot 1 passes by the list, slot 2 is
        // skipped as 1 <= 1 and not remote, and slot 3 passes as remote.
        if (photos.imageList.size() <= n && !remote[n])
            continue;
        const bool onDisk = !files[n].isEmpty() && QFileInfo::exists(files[n]);
        QWidget *slot = nullptr;
        // A file on disk wins over a running load. Without one, a load shows the spinner;
        // otherwise the slot gets the arrow button.
        if (!onDisk && loading[n]) {
            slot = new CircularProgress(row);
        } else {
            auto *button = new QToolButton(row);
            button->setObjectName(QStringLiteral("transDetailsPhoto%1").arg(n + 1));
            button->setIconSize(s_slot - QSize(6, 6));
            if (onDisk) {
                button->setIcon(QIcon(QPixmap(files[n])));
                connect(button, &QToolButton::clicked, this, [service] {
                    if (service)
                        service->detail_openPhotos();
                });
            } else {
                button->setIcon(KitIcons::icon(QStringLiteral("arrow_down"), KitStyle::iconInk(), 24));
                // Slots count from 1, as the object names do. The text is captured by value
                // because n no longer exists when the click comes.
                const QString slotNumber = QString::number(n + 1);
                connect(button, &QToolButton::clicked, this, [service, slotNumber] {
                    // Photos of a migrated account come from the service's list.
                    if (service && Session::isMigrated)
                        service->detail_getTrxImagesById(slotNumber); // not awaited
                });
            }
            slot = button;
        }
        // Spinner and button get the same size, so the row keeps its shape when one replaces the
        // other.
        slot->setFixedSize(s_slot);
        slotRow->addWidget(slot);
    }
    slotRow->addStretch(1);
    layout->addLayout(slotRow);
    card->addWidget(row);
    addRule(card, parent);
}

void TransDetails::addStrips(QVBoxLayout *column)
{
    QWidget *parent = column->parentWidget();
    const bool backedUp = m_service->details.detailBackedUp;
    auto *backup = new QFrame(parent);
    KitStyle::card(backup, 10);
    auto *backupRow = new QHBoxLayout(backup);
    auto *backupIcon = new QLabel(backup);
    backupIcon->setPixmap(KitIcons::pixmap(QStringLiteral("backup"), KitStyle::mutedInk(), 20,
                                           devicePixelRatioF()));
    backupRow->addWidget(backupIcon);
    QLabel *backupText = text(backedUp ? S::of().entry_is_backed_up()
                                       : S::of().entry_is_not_backed_up(),
                              KitStyle::Caption::Muted, 14, -1, backup);
    backupText->setObjectName(QStringLiteral("transDetailsBackup"));
    backupRow->addWidget(backupText, 1);
    column->addWidget(backup);

    auto *remove = new QPushButton(S::of().delete_entry().toUpper(), parent);
    remove->setObjectName(QStringLiteral("transDetailsDelete"));
    KitStyle::textButton(remove, ParentClass::changeSize(14), QFont::DemiBold,
                         ColorClass::color(ColorClass::red));
    remove->setIcon(KitIcons::icon(QStringLiteral("delete"), ColorClass::color(ColorClass::red), 18));
    // The click itself deletes nothing: detail_deleteTrans is called from the confirmation
    // callback in setService.
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_service)
            m_service->detail_deleteDialog(this);
    });
    column->addWidget(remove);
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "detailpaneparts.h"

#include "circularprogress.h"
#include "colorclass.h"
#include "commonhelper.h"
#include "elidinglabel.h"
#include "kiticons.h"
#include "photoslotsbox.h"

#include <parentclass.h>
#include <s.h>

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

// Builds the pieces of a detail pane: the scrolled page with its card, texts, figures, action
// buttons, and rows for the party, photos, backup and deletion. A caller starts with newPage(),
// fills its layouts with the other helpers and hands the finished page to showPage(), which
// replaces the old one. Nothing is kept between calls; the widgets belong to the parents passed
// in. Most helpers take a prefix or name for the object names, so panes can tell their parts
// apart.
constexpr QSize s_tile(60, 60);

} // namespace

// The card is a child of the page but not yet in its column, so the caller adds it at the place it
// wants. The page likewise stays out of the scroll area until showPage().
DetailPaneParts::Page DetailPaneParts::newPage(QScrollArea *scroll, const QString &cardName)
{
    Page p;
    p.page = new QWidget(scroll);
    p.column = new QVBoxLayout(p.page);
    p.column->setContentsMargins(16, 16, 16, 16);
    p.column->setSpacing(12);
    p.card = new QFrame(p.page);
    p.card->setObjectName(cardName);
    KitStyle::card(p.card, 10);
    p.cardColumn = new QVBoxLayout(p.card);
    p.cardColumn->setContentsMargins(14, 14, 14, 8);
    p.cardColumn->setSpacing(8);
    return p;
}

void DetailPaneParts::showPage(QScrollArea *scroll, QWidget *page)
{
    // Read before the old page is taken out, since the scroll bar loses its range with it.
    const int scrolled = scroll->verticalScrollBar()->value();
    // takeWidget() passes the ownership to this function. The old page is hidden at once but
    // deleted later, because the rebuild may have been started by a signal from one of its own
    // children.
    if (QWidget *old = scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    scroll->setWidget(page);
    // Keeps the reader's place across a rebuild. The scroll bar clamps the value if the new page
    // is shorter.
    scroll->verticalScrollBar()->setValue(scrolled);
}

QLabel *DetailPaneParts::text(const QString &value, KitStyle::Caption role, int size, int weight,
                              QWidget *parent, const QString &name)
{
    auto *label = new ElidingLabel(parent);
    label->setTextFormat(Qt::AutoText);
    label->setText(value);
    // The size passes through changeSize() here, so callers give the plain size and must not
    // adjust it first.
    KitStyle::caption(label, role, ParentClass::changeSize(size), weight);
    // By the pane's direction, not the text's: an Urdu name in an English pane
    // still starts at its leading edge.
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter
                        | (parent->isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

QLabel *DetailPaneParts::figure(const QString &value, int size, int weight, QWidget *pane,
                                QWidget *parent, const QString &name)
{
    QLabel *label = text(value, KitStyle::Caption::Title, size, weight, parent, name);
    // Numbers keep their order left to right in either kind of pane. This says nothing of the side
    // they stand on, so that is read from the pane and replaces the alignment text() has set:
    // right in a left-to-right pane, left in a right-to-left one.
    label->setLayoutDirection(Qt::LeftToRight);
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter
                        | (pane->isRightToLeft() ? Qt::AlignLeft : Qt::AlignRight));
    return label;
}

QPushButton *DetailPaneParts::redAction(const QString &caption, const QString &icon,
                                        const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(caption.toUpper(), parent);
    button->setObjectName(name);
    const QColor red = ColorClass::color(ColorClass::red);
    KitStyle::textButton(button, ParentClass::changeSize(14), QFont::DemiBold, red);
    button->setIcon(KitIcons::icon(icon, red, 18));
    return button;
}

// The layout must already be installed on a widget, which becomes the rule's parent.
void DetailPaneParts::addRule(QVBoxLayout *layout)
{
    layout->addWidget(CommonHelper::rule(QFrame::HLine, layout->parentWidget()));
}

void DetailPaneParts::addBlock(QVBoxLayout *card, const QString &caption, const QString &body,
                               const QString &name)
{
    // The card's layout needs its widget by now, because text() reads the direction from it.
    QWidget *parent = card->parentWidget();
    card->addWidget(text(caption, KitStyle::Caption::Muted, 13, QFont::Bold, parent));
    QLabel *value = text(body, KitStyle::Caption::Body, 14, -1, parent, name);
    value->setWordWrap(true);
    card->addWidget(value);
    addRule(card);
}

TapRow *DetailPaneParts::partyRow(const QString &prefix, const QPixmap &icon,
                                                   const QString &name, QWidget *parent)
{
    auto *row = new TapRow(parent);
    // Object names grow from the prefix: with "sale" the row is saleParty and its parts are
    // salePartyIcon, salePartyName and saleLedger.
    row->setObjectName(prefix + QStringLiteral("Party"));
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 2, 0, 2);
    auto *chip = new QFrame(row);
    KitStyle::outline(chip, KitStyle::accent(), 14);
    auto *chipLayout = new QHBoxLayout(chip);
    chipLayout->setContentsMargins(8, 4, 12, 4);
    chipLayout->setSpacing(6);
    auto *mark = new QLabel(chip);
    mark->setObjectName(prefix + QStringLiteral("PartyIcon"));
    mark->setPixmap(icon);
    chipLayout->addWidget(mark);
    chipLayout->addWidget(text(name, KitStyle::Caption::Body, 14, QFont::DemiBold, chip,
                               prefix + QStringLiteral("PartyName")));
    // Maximum lets the chip shrink for a long name but not grow past its content; the stretch
    // after it takes the spare width and pushes the ledger caption to the far end.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    rowLayout->addWidget(chip);
    rowLayout->addStretch(1);
    QLabel *ledger = text(S::of().ledger_(), KitStyle::Caption::Title, 14, QFont::Bold, row,
                          prefix + QStringLiteral("Ledger"));
    KitStyle::tint(ledger, KitStyle::accent());
    rowLayout->addWidget(ledger);
    return row;
}

TapRow *DetailPaneParts::photoRow(const QString &prefix,
                                                   const std::array<PhotoSlot, 3> &photoSlots,
                                                   const std::function<void(int)> &download,
                                                   QWidget *parent)
{
    auto *row = new TapRow(parent);
    row->setObjectName(prefix + QStringLiteral("Photos"));
    auto *tiles = new QHBoxLayout(row);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(10);
    QColor ground = ColorClass::color(ColorClass::appbarInk);
    ground.setAlphaF(0.3f);
    // Slots count from 1 in object names and in the download call, while the array counts from 0.
    // With slots 1 and 3 shown, the tiles are Photo1 and Photo3, with no gap between them.
    for (int n = 1; n <= 3; ++n) {
        const PhotoSlot &slot = photoSlots.at(n - 1);
        if (!slot.shown)
            continue;
        auto *tile = new QFrame(row);
        tile->setObjectName(prefix + QStringLiteral("Photo%1").arg(n));
        tile->setFixedSize(s_tile);
        KitStyle::card(tile, 15, ground);
        auto *inside = new QVBoxLayout(tile);
        inside->setContentsMargins(0, 0, 0, 0);
        // A file on disk wins over a running download, and the button appears when there is
        // neither. The state is read once, as the tile is built, so a finished download shows up
        // when the row is built again.
        if (!slot.file.isEmpty() && QFileInfo::exists(slot.file)) {
            auto *thumb = new QLabel(tile);
            thumb->setObjectName(prefix + QStringLiteral("Thumb%1").arg(n));
            thumb->setPixmap(PhotoSlotsBox::thumbnail(slot.file, s_tile, Qt::SmoothTransformation));
            thumb->setScaledContents(true);
            inside->addWidget(thumb);
        } else if (slot.loading) {
            auto *progress = new CircularProgress(tile);
            progress->setObjectName(prefix + QStringLiteral("Progress%1").arg(n));
            inside->addWidget(progress, 0, Qt::AlignCenter);
        } else {
            auto *mark = new QToolButton(tile);
            mark->setObjectName(prefix + QStringLiteral("Download%1").arg(n));
            KitStyle::iconButton(mark);
            mark->setIcon(KitIcons::icon(QStringLiteral("download"), KitStyle::iconInk(), 24));
            // The function is captured by value, since the reference passed in may be gone by the
            // time of the click.
            QObject::connect(mark, &QToolButton::clicked, mark, [download, n] {
                if (download)
                    download(n);
            });
            inside->addWidget(mark, 0, Qt::AlignCenter);
        }
        tiles->addWidget(tile);
    }
    // Holds the tiles together at the leading edge; with no slot shown the row is simply empty.
    tiles->addStretch(1);
    return row;
}

QFrame *DetailPaneParts::backupCard(const QString &prefix, const QString &backupText,
                                    QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(prefix + QStringLiteral("BackupCard"));
    KitStyle::card(card, 10);
    auto *row = new QHBoxLayout(card);
    auto *cloud = new QLabel(card);
    cloud->setPixmap(KitIcons::pixmap(QStringLiteral("backup"), KitStyle::mutedInk(), 20,
                                      card->devicePixelRatioF()));
    row->addWidget(cloud);
    // The text takes all the spare width, so the cloud keeps its own size beside it.
    row->addWidget(text(backupText, KitStyle::Caption::Muted, 14, -1, card,
                        prefix + QStringLiteral("Backup")),
                   1);
    return card;
}

QFrame *DetailPaneParts::deleteCard(const QString &prefix, QPushButton **action, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(prefix + QStringLiteral("DeleteCard"));
    KitStyle::card(card, 10);
    auto *row = new QHBoxLayout(card);
    QPushButton *remove = redAction(S::of().delete_entry(), QStringLiteral("delete"),
                                    prefix + QStringLiteral("Delete"), card);
    row->addWidget(remove, 0, Qt::AlignHCenter);
    // The button goes back through the pointer so that the caller can connect it, as nothing is
    // connected here. Passing null is allowed, and the card owns the button in either case.
    if (action)
        *action = remove;
    return card;
}

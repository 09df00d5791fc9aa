// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashentrydetails.h"

#include "cashreportservice.h"

#include <banklogo.h>
#include <circularprogress.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <deleteentrydialog.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <overlaydialog.h>
#include <photoactivity.h>
#include <photoslotsbox.h>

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
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int s_figureWidth = 64;
constexpr int s_amountWidth = 84;
constexpr QSize s_slot(60, 60);

QLabel *label(const QString &value, KitStyle::Caption role, int size, int weight, QWidget *parent,
              const QString &name = {})
{
    auto *text = new QLabel(value, parent);
    KitStyle::caption(text, role, ParentClass::changeSize(size), weight);
    // By the pane's direction, not the text's: an Urdu name in an English pane
    // still starts at its leading edge.
    text->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter
                       | (parent->isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
    if (!name.isEmpty())
        text->setObjectName(name);
    return text;
}

// Money and quantities read left to right in every language, at the pane's
// trailing edge.
QLabel *figure(const QString &value, int size, int weight, QWidget *pane, QWidget *parent)
{
    QLabel *text = label(value, KitStyle::Caption::Title, size, weight, parent);
    text->setLayoutDirection(Qt::LeftToRight);
    text->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter
                       | (pane->isRightToLeft() ? Qt::AlignLeft : Qt::AlignRight));
    return text;
}

// The card's red text actions: an icon and the text in capitals.
QPushButton *redAction(const QString &text, const QString &icon, const QString &name,
                       QWidget *parent)
{
    auto *button = new QPushButton(text.toUpper(), parent);
    button->setObjectName(name);
    const QColor red = ColorClass::color(ColorClass::red);
    KitStyle::textButton(button, ParentClass::changeSize(14), QFont::DemiBold, red);
    button->setIcon(KitIcons::icon(icon, red, 18));
    return button;
}

void addRule(QVBoxLayout *layout)
{
    layout->addWidget(CommonHelper::rule(QFrame::HLine, layout->parentWidget()));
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
        const QRectF disc = QRectF(rect()).adjusted(4, 4, -4, -4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(disc);
        painter.setPen(QPen(ColorClass::color(ColorClass::white), 3.5, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = disc.center();
        const qreal arm = disc.width() * 0.24;
        painter.drawLine(c - QPointF(arm, 0), c + QPointF(arm, 0));
        painter.drawLine(c - QPointF(0, arm), c + QPointF(0, arm));
    }

private:
    QColor m_color;
};

// A whole row that is one control: its labels let the click through.
class RowButton : public QAbstractButton
{
public:
    explicit RowButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override
    {
        return layout() ? layout()->minimumSize() : QSize();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!hasFocus())
            return;
        QPainter painter(this);
        KitStyle::paintFocusFrame(&painter, QRectF(rect()).adjusted(1, 1, -1, -1), 6);
    }
};

// The centred question of an entry with a party: a bold question, a rule, a
// grey note and two red buttons; the second closes the card, then confirms.
class PartyConfirmation : public OverlayDialog
{
public:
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
        addRule(layout);
        QLabel *hint = label(note, KitStyle::Caption::Muted, 14, -1, card);
        hint->setWordWrap(true);
        layout->addWidget(hint);
        auto *actions = new QHBoxLayout();
        actions->setSpacing(12);
        KitButton *cancel = CommonHelper::buttonRed(S::of().cancel(), [this] { reject(); }, card);
        cancel->setObjectName(QStringLiteral("cashConfirmationCancel"));
        KitButton *ok = CommonHelper::buttonRed(confirmText, [this, confirmed = std::move(confirmed)] {
            accept();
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
        const int cardWidth = qMin(400, width() - 40);
        const int height = card()->heightForWidth(cardWidth) > 0 ? card()->heightForWidth(cardWidth)
                                                                : card()->sizeHint().height();
        return QRect((width() - cardWidth) / 2, (this->height() - height) / 2, cardWidth, height);
    }
};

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
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showOver();
}

} // namespace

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

void CashEntryDetails::setService(CashReportService *service)
{
    if (m_service) {
        disconnect(m_service, nullptr, this, nullptr);
        m_service->openDetailConfirmation = nullptr;
    }
    m_service = service;
    if (m_service) {
        connect(m_service, &CashReportService::changed, this, &CashEntryDetails::rebuild);
        const QPointer<CashEntryDetails> self(this);
        m_service->openDetailConfirmation = [self](CashReportService::DetailConfirmation kind,
                                                   std::function<void()> confirmed) {
            if (self)
                openConfirmation(self->window(), kind, std::move(confirmed));
        };
    }
    rebuild();
}

void CashEntryDetails::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_bar->setTitle(S::of().EntryDetail());
        rebuild();
    }
    QWidget::changeEvent(event);
}

void CashEntryDetails::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    rebuild();
}

void CashEntryDetails::rebuild()
{
    // The service notifies for every pane of the screen; a hidden pane waits for its show.
    if (!m_service || (!m_service->showDetails && !isVisible()))
        return;
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // Made inside the scroll area so its labels take the pane's direction.
    auto *page = new QWidget(m_scroll);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto *cardFrame = new QFrame(page);
    cardFrame->setObjectName(QStringLiteral("cashDetailsCard"));
    KitStyle::card(cardFrame, 10);
    auto *card = new QVBoxLayout(cardFrame);
    card->setContentsMargins(14, 14, 14, 8);
    card->setSpacing(8);
    addHead(card);
    addParty(card);
    addTexts(card);
    addItems(card);
    addPhotos(card);

    QPushButton *edit = redAction(S::of().edit_entry(), QStringLiteral("edit"),
                                  QStringLiteral("cashDetailsEdit"), cardFrame);
    connect(edit, &QPushButton::clicked, this, [this] {
        if (m_service)
            m_service->cashDetails_EditTran(this);
    });
    card->addWidget(edit, 0, Qt::AlignHCenter);
    column->addWidget(cardFrame);
    addCards(column);
    column->addStretch(1);
    m_scroll->setWidget(page);
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

void CashEntryDetails::addHead(QVBoxLayout *card)
{
    QWidget *parent = card->parentWidget();
    const CashReportService &s = *m_service;
    auto *head = new QHBoxLayout();
    head->setSpacing(10);
    const bool in = s.detailDirection.toLower().contains(QLatin1String("in"));
    head->addWidget(new AddCircle(ColorClass::color(in ? ColorClass::amountGreen
                                                       : ColorClass::amountRed),
                                  parent));
    auto *when = new QVBoxLayout();
    when->setSpacing(2);
    when->addWidget(label(s.detailDirection.toUpper() + u' ', KitStyle::Caption::Title, 16,
                          QFont::Bold, parent, QStringLiteral("cashDetailsDirection")));
    when->addWidget(label(s.detailDateLabel, KitStyle::Caption::Muted, 12, QFont::Light, parent,
                          QStringLiteral("cashDetailsDate")));
    head->addLayout(when, 1);
    QLabel *amount = figure(s.detailAmountText, 18, QFont::Bold, this, parent);
    amount->setObjectName(QStringLiteral("cashDetailsAmount"));
    KitStyle::tint(amount, s.detailAmountColour);
    head->addWidget(amount);
    card->addLayout(head);
    addRule(card);
}

void CashEntryDetails::addParty(QVBoxLayout *card)
{
    const CashReportService &s = *m_service;
    if (!s.detailHasParty)
        return;
    QWidget *parent = card->parentWidget();
    card->addWidget(label(s.detailPartyKind, KitStyle::Caption::Muted, 13, QFont::Bold, parent,
                          QStringLiteral("cashDetailsPartyKind")));
    auto *row = new RowButton(parent);
    row->setObjectName(QStringLiteral("cashDetailsParty"));
    connect(row, &QAbstractButton::clicked, this, [this] {
        if (m_service)
            m_service->cashDetails_nextGoLedger();
    });
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 2, 0, 2);
    auto *chip = new QFrame(row);
    KitStyle::outline(chip, KitStyle::accent(), 14);
    auto *chipLayout = new QHBoxLayout(chip);
    chipLayout->setContentsMargins(8, 4, 12, 4);
    chipLayout->setSpacing(6);
    auto *icon = new QLabel(chip);
    icon->setObjectName(QStringLiteral("cashDetailsPartyIcon"));
    const bool logo = s.detailIsBank && !s.detailBankIcon.isEmpty();
    icon->setPixmap(logo ? BankLogo::pixmap(s.detailBankIcon, QSize(20, 20), devicePixelRatioF())
                         : KitIcons::pixmap(QStringLiteral("person"), KitStyle::accent(), 20,
                                            devicePixelRatioF()));
    icon->setProperty("bankLogo", logo);
    chipLayout->addWidget(icon);
    chipLayout->addWidget(label(s.detailIsBank ? s.detailAccountNumber : s.detailPartyName,
                                KitStyle::Caption::Body, 14, QFont::DemiBold, chip,
                                QStringLiteral("cashDetailsPartyName")));
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    rowLayout->addWidget(chip);
    rowLayout->addStretch(1);
    QLabel *ledger = label(S::of().ledger_(), KitStyle::Caption::Title, 14, QFont::Bold, row);
    KitStyle::tint(ledger, KitStyle::accent());
    rowLayout->addWidget(ledger);
    card->addWidget(row);
    addRule(card);
}

void CashEntryDetails::addTexts(QVBoxLayout *card)
{
    const CashReportService &s = *m_service;
    QWidget *parent = card->parentWidget();
    const auto block = [&](const QString &caption, const QString &text, const QString &name) {
        card->addWidget(label(caption, KitStyle::Caption::Muted, 13, QFont::Bold, parent));
        QLabel *body = label(text, KitStyle::Caption::Body, 14, -1, parent, name);
        body->setWordWrap(true);
        card->addWidget(body);
        addRule(card);
    };
    if (s.detailShowDetails)
        block(S::of().details(), s.detailDetails, QStringLiteral("cashDetailsDetails"));
    if (!s.detailBillNumber.isEmpty())
        block(S::of().bill_number(), s.detailBillNumber, QStringLiteral("cashDetailsBill"));
}

void CashEntryDetails::addItems(QVBoxLayout *card)
{
    const QList<ItemModel> &lines = ParentClass::selectedItems;
    if (lines.isEmpty())
        return;
    QWidget *parent = card->parentWidget();
    const S &s = S::of();
    auto *bar = new QHBoxLayout();
    auto *count = new QLabel(lines.size() == 1 ? s.one_item()
                                               : QString::number(lines.size()) + u' ' + s.items(),
                             parent);
    count->setObjectName(QStringLiteral("cashDetailsItemCount"));
    count->setFont(CommonHelper::font(ParentClass::changeSize(12), QFont::DemiBold));
    count->setContentsMargins(10, 3, 10, 3);
    KitStyle::chip(count, ColorClass::color(ColorClass::greyText),
                   ColorClass::color(ColorClass::greyText));
    count->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    bar->addWidget(count);
    bar->addStretch(1);
    if (m_service->detailCashIn > 0) {
        QLabel *create = label(s.create_invoice(), KitStyle::Caption::Title, 13, QFont::DemiBold,
                               parent, QStringLiteral("cashDetailsCreateBill"));
        KitStyle::tint(create, KitStyle::accent());
        bar->addWidget(create);
        auto *arrow = new QLabel(parent);
        QPixmap forward = KitIcons::pixmap(QStringLiteral("arrow_forward"), KitStyle::accent(), 16,
                                           devicePixelRatioF());
        if (isRightToLeft())
            forward = forward.transformed(QTransform().scale(-1, 1));
        arrow->setPixmap(forward);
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
        addRule(card);
    }
}

void CashEntryDetails::addPhotos(QVBoxLayout *card)
{
    const CashReportService &s = *m_service;
    if (!s.detailShowPhotos)
        return;
    QWidget *parent = card->parentWidget();
    card->addWidget(label(S::of().images(), KitStyle::Caption::Muted, 13, QFont::Bold, parent));
    auto *row = new RowButton(parent);
    row->setObjectName(QStringLiteral("cashDetailsPhotos"));
    connect(row, &QAbstractButton::clicked, this, &CashEntryDetails::openPhotos);
    auto *tiles = new QHBoxLayout(row);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(10);
    const QString files[] = {s.detailPhotoFile1, s.detailPhotoFile2, s.detailPhotoFile3};
    const bool loading[] = {s.detailPhotoLoading1, s.detailPhotoLoading2, s.detailPhotoLoading3};
    const bool server[] = {s.detailServerPhoto1, s.detailServerPhoto2, s.detailServerPhoto3};
    QColor ground = ColorClass::color(ColorClass::appbarInk);
    ground.setAlphaF(0.3f);
    for (int n = 0; n < 3; ++n) {
        if (s.detailPhotos.size() <= n && !server[n])
            continue;
        auto *tile = new QFrame(row);
        tile->setObjectName(QStringLiteral("cashDetailsPhoto%1").arg(n + 1));
        tile->setFixedSize(s_slot);
        KitStyle::card(tile, 15, ground);
        auto *inside = new QVBoxLayout(tile);
        inside->setContentsMargins(0, 0, 0, 0);
        if (!files[n].isEmpty() && QFileInfo::exists(files[n])) {
            auto *thumb = new QLabel(tile);
            thumb->setObjectName(QStringLiteral("cashDetailsThumb%1").arg(n + 1));
            thumb->setPixmap(PhotoSlotsBox::thumbnail(files[n], s_slot, Qt::SmoothTransformation));
            thumb->setScaledContents(true);
            inside->addWidget(thumb);
        } else if (loading[n]) {
            inside->addWidget(new CircularProgress(tile), 0, Qt::AlignCenter);
        } else {
            auto *download = new QToolButton(tile);
            download->setObjectName(QStringLiteral("cashDetailsDownload%1").arg(n + 1));
            KitStyle::iconButton(download);
            download->setIcon(KitIcons::icon(QStringLiteral("download"), KitStyle::iconInk(), 24));
            connect(download, &QToolButton::clicked, this, [this, n] {
                if (m_service)
                    m_service->cashDetails_slotAction(QString::number(n + 1));
            });
            inside->addWidget(download, 0, Qt::AlignCenter);
        }
        tiles->addWidget(tile);
    }
    tiles->addStretch(1);
    card->addWidget(row);
    addRule(card);
}

void CashEntryDetails::addCards(QVBoxLayout *column)
{
    QWidget *parent = column->parentWidget();
    auto *backup = new QFrame(parent);
    backup->setObjectName(QStringLiteral("cashDetailsBackupCard"));
    KitStyle::card(backup, 10);
    auto *backupRow = new QHBoxLayout(backup);
    auto *cloud = new QLabel(backup);
    cloud->setPixmap(KitIcons::pixmap(QStringLiteral("backup"), KitStyle::mutedInk(), 20,
                                      devicePixelRatioF()));
    backupRow->addWidget(cloud);
    backupRow->addWidget(label(m_service->detailBackupText, KitStyle::Caption::Muted, 14, -1,
                               backup, QStringLiteral("cashDetailsBackup")),
                         1);
    column->addWidget(backup);

    auto *deleteCard = new QFrame(parent);
    deleteCard->setObjectName(QStringLiteral("cashDetailsDeleteCard"));
    KitStyle::card(deleteCard, 10);
    auto *deleteRow = new QHBoxLayout(deleteCard);
    QPushButton *remove = redAction(S::of().delete_entry(), QStringLiteral("delete"),
                                    QStringLiteral("cashDetailsDelete"), deleteCard);
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_service)
            m_service->cashDetails_DeleteTran(this);
    });
    deleteRow->addWidget(remove, 0, Qt::AlignHCenter);
    column->addWidget(deleteCard);
}

// The viewer needs the rows and slot 1's file; otherwise the tap only redraws.
void CashEntryDetails::openPhotos()
{
    if (!m_service)
        return;
    if (!m_service->detailPhotos.isEmpty() && !m_service->detailPhotoFile1.isEmpty()
        && QFileInfo::exists(m_service->detailPhotoFile1)) {
        PhotoActivity::open(window(), m_service->detailPhotos);
        return;
    }
    rebuild();
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "entryformpane.h"

#include "counterpartydialog.h"
#include "entryfieldfilter.h"
#include "homeclassservice.h"

#include <banklogo.h>
#include <circularprogress.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <overlaydialog.h>
#include <parentclass.h>
#include <s.h>
#include <session.h>
#include <sidecolors.h>
#include <textform.h>
#include <uibridge.h>

#include <QCalendarWidget>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

// A bar or button filled with the side colour: green, or the red gradient.
class SideFill : public QAbstractButton
{
public:
    explicit SideFill(int radius, QWidget *parent)
        : QAbstractButton(parent)
        , m_radius(radius)
    {
    }
    void setGreen(bool green)
    {
        m_green = green;
        update();
    }
    QSize sizeHint() const override { return {200, 48}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        QBrush fill = SideColors::side(true);
        if (!m_green) {
            QLinearGradient gradient(box.topLeft(), box.bottomRight());
            gradient.setColorAt(0, ColorClass::color(SideColors::gave));
            gradient.setColorAt(1, ColorClass::color(SideColors::gaveDeep));
            fill = gradient;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, m_radius, m_radius);
        if (!text().isEmpty()) {
            painter.setPen(Qt::white);
            painter.setFont(font());
            painter.drawText(box, Qt::AlignCenter, text());
        }
    }

private:
    int m_radius;
    bool m_green = true;
};

namespace {

constexpr int s_qtyWidth = 56;
constexpr int s_rateWidth = 70;
constexpr int s_amountWidth = 84;
constexpr QSize s_thumb(44, 44);

QLabel *icon(const QString &name, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(KitIcons::pixmap(name, color, size, parent->devicePixelRatioF()));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void tintIcon(QLabel *label, const QString &name, const QColor &color, int size)
{
    label->setPixmap(KitIcons::pixmap(name, color, size, label->devicePixelRatioF()));
}

// A text field without a frame on the card, its ink given.
void plainField(QWidget *field, const QColor &ink, qreal pixelSize, int weight = QFont::Normal)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::PlaceholderText, KitStyle::mutedInk());
    field->setPalette(palette);
    field->setFont(CommonHelper::font(pixelSize, weight));
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->setFrame(false);
    if (auto *text = qobject_cast<QPlainTextEdit *>(field))
        text->setFrameShape(QFrame::NoFrame);
}

QString itemNumber(double value)
{
    return TextForm::decimalPattern(value);
}

// A card button: an outlined box that reacts to a tap.
KitButton *cardButton(QWidget *parent)
{
    auto *button = new KitButton(parent);
    button->setDecoration(CommonHelper::strokeboxDecoration());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The plain confirm / pick dialogs of the form: a title, a body, two buttons.
OverlayDialog *smallDialog(QWidget *over, const QString &title, QWidget **body, const QString &cancel,
                           const QString &ok)
{
    auto *dialog = new OverlayDialog(over->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QFrame *card = dialog->card();
    KitStyle::card(card, 12);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 18, 20, 12);
    layout->setSpacing(12);
    layout->addWidget(CommonHelper::CommonTextboldleft(title, KitStyle::titleInk(), 17, card));
    *body = new QWidget(card);
    layout->addWidget(*body, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *no = new QPushButton(cancel, card);
    no->setObjectName(QStringLiteral("dialogCancel"));
    KitStyle::textButton(no);
    auto *yes = new QPushButton(ok, card);
    yes->setObjectName(QStringLiteral("dialogOk"));
    KitStyle::textButton(yes);
    buttons->addWidget(no);
    buttons->addWidget(yes);
    layout->addLayout(buttons);
    QObject::connect(no, &QPushButton::clicked, dialog, &OverlayDialog::reject);
    QObject::connect(yes, &QPushButton::clicked, dialog, &OverlayDialog::accept);
    return dialog;
}

} // namespace

EntryFormPane::EntryFormPane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("entryFormPane"));
    build();
    retranslateUi();
}

void EntryFormPane::build()
{
    KitStyle::screen(this, KitStyle::surface());
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Header bar.
    m_header = new SideFill(0, this);
    m_header->setFixedHeight(64);
    m_header->setFocusPolicy(Qt::NoFocus);
    auto *headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(8, 0, 8, 0);
    m_close = new QToolButton(m_header);
    m_close->setObjectName(QStringLiteral("entryFormClose"));
    m_close->setIcon(KitIcons::icon(QStringLiteral("close"), Qt::white, 24));
    KitStyle::iconButton(m_close);
    headerLayout->addWidget(m_close);
    m_title = CommonHelper::CommonTextboldcenter(QString(), Qt::white, 18, m_header);
    m_title->setObjectName(QStringLiteral("entryFormTitle"));
    m_title->setWordWrap(true);
    m_title->setMaximumHeight(52);
    headerLayout->addWidget(m_title, 1);
    headerLayout->addSpacing(m_close->sizeHint().width());
    root->addWidget(m_header);
    connect(m_close, &QToolButton::clicked, this, &EntryFormPane::closeForm);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    KitStyle::list(m_scroll);
    auto *body = new QWidget(m_scroll);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    m_scroll->setWidget(body);
    root->addWidget(m_scroll, 1);

    // a. Amount box, left to right in every language.
    DecoratedBox *amountBox = CommonHelper::box(CommonHelper::strokeboxDecoration(), body);
    amountBox->setObjectName(QStringLiteral("amountBox"));
    amountBox->setLayoutDirection(Qt::LeftToRight);
    auto *amountColumn = new QVBoxLayout(amountBox);
    amountColumn->setContentsMargins(10, 6, 10, 6);
    amountColumn->setSpacing(4);
    auto *amountRow = new QHBoxLayout;
    auto *prefix = new QPushButton(amountBox);
    prefix->setObjectName(QStringLiteral("amountPrefix"));
    KitStyle::textButton(prefix, 18, QFont::Bold);
    m_prefix = prefix;
    amountRow->addWidget(prefix);
    m_amount = new QLineEdit(amountBox);
    m_amount->setObjectName(QStringLiteral("amountField"));
    m_amount->setValidator(new EntryFieldFilter(EntryFieldFilter::Amount, m_amount));
    amountRow->addWidget(m_amount, 1);
    m_backspace = new QToolButton(amountBox);
    m_backspace->setObjectName(QStringLiteral("amountBackspace"));
    m_backspace->setIcon(KitIcons::icon(QStringLiteral("backspace"), KitStyle::iconInk(), 24));
    KitStyle::iconButton(m_backspace);
    amountRow->addWidget(m_backspace);
    amountColumn->addLayout(amountRow);
    m_calcRow = new QWidget(amountBox);
    m_calcRow->setObjectName(QStringLiteral("calcRow"));
    auto *calcColumn = new QVBoxLayout(m_calcRow);
    calcColumn->setContentsMargins(0, 0, 0, 0);
    calcColumn->addWidget(CommonHelper::rule(QFrame::HLine, m_calcRow));
    auto *calcLine = new QHBoxLayout;
    m_expression = CommonHelper::CommonTextleft2(QString(), KitStyle::mutedInk(), 13, m_calcRow);
    m_expression->setObjectName(QStringLiteral("calcExpression"));
    m_result = CommonHelper::CommonTextleft2(QString(), KitStyle::mutedInk(), 13, m_calcRow);
    m_result->setObjectName(QStringLiteral("calcResult"));
    m_result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    calcLine->addWidget(m_expression, 1);
    calcLine->addWidget(m_result, 1);
    calcColumn->addLayout(calcLine);
    amountColumn->addWidget(m_calcRow);
    m_invalid = CommonHelper::CommonTextboldcenter(QStringLiteral("Invalid Amount"),
                                                   ColorClass::color(SideColors::gave), 14, amountBox);
    m_invalid->setObjectName(QStringLiteral("invalidAmount"));
    amountColumn->addWidget(m_invalid);
    column->addWidget(amountBox);
    connect(m_amount, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_service && !m_updating)
            m_service->onChange(text);
    });
    connect(m_amount, &QLineEdit::returnPressed, this, [this] {
        if (m_service)
            m_service->evalExpression(m_amount->text());
    });
    connect(m_backspace, &QToolButton::clicked, this, [this] {
        if (m_service)
            m_service->backSpace();
    });

    // b. Items block.
    m_items = CommonHelper::box(CommonHelper::strokeboxDecoration(), body);
    m_items->setObjectName(QStringLiteral("itemsBlock"));
    auto *itemsColumn = new QVBoxLayout(m_items);
    itemsColumn->setContentsMargins(4, 4, 4, 4);
    auto *addItem = new KitButton(m_items);
    addItem->setObjectName(QStringLiteral("addItemRow"));
    addItem->setFixedHeight(44);
    auto *addLayout = new QHBoxLayout(addItem);
    addLayout->setContentsMargins(10, 0, 6, 0);
    m_addItemText = CommonHelper::CommonTextboldleft(QString(), ColorClass::color(ColorClass::accent),
                                                     15, addItem);
    m_addItemText->setAttribute(Qt::WA_TransparentForMouseEvents);
    addLayout->addWidget(m_addItemText, 1);
    m_addItemArrow = icon(QStringLiteral("arrow_forward"), ColorClass::color(ColorClass::accent), 20, addItem);
    addLayout->addWidget(m_addItemArrow);
    m_addItem = addItem;
    itemsColumn->addWidget(addItem);
    m_itemLines = new QWidget(m_items);
    m_itemGrid = new QGridLayout(m_itemLines);
    m_itemGrid->setContentsMargins(10, 0, 10, 6);
    m_itemGrid->setColumnStretch(0, 1);
    m_itemGrid->setColumnMinimumWidth(1, s_qtyWidth);
    m_itemGrid->setColumnMinimumWidth(2, s_rateWidth);
    m_itemGrid->setColumnMinimumWidth(3, s_amountWidth);
    itemsColumn->addWidget(m_itemLines);
    column->addWidget(m_items);
    connect(addItem, &QAbstractButton::clicked, this, &EntryFormPane::addItem);

    // c. "Images".
    m_imagesLabel = CommonHelper::CommonTextboldleft(QString(), KitStyle::titleInk(), 15, body);
    column->addWidget(m_imagesLabel);

    // d. Details.
    DecoratedBox *notesBox = CommonHelper::box(CommonHelper::strokeboxDecoration(), body);
    auto *notesLayout = new QVBoxLayout(notesBox);
    notesLayout->setContentsMargins(10, 6, 10, 6);
    m_notes = new QPlainTextEdit(notesBox);
    m_notes->setObjectName(QStringLiteral("notesField"));
    m_notes->setFixedHeight(72);
    plainField(m_notes, KitStyle::ink(), ParentClass::changeSize(15));
    notesLayout->addWidget(m_notes);
    column->addWidget(notesBox);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        if (m_service && !m_updating)
            m_service->setNotes(m_notes->toPlainText());
    });

    // e. Date and time.
    auto *dateRow = new QHBoxLayout;
    dateRow->setSpacing(12);
    const auto dateBox = [this, body](QLabel *&iconLabel, QLabel *&text, const QString &name) {
        KitButton *box = cardButton(body);
        box->setFixedHeight(48);
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(12, 0, 12, 0);
        iconLabel = icon(name, KitStyle::iconInk(), 20, box);
        layout->addWidget(iconLabel);
        text = CommonHelper::CommonTextleft2(QString(), KitStyle::ink(), 14, box);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(text, 1);
        return box;
    };
    m_date = dateBox(m_dateIcon, m_dateText, QStringLiteral("calendar"));
    m_date->setObjectName(QStringLiteral("dateBox"));
    m_dateText->setObjectName(QStringLiteral("dateText"));
    m_time = dateBox(m_timeIcon, m_timeText, QStringLiteral("clock"));
    m_time->setObjectName(QStringLiteral("timeBox"));
    m_timeText->setObjectName(QStringLiteral("timeText"));
    dateRow->addWidget(m_date, 1);
    dateRow->addWidget(m_time, 1);
    column->addLayout(dateRow);
    connect(m_date, &QAbstractButton::clicked, this, &EntryFormPane::pickDate);
    connect(m_time, &QAbstractButton::clicked, this, &EntryFormPane::pickTime);

    // f. Photos and bill number.
    auto *photoRow = new QHBoxLayout;
    photoRow->setSpacing(12);
    photoRow->setAlignment(Qt::AlignTop);
    KitButton *photoBox = cardButton(body);
    photoBox->setObjectName(QStringLiteral("photoBox"));
    photoBox->setMinimumHeight(60);
    photoBox->setMinimumWidth(120);
    auto *photoLayout = new QHBoxLayout(photoBox);
    photoLayout->setContentsMargins(10, 6, 10, 6);
    photoLayout->setSpacing(6);
    m_photoGap = new QLabel(photoBox);
    m_photoGap->setFixedWidth(4);
    photoLayout->addWidget(m_photoGap);
    m_camera = icon(QStringLiteral("camera"), KitStyle::iconInk(), 24, photoBox);
    m_camera->setObjectName(QStringLiteral("photoCamera"));
    photoLayout->addWidget(m_camera);
    m_photoWord = CommonHelper::CommonTextleft2(QStringLiteral("Photo"), KitStyle::mutedInk(), 14, photoBox);
    m_photoWord->setObjectName(QStringLiteral("photoWord"));
    m_photoWord->setAttribute(Qt::WA_TransparentForMouseEvents);
    photoLayout->addWidget(m_photoWord);
    m_slotRow = new QWidget(photoBox);
    auto *slotLayout = new QHBoxLayout(m_slotRow);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->setSpacing(6);
    for (int slot = 1; slot <= 3; ++slot) {
        auto *holder = new QWidget(m_slotRow);
        holder->setObjectName(QStringLiteral("photoSlot%1").arg(slot));
        holder->setFixedSize(s_thumb + QSize(8, 8));
        auto *thumb = new QLabel(holder);
        thumb->setObjectName(QStringLiteral("thumb"));
        thumb->setGeometry(QRect(QPoint(0, 8), s_thumb));
        thumb->setScaledContents(true);
        auto *remove = new QToolButton(holder);
        remove->setObjectName(QStringLiteral("remove"));
        remove->setIcon(KitIcons::icon(QStringLiteral("close"), ColorClass::color(SideColors::gave), 14));
        remove->setGeometry(s_thumb.width() - 10, 0, 18, 18);
        KitStyle::iconButton(remove);
        auto *download = new QToolButton(holder);
        download->setObjectName(QStringLiteral("download"));
        download->setIcon(KitIcons::icon(QStringLiteral("download"), KitStyle::iconInk(), 22));
        download->setGeometry(QRect(QPoint(0, 8), s_thumb));
        KitStyle::iconButton(download);
        auto *spinner = new CircularProgress(holder);
        spinner->setObjectName(QStringLiteral("spinner"));
        spinner->setGeometry(QRect(QPoint(8, 16), s_thumb - QSize(16, 16)));
        connect(remove, &QToolButton::clicked, this, [this, slot] {
            if (removePhoto) {
                removePhoto(slot, QPointer<QObject>(this));
            } else if (m_service) {
                const QPointer<QObject> context(this);
                if (slot == 1)
                    m_service->picOneDeleteDialog(context);
                else if (slot == 2)
                    m_service->picTwoDeleteDialog(context);
                else
                    m_service->picThreeDeleteDialog(context);
            }
        });
        connect(download, &QToolButton::clicked, this, [this, slot] {
            if (m_service)
                m_service->getTrxImagesById(QString::number(slot));
        });
        slotLayout->addWidget(holder);
        m_slots.append(holder);
    }
    photoLayout->addWidget(m_slotRow);
    photoLayout->addStretch();
    m_photoBox = photoBox;
    photoRow->addWidget(photoBox, 0, Qt::AlignTop);
    connect(photoBox, &QAbstractButton::clicked, this, [this] {
        if (m_service)
            m_service->getImages();
    });
    m_billBox = CommonHelper::box(CommonHelper::strokeboxDecoration(), body);
    auto *billLayout = new QVBoxLayout(m_billBox);
    billLayout->setContentsMargins(10, 6, 10, 6);
    m_billNo = new QPlainTextEdit(m_billBox);
    m_billNo->setObjectName(QStringLiteral("billNoField"));
    m_billNo->setFixedHeight(48);
    plainField(m_billNo, KitStyle::ink(), ParentClass::changeSize(15));
    EntryFieldFilter::install(EntryFieldFilter::BillNo, m_billNo);
    billLayout->addWidget(m_billNo);
    photoRow->addWidget(m_billBox, 1, Qt::AlignTop);
    column->addLayout(photoRow);
    connect(m_billNo, &QPlainTextEdit::textChanged, this, [this] {
        if (m_service && !m_updating)
            m_service->setBillNo(m_billNo->toPlainText());
    });

    // g. Counter entry.
    auto *counterRow = new QHBoxLayout;
    counterRow->setSpacing(0);
    for (int index = 0; index < 2; ++index) {
        KitButton *segment = cardButton(body);
        segment->setObjectName(QStringLiteral("counter%1").arg(index));
        segment->setFixedSize(86, 44);
        segment->setTextColor(ColorClass::color(SideColors::gave));
        segment->setFont(CommonHelper::font(14, QFont::DemiBold));
        connect(segment, &QAbstractButton::clicked, this, [this, index] { pressCounter(index); });
        m_counter[index] = segment;
        counterRow->addWidget(segment);
    }
    counterRow->addSpacing(12);
    m_counterBox = CommonHelper::box(CommonHelper::strokeboxDecoration(), body);
    m_counterBox->setObjectName(QStringLiteral("counterBox"));
    m_counterBox->setFixedHeight(44);
    auto *counterLayout = new QHBoxLayout(m_counterBox);
    counterLayout->setContentsMargins(10, 0, 6, 0);
    m_counterIcon = new QLabel(m_counterBox);
    m_counterIcon->setFixedSize(28, 28);
    m_counterIcon->setScaledContents(true);
    counterLayout->addWidget(m_counterIcon);
    m_counterLabel = CommonHelper::CommonTextleft2(QString(), KitStyle::mutedInk(), 14, m_counterBox);
    m_counterLabel->setObjectName(QStringLiteral("counterLabel"));
    counterLayout->addWidget(m_counterLabel, 1);
    m_counterClear = new QToolButton(m_counterBox);
    m_counterClear->setObjectName(QStringLiteral("counterClear"));
    m_counterClear->setIcon(KitIcons::icon(QStringLiteral("close"), KitStyle::mutedInk(), 16));
    KitStyle::iconButton(m_counterClear);
    counterLayout->addWidget(m_counterClear);
    counterRow->addWidget(m_counterBox, 1);
    counterRow->addStretch(0);
    column->addLayout(counterRow);
    column->addStretch(1);
    connect(m_counterClear, &QToolButton::clicked, this, [this] {
        if (m_service)
            m_service->clearparty();
    });

    // Save, under the body.
    auto *saveHolder = new QWidget(this);
    auto *saveLayout = new QHBoxLayout(saveHolder);
    saveLayout->setContentsMargins(16, 8, 16, 16);
    m_save = new SideFill(24, saveHolder);
    m_save->setObjectName(QStringLiteral("entrySave"));
    m_save->setFixedHeight(48);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setFont(CommonHelper::font(16, QFont::Bold));
    saveLayout->addWidget(m_save);
    root->addWidget(saveHolder);
    connect(m_save, &QAbstractButton::clicked, this, &EntryFormPane::save);

    // The success overlay over the whole pane.
    m_success = new QWidget(this);
    m_success->setObjectName(QStringLiteral("saveSuccess"));
    m_success->setAutoFillBackground(true);
    QPalette overlay = m_success->palette();
    overlay.setColor(QPalette::Window, KitStyle::cardFill());
    m_success->setPalette(overlay);
    auto *successLayout = new QVBoxLayout(m_success);
    successLayout->addStretch();
    auto *tick = new QLabel(m_success);
    tick->setAlignment(Qt::AlignCenter);
    {
        const qreal ratio = devicePixelRatioF();
        QPixmap ring(QSize(96, 96) * ratio);
        ring.setDevicePixelRatio(ratio);
        ring.fill(Qt::transparent);
        QPainter painter(&ring);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(SideColors::side(true), 5));
        painter.drawEllipse(QRectF(4, 4, 88, 88));
        painter.drawPixmap(QRect(24, 24, 48, 48),
                           KitIcons::pixmap(QStringLiteral("check"), SideColors::side(true), 48, ratio));
        tick->setPixmap(ring);
    }
    successLayout->addWidget(tick, 0, Qt::AlignCenter);
    m_successText = CommonHelper::CommonTextboldcenter(QString(), SideColors::side(true), 18, m_success);
    successLayout->addWidget(m_successText, 0, Qt::AlignCenter);
    successLayout->addStretch();
    m_success->hide();
}

void EntryFormPane::setService(HomeClassService *service)
{
    if (m_service == service)
        return;
    if (m_service) {
        disconnect(m_service, nullptr, this, nullptr);
        m_service->pickerOpener = nullptr;
    }
    m_service = service;
    m_shownFocus = -1;
    if (m_service) {
        connect(m_service, &HomeClassService::changed, this, &EntryFormPane::refresh);
        m_service->pickerOpener = [this](HomeClassService::PickerKind kind, QPointer<QObject>) {
            if (!m_service)
                return;
            auto *dialog = new CounterPartyDialog(window(), m_service, kind);
            dialog->showOver();
        };
    }
    refresh();
}

void EntryFormPane::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    else if (event->type() == QEvent::LayoutDirectionChange)
        refresh();
    QWidget::changeEvent(event);
}

void EntryFormPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_success->setGeometry(rect());
}

void EntryFormPane::retranslateUi()
{
    const S &s = S::of();
    m_notes->setPlaceholderText(s.enter_details());
    m_billNo->setPlaceholderText(s.add_bill_no());
    m_addItemText->setText(s.add_item());
    m_imagesLabel->setText(s.images());
    m_save->setText(s.save());
    m_successText->setText(s.transaction_successful());
    refresh();
}

bool EntryFormPane::isGreen() const
{
    return m_service && m_service->formSide == QLatin1String("green");
}

bool EntryFormPane::isBankLedger() const
{
    return m_service && m_service->selectedPartyType == 2;
}

void EntryFormPane::refresh()
{
    if (!m_service)
        return;
    const QScopedValueRollback<bool> updating(m_updating, true);
    const HomeClassService &service = *m_service;
    const EntryFormState &form = service.form;
    const S &s = S::of();
    const bool green = isGreen();
    const bool bank = isBankLedger();
    const QColor side = SideColors::side(green);
    const QColor deep = SideColors::sideDeep(green);

    m_header->setGreen(green);
    m_save->setGreen(green);
    m_title->setText(green ? (bank ? s.out() : s.got()) : (bank ? s.iny() : s.gave12()));

    m_prefix->setText(Session::currencyPrefix);
    KitStyle::textButton(static_cast<QPushButton *>(m_prefix), 18, QFont::Bold, side);
    plainField(m_amount, side, ParentClass::changeSize(20), QFont::Bold);
    // The cursor follows the service only where the service changed the text.
    if (m_amount->text() != form.amountController.text) {
        m_amount->setText(form.amountController.text);
        m_amount->setCursorPosition(form.amountController.cursor);
    }
    if (m_shownFocus != form.amountFocus) {
        m_shownFocus = form.amountFocus;
        m_amount->setFocus();
    }
    m_calcRow->setVisible(form.calcRowVisible);
    m_expression->setText(form.expressionController.text);
    m_result->setText(QStringLiteral("= ") + form.resultController.text);
    m_invalid->setVisible(form.invalidAmount);

    m_items->setVisible(!bank && Session::isMigrated);
    // The forward arrow points the way the interface reads.
    const QPixmap arrow = KitIcons::pixmap(QStringLiteral("arrow_forward"), ColorClass::color(ColorClass::accent),
                                           20, devicePixelRatioF());
    m_addItemArrow->setPixmap(layoutDirection() == Qt::RightToLeft
                                  ? QPixmap::fromImage(arrow.toImage().mirrored(true, false))
                                  : arrow);
    refreshItems();
    m_imagesLabel->setVisible(service.photos.showImages);

    if (m_notes->toPlainText() != form.notesController.text)
        m_notes->setPlainText(form.notesController.text);
    if (m_billNo->toPlainText() != form.billNoController.text)
        m_billNo->setPlainText(form.billNoController.text);
    m_billBox->setVisible(Session::isMigrated);

    tintIcon(m_dateIcon, QStringLiteral("calendar"), deep, 20);
    tintIcon(m_timeIcon, QStringLiteral("clock"), deep, 20);
    KitStyle::tint(m_dateText, CommonHelper::isDark() ? QColor(Qt::white) : deep);
    KitStyle::tint(m_timeText, CommonHelper::isDark() ? QColor(Qt::white) : deep);
    m_dateText->setText(form.entryDateLabel);
    // The interface's time of day; the bare C locale reads as English.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    m_timeText->setText(locale.toString(form.entryTimeOfDay, QLocale::ShortFormat));

    refreshPhotos();
    refreshCounter();
    m_success->setVisible(m_service->saveState.saveSuccessVisible);
    m_success->raise();
}

void EntryFormPane::refreshItems()
{
    while (QLayoutItem *item = m_itemGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<ItemModel> &items = ParentClass::selectedItems;
    m_itemLines->setVisible(!items.isEmpty());
    if (items.isEmpty())
        return;
    const S &s = S::of();
    const auto cell = [this](const QString &text, int row, int column, bool heading) {
        QLabel *label = CommonHelper::CommonTextleft2(text, heading ? KitStyle::mutedInk() : KitStyle::ink(),
                                                      13, m_itemLines);
        if (column > 0)
            label->setAlignment((column == 3 ? Qt::AlignTrailing : Qt::AlignHCenter) | Qt::AlignVCenter);
        m_itemGrid->addWidget(label, row, column);
    };
    cell(s.item(), 0, 0, true);
    cell(s.qty(), 0, 1, true);
    cell(s.rate(), 0, 2, true);
    cell(s.amount(), 0, 3, true);
    int row = 1;
    for (const ItemModel &item : items) {
        if (item.isRemoved)
            continue;
        m_itemGrid->addWidget(CommonHelper::rule(QFrame::HLine, m_itemLines), row++, 0, 1, 4);
        const QString name = item.name.isEmpty() || item.name == QLatin1String("null")
                                 ? QStringLiteral("item") : item.name;
        const double qty = item.pickedQty.value_or(0);
        const QString rateText = item.unitPrice.toString();
        const double rate = rateText == QLatin1String("null") ? 0 : TextForm::parseAmount(rateText);
        cell(name, row, 0, false);
        cell(qty > 0 ? itemNumber(qty) : QString(), row, 1, false);
        cell(rate > 0 ? itemNumber(rate) : QString(), row, 2, false);
        cell(itemNumber(item.value.toDouble()), row, 3, false);
        ++row;
    }
}

void EntryFormPane::refreshPhotos()
{
    const EntryPhotoState &photos = m_service->photos;
    const qsizetype count = photos.imageList.size();
    const bool anyRemote = photos.picOneRemote || photos.picTwoRemote || photos.picThreeRemote;
    m_photoGap->setVisible(count >= 3);
    m_camera->setVisible(count < 3);
    tintIcon(m_camera, QStringLiteral("camera"), SideColors::sideDeep(isGreen()), 24);
    m_photoWord->setVisible(count == 0 && !anyRemote);
    m_slotRow->setVisible(count > 0);
    const QString files[3] = {photos.picOneFile, photos.picTwoFile, photos.picThreeFile};
    const bool loading[3] = {photos.picOneLoading, photos.picTwoLoading, photos.picThreeLoading};
    const bool remote[3] = {photos.picOneRemote, photos.picTwoRemote, photos.picThreeRemote};
    for (int at = 0; at < 3; ++at) {
        QWidget *slot = m_slots.at(at);
        slot->setVisible(count > at || remote[at]);
        const bool onDisk = !files[at].isEmpty() && QFileInfo::exists(files[at]);
        auto *thumb = slot->findChild<QLabel *>(QStringLiteral("thumb"));
        thumb->setVisible(onDisk);
        if (onDisk)
            thumb->setPixmap(QPixmap(files[at]).scaled(s_thumb * devicePixelRatioF(), Qt::KeepAspectRatioByExpanding));
        slot->findChild<QToolButton *>(QStringLiteral("remove"))->setVisible(onDisk);
        slot->findChild<QToolButton *>(QStringLiteral("download"))->setVisible(!onDisk && !loading[at]);
        slot->findChild<CircularProgress *>(QStringLiteral("spinner"))->setVisible(!onDisk && loading[at]);
    }
}

void EntryFormPane::refreshCounter()
{
    const EntryFormState &form = m_service->form;
    const S &s = S::of();
    const bool bank = isBankLedger();
    const QString labels[2] = {s.cash(), bank ? s.party() : s.bank()};
    for (int index = 0; index < 2; ++index) {
        auto *segment = static_cast<KitButton *>(m_counter[index]);
        segment->setText(labels[index]);
        BoxDecoration decoration = CommonHelper::strokeboxDecoration();
        decoration.radius = 8;
        if (form.counterToggles[index]) {
            decoration.border = ColorClass::color(SideColors::gave);
            decoration.borderWidth = 1.5;
        }
        segment->setDecoration(decoration);
    }
    m_counterBox->setVisible(form.counterBoxVisible);
    if (bank) {
        m_counterIcon->setPixmap(KitIcons::pixmap(QStringLiteral("person"), ColorClass::color(SideColors::gave),
                                                  28, devicePixelRatioF()));
        m_counterIcon->show();
    } else if (!m_service->formBankIcon.isEmpty()) {
        m_counterIcon->setPixmap(BankLogo::pixmap(m_service->formBankIcon, QSize(28, 28), devicePixelRatioF()));
        m_counterIcon->show();
    } else {
        m_counterIcon->hide();
    }
    m_counterLabel->setText(form.counterLabel.isEmpty() ? s.selectParty() : form.counterLabel);
    m_counterClear->setVisible(!form.counterPickedFbId.isEmpty());
}

void EntryFormPane::pressCounter(int index)
{
    if (!m_service)
        return;
    if (isBankLedger())
        m_service->seletedCash(index, QPointer<QObject>(this));
    else
        m_service->seletedInout(index, QPointer<QObject>(this));
}

void EntryFormPane::closeForm()
{
    if (!m_service)
        return;
    if (m_service->formMode != QLatin1String("edit")) {
        m_service->closeEntryForm();
        return;
    }
    const S &s = S::of();
    QWidget *body = nullptr;
    OverlayDialog *dialog = smallDialog(this, s.exit_without_saving(), &body, s.cancel().toUpper(),
                                        s.ok().toUpper());
    dialog->setObjectName(QStringLiteral("exitDialog"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CommonHelper::CommonTextleft2(s.changes_will_not_be_saved(), KitStyle::ink(), 14, body));
    const QPointer<HomeClassService> service = m_service;
    connect(dialog, &OverlayDialog::accepted, this, [service] {
        if (service)
            service->closeEntryForm();
    });
    dialog->showOver();
}

void EntryFormPane::save()
{
    if (!m_service)
        return;
    const std::optional<QString> amount =
        m_service->form.invalidAmount ? std::nullopt : m_service->amountToStore();
    if (!amount) {
        UiBridge::showToast(QStringLiteral("Invalid Amount"));
        return;
    }
    m_service->takeFormForSave(*amount);
    m_service->btnSaveClick(QPointer<QObject>(this));
}

void EntryFormPane::addItem()
{
    if (!m_service)
        return;
    const QString mode = m_service->entryMode;
    const QString direction = isGreen() ? QStringLiteral("in") : QStringLiteral("out");
    if (openItemPicker)
        openItemPicker(mode, QStringLiteral("trans"), mode, direction);
    else if (ParentClass::neverSatisfied)
        ParentClass::neverSatisfied(mode, QStringLiteral("trans"), mode, direction); // left to run
    m_service->itemsService();
}

void EntryFormPane::pickDate()
{
    if (!m_service)
        return;
    QWidget *body = nullptr;
    OverlayDialog *dialog = smallDialog(this, QStringLiteral("Select Date"), &body, S::of().cancel(),
                                        S::of().ok());
    dialog->setObjectName(QStringLiteral("datePicker"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *calendar = new QCalendarWidget(body);
    calendar->setObjectName(QStringLiteral("dateCalendar"));
    // English whatever the interface language.
    calendar->setLocale(QLocale(QLocale::English));
    calendar->setMinimumDate(QDate(2017, 1, 1));
    calendar->setMaximumDate(QDate(2100, 1, 1));
    calendar->setSelectedDate(m_service->form.pickedDate.date());
    calendar->setGridVisible(false);
    layout->addWidget(calendar);
    const QPointer<HomeClassService> service = m_service;
    connect(dialog, &OverlayDialog::accepted, this, [service, calendar] {
        if (!service)
            return;
        service->setPickedDate(calendar->selectedDate());
        service->selectedDate();
    });
    dialog->showOver();
}

void EntryFormPane::pickTime()
{
    if (!m_service)
        return;
    QWidget *body = nullptr;
    OverlayDialog *dialog = smallDialog(this, QStringLiteral("Select Time"), &body,
                                        QStringLiteral("CANCEL"), QStringLiteral("OK"));
    dialog->setObjectName(QStringLiteral("timePicker"));
    auto *layout = new QHBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *time = new QTimeEdit(EntryFormState::now().time(), body);
    time->setObjectName(QStringLiteral("timeEdit"));
    time->setDisplayFormat(QStringLiteral("HH:mm"));
    time->setFont(CommonHelper::font(22));
    layout->addWidget(time);
    const QPointer<HomeClassService> service = m_service;
    connect(dialog, &OverlayDialog::accepted, this, [service, time] {
        if (!service)
            return;
        const QTime picked = time->time();
        service->setEntryTimeOfDay(picked);
        service->setTime(picked.toString(QStringLiteral("HH:mm")) + QLatin1Char(':')
                         + ParentClass::current_second());
    });
    dialog->showOver();
}

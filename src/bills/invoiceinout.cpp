// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "invoiceinout.h"

#include "billinoutservice.h"
#include "billpartydialog.h"

#include <amountbox.h>
#include <appclock.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <panewidth.h>
#include <decoratedbox.h>
#include <entryfieldfilter.h>
#include <formfields.h>
#include <entrypickers.h>
#include <itemlinestable.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitkeys.h>
#include <kitstyle.h>
#include <parentclass.h>
#include <photoactivity.h>
#include <photoslotsbox.h>
#include <s.h>
#include <savedmark.h>
#include <session.h>
#include <sidecolors.h>
#include <sidefill.h>
#include <textform.h>
#include <uibridge.h>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QSize s_thumb(30, 30);
const QString kTitle = QStringLiteral("Create new bill"); // the same in every language

QColor red()
{
    return QColor::fromRgba(SideColors::gave);
}

// A free-text field on its card, growing with its text, with the free-text
// filter (no underscore).
QPlainTextEdit *growingField(const QString &name, QWidget *parent)
{
    QPlainTextEdit *field = FormFields::growingText(
        name, CommonHelper::font(ParentClass::changeSize(14), QFont::Light), 1, parent);
    EntryFieldFilter::install(EntryFieldFilter::FreeText, field);
    return field;
}


} // namespace

InvoiceInOut::InvoiceInOut(QWidget *parent)
    : QWidget(parent)
    , m_service(new BillInOutService(this))
{
    setObjectName(QStringLiteral("invoiceInOut"));
    build();
    connect(m_service, &BillInOutService::changed, this, &InvoiceInOut::rebuild);
    connect(m_service, &BillInOutService::partyDialogRequested, this,
            [this] { (new BillPartyDialog(window(), m_service))->showOver(); });
    // A new bill; an edit arrives over "editBill".
    m_service->setData(QString(), QString(), QString(), QString(), 0, QString(), QString(),
                       QPointer<QObject>(this)); // not awaited
    m_service->clearItemx();
    m_service->startListenEditt();
    m_service->itemsService();
    retranslateUi();
}

InvoiceInOut::~InvoiceInOut()
{
    m_service->dispose();
}

void InvoiceInOut::build()
{
    KitStyle::screen(this, KitStyle::surface());
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_header = new SideFill(0, this);
    m_header->setObjectName(QStringLiteral("invoiceHeader"));
    m_header->setGreen(false);
    m_header->setFixedHeight(55);
    m_header->setFocusPolicy(Qt::NoFocus);
    auto *headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(8, 0, 8, 0);
    m_close = new QToolButton(m_header);
    m_close->setObjectName(QStringLiteral("invoiceClose"));
    KitKeys::setCloseButton(this, m_close);
    m_close->setIcon(KitIcons::icon(QStringLiteral("close"), Qt::white, 24));
    KitStyle::iconButton(m_close);
    headerLayout->addWidget(m_close);
    m_title = CommonHelper::CommonTextboldcenter(kTitle, Qt::white, ParentClass::changeSize(16), m_header);
    m_title->setObjectName(QStringLiteral("invoiceTitle"));
    m_title->setWordWrap(true);
    headerLayout->addWidget(m_title, 1);
    // Keeps the title centred across the bar.
    headerLayout->addSpacing(m_close->sizeHint().width());
    root->addWidget(m_header);
    connect(m_close, &QToolButton::clicked, this, [this] { m_service->closeEditor(); });

    auto *scroll = new QScrollArea(this);
    PaneWidth::fitScrollToWidth(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    KitStyle::list(scroll);
    auto *body = new QWidget(scroll);
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(12, 12, 12, 12);
    DecoratedBox *card = CommonHelper::box(CommonHelper::boxDecoration2(), body);
    card->setObjectName(QStringLiteral("invoiceCard"));
    outer->addWidget(card);
    outer->addStretch(1);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    scroll->setWidget(body);
    root->addWidget(scroll, 1);

    // The amount: the box lays itself out left to right in every language.
    m_amountBox = new AmountBox(card);
    m_amount = m_amountBox->field();
    column->addWidget(m_amountBox);
    connect(m_amountBox, &AmountBox::edited, this, [this](const QString &text) {
        if (!m_updating)
            m_service->onChange(text);
    });
    connect(m_amountBox, &AmountBox::submitted, this,
            [this](const QString &text) { m_service->evalExpression(text); });
    connect(m_amountBox, &AmountBox::backspaceClicked, this, [this] { m_service->backSpace(); });

    // Items.
    DecoratedBox *items = CommonHelper::box(CommonHelper::strokeboxDecoration(), card);
    items->setObjectName(QStringLiteral("invoiceItemsBox"));
    auto *itemsColumn = new QVBoxLayout(items);
    itemsColumn->setContentsMargins(4, 0, 4, 4);
    itemsColumn->setSpacing(0);
    auto *addItem = new KitButton(items);
    addItem->setObjectName(QStringLiteral("invoiceAddItem"));
    addItem->setFixedHeight(50);
    addItem->setCursor(Qt::PointingHandCursor);
    auto *addLayout = new QHBoxLayout(addItem);
    addLayout->setContentsMargins(10, 0, 6, 0);
    const QColor accent = ColorClass::color(ColorClass::accent);
    m_addItemText = CommonHelper::CommonTextboldleft(QString(), accent, 14, addItem);
    m_addItemText->setAttribute(Qt::WA_TransparentForMouseEvents);
    addLayout->addWidget(m_addItemText, 1);
    m_addItemArrow = FormFields::iconLabel(addItem);
    addLayout->addWidget(m_addItemArrow);
    itemsColumn->addWidget(addItem);
    m_itemLines = new ItemLinesTable(items);
    itemsColumn->addWidget(m_itemLines);
    column->addWidget(items);
    connect(addItem, &QAbstractButton::clicked, this, &InvoiceInOut::addItem);

    // Details.
    DecoratedBox *detailsBox = CommonHelper::box(CommonHelper::strokeboxDecoration(), card);
    auto *detailsLayout = new QVBoxLayout(detailsBox);
    detailsLayout->setContentsMargins(10, 4, 10, 4);
    m_details = growingField(QStringLiteral("invoiceDetailsField"), detailsBox);
    detailsLayout->addWidget(m_details);
    column->addWidget(detailsBox);
    connect(m_details, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_updating)
            m_service->detailsController = m_details->toPlainText();
    });

    // Cash or credit, and the party.
    auto *settleRow = new QHBoxLayout;
    settleRow->setSpacing(8);
    static const char *const names[2] = {"invoiceCash", "invoiceCredit"};
    for (int index = 0; index < 2; ++index) {
        auto *segment = new KitButton(card);
        segment->setObjectName(QLatin1String(names[index]));
        segment->setCursor(Qt::PointingHandCursor);
        segment->setMinimumSize(72, 44);
        segment->setTextColor(red());
        segment->setFont(CommonHelper::font(ParentClass::changeSize(14), QFont::DemiBold));
        connect(segment, &QAbstractButton::clicked, this,
                [this, index] { m_service->seletedCash(index, QPointer<QObject>(this)); });
        m_settle[size_t(index)] = segment;
        settleRow->addWidget(segment);
    }
    m_partyBox = CommonHelper::box(CommonHelper::strokeboxDecoration(), card);
    m_partyBox->setObjectName(QStringLiteral("invoicePartyBox"));
    m_partyBox->setMinimumHeight(50);
    auto *partyLayout = new QHBoxLayout(m_partyBox);
    partyLayout->setContentsMargins(10, 0, 6, 0);
    m_partyIcon = FormFields::iconLabel(m_partyBox);
    partyLayout->addWidget(m_partyIcon);
    m_partyLabel = CommonHelper::CommonTextleft2(QString(), KitStyle::mutedInk(), ParentClass::changeSize(14),
                                                 m_partyBox);
    m_partyLabel->setObjectName(QStringLiteral("invoicePartyLabel"));
    partyLayout->addWidget(m_partyLabel, 1);
    m_partyClear = new QToolButton(m_partyBox);
    m_partyClear->setObjectName(QStringLiteral("invoicePartyClear"));
    KitStyle::iconButton(m_partyClear);
    partyLayout->addWidget(m_partyClear);
    settleRow->addWidget(m_partyBox, 1);
    settleRow->addStretch(0);
    column->addLayout(settleRow);
    connect(m_partyClear, &QToolButton::clicked, this, [this] { m_service->clearparty(); });

    // Photos and bill number.
    auto *photoRow = new QHBoxLayout;
    photoRow->setSpacing(12);
    m_photoBox = new PhotoSlotsBox(s_thumb, card);
    m_photoBox->setObjectName(QStringLiteral("invoicePhotoBox"));
    m_photoBox->setWord(QStringLiteral("Photo"));
    m_photoBox->setMinimumSize(160, 50);
    photoRow->addWidget(m_photoBox, 1, Qt::AlignTop);
    connect(m_photoBox, &QAbstractButton::clicked, this, [this] { m_service->getImages(); });
    connect(m_photoBox, &PhotoSlotsBox::stripClicked, this,
            [this] { PhotoActivity::open(window(), m_service->images); });
    connect(m_photoBox, &PhotoSlotsBox::downloadRequested, this, [this](int slot) {
        const QList<ImageModel> &images = m_service->images;
        if (slot < 1 || slot > images.size())
            return;
        const ImageModel photo = images.at(slot - 1);
        if (slot == 1)
            m_service->donwnload1(photo); // not awaited
        else if (slot == 2)
            m_service->donwnload2(photo);
        else
            m_service->donwnload3(photo);
    });
    connect(m_photoBox, &PhotoSlotsBox::removeRequested, this, [this](int slot) {
        const QPointer<QObject> over(this);
        if (slot == 1)
            m_service->picOneDeleteDialog(over);
        else if (slot == 2)
            m_service->picTwoDeleteDialog(over);
        else if (slot == 3)
            m_service->picThreeDeleteDialog(over);
    });
    DecoratedBox *billBox = CommonHelper::box(CommonHelper::strokeboxDecoration(), card);
    billBox->setObjectName(QStringLiteral("invoiceBillBox"));
    auto *billLayout = new QVBoxLayout(billBox);
    billLayout->setContentsMargins(10, 4, 10, 4);
    m_bill = growingField(QStringLiteral("invoiceBillField"), billBox);
    billLayout->addWidget(m_bill);
    photoRow->addWidget(billBox, 1, Qt::AlignTop);
    column->addLayout(photoRow);
    connect(m_bill, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_updating)
            m_service->billController = m_bill->toPlainText();
    });

    // Date and time.
    auto *whenRow = new QHBoxLayout;
    whenRow->setSpacing(12);
    KitButton *date = FormFields::iconTextBox(QStringLiteral("invoiceDate"), &m_dateIcon, &m_dateText, red(), card);
    KitButton *time = FormFields::iconTextBox(QStringLiteral("invoiceTime"), &m_timeIcon, &m_timeText, red(), card);
    whenRow->addWidget(date, 1);
    whenRow->addWidget(time, 1);
    column->addLayout(whenRow);
    connect(date, &QAbstractButton::clicked, this, &InvoiceInOut::pickDate);
    connect(time, &QAbstractButton::clicked, this, &InvoiceInOut::pickTime);

    // Save stays below the scrolling form.
    auto *saveHolder = new QWidget(this);
    auto *saveLayout = new QHBoxLayout(saveHolder);
    saveLayout->setContentsMargins(12, 8, 12, 12);
    m_save = new SideFill(25, saveHolder);
    m_save->setObjectName(QStringLiteral("invoiceSave"));
    KitKeys::setDefaultButton(this, m_save);
    m_save->setGreen(false);
    m_save->setFixedHeight(50);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setFont(CommonHelper::font(ParentClass::changeSize(14)));
    saveLayout->addWidget(m_save);
    root->addWidget(saveHolder);
    connect(m_save, &QAbstractButton::clicked, this, &InvoiceInOut::save);

    m_savedMark = new SavedMark(80, this);
    m_savedMark->setObjectName(QStringLiteral("invoiceSavedMark"));
    m_savedMark->hide();
}

void InvoiceInOut::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    else if (event->type() == QEvent::LayoutDirectionChange)
        rebuild();
    QWidget::changeEvent(event);
}

void InvoiceInOut::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_savedMark->setGeometry(rect());
}

void InvoiceInOut::retranslateUi()
{
    const S &s = S::of();
    m_details->setPlaceholderText(s.enter_details());
    m_bill->setPlaceholderText(s.add_bill());
    m_addItemText->setText(s.add_item());
    m_settle[0]->setText(s.cash());
    m_settle[1]->setText(s.credit());
    m_save->setText(s.save());
    m_savedMark->setText(s.transaction_saved());
    rebuild();
}

void InvoiceInOut::rebuild()
{
    const QScopedValueRollback<bool> updating(m_updating, true);
    const BillInOutService &service = *m_service;
    const S &s = S::of();
    const bool dark = CommonHelper::isDark();
    const QColor when = dark ? KitStyle::ink() : red();

    m_title->setText(kTitle);

    m_amountBox->setSide(Session::currencyPrefix, red(), ParentClass::changeSize(16));
    // Every text the service writes leaves the cursor after it.
    m_amountBox->setAmount(service.amountController, int(service.amountController.size()));
    if (m_shownFocus != service.amountFocus) {
        m_shownFocus = service.amountFocus;
        m_amount->setFocus();
    }
    m_amountBox->setRow(service.showCalc, service.historyController, service.resultController);
    m_amountBox->setInvalid(service.invalidAmount);

    // The forward arrow points the way the interface reads.
    m_addItemArrow->setPixmap(KitIcons::arrow(KitIcons::Arrow::Forward,
                                              ColorClass::color(ColorClass::accent), 20,
                                              layoutDirection(), devicePixelRatioF()));
    m_itemLines->setLines(ParentClass::selectedItemsINOUt);

    if (m_details->toPlainText() != service.detailsController)
        m_details->setPlainText(service.detailsController);
    if (m_bill->toPlainText() != service.billController)
        m_bill->setPlainText(service.billController);

    for (size_t index = 0; index < m_settle.size(); ++index) {
        BoxDecoration decoration = CommonHelper::strokeboxDecoration();
        decoration.radius = 10;
        if (service.cashCredit.at(index)) {
            decoration.border = red();
            decoration.borderWidth = 1.5;
        }
        m_settle.at(index)->setDecoration(decoration);
    }
    m_partyBox->setVisible(service.showParty);
    FormFields::setIcon(m_partyIcon, QStringLiteral("person"), red(), 22);
    m_partyLabel->setText(service.partyLabel.isEmpty() ? s.selectParty() : service.partyLabel);
    KitStyle::tint(m_partyLabel, KitStyle::mutedInk());
    m_partyClear->setIcon(KitIcons::icon(QStringLiteral("close"), KitStyle::mutedInk(), 16));
    m_partyClear->setVisible(!service.partyPath.isEmpty());

    m_photoBox->setSlots(int(service.images.size()),
                         {PhotoSlotsBox::Slot{service.file1, service.downloading, false},
                          PhotoSlotsBox::Slot{service.file2, false, false},
                          PhotoSlotsBox::Slot{service.file3, false, false}},
                         red());

    FormFields::setIcon(m_dateIcon, QStringLiteral("calendar"), red(), 20);
    KitStyle::tint(m_dateText, when);
    m_dateText->setText(service.dateLabel);
    FormFields::setIcon(m_timeIcon, QStringLiteral("clock"), red(), 20);
    KitStyle::tint(m_timeText, when);
    m_timeText->setText(TextForm::timeOfDay(service.timeOfDay));
    // The boxes paint themselves, so their size hints do not see the texts:
    // each is kept wide enough to show its date or time whole.
    for (QLabel *text : {m_dateText, m_timeText})
        text->parentWidget()->setMinimumWidth(text->parentWidget()->layout()->minimumSize().width());

    m_savedMark->setVisible(service.isSaved);
    m_savedMark->raise();
}

void InvoiceInOut::save()
{
    if (m_service->invalidAmount) {
        UiBridge::showToast(QStringLiteral("Invalid Amount"));
        return;
    }
    m_service->btnSaveClick(); // not awaited
}

void InvoiceInOut::addItem()
{
    if (ParentClass::neverSatisfied)
        ParentClass::neverSatisfied(m_service->types, QStringLiteral("invoice"), QString(),
                                    QStringLiteral("out")); // left to run
}

void InvoiceInOut::pickDate()
{
    const QPointer<BillInOutService> service = m_service;
    // The picker is English whatever the interface language; the
    // application's locale is left as it is.
    EntryPickers::pickDate(this, m_service->pickedDate.date(), [service](QDate picked) {
        if (!service)
            return;
        service->pickedDate = QDateTime(picked, QTime(0, 0));
        service->selectedDate(); // not awaited
    });
}

void InvoiceInOut::pickTime()
{
    const QPointer<BillInOutService> service = m_service;
    EntryPickers::pickTime(this, AppClock::now().time(), [service](QTime picked) {
        if (!service)
            return;
        service->timeOfDay = picked;
        service->setTime(TextForm::twoFigures(picked.hour()) + QLatin1Char(':') + TextForm::twoFigures(picked.minute())
                         + QLatin1Char(':') + ParentClass::current_second());
    });
}

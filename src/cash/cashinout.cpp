// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashinout.h"

#include "cashpartydialog.h"
#include "cashreportservice.h"

#include <amountbox.h>
#include <appclock.h>
#include <colorclass.h>
#include <commonhelper.h>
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

// A multi-line field without a frame on its card, two lines at least.
QPlainTextEdit *cardText(const QString &name, QWidget *parent)
{
    return FormFields::growingText(name, CommonHelper::font(ParentClass::changeSize(15)), 2, parent);
}

KitButton *cardButton(const QString &name, QWidget *parent)
{
    auto *button = new KitButton(parent);
    button->setObjectName(name);
    button->setDecoration(CommonHelper::strokeboxDecoration());
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(48);
    return button;
}

} // namespace

CashInOut::CashInOut(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cashInOut"));
    build();
    retranslateUi();
}

void CashInOut::build()
{
    KitStyle::screen(this, KitStyle::surface());
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_header = new SideFill(0, this);
    m_header->setObjectName(QStringLiteral("cashInOutHeader"));
    m_header->setFixedHeight(64);
    m_header->setFocusPolicy(Qt::NoFocus);
    auto *headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(8, 0, 8, 0);
    m_close = new QToolButton(m_header);
    m_close->setObjectName(QStringLiteral("cashInOutClose"));
    KitKeys::setCloseButton(this, m_close);
    m_close->setIcon(KitIcons::icon(QStringLiteral("close"), Qt::white, 24));
    KitStyle::iconButton(m_close);
    headerLayout->addWidget(m_close);
    m_title = CommonHelper::CommonTextboldleft(QString(), Qt::white, 18, m_header);
    m_title->setObjectName(QStringLiteral("cashInOutTitle"));
    headerLayout->addWidget(m_title, 1);
    root->addWidget(m_header);
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (m_service)
            m_service->closeCashInout(QPointer<QObject>(this));
    });

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    KitStyle::list(scroll);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    scroll->setWidget(body);
    root->addWidget(scroll, 1);

    // The amount, left to right in every language.
    m_amountBox = new AmountBox(body);
    m_amount = m_amountBox->field();
    column->addWidget(m_amountBox);
    connect(m_amountBox, &AmountBox::edited, this, [this](const QString &text) {
        if (m_service && !m_updating)
            m_service->onChange(text);
    });
    connect(m_amountBox, &AmountBox::submitted, this, [this](const QString &text) {
        if (m_service)
            m_service->evalExpression(text);
    });
    connect(m_amountBox, &AmountBox::backspaceClicked, this, [this] {
        if (m_service)
            m_service->backSpace();
    });

    // Items.
    DecoratedBox *items = CommonHelper::box(CommonHelper::strokeboxDecoration(), body);
    items->setObjectName(QStringLiteral("cashItemsBox"));
    auto *itemsColumn = new QVBoxLayout(items);
    itemsColumn->setContentsMargins(4, 4, 4, 4);
    auto *addItem = new KitButton(items);
    addItem->setObjectName(QStringLiteral("cashAddItem"));
    addItem->setFixedHeight(44);
    addItem->setCursor(Qt::PointingHandCursor);
    auto *addLayout = new QHBoxLayout(addItem);
    addLayout->setContentsMargins(10, 0, 6, 0);
    m_addItemText = CommonHelper::CommonTextboldleft(QString(), ColorClass::color(ColorClass::accent), 15, addItem);
    m_addItemText->setAttribute(Qt::WA_TransparentForMouseEvents);
    addLayout->addWidget(m_addItemText, 1);
    m_addItemArrow = FormFields::iconLabel(addItem);
    addLayout->addWidget(m_addItemArrow);
    itemsColumn->addWidget(addItem);
    m_itemLines = new ItemLinesTable(items);
    itemsColumn->addWidget(m_itemLines);
    column->addWidget(items);
    connect(addItem, &QAbstractButton::clicked, this, &CashInOut::addItem);

    // Details.
    DecoratedBox *detailsBox = CommonHelper::box(CommonHelper::strokeboxDecoration(), body);
    auto *detailsLayout = new QVBoxLayout(detailsBox);
    detailsLayout->setContentsMargins(10, 6, 10, 6);
    m_details = cardText(QStringLiteral("cashDetailsField"), detailsBox);
    detailsLayout->addWidget(m_details);
    column->addWidget(detailsBox);
    connect(m_details, &QPlainTextEdit::textChanged, this, [this] {
        if (m_service && !m_updating)
            m_service->detailsController = m_details->toPlainText();
    });

    // Party and time.
    auto *partyRow = new QHBoxLayout;
    partyRow->setSpacing(12);
    KitButton *party = cardButton(QStringLiteral("cashPartyLine"), body);
    auto *partyLayout = new QHBoxLayout(party);
    partyLayout->setContentsMargins(12, 0, 12, 0);
    m_partyIcon = FormFields::iconLabel(party);
    partyLayout->addWidget(m_partyIcon);
    m_partyLabel = CommonHelper::CommonTextleft2(QString(), KitStyle::ink(), 14, party);
    m_partyLabel->setObjectName(QStringLiteral("cashPartyLabel"));
    m_partyLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    partyLayout->addWidget(m_partyLabel, 1);
    m_party = party;
    KitButton *time = cardButton(QStringLiteral("cashTimeBox"), body);
    auto *timeLayout = new QHBoxLayout(time);
    timeLayout->setContentsMargins(12, 0, 12, 0);
    m_timeIcon = FormFields::iconLabel(time);
    timeLayout->addWidget(m_timeIcon);
    m_timeText = CommonHelper::CommonTextleft2(QString(), KitStyle::ink(), 14, time);
    m_timeText->setObjectName(QStringLiteral("cashTimeText"));
    m_timeText->setAttribute(Qt::WA_TransparentForMouseEvents);
    timeLayout->addWidget(m_timeText, 1);
    m_time = time;
    partyRow->addWidget(party, 1);
    partyRow->addWidget(time, 1);
    column->addLayout(partyRow);
    connect(party, &QAbstractButton::clicked, this, [this] {
        if (m_service)
            m_service->partyDialog(QPointer<QObject>(this));
    });
    connect(time, &QAbstractButton::clicked, this, &CashInOut::pickTime);

    // Photos and bill number.
    auto *photoRow = new QHBoxLayout;
    photoRow->setSpacing(12);
    photoRow->setAlignment(Qt::AlignTop);
    m_photoBox = new PhotoSlotsBox(s_thumb, body);
    m_photoBox->setObjectName(QStringLiteral("cashPhotoBox"));
    m_photoBox->setWord(QStringLiteral("Photos"));
    photoRow->addWidget(m_photoBox, 1, Qt::AlignTop);
    connect(m_photoBox, &QAbstractButton::clicked, this, [this] {
        if (m_service)
            m_service->getImages();
    });
    connect(m_photoBox, &PhotoSlotsBox::stripClicked, this, [this] {
        if (m_service)
            PhotoActivity::open(window(), m_service->editorImages);
    });
    connect(m_photoBox, &PhotoSlotsBox::downloadRequested, this, [this](int slot) {
        if (m_service)
            m_service->Cash_InOut_getTrxImagesById(QString::number(slot)); // not awaited
    });
    connect(m_photoBox, &PhotoSlotsBox::removeRequested, this, [this](int slot) {
        if (!m_service)
            return;
        const QPointer<QObject> over(this);
        if (slot == 1)
            m_service->picOneDeleteDialog(over);
        else if (slot == 2)
            m_service->picTwoDeleteDialog(over);
        else if (slot == 3)
            m_service->picThreeDeleteDialog(over);
    });
    m_billBox = CommonHelper::box(CommonHelper::strokeboxDecoration(), body);
    m_billBox->setObjectName(QStringLiteral("cashBillBox"));
    auto *billLayout = new QVBoxLayout(m_billBox);
    billLayout->setContentsMargins(10, 6, 10, 6);
    m_billNo = cardText(QStringLiteral("cashBillField"), m_billBox);
    EntryFieldFilter::install(EntryFieldFilter::CashBillNo, m_billNo);
    billLayout->addWidget(m_billNo);
    photoRow->addWidget(m_billBox, 1, Qt::AlignTop);
    column->addLayout(photoRow);
    column->addStretch(1);
    connect(m_billNo, &QPlainTextEdit::textChanged, this, [this] {
        if (m_service && !m_updating)
            m_service->billNoController = m_billNo->toPlainText();
    });

    auto *saveHolder = new QWidget(this);
    auto *saveLayout = new QHBoxLayout(saveHolder);
    saveLayout->setContentsMargins(16, 8, 16, 16);
    m_save = new SideFill(24, saveHolder);
    m_save->setObjectName(QStringLiteral("cashSave"));
    KitKeys::setDefaultButton(this, m_save);
    m_save->setFixedHeight(48);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setFont(CommonHelper::font(16, QFont::Bold));
    saveLayout->addWidget(m_save);
    root->addWidget(saveHolder);
    connect(m_save, &QAbstractButton::clicked, this, &CashInOut::save);

    m_savedMark = new SavedMark(80, this);
    m_savedMark->setObjectName(QStringLiteral("cashSavedMark"));
    m_savedMark->hide();
}

void CashInOut::setService(CashReportService *service)
{
    if (m_service == service)
        return;
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    m_shownFocus = -1;
    if (m_service) {
        connect(m_service, &CashReportService::changed, this, &CashInOut::rebuild);
        connect(m_service, &CashReportService::partyPickerRequested, this, [this] {
            if (m_service)
                (new CashPartyDialog(window(), m_service))->showOver();
        });
    }
    rebuild();
}

void CashInOut::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    else if (event->type() == QEvent::LayoutDirectionChange)
        rebuild();
    QWidget::changeEvent(event);
}

void CashInOut::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_savedMark->setGeometry(rect());
}

void CashInOut::retranslateUi()
{
    const S &s = S::of();
    m_details->setPlaceholderText(s.enter_details());
    m_billNo->setPlaceholderText(s.add_bill_no());
    m_addItemText->setText(s.add_item());
    m_save->setText(s.save());
    m_savedMark->setText(s.transaction_successful());
    rebuild();
}

bool CashInOut::isGreen() const
{
    return m_service && m_service->editorColour == QLatin1String("green");
}

void CashInOut::rebuild()
{
    if (!m_service)
        return;
    const QScopedValueRollback<bool> updating(m_updating, true);
    const CashReportService &service = *m_service;
    const S &s = S::of();
    const bool green = isGreen();
    const QColor side = SideColors::side(green);
    const QColor deep = SideColors::sideDeep(green);

    m_header->setGreen(green);
    m_save->setGreen(green);
    m_title->setText(green ? s.cash_in() : s.cash_out());

    m_amountBox->setSide(Session::currencyPrefix, side, ParentClass::changeSize(20));
    // Every text the service writes leaves the cursor after it.
    m_amountBox->setAmount(service.amountController, int(service.amountController.size()));
    if (m_shownFocus != service.amountFocus) {
        m_shownFocus = service.amountFocus;
        m_amount->setFocus();
    }
    m_amountBox->setRow(service.showHistory, service.historyController, service.resultController);
    m_amountBox->setInvalid(service.invalidAmount);

    // The forward arrow points the way the interface reads.
    m_addItemArrow->setPixmap(KitIcons::arrow(KitIcons::Arrow::Forward,
                                              ColorClass::color(ColorClass::accent), 20,
                                              layoutDirection(), devicePixelRatioF()));
    m_itemLines->setLines(ParentClass::selectedItems);

    if (m_details->toPlainText() != service.detailsController)
        m_details->setPlainText(service.detailsController);
    if (m_billNo->toPlainText() != service.billNoController)
        m_billNo->setPlainText(service.billNoController);
    m_billBox->setVisible(Session::isMigrated);

    FormFields::setIcon(m_partyIcon, QStringLiteral("person_add"), deep, 22);
    m_partyLabel->setText(service.partyLabel.isEmpty() ? s.selectParty() : service.partyLabel);
    FormFields::setIcon(m_timeIcon, QStringLiteral("clock"), deep, 20);
    KitStyle::tint(m_timeText, deep);
    m_timeText->setText(TextForm::timeOfDay(service.entryTime));

    m_photoBox->setSlots(int(service.editorImages.size()),
                         {PhotoSlotsBox::Slot{service.photoFile1, service.photoLoading1, service.serverPhoto1},
                          PhotoSlotsBox::Slot{service.photoFile2, service.photoLoading2, service.serverPhoto2},
                          PhotoSlotsBox::Slot{service.photoFile3, service.photoLoading3, service.serverPhoto3}},
                         deep);

    m_savedMark->setVisible(service.showSavedMark);
    m_savedMark->raise();
}

void CashInOut::save()
{
    if (!m_service)
        return;
    if (m_service->invalidAmount) {
        UiBridge::showToast(QStringLiteral("Invalid Amount"));
        return;
    }
    m_service->Cash_InOut_btnSaveClick(QPointer<QObject>(this)); // not awaited
}

void CashInOut::addItem()
{
    if (!m_service)
        return;
    const QString mode = m_service->editorMode;
    const QString direction = isGreen() ? QStringLiteral("in") : QStringLiteral("out");
    // An edited entry's own quantities are not given back to the stock.
    if (openItemPicker)
        openItemPicker(mode, QStringLiteral("cash"), QStringLiteral("new"), direction);
    else if (ParentClass::neverSatisfied)
        ParentClass::neverSatisfied(mode, QStringLiteral("cash"), QStringLiteral("new"), direction); // left to run
    m_service->itemsService();
}

void CashInOut::pickTime()
{
    if (!m_service)
        return;
    const QPointer<CashReportService> service = m_service;
    EntryPickers::pickTime(this, AppClock::now().time(), [service](QTime picked) {
        if (!service)
            return;
        service->entryTime = picked;
        service->setTime(picked.toString(QStringLiteral("HH:mm")) + QStringLiteral(":00"));
    });
}

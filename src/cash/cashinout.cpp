// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashinout.h"

#include "cashpartydialog.h"
#include "cashreportservice.h"

#include <appclock.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <entryfieldfilter.h>
#include <formfields.h>
#include <entrypickers.h>
#include <kitbutton.h>
#include <kitstyle.h>
#include <parentclass.h>
#include <photoactivity.h>
#include <photoslotsbox.h>
#include <s.h>
#include <session.h>
#include <sidecolors.h>
#include <textform.h>
#include <uibridge.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr QSize s_thumb(30, 30);

// A multi-line field without a frame on its card, two lines at least.
QPlainTextEdit *cardText(const QString &name, QWidget *parent)
{
    return FormFields::growingText(name, CommonHelper::font(ParentClass::changeSize(15)), 2, parent);
}

// Object names for the parts the frame builds; the pane's own widgets get theirs in the setup
// steps. Designated initialisers have to keep the order in which the struct declares its members.
EntryFormFrame::Names names()
{
    return {
        .pane = QStringLiteral("cashInOut"),
        .header = QStringLiteral("cashInOutHeader"),
        .close = QStringLiteral("cashInOutClose"),
        .title = QStringLiteral("cashInOutTitle"),
        .card = {},
        .save = QStringLiteral("cashSave"),
        .savedMark = QStringLiteral("cashSavedMark"),
    };
}

// Takes the plain look whole and changes only the title's placing.
EntryFormFrame::Look look()
{
    EntryFormFrame::Look look = EntryFormFrame::plainLook();
    look.titleCentred = false;
    return look;
}

} // namespace

// The setup steps come before retranslateUi, which writes to m_details and m_billNo and would
// otherwise meet null pointers. No service is set yet, so the refresh it ends with returns at
// once.
CashInOut::CashInOut(QWidget *parent)
    : EntryFormFrame(names(), look(), parent)
{
    setupAmount();
    setupItemsBlock();
    setupDetails();
    setupPartyAndTime();
    setupPhotosAndBill();
    setupSaveBar();
    retranslateUi();
}

// The amount, left to right in every language.
void CashInOut::setupAmount()
{
    // Kept for amountField(); refresh fills the amount through showAmount and does not touch this
    // pointer.
    m_amount = setupAmountBox(m_service)->field();
}

void CashInOut::setupItemsBlock()
{
    QAbstractButton *addItem = setupItems(QStringLiteral("cashItemsBox"), QStringLiteral("cashAddItem"));
    connect(addItem, &QAbstractButton::clicked, this, &CashInOut::addItem);
}

void CashInOut::setupDetails()
{
    DecoratedBox *detailsBox = addTextCard();
    m_details = cardText(QStringLiteral("cashDetailsField"), detailsBox);
    detailsBox->layout()->addWidget(m_details);
    // The handler looks up m_service when text is typed, so this one connection serves whichever
    // service is set later. Without a service the text goes nowhere.
    onTyped(m_details, [this](const QString &text) {
        if (m_service)
            m_service->setDetails(text);
    });
}

void CashInOut::setupPartyAndTime()
{
    // tapBox hands back its icon and label through the pointer arguments; refresh later fills
    // both.
    KitButton *party = tapBox(QStringLiteral("cashPartyLine"), QStringLiteral("cashPartyLabel"), &m_partyIcon,
                              &m_partyLabel, KitStyle::ink());
    KitButton *time = tapBox(QStringLiteral("cashTimeBox"), QStringLiteral("cashTimeText"), &m_timeIcon, &m_timeText,
                             KitStyle::ink());
    addPair(party, time);
    connect(party, &QAbstractButton::clicked, this, [this] {
        // The pane goes along as a QPointer, which turns null if the pane is deleted while the
        // service still holds it.
        if (m_service)
            m_service->partyDialog(QPointer<QObject>(this));
    });
    connect(time, &QAbstractButton::clicked, this, &CashInOut::pickTime);
}

void CashInOut::setupPhotosAndBill()
{
    m_photoBox = new PhotoSlotsBox(s_thumb, rowParent());
    m_photoBox->setObjectName(QStringLiteral("cashPhotoBox"));
    m_photoBox->setWord(QStringLiteral("Photos"));
    connect(m_photoBox, &QAbstractButton::clicked, this, [this] {
        if (m_service)
            m_service->getImages();
    });
    connect(m_photoBox, &PhotoSlotsBox::stripClicked, this, [this] {
        if (m_service)
            PhotoActivity::open(window(), m_service->editorImages);
    });
    // The slot number is passed on as text, so slot 2 asks for "2".
    connect(m_photoBox, &PhotoSlotsBox::downloadRequested, this, [this](int slot) {
        if (m_service)
            m_service->Cash_InOut_getTrxImagesById(QString::number(slot)); // not awaited
    });
    // Slots count from 1, in the order in which refresh lists the photos. Each has its own delete
    // dialog in the service, and any other number does nothing.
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
    // The row is built around the finished photo box and returns the bill box, which the bill
    // field then needs as its parent.
    m_billBox = setupPhotosRow(m_photoBox, 1, QStringLiteral("cashBillBox"));
    m_billNo = cardText(QStringLiteral("cashBillField"), m_billBox);
    EntryFieldFilter::install(EntryFieldFilter::CashBillNo, m_billNo);
    m_billBox->layout()->addWidget(m_billNo);
    onTyped(m_billNo, [this](const QString &text) {
        if (m_service)
            m_service->setBillNo(text);
    });
}

// Setting the same service again returns early, which keeps the connections single; a doubled one
// would open two party dialogs for one request. The old service is disconnected before the pointer
// changes, or its signals would still reach this pane. Null is accepted: the pane then keeps what
// it last showed, as refresh does nothing without a service.
void CashInOut::setService(CashReportService *service)
{
    if (m_service == service)
        return;
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    // Done before the refresh below, which passes the new service's amountFocus to showAmount.
    forgetAmountFocus();
    if (m_service) {
        connect(m_service, &CashReportService::changed, this, &CashInOut::refresh);
        connect(m_service, &CashReportService::partyPickerRequested, this, [this] {
            if (m_service)
                (new CashPartyDialog(window(), m_service))->showOver();
        });
    }
    refresh();
}

// Only the placeholders are set here. The title and the party prompt also depend on the language,
// but refresh writes those, so it has to follow.
void CashInOut::retranslateUi()
{
    const S &s = S::of();
    m_details->setPlaceholderText(s.enter_details());
    m_billNo->setPlaceholderText(s.add_bill_no());
    refresh();
}

void CashInOut::closeForm()
{
    if (m_service)
        m_service->closeCashInout(QPointer<QObject>(this));
}

// Any colour other than "green", and a missing service too, counts as Cash Out. The title, the
// side colours and the direction given to the item picker all rest on this one answer.
bool CashInOut::isGreen() const
{
    return m_service && m_service->editorColour == QLatin1String("green");
}

// Copies the service's state into the widgets, and runs on each changed signal as well as after a
// change of service or language.
void CashInOut::refresh()
{
    if (!m_service)
        return;
    // The guard needs a name to last until refresh returns; an unnamed result would be destroyed
    // at the end of this line, before any field is written.
    const auto guard = updating();
    const CashReportService &service = *m_service;
    const S &s = S::of();
    const bool green = isGreen();
    const QColor side = SideColors::side(green);
    const QColor deep = SideColors::sideDeep(green);

    setGreen(green);
    title()->setText(green ? s.cash_in() : s.cash_out());

    // Every text the service writes leaves the cursor after it.
    showAmount({side, qreal(ParentClass::changeSize(20)), service.amountController,
                int(service.amountController.size()), service.amountFocus, service.showHistory,
                service.historyController, service.resultController, service.invalidAmount});

    // The items come from a static list in ParentClass and not from the service, so a change to
    // that list shows here only once a refresh runs.
    showItems(ParentClass::selectedItems);

    showText(m_details, service.detailsController);
    showText(m_billNo, service.billNoController);
    // Only the visibility depends on the session; the bill number is written to the field either
    // way.
    m_billBox->setVisible(Session::isMigrated);

    FormFields::setIcon(m_partyIcon, QStringLiteral("person_add"), deep, 22);
    m_partyLabel->setText(service.partyLabel.isEmpty() ? s.selectParty() : service.partyLabel);
    FormFields::setIcon(m_timeIcon, QStringLiteral("clock"), deep, 20);
    KitStyle::tint(m_timeText, deep);
    m_timeText->setText(TextForm::timeOfDay(service.entryTime));

    // The order fixes the slot numbers: photoFile1 is the slot that the download and remove
    // handlers receive as 1. The count is that of editorImages and is passed apart from the three
    // slots.
    m_photoBox->setSlots(int(service.editorImages.size()),
                         {PhotoSlotsBox::Slot{service.photoFile1, service.photoLoading1, service.serverPhoto1},
                          PhotoSlotsBox::Slot{service.photoFile2, service.photoLoading2, service.serverPhoto2},
                          PhotoSlotsBox::Slot{service.photoFile3, service.photoLoading3, service.serverPhoto3}},
                         deep);

    showSaved(service.showSavedMark);
}

// An amount the service has marked invalid stops here with a toast, and no save is started.
// Otherwise the call is started and not waited for, so returning from here does not mean that the
// entry is stored.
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

// For a Cash In entry the picker receives the editor mode, "cash", "new" and "in". A picker set on
// this pane goes before the one in ParentClass; if neither is set, none opens. itemsService is
// called in all three cases.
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
    // The callback holds its own pointer to the service. A time picked late therefore goes to the
    // service that was set when the picker opened, even if the pane has another by then, and is
    // dropped if that service is gone.
    const QPointer<CashReportService> service = m_service;
    EntryPickers::pickTime(this, AppClock::now().time(), [service](QTime picked) {
        if (!service)
            return;
        service->setEntryTime(picked);
    });
}

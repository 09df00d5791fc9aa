// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "invoiceinout.h"

#include "billinoutservice.h"
#include "billpartydialog.h"

#include <appclock.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <entryfieldfilter.h>
#include <formfields.h>
#include <entrypickers.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <parentclass.h>
#include <photoactivity.h>
#include <photoslotsbox.h>
#include <s.h>
#include <sidecolors.h>
#include <textform.h>
#include <uibridge.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// Ties the bill editor's widgets to a BillInOutService, which the form creates as its child.
// Control runs in a circle: typing and clicks call the service, its changed signal calls refresh,
// and refresh writes the service's fields back into the widgets. The widgets are therefore only a
// view, and a value set on them directly lasts until the next refresh. Party, date and time are
// picked in dialogs of their own, whose results also go to the service first.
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


// The frame builds these parts itself, so the object names this form wants for them are handed
// over here.
EntryFormFrame::Names names()
{
    return {
        .pane = QStringLiteral("invoiceInOut"),
        .header = QStringLiteral("invoiceHeader"),
        .close = QStringLiteral("invoiceClose"),
        .title = QStringLiteral("invoiceTitle"),
        .card = QStringLiteral("invoiceCard"),
        .save = QStringLiteral("invoiceSave"),
        .savedMark = QStringLiteral("invoiceSavedMark"),
    };
}

EntryFormFrame::Look look()
{
    EntryFormFrame::Look look = EntryFormFrame::cardLook();
    look.saveFont = CommonHelper::font(ParentClass::changeSize(14));
    // Given as a function and not as a text, so that the wording can be fetched when it is needed.
    look.savedText = &S::transaction_saved;
    return look;
}

} // namespace

InvoiceInOut::InvoiceInOut(QWidget *parent)
    : EntryFormFrame(names(), look(), parent)
    , m_service(new BillInOutService(this))
{
    // A bill is always on the red side.
    setGreen(false);
    title()->setText(kTitle);
    // The setup calls create the widgets and have to come before setupService: from there on a
    // changed signal can run refresh, which uses them without checking for null. retranslateUi
    // comes last, fills in the texts and ends with a refresh of its own.
    setupAmount();
    setupItemsBlock();
    setupDetails();
    setupSettle();
    setupPhotosAndBill();
    setupDateAndTime();
    setupSaveBar();
    setupService();
    retranslateUi();
}

InvoiceInOut::~InvoiceInOut()
{
    // The service is a child object, deleted by the base class destructor after this body, so it
    // is still whole here.
    m_service->dispose();
}

void InvoiceInOut::setupService()
{
    // Connected before the calls below, so that changes they signal already reach the form.
    connect(m_service, &BillInOutService::changed, this, &InvoiceInOut::refresh);
    // Each request makes a new dialog over the window. The service can close it again through the
    // signal that the dialog connects to.
    connect(m_service, &BillInOutService::partyDialogRequested, this,
            [this] { (new BillPartyDialog(window(), m_service))->showOver(); });
    // A new bill; an edit arrives over "editBill".
    m_service->setData(QString(), QString(), QString(), QString(), 0, QString(), QString(),
                       QPointer<QObject>(this)); // not awaited
    m_service->clearItemx();
    m_service->startListenEditt();
    m_service->itemsService();
}

void InvoiceInOut::closeForm()
{
    // The form does not close itself but leaves that to the service.
    m_service->closeEditor();
}

// The amount: the box lays itself out left to right in every language.
void InvoiceInOut::setupAmount()
{
    m_amount = setupAmountBox(m_service)->field();
}

void InvoiceInOut::setupItemsBlock()
{
    QAbstractButton *addItem = setupItems(QStringLiteral("invoiceItemsBox"), QStringLiteral("invoiceAddItem"));
    connect(addItem, &QAbstractButton::clicked, this, &InvoiceInOut::addItem);
}

void InvoiceInOut::setupDetails()
{
    DecoratedBox *detailsBox = addTextCard();
    m_details = growingField(QStringLiteral("invoiceDetailsField"), detailsBox);
    detailsBox->layout()->addWidget(m_details);
    // The typed text goes straight to the service, and refresh later shows the service's copy.
    onTyped(m_details, [this](const QString &text) { m_service->setDetails(text); });
}

// Cash or credit, and the party.
void InvoiceInOut::setupSettle()
{
    QWidget *card = rowParent();
    auto *settleRow = new QHBoxLayout;
    settleRow->setSpacing(8);
    static const char *const names[2] = {"invoiceCash", "invoiceCredit"};
    // The index ties three places together: 0 is cash and 1 is credit here, in the texts set by
    // retranslateUi and in the service's cashCredit. A new order has to be made in all of them.
    for (int index = 0; index < 2; ++index) {
        auto *segment = new KitButton(card);
        segment->setObjectName(QLatin1String(names[index]));
        segment->setCursor(Qt::PointingHandCursor);
        segment->setMinimumSize(72, 44);
        segment->setTextColor(red());
        segment->setFont(CommonHelper::font(ParentClass::changeSize(14), QFont::DemiBold));
        // The click only reports the choice; the button's border changes when refresh reads it
        // back. The QPointer turns null if the form is deleted in the meantime.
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
    // The party box has all the stretch while it is visible. When refresh hides it, this spacer
    // takes the free width and keeps the two buttons at the leading edge.
    settleRow->addStretch(0);
    column()->addLayout(settleRow);
    connect(m_partyClear, &QToolButton::clicked, this, [this] { m_service->clearparty(); });
}

void InvoiceInOut::setupPhotosAndBill()
{
    m_photoBox = new PhotoSlotsBox(s_thumb, rowParent());
    m_photoBox->setObjectName(QStringLiteral("invoicePhotoBox"));
    m_photoBox->setWord(QStringLiteral("Photo"));
    m_photoBox->setMinimumSize(160, 50);
    connect(m_photoBox, &QAbstractButton::clicked, this, [this] { m_service->getImages(); });
    connect(m_photoBox, &PhotoSlotsBox::stripClicked, this,
            [this] { PhotoActivity::open(window(), m_service->images); });
    connect(m_photoBox, &PhotoSlotsBox::downloadRequested, this, [this](int slot) {
        const QList<ImageModel> &images = m_service->images;
        // Slots count from 1 and the list from 0, so slot 2 is images.at(1). A slot without a
        // photo is ignored, which also keeps the index below in range.
        if (slot < 1 || slot > images.size())
            return;
        // A copy, so the photo stays valid for the call even if the service changes its list
        // meanwhile.
        const ImageModel photo = images.at(slot - 1);
        if (slot == 1)
            m_service->donwnload1(photo); // not awaited
        else if (slot == 2)
            m_service->donwnload2(photo);
        else
            m_service->donwnload3(photo);
    });
    // Each slot has its own call in the service, and a number outside 1 to 3 does nothing.
    connect(m_photoBox, &PhotoSlotsBox::removeRequested, this, [this](int slot) {
        const QPointer<QObject> over(this);
        if (slot == 1)
            m_service->picOneDeleteDialog(over);
        else if (slot == 2)
            m_service->picTwoDeleteDialog(over);
        else if (slot == 3)
            m_service->picThreeDeleteDialog(over);
    });
    DecoratedBox *billBox = setupPhotosRow(m_photoBox, 1, QStringLiteral("invoiceBillBox"));
    m_bill = growingField(QStringLiteral("invoiceBillField"), billBox);
    billBox->layout()->addWidget(m_bill);
    onTyped(m_bill, [this](const QString &text) { m_service->setBill(text); });
}

void InvoiceInOut::setupDateAndTime()
{
    const When when = setupWhenRow(QStringLiteral("invoiceDate"), QStringLiteral("invoiceDateText"),
                                   QStringLiteral("invoiceTime"), QStringLiteral("invoiceTimeText"), red());
    connect(when.date, &QAbstractButton::clicked, this, &InvoiceInOut::pickDate);
    connect(when.time, &QAbstractButton::clicked, this, &InvoiceInOut::pickTime);
}

// Sets the texts that depend on the language alone. The party label also depends on the service,
// so refresh sets it, and has to run afterwards.
void InvoiceInOut::retranslateUi()
{
    const S &s = S::of();
    m_details->setPlaceholderText(s.enter_details());
    m_bill->setPlaceholderText(s.add_bill());
    m_settle[0]->setText(s.cash());
    m_settle[1]->setText(s.credit());
    refresh();
}

void InvoiceInOut::refresh()
{
    // Kept in a named variable so that it lasts until refresh returns; an unnamed temporary would
    // already end on this line.
    const auto guard = updating();
    const BillInOutService &service = *m_service;
    const S &s = S::of();
    const bool dark = CommonHelper::isDark();
    // In dark mode this colour gives way to the normal ink, while the icons and borders below stay
    // red.
    const QColor when = dark ? KitStyle::ink() : red();

    title()->setText(kTitle);

    // Every text the service writes leaves the cursor after it.
    showAmount({red(), qreal(ParentClass::changeSize(16)), service.amountController,
                int(service.amountController.size()), service.amountFocus, service.showCalc,
                service.historyController, service.resultController, service.invalidAmount});

    // The chosen items come from a static list in ParentClass, not from a field of the service.
    showItems(ParentClass::selectedItemsINOUt);

    showText(m_details, service.detailsController);
    showText(m_bill, service.billController);

    for (size_t index = 0; index < m_settle.size(); ++index) {
        // Starts from a fresh decoration each time, so the border of an earlier choice does not
        // stay behind. The service's cashCredit needs an entry for each of the two buttons.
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
    // Follows the path and not the label: a label without a party path gets no clear button.
    m_partyClear->setVisible(!service.partyPath.isEmpty());

    // All three slots are passed whatever the number of images, which goes in separately. The
    // downloading flag belongs to the first slot; the other two pass false.
    m_photoBox->setSlots(int(service.images.size()),
                         {PhotoSlotsBox::Slot{service.file1, service.downloading, false},
                          PhotoSlotsBox::Slot{service.file2, false, false},
                          PhotoSlotsBox::Slot{service.file3, false, false}},
                         red());

    showWhen(service.dateLabel, TextForm::timeOfDay(service.timeOfDay), red(), when);

    showSaved(service.isSaved);
}

void InvoiceInOut::save()
{
    // An invalid amount ends in a toast, and the service is not asked to save.
    if (m_service->invalidAmount) {
        UiBridge::showToast(QStringLiteral("Invalid Amount"));
        return;
    }
    m_service->btnSaveClick(); // not awaited
}

void InvoiceInOut::addItem()
{
    // A callable that may not be set, in which case the click does nothing. It is given the
    // service's types and is not waited for.
    if (ParentClass::neverSatisfied)
        ParentClass::neverSatisfied(m_service->types, QStringLiteral("invoice"), QString(),
                                    QStringLiteral("out")); // left to run
}

void InvoiceInOut::pickDate()
{
    // The picker answers through a callback, by which time the form and its child service may be
    // gone. The QPointer is null then and the pick is dropped; capturing this instead would leave
    // a dangling pointer.
    const QPointer<BillInOutService> service = m_service;
    // The picker is English whatever the interface language; the
    // application's locale is left as it is.
    EntryPickers::pickDate(this, m_service->pickedDate.date(), [service](QDate picked) {
        if (!service)
            return;
        service->setPickedDate(picked);
    });
}

void InvoiceInOut::pickTime()
{
    const QPointer<BillInOutService> service = m_service;
    // Opens at the clock's present time, unlike the date picker, which opens at the date already
    // picked. The callback checks the service for the same reason as there.
    EntryPickers::pickTime(this, AppClock::now().time(), [service](QTime picked) {
        if (!service)
            return;
        service->setTimeOfDay(picked);
    });
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockinout.h"

#include "stockinoutphotos.h"
#include "stockinoutservice.h"
#include "stockpartydialog.h"

#include <appclock.h>
#include <biditext.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <entryfieldfilter.h>
#include <entrypickers.h>
#include <formfields.h>
#include <kitbutton.h>
#include <kitstyle.h>
#include <overlaydialog.h>
#include <parentclass.h>
#include <s.h>
#include <session.h>
#include <sidecolors.h>
#include <textform.h>
#include <usertext.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A free-text field on its card, growing with its text; the details' filter
// drops every character outside its list, typed or pasted.
QPlainTextEdit *filteredField(const QString &name, QWidget *parent)
{
    QPlainTextEdit *field = FormFields::growingText(
        name, CommonHelper::font(ParentClass::changeSize(14)), 1, parent);
    // The bill number goes through the same filter, since setupPhotosAndBill() makes its field
    // here too.
    EntryFieldFilter::install(EntryFieldFilter::FreeText, field);
    return field;
}

// One of the three number boxes: bold text in the form's colour.
QLineEdit *numberField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFrame(false);
    // Only a hint to on-screen keyboards: it does not reject letters typed on a hardware keyboard
    // or pasted in.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setFont(CommonHelper::font(ParentClass::changeSize(16), QFont::Bold));
    field->setMinimumHeight(44);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return field;
}


// A text the service wrote leaves the cursor after it.
void setFieldText(QLineEdit *field, const QString &text)
{
    UserText::show(field, text);
}

// Free functions, like look() below, because the base class takes both values before any member of
// StockInOut exists.
EntryFormFrame::Names names()
{
    return {
        .pane = QStringLiteral("stockInOut"),
        .header = QStringLiteral("stockFormHeader"),
        .close = QStringLiteral("stockFormClose"),
        .title = QStringLiteral("stockFormTitle"),
        .card = QStringLiteral("stockFormCard"),
        .save = QStringLiteral("stockFormSave"),
        .savedMark = QStringLiteral("stockFormSuccess"),
    };
}

// The header holds the item's name and the direction, on two lines at most.
EntryFormFrame::Look look()
{
    // Starts from the shared card look, so whatever is not set below follows the other card forms.
    EntryFormFrame::Look look = EntryFormFrame::cardLook();
    look.headerHeight = 56;
    look.headerGrows = true;
    look.headerMargins = {8, 4, 8, 4};
    look.titleMaxLines = 2;
    return look;
}

} // namespace

// The unnamed seventh string is the entry count in StockHome's call and is ignored, but it must
// keep its position because `types` follows it. All the values are QStrings, so two swapped
// arguments still compile; note that setData() takes them in another order than this constructor.
StockInOut::StockInOut(QString phone, QString name, QString cId, QString tId, QString color,
                       QString from, QString, QString types, QWidget *parent)
    : EntryFormFrame(names(), look(), parent)
    , m_service(new StockInOutService(this))
    , m_name(name)
{
    // The setup order matters. The numbers and the party row are both appended to column(), so the
    // call order is their order on screen. setupService() comes after the widgets because it
    // connects refresh(), which writes to all of them, and before setData(), so that a change
    // announced during the load is not missed.
    setupNumbers();
    setupDetails();
    setupDateAndTime();
    setupPhotosAndBill();
    setupParty();
    setupSaveBar();
    setupService();
    m_service->setData(cId, phone, color, from, types, tId, QPointer<QObject>(this)); // not awaited
    m_service->startListenInOut();
    retranslateUi();
    // Tells the service at once that the quantity is the active box. The real focus comes with the
    // timer below, whose FocusIn reports it again through eventFilter().
    m_service->qtyFocus();
    // Not yet shown: the quantity takes the focus once the pane is, so typed
    // digits are not lost.
    QTimer::singleShot(0, m_qty, [qty = m_qty] { qty->setFocus(); });
}

StockInOut::~StockInOut()
{
    // The service is a child of this form and so outlives this destructor's body, being destroyed
    // by the base classes. Cut off here, a late signal from it cannot call refresh() on a form
    // whose own members are gone.
    disconnect(m_service, nullptr, this, nullptr);
}

void StockInOut::setupService()
{
    StockPartyDialog::install(m_service, this);
    connect(m_service, &StockInOutService::changed, this, &StockInOut::refresh);
    connect(m_service, &StockInOutService::exitConfirmationRequested, this, [this] {
        // The answer comes later, when the form may have closed and taken its service along, hence
        // the weak pointer. OK calls closeForm() on the service; Cancel leaves the form and its
        // texts as they are.
        const QPointer<StockInOutService> service(m_service);
        showDialogs([service] {
            if (service)
                service->closeForm();
        });
    });
}

// Quantity, rate, amount: left to right in every language.
void StockInOut::setupNumbers()
{
    auto *numbers = new QWidget(rowParent());
    numbers->setObjectName(QStringLiteral("stockFormNumbers"));
    numbers->setLayoutDirection(Qt::LeftToRight);
    auto *numberRow = new QHBoxLayout(numbers);
    numberRow->setContentsMargins(0, 0, 0, 0);
    numberRow->setSpacing(8);
    m_qty = numberField(QStringLiteral("stockFormQty"), numbers);
    m_rate = numberField(QStringLiteral("stockFormRate"), numbers);
    m_amount = numberField(QStringLiteral("stockFormAmount"), numbers);
    for (QLineEdit *field : {m_qty, m_rate, m_amount}) {
        DecoratedBox *box = CommonHelper::box(CommonHelper::strokeboxDecoration(), numbers);
        auto *boxLayout = new QHBoxLayout(box);
        boxLayout->setContentsMargins(10, 0, 10, 0);
        field->setParent(box);
        boxLayout->addWidget(field);
        numberRow->addWidget(box, 1);
        // QLineEdit has no signal for gaining focus, so eventFilter() watches for it and tells the
        // service which box is active.
        field->installEventFilter(this);
    }
    column()->addWidget(numbers);
    // The user's changes only: a result the service writes into a field is not one.
    UserText::connect(m_qty, this, [this](const QString &text) { m_service->qtyOnTextChange(text); });
    // The service's names are shifted against the boxes: edAmount stands for the rate and etTotal
    // for the amount, here as in eventFilter().
    UserText::connect(m_rate, this, [this](const QString &text) { m_service->edAmountOnTextChange(text); });
    UserText::connect(m_amount, this, [this](const QString &text) { m_service->etTotalOnTextChange(text); });
}

void StockInOut::setupDetails()
{
    DecoratedBox *detailsBox = addTextCard();
    m_details = filteredField(QStringLiteral("stockFormDetails"), detailsBox);
    m_details->setMinimumHeight(56);
    detailsBox->layout()->addWidget(m_details);
    onTyped(m_details, [this](const QString &text) { m_service->setDetails(text); });
}

void StockInOut::setupDateAndTime()
{
    const When when = setupWhenRow(QStringLiteral("stockFormDate"), QStringLiteral("stockFormDateText"),
                                   QStringLiteral("stockFormTime"), QStringLiteral("stockFormTimeText"),
                                   KitStyle::ink());
    connect(when.date, &QAbstractButton::clicked, this, &StockInOut::pickDate);
    connect(when.time, &QAbstractButton::clicked, this, &StockInOut::pickTime);
}

void StockInOut::setupPhotosAndBill()
{
    m_photos = new StockInOutPhotos(rowParent());
    m_photos->setObjectName(QStringLiteral("stockFormPhotos"));
    m_photos->setService(m_service);
    // Kept as a member because refresh() shows or hides the whole box, not just the field in it.
    m_billBox = setupPhotosRow(m_photos, 1, QStringLiteral("stockFormBillBox"));
    m_bill = filteredField(QStringLiteral("stockFormBill"), m_billBox);
    m_billBox->layout()->addWidget(m_bill);
    onTyped(m_bill, [this](const QString &text) { m_service->setBill(text); });
}

void StockInOut::setupParty()
{
    auto *party = new KitButton(rowParent());
    party->setObjectName(QStringLiteral("stockFormParty"));
    party->setDecoration(CommonHelper::strokeboxDecoration());
    party->setCursor(Qt::PointingHandCursor);
    party->setMinimumHeight(50);
    auto *partyLayout = new QHBoxLayout(party);
    partyLayout->setContentsMargins(10, 0, 10, 0);
    m_partyIcon = FormFields::iconLabel(party);
    partyLayout->addWidget(m_partyIcon);
    m_partyText = CommonHelper::CommonTextleft2(QString(), KitStyle::ink(), ParentClass::changeSize(14), party);
    m_partyText->setObjectName(QStringLiteral("stockFormPartyText"));
    // The text covers most of the button, so clicks on it must pass through to the button beneath.
    m_partyText->setAttribute(Qt::WA_TransparentForMouseEvents);
    partyLayout->addWidget(m_partyText, 1);
    column()->addWidget(party);
    // window() is asked for at the click, not in the constructor: StockHome makes the form without
    // a parent and places it afterwards, so until then window() would be the form itself.
    connect(party, &QAbstractButton::clicked, this,
            [this] { m_service->partyDialog(QPointer<QObject>(window())); });
}

void StockInOut::save()
{
    // Nothing here waits for the result. The saved mark appears when the service announces a
    // change and refresh() finds showSuccess set.
    m_service->btnSaveClick(QPointer<QObject>(window())); // not awaited
}

void StockInOut::closeForm()
{
    // The view does not close itself: the service decides, and may first ask through
    // exitConfirmationRequested, which setupService() answers with showDialogs().
    m_service->closeButton(QPointer<QObject>(this));
}

bool StockInOut::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_qty)
            m_service->qtyFocus();
        else if (watched == m_rate)
            m_service->edAmountfocus();
        else if (watched == m_amount)
            m_service->edtotalFocus();
    }
    // The filter only observes. The event goes on to the field, which still needs it to show its
    // cursor.
    return QWidget::eventFilter(watched, event);
}

void StockInOut::retranslateUi()
{
    const S &s = S::of();
    m_qty->setPlaceholderText(s.qty());
    m_rate->setPlaceholderText(s.rate());
    m_amount->setPlaceholderText(s.amount());
    m_details->setPlaceholderText(s.enter_details());
    m_bill->setPlaceholderText(s.add_bill_no());
    // The party prompt also depends on the language but is set in refresh(). For the constructor
    // this call is the first drawing of the form as well.
    refresh();
}

void StockInOut::refresh()
{
    // Held to the end of the method so that it spans the writes below; without a name it would be
    // gone after this line.
    const auto guard = updating();
    const StockInOutService &service = *m_service;
    const S &s = S::of();
    // Before the first fill the map's colour is not known yet: green is the
    // colour of a stock in, the form's first look.
    const bool green = service.direction.isEmpty() || service.isGreen();
    const QColor side = SideColors::side(green);
    const QColor deep = SideColors::sideDeep(green);

    // One flag drives the frame, title and figures. With an empty direction `green` is true and an
    // item "Rice" gives "Rice - In"; with a direction set and isGreen() false it gives "Rice -
    // Out".
    setGreen(green);
    // Isolated so that a right-to-left item name cannot pull the dash and the English word to its
    // other side.
    title()->setText(BidiText::isolated(m_name) + QStringLiteral(" - ") + (green ? QStringLiteral("In") : QStringLiteral("Out")));

    // Set again at each refresh because the direction can change while the form is open. The base
    // is transparent to let the box's decoration show, and the placeholder has its own colour so
    // that an empty box's hint does not take the direction's.
    for (QLineEdit *field : {m_qty, m_rate, m_amount}) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, side);
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::PlaceholderText, KitStyle::mutedInk());
        field->setPalette(palette);
    }
    setFieldText(m_qty, service.qtyController);
    setFieldText(m_rate, service.rateController);
    setFieldText(m_amount, service.amountController);

    showText(m_details, service.detailsController);
    showText(m_bill, service.billController);
    // The bill text above is written even while the box is hidden, so it is current whenever the
    // box appears.
    m_billBox->setVisible(Session::isMigrated);

    showWhen(service.dateLabel, TextForm::timeOfDay(service.timeOfDay), deep,
             CommonHelper::isDark() ? QColor(Qt::white) : deep);

    FormFields::setIcon(m_partyIcon, QStringLiteral("person_add"), deep, 22);
    // A label has no placeholder of its own, so an empty party text is replaced by the prompt in
    // muted ink.
    m_partyText->setText(service.partyFieldText.isEmpty() ? s.selectParty() : service.partyFieldText);
    KitStyle::tint(m_partyText, service.partyFieldText.isEmpty() ? KitStyle::mutedInk() : KitStyle::ink());

    showSaved(service.showSuccess);
}

void StockInOut::pickDate()
{
    // The picker answers after this method has returned, and the form may be closed by then, so
    // both pickers hold the service weakly. They store the choice in the service only; the labels
    // follow from it in refresh().
    const QPointer<StockInOutService> service = m_service;
    // The calendar is English whatever the interface language; the
    // application's own language is never switched for it.
    EntryPickers::pickDate(this, m_service->pickedDate.date(), [service](QDate picked) {
        if (!service)
            return;
        service->setPickedDate(picked);
    });
}

void StockInOut::pickTime()
{
    const QPointer<StockInOutService> service = m_service;
    EntryPickers::pickTime(this, AppClock::now().time(), [service](QTime picked) {
        if (!service)
            return;
        service->setTimeOfDay(picked);
    });
}

void StockInOut::showDialogs(std::function<void()> confirmed)
{
    const S &s = S::of();
    // Filled in by smallDialog(), so the layout can be made only after that call.
    QWidget *body = nullptr;
    OverlayDialog *dialog = EntryPickers::smallDialog(this, s.exit_without_saving(), &body,
                                                      s.cancel().toUpper(), s.ok().toUpper());
    dialog->setObjectName(QStringLiteral("stockFormExitDialog"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CommonHelper::CommonTextleft2(s.changes_will_not_be_saved(), KitStyle::ink(), 14, body));
    // Only acceptance is connected, so cancelling does nothing to the form. The callback is moved
    // into the connection because it must outlive this call, and with `this` as context the
    // connection ends if the form goes first.
    connect(dialog, &OverlayDialog::accepted, this, [confirmed = std::move(confirmed)] {
        if (confirmed)
            confirmed();
    });
    dialog->showOver();
}

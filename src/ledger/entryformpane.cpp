// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "entryformpane.h"

#include "counterpartydialog.h"
#include "entryfieldfilter.h"
#include "homeclassservice.h"

#include <banklogo.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <entrypickers.h>
#include <kitaccessible.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <overlaydialog.h>
#include <parentclass.h>
#include <photoslotsbox.h>
#include <s.h>
#include <session.h>
#include <sidecolors.h>
#include <textform.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the entry form's rows once and afterwards only repaints them from the HomeClassService,
// which holds the entry. Control handlers pass clicks and typed text to the service; its changed()
// signal runs refresh, which writes the service's values back into the widgets. The service comes
// through setService after construction and may be null or destroyed, so handlers test m_service
// when they run. The pane itself keeps widgets, the service pointer and two optional callbacks for
// items and photo removal.
constexpr QSize s_thumb(44, 44);

// A text field without a frame on the card, its ink given.
void plainField(QWidget *field, const QColor &ink, qreal pixelSize, int weight = QFont::Normal)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::Base, Qt::transparent);
    // Placeholders get the muted ink whatever ink the caller gives, so a hint stays distinct from
    // typed text.
    palette.setColor(QPalette::PlaceholderText, KitStyle::mutedInk());
    field->setPalette(palette);
    field->setFont(CommonHelper::font(pixelSize, weight));
    // Qt gives the two field types no common call to drop the frame: QLineEdit has setFrame, while
    // QPlainTextEdit inherits setFrameShape from QFrame.
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->setFrame(false);
    if (auto *text = qobject_cast<QPlainTextEdit *>(field))
        text->setFrameShape(QFrame::NoFrame);
}

EntryFormFrame::Names names()
{
    return {
        .pane = QStringLiteral("entryFormPane"),
        .header = {},
        .close = QStringLiteral("entryFormClose"),
        .title = QStringLiteral("entryFormTitle"),
        .card = {},
        .save = QStringLiteral("entrySave"),
        .savedMark = QStringLiteral("saveSuccess"),
    };
}

EntryFormFrame::Look look()
{
    EntryFormFrame::Look look = EntryFormFrame::plainLook();
    look.titleMaxHeight = 52;
    look.savedRing = 88;
    return look;
}

} // namespace

EntryFormPane::EntryFormPane(QWidget *parent)
    : EntryFormFrame(names(), look(), parent)
{
    setupAmount();
    setupItemsBlock();
    setupImagesLabel();
    setupNotes();
    setupDateAndTime();
    setupPhotosAndBill();
    setupCounter();
    setupSaveBar();
    // Must come last: it writes to m_notes, m_billNo and m_imagesLabel, which the setup calls
    // above create. Its refresh returns at once here, as no service is set yet.
    retranslateUi();
}

// a. Amount box, left to right in every language.
void EntryFormPane::setupAmount()
{
    m_amount = setupAmountBox(m_service)->field();
}

// b. Items block.
void EntryFormPane::setupItemsBlock()
{
    QAbstractButton *addItem = setupItems(QStringLiteral("itemsBlock"), QStringLiteral("addItemRow"));
    connect(addItem, &QAbstractButton::clicked, this, &EntryFormPane::addItem);
}

// c. "Images".
void EntryFormPane::setupImagesLabel()
{
    m_imagesLabel = CommonHelper::CommonTextboldleft(QString(), KitStyle::titleInk(), 15, rowParent());
    column()->addWidget(m_imagesLabel);
}

// d. Details.
void EntryFormPane::setupNotes()
{
    DecoratedBox *notesBox = addTextCard();
    m_notes = new QPlainTextEdit(notesBox);
    m_notes->setObjectName(QStringLiteral("notesField"));
    m_notes->setFixedHeight(72);
    plainField(m_notes, KitStyle::ink(), ParentClass::changeSize(15));
    notesBox->layout()->addWidget(m_notes);
    // The handler reads m_service at each edit instead of capturing it, so setService can change
    // the service without connecting the controls again. The other control handlers work the same
    // way.
    onTyped(m_notes, [this](const QString &text) {
        if (m_service)
            m_service->setNotes(text);
    });
}

// e. Date and time.
void EntryFormPane::setupDateAndTime()
{
    const When when = setupWhenRow(QStringLiteral("dateBox"), QStringLiteral("dateText"), QStringLiteral("timeBox"),
                                   QStringLiteral("timeText"), KitStyle::ink());
    connect(when.date, &QAbstractButton::clicked, this, &EntryFormPane::pickDate);
    connect(when.time, &QAbstractButton::clicked, this, &EntryFormPane::pickTime);
}

// f. Photos and bill number.
void EntryFormPane::setupPhotosAndBill()
{
    m_photoBox = new PhotoSlotsBox(s_thumb, rowParent());
    // An installed removePhoto takes the request alone; the service's own dialogs are used only
    // when it is unset. Slots count from 1, so slot 2 opens picTwoDeleteDialog, and any number
    // other than 1 or 2 is treated as slot 3.
    connect(m_photoBox, &PhotoSlotsBox::removeRequested, this, [this](int slot) {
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
    // The service takes the slot as text, so slot 3 is passed as "3". QCoro starts a task at the
    // call, so the returned task can be dropped without waiting for it.
    connect(m_photoBox, &PhotoSlotsBox::downloadRequested, this, [this](int slot) {
        if (m_service)
            m_service->getTrxImagesById(QString::number(slot));
    });
    connect(m_photoBox, &QAbstractButton::clicked, this, [this] {
        if (m_service)
            m_service->getImages();
    });
    m_billBox = setupPhotosRow(m_photoBox, 0, QString());
    m_billNo = new QPlainTextEdit(m_billBox);
    m_billNo->setObjectName(QStringLiteral("billNoField"));
    m_billNo->setFixedHeight(48);
    plainField(m_billNo, KitStyle::ink(), ParentClass::changeSize(15));
    EntryFieldFilter::install(EntryFieldFilter::BillNo, m_billNo);
    m_billBox->layout()->addWidget(m_billNo);
    onTyped(m_billNo, [this](const QString &text) {
        if (m_service)
            m_service->setBillNo(text);
    });
}

// g. Counter entry.
void EntryFormPane::setupCounter()
{
    QWidget *body = rowParent();
    auto *counterRow = new QHBoxLayout;
    counterRow->setSpacing(0);
    // The index is shared with form.counterToggles and pressCounter: 0 is Cash, 1 is Bank or
    // Party. The segments get no text here because the second label depends on the open ledger;
    // refreshCounter sets it.
    for (int index = 0; index < 2; ++index) {
        auto *segment = new KitButton(body);
        segment->setDecoration(CommonHelper::strokeboxDecoration());
        segment->setObjectName(QStringLiteral("counter%1").arg(index));
        segment->setFixedSize(86, 44);
        segment->setTextColor(ColorClass::color(SideColors::gave));
        segment->setFont(CommonHelper::font(14, QFont::DemiBold));
        // The index is captured by value, so each segment keeps its own number after the loop
        // ends.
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
    // While the counter box is hidden, this stretch takes the free width and keeps the two
    // fixed-size segments together at the start of the row. While the box is shown, its stretch
    // factor of 1 claims that width instead.
    counterRow->addStretch(0);
    column()->addLayout(counterRow);
    connect(m_counterClear, &QToolButton::clicked, this, [this] {
        if (m_service)
            m_service->clearparty();
    });
}

void EntryFormPane::setService(HomeClassService *service)
{
    // Setting the same service again must not connect a second time, or one changed() would
    // repaint twice and one picker request would open two dialogs.
    if (m_service == service)
        return;
    // Cuts the old service's signals to this pane, which would otherwise still repaint it and open
    // pickers. A destroyed service has already turned m_service null, and Qt has dropped its
    // connections.
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    forgetAmountFocus();
    if (m_service) {
        connect(m_service, &HomeClassService::changed, this, &EntryFormPane::refresh);
        // The context sent with the signal is ignored: the dialog is opened on the window this
        // pane stands in.
        connect(m_service, &HomeClassService::pickerRequested, this,
                [this](HomeClassService::PickerKind kind, QPointer<QObject>) {
                    if (!m_service)
                        return;
                    auto *dialog = new CounterPartyDialog(window(), m_service, kind);
                    dialog->showOver();
                });
    }
    // Shows the new service's state without waiting for its first changed(). With a null service
    // refresh returns early, so the widgets keep what was last drawn.
    refresh();
}

void EntryFormPane::retranslateUi()
{
    const S &s = S::of();
    m_notes->setPlaceholderText(s.enter_details());
    m_billNo->setPlaceholderText(s.add_bill_no());
    m_imagesLabel->setText(s.images());
    // The title and the counter labels depend on both language and entry, so they are set in
    // refresh and need it run again here.
    refresh();
}

bool EntryFormPane::isGreen() const
{
    // Any side other than "green", an empty one or a missing service included, counts as the gave
    // side.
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
    // The guard needs a name: it then lives until refresh returns and spans refreshPhotos and
    // refreshCounter, while an unnamed temporary would end on this line.
    const auto guard = updating();
    const HomeClassService &service = *m_service;
    const EntryFormState &form = service.form;
    const S &s = S::of();
    const bool green = isGreen();
    const bool bank = isBankLedger();
    const QColor side = SideColors::side(green);
    const QColor deep = SideColors::sideDeep(green);

    setGreen(green);
    // A bank ledger has its own wording for both sides. For example, formSide "green" with
    // selectedPartyType 2 gives s.out(), while the same side with type 0 gives s.got().
    title()->setText(green ? (bank ? s.out() : s.got()) : (bank ? s.iny() : s.gave12()));

    // The cursor follows the service only where the service changed the text.
    showAmount({side, qreal(ParentClass::changeSize(20)), form.amountController.text,
                int(form.amountController.text.size()), form.amountFocus, form.calcRowVisible,
                form.expressionController.text, form.resultController.text, form.invalidAmount});

    // Items need a migrated session and a ledger that is not a bank's; the bill number below needs
    // only the migrated session.
    itemsBlock()->setVisible(!bank && Session::isMigrated);
    // The chosen items are static state of ParentClass, not part of the form, so
    // EntryFormState::reset leaves them as they are.
    showItems(ParentClass::selectedItems);
    m_imagesLabel->setVisible(service.photos.showImages);

    showText(m_notes, form.notesController.text);
    showText(m_billNo, form.billNoController.text);
    m_billBox->setVisible(Session::isMigrated);

    showWhen(form.entryDateLabel, TextForm::timeOfDay(form.entryTimeOfDay), deep,
             CommonHelper::isDark() ? QColor(Qt::white) : deep);

    // Both helpers use m_service without a null test and rely on the one at the top of refresh, so
    // call them only from behind such a test.
    refreshPhotos();
    refreshCounter();
    showSaved(m_service->saveState.saveSuccessVisible);
}

void EntryFormPane::refreshPhotos()
{
    const EntryPhotoState &photos = m_service->photos;
    // The count comes from imageList alone. The three slots are passed whatever it is, so a slot
    // with no local file but its remote mark set still reaches the box.
    m_photoBox->setSlots(int(photos.imageList.size()),
                         {PhotoSlotsBox::Slot{photos.picOneFile, photos.picOneLoading, photos.picOneRemote},
                          PhotoSlotsBox::Slot{photos.picTwoFile, photos.picTwoLoading, photos.picTwoRemote},
                          PhotoSlotsBox::Slot{photos.picThreeFile, photos.picThreeLoading, photos.picThreeRemote}},
                         SideColors::sideDeep(isGreen()));
}

void EntryFormPane::refreshCounter()
{
    const EntryFormState &form = m_service->form;
    const S &s = S::of();
    const bool bank = isBankLedger();
    // The counter side of a bank ledger's entry is cash or a party; for other ledgers it is cash
    // or a bank.
    const QString labels[2] = {s.cash(), bank ? s.party() : s.bank()};
    for (int index = 0; index < 2; ++index) {
        // The cast holds because setupCounter stores nothing but KitButton objects in m_counter.
        auto *segment = static_cast<KitButton *>(m_counter[index]);
        segment->setText(labels[index]);
        // Starts from a fresh decoration on each pass, so a segment that is no longer chosen loses
        // the thicker border.
        BoxDecoration decoration = CommonHelper::strokeboxDecoration();
        decoration.radius = 8;
        if (form.counterToggles[index]) {
            decoration.border = ColorClass::color(SideColors::gave);
            decoration.borderWidth = 1.5;
        }
        segment->setDecoration(decoration);
        KitAccessible::setChosen(segment, form.counterToggles[index]);
    }
    m_counterBox->setVisible(form.counterBoxVisible);
    // A bank ledger shows the person icon even when formBankIcon is set. Other ledgers show the
    // bank's logo, or no icon when none is given.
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
    // Label and clear control are decided apart: an empty label shows the prompt, while the clear
    // control depends on counterPickedFbId, so a label can stand without it.
    m_counterLabel->setText(form.counterLabel.isEmpty() ? s.selectParty() : form.counterLabel);
    m_counterClear->setVisible(!form.counterPickedFbId.isEmpty());
}

void EntryFormPane::pressCounter(int index)
{
    if (!m_service)
        return;
    // Index 1 means Party in a bank ledger and Bank elsewhere, matching the labels of
    // refreshCounter. The two service calls and those labels must change together.
    if (isBankLedger())
        m_service->seletedCash(index, QPointer<QObject>(this));
    else
        m_service->seletedInout(index, QPointer<QObject>(this));
}

void EntryFormPane::closeForm()
{
    if (!m_service)
        return;
    // Only an entry in "edit" mode asks before closing; in any other mode the form closes at once.
    if (m_service->formMode != QLatin1String("edit")) {
        m_service->closeEntryForm();
        return;
    }
    const S &s = S::of();
    QWidget *body = nullptr;
    OverlayDialog *dialog = EntryPickers::smallDialog(this, s.exit_without_saving(), &body, s.cancel().toUpper(),
                                        s.ok().toUpper());
    dialog->setObjectName(QStringLiteral("exitDialog"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CommonHelper::CommonTextleft2(s.changes_will_not_be_saved(), KitStyle::ink(), 14, body));
    // The dialog is answered later, so it keeps its own guarded pointer: OK closes the form of the
    // service it was opened for, or does nothing if that service is gone.
    const QPointer<HomeClassService> service = m_service;
    connect(dialog, &OverlayDialog::accepted, this, [service] {
        if (service)
            service->closeEntryForm();
    });
    dialog->showOver();
}

void EntryFormPane::save()
{
    if (m_service)
        m_service->saveEntry(QPointer<QObject>(this));
}

void EntryFormPane::addItem()
{
    if (!m_service)
        return;
    const QString mode = m_service->entryMode;
    // The got side passes "in" and the gave side "out"; the entry mode is passed twice, as first
    // and third argument.
    const QString direction = isGreen() ? QStringLiteral("in") : QStringLiteral("out");
    if (openItemPicker)
        openItemPicker(mode, QStringLiteral("trans"), mode, direction);
    else if (ParentClass::neverSatisfied)
        ParentClass::neverSatisfied(mode, QStringLiteral("trans"), mode, direction); // left to run
    // Runs after either opener, and also when neither is set.
    m_service->itemsService();
}

void EntryFormPane::pickDate()
{
    if (!m_service)
        return;
    // The callback captures the service rather than the pane, so a pick made after setService
    // still goes to the entry it was opened for.
    const QPointer<HomeClassService> service = m_service;
    EntryPickers::pickDate(this, m_service->form.pickedDate.date(), [service](QDate picked) {
        if (!service)
            return;
        // selectedDate takes no argument, so the picked date has to be stored in the service
        // before it is called.
        service->setPickedDate(picked);
        service->selectedDate();
    });
}

void EntryFormPane::pickTime()
{
    if (!m_service)
        return;
    const QPointer<HomeClassService> service = m_service;
    // Opens at the present time of the form's clock, which tests can fix, whereas pickDate opens
    // at the date already picked.
    EntryPickers::pickTime(this, EntryFormState::now().time(), [service](QTime picked) {
        if (!service)
            return;
        service->setEntryTimeOfDay(picked);
        service->setTime(ParentClass::timeWithCurrentSecond(picked));
    });
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "entryformpane.h"

#include "counterpartydialog.h"
#include "entryfieldfilter.h"
#include "homeclassservice.h"

#include <amountbox.h>
#include <banklogo.h>
#include <circularprogress.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <entrypickers.h>
#include <itemlinestable.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitkeys.h>
#include <kitstyle.h>
#include <overlaydialog.h>
#include <parentclass.h>
#include <photoslotsbox.h>
#include <s.h>
#include <session.h>
#include <savedmark.h>
#include <sidecolors.h>
#include <sidefill.h>
#include <textform.h>
#include <uibridge.h>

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
#include <QToolButton>
#include <QVBoxLayout>

namespace {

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

// A card button: an outlined box that reacts to a tap.
KitButton *cardButton(QWidget *parent)
{
    auto *button = new KitButton(parent);
    button->setDecoration(CommonHelper::strokeboxDecoration());
    button->setCursor(Qt::PointingHandCursor);
    return button;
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
    KitKeys::setCloseButton(this, m_close);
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
    m_itemLines = new ItemLinesTable(m_items);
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
    auto *photoBox = new PhotoSlotsBox(s_thumb, body);
    connect(photoBox, &PhotoSlotsBox::removeRequested, this, [this](int slot) {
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
    connect(photoBox, &PhotoSlotsBox::downloadRequested, this, [this](int slot) {
        if (m_service)
            m_service->getTrxImagesById(QString::number(slot));
    });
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
    KitKeys::setDefaultButton(this, m_save);
    m_save->setFixedHeight(48);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setFont(CommonHelper::font(16, QFont::Bold));
    saveLayout->addWidget(m_save);
    root->addWidget(saveHolder);
    connect(m_save, &QAbstractButton::clicked, this, &EntryFormPane::save);

    // The success overlay over the whole pane.
    m_success = new SavedMark(88, this);
    m_success->setObjectName(QStringLiteral("saveSuccess"));
    m_success->hide();
}

void EntryFormPane::setService(HomeClassService *service)
{
    if (m_service == service)
        return;
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    m_shownFocus = -1;
    if (m_service) {
        connect(m_service, &HomeClassService::changed, this, &EntryFormPane::refresh);
        connect(m_service, &HomeClassService::pickerRequested, this,
                [this](HomeClassService::PickerKind kind, QPointer<QObject>) {
                    if (!m_service)
                        return;
                    auto *dialog = new CounterPartyDialog(window(), m_service, kind);
                    dialog->showOver();
                });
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
    m_success->setText(s.transaction_successful());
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

    m_amountBox->setSide(Session::currencyPrefix, side, ParentClass::changeSize(20));
    // The cursor follows the service only where the service changed the text.
    m_amountBox->setAmount(form.amountController.text, form.amountController.cursor);
    if (m_shownFocus != form.amountFocus) {
        m_shownFocus = form.amountFocus;
        m_amount->setFocus();
    }
    m_amountBox->setRow(form.calcRowVisible, form.expressionController.text, form.resultController.text);
    m_amountBox->setInvalid(form.invalidAmount);

    m_items->setVisible(!bank && Session::isMigrated);
    // The forward arrow points the way the interface reads.
    m_addItemArrow->setPixmap(KitIcons::arrow(KitIcons::Arrow::Forward,
                                              ColorClass::color(ColorClass::accent), 20,
                                              layoutDirection(), devicePixelRatioF()));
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
    m_timeText->setText(TextForm::timeOfDay(form.entryTimeOfDay));

    refreshPhotos();
    refreshCounter();
    m_success->setVisible(m_service->saveState.saveSuccessVisible);
    m_success->raise();
}

void EntryFormPane::refreshItems()
{
    m_itemLines->setLines(ParentClass::selectedItems);
}

void EntryFormPane::refreshPhotos()
{
    const EntryPhotoState &photos = m_service->photos;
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
    OverlayDialog *dialog = EntryPickers::smallDialog(this, s.exit_without_saving(), &body, s.cancel().toUpper(),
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
    const QPointer<HomeClassService> service = m_service;
    EntryPickers::pickDate(this, m_service->form.pickedDate.date(), [service](QDate picked) {
        if (!service)
            return;
        service->setPickedDate(picked);
        service->selectedDate();
    });
}

void EntryFormPane::pickTime()
{
    if (!m_service)
        return;
    const QPointer<HomeClassService> service = m_service;
    EntryPickers::pickTime(this, EntryFormState::now().time(), [service](QTime picked) {
        if (!service)
            return;
        service->setEntryTimeOfDay(picked);
        service->setTime(picked.toString(QStringLiteral("HH:mm")) + QLatin1Char(':')
                         + ParentClass::current_second());
    });
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockinout.h"

#include "stockinoutphotos.h"
#include "stockinoutservice.h"
#include "stockpartydialog.h"

#include <appclock.h>
#include <commonhelper.h>
#include <panewidth.h>
#include <decoratedbox.h>
#include <entryfieldfilter.h>
#include <entrypickers.h>
#include <formfields.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitkeys.h>
#include <kitstyle.h>
#include <overlaydialog.h>
#include <parentclass.h>
#include <s.h>
#include <savedmark.h>
#include <session.h>
#include <sidecolors.h>
#include <sidefill.h>
#include <textform.h>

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

// A free-text field on its card, growing with its text; the details' filter
// drops every character outside its list, typed or pasted.
QPlainTextEdit *filteredField(const QString &name, QWidget *parent)
{
    QPlainTextEdit *field = FormFields::growingText(
        name, CommonHelper::font(ParentClass::changeSize(14)), 1, parent);
    EntryFieldFilter::install(EntryFieldFilter::FreeText, field);
    return field;
}

// One of the three number boxes: bold text in the form's colour.
QLineEdit *numberField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setFrame(false);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setFont(CommonHelper::font(ParentClass::changeSize(16), QFont::Bold));
    field->setMinimumHeight(44);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return field;
}


void setFieldText(QLineEdit *field, const QString &text)
{
    if (field->text() == text)
        return;
    // A text the service wrote leaves the cursor after it.
    field->setText(text);
    field->setCursorPosition(int(text.size()));
}

} // namespace

StockInOut::StockInOut(QString phone, QString name, QString cId, QString tId, QString color,
                       QString from, QString, QString types, QWidget *parent)
    : QWidget(parent)
    , m_service(new StockInOutService(this))
    , m_name(name)
{
    setObjectName(QStringLiteral("stockInOut"));
    build();
    StockPartyDialog::install(m_service, this);
    connect(m_service, &StockInOutService::changed, this, &StockInOut::rebuild);
    connect(m_service, &StockInOutService::exitConfirmationRequested, this, [this] {
        const QPointer<StockInOutService> service(m_service);
        showDialogs([service] {
            if (service)
                service->closeForm();
        });
    });
    m_service->setData(cId, phone, color, from, types, tId, QPointer<QObject>(this)); // not awaited
    m_service->startListenInOut();
    retranslateUi();
    m_qty->setFocus();
    m_service->qtyFocus();
}

StockInOut::~StockInOut()
{
    disconnect(m_service, nullptr, this, nullptr);
}

void StockInOut::build()
{
    KitStyle::screen(this, KitStyle::surface());
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Header: close at the leading side, the item and the direction.
    m_header = new SideFill(0, this);
    m_header->setObjectName(QStringLiteral("stockFormHeader"));
    m_header->setMinimumHeight(56);
    m_header->setFocusPolicy(Qt::NoFocus);
    auto *headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(8, 4, 8, 4);
    m_close = new QToolButton(m_header);
    m_close->setObjectName(QStringLiteral("stockFormClose"));
    KitKeys::setCloseButton(this, m_close);
    m_close->setIcon(KitIcons::icon(QStringLiteral("close"), Qt::white, 24));
    KitStyle::iconButton(m_close);
    headerLayout->addWidget(m_close);
    m_title = CommonHelper::CommonTextboldcenter(QString(), Qt::white, ParentClass::changeSize(16), m_header);
    m_title->setObjectName(QStringLiteral("stockFormTitle"));
    m_title->setWordWrap(true);
    m_title->setMaximumHeight(2 * m_title->fontMetrics().lineSpacing() + 4);
    headerLayout->addWidget(m_title, 1);
    headerLayout->addSpacing(m_close->sizeHint().width());
    root->addWidget(m_header);
    connect(m_close, &QToolButton::clicked, this,
            [this] { m_service->closeButton(QPointer<QObject>(this)); });

    auto *scroll = new QScrollArea(this);
    PaneWidth::fitScrollToWidth(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    KitStyle::list(scroll);
    auto *body = new QWidget(scroll);
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(12, 12, 12, 12);
    DecoratedBox *card = CommonHelper::box(CommonHelper::boxDecoration2(), body);
    card->setObjectName(QStringLiteral("stockFormCard"));
    outer->addWidget(card);
    outer->addStretch(1);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    scroll->setWidget(body);
    root->addWidget(scroll, 1);

    // Quantity, rate, amount: left to right in every language.
    auto *numbers = new QWidget(card);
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
        field->installEventFilter(this);
    }
    column->addWidget(numbers);
    // Typing only: a result the service writes into a field is not typing.
    connect(m_qty, &QLineEdit::textEdited, this, [this](const QString &text) { m_service->qtyOnTextChange(text); });
    connect(m_rate, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_service->edAmountOnTextChange(text); });
    connect(m_amount, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_service->etTotalOnTextChange(text); });

    // Details.
    DecoratedBox *detailsBox = CommonHelper::box(CommonHelper::strokeboxDecoration(), card);
    auto *detailsLayout = new QVBoxLayout(detailsBox);
    detailsLayout->setContentsMargins(10, 4, 10, 4);
    m_details = filteredField(QStringLiteral("stockFormDetails"), detailsBox);
    m_details->setMinimumHeight(56);
    detailsLayout->addWidget(m_details);
    column->addWidget(detailsBox);
    connect(m_details, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_updating)
            m_service->setDetails(m_details->toPlainText());
    });

    // Date and time.
    auto *whenRow = new QHBoxLayout;
    whenRow->setSpacing(12);
    KitButton *date = FormFields::iconTextBox(QStringLiteral("stockFormDate"), &m_dateIcon, &m_dateText, KitStyle::ink(), card);
    KitButton *time = FormFields::iconTextBox(QStringLiteral("stockFormTime"), &m_timeIcon, &m_timeText, KitStyle::ink(), card);
    whenRow->addWidget(date, 1);
    whenRow->addWidget(time, 1);
    column->addLayout(whenRow);
    connect(date, &QAbstractButton::clicked, this, &StockInOut::pickDate);
    connect(time, &QAbstractButton::clicked, this, &StockInOut::pickTime);

    // Photos and the bill number.
    auto *photoRow = new QHBoxLayout;
    photoRow->setSpacing(12);
    m_photos = new StockInOutPhotos(card);
    m_photos->setObjectName(QStringLiteral("stockFormPhotos"));
    m_photos->setService(m_service);
    photoRow->addWidget(m_photos, 1, Qt::AlignTop);
    m_billBox = CommonHelper::box(CommonHelper::strokeboxDecoration(), card);
    m_billBox->setObjectName(QStringLiteral("stockFormBillBox"));
    auto *billLayout = new QVBoxLayout(m_billBox);
    billLayout->setContentsMargins(10, 4, 10, 4);
    m_bill = filteredField(QStringLiteral("stockFormBill"), m_billBox);
    billLayout->addWidget(m_bill);
    photoRow->addWidget(m_billBox, 1, Qt::AlignTop);
    column->addLayout(photoRow);
    connect(m_bill, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_updating)
            m_service->setBill(m_bill->toPlainText());
    });

    // Party.
    auto *party = new KitButton(card);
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
    m_partyText->setAttribute(Qt::WA_TransparentForMouseEvents);
    partyLayout->addWidget(m_partyText, 1);
    column->addWidget(party);
    connect(party, &QAbstractButton::clicked, this,
            [this] { m_service->partyDialog(QPointer<QObject>(window())); });

    // Save stays below the scrolling fields.
    auto *saveHolder = new QWidget(this);
    auto *saveLayout = new QHBoxLayout(saveHolder);
    saveLayout->setContentsMargins(12, 8, 12, 12);
    m_save = new SideFill(25, saveHolder);
    m_save->setObjectName(QStringLiteral("stockFormSave"));
    KitKeys::setDefaultButton(this, m_save);
    m_save->setFixedHeight(50);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setFont(CommonHelper::font(ParentClass::changeSize(14), QFont::Bold));
    saveLayout->addWidget(m_save);
    root->addWidget(saveHolder);
    connect(m_save, &QAbstractButton::clicked, this,
            [this] { m_service->btnSaveClick(QPointer<QObject>(window())); }); // not awaited

    m_success = new SavedMark(80, this);
    m_success->setObjectName(QStringLiteral("stockFormSuccess"));
    m_success->hide();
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
    return QWidget::eventFilter(watched, event);
}

void StockInOut::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    else if (event->type() == QEvent::LayoutDirectionChange)
        rebuild();
    QWidget::changeEvent(event);
}

void StockInOut::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_success->setGeometry(rect());
}

void StockInOut::retranslateUi()
{
    const S &s = S::of();
    m_qty->setPlaceholderText(s.qty());
    m_rate->setPlaceholderText(s.rate());
    m_amount->setPlaceholderText(s.amount());
    m_details->setPlaceholderText(s.enter_details());
    m_bill->setPlaceholderText(s.add_bill_no());
    m_save->setText(s.save());
    m_success->setText(s.transaction_successful());
    rebuild();
}

void StockInOut::rebuild()
{
    const QScopedValueRollback<bool> updating(m_updating, true);
    const StockInOutService &service = *m_service;
    const S &s = S::of();
    // Before the first fill the map's colour is not known yet: green is the
    // colour of a stock in, the form's first look.
    const bool green = service.direction.isEmpty() || service.isGreen();
    const QColor side = SideColors::side(green);
    const QColor deep = SideColors::sideDeep(green);

    m_header->setGreen(green);
    m_save->setGreen(green);
    m_title->setText(m_name + QStringLiteral(" - ") + (green ? QStringLiteral("In") : QStringLiteral("Out")));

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

    if (m_details->toPlainText() != service.detailsController)
        m_details->setPlainText(service.detailsController);
    if (m_bill->toPlainText() != service.billController)
        m_bill->setPlainText(service.billController);
    m_billBox->setVisible(Session::isMigrated);

    const QColor when = CommonHelper::isDark() ? QColor(Qt::white) : deep;
    FormFields::setIcon(m_dateIcon, QStringLiteral("calendar"), deep, 20);
    FormFields::setIcon(m_timeIcon, QStringLiteral("clock"), deep, 20);
    KitStyle::tint(m_dateText, when);
    KitStyle::tint(m_timeText, when);
    m_dateText->setText(service.dateLabel);
    m_timeText->setText(TextForm::timeOfDay(service.timeOfDay));
    for (QLabel *text : {m_dateText, m_timeText})
        text->parentWidget()->setMinimumWidth(text->parentWidget()->layout()->minimumSize().width());

    FormFields::setIcon(m_partyIcon, QStringLiteral("person_add"), deep, 22);
    m_partyText->setText(service.partyFieldText.isEmpty() ? s.selectParty() : service.partyFieldText);
    KitStyle::tint(m_partyText, service.partyFieldText.isEmpty() ? KitStyle::mutedInk() : KitStyle::ink());

    m_success->setVisible(service.showSuccess);
    m_success->raise();
}

void StockInOut::pickDate()
{
    const QPointer<StockInOutService> service = m_service;
    // The calendar is English whatever the interface language; the
    // application's own language is never switched for it.
    EntryPickers::pickDate(this, m_service->pickedDate.date(), [service](QDate picked) {
        if (!service)
            return;
        service->pickedDate = QDateTime(picked, QTime(0, 0));
        service->selectedDate();
    });
}

void StockInOut::pickTime()
{
    const QPointer<StockInOutService> service = m_service;
    EntryPickers::pickTime(this, AppClock::now().time(), [service](QTime picked) {
        if (!service)
            return;
        service->timeOfDay = picked;
        service->setTime(TextForm::twoFigures(picked.hour()) + u':' + TextForm::twoFigures(picked.minute())
                         + u':' + ParentClass::current_second());
    });
}

void StockInOut::showDialogs(std::function<void()> confirmed)
{
    const S &s = S::of();
    QWidget *body = nullptr;
    OverlayDialog *dialog = EntryPickers::smallDialog(this, s.exit_without_saving(), &body,
                                                      s.cancel().toUpper(), s.ok().toUpper());
    dialog->setObjectName(QStringLiteral("stockFormExitDialog"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CommonHelper::CommonTextleft2(s.changes_will_not_be_saved(), KitStyle::ink(), 14, body));
    connect(dialog, &OverlayDialog::accepted, this, [confirmed = std::move(confirmed)] {
        if (confirmed)
            confirmed();
    });
    dialog->showOver();
}

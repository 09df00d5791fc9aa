// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "bottomsheets.h"

#include "staffhomeservice.h"
#include "staffledgerservice.h"
#include "staffsheetinput.h"
#include "staffsheetstate.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitpresenter.h>
#include <kitstyle.h>
#include <overlaydialog.h>
#include <parentclass.h>
#include <session.h>
#include <textform.h>

#include <s.h>
#include <usertext.h>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Builds the day sheet of a staff row and its overtime and late-fine sheets, with one layout code
// for two services. A Family carries what differs between them: date texts, the service's sheet
// state and callbacks guarded against its destruction. The public builders make a Family and hand
// it to daySheet() or timeSheet(), and the day sheet's tiles lead back through the Family to a
// time sheet or to the service. In a time sheet, edits go into the shared state, StaffSheetInput
// works on it, and the labels are refilled from it. A save reaches the service only after
// confirm() accepts.
constexpr int kCardWidth = 500;
constexpr int kRadius = 20;
constexpr int kFieldLength = 11;

// A context that is null or not a widget falls back to the root window.
QWidget *windowOf(QObject *context)
{
    if (auto *widget = qobject_cast<QWidget *>(context))
        return widget->window();
    return KitPresenter::rootWindow();
}

// A centred card, or a sheet across the window's foot. The sheet reaches one
// radius below the window, so only its top corners show rounded; a drag
// downwards on it closes it.
class SheetDialog : public OverlayDialog
{
public:
    SheetDialog(QWidget *window, bool fromBottom)
        : OverlayDialog(window)
        , m_fromBottom(fromBottom)
    {
        // With this attribute Qt deletes the widget once it is closed, so a pointer returned by a
        // builder must not be used beyond that.
        setAttribute(Qt::WA_DeleteOnClose);
        KitStyle::card(card(), kRadius);
        // Only the sheet at the foot closes by dragging, so only its card is watched. It takes its
        // width from the window in cardGeometry().
        if (m_fromBottom)
            card()->installEventFilter(this);
        else
            card()->setFixedWidth(kCardWidth);
    }

    bool fromBottom() const { return m_fromBottom; }

protected:
    QRect cardGeometry() const override
    {
        if (!m_fromBottom) {
            const int width = qMin(kCardWidth, this->width() - 32);
            // The card keeps at least 16 free above and below: a hint of 700 in a window 600 high
            // gives a height of 568, placed at y 16.
            const int height = qMin(card()->sizeHint().height(), this->height() - 32);
            return QRect((this->width() - width) / 2, (this->height() - height) / 2, width, height);
        }
        const int height = qMin(card()->sizeHint().height(), this->height() - 32);
        return QRect(0, this->height() - height + kRadius, this->width(), height + kRadius);
    }

    // Watches the card without consuming its events, so they still go on to the base class and the
    // card. The drag must pass 60: a press at y 20 closes the sheet when the pointer reaches 81,
    // not 80. Upward moves give a negative difference and do nothing.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == card()) {
            if (event->type() == QEvent::MouseButtonPress)
                m_pressY = static_cast<QMouseEvent *>(event)->position().y();
            else if (event->type() == QEvent::MouseMove && m_pressY >= 0
                     && static_cast<QMouseEvent *>(event)->position().y() - m_pressY > 60)
                reject();
            else if (event->type() == QEvent::MouseButtonRelease)
                m_pressY = -1;
        }
        return OverlayDialog::eventFilter(watched, event);
    }

private:
    bool m_fromBottom;
    // Where the press began, in the card's coordinates; -1 means no press is being followed, and
    // moves are then ignored.
    qreal m_pressY = -1;
};

// At the leading side of the sheet whatever script the text is in, so a
// weekday in English lines up with the Urdu labels under it.
void leading(QLabel *label)
{
    const bool rtl = label->layoutDirection() == Qt::RightToLeft;
    // AlignAbsolute stops Qt from mirroring left and right for a right-to-left label. The side is
    // therefore chosen by hand from the layout direction; without the flag, AlignRight would be
    // flipped back to the left. The direction is read once, so the label needs its parent before
    // this runs.
    label->setAlignment((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute
                        | Qt::AlignVCenter);
}

QLabel *lineLabel(const QString &text, qreal size, bool bold, QWidget *parent)
{
    QLabel *label = bold ? CommonHelper::CommonTextboldleft(text, KitStyle::ink(), size, parent)
                         : CommonHelper::CommonTextleft2(text, KitStyle::ink(), size, parent);
    label->setWordWrap(true);
    leading(label);
    return label;
}

KitButton *tile(const QString &text, const BoxDecoration &look, const QColor &ink, QWidget *parent)
{
    auto *button = new KitButton(parent);
    button->setText(text);
    button->setDecoration(look);
    button->setTextColor(ink);
    button->setFont(CommonHelper::font(ParentClass::changeSize(14), QFont::Bold));
    button->setFixedHeight(60);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLineEdit *sheetField(const QString &name, const QString &hint, const QString &text,
                      QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    KitStyle::field(field, 15);
    field->setPlaceholderText(hint);
    // Set before the text, because QLineEdit cuts its content to this length: a text of 12
    // characters shows its first 11.
    field->setMaxLength(kFieldLength);
    // The hint steers on-screen keyboards and filters nothing by itself.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setText(text);
    return field;
}

} // namespace

// The order of the tests decides when more than one flag is set: a row with both isPresent and
// isPaid at 1 reads as present. Only the value 1 counts, so a row with 0 or 2 in each flag reads
// as not marked.
QString BottomSheets::statusOf(const StaffModel &row)
{
    const S &s = S::of();
    if (row.isPresent == 1)
        return s.present();
    if (row.isAbsent == 1)
        return s.absent();
    if (row.isPaid == 1)
        return s.paid();
    return s.not_marked();
}

// Shows the sheet and returns without waiting for a choice. The click handlers keep copies of the
// family and the row, so they act on the row as it was when the sheet opened, even if the service
// loads newer data meanwhile.
OverlayDialog *BottomSheets::daySheet(QObject *context, const Family &family, const StaffModel &row)
{
    const S &s = S::of();
    auto *dialog = new SheetDialog(windowOf(context), false);
    dialog->setObjectName(QStringLiteral("staffDaySheet"));
    QFrame *card = dialog->card();
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 20, 20, 24);
    layout->setSpacing(8);
    QLabel *name = lineLabel(row.name, 16, true, card);
    name->setObjectName(QStringLiteral("sheetName"));
    layout->addWidget(name);
    QLabel *date = lineLabel(family.dayDate + QStringLiteral(" - ") + statusOf(row), 12, false, card);
    date->setObjectName(QStringLiteral("sheetDate"));
    layout->addWidget(date);
    layout->addSpacing(8);

    const bool dark = CommonHelper::isDark();
    const QColor plainInk = dark ? KitStyle::ink() : ColorClass::color(ColorClass::black);
    // These three flags only choose the frame and text colour of the tiles. The clicks do the same
    // thing whether or not the day already has an entry.
    const bool hasOvertime = TextForm::isSetNorZero(row.overtime_hour);
    const bool hasLateFine = TextForm::isSetNorZero(row.late_fine);
    const bool paid = row.isPaid == 1;
    KitButton *overtime =
        tile(s.add_overtime(),
             hasOvertime ? CommonHelper::stroke10boxDecorationcolorGreen()
                         : CommonHelper::strokeboxDecoration(),
             hasOvertime ? ColorClass::color(ColorClass::green) : plainInk, card);
    overtime->setObjectName(QStringLiteral("sheetOvertimeTile"));
    KitButton *late = tile(s.late_fine(),
                           hasLateFine ? CommonHelper::strokeboxDecorationOrange()
                                       : CommonHelper::strokeboxDecoration(),
                           hasLateFine ? ColorClass::color(ColorClass::balanceRed) : plainInk, card);
    late->setObjectName(QStringLiteral("sheetLateTile"));
    KitButton *holiday = tile(s.paid_holi(),
                              paid ? CommonHelper::strokeboxDecorationyellowColor()
                                   : CommonHelper::strokeboxDecoration(),
                              paid ? ColorClass::color(ColorClass::yellow) : plainInk, card);
    holiday->setObjectName(QStringLiteral("sheetPaidTile"));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->addWidget(overtime, 0, 0);
    grid->addWidget(late, 0, 1);
    grid->addWidget(holiday, 1, 0);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    // Each tile closes the day sheet first: one sheet of a family at a time.
    const QPointer<QWidget> window(windowOf(context));
    // The window is looked up while building, because `context` itself is not kept. If the window
    // has gone by the time of the click, the null pointer makes windowOf() use the root window. If
    // the service has gone, the click only closes the sheet.
    QObject::connect(overtime, &QAbstractButton::clicked, dialog, [dialog, family, row, window] {
        dialog->accept();
        if (family.service && family.openOver)
            family.openOver(window.data(), row);
    });
    QObject::connect(late, &QAbstractButton::clicked, dialog, [dialog, family, row, window] {
        dialog->accept();
        if (family.service && family.openLate)
            family.openLate(window.data(), row);
    });
    // Unlike the other two tiles, this one opens no further sheet and hands the row straight to
    // the service.
    QObject::connect(holiday, &QAbstractButton::clicked, dialog, [dialog, family, row] {
        dialog->accept();
        if (family.service && family.addPaid)
            family.addPaid(row);
    });
    dialog->showOver();
    return dialog;
}

// One layout serves both kinds, and `lateFine` picks the state members, colours, texts and
// callbacks all the way through. The family's state is read while building without a check, so the
// service must be alive on entry; the public builders ensure this by refusing a null service.
OverlayDialog *BottomSheets::timeSheet(QObject *context, const Family &family,
                                       const StaffModel &row, bool lateFine)
{
    const S &s = S::of();
    // Late fines use the centred card in both families. Overtime sits at the foot only where the
    // family asks for it.
    const bool fromBottom = !lateFine && family.overtimeFromBottom;
    auto *dialog = new SheetDialog(windowOf(context), fromBottom);
    dialog->setObjectName(lateFine ? QStringLiteral("staffLateSheet")
                                   : QStringLiteral("staffOvertimeSheet"));
    QFrame *card = dialog->card();
    auto *layout = new QVBoxLayout(card);
    // A sheet at the foot gets 44 instead of 24 below its content, because its lower edge lies
    // outside the window.
    layout->setContentsMargins(20, 20, 20, 24 + (fromBottom ? kRadius : 0));
    layout->setSpacing(8);
    QLabel *name = lineLabel(row.name, 16, true, card);
    name->setObjectName(QStringLiteral("sheetName"));
    layout->addWidget(name);
    QLabel *date = lineLabel(family.timeDate + QStringLiteral(" - ") + statusOf(row), 12, false, card);
    date->setObjectName(QStringLiteral("sheetDate"));
    layout->addWidget(date);
    layout->addSpacing(4);

    StaffSheetState *state = family.state;
    // References into the service's state, used here to fill the fields. Text left from an earlier
    // sheet therefore shows again unless the service has cleared it.
    QString &wageText = lateFine ? state->lateWageController : state->overtimeWageController;
    QString &hoursText = lateFine ? state->lateHoursController : state->overtimeHoursController;
    QString &minutesText = lateFine ? state->lateMinutesController : state->overtimeMinutesController;

    layout->addWidget(lineLabel(s.wage(), 14, false, card));
    DecoratedBox *wageBox = CommonHelper::box(CommonHelper::strokeboxDecoration(), card);
    wageBox->setShowsFocus(true);
    // The prefix and the amount read left to right in every language.
    wageBox->setLayoutDirection(Qt::LeftToRight);
    auto *wageRow = new QHBoxLayout(wageBox);
    wageRow->setContentsMargins(12, 6, 12, 6);
    QLabel *prefix = CommonHelper::CommonTextbold(Session::currencyPrefix.trimmed(), KitStyle::ink(),
                                                  16, wageBox);
    prefix->setObjectName(QStringLiteral("sheetPrefix"));
    wageRow->addWidget(prefix);
    QLineEdit *wage = sheetField(QStringLiteral("sheetWageField"), QStringLiteral("Wage"), wageText,
                                 wageBox);
    wageRow->addWidget(wage, 1);
    layout->addWidget(wageBox);

    auto *labels = new QHBoxLayout;
    labels->setSpacing(12);
    labels->addWidget(lineLabel(s.hour_s(), 14, false, card), 1);
    labels->addWidget(lineLabel(s.minute_s(), 14, false, card), 1);
    layout->addLayout(labels);
    auto *times = new QHBoxLayout;
    times->setSpacing(12);
    // Builds one framed clock field and appends its box to `times`, so hours must be made before
    // minutes to stand under their labels. Inside the lambda `row` is the box's layout and hides
    // the staff row. Everything is captured by reference, so it must not be kept beyond this
    // function.
    const auto timeBox = [&](const QString &fieldName, const QString &hint, const QString &text) {
        DecoratedBox *box = CommonHelper::box(CommonHelper::strokeboxDecoration(), card);
        box->setShowsFocus(true);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(10, 6, 10, 6);
        auto *clock = new QLabel(box);
        clock->setPixmap(KitIcons::pixmap(QStringLiteral("clock"), KitStyle::iconInk(), 20,
                                          card->devicePixelRatioF()));
        row->addWidget(clock);
        QLineEdit *field = sheetField(fieldName, hint, text, box);
        row->addWidget(field, 1);
        times->addWidget(box, 1);
        return field;
    };
    QLineEdit *hours = timeBox(QStringLiteral("sheetHoursField"), s.hour_s(), hoursText);
    QLineEdit *minutes = timeBox(QStringLiteral("sheetMinutesField"), s.minute_s(), minutesText);
    layout->addLayout(times);
    layout->addSpacing(8);

    auto *foot = new QHBoxLayout;
    foot->setSpacing(12);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    QLabel *amount = CommonHelper::CommonTextbold(
        QString(), ColorClass::color(lateFine ? ColorClass::balanceRed : ColorClass::green), 16, card);
    amount->setObjectName(QStringLiteral("sheetAmountLine"));
    QLabel *formula = CommonHelper::CommonTextleft2(QString(), KitStyle::mutedInk(), 14, card);
    formula->setObjectName(QStringLiteral("sheetFormulaLine"));
    // These two labels do not come from lineLabel(), so they need the alignment set here to line
    // up with the rest.
    leading(amount);
    leading(formula);
    lines->addWidget(amount);
    lines->addWidget(formula);
    foot->addLayout(lines, 1);

    const QPointer<QObject> service = family.service;
    // The lines come from the service's sheet state, whoever computed last.
    const auto refresh = [service, state, amount, formula, lateFine] {
        // The state is part of the service object, so once the service is gone `state` dangles.
        // This test has to come before the state is read, and the edit and save handlers below
        // begin with the same one.
        if (!service)
            return;
        const QString &amountText = lateFine ? state->lateAmountText : state->overtimeAmountText;
        // The literal while nothing was worked out, whatever the currency.
        amount->setText(amountText.isEmpty() ? QStringLiteral("Rs 0") : amountText);
        formula->setText(lateFine ? state->lateFormulaText : state->overtimeFormulaText);
    };
    // Fills the two lines, which were created empty, before the sheet is shown and without waiting
    // for an edit.
    refresh();

    const StaffSheetInput::Sheet kind =
        lateFine ? StaffSheetInput::Sheet::LateFine : StaffSheetInput::Sheet::Overtime;
    // Ties a field to one text of the state through a pointer to member, so the same handler
    // serves all three fields and both kinds of sheet. The inner handler outlives this function
    // and therefore captures by value, while `bind` itself is used only here and may capture by
    // reference.
    const auto bind = [&](QLineEdit *field, QString StaffSheetState::*member,
                          StaffSheetInput::Field which) {
        UserText::connect(field, dialog,
                          [service, state, member, which, kind, refresh](const QString &text) {
                             if (!service)
                                 return;
                             // The order matters: edited() is not given the text, only the state
                             // and which field changed, so the text must be stored first. The
                             // labels come last because they read the result from the state.
                             state->*member = text;
                             StaffSheetInput::edited(*state, kind, which);
                             refresh();
                         });
    };
    // Bound after the fields were given their starting text, so that filling them does not count
    // as an edit.
    bind(wage, lateFine ? &StaffSheetState::lateWageController
                        : &StaffSheetState::overtimeWageController,
         StaffSheetInput::Field::Wage);
    bind(hours, lateFine ? &StaffSheetState::lateHoursController
                         : &StaffSheetState::overtimeHoursController,
         StaffSheetInput::Field::Hours);
    bind(minutes, lateFine ? &StaffSheetState::lateMinutesController
                           : &StaffSheetState::overtimeMinutesController,
         StaffSheetInput::Field::Minutes);

    // Connected before the sheet is shown, because the save handler below never closes the sheet
    // itself.
    if (family.closeOn)
        family.closeOn(dialog);
    // The final call passes only the row, as it was when the sheet opened. The wage, hours and
    // minutes are not arguments; they stay in the state, which belongs to the service being
    // called.
    const auto press = [family, row, state, kind, lateFine, refresh] {
        if (!family.service)
            return;
        // The save takes what the fields hold now, not an earlier computation.
        const bool accepted = StaffSheetInput::confirm(*state, kind);
        // Runs before the refusal is handled, so the lines match the state after confirm() whether
        // it accepted or not.
        refresh();
        if (!accepted)
            return;
        // The service checks the entry, closes the sheet and stores the day.
        (lateFine ? family.addLate : family.addOver)(row);
    };
    KitButton *button = lateFine ? CommonHelper::buttonRed(s.late_fine(), press, card)
                                 : CommonHelper::buttonGreen(s.add_overtime(), press, card);
    button->setObjectName(QStringLiteral("sheetButton"));
    if (lateFine)
        button->setMinimumWidth(160);
    foot->addWidget(button, 0, Qt::AlignVCenter);
    layout->addLayout(foot);

    dialog->showOver();
    return dialog;
}

namespace {

// The calls of one family, each through a guard on its service.
template <typename Service>
void bindCalls(BottomSheets::Family &family, Service *service,
               OverlayDialog *(*openLate)(QObject *, Service *, StaffModel),
               OverlayDialog *(*openOver)(QObject *, Service *, StaffModel))
{
    family.service = service;
    // The same object is both service and state, so this compiles only for a Service that derives
    // from StaffSheetState. It is also why a null family.service means that the state can no
    // longer be read.
    family.state = service;
    // The family keeps its service only as a QObject, so the callbacks need this typed guard to
    // reach the service's own methods.
    const QPointer<Service> target(service);
    // The service closes the open time sheet once a save passed its checks.
    family.closeOn = [target](OverlayDialog *dialog) {
        // With the dialog as receiver, Qt drops the connection when either side is destroyed. One
        // closeSheets signal accepts each time sheet still connected to this service.
        if (target)
            QObject::connect(target.data(), &Service::closeSheets, dialog, &OverlayDialog::accept);
    };
    family.addPaid = [target](const StaffModel &r) {
        if (target)
            target->addPaid(r);
    };
    family.addLate = [target](const StaffModel &r) {
        if (target)
            target->addLate(r);
    };
    family.addOver = [target](const StaffModel &r) {
        if (target)
            target->addOver(r);
    };
    // The opener is one of the public builders, which makes a new Family. The time sheet therefore
    // reads its date text from the service at the click and does not reuse the day sheet's copy. A
    // destroyed service gives nullptr and no sheet.
    family.openLate = [target, openLate](QObject *context, StaffModel r) -> OverlayDialog * {
        return target ? openLate(context, target.data(), std::move(r)) : nullptr;
    };
    family.openOver = [target, openOver](QObject *context, StaffModel r) -> OverlayDialog * {
        return target ? openOver(context, target.data(), std::move(r)) : nullptr;
    };
}

} // namespace

// Needs a service that is not null, since its month text is read here. The row supplies only the
// day: an entry of 5 March 2024 becomes "05 March, 24".
BottomSheets::Family BottomSheets::ledgerFamily(StaffLedgerService *service, const StaffModel &row)
{
    Family family;
    bindCalls(family, service, &BottomSheets::StaffLedgerAddLate, &BottomSheets::StaffLedgerAddOver);
    // A day that does not read shows as stored.
    family.dayDate = ParentClass::dateFormat_month_eng(TextForm::kStorageDay,
                                                       QStringLiteral("dd MMMM, yy"), row.entryDate);
    // The time sheets of the ledger show this month text before the status, while its day sheet
    // shows the single day.
    family.timeDate = service->shownMonthText;
    family.overtimeFromBottom = true;
    return family;
}

// Both date lines show the same text, read when the sheet is built. overtimeFromBottom keeps its
// default false, so this family's sheets are all centred cards. The service must not be null.
BottomSheets::Family BottomSheets::homeFamily(StaffHomeService *service)
{
    Family family;
    bindCalls(family, service, &BottomSheets::StaffHomeAddLate, &BottomSheets::StaffHomeAddOver);
    family.dayDate = service->shownDate;
    family.timeDate = service->shownDate;
    return family;
}

// A null service gives nullptr and shows nothing. The test comes first because homeFamily() reads
// from the service; otherwise the sheet is already showing when its pointer is returned.
OverlayDialog *BottomSheets::StaffHome(QObject *context, StaffHomeService *service, StaffModel row)
{
    return service ? daySheet(context, homeFamily(service), row) : nullptr;
}

// Reached directly or through openLate, when the late-fine tile of this family's day sheet is
// clicked.
OverlayDialog *BottomSheets::StaffHomeAddLate(QObject *context, StaffHomeService *service,
                                              StaffModel row)
{
    return service ? timeSheet(context, homeFamily(service), row, true) : nullptr;
}

OverlayDialog *BottomSheets::StaffHomeAddOver(QObject *context, StaffHomeService *service,
                                              StaffModel row)
{
    return service ? timeSheet(context, homeFamily(service), row, false) : nullptr;
}

// The row is used twice: its entry date gives the family its date line, and its name and flags
// fill the sheet.
OverlayDialog *BottomSheets::StaffLedgerHome(QObject *context, StaffLedgerService *service,
                                             StaffModel row)
{
    return service ? daySheet(context, ledgerFamily(service, row), row) : nullptr;
}

// ledgerFamily() only stores the address of this function as openLate and does not call it, so
// building the family here does not recurse.
OverlayDialog *BottomSheets::StaffLedgerAddLate(QObject *context, StaffLedgerService *service,
                                                StaffModel row)
{
    return service ? timeSheet(context, ledgerFamily(service, row), row, true) : nullptr;
}

// The one builder whose sheet comes up from the foot of the window, since ledgerFamily() sets
// overtimeFromBottom and the last argument is false.
OverlayDialog *BottomSheets::StaffLedgerAddOver(QObject *context, StaffLedgerService *service,
                                                StaffModel row)
{
    return service ? timeSheet(context, ledgerFamily(service, row), row, false) : nullptr;
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "reportfilters.h"
#include "choicerow.h"
#include "reportperiodservice.h"
#include "reportslog.h"

#include <appclock.h>
#include <commonhelper.h>
#include <kitkeys.h>
#include <kitstyle.h>
#include <overlaydialog.h>
#include <s.h>
#include <uibridge.h>

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Turns a tap in a six-row card into a new period for one report's service. The public entry
// points go through openDialog(), which notes the calling screen and shows a PeriodDialog; its
// run() sends the row's key to PeriodActions, which writes through the pointers of periodFields()
// before starting a reload. Single days and ranges close the card first and then ask a
// DatePickerDialog, whose answer arrives later through a callback. Work that waits must check that
// the service's owner still lives before touching the service. The opener kept here is shared by
// all dialogs and turns null when that screen is destroyed.
QPointer<QWidget> g_opener;

using Member = ReportFilters::Member;

// Where the five members differ.
struct MemberLook
{
    int cardWidth; // 0: 30 % of the window
    int radius;
    ChoiceRow::MarkSide side;
};

// There is no default label, so a compiler that warns about unhandled enumerators points here when
// a member is added. Without a case of its own, a new member gets the 500 pixel look with trailing
// marks.
MemberLook lookOf(Member member)
{
    switch (member) {
    case Member::CashRegister:
        return {400, 15, ChoiceRow::MarkSide::Leading};
    case Member::BusinessReport:
        return {0, 20, ChoiceRow::MarkSide::Leading};
    case Member::PartyReport:
        return {500, 15, ChoiceRow::MarkSide::Leading};
    case Member::StockItems:
    case Member::ItemLedger:
        break;
    }
    return {500, 15, ChoiceRow::MarkSide::Trailing};
}

// The business report's month always ends on its last day; the party
// report's only when chosen from the radio mark.
bool monthEndsOnItsLastDay(Member member, bool fromRadio)
{
    return member == Member::BusinessReport || (member == Member::PartyReport && fromRadio);
}

// Decides whether "Single Day" is stored and announced before the picker opens. Where it is, the
// name stays even if the picker is cancelled.
bool marksSingleDayFirst(Member member)
{
    return member != Member::PartyReport;
}

const QDate kFirstPickable(2015, 8, 1);
// Lets a single day lie in the future, unlike the two ends of a range, which go no later than
// today or the present end.
const QDate kLastSingleDay(2100, 1, 1);
const QDate kEndFallbackFirst(2018, 12, 1);

QDateTime startOfDay(QDate day)
{
    return QDateTime(day, QTime(0, 0));
}

class PeriodDialog;

// The rows' actions. Each holds the service through its owner, so a report
// that ends while a picker or the database is waiting is left alone.
class PeriodActions
{
public:
    // The service must not be null, since its owner is asked for at once; openDialog() checks this
    // before a dialog is built.
    PeriodActions(Member member, ReportPeriodService *service)
        : m_member(member)
        , m_service(service)
        , m_owner(service->periodOwner())
    {
    }

    // m_service is a plain pointer that tells nothing about its target, so ask this after every
    // wait and before using it.
    bool alive() const { return m_owner; }
    ReportPeriodService::Fields fields() const { return m_service->periodFields(); }

    // The label is the one field a service may leave null. The other pointers are dereferenced
    // unchecked, so each service has to supply them.
    void setLabel(const QString &label) const
    {
        if (QString *periodLabel = fields().periodLabel)
            *periodLabel = label;
    }

    QCoro::Task<> all(QPointer<OverlayDialog> dialog);
    void thisMonth(bool fromRadio);
    void lastMonth();
    QCoro::Task<> lastWeek();
    void singleDay();
    void dateRange();

    Member m_member;
    ReportPeriodService *m_service;
    QPointer<QObject> m_owner;
};

// Only the cash register looks up real bounds for "all"; the other members clear both dates and
// reload without waiting. The dialog is closed here and not by run(), because the lookup may
// finish much later.
QCoro::Task<> PeriodActions::all(QPointer<OverlayDialog> dialog)
{
    if (m_member == Member::CashRegister) {
        // These copies live in the coroutine's frame. The dialog that holds this object can be
        // closed and deleted during the wait, so no member may be read after the co_await.
        const QPointer<QObject> owner = m_owner;
        ReportPeriodService *service = m_service;
        const QString answer = co_await service->firstAndLastEntry();
        if (!owner)
            co_return;
        // An empty answer, which is also what the base service returns, leaves the period as it
        // was. The listeners are still notified and the dialog still closes.
        if (answer.isEmpty()) {
            UiBridge::showToast(QStringLiteral("No entry exist!"));
        } else {
            const ReportPeriodService::Fields f = service->periodFields();
            // The first and last comma-separated parts become the bounds; an answer without a
            // comma gives the same text for both.
            const QStringList ends = answer.split(u',');
            *f.startDate = ends.first();
            *f.endDate = ends.last();
            *f.periodName = QStringLiteral("all");
            if (f.periodLabel)
                *f.periodLabel = S::of().All();
            service->dateWiseReload();
        }
        service->notifyPeriodListeners();
        // The user may have closed the dialog during the wait, so it is accepted only if it still
        // exists and is showing.
        if (dialog && dialog->isVisible())
            dialog->accept();
        co_return;
    }
    const ReportPeriodService::Fields f = fields();
    // Empty texts stand for a period without bounds; dateRange() later reads an empty end as open.
    f.startDate->clear();
    f.endDate->clear();
    *f.periodName = QStringLiteral("all");
    // Only the item ledger sets its label here, and it notifies its listeners both before and
    // after the reload call.
    const bool ledger = m_member == Member::ItemLedger;
    if (ledger) {
        setLabel(S::of().All());
        m_service->notifyPeriodListeners();
    }
    m_service->fullReload();
    if (ledger)
        m_service->notifyPeriodListeners();
    if (dialog && dialog->isVisible())
        dialog->accept();
}

void PeriodActions::thisMonth(bool fromRadio)
{
    const ReportPeriodService::Fields f = fields();
    // The clock is read once, so the first day and the end come from the same moment even around
    // midnight at a month's end.
    const QDateTime now = AppClock::now();
    const QDate first(now.date().year(), now.date().month(), 1);
    *f.startDate = ReportPeriodService::dayText(first);
    *f.periodFrom = startOfDay(first);
    // On 10 March the business report gets 1 to 31 March and the stock report 1 to 10 March. The
    // party report ends on the 31st from the radio mark and on the 10th from the row.
    if (monthEndsOnItsLastDay(m_member, fromRadio)) {
        // Going to the next month's first day and one day back fits every month length: 2024-02-01
        // becomes 2024-03-01, then 2024-02-29.
        const QDate last = first.addMonths(1).addDays(-1);
        *f.endDate = ReportPeriodService::dayText(last);
        *f.periodTo = startOfDay(last);
    } else {
        *f.endDate = ReportPeriodService::dayText(now.date());
        *f.periodTo = now;
    }
    *f.periodName = QStringLiteral("This Month");
    setLabel(S::of().this_month());
    m_service->periodReload();
}

void PeriodActions::lastMonth()
{
    const ReportPeriodService::Fields f = fields();
    const QDate today = AppClock::today();
    // Starting from the first of the month avoids day clamping and crosses the year correctly: any
    // day in January 2024 gives 2023-12-01, and the last day is then 2023-12-31.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    const QDate last = first.addMonths(1).addDays(-1);
    *f.startDate = ReportPeriodService::dayText(first);
    *f.endDate = ReportPeriodService::dayText(last);
    *f.periodFrom = startOfDay(first);
    *f.periodTo = startOfDay(last);
    *f.periodName = QStringLiteral("Last Month");
    setLabel(S::of().LastM());
    m_service->periodReload();
}

QCoro::Task<> PeriodActions::lastWeek()
{
    // Locals again, so that what follows each wait does not depend on this object. The owner is
    // checked after both waits, as it can vanish during either.
    const QPointer<QObject> owner = m_owner;
    ReportPeriodService *service = m_service;
    // By the week rule of ReportFilters, Wednesday 2024-05-15 steps back to Tuesday 2024-05-07,
    // whose week runs from 2024-05-05 to 2024-05-11.
    const QDate base = AppClock::today().addDays(-8);
    const QDate first = co_await service->firstDayOfWeek(base);
    if (!owner)
        co_return;
    const QDate last = co_await service->lastDayOfWeek(base);
    if (!owner)
        co_return;
    const ReportPeriodService::Fields f = service->periodFields();
    *f.startDate = ReportPeriodService::dayText(first);
    *f.endDate = ReportPeriodService::dayText(last);
    *f.periodName = QStringLiteral("Last Week");
    if (f.periodLabel)
        *f.periodLabel = S::of().LastW();
    service->periodReload();
}

void PeriodActions::singleDay()
{
    if (marksSingleDayFirst(m_member)) {
        *fields().periodName = QStringLiteral("Single Day");
        setLabel(S::of().single_day());
        m_service->notifyPeriodListeners();
    }
    const ReportFilters::PickerSpec spec{QString(), kFirstPickable, AppClock::today(),
                                         kLastSingleDay};
    // The callback runs after this call has returned and its object may be gone, so it carries its
    // own copy, including the owner guard.
    const PeriodActions self = *this;
    ReportFilters::pickDate(ReportFilters::opener(), spec, [self](std::optional<QDate> day) {
        if (!day || !self.alive())
            return;
        *self.fields().periodName = QStringLiteral("Single Day");
        self.m_service->singleDate(*day);
    });
}

void PeriodActions::dateRange()
{
    const ReportPeriodService::Fields f = fields();
    const QDate today = AppClock::today();
    const bool endOpen = f.endDate->isEmpty();
    const bool startWasSet = !f.startDate->isEmpty();
    // With an end already set, the start picker opens on that end and allows nothing later; with
    // none, it opens on the present start and allows days up to today.
    ReportFilters::PickerSpec startSpec{QStringLiteral("Start Date"), kFirstPickable,
                                        endOpen ? f.periodFrom->date() : f.periodTo->date(),
                                        endOpen ? today : f.periodTo->date()};
    const PeriodActions self = *this;
    ReportFilters::pickDate(ReportFilters::opener(), startSpec, [self, startWasSet](std::optional<QDate> start) {
        if (!start || !self.alive())
            return;
        *self.fields().periodFrom = startOfDay(*start);
        // The start text is only carried along here. Both stored texts change together once the
        // end is picked, so cancelling the second picker leaves them alone.
        const QString startText = ReportPeriodService::dayText(*start);
        const ReportFilters::PickerSpec endSpec{QStringLiteral("End Date"),
                                                startWasSet ? *start : kEndFallbackFirst,
                                                self.fields().periodTo->date(), AppClock::today()};
        ReportFilters::pickDate(ReportFilters::opener(), endSpec,
                                [self, startText](std::optional<QDate> end) {
                                    if (!end || !self.alive())
                                        return;
                                    const ReportPeriodService::Fields f = self.fields();
                                    *f.periodTo = startOfDay(*end);
                                    *f.startDate = startText;
                                    *f.endDate = ReportPeriodService::dayText(*end);
                                    // Reads the two stored texts, so it has to follow their
                                    // assignment.
                                    self.m_service->labelPeriodEnds();
                                    *f.periodName = QStringLiteral("Date Range");
                                    self.m_service->dateWiseReload();
                                    self.setLabel(S::of().date_range());
                                });
    });
}

struct RowSpec
{
    // Matches the periodName values that PeriodActions writes and the strings run() compares. It
    // is never translated; changing it in one place alone loses the mark or the action.
    QString key;
    QString objectName;
    QString text;
};

QList<RowSpec> periodRows()
{
    const S &s = S::of();
    return {{QStringLiteral("all"), QStringLiteral("periodRow_all"), s.All()},
            {QStringLiteral("This Month"), QStringLiteral("periodRow_thisMonth"), s.this_month()},
            {QStringLiteral("Single Day"), QStringLiteral("periodRow_singleDay"), s.single_day()},
            {QStringLiteral("Last Week"), QStringLiteral("periodRow_lastWeek"), s.LastW()},
            {QStringLiteral("Last Month"), QStringLiteral("periodRow_lastMonth"), s.LastM()},
            {QStringLiteral("Date Range"), QStringLiteral("periodRow_dateRange"), s.date_range()}};
}

// The card of six rows, built from the service's fields at each opening.
class PeriodDialog : public OverlayDialog
{
public:
    PeriodDialog(QWidget *window, Member member, ReportPeriodService *service)
        : OverlayDialog(window)
        , m_actions(member, service)
    {
        setObjectName(QStringLiteral("reportDurationDialog"));
        // Closing also destroys m_actions, which is why work that goes on after closing uses
        // copies.
        setAttribute(Qt::WA_DeleteOnClose);
        const MemberLook look = lookOf(member);
        QFrame *card = this->card();
        KitStyle::card(card, look.radius, KitStyle::surface());
        // A 1200 pixel window gives the business report a 360 pixel card. The width is set once
        // and does not follow later resizing.
        card->setFixedWidth(look.cardWidth > 0 ? look.cardWidth : qRound(window->width() * 0.3));
        auto *layout = new QVBoxLayout(card);
        layout->setContentsMargins(16, 18, 16, 14);
        layout->setSpacing(2);
        QLabel *title = CommonHelper::CommonTextbold(S::of().select_report_duration(),
                                                     KitStyle::ink(), 16, card);
        ChoiceRow::alignToReading(title);
        layout->addWidget(title);
        layout->addSpacing(8);
        const QString chosen = *service->periodFields().periodName;
        for (const RowSpec &spec : periodRows()) {
            const bool marked = spec.key == chosen;
            auto *row = new ChoiceRow(spec.text, marked, look.side, card);
            row->setObjectName(spec.objectName);
            row->radio()->setObjectName(spec.objectName + QStringLiteral("_radio"));
            layout->addWidget(row);
            // The key is copied because the row list is a temporary that ends with the loop. A
            // click on the row runs even when it is already marked, so another day or range can be
            // picked.
            connect(row, &QAbstractButton::clicked, this, [this, key = spec.key] { run(key, false); });
            // A tap on the chosen row's mark changes nothing.
            connect(row, &ChoiceRow::radioTapped, this, [this, row, key = spec.key] {
                if (!row->marked())
                    run(key, true);
            });
        }
    }

private:
    void run(const QString &key, bool fromRadio)
    {
        // A click can still arrive after the dialog has closed or the report has ended; neither
        // may write a period.
        if (!m_actions.alive() || !isVisible()) {
            reject();
            return;
        }
        const QPointer<OverlayDialog> self(this);
        qCDebug(lcReports) << "report period" << key;
        if (key == QLatin1String("all")) {
            m_actions.all(self); // closes the dialog itself
        } else if (key == QLatin1String("This Month")) {
            m_actions.thisMonth(fromRadio);
            accept();
        } else if (key == QLatin1String("Last Month")) {
            m_actions.lastMonth();
            accept();
        } else if (key == QLatin1String("Last Week")) {
            lastWeekThenClose(m_actions, self);
        } else if (key == QLatin1String("Single Day")) {
            // The copy is taken before accept(), after which the dialog's own member must not be
            // relied on. Closing first also keeps the card from lying under the picker.
            PeriodActions actions = m_actions;
            accept();
            actions.singleDay();
        } else if (key == QLatin1String("Date Range")) {
            PeriodActions actions = m_actions;
            accept();
            actions.dateRange();
        }
    }

    // Static and taking the actions by value, so the coroutine's frame owns the object that
    // lastWeek() runs on, even if the dialog is deleted meanwhile.
    static QCoro::Task<> lastWeekThenClose(PeriodActions actions, QPointer<OverlayDialog> dialog)
    {
        co_await actions.lastWeek();
        if (dialog && dialog->isVisible())
            dialog->accept();
    }

    PeriodActions m_actions;
};

void openDialog(QWidget *context, ReportPeriodService *service, Member member)
{
    // Stored before the null check, so a null context clears the previous opener and does not
    // leave a stale one.
    g_opener = context;
    if (!context || !service)
        return;
    (new PeriodDialog(context->window(), member, service))->showOver();
}

// The picker: an English calendar with Cancel and OK.
class DatePickerDialog : public OverlayDialog
{
public:
    DatePickerDialog(QWidget *window, const ReportFilters::PickerSpec &spec,
                     ReportFilters::PickerAnswer answer)
        : OverlayDialog(window)
        , m_answer(std::move(answer))
    {
        setObjectName(QStringLiteral("reportDatePicker"));
        setAttribute(Qt::WA_DeleteOnClose);
        setLocale(QLocale(QLocale::English));
        // Fixed left to right to suit the English calendar, whatever direction the application
        // uses.
        setLayoutDirection(Qt::LeftToRight);
        QFrame *card = this->card();
        KitStyle::card(card, 12);
        auto *layout = new QVBoxLayout(card);
        layout->setContentsMargins(16, 14, 16, 10);
        auto *title = new QLabel(spec.title.isEmpty() ? QStringLiteral("Select date") : spec.title,
                                 card);
        title->setObjectName(QStringLiteral("pickerTitle"));
        KitStyle::caption(title, KitStyle::Caption::Title, 16, QFont::Bold);
        layout->addWidget(title);
        m_calendar = new QCalendarWidget(card);
        m_calendar->setObjectName(QStringLiteral("pickerCalendar"));
        m_calendar->setLocale(QLocale(QLocale::English));
        m_calendar->setLayoutDirection(Qt::LeftToRight);
        m_calendar->setFirstDayOfWeek(Qt::Sunday);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        // A first date after the last one offers the first only.
        const QDate last = std::max(spec.first, spec.last);
        m_calendar->setDateRange(spec.first, last);
        // std::clamp needs its lower bound not to exceed the upper, which the max above ensures.
        // With a last day of 2024-05-15, an initial 2024-06-01 selects 2024-05-15.
        m_calendar->setSelectedDate(std::clamp(spec.initial, spec.first, last));
        layout->addWidget(m_calendar);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        auto *cancel = new QPushButton(S::of().cancel(), card);
        cancel->setObjectName(QStringLiteral("pickerCancel"));
        auto *ok = new QPushButton(S::of().ok(), card);
        ok->setObjectName(QStringLiteral("pickerOk"));
        KitKeys::setDefaultButton(this, ok);
        KitStyle::textButton(cancel);
        KitStyle::textButton(ok);
        buttons->addWidget(cancel);
        buttons->addWidget(ok);
        layout->addLayout(buttons);
        connect(cancel, &QAbstractButton::clicked, this, &OverlayDialog::reject);
        // Enter on a day takes it, as OK does.
        connect(m_calendar, &QCalendarWidget::activated, ok, &QAbstractButton::click);
        connect(ok, &QAbstractButton::clicked, this, [this] {
            // Has to be set before accept(), because the finished handler passes it on.
            m_chosen = m_calendar->selectedDate();
            accept();
        });
        // OK and Cancel both end here; after Cancel m_chosen is still empty, which tells the
        // caller that nothing was picked.
        connect(this, &OverlayDialog::finished, this, [this] {
            // Answered once; a picked date only through OK.
            if (ReportFilters::PickerAnswer answer = std::exchange(m_answer, nullptr))
                answer(m_chosen);
        });
    }

private:
    QCalendarWidget *m_calendar = nullptr;
    std::optional<QDate> m_chosen;
    ReportFilters::PickerAnswer m_answer;
};

} // namespace

void ReportFilters::cashRegisterReportFilter(QWidget *context, ReportPeriodService *service)
{
    openDialog(context, service, Member::CashRegister);
}

void ReportFilters::ReportFiltersClass(QWidget *context, ReportPeriodService *service)
{
    openDialog(context, service, Member::BusinessReport);
}

void ReportFilters::CustomerReportFiltersClass(QWidget *context, ReportPeriodService *service)
{
    openDialog(context, service, Member::PartyReport);
}

void ReportFilters::ItemReportFilter(QWidget *context, ReportPeriodService *service)
{
    openDialog(context, service, Member::StockItems);
}

// Looks and acts like ItemReportFilter except for the "all" row, where the ledger also sets its
// label and notifies its listeners.
void ReportFilters::ItemledgerReportFilter(QWidget *context, ReportPeriodService *service)
{
    openDialog(context, service, Member::ItemLedger);
}

QWidget *ReportFilters::opener()
{
    return g_opener;
}

// Monday opens its own week; Tuesday to Sunday belong to the week that began
// on the Sunday before (a Sunday so ends the previous week).
QDate ReportFilters::firstDayOfWeek(QDate day)
{
    // Monday 2024-05-13 stays as it is, Tuesday 2024-05-14 goes back 2 days to Sunday 2024-05-12,
    // and Sunday 2024-05-12 goes back 7 days to 2024-05-05.
    const int weekday = day.dayOfWeek(); // Monday 1 ... Sunday 7
    return weekday == Qt::Monday ? day : day.addDays(-weekday);
}

QDate ReportFilters::lastDayOfWeek(QDate day)
{
    // A week asked for by its Monday therefore ends on a Sunday, and any other on a Saturday.
    return firstDayOfWeek(day).addDays(6);
}

void ReportFilters::pickDate(QWidget *over, PickerSpec spec, PickerAnswer answer)
{
    QWidget *window = over ? over->window() : qobject_cast<QWidget *>(UiBridge::windowContext());
    if (!window) {
        // Without a window the answer comes before pickDate() returns, so callers must be ready
        // for an immediate callback.
        answer(std::nullopt);
        return;
    }
    (new DatePickerDialog(window, spec, std::move(answer)))->showOver();
}

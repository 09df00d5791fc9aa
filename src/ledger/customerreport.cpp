// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "customerreport.h"

#include "homeclassservice.h"
#include "partyreportdelegate.h"
#include "partyreportmodel.h"
#include "partyreportservice.h"

#include <appclock.h>
#include <circularprogress.h>
#include <colorclass.h>
#include <elidinglabel.h>
#include <kiticons.h>
#include <kitkeys.h>
#include <kitlistview.h>
#include <kitstyle.h>
#include <parentclass.h>
#include <reportfilters.h>
#include <s.h>
#include <usertext.h>
#include <kitaccessible.h>

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds one party's report pane and keeps it in step with the PartyReportService that
// HomeClassService hands out. User input goes out to the services (search, dates, hover, PDF,
// close), and the report's changed signal comes back into refresh(), which rewrites the labels,
// totals and visible page from the report's state. The header totals and the row delegate share
// one column width, which fitColumns() keeps equal. Handlers test m_service first, since the
// guarded pointer is null before setService() and after the service is destroyed.
constexpr int kBarHeight = 55;
constexpr int kIcon = 20;

QToolButton *barButton(const QString &name, const QString &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(KitIcons::icon(icon, QColor(ColorClass::appbarInk), kIcon));
    button->setIconSize(QSize(kIcon, kIcon));
    button->setCursor(Qt::PointingHandCursor);
    KitStyle::iconButton(button);
    return button;
}

QPushButton *dateBox(const QString &name, QWidget *parent)
{
    auto *box = new QPushButton(parent);
    box->setObjectName(name);
    KitStyle::textButton(box, 13, 500, QColor(ColorClass::appbarInk));
    box->setIcon(KitIcons::icon(QStringLiteral("calendar"), QColor(ColorClass::appbarInk), kIcon));
    box->setIconSize(QSize(kIcon, kIcon));
    return box;
}

} // namespace

CustomerReport::CustomerReport(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("customerReport"));
    KitStyle::screen(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("cReportBar"));
    KitStyle::card(bar, 0, QColor(ColorClass::appbarLight));
    bar->setFixedHeight(kBarHeight);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 0, 8, 0);
    auto *close = barButton(QStringLiteral("cReportClose"), QStringLiteral("close"), bar);
    // barButton() tints its icon in the app bar ink, so the close icon is set a second time in
    // black.
    close->setIcon(KitIcons::icon(QStringLiteral("close"), QColor(ColorClass::black), kIcon));
    // Elided at its end, whichever way it reads, with the whole title as tooltip.
    m_title = new ElidingLabel(bar);
    m_title->setObjectName(QStringLiteral("cReportTitle"));
    KitStyle::caption(m_title, KitStyle::Caption::Title, ParentClass::changeSize(20), QFont::Bold);
    m_title->setMinimumWidth(40);
    m_startBox = dateBox(QStringLiteral("cReportStartBox"), bar);
    auto *to = new QLabel(QStringLiteral("To"), bar);
    KitStyle::caption(to, KitStyle::Caption::Muted, 13);
    m_endBox = dateBox(QStringLiteral("cReportEndBox"), bar);
    auto *filter = barButton(QStringLiteral("cReportFilter"), QStringLiteral("filter"), bar);
    auto *pdf = barButton(QStringLiteral("cReportPdf"), QStringLiteral("pdf"), bar);
    barLayout->addWidget(close);
    // Only the title has a stretch factor: it takes whatever width the date boxes and buttons
    // leave, and gives it up first when the bar narrows.
    barLayout->addWidget(m_title, 1);
    barLayout->addWidget(m_startBox);
    barLayout->addWidget(to);
    barLayout->addWidget(m_endBox);
    barLayout->addWidget(filter);
    barLayout->addWidget(pdf);
    layout->addWidget(bar);

    auto *card = new QFrame(this);
    KitStyle::card(card, 0);
    auto *cardLayout = new QHBoxLayout(card);
    cardLayout->setContentsMargins(12, 8, 6, 8);
    m_search = new QLineEdit(card);
    m_search->setObjectName(QStringLiteral("cReportSearch"));
    KitStyle::field(m_search, 14);
    m_search->addAction(KitIcons::icon(QStringLiteral("search"), KitStyle::iconInk(), 18),
                        QLineEdit::LeadingPosition);
    m_clear = m_search->addAction(KitIcons::icon(QStringLiteral("close"), QColor(ColorClass::greyText), 18),
                                  QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("cReportSearchClear"));
    m_clear->setVisible(false);
    cardLayout->addWidget(m_search, 1);
    // The order gave, got, balance is shared by m_columns, m_captions and m_totals; refresh()
    // fills them by the same indexes 0, 1 and 2.
    const char *names[3] = {"cReportGave", "cReportGot", "cReportBalance"};
    QColor caption(ColorClass::greyText);
    caption.setAlphaF(0.6);
    for (int at = 0; at < 3; ++at) {
        auto *column = new QWidget(card);
        column->setFixedWidth(PartyReportDelegate::kColumnWidth);
        m_columns[at] = column;
        auto *columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 8, 0);
        columnLayout->setSpacing(2);
        m_captions[at] = new QLabel(column);
        KitStyle::caption(m_captions[at], KitStyle::Caption::Muted, ParentClass::changeSize(14));
        KitStyle::tint(m_captions[at], caption);
        m_totals[at] = new QLabel(column);
        m_totals[at]->setObjectName(QLatin1String(names[at]));
        KitStyle::caption(m_totals[at], KitStyle::Caption::Body, 14, QFont::Bold);
        for (QLabel *label : {m_captions[at], m_totals[at]}) {
            // AlignAbsolute keeps the figures at the right edge in right-to-left languages too,
            // where Qt would otherwise mirror AlignRight to the left.
            label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
            columnLayout->addWidget(label);
        }
        cardLayout->addWidget(column);
    }
    layout->addWidget(card);

    m_body = new QStackedWidget(this);
    m_list = new QListView(m_body);
    m_list->setObjectName(QStringLiteral("cReportList"));
    KitAccessible::setName(m_list, [] { return S::of().report_(); });
    m_delegate = new PartyReportDelegate(m_list);
    KitListView::prepare(m_list, nullptr, m_delegate);
    connect(m_list, &QListView::entered, this, &CustomerReport::hover);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (!m_service)
            return;
        // Party type 0 gives "0" and every other type gives "1", so a type of 2 is also sent as
        // "1".
        const QString kind = m_service->partyReport().partyType == 0 ? QStringLiteral("0")
                                                              : QStringLiteral("1");
        m_service->showDetails(index.data(PartyReportModel::IdRole).toString(), kind, this);
    });
    // The viewport, not the list itself, gets the leave event and has the width the rows are drawn
    // in. A resize leads to fitColumns(), which reads the totals, the columns and the delegate, so
    // the filter goes in after all of them exist.
    m_list->viewport()->installEventFilter(this);
    auto *spinnerPage = new QWidget(m_body);
    auto *spinnerLayout = new QVBoxLayout(spinnerPage);
    auto *spinner = new CircularProgress(spinnerPage);
    spinner->setObjectName(QStringLiteral("cReportSpinner"));
    spinner->setColor(QColor(ColorClass::accent));
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    // The stack shows and sizes the whole page; the layout inside it keeps the spinner centred at
    // its own size.
    m_spinner = spinnerPage;
    m_empty = new QLabel(S::of().no_data_found(), m_body);
    m_empty->setObjectName(QStringLiteral("cReportEmpty"));
    m_empty->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_empty->setContentsMargins(0, 24, 0, 0);
    KitStyle::caption(m_empty, KitStyle::Caption::Muted, 15);
    m_body->addWidget(m_list);
    m_body->addWidget(m_spinner);
    m_body->addWidget(m_empty);
    layout->addWidget(m_body, 1);

    // Escape anywhere in the report, its rows included, closes it.
    KitKeys::setCloseButton(this, close);
    // The pane does not hide itself; it only tells the service, which decides what closing means.
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_service)
            m_service->cancelCustomerReport();
    });
    connect(m_startBox, &QPushButton::clicked, this, &CustomerReport::pickStart);
    connect(m_endBox, &QPushButton::clicked, this, &CustomerReport::pickEnd);
    connect(filter, &QToolButton::clicked, this, [this] {
        if (m_service)
            ReportFilters::CustomerReportFiltersClass(this, &m_service->partyReport().period());
    });
    connect(pdf, &QToolButton::clicked, this, [this] {
        if (m_service)
            m_service->cReport_generateExampleDocument();
    });
    UserText::connect(m_search, this, [this](const QString &text) {
        if (m_service)
            m_service->partyReport().search(text);
    });
    connect(m_clear, &QAction::triggered, this, [this] {
        if (m_service)
            m_service->partyReport().clearSearch();
    });
}

// The old report is disconnected first, so it can no longer trigger refresh(), and passing the
// same service twice still leaves a single connection. A null service takes the model off the
// list, while the labels keep their last texts because refresh() then returns early.
void CustomerReport::setService(HomeClassService *service)
{
    if (m_service)
        disconnect(&m_service->partyReport(), nullptr, this, nullptr);
    m_service = service;
    KitListView::setModel(m_list, service ? service->partyReport().model() : nullptr);
    if (service)
        connect(&service->partyReport(), &PartyReportService::changed, this, &CustomerReport::refresh);
    refresh();
}

// The range runs from 1 August 2015 to the app clock's today whatever the report holds; only the
// date the picker opens on depends on its state.
ReportFilters::PickerSpec CustomerReport::startPickerSpec(const PartyReportService &s)
{
    const QDateTime seed = s.endText.isEmpty() ? s.startDate : s.endDate;
    return {QString(), QDate(2015, 8, 1), seed.date(), AppClock::today()};
}

ReportFilters::PickerSpec CustomerReport::endPickerSpec(const PartyReportService &s)
{
    // A chosen start becomes the lower bound: with a start of 10 March 2024 the range is that day
    // to today. With no start text it begins on 1 December 2018.
    const QDate first = s.startText.isEmpty() ? QDate(2018, 12, 1) : s.startDate.date();
    return {QString(), first, s.endDate.date(), AppClock::today()};
}

void CustomerReport::pickStart()
{
    if (m_service)
        pick(startPickerSpec(m_service->partyReport()), &PartyReportService::chooseDateStart);
}

void CustomerReport::pickEnd()
{
    if (m_service)
        pick(endPickerSpec(m_service->partyReport()), &PartyReportService::chooseDateEnd);
}

// Serves both pickers; the member pointer says which end of the period receives the day. A picker
// dismissed without a day leaves the period as it was.
void CustomerReport::pick(const ReportFilters::PickerSpec &spec, void (PartyReportService::*take)(QDateTime))
{
    // The callback holds a guarded pointer to the report and nothing of the pane, so an answer
    // that arrives after the report is gone is dropped.
    QPointer<PartyReportService> service(m_service ? &m_service->partyReport() : nullptr);
    ReportFilters::pickDate(this, spec, [service, take](std::optional<QDate> day) {
        if (service && day)
            (service.data()->*take)(day->startOfDay());
    });
}

// The list's entered signal reports rows only, so leaving the viewport has to clear the hover here
// with an invalid index. Events are watched, not consumed: the base class result lets them travel
// on to the viewport.
bool CustomerReport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Leave)
        hover({});
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QWidget::eventFilter(watched, event);
}

void CustomerReport::hover(const QModelIndex &index)
{
    if (!m_service)
        return;
    const QString id = index.isValid() ? index.data(PartyReportModel::IdRole).toString() : QString();
    // Mouse moves within one entry end here, without a repaint. Entries are compared by id, and no
    // row counts as an empty id.
    if (id == m_service->partyReport().hoveredEntryId)
        return;
    // Only the row left and the row entered repaint.
    const QPersistentModelIndex left = m_hovered;
    // The previous index was copied out just before, as this overwrites it. Being persistent, it
    // follows its row when others are inserted or removed and turns invalid if the row goes, hence
    // the check before repainting.
    m_hovered = index;
    m_service->partyReport().setHoveredEntry(id);
    if (left.isValid())
        m_list->update(left);
    if (index.isValid())
        m_list->update(index);
}

// The amount columns as wide as the design's where the pane has the room,
// narrower where it does not, down to what the widest total needs: the date,
// party and details give way first, and keep room to be read.
void CustomerReport::fitColumns()
{
    constexpr int kTextRoom = 140;
    const int need = KitListDelegate::amountColumnWidth(
        {m_totals[0]->text(), m_totals[1]->text(), m_totals[2]->text()}, 8, 0);
    const int room = (m_list->viewport()->width() - 12 - kTextRoom) / 3;
    // The need is applied last, so it wins over the room. A viewport of 452 leaves (452 - 12 -
    // 140) / 3 = 100 a column; if the widest total needs 110, the width is 110. In a very narrow
    // pane the room turns negative and the need still holds.
    const int width = qMax(need, qMin(int(PartyReportDelegate::kColumnWidth), room));
    // Runs on every refresh and resize, so an unchanged width stops here. The delegate's width
    // stands for the header columns too, which is why both are set together below.
    if (width == m_delegate->columnWidth())
        return;
    m_delegate->setColumnWidth(width);
    for (QWidget *column : m_columns)
        column->setFixedWidth(width);
    m_list->viewport()->update();
}

void CustomerReport::refresh()
{
    if (!m_service)
        return;
    const PartyReportService &s = m_service->partyReport();
    m_title->setText(s.title);
    for (auto [box, label] : {std::pair{m_startBox, s.startLabel}, std::pair{m_endBox, s.endLabel}}) {
        box->setText(label);
        // Measured after the new text is set, so the stretching title cannot squeeze the box below
        // its label; a shorter label lowers the minimum again.
        box->setMinimumWidth(box->sizeHint().width());
    }
    const S &texts = S::of();
    m_search->setPlaceholderText(texts.search() + u' ' + QString::number(s.shownRows.size())
                                 + u' ' + texts.Entries());
    // The clear action only calls the service, so a search text changed there reaches the field
    // through this line.
    UserText::show(m_search, s.searchText);
    m_clear->setVisible(s.clearVisible);
    m_captions[0]->setText(texts.gave12());
    m_captions[1]->setText(texts.got12());
    m_captions[2]->setText(texts.balance());
    m_totals[0]->setText(s.gaveTotal);
    KitStyle::tint(m_totals[0], QColor(ColorClass::red));
    m_totals[1]->setText(s.gotTotal);
    KitStyle::tint(m_totals[1], QColor(ColorClass::balanceGreen));
    m_totals[2]->setText(s.balanceText);
    // Gave and got have fixed colours, while the balance takes its colour from the report.
    KitStyle::tint(m_totals[2], s.balanceColour);
    // Has to follow the three setText() calls, because the needed width is measured from the
    // totals' current texts.
    fitColumns();

    // Loading is tested before emptiness, so a report with no rows yet shows the spinner rather
    // than the no-data text. The cast gives both branches of the conditional a common pointer
    // type.
    if (s.loading)
        m_body->setCurrentWidget(m_spinner);
    else
        m_body->setCurrentWidget(s.shownRows.isEmpty() ? static_cast<QWidget *>(m_empty) : m_list);
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "silvercustomerreport.h"

#include "businessreportdelegate.h"
#include "businessreportmodel.h"
#include "businessreportservice.h"
#include "homeclassservice.h"

#include <appclock.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <kiticons.h>
#include <kitkeys.h>
#include <kitlistview.h>
#include <kitstyle.h>
#include <othershelper.h>
#include <parentclass.h>
#include <threedotspinner.h>

#include <s.h>
#include <usertext.h>
#include <kitaccessible.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A page of only a spinner, centred, its spinner named `name`.
QWidget *spinnerPage(const QString &name, QWidget *parent)
{
    // No caller stops this spinner: the page is shown by its index, 1 in m_stack and 2 in m_body.
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    ThreeDotSpinner *spinner = OthersHelper::showLoading(KitStyle::accent(), page);
    spinner->setObjectName(name);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    return page;
}

// The earliest days the pickers offer: kFirstStart bounds the start picker in each case, kFirstEnd
// the end picker while the period has no chosen start.
const QDate kFirstStart(2015, 8, 1);
const QDate kFirstEnd(2018, 12, 1);

// The report's list ends in a blank band, as a list of cards would.
class ReportListView : public QListView
{
public:
    // setViewportMargins is protected, so it takes a subclass to call it. The 60 pixels come off
    // the viewport's height and not its width, so the column width that fitTotals derives from the
    // viewport is untouched by them.
    explicit ReportListView(QWidget *parent) : QListView(parent) { setViewportMargins(0, 0, 0, 60); }
};

QPushButton *silverDateBox(const QString &name, QWidget *parent)
{
    auto *box = new QPushButton(parent);
    box->setObjectName(name);
    KitStyle::textButton(box, 13, 500, KitStyle::ink());
    box->setIcon(KitIcons::icon(QStringLiteral("calendar"), KitStyle::iconInk(), 18));
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

QToolButton *barIcon(const QString &name, const QString &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    KitStyle::iconButton(button);
    button->setIcon(KitIcons::icon(icon, KitStyle::accent(), 22));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// Builds the widgets, connects them and ends with retranslateUi, which needs the labels to exist.
// With no service yet, the figures and date labels stay blank until setService.
SilverCustomerReport::SilverCustomerReport(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("silverCustomerReport"));
    KitStyle::screen(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The bar: the close control at the leading side, then one row that reads
    // left to right in every language.
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("businessReportBar"));
    KitStyle::card(bar, 0, ColorClass::color(CommonHelper::isDark() ? ColorClass::appbarDark
                                                                     : ColorClass::appbarLight));
    bar->setFixedHeight(55);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 0, 8, 0);
    barLayout->setSpacing(4);
    auto *close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("businessReportClose"));
    KitStyle::iconButton(close);
    close->setIcon(KitIcons::icon(QStringLiteral("close"), KitStyle::iconInk(), 22));
    barLayout->addWidget(close);
    KitKeys::setCloseButton(this, close);
    auto *row = new QWidget(bar);
    row->setLayoutDirection(Qt::LeftToRight);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(4);
    m_title = new QLabel(row);
    m_title->setObjectName(QStringLiteral("businessReportTitle"));
    m_title->setFont(CommonHelper::font(ParentClass::changeSize(16), QFont::DemiBold));
    KitStyle::tint(m_title, ColorClass::color(CommonHelper::isDark() ? ColorClass::greyTextDark
                                                                     : ColorClass::appbarInk));
    rowLayout->addWidget(m_title, 1);
    m_startBox = silverDateBox(QStringLiteral("businessReportStart"), row);
    rowLayout->addWidget(m_startBox);
    auto *to = new QLabel(QStringLiteral("To"), row);
    KitStyle::caption(to, KitStyle::Caption::Muted, 13);
    rowLayout->addWidget(to);
    m_endBox = silverDateBox(QStringLiteral("businessReportEnd"), row);
    rowLayout->addWidget(m_endBox);
    m_filter = barIcon(QStringLiteral("businessReportFilter"), QStringLiteral("filter"), row);
    rowLayout->addWidget(m_filter);
    m_pdf = barIcon(QStringLiteral("businessReportPdf"), QStringLiteral("pdf"), row);
    rowLayout->addWidget(m_pdf);
    barLayout->addWidget(row, 1);
    layout->addWidget(bar);

    // repaintFromService picks the page by index, 0 for the content and 1 for the loading spinner,
    // so a page inserted before them would shift both.
    m_stack = new QStackedWidget(this);
    auto *content = new QWidget(m_stack);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);

    // The header card, pinned over the rows: the search box, then the totals
    // in the columns the rows' figures stand in.
    auto *header = new QFrame(content);
    header->setObjectName(QStringLiteral("businessReportHeader"));
    KitStyle::card(header, 0);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 8, 0, 8);
    headerLayout->setSpacing(0);
    DecoratedBox *searchBox = CommonHelper::box(CommonHelper::strokeboxDecoration(), header);
    searchBox->setFixedHeight(42);
    searchBox->setShowsFocus(true);
    auto *searchLayout = new QHBoxLayout(searchBox);
    searchLayout->setContentsMargins(10, 0, 6, 0);
    searchLayout->setSpacing(6);
    auto *searchIcon = new QLabel(searchBox);
    searchIcon->setPixmap(KitIcons::pixmap(QStringLiteral("search"), KitStyle::iconInk(), 20,
                                           devicePixelRatioF()));
    searchLayout->addWidget(searchIcon);
    m_search = new QLineEdit(searchBox);
    m_search->setObjectName(QStringLiteral("businessReportSearch"));
    KitStyle::field(m_search, 14);
    searchLayout->addWidget(m_search, 1);
    m_searchClear = new QToolButton(searchBox);
    m_searchClear->setObjectName(QStringLiteral("businessReportSearchClear"));
    KitStyle::iconButton(m_searchClear);
    m_searchClear->setIcon(KitIcons::icon(QStringLiteral("close"), KitStyle::iconInk(), 18));
    searchLayout->addWidget(m_searchClear);
    headerLayout->addWidget(searchBox, 1);
    // These arrays and m_totals, m_captions and m_amounts share one index: 0 gave, 1 got, 2
    // balance. The black of the balance is a start value that repaintFromService replaces with the
    // service's colour.
    const QRgb inks[3] = {ColorClass::red, ColorClass::balanceGreen, ColorClass::black};
    const char *names[3] = {"businessReportGave", "businessReportGot", "businessReportBalance"};
    for (int i = 0; i < 3; ++i) {
        m_totals[i] = new QWidget(header);
        auto *column = new QVBoxLayout(m_totals[i]);
        column->setContentsMargins(4, 0, 8, 0);
        column->setSpacing(2);
        m_captions[i] = new QLabel(m_totals[i]);
        KitStyle::caption(m_captions[i], KitStyle::Caption::Muted, 12);
        // AlignAbsolute keeps the caption and its amount on the right in a right-to-left language
        // too; without it Qt would mirror AlignRight to the left.
        m_captions[i]->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        m_amounts[i] = new QLabel(m_totals[i]);
        m_amounts[i]->setObjectName(QString::fromLatin1(names[i]));
        m_amounts[i]->setFont(CommonHelper::font(15, QFont::Bold));
        KitStyle::tint(m_amounts[i], ColorClass::color(inks[i]));
        m_amounts[i]->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        column->addWidget(m_captions[i]);
        column->addWidget(m_amounts[i]);
        headerLayout->addWidget(m_totals[i]);
    }
    contentLayout->addWidget(header);
    contentLayout->addWidget(CommonHelper::rule(QFrame::HLine, content));

    // Three pages, picked by index in repaintFromService: 0 the list, 1 the nothing-found text, 2
    // the spinner. They must be added in this order.
    m_body = new QStackedWidget(content);
    m_list = new ReportListView(m_body);
    m_list->setObjectName(QStringLiteral("businessReportList"));
    KitAccessible::setName(m_list, [] { return S::of().all_transactions(); });
    KitListView::layOutInBatches(m_list);
    m_body->addWidget(m_list);
    auto *nothingPage = new QWidget(m_body);
    auto *nothingLayout = new QVBoxLayout(nothingPage);
    nothingLayout->setContentsMargins(12, 40, 12, 12);
    m_nothing = new QLabel(nothingPage);
    m_nothing->setObjectName(QStringLiteral("businessReportNothing"));
    KitStyle::caption(m_nothing, KitStyle::Caption::Body, 15);
    m_nothing->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    nothingLayout->addWidget(m_nothing);
    nothingLayout->addStretch();
    m_body->addWidget(nothingPage);
    // A search or a period still being matched: the header stays for typing.
    m_body->addWidget(spinnerPage(QStringLiteral("businessReportMatching"), m_body));
    contentLayout->addWidget(m_body, 1);
    m_stack->addWidget(content);

    m_stack->addWidget(spinnerPage(QStringLiteral("businessReportLoading"), m_stack));
    layout->addWidget(m_stack, 1);

    // Closing goes through the service; the pane does not hide itself. m_service is a QPointer, so
    // this check and the ones in the handlers below cover both a service not set and one already
    // destroyed.
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_service)
            m_service->closeBusinessReport();
    });
    connect(m_startBox, &QPushButton::clicked, this, &SilverCustomerReport::openStartPicker);
    connect(m_endBox, &QPushButton::clicked, this, &SilverCustomerReport::openEndPicker);
    connect(m_filter, &QToolButton::clicked, this, [this] {
        if (m_service)
            ReportFilters::ReportFiltersClass(this, &m_service->businessReport().period());
    });
    connect(m_pdf, &QToolButton::clicked, this, &SilverCustomerReport::pdfRequested);
    UserText::connect(m_search, this, [this](const QString &text) {
        if (m_service)
            m_service->businessReport().search(text);
    });
    // Enter starts no search, since typing has already sent the text. Dropping the focus lets
    // repaintFromService write the service's text into the field again.
    connect(m_search, &QLineEdit::returnPressed, m_search, &QLineEdit::clearFocus);
    connect(m_searchClear, &QToolButton::clicked, this, [this] {
        if (m_service)
            m_service->businessReport().clearSearch();
    });
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        // A row not read yet has no entry to show.
        if (!m_service || !index.data(BusinessReportModel::IdRole).isValid())
            return;
        m_service->showDetails(index.data(BusinessReportModel::IdRole).toString(),
                               index.data(BusinessReportModel::PartyTypeRole).toString(), this);
    });
    // Hover is kept in the model as a row number; eventFilter clears it with -1 when the pointer
    // leaves the viewport.
    connect(m_list, &QListView::entered, this, [this](const QModelIndex &index) {
        if (m_service)
            m_service->businessReport().model()->setHoveredRow(index.row());
    });
    // The viewport is watched and not the list, because its width can change while the list's
    // stays the same, for instance when a scroll bar appears.
    m_list->viewport()->installEventFilter(this);

    retranslateUi();
}

// Can be called again with another service or with null. The old report's signals are cut first;
// otherwise a change in it would still repaint the pane, and setting the same service twice would
// repaint twice for each change.
void SilverCustomerReport::setService(HomeClassService *service)
{
    if (m_service)
        disconnect(&m_service->businessReport(), nullptr, this, nullptr);
    m_service = service;
    if (m_service) {
        // The delegate gets the list as its parent because Qt's views do not take ownership of a
        // delegate.
        KitListView::prepare(m_list, m_service->businessReport().model(),
                             new BusinessReportDelegate(m_list));
        connect(&m_service->businessReport(), &BusinessReportService::changed, this,
                &SilverCustomerReport::repaintFromService);
    }
    repaintFromService();
}

// Keeps the start from passing the end. With no end chosen, the picker opens on the period's start
// and reaches to today. With an end chosen, say 31 March 2024, that day is both the one it opens
// on and the last one offered.
ReportFilters::PickerSpec SilverCustomerReport::startPicker(const BusinessReportService &report)
{
    const bool open = report.endDate.isEmpty();
    ReportFilters::PickerSpec spec;
    spec.first = kFirstStart;
    spec.initial = (open ? report.periodFrom : report.periodTo).date();
    spec.last = open ? AppClock::today() : report.periodTo.date();
    return spec;
}

// The counterpart of startPicker: a chosen start, say 10 May 2024, becomes the first day offered,
// so the end cannot fall before it. Without one the range begins at kFirstEnd. Either way it opens
// on the period's end and reaches to today.
ReportFilters::PickerSpec SilverCustomerReport::endPicker(const BusinessReportService &report)
{
    ReportFilters::PickerSpec spec;
    spec.first = report.startDate.isEmpty() ? kFirstEnd : report.periodFrom.date();
    spec.initial = report.periodTo.date();
    spec.last = AppClock::today();
    return spec;
}

void SilverCustomerReport::openStartPicker()
{
    if (!m_service)
        return;
    // The callback holds a QPointer because the pane may be gone by the time a day comes back, and
    // it tests m_service anew for the same reason. An empty day leaves the period as it is.
    const QPointer<SilverCustomerReport> self(this);
    const auto spec = startPicker(m_service->businessReport());
    ReportFilters::pickDate(this, spec, [self](std::optional<QDate> day) {
        if (self && self->m_service && day)
            self->m_service->businessReport().chooseDateStart(QDateTime(*day, QTime(0, 0)));
    });
}

void SilverCustomerReport::openEndPicker()
{
    if (!m_service)
        return;
    const QPointer<SilverCustomerReport> self(this);
    const auto spec = endPicker(m_service->businessReport());
    ReportFilters::pickDate(this, spec, [self](std::optional<QDate> day) {
        // The end is handed over as 00:00 of the picked day, just as the start is.
        if (self && self->m_service && day)
            self->m_service->businessReport().chooseDateEnd(QDateTime(*day, QTime(0, 0)));
    });
}

// Copies the report's fields into the widgets, on each changed signal and at the end of setService
// and retranslateUi. Without a service it returns early and leaves the widgets as they are.
void SilverCustomerReport::repaintFromService()
{
    if (!m_service)
        return;
    const BusinessReportService &s = m_service->businessReport();
    m_stack->setCurrentIndex(s.loading ? 1 : 0);
    m_startBox->setText(s.startLabel);
    m_endBox->setText(s.endLabel);
    // Typing is not echoed back; a cleared search empties the field even while it has the focus.
    if (m_search->text() != s.searchController
        && (!m_search->hasFocus() || s.searchController.isEmpty())) {
        // The blocker keeps setText from emitting the field's change signals, which would send the
        // service's own text back to it as a new search. With "ali" typed and focused while the
        // service still holds "al", the condition above fails and the typing is left alone.
        const QSignalBlocker blocker(m_search);
        m_search->setText(s.searchController);
    }
    const int shown = s.shownCount();
    m_search->setPlaceholderText(S::of().search() + u' ' + QString::number(shown) + u' '
                                 + S::of().Entries());
    m_searchClear->setVisible(s.clearVisible);
    m_amounts[0]->setText(s.gaveTotal);
    m_amounts[1]->setText(s.gotTotal);
    m_amounts[2]->setText(s.balanceText);
    KitStyle::tint(m_amounts[2], s.balanceColour);
    // Must follow the new texts, because the column widths depend on them.
    fitTotals();
    // Matching is tested first: a search still running with no rows yet shows the spinner, index
    // 2, and not the nothing-found text. Once it is done, 0 rows give index 1 and 5 rows index 0.
    m_body->setCurrentIndex(s.matching ? 2 : shown == 0 ? 1 : 0);
}

void SilverCustomerReport::retranslateUi()
{
    const S &s = S::of();
    m_title->setText(s.all_transactions());
    m_captions[0]->setText(s.youGave());
    m_captions[1]->setText(s.youGot());
    m_captions[2]->setText(s.balance());
    m_nothing->setText(s.no_data_found());
    // The repaint rebuilds the search placeholder, which holds translated words, and refits the
    // columns to the new captions.
    repaintFromService();
}

void SilverCustomerReport::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void SilverCustomerReport::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitTotals();
}

// The totals as wide as the rows' columns, a sixth of the list each, and never
// narrower than their own texts: a narrow pane gives the search box less.
void SilverCustomerReport::fitTotals()
{
    // A viewport 720 wide gives 720 / 6 = 120; one 300 wide gives 50, which is raised to 60.
    const int width = qMax(60, m_list->viewport()->width() / 6);
    for (int i = 0; i < 3; ++i) {
        const QMargins margins = m_totals[i]->layout()->contentsMargins();
        const int text = qMax(m_amounts[i]->fontMetrics().horizontalAdvance(m_amounts[i]->text()),
                              m_captions[i]->fontMetrics().horizontalAdvance(m_captions[i]->text()));
        // The fixed width includes the margins and one spare pixel. With margins of 4 and 8, a
        // text 130 wide needs 130 + 4 + 8 + 1 = 143 and beats a column of 120; a text of 80 needs
        // 93 and the column stays at 120.
        m_totals[i]->setFixedWidth(qMax(width, text + margins.left() + margins.right() + 1));
    }
}

bool SilverCustomerReport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport()) {
        if (event->type() == QEvent::Leave && m_service)
            m_service->businessReport().model()->setHoveredRow(-1);
        else if (event->type() == QEvent::Resize)
            fitTotals();
    }
    // The events are only observed: the base class returns false, so they still reach the
    // viewport.
    return QWidget::eventFilter(watched, event);
}

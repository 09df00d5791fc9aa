// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "cashreport.h"

#include "cashdayrowdelegate.h"
#include "cashdayrowmodel.h"
#include "cashentrydetails.h"
#include "cashpaneparts.h"
#include "cashhomepdf.h"
#include "cashinout.h"
#include "cashreportpdf.h"
#include "cashreportservice.h"
#include "cashreporttypedialog.h"
#include "previousdate.h"

#include <kitaccessible.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <elidinglabel.h>
#include <decoratedbox.h>
#include <kitlistview.h>
#include <kitstyle.h>
#include <networkbottomsheet.h>
#include <panewidth.h>
#include <parentclass.h>
#include <uibridge.h>

#include <reportfilters.h>
#include <s.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Lays the day list beside the panes that the service's flags open, with a download spinner as a
// second page. The state lives in the service: clicks call into it or open a dialog, and its
// changed signal runs rebuild(), which reads the flags and day rows and shows, hides and fills the
// widgets. The constructor builds the widgets, hands the service to the panes, connects the
// signal, sets the texts and only then asks for data. retranslateUi() ends in rebuild(), so
// neither may run before the widgets exist.
constexpr int kDayListRoom = 270;

// The day list's column captions, laid out by the row delegate's columns so
// they stand over the figures in either direction.
class CaptionRow : public QWidget
{
public:
    explicit CaptionRow(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(34);
        // Taken by reference, so the loop fills m_labels itself; a copied pointer would leave the
        // array null.
        for (QLabel *&label : m_labels) {
            label = new ElidingLabel(this);
            KitStyle::caption(label, KitStyle::Caption::Muted, 13, QFont::DemiBold);
        }
    }

    // `at` must be 0 to 2, in the order of the delegate's columns: date, daily balance, cash in
    // hand.
    QLabel *caption(int at) const { return m_labels[at]; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // A caption stands at its column's leading edge, as the figures do,
        // whichever way its own letters read.
        const Qt::Alignment leading =
            layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
        for (int i = 0; i < 3; ++i) {
            // AlignAbsolute stops Qt from swapping left and right once more for a right-to-left
            // label, which would undo the choice above.
            m_labels[i]->setAlignment(leading | Qt::AlignAbsolute | Qt::AlignVCenter);
            // The column comes in left-to-right terms; 6 pixels come off its trailing end, then
            // visualRect() mirrors it. A column from 0 to 100 in a row 300 wide gives a label from
            // 0 to 94, moved to 206 to 300 in a right-to-left row.
            const QRect logical = CashDayRowDelegate::column(i, width(), height()).adjusted(0, 0, -6, 0);
            m_labels[i]->setGeometry(QStyle::visualRect(layoutDirection(), rect(), logical));
        }
    }

private:
    QLabel *m_labels[3] = {};
};

} // namespace

CashReport::CashReport(QWidget *parent)
    : QWidget(parent)
    , m_service(new CashReportService(this))
{
    setObjectName(QStringLiteral("cashreport"));
    connect(m_service, &CashReportService::networkSheetRequested, this,
            [this](QObject *context, std::optional<QString> tag) {
                NetworkBottomSheet::openOver(context, m_service, std::move(tag));
            });
    // Page 0 holds the panes and page 1 the spinner, in the order they are added below; rebuild()
    // picks them by number.
    m_screen = new QStackedLayout(this);
    m_screen->setContentsMargins(0, 0, 0, 0);

    auto *panes = new QWidget(this);
    auto *row = new QHBoxLayout(panes);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_dayList = buildDayList();
    // The day pane sits in a room of its own, so hiding the pane leaves its share of the row empty
    // and the other panes keep their widths.
    m_dayPaneRoom = new QWidget(panes);
    m_dayPaneRoom->setObjectName(QStringLiteral("cashDayPaneRoom"));
    auto *room = new QStackedLayout(m_dayPaneRoom);
    m_dayPane = new PreviousDate(m_dayPaneRoom);
    room->addWidget(m_dayPane);
    m_details = new CashEntryDetails(panes);
    m_editor = new CashInOut(panes);
    m_dayPdf = new CashHomePDF(panes);
    m_reportPdf = new CashReportPDF(panes);

    QFrame *divider = CommonHelper::rule(QFrame::VLine, panes);
    divider->setObjectName(QStringLiteral("cashDivider"));
    divider->setFixedWidth(1);
    // The factors share out the width among the visible panes, apart from the rooms held below:
    // the list and the day pane's room alone stand 1 to 2, and an open editor makes it 1 to 2 to
    // 1. The list was made as a child of this widget and moves into `panes` here.
    row->addWidget(m_dayList, 1);
    row->addWidget(divider);
    row->addWidget(m_dayPaneRoom, 2);
    row->addWidget(m_details, 1);
    row->addWidget(m_editor, 1);
    row->addWidget(m_dayPdf, 1);
    row->addWidget(m_reportPdf, 2);
    for (QWidget *pane : {m_dayList, m_dayPaneRoom, static_cast<QWidget *>(m_details),
                          static_cast<QWidget *>(m_editor), static_cast<QWidget *>(m_dayPdf),
                          static_cast<QWidget *>(m_reportPdf)})
        PaneWidth::byWeight(pane);
    // A day's date and its two amounts read whole beside an open form; the
    // day pane gives way first.
    PaneWidth::holdListRoom(m_dayList, kDayListRoom);
    PaneWidth::holdFormRoom(m_editor, PaneWidth::kDateTimeFormRoom);
    // The details pane's head row (kind, date, amount) reads whole as the form's does.
    PaneWidth::holdFormRoom(m_details, PaneWidth::kDateTimeFormRoom);
    m_screen->addWidget(panes);
    m_screen->addWidget(CashPaneParts::spinnerPage(QStringLiteral("cashDownloading"), this));

    m_dayPane->setService(m_service);
    m_details->setService(m_service);
    m_editor->setService(m_service);
    m_dayPdf->setService(m_service);
    m_reportPdf->setService(m_service);
    connect(m_service, &CashReportService::changed, this, &CashReport::rebuild);
    retranslateUi();
    // Asked for last, so a change signalled during the call finds the widgets built and rebuild()
    // connected.
    m_service->getData(); // not awaited
}

CashReport::~CashReport()
{
    // The service is a child object, deleted by the base destructors after this body, so it is
    // still alive for this call.
    m_service->dispose();
}

// Stacks the title bar, cash in hand, the period row, the captions and the body from top to
// bottom. The texts that follow the language are left to retranslateUi(), and the figures to
// rebuild().
QWidget *CashReport::buildDayList()
{
    auto *list = new QWidget(this);
    list->setObjectName(QStringLiteral("cashDayList"));
    KitStyle::screen(list);
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QFrame *bar = CashPaneParts::bar(QStringLiteral("cashReportBar"), 55, list);
    auto *barLayout = new QHBoxLayout(bar);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("cashReportTitle"));
    m_title->setFont(CommonHelper::font(ParentClass::changeSize(17), QFont::DemiBold));
    KitStyle::tint(m_title, ColorClass::color(CommonHelper::isDark() ? ColorClass::greyTextDark
                                                                     : ColorClass::appbarInk));
    m_title->setAlignment(Qt::AlignCenter);
    barLayout->addWidget(m_title);
    layout->addWidget(bar);

    // Cash in hand: the newest day's running balance.
    auto *inHandBar = new QFrame(list);
    inHandBar->setObjectName(QStringLiteral("cashInHandBar"));
    KitStyle::card(inHandBar, 0);
    auto *inHandLayout = new QHBoxLayout(inHandBar);
    inHandLayout->setContentsMargins(14, 10, 14, 10);
    m_inHandCaption = new QLabel(inHandBar);
    KitStyle::caption(m_inHandCaption, KitStyle::Caption::Title, 16, QFont::DemiBold);
    inHandLayout->addWidget(m_inHandCaption);
    inHandLayout->addStretch();
    m_inHand = new QLabel(inHandBar);
    m_inHand->setObjectName(QStringLiteral("cashInHand"));
    m_inHand->setFont(CommonHelper::font(17, QFont::Bold));
    inHandLayout->addWidget(m_inHand);
    layout->addWidget(inHandBar);

    // The period field, its clear button, the filter and the PDF icons.
    auto *fieldRow = new QFrame(list);
    KitStyle::card(fieldRow, 0);
    auto *fieldLayout = new QHBoxLayout(fieldRow);
    fieldLayout->setContentsMargins(10, 6, 6, 6);
    fieldLayout->setSpacing(4);
    const CashPaneParts::SearchBox search = CashPaneParts::searchBox(
        QStringLiteral("cashPeriodField"), QStringLiteral("cashPeriodClear"), 40, fieldRow);
    m_period = search.field;
    m_periodClear = search.clear;
    fieldLayout->addWidget(search.box, 1);
    m_filter = CashPaneParts::iconButton(QStringLiteral("cashFilter"), QStringLiteral("filter"), fieldRow);
    fieldLayout->addWidget(m_filter);
    m_pdf = CashPaneParts::iconButton(QStringLiteral("cashPdf"), QStringLiteral("pdf"), fieldRow);
    fieldLayout->addWidget(m_pdf);
    layout->addWidget(fieldRow);

    // The captions over the rows' columns, where the delegate puts them.
    auto *captions = new CaptionRow(list);
    const char *names[3] = {"cashCaptionDate", "cashCaptionDaily", "cashCaptionInHand"};
    for (int i = 0; i < 3; ++i) {
        m_captions[i] = captions->caption(i);
        m_captions[i]->setObjectName(QString::fromLatin1(names[i]));
    }
    layout->addWidget(captions);
    layout->addWidget(CommonHelper::rule(QFrame::HLine, list));

    // The pages are added as 0 list, 1 spinner, 2 nothing found, and rebuild() selects by these
    // numbers.
    m_body = new QStackedWidget(list);
    m_list = new QListView(m_body);
    m_list->setObjectName(QStringLiteral("cashDayRows"));
    KitAccessible::setName(m_list, [] { return S::of().cash_report(); });
    KitListView::prepare(m_list, m_service->dayRowModel(), new CashDayRowDelegate(m_list));
    m_body->addWidget(m_list);
    m_body->addWidget(CashPaneParts::spinnerPage(QStringLiteral("cashDayRowsLoading"), m_body));
    auto *nothingPage = new QWidget(m_body);
    auto *nothingLayout = new QVBoxLayout(nothingPage);
    nothingLayout->setContentsMargins(12, 40, 12, 12);
    m_nothing = new QLabel(nothingPage);
    m_nothing->setObjectName(QStringLiteral("cashNoDays"));
    KitStyle::caption(m_nothing, KitStyle::Caption::Body, 15, QFont::Bold);
    m_nothing->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    nothingLayout->addWidget(m_nothing);
    nothingLayout->addStretch();
    m_body->addWidget(nothingPage);
    layout->addWidget(m_body, 1);

    // The field's own typing does nothing; its clear button ends the editor's party search.
    connect(m_periodClear, &QToolButton::clicked, this, [this] { m_service->clearSearch(); });
    connect(m_filter, &QToolButton::clicked, this,
            [this] { ReportFilters::cashRegisterReportFilter(this, m_service); });
    connect(m_pdf, &QToolButton::clicked, this, &CashReport::openReportType);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        m_service->showPreDate(index.data(CashDayRowModel::DayRole).toString(), this);
    });
    return list;
}

void CashReport::openReportType()
{
    // Without day rows the dialog says "No Data Found!" itself.
    CashReportTypeDialog::open(this, m_service);
}

// Sets the widgets from the service's present state and remembers nothing between calls, so a
// repeated call gives the same screen.
void CashReport::rebuild()
{
    const CashReportService &s = *m_service;
    m_screen->setCurrentIndex(s.downloading ? 1 : 0);

    // The period report takes the room's place in the row with the same factor of 2; while it is
    // open the day pane is out of sight whatever showDayPane says.
    m_dayPaneRoom->setVisible(!s.showReportPdf);
    m_dayPane->setVisible(s.showDayPane);
    m_details->setVisible(s.showDetails);
    m_editor->setVisible(s.showEditor);
    m_dayPdf->setVisible(s.showDayPdf);
    m_reportPdf->setVisible(s.showReportPdf);

    // constFirst() below needs a row, so an empty list gets a fixed zero in green instead.
    if (s.dayRows.isEmpty()) {
        CashPaneParts::setText(m_inHand, QStringLiteral("Rs. 0"));
        CashPaneParts::setTint(m_inHand, ColorClass::color(ColorClass::green));
    } else {
        const double inHand = s.dayRows.constFirst().balance;
        CashPaneParts::setText(m_inHand, CashReportService::balanceText(inHand));
        CashPaneParts::setTint(m_inHand, CashReportService::balanceColour(inHand));
    }
    const QString period = s.startLabel + QStringLiteral(" - ") + s.endLabel;
    // The period stands as placeholder text, so the field shows it only while nothing is typed
    // there.
    if (m_period->placeholderText() != period)
        m_period->setPlaceholderText(period);
    m_periodClear->setVisible(s.partySearchActive);

    // Loading wins over the row count, so a reload shows the spinner rather than "nothing found"
    // too early: loading with 0 rows gives page 1, loaded with 0 rows page 2, loaded with 5 rows
    // page 0.
    m_body->setCurrentIndex(s.loading ? 1 : s.dayRows.isEmpty() ? 2 : 0);
}

// Runs from the constructor and on a language change. The closing rebuild() also takes the period
// labels and the balance from the service again.
void CashReport::retranslateUi()
{
    const S &s = S::of();
    m_title->setText(s.cash_report());
    m_inHandCaption->setText(s.cash_in_hand());
    m_captions[0]->setText(s.date());
    m_captions[1]->setText(s.daily_balance_cap());
    m_captions[2]->setText(s.cash_in_hand());
    m_nothing->setText(s.no_data_found());
    rebuild();
}

void CashReport::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

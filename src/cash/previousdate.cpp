// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "previousdate.h"

#include "cashdayentrydelegate.h"
#include "cashdayentrymodel.h"
#include "cashpaneparts.h"
#include "cashreportservice.h"

#include <colorclass.h>
#include <commonhelper.h>
#include <elidinglabel.h>
#include <decoratedbox.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitlistview.h>
#include <kitstyle.h>
#include <parentclass.h>

#include <s.h>
#include <usertext.h>
#include <kitaccessible.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The entries end in a free band, so the last row clears the buttons' shadow.
class EntryListView : public QListView
{
public:
    // The margin shortens the viewport itself, so the 70 pixels stay free at every scroll position
    // and do not scroll away with the rows.
    explicit EntryListView(QWidget *parent) : QListView(parent) { setViewportMargins(0, 0, 0, 70); }
};

} // namespace

// Builds the widgets once; afterwards only their contents change. User actions go to the service,
// and its changed signal leads to rebuild(), which copies the service's state back into the
// widgets. Catalogue texts come from retranslateUi(), so many labels and both buttons are made
// empty here.
PreviousDate::PreviousDate(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("previousDate"));
    KitStyle::screen(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The top bar: calendar, title, the day's balance over its caption, PDF.
    QFrame *bar = CashPaneParts::bar(QStringLiteral("dayBar"), 55, this);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 0, 8, 0);
    barLayout->setSpacing(8);
    auto *calendar = new QLabel(bar);
    calendar->setPixmap(KitIcons::pixmap(QStringLiteral("calendar"), KitStyle::iconInk(), 20,
                                         devicePixelRatioF()));
    barLayout->addWidget(calendar);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("dayTitle"));
    m_title->setFont(CommonHelper::font(ParentClass::changeSize(16), QFont::DemiBold));
    KitStyle::tint(m_title, ColorClass::color(CommonHelper::isDark() ? ColorClass::greyTextDark
                                                                     : ColorClass::appbarInk));
    barLayout->addWidget(m_title, 1);
    auto *middle = new QWidget(bar);
    auto *middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(0, 4, 0, 4);
    middleLayout->setSpacing(0);
    m_balance = new QLabel(middle);
    m_balance->setObjectName(QStringLiteral("dayBalance"));
    m_balance->setFont(CommonHelper::font(16, QFont::Bold));
    m_balance->setAlignment(Qt::AlignCenter);
    middleLayout->addWidget(m_balance);
    m_balanceCaption = new QLabel(middle);
    m_balanceCaption->setObjectName(QStringLiteral("dayBalanceCaption"));
    KitStyle::caption(m_balanceCaption, KitStyle::Caption::Muted, 12);
    m_balanceCaption->setAlignment(Qt::AlignCenter);
    middleLayout->addWidget(m_balanceCaption);
    barLayout->addWidget(middle, 1);
    m_pdf = CashPaneParts::iconButton(QStringLiteral("dayPdf"), QStringLiteral("pdf"), bar);
    barLayout->addWidget(m_pdf);
    layout->addWidget(bar);

    // rebuild() picks the pages by number, so the order of adding counts: 0 is the spinner, 1 the
    // empty day, 2 the content.
    m_body = new QStackedWidget(this);
    m_body->addWidget(CashPaneParts::spinnerPage(QStringLiteral("dayLoading"), m_body));

    auto *emptyPage = new QWidget(m_body);
    auto *emptyLayout = new QVBoxLayout(emptyPage);
    emptyLayout->setContentsMargins(20, 20, 20, 20);
    emptyLayout->addStretch();
    m_emptyMessage = new QLabel(emptyPage);
    m_emptyMessage->setObjectName(QStringLiteral("dayEmptyMessage"));
    KitStyle::caption(m_emptyMessage, KitStyle::Caption::Title, 18, QFont::Bold);
    m_emptyMessage->setAlignment(Qt::AlignCenter);
    m_emptyMessage->setWordWrap(true);
    emptyLayout->addWidget(m_emptyMessage);
    m_emptyHint = new QLabel(emptyPage);
    m_emptyHint->setObjectName(QStringLiteral("dayEmptyHint"));
    KitStyle::caption(m_emptyHint, KitStyle::Caption::Muted, 14);
    m_emptyHint->setAlignment(Qt::AlignCenter);
    m_emptyHint->setWordWrap(true);
    emptyLayout->addWidget(m_emptyHint);
    emptyLayout->addStretch();
    m_body->addWidget(emptyPage);

    auto *content = new QWidget(m_body);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    // The header card, pinned over the rows: the search, then the totals in
    // the columns the rows' amounts stand in.
    auto *header = new QFrame(content);
    header->setObjectName(QStringLiteral("dayHeader"));
    KitStyle::card(header, 0);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(12, 8, 6, 8);
    headerLayout->setSpacing(0);
    // The field and its clear button are kept as members, because rebuild() updates both from the
    // service's search state.
    const CashPaneParts::SearchBox search = CashPaneParts::searchBox(
        QStringLiteral("daySearch"), QStringLiteral("daySearchClear"), 42, header);
    m_search = search.field;
    m_searchClear = search.clear;
    headerLayout->addWidget(search.box, 1);
    // The 0 stands for no fixed ink: the balance total is left untinted here and gets its colour
    // from the service in rebuild(). The order out, in, balance is shared with the names below,
    // the captions in retranslateUi() and the totals in rebuild().
    const QRgb inks[3] = {ColorClass::red, ColorClass::balanceGreen, 0};
    const char *names[3] = {"dayOut", "dayIn", "dayTotalBalance"};
    for (int i = 0; i < 3; ++i) {
        // As wide as the rows' columns below, at every width of the pane.
        auto *column = new QWidget(header);
        // Only a starting width; eventFilter() sets the real one when the header is resized.
        column->setFixedWidth(CashDayEntryDelegate::kColumnWidth);
        m_columns[i] = column;
        auto *columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(4, 0, 6, 0);
        columnLayout->setSpacing(2);
        m_captions[i] = new ElidingLabel(column);
        KitStyle::caption(m_captions[i], KitStyle::Caption::Muted, 12);
        // AlignAbsolute keeps the text on the right in right-to-left languages too, where Qt would
        // otherwise mirror AlignRight to the left.
        m_captions[i]->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        m_totals[i] = new ElidingLabel(column);
        m_totals[i]->setObjectName(QString::fromLatin1(names[i]));
        m_totals[i]->setFont(CommonHelper::font(15, QFont::Bold));
        if (inks[i])
            KitStyle::tint(m_totals[i], ColorClass::color(inks[i]));
        m_totals[i]->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        columnLayout->addWidget(m_captions[i]);
        columnLayout->addWidget(m_totals[i]);
        headerLayout->addWidget(column);
    }
    contentLayout->addWidget(header);
    m_header = header;
    // The column widths depend on the header's own width, so its resizes are watched rather than
    // the pane's.
    header->installEventFilter(this);
    contentLayout->addWidget(CommonHelper::rule(QFrame::HLine, content));
    // An inner stack of its own: page 0 is the list, page 1 the notice that nothing was found. The
    // header stays outside it, so the search field remains in reach when a search has no match.
    m_rows = new QStackedWidget(content);
    m_list = new EntryListView(m_rows);
    m_list->setObjectName(QStringLiteral("dayEntries"));
    KitAccessible::setName(m_list, [] { return S::of().Entries(); });
    // There is no model yet; setService() puts the service's model in.
    KitListView::prepare(m_list, nullptr, new CashDayEntryDelegate(m_list));
    m_rows->addWidget(m_list);
    auto *nothingPage = new QWidget(m_rows);
    auto *nothingLayout = new QVBoxLayout(nothingPage);
    nothingLayout->setContentsMargins(12, 30, 12, 12);
    m_nothing = new QLabel(nothingPage);
    m_nothing->setObjectName(QStringLiteral("dayNothingFound"));
    KitStyle::caption(m_nothing, KitStyle::Caption::Body, 15, QFont::Bold);
    m_nothing->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    nothingLayout->addWidget(m_nothing);
    nothingLayout->addStretch();
    m_rows->addWidget(nothingPage);
    contentLayout->addWidget(m_rows, 1);
    m_body->addWidget(content);
    layout->addWidget(m_body, 1);

    // The bottom bar: Cash Out in capitals, Cash In as the catalogue has it.
    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("dayButtons"));
    auto *buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(12, 8, 12, 12);
    buttonLayout->setSpacing(16);
    buttonLayout->addStretch();
    // The label is empty until retranslateUi() fills it. Like the other actions of the pane, a
    // click without a service does nothing.
    m_cashOut = CommonHelper::Redbutton(QString(), [this] {
        if (m_service)
            m_service->showCashInoutRed();
    }, buttons);
    m_cashOut->setObjectName(QStringLiteral("dayCashOut"));
    m_cashOut->setMinimumWidth(150);
    buttonLayout->addWidget(m_cashOut);
    m_cashIn = CommonHelper::buttonGreen(QString(), [this] {
        if (m_service)
            m_service->showCashInoutGreen();
    }, buttons);
    m_cashIn->setObjectName(QStringLiteral("dayCashIn"));
    m_cashIn->setMinimumWidth(150);
    buttonLayout->addWidget(m_cashIn);
    buttonLayout->addStretch();
    layout->addWidget(buttons);

    connect(m_pdf, &QToolButton::clicked, this, [this] {
        if (m_service)
            m_service->preDate_generateExampleDocument(); // not awaited
    });
    // The pane filters nothing itself: the text goes to the service, and rebuild() later reads
    // dayEntries to choose between the list and the notice.
    UserText::connect(m_search, this, [this](const QString &text) {
        if (m_service)
            m_service->preDate_Search(text);
    });
    connect(m_searchClear, &QToolButton::clicked, this, [this] {
        if (m_service)
            m_service->preDate_clearSearch();
    });
    // The entry is handed over by its id, not by its row, so its place in the list does not
    // matter.
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        if (m_service)
            m_service->showCash_details(index.data(CashDayEntryModel::IdRole).toString());
    });
    // Has to come last, as it writes to labels and buttons made above. The rebuild() it ends with
    // returns at once, since no service is set yet.
    retranslateUi();
}

// Moves the pane to another service, or to none. With null the list loses its model and rebuild()
// returns early, so the other widgets keep what they last showed.
void PreviousDate::setService(CashReportService *service)
{
    // Without this the old service would go on triggering rebuild(), and setting the same service
    // twice would run it twice for one change.
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    KitListView::setModel(m_list, service ? service->dayEntryModel() : nullptr);
    if (service)
        connect(service, &CashReportService::changed, this, &PreviousDate::rebuild);
    rebuild();
}

// Copies the service's state into the widgets and picks the page. The early returns matter: title
// and balance are updated in every state, while search field and totals are touched only when the
// content page is to be shown.
void PreviousDate::rebuild()
{
    if (!m_service)
        return;
    const CashReportService &s = *m_service;
    CashPaneParts::setText(m_title, s.dayTitle.isEmpty() ? QStringLiteral("Summry") : s.dayTitle);
    // Used twice, in the top bar and as the third total, so both show the same text, also when it
    // falls back to zero.
    const QString balance = s.dayBalanceText.isEmpty() ? QStringLiteral("Rs 0") : s.dayBalanceText;
    CashPaneParts::setText(m_balance, balance);
    CashPaneParts::setTint(m_balance, s.dayBalanceColour);

    // Checked before the entries, because a day still loading may have none yet and would
    // otherwise be shown as an empty day.
    if (s.dayLoading) {
        m_body->setCurrentIndex(0);
        return;
    }
    // This asks dayEntriesAll, while the inner stack below asks dayEntries. With 12 entries in the
    // first and none in the second, the content page stays up with its search field and shows the
    // notice in place of the list.
    if (s.dayEntriesAll.isEmpty()) {
        CashPaneParts::setText(m_emptyMessage, s.dayEmptyMessage + QStringLiteral("\n\n"));
        m_body->setCurrentIndex(1);
        return;
    }
    // The count stands between two catalogue words, so the hint changes with the number of entries
    // as well as with the language.
    const QString hint = S::of().search() + u' ' + QString::number(s.dayEntryCount) + u' '
                         + S::of().emtries();
    if (m_search->placeholderText() != hint)
        m_search->setPlaceholderText(hint);
    // Typing is not echoed back; a cleared search empties the field even while it has the focus.
    if (m_search->text() != s.daySearchController
        && (!m_search->hasFocus() || s.daySearchController.isEmpty())) {
        // Blocks the field's signals, so text set from here is not sent back to the service as if
        // it had been typed. For example, a focused field holding "ab" is left alone while the
        // service has "a", but is emptied once the service has an empty text.
        const QSignalBlocker blocker(m_search);
        m_search->setText(s.daySearchController);
    }
    m_searchClear->setVisible(s.daySearchActive);
    CashPaneParts::setText(m_totals[0], s.dayOutText);
    CashPaneParts::setText(m_totals[1], s.dayInText);
    CashPaneParts::setText(m_totals[2], balance);
    CashPaneParts::setTint(m_totals[2], s.dayBalanceColour);
    // Picks the inner page even though the body may still show another one; the body is switched
    // last, when the content is filled.
    m_rows->setCurrentIndex(s.dayEntries.isEmpty() ? 1 : 0);
    m_body->setCurrentIndex(2);
}

// Sets the texts that come from the catalogue alone. It ends in rebuild() because the search hint
// mixes catalogue words with the service's count and must change language too.
void PreviousDate::retranslateUi()
{
    const S &s = S::of();
    m_balanceCaption->setText(s.today_s_balance());
    m_emptyHint->setText(s.to_add_entries_for_this_day_use_below_button());
    m_captions[0]->setText(s.out());
    m_captions[1]->setText(s.iny());
    m_captions[2]->setText(s.balance());
    m_nothing->setText(s.no_data_found());
    m_cashOut->setText(s.cash_out().toUpper());
    m_cashIn->setText(s.cash_in());
    rebuild();
}

// Keeps the three header columns in line with the amounts in the rows by asking the delegate for
// the width, so the rule for it stands in one place. The event is passed on, not swallowed, so the
// header still handles its own resize.
bool PreviousDate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_header && event->type() == QEvent::Resize) {
        const int width = CashDayEntryDelegate::columnWidth(m_header->width());
        for (QWidget *column : m_columns)
            column->setFixedWidth(width);
    }
    return QWidget::eventFilter(watched, event);
}

// Qt sends LanguageChange when the translators change, so an open pane switches its texts without
// being built anew.
void PreviousDate::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

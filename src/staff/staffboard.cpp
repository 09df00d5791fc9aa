// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "staffboard.h"

#include "staffboardmodel.h"
#include "staffhomeservice.h"
#include "staffrowdelegate.h"

#include <bustopics.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <eventbus.h>
#include <elidinglabel.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <kitkeys.h>
#include <kitlistview.h>
#include <kitstyle.h>
#include <parentclass.h>
#include <searchbox.h>

#include <s.h>
#include <usertext.h>
#include <kitaccessible.h>

#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the attendance board and keeps it in step with its StaffHomeService. The constructor
// makes the widgets once, and setService() then binds the member list to the service's model and
// the service's changed signal to refresh(), which copies the service's state into the widgets.
// Input goes the other way: buttons, search text, row clicks and row keys become service calls or
// bus messages, and the widgets show the outcome at the next refresh(). The service pointer may be
// null at any time, so handlers test it first. The add button sits in no layout and is placed by
// hand whenever size, text or direction changes.
QLabel *label(const QString &name, qreal size, int weight, QWidget *parent)
{
    auto *text = new QLabel(parent);
    text->setObjectName(name);
    text->setFont(CommonHelper::font(size, weight));
    return text;
}

// A caption that gives way to the values beside it: elided, its whole text
// as tooltip.
ElidingLabel *captionLabel(const QString &name, qreal size, int weight, QWidget *parent)
{
    auto *text = new ElidingLabel(parent);
    text->setObjectName(name);
    text->setFont(CommonHelper::font(size, weight));
    return text;
}

// The icon is drawn once, with a fixed left-to-right direction and the parent's pixel ratio, so a
// later change of layout direction does not turn it.
QToolButton *arrow(const QString &name, bool back, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    KitStyle::iconButton(button);
    // The day navigator reads left to right in every language.
    button->setIcon(QIcon(KitIcons::arrow(back ? KitIcons::Arrow::Back : KitIcons::Arrow::Forward,
                                          KitStyle::accent(), 22, Qt::LeftToRight,
                                          parent->devicePixelRatioF())));
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(36, 36);
    // A drawn arrow, no kit icon to read an action from.
    KitAccessible::setName(button, [back] { return back ? QStringLiteral("Previous day") : QStringLiteral("Next day"); });
    return button;
}

// The members' list, with room under its last row for the floating button.
class BoardList : public QListView
{
public:
    explicit BoardList(QWidget *parent)
        : QListView(parent)
    {
        // The 60 pixels are the floating button's 44 pixel height plus its 16 pixel gap to the
        // bottom edge in placeAddButton(); change them together. The setter is protected in
        // QAbstractScrollArea, so it has to be called from a subclass.
        setViewportMargins(0, 0, 0, 60);
    }
};

} // namespace

// The order matters: makeHeader() creates the search field and the navigator buttons that are
// connected further down, and retranslateUi() comes last because it writes to nearly every widget
// made here. Its refresh() does nothing yet, as no service is set.
StaffBoard::StaffBoard(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("staffBoard"));
    KitStyle::screen(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_title = label(QStringLiteral("staffBookTitle"), 18, QFont::Bold, this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFixedHeight(56);
    layout->addWidget(m_title);

    auto *pages = new QWidget(this);
    m_pages = new QStackedLayout(pages);
    // The page order is fixed by refresh(), which selects by number: 0 is the intro panel and 1 is
    // the board.
    m_pages->addWidget(introPanel(pages));

    auto *board = new QWidget(pages);
    auto *boardLayout = new QVBoxLayout(board);
    boardLayout->setContentsMargins(0, 0, 0, 0);
    boardLayout->setSpacing(0);
    boardLayout->addWidget(makeHeader());

    auto *rows = new QWidget(board);
    m_rows = new QStackedLayout(rows);
    m_list = new BoardList(rows);
    m_list->setObjectName(QStringLiteral("staffList"));
    KitAccessible::setName(m_list, [] { return S::of().staff(); });
    m_delegate = new StaffRowDelegate(m_list);
    // With this policy the list emits customContextMenuRequested on a right click instead of
    // handling the event itself.
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_noData = label(QStringLiteral("staffNoData"), 15, QFont::Normal, rows);
    m_noData->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_noData->setContentsMargins(0, 24, 0, 0);
    // Index 0 is the list and index 1 the empty notice; refresh() relies on these numbers.
    m_rows->addWidget(m_list);
    m_rows->addWidget(m_noData);
    boardLayout->addWidget(rows, 1);
    m_pages->addWidget(board);
    layout->addWidget(pages, 1);

    // The button is a child of the board itself and is added to no layout, so it can overlap the
    // list. placeAddButton() gives it its geometry.
    m_addStaff = CommonHelper::buttonRedICon(
        KitIcons::icon(QStringLiteral("add"), QColor::fromRgba(ColorClass::white), 20), QString(),
        [this] {
            if (m_service)
                m_service->showAddStaffPane();
        },
        this);
    m_addStaff->setObjectName(QStringLiteral("staffAddButton"));
    m_addStaff->setFixedHeight(44);

    // Mouse hits found by the delegate and keys caught in eventFilter() both end in onRowHit().
    // The hit travels as an int because the header only forward-declares StaffRowDelegate and so
    // cannot name its nested enum.
    m_delegate->onHit = [this](int row, StaffRowDelegate::Hit hit) { onRowHit(row, int(hit)); };
    // The row's boxes from the keyboard: Enter opens the month, P and A mark
    // the day, Alt+Down opens the day's menu, the menu key the row's menu.
    KitKeys::keepEnter(m_list);
    // The board sees the list's key presses before the list does, which lets eventFilter() take P
    // and A ahead of the view's own type-ahead search.
    m_list->installEventFilter(this);
    KitListView::reachFrom(m_search, m_list);
    // The position arrives in viewport coordinates, which is what indexAt() expects and why the
    // viewport maps it to the screen. A click below the last row gives an invalid index and opens
    // no menu.
    connect(m_list, &QListView::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = m_list->indexAt(pos);
        if (index.isValid())
            openRowMenu(index.row(), m_list->viewport()->mapToGlobal(pos));
    });
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (m_service)
            m_service->dateBack();
    });
    // The atToday test repeats the disabled state set in refresh(), so the day cannot be moved
    // past today from here even if the button has not been refreshed yet.
    connect(m_forward, &QToolButton::clicked, this, [this] {
        if (m_service && !m_service->atToday)
            m_service->dateNext();
    });
    UserText::connect(m_search, this, [this](const QString &text) {
        if (m_service)
            m_service->filterSearchResults(text);
    });
    // The field is not emptied here. refresh() copies the service's searchField into it, so the
    // service stays the one holder of the search text.
    connect(m_clear, &QToolButton::clicked, this, [this] {
        if (m_service)
            m_service->clearSearch();
    });
    retranslateUi();
}

// Builds the fixed part above the rows and fills the member pointers that the constructor connects
// and refresh() writes to. It must therefore run before either uses them.
QWidget *StaffBoard::makeHeader()
{
    auto *header = new QWidget(this);
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(12, 4, 12, 4);
    layout->setSpacing(8);

    // Totals.
    auto *totals = CommonHelper::box(CommonHelper::strokeboxDecoration(), header);
    totals->setObjectName(QStringLiteral("staffTotals"));
    auto *totalsRow = new QHBoxLayout(totals);
    totalsRow->setContentsMargins(12, 8, 12, 8);
    // Stacks a count over its caption. The returned layout has no parent until addLayout() takes
    // ownership of it, and both columns get stretch 1, so the two totals share the width evenly on
    // either side of the rule.
    auto column = [totals](QLabel *count, QLabel *caption) {
        auto *box = new QVBoxLayout;
        box->setSpacing(2);
        count->setAlignment(Qt::AlignCenter);
        caption->setAlignment(Qt::AlignCenter);
        box->addWidget(count);
        box->addWidget(caption);
        return box;
    };
    m_presentCount = label(QStringLiteral("staffPresentCount"), 18, QFont::Bold, totals);
    KitStyle::tint(m_presentCount, QColor::fromRgba(ColorClass::green));
    m_presentLabel = captionLabel(QStringLiteral("staffPresentLabel"), 13, QFont::Normal, totals);
    m_absentCount = label(QStringLiteral("staffAbsentCount"), 18, QFont::Bold, totals);
    KitStyle::tint(m_absentCount, QColor::fromRgba(ColorClass::amountRed));
    m_absentLabel = captionLabel(QStringLiteral("staffAbsentLabel"), 13, QFont::Normal, totals);
    totalsRow->addLayout(column(m_presentCount, m_presentLabel), 1);
    totalsRow->addWidget(CommonHelper::rule(QFrame::VLine, totals));
    totalsRow->addLayout(column(m_absentCount, m_absentLabel), 1);
    m_totalsArrow = new QLabel(totals);
    m_totalsArrow->setObjectName(QStringLiteral("staffTotalsArrow"));
    totalsRow->addWidget(m_totalsArrow);
    layout->addWidget(totals);

    // The day navigator reads left to right in every language.
    auto *navigator = new QWidget(header);
    navigator->setObjectName(QStringLiteral("staffDayNavigator"));
    // A direction set explicitly is no longer inherited from the parent, so back stays on the left
    // even when the rest of the board is mirrored.
    navigator->setLayoutDirection(Qt::LeftToRight);
    auto *navigatorRow = new QHBoxLayout(navigator);
    navigatorRow->setContentsMargins(0, 0, 0, 0);
    m_back = arrow(QStringLiteral("staffDayBack"), true, navigator);
    m_forward = arrow(QStringLiteral("staffDayForward"), false, navigator);
    m_date = label(QStringLiteral("staffShownDate"), 15, QFont::Bold, navigator);
    m_date->setAlignment(Qt::AlignCenter);
    KitStyle::tint(m_date, QColor::fromRgba(ColorClass::primaryColor));
    navigatorRow->addWidget(m_back);
    // Only the date stretches, which keeps the two arrows at the outer edges however long the date
    // text is.
    navigatorRow->addWidget(m_date, 1);
    navigatorRow->addWidget(m_forward);
    layout->addWidget(navigator);

    const SearchBox::WithClear search = SearchBox::withClear(
        QStringLiteral("staffSearch"), QStringLiteral("staffSearchClear"), 42, 14, header);
    m_search = search.field;
    m_clear = search.clear;
    layout->addWidget(search.box);

    // "All Staff" and its mark-all button.
    auto *all = new QWidget(header);
    all->setObjectName(QStringLiteral("staffAllRow"));
    auto *allRow = new QHBoxLayout(all);
    allRow->setContentsMargins(2, 2, 2, 2);
    auto *picture = new QLabel(all);
    KitStyle::disc(picture, 40, KitStyle::hover(), KitStyle::iconInk());
    picture->setPixmap(KitIcons::pixmap(QStringLiteral("person"), KitStyle::iconInk(), 22,
                                        devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    allRow->addWidget(picture);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_allStaff = captionLabel(QStringLiteral("staffAllStaff"), 15, QFont::Bold, all);
    // Labels give way to the button beside them, never under it.
    m_markAllLabel = captionLabel(QStringLiteral("staffMarkAllLabel"), 12, QFont::Normal, all);
    KitStyle::tint(m_markAllLabel, KitStyle::mutedInk());
    texts->addWidget(m_allStaff);
    texts->addWidget(m_markAllLabel);
    allRow->addLayout(texts, 1);
    // A second click while a mark-all is still running is ignored; refresh() also disables the
    // button for as long as markingAll is set.
    m_markAll = CommonHelper::buttonRed(QString(), [this] {
        if (m_service && !m_service->markingAll)
            m_service->markAllPresent(); // not awaited
    }, all);
    m_markAll->setObjectName(QStringLiteral("staffMarkAll"));
    m_markAll->setMinimumWidth(110);
    allRow->addWidget(m_markAll);
    layout->addWidget(all);
    layout->addWidget(CommonHelper::rule(QFrame::HLine, header));
    return header;
}

// Static and free of any service, so the same panel serves as the board's first page and as the
// intro slot of StaffBookHome. Each call makes a new panel owned by the given parent.
QWidget *StaffBoard::introPanel(QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("staffIntro"));
    auto *layout = new QVBoxLayout(panel);
    layout->setAlignment(Qt::AlignCenter);
    auto *picture = new QLabel(panel);
    picture->setPixmap(KitIcons::renderSvg(QStringLiteral(":/assets/svg/ic_bill_book_new.svg"),
                                           QSize(200, 200), panel->devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    const S &s = S::of();
    auto *steps = new QLabel(s._1_add_staff() + QStringLiteral("\n\n") + s._2_maintain_daily_attendance()
                                 + QStringLiteral("\n\n") + s._3_manage_your_staff_salaries()
                                 + QStringLiteral("\n"),
                             panel);
    steps->setObjectName(QStringLiteral("staffIntroSteps"));
    steps->setFont(CommonHelper::font(ParentClass::changeSize(15), QFont::DemiBold));
    steps->setAlignment(Qt::AlignCenter);
    layout->addWidget(steps);
    return panel;
}

// The guarded pointer turns null once the menu has deleted itself on closing, so callers must
// expect null when no menu is open.
QMenu *StaffBoard::rowMenu() const
{
    return m_menu;
}

// Accepts null: the board then keeps what it last showed, and its handlers do nothing because they
// test m_service. With a service, the list is bound first, then the signals, and a first refresh()
// follows.
void StaffBoard::setService(StaffHomeService *service)
{
    // Drops all connections from the previous service to this board. Without this, setting the
    // same service twice would run refresh() twice for each change.
    if (m_service)
        disconnect(m_service, nullptr, this, nullptr);
    m_service = service;
    if (!service)
        return;
    KitListView::prepare(m_list, service->boardModel(), m_delegate);
    // A day marked from the keyboard reloads the rows: the focused list keeps
    // its row, so the next key acts on the same member.
    QAbstractItemModel *model = service->boardModel();
    // The row has to be noted before the reset, because a reset clears the view's current index.
    // The value is -1 when the list lacks focus or has no current row, and then nothing is
    // restored.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_keptRow = m_list->hasFocus() ? m_list->currentIndex().row() : -1; });
    // Puts the current row back by position, clamped to the new length. With row 4 kept and 3 rows
    // after the reload, qMin(4, 2) gives row 2; with no rows nothing is set. NoUpdate moves the
    // current index without touching the selection. The mark is then cleared so that it serves one
    // reload only.
    connect(model, &QAbstractItemModel::modelReset, this, [this, model] {
        if (m_keptRow >= 0 && model->rowCount() > 0)
            m_list->selectionModel()->setCurrentIndex(model->index(qMin(m_keptRow, model->rowCount() - 1), 0),
                                                      QItemSelectionModel::NoUpdate);
        m_keptRow = -1;
    });
    connect(service, &StaffHomeService::changed, this, &StaffBoard::refresh);
    // The service may already hold data, and its earlier changed signals were not heard here, so
    // the first state is fetched directly.
    refresh();
}

// Runs at the end of construction and on each language change. New text can change the add
// button's width, so the button is placed again, and refresh() follows because the search
// placeholder also contains translated text.
void StaffBoard::retranslateUi()
{
    const S &s = S::of();
    m_title->setText(s.staff_book());
    m_presentLabel->setText(s.total_present());
    m_absentLabel->setText(s.total_absent());
    m_allStaff->setText(s.all_staff());
    m_markAllLabel->setText(s.mark_all_present());
    m_markAll->setText(s.present().toUpper());
    m_noData->setText(s.no_data_found());
    m_addStaff->setText(s.add_staff().toUpper());
    m_addStaff->adjustSize();
    placeAddButton();
    mirrorArrow();
    refresh();
}

// Copies state one way, from the service to the widgets, and can be called as often as needed.
// Without a service it leaves everything as it is.
void StaffBoard::refresh()
{
    if (!m_service)
        return;
    const StaffHomeService &service = *m_service;
    // allStaff decides between intro and board, while staffList further down decides between rows
    // and the empty notice. A search without matches therefore shows the notice and not the intro,
    // as long as allStaff has members.
    m_pages->setCurrentIndex(service.allStaff.isEmpty() ? 0 : 1);
    m_presentCount->setText(service.presentCount);
    m_absentCount->setText(service.absentCount);
    m_date->setText(service.shownDate);
    m_forward->setEnabled(!service.atToday);
    // Writing only on a difference matters while the user types: setText() moves the cursor to the
    // end and drops the selection and undo history.
    if (m_search->text() != service.searchField) {
        // Signals are blocked so that text coming from the service is not sent back to
        // filterSearchResults() as if it had been typed.
        const QSignalBlocker quiet(m_search);
        m_search->setText(service.searchField);
    }
    // The placeholder counts the listed members: 12 rows give "12 " followed by the translated
    // word for staff. An empty list gives the plain search text.
    m_search->setPlaceholderText(service.staffList.isEmpty()
                                     ? S::of().search()
                                     : QString::number(service.staffList.size()) + u' '
                                           + S::of().staff());
    m_clear->setVisible(service.searching);
    m_markAll->setEnabled(!service.markingAll);
    m_rows->setCurrentIndex(service.staffList.isEmpty() ? 1 : 0);
}

// Turns key presses on the list into the hits a mouse click would give. Returning true consumes
// the key; returning false leaves it to the list, so arrows and other navigation keep working.
bool StaffBoard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_list || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const int row = m_list->currentIndex().row();
    // Enter on the number pad carries KeypadModifier, so that flag is removed before comparing.
    // Other modifiers still count: Ctrl+P matches none of the cases and goes on to the list.
    const Qt::KeyboardModifiers chords = key->modifiers() & ~Qt::KeypadModifier;
    // Without a current row there is no member to act on, so the key is left to the list.
    if (row < 0)
        return false;
    StaffRowDelegate::Hit hit = StaffRowDelegate::Hit::None;
    if (chords == Qt::NoModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
        hit = StaffRowDelegate::Hit::Row;
    else if (chords == Qt::NoModifier && key->key() == Qt::Key_P)
        hit = StaffRowDelegate::Hit::Present;
    else if (chords == Qt::NoModifier && key->key() == Qt::Key_A)
        hit = StaffRowDelegate::Hit::Absent;
    else if (chords == Qt::AltModifier && key->key() == Qt::Key_Down)
        hit = StaffRowDelegate::Hit::Menu;
    if (hit != StaffRowDelegate::Hit::None) {
        onRowHit(row, int(hit));
        return true;
    }
    if (key->key() == Qt::Key_Menu || (chords == Qt::ShiftModifier && key->key() == Qt::Key_F10)) {
        // visualRect() is in viewport coordinates, so the viewport does the mapping. The menu
        // opens at the middle of the current row, since a key press has no position of its own.
        const QRect at = m_list->visualRect(m_list->currentIndex());
        openRowMenu(row, m_list->viewport()->mapToGlobal(at.center()));
        return true;
    }
    return false;
}

// The common end of mouse and keyboard input. The row is checked against the model first, so a
// number outside the present rows, or a missing service, does nothing.
void StaffBoard::onRowHit(int row, int hit)
{
    if (!m_service || row < 0 || row >= m_service->boardModel()->rowCount())
        return;
    // The record is copied before any service call, because marking a day reloads the rows and a
    // reference into them could go stale.
    const StaffModel member = m_service->boardModel()->row(row);
    switch (StaffRowDelegate::Hit(hit)) {
    case StaffRowDelegate::Hit::Present:
        m_service->markPresnt(member); // not awaited
        break;
    case StaffRowDelegate::Hit::Absent:
        m_service->markAbsent(member); // not awaited
        break;
    case StaffRowDelegate::Hit::Menu:
        m_service->dayMenu(member); // not awaited
        break;
    case StaffRowDelegate::Hit::Row:
        // A left click opens the member's month, as the row menu's first
        // action does: the member is kept first, the pane follows its topic.
        m_service->selectStaff(member);
        EventBus::publish(BusTopics::showAttan, QStringLiteral("true"));
        break;
    case StaffRowDelegate::Hit::None:
        break;
    }
}

/*!
    The panes of a member open from its row's menu: the row is kept first,
    then the section is asked for the pane as its own topic says.
*/
void StaffBoard::openRowMenu(int row, const QPoint &globalPos)
{
    if (!m_service || row < 0 || row >= m_service->boardModel()->rowCount())
        return;
    m_service->selectStaff(m_service->boardModel()->row(row));
    // Only one row menu is kept. deleteLater() lets the old one finish any event it is still
    // handling, and m_menu is pointed at the new menu right away.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("staffRowMenu"));
    // Closing the menu destroys it, and that in turn resets the guarded m_menu to null.
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *attendance = m_menu->addAction(S::of().attendance());
    attendance->setObjectName(QStringLiteral("attendance"));
    connect(attendance, &QAction::triggered, this, [] {
        EventBus::publish(BusTopics::showAttan, QStringLiteral("true"));
    });
    QAction *salary = m_menu->addAction(S::of().give_salary());
    salary->setObjectName(QStringLiteral("give_salary"));
    // Both actions publish on the same topic and differ only in the payload: "true" for
    // attendance, "true 2" for giving salary. The strings must match what the topic's listeners
    // expect.
    connect(salary, &QAction::triggered, this, [] {
        EventBus::publish(BusTopics::showAttan, QStringLiteral("true 2"));
    });
    // popup() returns at once, unlike exec(), so the menu has to live on the heap and outlast this
    // call.
    m_menu->popup(globalPos);
}

// A language change needs the full retranslateUi(), which also places the button and redraws the
// arrow. A change of direction alone needs only those last two steps.
void StaffBoard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    else if (event->type() == QEvent::LayoutDirectionChange) {
        placeAddButton();
        mirrorArrow();
    }
}

// The totals' arrow points the way the board reads; the navigator's do not turn.
void StaffBoard::mirrorArrow()
{
    // A pixmap does not mirror itself, so the arrow is drawn anew from the board's current
    // direction.
    m_totalsArrow->setPixmap(KitIcons::arrow(KitIcons::Arrow::Forward, KitStyle::iconInk(), 20,
                                             layoutDirection(), devicePixelRatioF()));
}

// No layout moves the add button, so each resize has to place it again.
void StaffBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeAddButton();
}

// Floats over the list at the trailing bottom corner.
void StaffBoard::placeAddButton()
{
    // Resize and change events may arrive before the constructor has made the button.
    if (!m_addStaff)
        return;
    m_addStaff->adjustSize();
    // The width follows the text but never falls below 140. On a board of 400 by 600 with a hint
    // of 120, the button is 140 wide and sits at x = 400 - 140 - 16 = 244 and y = 600 - 44 - 16 =
    // 540. Read right to left, x is 16.
    const QSize size(qMax(m_addStaff->sizeHint().width(), 140), 44);
    const int x = layoutDirection() == Qt::RightToLeft ? 16 : width() - size.width() - 16;
    m_addStaff->setGeometry(x, height() - size.height() - 16, size.width(), size.height());
    // Keeps the button above the pages, which are its siblings and cover the same area.
    m_addStaff->raise();
}

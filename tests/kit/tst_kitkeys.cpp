// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <amountbox.h>
#include <backrequest.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <kitkeys.h>
#include <kitlistview.h>
#include <overlaydialog.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

// A pane as the books build one: a field, a multi-line field, the amount box,
// a list, a Save that is the default and a close control.
class Pane : public QWidget
{
public:
    // All children take the pane as parent, so deleting the pane deletes them. The order they are
    // made in is also Qt's default Tab order: close, field, notes, amount, list, save, other.
    explicit Pane(QWidget *parent)
        : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        close = new QToolButton(this);
        field = new QLineEdit(this);
        notes = new QPlainTextEdit(this);
        amount = new AmountBox(this);
        list = new QListView(this);
        // A view does not take ownership of its model, so the model is parented to the list and
        // goes with it.
        list->setModel(new QStringListModel({QStringLiteral("first"), QStringLiteral("second")}, list));
        save = new KitButton(this);
        save->setText(QStringLiteral("Save"));
        other = new QPushButton(QStringLiteral("Other"), this);
        for (QWidget *w : std::initializer_list<QWidget *>{close, field, notes, amount, list, save, other})
            layout->addWidget(w);
        // Both registrations come after the buttons exist. The tests lean on them: Return in the
        // field has to reach `save`, and Escape has to reach `close` when nothing nearer answers.
        KitKeys::setDefaultButton(this, save);
        KitKeys::setCloseButton(this, close);
    }

    // These pointers own nothing; the widgets belong to the pane through Qt's parent tree.
    QToolButton *close = nullptr;
    QLineEdit *field = nullptr;
    QPlainTextEdit *notes = nullptr;
    AmountBox *amount = nullptr;
    QListView *list = nullptr;
    KitButton *save = nullptr;
    QPushButton *other = nullptr;
};

// Sends real key presses and focus changes to one shown window and checks which button, list row
// or close control answers them. Qt Test runs the slots in the order they are declared, with
// init() and cleanup() round every test function and every data row, so each starts on a fresh
// Pane. The key handling itself is installed once, in initTestCase(), and serves all of them.
class tst_KitKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void enterPresses_data();
    void enterPresses();
    void enterOnADisabledDefaultPressesNothing();
    void enterOnAListRowClicksIt();
    void aListReachedByTabShowsItsRow();
    void enterInADialogFieldPressesItsDefault();
    void aQuestionOpensOnItsDefault();
    void escapeClosesTheInnermostPane_data();
    void escapeClosesTheInnermostPane();
    void escapeLeavesAScreenItsOwnBackRule();
    void tabLeavesAMultiLineField();
    void focusComesBackWhenAPaneCloses_data();
    void focusComesBackWhenAPaneCloses();
    void aPaneShownTakesTheFocus();
    void aListKeyingItsRowsKeepsEnter();
    void downInASearchReachesTheList();

private:
    // One window serves the whole run. It stays shown and active between tests, since a widget can
    // get the focus only in an active window.
    QMainWindow m_window;
    // Valid only between init() and cleanup(). The window owns it as its central widget.
    Pane *m_pane = nullptr;
};

void tst_KitKeys::initTestCase()
{
    // Installed once, before the first pane is built; no test function installs it again.
    KitKeys::install();
    m_window.resize(600, 700);
    m_window.show();
    // The window has to be on screen before it can be activated, and without an active window
    // QApplication::focusWidget() would not give the widget the tests compare with.
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    m_window.activateWindow();
}

void tst_KitKeys::init()
{
    // A fresh pane for every data row keeps typed text, disabled buttons and registered handlers
    // from reaching the next row.
    m_pane = new Pane(&m_window);
    m_window.setCentralWidget(m_pane);
    // The window is already visible, and a child added to a visible parent stays hidden until it
    // is shown. Without this call a setFocus() right after would not take effect at once.
    m_pane->show();
}

void tst_KitKeys::cleanup()
{
    // This also deletes what a test has put inside the pane, such as an inner part, a side pane or
    // a stack. Widgets parented to the window are left and have to be deleted by their own test.
    delete m_pane;
    m_pane = nullptr;
}

// Where the focus is and what Enter then presses.
void tst_KitKeys::enterPresses_data()
{
    // The focus column names an entry of the table in enterPresses(); the last three columns are
    // the expected clicks on Save, clicks on Other and line breaks in the notes.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("saves");
    QTest::addColumn<int>("others");
    QTest::addColumn<int>("newLines");

    // Return and the keypad's Enter are different key codes in Qt, so handling one does not cover
    // the other.
    QTest::newRow("Return on the focused default") << "save" << int(Qt::Key_Return) << 1 << 0 << 0;
    QTest::newRow("keypad Enter on the focused default") << "save" << int(Qt::Key_Enter) << 1 << 0 << 0;
    QTest::newRow("Return on another focused button") << "other" << int(Qt::Key_Return) << 0 << 1 << 0;
    QTest::newRow("Return in a field presses the default") << "field" << int(Qt::Key_Return) << 1 << 0 << 0;
    // No button is pressed here although Save is the pane's default. That the amount box did take
    // the key is checked at the end of enterPresses() through its submitted signal.
    QTest::newRow("Return in the amount evaluates only") << "amount" << int(Qt::Key_Return) << 0 << 0 << 0;
    QTest::newRow("Return in a multi-line field is a new line") << "notes" << int(Qt::Key_Return) << 0 << 0 << 1;
}

void tst_KitKeys::enterPresses()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, saves);
    QFETCH(int, others);
    QFETCH(int, newLines);

    QSignalSpy saved(m_pane->save, &QAbstractButton::clicked);
    QSignalSpy other(m_pane->other, &QAbstractButton::clicked);
    QSignalSpy submitted(m_pane->amount, &AmountBox::submitted);
    const QHash<QString, QWidget *> widgets = {{"save", m_pane->save},
                                               {"other", m_pane->other},
                                               {"field", m_pane->field},
                                               {"amount", m_pane->amount->field()},
                                               {"notes", m_pane->notes}};
    // A row has to use one of the five names above: value() gives null for any other, and the next
    // line uses the pointer.
    QWidget *target = widgets.value(focus);
    target->setFocus(Qt::TabFocusReason);
    // keyClick() delivers to the widget it is handed, focused or not. Checking the focus first
    // makes sure that the press happens in the state the row describes.
    QCOMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(saved.count(), saves);
    QCOMPARE(other.count(), others);
    // The notes start empty, so one Return typed there gives exactly one line break, and a Return
    // elsewhere gives none.
    QCOMPARE(m_pane->notes->toPlainText().count(QLatin1Char('\n')), newLines);
    // Submitting belongs to the amount box alone: one signal in its own row, none in the other
    // five.
    QCOMPARE(submitted.count(), focus == "amount" ? 1 : 0);
}

void tst_KitKeys::enterOnADisabledDefaultPressesNothing()
{
    QSignalSpy saved(m_pane->save, &QAbstractButton::clicked);
    // The button was enabled when the pane registered it, so it is its state at the key press that
    // has to count.
    m_pane->save->setEnabled(false);
    m_pane->field->setFocus();
    QTest::keyClick(m_pane->field, Qt::Key_Return);
    QCOMPARE(saved.count(), 0);
}

// Return on a list acts on the current row and takes precedence over the pane's default, which is
// why Save has to stay at zero clicks.
void tst_KitKeys::enterOnAListRowClicksIt()
{
    QSignalSpy clicked(m_pane->list, &QAbstractItemView::clicked);
    QSignalSpy saved(m_pane->save, &QAbstractButton::clicked);
    m_pane->list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(m_pane->list, Qt::Key_Down);
    QTest::keyClick(m_pane->list, Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
    // The first argument of the first clicked signal is the index. It is compared with the view's
    // current row, not a fixed number, so the check holds wherever Down has landed.
    QCOMPARE(clicked.at(0).at(0).toModelIndex().row(), m_pane->list->currentIndex().row());
    QCOMPARE(saved.count(), 0);
}

// After a reload the view no longer picks a row by itself: the focus would
// show on nothing and Enter would act on nothing.
void tst_KitKeys::aListReachedByTabShowsItsRow()
{
    QListView *list = m_pane->list;
    // The second row is made current before the reload. The focus is later expected on row 0,
    // which shows that the old row is not restored.
    list->setCurrentIndex(list->model()->index(1, 0));
    // Setting a new string list resets the model, and a reset clears the view's current index. The
    // check after it confirms that the list really starts without a row.
    static_cast<QStringListModel *>(list->model())->setStringList({QStringLiteral("third"), QStringLiteral("fourth")});
    QVERIFY(!list->currentIndex().isValid());
    list->setFocus(Qt::TabFocusReason);
    QCOMPARE(list->currentIndex().row(), 0);
    // The spy is made after the focus has moved, so the one click it counts comes from Return. No
    // arrow key is needed first.
    QSignalSpy clicked(list, &QAbstractItemView::clicked);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
}

void tst_KitKeys::enterInADialogFieldPressesItsDefault()
{
    auto *dialog = new OverlayDialog(&m_window);
    auto *layout = new QVBoxLayout(dialog->card());
    auto *field = new QLineEdit(dialog->card());
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog->card());
    layout->addWidget(field);
    layout->addWidget(ok);
    // The default is registered on the dialog itself, while the field and the button sit inside
    // its card.
    KitKeys::setDefaultButton(dialog, ok);
    // Accepting hangs on the button's click, so a single accepted signal proves that Return in the
    // field went through OK.
    connect(ok, &QPushButton::clicked, dialog, &OverlayDialog::accept);
    QSignalSpy accepted(dialog, &OverlayDialog::accepted);
    QSignalSpy saved(m_pane->save, &QAbstractButton::clicked);
    dialog->showOver();
    // A dialog with a field opens with the focus in the field even though a default is registered;
    // compare aQuestionOpensOnItsDefault(), where there are buttons alone.
    QCOMPARE(QApplication::focusWidget(), field);
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(accepted.count(), 1);
    // The pane beneath keeps its Save.
    QCOMPARE(saved.count(), 0);
    // The dialog is a child of the window, not of the pane, so cleanup() would leave it lying over
    // the panes of later tests.
    delete dialog;
}

// A dialog of buttons alone opens with the focus on its main action, not on
// the Cancel before it: Enter presses OK, and Tab still reaches Cancel.
void tst_KitKeys::aQuestionOpensOnItsDefault()
{
    auto *dialog = new OverlayDialog(&m_window);
    auto *layout = new QHBoxLayout(dialog->card());
    // Cancel is made first and so comes first in the Tab order. Focus on OK after opening
    // therefore cannot come from that order.
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog->card());
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog->card());
    layout->addWidget(cancel);
    layout->addWidget(ok);
    KitKeys::setDefaultButton(dialog, ok);
    connect(cancel, &QPushButton::clicked, dialog, &OverlayDialog::reject);
    connect(ok, &QPushButton::clicked, dialog, &OverlayDialog::accept);
    QSignalSpy accepted(dialog, &OverlayDialog::accepted);
    dialog->showOver();
    QCOMPARE(QApplication::focusWidget(), ok);
    // OK is the last stop, so Tab has to come round to Cancel inside the dialog and not move on to
    // the pane beneath.
    QTest::keyClick(ok, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), cancel);
    QTest::keyClick(cancel, Qt::Key_Tab);
    QTest::keyClick(ok, Qt::Key_Return);
    QCOMPARE(accepted.count(), 1);
    delete dialog;
}

// A back request from inside a pane presses the close control of the
// innermost pane that has one: the registered one or the kit bar's.
void tst_KitKeys::escapeClosesTheInnermostPane_data()
{
    // One Escape gives one close in all: each row expects 1 on one side and 0 on the other.
    QTest::addColumn<bool>("innerBar");
    QTest::addColumn<int>("innerCloses");
    QTest::addColumn<int>("outerCloses");

    QTest::newRow("an inner pane with the kit bar") << true << 1 << 0;
    QTest::newRow("an inner part without a close") << false << 0 << 1;
}

void tst_KitKeys::escapeClosesTheInnermostPane()
{
    QFETCH(bool, innerBar);
    QFETCH(int, innerCloses);
    QFETCH(int, outerCloses);

    int innerCount = 0;
    // The inner part is a child of the pane, so a search upwards from the field meets it first.
    // With a kit bar it answers and the counts are 1 and 0; without one the request goes on to the
    // pane's registered close, giving 0 and 1.
    auto *inner = new QWidget(m_pane);
    auto *layout = new QVBoxLayout(inner);
    if (innerBar)
        layout->addWidget(new KitAppBar(QStringLiteral("Inner"), [&innerCount] { ++innerCount; }, inner));
    auto *field = new QLineEdit(inner);
    layout->addWidget(field);
    m_pane->layout()->addWidget(inner);
    inner->show();
    QSignalSpy outer(m_pane->close, &QAbstractButton::clicked);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    QCOMPARE(innerCount, innerCloses);
    QCOMPARE(outer.count(), outerCloses);
}

void tst_KitKeys::escapeLeavesAScreenItsOwnBackRule()
{
    int backs = 0;
    // The pane still has the close control its constructor registered, so both could answer
    // Escape. The handler installed here wins: one call, and no click on the close control.
    BackRequest::install(m_pane, [&backs] { ++backs; });
    QSignalSpy closed(m_pane->close, &QAbstractButton::clicked);
    m_pane->field->setFocus();
    QTest::keyClick(m_pane->field, Qt::Key_Escape);
    QCOMPARE(backs, 1);
    QCOMPARE(closed.count(), 0);
}

void tst_KitKeys::tabLeavesAMultiLineField()
{
    m_pane->notes->setFocus(Qt::TabFocusReason);
    // By default a QPlainTextEdit takes Tab as text. The empty text and the moved focus together
    // show that the key was used for moving on.
    QTest::keyClick(m_pane->notes, Qt::Key_Tab);
    QVERIFY(m_pane->notes->toPlainText().isEmpty());
    QVERIFY(QApplication::focusWidget() != m_pane->notes);
}

// A side pane opened from `other` and closed (hidden) while its field has
// the focus: the focus goes back to `other`, unless `other` went too or the
// pane is a page of a stack, where Qt's next stop (the next page's field)
// stays.
void tst_KitKeys::focusComesBackWhenAPaneCloses_data()
{
    // The how column picks the set-up and the way of closing; the expected column picks the
    // comparison at the end, where "not the opener" takes the last branch.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a side pane") << "side" << "opener";
    QTest::newRow("a side pane whose opener went too") << "opener gone" << "not the opener";
    QTest::newRow("a page turned in a stack") << "stack" << "next page";
}

void tst_KitKeys::focusComesBackWhenAPaneCloses()
{
    QFETCH(QString, how);
    QFETCH(QString, expected);

    // The side pane's parent: the pane itself, or the stack when the row turns a page.
    QWidget *holder = m_pane;
    QStackedWidget *stack = nullptr;
    QLineEdit *nextPage = nullptr;
    if (how == QLatin1String("stack")) {
        stack = new QStackedWidget(m_pane);
        m_pane->layout()->addWidget(stack);
        holder = stack;
    }
    auto *side = new QWidget(holder);
    auto *sideField = new QLineEdit(side);
    (new QVBoxLayout(side))->addWidget(sideField);
    if (stack) {
        // The first page added to a stack becomes the current one, so the side pane is showing
        // before the page is turned.
        stack->addWidget(side);
        nextPage = new QLineEdit(stack);
        stack->addWidget(nextPage);
        stack->show();
    } else {
        m_pane->layout()->addWidget(side);
    }
    side->show();

    QPushButton *opener = m_pane->other;
    // The two focus moves have to come in this order: `opener` has the focus just before the side
    // field does, which makes it the place to go back to.
    opener->setFocus(Qt::TabFocusReason);
    sideField->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), sideField);
    if (how == QLatin1String("opener gone"))
        opener->hide();
    if (stack)
        stack->setCurrentWidget(nextPage);
    else
        side->hide();

    // The focus is read straight after the close, with no event loop run in between, so it has to
    // have moved by the time hide() or setCurrentWidget() returns.
    QWidget *now = QApplication::focusWidget();
    if (expected == QLatin1String("opener"))
        QCOMPARE(now, opener);
    else if (expected == QLatin1String("next page"))
        QCOMPARE(now, nextPage);
    else
        QVERIFY(now != opener && now != sideField);
}

void tst_KitKeys::aPaneShownTakesTheFocus()
{
    auto *pane = new QWidget(m_pane);
    auto *field = new QLineEdit(pane);
    (new QVBoxLayout(pane))->addWidget(field);
    m_pane->layout()->addWidget(pane);
    // Hidden explicitly before registering, so that the later show() is a real change from hidden
    // to shown.
    pane->hide();
    KitKeys::focusWhenShown(pane, field);
    // Gives the focus a known place to leave from: hiding the pane has to bring it back to this
    // button.
    m_pane->other->setFocus();
    pane->show();
    QCOMPARE(QApplication::focusWidget(), field);
    pane->hide();
    QCOMPARE(QApplication::focusWidget(), m_pane->other);
    field->setEnabled(false);
    pane->show(); // a disabled control takes nothing
    QCOMPARE(QApplication::focusWidget(), m_pane->other);
}

// A list whose rows take keys of their own sees Enter itself: no click is
// made for it and the pane's default is not pressed.
void tst_KitKeys::aListKeyingItsRowsKeepsEnter()
{
    QListView *list = m_pane->list;
    // Exempts this one list from the rule checked in enterOnAListRowClicksIt(), where the same key
    // gives a click.
    KitKeys::keepEnter(list);
    QSignalSpy clicked(list, &QAbstractItemView::clicked);
    QSignalSpy saved(m_pane->save, &QAbstractButton::clicked);
    int entered = 0;
    struct Counter : QObject
    {
        int *count;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Counts presses only, as keyClick() sends a release as well. Returning false passes
            // the event on, so the counter changes nothing in what the list does.
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &entered;
    // Qt runs filters on the application before those on an object, so the count rises only if
    // nothing application-wide has swallowed the key. One means it arrived, and arrived once.
    list->installEventFilter(&counter);
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(entered, 1);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(saved.count(), 0);
}

void tst_KitKeys::downInASearchReachesTheList()
{
    QListView *list = m_pane->list;
    // With 1 as the last argument, a single Down from the field lands on row 1, the second row.
    KitListView::reachFrom(m_pane->field, list, 1);
    m_pane->field->setFocus();
    // A letter is typed first to show that ordinary keys still reach the field, and that Down
    // moves the focus without touching the text.
    QTest::keyClick(m_pane->field, Qt::Key_A);
    QTest::keyClick(m_pane->field, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(list->currentIndex().row(), 1);
    QCOMPARE(m_pane->field->text(), QStringLiteral("a"));
    // With Shift the field keeps the key.
    m_pane->field->setFocus();
    QTest::keyClick(m_pane->field, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), m_pane->field);
}

QTEST_MAIN(tst_KitKeys)
#include "tst_kitkeys.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <clickbox.h>
#include <logocircle.h>
#include <photocircle.h>
#include <taprow.h>
#include <toggleswitch.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QtTest>

#include <functional>
#include <memory>

// The kit's one-piece controls answer the pointer and the keyboard as a button
// does, so a row, a photo or a box reached by Tab is as usable as by a click.
class tst_KitControls : public QObject
{
    Q_OBJECT

private slots:
    void activates_data();
    void activates();
    void toggleShowsOnlyItsState();
};

namespace {

// Return is the main key and Enter the one on the number pad. Qt gives them different codes, so a
// control has to handle both.
enum class Act { Click, RightClick, ClickLabel, Space, Return, Enter };

// What a maker hands to activates(): the control, owned here, and optionally a label, which
// belongs to the control and is deleted with it.
struct Control
{
    std::unique_ptr<QWidget> widget;
    QWidget *label = nullptr; // a label inside, for the clicks that must pass through it
};

using Make = std::function<Control(int *clicks)>;

// The row has no parent, so the returned pointer is its only owner. The counter belongs to the
// caller and must outlive the row.
Control tapRow(int *clicks)
{
    auto *row = new TapRow(nullptr);
    auto *layout = new QHBoxLayout(row);
    auto *label = new QLabel(QStringLiteral("A caption long enough to click on"), row);
    layout->addWidget(label);
    QObject::connect(row, &QAbstractButton::clicked, row, [clicks] { ++*clicks; });
    return {std::unique_ptr<QWidget>(row), label};
}

// The label stays null, so this control cannot be used with Act::ClickLabel.
Control photoCircle(int *clicks, PhotoCircle::Badge badge)
{
    auto *circle = new PhotoCircle(96, badge, nullptr);
    QObject::connect(circle, &QAbstractButton::clicked, circle, [clicks] { ++*clicks; });
    return {std::unique_ptr<QWidget>(circle)};
}

// The box takes its handler in the constructor instead of through a signal. It has no content to
// give it a size, so one is fixed; the later resize() in activates() cannot change it.
Control clickBox(int *clicks)
{
    auto *box = new ClickBox(BoxDecoration(), [clicks] { ++*clicks; }, nullptr);
    box->setFixedSize(80, 40);
    return {std::unique_ptr<QWidget>(box)};
}

// Its rows below cover the two mouse buttons only, not the keys.
Control logoCircle(int *clicks)
{
    auto *logo = new LogoCircle(120, nullptr);
    QObject::connect(logo, &LogoCircle::clicked, logo, [clicks] { ++*clicks; });
    return {std::unique_ptr<QWidget>(logo)};
}

} // namespace

// Qt Test keeps row values as meta types, so both must be declared before addColumn() and QFETCH()
// use them, and outside any namespace.
Q_DECLARE_METATYPE(Make)
Q_DECLARE_METATYPE(Act)

void tst_KitControls::activates_data()
{
    QTest::addColumn<Make>("make");
    QTest::addColumn<Act>("act");
    QTest::addColumn<int>("clicks");

    // Stored as Make because the value streamed into a row must have exactly the column's type;
    // the bare function name would be a function pointer and not match.
    const Make row = tapRow;
    // The lambda fixes the badge, so both kinds of photo fit the one-argument Make.
    const Make overhanging = [](int *c) { return photoCircle(c, PhotoCircle::Badge::Overhanging); };
    const Make inset = [](int *c) { return photoCircle(c, PhotoCircle::Badge::Inset); };
    const Make box = clickBox;
    const Make logo = logoCircle;

    QTest::newRow("row, click") << row << Act::Click << 1;
    QTest::newRow("row, click on its label") << row << Act::ClickLabel << 1;
    QTest::newRow("row, space") << row << Act::Space << 1;
    // Only the left button counts as activation, so this row expects no click at all.
    QTest::newRow("row, right click") << row << Act::RightClick << 0;
    for (const auto &[name, make] : {std::pair{"overhanging photo", overhanging},
                                     std::pair{"inset photo", inset}}) {
        QTest::addRow("%s, click", name) << make << Act::Click << 1;
        QTest::addRow("%s, space", name) << make << Act::Space << 1;
        QTest::addRow("%s, return", name) << make << Act::Return << 1;
        QTest::addRow("%s, enter", name) << make << Act::Enter << 1;
    }
    QTest::newRow("box, click") << box << Act::Click << 1;
    QTest::newRow("box, space") << box << Act::Space << 1;
    QTest::newRow("box, return") << box << Act::Return << 1;
    QTest::newRow("box, right click") << box << Act::RightClick << 0;
    QTest::newRow("logo, click") << logo << Act::Click << 1;
    QTest::newRow("logo, right click") << logo << Act::RightClick << 0;
}

void tst_KitControls::activates()
{
    QFETCH(Make, make);
    QFETCH(Act, act);
    QFETCH(int, clicks);

    // Declared before the control, so it is destroyed after it and the handlers never hold a
    // dangling pointer.
    int seen = 0;
    Control control = make(&seen);
    QWidget *w = control.widget.get();
    // At least 120 by 40, and larger where the hint asks for it: a hint of 96 by 96 would give 120
    // by 96.
    w->resize(w->sizeHint().expandedTo(QSize(120, 40)));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->setFocus();
    switch (act) {
    case Act::Click:
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        break;
    case Act::RightClick:
        QTest::mouseClick(w, Qt::RightButton, {}, w->rect().center());
        break;
    case Act::ClickLabel:
        // Stops here for a control made without a label, before the pointer is used.
        QVERIFY(control.label);
        // The event goes to the label, which does not handle it, so Qt passes it on to the parent
        // row.
        QTest::mouseClick(control.label, Qt::LeftButton, {}, control.label->rect().center());
        break;
    case Act::Space:
        QTest::keyClick(w, Qt::Key_Space);
        break;
    case Act::Return:
        QTest::keyClick(w, Qt::Key_Return);
        break;
    case Act::Enter:
        QTest::keyClick(w, Qt::Key_Enter);
        break;
    }
    // An exact count, so a control that fires twice for one action fails as well.
    QCOMPARE(seen, clicks);
}

void tst_KitControls::toggleShowsOnlyItsState()
{
    ToggleSwitch toggle(QStringLiteral("toggle"), nullptr);
    QSignalSpy clicked(&toggle, &QAbstractButton::clicked);
    toggle.show();
    QVERIFY(QTest::qWaitForWindowExposed(&toggle));
    QTest::mouseClick(&toggle, Qt::LeftButton);
    // The click is a request: the owner decides and calls setOn.
    QCOMPARE(clicked.count(), 1);
    // A checkable button would have flipped by itself on the click; this one keeps its state until
    // setOn() is called.
    QVERIFY(!toggle.isOn());
    toggle.setOn(true);
    QVERIFY(toggle.isOn());
}

QTEST_MAIN(tst_KitControls)
#include "tst_kitcontrols.moc"

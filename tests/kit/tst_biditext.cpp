// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <biditext.h>
#include <deletebynamedialog.h>
#include <elidinglabel.h>
#include <kitbutton.h>
#include <kiticons.h>
#include <textlink.h>

#include <s.h>

#include <paintrecorder.h>

#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Checks how text of mixed direction is drawn: a line takes its place from the layout and its
// reading order from its own letters. Qt Test feeds the rows of a _data slot to the slot of the
// same name, which paints into a PaintRecorder and compares the characters in the order they stand
// on screen, from the left. The arrow test looks at pixmaps, and the last test compares whole
// images with what QPainter draws itself. Expected right-to-left words go through onScreen(),
// because the source holds them in reading order. The quoted-name test also switches the language
// of S, which outlasts the test, and sets it to English at its end.
const QString kEllipsis = QStringLiteral("…");

// Swaps single QChars, so it holds only for words in which a letter is one UTF-16 unit and carries
// no combining mark: علی comes back with its last letter first. It does not handle mixed text,
// where a Latin part would have to keep its order.
QString onScreen(QString logicalRightToLeft)
{
    std::reverse(logicalRightToLeft.begin(), logicalRightToLeft.end());
    return logicalRightToLeft;
}

// Confirming does nothing here, so the dialog can be built just to have its sentences painted.
class NameDialog : public DeleteByNameDialog
{
public:
    using DeleteByNameDialog::DeleteByNameDialog;
    void confirm() override {}
};

} // namespace

// Test and rows are paired by name alone, through the _data ending, so the two must be renamed
// together. QFETCH then finds a column by its name and type, and both must match the addColumn()
// call.
class tst_BidiText : public QObject
{
    Q_OBJECT

private slots:
    void lineReadsByItsOwnDirection_data();
    void lineReadsByItsOwnDirection();
    void elidedControlsReadByTheirText_data();
    void elidedControlsReadByTheirText();
    void quotedNameKeepsItsDirection_data();
    void quotedNameKeepsItsDirection();
    void arrowsTurnWithTheLayout_data();
    void arrowsTurnWithTheLayout();
    void outsideTextKeepsToItself_data();
    void outsideTextKeepsToItself();
    void keptLinesPaintAsThePainterDoes_data();
    void keptLinesPaintAsThePainterDoes();
};

void tst_BidiText::lineReadsByItsOwnDirection_data()
{
    QTest::addColumn<Qt::LayoutDirection>("layout");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<Qt::LayoutDirection>("reads");
    // What the eye meets first and last, from the left of the screen.
    QTest::addColumn<QString>("starts");
    QTest::addColumn<QString>("ends");

    const QString latin = QStringLiteral("Karachi Wholesale Traders Association");
    const QString urdu = QStringLiteral("کراچی ہول سیل ٹریڈرز ایسوسی ایشن");
    // The layout and the name disagree here. The line stands at the right of the box, yet it is
    // still cut at its own end, so the ellipsis is the rightmost character and Karachi the
    // leftmost.
    QTest::newRow("latin name in a right-to-left row")
        << Qt::RightToLeft << latin << 120 << Qt::LeftToRight << QStringLiteral("Karachi") << kEllipsis;
    QTest::newRow("latin note ending in a comma")
        << Qt::RightToLeft << QStringLiteral("Ahmed Raza,") << 400 << Qt::LeftToRight
        << QStringLiteral("Ahmed") << QStringLiteral("Raza,");
    // The mirror case: Urdu begins at the right, so its first word is met last from the left, and
    // the ellipsis that marks its end is met first.
    QTest::newRow("urdu name in a left-to-right row")
        << Qt::LeftToRight << urdu << 120 << Qt::RightToLeft << kEllipsis << onScreen(QStringLiteral("کراچی"));
    QTest::newRow("urdu name in a right-to-left row")
        << Qt::RightToLeft << urdu << 120 << Qt::RightToLeft << kEllipsis << onScreen(QStringLiteral("کراچی"));
    // The whole amount is expected at both ends, which pins the minus to the left. A minus before
    // figures is neutral, and in a right-to-left paragraph it would be shown after them, as
    // 250.0-.
    QTest::newRow("signed amount in a right-to-left row")
        << Qt::RightToLeft << QStringLiteral("-250.0") << 400 << Qt::LeftToRight
        << QStringLiteral("-250.0") << QStringLiteral("-250.0");
    QTest::newRow("long figures cut at their right")
        << Qt::RightToLeft << QStringLiteral("12345678901234567890123456789") << 80 << Qt::LeftToRight
        << QStringLiteral("123") << kEllipsis;
    // The Urdu label decides the line, so it stands at the right and the bill number to its left.
    // Inside the isolate the number keeps its own order, with its closing bracket at its right.
    QTest::newRow("urdu label with a latin bill number")
        << Qt::RightToLeft
        << QStringLiteral("بل نمبر ") + BidiText::isolated(QStringLiteral("INV-7 (Karachi)")) << 400
        << Qt::RightToLeft << QStringLiteral("INV-7 (Karachi)") << onScreen(QStringLiteral("بل نمبر"));
    // The line opens with Latin letters but must still read right to left: finding the direction
    // has to pass over what is isolated and go by the first strong letter outside it.
    QTest::newRow("latin name before an urdu label")
        << Qt::RightToLeft
        << BidiText::isolated(QStringLiteral("Ali & Sons (Pvt.)")) + QStringLiteral(" کی رپورٹ") << 400
        << Qt::RightToLeft << onScreen(QStringLiteral("رپورٹ")) << QStringLiteral("Ali & Sons (Pvt.)");
    QTest::newRow("urdu name in a latin label")
        << Qt::LeftToRight << QStringLiteral("Report of ") + BidiText::isolated(QStringLiteral("احمد رضا"))
        << 400 << Qt::LeftToRight << QStringLiteral("Report of ") << onScreen(QStringLiteral("احمد"));
}

void tst_BidiText::lineReadsByItsOwnDirection()
{
    QFETCH(Qt::LayoutDirection, layout);
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(Qt::LayoutDirection, reads);
    QFETCH(QString, starts);
    QFETCH(QString, ends);

    QCOMPARE(BidiText::directionOf(text), reads);
    PaintRecorder recorder(QSize(500, 40));
    const QRectF box(40, 10, width, 20);
    {
        QPainter painter(&recorder);
        painter.setFont(QFont(QStringLiteral("Noto Sans"), 12));
        // visualAlignment() turns the leading side into a fixed left or right by the layout alone.
        // The text's direction is left for drawLine() to find, which keeps place and reading order
        // apart.
        BidiText::drawLine(&painter, box,
                           QStyle::visualAlignment(layout, Qt::AlignLeading | Qt::AlignVCenter), text);
    }
    const PaintRecorder::Line line = recorder.lineAt(box.top(), box.bottom());
    QVERIFY2(line.visual.startsWith(starts) && line.visual.endsWith(ends),
             qPrintable(QStringLiteral("on screen: ") + line.visual));
    // Only the figures or only the script of a one-script text, in one run's direction.
    if (!text.contains(QChar(0x2068)))
        QVERIFY(reads == Qt::RightToLeft ? !line.anyLeftToRight() : !line.anyRightToLeft());
    // Elided to the box, and standing at the layout's leading side.
    QVERIFY2(line.box.width() <= box.width() + 1, qPrintable(QString::number(line.box.width())));
    // With a width of 120 the box runs from x 40 to 160, so a right-to-left row has to end within
    // one of 160 and a left-to-right row has to start within one of 40.
    if (layout == Qt::RightToLeft)
        QVERIFY2(qAbs(line.box.right() - box.right()) <= 1, qPrintable(QString::number(line.box.right())));
    else
        QVERIFY2(qAbs(line.box.left() - box.left()) <= 1, qPrintable(QString::number(line.box.left())));
}

void tst_BidiText::elidedControlsReadByTheirText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Qt::LayoutDirection>("layout");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("starts");
    QTest::addColumn<QString>("ends");
    const QString latin = QStringLiteral("Karachi Wholesale Traders Association");
    const QString urdu = QStringLiteral("کراچی ہول سیل ٹریڈرز ایسوسی ایشن");
    // Three kinds with two names each give six rows. The test picks the class by this string and
    // takes whatever is not one of the first two for a text link, so a new kind needs a branch
    // there as well.
    for (const char *kind : {"eliding label", "kit button", "text link"}) {
        QTest::addRow("%s, latin name in a right-to-left pane", kind)
            << kind << Qt::RightToLeft << latin << QStringLiteral("Karachi") << kEllipsis;
        QTest::addRow("%s, urdu name in a left-to-right pane", kind)
            << kind << Qt::LeftToRight << urdu << kEllipsis << onScreen(QStringLiteral("کراچی"));
    }
}

// Placed by the layout, read and elided by the text's own direction: the
// ellipsis stands at the text's end whichever way the pane reads.
void tst_BidiText::elidedControlsReadByTheirText()
{
    QFETCH(QString, kind);
    QFETCH(Qt::LayoutDirection, layout);
    QFETCH(QString, text);
    QFETCH(QString, starts);
    QFETCH(QString, ends);
    std::unique_ptr<QWidget> control;
    // The three classes are asked through this function because QWidget has no isElided(). It
    // holds a plain pointer to the widget that control owns, so it may be called only while
    // control lives.
    std::function<bool()> elided;
    if (kind == QLatin1String("eliding label")) {
        auto *label = new ElidingLabel(text);
        elided = [label] { return label->isElided(); };
        control.reset(label);
    } else if (kind == QLatin1String("kit button")) {
        auto *button = new KitButton;
        button->setText(text);
        elided = [button] { return button->isElided(); };
        control.reset(button);
    } else {
        auto *link = new TextLink(text);
        elided = [link] { return link->isElided(); };
        control.reset(link);
    }
    control->setLayoutDirection(layout);
    control->resize(120, 40);
    // A precondition of the checks below: if the text fitted into 120 there would be no ellipsis
    // to look for, so a wider control or a shorter name has to fail here first.
    QVERIFY(elided());
    PaintRecorder recorder(control->size());
    control->render(&recorder);
    const PaintRecorder::Line line = recorder.lineAt(0, control->height());
    QVERIFY2(line.visual.startsWith(starts) && line.visual.endsWith(ends),
             qPrintable(QStringLiteral("on screen: ") + line.visual));
    // A right-to-left text that is not cut to the control would run out at its left, so both edges
    // are checked: from -1 to 121 for a width of 120.
    QVERIFY2(line.box.left() >= -1 && line.box.right() <= control->width() + 1,
             qPrintable(QStringLiteral("painted over x %1..%2").arg(line.box.left()).arg(line.box.right())));
    // What the cut hides must still be there to read, so the tool tip has to be the whole text,
    // without an ellipsis or added direction marks.
    QCOMPARE(control->toolTip(), text);
}

void tst_BidiText::quotedNameKeepsItsDirection_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");
    // Neutral ends: a closing bracket, a dot.
    QTest::newRow("latin name with brackets in urdu") << "ur" << "Ali & Sons (Pvt.)";
    QTest::newRow("latin name ending in a dot in arabic") << "ar" << "Noor Traders (Pvt.) Ltd.";
}

// A Latin name quoted in a right-to-left sentence reads as one piece, its
// closing bracket and dot beside it, in both of the dialog's sentences.
void tst_BidiText::quotedNameKeepsItsDirection()
{
    QFETCH(QString, language);
    QFETCH(QString, name);
    // Loaded before the dialog is built, so that its sentences are made in this language.
    S::load(language);
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(900, 600);
    auto *dialog = new NameDialog(&window, name, {});
    // The name is looked for with its quote marks and in its own order. Set bare into an Arabic
    // sentence, the last dot of Noor Traders (Pvt.) Ltd. would take the sentence's direction and
    // land at the left of Noor.
    const QString quoted = u'\'' + name + u'\'';
    for (const char *line : {"deleteBusinessWarning", "deleteBusinessHowTo"}) {
        auto *label = dialog->findChild<QLabel *>(QLatin1String(line));
        QVERIFY(label);
        // Wrapping goes off before the size is asked for. The hint is then that of a single line,
        // and the name can't be split over two lines, which would break the search for it as one
        // piece.
        label->setWordWrap(false);
        label->setLayoutDirection(window.layoutDirection());
        label->resize(label->sizeHint().width() + 20, 30);
        PaintRecorder recorder(label->size());
        label->render(&recorder);
        const PaintRecorder::Line painted = recorder.lineAt(0, label->height());
        QVERIFY2(painted.visual.contains(quoted),
                 qPrintable(QStringLiteral("%1 on screen: %2").arg(QLatin1String(line), painted.visual)));
    }
    // The language is not bound to this test or its dialog, so later tests would otherwise run in
    // Urdu or Arabic.
    S::load(QStringLiteral("en"));
}

void tst_BidiText::arrowsTurnWithTheLayout_data()
{
    QTest::addColumn<KitIcons::Arrow>("way");
    QTest::addColumn<Qt::LayoutDirection>("layout");
    QTest::addColumn<bool>("right");
    QTest::newRow("forward, left to right") << KitIcons::Arrow::Forward << Qt::LeftToRight << true;
    QTest::newRow("forward, right to left") << KitIcons::Arrow::Forward << Qt::RightToLeft << false;
    QTest::newRow("back, left to right") << KitIcons::Arrow::Back << Qt::LeftToRight << false;
    QTest::newRow("back, right to left") << KitIcons::Arrow::Back << Qt::RightToLeft << true;
}

void tst_BidiText::arrowsTurnWithTheLayout()
{
    QFETCH(KitIcons::Arrow, way);
    QFETCH(Qt::LayoutDirection, layout);
    QFETCH(bool, right);
    for (const qreal ratio : {1.0, 2.0}) {
        // The size is given in device-independent units: at a ratio of 2 the pixmap has 40 by 40
        // pixels and must still measure 20 by 20.
        const QPixmap arrow = KitIcons::arrow(way, Qt::black, 20, layout, ratio);
        QCOMPARE(arrow.deviceIndependentSize().toSize(), QSize(20, 20));
        QCOMPARE(pointsRight(arrow.toImage()), right);
    }
    // The icon is a second way to the same arrow, so its direction is checked on its own, on the
    // pixmap that QIcon hands out for a ratio of 2.
    const QIcon icon = KitIcons::arrowIcon(way, Qt::black, 20, layout);
    QCOMPARE(pointsRight(icon.pixmap(QSize(20, 20), 2.0).toImage()), right);
}

void tst_BidiText::outsideTextKeepsToItself_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown"); // the name on screen, its own marks obeyed

    // In Unicode, U+202E opens a right-to-left override, U+202B a right-to-left embedding, U+202C
    // closes either of them and U+2069 closes an isolate.
    const QChar rlo(0x202E);
    const QChar rle(0x202B);
    const QChar pdf(0x202C);
    const QChar pdi(0x2069);
    // The override lays out what it covers from the right, even Latin letters and figures, so the
    // stored 0001 sR is seen as Rs 1000. Khan comes after the closing mark and keeps its place.
    QTest::newRow("override closed in the name")
        << QStringLiteral("Ali ") + rlo + QStringLiteral("0001 sR") + pdf + QStringLiteral(" Khan")
        << QStringLiteral("Ali Rs 1000 Khan");
    // Nothing in the name ends this override. It has to end with the name, or the Rs 250 that
    // follows in the line would be turned round too.
    QTest::newRow("override left open") << QStringLiteral("Ali ") + rlo + QStringLiteral("0001 sR")
                                        << QStringLiteral("Ali Rs 1000");
    QTest::newRow("note that is an open override") << rlo + QStringLiteral("987") << QStringLiteral("789");
    QTest::newRow("embedding left open") << rle + QStringLiteral("Ali") << QStringLiteral("Ali");
    // A leading U+2069 could close the isolate put around the name and let the override after it
    // reach the rest of the line. Such a mark must not get that effect, while the override still
    // turns 987 into 789 within the name.
    QTest::newRow("closing marks that close nothing of the name")
        << QString(pdi) + pdf + rlo + QStringLiteral("987") << QStringLiteral("789");
    QTest::newRow("urdu name") << QStringLiteral("علی") << onScreen(QStringLiteral("علی"));
}

// A name or note from outside set into a line of our own, as the documents
// set it: its direction marks act inside it and nowhere else, so the words
// and figures around it keep their order, and the stored text is not touched.
void tst_BidiText::outsideTextKeepsToItself()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);

    // Kept from before the call, so that a change made to name in place would be noticed.
    const QString stored = name;
    const QString line = QStringLiteral("Paid ") + BidiText::isolated(name) + QStringLiteral(" Rs 250 (will give)");
    QCOMPARE(name, stored);
    PaintRecorder recorder(QSize(700, 40));
    const QRectF box(10, 10, 680, 20);
    {
        QPainter painter(&recorder);
        painter.setFont(QFont(QStringLiteral("Noto Sans"), 12));
        BidiText::drawLine(&painter, box, Qt::AlignLeft | Qt::AlignVCenter, line, Qt::LeftToRight);
    }
    QString visual = recorder.lineAt(box.top(), box.bottom()).visual.simplified();
    // Embedding and override marks may remain in the recorded text though they show nothing.
    // Isolate marks, U+2066 to U+2069, lie outside this range, so one that is left over fails the
    // comparison.
    visual.removeIf([](QChar c) { return c.unicode() >= 0x202A && c.unicode() <= 0x202E; });
    QCOMPARE(visual, QStringLiteral("Paid ") + shown + QStringLiteral(" Rs 250 (will give)"));
}

QTEST_MAIN(tst_BidiText)
// A line drawn again comes from the kept layout: every pixel as the painter's
// own drawText of the cut and isolated text gives it, first time and again.
void tst_BidiText::keptLinesPaintAsThePainterDoes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<qreal>("scale");

    const int leftMiddle = Qt::AlignLeft | Qt::AlignVCenter;
    const int rightMiddle = Qt::AlignRight | Qt::AlignVCenter;
    const QString latin = QStringLiteral("Goods 17 for the shop");
    const QString urdu = QStringLiteral("احمد رضا کی دکان");
    QTest::newRow("latin, left") << latin << 300 << leftMiddle << Qt::LayoutDirectionAuto << 1.0;
    QTest::newRow("latin, right") << latin << 300 << rightMiddle << Qt::LayoutDirectionAuto << 1.0;
    // The odd width leaves a half to share out: a text 100 wide has 100.5 on either side, so
    // rounding in the centring would show.
    QTest::newRow("latin, centred") << latin << 301 << int(Qt::AlignHCenter | Qt::AlignVCenter)
                                    << Qt::LayoutDirectionAuto << 1.0;
    QTest::newRow("latin, top") << latin << 300 << int(Qt::AlignLeft | Qt::AlignTop) << Qt::LayoutDirectionAuto << 1.0;
    QTest::newRow("latin, bottom") << latin << 300 << int(Qt::AlignRight | Qt::AlignBottom)
                                   << Qt::LayoutDirectionAuto << 1.0;
    QTest::newRow("latin, elided") << latin << 70 << leftMiddle << Qt::LayoutDirectionAuto << 1.0;
    QTest::newRow("urdu, right") << urdu << 300 << rightMiddle << Qt::LayoutDirectionAuto << 1.0;
    QTest::newRow("urdu, left, elided") << urdu << 60 << leftMiddle << Qt::LayoutDirectionAuto << 1.0;
    QTest::newRow("mixed, right to left") << QStringLiteral("بل نمبر ") + BidiText::isolated(QStringLiteral("A-17 (x)"))
                                          << 300 << rightMiddle << Qt::LayoutDirectionAuto << 1.0;
    QTest::newRow("amount read left to right") << QStringLiteral("-1,250.5") << 90 << rightMiddle
                                               << Qt::LeftToRight << 1.0;
    QTest::newRow("scaled painter") << latin << 300 << int(Qt::AlignHCenter | Qt::AlignVCenter)
                                    << Qt::LayoutDirectionAuto << 1.5;
    QTest::newRow("text wider than the box, not cut") << QStringLiteral("WWWWWWWWWWWWWWWWWW") << 20
                                                     << rightMiddle << Qt::LayoutDirectionAuto << 1.0;
    QTest::newRow("two lines, not kept") << QStringLiteral("first\nsecond") << 300 << leftMiddle
                                         << Qt::LayoutDirectionAuto << 1.0;
    QTest::newRow("tab, not kept") << QStringLiteral("a\tb") << 300 << leftMiddle << Qt::LayoutDirectionAuto << 1.0;
}

void tst_BidiText::keptLinesPaintAsThePainterDoes()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, alignment);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(qreal, scale);

    // The box starts on a half pixel, so an origin rounded differently from the painter's shows as
    // a difference.
    const QRectF box(13.5, 7, width, 21);
    // Both pictures are made here, with the same ground, scale, font and pen, so they can differ
    // only by what draw does. The image has room for the scaled row: the right edge at 313.5 goes
    // to 470.25 and the bottom at 28 to 42.
    const auto paint = [&](const std::function<void(QPainter &)> &draw) {
        QImage image(520, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(scale, scale);
        painter.setFont(QFont(QStringLiteral("Noto Sans"), 12));
        painter.setPen(Qt::darkBlue);
        draw(painter);
        return image;
    };
    const QImage expected = paint([&](QPainter &painter) {
        // Found from the whole text, since cutting could leave only figures and lose the letter
        // that decides.
        const Qt::LayoutDirection reads = direction == Qt::LayoutDirectionAuto ? BidiText::directionOf(text)
                                                                                : direction;
        // Without AlignAbsolute Qt swaps left and right when the text direction is right to left,
        // and the Urdu rows would be painted at the opposite side.
        QTextOption option(Qt::Alignment(alignment) | Qt::AlignAbsolute);
        option.setTextDirection(reads);
        option.setWrapMode(QTextOption::NoWrap);
        // Cut first, then isolated: the other way round the cut could take the closing mark away.
        // The cut comes from BidiText itself, so this checks that drawLine() agrees with elided(),
        // not that the cut is well placed.
        painter.drawText(box,
                         BidiText::isolated(BidiText::elided(text, painter.fontMetrics(), qFloor(box.width())),
                                            reads),
                         option);
    });
    // The second pass repeats the call with a new painter and image, so whatever it reuses was
    // kept outside them.
    for (int time = 0; time < 2; ++time) {
        const QImage drawn = paint([&](QPainter &painter) {
            BidiText::drawLine(&painter, box, Qt::Alignment(alignment), text, direction);
        });
        QVERIFY2(drawn == expected, qPrintable(QStringLiteral("painted differently, time %1").arg(time + 1)));
    }
}

#include "tst_biditext.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <biditext.h>
#include <elidinglabel.h>
#include <kiticons.h>

#include <paintrecorder.h>

#include <QPainter>
#include <QStyle>
#include <QtTest>

#include <algorithm>

namespace {

const QString kEllipsis = QStringLiteral("…");

QString onScreen(QString logicalRightToLeft)
{
    std::reverse(logicalRightToLeft.begin(), logicalRightToLeft.end());
    return logicalRightToLeft;
}

} // namespace

class tst_BidiText : public QObject
{
    Q_OBJECT

private slots:
    void lineReadsByItsOwnDirection_data();
    void lineReadsByItsOwnDirection();
    void elidingLabelReadsByItsText_data();
    void elidingLabelReadsByItsText();
    void arrowsTurnWithTheLayout_data();
    void arrowsTurnWithTheLayout();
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
    QTest::newRow("latin name in a right-to-left row")
        << Qt::RightToLeft << latin << 120 << Qt::LeftToRight << QStringLiteral("Karachi") << kEllipsis;
    QTest::newRow("latin note ending in a comma")
        << Qt::RightToLeft << QStringLiteral("Ahmed Raza,") << 400 << Qt::LeftToRight
        << QStringLiteral("Ahmed") << QStringLiteral("Raza,");
    QTest::newRow("urdu name in a left-to-right row")
        << Qt::LeftToRight << urdu << 120 << Qt::RightToLeft << kEllipsis << onScreen(QStringLiteral("کراچی"));
    QTest::newRow("urdu name in a right-to-left row")
        << Qt::RightToLeft << urdu << 120 << Qt::RightToLeft << kEllipsis << onScreen(QStringLiteral("کراچی"));
    QTest::newRow("signed amount in a right-to-left row")
        << Qt::RightToLeft << QStringLiteral("-250.0") << 400 << Qt::LeftToRight
        << QStringLiteral("-250.0") << QStringLiteral("-250.0");
    QTest::newRow("long figures cut at their right")
        << Qt::RightToLeft << QStringLiteral("12345678901234567890123456789") << 80 << Qt::LeftToRight
        << QStringLiteral("123") << kEllipsis;
    QTest::newRow("urdu label with a latin bill number")
        << Qt::RightToLeft
        << QStringLiteral("بل نمبر ") + BidiText::isolated(QStringLiteral("INV-7 (Karachi)")) << 400
        << Qt::RightToLeft << QStringLiteral("INV-7 (Karachi)") << onScreen(QStringLiteral("بل نمبر"));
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
    if (layout == Qt::RightToLeft)
        QVERIFY2(qAbs(line.box.right() - box.right()) <= 1, qPrintable(QString::number(line.box.right())));
    else
        QVERIFY2(qAbs(line.box.left() - box.left()) <= 1, qPrintable(QString::number(line.box.left())));
}

void tst_BidiText::elidingLabelReadsByItsText_data()
{
    QTest::addColumn<Qt::LayoutDirection>("layout");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("starts");
    QTest::addColumn<QString>("ends");
    QTest::newRow("latin name in a right-to-left pane")
        << Qt::RightToLeft << QStringLiteral("Karachi Wholesale Traders Association")
        << QStringLiteral("Karachi") << kEllipsis;
    QTest::newRow("urdu name in a left-to-right pane")
        << Qt::LeftToRight << QStringLiteral("کراچی ہول سیل ٹریڈرز ایسوسی ایشن") << kEllipsis
        << onScreen(QStringLiteral("کراچی"));
}

void tst_BidiText::elidingLabelReadsByItsText()
{
    QFETCH(Qt::LayoutDirection, layout);
    QFETCH(QString, text);
    QFETCH(QString, starts);
    QFETCH(QString, ends);
    ElidingLabel label;
    label.setLayoutDirection(layout);
    label.setText(text);
    label.resize(120, 24);
    QVERIFY(label.isElided());
    PaintRecorder recorder(label.size());
    label.render(&recorder);
    const PaintRecorder::Line line = recorder.lineAt(0, label.height());
    QVERIFY2(line.visual.startsWith(starts) && line.visual.endsWith(ends),
             qPrintable(QStringLiteral("on screen: ") + line.visual));
    QCOMPARE(label.toolTip(), text);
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
        const QPixmap arrow = KitIcons::arrow(way, Qt::black, 20, layout, ratio);
        QCOMPARE(arrow.deviceIndependentSize().toSize(), QSize(20, 20));
        QCOMPARE(pointsRight(arrow.toImage()), right);
    }
    const QIcon icon = KitIcons::arrowIcon(way, Qt::black, 20, layout);
    QCOMPARE(pointsRight(icon.pixmap(QSize(20, 20), 2.0).toImage()), right);
}

QTEST_MAIN(tst_BidiText)
#include "tst_biditext.moc"

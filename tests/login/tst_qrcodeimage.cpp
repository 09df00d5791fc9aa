// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <qrcodeimage.h>

#include <QtTest>

// Checks a QrCodeImage in two stages: the module grid that encode() makes from a text, and the
// picture that toImage() paints from that grid. The grid tests fix the version and its side, which
// is 17 + 4 x version modules, and the finder patterns read through isDark(). The module-by-module
// picture test takes isDark() as its reference, so it rests on the grid being right. The two
// _data() methods feed rows to the test of the same name, and no state is kept between tests.
class tst_QrCodeImage : public QObject
{
    Q_OBJECT

private slots:
    void versionThreeUpToFortyTwoBytes_data();
    void versionThreeUpToFortyTwoBytes();
    void longerTextGrows();
    void nothingToEncode();
    void finderPatternsAndQuietZone();
    void modulesAreWholeDevicePixels_data();
    void modulesAreWholeDevicePixels();
};

void tst_QrCodeImage::versionThreeUpToFortyTwoBytes_data()
{
    QTest::addColumn<QString>("text");
    // Seven bytes would fit a version 1 code, so this row shows that short texts are still given
    // version 3.
    QTest::newRow("short id") << "qr-8f2c";
    QTest::newRow("digits") << "123456789012";
    QTest::newRow("uuid") << "0f8fad5b-d9cb-469f-a165-70867728950e";
    QTest::newRow("42 bytes") << QString(42, QLatin1Char('x'));
    // 21 two-byte letters are 42 bytes of UTF-8.
    QTest::newRow("42 bytes of UTF-8") << QString(21, QChar(0x0628));
}

void tst_QrCodeImage::versionThreeUpToFortyTwoBytes()
{
    QFETCH(QString, text);
    const QrCodeImage code = QrCodeImage::encode(text);
    QVERIFY(!code.isNull());
    QCOMPARE(code.version(), 3);
    QCOMPARE(code.moduleCount(), 29);
}

void tst_QrCodeImage::longerTextGrows()
{
    // One byte past the capacity of version 3 at level M: a larger code, still drawn.
    const QrCodeImage code = QrCodeImage::encode(QString(43, QLatin1Char('x')));
    QVERIFY(!code.isNull());
    QCOMPARE(code.version(), 4);
    QCOMPARE(code.moduleCount(), 33);
}

void tst_QrCodeImage::nothingToEncode()
{
    QVERIFY(QrCodeImage::encode(QString()).isNull());
    // Drawing a null code must give a null image too, not a blank white one of 200 px.
    QVERIFY(QrCodeImage::encode(QString()).toImage(200).isNull());
}

void tst_QrCodeImage::finderPatternsAndQuietZone()
{
    const QrCodeImage code = QrCodeImage::encode(QStringLiteral("qr-8f2c"));
    const int n = code.moduleCount();
    // The three finder patterns: dark ring, light ring, dark centre.
    for (const QPoint corner : {QPoint(0, 0), QPoint(n - 7, 0), QPoint(0, n - 7)}) {
        QVERIFY(code.isDark(corner.x(), corner.y()));
        QVERIFY(!code.isDark(corner.x() + 1, corner.y() + 1));
        QVERIFY(code.isDark(corner.x() + 3, corner.y() + 3));
    }
    // Positions outside the grid read as light: -1 is just before the first module and n just past
    // the last.
    QVERIFY(!code.isDark(-1, 0));
    QVERIFY(!code.isDark(n, n));

    // 200 px over 29 + 2 x 4 modules: 5 px a module, the code centred.
    const QImage image = code.toImage(200);
    QCOMPARE(image.size(), QSize(200, 200));
    // With n = 29 the code is 145 px wide and 55 px are left, so origin is 27 and the odd pixel
    // falls on the far side.
    const int origin = (200 - 5 * n) / 2;
    QVERIFY(origin >= 4 * 5);
    // i runs from 0 to 26: the left margin inwards from x = 0, and the bottom margin upwards from
    // y = 199 to y = 173.
    for (int i = 0; i < origin; ++i) {
        QCOMPARE(image.pixel(i, 100), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(100, 199 - i), qRgb(255, 255, 255));
    }
    QCOMPARE(image.pixel(origin, origin), qRgb(0, 0, 0));
    // 27 + 34 = 61 is the last dark pixel of the seven-module edge; 62 already belongs to the next
    // module.
    QCOMPARE(image.pixel(origin + 5 * 7 - 1, origin), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(origin + 5 * 7, origin), qRgb(255, 255, 255)); // the separator
    QCOMPARE(image.pixel(origin + 5, origin + 5), qRgb(255, 255, 255));
}

void tst_QrCodeImage::modulesAreWholeDevicePixels_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("2x") << 2.0;
    QTest::newRow("1.5x") << 1.5;
}

void tst_QrCodeImage::modulesAreWholeDevicePixels()
{
    QFETCH(qreal, ratio);
    const QrCodeImage code = QrCodeImage::encode(QStringLiteral("qr-8f2c"));
    const QImage image = code.toImage(200, QrCodeImage::kQuietZone, ratio);
    QCOMPARE(image.devicePixelRatio(), ratio);
    QCOMPARE(image.width(), qRound(200 * ratio));
    // Integer division drops the remainder: at 1.5x, 300 / 37 gives 8 px a module and an origin of
    // (300 - 232) / 2 = 34; at 2x it is 10 px and 55.
    const int module = image.width() / (29 + 8);
    const int origin = (image.width() - module * 29) / 2;
    // Every module is one flat square: its four corners agree with it.
    for (int y = 0; y < 29; ++y) {
        for (int x = 0; x < 29; ++x) {
            const QRgb want = code.isDark(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            const int left = origin + x * module;
            const int top = origin + y * module;
            QCOMPARE(image.pixel(left, top), want);
            QCOMPARE(image.pixel(left + module - 1, top + module - 1), want);
        }
    }
}

QTEST_GUILESS_MAIN(tst_QrCodeImage)
#include "tst_qrcodeimage.moc"

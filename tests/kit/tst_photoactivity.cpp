// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <kitappbar.h>
#include <photoactivity.h>

#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

class tst_PhotoActivity : public QObject
{
    Q_OBJECT

private slots:
    void pagesThroughFirstThreePictures();
};

void tst_PhotoActivity::pagesThroughFirstThreePictures()
{
    QTemporaryDir dir;
    QList<ImageModel> photos;
    for (int i = 0; i < 5; ++i) {
        ImageModel photo;
        photo.file = dir.filePath(QStringLiteral("p%1.png").arg(i));
        if (i != 1) { // the second has no picture on disk
            QImage image(10 + i, 10, QImage::Format_RGB32);
            image.fill(Qt::gray);
            QVERIFY(image.save(photo.file));
        }
        photos.append(photo);
    }
    QWidget window;
    window.resize(600, 400);
    window.show();
    QPointer<PhotoActivity> viewer = PhotoActivity::open(&window, photos);
    QCOMPARE(viewer->findChild<KitAppBar *>()->title(), QStringLiteral("Images"));
    QCOMPARE(viewer->pageCount(), 3);
    QCOMPARE(viewer->indicatorText(), QStringLiteral("●○○"));
    QCOMPARE(viewer->geometry(), window.rect());

    viewer->findChild<QToolButton *>(QStringLiteral("photoActivityNext"))->click();
    QCOMPARE(viewer->currentPage(), 1);
    QTest::keyClick(viewer, Qt::Key_Right);
    QCOMPARE(viewer->indicatorText(), QStringLiteral("○○●"));
    QTest::keyClick(viewer, Qt::Key_Right); // no fourth page
    QCOMPARE(viewer->currentPage(), 2);
    QVERIFY(!viewer->findChild<QLabel *>(QStringLiteral("photoActivityPicture"))->pixmap().isNull());

    viewer->findChild<QToolButton *>(QStringLiteral("photoActivityBack"))->click();
    QTRY_VERIFY(viewer.isNull());
}

QTEST_MAIN(tst_PhotoActivity)
#include "tst_photoactivity.moc"

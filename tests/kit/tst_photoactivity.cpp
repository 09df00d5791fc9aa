// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <photoactivity.h>

#include <parentclass.h>
#include <session.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Opens the photo viewer on a fresh 600 by 500 window and checks its pages, title, layout and
// navigation through object names and accessors. picture() writes image files into a temporary
// folder, photosOf() wraps their paths as photos, and PhotoActivity::open() takes the list. init()
// and cleanup() run around each test and each data row, so the window is new every time and the
// language and layout direction, which are global, do not carry over.
class tst_PhotoActivity : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pagesThroughFirstThreePictures();
    void pagesFollowTheList_data();
    void pagesFollowTheList();
    void titleSizeFollowsTheLanguage_data();
    void titleSizeFollowsTheLanguage();
    void stripAndPicturesKeepTheirPlaces();
    void rightToLeftMirrors();

private:
    // A picture file of that size in the temporary folder.
    QString picture(const QString &name, QSize size = QSize(40, 30));
    // One photo per path, in the same order; an empty path makes a photo without a file.
    static QList<ImageModel> photosOf(const QStringList &files);
    // Pictures of the viewer for a look by eye, when asked for.
    static void shoot(QWidget *widget, const QString &name);

    // Shared by all tests of the run, so a picture saved again under the same name replaces the
    // earlier one.
    QTemporaryDir m_dir;
    QWidget *m_window = nullptr;
};

void tst_PhotoActivity::init()
{
    // The title test changes the language, and pagesThroughFirstThreePictures() expects the
    // English title.
    Session::languageCode = QStringLiteral("en");
    m_window = new QWidget;
    m_window->resize(600, 500);
    // Children of a hidden window stay hidden, so it is shown before a viewer is opened on it.
    m_window->show();
}

void tst_PhotoActivity::cleanup()
{
    delete m_window;
    m_window = nullptr;
    // Done here and not at the end of rightToLeftMirrors(), because a failed check there returns
    // early and would leave the tests after it mirrored.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    Session::languageCode = QStringLiteral("en");
}

QString tst_PhotoActivity::picture(const QString &name, QSize size)
{
    // The path depends on the name alone, so asking twice for the same letter gives equal paths;
    // pagesFollowTheList() compares on that basis.
    const QString file = m_dir.filePath(name + QStringLiteral(".png"));
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::darkCyan);
    return image.save(file) ? file : QString();
}

QList<ImageModel> tst_PhotoActivity::photosOf(const QStringList &files)
{
    QList<ImageModel> photos;
    for (const QString &file : files) {
        ImageModel photo;
        photo.file = file;
        photos.append(photo);
    }
    return photos;
}

void tst_PhotoActivity::shoot(QWidget *widget, const QString &name)
{
    // Without PHOTOS_SHOTS nothing is written. The folder must exist already, since saving an
    // image does not create one.
    const QString folder = qEnvironmentVariable("PHOTOS_SHOTS");
    if (!folder.isEmpty())
        widget->window()->grab().save(folder + QStringLiteral("/13-photoviewer-") + name + QStringLiteral(".png"));
}

void tst_PhotoActivity::pagesThroughFirstThreePictures()
{
    QList<ImageModel> photos;
    for (int i = 0; i < 5; ++i) {
        ImageModel photo;
        // The second photo gets a path too, though nothing is saved there. It therefore keeps its
        // page, unlike a second photo with an empty path, whose page is dropped.
        photo.file = m_dir.filePath(QStringLiteral("p%1.png").arg(i));
        if (i != 1) { // the second has no picture on disk
            QImage image(10 + i, 10, QImage::Format_RGB32);
            image.fill(Qt::gray);
            QVERIFY(image.save(photo.file));
        }
        photos.append(photo);
    }
    // A QPointer turns null once the viewer is deleted, which is how the end of this test sees
    // that Back closed it.
    QPointer<PhotoActivity> viewer = PhotoActivity::open(m_window, photos);
    QCOMPARE(viewer->findChild<QLabel *>(QStringLiteral("photoActivityTitle"))->text(), QStringLiteral("Images"));
    QCOMPARE(viewer->pageCount(), 3);
    QCOMPARE(viewer->indicatorText(), QStringLiteral("●○○"));
    QCOMPARE(viewer->geometry(), m_window->rect());

    viewer->findChild<QToolButton *>(QStringLiteral("photoActivityNext"))->click();
    QCOMPARE(viewer->currentPage(), 1);
    QVERIFY(viewer->pictureRect().isEmpty()); // its file cannot be read: a blank page
    QTest::keyClick(viewer, Qt::Key_Right);
    QCOMPARE(viewer->indicatorText(), QStringLiteral("○○●"));
    QTest::keyClick(viewer, Qt::Key_Right); // no fourth page
    QCOMPARE(viewer->currentPage(), 2);
    QVERIFY(!viewer->pictureRect().isEmpty());

    // A swipe against the reading direction goes back again.
    const QPoint middle = viewer->findChild<QWidget *>(QStringLiteral("photoActivityPages"))->geometry().center();
    // The events go straight to the viewer, 200 pixels from left to right; with a left-to-right
    // layout that leads from page 2 to page 1.
    QTest::mousePress(viewer, Qt::LeftButton, {}, middle - QPoint(100, 0));
    QTest::mouseRelease(viewer, Qt::LeftButton, {}, middle + QPoint(100, 0));
    QCOMPARE(viewer->currentPage(), 1);

    viewer->findChild<QToolButton *>(QStringLiteral("photoActivityBack"))->click();
    // Waits with the event loop running, as the deletion need not happen inside the click.
    QTRY_VERIFY(viewer.isNull());
}

void tst_PhotoActivity::pagesFollowTheList_data()
{
    // Files by letter ("a".."e" exist, "-" is a photo without a file).
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("pages");
    // Even with no photos there is a page to show; its file is empty.
    QTest::newRow("empty list: one empty page") << "" << "-";
    QTest::newRow("three photos in list order") << "abc" << "abc";
    QTest::newRow("five photos show three") << "abcde" << "abc";
    // The photo without a file is left out and the third moves up, so two pages remain.
    QTest::newRow("second without a file") << "a-c" << "ac";
    // The cut to three comes before the dropping: d is fourth in the list and does not fill the
    // gap.
    QTest::newRow("third without a file") << "ab-d" << "ab";
    // The first photo is the exception and keeps its page without a file.
    QTest::newRow("first without a file") << "-bc" << "-bc";
}

void tst_PhotoActivity::pagesFollowTheList()
{
    QFETCH(QString, list);
    QFETCH(QString, pages);
    const auto fileOf = [this](QChar letter) {
        return letter == u'-' ? QString() : picture(QString(letter));
    };
    QStringList files;
    for (const QChar letter : std::as_const(list))
        files.append(fileOf(letter));
    QStringList expected;
    for (const QChar letter : std::as_const(pages))
        expected.append(fileOf(letter));

    PhotoActivity *viewer = PhotoActivity::open(m_window, photosOf(files));
    QStringList shown;
    for (int page = 0; page < viewer->pageCount(); ++page)
        shown.append(viewer->pageFile(page));
    QCOMPARE(shown, expected);
    // One mark per page. Both marks are single UTF-16 units, so the string's size is the number of
    // pages.
    QCOMPARE(viewer->indicatorText().size(), expected.size());
    // The viewer opens on its first page. Every row expects at least one page, so first() has an
    // element.
    QCOMPARE(viewer->pictureRect().isEmpty(), expected.first().isEmpty());
    if (list.isEmpty())
        shoot(viewer, QStringLiteral("empty"));
}

void tst_PhotoActivity::titleSizeFollowsTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("size");
    QTest::newRow("en") << "en" << 20;
    QTest::newRow("ur") << "ur" << 18;
    QTest::newRow("fa") << "fa" << 18;
    QTest::newRow("sd") << "sd" << 18;
}

void tst_PhotoActivity::titleSizeFollowsTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(int, size);
    // Set before opening, so that the title is made under this language.
    Session::languageCode = language;
    PhotoActivity *viewer = PhotoActivity::open(m_window, {});
    const QFont font = viewer->findChild<QLabel *>(QStringLiteral("photoActivityTitle"))->font();
    QCOMPARE(font.pixelSize(), size);
    QCOMPARE(font.weight(), QFont::Bold);
}

void tst_PhotoActivity::stripAndPicturesKeepTheirPlaces()
{
    const QString small = picture(QStringLiteral("small"), QSize(40, 30));
    // Twice as wide as high, so fitted to the width its height is half of that.
    const QString large = picture(QStringLiteral("large"), QSize(2400, 1200));
    PhotoActivity *viewer = PhotoActivity::open(m_window, photosOf({small, large}));
    const QRect pages = viewer->findChild<QWidget *>(QStringLiteral("photoActivityPages"))->geometry();
    const QRect strip = viewer->findChild<QWidget *>(QStringLiteral("photoActivityStrip"))->geometry();
    QCOMPARE(strip.height(), PhotoActivity::kStripHeight);
    // QRect::bottom() is top plus height minus 1, so the strip touches the viewer's lower edge at
    // height minus 1; the gap below the pages is measured the same way.
    QCOMPARE(strip.bottom(), viewer->height() - 1);
    QCOMPARE(strip.width(), viewer->width());
    QCOMPARE(viewer->height() - 1 - pages.bottom(), PhotoActivity::kPagesBottomGap);
    QVERIFY(pages.bottom() < strip.top());

    // A small picture keeps its size, centred; a large one is scaled down to fit.
    QCOMPARE(viewer->pictureRect().size(), QSize(40, 30));
    QCOMPARE(viewer->pictureRect().center(), pages.center());
    viewer->showPage(1);
    const QRect fitted = viewer->pictureRect();
    // The width is the tighter limit: in an area 600 wide, 2400 by 1200 shrinks to a quarter, 600
    // by 300.
    QCOMPARE(fitted.width(), pages.width());
    QCOMPARE(fitted.height(), pages.width() / 2);
    QVERIFY(pages.contains(fitted));
    shoot(viewer, QStringLiteral("ltr"));
}

void tst_PhotoActivity::rightToLeftMirrors()
{
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // Set on the window as well as on the application, before the viewer is opened.
    m_window->setLayoutDirection(Qt::RightToLeft);
    PhotoActivity *viewer = PhotoActivity::open(m_window, photosOf({picture("a"), picture("b"), picture("c")}));
    QCoreApplication::processEvents(); // lay the bar out
    const auto *back = viewer->findChild<QToolButton *>(QStringLiteral("photoActivityBack"));
    const auto *title = viewer->findChild<QLabel *>(QStringLiteral("photoActivityTitle"));
    QVERIFY(back->geometry().left() > viewer->width() / 2);
    QVERIFY(back->geometry().left() > title->geometry().left());
    QVERIFY(title->alignment() & Qt::AlignRight); // the title beside the arrow
    const auto *previous = viewer->findChild<QToolButton *>(QStringLiteral("photoActivityPrevious"));
    const auto *next = viewer->findChild<QToolButton *>(QStringLiteral("photoActivityNext"));
    // The strip's buttons swap sides as well, with Previous to the right of Next.
    QVERIFY(previous->geometry().left() > next->geometry().left());

    QTest::keyClick(viewer, Qt::Key_Left); // towards the end, right to left
    QCOMPARE(viewer->currentPage(), 1);
    const QPoint middle = viewer->findChild<QWidget *>(QStringLiteral("photoActivityPages"))->geometry().center();
    // The same left-to-right drag that goes back in pagesThroughFirstThreePictures() goes forward
    // here, from page 1 to page 2.
    QTest::mousePress(viewer, Qt::LeftButton, {}, middle - QPoint(100, 0));
    QTest::mouseRelease(viewer, Qt::LeftButton, {}, middle + QPoint(100, 0));
    QCOMPARE(viewer->currentPage(), 2);
    shoot(viewer, QStringLiteral("rtl"));
}

QTEST_MAIN(tst_PhotoActivity)
#include "tst_photoactivity.moc"

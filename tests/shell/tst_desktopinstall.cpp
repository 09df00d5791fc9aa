// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <approot.h>

#include <qrclass.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The first window's size and what `cmake --install` puts below a prefix.
class tst_DesktopInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void firstWindowSize_data();
    void firstWindowSize();
    void windowIconDraws();
    void installPutsTheFreedesktopFiles();
    // Qt Test runs the slots in the order they are declared, so this one has to stay below the
    // install test, which fills m_prefix and sets m_installed.
    void installedDesktopEntryValidates();

private:
    // Shared by both install tests and removed from disk with the test object, so nothing is
    // installed outside it.
    QTemporaryDir m_prefix;
    // Turns true as soon as the install command has exited with 0, before the file list is
    // compared. A wrong list therefore fails its own test but does not skip the validation.
    bool m_installed = false;
    QString desktopFile() const { return m_prefix.filePath(QStringLiteral("share/applications/tolvarane.desktop")); }
};

void tst_DesktopInstall::initTestCase()
{
    // A failure in initTestCase stops the whole run, so the install test never hands an unusable
    // prefix to cmake.
    QVERIFY(m_prefix.isValid());
}

void tst_DesktopInstall::firstWindowSize_data()
{
    QTest::addColumn<QRect>("available");
    // A lower bound, not the exact width: 1600 available pixels may give anything from 1280 to
    // 1600.
    QTest::addColumn<int>("minWidth");

    // A screen wide enough for the sign-in opens it usable; a smaller one
    // keeps the window on the screen.
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << QrClass::kNarrowWidth;
    QTest::newRow("1024 wide, panel beside it") << QRect(0, 0, 1024, 740) << QrClass::kNarrowWidth;
    // This row can pass only while QrClass::kNarrowWidth is at most 1000, because the width must
    // reach it and still fit the screen.
    QTest::newRow("exactly 1000") << QRect(0, 0, 1000, 700) << QrClass::kNarrowWidth;
    QTest::newRow("1600x900") << QRect(0, 0, 1600, 900) << 1280;
    // The rectangle starts at x 1920. A width taken from its right edge instead of its own width
    // would exceed 1280 and fail.
    QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << 1200;
    QTest::newRow("800x600") << QRect(0, 0, 800, 600) << 700;
    QTest::newRow("999 wide") << QRect(0, 0, 999, 700) << 900;
}

void tst_DesktopInstall::firstWindowSize()
{
    QFETCH(QRect, available);
    QFETCH(int, minWidth);

    const QSize size = AppRoot::initialSize(available);
    QVERIFY2(size.width() >= minWidth, qPrintable(QString::number(size.width())));
    QVERIFY(size.width() <= available.width());
    QVERIFY(size.height() > 0 && size.height() <= available.height());
    if (available.width() < QrClass::kNarrowWidth)
        QVERIFY(size.width() < available.width()); // a margin of desktop around it
}

void tst_DesktopInstall::windowIconDraws()
{
    const QIcon icon = AppRoot::icon();
    QVERIFY(!icon.isNull());
    const QImage image = icon.pixmap(QSize(64, 64)).toImage();
    // QIcon::pixmap may return less than the size asked for, so this fails for an icon that only
    // has smaller bitmaps.
    QCOMPARE(image.size(), QSize(64, 64));
    // Drawn, not a transparent square: the badge fills the icon's left edge.
    QVERIFY(image.pixelColor(8, 32).alpha() == 255);
}

void tst_DesktopInstall::installPutsTheFreedesktopFiles()
{
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(TOLVARANE_CMAKE_COMMAND),
                  { QStringLiteral("--install"), QStringLiteral(TOLVARANE_BUILD_DIR), QStringLiteral("--prefix"),
                    m_prefix.path() });
    // False if cmake cannot be started as well as when it runs longer than two minutes.
    QVERIFY(install.waitForFinished(120000));
    // The exit code means something only after a normal exit, so both are checked. With the
    // channels merged, a failure prints everything cmake wrote.
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             install.readAll().constData());
    m_installed = true;

    QStringList files;
    // Hidden files are listed too, so a stray dot file below the prefix breaks the comparison.
    QDirIterator it(m_prefix.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(m_prefix.path()).relativeFilePath(it.next());
    // QDirIterator promises no order, and the comparison below depends on it.
    files.sort();
    QCOMPARE(files, QStringList({ QStringLiteral("bin/tolvarane"), QStringLiteral("share/applications/tolvarane.desktop"),
                                  QStringLiteral("share/icons/hicolor/scalable/apps/tolvarane.svg") }));
    QVERIFY(QFileInfo(m_prefix.filePath(QStringLiteral("bin/tolvarane"))).isExecutable());

    // The entry starts the installed program by name and shows the installed icon.
    QSettings entry(desktopFile(), QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    QCOMPARE(entry.value(QStringLiteral("Exec")).toString(), QStringLiteral("tolvarane"));
    QCOMPARE(entry.value(QStringLiteral("Icon")).toString(), QStringLiteral("tolvarane"));
    QCOMPARE(entry.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
}

void tst_DesktopInstall::installedDesktopEntryValidates()
{
    if (!m_installed)
        QSKIP("the install did not run");
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A machine without the validator skips this test rather than failing it.
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed (Debian's desktop-file-utils; scripts/install-deps installs it)");
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, { desktopFile() });
    QVERIFY(validate.waitForFinished(60000));
    const QByteArray said = validate.readAll();
    QVERIFY2(validate.exitCode() == 0, said.constData());
    // Hints are printed for entries that pass too; warnings and errors are not.
    QVERIFY2(!said.contains("error") && !said.contains("warning"), said.constData());
}

QTEST_MAIN(tst_DesktopInstall)
#include "tst_desktopinstall.moc"

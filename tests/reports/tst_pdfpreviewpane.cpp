// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <pdfframe.h>
#include <pdfpreviewpane.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <elidinglabel.h>
#include <kitappbar.h>
#include <kitkeys.h>
#include <recordingpresenter.h>
#include <session.h>
#include <testenv.h>

#include <owntexts.h>
#include <s.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QPdfDocument>
#include <QPdfView>
#include <QScrollBar>
#include <QStyle>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QToolButton>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// A real document of `rows` text rows on the frame, written like the reports write theirs.
std::optional<PdfFrame::Output> writeDocument(int rows, const QString &prefix = QStringLiteral("PartyReport"))
{
    PdfFrame::Document doc;
    doc.title = QStringLiteral("Customer PDF");
    doc.filePrefix = prefix;
    PdfFrame::Inputs in;
    in.businessName = QStringLiteral("Hamza Traders");
    in.stamp = QStringLiteral("04:07 PM | 05 Mar 24");
    PdfFrame frame(doc, in);
    PdfFrame::TextStyle style;
    for (int i = 0; i < rows; ++i) {
        const QString text = QStringLiteral("Row %1").arg(i);
        frame.addBlock(PdfFrame::textHeight(text, style, 500), [text, style](QPainter &p, const QRectF &box) {
            PdfFrame::drawText(p, box.adjusted(20, 0, 0, 0), text, style);
        });
    }
    frame.addClosingLine();
    return frame.write();
}

// Counts the size changes of a view's viewport. A layout that feeds back on
// itself goes round inside one turn of the event loop and never returns; past
// `limit` size changes the counter breaks the round by fixing the scroll bars,
// so that the test fails rather than hangs.
class ResizeCounter : public QObject
{
public:
    explicit ResizeCounter(QPdfView *view)
        : m_view(view)
    {
        view->viewport()->installEventFilter(this);
    }
    static constexpr int kLimit = 500;
    int count = 0;
    bool tripped = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && ++count % kLimit == 0 && !tripped) {
            tripped = true;
            m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        return false;
    }

private:
    QPdfView *m_view;
};

// Turns the event loop until the viewport has kept its size for a few turns
// in a row; false when it still changes after `maxTurns`, or went round
// without end.
bool settles(ResizeCounter &resizes, int maxTurns = 60)
{
    constexpr int kQuietTurns = 4;
    int quiet = 0;
    for (int turn = 0; turn < maxTurns && !resizes.tripped; ++turn) {
        const int before = resizes.count;
        QCoreApplication::processEvents();
        quiet = resizes.count == before ? quiet + 1 : 0;
        if (quiet == kQuietTurns && !resizes.tripped)
            return true;
    }
    qWarning("the viewport resized %d times%s", resizes.count, resizes.tripped ? " without end" : "");
    return false;
}

} // namespace

class tst_PdfPreviewPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void generatesOnlyWhenAsked();
    void downloadOpensOwnFileOnly();
    void savedPathShowsWhereTheFileWent();
    void downloadRefusesOtherFiles_data();
    void downloadRefusesOtherFiles();
    void failedGenerationKeepsLastFile();
    void failedWriteIsSaidInWords_data();
    void failedWriteIsSaidInWords();
    void startPageFormat_data();
    void startPageFormat();
    void barsAndClose();
    void layoutSettlesAtEverySize_data();
    void layoutSettlesAtEverySize();
    void escapeClosesItBackToItsOpener();

private:
    TestEnv m_env;
    QList<QUrl> m_opened;
    RecordingPresenter m_presenter;
    qint64 m_ms = 1709654829000;
};

void tst_PdfPreviewPane::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    S::load(QStringLiteral("en"));
}

void tst_PdfPreviewPane::init()
{
    m_env.renew();
    Session::reset();
    QDir(PdfFrame::documentsFolder()).removeRecursively();
    m_opened.clear();
    m_presenter.messages.clear();
    UiBridge::setPresenter(&m_presenter);
    // Each generation a millisecond later, so each writes its own file.
    AppClock::fixed = [this] { return QDateTime::fromMSecsSinceEpoch(m_ms++); };
    PdfPreviewPane::opener = [this](const QUrl &url) {
        m_opened << url;
        return true;
    };
}

void tst_PdfPreviewPane::cleanup()
{
    PdfPreviewPane::opener = {};
    AppClock::fixed = {};
    UiBridge::setPresenter(nullptr);
}

void tst_PdfPreviewPane::generatesOnlyWhenAsked()
{
    PdfPreviewPane pane(QStringLiteral("Parties List"));
    int runs = 0;
    pane.setGenerator([&runs] {
        ++runs;
        return writeDocument(80);
    });
    QSignalSpy generated(&pane, &PdfPreviewPane::generated);
    QCOMPARE(runs, 0);

    // The owner asks once at opening.
    pane.regenerate();
    QCOMPARE(runs, 1);
    QCOMPARE(generated.size(), 1);
    QCOMPARE(generated.first().first().toString(), pane.writtenPath());
    QCOMPARE(pane.document()->status(), QPdfDocument::Status::Ready);
    QCOMPARE(pane.document()->pageCount(), 3);

    // Showing, resizing, repainting and scrolling make no new document.
    pane.resize(500, 700);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.resize(600, 800);
    pane.repaint();
    pane.view()->repaint();
    QCoreApplication::processEvents();
    QCOMPARE(runs, 1);
    QCOMPARE(QDir(PdfFrame::documentsFolder()).entryList(QDir::Files).size(), 1);

    // A change of inputs: the owner asks again, and the pane shows the new file.
    const QString first = pane.writtenPath();
    pane.regenerate();
    QCOMPARE(runs, 2);
    QVERIFY(pane.writtenPath() != first);
    QCOMPARE(pane.document()->pageCount(), 3);
    QCOMPARE(pane.generations(), 2);
}

void tst_PdfPreviewPane::downloadOpensOwnFileOnly()
{
    PdfPreviewPane pane(QStringLiteral("Report"));
    pane.setGenerator([] { return writeDocument(3); });
    pane.resize(500, 700);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    auto *bar = pane.findChild<QWidget *>(QStringLiteral("pdfDownload"));
    QVERIFY(bar);

    // Another pane's document is named in pdfPath: before this pane wrote its
    // own, Download opens nothing.
    const auto other = writeDocument(1, QStringLiteral("All_Transaction_Report_"));
    QVERIFY(other);
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("pdfPath")), other->path);
    QVERIFY(!pane.download());
    QTest::mouseClick(bar, Qt::LeftButton);
    QVERIFY(m_opened.isEmpty());

    pane.regenerate();
    const QString own = pane.writtenPath();
    QVERIFY(QFileInfo::exists(own));
    // pdfPath moves on to a later document: the bar still opens this pane's.
    const auto later = writeDocument(1, QStringLiteral("CashReport"));
    QVERIFY(later);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(5, 5)); // anywhere on the bar
    QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(own)});

    // Gone from the folder: nothing is opened, nothing is reported.
    QVERIFY(QFile::remove(own));
    QVERIFY(!pane.download());
    QCOMPARE(m_opened.size(), 1);
    QVERIFY(m_presenter.messages.isEmpty());

    // No application takes the file: the user is told, once per press.
    pane.regenerate();
    PdfPreviewPane::opener = [](const QUrl &) { return false; };
    QVERIFY(!pane.download());
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("No application to open PDF files")});
}

void tst_PdfPreviewPane::savedPathShowsWhereTheFileWent()
{
    PdfPreviewPane pane(QStringLiteral("Report"));
    pane.setGenerator([] { return writeDocument(3); });
    pane.resize(320, 700);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    auto *saved = pane.findChild<ElidingLabel *>(QStringLiteral("pdfSavedAt"));
    QVERIFY(saved);
    QVERIFY(!saved->isVisible());

    pane.regenerate();
    QVERIFY(saved->isVisible());
    const QString whole = QStringLiteral("Saved to ") + QDir::toNativeSeparators(pane.writtenPath());
    QCOMPARE(saved->text(), whole);
    // Narrower than the path: elided in the middle, its start and the end of
    // the file name kept, the whole path in the tooltip; nothing wider than
    // the pane.
    QVERIFY(saved->isElided());
    QVERIFY2(saved->shownText().startsWith(QStringLiteral("Saved to"))
                 && saved->shownText().contains(QChar(0x2026)) && saved->shownText().endsWith(QStringLiteral(".pdf")),
             qPrintable(saved->shownText()));
    QCOMPARE(saved->toolTip(), whole);
    QVERIFY(saved->width() <= pane.width());

    // A failed generation keeps telling where the last file is.
    pane.setGenerator([] { return std::optional<PdfFrame::Output>{}; });
    pane.regenerate();
    QCOMPARE(saved->text(), whole);
}

void tst_PdfPreviewPane::downloadRefusesOtherFiles_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("name");
    QTest::newRow("outside the folder") << QStringLiteral("temp") << QStringLiteral("Report1.pdf");
    QTest::newRow("not a pdf") << QStringLiteral("documents") << QStringLiteral("Report1.txt");
    QTest::newRow("a folder") << QStringLiteral("documents") << QStringLiteral("Folder.pdf");
    QTest::newRow("through ..") << QStringLiteral("documents") << QStringLiteral("../Report1.pdf");
}

void tst_PdfPreviewPane::downloadRefusesOtherFiles()
{
    QFETCH(QString, where);
    QFETCH(QString, name);
    QTemporaryDir temp;
    const QString folder = where == QLatin1String("temp") ? temp.path() : PdfFrame::documentsFolder();
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    const auto doc = writeDocument(1);
    QVERIFY(doc);
    if (name.startsWith(QLatin1String("Folder")))
        QVERIFY(QDir().mkpath(path));
    else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(doc->bytes);
    }

    PdfPreviewPane pane(QStringLiteral("Report"));
    pane.setGenerator([doc, path] {
        PdfFrame::Output out = *doc;
        out.path = path;
        return std::optional<PdfFrame::Output>(out);
    });
    pane.regenerate();
    QCOMPARE(pane.writtenPath(), path);
    QVERIFY(!pane.download());
    QVERIFY(m_opened.isEmpty());
}

void tst_PdfPreviewPane::failedWriteIsSaidInWords_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("key");
    // No room for the file: writes stop at 4 KiB, as on a disk that fills.
    QTest::newRow("no room for the file") << "room" << "disk_full";
    QTest::newRow("no documents folder") << "folder" << "file_pdf_not_written";
}

// The triangle of a document not written says why, and no cut file is left
// behind to be opened as the report.
void tst_PdfPreviewPane::failedWriteIsSaidInWords()
{
    QFETCH(QString, blocker);
    QFETCH(QString, key);
    const QString folder = PdfFrame::documentsFolder();
    rlimit before{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
    const auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &before);
        signal(SIGXFSZ, SIG_DFL);
        QFile::remove(folder);
    });
    if (blocker == QLatin1String("folder")) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QFile occupied(folder); // a file where the folder should be
        QVERIFY(occupied.open(QIODevice::WriteOnly));
    }

    PdfPreviewPane pane(QStringLiteral("Report"));
    pane.setGenerator([&] {
        if (blocker != QLatin1String("room"))
            return writeDocument(40);
        signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
        rlimit small = before;
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
        auto out = writeDocument(40);
        setrlimit(RLIMIT_FSIZE, &before);
        return out;
    });
    pane.show();
    pane.regenerate();
    QVERIFY(pane.failed());
    auto *words = pane.findChild<QLabel *>(QStringLiteral("pdfErrorText"));
    QVERIFY(words && words->isVisible());
    QCOMPARE(words->text(), OwnTexts::text(key));
    if (blocker == QLatin1String("room"))
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
}

void tst_PdfPreviewPane::failedGenerationKeepsLastFile()
{
    PdfPreviewPane pane(QStringLiteral("Report"));
    bool fail = false;
    pane.setGenerator([&fail]() -> std::optional<PdfFrame::Output> {
        if (fail)
            return std::nullopt;
        return writeDocument(2);
    });
    QSignalSpy generated(&pane, &PdfPreviewPane::generated);
    pane.show();
    pane.regenerate();
    const QString first = pane.writtenPath();
    QVERIFY(!pane.failed());
    fail = true;
    pane.regenerate();
    QCOMPARE(generated.size(), 1);
    QVERIFY(pane.failed());
    QVERIFY(pane.findChild<QLabel *>(QStringLiteral("pdfError"))->isVisible());
    QVERIFY(!pane.view()->isVisible());
    // The file written before stays the pane's own.
    QCOMPARE(pane.writtenPath(), first);
    QVERIFY(pane.download());
    fail = false;
    pane.regenerate();
    QVERIFY(pane.view()->isVisible());
    QVERIFY(!pane.findChild<QLabel *>(QStringLiteral("pdfError"))->isVisible());
}

void tst_PdfPreviewPane::startPageFormat_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("format");
    QTest::newRow("US") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("Letter");
    QTest::newRow("CA") << QLocale(QLocale::French, QLocale::Canada) << QStringLiteral("Letter");
    QTest::newRow("MX") << QLocale(QLocale::Spanish, QLocale::Mexico) << QStringLiteral("Letter");
    QTest::newRow("missing") << QLocale::c() << QStringLiteral("Letter");
    QTest::newRow("PK") << QLocale(QLocale::Urdu, QLocale::Pakistan) << QStringLiteral("A4");
    QTest::newRow("GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << QStringLiteral("A4");
}

void tst_PdfPreviewPane::startPageFormat()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, format);
    QCOMPARE(PdfPreviewPane::startPageFormat(locale), format);
    // The documents stay A4 whatever the preview starts with.
    QLocale::setDefault(locale);
    const auto out = writeDocument(1);
    QLocale::setDefault(QLocale::c());
    QVERIFY(out);
    QVERIFY(out->bytes.contains("/MediaBox [0 0 595.280000 841.890000]"));
}

void tst_PdfPreviewPane::barsAndClose()
{
    PdfPreviewPane pane(QStringLiteral("Parties List"));
    int closed = 0;
    pane.setCloseAction([&closed] { ++closed; });
    pane.setGenerator([] { return writeDocument(1); });
    pane.regenerate();
    pane.resize(480, 640);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));

    QCOMPARE(pane.titleBar()->title(), QStringLiteral("Parties List"));
    auto *close = pane.titleBar()->closeButton();
    // The close control sits at the leading side, the bar under the view.
    QVERIFY(close->mapTo(&pane, QPoint(0, 0)).x() < pane.width() / 2);
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(closed, 1);

    auto *bar = pane.downloadBar();
    QCOMPARE(bar->height(), 40);
    QVERIFY(bar->mapTo(&pane, QPoint(0, 0)).y() > pane.view()->mapTo(&pane, QPoint(0, 0)).y());
    QCOMPARE(bar->width(), pane.width());
    QVERIFY(bar->findChild<QLabel *>(QStringLiteral("pdfDownloadText")));
    QCOMPARE(bar->findChild<QLabel *>(QStringLiteral("pdfDownloadText"))->text(), QStringLiteral("Download"));
    pane.setDownloadVisible(false);
    QVERIFY(!bar->isVisible());

    // Right to left the close control moves to the other side.
    pane.setLayoutDirection(Qt::RightToLeft);
    QCoreApplication::processEvents();
    QVERIFY(close->mapTo(&pane, QPoint(0, 0)).x() > pane.width() / 2);
}

// A document whose fitted height is near the view's own: with the scroll bar
// the page is narrower and fits, without it wider and does not. The pane is
// sized across that band, a pixel at a time; at each size the layout settles
// and the page fills the width without a sideways scroll.
void tst_PdfPreviewPane::layoutSettlesAtEverySize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    QTest::newRow("one page, narrow pane") << 320 << 1 << 1;
    QTest::newRow("one page, side pane") << 480 << 1 << 1;
    QTest::newRow("one page, wide pane") << 760 << 1 << 1;
    QTest::newRow("two pages") << 400 << 45 << 2;
}

void tst_PdfPreviewPane::layoutSettlesAtEverySize()
{
    QFETCH(int, width);
    QFETCH(int, rows);
    QFETCH(int, pages);
    PdfPreviewPane pane(QStringLiteral("Parties List"));
    pane.setGenerator([rows] { return writeDocument(rows); });
    pane.regenerate();
    QCOMPARE(pane.document()->pageCount(), pages);
    pane.resize(width, 600);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QPdfView *view = pane.view();
    ResizeCounter resizes(view);
    QVERIFY(settles(resizes));

    // What the pane adds around the view, and the page's fitted height at the
    // view's width: the band lies within a scroll bar's width of it.
    const int around = pane.height() - view->height();
    const QSizeF page = pane.document()->pagePointSize(0);
    const int fitted = int(pages * (view->width() * page.height() / page.width()));
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    for (int height = fitted - 3 * bar; height <= fitted + 3 * bar; ++height) {
        pane.resize(width, height + around);
        QVERIFY2(settles(resizes), qPrintable(QStringLiteral("at %1 x %2").arg(width).arg(height + around)));
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
    }
}

// A preview opened beside the list whose "PDF" button asked for it takes the
// keys; Escape closes it and the focus goes back to that button.
void tst_PdfPreviewPane::escapeClosesItBackToItsOpener()
{
    KitKeys::install();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *pdf = new QPushButton(QStringLiteral("PDF"), &window);
    layout->addWidget(pdf);
    auto *pane = new PdfPreviewPane(QStringLiteral("Stock Report"), &window);
    layout->addWidget(pane);
    pane->hide();
    pane->setCloseAction([pane] { pane->hide(); });
    window.resize(480, 640);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    pdf->setFocus(Qt::TabFocusReason);

    pane->show();
    QVERIFY2(pane->isAncestorOf(QApplication::focusWidget()), "the opened preview did not take the keys");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!pane->isVisible());
    QCOMPARE(QApplication::focusWidget(), pdf);
}

QTEST_MAIN(tst_PdfPreviewPane)
#include "tst_pdfpreviewpane.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <languagebottomsheet.h>

#include <colorclass.h>
#include <kitbutton.h>

#include <appsharedpref.h>
#include <parentclass.h>
#include <session.h>

#include <testenv.h>

#include <intl.h>
#include <localenotifier.h>
#include <s.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The rows wearing a border, by index.
QList<int> markedRows(const LanguageBottomSheet &sheet)
{
    QList<int> marked;
    for (qsizetype row = 0; row < sheet.rows().size(); ++row) {
        // A QColor that was never set is invalid, so a valid border colour is what marks a row.
        if (sheet.rows().at(row)->decoration().border.isValid())
            marked.append(int(row));
    }
    return marked;
}

} // namespace

// The tests share one window, and init() brings back English and left-to-right but leaves Session
// alone. QtTest runs the slots in the order they are declared, so firstOpeningMarksNoRow() has to
// stay first: it needs a session in which nothing was chosen. The others call Session::reset()
// themselves.
class tst_LanguageSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void firstOpeningMarksNoRow();
    void rowsAndTexts();
    void choose_data();
    void choose();
    void tapBesideChangesNothing();
    void screenshots();

private:
    // Gives null for a sheet that exists but isn't visible too, so callers need just one check.
    // They keep the result in a QPointer because the sheet is destroyed after it closes.
    LanguageBottomSheet *open()
    {
        LanguageBottomSheet *sheet = LanguageBottomSheet::show(m_window.get());
        return sheet && sheet->isVisible() ? sheet : nullptr;
    }

    TestEnv m_env;
    // Recorded before the first test and checked in firstOpeningMarksNoRow(). A failed check in
    // initTestCase() would keep all the tests from running.
    bool m_pristineMark = false;
    std::unique_ptr<QWidget> m_window;
};

void tst_LanguageSheet::initTestCase()
{
    // Before anything in this run chose a language.
    m_pristineMark = Session::languageMark == -1 && Session::chosenLanguageCode.isEmpty()
                     && Session::languageCode == QLatin1String("en");
    m_window = std::make_unique<QWidget>();
    m_window->resize(900, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_LanguageSheet::init()
{
    m_env.renew();
    // choose() ends each row in the language it chose, so the next test would otherwise start with
    // that catalogue and direction.
    S::load(QStringLiteral("en"));
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

void tst_LanguageSheet::firstOpeningMarksNoRow()
{
    QVERIFY(m_pristineMark);
    // A language stored by an earlier run marks nothing.
    AppSharedPref::saveInfo(QStringLiteral("language"), QStringLiteral("ur"));
    QPointer<LanguageBottomSheet> sheet = open();
    QVERIFY(sheet);
    QCOMPARE(markedRows(*sheet), QList<int>());
    // Closes the sheet without a choice. Its destruction may come later through the event loop,
    // hence the wait on the next line.
    sheet->reject();
    QTRY_VERIFY(sheet.isNull());
}

void tst_LanguageSheet::rowsAndTexts()
{
    Session::reset();
    QPointer<LanguageBottomSheet> sheet = open();
    QVERIFY(sheet);
    QCOMPARE(sheet->card()->width(), LanguageBottomSheet::panelWidth);
    // Compared with the catalogue and then with the literal text, so a failure tells whether the
    // label or the catalogue has changed.
    QCOMPARE(sheet->title()->text(), S::of().select_language());
    QCOMPARE(sheet->title()->text(), QStringLiteral("Select your language"));
    QVERIFY(sheet->title()->font().bold());

    QStringList texts;
    QList<int> sizes;
    for (KitButton *row : sheet->rows()) {
        texts.append(row->text());
        sizes.append(row->font().pixelSize());
        QCOMPARE(row->decoration().radius, 30.0);
    }
    // The order matters beyond the looks: a row's index is what Session::languageMark stores and
    // what choose_data() refers to.
    QCOMPARE(texts, (QStringList{"English", "Roman Urdu", "اردو", "پښتو", "فارسی", "العربية"}));
    QCOMPARE(sizes, (QList<int>{20, 20, 18, 18, 18, 18}));

    // One line of four plain texts; the ampersands are characters, not mnemonics.
    auto *terms = sheet->findChild<QWidget *>(QStringLiteral("languageSheetTerms"));
    QVERIFY(terms);
    // findChildren() returns the labels in the order they were added to their parent, and the
    // joined sentence relies on that.
    const QList<QLabel *> parts = terms->findChildren<QLabel *>();
    QStringList line;
    for (QLabel *part : parts) {
        line.append(part->text());
        QCOMPARE(part->font().pixelSize(), 12);
        QCOMPARE(part->textFormat(), Qt::PlainText);
    }
    QCOMPARE(line.join(QString()),
             QStringLiteral("By continuing, you agree to our Privacy & Policy} and T&C"));
    const QColor grey = ColorClass::color(ColorClass::appbarInk);
    const QColor accent = ColorClass::color(ColorClass::accent);
    QCOMPARE(parts.at(0)->palette().color(QPalette::WindowText), grey);
    QCOMPARE(parts.at(1)->palette().color(QPalette::WindowText), accent);
    QCOMPARE(parts.at(3)->palette().color(QPalette::WindowText), accent);
    sheet->reject();
    QTRY_VERIFY(sheet.isNull());
}

// The stored code and the locale differ in one row: Roman Urdu is stored as "as" but runs under
// the locale "az".
void tst_LanguageSheet::choose_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<int>("baseSize");  // loadfourtentenSize
    QTest::addColumn<int>("sixteen");   // changeSize(16)

    QTest::newRow("English") << 0 << "en" << "en" << Qt::LeftToRight << 14 << 16;
    // Roman Urdu shares the base size 14 with English, but its changeSize(16) gives 14 as in the
    // right-to-left languages. Both size columns are needed to tell the three cases apart.
    QTest::newRow("Roman Urdu") << 1 << "as" << "az" << Qt::LeftToRight << 14 << 14;
    QTest::newRow("Urdu") << 2 << "ur" << "ur" << Qt::RightToLeft << 12 << 14;
    QTest::newRow("Pashto") << 3 << "ps" << "ps" << Qt::RightToLeft << 12 << 14;
    QTest::newRow("Persian") << 4 << "fa" << "fa" << Qt::RightToLeft << 12 << 14;
    QTest::newRow("Arabic") << 5 << "ar" << "ar" << Qt::RightToLeft << 12 << 14;
}

void tst_LanguageSheet::choose()
{
    QFETCH(int, row);
    QFETCH(QString, stored);
    QFETCH(QString, locale);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, baseSize);
    QFETCH(int, sixteen);

    Session::reset();
    // A right-to-left start shows that English and Roman Urdu turn the layout back.
    QApplication::setLayoutDirection(direction == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight);
    // Created once before the loop and never cleared, so the count is 1 after the first pass and 2
    // after the second: choosing the same row again must notify again.
    QSignalSpy switched(LocaleNotifier::instance(), &LocaleNotifier::changed);
    for (int time = 0; time < 2; ++time) {  // the marked row chosen again applies it again
        QPointer<LanguageBottomSheet> sheet = open();
        QVERIFY(sheet);
        QTest::mouseClick(sheet->rows().at(row), Qt::LeftButton);
        // Right after the click the sheet may be gone already or only hidden. The null test comes
        // first so that a destroyed sheet isn't touched.
        QVERIFY(sheet.isNull() || !sheet->isVisible());
        QTRY_VERIFY(sheet.isNull());

        // The choice lives in several places, the stored preference, two session codes and the
        // mark, and they must agree after each click.
        QCOMPARE(AppSharedPref::getInfo(QStringLiteral("language")), stored);
        QCOMPARE(Session::chosenLanguageCode, stored);
        QCOMPARE(Session::languageCode, stored);
        QCOMPARE(Session::languageMark, row);
        QCOMPARE(Intl::defaultLocale(), locale);
        QCOMPARE(QApplication::layoutDirection(), direction);
        QCOMPARE(switched.count(), time + 1);
        QCOMPARE(ParentClass::loadfourtentenSize(), baseSize);
        QCOMPARE(ParentClass::changeSize(16), sixteen);

        // The next opening marks that row alone, with the accent's 1-pixel border.
        sheet = open();
        QVERIFY(sheet);
        // Comparing the whole list also shows that no other row has kept a border.
        QCOMPARE(markedRows(*sheet), QList<int>{row});
        QCOMPARE(sheet->rows().at(row)->decoration().border, ColorClass::color(ColorClass::accent));
        QCOMPARE(sheet->rows().at(row)->decoration().borderWidth, 1.0);
        QCOMPARE(sheet->layoutDirection(), direction);
        // Compared with the catalogue alone, since the title now appears in the chosen language.
        QCOMPARE(sheet->title()->text(), S::of().select_language());
        sheet->reject();
        QTRY_VERIFY(sheet.isNull());
    }
}

void tst_LanguageSheet::tapBesideChangesNothing()
{
    Session::reset();
    // The stored language differs from the running one on purpose: if the sheet overwrote the
    // preference or took it over, one of the checks below would notice.
    AppSharedPref::saveInfo(QStringLiteral("language"), QStringLiteral("fa"));
    QSignalSpy switched(LocaleNotifier::instance(), &LocaleNotifier::changed);
    QPointer<LanguageBottomSheet> sheet = open();
    QVERIFY(sheet);
    // The point is in the sheet's own coordinates, near its corner and away from the card in the
    // middle.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(sheet.isNull());
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("language")), QStringLiteral("fa"));
    // -1 is the value for no marked row.
    QCOMPARE(Session::languageMark, -1);
    QCOMPARE(Session::languageCode, QStringLiteral("en"));
    QCOMPARE(Intl::defaultLocale(), QStringLiteral("en"));
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    QCOMPARE(switched.count(), 0);
}

void tst_LanguageSheet::screenshots()
{
    const QString folder = qEnvironmentVariable("TOLVARANE_SHOT_DIR");
    if (folder.isEmpty())
        QSKIP("TOLVARANE_SHOT_DIR not set");
    // English unmarked at the run's start; Urdu chosen through the sheet itself.
    for (const int row : {-1, 2}) {
        Session::reset();
        if (row >= 0) {
            // Choosing closes this sheet, so a second one is opened below for the picture, with
            // the Urdu row marked.
            QPointer<LanguageBottomSheet> chooser = open();
            QVERIFY(chooser);
            QTest::mouseClick(chooser->rows().at(row), Qt::LeftButton);
            QTRY_VERIFY(chooser.isNull());
        }
        QPointer<LanguageBottomSheet> sheet = open();
        QVERIFY(sheet);
        // Lets pending layout and paint events run, so the picture shows the finished sheet.
        QCoreApplication::processEvents();
        const QString name = row < 0 ? QStringLiteral("/language-en-ltr.png")
                                     : QStringLiteral("/language-ur-rtl.png");
        QVERIFY(m_window->grab().save(folder + name));
        sheet->reject();
        QTRY_VERIFY(sheet.isNull());
    }
    S::load(QStringLiteral("en"));
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

QTEST_MAIN(tst_LanguageSheet)
#include "tst_languagesheet.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <stockinout.h>
#include <stockinoutservice.h>

#include <appclock.h>
#include <appsharedpref.h>
#include <apptimer.h>
#include <eventbus.h>
#include <helperfunctions.h>
#include <overlaydialog.h>
#include <recordingpresenter.h>
#include <session.h>
#include <sqlhelper.h>
#include <testenv.h>
#include <textform.h>
#include <uibridge.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// Stored stamp, business path and fixed clock time for the pane's tests. The clock time is the
// default that a new entry shows.
const QString kStamp = QStringLiteral("2024-03-01 08:00:00");
const QString kBizPath = QStringLiteral("users/9/Business/b1");
const QString kMoment = QStringLiteral("2024-03-07 15:30:00");

// Finds a descendant at any depth by object name. Both name and type have to match, otherwise the
// result is null, so the names used below are part of what the pane must keep.
template<typename T>
T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

} // namespace

// Tests the StockInOut widget with real key and mouse events and compares what it shows with the
// fields of its service. init() prepares a business and an item, open() shows a pane for that
// item, and the pane dies with the test's local variable, before cleanup() takes the shared clock,
// timers, bus and presenter apart.
class tst_StockFormPane : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void title_data();
    void title();
    void typingLinksTheNumbers();
    void numbersLeftToRightInEveryLanguage();
    void textFilters_data();
    void textFilters();
    void billOnlyWhenMigrated_data();
    void billOnlyWhenMigrated();
    void closeButton_data();
    void closeButton();
    void successCoversTheForm();
    void pickedTimeAndDay();

private:
    // Returns a pane that the caller owns. It is already shown, but its filling may still be going
    // on, so tests that need the focus wait for it.
    std::unique_ptr<StockInOut> open(const QString &color, const QString &types = QStringLiteral("new"),
                                     const QString &from = QStringLiteral("0"));

    TestEnv m_env;
    RecordingPresenter m_presenter;
    // Row id of the item that init() stores anew for each run; open() hands it to the pane.
    QString m_itemId;
};

void tst_StockFormPane::init()
{
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    AppSharedPref::saveInfo(QStringLiteral("phone"), QStringLiteral("+923001234567"));
    Session::businessId = QStringLiteral("1");
    HelperFunctions::setConnectivityOverride(false);
    AppClock::fixed = [] { return QDateTime::fromString(kMoment, TextForm::kStorage); };
    AppTimer::setManual(true);
    UiBridge::setPresenter(&m_presenter);
    // Must give id 1, the business that Session::businessId and the item below refer to.
    QCOMPARE(SQLHelper::insertBusiness(9, QStringLiteral("Shop"), QString(), kBizPath, kStamp,
                                       QStringLiteral("Rs"), QStringLiteral("b1")),
             1);
    // Both prices are 0, so no default rate gets in the way and the keys of
    // typingLinksTheNumbers() land in an empty field.
    m_itemId = QString::number(SQLHelper::insertItem(1, QStringLiteral("Sugar"), QStringLiteral("KG"), 0, 0,
                                                     kBizPath + QStringLiteral("/Items/sugar"), kStamp,
                                                     QStringLiteral("sugar")));
}

void tst_StockFormPane::cleanup()
{
    // Lets timers such as the one that hides the success mark run out before real time takes over
    // again.
    AppTimer::advance(5000);
    AppTimer::setManual(false);
    AppClock::fixed = nullptr;
    for (const char *topic : {"newEntry", "cancelStockInout", "stockInOut"})
        EventBus::removeAll(QLatin1String(topic));
    UiBridge::setPresenter(nullptr);
    HelperFunctions::setConnectivityOverride(std::nullopt);
}

std::unique_ptr<StockInOut> tst_StockFormPane::open(const QString &color, const QString &types,
                                                    const QString &from)
{
    auto pane = std::make_unique<StockInOut>(QString(), QStringLiteral("Sugar"), m_itemId, QString(), color,
                                             from, QStringLiteral("0"), types);
    // A fixed size to lay out in; numbersLeftToRightInEveryLanguage() later differs from it by one
    // pixel.
    pane->resize(420, 720);
    pane->show();
    // Qt gives the keyboard focus to widgets of the active window, so without this the hasFocus()
    // checks could wait in vain.
    QApplication::setActiveWindow(pane.get());
    return pane;
}

void tst_StockFormPane::title_data()
{
    QTest::addColumn<QString>("color");
    QTest::addColumn<QString>("types");
    QTest::addColumn<QString>("title");
    // U+2068 and U+2069 isolate the item's name, so a name written right to left can't reorder the
    // " - In" after it. They are invisible but belong to the compared text.
    QTest::newRow("new in") << "green" << "new" << QStringLiteral("\u2068Sugar\u2069 - In");
    QTest::newRow("new out") << "red" << "new" << QStringLiteral("\u2068Sugar\u2069 - Out");
    QTest::newRow("edited in") << "green" << "edit" << QStringLiteral("\u2068Sugar\u2069 - In");
    QTest::newRow("edited out") << "red" << "edit" << QStringLiteral("\u2068Sugar\u2069 - Out");
}

void tst_StockFormPane::title()
{
    QFETCH(QString, color);
    QFETCH(QString, types);
    QFETCH(QString, title);
    // No movement with id 99 is stored. The title depends on item and direction, so it has to be
    // right even then.
    const auto pane = open(color, types, types == QLatin1String("edit") ? QStringLiteral("99") : QStringLiteral("0"));
    QCOMPARE(child<QLabel>(pane.get(), "stockFormTitle")->text(), title);
    QCOMPARE(pane->service()->direction, color);
}

void tst_StockFormPane::typingLinksTheNumbers()
{
    const auto pane = open(QStringLiteral("red"));
    // A new form puts the focus on qty by itself once it is filled, so the test waits for that
    // before moving on. Otherwise the late focus could pull the keys into the wrong field.
    QTRY_VERIFY(pane->qtyField()->hasFocus());

    pane->rateField()->setFocus();
    // Waits for the service's flag, not just the widget's focus, because the service links the
    // numbers by that flag.
    QTRY_VERIFY(pane->service()->rateFocused);
    QTest::keyClicks(pane->rateField(), QStringLiteral("2.5"));
    pane->qtyField()->setFocus();
    QTRY_VERIFY(pane->service()->qtyFocused);
    QTest::keyClicks(pane->qtyField(), QStringLiteral("3"));
    QCOMPARE(pane->amountField()->text(), QStringLiteral("7.5"));
    QCOMPARE(pane->rateField()->text(), QStringLiteral("2.5"));

    pane->amountField()->setFocus();
    QTRY_VERIFY(pane->service()->amountFocused);
    // Selected so that the keys replace the 7.5 instead of being added to it.
    pane->amountField()->selectAll();
    // The link runs after each key: "1" gives a rate of 1 / 3, then "10" gives 10 / 3 = 3.33.
    QTest::keyClicks(pane->amountField(), QStringLiteral("10"));
    QCOMPARE(pane->rateField()->text(), QStringLiteral("3.33"));
    // The written rate did not count as typing: the amount stays as typed.
    QCOMPARE(pane->amountField()->text(), QStringLiteral("10"));
    QCOMPARE(pane->service()->qtyController, QStringLiteral("3"));
}

// Qty, rate and amount read like a sum, so their order must stay left to right even when the rest
// of the pane is mirrored.
void tst_StockFormPane::numbersLeftToRightInEveryLanguage()
{
    const auto pane = open(QStringLiteral("green"));
    pane->setLayoutDirection(Qt::RightToLeft);
    // One pixel more forces a new layout pass, so the positions are measured after the direction
    // change.
    pane->resize(421, 720);
    QCoreApplication::processEvents();
    const auto x = [&pane](QWidget *field) { return field->mapTo(pane.get(), QPoint(0, 0)).x(); };
    QVERIFY(x(pane->qtyField()) < x(pane->rateField()));
    QVERIFY(x(pane->rateField()) < x(pane->amountField()));
}

// Both text fields share one filter, so the same three inputs are run on each of them.
void tst_StockFormPane::textFilters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("kept");

    for (const char *field : {"stockFormDetails", "stockFormBill"}) {
        const QByteArray name(field);
        // Nine signs are dropped and the letters between them stay. The underscore is among them;
        // the stored text uses it in "_bill_" to divide note and bill.
        QTest::newRow((name + " refused signs").constData())
            << QString::fromLatin1(field) << false << QStringLiteral("a_b#c%d\"e[f]g^h`i\\j") << QStringLiteral("abcdefghij");
        QTest::newRow((name + " range from comma to at").constData())
            << QString::fromLatin1(field) << false << QStringLiteral("1,2-3.4@5") << QStringLiteral("1,2-3.4@5");
        // Urdu letters, the rupee sign and the line break stay, while the Urdu digit is dropped.
        // The row above shows that 1 to 5 in Latin digits pass.
        QTest::newRow((name + " pasted Urdu").constData())
            << QString::fromLatin1(field) << true << QStringLiteral("چینی ₨۷\nدو") << QStringLiteral("چینی ₨\nدو");
    }
}

void tst_StockFormPane::textFilters()
{
    QFETCH(QString, field);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, kept);
    // Set before the pane is built, because the bill field is shown for migrated data and a hidden
    // field can't take the focus.
    Session::isMigrated = true;
    const auto pane = open(QStringLiteral("green"));
    auto *edit = pane->findChild<QPlainTextEdit *>(field);
    QVERIFY(edit);
    edit->setFocus();
    // A paste arrives as one block without key events, so the filter must work on the text itself
    // and not just on single keys.
    if (paste)
        edit->insertPlainText(input);
    else
        QTest::keyClicks(edit, input);
    QCOMPARE(edit->toPlainText(), kept);
    const StockInOutService &service = *pane->service();
    // The service has to hold the filtered text too, since it is the service's copy that gets
    // saved, not the widget's.
    QCOMPARE(field == QLatin1String("stockFormBill") ? service.billController : service.detailsController, kept);
}

void tst_StockFormPane::billOnlyWhenMigrated_data()
{
    QTest::addColumn<bool>("migrated");
    QTest::newRow("migrated") << true;
    QTest::newRow("not migrated") << false;
}

void tst_StockFormPane::billOnlyWhenMigrated()
{
    QFETCH(bool, migrated);
    Session::isMigrated = migrated;
    const auto pane = open(QStringLiteral("green"));
    // isVisible() is true just when the parents are shown as well, which is why open() shows the
    // pane first.
    QCOMPARE(child<QWidget>(pane.get(), "stockFormBillBox")->isVisible(), migrated);
}

void tst_StockFormPane::closeButton_data()
{
    QTest::addColumn<QString>("types");
    QTest::addColumn<bool>("asks");
    QTest::newRow("new entry closes at once") << "new" << false;
    QTest::newRow("edit asks first") << "edit" << true;
}

void tst_StockFormPane::closeButton()
{
    QFETCH(QString, types);
    QFETCH(bool, asks);
    const auto pane = open(QStringLiteral("red"), types, types == QLatin1String("edit") ? QStringLiteral("99") : QStringLiteral("0"));
    QObject listener;
    QStringList heard;
    EventBus::subscribe(QStringLiteral("cancelStockInout"), &listener,
                        [&heard](const QString &message) { heard << message; });
    QTest::mouseClick(child<QToolButton>(pane.get(), "stockFormClose"), Qt::LeftButton);
    // Searched from the window, not from the pane, as an overlay may be attached above it. A new
    // entry must yield null here.
    auto *dialog = pane->window()->findChild<OverlayDialog *>(QStringLiteral("stockFormExitDialog"));
    QCOMPARE(dialog != nullptr, asks);
    if (dialog) {
        // Delivers what is pending, to prove that the open question alone does not close the form.
        // Accepting it then leads to the same message as a direct close.
        QCoreApplication::processEvents();
        QVERIFY(heard.isEmpty());
        dialog->accept();
    }
    QTRY_COMPARE(heard, QStringList{QStringLiteral("true")});
}

void tst_StockFormPane::successCoversTheForm()
{
    const auto pane = open(QStringLiteral("green"));
    QWidget *success = child<QWidget>(pane.get(), "stockFormSuccess");
    QVERIFY(!success->isVisible());
    // Called directly, so the mark can be tested without a complete save.
    pane->service()->showCorrectMark();
    QVERIFY(success->isVisible());
    QCOMPARE(success->size(), pane->size());
    // The mark goes away after a second of manual time, with no real waiting.
    AppTimer::advance(1000);
    QVERIFY(!success->isVisible());
}

// The picked time takes the clock's second and keeps the day; the picked day
// keeps the time.
void tst_StockFormPane::pickedTimeAndDay()
{
    // Replaces the clock of init() before the pane is opened. Second 9 is there to be recognised
    // in the picked time, since the time dialog has hours and minutes.
    AppClock::fixed = [] { return QDateTime(QDate(2024, 3, 7), QTime(15, 30, 9)); };
    const auto pane = open(QStringLiteral("green"));
    const StockInOutService *service = pane->service();
    // Confirms whichever dialog is open. The closed one is deleted later by Qt, so its deletion is
    // forced here; otherwise the second search for "dialogOk" could find the old button.
    const auto pick = [&pane] {
        QTest::mouseClick(child<QAbstractButton>(pane.get(), "dialogOk"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed dialog
    };

    QTest::mouseClick(child<QAbstractButton>(pane.get(), "stockFormTime"), Qt::LeftButton);
    auto *time = child<QTimeEdit>(pane.get(), "timeEdit");
    QVERIFY(time);
    time->setTime(QTime(7, 5));
    pick();
    QCOMPARE(service->timeOfDay, QTime(7, 5));
    // 07:05 from the dialog plus second 9 from the clock gives 07:05:09.
    QCOMPARE(service->timeText, QStringLiteral("07:05:09"));
    QCOMPARE(service->entryDateText, QStringLiteral("2024-03-07 07:05:09"));
    // The expected label goes through TextForm as well, so the check holds whatever way the time
    // is written.
    QCOMPARE(child<QLabel>(pane.get(), "stockFormTimeText")->text(), TextForm::timeOfDay(QTime(7, 5)));

    QTest::mouseClick(child<QAbstractButton>(pane.get(), "stockFormDate"), Qt::LeftButton);
    auto *calendar = child<QCalendarWidget>(pane.get(), "dateCalendar");
    QVERIFY(calendar);
    calendar->setSelectedDate(QDate(2024, 2, 9));
    pick();
    // The picked day is kept at midnight, yet the entry keeps 07:05:09: the time comes from the
    // time field and not from pickedDate.
    QCOMPARE(service->pickedDate, QDateTime(QDate(2024, 2, 9), QTime(0, 0)));
    QCOMPARE(service->entryDateText, QStringLiteral("2024-02-09 07:05:09"));
    QCOMPARE(child<QLabel>(pane.get(), "stockFormDateText")->text(), QStringLiteral("09 Feb, 2024"));
}

// Uses QTEST_MAIN, since widgets need a QApplication.
QTEST_MAIN(tst_StockFormPane)
#include "tst_stockformpane.moc"

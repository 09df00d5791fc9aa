// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <circularprogress.h>
#include <commonhelper.h>
#include <commonservice.h>
#include <countrycodechip.h>
#include <countrydialog.h>

#include <parentclass.h>

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

// Checks how a country is searched for and picked: first on CommonService alone, then through the
// chips that show its selection, then through the dialog that filters and picks. A service has no
// countries until setData() ties it to ParentClass::list; a pick goes into that service and into
// CommonService::dialCodeGlobal. Those two statics outlive a test function, so init() puts them
// back before each one. The window made in initTestCase() is shared by the tests too, which is why
// chips are deleted and dialogs are waited for until they are gone.
class tst_CountryPicker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void startsWithPakistanAndEmptyLists();
    void setDataFollowsTheSharedList();
    void search_data();
    void search();
    void emptiedSearchShowsTheWholeCatalogue();
    void pickSetsSelectionGlobalAndChips();
    void dialogWaitsThenPicksTheShownRow();
    void dialogShowsNoItemsForAnEmptyResult();
    void tapOutsideClosesWithoutAPick();

private:
    // Keeps the order of the service's current list, so comparing the result checks order as well
    // as content.
    QStringList shownNames(const CommonService &service) const
    {
        QStringList names;
        for (const CountryModel &country : service.countryList())
            names.append(country.name);
        return names;
    }
    // Gives null when the dialog did not come up visible, so one QVERIFY on the result covers
    // both. The caller does not delete the dialog; the tests hold it in a QPointer and wait for it
    // to go.
    CountryDialog *openDialog(CommonService *service)
    {
        CountryDialog *dialog = CommonHelper::countryDialog(m_window.get(), service);
        return dialog->isVisible() ? dialog : nullptr;
    }

    // Made in initTestCase() rather than in a constructor, and kept for the whole run.
    std::unique_ptr<QWidget> m_window;
};

void tst_CountryPicker::initTestCase()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(1000, 760);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Runs before each test function and each row of search(), so no test depends on what an earlier
// one picked or cleared.
void tst_CountryPicker::init()
{
    // Emptied before the fill, so entries left by an earlier test cannot add to the 221 the tests
    // count.
    ParentClass::list.clear();
    ParentClass::countryCodeList();
    // dialogWaitsThenPicksTheShownRow() leaves +375 here; without the reset
    // tapOutsideClosesWithoutAPick() would read that instead of +92.
    CommonService::dialCodeGlobal = QStringLiteral("+92");
}

void tst_CountryPicker::startsWithPakistanAndEmptyLists()
{
    CommonService service;
    QCOMPARE(service.dialCode(), QStringLiteral("+92"));
    QCOMPARE(service.isoCode(), QStringLiteral("PK"));
    // init() has already filled the shared list, so empty lists here show that a service does not
    // see it before setData().
    QVERIFY(service.countryList().isEmpty());
    QVERIFY(service.allCountries().isEmpty());

    auto *chip = CommonHelper::countryCode(&service, {}, m_window.get());
    QCOMPARE(chip->shownDialCode(), QStringLiteral("+92"));
    QCOMPARE(chip->shownIsoCode(), QStringLiteral("PK"));
    // The window outlives this function, so the chip is deleted while its service still exists.
    delete chip;
}

void tst_CountryPicker::setDataFollowsTheSharedList()
{
    ParentClass::list.clear(); // the service may join before the start-up fill
    CommonService service;
    QSignalSpy changed(&service, &CommonService::changed);
    service.setData();
    QCOMPARE(changed.count(), 1);
    // The addresses are compared, not the contents: the service must refer to the shared list
    // itself. That is why the fill below shows up in it without a second setData().
    QCOMPARE(&service.countryList(), &ParentClass::list);
    QCOMPARE(&service.allCountries(), &ParentClass::list);
    QVERIFY(service.countryList().isEmpty());

    ParentClass::countryCodeList();
    QCOMPARE(service.countryList().size(), 221);
    service.filterSearchResults(QStringLiteral("Pak"));
    QCOMPARE(shownNames(service), QStringList{QStringLiteral("Pakistan")});
}

// Each row gives a search text and the full list of names it must leave. Names match in either
// case, ISO codes only as typed, dial codes on any part, and blanks count.
void tst_CountryPicker::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");

    const QStringList pakistan{QStringLiteral("Pakistan")};
    // Each of these has "us" somewhere in its name, such as Belarus or Cyprus. United States does
    // not, so it appears only in the row that types its ISO code in capitals.
    const QStringList us{"Australia", "Austria", "Belarus", "Brunei Darussalam", "Cyprus",
                         "Russian Federation", "US Virgin Islands"};
    QTest::newRow("name, lower case") << "pak" << pakistan;
    QTest::newRow("name, upper case") << "PAK" << pakistan;
    QTest::newRow("ISO code as typed") << "PK" << pakistan;
    // "pk" is in no country name either, so nothing is left; dialogShowsNoItemsForAnEmptyResult()
    // uses the same text to get an empty list.
    QTest::newRow("ISO code in lower case matches no code") << "pk" << QStringList();
    QTest::newRow("us: names only") << "us" << us;
    QTest::newRow("US: names and the ISO code")
        << "US"
        << QStringList{"Australia", "Austria", "Belarus", "Brunei Darussalam", "Cyprus",
                       "Russian Federation", "United States", "US Virgin Islands"};
    // +92, +592 and +992 all contain 92. The names stand in the catalogue's order, not the
    // alphabet's.
    QTest::newRow("digits inside dial codes") << "92" << QStringList{"Pakistan", "Guyana", "Tajikistan"};
    // The plus ties the text to the start of the code: +592 contains 92 but not +92.
    QTest::newRow("dial code with plus") << "+92" << pakistan;
    QTest::newRow("leading blank is kept") << " pak" << QStringList();
    QTest::newRow("trailing blank is kept") << "pak " << QStringList();
}

void tst_CountryPicker::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    CommonService service;
    service.setData();
    // Set up after setData(), which emits changed() as well, so the count of 1 belongs to the
    // search alone.
    QSignalSpy changed(&service, &CommonService::changed);
    service.filterSearchResults(text);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(shownNames(service), names); // in catalogue order
}

void tst_CountryPicker::emptiedSearchShowsTheWholeCatalogue()
{
    CommonService service;
    service.setData();
    // A narrowed list comes first, so the empty text below has something to undo.
    service.filterSearchResults(QStringLiteral("+1"));
    QCOMPARE(service.countryList().size(), 24);
    for (const CountryModel &country : service.countryList())
        QVERIFY2(country.dialCode.startsWith(QLatin1String("+1")), qPrintable(country.name));
    service.filterSearchResults(QString());
    // With an empty text the service shows Fulllist, a different object from the list that
    // setData() ties it to; comparing addresses tells the two apart.
    QCOMPARE(&service.countryList(), &ParentClass::Fulllist);
    QCOMPARE(service.countryList().size(), 221);
    // The search still runs over the shared list, which is refilled in place.
    ParentClass::list.clear();
    ParentClass::countryCodeList();
    service.filterSearchResults(QStringLiteral("Åland"));
    QCOMPARE(shownNames(service), QStringList{QStringLiteral("Åland Islands")});
}

void tst_CountryPicker::pickSetsSelectionGlobalAndChips()
{
    CommonService service;
    service.setData();
    // Two chips on one service, to show that a single pick reaches both.
    auto *first = CommonHelper::countryCode(&service, {}, m_window.get());
    auto *second = CommonHelper::countryCode(&service, {}, m_window.get());
    QSignalSpy changed(&service, &CommonService::changed);
    service.setCountryCode(QStringLiteral("+44"), QStringLiteral("GB"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(service.dialCode(), QStringLiteral("+44"));
    QCOMPARE(service.isoCode(), QStringLiteral("GB"));
    QCOMPARE(CommonService::dialCodeGlobal, QStringLiteral("+44"));
    for (CountryCodeChip *chip : {first, second}) {
        QCOMPARE(chip->shownDialCode(), QStringLiteral("+44"));
        QCOMPARE(chip->shownIsoCode(), QStringLiteral("GB"));
    }

    // A service of a dialog's own moves only the global.
    CommonService own;
    // This service never had setData(), so a pick does not need the lists.
    own.setCountryCode(QStringLiteral("+92"), QStringLiteral("PK"));
    // The global now differs from what the chips show: it holds the latest pick of any service,
    // while a chip keeps to its own service.
    QCOMPARE(CommonService::dialCodeGlobal, QStringLiteral("+92"));
    QCOMPARE(first->shownDialCode(), QStringLiteral("+44"));

    int taps = 0;
    // The callback refers to the local counter, so this chip must not outlive the function.
    auto *tappable = CommonHelper::countryCode(&service, [&taps] { ++taps; }, m_window.get());
    tappable->click();
    QCOMPARE(taps, 1);
    delete first;
    delete second;
    delete tappable;
}

void tst_CountryPicker::dialogWaitsThenPicksTheShownRow()
{
    CommonService service;
    service.setData();
    // The dialog deletes itself once closed; the QPointer turns null then, which is how the tests
    // see that it is gone.
    QPointer<CountryDialog> dialog = openDialog(&service);
    QVERIFY(dialog);
    auto *spinner = dialog->findChild<CircularProgress *>();
    QVERIFY(spinner);
    // The catalogue refill hands over a turn later; until then only the indicator shows.
    if (dialog->isLoading()) {
        QVERIFY(spinner->isVisible());
        QVERIFY(!dialog->listView()->isVisible());
    }
    // Runs the event loop until the refill has arrived; row counts read before that would not be
    // reliable.
    QTRY_VERIFY(!dialog->isLoading());
    QVERIFY(dialog->listView()->isVisible());
    QCOMPARE(dialog->listView()->model()->rowCount(), 221);
    QCOMPARE(dialog->searchField()->text(), QString());

    // Typed key by key, so the filter runs on "u" and then on "us"; the 7 rows are those of the
    // "us: names only" search.
    QTest::keyClicks(dialog->searchField(), QStringLiteral("us"));
    QCOMPARE(dialog->listView()->model()->rowCount(), 7);
    QListView *list = dialog->listView();
    // The third row of the filtered list, Belarus, not the catalogue's third.
    const QRect third = list->visualRect(list->model()->index(2, 0));
    // Item views take mouse events on their viewport, and visualRect() is in the viewport's
    // coordinates, so the click goes there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    QTRY_VERIFY(dialog.isNull());
    // A pick from the dialog ends in the same places as setCountryCode(): the service it was
    // opened with and the global.
    QCOMPARE(service.isoCode(), QStringLiteral("BY"));
    QCOMPARE(service.dialCode(), QStringLiteral("+375"));
    QCOMPARE(CommonService::dialCodeGlobal, QStringLiteral("+375"));
}

void tst_CountryPicker::dialogShowsNoItemsForAnEmptyResult()
{
    CommonService service;
    service.setData();
    QPointer<CountryDialog> dialog = openDialog(&service);
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog->isLoading());
    auto *empty = dialog->findChild<QLabel *>(QStringLiteral("countryListEmpty"));
    QVERIFY(empty);
    QVERIFY(!empty->isVisible());

    // setText() emits textChanged but not textEdited, so the filter has to follow changes made by
    // code as well as typing.
    dialog->searchField()->setText(QStringLiteral("pk"));
    QVERIFY(empty->isVisible());
    QCOMPARE(empty->text(), QStringLiteral("No items"));
    QVERIFY(!dialog->listView()->isVisible());

    // Emptying the field must bring the list back in place of the label, with all 221 rows.
    dialog->searchField()->clear();
    QVERIFY(dialog->listView()->isVisible());
    QCOMPARE(dialog->listView()->model()->rowCount(), 221);
    // Closed without a pick, and waited for, so the dialog does not outlive the service on this
    // function's stack.
    dialog->reject();
    QTRY_VERIFY(dialog.isNull());
}

void tst_CountryPicker::tapOutsideClosesWithoutAPick()
{
    CommonService service;
    service.setData();
    QPointer<CountryDialog> dialog = openDialog(&service);
    QVERIFY(dialog);
    QTRY_VERIFY(!dialog->isLoading());
    // The point is in the dialog's own coordinates, so the tap lands by its top left corner.
    QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(dialog.isNull());
    // PK is the choice a new service starts with and +92 is what init() set, so neither was
    // touched by closing.
    QCOMPARE(service.isoCode(), QStringLiteral("PK"));
    QCOMPARE(CommonService::dialCodeGlobal, QStringLiteral("+92"));
}

QTEST_MAIN(tst_CountryPicker)
#include "tst_countrypicker.moc"

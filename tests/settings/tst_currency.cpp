// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <currencydialog.h>
#include <currencylistmodel.h>
#include <more.h>
#include <moreservice.h>

#include <countryflag.h>
#include <kitappbar.h>

#include <firebasedata.h>
#include <sqlexec.h>
#include <sqlhelper.h>

#include <appsharedpref.h>
#include <helperfunctions.h>
#include <session.h>
#include <uibridge.h>

#include <recordingpresenter.h>
#include <testenv.h>
#include <testrows.h>

#include <s.h>

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

// Name and symbol joined by a hyphen, the form in which the Business row holds its currency.
// init() seeds it, and the tests in which nothing may change compare against it.
const QString kStored = QStringLiteral("Pakistan Rupee-\u20A8");

// Keeps the order of the list, so comparing two results checks the sequence of the rows as well as
// their content.
QStringList namesOf(const QList<CurrencyModel> &list)
{
    QStringList names;
    for (const CurrencyModel &currency : list)
        names.append(currency.name);
    return names;
}

} // namespace

// Tests the currency catalogue, its search, the change of a business's currency and the dialog
// over them. QTest runs init() before each test function and each data row, so all of them start
// from one unsynced-free Business row in Pakistan rupees. The window and the presenter live for
// the whole run. A test that opens a dialog therefore has to wait until it is destroyed, or the
// next openDialog() could find the old one. Tests that change something check the database row,
// the saved preference, the session and the service separately.
class tst_Currency : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void catalogue();
    void catalogueSymbols_data();
    void catalogueSymbols();
    void search_data();
    void search();
    void change_data();
    void change();
    void changeWithoutBusinessRow();
    void changeOnFailedDatabase();
    void flagStandIns_data();
    void flagStandIns();
    void everyCurrencyHasAFlag();

    void dialogOpensOnTheWholeCatalogue();
    void dialogFollowsTheSearch();
    void dialogTapClosesThenChanges();
    void dialogClosesWithoutChange_data();
    void dialogClosesWithoutChange();
    void screenshots();

private:
    // A fresh service with its lists filled, as resume leaves it.
    std::unique_ptr<MoreService> filledService();
    // Returns null when no dialog is there or it is not visible. Callers keep the result in a
    // QPointer, because a closed dialog is destroyed while the test still runs.
    CurrencyDialog *openDialog(MoreService *service);
    // Reads the row again at each call, so a test sees what is stored at that moment and not what
    // the service remembers.
    QVariantMap businessRow() const { return TestRows::row(QStringLiteral("Business"), m_businessId); }

    TestEnv m_env;
    // UiBridge gets a plain pointer to this member, so cleanupTestCase() takes it back before the
    // test object goes.
    RecordingPresenter m_presenter;
    std::unique_ptr<QWidget> m_window;
    // Set anew by init(). The id also goes into Session::businessId, which tells the service which
    // row to change.
    qint64 m_businessId = 0;
};

// A child widget counts as visible only while its window is shown, and openDialog() and the dialog
// tests rely on isVisible(). The height of 700 is also what the panel's height is measured
// against.
void tst_Currency::initTestCase()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(1000, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_Currency::init()
{
    // The database is closed before the environment is renewed, so no connection from the previous
    // test is carried into this one.
    SQLHelper::closeForTesting();
    m_env.renew();
    Session::reset();
    // The tests compare English texts, and screenshots() switches both language and layout
    // direction, so both are put back here.
    S::load(QStringLiteral("en"));
    QApplication::setLayoutDirection(Qt::LeftToRight);
    HelperFunctions::setConnectivityOverride(false);
    // This list is static and outlives each test. Emptying it lets change() compare the whole list
    // with a single expected step.
    FirebaseData::startedSteps.clear();
    UiBridge::setPresenter(&m_presenter);
    m_presenter.messages.clear();

    // The row starts as synced and not edited, so a change shows in both flags: isSynced goes from
    // 1 to 0 and isEdited from 0 to 1.
    m_businessId = TestRows::insert(QStringLiteral("Business"),
                                    {{"name", "Shop"}, {"currency", kStored}, {"isSynced", 1},
                                     {"isEdited", 0}, {"isDeleted", 0}});
    QVERIFY(m_businessId > 0);
    // Has to follow Session::reset() and the insert, since the id exists only from here on.
    Session::businessId = QString::number(m_businessId);
    // The preference holds the bare sign and the session the printed prefix, both matching the
    // seeded row. Tests of a failed change check that these two stay as they are.
    AppSharedPref::saveInfo(QStringLiteral("currency"), QStringLiteral("\u20A8"));
    Session::currencyPrefix = QStringLiteral("Rs ");
}

void tst_Currency::cleanupTestCase()
{
    UiBridge::setPresenter(nullptr);
    SQLHelper::closeForTesting();
}

// The caller owns the service and must keep it alive as long as a dialog opened on it, so the
// tests declare it before the dialog pointer.
std::unique_ptr<MoreService> tst_Currency::filledService()
{
    auto service = std::make_unique<MoreService>();
    QCoro::waitFor(service->getCurrencyList());
    return service;
}

CurrencyDialog *tst_Currency::openDialog(MoreService *service)
{
    // The dialog is not returned, so it is looked up among the window's children. findChild()
    // gives the first match, which is the right one only if no earlier dialog is left.
    More::currencyDialog(m_window.get(), service);
    auto *dialog = m_window->findChild<CurrencyDialog *>();
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

void tst_Currency::catalogue()
{
    // Both lists start with a stale entry. If the call appended instead of replacing, there would
    // be 99 rows with Old at the top.
    MoreService service;
    service.currencyList = {CurrencyModel(QStringLiteral("Old"), QStringLiteral("o"), QStringLiteral("OO"))};
    service.fullCurrencyList = service.currencyList;
    QSignalSpy changed(&service, &MoreService::changed);
    // Full when the call returns: nothing waits inside it.
    service.getCurrencyList();
    // One signal covers the filling of both lists.
    QCOMPARE(changed.count(), 1);

    const QList<CurrencyModel> &rows = service.currencyList;
    QCOMPARE(rows.size(), 98);
    QCOMPARE(namesOf(service.fullCurrencyList), namesOf(rows));
    QCOMPARE(rows.first().name, QStringLiteral("Pakistan Rupee"));
    QCOMPARE(rows.first().symbol, QStringLiteral("\u20A8"));
    QCOMPARE(rows.first().isoCode, QStringLiteral("PK"));
    QCOMPARE(rows.last().name, QStringLiteral("Zambian Kwacha"));
    QCOMPARE(rows.last().symbol, QStringLiteral("K"));
    QCOMPARE(rows.last().isoCode, QStringLiteral("ZMK"));

    // Three pairs stand out of alphabetical order, each side by side.
    const QStringList names = namesOf(rows);
    // The second name must come directly after the first. A missing first name gives index -1 and
    // fails the check, and value() gives an empty string past the end, so the comparison fails
    // without an out-of-range access.
    for (const auto &[before, after] : {std::pair{"Iranian Rial", "Indian Rupee"},
                                        std::pair{"Lithuanian Litas", "Lesotho loti"},
                                        std::pair{"Rwandan Franc", "Romania Leu"}}) {
        const qsizetype at = names.indexOf(QLatin1String(before));
        QVERIFY2(at > 0, before);
        QCOMPARE(names.value(at + 1), QLatin1String(after));
    }

    // The business row keeps name and symbol apart by the last hyphen, and
    // the dialog's model tells rows apart by name.
    QSet<QString> unique;
    QHash<QString, int> bySymbol;
    QHash<QString, int> byIso;
    for (const CurrencyModel &currency : rows) {
        QVERIFY2(!currency.name.contains(u'-') && !currency.symbol.contains(u'-'),
                 qPrintable(currency.name));
        // size() counts UTF-16 units, not bytes: the Serbian sign, three Cyrillic letters and a
        // full stop, has size 4 and is just within the limit.
        QVERIFY2(currency.symbol.size() >= 1 && currency.symbol.size() <= 4, qPrintable(currency.name));
        unique.insert(currency.name);
        ++bySymbol[currency.symbol];
        ++byIso[currency.isoCode];
    }
    // As many different names as rows means that no name occurs twice, which is why
    // catalogueSymbols() can look a currency up by name alone.
    QCOMPARE(unique.size(), 98);
    QCOMPARE(bySymbol.value(QStringLiteral("$")), 16);
    QCOMPARE(bySymbol.value(QStringLiteral("\uFDFC")), 5);
    QCOMPARE(bySymbol.value(QStringLiteral("\u20A8")), 4);
    QCOMPARE(bySymbol.value(QStringLiteral("kr")), 4);
    // One code is used by two rows, so 98 rows have 97 different codes. A code alone therefore
    // does not identify a currency.
    QCOMPARE(byIso.value(QStringLiteral("MD")), 2);
    QCOMPARE(byIso.size(), 97);
}

void tst_Currency::catalogueSymbols_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("isoCode");

    // QTest turns the plain literals into QString as UTF-8, so this source must stay saved in
    // UTF-8 for the signs below to match.
    QTest::newRow("apostrophe before the sign") << "Cayman Islands Dollar" << "'$" << "KY";
    QTest::newRow("slash and full stop") << "Peru Sol" << "S/." << "PE";
    QTest::newRow("Cyrillic, retired code") << "Serbia Dinar" << "Дин." << "CS";
    QTest::newRow("apostrophe inside") << "Uzbekistani sum" << "so'm" << "UZ";
    QTest::newRow("Arabic script") << "Emirati Dirham" << "د.إ" << "AE";
    QTest::newRow("accented name") << "Côte d'Ivoire franc" << "CFA" << "CI";
    QTest::newRow("three-letter code") << "Laos Kip" << "₭" << "LAK";
    QTest::newRow("lower-case symbol") << "Bolivia Bolíviano" << "$b" << "BO";
    QTest::newRow("Euro under France") << "Euro" << "€" << "FR";
}

void tst_Currency::catalogueSymbols()
{
    QFETCH(QString, name);
    QFETCH(QString, symbol);
    QFETCH(QString, isoCode);
    const auto service = filledService();
    // The index is checked before at() is used, because at() must not be called with -1.
    const qsizetype at = namesOf(service->fullCurrencyList).indexOf(name);
    QVERIFY(at >= 0);
    QCOMPARE(service->fullCurrencyList.at(at).symbol, symbol);
    QCOMPARE(service->fullCurrencyList.at(at).isoCode, isoCode);
}

void tst_Currency::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("names"); // checked when given

    const QStringList rupees{"Pakistan Rupee", "Indian Rupee", "Mauritius Rupee", "Nepal Rupee",
                             "Sri Lanka Rupee"};
    const QStringList ivory{QStringLiteral("Côte d'Ivoire franc")};
    QTest::newRow("rupee, in catalogue order") << "rupee" << 5 << rupees;
    // Part of a word is enough: the search looks for the text anywhere in the name.
    QTest::newRow("a shorter word") << "rupe" << 5 << rupees;
    // This counts names, not signs. It is 17 although only 16 rows have the plain dollar sign; the
    // Cayman Islands Dollar, for one, has an apostrophe before it.
    QTest::newRow("DOLLAR in capitals") << "DOLLAR" << 17 << QStringList();
    QTest::newRow("symbols are not searched") << "$" << 0 << QStringList();
    QTest::newRow("ISO codes are not searched") << "PK" << 0 << QStringList();
    QTest::newRow("no accent folding") << "cote" << 0 << QStringList();
    QTest::newRow("accent typed") << "côte" << 1 << ivory;
    QTest::newRow("accent in capitals") << "CÔTE" << 1 << ivory;
    // Each of the five names has a space before Rupee, so the typed blank is matched there.
    QTest::newRow("leading blank kept") << " rupee" << 5 << rupees;
    // Nothing follows Rupee in these names, so the blank finds no row. With the text trimmed there
    // would be five.
    QTest::newRow("trailing blank kept") << "rupee " << 0 << QStringList();
    QTest::newRow("empty") << "" << 98 << QStringList();
}

void tst_Currency::search()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QStringList, names);
    const auto service = filledService();
    service->filterSearchResults(QStringLiteral("xyz")); // the search starts from the whole list
    // The spies are attached after the first search, so that only the signals of the second one
    // are counted.
    QSignalSpy changed(service.get(), &MoreService::changed);
    QSignalSpy resets(service->currencyModel(), &QAbstractItemModel::modelReset);
    service->filterSearchResults(text);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(service->currencyList.size(), count);
    // The dialog's rows follow in one reset.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(service->currencyModel()->rowCount(), count);
    if (!names.isEmpty())
        QCOMPARE(namesOf(service->currencyList), names);
    // A search narrows currencyList only. The full list must stay whole, as the next search starts
    // from it.
    QCOMPARE(service->fullCurrencyList.size(), 98);
}

void tst_Currency::change_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("isoCode");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("prefix");

    // Choosing the current currency again is not a special case: change() expects the same write,
    // flags, step and message for it as for the others.
    QTest::newRow("the currency already set")
        << "Pakistan Rupee" << "\u20A8" << "PK" << "Pakistan Rupee-\u20A8" << "Rs ";
    // The prefix is normally the symbol and a space, so $ gives "$ ". The rupee sign is the
    // exception and gives "Rs ".
    QTest::newRow("dollar") << "United States Dollar" << "$" << "US" << "United States Dollar-$" << "$ ";
    QTest::newRow("letters") << "Switzerland Franc" << "CHF" << "CH" << "Switzerland Franc-CHF" << "CHF ";
    QTest::newRow("Cyrillic with a full stop")
        << "Serbia Dinar" << "Дин." << "CS" << "Serbia Dinar-Дин." << "Дин. ";
    // The prefix follows the symbol and not the country: Nepal shares Pakistan's sign and gets the
    // same "Rs ", while the stored text differs by name.
    QTest::newRow("other rupee") << "Nepal Rupee" << "\u20A8" << "NP" << "Nepal Rupee-\u20A8" << "Rs ";
}

void tst_Currency::change()
{
    QFETCH(QString, name);
    QFETCH(QString, symbol);
    QFETCH(QString, isoCode);
    QFETCH(QString, stored);
    QFETCH(QString, prefix);

    const auto service = filledService();
    QSignalSpy changed(service.get(), &MoreService::changed);
    // The checks follow without running the event loop, so the whole change has to be finished
    // when this call returns.
    service->setCountryCode(name, symbol, isoCode);

    QCOMPARE(changed.count(), 1);
    const QVariantMap row = businessRow();
    QCOMPARE(row.value("currency").toString(), stored);
    QCOMPARE(row.value("isSynced").toInt(), 0);
    QCOMPARE(row.value("isEdited").toInt(), 1);
    // One choice is kept in three forms: name and symbol in the row, the bare symbol in the
    // preference and the printed prefix in the session.
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("currency")), symbol);
    QCOMPARE(Session::currencyPrefix, prefix);
    QCOMPARE(service->businessCurrency, stored);
    QCOMPARE(service->countryCode, isoCode);
    // Comparing the whole list also shows that the step was started once and that no other step
    // was recorded.
    QCOMPARE(FirebaseData::startedSteps, QStringList{QStringLiteral("sendBusinessToFirebase")});
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Business currency updated!")});
}

void tst_Currency::changeWithoutBusinessRow()
{
    // Points the session at an id for which no row was inserted, so the update finds nothing to
    // change.
    Session::businessId = QString::number(m_businessId + 100);
    // The values before the call are set to dollars. They then differ from both the seeded rupee
    // and the requested euro, and the checks can tell an untouched value from a changed one.
    AppSharedPref::saveInfo(QStringLiteral("currency"), QStringLiteral("$"));
    Session::currencyPrefix = QStringLiteral("$ ");
    const auto service = filledService();
    service->businessCurrency = QStringLiteral("United States Dollar-$");
    service->countryCode = QStringLiteral("US");
    QSignalSpy changed(service.get(), &MoreService::changed);

    service->setCountryCode(QStringLiteral("Euro"), QStringLiteral("€"), QStringLiteral("FR"));

    // A refused change still sends the signal once, unlike the database failure in
    // changeOnFailedDatabase(), which sends none.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Not updated!")});
    QCOMPARE(service->businessCurrency, QStringLiteral("United States Dollar-$"));
    QCOMPARE(service->countryCode, QStringLiteral("US"));
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("currency")), QStringLiteral("$"));
    QCOMPARE(Session::currencyPrefix, QStringLiteral("$ "));
    QVERIFY(FirebaseData::startedSteps.isEmpty());
    // The seeded row is read too, since an update not limited to the session's id would have
    // changed it.
    const QVariantMap row = businessRow();
    QCOMPARE(row.value("currency").toString(), kStored);
    QCOMPARE(row.value("isSynced").toInt(), 1);
}

void tst_Currency::changeOnFailedDatabase()
{
    // The service is filled while the table still exists, so that only the change itself meets the
    // failure.
    const auto service = filledService();
    QVERIFY(SqlExec::run(QStringLiteral("DROP TABLE Business")).has_value());
    QSignalSpy changed(service.get(), &MoreService::changed);

    service->setCountryCode(QStringLiteral("Euro"), QStringLiteral("€"), QStringLiteral("FR"));

    // Neither the refusal's toast nor the success: the change just ends.
    QVERIFY(m_presenter.messages.isEmpty());
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("currency")), QStringLiteral("\u20A8"));
    QCOMPARE(Session::currencyPrefix, QStringLiteral("Rs "));
    // The test never sets this code: PK is what the service held before the call.
    QCOMPARE(service->countryCode, QStringLiteral("PK"));
    QVERIFY(FirebaseData::startedSteps.isEmpty());
    QCOMPARE(changed.count(), 0);
}

void tst_Currency::flagStandIns_data()
{
    QTest::addColumn<QString>("isoCode");
    QTest::addColumn<QString>("flag");

    // The catalogue has some codes that are not current two-letter ones. They are replaced only to
    // find the flag; the currency keeps its own code, as the ZMK check in catalogue() shows.
    QTest::newRow("Laos by three letters") << "LAK" << "LA";
    QTest::newRow("Zambia by three letters") << "ZMK" << "ZM";
    QTest::newRow("Serbia's retired code") << "CS" << "RS";
    QTest::newRow("a current code") << "PK" << "PK";
    QTest::newRow("no code") << "" << "PK";
}

void tst_Currency::flagStandIns()
{
    QFETCH(QString, isoCode);
    QFETCH(QString, flag);
    QCOMPARE(CountryFlag::flagCode(isoCode), flag);
}

void tst_Currency::everyCurrencyHasAFlag()
{
    // Without the font no code has a flag, so the checks below could not hold and the test is
    // skipped.
    if (!CountryFlag::hasFlagFont())
        QSKIP("no colour emoji font: every code gets its badge");
    // A pair the font has no flag for would be drawn as two letters; it gets the badge.
    QVERIFY(!CountryFlag::hasFlag(QStringLiteral("QQ")));
    // The raw catalogue code has no flag of its own. It gets one only by way of flagCode(), which
    // turns LAK into LA, so the loop below maps each code first.
    QVERIFY(!CountryFlag::hasFlag(QStringLiteral("LAK")));
    const auto service = filledService();
    for (const CurrencyModel &currency : service->fullCurrencyList) {
        QVERIFY2(CountryFlag::hasFlag(CountryFlag::flagCode(currency.isoCode)),
                 qPrintable(currency.name + QLatin1Char(' ') + currency.isoCode));
    }
    // The stand-in draws exactly its country's flag.
    const QSize size(40, 40);
    // Both images are drawn at the same size, so they can be compared pixel by pixel.
    QCOMPARE(CountryFlag::pixmap(QStringLiteral("CS"), size).toImage(),
             CountryFlag::pixmap(QStringLiteral("RS"), size).toImage());
    // An unknown pair must not be shown under Pakistan's flag.
    QVERIFY(CountryFlag::pixmap(QStringLiteral("QQ"), size).toImage()
            != CountryFlag::pixmap(QStringLiteral("PK"), size).toImage());
}

void tst_Currency::dialogOpensOnTheWholeCatalogue()
{
    const auto service = filledService();
    service->filterSearchResults(QStringLiteral("rupee")); // left by an earlier opening
    // The second pass shows that the search typed in the first one is gone: the 17 dollar rows are
    // back to 98 and the field is empty.
    for (int opening = 0; opening < 2; ++opening) {
        QPointer<CurrencyDialog> dialog = openDialog(service.get());
        QVERIFY(dialog);
        QCOMPARE(dialog->service(), service.get());
        QCOMPARE(dialog->searchField()->text(), QString());
        QCOMPARE(dialog->searchField()->placeholderText(), QStringLiteral("Search"));
        QCOMPARE(dialog->findChild<KitAppBar *>()->title(), QStringLiteral("Select Currency"));
        QCOMPARE(service->currencyList.size(), 98);
        QCOMPARE(dialog->listView()->model()->rowCount(), 98);
        QCOMPARE(dialog->listView()->model()->index(0, 0).data().toString(),
                 QStringLiteral("Pakistan Rupee"));
        QVERIFY(dialog->listView()->isVisible());
        QVERIFY(!dialog->emptyText()->isVisible());
        // The panel has a fixed width but takes the full height of the window.
        QCOMPARE(dialog->card()->width(), CurrencyDialog::panelWidth);
        QCOMPARE(dialog->card()->height(), m_window->height());
        // The row count is checked right after typing, so the list has to follow each key without
        // a delay.
        QTest::keyClicks(dialog->searchField(), QStringLiteral("dollar"));
        QCOMPARE(dialog->listView()->model()->rowCount(), 17);
        dialog->reject();
        // Runs the event loop until the dialog is destroyed. Without this wait the next pass could
        // find the closed dialog instead of the new one.
        QTRY_VERIFY(dialog.isNull());
    }
}

void tst_Currency::dialogFollowsTheSearch()
{
    const auto service = filledService();
    QPointer<CurrencyDialog> dialog = openDialog(service.get());
    QVERIFY(dialog);
    // Fetched once and used to the end, so the list must keep this model and only reset its rows.
    QAbstractItemModel *model = dialog->listView()->model();

    // No name contains the plural, so the list gives way to the text. Removing the s leaves rupee,
    // and the five rows return.
    QTest::keyClicks(dialog->searchField(), QStringLiteral("rupees"));
    QVERIFY(dialog->emptyText()->isVisible());
    QCOMPARE(dialog->emptyText()->text(), QStringLiteral("No Data Found!"));
    QVERIFY(!dialog->listView()->isVisible());
    QTest::keyClick(dialog->searchField(), Qt::Key_Backspace);
    QCOMPARE(model->rowCount(), 5);
    QVERIFY(dialog->listView()->isVisible());
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("Indian Rupee"));

    // The list follows the service, whoever changes it.
    service->filterSearchResults(QStringLiteral("PK"));
    QVERIFY(dialog->emptyText()->isVisible());
    // The field still holds rupee although the service was searched directly, so clearing it is a
    // real change of text and starts a new search.
    dialog->searchField()->clear();
    QCOMPARE(model->rowCount(), 98);
    QVERIFY(dialog->listView()->isVisible());
    dialog->reject();
    QTRY_VERIFY(dialog.isNull());
}

void tst_Currency::dialogTapClosesThenChanges()
{
    const auto service = filledService();
    QPointer<CurrencyDialog> dialog = openDialog(service.get());
    QVERIFY(dialog);
    // Leaves only the Switzerland Franc, so the row at index 0 is the one to tap.
    QTest::keyClicks(dialog->searchField(), QStringLiteral("swi"));
    QListView *list = dialog->listView();
    QCOMPARE(list->model()->rowCount(), 1);

    // A value that the row cannot hold, so a finished signal that never came would fail the
    // comparison below.
    QString currencyAtClose = QStringLiteral("unset");
    // Reads the row at the moment the dialog reports that it has closed, which fixes the order:
    // first the closing, then the write.
    connect(dialog, &OverlayDialog::finished, this, [&] {
        currencyAtClose = businessRow().value("currency").toString();
    });
    // visualRect() is in viewport coordinates, so the click has to go to the viewport and not to
    // the list view.
    const QRect first = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());

    QCOMPARE(currencyAtClose, kStored); // closed before the change began
    // Closing hides the dialog at once but may destroy it only later, so both states are accepted
    // here.
    QVERIFY(dialog.isNull() || !dialog->isVisible());
    QCOMPARE(businessRow().value("currency").toString(), QStringLiteral("Switzerland Franc-CHF"));
    QCOMPARE(Session::currencyPrefix, QStringLiteral("CHF "));
    QCOMPARE(service->countryCode, QStringLiteral("CH"));
    QCOMPARE(m_presenter.messages, QStringList{QStringLiteral("Business currency updated!")});
    QTRY_VERIFY(dialog.isNull());
}

void tst_Currency::dialogClosesWithoutChange_data()
{
    QTest::addColumn<bool>("byCross");
    QTest::newRow("the X") << true;
    QTest::newRow("a tap beside the panel") << false;
}

void tst_Currency::dialogClosesWithoutChange()
{
    QFETCH(bool, byCross);
    const auto service = filledService();
    QPointer<CurrencyDialog> dialog = openDialog(service.get());
    QVERIFY(dialog);
    QTest::keyClicks(dialog->searchField(), QStringLiteral("euro"));
    // The tap lands at x 5 and y 350, half of the window's height of 700. That is near the left
    // edge, beside the panel in the left-to-right layout set by init().
    if (byCross)
        QTest::mouseClick(dialog->findChild<KitAppBar *>()->closeButton(), Qt::LeftButton);
    else
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, m_window->height() / 2));
    QTRY_VERIFY(dialog.isNull());

    // Opening the dialog and searching in it must leave no trace: the row, its synced flag, the
    // preference and the service are all as before.
    QCOMPARE(businessRow().value("currency").toString(), kStored);
    QCOMPARE(businessRow().value("isSynced").toInt(), 1);
    QCOMPARE(AppSharedPref::getInfo(QStringLiteral("currency")), QStringLiteral("\u20A8"));
    QCOMPARE(service->countryCode, QStringLiteral("PK"));
    QVERIFY(m_presenter.messages.isEmpty());
    QVERIFY(FirebaseData::startedSteps.isEmpty());
}

void tst_Currency::screenshots()
{
    // The pictures are made only on request, when the variable names a folder. The folder must
    // exist already, as save() does not create it.
    const QString folder = qEnvironmentVariable("TOLVARANE_SHOT_DIR");
    if (folder.isEmpty())
        QSKIP("TOLVARANE_SHOT_DIR not set");
    const auto service = filledService();
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ur")}) {
        S::load(language);
        Session::languageCode = language;
        // Direction is set apart from the language, so two languages in two directions give four
        // pictures, one of them /currency-ur-rtl.png.
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QApplication::setLayoutDirection(direction);
            QPointer<CurrencyDialog> dialog = openDialog(service.get());
            QVERIFY(dialog);
            // The right-to-left pictures show the filtered list and the left-to-right ones the
            // whole catalogue.
            if (direction == Qt::RightToLeft)
                QTest::keyClicks(dialog->searchField(), QStringLiteral("rupee"));
            // Lets pending layout and paint events run before the window is grabbed.
            QCoreApplication::processEvents();
            const QString name = QStringLiteral("/currency-%1-%2.png")
                                     .arg(language, direction == Qt::LeftToRight ? "ltr" : "rtl");
            QVERIFY(m_window->grab().save(folder + name));
            dialog->reject();
            QTRY_VERIFY(dialog.isNull());
        }
    }
}

// The macro creates the application before the test object and destroys it after, so m_window
// never exists without one. The moc file is included because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(tst_Currency)
#include "tst_currency.moc"

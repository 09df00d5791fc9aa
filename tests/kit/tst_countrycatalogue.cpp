// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <parentclass.h>

#include <QSet>
#include <QtTest>

#include <QCoro/QCoroTask>

// Pins down the country catalogue that ParentClass holds in two static lists: its size, order,
// codes and flags. The lists outlive a test, so init() empties both before a test function or data
// row runs, and the tests then fill them again. countryCodeList() adds the rows to list and makes
// Fulllist equal to it, while countryCodeLists() refills at once but hands its result over only
// after the event loop has turned. Order matters as well as content, because a search by dial code
// takes the first row that fits.
class tst_CountryCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void startUpFillHoldsTheCatalogueOnce();
    void catalogueOrderAndRows_data();
    void catalogueOrderAndRows();
    void fillWithoutEmptyingAppends();
    void firstRowByDialCode_data();
    void firstRowByDialCode();
    void dialogFillCompletesOneTurnLaterWithTheSameList();
    void emoji_data();
    void emoji();

private:
    // list must be emptied first, as the fill adds to what is there. Fulllist needs no emptying,
    // since the fill replaces it.
    static void startUpFill()
    {
        ParentClass::list.clear();
        ParentClass::countryCodeList();
    }
};

void tst_CountryCatalogue::init()
{
    ParentClass::list.clear();
    ParentClass::Fulllist.clear();
}

void tst_CountryCatalogue::startUpFillHoldsTheCatalogueOnce()
{
    // The address is taken before the call, to show that the returned reference is the shared list
    // itself and not another one.
    const QList<CountryModel> *shared = &ParentClass::list;
    QList<CountryModel> &returned = ParentClass::countryCodeList();
    QCOMPARE(&returned, shared);
    QCOMPARE(ParentClass::list.size(), 221);
    QCOMPARE(ParentClass::Fulllist.size(), 221);
    QCOMPARE(ParentClass::list.first().name, QStringLiteral("Pakistan"));
    QCOMPARE(ParentClass::list.last().name, QStringLiteral("Åland Islands"));

    // A set drops duplicates, so 221 entries at the end prove that no code or name comes twice.
    // Dial codes get no such check, because countries share them: Finland and Åland Islands both
    // have +358.
    QSet<QString> isoCodes;
    QSet<QString> names;
    for (qsizetype i = 0; i < ParentClass::list.size(); ++i) {
        const CountryModel &country = ParentClass::list.at(i);
        isoCodes.insert(country.isoCode);
        names.insert(country.name);
        // A plus sign and one to four further characters: +1 has size 2, +1684 has size 5.
        QVERIFY2(country.dialCode.startsWith(QLatin1Char('+')) && country.dialCode.size() >= 2
                     && country.dialCode.size() <= 5,
                 qPrintable(country.name));
        QCOMPARE(country.isoCode.size(), 2);
        QCOMPARE(country.isoCode, country.isoCode.toUpper());
        QCOMPARE(ParentClass::Fulllist.at(i).name, country.name);
    }
    QCOMPARE(isoCodes.size(), 221);
    QCOMPARE(names.size(), 221);
}

void tst_CountryCatalogue::catalogueOrderAndRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dialCode");
    QTest::addColumn<QString>("isoCode");

    // Rows count from 0, so the last of 221 is row 220. The order is not strictly alphabetical,
    // with Libya at 110 before Lebanon at 111, and sorting the catalogue would fail here.
    QTest::newRow("Pakistan first") << 0 << "Pakistan" << "+92" << "PK";
    QTest::newRow("then Afghanistan") << 1 << "Afghanistan" << "+93" << "AF";
    QTest::newRow("NANP area code") << 4 << "American Samoa" << "+1684" << "AS";
    QTest::newRow("accent kept") << 55 << "Côte D'ivoire" << "+225" << "CI";
    QTest::newRow("Libya before Lebanon") << 110 << "Libya" << "+218" << "LY";
    QTest::newRow("Lebanon after Libya") << 111 << "Lebanon" << "+961" << "LB";
    QTest::newRow("Mozambique before Mauritania") << 126 << "Mozambique" << "+258" << "MZ";
    QTest::newRow("Mauritania after Mozambique") << 127 << "Mauritania" << "+222" << "MR";
    QTest::newRow("ampersand kept") << 162 << "Saint Kitts & Nevis" << "+1869" << "KN";
    QTest::newRow("Åland last") << 220 << "Åland Islands" << "+358" << "AX";
}

void tst_CountryCatalogue::catalogueOrderAndRows()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, dialCode);
    QFETCH(QString, isoCode);
    startUpFill();
    const CountryModel &country = ParentClass::list.at(row);
    QCOMPARE(country.name, name);
    QCOMPARE(country.dialCode, dialCode);
    QCOMPARE(country.isoCode, isoCode);
}

void tst_CountryCatalogue::fillWithoutEmptyingAppends()
{
    startUpFill();
    ParentClass::countryCodeList();
    QCOMPARE(ParentClass::list.size(), 442);
    // The second copy starts right behind rows 0 to 220 of the first.
    QCOMPARE(ParentClass::list.at(221).name, QStringLiteral("Pakistan"));
    // The full list is set to the shared list's rows, not appended to.
    QCOMPARE(ParentClass::Fulllist.size(), 442);

    startUpFill();
    QCOMPARE(ParentClass::list.size(), 221);
    QCOMPARE(ParentClass::Fulllist.size(), 221);
}

void tst_CountryCatalogue::firstRowByDialCode_data()
{
    QTest::addColumn<QString>("dialCode");
    QTest::addColumn<QString>("name");
    QTest::newRow("+1") << "+1" << "Canada";
    QTest::newRow("+44") << "+44" << "Guernsey";
    QTest::newRow("+61") << "+61" << "Australia";
    QTest::newRow("+358") << "+358" << "Finland";
    QTest::newRow("+590") << "+590" << "Guadeloupe";
    QTest::newRow("+672") << "+672" << "Antarctica";
}

void tst_CountryCatalogue::firstRowByDialCode()
{
    QFETCH(QString, dialCode);
    QFETCH(QString, name);
    startUpFill();
    // The whole code is compared, so +1 does not stop at American Samoa's +1684. Of several
    // countries with one code the earliest wins: +358 gives Finland, as Åland Islands stands last.
    const auto found = std::find_if(ParentClass::Fulllist.cbegin(), ParentClass::Fulllist.cend(),
                                    [&](const CountryModel &c) { return c.dialCode == dialCode; });
    QVERIFY(found != ParentClass::Fulllist.cend());
    QCOMPARE(found->name, name);
}

void tst_CountryCatalogue::dialogFillCompletesOneTurnLaterWithTheSameList()
{
    startUpFill();
    // Nothing is emptied between the rounds. The size stays at 221 only if countryCodeLists()
    // clears the list itself, unlike countryCodeList().
    for (int build = 0; build < 3; ++build) {
        auto task = ParentClass::countryCodeLists();
        // Refilled at once, handed over a turn later.
        QCOMPARE(ParentClass::list.size(), 221);
        QCOMPARE(ParentClass::Fulllist.size(), 221);
        // The fill is done by now but the task is not. waitFor() runs the event loop until it is,
        // so a caller can't count on the result in the same turn.
        QVERIFY(!task.isReady());
        QList<CountryModel> *result = QCoro::waitFor(task);
        QCOMPARE(result, &ParentClass::list);
    }
    QSet<QString> isoCodes;
    for (const CountryModel &country : std::as_const(ParentClass::Fulllist))
        isoCodes.insert(country.isoCode);
    QCOMPARE(isoCodes.size(), 221);
}

void tst_CountryCatalogue::emoji_data()
{
    QTest::addColumn<QString>("isoCode");
    QTest::addColumn<QList<uint>>("codePoints");
    // A flag is two regional indicators, each 0x1F1E6 plus the letter's distance from A: P is 15
    // on and gives 0x1F1F5, K is 10 on and gives 0x1F1F0.
    QTest::newRow("PK") << "PK" << QList<uint>{0x1F1F5, 0x1F1F0};
    QTest::newRow("empty is Pakistan") << "" << QList<uint>{0x1F1F5, 0x1F1F0};
    QTest::newRow("GB") << "GB" << QList<uint>{0x1F1EC, 0x1F1E7};
    QTest::newRow("AX") << "AX" << QList<uint>{0x1F1E6, 0x1F1FD};
}

void tst_CountryCatalogue::emoji()
{
    QFETCH(QString, isoCode);
    QFETCH(QList<uint>, codePoints);
    // Compared as code points, because each indicator takes two UTF-16 units in a QString.
    QCOMPARE(ParentClass::emoji(isoCode).toUcs4(), codePoints);
}

// No widgets are needed, but waitFor() needs the event loop of the core application made here.
QTEST_GUILESS_MAIN(tst_CountryCatalogue)
#include "tst_countrycatalogue.moc"

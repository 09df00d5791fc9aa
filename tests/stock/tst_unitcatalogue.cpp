// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <unitcatalogue.h>

#include <s.h>

#include <QtTest>

// Pins down the unit list that UnitCatalogue offers: its 28 codes, their order, and the label
// shown for each code checked. The tests read labels both from the list and by looking up a code,
// and expect the two to agree. Labels depend on the language last loaded through S::load, which
// the tests share, so English is loaded again before each test.
class tst_UnitCatalogue : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so a test that loads Urdu
    // and stops at a failed check cannot affect the next.
    void init() { S::load(QStringLiteral("en")); }
    void cleanupTestCase() { S::load(QStringLiteral("en")); }

    void codesInGridOrder();
    void englishLabels_data();
    void englishLabels();
    void labelRule_data();
    void labelRule();
    void urduLabelsFollowTheActiveLanguage();
    void aBuiltListKeepsItsLanguage();
};

void tst_UnitCatalogue::codesInGridOrder()
{
    // The order matters as well as the content: other tests pick units by position, such as 3 for
    // kg and 27 for qtl.
    const QStringList expected{
        "pcs", "bags", "bdl", "kg",  "gm",  "mg",   "ltr", "m",    "tola", "ft",
        "box", "pkt",  "ctn", "dzn", "rim", "btl",  "lbs", "roll", "gln",  "qtr",
        "can", "than", "mann", "ton", "crt", "yd",  "hrs", "qtl"};
    QStringList codes;
    for (const ItemModel &unit : UnitCatalogue::units())
        codes << unit.unit;
    QCOMPARE(codes, expected);
    QCOMPARE(UnitCatalogue::codes(), expected);
}

void tst_UnitCatalogue::englishLabels_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("label");
    QTest::newRow("first") << 0 << "pcs" << "Pieces (pcs)";
    QTest::newRow("bundle, key unlike code") << 2 << "bdl" << "Bundle (bdl)";
    QTest::newRow("kilogram") << 3 << "kg" << "Kilogram (kg)";
    QTest::newRow("one-letter code") << 7 << "m" << "Meter (m)";
    QTest::newRow("pound") << 16 << "lbs" << "Pound (lbs)";
    QTest::newRow("crate") << 24 << "crt" << "Crate (crt)";
    QTest::newRow("last") << 27 << "qtl" << "Quintal (qtl)";
}

void tst_UnitCatalogue::englishLabels()
{
    QFETCH(int, position);
    QFETCH(QString, code);
    QFETCH(QString, label);
    const QList<ItemModel> units = UnitCatalogue::units();
    // A failed QCOMPARE returns from the function, so at(position) below is not reached with a
    // list of the wrong length.
    QCOMPARE(units.size(), 28);
    QCOMPARE(units.at(position).unit, code);
    QCOMPARE(units.at(position).name, label);
    QCOMPARE(UnitCatalogue::label(code), label);
    // A unit record carries nothing but its label and code.
    QVERIFY(units.at(position).id.isEmpty());
    QVERIFY(!units.at(position).isSelected);
}

void tst_UnitCatalogue::labelRule_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("catalogue code") << "kg" << "Kilogram (kg)";
    QTest::newRow("custom unit") << "tray" << "tray";
    QTest::newRow("case counts") << "KG" << "KG";
    QTest::newRow("blanks around a code") << " kg" << " kg";
    QTest::newRow("blanks only") << "   " << "   ";
    QTest::newRow("empty") << "" << "";
    // Passing a label back in must not add a second suffix such as "(kg) (kg)".
    QTest::newRow("the label itself is no code") << "Kilogram (kg)" << "Kilogram (kg)";
}

void tst_UnitCatalogue::labelRule()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(UnitCatalogue::label(stored), shown);
    // Only catalogue codes change when labelled, so the rows need no extra column: "kg" becomes
    // "Kilogram (kg)" and gives true, "KG" stays "KG" and gives false.
    QCOMPARE(UnitCatalogue::isCatalogueCode(stored), stored != shown);
}

void tst_UnitCatalogue::urduLabelsFollowTheActiveLanguage()
{
    S::load(QStringLiteral("ur"));
    QCOMPARE(UnitCatalogue::label(QStringLiteral("kg")), QStringLiteral("کلوگرام (kg)"));
    QCOMPARE(UnitCatalogue::label(QStringLiteral("pcs")), QStringLiteral("پیس (pcs)"));
    // A custom unit is shown as typed in every language.
    QCOMPARE(UnitCatalogue::label(QStringLiteral("tray")), QStringLiteral("tray"));
    const QList<ItemModel> units = UnitCatalogue::units();
    QCOMPARE(units.size(), 28);
    QCOMPARE(units.first().name, QStringLiteral("پیس (pcs)"));
    QCOMPARE(units.last().name, QStringLiteral("کوئنٹل (qtl)"));
    // The codes stay what storage keeps.
    QCOMPARE(units.at(3).unit, QStringLiteral("kg"));
}

void tst_UnitCatalogue::aBuiltListKeepsItsLanguage()
{
    // Built before the switch to Urdu: its names must stay English, while a new call to units()
    // gives Urdu ones.
    const QList<ItemModel> english = UnitCatalogue::units();
    S::load(QStringLiteral("ur"));
    QCOMPARE(english.at(3).name, QStringLiteral("Kilogram (kg)"));
    QCOMPARE(UnitCatalogue::units().at(3).name, QStringLiteral("کلوگرام (kg)"));
}

QTEST_GUILESS_MAIN(tst_UnitCatalogue)
#include "tst_unitcatalogue.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <initials.h>

#include <QTest>

// Checks how Initials shortens names to letters: rules gives one name to ofName, ofParty and
// ofItem alike, item covers variants that hold no text, and bank covers the code taken from a
// bank's name. Qt Test fills each table from the slot ending in _data and then runs the slot of
// the same name once per row.
class tst_Initials : public QObject
{
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
    void item();
    void bank_data();
    void bank();
};

// The rules side by side: they take the same letters and differ only when
// there are none.
void tst_Initials::rules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("staff");
    QTest::addColumn<QString>("party");

    QTest::newRow("one word") << "ali" << "A" << "A";
    QTest::newRow("two words") << "ali khan" << "AK" << "AK";
    QTest::newRow("first and last of three") << "Muhammad Ali Khan" << "MK" << "MK";
    QTest::newRow("trimmed") << "  sana mir  " << "SM" << "SM";
    QTest::newRow("double blank keeps the last word") << "ali  khan" << "AK" << "AK";
    // U+1F600 takes two UTF-16 units, so a rule that took the first QChar would return half a
    // surrogate pair. The expected text holds the whole pair, then the S.
    QTest::newRow("emoji kept whole") << QStringLiteral("\U0001F600 shop") << QStringLiteral("\U0001F600S")
                                      << QStringLiteral("\U0001F600S");
    QTest::newRow("empty") << "" << "" << " ";
    QTest::newRow("blanks only") << "   " << "" << " ";
}

void tst_Initials::rules()
{
    QFETCH(QString, name);
    QFETCH(QString, staff);
    QFETCH(QString, party);
    QCOMPARE(Initials::ofName(name), staff);
    QCOMPARE(Initials::ofParty(name), party);
    QCOMPARE(Initials::ofItem(name), staff);
}

void tst_Initials::item()
{
    QCOMPARE(Initials::ofItem(QVariant(QMetaType::fromType<QString>())), QStringLiteral("-"));
    QCOMPARE(Initials::ofItem(QVariant()), QStringLiteral("-"));
}

void tst_Initials::bank_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");

    QTest::newRow("short code") << "Meezan Bank(MEZ)" << "MEZ-";
    QTest::newRow("trimmed") << " Habib Bank (HBL) " << "HBL-";
    QTest::newRow("no bracket") << "Cash in hand" << "";
    // With no closing bracket the code runs to the end of the text: "Bank(AB" gives AB and then
    // the dash.
    QTest::newRow("unclosed") << "Bank(AB" << "AB-";
}

void tst_Initials::bank()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    QCOMPARE(Initials::ofBank(name), code);
}

QTEST_GUILESS_MAIN(tst_Initials)
#include "tst_initials.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <ledgerrows.h>

#include <QTest>

// The bill number rides in the stored notes of ledger, cash and stock entries;
// stored texts must keep reading back as they did.
class tst_BillNotes : public QObject
{
    Q_OBJECT

private slots:
    void splitAndJoin_data();
    void splitAndJoin();
    void detailPanesTakeTheLastBill_data();
    void detailPanesTakeTheLastBill();
};

void tst_BillNotes::splitAndJoin_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("bill");
    QTest::addColumn<bool>("joinsBack");
    QTest::addColumn<bool>("hasBill");

    QTest::newRow("details and bill") << "rice_bill_7" << "rice" << "7" << true << true;
    QTest::newRow("bill alone") << "_bill_12" << "" << "12" << true << true;
    QTest::newRow("details alone") << "rice" << "rice" << "" << true << false;
    QTest::newRow("empty") << "" << "" << "" << true << false;
    QTest::newRow("blanks kept") << " rice _bill_ 7 " << " rice " << " 7 " << true << true;
    // Joining with an empty bill adds no suffix, so "rice" comes back as "rice" and not as the
    // stored "rice_bill_". The suffix still counts as having a bill.
    QTest::newRow("trailing suffix") << "rice_bill_" << "rice" << "" << false << true;
    // Older rows with the suffix twice: only the first bill counts, and a
    // leading suffix drops every suffix.
    QTest::newRow("two suffixes") << "a_bill_b_bill_c" << "a" << "b" << false << true;
    // The split gives empty details and runs the pieces 1 and 2 together as 12. Joining those
    // writes "_bill_12", so the stored text is not restored.
    QTest::newRow("leading, two suffixes") << "_bill_1_bill_2" << "" << "12" << false << true;
    QTest::newRow("suffix alone") << "_bill_" << "" << "" << false << true;
    QTest::newRow("capitals are no suffix") << "rice_BILL_7" << "rice_BILL_7" << "" << true << false;
}

void tst_BillNotes::splitAndJoin()
{
    QFETCH(QString, stored);
    QFETCH(QString, details);
    QFETCH(QString, bill);
    QFETCH(bool, joinsBack);
    QFETCH(bool, hasBill);

    const LedgerRows::Notes notes = LedgerRows::splitNotes(stored);
    QCOMPARE(notes.details, details);
    QCOMPARE(notes.bill, bill);
    // Compared with a flag rather than expected to hold, so rows whose stored text cannot be
    // rebuilt are pinned as well.
    QCOMPARE(LedgerRows::joinNotes(details, bill) == stored, joinsBack);
    // hasBill follows the suffix, not the number: "rice_bill_" has an empty bill and still answers
    // true.
    QCOMPARE(LedgerRows::hasBill(stored), hasBill);
}

void tst_BillNotes::detailPanesTakeTheLastBill_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("bill");

    // The default split in splitAndJoin takes b from this same text; here the piece after the last
    // suffix, c, is wanted, while the details stay a.
    QTest::newRow("two suffixes") << "a_bill_b_bill_c" << "a" << "c";
    QTest::newRow("details and bill") << "rice_bill_7" << "rice" << "7";
    QTest::newRow("leading, two suffixes") << "_bill_1_bill_2" << "" << "12";
    // The last piece is empty, and the split does not fall back to the earlier 7.
    QTest::newRow("trailing suffix") << "rice_bill_7_bill_" << "rice" << "";
    QTest::newRow("details alone") << "rice" << "rice" << "";
}

void tst_BillNotes::detailPanesTakeTheLastBill()
{
    QFETCH(QString, stored);
    QFETCH(QString, details);
    QFETCH(QString, bill);

    const LedgerRows::Notes notes = LedgerRows::splitNotes(stored, LedgerRows::BillPiece::Last);
    QCOMPARE(notes.details, details);
    QCOMPARE(notes.bill, bill);
}

QTEST_GUILESS_MAIN(tst_BillNotes)
#include "tst_billnotes.moc"

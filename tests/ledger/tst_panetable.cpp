// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <panetable.h>

#include <QTest>

// Checks paneFlagsAfter(), which takes the panes' flags and an operation and returns the new
// flags, with no window or service involved. The table test starts with the flags on and shows
// what an operation closes; the second test starts from the defaults and chains operations, each
// fed with the result before.
Q_DECLARE_METATYPE(PaneOp)

namespace {

// Sets eleven flags. With a flag already off, a wrong closing of that pane would go unseen, so a
// new flag belongs here too.
PaneFlags allOn()
{
    PaneFlags f;
    f.entryFormVisible = f.entryDetailsVisible = f.profileVisible = f.partiesPdfVisible = true;
    f.partyPdfVisible = f.businessReportPdfVisible = f.businessReportVisible = true;
    f.partyReportVisible = f.addPartyVisible = f.businessListVisible = f.addBusinessVisible = true;
    return f;
}

} // namespace

class TestPaneTable : public QObject
{
    Q_OBJECT

private slots:
    void closesOnlyWhatItNames_data();
    void closesOnlyWhatItNames();
    void opensOverAClosedSection();
};

void TestPaneTable::closesOnlyWhatItNames_data()
{
    QTest::addColumn<PaneOp>("op");
    QTest::addColumn<PaneFlags>("expected");
    // Each row starts again from allOn() and turns off just what its operation closes.
    PaneFlags f = allOn();
    f.entryDetailsVisible = f.profileVisible = f.partyReportVisible = f.entryFormVisible = false;
    f.businessReportVisible = false;
    QTest::newRow("showLedger") << PaneOp::ShowLedger << f;

    f = allOn();
    f.partiesPdfVisible = f.entryDetailsVisible = f.partyPdfVisible = f.profileVisible = false;
    f.addPartyVisible = f.businessListVisible = false;
    QTest::newRow("new entry keeps the form") << PaneOp::NewEntry << f;

    f = allOn();
    f.partiesPdfVisible = f.partyPdfVisible = f.profileVisible = f.entryFormVisible = false;
    QTest::newRow("showDetails") << PaneOp::ShowDetails << f;

    f = allOn();
    f.entryDetailsVisible = f.partiesPdfVisible = false;
    QTest::newRow("details to the form") << PaneOp::DetailOpenShetTrans << f;

    f = allOn();
    f.entryFormVisible = f.businessReportVisible = f.entryDetailsVisible = f.addPartyVisible = false;
    f.addBusinessVisible = f.businessListVisible = f.profileVisible = false;
    QTest::newRow("business switch") << PaneOp::BusinessChange << f;
    // Builds on the row above: the same flags are off, except that the report stays open.
    f.businessReportVisible = true;
    QTest::newRow("single business deletion keeps the report") << PaneOp::DeleteBusinessSingle << f;

    f = allOn();
    f.profileVisible = false;
    QTest::newRow("cancelBank") << PaneOp::CancelBank << f;
}

void TestPaneTable::closesOnlyWhatItNames()
{
    QFETCH(PaneOp, op);
    QFETCH(PaneFlags, expected);
    // Compares the whole struct, so closing one pane too many fails as well as closing one too
    // few.
    QVERIFY(paneFlagsAfter(allOn(), op) == expected);
}

// Starting from closed panes proves that an operation opens its own pane, which the table can't
// tell from leaving it open.
void TestPaneTable::opensOverAClosedSection()
{
    // Ledger, form and a PDF preview can stand together.
    PaneFlags f = paneFlagsAfter(PaneFlags{}, PaneOp::NewEntry);
    QVERIFY(f.entryFormVisible);
    f = paneFlagsAfter(f, PaneOp::ShowBusinesReport);
    QVERIFY(f.businessReportPdfVisible);
    QVERIFY(!f.entryFormVisible);
    f = paneFlagsAfter(f, PaneOp::ShowDetails);
    QVERIFY(f.entryDetailsVisible && f.businessReportPdfVisible);
    f = paneFlagsAfter(f, PaneOp::DetailOpenShetTrans);
    QVERIFY(f.entryFormVisible && !f.entryDetailsVisible);
    f = paneFlagsAfter(f, PaneOp::CorrectMarkAfterEdit);
    QVERIFY(!f.entryFormVisible && f.businessReportPdfVisible);
}

// Only flags are computed, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestPaneTable)
#include "tst_panetable.moc"

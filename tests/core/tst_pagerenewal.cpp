// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <tokenrenewal.h>

#include <QStringList>
#include <QTest>

// Plays the answers of a download through one PageRenewal and notes for each 401 whether
// mayRenew() allows a renewal, so a row checks the guard's memory from one step to the next.
class tst_PageRenewal : public QObject
{
    Q_OBJECT

private slots:
    void onePerPage_data();
    void onePerPage();
};

void tst_PageRenewal::onePerPage_data()
{
    // `steps`: a page name met with 401, or "-" for a page answered otherwise.
    // `renews`: per 401, whether it renews (1) or ends the download (0).
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("renews");

    QTest::newRow("first 401 renews") << "a" << "1";
    QTest::newRow("the same page refused again ends") << "a a" << "1 0";
    // The refusal also clears what the guard remembers, so the third 401 counts as a first one.
    QTest::newRow("after the end the page may renew again") << "a a a" << "1 0 1";
    QTest::newRow("each further page renews once") << "a b c" << "1 1 1";
    QTest::newRow("an answered page in between") << "a - a" << "1 1";
    // Two quotes stand for the empty name. A guard that took an empty name for "no page yet" would
    // refuse the first step.
    QTest::newRow("the first page is the empty name") << "'' ''" << "1 0";
}

void tst_PageRenewal::onePerPage()
{
    QFETCH(QString, steps);
    QFETCH(QString, renews);
    PageRenewal guard;
    QStringList seen;
    for (const QString &step : steps.split(u' ')) {
        if (step == u"-") {
            // An answered page adds nothing to `seen`, so "a - a" yields two results from three
            // steps.
            guard.reset();
            continue;
        }
        seen << (guard.mayRenew(step == u"''" ? QString() : step) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    QCOMPARE(seen.join(u' '), renews);
}

QTEST_GUILESS_MAIN(tst_PageRenewal)
#include "tst_pagerenewal.moc"

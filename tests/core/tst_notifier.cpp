// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <notifier.h>

#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <memory>
#include <vector>

// Replays short scripts of writes, scopes and disposal against a fresh Notifier and compares the
// running number of changed() signals after every step, so a notice sent too early fails at its
// own step and is not hidden by a correct total. Scopes are NotifyBatch objects kept on a stack. A
// separate case lets the service go while a scope is still open.
class tst_Notifier : public QObject
{
    Q_OBJECT

private slots:
    void notices_data();
    void notices();
    void aBatchOutlivesItsService();
};

void tst_Notifier::notices_data()
{
    // `steps`: n a write that notifies, [ a scope opens, ] the last opened
    // scope ends, d the service is disposed. `counts`: changed() seen so far
    // after each step.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("counts");

    QTest::newRow("outside a scope each write notifies at once") << "n n n" << "1 2 3";
    QTest::newRow("many writes in one scope give one at its end") << "[ n n n ]" << "0 0 0 0 1";
    QTest::newRow("a scope without a write gives none") << "[ ]" << "0 0";
    QTest::newRow("after a scope writes notify at once again") << "[ n ] n n" << "0 0 1 2 3";
    // The inner end at step 5 must leave the count at 0, since one scope is still open; only step
    // 7 raises it to 1.
    QTest::newRow("nested: only the outermost end notifies") << "[ n [ n ] n ]" << "0 0 0 0 0 0 1";
    QTest::newRow("nested: a write in the inner scope only") << "[ [ n ] ]" << "0 0 0 0 1";
    QTest::newRow("two scopes one after the other") << "[ n ] [ n n ]" << "0 0 1 1 1 1 2";
    QTest::newRow("disposed: no notice outside a scope") << "n d n n" << "1 1 1 1";
    QTest::newRow("disposed before a scope: none at its end") << "d [ n n ]" << "0 0 0 0 0";
    // The write is still held back when the service is disposed, so the closing step has to drop
    // it.
    QTest::newRow("disposed inside a scope: none at its end") << "[ n d ]" << "0 0 0 0";
}

void tst_Notifier::notices()
{
    QFETCH(QString, steps);
    QFETCH(QString, counts);
    const QStringList stepList = steps.split(u' ');
    const QStringList countList = counts.split(u' ');
    // Stops a row whose lists differ in length here, before countList.at(i) could read past the
    // end.
    QCOMPARE(stepList.size(), countList.size());

    Notifier service;
    QSignalSpy changed(&service, &Notifier::changed);
    // Declared after the service, so scopes a script leaves open end before it does. A "]" needs
    // an open scope, as pop_back() on an empty vector is undefined.
    std::vector<std::unique_ptr<NotifyBatch>> open;
    for (qsizetype i = 0; i < stepList.size(); ++i) {
        const QString &step = stepList.at(i);
        if (step == u"n")
            service.notifyListeners();
        else if (step == u"[")
            open.push_back(std::make_unique<NotifyBatch>(&service));
        else if (step == u"]")
            open.pop_back();
        else if (step == u"d")
            service.dispose();
        QVERIFY2(changed.count() == countList.at(i).toInt(),
                 qPrintable(QStringLiteral("after step %1 (%2): %3 notices, expected %4")
                                .arg(i + 1)
                                .arg(step)
                                .arg(changed.count())
                                .arg(countList.at(i))));
    }
}

void tst_Notifier::aBatchOutlivesItsService()
{
    auto service = std::make_unique<Notifier>();
    auto batch = std::make_unique<NotifyBatch>(service.get());
    service->notifyListeners();
    service.reset();
    batch.reset(); // the scope's end finds no service to notify
    // A scope without a service is allowed too; its end comes as the function returns.
    NotifyBatch none(nullptr);
}

QTEST_GUILESS_MAIN(tst_Notifier)
#include "tst_notifier.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Every reader of the cash and stock books reads a stored amount by the one
// rule (empty is 0, a refused value is left out), so the lists, the reports,
// the sums and the cached figures agree on the same stored row; a refused
// row is logged once, however many readers meet it.
#include <sqlexec.h>
#include <sqlhelper.h>
#include <testenv.h>

#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

namespace {

const QString kBiz = QStringLiteral("1");
const QString kCreated = QStringLiteral("2024-03-01 08:00:00");
const QString kDay1 = QStringLiteral("2024-03-01");
const QString kDay2 = QStringLiteral("2024-03-02");

qint64 addCash(const QString &date, double in, double out)
{
    static int counter = 0;
    const QString path = QStringLiteral("biz/CashRegister/%1").arg(++counter);
    return SQLHelper::insertCashEntry(kBiz, date, in, out, {}, path, kCreated, {},
                                      path.section(u'/', -1));
}

qint64 addItem()
{
    return SQLHelper::insertItem(kBiz.toLongLong(), QStringLiteral("Ghee"), QStringLiteral("kg"),
                                 90.0, 120.0, QStringLiteral("biz1/Inventory/i1"), kCreated,
                                 QStringLiteral("i1"));
}

qint64 addMove(qint64 item, const QString &in, const QString &out, const QString &rate,
               const QString &amount, const QString &subamount, const QString &date)
{
    static int counter = 0;
    const QString offline = QStringLiteral("move%1").arg(++counter);
    return SQLHelper::insertStock(QString::number(item), in, out, rate, amount, subamount, {},
                                  date, QStringLiteral("biz1/Inventory/i1/Stock/") + offline,
                                  kCreated, {}, QStringLiteral("Stock"), offline);
}

// The warnings of the db category, kept while installed.
struct WarningCounter
{
    WarningCounter() { s_self = this, s_previous = qInstallMessageHandler(keep); }
    ~WarningCounter() { qInstallMessageHandler(s_previous), s_self = nullptr; }
    int matching(const QString &pattern) const
    {
        const QRegularExpression expression(pattern);
        return int(std::count_if(lines.cbegin(), lines.cend(),
                                 [&](const QString &line) { return expression.match(line).hasMatch(); }));
    }
    QStringList lines;

private:
    static void keep(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg && s_self && qstrcmp(context.category, "tolvarane.db") == 0)
            s_self->lines.append(text);
        else if (s_previous)
            s_previous(type, context, text);
    }
    static inline WarningCounter *s_self = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

class tst_AmountRule : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        SQLHelper::closeForTesting();
        m_env.renew();
        SQLHelper::ChangeVersion();
        SQLHelper::checkAndAlterTables();
    }
    void cleanupTestCase() { SQLHelper::closeForTesting(); }

    void storedValues_data();
    void cashReadersAgree_data() { storedValues_data(); }
    void cashReadersAgree();
    void stockReadersAgree_data() { storedValues_data(); }
    void stockReadersAgree();
    void refusedRowIsLoggedOnce();

private:
    TestEnv m_env;
};

void tst_AmountRule::storedValues_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<double>("value");

    QTest::newRow("a number") << QVariant(250.5) << true << 250.5;
    QTest::newRow("a decimal text") << QVariant(QStringLiteral("12.25")) << true << 12.25;
    QTest::newRow("an empty text") << QVariant(QStringLiteral("")) << true << 0.0;
    QTest::newRow("infinity") << QVariant(QStringLiteral("1e309")) << false << 0.0;
    QTest::newRow("NaN") << QVariant(QStringLiteral("NaN")) << false << 0.0;
    QTest::newRow("digits then letters") << QVariant(QStringLiteral("12abc")) << false << 0.0;
    QTest::newRow("two points") << QVariant(QStringLiteral("1.2.3")) << false << 0.0;
    QTest::newRow("a currency text") << QVariant(QStringLiteral("Rs 5")) << false << 0.0;
}

// One entry of the first day holds the stored value as its cash out; the
// balance, the day list, the day's entries, the running totals and the
// detailed report all count it by the same rule, or all leave it out.
void tst_AmountRule::cashReadersAgree()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, readable);
    QFETCH(double, value);
    addCash(kDay1 + QStringLiteral(" 09:00:00"), 1000, 0);
    const qint64 tested = addCash(kDay1 + QStringLiteral(" 10:00:00"), 0, 0);
    addCash(kDay2 + QStringLiteral(" 09:00:00"), 0, 100);
    QCOMPARE(SqlExec::change(QStringLiteral("UPDATE CashRegister SET cashOUT = ? WHERE id = ?"),
                             {stored, tested}),
             1);
    const int onDay1 = readable ? 2 : 1;
    const double balance = 100 + value - 1000;

    QCOMPARE(SQLHelper::getBalanceTillDate(kBiz, kDay2 + QStringLiteral(" 23:59:59")), balance);
    const QList<CashModel> days = SQLHelper::getCashDayList(kBiz, kDay1, kDay2);
    QCOMPARE(days.size(), 2);
    QCOMPARE(days.at(0).value.toLongLong(), qint64(onDay1));
    QCOMPARE(days.at(0).cashOut.value_or(-1), value);
    QCOMPARE(days.at(1).balance, balance);

    const QList<QVariantMap> entries = SQLHelper::getCashRegisterEntriesBG(kBiz, kDay1);
    QCOMPARE(entries.size(), onDay1);
    const QList<CashModel> running = SQLHelper::getCashReport(kBiz, kDay1);
    QCOMPARE(running.size(), onDay1);
    QCOMPARE(running.last().runningOut.value_or(-1), value);
    const QList<CashModel> upToDay2 =
        SQLHelper::getBalanceAndCount(kBiz, kDay2 + QStringLiteral(" 23:59:59"));
    QCOMPARE(upToDay2.size(), onDay1 + 1);
    QCOMPARE(upToDay2.last().runningDifference.value_or(-1), balance);
    QCOMPARE(SQLHelper::getCashRegisterEntries2(kBiz).size(), onDay1 + 1);
}

// One move of an item holds the stored value as its quantity in; the
// quantity on hand, the item lists, the item's ledger and both reports take
// it by the same rule, or all leave the move out.
void tst_AmountRule::stockReadersAgree()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, readable);
    QFETCH(double, value);
    const qint64 item = addItem();
    addMove(item, "10", "0", "10", "0", "100", kDay1 + QStringLiteral(" 09:00:00"));
    const qint64 tested = addMove(item, "0", "0", "10", "0", "0", kDay1 + QStringLiteral(" 10:00:00"));
    addMove(item, "0", "3", "12", "36", "0", kDay2 + QStringLiteral(" 09:00:00"));
    QCOMPARE(SqlExec::change(QStringLiteral("UPDATE ItemsDetail SET stockIN = ? WHERE id = ?"),
                             {stored, tested}),
             1);
    const QString id = QString::number(item);
    const double onHand = 10 + value - 3;
    const qsizetype moves = readable ? 3 : 2;

    QCOMPARE(SQLHelper::calculateStock(id).value_or(-1), onHand);
    const QList<ItemModel> items = SQLHelper::getItems(kBiz);
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().qty.toDouble(), onHand);
    QCOMPARE(SQLHelper::getlowStockItems(kBiz).size(), onHand < 6 ? 1 : 0);

    const SQLHelper::ItemLedger ledger = SQLHelper::getItemLedger(id);
    QVERIFY(ledger.ok);
    QCOMPARE(ledger.rows.size(), moves);
    QCOMPARE(ledger.stockInHand, onHand);
    for (const QList<CommonModel> &report :
         {SQLHelper::getAllItemsData(kBiz, QStringLiteral("all")), SQLHelper::getItemsReport(id)}) {
        QCOMPARE(report.size(), moves);
        QCOMPARE(report.last().runningBalance, onHand);
    }
}

// A stored row that does not read is logged by its id the first time a
// reader meets it, not again by that reader nor by the others.
void tst_AmountRule::refusedRowIsLoggedOnce()
{
    addCash(kDay1 + QStringLiteral(" 09:00:00"), 1000, 0);
    const qint64 entry = addCash(kDay1 + QStringLiteral(" 10:00:00"), 0, 0);
    SqlExec::change(QStringLiteral("UPDATE CashRegister SET cashIN = '12abc' WHERE id = ?"), {entry});
    const qint64 item = addItem();
    addMove(item, "4", "0", "10", "0", "40", kDay1 + QStringLiteral(" 09:00:00"));
    const qint64 move = addMove(item, "NaN", "0", "10", "0", "40", kDay1 + QStringLiteral(" 10:00:00"));
    const QString id = QString::number(item);

    WarningCounter warnings;
    for (int read = 0; read < 2; ++read) {
        SQLHelper::getCashRegisterEntriesBG(kBiz, kDay1);
        SQLHelper::getCashReport(kBiz, kDay1);
        SQLHelper::getCashRegisterEntries2(kBiz);
        SQLHelper::getItemLedger(id);
        SQLHelper::getAllItemsData(kBiz, QStringLiteral("all"));
        SQLHelper::getItemsReport(id);
    }
    const QString entryLine = QStringLiteral("entry with an unreadable amount left out, id %1$").arg(entry);
    const QString moveLine = QStringLiteral("move \"%1\" skipped").arg(move);
    QCOMPARE(warnings.matching(entryLine), 1);
    QCOMPARE(warnings.matching(moveLine), 1);

    // A database opened anew logs its own refusals.
    SQLHelper::closeForTesting();
    SQLHelper::getCashReport(kBiz, kDay1);
    QCOMPARE(warnings.matching(entryLine), 2);
}

QTEST_MAIN(tst_AmountRule)
#include "tst_amountrule.moc"

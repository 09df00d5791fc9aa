// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <jsonoutline.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroTask>

namespace {

// Runs the reading task to its end in a nested event loop, so the tests can stay plain functions
// while timers still fire. An empty result means the text was refused.
std::optional<JsonOutline::Node> outline(const QByteArray &text, int depth)
{
    return QCoro::waitFor(JsonOutline::read(text, depth));
}

// What the outline kept, decoded through its own slices, as one document.
QJsonValue rebuilt(const QByteArray &text, const JsonOutline::Node &node)
{
    // A node without children is a scalar, an empty container or a container below the outline's
    // depth. All three go to value at the end, which decodes the node's whole slice at once.
    if (node.kind == '[' && !node.children.isEmpty()) {
        QJsonArray out;
        for (const JsonOutline::Node &child : node.children)
            out.append(rebuilt(text, child));
        return out;
    }
    if (node.kind == '{' && !node.children.isEmpty()) {
        QJsonObject out;
        // insert replaces an earlier value of the same key, so the last of two equal keys wins, as
        // it does in Qt's parser.
        for (const JsonOutline::Node &child : node.children)
            out.insert(child.key, rebuilt(text, child));
        return out;
    }
    return JsonOutline::value(text, node);
}

} // namespace

// Holds JsonOutline against QJsonDocument: texts the parser accepts must rebuild to the same value
// at several depths and budgets, and broken texts must be refused. The remaining tests cover key
// order, giving way to the event loop, and slices of records.
class tst_JsonOutline : public QObject
{
    Q_OBJECT

private slots:
    // bytesPerTurn is static and outlives a test. Qt Test calls cleanup after each row, also after
    // a failed one, so a tiny budget does not reach the next.
    void cleanup() { JsonOutline::bytesPerTurn = 2 * 1024 * 1024; }
    void readsWhatTheParserReads_data();
    void readsWhatTheParserReads();
    void refusesWhatTheParserRefuses_data();
    void refusesWhatTheParserRefuses();
    void keysInTheTextsOrder();
    void longTextIsReadOverManyTurns();
    void sliceSkipsOnlyTheRecordThatDoesNotDecode();
};

void tst_JsonOutline::readsWhatTheParserReads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("envelope") << QByteArray(R"([{"code":200,"message":"ok","data":[{"client":[{"id":1},{"id":2}]}]}])");
    QTest::newRow("brackets in strings") << QByteArray(R"({"a":"]}{[","b":["x\"]",{"c":"\\"}]})");
    QTest::newRow("escaped key") << QByteArray(R"({"k\u00e9y":1,"tab\tkey":[true,false,null]})");
    QTest::newRow("spaces everywhere") << QByteArray(" [ { \"a\" : [ 1 , 2.5e3 , -3 ] } , [ ] , { } ] \n");
    QTest::newRow("scalar root") << QByteArray("42");
    QTest::newRow("empty containers") << QByteArray(R"([[],{},[[]],{"a":{}}])");
}

void tst_JsonOutline::readsWhatTheParserReads()
{
    QFETCH(QByteArray, text);
    // A budget of 1 breaks the reading up as finely as it can be, 7 puts the breaks at uneven
    // places, and 1 << 20 is larger than each sample text.
    for (qsizetype perTurn : {qsizetype(1), qsizetype(7), qsizetype(1 << 20)}) {
        JsonOutline::bytesPerTurn = perTurn;
        for (int depth : {1, 2, 8}) {
            const std::optional<JsonOutline::Node> node = outline(text, depth);
            QVERIFY2(node, qPrintable(QStringLiteral("per turn %1, depth %2").arg(perTurn).arg(depth)));
            // QJsonDocument takes only an array or object as its root. The added brackets turn 42
            // into [42], and at(0) takes the scalar out again.
            const QJsonValue expected = QJsonDocument::fromJson("[" + text + "]").array().at(0);
            QCOMPARE(rebuilt(text, *node), expected);
        }
    }
}

void tst_JsonOutline::refusesWhatTheParserRefuses_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("spaces only") << QByteArray("  \n");
    QTest::newRow("cut in an array") << QByteArray(R"([{"a":1},{"b":)");
    QTest::newRow("cut in a string") << QByteArray(R"([{"a":"abc)");
    // The object stands inside four arrays while the test outlines to depth 3, so the cut must be
    // noticed in text that gets no nodes of its own.
    QTest::newRow("cut below the outline") << QByteArray(R"([[[[{"a":[1,2)");
    QTest::newRow("wrong closer") << QByteArray(R"([{"a":1]])");
    QTest::newRow("wrong closer below the outline") << QByteArray(R"([[[[1}]]]])");
    QTest::newRow("two values") << QByteArray(R"({"a":1}{"b":2})");
    QTest::newRow("no colon") << QByteArray(R"({"a" 1})");
    QTest::newRow("key not a string") << QByteArray(R"({a:1})");
    QTest::newRow("no comma") << QByteArray(R"([1 2])");
    QTest::newRow("stray closer") << QByteArray("]");
    QTest::newRow("html") << QByteArray("<html><body>502 Bad Gateway</body></html>");
}

void tst_JsonOutline::refusesWhatTheParserRefuses()
{
    QFETCH(QByteArray, text);
    for (qsizetype perTurn : {qsizetype(1), qsizetype(1 << 20)}) {
        JsonOutline::bytesPerTurn = perTurn;
        QVERIFY(!outline(text, 3));
    }
}

// A key given twice counts once where it first stands; its value is the
// last one, as the parser keeps it.
void tst_JsonOutline::keysInTheTextsOrder()
{
    const QByteArray text = R"({"zeta":1,"alpha":2,"mid":3,"alpha":4})";
    const std::optional<JsonOutline::Node> node = outline(text, 1);
    QVERIFY(node);
    QStringList keys;
    for (const JsonOutline::Node &member : node->children)
        keys.append(member.key);
    // The outline keeps both alpha nodes; it is member that settles on the second one, with the
    // value 4.
    QCOMPARE(keys, QStringList({"zeta", "alpha", "mid", "alpha"}));
    const JsonOutline::Node *alpha = JsonOutline::member(*node, QStringLiteral("alpha"));
    QVERIFY(alpha);
    QCOMPARE(JsonOutline::value(text, *alpha), QJsonValue(4));
    QVERIFY(!JsonOutline::member(*node, QStringLiteral("none")));
}

// Counted in turns, not time: the loop turns after each budget of bytes.
void tst_JsonOutline::longTextIsReadOverManyTurns()
{
    QJsonArray records;
    for (int i = 0; i < 2000; ++i)
        records.append(QJsonObject{{"id", i}, {"details", QStringLiteral("entry %1 with a [bracket]").arg(i)}});
    const QByteArray text = QJsonDocument(QJsonArray{QJsonObject{{"data", QJsonArray{QJsonObject{{"Transaction", records}}}}}})
                                .toJson(QJsonDocument::Compact);
    JsonOutline::bytesPerTurn = 4096;
    int turns = 0;
    QTimer turn;
    // A timer of interval 0 fires each time the event loop comes round, so turns counts how often
    // the reader gave way.
    turn.setInterval(0);
    connect(&turn, &QTimer::timeout, this, [&] { ++turns; });
    turn.start();
    const std::optional<JsonOutline::Node> node = outline(text, 5);
    turn.stop();
    QVERIFY(node);
    // Half the full budgets is enough, which leaves room for passes without a tick: a text of
    // 100000 bytes holds 24 budgets and needs 12 turns.
    QVERIFY2(turns >= text.size() / 4096 / 2, qPrintable(QString::number(turns)));
    // The four steps go from the root array to its object, the data array, the object in it and
    // the Transaction array. That array is the fifth container, the last that depth 5 opens.
    const JsonOutline::Node &list = node->children.at(0).children.at(0).children.at(0).children.at(0);
    QCOMPARE(list.key, QStringLiteral("Transaction"));
    QCOMPARE(list.children.size(), 2000);
    // Records lie below the outline: kept as their text's place only.
    QVERIFY(list.children.at(0).children.isEmpty());
    QJsonArray tail;
    for (int i = 1990; i < 2000; ++i)
        tail.append(records.at(i));
    // 5000 lies past the 2000 records, so the slice must stop at the end and give the last ten.
    QCOMPARE(JsonOutline::slice(text, list, 1990, 5000), tail);
}

void tst_JsonOutline::sliceSkipsOnlyTheRecordThatDoesNotDecode()
{
    // Well-formed to the outline, but "nul" and "tru" are no JSON;
    // a number no double holds is read as its digits' text.
    const QByteArray text = R"([{"id":1},{"id":nul},{"id":tru},{"id":1e400},{"id":5}])";
    const std::optional<JsonOutline::Node> node = outline(text, 1);
    QVERIFY(node);
    // Starting at -1 shows that slice really writes the count.
    qsizetype undecoded = -1;
    const QJsonArray slice = JsonOutline::slice(text, *node, 0, 5, &undecoded);
    // Only the nul and tru records count as undecoded; 1e400 comes through as text.
    QCOMPARE(undecoded, 2);
    QCOMPARE(slice, QJsonArray({QJsonObject{{"id", 1}}, QJsonObject{{"id", "1e400"}}, QJsonObject{{"id", 5}}}));
}

QTEST_GUILESS_MAIN(tst_JsonOutline)
#include "tst_jsonoutline.moc"

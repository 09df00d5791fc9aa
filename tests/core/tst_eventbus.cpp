// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <eventbus.h>

#include <QCoreApplication>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// Every step posted so far has run: a witness posted last has been reached.
bool everyPostedStepRan()
{
    // Declared in this scope, so the subscription's owner lives until the wait below is over.
    QObject witness;
    bool done = false;
    // Subscribed and published after everything the caller posted. Steps run in posting order, so
    // reaching this one means the earlier ones have had their turn.
    EventBus::subscribe(QStringLiteral("w"), &witness, [&](const QString &) { done = true; });
    EventBus::publish(QStringLiteral("w"), QStringLiteral("x"));
    // Runs the event loop until the flag is set, or gives up after the default timeout and returns
    // false, which callers check with QVERIFY.
    const bool reached = QTest::qWaitFor([&] { return done; });
    // The lambda refers to a local of this function, so the topic is cleared before returning.
    EventBus::removeAll(QStringLiteral("w"));
    return reached;
}

} // namespace

// Exercises the static EventBus with real event-loop turns: publishing only posts steps, and
// listeners run once a test lets the loop spin. The tests share the topic "t", which cleanup()
// empties after each run so that no listener carries over. Where a test must show that something
// did not happen, it first waits for a step posted later and only then looks at its counters.
class TestEventBus : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void deliversInOrderInLaterSteps();
    void listenerGoesWithItsOwner();
    void failureEndsOnlyThatListener();
    void removedBeforeItsStepIsPassedOver();
    void renewalInOneTurn_data();
    void renewalInOneTurn();
    void renewingWithATest_data();
    void renewingWithATest();
};

// Qt Test calls this after every test function and every data row, including failed ones. The bus
// is reached through static functions, so its subscriptions are not tied to the test object.
void TestEventBus::cleanup()
{
    EventBus::removeAll(QStringLiteral("t"));
}

void TestEventBus::deliversInOrderInLaterSteps()
{
    QObject owner;
    QStringList seen;
    EventBus::subscribe(QStringLiteral("t"), &owner, [&](const QString &m) { seen << "a:" + m; });
    EventBus::subscribe(QStringLiteral("t"), &owner, [&](const QString &m) { seen << "b:" + m; });
    // A listener on another topic; an "x:go" in the list would mean that a message had crossed
    // topics.
    EventBus::subscribe(QStringLiteral("other"), &owner, [&](const QString &m) { seen << "x:" + m; });
    EventBus::publish(QStringLiteral("t"), QStringLiteral("go"));
    QVERIFY(seen.isEmpty()); // never inside the publisher's step
    QTRY_COMPARE(seen, (QStringList{"a:go", "b:go"}));
    EventBus::removeAll(QStringLiteral("other"));
}

void TestEventBus::listenerGoesWithItsOwner()
{
    int calls = 0;
    // Held by pointer so that the owner can be destroyed in the middle of the test, between
    // publishing and delivery.
    auto owner = std::make_unique<QObject>();
    EventBus::subscribe(QStringLiteral("t"), owner.get(), [&](const QString &) { ++calls; });
    QCOMPARE(EventBus::listenerCount(QStringLiteral("t")), 1);
    EventBus::publish(QStringLiteral("t"), QStringLiteral("m"));
    owner.reset(); // gone before its step runs
    QObject witness;
    bool done = false;
    // This second listener marks the point where the dead owner's step would already have run.
    // Without it, zero calls might only mean that the loop had not got that far.
    EventBus::subscribe(QStringLiteral("t"), &witness, [&](const QString &) { done = true; });
    EventBus::publish(QStringLiteral("t"), QStringLiteral("m"));
    QTRY_VERIFY(done);
    QCOMPARE(calls, 0);
    // The one left is the witness; the destroyed owner's listener is no longer counted.
    QCOMPARE(EventBus::listenerCount(QStringLiteral("t")), 1);
}

void TestEventBus::failureEndsOnlyThatListener()
{
    QObject owner;
    bool second = false;
    // The throwing listener is subscribed first, so its step runs ahead of the other one. The flag
    // can turn true only if the exception stopped neither the event loop nor the later step.
    EventBus::subscribe(QStringLiteral("t"), &owner,
                        [](const QString &) { throw std::runtime_error("boom"); });
    EventBus::subscribe(QStringLiteral("t"), &owner, [&](const QString &) { second = true; });
    EventBus::publish(QStringLiteral("t"), QStringLiteral("m"));
    QTRY_VERIFY(second);
}

void TestEventBus::removedBeforeItsStepIsPassedOver()
{
    // A listener that re-arms: it clears its topic and subscribes again while
    // a second message is already on its way.
    QObject owner;
    int calls = 0;
    // Declared before it is assigned because the listener inside calls arm() again; a lambda
    // cannot refer to itself through an auto variable.
    std::function<void()> arm;
    arm = [&] {
        EventBus::subscribe(QStringLiteral("t"), &owner, [&](const QString &) {
            ++calls;
            EventBus::removeAll(QStringLiteral("t"));
            arm();
        });
    };
    arm();
    EventBus::publish(QStringLiteral("t"), QStringLiteral("1"));
    QTRY_COMPARE(calls, 1);
    // The old listener was removed before the new one was added, so re-arming does not pile them
    // up.
    QCOMPARE(EventBus::listenerCount(QStringLiteral("t")), 1);
    EventBus::publish(QStringLiteral("t"), QStringLiteral("2"));
    QTRY_COMPARE(calls, 2);
    // Gives a surplus step the chance to run; a doubled subscription would push the count past 2.
    QCoreApplication::processEvents();
    QCOMPARE(calls, 2);
}

void TestEventBus::renewalInOneTurn_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QStringList>("handled");

    QTest::newRow("subscribeRenewing") << "renewing" << QStringList{"true", "true"};
    QTest::newRow("re-armed by hand") << "by hand" << QStringList{"1", "2"};
    QTest::newRow("re-armed by hand, another owner's listener goes")
        << "with another" << QStringList{"1", "2"};
    // The second message is published all the same, but by then the topic has no listener, so only
    // "1" is handled.
    QTest::newRow("removed for good") << "once" << QStringList{"1"};
}

// Two presses in one event-loop turn: a listener that renews itself after the
// first still handles the second; one that only removes its topic does not.
void TestEventBus::renewalInOneTurn()
{
    QFETCH(QString, way);
    QFETCH(QStringList, handled);

    const QString topic = QStringLiteral("t");
    QObject owner;
    QObject other;
    QStringList seen;
    int otherCalls = 0;
    std::function<void()> arm;
    if (way == QLatin1String("renewing")) {
        EventBus::subscribeRenewing(topic, &owner, QStringLiteral("true"),
                                    [&] { seen << QStringLiteral("true"); });
    } else {
        arm = [&] {
            EventBus::subscribe(topic, &owner, [&](const QString &m) {
                seen << m;
                EventBus::removeAll(topic);
                // The only difference between the "once" row and the two by-hand rows: the topic
                // is cleared either way, but here it stays empty.
                if (way != QLatin1String("once"))
                    arm();
            });
        };
        arm();
        // Subscribed after the first listener, so its step for message "1" comes second, when that
        // listener has already cleared the topic.
        if (way == QLatin1String("with another"))
            EventBus::subscribe(topic, &other, [&](const QString &) { ++otherCalls; });
    }
    const bool renewing = way == QLatin1String("renewing");
    EventBus::publish(topic, renewing ? QStringLiteral("true") : QStringLiteral("1"));
    // Published before the loop runs again, so this message is already waiting when the first one
    // is handled and the listener renews itself.
    EventBus::publish(topic, renewing ? QStringLiteral("true") : QStringLiteral("2"));
    QTRY_COMPARE(seen.size(), handled.size());
    // The wait above ends as soon as enough messages have arrived. Draining the rest brings out a
    // surplus delivery before the exact comparison.
    QVERIFY(everyPostedStepRan());
    QCOMPARE(seen, handled);
    // The renewal removed the other owner's listener before its steps ran.
    QCOMPARE(otherCalls, 0);
    QCOMPARE(EventBus::listenerCount(topic), way == QLatin1String("once") ? 0 : 1);
}

void TestEventBus::renewingWithATest_data()
{
    QTest::addColumn<QStringList>("published");
    QTest::addColumn<QStringList>("handled");
    QTest::addColumn<bool>("withAnother");

    QTest::newRow("accepted messages act, others are passed over")
        << QStringList{"a", "x", "b"} << QStringList{"a", "b"} << false;
    // The test in renewingWithATest() refuses only "x", so an empty message would get past it;
    // subscribeRenewingIf itself passes it over.
    QTest::newRow("an empty message is passed over") << QStringList{"", "a"} << QStringList{"a"} << false;
    QTest::newRow("a passed-over message leaves another owner's listener")
        << QStringList{"x"} << QStringList{} << true;
    QTest::newRow("an accepted message drops another owner's listener")
        << QStringList{"a", "a"} << QStringList{"a", "a"} << true;
}

// The listener acts on what its test lets through, each time with the message.
void TestEventBus::renewingWithATest()
{
    QFETCH(QStringList, published);
    QFETCH(QStringList, handled);
    QFETCH(bool, withAnother);

    const QString topic = QStringLiteral("t");
    QObject owner;
    QObject other;
    QStringList seen;
    EventBus::subscribeRenewingIf(
        topic, &owner, [](const QString &m) { return m != QLatin1String("x"); },
        [&](const QString &m) { seen << m; });
    if (withAnother)
        EventBus::subscribe(topic, &other, [](const QString &) {});
    for (const QString &message : std::as_const(published))
        EventBus::publish(topic, message);
    // Waiting for a number of handled messages would end at once in the row that expects none, so
    // the witness is used instead.
    QVERIFY(everyPostedStepRan());
    QCOMPARE(seen, handled);
    // Two remain only if nothing was accepted, because the first accepted message clears the topic
    // and renews just this listener. Published "x" leaves 2; published "a", "a" leaves 1.
    QCOMPARE(EventBus::listenerCount(topic), withAnother && handled.isEmpty() ? 2 : 1);
}

QTEST_GUILESS_MAIN(TestEventBus)
#include "tst_eventbus.moc"

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "settle.h"

#include "standinservice.h"

#include <eventbus.h>
#include <networkaccess.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

namespace {

int runningReplies()
{
    int running = 0;
    const auto replies = NetworkAccess::manager().findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly);
    for (const QNetworkReply *reply : replies)
        running += reply->isRunning() ? 1 : 0;
    return running;
}

int remaining(const QDeadlineTimer &deadline)
{
    return int(qMax<qint64>(1, deadline.remainingTime()));
}

} // namespace

bool Settle::networkIdle(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QSignalSpy finished(&NetworkAccess::manager(), &QNetworkAccessManager::finished);
    for (;;) {
        // What an answer resumed may post its next step rather than start it.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (runningReplies() == 0)
            return true;
        if (deadline.hasExpired())
            return false;
        finished.wait(remaining(deadline));
    }
}

void Settle::postedEvents()
{
    // A deletion may let go of more objects: a few rounds reach the end.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool Settle::busDelivered(int timeoutMs)
{
    QObject owner;
    bool arrived = false;
    const QString topic = QStringLiteral("test-delivered");
    EventBus::subscribe(topic, &owner, [&arrived](const QString &) { arrived = true; });
    EventBus::publish(topic, QStringLiteral("end"));
    return QTest::qWaitFor([&arrived] { return arrived; }, timeoutMs);
}

bool Settle::afterRequests(StandInService &service, const QString &prefix, int count,
                           const QString &method, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const auto received = [&] {
        int matching = 0;
        for (const QJsonValue &request : service.requests(prefix))
            matching += method.isEmpty() || request.toObject().value("method").toString() == method;
        return matching;
    };
    // Each look at the stand-in spins the event loop until it answers, so
    // the app's own exchanges go on meanwhile.
    if (!QTest::qWaitFor([&] { return received() >= count; }, remaining(deadline)))
        return false;
    return networkIdle(remaining(deadline));
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>

// Starts tools/stand-in-service on free loopback ports for one test and talks to
// its control interface. Every call is synchronous (it spins a local event loop).
class StandInService
{
public:
    StandInService() = default;
    ~StandInService();

    bool start();
    void stop();
    // What start() learnt (ports and host settings), for another process to
    // attach() to the same running service; attached, stop() ends nothing.
    QJsonObject readyInfo() const;
    bool attach(const QJsonObject &readyInfo);
    // The whole service process stopped and started again on the same ports,
    // keeping what its state file keeps (accounts, login tokens). Call
    // useStateFile() before the first start.
    bool restart();
    void useStateFile(const QString &path) { m_stateFile = path; }
    // The service gone for a while (a lost network): nothing listens on its
    // ports until startAgain() opens the same ones, with what its state file
    // kept. No control call meanwhile.
    void takeDown();
    bool startAgain();

    quint16 httpPort() const { return m_http; }
    quint16 socketPort() const { return m_socket; }
    quint16 pusherPort() const { return m_pusher; }
    QString httpBase() const;
    // The host settings the service printed when ready (HostSettings keys).
    QJsonObject hosts() const { return m_hosts; }
    // Writes every host setting into the preference store.
    void pointPreferencesAtMe() const;

    bool reset();
    // Queue a scripted answer for `path` (no query): status, raw body, delay.
    bool script(const QString &method, const QString &path, int status, const QByteArray &body,
                int delayMs = 0, int times = 1);
    // Requests received, oldest first: {method, path, query, headers, body, json}.
    QJsonArray requests(const QString &pathPrefix = {});
    bool emitEvent(const QString &event, const QJsonValue &data, const QString &room = {});
    // Sockets: the connected clients [{id, room, token, account, rooms, pongs, query}], the
    // events they sent [{socketId, room, event, args, at}], the server ending
    // every connection, the port closed for `downMs` and opened again, the
    // heartbeat of new connections. The calls answer how many sockets they reached (-1: failed).
    QJsonArray socketClients();
    // Emits `event` asking every client (of `room`) for an acknowledgement:
    // the reply arguments of each that answered within `timeoutMs`.
    QJsonArray askSockets(const QString &event, const QJsonValue &data, const QString &room = {},
                          int timeoutMs = 5000);
    QJsonArray socketEvents();
    int dropSockets();
    int restartSockets(int downMs);
    bool setSocketPing(int intervalMs, int timeoutMs);
    // Stops (SIGSTOP) or resumes the service process: nothing it serves
    // answers meanwhile, pings included; no control call while stopped.
    bool freeze(bool frozen);
    // Plays another device of the account (empty: the newest seeded) saving
    // `records` of the table `word` ("Client", "Transaction", ...): kept for
    // the downloads, queued for the change feed, emitted to the account's sockets.
    bool playChange(const QString &word, const QJsonArray &records, const QString &phone = {});
    // Seeds one account, replacing one with the same phone (the format is in
    // tools/stand-in-service/README.md). `loginToken`, when given, receives a
    // fresh login token of that account.
    bool seedAccount(const QJsonObject &account, QString *loginToken = nullptr);
    // Plays the phone scanning the QR code on screen: the QR login event for
    // `qrId` (empty: the newest handed out) from the account of `phone`
    // (empty: the newest seeded), after waiting up to `waitMs` for the app to
    // subscribe. True when the event reached a subscriber.
    bool scanQr(const QString &qrId = {}, const QString &phone = {}, int waitMs = 3000);
    // The device records posted for an account (empty: the newest seeded):
    // [{serverId, record, updates, at}], oldest first.
    QJsonArray deviceRecords(const QString &phone = {});
    // Entry photos: the records the photo list of the entry with `serverId`
    // answers (with `code`), and the bytes the storage serves for an object.
    // `book`: "transactions", "cash" or "invoices" (empty: the service's default).
    bool scriptPhotoList(const QString &serverId, const QJsonArray &records, int code = 200,
                         const QString &book = {});
    bool putStorageObject(const QString &objectPath, const QByteArray &body, int status = 200,
                          const QString &contentType = QStringLiteral("image/png"));
    // The storage address of an object: its path percent-encoded, with a query.
    QString storageUrl(const QString &objectPath) const;
    // The business records the business list's refresh is answered with, for
    // the account of `phone` (empty: the newest seeded).
    bool setUserBusinesses(const QJsonArray &records, const QString &phone = {});
    // The token renewal answers 401 for its next `times` calls.
    bool refuseTokenRenewal(int times = 1);
    // The failure records posted to the log endpoint, oldest first.
    QJsonArray logRecords();
    // Bulk uploads: what the service keeps per table ("business", "clients",
    // "transactions", "cash", "invoices", "items", "stock", "staff",
    // "attendance", "salary", "transactionImages", "cashImages",
    // "invoiceImages", "stockImages") for the account of `phone` (empty: the
    // newest seeded): {table: [{offline_id, serverId, writes, record}]}.
    QJsonObject uploads(const QString &table = {}, const QString &phone = {});
    // The stored rows of one table, by offline id.
    QHash<QString, QJsonObject> uploadedRows(const QString &table, const QString &phone = {});
    // Scripts the next answer(s) of one table's upload (or "photos", the photo
    // files): {path, omit: [offline ids left out], code, codeAsText, delayMs,
    // drop, afterStore (default true: store, then delay or drop), noStore,
    // times, status and emptyData (photos)}.
    bool behaveUpload(const QJsonObject &behaviour);
    // The photo files posted, oldest first: [{phone, field, filename, size, objectPath}].
    QJsonArray photoUploads();
    // Plays `deviceId` signing in to the account of `phone` (empty: the
    // newest seeded): a new login token handed to that device, which has its
    // own change-feed queue from now on. Empty on a failure.
    QString deviceToken(const QString &deviceId, const QString &phone = {});
    // What the account serves of an upload table (empty: every table), and
    // the change-feed queues by device id ("" for tokens that name no device).
    QJsonObject served(const QString &table = {}, const QString &phone = {});
    QJsonObject queues(const QString &phone = {});
    // Any control call: method, path under /__control, JSON body.
    QJsonValue control(const QByteArray &method, const QString &path,
                       const QJsonValue &body = QJsonValue());

private:
    QProcess m_process;
    quint16 m_http = 0;
    quint16 m_socket = 0;
    quint16 m_pusher = 0;
    QString m_stateFile;
    // The ports the next start asks for (0: any free one).
    quint16 m_askHttp = 0;
    quint16 m_askSocket = 0;
    quint16 m_askPusher = 0;
    bool m_down = false;
    bool m_attached = false;
    QJsonObject m_hosts;
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <commonmodel.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class PusherClient;

// One page of a download as the steps see it: the envelope's code, the records
// of the page and the link to the next one.
struct DownloadPage
{
    bool ok = false;          // an envelope of the expected shape arrived
    int code = -1;            // the envelope's code; -1 without one
    QJsonArray records;       // `data` (a plain list) or `data.data` (a page)
    // The address of the next page, already moved onto the configured base;
    // empty on the last page.
    QString nextPage;
    QString error;            // why ok is false, safe to log
};

// The login roads (QR code and password), the token exchange, the account
// sign-in and the download steps after login. One instance for the run, made
// by the root; the login screen reads it and rebuilds on changed().
class LoginService : public QObject
{
    Q_OBJECT

public:
    explicit LoginService(QObject *parent = nullptr);
    ~LoginService() override;

    void notifyListeners() { emit changed(); }

    // What a logout leaves on this device: empty local tables and an empty
    // preference store. The caller then shows the splash again.
    static void clearDeviceSession();

    // ---- Shared download plumbing (loginservice_pages.cpp) ----
    // GET of one download page with the bearer token of the preference
    // `LoginToken`. `pageShaped`: `data` is {data: [...], next_page_url} (the
    // paged steps) rather than a plain list (the business step).
    QCoro::Task<DownloadPage> requestPage(QString address, bool pageShaped = true);
    // POST of an id list (`idListBody`) to a paged download, sent without the
    // network test; a hung request gives up after 600 s.
    QCoro::Task<DownloadPage> requestPagePost(QString address, QJsonArray body);
    static inline int postTimeoutMs = 600 * 1000;
    // A `next_page_url` as the service sent it, moved onto the configured REST
    // base: its path and query only, so the bearer token never goes to a host
    // the service names. nullopt when it is not a link below the base's path.
    static std::optional<QString> pageOnBase(const QString &nextPageUrl, const QString &base);
    // A failed request or an unreadable answer ends the download.
    void stopDownload(const QString &step, const QString &why);

    // Download state shared by every download step.
    int downloadIndex = 0;
    QList<CommonModel> businessList;
    QList<CommonModel> staffList;
    QJsonArray idListBody;
    QString progressText = QStringLiteral("0");

    // ---- Login roads and token exchange (loginservice.cpp) ----

    // ---- Account sign-in, account flags, end of login (loginservice_signin.cpp) ----

    // ---- Businesses and parties (loginservice_parties.cpp) ----

    // ---- Ledger entries and cash entries (loginservice_ledgercash.cpp) ----

    // ---- Bills, items and stock moves (loginservice_billsstock.cpp) ----

    // ---- Staff, attendance and salary (loginservice_staff.cpp) ----

    // ---- Login-token renewal (loginservice_renewal.cpp) ----

signals:
    void changed();
};

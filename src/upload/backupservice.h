// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "photoupload.h"

#include <imagemodel.h>
#include <notifier.h>
#include <uploadcontext.h>

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// The service of the Backup pane: its status (the share uploaded, the last
// backup) and the manual upload chain of "Backup Now". The chain's pending
// rows and more-batches flag are this service's own (UploadContext), and a
// running chain keeps the service alive (shared ownership) until its last
// step ends, also after the pane has gone: so the service is only ever made
// by make().
class BackupService : public Notifier, public UploadContext, public std::enable_shared_from_this<BackupService>
{
    Q_OBJECT

public:
    static std::shared_ptr<BackupService> make();
    ~BackupService() override;

    // ---- pane state and status (backupservice.cpp) ----
    QString lastBackupText;
    std::optional<QString> statusText;
    bool notComplete = false;
    std::optional<QColor> statusColour;
    double syncedCount = 0;
    double totalCount = 0;
    double percentSynced = 0;
    QRegularExpression offlineIdPattern;

    // Prepares the pane: batch size, last backup, the single uploads of an
    // account not migrated, the first status refresh.
    QCoro::Task<> create();
    // Recounts what is still to upload and refreshes the status.
    QCoro::Task<> backupStatus();
    // Schedules the next status refresh (one at a time, none once disposed).
    void getCount();
    // "Backup Now".
    QCoro::Task<> rvClick();
    // The 10 s refresh delay; tests shorten it.
    static inline int refreshDelayMs = 10 * 1000;

    // ---- the manual run ----
    // A hold on the run Backup Now started: every manual step running and
    // every step handed on holds one. When the last one goes, the run has
    // ended however it ended (the last step, a failure, a time-out, a guard
    // that stops the chain): the pane is refreshed, the overlay goes and a
    // run that left rows behind says so.
    class RunLink
    {
    public:
        explicit RunLink(BackupService &service);
        RunLink(const RunLink &other);
        RunLink &operator=(const RunLink &) = delete;
        ~RunLink();

    private:
        std::shared_ptr<BackupService> m_service;
    };
    // Starts the next manual step from the event loop; the run stays open meanwhile.
    void handOn(std::function<void()> start);
    // The manual steps' request (UploadFrame::post), noting the answer.
    QCoro::Task<UploadAnswer> post(QString path, QJsonArray body, int timeoutMs);
    // Notes whether a request of the run reached the service.
    void noteAnswer(const UploadAnswer &answer);
    // A Backup Now is under way.
    bool isBackingUp() const { return m_backingUp; }
    // ---- end of the manual run ----

    bool getAutoStatus() const;
    int getListLength(const QList<QVariantMap> &rows);
    QString getFbKey(const QVariant &recordPath) const;
    // ---- end of pane state and status ----

    // ---- businesses and parties (backupservice_parties.cpp) ----
    QCoro::Task<> businessAPI();
    QCoro::Task<> newbApi(QList<QVariantMap> rows);
    QCoro::Task<> clientAPI();
    QCoro::Task<> newClientApi(QList<QVariantMap> rows);
    // ---- end of businesses and parties ----

    // ---- ledger and cash entries (backupservice_entries.cpp) ----
    QCoro::Task<> transactionAPI(bool chain);
    QCoro::Task<> cashRegisterAPI(bool chain);
    // ---- end of ledger and cash entries ----

    // ---- bills, items and stock moves (backupservice_stock.cpp) ----
    QCoro::Task<> invoiceAPI(bool chain);
    QCoro::Task<> itemsAPI(bool chain);
    QCoro::Task<> stockAPI(bool chain);
    // ---- end of bills, items and stock moves ----

    // ---- staff, attendance and salary (backupservice_staff.cpp) ----
    QCoro::Task<> sendStaff(bool chain);
    QCoro::Task<> attendanceAPI(bool chain);
    QCoro::Task<> sendSalary(bool chain);
    // ---- end of staff, attendance and salary ----

    // ---- photos (backupservice_photos.cpp) ----
    QCoro::Task<> sendImagesToStorage();
    QCoro::Task<> getUrl(ImageModel row, QString address);
    QCoro::Task<> transactionImagesAPI(bool chain);
    QCoro::Task<> cashImagesAPI(bool chain);
    QCoro::Task<> stockImagesAPI(bool chain);
    QCoro::Task<> invoiceImagesAPI(bool chain);
    // The runs of this service's ledger-photo step, one at a time.
    PhotoFlight ledgerPhotoFlight;
    // ---- end of photos ----

    // A step of this service that a renewal starts again by its name.
    using Step = std::function<void(bool chain)>;
    void addRenewalStep(const QString &stepName, Step step);

    // After a 401: renews the login token once, then starts the named step of
    // this service (not awaited). An unknown name, "devicesAPI" among them,
    // renews and starts nothing; names compare exactly.
    QCoro::Task<> refreshToken(QString stepName, bool chain);

signals:
    // The run of Backup Now has ended; `complete` when nothing is left to upload.
    void backupEnded(bool complete);

private:
    explicit BackupService(QObject *parent = nullptr);
    void installRenewalSteps();
    void linkEnded();
    QCoro::Task<> endBackup();

    QHash<QString, Step> m_steps;
    bool m_refreshScheduled = false;
    bool m_backingUp = false;
    int m_links = 0;
    // A request of the run found no service (no connection, no answer in time).
    bool m_unreachable = false;
};

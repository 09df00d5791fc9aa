// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>
#include <QPointer>

// The change notice every service gives its screens: notifyListeners()
// emits changed() at once, and nothing once the service is disposed. Inside
// a NotifyBatch the notices wait and the outermost scope's end gives one.
class Notifier : public QObject
{
    Q_OBJECT

public:
    explicit Notifier(QObject *parent = nullptr);
    ~Notifier() override;

    void notifyListeners();
    // The screen that used the service is gone: no further notice.
    void dispose();
    bool isDisposed() const { return m_disposed; }

signals:
    void changed();

private:
    friend class NotifyBatch;

    int m_batchDepth = 0;
    bool m_pending = false;
    bool m_disposed = false;
};

// Holds back a service's notices for its lifetime (a merge of many records,
// a page of a download) and gives at most one when the outermost ends.
class NotifyBatch
{
public:
    explicit NotifyBatch(Notifier *notifier);
    ~NotifyBatch();

    NotifyBatch(const NotifyBatch &) = delete;
    NotifyBatch &operator=(const NotifyBatch &) = delete;

private:
    // A batch may outlive the service (a scope around a step that deletes it).
    QPointer<Notifier> m_notifier;
};

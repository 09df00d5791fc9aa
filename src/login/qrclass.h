// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

#include <QCoro/QCoroTask>

class QLabel;
class QPushButton;

// The login screen. It reads the remote configuration when it is made and
// shows the not-migrated notice the configuration carries.
class QrClass : public QWidget
{
    Q_OBJECT

public:
    explicit QrClass(QWidget *parent = nullptr);

    // The login screen's reader of the remote configuration; started, not awaited.
    QCoro::Task<> checkupdate();

    QString noticeTitle() const { return m_noticeTitle; }
    QString linkLabel() const { return m_linkLabel; }
    QString link() const { return m_link; }

signals:
    void noticeChanged();

private:
    void showNotice();
    void openLink();

    QString m_noticeTitle;
    QString m_linkLabel;
    QString m_link;
    QLabel *m_notice = nullptr;
    QPushButton *m_linkButton = nullptr;
};

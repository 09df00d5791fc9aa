// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "more.h"

#include "moreservice.h"

#include <backup.h>
#include <backupservice.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <kitstyle.h>
#include <s.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

More::More(QWidget *parent)
    : QWidget(parent)
    , m_service(new MoreService(this))
{
    setObjectName(QStringLiteral("more"));
    KitStyle::screen(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *entries = CommonHelper::box(CommonHelper::boxDecoration2(), this);
    auto *list = new QVBoxLayout(entries);
    m_backupEntry = new QPushButton(S::of().Backup(), entries);
    m_backupEntry->setObjectName(QStringLiteral("backupEntry"));
    connect(m_backupEntry, &QPushButton::clicked, m_service, &MoreService::showbackUp);
    list->addWidget(m_backupEntry);
    list->addStretch(1);
    row->addWidget(entries, 1);
    connect(m_service, &MoreService::changed, this, &More::refresh);
    refresh();
}

void More::refresh()
{
    if (m_service->visibleBackup) {
        if (m_backup)
            return;
        m_backup = new Backup(this);
        auto service = BackupService::make();
        m_backup->setService(service);
        layout()->addWidget(m_backup);
        m_backup->show();
        service->create(); // not awaited
        return;
    }
    delete m_backup;
    m_backup = nullptr;
}

void More::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
}

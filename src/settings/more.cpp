// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "more.h"

#include "moreservice.h"

#include <backup.h>
#include <backupservice.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <kitstyle.h>
#include <notbuiltpane.h>
#include <s.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kEntriesWidth = 280;
} // namespace

More::More(QWidget *parent)
    : QWidget(parent)
    , m_service(new MoreService(this))
{
    setObjectName(QStringLiteral("more"));
    KitStyle::screen(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *entries = CommonHelper::box(CommonHelper::boxDecoration2(), this);
    entries->setFixedWidth(kEntriesWidth);
    auto *list = new QVBoxLayout(entries);
    list->setContentsMargins(entries->contentsMargins() + QMargins(16, 20, 16, 20));
    m_backupEntry = new QPushButton(S::of().Backup(), entries);
    m_backupEntry->setObjectName(QStringLiteral("backupEntry"));
    KitStyle::textButton(m_backupEntry, 16, 600, KitStyle::ink());
    connect(m_backupEntry, &QPushButton::clicked, m_service, &MoreService::showbackUp);
    list->addWidget(m_backupEntry, 0, Qt::AlignLeading);
    list->addStretch(1);
    row->addWidget(entries);

    m_area = new QVBoxLayout;
    m_area->setContentsMargins(0, 0, 0, 0);
    row->addLayout(m_area, 1);

    connect(m_service, &MoreService::changed, this, &More::refresh);
    refresh();
}

void More::refresh()
{
    if (m_service->backUpPane) {
        if (m_backup)
            return;
        delete m_placeholder;
        m_placeholder = nullptr;
        m_backup = new Backup(this);
        auto service = BackupService::make();
        m_backup->setService(service);
        m_area->addWidget(m_backup);
        m_backup->show();
        service->create(); // not awaited
        return;
    }
    // Another entry: the Backup pane goes, and its service stops refreshing.
    delete m_backup;
    m_backup = nullptr;
    if (!m_placeholder) {
        m_placeholder = new QWidget(this);
        NotBuiltPane::fill(m_placeholder, QStringLiteral("moreSettings"), S::of().settings());
        m_area->addWidget(m_placeholder);
    }
}

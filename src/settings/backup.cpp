// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "backup.h"

#include <backupservice.h>
#include <colorclass.h>
#include <commonhelper.h>
#include <decoratedbox.h>
#include <kitbutton.h>
#include <kitstyle.h>
#include <s.h>
#include <session.h>
#include <uploadvalues.h>

#include <QEvent>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace {
// Shows a BackupService's state on a card of labels with one button. setService swaps the service
// and connects its changed signal to refresh, which rewrites the texts, status colour and
// visibility from the service's current fields. The button starts the service's rvClick and, like
// the percentage, shows only while the service reports notComplete. Without a service the status
// texts are empty and both are hidden.
constexpr int kButtonWidth = 250;

// The status line is set 2 points smaller in these scripts.
int statusSize()
{
    static const QStringList smaller = {QStringLiteral("ur"), QStringLiteral("as"),
                                        QStringLiteral("sd"), QStringLiteral("ps"),
                                        QStringLiteral("ar"), QStringLiteral("fa")};
    // The whole code has to match: "ar" gives 10, while a longer form such as "ar-EG" gives 12.
    return smaller.contains(Session::languageCode) ? 10 : 12;
}
} // namespace

Backup::Backup(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("backupPane"));
    KitStyle::screen(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);

    m_card = CommonHelper::box(CommonHelper::boxDecoration(), this);
    auto *column = new QVBoxLayout(m_card);
    // Adds 20 on each side to the margins the box already has, rather than replacing them.
    column->setContentsMargins(m_card->contentsMargins() + QMargins(20, 20, 20, 20));
    column->setSpacing(12);

    m_explanation = new QLabel(m_card);
    m_explanation->setWordWrap(true);
    KitStyle::caption(m_explanation, KitStyle::Caption::Muted, 14);

    m_lastBackupTitle = new QLabel(m_card);
    KitStyle::caption(m_lastBackupTitle, KitStyle::Caption::Body, 14, QFont::Bold);

    m_lastBackup = new QLabel(m_card);
    KitStyle::caption(m_lastBackup, KitStyle::Caption::Body, 12);

    m_status = new QLabel(m_card);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);

    m_percent = new QLabel(m_card);
    m_percent->setAlignment(Qt::AlignCenter);
    KitStyle::caption(m_percent, KitStyle::Caption::Body, 12, QFont::Bold);

    // The service is looked up at the time of the click, so the button follows a later setService
    // and does nothing while there is none. The caption set here is replaced by its upper-case
    // form in refresh.
    m_button = CommonHelper::buttonRed(S::of().BackupInfo(), [this] {
        if (m_service)
            m_service->rvClick(); // not awaited
    }, m_card);
    m_button->setFixedWidth(kButtonWidth);

    column->addWidget(m_explanation);
    column->addWidget(m_lastBackupTitle);
    column->addWidget(m_lastBackup);
    column->addSpacing(8);
    column->addWidget(m_status);
    column->addWidget(m_percent);
    column->addWidget(m_button, 0, Qt::AlignHCenter);

    outer->addWidget(m_card);
    outer->addStretch(1);
    // Both calls use the labels and the button without null checks, so they have to come after
    // everything above is created.
    alignToDirection();
    refresh();
}

Backup::~Backup()
{
    // A running manual chain keeps the service; only the timed refresh ends.
    if (m_service)
        m_service->dispose();
}

void Backup::setService(std::shared_ptr<BackupService> service)
{
    // Without this check, setting the same service again would dispose it and then keep using it.
    if (m_service == service)
        return;
    if (m_service) {
        // Disconnected before dispose, so a change the old service signals while ending cannot
        // refresh the pane.
        disconnect(m_service.get(), nullptr, this, nullptr);
        m_service->dispose();
    }
    m_service = std::move(service);
    if (m_service)
        connect(m_service.get(), &BackupService::changed, this, &Backup::refresh);
    // Also runs for a null service, which clears the texts left by the previous one.
    refresh();
}

void Backup::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LayoutDirectionChange)
        alignToDirection();
    QWidget::changeEvent(event);
}

// The texts start at the pane's start side, also while a right-to-left
// language still shows English texts.
void Backup::alignToDirection()
{
    // Qt mirrors AlignLeft and AlignRight in a right-to-left widget. AlignAbsolute turns that off;
    // without it the AlignRight chosen here would end up on the left.
    const Qt::Alignment start = Qt::AlignAbsolute | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft);
    m_explanation->setAlignment(start | Qt::AlignTop);
    m_lastBackupTitle->setAlignment(start | Qt::AlignVCenter);
    m_lastBackup->setAlignment(start | Qt::AlignVCenter);
}

QString Backup::percentText(double percent)
{
    return QStringLiteral("Backup ") + UploadValues::hashDecimal(percent)
           + QStringLiteral("% Complete");
}

void Backup::refresh()
{
    const S &texts = S::of();
    m_explanation->setText(texts.backup_text());
    m_lastBackupTitle->setText(texts.LastBackup());
    m_button->setText(texts.BackupInfo().toUpper());

    const BackupService *service = m_service.get();
    m_lastBackup->setText(service ? service->lastBackupText : QString());
    m_status->setText(service ? service->statusText.value_or(QString()) : QString());
    // Set on each refresh because statusSize depends on the session's language, which can change
    // while the pane exists.
    m_status->setFont(CommonHelper::font(statusSize(), QFont::Bold));
    const QColor colour = service && service->statusColour ? *service->statusColour
                                                          : ColorClass::color(ColorClass::white);
    KitStyle::tint(m_status, colour);

    // False without a service, so the percentage and the button are then hidden as well.
    const bool notComplete = service && service->notComplete;
    m_percent->setText(service ? percentText(service->percentSynced) : QString());
    m_percent->setVisible(notComplete);
    m_button->setVisible(notComplete);
}

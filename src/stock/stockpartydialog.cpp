// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockpartydialog.h"

#include "stockinoutservice.h"

#include <picklistmodel.h>
#include <s.h>

#include <QFrame>
#include <QMouseEvent>
#include <QPropertyAnimation>

StockPartyDialog::StockPartyDialog(QWidget *window, StockInOutService *service)
    : PartyPickerDialog(window, S::of().selectParty(), true, false)
    , m_service(service)
{
    setObjectName(QStringLiteral("stockPartyDialog"));
    model()->setTitlesByName(true);
    if (m_service) {
        setSearchText(m_service->partySearchController);
        setMobileText(m_service->newPartyPhoneController);
        connect(m_service, &StockInOutService::partyDialogCloseRequested, this,
                &StockPartyDialog::accept);
    }
    rebuild();
}

void StockPartyDialog::install(StockInOutService *service, QWidget *host)
{
    if (!service)
        return;
    QObject::connect(service, &StockInOutService::partyDialogRequested, host, [host, service] {
        auto *dialog = new StockPartyDialog(host->window(), service);
        dialog->showOver();
        dialog->slideIn();
    });
}

QRect StockPartyDialog::cardGeometry() const
{
    const QRect wide = PartyPickerDialog::cardGeometry();
    const int cardWidth = qMin(kCardWidth, wide.width());
    return QRect((width() - cardWidth) / 2, wide.y(), cardWidth, wide.height());
}

void StockPartyDialog::mousePressEvent(QMouseEvent *event)
{
    // Only a choice closes it.
    event->accept();
}

void StockPartyDialog::slideIn()
{
    QFrame *panel = card();
    const QPoint rest = panel->pos();
    const int shift = panel->width() / 3;
    auto *slide = new QPropertyAnimation(panel, "pos", panel);
    slide->setDuration(kEnterMs);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setStartValue(rest + QPoint(isRightToLeft() ? -shift : shift, 0));
    slide->setEndValue(rest);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void StockPartyDialog::rebuild()
{
    if (m_service)
        showState(m_service->showClearSearch, m_service->addPartyMode, m_service->filteredParties);
}

void StockPartyDialog::searchEdited(const QString &text)
{
    if (!m_service)
        return;
    m_service->filterSearchResults(text);
    rebuild();
}

void StockPartyDialog::mobileEdited(const QString &text)
{
    if (m_service)
        m_service->setNewPartyPhone(text);
}

void StockPartyDialog::clearClicked()
{
    if (!m_service)
        return;
    m_service->clearSearch();
    rebuild();
}

void StockPartyDialog::addNewClicked()
{
    if (!m_service)
        return;
    m_service->AddClick();
    rebuild();
}

void StockPartyDialog::continueClicked()
{
    // A taken party closes the dialog through the service.
    if (m_service)
        m_service->continueNewParty();
}

void StockPartyDialog::rowPicked(const ContactsModels &row)
{
    if (m_service)
        m_service->UserSelected(row.name, row.id, row.fbId, row.phone);
}

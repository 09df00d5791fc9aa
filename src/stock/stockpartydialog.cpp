// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockpartydialog.h"

#include "stockinoutservice.h"

#include <picklistmodel.h>
#include <s.h>

#include <QFrame>
#include <QMouseEvent>
#include <QPropertyAnimation>

// Opens the party picker when the service asks for it and closes it when the service says so.
// install() ties the request to a new dialog; the constructor passes the service's search to the
// base class and ties the close request to accept(). showOver() comes before slideIn(), which
// takes the card's current place as its resting place.
StockPartyDialog::StockPartyDialog(QWidget *window, StockInOutService *service)
    : PartyPickerDialog(window, service ? service->partySearch : nullptr, S::of().selectParty(),
                        true, false)
{
    setObjectName(QStringLiteral("stockPartyDialog"));
    model()->setTitlesByName(true);
    if (service)
        connect(service, &StockInOutService::partyDialogCloseRequested, this,
                &StockPartyDialog::accept);
}

void StockPartyDialog::install(StockInOutService *service, QWidget *host)
{
    if (!service)
        return;
    // With host as context the connection ends when host is destroyed. A second install() would
    // open two dialogs per request.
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
    // In a window 1200 wide a base card of 700 becomes 500 at x 350; a base card under 500 keeps
    // its width.
    return QRect((width() - cardWidth) / 2, wide.y(), cardWidth, wide.height());
}

// The base class's handling is skipped, and accepting stops the press from reaching the parent.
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
    // A card 500 wide starts 166 to the right of its place, or to the left in right-to-left
    // layouts.
    slide->setStartValue(rest + QPoint(isRightToLeft() ? -shift : shift, 0));
    slide->setEndValue(rest);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

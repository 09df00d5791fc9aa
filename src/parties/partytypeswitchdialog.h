// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <overlaydialog.h>

#include <QPointer>

class HomeClassService;

// The confirmation before a party changes side: the title, the party's
// initial, name and stored phone, the explanation and one button that closes
// the dialog and starts the switch. A tap outside closes it unchanged.
class PartyTypeSwitchDialog : public OverlayDialog
{
    Q_OBJECT

public:
    // `newType` 1: customer to supplier, 0: supplier to customer.
    PartyTypeSwitchDialog(QWidget *window, HomeClassService *service, int newType,
                          const QString &title, const QString &text, const QString &name,
                          const QString &phone);

    // The dialog for the open party's type (the ledger menu's switch entry).
    static void openFor(QPointer<QObject> context, HomeClassService *service);

protected:
    QRect cardGeometry() const override;
};

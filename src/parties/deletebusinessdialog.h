// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <overlaydialog.h>

#include <commonmodel.h>

#include <QPointer>

class HomeClassService;
class QLineEdit;

// The confirmation of a listed business's deletion: its name typed exactly.
class DeleteBusinessDialog : public OverlayDialog
{
    Q_OBJECT

public:
    DeleteBusinessDialog(QWidget *window, HomeClassService *service, CommonModel business);
    static DeleteBusinessDialog *open(QWidget *window, HomeClassService *service,
                                      CommonModel business);

    QLineEdit *field() const { return m_field; }
    // The Delete button: the service compares, the dialog closes on a match.
    void confirm();

protected:
    QRect cardGeometry() const override;

private:
    QPointer<HomeClassService> m_service;
    CommonModel m_business;
    QLineEdit *m_field = nullptr;
};

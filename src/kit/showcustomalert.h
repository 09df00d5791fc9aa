// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "overlaydialog.h"

#include <functional>

// The alert body: a bold blue title over a thin rule, the content, and one
// "ok" action. Fills the window's width less 4 % margins; corners 2 % of it.
class ShowCustomAlert : public OverlayDialog
{
    Q_OBJECT

public:
    ShowCustomAlert(QWidget *window, const QString &title, const QString &content,
                    std::function<void()> okAction);

protected:
    QRect cardGeometry() const override;
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <overlaydialog.h>

#include <functional>

// "Delete Entry" with CANCEL and OK over the window; OK closes it and then
// runs the delete.
class DeleteEntryDialog : public OverlayDialog
{
    Q_OBJECT

public:
    DeleteEntryDialog(QWidget *window, std::function<void()> onOk);
    static DeleteEntryDialog *open(QWidget *window, std::function<void()> onOk);

protected:
    QRect cardGeometry() const override;
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <overlaydialog.h>

class MoreService;

// "Delete Business": deletes the current business once its name is typed
// exactly.
class DeleteCurrentBusinessDialog : public OverlayDialog
{
    Q_OBJECT

public:
    DeleteCurrentBusinessDialog(QWidget *window, MoreService *service, const QString &name);
};

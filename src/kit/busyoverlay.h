// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "windowoverlay.h"

// The full-window busy overlay of the login and the first downloads: a dim
// veil that takes all input, with a spinner in a card. Apart from the loading
// overlay; the process-wide busy flag mirrors whether it shows.
class BusyOverlay : public WindowOverlay
{
    Q_OBJECT

public:
    // Sets the busy flag and shows the overlay unless it already shows. The
    // status text is not shown.
    static void show(const QString &status = {});
    // Clears the busy flag and hides the overlay when it shows.
    static void dismiss();
    static bool isBusy();
    static bool isVisibleNow();
    static BusyOverlay *instance();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    BusyOverlay();

    QWidget *m_card = nullptr;
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QMainWindow>

// The application root: the one window every screen lives in.
class AppRoot : public QMainWindow
{
    Q_OBJECT

public:
    explicit AppRoot(QWidget *parent = nullptr);

    // Builds the root and shows it; returns the event loop's exit code.
    static int run(int argc, char **argv);
};

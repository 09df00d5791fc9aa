// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

class QColor;
class QString;
class ThreeDotSpinner;
class QWidget;

class OthersHelper
{
public:
    OthersHelper() = delete;

    // The small bouncing spinner of buttons and list ends: three dots of
    // `color`, size 16, one round in 1400 ms.
    static ThreeDotSpinner *showLoading(const QColor &color, QWidget *parent = nullptr);
    // A page holding that spinner, centred; the spinner named `spinnerName`.
    static QWidget *loadingPage(const QColor &color, const QString &spinnerName, QWidget *parent);
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// The business profile, a page over the home window.
class BusienssProfile : public QWidget
{
    Q_OBJECT

public:
    explicit BusienssProfile(QWidget *parent = nullptr);

    // Opens the profile of `businessId` over `window`; `closed` runs once it
    // has closed.
    static BusienssProfile *open(QWidget *window, const QString &businessId,
                                 std::function<void()> closed);
};

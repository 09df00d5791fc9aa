// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>

// Tells screens that S::load made another locale current, so that they can
// fetch a new S and translate their texts again.
class LocaleNotifier : public QObject
{
    Q_OBJECT

public:
    static LocaleNotifier *instance();

signals:
    void changed();

private:
    LocaleNotifier() = default;
};

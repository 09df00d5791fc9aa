// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QString>
#include <QWidget>

class LockScreenservice;

// The new PIN, the first of the two screens that set it.
class LockScreen : public QWidget
{
    Q_OBJECT

public:
    explicit LockScreen(const QString &tag, QWidget *parent = nullptr);

    LockScreenservice *service() const { return m_service; }

private:
    LockScreenservice *m_service = nullptr;
};

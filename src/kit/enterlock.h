// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "windowoverlay.h"

#include <QString>

class QLabel;
class QLineEdit;

// The PIN screen: a layer over the whole window that stays until the four
// figures of the stored PIN (the preference `pin`, kept as its hash) are
// typed. A wrong PIN shows "Wrong Pin" and clears the entry. With the tag
// "Splash" it covers the screen beneath and closes back to it.
class EnterLock : public WindowOverlay
{
    Q_OBJECT

public:
    EnterLock(const QString &tag, QWidget *window);

    QString tag() const { return m_tag; }
    QLineEdit *pinField() const { return m_pin; }
    QLabel *messageLabel() const { return m_message; }

signals:
    void unlocked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void check(const QString &typed);

    QString m_tag;
    QLineEdit *m_pin = nullptr;
    QLabel *m_message = nullptr;
};

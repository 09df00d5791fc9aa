// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QToolButton;

// The light bar over detail panes and dialogs: a close (×) control at the
// start, the title centred, a thin divider at the end. The accent bar of the
// pick dialogs is the title alone, white on the accent.
class KitAppBar : public QWidget
{
    Q_OBJECT

public:
    KitAppBar(const QString &title, std::function<void()> onClose, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    QToolButton *closeButton() const { return m_close; }
    // Rounds the top corners, for a bar at the top of a rounded card.
    void setTopCornerRadius(int radius);
    // Turns the bar into the accent bar: no close control, no divider.
    void setAccent();
    bool isAccent() const { return m_accent; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    QWidget *m_balance = nullptr;
    QFrame *m_divider = nullptr;
    int m_topRadius = 0;
    bool m_accent = false;
};

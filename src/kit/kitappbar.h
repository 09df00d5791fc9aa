// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

// The light bar over detail panes and dialogs: a close (×) control at the
// start, the title centred, a thin divider at the end.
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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    int m_topRadius = 0;
};

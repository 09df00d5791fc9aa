// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

// The clock of the kit's spinners: repaints about sixty times a second while
// the widget is shown and stands still while it is hidden. A spinner paints
// the frame for elapsed().
class AnimatedIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit AnimatedIndicator(QWidget *parent = nullptr);

    // Milliseconds since the widget was last shown; 0 before.
    qint64 elapsed() const { return m_clock.isValid() ? m_clock.elapsed() : 0; }
    bool isTicking() const { return m_ticker.isActive(); }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer m_ticker;
    QElapsedTimer m_clock;
};

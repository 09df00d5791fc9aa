// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

// The loading overlay's indicator: twelve dots on a ring that fade one after
// the other, one round in 1.2 s.
class FadingCircle : public QWidget
{
    Q_OBJECT

public:
    explicit FadingCircle(int size = 45, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QSize sizeHint() const override { return QSize(m_size, m_size); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_size = 45;
    QColor m_color = Qt::black;
    QTimer m_ticker;
    QElapsedTimer m_clock;
};

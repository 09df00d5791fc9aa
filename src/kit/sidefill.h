// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QAbstractButton>

// A bar or button filled with an entry's side colour: green, or the red
// gradient; its text, if any, white in the middle.
class SideFill : public QAbstractButton
{
    Q_OBJECT

public:
    explicit SideFill(int radius, QWidget *parent = nullptr);

    void setGreen(bool green);
    bool isGreen() const { return m_green; }
    QSize sizeHint() const override { return {200, 48}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_radius;
    bool m_green = true;
};

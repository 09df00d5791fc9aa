// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QAbstractButton>

// A whole row that is one control: the labels in it let the click through.
// It fills under the pointer and draws the focus frame while it has the
// keyboard focus.
class TapRow : public QAbstractButton
{
public:
    explicit TapRow(QWidget *parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

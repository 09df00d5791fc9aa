// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QAbstractButton>

// An on/off switch that only shows the state it is given; a click asks the
// owner to change it.
class ToggleSwitch : public QAbstractButton
{
public:
    explicit ToggleSwitch(const QString &name, QWidget *parent);

    void setOn(bool on);
    bool isOn() const { return m_on; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_on = false;
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <bankmodel.h>

#include <QComboBox>
#include <QList>

// The drop-down of the bank catalogue: the chosen row's logo and name, with
// neither frame nor arrow; the popup lists every row with its logo.
class BankComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit BankComboBox(QWidget *parent = nullptr);

    void setBanks(const QList<BankModel> &banks);

protected:
    void paintEvent(QPaintEvent *event) override;
};

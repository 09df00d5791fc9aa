// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "decoratedbox.h"

#include <functional>

// A box that runs an action on a click, Enter or Space.
class ClickBox : public DecoratedBox
{
public:
    ClickBox(const BoxDecoration &decoration, std::function<void()> onClick, QWidget *parent);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void()> m_onClick;
};

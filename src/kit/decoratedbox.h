// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "boxdecoration.h"

#include <QFrame>

// A plain container drawn with a BoxDecoration: the kit's cards, pills and
// strips. Its children lie inside the box; the shadow is painted in the
// contents margins it reserves for it.
class DecoratedBox : public QFrame
{
    Q_OBJECT

public:
    explicit DecoratedBox(const BoxDecoration &decoration, QWidget *parent = nullptr);

    const BoxDecoration &decoration() const { return m_decoration; }
    void setDecoration(const BoxDecoration &decoration);
    // The box itself, without the room of the shadow.
    QRect boxRect() const;
    // Draws the focus frame while the box or a control inside it has the
    // focus: for boxes that take the keys and boxes that hold frameless fields.
    void setShowsFocus(bool shows);
    bool showsFocus() const { return bool(m_focusWatch); }
    bool holdsFocus() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BoxDecoration m_decoration;
    QMetaObject::Connection m_focusWatch;
};

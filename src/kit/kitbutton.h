// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "boxdecoration.h"

#include <QAbstractButton>

// The kit's buttons: a decorated box with an optional icon and a text, painted
// in one piece so that no style sheet of an ancestor changes their look.
class KitButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit KitButton(QWidget *parent = nullptr);

    void setDecoration(const BoxDecoration &decoration);
    const BoxDecoration &decoration() const { return m_decoration; }
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    // Room between the icon and the text, and after the text.
    void setIconGap(int gap);
    void setTrailingGap(int gap);
    // The icon after the text in reading order (a drop-down's arrow).
    void setIconAfterText(bool after);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as painted: elided at its own end when the box is too narrow,
    // the whole text then in the tooltip.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    BoxDecoration m_decoration;
    QColor m_textColor = Qt::white;
    int m_iconGap = 10;
    int m_trailingGap = 0;
    bool m_iconAfterText = false;
    bool m_hovered = false;
    bool m_keyboardFocus = false;
    bool m_ownToolTip = false;
};

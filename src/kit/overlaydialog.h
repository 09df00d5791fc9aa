// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QDialog>

class QFrame;

// A modal dialog drawn over the whole window: a dimmed veil with a card in the
// middle. A click on the veil, outside the card, closes it.
class OverlayDialog : public QDialog
{
    Q_OBJECT

public:
    explicit OverlayDialog(QWidget *window);

    QFrame *card() const { return m_card; }
    // Shows the dialog over its window without blocking the caller.
    void showOver();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Where the card stands, given the veil's size.
    virtual QRect cardGeometry() const;

private:
    void fitToWindow();

    QFrame *m_card = nullptr;
};

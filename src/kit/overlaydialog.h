// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "windowoverlay.h"

class QFrame;

// A modal dialog drawn inside its window: a child layer that dims the whole
// window and holds a card in the middle. Being a child, it needs no
// translucent top-level window, so the window stays visible behind the veil
// with or without a compositor. A click on the veil, outside the card, or
// Escape closes it; Tab goes round the card's controls only.
class OverlayDialog : public WindowOverlay
{
    Q_OBJECT

public:
    enum DialogCode { Rejected, Accepted };

    explicit OverlayDialog(QWidget *window);

    QFrame *card() const { return m_card; }
    Layer layer() const override { return Layer::Dialog; }
    // Shows the dialog over its window without blocking the caller.
    void showOver();
    int result() const { return m_result; }

public slots:
    void accept() { done(Accepted); }
    void reject() { done(Rejected); }
    // Hides the dialog, gives the focus back and reports `result`; deletes
    // the dialog when it has Qt::WA_DeleteOnClose.
    void done(int result);

signals:
    void finished(int result);
    void accepted();
    void rejected();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    // Where the card stands, given the veil's size.
    virtual QRect cardGeometry() const;

private:
    QList<QWidget *> focusChain() const;
    QWidget *firstStop(const QList<QWidget *> &chain) const;
    void placeCard();

    QFrame *m_card = nullptr;
    QPointer<QWidget> m_previousFocus;
    int m_result = Rejected;
};

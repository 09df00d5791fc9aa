// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QWidget>

class DecoratedBox;
class PinBoxes;
class QLabel;
class QVBoxLayout;

// What the PIN screens share: the half-black veil over the screen beneath, a
// 400 × 400 card in its centre with the lock icon, a title and the PIN boxes,
// and no way back: Escape and the back key or button do nothing. Subclasses
// add their own rows under the boxes and say when the panel shows.
class PinScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCardSize = 400;

    PinBoxes *boxes() const { return m_boxes; }
    QLabel *title() const { return m_title; }
    DecoratedBox *card() const { return m_card; }
    bool panelShown() const { return m_panelShown; }

protected:
    explicit PinScreen(QWidget *parent = nullptr);
    ~PinScreen() override;

    // Veil and card, or nothing at all (a transparent area).
    void setPanelShown(bool shown);
    QVBoxLayout *cardLayout() const { return m_cardLayout; }
    // Title and prompt ink: white on the dark theme, black on the light one.
    static QColor textColor();
    // The texts again after a language change.
    virtual void retranslateUi() = 0;

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private slots:
    void keepFocus(QWidget *old, QWidget *now);

private:
    // Gives the entry the keys after this turn, when nothing holds them then.
    void takeFocusSoon();

    DecoratedBox *m_card = nullptr;
    QVBoxLayout *m_cardLayout = nullptr;
    QLabel *m_title = nullptr;
    PinBoxes *m_boxes = nullptr;
    bool m_panelShown = true;
};

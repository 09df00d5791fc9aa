// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

// The PIN entry of the lock screens: four boxes in a row, and the entry they
// stand for. It takes the keyboard focus and accepts the ASCII digits and
// Backspace only, at most four. The digits stay in memory: nothing echoes
// them, there is no context menu, no clipboard and no input-method text.
// Which boxes are filled is the screen's choice (setFilled), since after a
// wrong PIN the boxes empty while the entry keeps its digits. The row mirrors
// in a right-to-left layout.
class PinBoxes : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLength = 4;
    static constexpr int kBox = 40;
    static constexpr int kGap = 10;
    static constexpr int kRadius = 10;

    explicit PinBoxes(QWidget *parent = nullptr);
    ~PinBoxes() override;

    const QString &text() const { return m_text; }
    void clear();

    int filled() const { return m_filled; }
    void setFilled(int count);
    // Box `index` (0 for the first digit) within this widget, mirrored right to left.
    QRect boxRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void textChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void wipe();

    QString m_text;
    int m_filled = 0;
};

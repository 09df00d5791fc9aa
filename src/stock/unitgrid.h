// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <itemmodel.h>

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

// The unit tiles of the unit dialogs, painted in one widget: rounded grey
// tiles at most 150 wide and half as high, the chosen unit's outlined in the
// accent. Columns run with the layout direction. A click or Enter on a tile
// picks it.
class UnitGrid : public QWidget
{
    Q_OBJECT

public:
    explicit UnitGrid(QWidget *parent = nullptr);

    static constexpr int kMaxTileWidth = 150;
    static constexpr int kColumnGap = 10;
    static constexpr int kRowGap = 15;

    void setUnits(const QList<ItemModel> &units, const std::optional<QString> &selectedCode);
    const QList<ItemModel> &units() const { return m_units; }
    // The tile of the selected code; -1 when none is.
    int markedIndex() const { return m_marked; }
    QRect tileRect(int index) const;
    int tileAt(const QPoint &point) const;
    int columns() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void unitPicked(const ItemModel &unit);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    int columnsFor(int width) const;
    QSizeF tileSize(int width) const;

    QList<ItemModel> m_units;
    int m_marked = -1;
    int m_hovered = -1;
    int m_current = -1; // the keyboard's tile
};

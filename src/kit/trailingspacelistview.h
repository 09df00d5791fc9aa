// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QListView>

// A list view that scrolls a blank band of `space` pixels past its last row,
// so the last row can be brought up off the bottom edge. The rows stay
// uniform; the band is scroll range, not a row.
class TrailingSpaceListView : public QListView
{
    Q_OBJECT

public:
    explicit TrailingSpaceListView(int space, QWidget *parent = nullptr);

    int trailingSpace() const { return m_space; }

protected:
    void updateGeometries() override;

private:
    int m_space = 0;
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QLabel>

// A one-line label that never widens its pane: a text longer than the width
// is elided and the whole text becomes the tooltip. The ellipsis goes at the
// text's own end (a Latin name keeps its start in a right-to-left layout);
// paths elide in the middle so their start and end stay readable.
class ElidingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidingLabel(QWidget *parent = nullptr);

    // Hides QLabel's: the tooltip follows the text at once.
    void setText(const QString &text);
    void setElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode elideMode() const { return m_mode; }
    // What is painted at the present width.
    QString shownText() const;
    bool isElided() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void updateToolTip();

    Qt::TextElideMode m_mode = Qt::ElideRight;
    bool m_ownToolTip = false;
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QLabel;

// The bar along the bottom of the root window with one short message. A new
// one takes the place of the one showing.
class SnackBar : public QWidget
{
    Q_OBJECT

public:
    SnackBar(const QString &text, const QColor &background, QWidget *window);

    // Shows it over `window` for `milliseconds`, replacing any bar there.
    void present(int milliseconds = 4000);
    QString text() const;
    QColor background() const { return m_background; }
    // The bar showing in `window`, or nullptr.
    static SnackBar *current(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QColor m_background;
    QLabel *m_label = nullptr;
    quint64 m_showing = 0;
};

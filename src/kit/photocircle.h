// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A photo in a circle with a camera badge at its lower right; a click, Enter
// or Space asks for a new photo.
class PhotoCircle : public QAbstractButton
{
public:
    enum class Badge {
        Overhanging, // the badge reaches past the circle, on the surface colour
        Inset,       // the badge sits inside the circle's box, ringed in white,
                     // and a person stands in for a missing picture
    };
    PhotoCircle(int diameter, Badge badge, QWidget *parent);

    void setPicture(const QPixmap &picture);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void paintOverhanging(QPainter *painter);
    void paintInset(QPainter *painter);

    int m_diameter;
    Badge m_badge;
    QPixmap m_picture;
};

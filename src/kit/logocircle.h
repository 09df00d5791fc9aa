// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QImage>
#include <QWidget>

// A round logo on a grey disc: the image, filling the circle, when there is
// one, else a picture in its middle.
class LogoCircle : public QWidget
{
    Q_OBJECT

public:
    LogoCircle(int diameter, QWidget *parent);

    // `image` fills the circle; a null image shows the picture instead.
    void setImage(const QImage &image);
    // The resource drawn in the middle at `share` of the diameter.
    void setPicture(const QString &resource, qreal share);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    QString m_picture;
    qreal m_share = 0.5;
};

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QPointer>
#include <QWidget>

class PhotoSlotsBox;
class StockInOutService;

// The entry form's photo box: the camera (green for a stock in, red for a
// stock out) while there is room, "Photo" while there is none, and the three
// slots with their remove marks, download marks and spinners. A tap on the
// strip opens the viewer, anywhere else in the box picks a photo.
class StockInOutPhotos : public QWidget
{
    Q_OBJECT

public:
    explicit StockInOutPhotos(QWidget *parent = nullptr);

    void setService(StockInOutService *service);
    PhotoSlotsBox *box() const { return m_box; }

private:
    void refresh();

    QPointer<StockInOutService> m_service;
    PhotoSlotsBox *m_box = nullptr;
    QMetaObject::Connection m_changed;
};

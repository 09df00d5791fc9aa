// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "stockinoutphotos.h"

#include "stockinoutservice.h"

#include <colorclass.h>
#include <photoactivity.h>
#include <photoslotsbox.h>

#include <QHBoxLayout>

namespace {

// Connects a photo slot widget to the stock entry service. Clicks and slot requests go out to the
// service, or to the photo viewer for the strip, and the service's changed signal comes back to
// refresh, which hands the box its whole slot state again. With no service set, the handlers do
// nothing and the box is drawn empty.
constexpr QSize kThumb(30, 30);

} // namespace

StockInOutPhotos::StockInOutPhotos(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_box = new PhotoSlotsBox(kThumb, this);
    m_box->setObjectName(QStringLiteral("stockPhotoBox"));
    m_box->setWord(QStringLiteral("Photo"));
    m_box->setMinimumSize(160, 50);
    layout->addWidget(m_box);

    connect(m_box, &QAbstractButton::clicked, this, [this] {
        // m_service is a QPointer and turns null when the service is destroyed, so it is tested at
        // each click rather than once at connect time.
        if (m_service)
            m_service->getImages(); // not awaited
    });
    connect(m_box, &PhotoSlotsBox::stripClicked, this, [this] {
        if (m_service)
            PhotoActivity::open(window(), m_service->imageList);
    });
    connect(m_box, &PhotoSlotsBox::downloadRequested, this, [this](int slot) {
        if (m_service)
            m_service->getTrxImagesById(QString::number(slot)); // not awaited
    });
    connect(m_box, &PhotoSlotsBox::removeRequested, this, [this](int slot) {
        if (!m_service)
            return;
        const QPointer<QObject> over(this);
        if (slot == 1)
            m_service->picOneDeleteDialog(over);
        else if (slot == 2)
            m_service->picTwoDeleteDialog(over);
        else if (slot == 3)
            m_service->picThreeDeleteDialog(over);
    });
    refresh();
}

void StockInOutPhotos::setService(StockInOutService *service)
{
    // Without this a replaced service would go on triggering refresh. The stored handle is enough
    // to disconnect, so the old service need not exist any more.
    if (m_changed)
        disconnect(m_changed);
    m_service = service;
    if (m_service)
        m_changed = connect(m_service, &StockInOutService::changed, this, &StockInOutPhotos::refresh);
    refresh();
}

void StockInOutPhotos::refresh()
{
    if (!m_service) {
        m_box->setSlots(0, {}, QColor(ColorClass::balanceGreen));
        return;
    }
    const StockInOutService &s = *m_service;
    // Any direction other than "green", an empty one included, gives the red camera.
    const QColor camera(s.direction == QLatin1String("green") ? ColorClass::amountGreen
                                                              : ColorClass::amountRed);
    m_box->setSlots(int(s.imageList.size()),
                    {PhotoSlotsBox::Slot{s.picOneFile, s.picOneLoading, false},
                     PhotoSlotsBox::Slot{s.picTwoFile, s.picTwoLoading, false},
                     PhotoSlotsBox::Slot{s.picThreeFile, s.picThreeLoading, false}},
                    camera);
}

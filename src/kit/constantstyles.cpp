// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "constantstyles.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>

// Gives a scroll area touch flicking with a soft vertical edge, and switches item views to
// per-pixel movement first. A null area is ignored. The gesture and its settings belong to the
// viewport, so both are applied there.
void physicsCommon(QAbstractScrollArea *area)
{
    if (!area)
        return;
    if (auto *view = qobject_cast<QAbstractItemView *>(area)) {
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->verticalScrollBar()->setSingleStep(20);
    }
    // Touch only: a mouse drag keeps selecting and clicking rows as desktop users expect.
    QScroller::grabGesture(area->viewport(), QScroller::TouchGesture);
    QScroller *scroller = QScroller::scroller(area->viewport());
    // Starts from the current properties, so metrics not set below keep their values.
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootWhenScrollable));
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    properties.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.5);
    // Distances are fractions of the viewport: at 400 pixels high, a drag can pass the edge by 100
    // and a flick by 60, with the overshoot animation taking 0.4 seconds.
    properties.setScrollMetric(QScrollerProperties::OvershootDragDistanceFactor, 0.25);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.15);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollTime, 0.4);
    scroller->setScrollerProperties(properties);
}

// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPixmap>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <memory>

// A paint device that keeps what was painted on it instead of pixels: each
// run of text the text layout handed over (its place, its direction, its
// characters) and each picture with its target, so a test can read what a
// delegate or widget drew, in the order it stands on screen.
class PaintRecorder : public QPaintDevice
{
public:
    struct Run
    {
        QRectF box;        // from the run's left edge, ascent to descent
        QString text;      // in reading order
        bool rightToLeft = false;
    };
    struct Picture
    {
        QRectF target;
        QImage image;
    };
    // The runs of one line, as the eye meets them from the left.
    struct Line
    {
        QList<Run> runs;
        QRectF box;
        QString visual;    // the characters as they stand on screen, from the left
        bool anyRightToLeft() const
        {
            return std::any_of(runs.cbegin(), runs.cend(), [](const Run &r) { return r.rightToLeft; });
        }
        bool anyLeftToRight() const
        {
            return std::any_of(runs.cbegin(), runs.cend(), [](const Run &r) { return !r.rightToLeft; });
        }
    };

    explicit PaintRecorder(const QSize &size)
        : m_size(size)
        , m_engine(new Engine(this))
    {
    }

    QPaintEngine *paintEngine() const override { return m_engine.get(); }
    QSize size() const { return m_size; }

    QList<Run> runs;
    QList<Picture> pictures;

    // Every run whose middle lies within the band `top`..`bottom`, as one line.
    Line lineAt(qreal top, qreal bottom) const
    {
        Line line;
        for (const Run &run : runs) {
            const qreal middle = run.box.center().y();
            if (middle >= top && middle <= bottom)
                line.runs.append(run);
        }
        std::sort(line.runs.begin(), line.runs.end(),
                  [](const Run &a, const Run &b) { return a.box.left() < b.box.left(); });
        for (const Run &run : std::as_const(line.runs)) {
            line.box = line.box.isNull() ? run.box : line.box.united(run.box);
            QString shown = run.text;
            // The isolate marks take no room on screen.
            shown.removeIf([](QChar c) { return c.unicode() >= 0x2066 && c.unicode() <= 0x2069; });
            // A run set right to left shows its characters backwards, and
            // its brackets and chevrons turned.
            if (run.rightToLeft) {
                std::reverse(shown.begin(), shown.end());
                for (QChar &c : shown)
                    c = c.mirroredChar();
            }
            line.visual += shown;
        }
        return line;
    }

    // The line holding `part` anywhere in its characters.
    Line lineWith(const QString &part) const
    {
        for (const Run &run : runs) {
            if (run.text.contains(part))
                return lineAt(run.box.top(), run.box.bottom());
        }
        return {};
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmNumColors:
            return 0xffffff;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(PaintRecorder *device)
            : QPaintEngine(QPaintEngine::AllFeatures)
            , m_device(device)
        {
        }

        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
        }
        void drawPixmap(const QRectF &target, const QPixmap &pixmap, const QRectF &) override
        {
            m_device->pictures.append({m_transform.mapRect(target), pixmap.toImage()});
        }
        void drawTextItem(const QPointF &at, const QTextItem &item) override
        {
            const QRectF box(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            m_device->runs.append({m_transform.mapRect(box), item.text(),
                                   bool(item.renderFlags() & QTextItem::RightToLeft)});
        }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        Type type() const override { return QPaintEngine::User; }

    private:
        PaintRecorder *m_device;
        QTransform m_transform;
    };

    QSize m_size;
    std::unique_ptr<Engine> m_engine;
};

// Whether a one-colour chevron or arrow picture points to the right: its
// open end, the tallest column of ink, stands at its left.
inline bool pointsRight(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const auto extent = [&image](int x) {
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            if (qAlpha(image.pixel(x, y)) > 128) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        return top < 0 ? -1 : bottom - top;
    };
    int first = 0;
    while (first < image.width() && extent(first) < 0)
        ++first;
    int last = image.width() - 1;
    while (last > first && extent(last) < 0)
        --last;
    return extent(first) > extent(last);
}

#pragma once

#include "plot/PlotMapping.h"

#include <QImage>
#include <QPoint>

namespace chromamatch {

// Pixels that are not background although they lie outside the frame and
// the layout's title, axis and legend areas; first is the first of them.
struct StrayPixels {
    int count = 0;
    int checked = 0;
    QPoint first{-1, -1};
};

inline StrayPixels FindStrayPixels(const QImage& image, const PlotLayout& l)
{
    StrayPixels result;
    // The frame's border is stroked on its edge and spills over by a pixel.
    const QRectF frame = l.frame.adjusted(-2, -2, 2, 2);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRectF pixel(x, y, 1, 1);
            if (frame.intersects(pixel) || l.title.intersects(pixel) || l.leftAxis.intersects(pixel) ||
                l.bottomAxis.intersects(pixel) || l.legend.intersects(pixel))
                continue;
            ++result.checked;
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff && result.count++ == 0)
                result.first = QPoint(x, y);
        }
    return result;
}

}  // namespace chromamatch

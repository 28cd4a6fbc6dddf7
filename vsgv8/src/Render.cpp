#include "Render.h"

#include <algorithm>
#include <vector>

namespace vsgv8 {

bool IsRenderTarget(const QImage& image)
{
    const QImage::Format format = image.format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

QImage RenderPage(const Page& page, const LookupTable& lookup, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    RenderPage(page, lookup, image);
    return image;
}

void RenderPage(const Page& page, const LookupTable& lookup, QImage& image)
{
    const QSize size = image.size();
    if (size.isEmpty() || page.Width() <= 0 || page.Height() <= 0) {
        image.fill(0xff000000u);
        return;
    }

    const double scale = std::min(static_cast<double>(size.width()) / page.Width(),
                                  static_cast<double>(size.height()) / page.Height());
    const int width = std::clamp(static_cast<int>(page.Width() * scale + 0.5), 1, size.width());
    const int height = std::clamp(static_cast<int>(page.Height() * scale + 0.5), 1, size.height());
    const int left = (size.width() - width) / 2;
    const int top = (size.height() - height) / 2;
    // Black bars only where the page does not reach.
    for (int j = 0; j < size.height(); ++j) {
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(j));
        if (j < top || j >= top + height) {
            std::fill_n(line, size.width(), 0xff000000u);
        } else {
            std::fill_n(line, left, 0xff000000u);
            std::fill_n(line + left + width, size.width() - left - width, 0xff000000u);
        }
    }

    // Page column and row under the centre of each image pixel.
    std::vector<int> columns(width);
    for (int i = 0; i < width; ++i)
        columns[i] = std::min(static_cast<int>((i + 0.5) * page.Width() / width), page.Width() - 1);
    const bool identity = width == page.Width();

    for (int j = 0; j < height; ++j) {
        const int row = std::min(static_cast<int>((j + 0.5) * page.Height() / height), page.Height() - 1);
        const std::uint8_t* source = page.Row(row);
        auto* target = reinterpret_cast<std::uint32_t*>(image.scanLine(top + j)) + left;
        if (identity) {
            for (int i = 0; i < width; ++i)
                target[i] = lookup[source[i]];
        } else {
            for (int i = 0; i < width; ++i)
                target[i] = lookup[source[columns[i]]];
        }
    }
}

}  // namespace vsgv8

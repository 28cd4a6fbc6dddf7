#include "Render.h"

#include <algorithm>
#include <vector>

namespace vsgv8 {

QImage RenderPage(const Page& page, const LookupTable& lookup, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(0xff000000u);
    if (size.isEmpty() || page.Width() <= 0 || page.Height() <= 0)
        return image;

    const double scale = std::min(static_cast<double>(size.width()) / page.Width(),
                                  static_cast<double>(size.height()) / page.Height());
    const int width = std::clamp(static_cast<int>(page.Width() * scale + 0.5), 1, size.width());
    const int height = std::clamp(static_cast<int>(page.Height() * scale + 0.5), 1, size.height());
    const int left = (size.width() - width) / 2;
    const int top = (size.height() - height) / 2;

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
    return image;
}

}  // namespace vsgv8

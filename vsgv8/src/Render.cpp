#include "Render.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace vsgv8 {

namespace {

// Where the page lies in an image of `size`.
struct Placement {
    int left;
    int top;
    int width;
    int height;
};

Placement Place(const Page& page, QSize size)
{
    const double scale =
        std::min(static_cast<double>(size.width()) / page.Width(), static_cast<double>(size.height()) / page.Height());
    const int width = std::clamp(static_cast<int>(page.Width() * scale + 0.5), 1, size.width());
    const int height = std::clamp(static_cast<int>(page.Height() * scale + 0.5), 1, size.height());
    return {(size.width() - width) / 2, (size.height() - height) / 2, width, height};
}

// Page row or column under the centre of image pixel i of the placed page.
int Source(int i, int pageLength, int placedLength)
{
    return std::min(static_cast<int>((i + 0.5) * pageLength / placedLength), pageLength - 1);
}

std::optional<PixelFormat> FormatOf(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return PixelFormat::Rgb8;
    case QImage::Format_RGB30:
    case QImage::Format_A2RGB30_Premultiplied:
        return PixelFormat::Rgb10;
    case QImage::Format_BGR30:
    case QImage::Format_A2BGR30_Premultiplied:
        return PixelFormat::Bgr10;
    default:
        return std::nullopt;
    }
}

}  // namespace

bool IsRenderTarget(const QImage& image) { return FormatOf(image.format()).has_value(); }

QImage RenderPage(const Page& page, const LookupTable& lookup, QSize size, QImage::Format format)
{
    QImage image(size, format);
    RenderPage(page, lookup, image, image.rect());
    return image;
}

void RenderPage(const Page& page, const LookupTable& lookup, QImage& image, const QRect& requested)
{
    const QRect area = requested & image.rect();
    const std::optional<PixelFormat> format = FormatOf(image.format());
    if (area.isEmpty() || !format)
        return;
    const std::uint32_t black = BlackPixel(*format);
    if (page.Width() <= 0 || page.Height() <= 0) {
        for (int j = area.top(); j <= area.bottom(); ++j)
            std::fill_n(reinterpret_cast<std::uint32_t*>(image.scanLine(j)) + area.left(), area.width(), black);
        return;
    }
    const Placement p = Place(page, image.size());
    const bool identity = p.width == page.Width();

    // Page column of each image column of the area inside the page.
    const int first = std::max(area.left(), p.left);
    const int last = std::min(area.right(), p.left + p.width - 1);
    std::vector<int> columns;
    if (!identity)
        for (int i = first; i <= last; ++i)
            columns.push_back(Source(i - p.left, page.Width(), p.width));

    // The tile of every index the page may hold, made before the loop.
    std::array<const ScreenTile*, LookupTable::Size> tiles{};
    for (int index = 0; index < LookupTable::Size; ++index)
        if (!page.Extent(static_cast<std::uint8_t>(index)).Empty())
            tiles[static_cast<std::size_t>(index)] = &lookup.Tile(index, *format);

    for (int j = area.top(); j <= area.bottom(); ++j) {
        auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(j));
        if (j < p.top || j >= p.top + p.height || first > last) {
            std::fill_n(line + area.left(), area.width(), black);
            continue;
        }
        // Black bars only where the page does not reach.
        std::fill_n(line + area.left(), first - area.left(), black);
        std::fill_n(line + last + 1, area.right() - last, black);
        const std::uint8_t* source = page.Row(Source(j - p.top, page.Height(), p.height));
        std::uint32_t* target = line + first;
        if (identity) {
            const std::uint8_t* from = source + (first - p.left);
            for (int i = 0; i <= last - first; ++i)
                target[i] = tiles[from[i]]->At(first + i, j);
        } else {
            for (int i = 0; i <= last - first; ++i)
                target[i] = tiles[source[columns[i]]]->At(first + i, j);
        }
    }
}

QRect ImageArea(const Page& page, QSize size, const PixelRect& dirty)
{
    if (dirty.Empty() || page.Width() <= 0 || page.Height() <= 0 || size.isEmpty())
        return {};
    const Placement p = Place(page, size);
    const double sx = static_cast<double>(p.width) / page.Width();
    const double sy = static_cast<double>(p.height) / page.Height();
    // One pixel more on each side for the rounding of the nearest pixel.
    const int left = p.left + static_cast<int>(std::floor(dirty.left * sx)) - 1;
    const int top = p.top + static_cast<int>(std::floor(dirty.top * sy)) - 1;
    const int right = p.left + static_cast<int>(std::ceil(dirty.right * sx)) + 1;
    const int bottom = p.top + static_cast<int>(std::ceil(dirty.bottom * sy)) + 1;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & QRect(QPoint(0, 0), size);
}

}  // namespace vsgv8

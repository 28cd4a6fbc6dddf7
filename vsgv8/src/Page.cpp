#include "Page.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vsgv8 {

PixelRect PixelRect::United(const PixelRect& other) const
{
    if (Empty())
        return other;
    if (other.Empty())
        return *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
        std::max(bottom, other.bottom)};
}

Page::Page(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, 0)
{
    extents_[0] = Whole();
}

void Page::Clear(std::uint8_t index)
{
    std::memset(pixels_.data(), index, pixels_.size());
    extents_.fill(PixelRect{});
    extents_[index] = Whole();
    ++generation_;
}

namespace {

// First and last integer n with lo <= n + 0.5 - offset <= hi, clamped to
// [-1, limit] before conversion so that huge shapes stay defined.
struct Span {
    int first;
    int last;
};

Span CentresWithin(double lo, double hi, double offset, int limit)
{
    const double first = std::ceil(lo + offset - 0.5);
    const double last = std::floor(hi + offset - 0.5);
    return {static_cast<int>(std::clamp(first, -1.0, static_cast<double>(limit))),
        static_cast<int>(std::clamp(last, -1.0, static_cast<double>(limit)))};
}

}  // namespace

PixelRect Page::FillEllipse(double x, double y, double width, double height, std::uint8_t index)
{
    PixelRect filled;
    const double a = width / 2;
    const double b = height / 2;
    if (!(a > 0) || !(b > 0))
        return filled;
    const double halfW = width_ / 2.0;
    const double halfH = height_ / 2.0;

    // Rows whose centre, halfH - (row + 0.5) up from the page centre, lies
    // within b of y.
    const Span rows = CentresWithin(halfH - y - b, halfH - y + b, 0.0, height_);
    for (int row = std::max(rows.first, 0); row <= std::min(rows.last, height_ - 1); ++row) {
        const double dy = (halfH - (row + 0.5) - y) / b;
        const double halfSpan = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        const Span columns = CentresWithin(x - halfSpan, x + halfSpan, halfW, width_);
        const int first = std::max(columns.first, 0);
        const int last = std::min(columns.last, width_ - 1);
        if (first > last)
            continue;
        std::memset(pixels_.data() + static_cast<std::size_t>(row) * width_ + first, index,
            static_cast<std::size_t>(last - first + 1));
        filled = filled.United({first, row, last + 1, row + 1});
    }
    if (!filled.Empty()) {
        extents_[index] = extents_[index].United(filled);
        ++generation_;
    }
    return filled;
}

}  // namespace vsgv8

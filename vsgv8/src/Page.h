#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vsgv8 {

// A rectangle of page pixels; right and bottom are exclusive.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
    PixelRect United(const PixelRect& other) const;
};

// A drawing page: one palette index per pixel, rows from the top.
class Page {
public:
    Page(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelRect Whole() const { return {0, 0, width_, height_}; }
    const std::uint8_t* Row(int row) const { return pixels_.data() + static_cast<std::size_t>(row) * width_; }
    std::uint8_t At(int column, int row) const { return Row(row)[column]; }

    // Counts every change of the pixels, so that a caller can tell whether
    // the page is still as it left it.
    std::uint64_t Generation() const { return generation_; }

    // A rectangle that holds every pixel of the palette index (it may hold
    // more): a change of that index's colour shows only there.
    PixelRect Extent(std::uint8_t index) const { return extents_[index]; }

    void Clear(std::uint8_t index);

    // Fills the ellipse of the given width and height centred at (x, y), in
    // pixels from the page centre with y up; a pixel is filled when its
    // centre lies inside or on the ellipse. Sizes must be finite and >= 0.
    // Returns the rectangle of the pixels it filled.
    PixelRect FillEllipse(double x, double y, double width, double height, std::uint8_t index);

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::array<PixelRect, 256> extents_{};
    std::uint64_t generation_ = 0;
};

}  // namespace vsgv8

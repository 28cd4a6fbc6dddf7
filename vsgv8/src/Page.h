#pragma once

#include <cstdint>
#include <vector>

namespace vsgv8 {

// A drawing page: one palette index per pixel, rows from the top.
class Page {
public:
    Page(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::uint8_t* Row(int row) const { return pixels_.data() + static_cast<std::size_t>(row) * width_; }
    std::uint8_t At(int column, int row) const { return Row(row)[column]; }

    // Counts every change of the pixels, so that a caller can tell whether
    // the page is still as it left it.
    std::uint64_t Generation() const { return generation_; }

    void Clear(std::uint8_t index);

    // Fills the ellipse of the given width and height centred at (x, y), in
    // pixels from the page centre with y up; a pixel is filled when its
    // centre lies inside or on the ellipse. Sizes must be finite and >= 0.
    void FillEllipse(double x, double y, double width, double height, std::uint8_t index);

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t generation_ = 0;
};

}  // namespace vsgv8

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace chromamatch {

// Reads a fuzzer's bytes as the arguments of calls. Small values, which hit
// the valid ranges, come from one byte; a marker byte brings raw bits
// (negative, huge, NaN, infinite). Past the end every read gives zero.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return used_ >= size_; }

    std::uint8_t byte() { return used_ < size_ ? data_[used_++] : 0; }

    // -8 .. 239 from one byte, else any int32_t from four.
    std::int32_t integer()
    {
        const std::uint8_t b = byte();
        if (b < 0xf8)
            return static_cast<std::int32_t>(b) - 8;
        return raw<std::int32_t>();
    }

    // (b - 0x70) * scale from one byte, else any double from eight.
    double real(double scale)
    {
        const std::uint8_t b = byte();
        if (b < 0xf0)
            return (static_cast<int>(b) - 0x70) * scale;
        return raw<double>();
    }

private:
    template <typename T> T raw()
    {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& c : bytes)
            c = byte();
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t used_ = 0;
};

}  // namespace chromamatch

#pragma once

#include "ColourConversion.h"
#include "Configuration.h"
#include "LookupTable.h"
#include "MonitorProfile.h"
#include "Output.h"
#include "Page.h"
#include "Palette.h"
#include "VideoLookupTable.h"
#include "vsgv8.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct VsgxStatus;

namespace vsgv8 {

inline constexpr int PageCount = VSG_PAGE_COUNT;

// Result codes of the calls, as the header states them.
inline constexpr std::int32_t Done = 0;
inline constexpr std::int32_t SettingsError = VSG_ERR_SETTINGS;
inline constexpr std::int32_t OutputError = VSG_ERR_OUTPUT;
inline constexpr std::int32_t ProfileError = VSG_ERR_PROFILE;
inline constexpr std::int32_t ArgumentError = VSG_ERR_ARGUMENT;
inline constexpr std::int32_t ColourError = VSG_ERR_COLOUR;
inline constexpr std::int32_t FileError = VSG_ERR_FILE;
inline constexpr std::int32_t InternalError = VSG_ERR_INTERNAL;

// The open stimulus generator: palette, lookup table, pages and output.
// Every operation checks all its arguments before it changes anything.
class Device {
public:
    // Reads the profile (its file once) and opens the output. On failure
    // returns null, with the result code in `code` and the cause in `error`.
    static std::unique_ptr<Device> Open(const Configuration& configuration, std::int32_t& code, std::string& error);

    std::int32_t SetColourSpace(std::int32_t space);
    std::int32_t SetDrawPage(std::int32_t paletteSize, std::int32_t page, std::int32_t clearIndex);
    std::int32_t PaletteSet(std::int32_t index, std::int32_t limit, const std::array<double, 3>& colour);
    std::int32_t PaletteWrite(const std::vector<std::array<double, 3>>& colours, std::int32_t first);
    std::int32_t SetPen1(std::int32_t index);
    std::int32_t DrawOval(double x, double y, double width, double height);
    std::int32_t SetDisplayPage(std::int32_t page);

    void Status(VsgxStatus& status) const;
    // 1 when the colour last given to an entry is shown as given, 0 when it
    // was clipped to the monitor's gamut.
    std::int32_t LastColourExact() const;
    std::int32_t PaletteColour(std::int32_t index, double colour[3]) const;
    std::int32_t PaletteRgb(std::int32_t index, double rgb[3]) const;
    std::int32_t DisplayedPixel(std::int32_t column, std::int32_t row, std::uint8_t rgb[3]) const;
    std::int32_t WriteDisplayedPage(const std::string& path, std::string& error) const;
    // What the video lookup table held at start-up and what is done about
    // the profile's calibration curves.
    const CalibrationDecision& Calibration() const { return calibration_; }
    // The output and the profile as they were granted at start-up.
    const OutputFacts& Output() const { return outputFacts_; }
    const ProfileFacts& Profile() const { return profileFacts_; }
    DitherMode Dither() const { return dither_; }
    // Where the stimulus window is now, and putting it back where it belongs.
    WindowPlacement Placement() const { return output_ ? output_->Placement() : WindowPlacement{}; }
    void PlaceAgain()
    {
        if (output_)
            output_->PlaceAgain();
    }

    // The window output cannot outlive the application that owns its
    // window; the device then goes on without one.
    void DropOutput();

private:
    Device(std::unique_ptr<ColourConverter> converter, LookupTable lookup, int width, int height);
    void SetEntry(int index, const std::array<double, 3>& colour);
    void ShowChange(const PixelRect& dirty);

    std::unique_ptr<ColourConverter> converter_;
    Palette palette_{};
    LookupTable lookup_;
    CalibrationDecision calibration_;
    bool profileHasCurves_ = false;
    OutputFacts outputFacts_;
    ProfileFacts profileFacts_;
    DitherMode dither_ = DitherMode::Spatial;
    std::vector<Page> pages_;
    int colourSpace_ = MonitorRgbSpace;
    int drawPage_ = 0;
    int displayPage_ = 0;
    int pen1_ = 0;
    std::int64_t clipCount_ = 0;
    bool lastColourExact_ = true;  // black, before any colour is given

    // The last oval drawn and the page's generation right after it: the same
    // oval on the same, untouched page changes no pixel and is skipped.
    struct Oval {
        int page;
        double x, y, width, height;
        int index;
        std::uint64_t generation;
        bool operator==(const Oval&) const = default;
    };
    Oval lastOval_{-1, 0, 0, 0, 0, -1, 0};

    // Last, so that it goes first: it shows the pages and the table.
    std::unique_ptr<vsgv8::Output> output_;
};

}  // namespace vsgv8

/*
 * Implements the device's operations. Open builds its parts in order: the profile, the colour
 * converter, the calibration curves, the output and the lookup table. It fails with a result code
 * at the first step that cannot be done. Palette calls turn colours into palette entries,
 * PaletteWrite loads them into the lookup table, and drawing calls fill page pixels with palette
 * indices. Each change that falls on the display page goes as a dirty rectangle through ShowChange
 * to the output, which renders it with the lookup table. Without an output, changes stay in the
 * pages and the palette only.
 */
#include "Device.h"

#include "Render.h"
#include "WindowOutput.h"
#include "vsgv8.h"

#include <QImageWriter>

#include <cmath>

namespace vsgv8 {

namespace {

// Status hands calibration_.state to the caller by a plain cast, so the enum's values must stay
// equal to the header's constants.
static_assert(static_cast<int>(VideoTableState::None) == VSG_VLT_NONE &&
    static_cast<int>(VideoTableState::Identity) == VSG_VLT_IDENTITY &&
    static_cast<int>(VideoTableState::ProfileCurves) == VSG_VLT_PROFILE_CURVES &&
    static_cast<int>(VideoTableState::Other) == VSG_VLT_OTHER &&
    static_cast<int>(VideoTableState::Unavailable) == VSG_VLT_UNAVAILABLE);

// Palette indices and page numbers are checked against these before any indexing into palette_ or
// pages_.
bool IsPaletteIndex(std::int32_t index) { return index >= 0 && index < PaletteSize; }
bool IsPage(std::int32_t page) { return page >= 0 && page < PageCount; }

}  // namespace

std::unique_ptr<Device> Device::Open(const Configuration& configuration, std::int32_t& code, std::string& error)
{
    if (configuration.output == OutputKind::None) {
        code = OutputError;
        error = "the output is \"none\": there is no stimulus display";
        return nullptr;
    }

    // An empty path takes the default-constructed profile without touching a file; on failure,
    // error is left as Read wrote it.
    std::optional<MonitorProfile> profile =
        configuration.profilePath.empty() ? MonitorProfile() : MonitorProfile::Read(configuration.profilePath, error);
    if (!profile) {
        code = ProfileError;
        return nullptr;
    }
    std::unique_ptr<ColourConverter> converter = ColourConverter::Create(*profile, configuration.whiteLuminance, error);
    if (!converter) {
        code = ProfileError;
        return nullptr;
    }
    std::optional<CalibrationCurves> curves = CalibrationCurves::Read(*profile, error);
    if (!curves) {
        code = ProfileError;
        return nullptr;
    }
    const bool profileHasCurves = curves->Present();

    // The pages have the preview size whichever output is chosen, and the headless output gets the
    // same size.
    QSize pageSize(PreviewPageWidth, PreviewPageHeight);
    std::unique_ptr<vsgv8::Output> output;
    if (configuration.output == OutputKind::Window) {
        output = OpenWindowOutput(configuration.screen, pageSize, error);
        if (!output) {
            code = OutputError;
            return nullptr;
        }
    } else {
        output = MakeHeadlessOutput();
    }

    // Read once, at start-up: the table is the session's, and is never changed here.
    CalibrationDecision calibration = DecideCalibration(*curves, output->ReadVideoTable());
    // When the curves are not to be applied in software, an empty set goes to the lookup table
    // instead; profileHasCurves was taken before this, so Status still reports what the profile
    // held.
    if (!calibration.applyCurves)
        curves = CalibrationCurves();

    // The forward light is empty for a matrix-and-curves profile, and the table then dithers by
    // level value.
    LookupTable lookup(configuration.dither, std::move(*curves), converter->ForwardLight());
    std::unique_ptr<Device> device(
        new Device(std::move(converter), std::move(lookup), pageSize.width(), pageSize.height()));
    device->calibration_ = std::move(calibration);
    device->profileHasCurves_ = profileHasCurves;
    device->outputFacts_ = output->Facts();
    device->profileFacts_ = DescribeProfile(*profile);
    device->dither_ = configuration.dither;
    device->output_ = std::move(output);
    // output_ must be set before this call, since ShowChange does nothing without an output; the
    // first frame shows page 0 whole.
    device->ShowChange(device->pages_[0].Whole());
    code = Done;
    return device;
}

Device::Device(std::unique_ptr<ColourConverter> converter, LookupTable lookup, int width, int height)
    : converter_(std::move(converter)), lookup_(std::move(lookup))
{
    for (int i = 0; i < PageCount; ++i)
        pages_.emplace_back(width, height);
}

void Device::ShowChange(const PixelRect& dirty)
{
    // An empty rectangle, as PaletteWrite makes when no table entry changed, reaches no output.
    if (output_ && !dirty.Empty())
        output_->Changed(pages_[displayPage_], lookup_, dirty);
}

void Device::DropOutput() { output_.reset(); }

std::int32_t Device::SetColourSpace(std::int32_t space)
{
    if (space != Cie1931Space && space != MonitorRgbSpace)
        return ArgumentError;
    colourSpace_ = space;
    return Done;
}

std::int32_t Device::SetDrawPage(std::int32_t paletteSize, std::int32_t page, std::int32_t clearIndex)
{
    // Only the one palette size is accepted. The new draw page is cleared, and it is repainted on
    // screen only if it is the page displayed.
    if (paletteSize != PaletteSize || !IsPage(page) || !IsPaletteIndex(clearIndex))
        return ArgumentError;
    drawPage_ = page;
    pages_[page].Clear(static_cast<std::uint8_t>(clearIndex));
    if (page == displayPage_)
        ShowChange(pages_[page].Whole());
    return Done;
}

void Device::SetEntry(int index, const std::array<double, 3>& colour)
{
    PaletteEntry& entry = palette_[index];
    // Converting again the colour an entry already holds would count its
    // clipping twice; the program writes every colour with both calls.
    if (entry.colour != colour || entry.space != colourSpace_) {
        // Monitor RGB is only clipped, not converted; both paths give a Conversion of the same
        // shape.
        const Conversion conversion = colourSpace_ == Cie1931Space
            ? converter_->FromXyY(colour[0], colour[1], colour[2])
            : ClipToMonitor({colour[0], colour[1], colour[2]});
        entry.colour = colour;
        entry.space = colourSpace_;
        entry.rgb = conversion.rgb;
        entry.clipped = conversion.clipped;
        if (conversion.clipped)
            ++clipCount_;
    }
    // Set even when the entry was unchanged, so it always reflects the entry just written, while
    // that entry's clipping is counted only once.
    lastColourExact_ = !entry.clipped;
}

std::int32_t Device::PaletteSet(std::int32_t index, std::int32_t limit, const std::array<double, 3>& colour)
{
    // Both index and limit must lie in the palette, with limit not below index.
    if (!IsPaletteIndex(index) || limit < index || limit >= PaletteSize)
        return ArgumentError;
    if (!IsColour(colourSpace_, colour))
        return ColourError;
    SetEntry(index, colour);
    return Done;
}

std::int32_t Device::PaletteWrite(const std::vector<std::array<double, 3>>& colours, std::int32_t first)
{
    // Widened to 64 bits so that first + count cannot wrap: a first near the int32 maximum is
    // refused instead of overflowing.
    const auto count = static_cast<std::int64_t>(colours.size());
    if (first < 0 || count < 1 || first + count > PaletteSize)
        return ArgumentError;
    // All colours are checked before the first is written, so a bad colour at any position leaves
    // the palette untouched.
    for (const auto& colour : colours)
        if (!IsColour(colourSpace_, colour))
            return ColourError;
    for (std::int64_t i = 0; i < count; ++i)
        SetEntry(static_cast<int>(first + i), colours[i]);

    // The screen changes only where the indices whose colour changed lie.
    PixelRect dirty;
    // Every index is offered to the lookup table, not just the written range. Only where Load
    // reports a changed table value are that index's pixels on the display page added to the dirty
    // rectangle.
    for (int i = 0; i < PaletteSize; ++i)
        if (lookup_.Load(i, palette_[i].rgb))
            dirty = dirty.United(pages_[displayPage_].Extent(static_cast<std::uint8_t>(i)));
    ShowChange(dirty);
    return Done;
}

std::int32_t Device::SetPen1(std::int32_t index)
{
    if (!IsPaletteIndex(index))
        return ArgumentError;
    pen1_ = index;
    return Done;
}

std::int32_t Device::DrawOval(double x, double y, double width, double height)
{
    // Non-finite values and negative sizes are refused before anything is drawn.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height) || width < 0 ||
        height < 0)
        return ArgumentError;
    Page& page = pages_[drawPage_];
    // The generation here is the page's before the fill; it equals lastOval_'s only if nothing
    // changed the page since the identical oval was drawn.
    const Oval oval{drawPage_, x, y, width, height, pen1_, page.Generation()};
    if (oval == lastOval_)
        return Done;
    const PixelRect filled = page.FillEllipse(x, y, width, height, static_cast<std::uint8_t>(pen1_));
    // Recorded after the fill, with the generation the fill left, so the next identical call on an
    // untouched page compares equal.
    lastOval_ = {drawPage_, x, y, width, height, pen1_, page.Generation()};
    if (drawPage_ == displayPage_)
        ShowChange(filled);
    return Done;
}

std::int32_t Device::SetDisplayPage(std::int32_t page)
{
    if (!IsPage(page))
        return ArgumentError;
    // Repainting is needed only when the page changes, but Present is called on every call.
    if (page != displayPage_) {
        displayPage_ = page;
        ShowChange(pages_[page].Whole());
    }
    if (output_)
        output_->Present();
    return Done;
}

void Device::Status(VsgxStatus& status) const
{
    status.open = 1;
    status.colourSpace = colourSpace_;
    status.drawPage = drawPage_;
    status.displayPage = displayPage_;
    status.pen1 = pen1_;
    status.width = pages_[0].Width();
    status.height = pages_[0].Height();
    // Without an output the device reports no window and no frames shown.
    status.windowed = output_ && output_->Windowed() ? 1 : 0;
    status.clipCount = clipCount_;
    status.framesShown = output_ ? output_->FramesShown() : 0;
    status.whiteLuminance = converter_->WhiteLuminance();
    status.videoLookupTable = static_cast<std::int32_t>(calibration_.state);
    status.calibrationCurves = profileHasCurves_ ? 1 : 0;
    status.curvesInSoftware = calibration_.applyCurves ? 1 : 0;
}

std::int32_t Device::LastColourExact() const { return lastColourExact_ ? 1 : 0; }

std::int32_t Device::PaletteColour(std::int32_t index, double colour[3]) const
{
    if (!IsPaletteIndex(index) || !colour)
        return ArgumentError;
    for (int i = 0; i < 3; ++i)
        colour[i] = palette_[index].colour[i];
    return Done;
}

std::int32_t Device::PaletteRgb(std::int32_t index, double rgb[3]) const
{
    if (!IsPaletteIndex(index) || !rgb)
        return ArgumentError;
    const Rgb& c = palette_[index].rgb;
    rgb[0] = c.r;
    rgb[1] = c.g;
    rgb[2] = c.b;
    return Done;
}

std::int32_t Device::DisplayedPixel(std::int32_t column, std::int32_t row, std::uint8_t rgb[3]) const
{
    const Page& page = pages_[displayPage_];
    // Bounds are checked on the displayed page, whose size every page shares.
    if (column < 0 || column >= page.Width() || row < 0 || row >= page.Height())
        return ArgumentError;
    const std::uint8_t index = page.At(column, row);
    // rgb may be null when only the palette index is wanted; on success the index itself is
    // returned.
    if (rgb) {
        // The headless page and a full-screen window show the page pixel
        // for pixel, dithered in its pixels.
        const std::uint32_t pixel = lookup_.Tile(index, PixelFormat::Rgb8).At(column, row);
        // LevelOf takes each 8-bit channel out of the packed 0xffRRGGBB pixel.
        for (int channel = 0; channel < 3; ++channel)
            rgb[channel] = static_cast<std::uint8_t>(LevelOf(pixel, PixelFormat::Rgb8, channel));
    }
    return index;
}

std::int32_t Device::WriteDisplayedPage(const std::string& path, std::string& error) const
{
    const Page& page = pages_[displayPage_];
    // The page is rendered at its own size and written as PNG; on failure the writer's message
    // goes into error.
    const QImage image = RenderPage(page, lookup_, QSize(page.Width(), page.Height()));
    QImageWriter writer(QString::fromStdString(path), "png");
    if (!writer.write(image)) {
        error = "cannot write \"" + path + "\": " + writer.errorString().toStdString();
        return FileError;
    }
    return Done;
}

}  // namespace vsgv8

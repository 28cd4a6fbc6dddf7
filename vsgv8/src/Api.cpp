// The exported calls: C linkage, 32-bit results, never an exception or an
// abort across the boundary, nothing printed.
#include "vsgv8.h"

#include "Configuration.h"
#include "Device.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The one open device, or null while closed. Every stimulus call checks it and returns 0 without
// it. vsgInit and vsgxClose reset it, so the old device is destroyed before any new one opens.
std::unique_ptr<vsgv8::Device> device;
// The configuration kept by vsgxConfigure for the next vsgInit. It starts default-constructed, and
// changing it never touches a device that is already open.
vsgv8::Configuration configuration;

// Set only by vsgxSetLogHandler. Tell calls it, with logContext, for every error and warning.
VsgxLogHandler logHandler = nullptr;
void* logContext = nullptr;
// A fixed buffer: the guard below writes into it when memory may be gone.
char lastError[4096] = "";

// Call-log state. vsgxLogCalls sets the flag and empties the log. Log appends one line per
// stimulus call only while the flag is on.
bool logging = false;
std::string callLog;

// Measures the formatted length with a null buffer, then formats into a string of exactly that
// size. The size + 1 lets snprintf put its terminator in the string's own trailing null. E.g.
// "vsgSetPen1(%d)" with 1 measures 13 and fills 13 characters.
std::string Format(const char* format, auto... values)
{
    const int length = std::snprintf(nullptr, 0, format, values...);
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, values...);
    return text;
}

// %p and the `count` colours there; with readable false, only %p: the call
// is refused without reading them.
std::string Colours(const void* address, std::int64_t count, bool readable)
{
    std::string text = Format("%p", address);
    if (!address || !readable)
        return text;
    // Colour i starts at byte i * 24. It is printed with 17 significant digits, so each logged
    // double reads back as the same value.
    for (std::int64_t i = 0; i < count; ++i) {
        double c[3];
        std::memcpy(c, static_cast<const char*>(address) + i * VSG_COLOUR_BYTES, sizeof c);
        text += Format(" {%.17g, %.17g, %.17g}", c[0], c[1], c[2]);
    }
    return text;
}

// The line is made only with logging on.
template <typename Line> void Log(Line line)
{
    // The lambda runs only with logging on. Otherwise no text is formatted and the caller's
    // colours are not read.
    if (logging)
        callLog += line() + "\n";
}

// True when first .. first + count - 1 lies within the palette. The 64-bit sum cannot overflow for
// 32-bit inputs. E.g. first 250 with count 6 ends at 255 and passes; count 7 fails.
bool IsPaletteRange(std::int64_t first, std::int64_t count)
{
    return first >= 0 && count >= 1 && first + count <= VSG_PALETTE_SIZE;
}

// memcpy of the 24 bytes, so the caller's address needs no alignment for doubles.
std::array<double, 3> ReadColour(const void* address, std::int64_t index)
{
    std::array<double, 3> colour;
    std::memcpy(colour.data(), static_cast<const char*>(address) + index * VSG_COLOUR_BYTES, VSG_COLOUR_BYTES);
    return colour;
}

// Copies `text` zero-terminated into `buffer` of `size` bytes, truncating;
// returns its whole length.
std::int32_t CopyOut(const std::string& text, char* buffer, std::int32_t size)
{
    // With no buffer or a size of 0, nothing is written; otherwise at most size - 1 bytes and the
    // terminator. E.g. "abcdef" into size 4 gives "abc" and returns 6, so the caller can see the
    // text was cut.
    if (buffer && size > 0) {
        const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size) - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<std::int32_t>(text.size());
}

void Tell(std::int32_t level, const char* message)
{
    // Only errors are kept for vsgxLastError. The address test skips the copy when Guarded passes
    // lastError itself, which would otherwise be copied onto itself.
    if (level == VSGX_LOG_ERROR && message != lastError)
        std::snprintf(lastError, sizeof lastError, "%s", message);
    // A warning reaches only the handler. With no handler set, nobody is told anything, although
    // an error is still kept.
    if (logHandler)
        logHandler(logContext, level, message);
}

void ReportError(const std::string& message) { Tell(VSGX_LOG_ERROR, message.c_str()); }

// Copies `text` into a fixed field of a facts struct, truncating.
template <std::size_t Size> void CopyField(char (&field)[Size], const std::string& text)
{
    // snprintf keeps at most Size - 1 characters and always terminates the field.
    std::snprintf(field, Size, "%s", text.c_str());
}

// Maps the device's kind to VSGX_SHOWN_*. A value outside the three cases reads as
// VSGX_SHOWN_CLOSED.
std::int32_t ShownKind(vsgv8::OutputFacts::Kind kind)
{
    switch (kind) {
    case vsgv8::OutputFacts::Kind::Screen:
        return VSGX_SHOWN_SCREEN;
    case vsgv8::OutputFacts::Kind::Preview:
        return VSGX_SHOWN_PREVIEW;
    case vsgv8::OutputFacts::Kind::Headless:
        return VSGX_SHOWN_HEADLESS;
    }
    return VSGX_SHOWN_CLOSED;
}

// Each internal source has its code. Any other value reads as VSGX_BITS_UNKNOWN.
std::int32_t BitsSourceCode(vsgv8::BitsSource source)
{
    switch (source) {
    case vsgv8::BitsSource::None:
        return VSGX_BITS_NONE;
    case vsgv8::BitsSource::XVisual:
        return VSGX_BITS_X_VISUAL;
    case vsgv8::BitsSource::SurfaceFormat:
        return VSGX_BITS_SURFACE_FORMAT;
    case vsgv8::BitsSource::Assumed:
        return VSGX_BITS_ASSUMED;
    case vsgv8::BitsSource::Unknown:
        return VSGX_BITS_UNKNOWN;
    }
    return VSGX_BITS_UNKNOWN;
}

// Any kind outside the four cases reads as VSGX_PROFILE_CLOSED, as a closed device does.
std::int32_t ProfileKind(vsgv8::ProfileKind kind)
{
    switch (kind) {
    case vsgv8::ProfileKind::BuiltInSrgb:
        return VSGX_PROFILE_BUILT_IN_SRGB;
    case vsgv8::ProfileKind::ShaperMatrix:
        return VSGX_PROFILE_SHAPER_MATRIX;
    case vsgv8::ProfileKind::LabTable:
        return VSGX_PROFILE_LAB_TABLE;
    case vsgv8::ProfileKind::XyzTable:
        return VSGX_PROFILE_XYZ_TABLE;
    }
    return VSGX_PROFILE_CLOSED;
}

// The application's windows go before the application: its destructor runs
// the post routines while its window system is still there.
void DropWindowAtApplicationEnd()
{
    // A Qt post routine registered by vsgInit. It drops only the output, not the device, so the
    // window is destroyed while the application's window system still exists.
    if (device)
        device->DropOutput();
}

// Every exported call runs its body through this, so that no exception
// crosses the C interface: one that escapes becomes the last error (written
// without allocating, as it may be a failed allocation), is told to the log
// handler, and the call is refused as an internal fault.
template <typename Body> std::int32_t Guarded(const char* call, Body&& body) noexcept
{
    // body is the call's lambda, and its result is returned unchanged.
    try {
        return body();
    } catch (const std::exception& e) {
        // Formatted straight into the fixed buffer, so nothing is allocated while memory may be
        // exhausted.
        std::snprintf(lastError, sizeof lastError, "%s failed inside the library: %s", call, e.what());
    } catch (...) {
        std::snprintf(lastError, sizeof lastError, "%s failed inside the library", call);
    }
    // Passing lastError itself makes Tell skip the copy and only inform the handler.
    Tell(VSGX_LOG_ERROR, lastError);
    return VSG_ERR_INTERNAL;
}

}  // namespace

// ReadColour and Colours rely on this layout: three doubles, 8 bytes apart, with no padding.
static_assert(VSG_COLOUR_BYTES == 3 * sizeof(double));

extern "C" {

VSGV8_API int32_t vsgInit(const char* options)
{
    return Guarded("vsgInit", [&]() -> std::int32_t {
        // Logged first, so a refused vsgInit appears in the log too. A null options is written out
        // by hand rather than passed to %s.
        Log([&] { return options ? Format("vsgInit(\"%s\")", options) : std::string("vsgInit((null))"); });
        // The open device is closed before anything is checked, so every refusal below leaves the
        // device closed.
        device.reset();
        // A null or empty options is accepted; any other text is refused.
        if (options && *options) {
            ReportError(Format("vsgInit takes no option, and \"%s\" was given", options));
            return VSG_ERR_SETTINGS;
        }
        std::int32_t code = 0;
        std::string error;
        // Open returns its refusal code and cause through code and error. A null device without a
        // negative code is reported as an output failure.
        device = vsgv8::Device::Open(configuration, code, error);
        if (!device) {
            ReportError(error);
            return code < 0 ? code : VSG_ERR_OUTPUT;
        }
        // Success clears the last error. The calibration warning, if Open flagged one, then goes
        // to the handler only, since warnings are not kept.
        lastError[0] = '\0';
        if (device->Calibration().warn)
            Tell(VSGX_LOG_WARNING, device->Calibration().note.c_str());
        // Removing the routine first keeps it registered once, however often vsgInit runs. Without
        // an application there is nothing to register with.
        if (QCoreApplication::instance()) {
            qRemovePostRoutine(DropWindowAtApplicationEnd);
            qAddPostRoutine(DropWindowAtApplicationEnd);
        }
        return 0;
    });
}

VSGV8_API int32_t vsgSetColourSpace(int32_t space)
{
    return Guarded("vsgSetColourSpace", [&]() -> std::int32_t {
        Log([&] { return Format("vsgSetColourSpace(%d)", space); });
        // Closed: the call does nothing and succeeds, like every stimulus call here.
        return device ? device->SetColourSpace(space) : 0;
    });
}

VSGV8_API int32_t vsgSetDrawPage(int32_t paletteSize, int32_t page, int32_t clearIndex)
{
    return Guarded("vsgSetDrawPage", [&]() -> std::int32_t {
        Log([&] { return Format("vsgSetDrawPage(%d, %d, %d)", paletteSize, page, clearIndex); });
        return device ? device->SetDrawPage(paletteSize, page, clearIndex) : 0;
    });
}

VSGV8_API int32_t vsgPaletteSet(int32_t index, int32_t limit, const void* colour)
{
    return Guarded("vsgPaletteSet", [&]() -> std::int32_t {
        // The log reads the colour before the call can be refused. Colours prints only the address
        // when it is null.
        Log([&] { return Format("vsgPaletteSet(%d, %d, %s)", index, limit, Colours(colour, 1, true).c_str()); });
        if (!device)
            return 0;
        // Checked only with a device open: a closed device returns 0 even for a null colour.
        if (!colour)
            return VSG_ERR_ARGUMENT;
        return device->PaletteSet(index, limit, ReadColour(colour, 0));
    });
}

VSGV8_API int32_t vsgPaletteWrite(const void* colours, int32_t first, int32_t count)
{
    return Guarded("vsgPaletteWrite", [&]() -> std::int32_t {
        Log([&] {
            // With a bad range only the address is logged, so the log never reads an unchecked
            // count of colours.
            const std::string read = Colours(colours, count, IsPaletteRange(first, count));
            return Format("vsgPaletteWrite(%s, %d, %d)", read.c_str(), first, count);
        });
        if (!device)
            return 0;
        // Checked before the address is read: a wrong count must not read
        // beyond the caller's colours.
        if (!colours || !IsPaletteRange(first, count))
            return VSG_ERR_ARGUMENT;
        // Every colour is copied out of the caller's memory before the device changes anything.
        std::vector<std::array<double, 3>> read;
        for (int32_t i = 0; i < count; ++i)
            read.push_back(ReadColour(colours, i));
        return device->PaletteWrite(read, first);
    });
}

VSGV8_API int32_t vsgSetPen1(int32_t index)
{
    return Guarded("vsgSetPen1", [&]() -> std::int32_t {
        Log([&] { return Format("vsgSetPen1(%d)", index); });
        return device ? device->SetPen1(index) : 0;
    });
}

VSGV8_API int32_t vsgDrawOval(double x, double y, double width, double height)
{
    return Guarded("vsgDrawOval", [&]() -> std::int32_t {
        Log([&] { return Format("vsgDrawOval(%.17g, %.17g, %.17g, %.17g)", x, y, width, height); });
        return device ? device->DrawOval(x, y, width, height) : 0;
    });
}

VSGV8_API int32_t vsgSetDisplayPage(int32_t page)
{
    return Guarded("vsgSetDisplayPage", [&]() -> std::int32_t {
        Log([&] { return Format("vsgSetDisplayPage(%d)", page); });
        return device ? device->SetDisplayPage(page) : 0;
    });
}

VSGV8_API int32_t vsgxGetStatus(VsgxStatus* status)
{
    return Guarded("vsgxGetStatus", [&]() -> std::int32_t {
        if (!status)
            return VSG_ERR_ARGUMENT;
        *status = VsgxStatus{};
        if (device)
            device->Status(*status);
        return 0;
    });
}

VSGV8_API int32_t vsgxCalibrationNote(char* buffer, int32_t size)
{
    return Guarded("vsgxCalibrationNote", [&]() -> std::int32_t {
        // A closed device gives an empty note and a length of 0.
        const std::string note = device ? device->Calibration().note : std::string();
        return CopyOut(note, buffer, size);
    });
}

// Runs outside Guarded and reads 0 on a closed device.
VSGV8_API int32_t vsgxLastColourExact(void) { return device ? device->LastColourExact() : 0; }

VSGV8_API int32_t vsgxClose(void)
{
    return Guarded("vsgxClose", [&]() -> std::int32_t {
        // Destroying the device drops its window and state. While already closed, this does
        // nothing.
        device.reset();
        return 0;
    });
}

VSGV8_API int32_t vsgxPaletteColour(int32_t index, double colour[3])
{
    return Guarded(
        "vsgxPaletteColour", [&]() -> std::int32_t { return device ? device->PaletteColour(index, colour) : 0; });
}

VSGV8_API int32_t vsgxPaletteRgb(int32_t index, double rgb[3])
{
    return Guarded("vsgxPaletteRgb", [&]() -> std::int32_t { return device ? device->PaletteRgb(index, rgb) : 0; });
}

VSGV8_API int32_t vsgxDisplayedPixel(int32_t column, int32_t row, uint8_t rgb[3])
{
    return Guarded(
        "vsgxDisplayedPixel", [&]() -> std::int32_t { return device ? device->DisplayedPixel(column, row, rgb) : 0; });
}

VSGV8_API int32_t vsgxWriteDisplayedPage(const char* pngPath)
{
    return Guarded("vsgxWriteDisplayedPage", [&]() -> std::int32_t {
        if (!device)
            return 0;
        // A null or empty path is refused without a cause. Only the device's own file error is
        // kept and told.
        if (!pngPath || !*pngPath)
            return VSG_ERR_ARGUMENT;
        std::string error;
        const std::int32_t result = device->WriteDisplayedPage(pngPath, error);
        if (result < 0)
            ReportError(error);
        return result;
    });
}

VSGV8_API int32_t vsgxDefaultConfiguration(VsgxConfiguration* defaults)
{
    return Guarded("vsgxDefaultConfiguration", [&]() -> std::int32_t {
        if (!defaults)
            return VSG_ERR_ARGUMENT;
        *defaults =
            VsgxConfiguration{VSGX_OUTPUT_WINDOW, nullptr, nullptr, VSGX_DEFAULT_WHITE_LUMINANCE, VSGX_DITHER_SPATIAL};
        return 0;
    });
}

VSGV8_API int32_t vsgxConfigure(const VsgxConfiguration* given)
{
    return Guarded("vsgxConfigure", [&]() -> std::int32_t {
        if (!given)
            return VSG_ERR_ARGUMENT;
        // Filled apart from the kept configuration, so any refusal below leaves the kept one
        // unchanged.
        vsgv8::Configuration checked;
        switch (given->output) {
        case VSGX_OUTPUT_WINDOW:
            checked.output = vsgv8::OutputKind::Window;
            break;
        case VSGX_OUTPUT_HEADLESS:
            checked.output = vsgv8::OutputKind::Headless;
            break;
        case VSGX_OUTPUT_NONE:
            checked.output = vsgv8::OutputKind::None;
            break;
        default:
            ReportError(
                Format("the output is %d; it must be VSGX_OUTPUT_WINDOW, VSGX_OUTPUT_HEADLESS or "
                       "VSGX_OUTPUT_NONE",
                    given->output));
            return VSG_ERR_SETTINGS;
        }
        // Refuses infinities, NaN, zero and negatives. E.g. 0 or -80 gives VSG_ERR_SETTINGS, while
        // 80 is kept.
        if (!std::isfinite(given->whiteLuminance) || !(given->whiteLuminance > 0)) {
            ReportError(
                Format("the white luminance is %g; it must be the monitor's white luminance in cd/m2, a "
                       "number above 0",
                    given->whiteLuminance));
            return VSG_ERR_SETTINGS;
        }
        checked.whiteLuminance = given->whiteLuminance;
        if (given->dither != VSGX_DITHER_SPATIAL && given->dither != VSGX_DITHER_OFF) {
            ReportError(Format("the dither is %d; it must be VSGX_DITHER_SPATIAL or VSGX_DITHER_OFF", given->dither));
            return VSG_ERR_SETTINGS;
        }
        checked.dither = given->dither == VSGX_DITHER_OFF ? vsgv8::DitherMode::Off : vsgv8::DitherMode::Spatial;
        // Null strings become empty ones, which mean the default screen or profile. Being copies,
        // they stay valid after the caller frees its own.
        checked.screen = given->screen ? given->screen : "";
        checked.profilePath = given->profilePath ? given->profilePath : "";
        configuration = std::move(checked);
        return 0;
    });
}

VSGV8_API int32_t vsgxSetLogHandler(VsgxLogHandler handler, void* context)
{
    // Runs outside Guarded and works whether or not a device is open. A null handler stops all
    // telling.
    logHandler = handler;
    logContext = context;
    return 0;
}

VSGV8_API int32_t vsgxLastError(char* buffer, int32_t size)
{
    // lastError is always terminated, so its text ends at the first zero.
    return Guarded("vsgxLastError", [&]() -> std::int32_t { return CopyOut(lastError, buffer, size); });
}

VSGV8_API int32_t vsgxVersion(void) { return VSGV8_VERSION; }

VSGV8_API int32_t vsgxGetOutputFacts(VsgxOutputFacts* facts)
{
    return Guarded("vsgxGetOutputFacts", [&]() -> std::int32_t {
        if (!facts)
            return VSG_ERR_ARGUMENT;
        *facts = VsgxOutputFacts{};
        if (!device)
            return 0;
        const vsgv8::OutputFacts& output = device->Output();
        facts->kind = ShownKind(output.kind);
        CopyField(facts->screenName, output.screenName);
        facts->x = output.x;
        facts->y = output.y;
        facts->width = output.width;
        facts->height = output.height;
        facts->depth = output.depth;
        facts->bitsPerChannel = output.bitsPerChannel;
        // The dither comes from the device itself rather than from its output facts.
        facts->dither = device->Dither() == vsgv8::DitherMode::Off ? VSGX_DITHER_OFF : VSGX_DITHER_SPATIAL;
        facts->bitsSource = BitsSourceCode(output.bitsSource);
        return 0;
    });
}

VSGV8_API int32_t vsgxGetWindowPlacement(VsgxWindowPlacement* placement)
{
    return Guarded("vsgxGetWindowPlacement", [&]() -> std::int32_t {
        if (!placement)
            return VSG_ERR_ARGUMENT;
        *placement = VsgxWindowPlacement{};
        if (!device)
            return 0;
        // Taken by value. The booleans below become 1 or 0 for the C struct.
        const vsgv8::WindowPlacement where = device->Placement();
        placement->window = where.window ? 1 : 0;
        placement->shown = where.shown ? 1 : 0;
        CopyField(placement->screenName, where.screenName);
        placement->screenX = where.screenX;
        placement->screenY = where.screenY;
        placement->screenWidth = where.screenWidth;
        placement->screenHeight = where.screenHeight;
        placement->x = where.x;
        placement->y = where.y;
        placement->width = where.width;
        placement->height = where.height;
        placement->moves = where.moves;
        return 0;
    });
}

VSGV8_API int32_t vsgxPlaceWindowAgain(void)
{
    return Guarded("vsgxPlaceWindowAgain", [&]() -> std::int32_t {
        // Without a device, nothing is asked and the call still succeeds.
        if (device)
            device->PlaceAgain();
        return 0;
    });
}

VSGV8_API int32_t vsgxGetProfileFacts(VsgxProfileFacts* facts)
{
    return Guarded("vsgxGetProfileFacts", [&]() -> std::int32_t {
        if (!facts)
            return VSG_ERR_ARGUMENT;
        *facts = VsgxProfileFacts{};
        if (!device)
            return 0;
        // The strings are truncated to the struct's fixed fields, each one terminated.
        const vsgv8::ProfileFacts& profile = device->Profile();
        facts->kind = ProfileKind(profile.kind);
        CopyField(facts->description, profile.description);
        CopyField(facts->deviceClass, profile.deviceClass);
        CopyField(facts->sha256, profile.sha256);
        facts->calibrationCurves = profile.calibrationCurves ? 1 : 0;
        facts->whiteX = profile.whiteX;
        facts->whiteY = profile.whiteY;
        CopyField(facts->created, profile.created);
        return 0;
    });
}

VSGV8_API int32_t vsgxLogCalls(int32_t on)
{
    return Guarded("vsgxLogCalls", [&]() -> std::int32_t {
        // Any nonzero value turns logging on. The log is emptied both when logging turns on and
        // when it turns off.
        logging = on != 0;
        callLog.clear();
        return 0;
    });
}

VSGV8_API int32_t vsgxCallLog(char* buffer, int32_t size)
{
    // Returns the whole log's length, even when the buffer holds less.
    return Guarded("vsgxCallLog", [&]() -> std::int32_t { return CopyOut(callLog, buffer, size); });
}

}  // extern "C"

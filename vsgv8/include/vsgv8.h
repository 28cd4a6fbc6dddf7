/*
 * vsgv8: a software stimulus generator.
 *
 * It shows one stimulus screen with calibrated colour: on a window of a
 * monitor of its own (or a small preview window on the control screen), or
 * in memory only for tests.
 *
 * Model
 * -----
 * - A palette of 256 entries. Each entry holds a colour as it was given
 *   (three doubles, in the colour space in force when it was given) and that
 *   colour converted to the monitor's RGB, each channel 0..1 after clipping,
 *   at full precision (doubles).
 * - The display's lookup table: the palette's RGB as last loaded by
 *   vsgPaletteWrite, at full precision. The screen shows every pixel in the
 *   lookup table's colour of its palette index, made into output levels
 *   only when pixels are made: 10 bits a channel on a screen of 30 bits a
 *   pixel, else 8.
 * - The spatial dither (VSGX_DITHER_SPATIAL, the default):
 *   in each channel, each output pixel takes one of the two levels nearest
 *   the full-precision value, the one above where the value's fraction of a
 *   level exceeds the threshold of a 64 by 64 blue-noise tile at the
 *   pixel's place on the output (window, preview or page, each in its own
 *   pixels; the tile read at a different offset for each channel). The mean
 *   of the levels over the disc is the full-precision value; a value on a
 *   level shows that level in every pixel. With a profile of lookup tables,
 *   the number of pixels that take the level above is chosen instead so
 *   that the mean light of the tile's pixels, through the forward table, is
 *   the value's light. With "off", every pixel shows the nearest level.
 * - VSG_PAGE_COUNT drawing pages, each as large as the stimulus screen in
 *   its own pixels (not the desktop's scaled ones), whose pixels are palette
 *   indices; 1024 by 768 for the preview window on the control screen. One
 *   page is the draw page (drawing calls change it), one is the display page
 *   (the screen shows it); they may be the same page.
 * - Pen colour 1: the palette index that drawing calls fill with.
 *
 * Colour spaces (vsgSetColourSpace):
 *   VSG_CS_CIE1931 (0): a colour is CIE 1931 (x, y) and luminance Y in cd/m2,
 *       three doubles in this order (24 bytes, x at offset 0, y at 8, Y at 16).
 *       The monitor white luminance (VsgxConfiguration.whiteLuminance, 80 cd/m2
 *       by default) is relative luminance 1; the conversion to the monitor's
 *       RGB goes through its ICC profile (VsgxConfiguration.profilePath, else
 *       the built-in sRGB) with Little CMS, relative colorimetric, adapted from the monitor's own
 *       white so that its white chromaticity at the white luminance is
 *       RGB (1, 1, 1).
 *   VSG_CS_MONITOR_RGB (1): a colour is the monitor's RGB, three doubles 0..1.
 *       This is the space in force after vsgInit.
 *       With a profile of lookup tables the RGB is the one whose image
 *       through the forward table (AToB, evaluated in doubles) is the
 *       colour within 1e-7 in x, y and Y, found numerically.
 * A colour outside the monitor's gamut is clipped: with matrix and curves,
 * per channel to 0..1; with lookup tables, along its hue line toward the
 * white at its own luminance, to the gamut's edge. A conversion counts as
 * clipped (vsgxGetStatus, vsgxLastColourExact) when the monitor shows
 * another colour than the one given: in CIE 1931 with lookup tables, when no
 * RGB within 0..1 shows it; with matrix and curves, when the clipped RGB
 * converted back through the profile misses the colour's X, Y or Z by more
 * than 1e-4 of its X + Y + Z, plus two 16-bit steps of the white's with
 * curves that are tables (Little CMS evaluates those in 16 bits); in monitor
 * RGB, when a channel lay outside 0..1 by more than 1e-4. Colours shown
 * correctly are never counted, the monitor white at the white luminance
 * included. A profile that is not a display's (or an output device's), has
 * no forward transform or a forward table that cannot be inverted is
 * refused by vsgInit (VSG_ERR_PROFILE).
 *
 * Calibration curves and the video lookup table: a profile may carry
 * calibration curves (ICC 'vcgt'), meant for the video card's lookup table;
 * it then describes the monitor as seen through them. At vsgInit the library
 * reads, never changes, the table of the stimulus output (on X11 the gamma
 * ramp of the RandR CRTC that drives the stimulus screen) and compares each
 * entry with identity and with the curves, within one step of the table
 * (full scale over its entries - 1, no finer than a 10-bit step):
 *   identity: the library applies the curves itself, to each lookup table
 *       colour at full precision before the dither, so that the dither
 *       picks between the levels the monitor receives;
 *   the profile's curves: they are not applied a second time;
 *   anything else: the table is taken as identity (curves applied as
 *       above), and the colours shown are off by what it does;
 *   no gamma ramps (no RandR, a table of zeros as a virtual server gives,
 *       a platform other than X11): taken as identity.
 * The last two are told once, at vsgInit, to the log handler as a warning
 * (VSGX_LOG_WARNING, the text of vsgxCalibrationNote). The headless
 * output and Qt's virtual platforms have no table: the curves are applied,
 * silently. vsgxGetStatus and vsgxCalibrationNote tell which case holds.
 * vsgxPaletteRgb gives the palette's RGB before the curves;
 * vsgxDisplayedPixel and the screen show it through them.
 *
 * Coordinates: drawing positions and sizes are in pixels of the page, with
 * the origin at the centre of the page and y up. Shapes are clipped to the
 * page. A pixel belongs to a shape when its centre lies inside it.
 *
 * Results: every call returns a 32-bit signed int, 0 on success and negative
 * on refusal (see VSG_ERR_*). A refused call changes nothing. Before a
 * successful vsgInit (and after vsgxClose) every call of the stimulus
 * generator's own except vsgInit does nothing and returns 0; the vsgx calls
 * that configure, log and report work at any time.
 *
 * Errors: the library prints nothing. A refusal with a cause (vsgInit's, a
 * configuration's, a file's, an internal fault's) keeps its text for
 * vsgxLastError and hands it to the log handler the caller set
 * (vsgxSetLogHandler), if any; so does the one warning there is, at
 * vsgInit, about the video lookup table. An exception or an exhausted
 * memory inside a call never crosses this interface: the call returns
 * VSG_ERR_INTERNAL.
 *
 * Threads: every call must come from the thread that runs the application's
 * user interface (the window output paints from inside vsgSetDisplayPage and
 * from a timer of that thread). No call processes events.
 *
 * Configuration: the library reads no environment and no settings file. The
 * caller passes its configuration with vsgxConfigure before vsgInit (output,
 * screen, profile, white luminance, dither); without one, vsgInit opens the
 * defaults of vsgxDefaultConfiguration. The profile file is read once, at
 * vsgInit, and everything the library does with the profile (conversion,
 * calibration curves, the facts of vsgxGetProfileFacts and their SHA-256)
 * comes from those bytes.
 */
#ifndef VSGV8_H
#define VSGV8_H

#include <stdint.h>

/* The monitor white luminance, cd/m2, of the default configuration. */
#define VSGX_DEFAULT_WHITE_LUMINANCE 80.0

/*
 * The version of this interface, major * 10000 + minor * 100 + patch, as the
 * caller was compiled against it; vsgxVersion gives the loaded library's.
 */
#define VSGV8_VERSION 20100

#if defined(VSGV8_BUILDING)
#define VSGV8_API __attribute__((visibility("default")))
#else
#define VSGV8_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
    VSG_CS_CIE1931 = 0,
    VSG_CS_MONITOR_RGB = 1,
};

enum {
    VSG_PALETTE_SIZE = 256,
    VSG_PAGE_COUNT = 2,
    /* Bytes of one colour at a colour address: three IEEE 754 doubles. */
    VSG_COLOUR_BYTES = 24,
};

enum {
    VSG_ERR_SETTINGS = -1, /* a configuration (or vsgInit's option) is invalid */
    VSG_ERR_OUTPUT = -2, /* the output cannot be opened (or is "none") */
    VSG_ERR_PROFILE = -3, /* the ICC profile cannot be read or used */
    VSG_ERR_ARGUMENT = -4, /* an argument is out of range */
    VSG_ERR_COLOUR = -5, /* a colour is not a colour of the space in force */
    VSG_ERR_FILE = -6, /* a file cannot be written */
    VSG_ERR_INTERNAL = -7, /* a fault inside the library (a defect, or memory exhausted) */
};

/* VsgxConfiguration.output */
enum {
    VSGX_OUTPUT_WINDOW = 0, /* a window on the stimulus screen, or the preview on the control screen */
    VSGX_OUTPUT_HEADLESS = 1, /* in memory only (tests) */
    VSGX_OUTPUT_NONE = 2, /* no stimulus display: vsgInit refuses with VSG_ERR_OUTPUT */
};

/* VsgxConfiguration.dither, VsgxOutputFacts.dither */
enum {
    VSGX_DITHER_SPATIAL = 0,
    VSGX_DITHER_OFF = 1,
};

/* The level of a message to the log handler. */
enum {
    VSGX_LOG_ERROR = 1, /* the cause of a refusal, also kept for vsgxLastError */
    VSGX_LOG_WARNING = 2, /* the device works, but not as it should (the video lookup table) */
};

/* VsgxOutputFacts.kind */
enum {
    VSGX_SHOWN_CLOSED = 0, /* the device is closed */
    VSGX_SHOWN_SCREEN = 1, /* full screen on a screen of its own */
    VSGX_SHOWN_PREVIEW = 2, /* the small preview on the control (primary) screen */
    VSGX_SHOWN_HEADLESS = 3, /* in memory only */
};

/* VsgxOutputFacts.bitsSource: where bitsPerChannel comes from. */
enum {
    VSGX_BITS_NONE = 0, /* in memory, or the device is closed */
    VSGX_BITS_X_VISUAL = 1, /* the X visual of the stimulus window: its masks and bits_per_rgb_value */
    VSGX_BITS_SURFACE_FORMAT = 2, /* the window's surface format (native Wayland: 8 only) */
    VSGX_BITS_ASSUMED = 3, /* a platform that says nothing (offscreen): 8, its raster images' */
    VSGX_BITS_UNKNOWN = 4, /* the window system would not say: bitsPerChannel is 0 */
};

/* VsgxProfileFacts.kind: the profile's forward model, as the conversion uses it. */
enum {
    VSGX_PROFILE_CLOSED = 0, /* the device is closed */
    VSGX_PROFILE_BUILT_IN_SRGB = 1,
    VSGX_PROFILE_SHAPER_MATRIX = 2, /* curves and a 3x3 matrix */
    VSGX_PROFILE_LAB_TABLE = 3, /* a forward table (AToB) to the Lab connection space */
    VSGX_PROFILE_XYZ_TABLE = 4, /* a forward table to the XYZ connection space */
};

/* What the stimulus output's video lookup table held at vsgInit. */
enum {
    VSG_VLT_NONE = 0, /* no table (headless output, virtual platform), or the device is closed */
    VSG_VLT_IDENTITY = 1,
    VSG_VLT_PROFILE_CURVES = 2, /* the profile's calibration curves, within one step */
    VSG_VLT_OTHER = 3, /* neither: taken as identity */
    VSG_VLT_UNAVAILABLE = 4, /* no gamma ramps could be read: taken as identity */
};

/*
 * Opens the device with the configuration last given to vsgxConfigure (the
 * default one if none was). `options` must be an empty string (or null): no
 * option is defined. Calling it again closes the open device and opens it
 * afresh. After it: every palette entry and the lookup table are black,
 * every page is cleared to index 0, the draw and display pages are 0, pen
 * colour 1 is 0, the colour space is VSG_CS_MONITOR_RGB. On failure it
 * leaves the device closed, keeps the cause for vsgxLastError, hands it to
 * the log handler and returns a negative value. Success clears the last
 * error.
 */
VSGV8_API int32_t vsgInit(const char* options);

/* Selects how colour addresses are read: VSG_CS_CIE1931 or VSG_CS_MONITOR_RGB. */
VSGV8_API int32_t vsgSetColourSpace(int32_t space);

/*
 * Makes `page` (0 .. VSG_PAGE_COUNT-1) the draw page and clears it to
 * palette index `clearIndex` (0..255). `paletteSize` is the number of palette
 * entries a pixel of the page can index; pages are 8 bits deep, so 256 is
 * the only size there is.
 */
VSGV8_API int32_t vsgSetDrawPage(int32_t paletteSize, int32_t page, int32_t clearIndex);

/*
 * Sets palette entry `index` to the one colour at `colour` (VSG_COLOUR_BYTES
 * bytes, read at once). `limit` is not a count: it is the highest palette
 * index the caller allows the call to write, a guard that must lie within
 * index..255. The lookup table, and so the screen, changes only with the
 * next vsgPaletteWrite.
 */
VSGV8_API int32_t vsgPaletteSet(int32_t index, int32_t limit, const void* colour);

/*
 * Sets `count` palette entries from `first` on to the `count` colours at
 * `colours` (count * VSG_COLOUR_BYTES bytes), then loads the whole palette
 * into the display's lookup table: the screen shows the new colours.
 * first >= 0, count >= 1, first + count <= 256.
 */
VSGV8_API int32_t vsgPaletteWrite(const void* colours, int32_t first, int32_t count);

/* Makes palette index `index` (0..255) pen colour 1. */
VSGV8_API int32_t vsgSetPen1(int32_t index);

/*
 * Fills an ellipse of `width` by `height` pixels centred at (x, y) on the
 * draw page with pen colour 1, clipped to the page. Sizes must be >= 0 (0
 * draws nothing) and every argument finite.
 */
VSGV8_API int32_t vsgDrawOval(double x, double y, double width, double height);

/*
 * Shows page `page` (0 .. VSG_PAGE_COUNT-1) on the screen, and presents
 * the picture: the window output shows every change made so far before the
 * call returns if it has not shown a frame for a refresh interval, else at
 * the end of that interval. Changes made by the other calls reach the screen
 * at most once a refresh interval, when the application's event loop runs.
 */
VSGV8_API int32_t vsgSetDisplayPage(int32_t page);

/* ---- Ours, beyond the stimulus generator's calls: configuration, errors, facts, tests ---- */

typedef struct VsgxConfiguration {
    int32_t output; /* VSGX_OUTPUT_* */
    /* The window output's screen: its index in the application's screen list
     * ("1") or its name ("HDMI-1"); null or empty: the first screen that is
     * not the primary (control) screen, else the primary screen's preview. */
    const char* screen;
    /* The stimulus monitor's ICC profile file (RGB, a display's or an output
     * device's); null or empty: the built-in sRGB profile. */
    const char* profilePath;
    double whiteLuminance; /* the monitor white's luminance, cd/m2, finite and > 0 */
    int32_t dither; /* VSGX_DITHER_* */
} VsgxConfiguration;

/* Fills `configuration` with the defaults: window output on the first
 * screen that is not the control screen, the built-in sRGB profile,
 * VSGX_DEFAULT_WHITE_LUMINANCE, spatial dither. */
VSGV8_API int32_t vsgxDefaultConfiguration(VsgxConfiguration* configuration);

/*
 * Checks `configuration` and keeps a copy of it (the strings too) for the
 * next vsgInit; an open device goes on with its own until then. An output,
 * dither or white luminance out of range is refused with VSG_ERR_SETTINGS
 * and the configuration kept before stays. A null address is
 * VSG_ERR_ARGUMENT.
 */
VSGV8_API int32_t vsgxConfigure(const VsgxConfiguration* configuration);

/*
 * The caller's log handler: `level` is VSGX_LOG_*, `message` one line
 * without a line end, valid during the call. It is called from the thread
 * of the call that reports, must return, and must not call the library.
 */
typedef void (*VsgxLogHandler)(void* context, int32_t level, const char* message);

/* Sets the log handler and the context it is called with; null: none (the
 * default), and the library tells nobody. */
VSGV8_API int32_t vsgxSetLogHandler(VsgxLogHandler handler, void* context);

/*
 * Copies into `buffer` of `size` bytes (zero-terminated, truncating) the
 * text of the last error (see Errors above), e.g. "the ICC profile
 * \"/lab/display.icc\" is not a display (or output) profile, so it does not
 * describe what a monitor shows". Empty when there was none since the library
 * was loaded or since the last successful vsgInit. Returns the text's length
 * in bytes; `buffer` may be null with `size` 0.
 */
VSGV8_API int32_t vsgxLastError(char* buffer, int32_t size);

/* The loaded library's VSGV8_VERSION. */
VSGV8_API int32_t vsgxVersion(void);

/* Where the open device shows the stimulus, as granted at vsgInit. */
typedef struct VsgxOutputFacts {
    int32_t kind; /* VSGX_SHOWN_* */
    char screenName[128]; /* the screen's name, e.g. "HDMI-1"; empty in memory */
    int32_t x, y, width, height; /* the screen's geometry, desktop pixels */
    int32_t depth; /* bits a pixel of the screen, as the toolkit reports it */
    /* The output levels a channel of the stimulus window reaches its screen
     * with, asked of the window system once the window exists, never
     * inferred from the depth: on X11 the fewest bits of the window's
     * visual's red, green and blue masks and its bits_per_rgb_value (10 on a
     * screen of 30 bits a pixel that grants a visual of 10, else 8); natively
     * on Wayland 8 when the surface format says 8, else unknown (0), never
     * 10; 0 in memory. */
    int32_t bitsPerChannel;
    int32_t dither; /* VSGX_DITHER_* */
    int32_t bitsSource; /* VSGX_BITS_*; since 2.1.0 */
} VsgxOutputFacts;

/* Fills `facts`; a closed device reads all zero. */
VSGV8_API int32_t vsgxGetOutputFacts(VsgxOutputFacts* facts);

/*
 * Where the stimulus window is now, as the window system last told it: on
 * X11 the server's own geometry of the window (a move the window manager
 * refused reads as refused), elsewhere the toolkit's. The screen is the one
 * that holds most of the window. Since 2.1.0.
 */
typedef struct VsgxWindowPlacement {
    int32_t window; /* 1 when the device shows a window (screen or preview) */
    int32_t shown; /* 1 once the window has been mapped and exposed */
    char screenName[128]; /* the screen that holds it; empty for none */
    int32_t screenX, screenY, screenWidth, screenHeight; /* that screen's geometry, desktop pixels */
    int32_t x, y, width, height; /* the window's geometry, desktop pixels */
    int32_t moves; /* how often vsgxPlaceWindowAgain was called */
} VsgxWindowPlacement;

/* Fills `placement`; a closed device and the headless output read all zero.
 * It asks the window system and processes no event. */
VSGV8_API int32_t vsgxGetWindowPlacement(VsgxWindowPlacement* placement);

/*
 * Asks the window system once more to put the stimulus window where vsgInit
 * put it: full screen on its screen (the preview in the control screen's
 * corner), without taking the keyboard. The answer comes with the window
 * system's next events; vsgxGetWindowPlacement tells it then. Does nothing
 * without a window.
 */
VSGV8_API int32_t vsgxPlaceWindowAgain(void);

/* The open device's profile, as loaded from the bytes read at vsgInit. */
typedef struct VsgxProfileFacts {
    int32_t kind; /* VSGX_PROFILE_* */
    char description[512]; /* the description tag; "built-in sRGB" for the built-in profile */
    char deviceClass[16]; /* "display" or "output" */
    char sha256[65]; /* SHA-256 of the bytes in use, lower-case hex; empty for the built-in profile */
    int32_t calibrationCurves; /* 1 when the profile carries calibration curves (vcgt) */
    /* The media white point tag's CIE 1931 x, y; both 0 when the profile has
     * none. Version 4 profiles hold D50 there, the adapted white. */
    double whiteX, whiteY;
    /* The header's creation date and time, UTC as ICC.1 requires, in the form
     * "2026-03-14T09:05:07Z"; empty when the header holds none. */
    char created[24];
} VsgxProfileFacts;

/* Fills `facts`; a closed device reads all zero. */
VSGV8_API int32_t vsgxGetProfileFacts(VsgxProfileFacts* facts);

typedef struct VsgxStatus {
    int32_t open; /* 1 after a successful vsgInit, else 0 */
    int32_t colourSpace;
    int32_t drawPage;
    int32_t displayPage;
    int32_t pen1;
    int32_t width; /* page size, pixels */
    int32_t height;
    int32_t windowed; /* 1 with the window output */
    int64_t clipCount; /* colour conversions that clipped */
    int64_t framesShown; /* frames painted and flushed by the window output */
    double whiteLuminance; /* cd/m2 */
    int32_t videoLookupTable; /* VSG_VLT_*, as read at vsgInit */
    int32_t calibrationCurves; /* 1 when the profile carries calibration curves */
    int32_t curvesInSoftware; /* 1 when the library applies them to every colour */
} VsgxStatus;

/* Fills `status`; a closed device reads all zero. */
VSGV8_API int32_t vsgxGetStatus(VsgxStatus* status);

/*
 * Whether the monitor shows the colour last given to a palette entry (by
 * vsgPaletteSet or vsgPaletteWrite; of a write of several, the last) as it
 * was given: 1 when it does, 0 when the colour was clipped to the monitor's
 * gamut. 1 before any colour is given; a refused call leaves it; a closed
 * device reads 0.
 */
VSGV8_API int32_t vsgxLastColourExact(void);

/*
 * Copies into `buffer` of `size` bytes (zero-terminated, truncating) one line
 * without a line end for the operator's view of the display set-up: the
 * table read at vsgInit, what it held and what the library does about the
 * profile's calibration curves, e.g. "video lookup table of screen
 * \"HDMI-1\" (RandR CRTC 63): identity; the profile's calibration curves are
 * applied in software". Empty without a table and on a closed device.
 * Returns the line's length in bytes; `buffer` may be null with `size` 0.
 */
VSGV8_API int32_t vsgxCalibrationNote(char* buffer, int32_t size);

/* Closes the device: the window goes, the state is dropped. */
VSGV8_API int32_t vsgxClose(void);

/* The colour of palette entry `index` as it was given (three doubles). */
VSGV8_API int32_t vsgxPaletteColour(int32_t index, double colour[3]);

/* The monitor RGB of palette entry `index`, each channel 0..1 after clipping. */
VSGV8_API int32_t vsgxPaletteRgb(int32_t index, double rgb[3]);

/*
 * The palette index of pixel (column, row) of the display page (row 0 at the
 * top) as the result, and in `rgb` the 8-bit colour the page shows there,
 * dithered at that pixel: what a full-screen window of 8 bits a channel
 * shows at that pixel. `rgb` may be null.
 */
VSGV8_API int32_t vsgxDisplayedPixel(int32_t column, int32_t row, uint8_t rgb[3]);

/* Writes the display page as vsgxDisplayedPixel gives it to a PNG file;
 * VSG_ERR_FILE, with its cause as the last error, when it cannot. */
VSGV8_API int32_t vsgxWriteDisplayedPage(const char* pngPath);

/*
 * The call log: with logging on, every call above that is not a vsgx call is
 * appended as one line such as "vsgSetPen1(1)\n", addresses in %p form with
 * the colours read there. Logging on clears the log.
 */
VSGV8_API int32_t vsgxLogCalls(int32_t on);

/* Copies the log, zero-terminated, into `buffer` of `size` bytes (truncating);
 * returns the log's length in bytes. */
VSGV8_API int32_t vsgxCallLog(char* buffer, int32_t size);

#ifdef __cplusplus
}
#endif

#endif

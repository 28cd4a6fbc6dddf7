#pragma once

#include <QString>

#include <stdexcept>

namespace chromamatch {

class PlotRenderer;

enum class PlotFormat { Png, Svg, Pdf };

// SVG or PDF for names ending in ".svg" or ".pdf" (any case), PNG otherwise.
PlotFormat FormatForPath(const QString& path);

// The output could not be written; the message names the file and the cause.
class PlotWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the picture to path through a temporary file in the same directory
// that replaces path only once it is complete: a failure leaves no partial
// file, and an existing file of that name unchanged. A path that exists and
// is not a regular file after following symbolic links (a device, a pipe, a
// directory) is refused before anything is drawn or created. Throws
// PlotWriteError.
void WritePlot(const PlotRenderer& renderer, const QString& path, PlotFormat format);

}  // namespace chromamatch

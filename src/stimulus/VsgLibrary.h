#pragma once

#include "stimulus/StimulusConfiguration.h"
#include "stimulus/StimulusFacts.h"

#include <cstdint>
#include <functional>
#include <string>

namespace chromamatch {

// The door every device over the stimulus generator library goes through:
// the one configuration, its warnings, its causes and its facts. The library
// is one device per process, so these speak of the one that is open.

// The library's warnings (the video card's table at start-up), one line
// each, without a line end.
using StimulusWarning = std::function<void(const std::string& line)>;

// Passes the configuration to the library, routes its warnings to `*warn`
// (which must outlive the device, or until SilenceVsgLibrary) and opens it.
// Returns 0 or the library's negative code; LastVsgError() says why.
std::int32_t OpenVsgLibrary(const StimulusConfiguration& configuration, const StimulusWarning* warn);

// Routes the library's warnings nowhere again.
void SilenceVsgLibrary();

// Why the library last refused, e.g. why it could not be opened.
std::string LastVsgError();

// What the open library was granted; a closed one reads Closed and Unknown.
StimulusFacts VsgFacts();

// Where the library's stimulus window is now; without one, `window` is false.
StimulusWindowPlacement VsgWindowPlacement();

// Asks for the stimulus window to be put on its screen again.
void PlaceVsgWindowAgain();

}  // namespace chromamatch

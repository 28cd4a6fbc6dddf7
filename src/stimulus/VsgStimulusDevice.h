#pragma once

#include "experiment/StimulusDevice.h"
#include "stimulus/StimulusConfiguration.h"
#include "stimulus/StimulusFacts.h"
#include "stimulus/VsgLibrary.h"

#include <cstdint>
#include <string>

namespace chromamatch {

// The stimulus device over the stimulus generator library, with the calls
// and arguments the original set-up makes. A call the library refuses after
// start-up is reported on standard error, the first one only: the operator
// cannot act on it, and a refusal at every pointer move would flood the log.
// One device at a time: the library is one device per process.
class VsgStimulusDevice : public StimulusDevice {
public:
    // The library's warnings (the video card's table at start-up) go to
    // `warn`, one line each, without a line end.
    using Warn = StimulusWarning;

    explicit VsgStimulusDevice(StimulusConfiguration configuration, Warn warn = {});
    ~VsgStimulusDevice() override;
    VsgStimulusDevice(const VsgStimulusDevice&) = delete;
    VsgStimulusDevice& operator=(const VsgStimulusDevice&) = delete;

    // Passes the configuration to the library and opens it.
    int OpenStimulusDevice() override;
    void ConfigureStimulusDevice() override;
    bool ShowStimulusColour(const ColourTriple& colour) override;

    // Why the library last refused, e.g. why it could not be opened.
    std::string LastError() const;
    // What the open library was granted; a closed one reads Closed and Unknown.
    StimulusFacts Facts() const;
    // Where the stimulus window is now, and asking for it to be put on its
    // screen again.
    StimulusWindowPlacement WindowPlacement() const;
    void PlaceWindowAgain();

private:
    void Check(const char* call, std::int32_t result);

    StimulusConfiguration configuration_;
    Warn warn_;
    bool refusalReported_ = false;
};

}  // namespace chromamatch

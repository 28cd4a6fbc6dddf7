#pragma once

#include "experiment/StimulusDevice.h"

#include <cstdint>

namespace chromamatch {

// The stimulus device over the stimulus generator library, with the calls
// and arguments the original set-up makes. A call the library refuses after
// start-up is reported on standard error, the first one only: the operator
// cannot act on it, and a refusal at every pointer move would flood the log.
class VsgStimulusDevice : public StimulusDevice {
public:
    int OpenStimulusDevice() override;
    void ConfigureStimulusDevice() override;
    bool ShowStimulusColour(const ColourTriple& colour) override;

private:
    void Check(const char* call, std::int32_t result);

    bool refusalReported_ = false;
};

}  // namespace chromamatch

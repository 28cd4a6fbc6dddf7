#pragma once

#include "verify/ColourSet.h"
#include "verify/VerifyReading.h"

#include <functional>
#include <string>
#include <vector>

namespace chromamatch {

// The instrument as the run uses it: one reading of what it is aimed at.
class Instrument {
public:
    virtual ~Instrument() = default;
    // XYZ in cd/m2; throws InstrumentError.
    virtual Xyz Read() = 0;
};

struct RunPlan {
    double settleSeconds = 1.0;  // after the frame is shown, before each reading
    // Warm-up: the white is read until `warmUpStable` successive readings
    // each agree with the one before within the agreements, or until the
    // time limit.
    double warmUpLimitSeconds = 600;
    double warmUpAgreementUv = 5e-4;
    double warmUpAgreementLuminance = 0.005;  // relative
    int warmUpStable = 3;
    int repeats = 10;  // readings of the unchanged white for the repeatability
    int blocks = 3;  // each colour once per block, in shuffled order
    int whiteEvery = 5;  // the white re-read after every this many block readings
    unsigned seed = 1;  // of the shuffle, kept in the record
};

// Told before each reading: its number, the total planned (the warm-up's
// readings counted as they come) and the estimated seconds left.
using ProgressReport = std::function<void(int reading, int total, double secondsLeft)>;

// Clocks of the run: seconds since an arbitrary start, and the UTC time
// stamp of now.
struct RunClocks {
    std::function<double()> seconds;
    std::function<std::string()> utc;
};

// The whole measurement: warm-up on the white (`colours[whiteIndex]`), the
// repeatability, then the blocks with the white re-read. Each reading is
// passed to `record` as it is taken (so that a run cut short keeps what it
// had), and all of them returned. Throws InstrumentError.
std::vector<Reading> RunVerification(VerifyDisplay& display, Instrument& instrument,
    const std::vector<TestColour>& colours, std::size_t whiteIndex, const RunPlan& plan, const RunClocks& clocks,
    const ProgressReport& progress, const std::function<void(const Reading&)>& record);

}  // namespace chromamatch

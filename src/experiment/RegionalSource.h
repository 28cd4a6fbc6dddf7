#pragma once

#include "report/RegionalSettings.h"

namespace chromamatch {

// Where the current settings come from; asked afresh for every text, so a
// change of the user's settings shows in the next label and the next report.
class RegionalSource {
public:
    virtual ~RegionalSource() = default;
    virtual RegionalSettings Current() const = 0;
};

}  // namespace chromamatch

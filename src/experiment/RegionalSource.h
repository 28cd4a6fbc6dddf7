#pragma once

#include "report/RegionalSettings.h"

namespace chromamatch {

// Where the regional settings of the labels' and reports' texts come from;
// asked at every text. The program's source answers from one reading of the
// user's settings per event, so that every text of an event agrees; a change
// of the settings shows from the next event on.
class RegionalSource {
public:
    virtual ~RegionalSource() = default;
    virtual RegionalSettings Current() const = 0;
};

}  // namespace chromamatch

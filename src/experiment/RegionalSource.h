#pragma once

#include "report/RegionalSettings.h"

// Where the current settings come from; asked afresh for every text, so a
// change of the user's settings shows in the next label and the next report.
class RegionalSource {
public:
    virtual ~RegionalSource() = default;
    virtual RegionalSettings Current() const = 0;
};

#pragma once

#include <stdexcept>

namespace chromamatch {

// The instrument or spotread could not give a reading: no instrument, a
// fatal error, an ending, silence past a timeout, a calibration the operator
// gave up. The text is for the operator.
class InstrumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace chromamatch

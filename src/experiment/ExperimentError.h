#pragma once

#include "record/OperatorError.h"

namespace chromamatch {

// An operation of the experiment that cannot go on: the sample table is full,
// or no start point exists.
class ExperimentError : public OperatorError {
public:
    using OperatorError::OperatorError;
};

}  // namespace chromamatch

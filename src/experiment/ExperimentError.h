#pragma once

#include <stdexcept>

// An operation that cannot go on, with the message for the operator. What the
// operation did before the failure stays done.
class ExperimentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

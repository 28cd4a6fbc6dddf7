#pragma once

#include <stdexcept>

namespace chromamatch {

// An expected outcome that ends an operation, with the message the operator
// reads (a report that cannot be written, a full table, no start point). What
// the operation did before it stays done. Any other exception is a defect.
class OperatorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace chromamatch

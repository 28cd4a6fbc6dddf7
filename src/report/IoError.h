#pragma once

#include "record/OperatorError.h"

#include <string>

// A failed file operation of a report: the error code of the report's table
// (mapped from the operating system's errno) and its message.
class IoError : public OperatorError {
public:
    explicit IoError(int code);
    int code() const { return code_; }

    // "File access denied" for 5, ..., "I/O error N" for codes not in the table.
    static std::string MessageFor(int code);
    // The report's code for an errno value (EACCES gives 5, ENOSPC 101, ...);
    // an errno without a code of its own is kept as it is.
    static int CodeForErrno(int errnoValue);
    // The error of a failed file operation. An errno that has no code of its
    // own but shares its number with one of the table (EIO is 5, EINTR 4)
    // keeps the "I/O error N" message rather than that code's.
    static IoError FromErrno(int errnoValue);

private:
    IoError(int code, const std::string& message);
    int code_;
};

#pragma once

#include "record/OperatorError.h"

#include <string>

namespace chromamatch {

// A failed file operation of a report: the error code of the report's table
// (mapped from the operating system's errno) and its message.
class IoError : public OperatorError {
public:
    // The report's error codes, each with its message in MessageFor.
    static constexpr int FileNotFound = 2;
    static constexpr int InvalidFilename = 3;
    static constexpr int TooManyOpenFiles = 4;
    static constexpr int FileAccessDenied = 5;
    static constexpr int ReadBeyondEndOfFile = 100;
    static constexpr int DiskFull = 101;
    static constexpr int InvalidNumericInput = 106;

    explicit IoError(int code);
    int code() const { return code_; }
    // The file the error is about, as the caller named it; empty until
    // AboutFile has named it.
    const std::string& fileName() const { return fileName_; }

    // "File access denied" for 5, ..., "I/O error N" for codes not in the table.
    static std::string MessageFor(int code);
    // The report's code for an errno value (EACCES gives 5, ENOSPC 101, ...);
    // an errno without a code of its own is kept as it is.
    static int CodeForErrno(int errnoValue);
    // The error of a failed file operation. An errno that has no code of its
    // own but shares its number with one of the table (EIO is 5, EINTR 4)
    // keeps the "I/O error N" message rather than that code's.
    static IoError FromErrno(int errnoValue);

    // The same failure, about the named file. A file to be written in the
    // working folder after that folder was removed gets the real cause,
    // WorkingFolderRemoved, instead of what the failed operation said
    // ("File access denied" for an unnamed file, "File not found" for a
    // named one).
    IoError AboutFile(const std::string& fileName) const;

    static constexpr const char* WorkingFolderRemoved = "The working folder no longer exists";

private:
    IoError(int code, const std::string& message, std::string fileName = {});
    int code_;
    std::string fileName_;
};

}  // namespace chromamatch

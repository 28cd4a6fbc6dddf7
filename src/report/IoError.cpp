#include "report/IoError.h"

#include <cerrno>

IoError::IoError(int code) : IoError(code, MessageFor(code)) {}

IoError::IoError(int code, const std::string& message) : OperatorError(message), code_(code) {}

std::string IoError::MessageFor(int code)
{
    switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
    }
}

int IoError::CodeForErrno(int errnoValue)
{
    switch (errnoValue) {
    case EACCES:
    case EPERM:
    case EROFS:
    // A directory or other non-file where the report should be: the
    // original platform reported access denied there too.
    case EISDIR:
        return 5;
    case ENOENT:
        return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case ENOSPC:
    case EDQUOT:
        return 101;
    default:
        return errnoValue;
    }
}

IoError IoError::FromErrno(int errnoValue)
{
    const int code = CodeForErrno(errnoValue);
    const bool ownCode = code != errnoValue || errnoValue == ENOENT;
    return ownCode ? IoError(code) : IoError(code, "I/O error " + std::to_string(errnoValue));
}

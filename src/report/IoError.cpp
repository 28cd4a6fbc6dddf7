#include "report/IoError.h"

#include "filesystem/ErrorNumbers.h"
#include "filesystem/WorkingFolder.h"

#include <utility>

namespace chromamatch {

IoError::IoError(int code) : IoError(code, MessageFor(code)) {}

IoError::IoError(int code, const std::string& message, std::string fileName)
    : OperatorError(message), code_(code), fileName_(std::move(fileName))
{}

std::string IoError::MessageFor(int code)
{
    switch (code) {
    case FileNotFound:
        return "File not found";
    case InvalidFilename:
        return "Invalid filename";
    case TooManyOpenFiles:
        return "Too many open files";
    case FileAccessDenied:
        return "File access denied";
    case ReadBeyondEndOfFile:
        return "Read beyond end of file";
    case DiskFull:
        return "Disk full";
    case InvalidNumericInput:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(code);
    }
}

int IoError::CodeForErrno(int errnoValue)
{
    switch (errnoValue) {
    case ErrorNumber::AccessDenied:
    case ErrorNumber::NotPermitted:
    case ErrorNumber::ReadOnlyFileSystem:
    // A directory or other non-file where the report should be: the
    // original platform reported access denied there too.
    case ErrorNumber::IsAFolder:
        return FileAccessDenied;
    case ErrorNumber::NoSuchFile:
        return FileNotFound;
    case ErrorNumber::NotAFolder:
    case ErrorNumber::NameTooLong:
        return InvalidFilename;
    case ErrorNumber::TooManyOpenFiles:
    case ErrorNumber::TooManyOpenFilesInSystem:
        return TooManyOpenFiles;
    case ErrorNumber::NoSpace:
    case ErrorNumber::QuotaExceeded:
        return DiskFull;
    default:
        return errnoValue;
    }
}

IoError IoError::FromErrno(int errnoValue)
{
    const int code = CodeForErrno(errnoValue);
    const bool ownCode = code != errnoValue || errnoValue == ErrorNumber::NoSuchFile;
    return ownCode ? IoError(code) : IoError(code, "I/O error " + std::to_string(errnoValue));
}

IoError IoError::AboutFile(const std::string& fileName) const
{
    if (InWorkingFolder(fileName) && WorkingFolderIsRemoved())
        return IoError(code_, WorkingFolderRemoved, fileName);
    return IoError(code_, what(), fileName);
}

}  // namespace chromamatch

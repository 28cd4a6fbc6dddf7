#include "report/IoError.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace chromamatch {

TEST(IoError, MessagesByCode)
{
    struct Case {
        int code;
        const char* message;
    };
    const Case cases[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {27, "I/O error 27"},
        {0, "I/O error 0"},
    };
    for (const Case& c : cases) {
        const IoError error(c.code);
        EXPECT_EQ(error.code(), c.code);
        EXPECT_STREQ(error.what(), c.message);
        EXPECT_EQ(IoError::MessageFor(c.code), c.message);
    }
}

TEST(IoError, FromOperatingSystemErrors)
{
    struct Case {
        const char* name;
        int errnoValue;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"EACCES", EACCES, 5, "File access denied"},
        {"EPERM", EPERM, 5, "File access denied"},
        {"EROFS", EROFS, 5, "File access denied"},
        {"EISDIR", EISDIR, 5, "File access denied"},
        {"ENOENT", ENOENT, 2, "File not found"},
        {"ENOTDIR", ENOTDIR, 3, "Invalid filename"},
        {"ENAMETOOLONG", ENAMETOOLONG, 3, "Invalid filename"},
        {"EMFILE", EMFILE, 4, "Too many open files"},
        {"ENFILE", ENFILE, 4, "Too many open files"},
        {"ENOSPC", ENOSPC, 101, "Disk full"},
        {"EDQUOT", EDQUOT, 101, "Disk full"},
        {"EFBIG", EFBIG, EFBIG, "I/O error 27"},
        {"EIO shares its number with access denied", EIO, EIO, "I/O error 5"},
        {"EINTR shares its number with too many files", EINTR, EINTR, "I/O error 4"},
        {"ENETUNREACH shares its number with disk full", ENETUNREACH, ENETUNREACH, "I/O error 101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IoError error = IoError::FromErrno(c.errnoValue);
        EXPECT_EQ(error.code(), c.code);
        EXPECT_STREQ(error.what(), c.message);
    }
}

}  // namespace chromamatch

#pragma once

#include <optional>
#include <string>

#include <sys/stat.h>

namespace chromamatch {

// A file as it stood at one moment: any write changes its size or its
// modification and status-change times (ns), and a replacement through a
// rename its inode.
struct FileVersion {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    timespec changed;

    bool operator==(const FileVersion& other) const;
};

// What identifies the stimulus monitor's ICC profile in a run's record.
struct ProfileFacts {
    std::string path;  // empty: the built-in sRGB profile
    std::string sha256;  // lower-case hex of the file's bytes; empty when unread
    std::string description;  // the profile's description tag (desc)
    std::string deviceClass;  // "display", "input", "output", ...
    // "matrix" (curves and a 3x3 matrix) or "table" (lookup tables: A2B0 or
    // B2A0), as the stimulus library's conversion is exact for the one and
    // 16-bit for the other; "unknown" when the file could not be read.
    std::string kind;
    // The video-card calibration curves of the profile (the vcgt tag);
    // nothing when the file could not be read.
    std::optional<bool> calibrationCurves;
    std::string error;  // why the file could not be read, else empty
    // The file's version when its bytes were read and hashed; none for the
    // built-in profile, an unreadable file or one written while being read.
    std::optional<FileVersion> version;
    // Set when the file changed between that read and the stimulus
    // library's (ProfileUnchangedSinceRead): the hash may not be of the
    // profile in use.
    bool changedDuringStartUp = false;
};

// Reads the facts of the profile at path with Little CMS; the built-in sRGB
// profile's for an empty path.
ProfileFacts ReadProfileFacts(const std::string& path);

// Whether the profile file still is the version whose facts were read. The
// stimulus library reads the file by its path itself: read the facts before
// it and ask this after it, and the two reads saw the same bytes exactly
// when this is true. True for the built-in profile; false for a file that
// could not be read (or was written during the read) or is gone.
bool ProfileUnchangedSinceRead(const ProfileFacts& facts);

}  // namespace chromamatch

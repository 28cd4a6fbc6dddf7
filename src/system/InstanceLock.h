#pragma once

#include <string>
#include <variant>

namespace chromamatch {

// Why a lock was not taken: another process holds it, or its file could not
// be made.
struct LockRefusal {
    // The process id the holder wrote into the file; 0 when it has not (yet)
    // written one, or when the file could not be made.
    long holder = 0;
    // Empty when another process holds the lock; else the cause, e.g.
    // "cannot make /run/user/1000/x.lock: Permission denied".
    std::string error;
};

// An advisory lock (flock, exclusive) on a file, held while the object lives.
// The kernel drops it when its process ends in any way, kill -9 included, so
// a lock left by a dead process never blocks the next one. The file holds the
// holder's process id, for another process's refusal to name; it is left in
// place at the end, as removing it would let two processes lock two files of
// one name.
class InstanceLock {
public:
    InstanceLock() = default;
    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    // Takes the lock on the file at path (made with mode 0644 where missing)
    // without waiting, and writes this process's id into the file.
    static std::variant<InstanceLock, LockRefusal> Take(const std::string& path);

    const std::string& Path() const { return path_; }

private:
    InstanceLock(int descriptor, std::string path) : descriptor_(descriptor), path_(std::move(path)) {}

    int descriptor_ = -1;
    std::string path_;
};

}  // namespace chromamatch

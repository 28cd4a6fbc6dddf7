#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace chromamatch {

// A temporary working directory for one test, removed afterwards.
class ScopedWorkingDirectory {
public:
    ScopedWorkingDirectory()
    {
        const auto base = std::filesystem::temp_directory_path() / "chromamatch-console-XXXXXX";
        std::string pattern = base.string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~ScopedWorkingDirectory()
    {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace chromamatch

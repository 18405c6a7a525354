#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace bench {

/// A save folder of the benchmark's own, removed afterwards, so that a run neither reads nor
/// moves the player's progress.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& tag) {
        path_ = std::filesystem::temp_directory_path() /
                ("brickloop-bench-" + tag + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace bench

#pragma once

#include <filesystem>
#include <string>

#include "app/Options.h"

namespace app {

/// A run that chooses its level (a level of the list or a file, swipes, autoplay, a picture)
/// must not move the player's progress on: it would save the level it played as the player's.
/// Without --data-dir such a run plays in a scratch copy of the save folder, removed afterwards.
/// When no copy can be made the run is refused; it never falls back on the real folder.
class ScratchSaveFolder {
public:
    /// Whether a run with these options plays in a scratch copy.
    static bool Needed(const Options& options);

    /// Copies the save folder into a new folder under the system's temporary folder and points
    /// `options.dataDir` at the copy. When that cannot be done, ok() is false, error() says why
    /// and `options` is left as it was.
    ScratchSaveFolder(Options& options, const std::string& purpose);
    ~ScratchSaveFolder();
    ScratchSaveFolder(const ScratchSaveFolder&) = delete;
    ScratchSaveFolder& operator=(const ScratchSaveFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& error() const { return error_; }

private:
    std::filesystem::path path_;
    std::string error_;
};

}  // namespace app

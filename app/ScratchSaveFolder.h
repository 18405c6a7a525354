#pragma once

#include <filesystem>
#include <string>

#include "app/Options.h"

namespace app {

/// A scripted run (a picture, a list of swipes, autoplay) must not move the player's progress on:
/// a scripted win would save the next level. Without --data-dir such a run plays in a scratch
/// copy of the save folder, removed afterwards.
class ScratchSaveFolder {
public:
    /// Copies the save folder and points `options.dataDir` at the copy.
    ScratchSaveFolder(Options& options, const std::string& purpose);
    ~ScratchSaveFolder();
    ScratchSaveFolder(const ScratchSaveFolder&) = delete;
    ScratchSaveFolder& operator=(const ScratchSaveFolder&) = delete;

private:
    std::filesystem::path path_;
};

}  // namespace app

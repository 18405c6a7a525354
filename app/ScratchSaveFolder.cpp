/*
 * Copies the regular files of the persistent data folder into a fresh temporary folder and points
 * the options there. path_ is set only once the whole copy has succeeded, so it serves both as the
 * success flag and as the destructor's order to delete. Build the object before the session that
 * reads options.dataDir, and keep it until that session has ended.
 */
#include "app/ScratchSaveFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/io/Application.h"

namespace app {

namespace fs = std::filesystem;

bool ScratchSaveFolder::Needed(const Options& options) {
    const bool choosesLevel = !options.level.empty() || options.swipes.has_value() ||
                              options.autoplay || !options.screenshot.empty();
    return choosesLevel && options.dataDir.empty();
}

ScratchSaveFolder::ScratchSaveFolder(Options& options, const std::string& purpose) {
    std::error_code ec;
    const fs::path temporary = fs::temp_directory_path(ec);
    if (ec) {
        error_ =
            "no scratch copy of the save folder can be made: the system's temporary folder "
            "is not usable (" +
            ec.message() + ")";
        return;
    }
    // mkdtemp overwrites the six X's in place, so from here on `made` holds the real folder name.
    std::string made = (temporary / ("brickloop-" + purpose + "-XXXXXX")).string();
    if (!::mkdtemp(made.data())) {
        error_ = "no scratch copy of the save folder can be made in \"" + temporary.string() +
                 "\": " + std::strerror(errno);
        return;
    }
    const fs::path real = engine::Application::persistentDataPath();
    for (fs::directory_iterator it(real, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code copyError;
        // Subfolders are skipped: the copy is flat.
        if (!it->is_regular_file(copyError)) continue;
        fs::copy_file(it->path(), fs::path(made) / it->path().filename(), copyError);
        if (copyError) {
            error_ = "no scratch copy of the save folder can be made: cannot copy \"" +
                     it->path().string() + "\": " + copyError.message();
            // path_ is still empty, so the destructor would leave this partly filled folder
            // behind.
            fs::remove_all(made, ec);
            return;
        }
    }
    // A save folder that does not exist yet is no failure; the run then starts from an empty copy.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        error_ = "no scratch copy of the save folder can be made: cannot read \"" + real.string() +
                 "\": " + ec.message();
        fs::remove_all(made, ec);
        return;
    }
    path_ = made;
    options.dataDir = made;
}

ScratchSaveFolder::~ScratchSaveFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
}

}  // namespace app

#include "app/ScratchSaveFolder.h"

#include <unistd.h>

#include "engine/io/Application.h"

namespace app {

ScratchSaveFolder::ScratchSaveFolder(Options& options, const std::string& purpose) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path real = engine::Application::persistentDataPath();
    path_ = fs::temp_directory_path(ec) / ("brickloop-" + purpose + "-" + std::to_string(getpid()));
    fs::remove_all(path_, ec);
    if (!fs::create_directories(path_, ec)) {
        path_.clear();
        return;
    }
    for (const fs::directory_entry& e : fs::directory_iterator(real, ec))
        if (e.is_regular_file(ec))
            fs::copy_file(e.path(), path_ / e.path().filename(), fs::copy_options::overwrite_existing,
                          ec);
    options.dataDir = path_.string();
}

ScratchSaveFolder::~ScratchSaveFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace app

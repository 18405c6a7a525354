#pragma once

#include <string>

namespace engine {

/// Process-wide settings of the running application.
struct Application {
    /// The folder for the player's progress: BRICKLOOP_DATA_DIR or --data-dir when set, else the
    /// XDG data folder of the game ($XDG_DATA_HOME/brickloop, ~/.local/share/brickloop); on the
    /// web, the browser-backed mount. Created on first use.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    /// The scene's frame rate target, in frames per second.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine

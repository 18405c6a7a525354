#pragma once

#include <memory>
#include <optional>
#include <string>

#include <emscripten/html5.h>

#include "app/PrimaryPointer.h"
#include "app/ScratchSaveFolder.h"

namespace render {
class Renderer;
}
namespace game {
class GameSounds;
}

namespace app {

class Session;

/// The game on a web page: a WebGL 2 context on the page's canvas, the browser's frame loop,
/// touch and mouse as the pointer, Esc and the back navigation as the back key, the page going
/// out of sight as the application's pause (the sound with it), sound through Web Audio and
/// vibration where the browser has it, and the save folder written back to the browser's
/// storage after every save. A page opened with a level link ("#level=1....") plays that level
/// in a scratch copy of the save folder, so a shared level never moves the player's progress.
class WebFrontEnd {
public:
    /// The folder of the save file, mounted on the browser's storage by the page (web/pre.js)
    /// and loaded from it before the program starts.
    static constexpr const char* kSaveFolder = "/save";
    /// Where the page's packaged assets appear.
    static constexpr const char* kAssetFolder = "/assets";

    /// Builds the game on the canvas and runs it; returns only when it cannot start (the page
    /// then shows why).
    static int Run();
    /// The running front end, or nullptr.
    static WebFrontEnd* instance();

    ~WebFrontEnd();
    WebFrontEnd(const WebFrontEnd&) = delete;
    WebFrontEnd& operator=(const WebFrontEnd&) = delete;

    /// The page went out of sight (hidden, or its tab left) or came back.
    void PageHidden(bool hidden);
    /// The browser's back navigation reached the page.
    void BackNavigation();

private:
    WebFrontEnd() = default;
    bool start(std::string& error);
    /// For a page opened with a level link: the level as a file in a scratch copy of the save
    /// folder (`shared_`), named by `options`. Without a link it leaves `options` as they are;
    /// false with a message for the player when the link cannot be played.
    bool chooseSharedLevel(Options& options, std::string& error);
    void frame();
    void stop(const std::string& message);
    void fitCanvas();
    /// CSS pixels of the canvas (y down) to framebuffer pixels (y up).
    void toFramebuffer(double cssX, double cssY, float& x, float& y) const;
    void publishStatus(bool force);
    /// Tells the page where the game is: at its menu, or in a level (with its history entry for
    /// the back navigation).
    void followGameState();
    void startSound();

    static void frameCallback();
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    static EM_BOOL onContextLost(int type, const void* reserved, void* self);

    std::optional<ScratchSaveFolder> shared_;
    std::string sharedTitle_;  ///< the shared level's title, when the page plays one
    std::unique_ptr<Session> session_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<game::GameSounds> sounds_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    PrimaryPointer pointer_;
    int width_ = 0, height_ = 0;  ///< framebuffer pixels
    double lastFrameMs_ = -1.0;
    long long frames_ = 0;
    bool paused_ = false;
    bool stopped_ = false;
    int backKeys_ = 0;  ///< back keys waiting for a frame
    long long backKeysFed_ = 0;
    bool backArmed_ = false;  ///< the next back navigation comes to the game
    int atMenu_ = -1;         ///< what the page was told last: 1 at the menu, 0 not, -1 nothing
    long long pointerDowns_ = 0, pointerUps_ = 0;
    float lastDown_[2] = {0, 0}, lastUp_[2] = {0, 0};
    std::string lastStatusKey_;
};

}  // namespace app

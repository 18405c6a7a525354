#pragma once

#include <memory>
#include <string>
#include <vector>

struct GLFWwindow;

namespace app {

/// A GLFW window with an OpenGL ES 3.0 context made through EGL (the same API the web build
/// gets from WebGL 2). Collects the input events of each poll for the frame loop.
class GlWindow {
public:
    struct Config {
        int width = 540, height = 960;  ///< window size in screen coordinates
        std::string title = "brickloop";
        bool visible = true;
        bool resizable = true;
        bool vsync = true;
    };
    /// What happened since the last poll, in the order it happened.
    struct Event {
        enum class Kind { PointerDown, PointerMove, PointerUp, Back, Focus, Unfocus };
        Kind kind;
        /// Pointer position in framebuffer pixels, y up from the bottom edge.
        float x = 0, y = 0;
    };

    /// Opens the window and makes its context current. Nothing, with `error` set, when there is
    /// no display or the driver offers no OpenGL ES 3.0.
    static std::unique_ptr<GlWindow> Create(const Config& config, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// Size of the drawable surface in pixels (larger than the window on high-density screens).
    void FramebufferSize(int& width, int& height) const;
    bool ShouldClose() const;
    void SetTitle(const std::string& title);
    void SwapBuffers();
    /// Processes the window system's events; returns those for the game.
    std::vector<Event> Poll();
    GLFWwindow* handle() const { return window_; }

private:
    GlWindow() = default;
    static void onMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void onCursor(GLFWwindow* w, double x, double y);
    static void onKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void onFocus(GLFWwindow* w, int focused);
    static void onIconify(GLFWwindow* w, int iconified);
    void pointer(Event::Kind kind, double x, double y);

    GLFWwindow* window_ = nullptr;
    std::vector<Event> events_;
    bool pressed_ = false;
    bool focused_ = true;
};

}  // namespace app

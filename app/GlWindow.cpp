/*
 * Opens a GLFW window with its GL context and turns mouse, key and focus changes into Events for a
 * frame loop. GLFW hands each callback a raw window, so the callbacks find their object again
 * through the window's user pointer. Poll empties the event list, lets GLFW run the callbacks and
 * returns what they added. A count shared by all windows decides when GLFW itself starts and ends.
 */
#include "app/GlWindow.h"

#include <GLFW/glfw3.h>

namespace app {

namespace {

int g_windows = 0;
std::string g_glfwError;

void onGlfwError(int, const char* description) {
    g_glfwError = description ? description : "";
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::Create(const Config& config, std::string& error) {
    glfwSetErrorCallback(onGlfwError);
    // GLFW is initialised only for the first window. The error callback is set before it, since
    // glfwInit can fail too and its text goes into the message.
    if (g_windows == 0 && !glfwInit()) {
        error = "cannot open a window: no display" +
                (g_glfwError.empty() ? std::string() : " (" + g_glfwError + ")");
        return nullptr;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_VISIBLE, config.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, config.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    // The renderer multisamples its own target; the window's buffer need not.
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    GLFWwindow* w =
        glfwCreateWindow(config.width, config.height, config.title.c_str(), nullptr, nullptr);
    if (!w) {
        error = "cannot create an OpenGL ES 3.0 window" +
                (g_glfwError.empty() ? std::string() : " (" + g_glfwError + ")");
        // With another window open, terminating GLFW here would destroy that one as well.
        if (g_windows == 0) glfwTerminate();
        return nullptr;
    }
    ++g_windows;
    std::unique_ptr<GlWindow> window(new GlWindow());
    window->window_ = w;
    // The callbacks cast this pointer back. It is the heap object's address, which stays the same
    // when the unique_ptr is returned.
    glfwSetWindowUserPointer(w, window.get());
    glfwMakeContextCurrent(w);
    // The swap interval applies to the current context, so this follows glfwMakeContextCurrent.
    glfwSwapInterval(config.vsync ? 1 : 0);
    glfwSetMouseButtonCallback(w, onMouseButton);
    glfwSetCursorPosCallback(w, onCursor);
    glfwSetKeyCallback(w, onKey);
    glfwSetWindowFocusCallback(w, onFocus);
    glfwSetWindowIconifyCallback(w, onIconify);
    return window;
}

GlWindow::~GlWindow() {
    if (window_) {
        glfwDestroyWindow(window_);
        if (--g_windows == 0) glfwTerminate();
    }
}

void GlWindow::FramebufferSize(int& width, int& height) const {
    glfwGetFramebufferSize(window_, &width, &height);
}

bool GlWindow::ShouldClose() const {
    return glfwWindowShouldClose(window_) != 0;
}

void GlWindow::SetTitle(const std::string& title) {
    glfwSetWindowTitle(window_, title.c_str());
}

void GlWindow::SwapBuffers() {
    glfwSwapBuffers(window_);
}

std::vector<GlWindow::Event> GlWindow::Poll() {
    events_.clear();
    glfwPollEvents();
    return events_;
}

void GlWindow::pointer(Event::Kind kind, double x, double y) {
    // Window coordinates (y down) to framebuffer pixels (y up): the two differ on
    // high-density screens.
    int ww = 0, wh = 0, fw = 0, fh = 0;
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    // For a 540x960 window with a 1080x1920 framebuffer both scales are 2, so the cursor at (100,
    // 200) becomes (200, 1520). A zero-sized window gets a scale of 1 instead of a division by
    // zero.
    const double sx = ww > 0 ? static_cast<double>(fw) / ww : 1.0;
    const double sy = wh > 0 ? static_cast<double>(fh) / wh : 1.0;
    Event e{kind};
    e.x = static_cast<float>(x * sx);
    e.y = static_cast<float>(fh - y * sy);
    events_.push_back(e);
}

void GlWindow::onMouseButton(GLFWwindow* w, int button, int action, int) {
    auto* self = static_cast<GlWindow*>(glfwGetWindowUserPointer(w));
    if (!self || button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    // pressed_ pairs the events: a release counts only after a press, so one that comes after a
    // focus loss, where PointerUp was already sent, adds nothing.
    if (action == GLFW_PRESS && !self->pressed_) {
        self->pressed_ = true;
        self->pointer(Event::Kind::PointerDown, x, y);
    } else if (action == GLFW_RELEASE && self->pressed_) {
        self->pressed_ = false;
        self->pointer(Event::Kind::PointerUp, x, y);
    }
}

void GlWindow::onCursor(GLFWwindow* w, double x, double y) {
    auto* self = static_cast<GlWindow*>(glfwGetWindowUserPointer(w));
    if (self && self->pressed_) self->pointer(Event::Kind::PointerMove, x, y);
}

void GlWindow::onKey(GLFWwindow* w, int key, int, int action, int) {
    auto* self = static_cast<GlWindow*>(glfwGetWindowUserPointer(w));
    if (self && key == GLFW_KEY_ESCAPE && action == GLFW_PRESS)
        self->events_.push_back({Event::Kind::Back});
}

void GlWindow::onFocus(GLFWwindow* w, int focused) {
    auto* self = static_cast<GlWindow*>(glfwGetWindowUserPointer(w));
    // Minimising can report both an iconify and a focus loss; the second report finds the state
    // unchanged and is dropped.
    if (!self || (focused != 0) == self->focused_) return;
    self->focused_ = focused != 0;
    // A finger cannot stay down on a window that lost the focus.
    if (!self->focused_ && self->pressed_) {
        self->pressed_ = false;
        double x = 0, y = 0;
        glfwGetCursorPos(w, &x, &y);
        self->pointer(Event::Kind::PointerUp, x, y);
    }
    // Pushed after the PointerUp above, so the receiver sees the drag end before the focus goes.
    self->events_.push_back({self->focused_ ? Event::Kind::Focus : Event::Kind::Unfocus});
}

void GlWindow::onIconify(GLFWwindow* w, int iconified) {
    onFocus(w, iconified ? 0 : 1);
}

}  // namespace app

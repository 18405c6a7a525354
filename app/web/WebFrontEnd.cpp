#include "app/web/WebFrontEnd.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <nlohmann/json.hpp>

#include "app/LevelChoice.h"
#include "app/OpenAlDevice.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/WriteBackFileSystem.h"
#include "app/web/PageBridge.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "engine/input/Haptics.h"
#include "engine/io/Application.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "game/content/LevelLink.h"
#include "game/core/GameStatus.h"
#include "game/sound/GameSounds.h"
#include "render/Renderer.h"

namespace app {

namespace {

constexpr const char* kCanvas = "#canvas";
// Phones report up to 3 or 4 device pixels per CSS pixel; past 2 the picture hardly gains while
// the fill rate needed grows with the square.
constexpr double kMaxPixelRatio = 2.0;
// How much sooner than the game's frame time a display refresh may come and still be drawn:
// refreshes jitter, and a 60 Hz display must not be halved.
constexpr double kFrameSlackMs = 4.0;
// Status reports between two game-state changes, in frames.
constexpr long long kStatusEvery = 10;

WebFrontEnd* g_instance = nullptr;

// navigator.vibrate, where the browser has it.
class PageHaptics final : public engine::Haptics {
public:
    void Vibrate(int milliseconds) override { page::Vibrate(milliseconds); }
};

}  // namespace

WebFrontEnd* WebFrontEnd::instance() {
    return g_instance;
}

int WebFrontEnd::Run() {
    // Lives as long as the page: the browser's frame loop calls back into it.
    auto* front = new WebFrontEnd();
    g_instance = front;
    std::string error;
    bool ok = false;
    try {
        ok = front->start(error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!ok) {
        page::Fail(error);
        g_instance = nullptr;
        delete front;
        return 1;
    }
    // Does not return: the browser calls frameCallback once per display refresh.
    emscripten_set_main_loop(frameCallback, 0, 1);
    return 0;
}

WebFrontEnd::~WebFrontEnd() {
    sounds_.reset();
    renderer_.reset();
    session_.reset();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebFrontEnd::start(std::string& error) {
    // The log on the browser's console at its own levels (the standard error stream would make
    // every line a warning there).
    engine::Log::SetConsoleEnabled(false);
    engine::Log::AddSink([](engine::LogLevel level, const std::string& text) {
        page::Console(level == engine::LogLevel::Error     ? 2
                      : level == engine::LogLevel::Warning ? 1
                                                           : 0,
                      text);
    });
    engine::Resources::SetRoot(kAssetFolder);
    setenv("BRICKLOOP_FONT_DIR", (std::string(kAssetFolder) + "/fonts").c_str(), 1);
    // The save folder lives in memory; every save is written back to the browser's storage at
    // once, as a phone's browser may end the page without another word.
    engine::FileSystem::Install(std::make_unique<WriteBackFileSystem>(
        engine::FileSystem::MakeDisk(), kSaveFolder, [] { page::WriteBackSaves(); }));
    engine::Application::SetPersistentDataPath(kSaveFolder);

    // The page made the canvas's context already, trying for WebGL 2 with these very attributes
    // (web/index.html): the browser hands that one back, whatever is asked here.
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    // The renderer draws into a multisampled target of its own with its own depth buffer.
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    context_ = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context_ <= 0) {
        error = "This browser cannot run the game: it offers no WebGL 2.";
        context_ = 0;
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    fitCanvas();

    Options options;
    if (!chooseSharedLevel(options, error)) return false;
    session_ = std::make_unique<Session>(options);
    if (!session_->ok()) {
        error = "The game's data could not be loaded.";
        return false;
    }
    if (shared_) {
        const std::optional<LevelChoice> choice = ChooseLevel(options, session_->scene(), error);
        if (!choice) {
            error = "This level link cannot be played: " + error;
            return false;
        }
        sharedTitle_ = choice->title;
        engine::Log::Info("Shared level \"" + sharedTitle_ + "\", played outside the progress");
    }
    try {
        renderer_ = std::make_unique<render::Renderer>();
    } catch (const std::exception& e) {
        error = std::string("The game cannot draw on this device: ") + e.what();
        return false;
    }

    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouse);
    // Moves and the release are followed outside the canvas too, so a drag that leaves it ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
    emscripten_set_webglcontextlost_callback(kCanvas, this, EM_TRUE, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, EM_TRUE, onContextLost);
    return true;
}

bool WebFrontEnd::chooseSharedLevel(Options& options, std::string& error) {
    const std::string link = page::LevelLinkFragment();
    if (link.empty()) return true;
    const char* const refused = "This level link cannot be played: ";
    const char* const elsewhere = ". The game's own levels are on its page without the link.";
    game::LevelFile level;
    try {
        level = game::LevelLink::Decode(link);
    } catch (const engine::ContentError& e) {
        error = refused + std::string(e.what()) + elsewhere;
        return false;
    }
    // The desktop's way for a level it is given: a copy of the save folder (the player's
    // settings come along), never written back; the level is a file in it.
    shared_.emplace(options, "shared-level");
    std::string why;
    if (!shared_->ok()) {
        why = shared_->error();
    } else {
        options.level = options.dataDir + "/shared-level.txt";
        if (!engine::FileSystem::Get().WriteAtomic(options.level, level.ToText(), &why))
            why = options.level + ": " + why;
    }
    if (!why.empty()) {
        error = refused + why;
        return false;
    }
    return true;
}

void WebFrontEnd::frameCallback() {
    if (g_instance) g_instance->frame();
}

void WebFrontEnd::frame() {
    if (stopped_) return;
    try {
        const double now = emscripten_get_now();
        // The browser calls at the display's rate, 90 or 120 times a second on some phones; the
        // game asks for its own rate, and a frame it did not ask for only costs battery.
        const int rate = session_->scene().time().targetFrameRate;
        if (lastFrameMs_ >= 0 && rate > 0 && now - lastFrameMs_ < 1000.0 / rate - kFrameSlackMs)
            return;
        const double dt = lastFrameMs_ < 0 ? 1.0 / 60.0 : (now - lastFrameMs_) / 1000.0;
        lastFrameMs_ = now;

        fitCanvas();
        engine::Scene& scene = session_->scene();
        engine::Input& input = scene.input();
        input.SetScreenSize(width_, height_);
        for (const PrimaryPointer::Event& e : pointer_.TakeForFrame()) {
            switch (e.kind) {
                case PrimaryPointer::Event::Kind::Down:
                    input.PointerDown(e.x, e.y);
                    ++pointerDowns_;
                    lastDown_[0] = e.x;
                    lastDown_[1] = e.y;
                    break;
                case PrimaryPointer::Event::Kind::Move:
                    input.PointerMove(e.x, e.y);
                    break;
                case PrimaryPointer::Event::Kind::Up:
                    input.PointerUp(e.x, e.y);
                    ++pointerUps_;
                    lastUp_[0] = e.x;
                    lastUp_[1] = e.y;
                    break;
            }
        }
        // One back key a frame: each one is a step back through the panels.
        if (backKeys_ > 0) {
            --backKeys_;
            input.BackKey();
            ++backKeysFed_;
        }

        scene.BeginFrame(dt);
        if (renderer_ && !emscripten_is_webgl_context_lost(context_))
            renderer_->Draw(scene, width_, height_, static_cast<float>(dt), 0);
        scene.EndFrame();
        if (sounds_) sounds_->Update(scene, dt);

        if (++frames_ == 1) {
            page::FirstFrameDrawn();
            // Made once the page shows the game: the sounds take a moment, and nothing can be
            // heard before the first tap anyway.
            startSound();
        }
        publishStatus(false);
        followGameState();
    } catch (const std::exception& e) {
        stop(std::string("The game stopped: ") + e.what());
    }
}

void WebFrontEnd::stop(const std::string& message) {
    stopped_ = true;
    emscripten_cancel_main_loop();
    page::Fail(message);
}

void WebFrontEnd::fitCanvas() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size(kCanvas, &cw, &ch);
    if (cw != w || ch != h) emscripten_set_canvas_element_size(kCanvas, w, h);
    width_ = w;
    height_ = h;
}

void WebFrontEnd::toFramebuffer(double cssX, double cssY, float& x, float& y) const {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    const double sx = cssW > 0 ? w / cssW : 1.0;
    const double sy = cssH > 0 ? h / cssH : 1.0;
    x = static_cast<float>(cssX * sx);
    y = static_cast<float>(h - cssY * sy);
}

EM_BOOL WebFrontEnd::onTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto* self = static_cast<WebFrontEnd*>(data);
    PrimaryPointer::TouchPhase phase = PrimaryPointer::TouchPhase::Move;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) phase = PrimaryPointer::TouchPhase::Start;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) phase = PrimaryPointer::TouchPhase::End;
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) phase = PrimaryPointer::TouchPhase::Cancel;
    std::vector<PrimaryPointer::Touch> touches;
    touches.reserve(static_cast<size_t>(e->numTouches));
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        PrimaryPointer::Touch touch;
        touch.id = t.identifier;
        touch.changed = t.isChanged != 0;
        self->toFramebuffer(t.targetX, t.targetY, touch.x, touch.y);
        touches.push_back(touch);
    }
    self->pointer_.OnTouch(phase, touches);
    // Handled: no scrolling, zooming, or mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL WebFrontEnd::onMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto* self = static_cast<WebFrontEnd*>(data);
    double cssX = e->targetX, cssY = e->targetY;
    if (type != EMSCRIPTEN_EVENT_MOUSEDOWN) {
        // Reported on the window: relative to the canvas instead.
        double left = 0, top = 0;
        page::CanvasOrigin(left, top);
        cssX = e->clientX - left;
        cssY = e->clientY - top;
    }
    float x = 0, y = 0;
    self->toFramebuffer(cssX, cssY, x, y);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            self->pointer_.OnMouseDown(e->button, x, y);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            self->pointer_.OnMouseUp(e->button, x, y);
            break;
        default:
            self->pointer_.OnMouseMove(x, y);
            break;
    }
    // Moves and releases elsewhere on the page keep their usual meaning.
    return EM_FALSE;
}

EM_BOOL WebFrontEnd::onKey(int, const EmscriptenKeyboardEvent* e, void* data) {
    auto* self = static_cast<WebFrontEnd*>(data);
    if (std::strcmp(e->key, "Escape") != 0 || e->repeat) return EM_FALSE;
    ++self->backKeys_;
    return EM_TRUE;
}

EM_BOOL WebFrontEnd::onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    static_cast<WebFrontEnd*>(data)->PageHidden(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL WebFrontEnd::onContextLost(int type, const void*, void* data) {
    auto* self = static_cast<WebFrontEnd*>(data);
    if (type == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST) {
        // Every GL object went with the context. Freed now, while GL calls do nothing; freed
        // after the restore, they would be refused as objects of another context.
        self->renderer_.reset();
    } else {
        try {
            emscripten_webgl_make_context_current(self->context_);
            self->renderer_ = std::make_unique<render::Renderer>();
        } catch (const std::exception& ex) {
            self->stop(std::string("The game cannot draw on this device: ") + ex.what());
        }
    }
    // Handled, so the browser may give the context back.
    return EM_TRUE;
}

void WebFrontEnd::startSound() {
    std::string error;
    std::unique_ptr<engine::AudioDevice> device;
    int context = 0;
    if (std::unique_ptr<OpenAlDevice> speakers = OpenAlDevice::Open(error)) {
        speakers->onPlay = [](const std::string& name) { page::AudioCue(name); };
        // An OpenAL context is a number in Emscripten's OpenAL.
        context = static_cast<int>(reinterpret_cast<std::intptr_t>(speakers->context()));
        device = std::move(speakers);
    } else {
        // Without an audio output the game plays on in silence.
        page::Console(0, "brickloop: no sound: " + error);
        device = std::make_unique<engine::HeadlessAudioDevice>();
    }
    sounds_ =
        std::make_unique<game::GameSounds>(std::move(device), std::make_unique<PageHaptics>());
    sounds_->SetPaused(paused_);
    page::AudioStarted(context, sounds_->madeInMs());
}

void WebFrontEnd::PageHidden(bool hidden) {
    if (stopped_ || hidden == paused_) return;
    paused_ = hidden;
    if (sounds_) sounds_->SetPaused(hidden);
    try {
        if (hidden) {
            // No finger stays down on a page out of sight.
            pointer_.Cancel();
            session_->scene().NotifyApplicationPause(true);
            // The game saved (and asked for a write back); this one covers anything else in the
            // folder. A phone may end a hidden page without telling it.
            page::WriteBackSaves();
        } else {
            session_->scene().NotifyApplicationPause(false);
        }
    } catch (const std::exception& e) {
        stop(std::string("The game stopped: ") + e.what());
    }
}

void WebFrontEnd::BackNavigation() {
    ++backKeys_;
    // The history entry the page added for the game is used up.
    backArmed_ = false;
}

void WebFrontEnd::followGameState() {
    const game::GameStatus status = game::GameStatus::Of(session_->scene());
    const bool atMenu = status.state == game::GameState::Menu;
    if (static_cast<int>(atMenu) != atMenu_) {
        atMenu_ = atMenu;
        page::AtMenu(atMenu);
    }
    // On the menu there is nothing to go back to in the game, so the back navigation is left to
    // the browser and leaves the page; the entry added for the game goes when the game comes
    // back to the menu by a button. Anywhere else the back navigation is the game's back key.
    const bool leaves = status.backLeaves;
    if (!leaves && !backArmed_) {
        page::ArmBackNavigation();
        backArmed_ = true;
    } else if (leaves && backArmed_) {
        page::DisarmBackNavigation();
        backArmed_ = false;
    }
}

void WebFrontEnd::publishStatus(bool force) {
    engine::Scene& scene = session_->scene();
    const game::GameStatus game = game::GameStatus::Of(scene);
    // What a watcher waits for goes out the frame it changes; the rest now and then.
    const std::string key = std::to_string(static_cast<int>(game.state)) + " " +
                            std::to_string(game.level) + " " + (game.readsSwipe ? "1 " : "0 ") +
                            (paused_ ? "1 " : "0 ") + std::to_string(pointerDowns_) + " " +
                            std::to_string(pointerUps_) + " " + std::to_string(backKeysFed_);
    if (!force && key == lastStatusKey_ && frames_ % kStatusEvery != 0) return;
    lastStatusKey_ = key;

    nlohmann::json texts = nlohmann::json::array();
    for (const engine::UIDrawList::Item& item : engine::UIDrawList::Collect(scene))
        if (item.text && item.alpha > 0.5f && !item.text->text.empty())
            texts.push_back(item.text->text);
    const nlohmann::json status = {
        {"webgl", 2},
        {"frames", frames_},
        {"canvas", {width_, height_}},
        {"paused", paused_},
        {"state", game::ToString(game.state)},
        {"level", game.level},
        // Texts on screen (more than half visible), in drawing order.
        {"texts", texts},
        // The game takes a swipe now: in play, the character standing still.
        {"readsSwipe", game.readsSwipe},
        {"pointer",
         {{"downs", pointerDowns_},
          {"ups", pointerUps_},
          {"lastDown", {lastDown_[0], lastDown_[1]}},
          {"lastUp", {lastUp_[0], lastUp_[1]}}}},
        {"backKeys", backKeysFed_},
        // The level of the page's link, played outside the progress; null for the game's own.
        {"sharedLevel", shared_ ? nlohmann::json(sharedTitle_) : nlohmann::json(nullptr)},
    };
    page::PublishStatus(status.dump());
}

}  // namespace app

// The desktop front end: the game in a window, or one rendered picture of it.
#include "app/WindowedRunner.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/GlWindow.h"
#include "app/LevelChoice.h"
#include "app/OpenAlDevice.h"
#include "app/Options.h"
#include "app/PrimaryPointer.h"
#include "app/ScratchSaveFolder.h"
#include "app/ScriptedPlay.h"
#include "app/Session.h"
#include "app/StopSignal.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "engine/io/Application.h"
#include "game/core/GUIConfiguration.h"
#include "game/core/GameStatus.h"
#include "game/core/PlayerProgressHelper.h"
#include "game/sound/GameSounds.h"
#include "render/ImageFile.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"

namespace app {

namespace {

constexpr double kFrame = 1.0 / 60.0;

void explainNoWindow(const std::string& error) {
    std::fprintf(stderr,
                 "brickloop: %s.\n"
                 "  The game needs a display (DISPLAY is %s) and OpenGL ES 3.0.\n"
                 "  Without one: `brickloop --headless [--level N] [--swipes \"N E S W\"]` plays\n"
                 "  it without a window, and the web build runs it in a browser (see README.md).\n",
                 error.c_str(), std::getenv("DISPLAY") ? "set" : "not set");
}

// A title picture (the web page's icons) shows the level without the game's canvas.
void hideCanvas() {
    if (game::GUIConfiguration* gui = game::GUIConfiguration::instance()) {
        gui->GuiVisible = false;
        gui->OnGuiVisibleValueChanged();
    }
}

// ...and its whole map from edge to edge, whatever the picture's shape: the level's own framing
// leaves room for the canvas. Set before every frame, as the level sets its own when it starts.
void frameWholeMap(engine::Scene& scene, const LevelChoice& level, int width, int height) {
    engine::GameObject* rig = scene.Find("SK vcam1");
    auto* vcam = rig ? rig->GetComponent<engine::VirtualCamera>() : nullptr;
    if (!vcam || level.width <= 0 || level.height <= 0) return;
    constexpr float kReference = engine::Camera::kReferenceAspect;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Half the height in sight on a screen of the reference shape; the renderer widens the lens
    // for a narrower one.
    const float half =
        0.5f *
        std::max(static_cast<float>(level.height), static_cast<float>(level.width) / aspect) *
        std::min(1.0f, aspect / kReference);
    vcam->framedSize = {2.0f * half * kReference, 2.0f * half};
}

int runScreenshot(const Options& options, Session& session, render::Renderer& renderer,
                  std::optional<ScriptedPlay> play, const std::optional<LevelChoice>& title) {
    engine::Scene& scene = session.scene();
    const int w = options.width, h = options.height;
    scene.input().SetScreenSize(w, h);
    if (title) hideCanvas();
    // Without --frames: a moment for the level to appear, or, with swipes, until they are
    // played out and the level has had time to settle (or end).
    const long long fixedFrames = options.frames.value_or(0);
    long long settle = -1;
    bool overSeen = false;
    for (long long frame = 0;; ++frame) {
        if (StopSignal()) {
            std::string error;
            if (!session.Finish(error)) std::fprintf(stderr, "brickloop: %s\n", error.c_str());
            return StoppedExitCode();
        }
        if (play) play->BeforeFrame(scene);
        if (title) frameWholeMap(scene, *title, w, h);
        scene.BeginFrame(kFrame);
        bool last;
        if (fixedFrames > 0) {
            last = frame + 1 >= fixedFrames;
        } else if (!play) {
            last = frame + 1 >= 90;
        } else {
            if (settle < 0 && play->done()) settle = frame + 180;
            // A win takes a while to fill; wait for its end screen.
            const game::GameStatus status = game::GameStatus::Of(scene);
            if (settle >= 0 && frame >= settle && !status.over() && status.winUnderway)
                settle = frame + 1;
            if (status.over() && !overSeen) {
                overSeen = true;
                settle = frame + 120;
            }
            last = (settle >= 0 && frame >= settle) || frame >= 60 * 120;
        }
        if (!last) {
            renderer.Observe(scene, static_cast<float>(kFrame));
            scene.EndFrame();
            continue;
        }
        render::RenderTarget picture;
        picture.Resize(w, h, 0);
        renderer.Draw(scene, w, h, static_cast<float>(kFrame), picture.framebuffer());
        const render::Picture image =
            render::ImageFile::ReadFramebuffer(picture.framebuffer(), w, h);
        scene.EndFrame();
        std::string error;
        if (!session.Finish(error)) {
            std::fprintf(stderr, "brickloop: %s\n", error.c_str());
            return 1;
        }
        if (!render::ImageFile::WritePng(options.screenshot, image, &error)) {
            std::fprintf(stderr, "brickloop: cannot write the picture \"%s\": %s\n",
                         options.screenshot.c_str(), error.c_str());
            return 1;
        }
        const render::FrameStats& st = renderer.stats();
        std::printf(
            "brickloop: wrote %s (%dx%d, frame %lld, %d draw calls, %zu instances, "
            "%zu particles, %zu canvas quads)\n",
            options.screenshot.c_str(), w, h, frame + 1, st.drawCalls, st.instances, st.particles,
            st.uiQuads);
        return 0;
    }
}

// The speakers, or without them the trace alone, as a headless run has it.
std::unique_ptr<engine::AudioDevice> openSound() {
    std::string error;
    if (std::unique_ptr<OpenAlDevice> device = OpenAlDevice::Open(error)) return device;
    std::fprintf(stderr, "brickloop: no sound: %s\n", error.c_str());
    return std::make_unique<engine::HeadlessAudioDevice>();
}

// The window's events handed to the game: the pointer through PrimaryPointer (the game reads
// one press or release a frame; a quick click waits a frame for its release), the back key,
// and a lost focus as the application's pause (the sound pauses with it).
void feedEvents(GlWindow& window, PrimaryPointer& pointer, engine::Scene& scene, bool& paused,
                game::GameSounds& sounds) {
    for (const GlWindow::Event& e : window.Poll()) {
        using Kind = GlWindow::Event::Kind;
        switch (e.kind) {
            case Kind::PointerDown:
                pointer.OnMouseDown(0, e.x, e.y);
                break;
            case Kind::PointerMove:
                pointer.OnMouseMove(e.x, e.y);
                break;
            case Kind::PointerUp:
                pointer.OnMouseUp(0, e.x, e.y);
                break;
            case Kind::Back:
                scene.input().BackKey();
                break;
            case Kind::Unfocus:
                pointer.Cancel();
                if (!paused) scene.NotifyApplicationPause(true);
                paused = true;
                sounds.SetPaused(true);
                break;
            case Kind::Focus:
                if (paused) scene.NotifyApplicationPause(false);
                paused = false;
                sounds.SetPaused(false);
                break;
        }
    }
    for (const PrimaryPointer::Event& e : pointer.TakeForFrame()) {
        using K = PrimaryPointer::Event::Kind;
        if (e.kind == K::Down)
            scene.input().PointerDown(e.x, e.y);
        else if (e.kind == K::Move)
            scene.input().PointerMove(e.x, e.y);
        else
            scene.input().PointerUp(e.x, e.y);
    }
}

// Frames per second and draw calls in the window's title, once a second; and whether this game
// saves nothing because another one has the progress.
class TitleBar {
public:
    using Clock = std::chrono::steady_clock;

    explicit TitleBar(Clock::time_point now)
        : since_(now),
          notSaving_(game::PlayerProgressHelper::SavesProgress() ? "" : "  -  progress not saved") {
    }

    void Frame(GlWindow& window, Clock::time_point now, int drawCalls) {
        ++frames_;
        if (now - since_ < std::chrono::seconds(1)) return;
        const double seconds = std::chrono::duration<double>(now - since_).count();
        char title[128];
        std::snprintf(title, sizeof title, "brickloop  -  %.0f fps, %d draw calls%s",
                      frames_ / seconds, drawCalls, notSaving_);
        window.SetTitle(title);
        since_ = now;
        frames_ = 0;
    }

private:
    Clock::time_point since_;
    int frames_ = 0;
    const char* notSaving_;
};

int runWindow(const Options& options, Session& session, render::Renderer& renderer,
              GlWindow& window) {
    engine::Scene& scene = session.scene();
    // The desktop has no vibration motor.
    game::GameSounds sounds(openSound(), nullptr);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool paused = false;
    long long frames = 0;
    PrimaryPointer pointer;
    TitleBar title(last);
    while (!window.ShouldClose() && !StopSignal()) {
        int fw = 0, fh = 0;
        window.FramebufferSize(fw, fh);
        scene.input().SetScreenSize(fw, fh);
        feedEvents(window, pointer, scene, paused, sounds);
        const auto now = Clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        scene.BeginFrame(dt);
        window.FramebufferSize(fw, fh);
        if (fw > 0 && fh > 0) {
            renderer.Draw(scene, fw, fh, static_cast<float>(dt), 0);
            window.SwapBuffers();
        }
        scene.EndFrame();
        sounds.Update(scene, dt);
        title.Frame(window, now, renderer.stats().drawCalls);
        if (options.frames && ++frames >= *options.frames) break;
        // Vsync paces the loop; where there is none (a virtual display), hold the frame rate.
        const int rate = scene.time().targetFrameRate > 0 ? scene.time().targetFrameRate : 60;
        const auto due = now + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(1.0 / rate));
        if (Clock::now() + std::chrono::milliseconds(1) < due) std::this_thread::sleep_until(due);
    }
    std::string error;
    if (!session.Finish(error)) {
        std::fprintf(stderr, "brickloop: %s\n", error.c_str());
        return 1;
    }
    return StopSignal() ? StoppedExitCode() : 0;
}

}  // namespace

int RunWindowed(const Options& options) {
    std::optional<ScriptedPlay> play;
    std::string error;
    if (options.swipes) {
        play = ScriptedPlay::Parse(*options.swipes, error);
        if (!play) {
            std::fprintf(stderr, "brickloop: %s\n", error.c_str());
            return 2;
        }
    }
    const bool screenshot = !options.screenshot.empty();
    // A run that cannot have its scratch copy is refused before a window opens.
    Options run = options;
    std::optional<ScratchSaveFolder> scratch;
    if (ScratchSaveFolder::Needed(run)) {
        scratch.emplace(run, screenshot ? "screenshot" : "window");
        if (!scratch->ok()) {
            std::fprintf(stderr, "brickloop: %s\n", scratch->error().c_str());
            return 1;
        }
    }
    GlWindow::Config config;
    config.width = screenshot ? 64 : options.width;
    config.height = screenshot ? 64 : options.height;
    config.visible = !screenshot;
    std::unique_ptr<GlWindow> window = GlWindow::Create(config, error);
    if (!window) {
        explainNoWindow(error);
        return 1;
    }

    Session session(run);
    if (!session.ok()) return 1;
    std::optional<LevelChoice> level;
    if (!run.level.empty() || play || run.titlePicture) {
        level = ChooseLevel(run, session.scene(), error);
        if (!level) {
            std::fprintf(stderr, "brickloop: %s\n", error.c_str());
            return 2;
        }
    }
    std::unique_ptr<render::Renderer> renderer;
    try {
        renderer = std::make_unique<render::Renderer>();
    } catch (const engine::ProgrammingError& e) {
        std::fprintf(stderr, "brickloop: the renderer cannot start: %s\n", e.what());
        return 1;
    }
    if (screenshot)
        return runScreenshot(run, session, *renderer, std::move(play),
                             run.titlePicture ? level : std::nullopt);
    return runWindow(run, session, *renderer, *window);
}

}  // namespace app

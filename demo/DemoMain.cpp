// brickloop_demo: the renderer's demo scenes, in a window or as one picture. For looking at the
// renderer without the game: `brickloop_demo --screenshot out.png --scene enclosure`.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <GLFW/glfw3.h>

#include "app/GlWindow.h"
#include "demo/DemoScene.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "render/ImageFile.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "render/StickFigurePose.h"

namespace {

// Printed after a missing value or an unknown option; malformed --look and --size values get a
// short message of their own. The text is kept by hand, so a new option has to be added both here
// and in parse, and the key list has to follow the order of the states array in runWindow.
const char* kUsage =
    "usage: brickloop_demo [--scene island|enclosure] [--state ANIMATION] [--balls N]\n"
    "                      [--no-canvas] [--screenshot FILE.png] [--size WxH] [--frames N]\n"
    "                      [--closeup | --side | --look X,Z,HEIGHT] [--tower N]\n"
    "  In a window, keys 1 to 5 play idle, skateboarding, stumbling, death, victory dance.\n";

// The fixed step of screenshot mode, in seconds. Wall time plays no part in it, so the default 60
// frames advance the scene by 60 x 1/60 = 1 second on any machine.
constexpr double kFrame = 1.0 / 60.0;

// An empty screenshot path selects the window. The size is then the window's, otherwise the
// picture's, and frames counts only in screenshot mode, with the picture itself included.
struct Options {
    demo::DemoScene::Options demo;
    std::string screenshot;
    int width = 540, height = 960;
    long frames = 60;
    // Close views of the character, to judge its animation: from above or from the side.
    bool closeup = false, side = false;
    // Or straight down from anywhere: x, z and height.
    float lookX = 0, lookZ = 0, lookHeight = -1;
};

// Nothing, with the message printed, on a bad command line.
std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the option and moves i past it, so the loop does not read a
        // value as an option. A lambda cannot return from parse, hence the exit; its status 2 is
        // the one main returns for other bad arguments.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "brickloop_demo: %s needs a value\n%s", a.c_str(), kUsage);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--scene") {
            o.demo.enclosure = next() == "enclosure";
        } else if (a == "--state") {
            o.demo.characterState = next();
        } else if (a == "--balls") {
            o.demo.balls = std::atoi(next().c_str());
        } else if (a == "--tower") {
            o.demo.towerBricks = std::atoi(next().c_str());
        } else if (a == "--closeup") {
            o.closeup = true;
        } else if (a == "--side") {
            o.side = true;
        } else if (a == "--look") {
            if (std::sscanf(next().c_str(), "%f,%f,%f", &o.lookX, &o.lookZ, &o.lookHeight) != 3) {
                std::fprintf(stderr, "brickloop_demo: --look takes X,Z,HEIGHT\n");
                return std::nullopt;
            }
        } else if (a == "--no-canvas") {
            o.demo.canvas = false;
        } else if (a == "--screenshot") {
            o.screenshot = next();
        } else if (a == "--size") {
            const std::string s = next();
            // "540x960" fills both numbers and gives 2, while "540" gives 1 and is refused.
            // "8x960" parses but fails the lower limit of 16 a side.
            if (std::sscanf(s.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 16 ||
                o.height < 16) {
                std::fprintf(stderr, "brickloop_demo: --size takes WIDTHxHEIGHT\n");
                return std::nullopt;
            }
        } else if (a == "--frames") {
            o.frames = std::atol(next().c_str());
        } else {
            std::fprintf(stderr, "brickloop_demo: unknown option \"%s\"\n%s", a.c_str(), kUsage);
            return std::nullopt;
        }
    }
    return o;
}

// Runs after DemoScene::Build, which creates the object tagged MainCamera. A positive look height
// wins over the close views, and side wins over closeup; with none of them Build's own placement
// stays.
void placeCamera(engine::Scene& scene, const engine::GameObject& figure, const Options& o) {
    engine::GameObject* cam = scene.FindWithTag("MainCamera");
    if (o.lookHeight > 0) {
        cam->transform().SetPosition({o.lookX, o.lookHeight, o.lookZ});
    } else if (o.closeup || o.side) {
        const engine::Vector3 at = figure.transform().position() + engine::Vector3{0, 0.8f, 0};
        if (o.side) {
            const engine::Vector3 eye = at + engine::Vector3{2.5f, 2.0f, -5.5f};
            // Only the side view turns the camera. The other two just move it and keep the
            // straight-down rotation Build gave it.
            cam->transform().SetPositionAndRotation(eye,
                                                    engine::Quaternion::LookRotation(at - eye));
        } else {
            cam->transform().SetPosition(at + engine::Vector3{0, 7.0f, 0});
        }
    }
}

int screenshot(engine::Scene& scene, render::Renderer& renderer, const Options& o) {
    const int width = o.width, height = o.height;
    scene.input().SetScreenSize(width, height);
    // The frames before the picture are drawn too (into the same target), so the time
    // printed is that of a warm frame, not of the first one with its one-off set-up.
    render::RenderTarget warm;
    warm.Resize(width, height, 0);
    // Runs all frames but the last, which is handled below: 60 frames give f = 0 to 58 here, and a
    // count of 1 or less skips the loop.
    for (long f = 0; f + 1 < o.frames; ++f) {
        scene.BeginFrame(kFrame);
        // Only the last three of these frames are drawn, f = 56, 57 and 58 out of 60. The earlier
        // ones go to Observe with the same time step, so the renderer is still told of every
        // frame.
        if (f + 4 >= o.frames)
            renderer.Draw(scene, width, height, static_cast<float>(kFrame), warm.framebuffer());
        else
            renderer.Observe(scene, static_cast<float>(kFrame));
        scene.EndFrame();
    }
    scene.BeginFrame(kFrame);
    render::RenderTarget target;
    target.Resize(width, height, 0);
    renderer.Draw(scene, width, height, static_cast<float>(kFrame), target.framebuffer());
    // The pixels are read back from the target just drawn, so the picture has the requested size
    // whatever the window's is.
    const render::Picture p =
        render::ImageFile::ReadFramebuffer(target.framebuffer(), width, height);
    scene.EndFrame();
    if (!render::ImageFile::WritePng(o.screenshot, p)) {
        std::fprintf(stderr, "brickloop_demo: cannot write %s\n", o.screenshot.c_str());
        return 1;
    }
    const render::FrameStats& s = renderer.stats();
    std::printf(
        "%s: %dx%d, %d draw calls (%d shadow), %zu instances, %zu triangles, "
        "%zu particles, %zu canvas quads, %.2f ms in Renderer::Draw\n",
        o.screenshot.c_str(), width, height, s.drawCalls, s.shadowDrawCalls, s.instances,
        s.triangles, s.particles, s.uiQuads, s.cpuMilliseconds);
    return 0;
}

int runWindow(engine::Scene& scene, render::Renderer& renderer, app::GlWindow& window,
              engine::GameObject& figure) {
    using S = render::StickFigureStates;
    // Indexed by key: entry k belongs to the key k + 1, in the order kUsage lists them.
    const char* states[] = {S::kIdle, S::kSkateboarding, S::kStumbling, S::kDeath,
                            S::kVictoryDance};
    auto last = std::chrono::steady_clock::now();
    while (!window.ShouldClose()) {
        int fw = 0, fh = 0;
        // Read anew on each pass, so that input and drawing follow a resized window.
        window.FramebufferSize(fw, fh);
        scene.input().SetScreenSize(fw, fh);
        for (const auto& e : window.Poll()) {
            if (e.kind == app::GlWindow::Event::Kind::Back) return 0;
        }
        for (int k = 0; k < 5; ++k)
            if (glfwGetKey(window.handle(), GLFW_KEY_1 + k) == GLFW_PRESS)
                figure.GetComponent<engine::Animator>()->Play(states[k]);
        const auto now = std::chrono::steady_clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        scene.BeginFrame(dt);
        renderer.Draw(scene, fw, fh, static_cast<float>(dt));
        window.SwapBuffers();
        scene.EndFrame();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> o = parse(argc, argv);
    if (!o) return 2;
    app::GlWindow::Config config;
    // Screenshot mode still needs a window for its GL context, but a hidden 64 x 64 one will do
    // because the picture is drawn into a RenderTarget.
    config.width = o->screenshot.empty() ? o->width : 64;
    config.height = o->screenshot.empty() ? o->height : 64;
    config.visible = o->screenshot.empty();
    config.title = "brickloop demo";
    std::string error;
    auto window = app::GlWindow::Create(config, error);
    if (!window) {
        std::fprintf(stderr, "brickloop_demo: %s\n", error.c_str());
        return 1;
    }
    // Declared after the window, so the scene and the renderer are destroyed before it on every
    // return below.
    engine::Scene scene;
    engine::GameObject* figure = demo::DemoScene::Build(scene, o->demo);
    render::Renderer renderer;
    placeCamera(scene, *figure, *o);
    if (!o->screenshot.empty()) return screenshot(scene, renderer, *o);
    return runWindow(scene, renderer, *window, *figure);
}

// Pictures drawn on a real GL context (a virtual display when there is no screen) and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>

#include "app/GlWindow.h"
#include "demo/DemoScene.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "render/ImageFile.h"
#include "render/RenderTarget.h"
#include "render/Renderer.h"
#include "support/Frames.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshKind;
using engine::Vector3;

// Channels run from 0 to 255 and are held as int, so that the tests can add margins to them and
// weigh them without leaving the type.
struct Rgb {
    int r, g, b;
};

// One hidden window serves the whole suite, while SetUp gives each test a renderer of its own, so
// the counts in stats() come from that test's draws alone. The renderer goes with the fixture
// object after each test, and so before TearDownTestSuite deletes the window.
class GLRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        app::GlWindow::Config config;
        config.width = 64;
        config.height = 64;
        config.visible = false;
        // Ownership leaves the smart pointer here and ends in TearDownTestSuite. If no window
        // could be made, the pointer stays null and SetUp reports it.
        window = app::GlWindow::Create(config, error).release();
        // Kept beyond this function because the failure is reported later, by SetUp, in each test
        // that runs.
        windowError = error;
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test draws without a
        // window.
        ASSERT_NE(window, nullptr) << windowError;
        renderer = std::make_unique<render::Renderer>();
    }

    /// Draws the scene into a picture of w x h pixels and keeps a copy for a person to look at.
    render::Picture draw(engine::Scene& scene, int w, int h) {
        // The scene's input and the render target must be given the same size, or positions in
        // screen pixels would not match the picture.
        scene.input().SetScreenSize(w, h);
        render::RenderTarget target;
        target.Resize(w, h, 0);
        renderer->Draw(scene, w, h, 1.0f / 60.0f, target.framebuffer());
        // The pixels are copied into p while the target still exists; the target is local and ends
        // with this call.
        render::Picture p = render::ImageFile::ReadFramebuffer(target.framebuffer(), w, h);
        const auto dir = std::filesystem::path(BRICKLOOP_BINARY_DIR) / "render-test-pictures";
        std::filesystem::create_directories(dir);
        // The picture is named after the running test, so a test that draws twice leaves only its
        // last picture: for the island test that is the one taken after the further 40 frames.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        render::ImageFile::WritePng((dir / (std::string(info->name()) + ".png")).string(), p);
        return p;
    }
    /// Colour at a point given in pixels from the bottom-left (as the renderer reports them).
    static Rgb at(const render::Picture& p, float x, float yUp) {
        const int px = std::clamp(static_cast<int>(x), 0, p.width - 1);
        // Picture rows count from the top, so the height is flipped: in a picture 480 high, yUp
        // 470 is row 9 and yUp 0 is row 479. The clamp moves a point outside the picture to its
        // border instead of reading past the pixels.
        const int py = std::clamp(p.height - 1 - static_cast<int>(yUp), 0, p.height - 1);
        const uint8_t* c = p.at(px, py);
        return {c[0], c[1], c[2]};
    }
    // The weights 3, 6 and 1 add up to ten tenths, so the result stays within 0 to 255. The
    // background 0x80c0ff gives (384 + 1152 + 255) / 10 = 179, while pure blue gives only 25.
    static int luminance(const Rgb& c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }

    // Makes a camera that looks straight down, with east to the right and north up in the picture.
    // Its background has the same colour at top and bottom, so a test can compare any uncovered
    // spot with one known value.
    static GameObject* camera(engine::Scene& scene, const Vector3& at) {
        GameObject* cam = scene.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition(at);
        cam->transform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
        auto* c = cam->AddComponent<engine::Camera>();
        c->fieldOfView = 36.0f;
        c->backgroundTop = Color::Hex(0x80c0ff);
        c->backgroundBottom = Color::Hex(0x80c0ff);
        return cam;
    }
    // Adds one object with one mesh. Each call makes a new material, so two things never share
    // one, even with the same colour.
    static engine::MeshRenderer* mesh(engine::Scene& scene, MeshKind kind, unsigned rgb,
                                      const Vector3& at, const Vector3& scale = Vector3::one()) {
        GameObject* go = scene.CreateGameObject("Thing");
        go->transform().SetPosition(at);
        go->transform().SetLocalScale(scale);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh = kind;
        r->material = std::make_shared<engine::Material>("M", Color::Hex(rgb));
        return r;
    }

    static app::GlWindow* window;
    static std::string windowError;
    std::unique_ptr<render::Renderer> renderer;
};
app::GlWindow* GLRender::window = nullptr;
std::string GLRender::windowError;

TEST_F(GLRender, ARedBrickAtTheCentreReadsRedOverTheBackground) {
    engine::Scene scene;
    camera(scene, {0, 45, 0});
    mesh(scene, MeshKind::Brick, 0xff0000, {0, 0, 0}, {2, 1, 2});
    const render::Picture p = draw(scene, 270, 480);
    const Rgb centre = at(p, 135, 240);
    // The limits stay well below the full 255 because light and shading alter the material's
    // colour; what matters is that red clearly leads the other two channels.
    EXPECT_GT(centre.r, 170);
    EXPECT_GT(centre.r, std::max(centre.g, centre.b) + 100);
    // Away from the brick, the camera's background, a little darker towards the corners.
    const Rgb corner = at(p, 5, 5), edge = at(p, 135, 470);
    EXPECT_NEAR(edge.r, 0x80, 20);
    EXPECT_NEAR(edge.g, 0xc0, 20);
    EXPECT_NEAR(edge.b, 0xff, 20);
    EXPECT_LE(luminance(corner), luminance(edge));
    // Background, the shadow pass and the scene pass: one call each.
    EXPECT_EQ(renderer->stats().drawCalls, 3);
    EXPECT_EQ(renderer->stats().shadowDrawCalls, 1);
    // The brick is drawn in both the shadow pass and the scene pass but counts as one instance.
    EXPECT_EQ(renderer->stats().instances, 1u);
}

TEST_F(GLRender, ObjectsLandWhereTheCameraLooks) {
    engine::Scene scene;
    // The camera stands away from the origin, so a projection that ignored its position would put
    // the spheres in the wrong place.
    camera(scene, {10, 45, 10});
    // Columns: colour, place; east must show right of the centre, north above it.
    struct Case {
        unsigned rgb;
        Vector3 at;
        // Index into red, green, blue of the channel that must lead at the sphere's place: 2 for
        // the blue one.
        int channel;
    };
    const Case cases[] = {
        {0x0000ff, {16, 0, 10}, 2}, {0x00ff00, {10, 0, 20}, 1}, {0xff0000, {4, 0, 2}, 0}};
    for (const Case& c : cases) mesh(scene, MeshKind::Sphere, c.rgb, c.at, {2, 2, 2});
    const render::Picture p = draw(scene, 360, 640);
    for (const Case& c : cases) {
        // WorldToScreen gets only a point, so the view must come from the renderer itself; that is
        // why the picture is drawn first. Its y counts from the bottom, as at() expects.
        const Vector3 s = renderer->WorldToScreen(c.at);
        const Rgb col = at(p, s.x, s.y);
        const int v[3] = {col.r, col.g, col.b};
        for (int k = 0; k < 3; ++k) {
            if (k != c.channel) {
                EXPECT_GT(v[c.channel], v[k] + 80) << std::hex << c.rgb;
            }
        }
    }
    const Vector3 east = renderer->WorldToScreen({16, 0, 10});
    const Vector3 north = renderer->WorldToScreen({10, 0, 20});
    // The middle of the 360 x 640 picture is (180, 320). A point due east may move only in x and
    // one due north only in y, give or take two pixels.
    EXPECT_GT(east.x, 180 + 60);
    EXPECT_NEAR(east.y, 320, 2);
    EXPECT_GT(north.y, 320 + 100);
    EXPECT_NEAR(north.x, 180, 2);
}

TEST_F(GLRender, TheSunCastsShadowsDownAndToTheRight) {
    engine::Scene scene;
    camera(scene, {0, 45, 0});
    mesh(scene, MeshKind::Cube, 0xffffff, {0, -1, 0}, {20, 1, 20});  // a floor
    mesh(scene, MeshKind::Cube, 0x4060ff, {0, 0, 0}, {1, 4, 1});     // a pillar
    const render::Picture p = draw(scene, 360, 640);
    // Floor points two units off the pillar, south-east and north-west of it.
    const Vector3 se = renderer->WorldToScreen({2.0f, 0, -1.7f});
    const Vector3 nw = renderer->WorldToScreen({-2.0f, 0, 1.7f});
    const int shade = luminance(at(p, se.x, se.y)), lit = luminance(at(p, nw.x, nw.y));
    EXPECT_LT(shade + 40, lit) << "south-east " << shade << ", north-west " << lit;
}

TEST_F(GLRender, DrawCallsStayFlatAsTheLevelFills) {
    int calls[2];
    size_t instances[2];
    const int balls[2] = {20, 400};
    // Both rounds use the same renderer but a new scene, so the second does not also hold the
    // balls of the first.
    for (int i = 0; i < 2; ++i) {
        engine::Scene scene;
        demo::DemoScene::Options o;
        o.enclosure = true;
        o.balls = balls[i];
        demo::DemoScene::Build(scene, o);
        testing_support::StepFrames(scene, 30);
        draw(scene, 270, 480);
        // The counts are copied at once, because the next round draws with the same renderer and
        // its stats then describe that picture.
        calls[i] = renderer->stats().drawCalls;
        instances[i] = renderer->stats().instances;
        EXPECT_GT(renderer->stats().particles, 100u);
        EXPECT_GT(renderer->stats().uiQuads, 20u);
    }
    EXPECT_EQ(calls[0], calls[1]);
    // Exactly the 400 - 20 extra balls: each ball is one instance, and the other objects count the
    // same in both scenes. The subtraction is unsigned, so fewer instances in the second scene
    // would wrap to a huge number and fail as well.
    EXPECT_EQ(instances[1] - instances[0], 380u);
    EXPECT_LE(calls[1], 16);
}

TEST_F(GLRender, TheCanvasDrawsOverTheSceneWithItsAlpha) {
    engine::Scene scene;
    camera(scene, {0, 45, 0});
    mesh(scene, MeshKind::Cube, 0x0000ff, {0, -1, 0}, {40, 1, 40});
    GameObject* root = scene.CreateGameObject("Canvas");
    root->AddComponent<engine::Canvas>();
    // Adds a child of the canvas. The anchor also decides which point of the box is placed: {0, 1}
    // puts the box's top-left corner at the canvas's top-left corner, so the box lies inside the
    // picture.
    auto node = [&](const char* name, engine::Vector2 anchor, engine::Vector2 size) {
        GameObject* go = scene.CreateGameObject(name, &root->transform());
        go->AddComponent<engine::RectTransform>()->Place(anchor, size);
        return go;
    };
    // A solid green square in the top-left corner, a half-faded red one in the bottom-right,
    // and a white card with black text in the middle.
    auto* green = node("Green", {0, 1}, {300, 300})->AddComponent<engine::Image>();
    green->color = Color::Hex(0x00ff00);
    GameObject* faded = node("Faded", {1, 0}, {300, 300});
    faded->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    faded->AddComponent<engine::Image>()->color = Color::Hex(0xff0000);
    GameObject* card = node("Card", {0.5f, 0.5f}, {800, 300});
    auto* cardImage = card->AddComponent<engine::Image>();
    cardImage->color = Color::Hex(0xffffff);
    cardImage->shape = engine::Image::Shape::RoundedRectangle;
    cardImage->cornerRadius = 60;
    // The label is a child of the card and stretched over it, so the text is laid out in the
    // card's box and drawn on top of its white.
    GameObject* label = scene.CreateGameObject("Label", &card->transform());
    label->AddComponent<engine::RectTransform>()->Stretch();
    auto* text = label->AddComponent<engine::Text>();
    text->text = "BRICK";
    text->fontSize = 200;
    text->bold = true;
    text->color = Color::Hex(0x000000);

    // The picture is half the size of the 1080 x 1920 canvas, so the squares of 300 become 150
    // pixels and the card of 800 x 300 becomes 400 x 150, from (70, 405) to (470, 555) counted
    // from the bottom-left.
    const render::Picture p = draw(scene, 540, 960);
    const Rgb g = at(p, 60, 960 - 60);
    EXPECT_LT(g.r, 30);
    EXPECT_GT(g.g, 225);
    const Rgb f = at(p, 540 - 60, 60);  // half red over the blue floor
    // Half of full red is about 127, so both limits count: a value near 255 would mean the group's
    // alpha was ignored, one near 0 that the square was missing.
    EXPECT_GT(f.r, 90);
    EXPECT_LT(f.r, 180);
    EXPECT_GT(f.b, 30);
    // The card: white at its rounded-off corner's inside, and the letters dark.
    int dark = 0, white = 0;
    for (int y = 480 - 60; y < 480 + 60; y += 2)
        for (int x = 270 - 180; x < 270 + 180; x += 2) {
            const int l = luminance(at(p, static_cast<float>(x), static_cast<float>(y)));
            // Samples between the two limits, such as the softened edges of the letters, count as
            // neither. The loops take 180 x 60 = 10800 samples, all within the card.
            dark += l < 60;
            white += l > 230;
        }
    EXPECT_GT(dark, 800);
    EXPECT_GT(white, 800);
    // Outside the rounded corner the floor shows through.
    const Rgb corner = at(p, 270 - 200 + 3, 480 + 75 - 3);
    EXPECT_GT(corner.b, corner.r + 60);
    // Background, shadow, scene and the whole canvas in one call.
    EXPECT_EQ(renderer->stats().drawCalls, 4);
}

TEST_F(GLRender, EveryShapeAndIconInksItsBoxAndNothingOutside) {
    engine::Scene scene;  // no camera: the background alone, behind the canvas
    GameObject* root = scene.CreateGameObject("Canvas");
    root->AddComponent<engine::Canvas>();
    using Shape = engine::Image::Shape;
    struct Item {
        Shape shape;
        const char* icon;
    };
    // The last icon has a name meant to be unknown, and it must leave ink in its box like the
    // others.
    const Item items[] = {
        {Shape::Rectangle, ""},    {Shape::RoundedRectangle, ""}, {Shape::Circle, ""},
        {Shape::Star, ""},         {Shape::Icon, "play"},         {Shape::Icon, "restart"},
        {Shape::Icon, "next"},     {Shape::Icon, "close"},        {Shape::Icon, "pause"},
        {Shape::Icon, "settings"}, {Shape::Icon, "hand"},         {Shape::Icon, "unknown"}};
    // A grid of 3 x 4 boxes of 240 reference pixels, 360 apart, on a 1080 x 1920 canvas; each
    // placed by its top-left corner, its centre at (180 + 360 column, 240 + 420 row) from the
    // top-left of the canvas.
    const int n = static_cast<int>(sizeof items / sizeof items[0]);
    for (int i = 0; i < n; ++i) {
        GameObject* go = scene.CreateGameObject("Item", &root->transform());
        // Item 4 is in column 1, row 1: its top-left corner is 420 right and 540 down, its centre
        // 540 right and 660 down. At half scale that is the point (270, 630) from the bottom-left,
        // which cx and cy give below.
        go->AddComponent<engine::RectTransform>()->Place(
            {0, 1}, {240, 240}, {60.0f + 360.0f * (i % 3), -120.0f - 420.0f * (i / 3)});
        auto* img = go->AddComponent<engine::Image>();
        img->shape = items[i].shape;
        img->icon = items[i].icon;
        img->cornerRadius = 60;
        img->color = Color::Hex(0x000000);
    }
    const render::Picture p = draw(scene, 540, 960);  // half scale: boxes of 120 pixels
    for (int i = 0; i < n; ++i) {
        const float cx = (180.0f + 360.0f * (i % 3)) * 0.5f;
        const float cy = 960.0f - (240.0f + 420.0f * (i / 3)) * 0.5f;
        int inside = 0, outside = 0;
        // The samples reach 90 pixels from the centre, 30 beyond the box's edge. The centres are
        // 180 pixels apart across and 210 down, so the next item's box begins 120 or more away and
        // its ink is not counted here.
        for (int y = -90; y <= 90; y += 2)
            for (int x = -90; x <= 90; x += 2) {
                const bool ink = luminance(at(p, cx + x, cy + y)) < 90;
                // With steps of two this takes -60 to 60, so ink right on the box's edge still
                // counts as inside.
                const bool inBox = std::abs(x) < 61 && std::abs(y) < 61;
                (inBox ? inside : outside) += ink;
            }
        EXPECT_GT(inside, 250) << "item " << i;  // of 61 x 61 samples in the box
        EXPECT_EQ(outside, 0) << "item " << i;
    }
    // One quad for each item, whatever its shape: stars and icons are not put together from
    // several.
    EXPECT_EQ(renderer->stats().uiQuads, static_cast<size_t>(n));
}

TEST_F(GLRender, TheDemoIslandIsAFullPictureAndTheSeaMoves) {
    engine::Scene scene;
    demo::DemoScene::Options o;
    // Without the canvas no interface covers the corners and the middle, where the colours are
    // read below.
    o.canvas = false;
    GameObject* figure = demo::DemoScene::Build(scene, o);
    testing_support::StepFrames(scene, 10);
    const render::Picture a = draw(scene, 270, 480);
    std::set<int> colours;
    // Each channel is cut to its upper five bits before counting, so that tiny differences in
    // shade do not pass for new colours. The colour 0x80c0ff becomes 16, 24, 31 and is stored as
    // 17183.
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        colours.insert((a.rgba[i] >> 3) << 10 | (a.rgba[i + 1] >> 3) << 5 | (a.rgba[i + 2] >> 3));
    EXPECT_GT(colours.size(), 400u);
    // The corners are sea (blue), the middle is the island (green).
    const Rgb sea = at(a, 4, 4), land = at(a, 135 + 30, 240 - 40);
    EXPECT_GT(sea.b, sea.r + 40);
    EXPECT_GT(land.g, land.b + 40);
    // The character's head, seen from above, is where it stands.
    const Vector3 top = figure->transform().position() + Vector3{0, 1.6f, 0};
    // The raised point itself is projected, since in perspective a point above the ground away
    // from the centre does not appear where its foot does.
    const Vector3 s = renderer->WorldToScreen(top);
    bool figureSeen = false;
    // A square of 9 x 9 pixels is searched and one matching pixel is enough, so the head may be
    // off by a few pixels.
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const Rgb c = at(a, s.x + dx, s.y + dy);
            figureSeen |= luminance(c) < 90 || (c.r > 200 && c.g < 120);  // body or cap
        }
    EXPECT_TRUE(figureSeen);

    testing_support::StepFrames(scene, 40);
    const render::Picture b = draw(scene, 270, 480);
    int changed = 0;
    // Compares the 1600 pixels of the top-left corner, which is sea; here at() is the picture's
    // own and counts rows from the top. A pixel counts as changed only if its three differences
    // add up to more than 6, so rounding alone does not pass for waves.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const uint8_t* pa = a.at(x, y);
            const uint8_t* pb = b.at(x, y);
            changed +=
                std::abs(pa[0] - pb[0]) + std::abs(pa[1] - pb[1]) + std::abs(pa[2] - pb[2]) > 6;
        }
    EXPECT_GT(changed, 100);
}

TEST_F(GLRender, APictureIsWrittenAsPng) {
    engine::Scene scene;
    camera(scene, {0, 45, 0});
    // Drawing comes first also because draw() creates the folder that the file below is written
    // into.
    const render::Picture p = draw(scene, 64, 96);
    const auto file =
        std::filesystem::path(BRICKLOOP_BINARY_DIR) / "render-test-pictures" / "written.png";
    ASSERT_TRUE(render::ImageFile::WritePng(file.string(), p));
    std::FILE* f = std::fopen(file.string().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    // A PNG file starts with one byte that is not a letter and then the letters P, N, G, hence the
    // check from index 1.
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');
    // A folder that does not exist must be reported by the return value.
    EXPECT_FALSE(render::ImageFile::WritePng("/nonexistent-folder/x.png", p));
}

}  // namespace

namespace {

// The window's own buffer need not share the format of the renderer's multisampled picture;
// drawing into it must still give the picture (resolved through a plain copy).
TEST(GLWindow, TheRendererDrawsIntoTheWindowsOwnBuffer) {
    app::GlWindow::Config config;
    config.width = 200;
    config.height = 300;
    config.visible = true;
    std::string error;
    auto window = app::GlWindow::Create(config, error);
    ASSERT_NE(window, nullptr) << error;
    int w = 0, h = 0;
    // The buffer's size in pixels can differ from the window size asked for, for example on a
    // high-density screen, so the drawing and the reading below use w and h rather than 200 x 300.
    window->FramebufferSize(w, h);
    ASSERT_GT(w, 0);
    engine::Scene scene;
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 45, 0});
    cam->transform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
    cam->AddComponent<engine::Camera>();
    GameObject* brick = scene.CreateGameObject("Brick");
    brick->transform().SetLocalScale({3, 1, 3});
    auto* r = brick->AddComponent<engine::MeshRenderer>();
    r->mesh = MeshKind::Brick;
    r->material = std::make_shared<engine::Material>("Red", Color::Hex(0xff2020));
    // Declared after the window, so it is destroyed first, while the window still exists.
    render::Renderer renderer;
    scene.input().SetScreenSize(w, h);
    // Framebuffer 0 is the window's own buffer in OpenGL.
    renderer.Draw(scene, w, h, 1.0f / 60.0f, 0);
    // Resolving a multisampled buffer straight into one of another format is an error in OpenGL,
    // and it would show up here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Read before SwapBuffers, because the back buffer's content is undefined after a swap.
    const render::Picture p = render::ImageFile::ReadFramebuffer(0, w, h);
    const uint8_t* c = p.at(w / 2, h / 2);
    EXPECT_GT(c[0], 150);
    EXPECT_LT(c[1], 100);
    const uint8_t* bg = p.at(2, 2);
    EXPECT_GT(bg[2], 150);  // the sky-blue background
    window->SwapBuffers();
}

}  // namespace

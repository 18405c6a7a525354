/*
 * Builds small canvases in a scene and checks the flat list of quads that CanvasRenderer::Build
 * makes of them: their order, their scale and their opacity. Layout comes from the RectTransforms
 * and the screen size held by the scene's input, while the size passed to Build is that of the
 * picture. The quads vector is reused between calls, and each Build replaces what it held.
 */
#include "render/CanvasRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using render::CanvasRenderer;

// Makes a UI object under an existing parent, which must not be null. Siblings are drawn in the
// order they are made.
GameObject* node(engine::Scene& s, GameObject* parent, const char* name) {
    GameObject* go = s.CreateGameObject(name, &parent->transform());
    go->AddComponent<RectTransform>();
    return go;
}

// The atlas is loaded on the first call only and then kept for the rest of the process, so the
// tests share one copy.
const render::FontAtlas& fonts() {
    static render::FontAtlas* atlas = [] {
        auto* a = new render::FontAtlas();
        std::string error;
        a->LoadAssets(error);
        return a;
    }();
    return *atlas;
}

TEST(CanvasRenderer, ShapesAndTextsComeInDrawingOrderAtScreenScale) {
    engine::Scene scene;
    scene.input().SetScreenSize(540, 960);  // half the reference resolution
    GameObject* root = scene.CreateGameObject("Canvas");
    root->AddComponent<engine::Canvas>();
    GameObject* panel = node(scene, root, "Panel");
    panel->GetComponent<RectTransform>()->Place({0, 1}, {400, 200}, {50, -50});  // top-left
    auto* img = panel->AddComponent<Image>();
    img->shape = Image::Shape::RoundedRectangle;
    img->cornerRadius = 40;
    img->color = engine::Color::Hex(0x00ff00);
    GameObject* label = node(scene, panel, "Label");
    label->GetComponent<RectTransform>()->Stretch();
    auto* text = label->AddComponent<engine::Text>();
    text->text = "Hi";
    GameObject* icon = node(scene, root, "Icon");
    icon->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {100, 100});
    auto* pic = icon->AddComponent<Image>();
    pic->shape = Image::Shape::Icon;
    pic->icon = "restart";

    std::vector<CanvasRenderer::Quad> quads;
    CanvasRenderer::Build(scene, fonts(), 540, 960, quads);
    // A parent comes before its children, and a whole subtree before the next sibling: the panel,
    // then its label's text, then the icon.
    ASSERT_EQ(quads.size(), 4u);  // panel, two glyphs, icon
    EXPECT_FLOAT_EQ(quads[0].rect[0], 25.0f);
    // Rectangles are measured from the bottom left. At half scale the top margin of 50 is 25 and
    // the height of 200 is 100, so the panel's lower edge lies at 835.
    EXPECT_FLOAT_EQ(quads[0].rect[1], 960.0f - 25.0f - 100.0f);
    EXPECT_FLOAT_EQ(quads[0].rect[2], 200.0f);
    // The first shape value tells the kind of quad: 1 for a rounded rectangle, 4 for an icon and 5
    // for a glyph.
    EXPECT_EQ(quads[0].shape[0], 1.0f);
    EXPECT_FLOAT_EQ(quads[0].shape[1], 20.0f);  // corner radius at screen scale
    EXPECT_EQ(quads[1].shape[0], 5.0f);         // glyphs
    EXPECT_EQ(quads[2].shape[0], 5.0f);
    EXPECT_EQ(quads[3].shape[0], 4.0f);
    EXPECT_EQ(quads[3].shape[2], static_cast<float>(CanvasRenderer::IconNumber("restart")));
    // An unknown name is not an error: it gets the number just after that of "levels".
    EXPECT_EQ(CanvasRenderer::IconNumber("no such icon"), CanvasRenderer::IconNumber("levels") + 1);

    // A picture of twice the size stretches the layout to fit.
    CanvasRenderer::Build(scene, fonts(), 1080, 1920, quads);
    // The scene still has its 540 by 960 screen, so the earlier 25 and 20 are doubled.
    EXPECT_FLOAT_EQ(quads[0].rect[0], 50.0f);
    EXPECT_FLOAT_EQ(quads[0].shape[1], 40.0f);
}

TEST(CanvasRenderer, GroupAlphaFadesAndHiddenGroupsDrawNothing) {
    engine::Scene scene;
    scene.input().SetScreenSize(1080, 1920);
    GameObject* root = scene.CreateGameObject("Canvas");
    root->AddComponent<engine::Canvas>();
    GameObject* a = node(scene, root, "A");
    auto* group = a->AddComponent<engine::CanvasGroup>();
    group->alpha = 0.5f;
    a->AddComponent<Image>()->color = engine::Color{1, 0, 0, 0.8f};
    GameObject* b = node(scene, root, "B");
    b->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    b->AddComponent<Image>();

    std::vector<CanvasRenderer::Quad> quads;
    CanvasRenderer::Build(scene, fonts(), 1080, 1920, quads);
    // Only A is left, since B's group has alpha 0.
    ASSERT_EQ(quads.size(), 1u);
    // The group's alpha multiplies the image's own: 0.5 times 0.8.
    EXPECT_FLOAT_EQ(quads[0].color[3], 0.4f);
    // The alpha is read anew by each Build, so the change shows in the next one.
    group->alpha = 0.0f;
    CanvasRenderer::Build(scene, fonts(), 1080, 1920, quads);
    EXPECT_TRUE(quads.empty());
}

}  // namespace

/*
 * Checks the figures that UI layout produces: canvas scale, screen rectangles, group alpha and
 * input switches, and the final draw list. Each test builds a small scene, sets public fields and
 * reads the result back through the components, without stepping a frame. Several tests use a 540
 * x 960 screen, half the 1080 x 1920 reference, so lengths given in reference pixels come out
 * halved on screen. Screen y grows upwards, so an element at the top edge has the largest y.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

using namespace engine;

namespace {

// Compares within a thousandth of a pixel, because the rectangles pass through float scaling and
// need not be exact.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

// The parent must not be null, as it is dereferenced here. The new element keeps its default
// rectangle until the caller sets one.
GameObject* Element(Scene& scene, GameObject* parent, const char* name) {
    GameObject* go = scene.CreateGameObject(name, &parent->transform());
    go->AddComponent<RectTransform>();
    return go;
}

}  // namespace

TEST(Canvas, ScaleFitsTheReferenceRectangleOnAnyScreen) {
    // screen w, h | scale factor | canvas size in reference pixels
    struct Case {
        int w, h;
        float scale, cw, ch;
    };
    // The scale is the smaller of width / 1080 and height / 1920, and the canvas size is the
    // screen divided by it. For 1536 x 2048 the ratios are 1.4222 and 1.0667; the smaller wins and
    // gives 1440 x 1920.
    const Case cases[] = {
        {1080, 1920, 1.0f, 1080, 1920},  // the reference itself
        {540, 960, 0.5f, 1080, 1920},    // low density, same shape
        {1440, 2560, 4.0f / 3.0f, 1080, 1920},
        {1080, 2340, 1.0f, 1080, 2340},           // a tall phone: the canvas grows upwards
        {1536, 2048, 1.0666667f, 1440, 1920},     // a tablet: wider than the reference
        {1920, 1080, 0.5625f, 3413.3333f, 1920},  // a desktop window lying on its side
        {0, 0, 1.0f, 1080, 1920},                 // minimised: no division by zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Scene scene;
        scene.input().SetScreenSize(c.w, c.h);
        Canvas* canvas = scene.CreateGameObject("Canvas")->AddComponent<Canvas>();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas->size().x, c.cw, 1e-2f);
        EXPECT_NEAR(canvas->size().y, c.ch, 1e-2f);
        // A minimised window still reports a canvas of 1080 x 1920 at scale 1, so a stretched
        // element could not match a screen of 0 x 0.
        if (c.w > 0) {
            // A full-stretch element covers the screen exactly.
            GameObject* full = Element(scene, canvas->gameObject(), "full");
            full->GetComponent<RectTransform>()->Stretch();
            ExpectRect(full->GetComponent<RectTransform>()->screenRect(), 0, 0, float(c.w),
                       float(c.h));
        }
    }
}

TEST(RectTransform, AnchorsPivotOffsetsAndScaleGiveTheScreenRectangle) {
    Scene scene;
    scene.input().SetScreenSize(540, 960);  // half the reference: every figure halves
    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();

    // A top bar: full width, 200 high, stuck to the top edge.
    GameObject* bar = Element(scene, canvas, "bar");
    auto* barRt = bar->GetComponent<RectTransform>();
    barRt->anchorMin = {0, 1};
    barRt->anchorMax = {1, 1};
    barRt->pivot = {0.5f, 1};
    barRt->sizeDelta = {0, 200};
    // Both anchors and the pivot lie on the top edge, so the bar spans 1720 to 1920 in reference
    // pixels, which halves to 860 to 960. Across the stretched width a sizeDelta of 0 means
    // exactly as wide as the parent.
    ExpectRect(barRt->screenRect(), 0, 860, 540, 100);

    // A 100 x 50 label 20 from the bar's left edge, centred vertically.
    GameObject* label = Element(scene, bar, "label");
    auto* labelRt = label->GetComponent<RectTransform>();
    // With both anchors on one point there is nothing to stretch, and sizeDelta is the label's
    // whole size.
    labelRt->anchorMin = labelRt->anchorMax = {0, 0.5f};
    labelRt->pivot = {0, 0.5f};
    labelRt->sizeDelta = {100, 50};
    labelRt->anchoredPosition = {20, 0};
    // The bar's middle is at 1820, so the label starts at 1795 in reference pixels, or 897.5 on
    // screen. Its left offset of 20 becomes 10.
    ExpectRect(labelRt->screenRect(), 10, 897.5f, 50, 25);
    // rect() is in the element's own units and measured from its pivot, so the screen scale does
    // not enter. The pivot is halfway up the left edge, hence x 0 and y -25.
    ExpectRect(labelRt->rect(), 0, -25, 100, 50);

    // An inset panel with a child laid out in it; scaling the panel scales the child about the
    // panel's pivot.
    GameObject* panel = Element(scene, canvas, "panel");
    auto* panelRt = panel->GetComponent<RectTransform>();
    panelRt->Stretch(40);
    // An inset of 40 on each side leaves 1000 x 1840 reference pixels, starting at 40, 40.
    ExpectRect(panelRt->screenRect(), 20, 20, 500, 920);
    GameObject* button = Element(scene, panel, "button");
    auto* buttonRt = button->GetComponent<RectTransform>();
    buttonRt->Place({0.5f, 0}, {400, 160}, {0, 100});
    // The anchor also serves as the pivot: the button's bottom edge is 100 above the panel's, at
    // 40 + 100 = 140, which halves to 70.
    ExpectRect(buttonRt->screenRect(), 170, 70, 200, 80);
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    // The panel shrinks about its centre at 270, 480: half of 500 x 920 is 250 x 460, so its
    // corner moves to 145, 250.
    ExpectRect(panelRt->screenRect(), 145, 250, 250, 460);
    // The button's bottom centre was 410 below the panel's centre and is now 205 below it, at y
    // 275, and its size halves as well.
    ExpectRect(buttonRt->screenRect(), 220, 275, 100, 40);

    // A plain object in between passes its parent's rectangle through.
    GameObject* group = scene.CreateGameObject("group", &bar->transform());
    GameObject* inner = Element(scene, group, "inner");
    inner->GetComponent<RectTransform>()->Stretch();
    ExpectRect(inner->GetComponent<RectTransform>()->screenRect(), 0, 860, 540, 100);
}

TEST(CanvasGroup, AlphaMultipliesAndSwitchesCombineDownNestedGroups) {
    Scene scene;
    GameObject* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* outer = Element(scene, canvas, "outer");
    GameObject* inner = Element(scene, outer, "inner");
    GameObject* leaf = Element(scene, inner, "leaf");
    auto* og = outer->AddComponent<CanvasGroup>();
    auto* ig = inner->AddComponent<CanvasGroup>();
    og->alpha = 0.5f;
    ig->alpha = 0.5f;
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*leaf), 0.25f);
    // A group's effective alpha counts itself and the groups above it, never those below.
    EXPECT_FLOAT_EQ(og->effectiveAlpha(), 0.5f);
    EXPECT_TRUE(CanvasGroup::InteractableAt(*leaf));

    og->interactable = false;
    EXPECT_FALSE(CanvasGroup::InteractableAt(*leaf));
    EXPECT_FALSE(ig->effectiveInteractable()) << "an inner group cannot switch input back on";
    ig->blocksRaycasts = false;
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(*leaf));
    // The inner switch acts on its own branch alone and does not reach up to the outer group.
    EXPECT_TRUE(CanvasGroup::BlocksRaycastsAt(*outer));

    og->SetEnabled(false);  // a disabled group has no effect
    // With the outer group out of the product only the inner 0.5 is left, although the outer alpha
    // field still holds 0.5.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*leaf), 0.5f);
    EXPECT_TRUE(CanvasGroup::InteractableAt(*leaf));
}

TEST(UIDrawList, CanvasesAndElementsComeInDrawingOrderWithFinalRectsAndAlpha) {
    Scene scene;
    scene.input().SetScreenSize(540, 960);
    GameObject* top = scene.CreateGameObject("Top");  // created first, sorted above
    top->AddComponent<Canvas>()->sortingOrder = 5;
    GameObject* main = scene.CreateGameObject("Main");
    main->AddComponent<Canvas>();

    GameObject* bg = Element(scene, main, "bg");
    bg->GetComponent<RectTransform>()->Stretch();
    bg->AddComponent<Image>()->color = Color::Hex(0x336699);
    GameObject* panel = Element(scene, main, "panel");
    panel->GetComponent<RectTransform>()->Stretch();
    // The group sits on the panel, so it fades the button and its label but not the background,
    // which is a sibling.
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* button = Element(scene, panel, "button");
    button->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {400, 100});
    auto* img = button->AddComponent<Image>();
    img->color = {1, 1, 1, 0.8f};
    auto* btn = button->AddComponent<Button>();
    // Set to a colour unlike the image's, so that a pressed tint wrongly applied to an idle button
    // would show in the red channel checked at the end.
    btn->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    GameObject* label = Element(scene, button, "label");
    label->GetComponent<RectTransform>()->Stretch();
    auto* text = label->AddComponent<Text>();
    text->text = "Go";
    text->fontSize = 60;
    GameObject* hidden = Element(scene, panel, "hidden");
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    GameObject* off = Element(scene, panel, "off");
    off->AddComponent<Image>()->SetEnabled(false);
    Element(scene, top, "badge")->AddComponent<Text>()->text = "!";

    const auto items = UIDrawList::Collect(scene);
    // Four items: background, button image, label text and badge. The panel has nothing to draw,
    // the inactive object and the disabled image are left out. The check is fatal because the
    // lines below index into the list.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].object, bg);
    EXPECT_EQ(items[1].image, img);
    EXPECT_EQ(items[2].text, text);
    EXPECT_EQ(items[3].object->name, "badge") << "the canvas of higher sorting order is on top";

    ExpectRect(items[0].rect, 0, 0, 540, 960);
    // 400 x 100 centred on the screen halves to 200 x 50 about 270, 480.
    ExpectRect(items[1].rect, 170, 455, 200, 50);
    EXPECT_FLOAT_EQ(items[0].alpha, 1.0f);
    // The item's alpha carries the groups alone; the image's own 0.8 enters only in the colour,
    // where 0.8 x 0.5 gives 0.4.
    EXPECT_FLOAT_EQ(items[1].alpha, 0.5f);
    EXPECT_FLOAT_EQ(items[1].color.a, 0.4f) << "the image's own alpha times the group's";
    EXPECT_FLOAT_EQ(items[2].scale.y, 0.5f);
    // The font size stays in reference pixels and the item's scale turns it into screen pixels: 60
    // x 0.5 = 30.
    EXPECT_FLOAT_EQ(items[2].text->fontSize * items[2].scale.y, 30.0f);
    EXPECT_FLOAT_EQ(items[1].color.r, 1.0f);
}

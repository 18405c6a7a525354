#include "game/content/MainCanvas.h"

#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LevelsConfiguration.h"
#include "game/core/ObjectNames.h"
#include "game/gui/GUIEventSystemLock.h"
#include "game/gui/GUILoseController.h"
#include "game/gui/GUIManager.h"
#include "game/gui/GUIMenuController.h"
#include "game/gui/GUIPanel.h"
#include "game/gui/GUISystem.h"
#include "game/gui/GUIWinController.h"
#include "game/presentation/ScaleAnimator.h"

namespace game {

namespace {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Ref;
using engine::Text;
using engine::Vector2;

// A bright, friendly palette.
constexpr Color kInk = Color::Hex(0x2D3142);
constexpr Color kWhite = Color::Hex(0xFFFFFF);
constexpr Color kSoftInk = Color::Hex(0x5C6178);
constexpr Color kSun = Color::Hex(0xFFC83D);
constexpr Color kGrass = Color::Hex(0x3CC46B);
constexpr Color kCoral = Color::Hex(0xFF6B6B);
constexpr Color kSky = Color::Hex(0x3FA9F5);
// Light enough that the filled enclosure still shows behind the win card.
constexpr Color kOverlay = Color::Hex(0x1E2140, 0.35f);
constexpr Color kShadow = Color::Hex(0x1E2140, 0.25f);
constexpr Color kPill = Color::Hex(0xFFFFFF, 0.92f);
constexpr Color kDarkPill = Color::Hex(0x2D3142, 0.78f);
constexpr Color kTaglinePill = Color::Hex(0x2D3142, 0.5f);

constexpr Vector2 kCenter{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};

struct Builder {
    engine::Scene& scene;

    GameObject* Node(GameObject* parent, const std::string& name) {
        GameObject* go = scene.CreateGameObject(name, &parent->transform());
        go->AddComponent<RectTransform>();
        return go;
    }
    GameObject* Fill(GameObject* parent, const std::string& name) {
        GameObject* go = Node(parent, name);
        go->GetComponent<RectTransform>()->Stretch();
        return go;
    }
    GameObject* Placed(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                       Vector2 position) {
        GameObject* go = Node(parent, name);
        go->GetComponent<RectTransform>()->Place(anchor, size, position);
        return go;
    }
    Image* Shape(GameObject* go, Color color, Image::Shape shape, float radius = 0.0f) {
        Image* img = go->AddComponent<Image>();
        img->color = color;
        img->shape = shape;
        img->cornerRadius = radius;
        return img;
    }
    Text* Label(GameObject* go, const std::string& text, float size, Color color, bool bold) {
        Text* t = go->AddComponent<Text>();
        t->text = text;
        t->fontSize = size;
        t->color = color;
        t->bold = bold;
        return t;
    }
    /// A text filling `parent` (a button's face or a pill).
    Text* FaceLabel(GameObject* parent, const std::string& text, float size, Color color) {
        return Label(Fill(parent, "Label"), text, size, color, true);
    }
    /// A rounded button with a label; its clicks run `action` and then the panel's input lock.
    Button* RoundButton(GameObject* parent, const std::string& name, const std::string& label,
                        Color face, Vector2 anchor, Vector2 size, Vector2 position) {
        GameObject* go = Placed(parent, name, anchor, size, position);
        // A soft drop shadow under the face.
        GameObject* shadow = Placed(go, "Shadow", kCenter, size, {0.0f, -12.0f});
        Shape(shadow, kShadow, Image::Shape::RoundedRectangle, size.y * 0.5f);
        GameObject* faceGo = Fill(go, "Face");
        Image* faceImg = Shape(faceGo, face, Image::Shape::RoundedRectangle, size.y * 0.5f);
        Button* b = go->AddComponent<Button>();
        b->targetGraphic = Ref<Image>(faceImg);
        if (!label.empty()) FaceLabel(faceGo, label, size.y * 0.45f, kWhite);
        return b;
    }
    /// A round icon button (close, and the like).
    Button* IconButton(GameObject* parent, const std::string& name, const std::string& icon,
                       Color face, Vector2 anchor, float size, Vector2 position) {
        GameObject* go = Placed(parent, name, anchor, {size, size}, position);
        Image* faceImg = Shape(go, face, Image::Shape::Circle);
        GameObject* glyph = Placed(go, "Icon", kCenter, {size * 0.5f, size * 0.5f}, {0.0f, 0.0f});
        Image* g = Shape(glyph, kWhite, Image::Shape::Icon);
        g->icon = icon;
        Button* b = go->AddComponent<Button>();
        b->targetGraphic = Ref<Image>(faceImg);
        return b;
    }

    struct PanelParts {
        GUIPanel* panel;
        GameObject* view;
    };
    /// A panel object (always active, so it registers) fading a full-screen "View" child.
    PanelParts Panel(GameObject* parent, PanelNameID id, PanelType type) {
        GameObject* go = Fill(parent, ToString(id));
        GameObject* view = Fill(go, "View");
        view->AddComponent<engine::CanvasGroup>();
        GUIPanel* panel = go->AddComponent<GUIPanel>();
        panel->nameID = id;
        panel->panelType = type;
        return {panel, view};
    }
    /// A dimmed backdrop and a white card in the middle of a view.
    GameObject* Card(GameObject* view, Vector2 size) {
        Shape(Fill(view, "Dim"), kOverlay, Image::Shape::Rectangle);
        GameObject* shadow = Placed(view, "CardShadow", kCenter, size, {0.0f, -18.0f});
        Shape(shadow, kShadow, Image::Shape::RoundedRectangle, 64.0f);
        GameObject* card = Placed(view, "Card", kCenter, size, {0.0f, 0.0f});
        Shape(card, kWhite, Image::Shape::RoundedRectangle, 64.0f);
        return card;
    }
};

void Bind(Button* button, GUIPanel* panel, std::function<void()> action) {
    button->onClick.AddListener(std::move(action));
    const Ref<GUIPanel> p(panel);
    button->onClick.AddListener([p] {
        if (GUIPanel* q = p.get()) q->ButtonOnClick();
    });
}

std::function<void()> OnManager(void (GUIManager::*op)()) {
    return [op] {
        if (GUIManager* m = GUIManager::instance.get()) (m->*op)();
    };
}

GUIPanel* BuildMenu(Builder& b, GameObject* parent) {
    auto [panel, view] = b.Panel(parent, PanelNameID::Menu, PanelType::Screen);
    auto* menu = panel->gameObject()->AddComponent<GUIMenuController>();
    // A tap anywhere starts the level.
    Button* tap = b.Fill(view, "TapArea")->AddComponent<Button>();
    const Ref<GUIMenuController> m(menu);
    Bind(tap, panel, [m] {
        if (GUIMenuController* c = m.get()) c->UI_OnTapToStart();
    });

    GameObject* title = b.Placed(view, "Title", kTop, {1000.0f, 240.0f}, {0.0f, -360.0f});
    b.Label(b.Placed(title, "TitleShadow", kCenter, {1000.0f, 240.0f}, {6.0f, -8.0f}), "brickloop",
            170.0f, kShadow, true);
    b.Label(b.Fill(title, "TitleText"), "brickloop", 170.0f, kWhite, true);
    // On a dark pill: on the big levels the island reaches up under it, and white on light
    // green does not read.
    GameObject* tagline = b.Placed(view, "Tagline", kTop, {820.0f, 92.0f}, {0.0f, -560.0f});
    b.Shape(tagline, kTaglinePill, Image::Shape::RoundedRectangle, 46.0f);
    b.Label(tagline, "Slide, build, close the loop", 48.0f, kWhite, false);

    GameObject* hand = b.Placed(view, "Hand", kBottom, {150.0f, 150.0f}, {0.0f, 470.0f});
    b.Shape(hand, kWhite, Image::Shape::Icon)->icon = "hand";
    GameObject* pill = b.Placed(view, "HintPill", kBottom, {640.0f, 150.0f}, {0.0f, 280.0f});
    b.Shape(pill, kPill, Image::Shape::RoundedRectangle, 75.0f);
    b.FaceLabel(pill, "Tap to start", 66.0f, kInk);
    return panel;
}

GUIPanel* BuildGameplay(Builder& b, GameObject* parent) {
    auto [panel, view] = b.Panel(parent, PanelNameID::Gameplay, PanelType::Screen);
    GameObject* pill = b.Placed(view, "LevelPill", kTop, {440.0f, 130.0f}, {0.0f, -150.0f});
    b.Shape(pill, kPill, Image::Shape::RoundedRectangle, 65.0f);
    Text* level = b.FaceLabel(pill, "Level 1", 66.0f, kInk);

    GameObject* hint = b.Placed(view, "Hint", kBottom, {960.0f, 150.0f}, {0.0f, 240.0f});
    b.Shape(hint, kDarkPill, Image::Shape::RoundedRectangle, 75.0f);
    b.FaceLabel(hint, "Swipe to slide and build a wall", 48.0f, kWhite);

    // The number of the level being played, counted from 1, and the hint on the first level.
    const Ref<Text> levelText(level);
    const Ref<GameObject> hintGo(hint);
    engine::Scene* scene = &b.scene;  // the panel and its listeners die with it
    panel->PreShowEvent.AddListener([scene, levelText, hintGo] {
        const GameManager* gm = GameManager::instance(*scene);
        const LevelsConfiguration* levels = LevelsConfiguration::instance(*scene);
        const long long count = levels ? static_cast<long long>(levels->AllLevels.size()) : 0;
        long long index = gm->Progress.Level;
        if (count > 0) index %= count;  // what LoadLevel plays
        if (Text* t = levelText.get()) t->text = "Level " + std::to_string(index + 1);
        if (GameObject* h = hintGo.get()) h->SetActive(index == 0);
    });
    return panel;
}

GUIPanel* BuildWin(Builder& b, GameObject* parent) {
    auto [panel, view] = b.Panel(parent, PanelNameID::GameoverWin, PanelType::Screen);
    auto* win = panel->gameObject()->AddComponent<GUIWinController>();
    GameObject* card = b.Card(view, {880.0f, 1180.0f});

    // Three stars, the middle one larger and higher.
    const float xs[] = {-250.0f, 0.0f, 250.0f};
    for (int i = 0; i < 3; ++i) {
        const float size = i == 1 ? 250.0f : 200.0f;
        const float y = i == 1 ? -150.0f : -190.0f;
        GameObject* star =
            b.Placed(card, "Star" + std::to_string(i + 1), kTop, {size, size}, {xs[i], y});
        win->starsImages.emplace_back(b.Shape(star, kSun, Image::Shape::Star));
        // Each time the win card opens its stars pop in, a little apart from one another.
        auto* pop = star->AddComponent<Common::Controllers::ScaleAnimator>();
        pop->PlayOnEnabled = true;
        pop->Duration = 0.35f;
        pop->RandomVariation = 0.3f;
        pop->FadeInCurve = engine::AnimationCurve(
            {{0.0f, 0.0f, 0.0f, 3.0f}, {0.7f, 1.18f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    }
    win->LevelText =
        Ref<Text>(b.Label(b.Placed(card, "LevelText", kTop, {800.0f, 150.0f}, {0.0f, -500.0f}),
                          "Level 1", 112.0f, kInk, true));
    b.Label(b.Placed(card, "Complete", kTop, {800.0f, 90.0f}, {0.0f, -640.0f}), "Complete!", 60.0f,
            kGrass, true);
    win->ballsText =
        Ref<Text>(b.Label(b.Placed(card, "BallsText", kTop, {800.0f, 90.0f}, {0.0f, -750.0f}),
                          "Balls trapped: 0", 58.0f, kSoftInk, false));
    win->textMesh =
        Ref<Text>(b.Label(b.Placed(card, "StarLine", kTop, {800.0f, 70.0f}, {0.0f, -835.0f}), "",
                          46.0f, kSoftInk, false));
    const Ref<GUIWinController> w(win);
    panel->PreShowEvent.AddListener([w] {
        if (GUIWinController* c = w.get()) c->UI_OnPreShowEvent();
    });
    Button* next =
        b.RoundButton(card, "NextButton", "Next", kGrass, kBottom, {560.0f, 170.0f}, {0.0f, 90.0f});
    Bind(next, panel, [w] {
        if (GUIWinController* c = w.get()) c->UI_OnGreatClick();
    });
    return panel;
}

GUIPanel* BuildLose(Builder& b, GameObject* parent) {
    auto [panel, view] = b.Panel(parent, PanelNameID::GameoverLose, PanelType::Screen);
    auto* lose = panel->gameObject()->AddComponent<GUILoseController>();
    GameObject* card = b.Card(view, {880.0f, 880.0f});
    GameObject* badge = b.Placed(card, "Badge", kTop, {220.0f, 220.0f}, {0.0f, -70.0f});
    b.Shape(badge, kCoral, Image::Shape::Circle);
    GameObject* glyph = b.Placed(badge, "Icon", kCenter, {120.0f, 120.0f}, {0.0f, 0.0f});
    b.Shape(glyph, kWhite, Image::Shape::Icon)->icon = "restart";
    b.Label(b.Placed(card, "Title", kTop, {800.0f, 150.0f}, {0.0f, -320.0f}), "Oops!", 120.0f,
            kCoral, true);
    b.Label(b.Placed(card, "Subtitle", kTop, {800.0f, 90.0f}, {0.0f, -460.0f}),
            "Give it another go", 56.0f, kSoftInk, false);
    Button* restart = b.RoundButton(card, "RestartButton", "Restart", kCoral, kBottom,
                                    {560.0f, 170.0f}, {0.0f, 90.0f});
    const Ref<GUILoseController> l(lose);
    Bind(restart, panel, [l] {
        if (GUILoseController* c = l.get()) c->UI_OnRestartClick();
    });
    return panel;
}

GUIPanel* BuildPopup(Builder& b, GameObject* parent, PanelNameID id, const std::string& title,
                     const std::string& body, void (GUIManager::*close)()) {
    auto [panel, view] = b.Panel(parent, id, PanelType::Popup);
    GameObject* card = b.Card(view, {820.0f, 620.0f});
    b.Label(b.Placed(card, "Title", kTop, {700.0f, 130.0f}, {0.0f, -90.0f}), title, 96.0f, kInk,
            true);
    b.Label(b.Placed(card, "Body", kCenter, {700.0f, 200.0f}, {0.0f, -40.0f}), body, 52.0f,
            kSoftInk, false);
    Button* closeButton =
        b.IconButton(card, "CloseButton", "close", kSky, kTopRight, 130.0f, {-30.0f, 30.0f});
    Bind(closeButton, panel, OnManager(close));
    return panel;
}

}  // namespace

void BuildMainCanvas(engine::Scene& scene) {
    Builder b{scene};
    // Built switched off and switched on at the end, so that every component is created with the
    // whole canvas in place, in hierarchy order.
    GameObject* canvas = scene.CreateGameObject(ObjectNames::CANVAS);
    canvas->SetActive(false);
    canvas->AddComponent<engine::Canvas>()->referenceResolution = {1080.0f, 1920.0f};
    canvas->AddComponent<engine::EventSystem>();
    canvas->AddComponent<GUIEventSystemLock>();

    GameObject* gui = b.Fill(canvas, "GUIManager");
    gui->AddComponent<engine::CanvasGroup>();
    gui->AddComponent<GUIManager>();
    GUISystem* system =
        scene.CreateGameObject("GUISystem", &gui->transform())->AddComponent<GUISystem>();

    // Sibling order is drawing order: the gameplay screen at the bottom, pop-ups on top.
    GUIPanel* gameplay = BuildGameplay(b, gui);
    GUIPanel* menu = BuildMenu(b, gui);
    GUIPanel* win = BuildWin(b, gui);
    GUIPanel* lose = BuildLose(b, gui);
    GUIPanel* settings = BuildPopup(b, gui, PanelNameID::Settings, "Settings", "Nothing to set yet",
                                    &GUIManager::CloseSettingsPanel);
    GUIPanel* pause = BuildPopup(b, gui, PanelNameID::Pause, "Paused", "Take a breath",
                                 &GUIManager::ClosePausePanel);

    // Listed in advance, so that the first Menu request, made before any panel's first frame,
    // finds the menu.
    for (GUIPanel* p : {menu, settings, gameplay, win, lose, pause})
        system->allGuiPanels.emplace_back(p);

    canvas->SetActive(true);
}

}  // namespace game

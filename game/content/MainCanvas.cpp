/*
 * Builds the game's canvas as a tree of scene objects and wires its buttons to the controllers and
 * managers that act on them. BuildMainCanvas makes a switched-off root, has one function per
 * screen or pop-up fill it through a shared Builder, lists the resulting panels with GUISystem,
 * and then switches the root on. In each panel the controller sits on the outer object and the
 * visible parts hang under its "View" child. Control comes back through listeners: Bind attaches a
 * button's action and its panel's click handler, and most panels also forward PreShowEvent to
 * their controller. Creation order matters throughout, because later siblings draw over earlier
 * ones.
 */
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
#include "game/core/ObjectNames.h"
#include "game/gui/GUICanvasGroupAnimator.h"
#include "game/gui/GUIEventSystemLock.h"
#include "game/gui/GUIGameplayController.h"
#include "game/gui/GUILevelSelectController.h"
#include "game/gui/GUILoseController.h"
#include "game/gui/GUIManager.h"
#include "game/gui/GUIMenuController.h"
#include "game/gui/GUIPanel.h"
#include "game/gui/GUISettingsController.h"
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
// The second argument is the opacity. This colour is drawn as an offset copy beneath buttons,
// cards, the menu title and the hint arrow, so it has to stay translucent.
constexpr Color kShadow = Color::Hex(0x1E2140, 0.25f);
constexpr Color kPill = Color::Hex(0xFFFFFF, 0.92f);
constexpr Color kDarkPill = Color::Hex(0x2D3142, 0.78f);
// The same colour as kOverlay at a much higher opacity, for the level select, whose white title
// and page number stand directly on the backdrop instead of on a card.
constexpr Color kDeepOverlay = Color::Hex(0x1E2140, 0.78f);
constexpr Color kUnlitStar = Color::Hex(0xE3E6EE);
constexpr Color kBrick = Color::Hex(0xE07A4F);
// Meant to lie on the white card: at 0.14 opacity the coral turns into a pale pink that kDeepCoral
// text can stand on.
constexpr Color kCoralTint = Color::Hex(0xFF6B6B, 0.14f);
constexpr Color kDeepCoral = Color::Hex(0xD64545);
constexpr Color kTaglinePill = Color::Hex(0x2D3142, 0.5f);

// Anchors are fractions of the parent's rectangle with y pointing up. An offset from kTop or
// kTopRight is therefore negative to move down, and one from a right-hand anchor is negative to
// move inwards, as in {-40, -150} for a top-right button.
constexpr Vector2 kCenter{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.0f};
constexpr Vector2 kBottom{0.5f, 0.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kBottomLeft{0.0f, 0.0f};
constexpr Vector2 kBottomRight{1.0f, 0.0f};
constexpr Vector2 kLeft{0.0f, 0.5f};
constexpr Vector2 kRight{1.0f, 0.5f};

// Makes objects in one scene. It holds only a reference, so the scene has to outlive it;
// BuildMainCanvas keeps it on the stack for a single build. The objects belong to the scene, and
// the pointers returned are for further set-up.
struct Builder {
    engine::Scene& scene;

    // The base of Fill and Placed. The RectTransform is added here without any layout, so a caller
    // that uses Node directly, as the hint arrow does, has to set anchors, size and position
    // itself.
    GameObject* Node(GameObject* parent, const std::string& name) {
        GameObject* go = scene.CreateGameObject(name, &parent->transform());
        go->AddComponent<RectTransform>();
        return go;
    }
    // Follows the parent's size, which suits views, backdrops and faces; the object's own
    // sizeDelta is then no measure of how large it is.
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
    // Adds a new Image on every call, so call it once per object. The radius is used for rounded
    // rectangles, and for Image::Shape::Icon the caller sets the icon name on the returned image.
    Image* Shape(GameObject* go, Color color, Image::Shape shape, float radius = 0.0f) {
        Image* img = go->AddComponent<Image>();
        img->color = color;
        img->shape = shape;
        img->cornerRadius = radius;
        return img;
    }
    // Returns the text so that callers can change its alignment or hand it to a controller that
    // rewrites it later.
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
        // The text goes on a child of its own, leaving the parent's Image as the background and
        // drawing the words over it.
        return Label(Fill(parent, "Label"), text, size, color, true);
    }
    /// A rounded button with a label; its clicks run `action` and then the panel's input lock.
    Button* RoundButton(GameObject* parent, const std::string& name, const std::string& label,
                        Color face, Vector2 anchor, Vector2 size, Vector2 position) {
        // The root carries the Button but no image; shadow and face are its children, the shadow
        // first so that it lies underneath. A radius of half the height rounds the ends fully: a
        // button 170 high gets 85. The button is returned without listeners, and the caller passes
        // it to Bind.
        GameObject* go = Placed(parent, name, anchor, size, position);
        // A soft drop shadow under the face.
        GameObject* shadow = Placed(go, "Shadow", kCenter, size, {0.0f, -12.0f});
        Shape(shadow, kShadow, Image::Shape::RoundedRectangle, size.y * 0.5f);
        GameObject* faceGo = Fill(go, "Face");
        Image* faceImg = Shape(faceGo, face, Image::Shape::RoundedRectangle, size.y * 0.5f);
        Button* b = go->AddComponent<Button>();
        // The root has no image of its own, so the button is pointed at the face. IconLabel relies
        // on this link to find where to put its contents.
        b->targetGraphic = Ref<Image>(faceImg);
        // An empty label leaves the face bare for IconLabel, which also lets the caller pick the
        // text colour; the label made here is white.
        if (!label.empty()) FaceLabel(faceGo, label, size.y * 0.45f, kWhite);
        return b;
    }
    /// A round icon button (close, and the like).
    Button* IconButton(GameObject* parent, const std::string& name, const std::string& icon,
                       Color face, Vector2 anchor, float size, Vector2 position) {
        // Here the circle sits on the button object itself, with no shadow and no separate face.
        // The glyph is half the diameter, so a 130 button gets a 65 icon.
        GameObject* go = Placed(parent, name, anchor, {size, size}, position);
        Image* faceImg = Shape(go, face, Image::Shape::Circle);
        GameObject* glyph = Placed(go, "Icon", kCenter, {size * 0.5f, size * 0.5f}, {0.0f, 0.0f});
        Image* g = Shape(glyph, kWhite, Image::Shape::Icon);
        g->icon = icon;
        Button* b = go->AddComponent<Button>();
        b->targetGraphic = Ref<Image>(faceImg);
        return b;
    }

    /// An icon and a label side by side on a button's face.
    void IconLabel(Button* button, const std::string& icon, const std::string& label, Color color) {
        // Needs a button whose graphic is already set, and a face with no label yet, or two texts
        // would overlap.
        GameObject* face = button->graphic()->gameObject();
        // The size is read from the button's root, because the face is stretched and its sizeDelta
        // does not give its size. All proportions follow from the height: for 420 by 140 the icon
        // is 86.8 square at 44.8 from the left, and the label is 420 - 147 = 273 wide, 28 in from
        // the right, at font size 58.8.
        const Vector2 size = button->GetComponent<RectTransform>()->sizeDelta;
        const float h = size.y;
        Shape(Placed(face, "Icon", kLeft, {h * 0.62f, h * 0.62f}, {h * 0.32f, 0.0f}), color,
              Image::Shape::Icon)
            ->icon = icon;
        Label(Placed(face, "Label", kRight, {size.x - h * 1.05f, h}, {-h * 0.2f, 0.0f}), label,
              h * 0.42f, color, true);
    }

    // Controllers are added to the panel's object and visible parts to the view. Keeping them
    // apart lets the view be faded or hidden while the panel and its controller stay active.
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
        // Dim, shadow and card are siblings in this order, so the backdrop lies under the shadow
        // and the shadow under the card. The card is returned as the parent for the content;
        // anything added to the view afterwards would draw over the card.
        Shape(Fill(view, "Dim"), kOverlay, Image::Shape::Rectangle);
        GameObject* shadow = Placed(view, "CardShadow", kCenter, size, {0.0f, -18.0f});
        Shape(shadow, kShadow, Image::Shape::RoundedRectangle, 64.0f);
        GameObject* card = Placed(view, "Card", kCenter, size, {0.0f, 0.0f});
        Shape(card, kWhite, Image::Shape::RoundedRectangle, 64.0f);
        return card;
    }
};

// Every button on the canvas is wired through here, so that each click also reaches its panel's
// ButtonOnClick. The action is added first and the panel's handler second. The panel is held by
// Ref and looked up on each click, so a click after the panel is gone does nothing for it.
void Bind(Button* button, GUIPanel* panel, std::function<void()> action) {
    button->onClick.AddListener(std::move(action));
    const Ref<GUIPanel> p(panel);
    button->onClick.AddListener([p] {
        if (GUIPanel* q = p.get()) q->ButtonOnClick();
    });
}

// Turns a GUIManager method into a click action. The manager is looked up when the click happens
// and not while the canvas is built, and the click is ignored if there is none.
std::function<void()> OnManager(void (GUIManager::*op)()) {
    return [op] {
        if (GUIManager* m = GUIManager::instance.get()) (m->*op)();
    };
}

// Like OnManager, but the GameManager is found through the scene on each click, which is why the
// scene has to be captured. Used for the Home buttons of the win and lose cards.
std::function<void()> OnGameManager(void (GameManager::*op)(), engine::Scene& scene) {
    engine::Scene* s = &scene;  // the canvas and its listeners die with the scene
    return [op, s] { (GameManager::instance(*s)->*op)(); };
}

GUIPanel* BuildMenu(Builder& b, GameObject* parent) {
    auto [panel, view] = b.Panel(parent, PanelNameID::Menu, PanelType::Screen);
    auto* menu = panel->gameObject()->AddComponent<GUIMenuController>();
    // A tap anywhere else starts the level.
    Button* tap = b.Fill(view, "TapArea")->AddComponent<Button>();
    // Listeners capture a Ref and not the raw pointer, and test it before calling. The other
    // panels follow the same pattern.
    const Ref<GUIMenuController> m(menu);
    Bind(tap, panel, [m] {
        if (GUIMenuController* c = m.get()) c->UI_OnTapToStart();
    });

    // The title is drawn twice: a shadow copy shifted by 6 and -8, then the white text. Both
    // strings and font sizes have to change together, or the shadow no longer matches.
    GameObject* title = b.Placed(view, "Title", kTop, {1000.0f, 240.0f}, {0.0f, -360.0f});
    b.Label(b.Placed(title, "TitleShadow", kCenter, {1000.0f, 240.0f}, {6.0f, -8.0f}), "brickloop",
            170.0f, kShadow, true);
    b.Label(b.Fill(title, "TitleText"), "brickloop", 170.0f, kWhite, true);
    // On a dark pill: on the big levels the island reaches up under it, and white on light
    // green does not read.
    GameObject* tagline = b.Placed(view, "Tagline", kTop, {820.0f, 92.0f}, {0.0f, -560.0f});
    b.Shape(tagline, kTaglinePill, Image::Shape::RoundedRectangle, 46.0f);
    b.Label(tagline, "Slide, build, close the loop", 48.0f, kWhite, false);

    GameObject* hand = b.Placed(view, "Hand", kBottom, {150.0f, 150.0f}, {0.0f, 500.0f});
    b.Shape(hand, kWhite, Image::Shape::Icon)->icon = "hand";
    GameObject* pill = b.Placed(view, "HintPill", kBottom, {640.0f, 150.0f}, {0.0f, 310.0f});
    b.Shape(pill, kPill, Image::Shape::RoundedRectangle, 75.0f);
    b.FaceLabel(pill, "Tap to start", 66.0f, kInk);

    // The label is left empty because IconLabel fills the face with an icon and a text on the next
    // line.
    Button* levels =
        b.RoundButton(view, "LevelsButton", "", kSky, kBottom, {420.0f, 140.0f}, {0.0f, 110.0f});
    b.IconLabel(levels, "levels", "Levels", kWhite);
    Bind(levels, panel, OnManager(&GUIManager::OpenLevelSelectPanel));
    Button* settings = b.IconButton(view, "SettingsButton", "settings", kDarkPill, kTopRight,
                                    130.0f, {-40.0f, -150.0f});
    // The pause pop-up opens the settings with this same call, and the settings' close button runs
    // CloseSettingsToOrigin, so neither caller wires a way back of its own.
    Bind(settings, panel, OnManager(&GUIManager::OpenSettingsOverCurrent));
    return panel;
}

GUIPanel* BuildGameplay(Builder& b, GameObject* parent) {
    auto [panel, view] = b.Panel(parent, PanelNameID::Gameplay, PanelType::Screen);
    // On the panel's object, not in the view, so hiding the view does not switch the controller
    // off. The parts it drives are handed to it below as they are built.
    auto* hud = panel->gameObject()->AddComponent<GUIGameplayController>();
    const Ref<GUIGameplayController> h(hud);

    GameObject* pill = b.Placed(view, "LevelPill", kTop, {440.0f, 130.0f}, {0.0f, -150.0f});
    b.Shape(pill, kPill, Image::Shape::RoundedRectangle, 65.0f);
    hud->levelText = b.FaceLabel(pill, "Level 1", 66.0f, kInk);

    Button* pause =
        b.IconButton(view, "PauseButton", "pause", kDarkPill, kTopLeft, 130.0f, {40.0f, -150.0f});
    Bind(pause, panel, [h] {
        if (GUIGameplayController* c = h.get()) c->UI_OnPauseClick();
    });
    Button* restart = b.IconButton(view, "RestartButton", "restart", kDarkPill, kTopRight, 130.0f,
                                   {-40.0f, -150.0f});
    Bind(restart, panel, [h] {
        if (GUIGameplayController* c = h.get()) c->UI_OnRestartClick();
    });

    // The title card: the level's name under its number for a moment at the start.
    GameObject* card = b.Placed(view, "TitleCard", kTop, {900.0f, 110.0f}, {0.0f, -305.0f});
    // The group's alpha covers the pill and its label together, so the card starts invisible
    // although its object is active.
    card->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    b.Shape(card, kDarkPill, Image::Shape::RoundedRectangle, 55.0f);
    hud->titleText = b.FaceLabel(card, "", 56.0f, kWhite);
    // Left active (at alpha 0) so that its fader wakes with the screen; a close switches it off.
    hud->titleCard = card->AddComponent<GUICanvasGroupAnimator>();

    // The bricks left, always in view: a slide longer than the tower loses.
    GameObject* bricks =
        b.Placed(view, "BricksPill", kBottomLeft, {290.0f, 130.0f}, {40.0f, 60.0f});
    b.Shape(bricks, kPill, Image::Shape::RoundedRectangle, 65.0f);
    GameObject* brickIcon = b.Placed(bricks, "Icon", kLeft, {92.0f, 92.0f}, {30.0f, 0.0f});
    b.Shape(brickIcon, kBrick, Image::Shape::Icon)->icon = "bricks";
    hud->bricksText =
        b.Label(b.Placed(bricks, "BricksText", kRight, {150.0f, 110.0f}, {-30.0f, 0.0f}), "0",
                72.0f, kInk, true);

    Button* hint = b.RoundButton(view, "HintButton", "", kSun, kBottomRight, {290.0f, 130.0f},
                                 {-40.0f, 60.0f});
    b.IconLabel(hint, "bulb", "Hint", kInk);
    Bind(hint, panel, [h] {
        if (GUIGameplayController* c = h.get()) c->UI_OnHintClick();
    });
    // Hands the controller the three in-play buttons as one set. A button added to this screen
    // later is not part of that set until it is listed here.
    hud->playButtons = {Ref<Button>(pause), Ref<Button>(restart), Ref<Button>(hint)};

    // Named "Hint" in the hierarchy, but this is the lesson pill; it is separate from HintButton
    // and HintArrow, and the controller reaches it through lessonPill and lessonText.
    GameObject* lesson = b.Placed(view, "Hint", kBottom, {980.0f, 150.0f}, {0.0f, 230.0f});
    b.Shape(lesson, kDarkPill, Image::Shape::RoundedRectangle, 75.0f);
    hud->lessonText = b.FaceLabel(lesson, GUIGameplayController::kSwipeLesson, 46.0f, kWhite);
    hud->lessonPill = lesson;

    // The hint's arrow, placed beside the character every frame while it shows.
    GameObject* arrow = b.Node(view, "HintArrow");
    auto* rt = arrow->GetComponent<RectTransform>();
    // Both anchors are pinned to the view's bottom-left corner, so anchoredPosition is a plain
    // coordinate measured from there, which is what a per-frame placement needs. The starting
    // value of 540, 960 is the middle of the 1080 by 1920 reference area.
    rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
    rt->sizeDelta = {170.0f, 170.0f};
    rt->anchoredPosition = {540.0f, 960.0f};
    // Shadow and arrow are children of one empty node, so moving or switching that node handles
    // both. The shadow comes first to lie underneath.
    b.Shape(b.Placed(arrow, "Shadow", kCenter, {170.0f, 170.0f}, {5.0f, -8.0f}), kShadow,
            Image::Shape::Icon)
        ->icon = "arrowUp";
    b.Shape(b.Fill(arrow, "Arrow"), kSun, Image::Shape::Icon)->icon = "arrowUp";
    hud->hintArrow = arrow;
    // A child of the arrow, so it moves and disappears with it. It also has its own reference in
    // the controller, which allows it to be switched separately while the arrow shows.
    GameObject* undo = b.Placed(arrow, "UndoLabel", kBottom, {190.0f, 70.0f}, {0.0f, -60.0f});
    b.Shape(undo, kCoral, Image::Shape::RoundedRectangle, 35.0f);
    b.FaceLabel(undo, "Undo", 44.0f, kWhite);
    hud->hintUndoLabel = undo;
    // Switched off on its own account, so the arrow stays hidden when the canvas is activated at
    // the end of the build.
    arrow->SetActive(false);

    panel->PreShowEvent.AddListener([h] {
        if (GUIGameplayController* c = h.get()) c->UI_OnPreShowEvent();
    });
    return panel;
}

GUIPanel* BuildWin(Builder& b, GameObject* parent) {
    auto [panel, view] = b.Panel(parent, PanelNameID::GameoverWin, PanelType::Screen);
    auto* win = panel->gameObject()->AddComponent<GUIWinController>();
    GameObject* card = b.Card(view, {880.0f, 1250.0f});

    // Three stars, the middle one larger and higher; a grey one under each that is not won.
    const float xs[] = {-250.0f, 0.0f, 250.0f};
    // The middle star is 250 wide and the outer ones 200, centred at -250, 0 and 250, which leaves
    // a gap of 25 on each side of the middle one. The grey slot is made before its star at the
    // same place, so it is covered while the star is active and shows when it is not. Stars enter
    // starsImages from left to right.
    for (int i = 0; i < 3; ++i) {
        const float size = i == 1 ? 250.0f : 200.0f;
        const float y = i == 1 ? -130.0f : -170.0f;
        const std::string n = std::to_string(i + 1);
        b.Shape(b.Placed(card, "StarSlot" + n, kTop, {size, size}, {xs[i], y}), kUnlitStar,
                Image::Shape::Star);
        GameObject* star = b.Placed(card, "Star" + n, kTop, {size, size}, {xs[i], y});
        win->starsImages.emplace_back(b.Shape(star, kSun, Image::Shape::Star));
        // Each time the win card opens its stars pop in, a little apart from one another.
        auto* pop = star->AddComponent<Common::Controllers::ScaleAnimator>();
        // The pop starts when the star's object is enabled, so a star that stays switched off does
        // not play. The slots have no animator and stand still.
        pop->PlayOnEnabled = true;
        pop->Duration = 0.35f;
        pop->RandomVariation = 0.3f;
        // Each key is time, value, incoming and outgoing slope. The scale rises from 0 to 1.18 at
        // 0.7 of the run and settles at exactly 1, so the star ends at the size of its slot. With
        // a duration of 0.35 the peak comes at about 0.245 seconds.
        pop->FadeInCurve = engine::AnimationCurve(
            {{0.0f, 0.0f, 0.0f, 3.0f}, {0.7f, 1.18f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    }
    win->LevelText =
        Ref<Text>(b.Label(b.Placed(card, "LevelText", kTop, {800.0f, 140.0f}, {0.0f, -420.0f}),
                          "Level 1", 112.0f, kInk, true));
    // Starts empty, as parText does below; the controller is given the reference to fill in.
    win->titleText =
        Ref<Text>(b.Label(b.Placed(card, "LevelTitle", kTop, {800.0f, 80.0f}, {0.0f, -560.0f}), "",
                          50.0f, kSoftInk, false));
    b.Label(b.Placed(card, "Complete", kTop, {800.0f, 90.0f}, {0.0f, -650.0f}), "Complete!", 60.0f,
            kGrass, true);
    win->ballsText =
        Ref<Text>(b.Label(b.Placed(card, "BallsText", kTop, {800.0f, 80.0f}, {0.0f, -755.0f}),
                          "Balls trapped: 0", 54.0f, kSoftInk, false));
    win->parText =
        Ref<Text>(b.Label(b.Placed(card, "ParText", kTop, {800.0f, 70.0f}, {0.0f, -845.0f}), "",
                          46.0f, kSoftInk, false));
    const Ref<GUIWinController> w(win);
    panel->PreShowEvent.AddListener([w] {
        if (GUIWinController* c = w.get()) c->UI_OnPreShowEvent();
    });
    Button* menu =
        b.IconButton(card, "MenuButton", "home", kSky, kBottom, 150.0f, {-290.0f, 90.0f});
    Bind(menu, panel, OnGameManager(&GameManager::GoToMenu, b.scene));
    Button* next = b.RoundButton(card, "NextButton", "Next", kGrass, kBottom, {480.0f, 170.0f},
                                 {70.0f, 80.0f});
    // Kept by the controller as well as bound, so that it can alter the button to suit the level
    // just finished.
    win->nextButton = Ref<Button>(next);
    Bind(next, panel, [w] {
        if (GUIWinController* c = w.get()) c->UI_OnGreatClick();
    });
    return panel;
}

GUIPanel* BuildLose(Builder& b, GameObject* parent) {
    auto [panel, view] = b.Panel(parent, PanelNameID::GameoverLose, PanelType::Screen);
    auto* lose = panel->gameObject()->AddComponent<GUILoseController>();
    GameObject* card = b.Card(view, {880.0f, 980.0f});
    GameObject* badge = b.Placed(card, "Badge", kTop, {220.0f, 220.0f}, {0.0f, -70.0f});
    b.Shape(badge, kCoral, Image::Shape::Circle);
    GameObject* glyph = b.Placed(badge, "Icon", kCenter, {120.0f, 120.0f}, {0.0f, 0.0f});
    b.Shape(glyph, kWhite, Image::Shape::Icon)->icon = "restart";
    b.Label(b.Placed(card, "Title", kTop, {800.0f, 150.0f}, {0.0f, -310.0f}), "Oops!", 120.0f,
            kCoral, true);
    // Why, in a word or two, on a chip of the card's colour.
    GameObject* chip = b.Placed(card, "ReasonChip", kTop, {840.0f, 84.0f}, {0.0f, -468.0f});
    b.Shape(chip, kCoralTint, Image::Shape::RoundedRectangle, 42.0f);
    // The text is a child of the chip, so the tint stays behind it. It starts empty and takes its
    // words from the controller.
    lose->reasonText =
        Ref<Text>(b.Label(b.Placed(chip, "ReasonText", kCenter, {820.0f, 80.0f}, {0.0f, 0.0f}), "",
                          40.0f, kDeepCoral, true));
    b.Label(b.Placed(card, "Subtitle", kTop, {800.0f, 80.0f}, {0.0f, -565.0f}),
            "Give it another go", 52.0f, kSoftInk, false);
    const Ref<GUILoseController> l(lose);
    panel->PreShowEvent.AddListener([l] {
        if (GUILoseController* c = l.get()) c->UI_OnPreShowEvent();
    });
    Button* menu =
        b.IconButton(card, "MenuButton", "home", kSky, kBottom, 150.0f, {-290.0f, 90.0f});
    Bind(menu, panel, OnGameManager(&GameManager::GoToMenu, b.scene));
    Button* restart = b.RoundButton(card, "RestartButton", "Restart", kCoral, kBottom,
                                    {480.0f, 170.0f}, {70.0f, 80.0f});
    // Restart goes through the lose controller, whereas Home calls the GameManager directly.
    Bind(restart, panel, [l] {
        if (GUILoseController* c = l.get()) c->UI_OnRestartClick();
    });
    return panel;
}

// A pop-up: a card with its title and a close button at its top-right corner.
struct Popup {
    GUIPanel* panel;
    // The view is not passed on: callers put their content on the card, in front of the backdrop
    // and the shadow.
    GameObject* card;
};
// Shared by the pause and settings pop-ups. The close action is a parameter because the two leave
// differently: ResumeFromPause for one, CloseSettingsToOrigin for the other.
Popup BuildPopup(Builder& b, GameObject* parent, PanelNameID id, Vector2 size,
                 const std::string& title, void (GUIManager::*close)()) {
    auto [panel, view] = b.Panel(parent, id, PanelType::Popup);
    GameObject* card = b.Card(view, size);
    // The width keeps the title clear of the card's top corners: on a card 820 wide it is 580,
    // which leaves 120 on each side for a corner button.
    b.Label(b.Placed(card, "Title", kTop, {size.x - 240.0f, 130.0f}, {0.0f, -70.0f}), title, 96.0f,
            kInk, true);
    Button* closeButton =
        b.IconButton(card, "CloseButton", "close", kSky, kTopRight, 130.0f, {-30.0f, 30.0f});
    Bind(closeButton, panel, OnManager(close));
    return {panel, card};
}

GUIPanel* BuildPause(Builder& b, GameObject* parent) {
    // The close button is given the same method as the Resume button, so both ways out of the
    // pause behave alike.
    auto [panel, card] = BuildPopup(b, parent, PanelNameID::Pause, {820.0f, 1000.0f}, "Paused",
                                    &GUIManager::ResumeFromPause);
    b.Label(b.Placed(card, "Body", kTop, {700.0f, 80.0f}, {0.0f, -200.0f}), "Take a breath", 52.0f,
            kSoftInk, false);
    struct Action {
        const char* name;
        const char* label;
        Color face;
        void (GUIManager::*op)();
    };
    // One entry per button, from top to bottom. All three go through GUIManager methods made for
    // leaving the pause, so the pop-up is dealt with there and not by a direct call to the game.
    const Action actions[] = {
        {"ResumeButton", "Resume", kGrass, &GUIManager::ResumeFromPause},
        {"RestartButton", "Restart", kCoral, &GUIManager::RestartFromPause},
        {"MenuButton", "Menu", kSky, &GUIManager::MenuFromPause},
    };
    // The buttons land at -320, -510 and -700. With a height of 150 the step of 190 leaves 40
    // between them; another entry also needs a taller card.
    float y = -320.0f;
    for (const Action& a : actions) {
        Bind(b.RoundButton(card, a.name, a.label, a.face, kTop, {560.0f, 150.0f}, {0.0f, y}), panel,
             OnManager(a.op));
        y -= 190.0f;
    }
    Button* settings = b.IconButton(card, "SettingsButton", "settings", kSoftInk, kTopLeft, 130.0f,
                                    {30.0f, 30.0f});
    Bind(settings, panel, OnManager(&GUIManager::OpenSettingsOverCurrent));
    return panel;
}

GUIPanel* BuildSettings(Builder& b, GameObject* parent) {
    auto [panel, card] = BuildPopup(b, parent, PanelNameID::Settings, {820.0f, 800.0f}, "Settings",
                                    &GUIManager::CloseSettingsToOrigin);
    auto* settings = panel->gameObject()->AddComponent<GUISettingsController>();
    const Ref<GUISettingsController> s(settings);
    // The index ties three things together: the name here, the slot in looks, and the Switch value
    // cast from it below. Reordering the names alone would put a label beside a switch that
    // controls something else.
    const char* names[] = {"Music", "Sounds", "Vibration"};
    for (int i = 0; i < 3; ++i) {
        // The rows fall at -250, -420 and -590.
        const float y = -250.0f - 170.0f * static_cast<float>(i);
        b.Label(b.Placed(card, std::string(names[i]) + "Label", kTopLeft, {400.0f, 120.0f},
                         {80.0f, y}),
                names[i], 62.0f, kInk, true)
            ->alignment = Text::Alignment::Left;
        // The switch: its track is the button, its knob slides to the right when on.
        GameObject* track = b.Placed(card, std::string(names[i]) + "Button", kTopRight,
                                     {220.0f, 110.0f}, {-80.0f, y - 5.0f});
        settings->looks[i].track =
            Ref<Image>(b.Shape(track, kGrass, Image::Shape::RoundedRectangle, 55.0f));
        // Built in the "on" position, at the same 55 as knobOn and on a green track; the
        // controller gets both references to show the real setting.
        GameObject* knob = b.Placed(track, "Knob", kCenter, {90.0f, 90.0f}, {55.0f, 0.0f});
        b.Shape(knob, kWhite, Image::Shape::Circle);
        settings->looks[i].knob = Ref<RectTransform>(knob->GetComponent<RectTransform>());
        Button* button = track->AddComponent<Button>();
        const auto which = static_cast<GUISettingsController::Switch>(i);
        Bind(button, panel, [s, which] {
            if (GUISettingsController* c = s.get()) c->UI_OnSwitchClick(which);
        });
    }
    // Offsets from the track's centre. The knob is 90 wide on a track of 220, so at 55 its outer
    // edge reaches 100 and stays 10 inside the track's end at 110. Changing either size means
    // changing these values and the knob's starting position.
    settings->knobOff = -55.0f;
    settings->knobOn = 55.0f;
    panel->PreShowEvent.AddListener([s] {
        if (GUISettingsController* c = s.get()) c->UI_OnPreShowEvent();
    });
    return panel;
}

// One row of the level select: the level's number, its title, and its stars, its lock or the
// mark of the next level to play.
GUILevelSelectController::Row BuildLevelRow(Builder& b, GameObject* list, GUIPanel* panel,
                                            const Ref<GUILevelSelectController>& select, int i) {
    GUILevelSelectController::Row row;
    // Rows are 150 high in steps of 172, so 22 separates them and n rows take 172n - 22. Eight
    // rows would take 1354 of the list's 1370.
    const float y = -172.0f * static_cast<float>(i);
    GameObject* go =
        b.Placed(list, "Row" + std::to_string(i + 1), kTop, {940.0f, 150.0f}, {0.0f, y});
    row.face = Ref<Image>(b.Shape(go, kWhite, Image::Shape::RoundedRectangle, 40.0f));
    Button* button = go->AddComponent<Button>();
    row.button = Ref<Button>(button);
    // The index is the row's place on the page, not a level number; the controller has to combine
    // it with the current page. The Ref is copied into the listener, which outlives the caller's
    // local one.
    Bind(button, panel, [select, i] {
        if (GUILevelSelectController* c = select.get()) c->UI_OnLevelClick(i);
    });
    GameObject* badge = b.Placed(go, "Badge", kLeft, {116.0f, 116.0f}, {17.0f, 0.0f});
    row.badge = Ref<Image>(b.Shape(badge, kSky, Image::Shape::Circle));
    row.number = Ref<Text>(b.FaceLabel(badge, "1", 54.0f, kWhite));
    Text* title = b.Label(b.Placed(go, "Title", kLeft, {500.0f, 110.0f}, {160.0f, 0.0f}), "", 50.0f,
                          kInk, true);
    title->alignment = Text::Alignment::Left;
    row.title = Ref<Text>(title);
    // Stars, lock and play mark share the right-hand end of the row and would overlap if shown
    // together. All three are built active, and their objects are stored in the row so that the
    // controller can leave on the one that applies.
    GameObject* stars = b.Placed(go, "Stars", kRight, {210.0f, 70.0f}, {-30.0f, 0.0f});
    row.starsGroup = stars;
    // The offsets are 0, 72 and 144; the last plus a star's 66 makes up the group's width of 210.
    // The stars start unlit and are stored from left to right.
    for (int s = 0; s < 3; ++s)
        row.stars.emplace_back(
            b.Shape(b.Placed(stars, "Star" + std::to_string(s + 1), kLeft, {66.0f, 66.0f},
                             {static_cast<float>(s) * 72.0f, 0.0f}),
                    kUnlitStar, Image::Shape::Star));
    GameObject* lock = b.Placed(go, "Lock", kRight, {76.0f, 76.0f}, {-60.0f, 0.0f});
    b.Shape(lock, kWhite, Image::Shape::Icon)->icon = "lock";
    row.lockIcon = lock;
    GameObject* play = b.Placed(go, "Play", kRight, {96.0f, 96.0f}, {-50.0f, 0.0f});
    b.Shape(play, kGrass, Image::Shape::Circle);
    b.Shape(b.Placed(play, "Icon", kCenter, {50.0f, 50.0f}, {4.0f, 0.0f}), kWhite,
            Image::Shape::Icon)
        ->icon = "play";
    row.playIcon = play;
    return row;
}

GUIPanel* BuildLevelSelect(Builder& b, GameObject* parent) {
    auto [panel, view] = b.Panel(parent, PanelNameID::LevelSelect, PanelType::Screen);
    auto* select = panel->gameObject()->AddComponent<GUILevelSelectController>();
    const Ref<GUILevelSelectController> s(select);
    // Made first so that it lies behind the title, the rows and the page buttons.
    b.Shape(b.Fill(view, "Dim"), kDeepOverlay, Image::Shape::Rectangle);
    b.Label(b.Placed(view, "Title", kTop, {700.0f, 150.0f}, {0.0f, -140.0f}), "Levels", 110.0f,
            kWhite, true);
    Button* back =
        b.IconButton(view, "BackButton", "arrowLeft", kSky, kTopLeft, 130.0f, {40.0f, -150.0f});
    Bind(back, panel, OnManager(&GUIManager::OpenMenuPanel));

    GameObject* list = b.Placed(view, "List", kTop, {940.0f, 1370.0f}, {0.0f, -330.0f});
    // Rows are added in index order, so a row's position in the vector equals the index its click
    // reports. The same rows serve every page; the controller refills them instead of building one
    // per level.
    for (int i = 0; i < GUILevelSelectController::kRowsPerPage; ++i)
        select->rows.push_back(BuildLevelRow(b, list, panel, s, i));

    Button* previous = b.IconButton(view, "PreviousPageButton", "arrowLeft", kSky, kBottom, 130.0f,
                                    {-270.0f, 60.0f});
    // The argument is a step, not a page number: -1 here and 1 for the next button.
    Bind(previous, panel, [s] {
        if (GUILevelSelectController* c = s.get()) c->UI_OnPageClick(-1);
    });
    select->previousPage = Ref<Button>(previous);
    select->pageText =
        Ref<Text>(b.Label(b.Placed(view, "PageText", kBottom, {300.0f, 130.0f}, {0.0f, 60.0f}),
                          "1 / 1", 60.0f, kWhite, true));
    Button* nextPage =
        b.IconButton(view, "NextPageButton", "arrowRight", kSky, kBottom, 130.0f, {270.0f, 60.0f});
    Bind(nextPage, panel, [s] {
        if (GUILevelSelectController* c = s.get()) c->UI_OnPageClick(1);
    });
    select->nextPage = Ref<Button>(nextPage);
    panel->PreShowEvent.AddListener([s] {
        if (GUILevelSelectController* c = s.get()) c->UI_OnPreShowEvent();
    });
    return panel;
}

}  // namespace

// Call it once per scene, since each call creates another complete canvas. The panels are built
// after GUIManager and GUISystem exist, but nothing is active until the last line.
void BuildMainCanvas(engine::Scene& scene) {
    Builder b{scene};
    // Built switched off and switched on at the end, so that every component is created with the
    // whole canvas in place, in hierarchy order.
    GameObject* canvas = scene.CreateGameObject(ObjectNames::CANVAS);
    canvas->SetActive(false);
    // A portrait reference area; the sizes and offsets used by the builders above are in these
    // units, not in screen pixels.
    canvas->AddComponent<engine::Canvas>()->referenceResolution = {1080.0f, 1920.0f};
    canvas->AddComponent<engine::EventSystem>();
    canvas->AddComponent<GUIEventSystemLock>();

    GameObject* gui = b.Fill(canvas, "GUIManager");
    gui->AddComponent<engine::CanvasGroup>();
    gui->AddComponent<GUIManager>();
    // Created directly through the scene and not with Builder, as it draws nothing and needs no
    // RectTransform. The pointer is kept for filling the panel list below.
    GUISystem* system =
        scene.CreateGameObject("GUISystem", &gui->transform())->AddComponent<GUISystem>();

    // Sibling order is drawing order: the gameplay screen at the bottom, pop-ups on top.
    GUIPanel* gameplay = BuildGameplay(b, gui);
    GUIPanel* menu = BuildMenu(b, gui);
    GUIPanel* win = BuildWin(b, gui);
    GUIPanel* lose = BuildLose(b, gui);
    GUIPanel* levels = BuildLevelSelect(b, gui);
    GUIPanel* pause = BuildPause(b, gui);
    // Built last so that it draws over the pause pop-up, from which it can be opened.
    GUIPanel* settings = BuildSettings(b, gui);

    // Listed in advance, so that the first Menu request, made before any panel's first frame,
    // finds the menu.
    for (GUIPanel* p : {menu, settings, gameplay, win, lose, pause, levels})
        system->allGuiPanels.emplace_back(p);

    // Has to stay after the panel list and all the builders: activating earlier would wake
    // components before their references and siblings are in place.
    canvas->SetActive(true);
}

}  // namespace game

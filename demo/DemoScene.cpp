/*
 * Builds a fixed showcase scene out of engine objects: a tiled island in the sea, a brick wall, a
 * tower with an animated character, a camera, particles and an optional canvas. Build calls the
 * helpers in order, because later parts depend on earlier ones: the wall yields the cell of the
 * tower, the tower's height places the character and the camera, and the confetti hangs from the
 * camera. The enclosure option switches several parts together, turning a short wall with a dust
 * puff into a closed loop with balls, confetti and a win card. Materials are made once per build
 * and shared among the meshes.
 */
#include "demo/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/fx/Material.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/math/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "render/StickFigurePose.h"

namespace demo {

using engine::Color;
using engine::GameObject;
using engine::MeshKind;
using engine::Vector3;
using render::StickFigureStates;

namespace {

std::shared_ptr<engine::Material> material(const char* name, unsigned rgb, float gloss) {
    auto m = std::make_shared<engine::Material>(name, Color::Hex(rgb));
    m->gloss = gloss;
    return m;
}

// Returns the renderer so that callers can set what differs from the defaults, such as scale,
// ground or castShadows, in the same statement or just after.
engine::MeshRenderer* mesh(GameObject* go, MeshKind kind, std::shared_ptr<engine::Material> m) {
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = kind;
    r->material = std::move(m);
    return r;
}

// The position is local to the parent. Level, the wall and the tower group all sit at the origin,
// so for their children it equals the world position; under the ball spot or the camera it does
// not. A null parent makes a root object.
GameObject* object(engine::Scene& scene, const char* name, GameObject* parent, const Vector3& at) {
    GameObject* go = scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    go->transform().SetLocalPosition(at);
    return go;
}

// The island: '.' floor, '#' obstacle, ' ' sea. Row 0 is the north edge (z = 18).
const char* const kMap[] = {
    "   ...........   ", "  .............  ", " ....#.......... ", " ............... ",
    "................ ", ".......#.........", ".................", "..#..............",
    ".................", ".............#...", ".................", "....#............",
    ".................", ".................", " ...........#... ", " ............... ",
    "  .............  ", "   ...........   ",
};

GameObject* uiNode(engine::Scene& scene, GameObject* parent, const char* name) {
    GameObject* go = scene.CreateGameObject(name, &parent->transform());
    go->AddComponent<engine::RectTransform>();
    return go;
}

// The radius matters to the rounded rectangles; circles, stars and icons leave it at 0. The image
// is returned so that icon users can name their picture.
engine::Image* image(GameObject* go, Color c, engine::Image::Shape shape, float radius = 0.0f) {
    auto* img = go->AddComponent<engine::Image>();
    img->color = c;
    img->shape = shape;
    img->cornerRadius = radius;
    return img;
}

// The badge and the restart button are always built, the win card only for the enclosure. All
// texts are fixed samples and do not follow the demo's options.
void buildCanvas(engine::Scene& scene, bool winCard) {
    using engine::RectTransform;
    using engine::Vector2;
    using Shape = engine::Image::Shape;
    using Align = engine::Text::Alignment;
    GameObject* root = scene.CreateGameObject("Canvas");
    root->AddComponent<engine::Canvas>();

    // The level badge at the top and a restart button beside it.
    GameObject* badge = uiNode(scene, root, "LevelBadge");
    badge->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {420, 120}, {0, -110});
    // A radius of 60 is half the badge's height of 120, which makes its ends full half circles.
    // The Next button does the same with 65 and 130.
    image(badge, Color::Hex(0xffffff, 0.92f), Shape::RoundedRectangle, 60);
    GameObject* label = uiNode(scene, badge, "Label");
    label->GetComponent<RectTransform>()->Stretch();
    auto* t = label->AddComponent<engine::Text>();
    t->text = "Level 3";
    t->fontSize = 64;
    t->bold = true;
    t->color = Color::Hex(0x2d3142);

    GameObject* restart = uiNode(scene, root, "Restart");
    restart->GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {120, 120}, {-100, -110});
    image(restart, Color::Hex(0x2d3142, 0.8f), Shape::Circle);
    GameObject* icon = uiNode(scene, restart, "Icon");
    icon->GetComponent<RectTransform>()->Stretch(28);
    image(icon, Color::Hex(0xffffff), Shape::Icon)->icon = "restart";

    if (!winCard) return;
    GameObject* panel = uiNode(scene, root, "WinPanel");
    panel->GetComponent<RectTransform>()->Stretch();
    panel->AddComponent<engine::CanvasGroup>()->alpha = 0.97f;
    GameObject* card = uiNode(scene, panel, "Card");
    card->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {900, 720}, {0, 300});
    image(card, Color::Hex(0xffffff), Shape::RoundedRectangle, 56);
    GameObject* title = uiNode(scene, card, "Title");
    title->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {860, 110}, {0, -80});
    t = title->AddComponent<engine::Text>();
    t->text = "Level 3";
    t->fontSize = 84;
    t->bold = true;
    t->color = Color::Hex(0x2d3142);
    for (int i = 0; i < 3; ++i) {
        GameObject* star = uiNode(scene, card, "Star");
        // The middle star is larger and sits a little higher: i = 0, 1, 2 gives x = -160, 0, 160,
        // sizes 118, 150, 118 and heights -250, -235, -250.
        const float big = i == 1 ? 150.0f : 118.0f;
        star->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {big, big},
                                                   {(i - 1) * 160.0f, i == 1 ? -235.0f : -250.0f});
        image(star, Color::Hex(0xffc83d), Shape::Star);
    }
    GameObject* balls = uiNode(scene, card, "Balls");
    balls->GetComponent<RectTransform>()->Place({0.5f, 1.0f}, {860, 80}, {0, -390});
    t = balls->AddComponent<engine::Text>();
    t->text = "Balls trapped: 400";
    t->fontSize = 54;
    t->color = Color::Hex(0x5c6178);
    GameObject* next = uiNode(scene, card, "Next");
    next->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {520, 130}, {0, 90});
    image(next, Color::Hex(0x3cc46b), Shape::RoundedRectangle, 65);
    GameObject* nextLabel = uiNode(scene, next, "Label");
    nextLabel->GetComponent<RectTransform>()->Stretch();
    t = nextLabel->AddComponent<engine::Text>();
    t->text = "Next";
    t->fontSize = 62;
    t->bold = true;
    t->color = Color::Hex(0xffffff);
    t->alignment = Align::Center;
    GameObject* arrow = uiNode(scene, next, "Arrow");
    arrow->GetComponent<RectTransform>()->Place({1.0f, 0.5f}, {64, 64}, {-70, 0});
    image(arrow, Color::Hex(0xffffff), Shape::Icon)->icon = "next";
}

// One set per Build. The renderers hold shared pointers to these materials, so they outlive this
// struct, which is a local of Build.
struct Materials {
    std::shared_ptr<engine::Material> floorA = material("FloorLight", 0x9ad47a, 0.1f);
    std::shared_ptr<engine::Material> floorB = material("FloorDark", 0x86c466, 0.1f);
    std::shared_ptr<engine::Material> rock = material("Obstacle", 0x8a8f9e, 0.2f);
    std::shared_ptr<engine::Material> towerBrick = material("TowerBrick", 0xf29b38, 0.35f);
    std::shared_ptr<engine::Material> wallBrick = material("WallBrick", 0xe8644a, 0.35f);
    std::shared_ptr<engine::Material> figure = material("Character", 0x2d3142, 0.4f);
    std::shared_ptr<engine::Material> sea = material("Water", 0x3aa7d9, 0.8f);
    std::vector<std::shared_ptr<engine::Material>> balls;
    // buildBalls picks from this list by its size, so colours can be added or removed freely as
    // long as one remains.
    Materials() {
        for (unsigned rgb : {0xff4d6dU, 0xffd23fU, 0x3bceacU, 0x0ead69U, 0x7b2cbfU, 0x4d96ffU,
                             0xff8c42U, 0xf15bb5U})
            balls.push_back(material("Ball", rgb, 0.7f));
    }
};

// The floor tiles of the map (and its obstacles, unless the wall encloses the island), the sea.
void buildIsland(engine::Scene& scene, GameObject* level, const Materials& m, bool enclosure) {
    const int rows = static_cast<int>(sizeof(kMap) / sizeof(kMap[0]));
    // Each row is read up to its terminating zero. Column c lies at x = 2 + c and row r at z = 18
    // - r, so the '#' in row 2, column 5 stands at x = 7, z = 16.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; kMap[r][c]; ++c) {
            if (kMap[r][c] == ' ') continue;
            const float x = 2.0f + static_cast<float>(c), z = 18.0f - static_cast<float>(r);
            GameObject* tile = object(scene, "Floor", level, {x, -1.0f, z});
            // Neighbouring tiles differ by one in r + c, so the two greens alternate like a
            // chessboard.
            mesh(tile, MeshKind::Cube, (r + c) % 2 ? m.floorB : m.floorA)->ground = true;
            // An obstacle cell has its floor tile already, so leaving the rock out opens no hole.
            // With the enclosure it has to go: the rock in row 7, column 2 would stand at x = 4, z
            // = 11, inside a wall brick.
            if (kMap[r][c] == '#' && !enclosure) {
                GameObject* o = object(scene, "Obstacle", level, {x, 0.0f, z});
                mesh(o, MeshKind::Cube, m.rock)->scale = {0.94f, 0.9f, 0.94f};
            }
        }
    GameObject* water = object(scene, "Water", level, {10.0f, -0.7f, 10.0f});
    auto* w = mesh(water, MeshKind::Water, m.sea);
    w->scale = {80.0f, 1.0f, 80.0f};
    w->castShadows = false;
}

// Balls settled inside the wall from (x0, z0) to (x1, z1): spread evenly over its floor, jittered.
void buildBalls(engine::Scene& scene, GameObject* level, const Materials& m,
                const DemoScene::Options& options, int x0, int x1, int z0, int z1) {
    // Seeded from the options, so equal options give the same layout in every run. Each ball draws
    // its x jitter, its z jitter and then its colour; one more or one fewer draw changes all that
    // follow.
    engine::RandomStream random(options.seed);
    GameObject* spot = object(scene, "CloneSpot", level, {10.0f, 1.4f, 10.0f});
    // The area for the balls, 0.6 in from the wall's centre line on each side. The enclosure's 12
    // x 15 becomes 10.8 x 13.8.
    const float w = static_cast<float>(x1 - x0) - 1.2f, d = static_cast<float>(z1 - z0) - 1.2f;
    // Picks a column count that makes the grid cells about square. For 400 balls the root of 400 x
    // 10.8 / 13.8 is about 17.7, so 18 columns, and then 23 rows; both spacings come to 0.6. The
    // lower limit of 1 keeps the divisions below valid when there are no balls.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(options.balls * w / d))));
    const int rowCount = std::max(1, (options.balls + columns - 1) / columns);
    for (int i = 0; i < options.balls; ++i) {
        // The half step centres each ball in its grid cell. Ball 0 lands at x = 4.9, z = 2.9
        // before jitter, and the last row, holding only 4 of the 400, is filled from the low x
        // side.
        const float fx = (static_cast<float>(i % columns) + 0.5f) / static_cast<float>(columns);
        const float fz = (static_cast<float>(i / columns) + 0.5f) / static_cast<float>(rowCount);
        const Vector3 at{x0 + 0.6f + fx * w + random.Range(-0.08f, 0.08f), 0.25f,
                         z0 + 0.6f + fz * d + random.Range(-0.08f, 0.08f)};
        // The balls are children of the spot, so its position is taken off again to leave them at
        // the world position computed above.
        GameObject* ball = object(scene, "Ball", spot, at - Vector3{10.0f, 1.4f, 10.0f});
        auto* r =
            mesh(ball, MeshKind::Sphere,
                 m.balls[static_cast<size_t>(random.Range(0, static_cast<int>(m.balls.size())))]);
        r->scale = {0.5f, 0.5f, 0.5f};
    }
}

// The wall: a closed loop filled with balls when the level is won, a short run otherwise.
// Returns the cell the character's tower stands on.
Vector3 buildWall(engine::Scene& scene, GameObject* level, const Materials& m,
                  const DemoScene::Options& options) {
    GameObject* wall = object(scene, "KolekcjaMuru", level, {});
    if (!options.enclosure) {
        // Five bricks at x = 6, from z = 9 to 13. The tower cell returned below is the next one, z
        // = 8, and the obstacle in map row 11 stands just past it at z = 7.
        for (int z = 9; z <= 13; ++z) {
            GameObject* b = object(scene, "WallBrick", wall, {6.0f, 0.0f, static_cast<float>(z)});
            mesh(b, MeshKind::Brick, m.wallBrick);
        }
        return {6.0f, 0.0f, 8.0f};
    }
    // The corners fall on the first and last floor tiles of map rows 1 and 16. Moving these limits
    // outwards, or trimming the map, would put bricks over the sea.
    const int x0 = 4, x1 = 16, z0 = 2, z1 = 17;
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z) {
            // Skips the inside and keeps the rim: 13 x 16 = 208 cells less 11 x 14 = 154 leaves 54
            // bricks.
            if (x != x0 && x != x1 && z != z0 && z != z1) continue;
            GameObject* b = object(scene, "WallBrick", wall,
                                   {static_cast<float>(x), 0.0f, static_cast<float>(z)});
            mesh(b, MeshKind::Brick, m.wallBrick);
        }
    buildBalls(scene, level, m, options, x0, x1, z0, z1);
    // This corner cell already holds a wall brick at height 0, so the tower starts one unit up, on
    // top of it.
    return {static_cast<float>(x0), 1.0f, static_cast<float>(z0)};
}

// The tower of half-height bricks on `cell` with the character on top, playing its state.
GameObject* buildCharacter(engine::Scene& scene, GameObject* level, const Materials& m,
                           const Vector3& cell, const DemoScene::Options& options, float top) {
    GameObject* tower = object(scene, "KolekcjaWiezy", level, {});
    // The step of 0.5 matches the bricks' vertical scale and the factor Build uses for top; the
    // three have to change together. With 12 bricks from height 0 the last sits at 5.5 and the
    // character at 6.
    for (int i = 0; i < options.towerBricks; ++i) {
        GameObject* b = object(scene, "TowerBrick", tower,
                               {cell.x, cell.y + 0.5f * static_cast<float>(i), cell.z});
        b->transform().SetLocalScale({1.0f, 0.5f, 1.0f});
        mesh(b, MeshKind::Brick, m.towerBrick);
    }
    GameObject* character = object(scene, "Stickman", level, {cell.x, top, cell.z});
    character->tag = "Player";
    mesh(character, MeshKind::StickFigure, m.figure);
    auto* animator = character->AddComponent<engine::Animator>();
    animator->AddState(StickFigureStates::kIdle, 2.0f, true);
    animator->AddState(StickFigureStates::kSkateboarding, 0.6f, false);
    animator->AddState(StickFigureStates::kStumbling, 0.5f, false);
    animator->AddState(StickFigureStates::kDeath, 1.2f, false);
    animator->AddState(StickFigureStates::kVictoryDance, 1.0f, true);
    // Comes after the states are added, since it names one of them. These are the same five names
    // that the window's number keys play.
    animator->Play(options.characterState);
    return character;
}

// Confetti falling in front of the camera, for good.
void addConfetti(engine::Scene& scene, GameObject* camera) {
    const float spread[] = {-5.0f, 0.0f, 5.0f};
    for (float x : spread) {
        // Local to the camera, whose z axis points where it looks: 18 units ahead of it and 7
        // towards the top of the picture. As children the emitters follow when placeCamera moves
        // the camera.
        GameObject* c = object(scene, "Confetti", camera, {x, 7.0f, 18.0f});
        // Undoes the camera's 90 degree pitch, so the emitters stand upright in the world as long
        // as the camera looks straight down.
        c->transform().SetLocalRotation(engine::Quaternion::Euler(-90, 0, 0));
        auto* ps = c->AddComponent<engine::ParticleSystem>();
        ps->bursts = {{0.0f, 70}};
        ps->rateOverTime = 60.0f;
        ps->looping = true;
        ps->duration = 1.2f;
        ps->startLifetimeMin = 1.6f;
        // Paper from one 1.2 second cycle can live through the next one as well, so the cycles
        // overlap and the fall has no visible gap.
        ps->startLifetimeMax = 2.4f;
        ps->startSpeedMin = 4.0f;
        ps->startSpeedMax = 9.0f;
        ps->startSizeMin = 0.18f;
        ps->startSizeMax = 0.32f;
        ps->coneAngle = 55.0f;
        ps->gravityModifier = 0.35f;
        ps->drag = 1.2f;
        ps->sizeOverLifetime = false;
        ps->renderMode = engine::ParticleSystem::RenderMode::Paper;
        ps->colors = {Color::Hex(0xff4d6d), Color::Hex(0xffd23f), Color::Hex(0x3bceac),
                      Color::Hex(0x4d96ff), Color::Hex(0xf15bb5), Color::Hex(0xffffff)};
    }
}

// A puff where the last brick went down, again and again.
void addPuff(engine::Scene& scene, GameObject* level) {
    GameObject* puff = object(scene, "BrickPuff", level, {7.0f, 0.05f, 12.0f});
    auto* ps = puff->AddComponent<engine::ParticleSystem>();
    ps->looping = true;
    ps->duration = 0.8f;
    ps->bursts = {{0.0f, 14}};
    ps->startLifetimeMin = 0.35f;
    // Shorter than the 0.8 second cycle, so each puff is gone before the next burst.
    ps->startLifetimeMax = 0.7f;
    ps->startSpeedMin = 0.6f;
    ps->startSpeedMax = 1.6f;
    ps->startSizeMin = 0.12f;
    ps->startSizeMax = 0.28f;
    ps->coneAngle = 80.0f;
    ps->radius = 0.45f;
    ps->drag = 2.5f;
    ps->colors = {Color::Hex(0xfff4e0, 0.9f), Color::Hex(0xe8dcc8, 0.85f)};
}

}  // namespace

GameObject* DemoScene::Build(engine::Scene& scene, const Options& options) {
    const Materials m;
    GameObject* level = object(scene, "Level", nullptr, {});
    buildIsland(scene, level, m, options.enclosure);
    const Vector3 cell = buildWall(scene, level, m, options);
    // Where the tower ends: 0 + 12 x 0.5 = 6 for the short wall, 1 + 6 = 7 for the enclosure. The
    // camera height is counted from here, so it keeps its distance to the character whatever the
    // tower's size.
    const float top = cell.y + 0.5f * static_cast<float>(options.towerBricks);
    GameObject* character = buildCharacter(scene, level, m, cell, options, top);

    // The camera straight above, north up, as the game's rig holds it.
    GameObject* camera = object(scene, "Main Camera", nullptr, {10.0f, top + 45.0f, 10.0f});
    // placeCamera looks the camera up by this tag.
    camera->tag = "MainCamera";
    camera->transform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
    camera->AddComponent<engine::Camera>()->fieldOfView = 36.0f;
    if (options.enclosure)
        addConfetti(scene, camera);
    else
        addPuff(scene, level);
    if (options.canvas) buildCanvas(scene, options.enclosure);
    return character;
}

}  // namespace demo

#include "game/content/LevelTemplate.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelFraming.h"
#include "game/content/LevelLayout.h"
#include "game/content/Palette.h"
#include "game/content/Templates.h"
#include "game/core/Layers.h"
#include "game/core/ObjectNames.h"
#include "game/core/Tags.h"
#include "game/movement/InputManager.h"
#include "game/outcome/ChangeWallTrigger.h"
#include "game/outcome/CloneBalls.h"
#include "game/outcome/LoseLevel.h"
#include "game/outcome/SpawnFountain.h"
#include "game/presentation/FloorCells.h"
#include "game/presentation/WallRippleLook.h"
#include "game/tower/TowerOfBricksManager.h"

namespace game {

using engine::GameObject;
using engine::Vector3;

namespace {

GameObject* child(engine::Scene& scene, GameObject* parent, const char* name,
                  const Vector3& at = {}) {
    GameObject* go = scene.CreateTemplate(name, &parent->transform());
    go->transform().SetLocalPosition(at);
    return go;
}

void box(GameObject* go, const Vector3& center, const Vector3& size, bool trigger) {
    auto* b = go->AddComponent<engine::BoxCollider>();
    b->SetCenter(center);
    b->SetSize(size);
    b->SetIsTrigger(trigger);
}

// The map's bounding box in world cells, and the ring around it one void cell further out.
struct Bounds {
    explicit Bounds(const LevelFile& level)
        : x0(static_cast<float>(level.worldX(0))),
          x1(static_cast<float>(level.worldX(level.width - 1))),
          z0(static_cast<float>(level.worldZ(level.height - 1))),
          z1(static_cast<float>(level.worldZ(0))),
          cx((x0 + x1) * 0.5f),
          cz((z0 + z1) * 0.5f),
          spanX(x1 - x0 + 5.0f),
          spanZ(z1 - z0 + 5.0f) {}
    float x0, x1, z0, z1, cx, cz, spanX, spanZ;
};

// The sea: the water object, and its surface a little above it.
constexpr float kWaterHeight = -1.0f;
constexpr float kSurfaceAboveWater = 0.3f;

// The floor tiles, the obstacles and the wall pieces the designer laid, cell by cell; returns
// the start cell. `floor` hears of every floor cell.
Vector3 buildCells(engine::Scene& scene, const LevelFile& level, GameObject* ground,
                   GameObject* obstacles, GameObject* wall, FloorCells& floor) {
    const Palette& palette = Palette::Get();
    Vector3 start;
    for (int r = 0; r < level.height; ++r) {
        for (int c = 0; c < level.width; ++c) {
            const LevelFile::Cell cell = level.at(c, r);
            if (cell == LevelFile::Cell::Void) continue;
            const float x = static_cast<float>(level.worldX(c));
            const float z = static_cast<float>(level.worldZ(r));
            floor.Add(level.worldX(c), level.worldZ(r));
            GameObject* tile = child(scene, ground, "Floor", {x, -1.0f, z});
            tile->layer = Layers::GROUND_INT;
            box(tile, {0, 0.5f, 0}, {1, 1, 1}, false);
            auto* mesh = tile->AddComponent<engine::MeshRenderer>();
            mesh->mesh = engine::MeshKind::Cube;
            mesh->material = ((c + r) % 2 == 0) ? palette.floorLight : palette.floorDark;
            mesh->ground = true;

            if (cell == LevelFile::Cell::Obstacle) {
                GameObject* rock = child(scene, obstacles, "Obstacle", {x, 0.0f, z});
                rock->layer = Layers::OBSTACLE_INT;
                // Taller than it looks, so the rays at floor height always pass through it.
                box(rock, {0, 0.5f, 0}, {1, 1.6f, 1}, false);
                auto* m = rock->AddComponent<engine::MeshRenderer>();
                m->mesh = engine::MeshKind::Cube;
                m->material = palette.obstacle;
                m->scale = {0.94f, 0.9f, 0.94f};
            } else if (cell == LevelFile::Cell::Wall) {
                GameObject* piece = Templates::BuildWallPiece(scene, &wall->transform());
                piece->transform().SetLocalPosition({x, 0.0f, z});
            } else if (cell == LevelFile::Cell::Start) {
                start = {x, 0.0f, z};
            }
        }
    }
    return start;
}

// The border ring: four tall blocks one void cell outside the map, so every slide that nothing
// stops ends against it.
void buildBorders(engine::Scene& scene, GameObject* root, const Bounds& b) {
    GameObject* borders = child(scene, root, "BordersOfMap");
    auto border = [&](const Vector3& at, const Vector3& size) {
        GameObject* block = child(scene, borders, "Border", at);
        block->layer = Layers::BORDERS_OF_MAP_INT;
        box(block, {0, 0, 0}, size, false);
    };
    constexpr float kHeight = 90.0f, kMid = 15.0f;
    border({b.x0 - 2.0f, kMid, b.cz}, {1, kHeight, b.spanZ});
    border({b.x1 + 2.0f, kMid, b.cz}, {1, kHeight, b.spanZ});
    border({b.cx, kMid, b.z0 - 2.0f}, {b.spanX, kHeight, 1});
    border({b.cx, kMid, b.z1 + 2.0f}, {b.spanX, kHeight, 1});
}

// The water, which is the lose volume: where there is no floor, a thin volume just under floor
// height that a wall brick laid there dips into (the bricks fall into the water and the level is
// lost), and the sea under the whole island, so that whatever leaves the island ends in it, also
// a character that a long fall takes through the floor. The thin boxes stay below the blocks a
// closed wall turns into, which reach 0.05 into the neighbouring cells. One box per run of void
// cells along a row, the ring of void cells between the map and its border included: on a map
// with floor up to its edge, that ring is where a losing slide ends. What falls in splashes, and
// the first wall brick to go in switches the tower over, so that it tumbles as solid blocks.
void buildLoseVolume(engine::Scene& scene, GameObject* root, const LevelFile& level,
                     const Bounds& b, const Templates& templates) {
    GameObject* lose = child(scene, root, "LoseVolume");
    auto noFloor = [&](int c, int r) {
        return !level.inside(c, r) || level.at(c, r) == LevelFile::Cell::Void;
    };
    for (int r = -1; r <= level.height; ++r) {
        for (int c = -1; c <= level.width;) {
            if (!noFloor(c, r)) {
                ++c;
                continue;
            }
            int end = c;
            while (end <= level.width && noFloor(end, r)) ++end;
            const float first = static_cast<float>(level.worldX(c));
            const float length = static_cast<float>(end - c);
            box(lose, {first + (length - 1.0f) * 0.5f, -0.34f, static_cast<float>(level.worldZ(r))},
                {length, 0.52f, 1.0f}, true);
            c = end;
        }
    }
    box(lose, {b.cx, -1.0f, b.cz}, {b.spanX + 40.0f, 0.5f, b.spanZ + 40.0f}, true);
    lose->AddComponent<LoseLevel>();
    lose->AddComponent<SpawnFountain>()->fountainPrefab = templates.fountain;
}

// The sea's surface, and the lid over the level.
void buildWaterAndCeiling(engine::Scene& scene, GameObject* root, const Bounds& b) {
    GameObject* water = child(scene, root, "Water", {b.cx, kWaterHeight, b.cz});
    GameObject* surface = child(scene, water, "Surface", {0, kSurfaceAboveWater, 0});
    auto* sea = surface->AddComponent<engine::MeshRenderer>();
    sea->mesh = engine::MeshKind::Water;
    sea->material = Palette::Get().water;
    sea->scale = {b.spanX + 60.0f, 1.0f, b.spanZ + 60.0f};
    sea->castShadows = false;

    GameObject* ceiling = child(scene, root, ObjectNames::CEILING, {b.cx, 75.0f, b.cz});
    box(ceiling, {0, 0, 0}, {b.spanX + 20.0f, 1.0f, b.spanZ + 20.0f}, false);
}

}  // namespace

GameObject* BuildLevelTemplate(engine::Scene& scene, const std::string& assetPath) {
    return BuildLevelTemplate(scene, LevelFile::Load(assetPath));
}

GameObject* BuildLevelTemplate(engine::Scene& scene, const LevelFile& level) {
    const Templates& templates = Templates::Get(scene);
    GameObject* root = scene.CreateTemplate("Level " + level.title);
    const Bounds b(level);

    // The island and a little water around it fill the screen; the level's number above it and
    // the hint below take about a fifth of the screen's height.
    root->AddComponent<LevelFraming>()->size = {b.x1 - b.x0 + 3.0f, (b.z1 - b.z0 + 3.0f) / 0.8f};
    root->AddComponent<LevelLayout>()->file = std::make_shared<const LevelFile>(level);

    // The reader of swipes comes first: it finds the character when it is created.
    child(scene, root, ObjectNames::INPUT_READER)->AddComponent<InputManager>();

    GameObject* ground = child(scene, root, "Ground");
    GameObject* obstacles = child(scene, root, "Obstacles");
    GameObject* wall = child(scene, root, ObjectNames::WALL_CONTAINER);
    wall->AddComponent<ChangeWallTrigger>();
    wall->AddComponent<WallRippleLook>();
    GameObject* towerContainer = child(scene, root, ObjectNames::TOWER_CONTAINER);
    towerContainer->AddComponent<ChangeWallTrigger>();
    auto* floor = root->AddComponent<FloorCells>();
    floor->seaLevel = kWaterHeight + kSurfaceAboveWater;
    const Vector3 start = buildCells(scene, level, ground, obstacles, wall, *floor);

    buildBorders(scene, root, b);
    buildLoseVolume(scene, root, level, b, templates);
    buildWaterAndCeiling(scene, root, b);

    GameObject* character = Templates::BuildCharacter(scene, &root->transform(), level.bricks);
    character->transform().SetLocalPosition(start);
    character->GetComponent<TowerOfBricksManager>()->collectionOfTower = towerContainer;

    // The balls pour from just above the floor: a ball made inside a tall heap is thrown out of
    // it, over the wall.
    GameObject* spot = child(scene, root, "CloneSpot", {b.cx, 0.6f, b.cz});
    spot->tag = Tags::CLONE_SPOT;
    spot->AddComponent<CloneBalls>()->sphereToSpawn = templates.ball;
    return root;
}

}  // namespace game

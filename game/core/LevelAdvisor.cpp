/*
 * Holds the one advisor shared by the whole program and turns a running scene into the map cells
 * it works on. The character, its earlier slide starts and the wall pieces all pass through one
 * conversion, which accepts nothing but whole cells inside the map.
 */
#include "game/core/LevelAdvisor.h"

#include "engine/core/Scene.h"
#include "game/content/LevelFile.h"
#include "game/core/ObjectNames.h"
#include "game/core/Tags.h"
#include "game/movement/StopBallOnObstacle.h"

namespace game {

namespace {

std::unique_ptr<LevelAdvisor>& current() {
    static std::unique_ptr<LevelAdvisor> advisor;
    return advisor;
}

// The map cell under a world point on whole-number x and z, or nothing.
std::optional<MapCell> cellOf(const LevelFile& level, const engine::Vector3& p) {
    // Columns grow with x, rows grow as z falls. With worldX(0) at -3 and worldZ(0) at 4, the
    // point x -1, z 2 gives column 2, row 2.
    const float c = p.x - static_cast<float>(level.worldX(0));
    const float r = static_cast<float>(level.worldZ(0)) - p.z;
    // The cast drops the fraction, so 2.5 becomes 2, differs and is refused instead of rounded.
    if (c != static_cast<float>(static_cast<int>(c)) ||
        r != static_cast<float>(static_cast<int>(r)))
        return std::nullopt;
    const MapCell cell{static_cast<int>(c), static_cast<int>(r)};
    if (!level.inside(cell.column, cell.row)) return std::nullopt;
    return cell;
}

}  // namespace

LevelAdvisor* LevelAdvisor::Get() {
    return current().get();
}

// Installing null leaves no advisor. The caller owns the returned one and can install it again
// later.
std::unique_ptr<LevelAdvisor> LevelAdvisor::Install(std::unique_ptr<LevelAdvisor> advisor) {
    std::unique_ptr<LevelAdvisor> old = std::move(current());
    current() = std::move(advisor);
    return old;
}

std::optional<LevelPosition> LevelPosition::Of(engine::Scene& scene, const LevelFile& level) {
    engine::GameObject* player = scene.FindWithTag(Tags::PLAYER);
    const StopBallOnObstacle* move = player ? player->GetComponent<StopBallOnObstacle>() : nullptr;
    if (!move) return std::nullopt;
    const std::optional<MapCell> at = cellOf(level, move->positionToMove);
    if (!at) return std::nullopt;
    LevelPosition p;
    p.at = *at;
    p.bricksLeft = move->brickCounter;
    for (const engine::Vector3& start : move->previousPosition) {
        const std::optional<MapCell> cell = cellOf(level, start);
        // One start off the map voids the whole position, since a gap would falsify the undo
        // order; a wall piece off the map is merely skipped.
        if (!cell) return std::nullopt;
        p.slideStarts.push_back(*cell);
    }
    if (engine::GameObject* wall = scene.Find(ObjectNames::WALL_CONTAINER))
        for (const engine::Transform* piece : wall->transform().children())
            if (const std::optional<MapCell> cell = cellOf(level, piece->position()))
                p.wall.push_back(*cell);
    return p;
}

}  // namespace game

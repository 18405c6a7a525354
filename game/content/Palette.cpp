/*
 * Builds one set of materials the first time it is asked for and returns that same constant set
 * from then on, so objects wearing the same entry share one Material.
 */
#include "game/content/Palette.h"

namespace game {

namespace {
std::shared_ptr<engine::Material> make(const char* name, unsigned rgb, float gloss = 0.3f) {
    auto m = std::make_shared<engine::Material>(name, engine::Color::Hex(rgb));
    m->gloss = gloss;
    return m;
}
}  // namespace

const Palette& Palette::Get() {
    static const Palette p = [] {
        Palette q;
        q.floorLight = make("FloorLight", 0x9ad47a, 0.1f);
        q.floorDark = make("FloorDark", 0x86c466, 0.1f);
        q.obstacle = make("Obstacle", 0x8a8f9e, 0.2f);
        q.towerBrick = make("TowerBrick", 0xf29b38, 0.35f);
        // The first layer is the towerBrick material itself, so a change to it shows on both.
        q.towerLayers = {q.towerBrick, make("TowerBrickDark", 0xdc7f22, 0.35f)};
        q.wallBrick = make("WallBrick", 0xe8644a, 0.35f);
        q.preLaidWall = make("PreLaidWall", 0xc9503a, 0.3f);
        q.character = make("Character", 0x2d3142, 0.4f);
        q.water = make("Water", 0x3aa7d9, 0.8f);
        // Eight materials share the name "Ball"; they differ only in colour.
        for (unsigned rgb :
             {0xff4d6d, 0xffd23f, 0x3bceac, 0x0ead69, 0x540d6e, 0x4d96ff, 0xff8c42, 0xf15bb5})
            q.balls.push_back(make("Ball", rgb, 0.7f));
        return q;
    }();
    return p;
}

}  // namespace game

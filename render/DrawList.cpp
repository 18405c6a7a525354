/*
 * Empties a frame's list for refilling; the inverted box lets the first caster's extents replace
 * both corners.
 */
#include "render/DrawList.h"

namespace render {

void DrawList::Clear() {
    camera = {};
    for (auto& v : casters) v.clear();
    for (auto& v : receivers) v.clear();
    water.clear();
    particles.clear();
    land.clear();
    castersMin = {1e30f, 1e30f, 1e30f};
    castersMax = {-1e30f, -1e30f, -1e30f};
    meshRenderers = 0;
    stickFigures = 0;
}

}  // namespace render

/*
 * Waits for the wall to change, then plays one ripple over its child meshes. LateUpdate watches
 * the trigger and calls start() at most once; start() walks the grid of pieces outwards and turns
 * it into a list of hops, each with its delay. From then on LateUpdate plays that list against one
 * shared clock and empties it when the last hop is over, so an empty list means there is nothing
 * to play.
 */
#include "game/presentation/WallRippleLook.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <unordered_map>

#include "engine/core/Scene.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/time/Time.h"
#include "game/core/Tags.h"
#include "game/outcome/ChangeWallTrigger.h"
#include "game/tower/UpdateTopPosition.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265f;

// Rounded x fills the high 32 bits and z the low 32: x 2, z -1 gives 0x2FFFFFFFF. The unsigned
// cast keeps a negative z from flipping the bits of x.
int64_t cellKey(const engine::Vector3& p) {
    return (static_cast<int64_t>(std::lround(p.x)) << 32) ^ static_cast<uint32_t>(std::lround(p.z));
}

}  // namespace

void WallRippleLook::LateUpdate() {
    if (!started) {
        const auto* change = GetComponent<ChangeWallTrigger>();
        if (!change || !change->allBricksChanged) return;
        // Set before the checks below, so a change with no riding character uses up the only
        // chance.
        started = true;
        // The wall turns solid for a closed loop, and also when a brick of it falls into the
        // water: only the first, with the character still riding, ripples.
        engine::GameObject* player = scene()->FindWithTag(Tags::PLAYER);
        auto* ride = player ? player->GetComponent<UpdateTopPosition>() : nullptr;
        if (!ride || !ride->enabled()) return;
        start();
    }
    if (hops.empty()) return;
    elapsed += engine::Time::deltaTime();
    bool running = false;
    for (const Hop& h : hops) {
        engine::MeshRenderer* mesh = h.mesh.get();
        if (!mesh) continue;
        // With delay 0.07 and hopTime 0.3, elapsed 0.22 gives k = 0.5, the top of the hop.
        const float k = (elapsed - h.delay) / hopTime;
        if (k < 0.0f) {
            running = true;
            continue;
        }
        // Lift is exactly 0 from k = 1 on, so each brick is written back to rest before the list
        // is cleared.
        const float lift = k < 1.0f ? std::sin(kPi * k) : 0.0f;
        running = running || k < 1.0f;
        mesh->offset = {0.0f, hopHeight * lift, 0.0f};
        mesh->scale = {1.0f - 0.08f * lift, 1.0f + 0.2f * lift, 1.0f - 0.08f * lift};
    }
    if (!running) hops.clear();
}

void WallRippleLook::start() {
    // Every piece of the wall by its cell, and the steps from the piece nearest the character
    // along neighbouring pieces.
    std::unordered_map<int64_t, engine::MeshRenderer*> pieces;
    for (engine::Transform* child : transform()->children())
        if (auto* mesh = child->gameObject()->GetComponent<engine::MeshRenderer>())
            pieces[cellKey(child->position())] = mesh;
    if (pieces.empty()) return;
    engine::Vector3 from = transform()->position();
    if (engine::GameObject* player = scene()->FindWithTag(Tags::PLAYER))
        from = player->transform().position();
    int64_t first = pieces.begin()->first;
    float best = 1e30f;
    for (const auto& [key, mesh] : pieces) {
        const float d = engine::Vector3::Distance(mesh->transform()->position(), from);
        if (d < best) best = d, first = key;
    }
    // Breadth-first: the first visit to a cell gives its shortest step count, so `steps` also
    // marks the visited cells.
    std::unordered_map<int64_t, int> steps{{first, 0}};
    std::deque<int64_t> queue{first};
    while (!queue.empty()) {
        const int64_t k = queue.front();
        queue.pop_front();
        const int64_t x = k >> 32;
        // Going through 32 bits brings back the sign of z.
        const int64_t z = static_cast<int32_t>(static_cast<uint32_t>(k));
        for (const auto& [dx, dz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int64_t next = ((x + dx) << 32) ^ static_cast<uint32_t>(z + dz);
            if (pieces.count(next) && !steps.count(next)) {
                steps[next] = steps[k] + 1;
                queue.push_back(next);
            }
        }
    }
    int farthest = 0;
    for (const auto& [key, n] : steps) farthest = std::max(farthest, n);
    for (const auto& [key, mesh] : pieces) {
        // A piece the ripple does not reach along the wall hops last.
        const auto found = steps.find(key);
        const int n = found != steps.end() ? found->second : farthest + 1;
        hops.push_back({engine::Ref<engine::MeshRenderer>(mesh), step * static_cast<float>(n)});
    }
}

}  // namespace game

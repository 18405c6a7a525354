/*
 * Eases each figure's facing towards its movement between frames, with state kept in a map keyed
 * by object address. Heading runs per figure and EndFrame after them all; the frame counter shows
 * which figures were drawn last frame but not so far in this one.
 */
#include "render/FigureHeadings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace render {

namespace {

constexpr float kPi = 3.14159265f;

float wrapAngle(float a) {
    while (a > kPi) a -= 2.0f * kPi;
    while (a < -kPi) a += 2.0f * kPi;
    return a;
}

}  // namespace

float FigureHeadings::Heading(const engine::GameObject& go, const engine::Vector3& drawnAt,
                              bool riding, float dt) {
    Figure& f = figures_[&go];
    // True for a new entry, and for a new object at a destroyed one's address.
    if (f.object.get() != &go) {
        f = Figure{};
        f.object = engine::Ref<const engine::GameObject>(&go);
        for (const auto& [key, other] : figures_)
            if (key != &go && other.seen && other.frame + 1 == frame_ &&
                engine::Vector3::Distance(other.lastDrawn, drawnAt) < 0.3f) {
                f.heading = other.heading;
                break;
            }
    }
    f.lastDrawn = drawnAt;
    const engine::Vector3 pos = go.transform().position();
    if (f.seen) {
        const float dx = pos.x - f.lastPosition.x, dz = pos.z - f.lastPosition.z;
        // Faster than a unit a second: a slide, not the settling of the tower.
        const float minStep = std::max(dt, 1.0f / 240.0f) * 1.0f;
        if (riding && dx * dx + dz * dz > minStep * minStep) {
            const float target = std::atan2(dx, dz);
            // Easing by elapsed time keeps the turn independent of frame rate: dt 0.05 gives k of
            // about 0.5.
            const float k = dt > 0.0f ? 1.0f - std::exp(-14.0f * dt) : 1.0f;
            // The inner wrap picks the shorter way: from 3.0 to -3.0 the difference -6.0 becomes
            // about 0.28.
            f.heading = wrapAngle(f.heading + wrapAngle(target - f.heading) * k);
        }
    }
    f.seen = true;
    f.lastPosition = pos;
    f.frame = frame_;
    return f.heading;
}

void FigureHeadings::EndFrame() {
    if (frame_ % 120 == 0) {
        for (auto it = figures_.begin(); it != figures_.end();) {
            if (!it->second.object || it->second.frame + 2 < frame_)
                it = figures_.erase(it);
            else
                ++it;
        }
    }
    ++frame_;
}

}  // namespace render

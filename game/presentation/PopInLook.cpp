#include "game/presentation/PopInLook.h"

#include <algorithm>

#include "engine/fx/MeshRenderer.h"
#include "engine/time/Time.h"

namespace game {

void PopInLook::LateUpdate() {
    if (done) return;
    auto* mesh = GetComponent<engine::MeshRenderer>();
    if (!mesh) return;
    elapsed += engine::Time::deltaTime();
    const float k = std::clamp(elapsed / duration, 0.0f, 1.0f);
    // Eases out past the size and settles back: a quarter larger at the most.
    constexpr float c = 2.2f;
    const float u = k - 1.0f;
    const float s = 1.0f + (c + 1.0f) * u * u * u + c * u * u;
    mesh->scale = restScale * s;
    done = k >= 1.0f;
}

}  // namespace game

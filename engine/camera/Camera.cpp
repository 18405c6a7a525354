/*
 * Finds the main camera by its tag and projects world points to pixels. The projection shares
 * TanHalfFieldOfView, which holds the rule for narrow screens.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

Camera* Camera::main() {
    Scene* s = Scene::activeOrNull();
    if (!s) return nullptr;
    GameObject* go = s->FindWithTag("MainCamera");
    return go ? go->GetComponent<Camera>() : nullptr;
}

float Camera::TanHalfFieldOfView(float fieldOfViewDegrees, float aspect) {
    // The clamp keeps the tangent finite and above zero, so it can be divided by.
    const float fov = std::clamp(fieldOfViewDegrees, 1.0f, 170.0f);
    constexpr float kDegToRad = 3.14159265f / 180.0f;
    const float t = std::tan(fov * 0.5f * kDegToRad);
    // At aspect 0.45 the tangent grows by 0.5625 / 0.45 = 1.25, and the visible width stays the
    // same.
    if (aspect > 0.0f && aspect < kReferenceAspect) return t * kReferenceAspect / aspect;
    return t;
}

std::optional<Vector2> Camera::WorldToScreenPoint(const Vector3& world, Vector2 screenSize) const {
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return std::nullopt;
    const Transform& t = *transform();
    const Quaternion q = t.rotation();
    const Vector3 d = world - t.position();
    const float depth = Vector3::Dot(d, q * Vector3{0, 0, 1});
    if (depth <= 0.0f) return std::nullopt;
    const float aspect = screenSize.x / screenSize.y;
    const float tanY = TanHalfFieldOfView(fieldOfView, aspect);
    const float x = Vector3::Dot(d, q * Vector3{1, 0, 0}) / (depth * tanY * aspect);
    const float y = Vector3::Dot(d, q * Vector3{0, 1, 0}) / (depth * tanY);
    // From -1..1 to pixels: x = 0 on a 1080 wide screen gives 540. Points outside the view are
    // still returned, with coordinates beyond the screen.
    return Vector2{(x + 1.0f) * 0.5f * screenSize.x, (y + 1.0f) * 0.5f * screenSize.y};
}

}  // namespace engine

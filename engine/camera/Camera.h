#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A view into the scene. The main camera is the first active one tagged "MainCamera".
class Camera final : public Behaviour<Camera> {
public:
    /// The screen shape the field of view is set for: on narrower screens the view keeps this
    /// shape's width, on wider ones its height.
    static constexpr float kReferenceAspect = 9.0f / 16.0f;
    /// Vertical field of view in degrees, on a kReferenceAspect screen.
    float fieldOfView = 40.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 300.0f;
    Color backgroundTop = Color::Hex(0x9fd8f5);
    Color backgroundBottom = Color::Hex(0xe8f6fc);

    static Camera* main();

    /// The tangent of half the vertical field of view on a screen of this aspect (width /
    /// height): on screens narrower than kReferenceAspect the view widens to keep its width.
    static float TanHalfFieldOfView(float fieldOfViewDegrees, float aspect);
    /// Where a world point appears on a screen of this size, in pixels (y up); nothing when it
    /// lies behind the camera.
    std::optional<Vector2> WorldToScreenPoint(const Vector3& world, Vector2 screenSize) const;
};

}  // namespace engine

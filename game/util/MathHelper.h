#pragma once

#include <span>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace game {

/// Geometry helpers for angles, circles, rotations and nearest-point searches, for 2D use (x-y)
/// and 3D use on the floor plane (x-z). Angles are radians unless the name or comment says
/// degrees. Inputs are not checked: a zero range or a zero vector divides by zero and gives the
/// floating-point result of that.
class MathHelper {
public:
    MathHelper() = delete;

    /// Degrees, -180 to 180: the angle of vec2 - vec1 from the +x axis, negative below it.
    static float AngleBetween(engine::Vector2 vec1, engine::Vector2 vec2);
    /// Degrees: the angle of (vec2 - vec1) taken on x and y from the +x axis, negative when
    /// vec2.z < vec1.z.
    static float AngleBetween3D(engine::Vector3 vec1, engine::Vector3 vec2);
    /// Maps value from [from1, to1] onto [from2, to2], without clamping.
    static float Remap(float value, float from1, float to1, float from2, float to2);
    /// Unit vector from `from` towards `target`.
    static engine::Vector3 DirectionTo(engine::Vector3 from, engine::Vector3 target);
    /// The vector turned a quarter in the x-y plane: clockwise when left, otherwise anticlockwise.
    static engine::Vector3 PerpendicularVector2D(engine::Vector3 vector, bool left);
    /// Turns direction about z by `angle` degrees, x towards y.
    static engine::Vector3 RotateDirectionByAngle(engine::Vector3 direction, float angle);
    /// Rotation about z that makes a 2D sprite at `from` face `target`.
    static engine::Quaternion LookAt2D(engine::Vector3 from, engine::Vector3 target);
    static float AngleOnCircle(engine::Vector2 circleCenter, engine::Vector2 pointOnCircle);
    /// Angle of `point` around `circleCenter` on the floor plane (from +x towards +z).
    static float AngleOnCircle3D(engine::Vector3 circleCenter, engine::Vector3 point);
    /// Point on the circle one frame's turn past angleOnCircle (the caller keeps the angle).
    static engine::Vector3 MoveInCircle(engine::Vector3 circleCenter, float radius,
                                        float angleOnCircle, float angularVelocity, bool clockWise);
    static engine::Vector3 MoveInCircleByAngle3D(engine::Vector3 circleCenter, float startAngle,
                                                 float angle);
    static engine::Vector3 PointOnCircle(engine::Vector3 circleCenter, float angle);
    static engine::Vector3 PointOnCircle3D(engine::Vector3 circleCenter, float angle);
    /// Unit floor-plane vector along `vector`'s heading turned by `angle`.
    static engine::Vector3 RotateByAngle(engine::Vector3 vector, float angle);
    /// The nearest object strictly within maxDistance (the first of equally near ones), or null.
    static engine::Transform* GetClosest(engine::Vector3 referencePoint,
                                         std::span<engine::Transform* const> objects,
                                         float maxDistance);
    /// The nearest point (the first of equally near ones); all -infinity when there is none.
    static engine::Vector3 GetClosest(engine::Vector3 referencePoint,
                                      std::span<const engine::Vector3> objects);
    /// Degrees into [0, 360).
    static float NormalizeAngle(float eulerAngle);
    /// Clamps angle to [min, max] shifted by whole turns to the turn that holds angle.
    static float ClampAngle(float angle, float min, float max);
    /// Rotation about z by the multiple of anglePrecision (degrees) nearest to the rotation's z
    /// angle; a tie goes up. The x and y angles are dropped.
    static engine::Quaternion RoundRotation2D(engine::Quaternion rotation, float anglePrecision);

    /// Radians to degrees, as the code base has always used it.
    static constexpr float kRad2Deg = 57.29578f;
};

}  // namespace game

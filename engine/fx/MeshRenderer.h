#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/fx/Material.h"
#include "engine/math/Vector3.h"

namespace engine {

/// The shapes the renderer builds in code. Boxes and bricks have their pivot at the bottom centre
/// of a unit cube (x and z from -0.5 to 0.5, y from 0 to 1); spheres and capsules at their centre.
enum class MeshKind { Cube, Brick, Sphere, Capsule, Plane, Cylinder, StickFigure, Water };

/// Draws its object's transform with a mesh and a material.
class MeshRenderer final : public Behaviour<MeshRenderer> {
public:
    MeshKind mesh = MeshKind::Cube;
    std::shared_ptr<Material> material;
    /// Extra placement of the mesh inside the object, in local units.
    Vector3 offset;
    Vector3 scale = Vector3::one();
    bool castShadows = true;
    /// Part of the ground the world stands on (the island's floor tiles): the sea's shore
    /// follows it, and the shade drawn where upright faces meet the floor is left off it.
    bool ground = false;
};

}  // namespace engine

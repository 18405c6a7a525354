#pragma once

#include "render/MeshData.h"

namespace render {

/// The game's shapes, built in code.
class MeshBuilder {
public:
    /// A unit box with rounded edges of radius `bevel`, pivot at the bottom centre
    /// (x and z from -0.5 to 0.5, y from 0 to 1).
    static MeshData BevelledBox(float bevel, int bevelSegments);
    /// A sphere of radius 0.5 around the origin.
    static MeshData Sphere(int rings, int segments);
    /// Two hemispheres of radius 0.5 joined by a cylinder; the caps carry aux = +-1 so the
    /// shader sets the length (0.5 each way by default: 2 high in all).
    static MeshData Capsule(int rings, int segments);
    /// A cylinder of radius 0.5 along y from -0.5 to 0.5, capped.
    static MeshData Cylinder(int segments);
    /// A square of side 1 in the x-z plane around the origin, facing up, cut into n x n cells.
    static MeshData Grid(int n);
};

}  // namespace render

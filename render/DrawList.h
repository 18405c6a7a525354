#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "render/InstanceData.h"

namespace render {

/// The lit meshes the renderer keeps on the GPU; each is drawn with one instanced call.
enum class Batch { Box, Brick, Sphere, Capsule, Cylinder, Plane, Count };
constexpr size_t kBatchCount = static_cast<size_t>(Batch::Count);

/// What a frame of the scene holds, gathered for drawing. Plain data: building it needs no GL.
struct DrawList {
    struct Camera {
        bool found = false;
        engine::Vector3 position;
        engine::Quaternion rotation;
        float fieldOfView = 36.0f;
        float nearClip = 0.3f, farClip = 300.0f;
        engine::Color top, bottom;
    };
    struct Water {
        float model[16];
        float color[4];
    };
    /// One camera-facing quad.
    struct Particle {
        float positionSize[4];  ///< world position, edge length
        float color[4];         ///< display colour, alpha with the fade applied
        float params[4];  ///< x: turn (radians), y: shape (0 soft disc, 1 paper), z: flutter phase
    };
    /// The x-z footprint of a piece of the ground (a floor tile): the water shades its shore
    /// from these.
    struct Footprint {
        float minX, minZ, maxX, maxZ;
    };

    Camera camera;
    /// Per batch: shadow casters first, then the rest.
    std::array<std::vector<InstanceData>, kBatchCount> casters;
    std::array<std::vector<InstanceData>, kBatchCount> receivers;
    std::vector<Water> water;
    std::vector<Particle> particles;
    std::vector<Footprint> land;
    /// World box around every shadow caster (empty when min > max).
    engine::Vector3 castersMin{1e30f, 1e30f, 1e30f}, castersMax{-1e30f, -1e30f, -1e30f};

    size_t meshRenderers = 0;
    size_t stickFigures = 0;

    void Clear();
    size_t instanceCount(Batch b) const {
        return casters[static_cast<size_t>(b)].size() + receivers[static_cast<size_t>(b)].size();
    }
};

}  // namespace render

#pragma once

#include <cstdint>
#include <vector>

#include "render/DrawList.h"
#include "render/Gl.h"

namespace render {

/// How far every point of the sea lies from the island, as a small texture: the water shader
/// turns it into shallows and foam. Rebuilt only when the island changes.
class ShoreMap {
public:
    /// Texels per world unit, and the distance that reads as 1.0 in the texture.
    static constexpr float kTexelsPerUnit = 4.0f;
    static constexpr float kRange = 4.0f;
    static constexpr int kMaxTexels = 256;

    struct Area {
        float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
        bool operator==(const Area& o) const {
            return minX == o.minX && minZ == o.minZ && maxX == o.maxX && maxZ == o.maxZ;
        }
    };
    /// Distances (0 on land, 1 at kRange or further) over `area` at the map's resolution,
    /// rows of increasing z, each of increasing x. Plain CPU work, for tests too.
    static std::vector<uint8_t> Compute(const Area& area,
                                        const std::vector<DrawList::Footprint>& land, int& width,
                                        int& height);

    ShoreMap();
    ~ShoreMap();
    ShoreMap(const ShoreMap&) = delete;
    ShoreMap& operator=(const ShoreMap&) = delete;

    /// Makes the texture match the island; cheap when nothing changed.
    void Update(const Area& area, const std::vector<DrawList::Footprint>& land);
    GLuint texture() const { return texture_; }
    const Area& area() const { return area_; }

private:
    GLuint texture_ = 0;
    Area area_;
    uint64_t hash_ = 0;
    bool built_ = false;
};

}  // namespace render

/*
 * Turns land rectangles into a one-channel texture of distance to the nearest land. Update hashes
 * its input and stops if nothing changed; otherwise it calls Compute for the texels and uploads
 * them. Compute marks land as zero, spreads distances over the grid in two sweeps and packs them
 * into bytes, without using GL. The stored area always belongs to the last upload, or is all zeros
 * before the first.
 */
#include "render/ShoreMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace render {

std::vector<uint8_t> ShoreMap::Compute(const Area& area,
                                       const std::vector<DrawList::Footprint>& land, int& width,
                                       int& height) {
    const float w = std::max(area.maxX - area.minX, 1e-3f);
    const float h = std::max(area.maxZ - area.minZ, 1e-3f);
    width = std::clamp(static_cast<int>(std::ceil(w * kTexelsPerUnit)), 2, kMaxTexels);
    height = std::clamp(static_cast<int>(std::ceil(h * kTexelsPerUnit)), 2, kMaxTexels);
    // Dividing by the rounded size makes the texels span the area exactly; a width of 10 gives 40
    // texels of 0.25.
    const float sx = w / static_cast<float>(width), sz = h / static_cast<float>(height);

    // Distances in texels, grown out from the land with a two-pass chamfer.
    constexpr float kFar = 1e9f;
    std::vector<float> d(static_cast<size_t>(width) * static_cast<size_t>(height), kFar);
    auto at = [&](int x, int z) -> float& {
        return d[static_cast<size_t>(z) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    };
    for (const DrawList::Footprint& f : land) {
        // A texel counts as land when its centre lies inside the footprint. With texels of 0.25,
        // land from 1.0 to 2.0 covers texels 4 to 7, centres 1.125 to 1.875. Land outside the area
        // gives an empty range.
        const int x0 = std::max(0, static_cast<int>(std::ceil((f.minX - area.minX) / sx - 0.5f)));
        const int x1 =
            std::min(width - 1, static_cast<int>(std::floor((f.maxX - area.minX) / sx - 0.5f)));
        const int z0 = std::max(0, static_cast<int>(std::ceil((f.minZ - area.minZ) / sz - 0.5f)));
        const int z1 =
            std::min(height - 1, static_cast<int>(std::floor((f.maxZ - area.minZ) / sz - 0.5f)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) at(x, z) = 0.0f;
    }
    constexpr float kDiag = 1.41421356f;
    // The first sweep reads only neighbours already visited, to the left and in the row before, so
    // a distance travels across the whole grid in one go. The second sweep covers the opposite
    // directions.
    for (int z = 0; z < height; ++z)
        for (int x = 0; x < width; ++x) {
            float& v = at(x, z);
            if (x > 0) v = std::min(v, at(x - 1, z) + 1.0f);
            if (z > 0) {
                v = std::min(v, at(x, z - 1) + 1.0f);
                if (x > 0) v = std::min(v, at(x - 1, z - 1) + kDiag);
                if (x + 1 < width) v = std::min(v, at(x + 1, z - 1) + kDiag);
            }
        }
    for (int z = height - 1; z >= 0; --z)
        for (int x = width - 1; x >= 0; --x) {
            float& v = at(x, z);
            if (x + 1 < width) v = std::min(v, at(x + 1, z) + 1.0f);
            if (z + 1 < height) {
                v = std::min(v, at(x, z + 1) + 1.0f);
                if (x + 1 < width) v = std::min(v, at(x + 1, z + 1) + kDiag);
                if (x > 0) v = std::min(v, at(x - 1, z + 1) + kDiag);
            }
        }
    std::vector<uint8_t> out(d.size());
    const float texelUnits = 1.0f / kTexelsPerUnit;
    // With no land at all the distances stay at kFar, since adding 1 to 1e9 is lost in float
    // rounding, and the whole map reads as far.
    for (size_t i = 0; i < d.size(); ++i) {
        // Distances run between texel centres; the shore lies half a texel out from the last
        // land texel.
        const float units = d[i] >= kFar ? kRange : std::max(0.0f, d[i] - 0.5f) * texelUnits;
        // A distance of 3 texels gives 2.5 * 0.25 = 0.625 units, stored as 40; land stores 0.
        out[i] = static_cast<uint8_t>(std::lround(std::clamp(units / kRange, 0.0f, 1.0f) * 255.0f));
    }
    return out;
}

ShoreMap::ShoreMap() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // A single far texel keeps the texture complete and reads as open sea until the first Update.
    const uint8_t far = 255;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

ShoreMap::~ShoreMap() {
    if (texture_) glDeleteTextures(1, &texture_);
}

void ShoreMap::Update(const Area& area, const std::vector<DrawList::Footprint>& land) {
    // FNV-1a over the footprints: the island rarely changes, so most frames stop here.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(&area, sizeof area);
    if (!land.empty()) mix(land.data(), land.size() * sizeof(DrawList::Footprint));
    // The flag is needed because hash_ starts at 0, which is itself a possible hash. Reordering
    // the same footprints changes the hash and rebuilds too.
    if (built_ && h == hash_) return;
    built_ = true;
    hash_ = h;
    area_ = area;
    int w = 0, hgt = 0;
    const std::vector<uint8_t> texels = Compute(area, land, w, hgt);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are tightly packed bytes; the default alignment of 4 would expect 44 bytes for a row of
    // 41.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, hgt, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace render

/*
 * Builds vertex and index lists for the basic shapes on the CPU, with no GL calls. Most surfaces
 * are laid out as a lattice: rows of vertices are appended first, then each cell between two
 * neighbouring rows becomes two triangles, with indices worked out from the row width. The
 * cylinder's caps are fans instead. Too small segment or ring counts are raised to a usable
 * minimum, and the size check runs on the finished mesh just before it is returned.
 */
#include "render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Errors.h"

namespace render {

namespace {

constexpr float kPi = 3.14159265358979f;

// The builders narrow indices to 16 bits without looking, so this has to see the finished mesh
// before a caller does. At the limit of 65535 vertices the highest index is 65534, which leaves
// 0xFFFF, the primitive restart value for 16-bit indices, unused.
void checkSize(const MeshData& m, const char* what) {
    if (m.vertices.size() > 65535)
        engine::Fail(std::string("MeshBuilder::") + what +
                     "(): too many vertices for 16-bit indices");
}

}  // namespace

MeshData MeshBuilder::BevelledBox(float bevel, int bevelSegments) {
    // Staying below 0.5 keeps the inner box from turning inside out: at 0.49 it still spans -0.01
    // to 0.01, so the std::clamp further down gets its bounds in order.
    const float r = std::clamp(bevel, 0.0f, 0.49f);
    const int k = std::max(1, bevelSegments);
    // Grid coordinates along one face edge: the bevel band, the flat middle, the other band.
    std::vector<float> coords;
    // With r = 0.1 and k = 2 the two loops give -0.5, -0.45, -0.4, 0.4, 0.45, 0.5, so n is 6 and
    // the box has 6 * 36 = 216 vertices. With r = 0 only -0.5 and 0.5 remain, for 24.
    for (int i = 0; i <= k; ++i) coords.push_back(-0.5f + r * static_cast<float>(i) / k);
    for (int i = k; i >= 0; --i) coords.push_back(0.5f - r * static_cast<float>(i) / k);
    // A sharp box (no bevel) repeats its corner coordinates; keep each once.
    coords.erase(std::unique(coords.begin(), coords.end()), coords.end());
    const int n = static_cast<int>(coords.size());

    MeshData m;
    // Each face: an axis it faces along, its sign, and the two in-plane axes (u x v = normal).
    struct Face {
        int axis, u, v;
        float sign;
    };
    // u and v swap places between the two signs of an axis (y x z = +x, z x y = -x), which lets
    // one index order serve all six faces.
    const Face faces[6] = {{0, 1, 2, 1.0f},  {0, 2, 1, -1.0f}, {1, 2, 0, 1.0f},
                           {1, 0, 2, -1.0f}, {2, 0, 1, 1.0f},  {2, 1, 0, -1.0f}};
    for (const Face& f : faces) {
        // Faces share no vertices. A sharp box needs that for its flat normals; on a rounded one,
        // two faces reach the same point and normal along their common edge, so no seam shows.
        const auto base = static_cast<uint16_t>(m.vertices.size());
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                float p[3];
                p[f.axis] = 0.5f * f.sign;
                p[f.u] = coords[static_cast<size_t>(i)];
                p[f.v] = coords[static_cast<size_t>(j)];
                // Round the box: push every point out from the inner box by the radius.
                float c[3], d[3];
                // c is the nearest point of the inner box and d the way out from it. With r = 0.1,
                // p = (0.5, 0.45, 0.4) gives c = (0.4, 0.4, 0.4) and d = (0.1, 0.05, 0), hence a
                // normal of about (0.894, 0.447, 0).
                for (int a = 0; a < 3; ++a) {
                    c[a] = std::clamp(p[a], -0.5f + r, 0.5f - r);
                    d[a] = p[a] - c[a];
                }
                float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                float nrm[3] = {0, 0, 0};
                // Along the face's own axis d is r long, so this happens only when there is
                // practically no bevel; the face normal then replaces a division by zero.
                if (len < 1e-6f) {
                    nrm[f.axis] = f.sign;
                } else {
                    for (int a = 0; a < 3; ++a) nrm[a] = d[a] / len;
                }
                MeshVertex vtx{};
                vtx.px = c[0] + nrm[0] * r;
                vtx.py = c[1] + nrm[1] * r + 0.5f;  // pivot at the bottom
                vtx.pz = c[2] + nrm[2] * r;
                vtx.nx = nrm[0];
                vtx.ny = nrm[1];
                vtx.nz = nrm[2];
                m.vertices.push_back(vtx);
            }
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i) {
                const auto a = static_cast<uint16_t>(base + j * n + i);
                const auto b = static_cast<uint16_t>(a + 1);
                const auto c = static_cast<uint16_t>(a + n);
                const auto d = static_cast<uint16_t>(c + 1);
                // u x v points along the face normal, so (a, b, d) winds counter-clockwise.
                m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
            }
    }
    checkSize(m, "BevelledBox");
    return m;
}

namespace {

// A sphere of radius 0.5; with `split` the equator is doubled and the halves marked +-1.
MeshData sphereMesh(int rings, int segments, bool split) {
    rings = std::max(2, rings);
    // An odd count has no row on the equator to double: 5 rings become 6, with the equator at row
    // 3.
    if (split && rings % 2) ++rings;
    segments = std::max(3, segments);
    MeshData m;
    struct Row {
        float theta, aux;
    };
    std::vector<Row> rows;
    for (int i = 0; i <= rings; ++i) {
        const float theta = kPi * static_cast<float>(i) / rings;  // 0 at the top
        // Both rows lie at the same place, so the cells between them have no area until the halves
        // are moved apart; they then form the straight wall of the capsule.
        if (split && i == rings / 2) {
            rows.push_back({theta, 1.0f});
            rows.push_back({theta, -1.0f});
        } else {
            rows.push_back({theta, split ? (i < rings / 2 ? 1.0f : -1.0f) : 0.0f});
        }
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        // The poles exactly on the axis, so their fans do not flip over rounding noise.
        const bool pole = r == 0 || r + 1 == rows.size();
        const float y = pole ? (r == 0 ? 1.0f : -1.0f) : std::cos(row.theta);
        const float s = pole ? 0.0f : std::sin(row.theta);
        // The last column repeats the first, so a cell can take a + 1 as its neighbour without
        // wrapping round.
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * kPi * static_cast<float>(j) / segments;
            // The minus sign on z makes (a, b, d) wind counter-clockwise seen from outside as rows
            // go down and columns go round.
            const float x = s * std::cos(phi), z = -s * std::sin(phi);
            m.vertices.push_back({x * 0.5f, y * 0.5f, z * 0.5f, x, y, z, row.aux});
        }
    }
    const int cols = segments + 1;
    // At the top pole a and c coincide, so (a, d, c) has no area; at the bottom b and d do, and
    // (a, b, d) is the empty one.
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        for (int j = 0; j < segments; ++j) {
            const auto a = static_cast<uint16_t>(i * cols + j);
            const auto b = static_cast<uint16_t>(a + cols);
            const auto c = static_cast<uint16_t>(a + 1);
            const auto d = static_cast<uint16_t>(b + 1);
            m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
        }
    return m;
}

}  // namespace

MeshData MeshBuilder::Sphere(int rings, int segments) {
    MeshData m = sphereMesh(rings, segments, false);
    checkSize(m, "Sphere");
    return m;
}

// The vertices still form a plain ball here: without a shader that applies aux, the mesh draws as
// a sphere.
MeshData MeshBuilder::Capsule(int rings, int segments) {
    MeshData m = sphereMesh(rings, segments, true);
    checkSize(m, "Capsule");
    return m;
}

MeshData MeshBuilder::Cylinder(int segments) {
    segments = std::max(3, segments);
    MeshData m;
    // Appends segments + 1 vertices at height y. Side rings get radial normals and ignore capNy;
    // cap rings get a vertical one. Rim points are therefore stored twice, which keeps the edge
    // hard.
    auto ring = [&](float y, bool sideNormals, float capNy) {
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * kPi * static_cast<float>(j) / segments;
            const float x = std::cos(phi), z = -std::sin(phi);
            if (sideNormals)
                m.vertices.push_back({x * 0.5f, y, z * 0.5f, x, 0, z, 0});
            else
                m.vertices.push_back({x * 0.5f, y, z * 0.5f, 0, capNy, 0, 0});
        }
    };
    const int cols = segments + 1;
    // Side.
    ring(0.5f, true, 0);
    ring(-0.5f, true, 0);
    for (int j = 0; j < segments; ++j) {
        const auto a = static_cast<uint16_t>(j), c = static_cast<uint16_t>(j + 1);
        const auto b = static_cast<uint16_t>(j + cols), d = static_cast<uint16_t>(j + 1 + cols);
        m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
    }
    // Caps, as fans around a centre vertex.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? 0.5f : -0.5f, ny = cap == 0 ? 1.0f : -1.0f;
        const auto centre = static_cast<uint16_t>(m.vertices.size());
        m.vertices.push_back({0, y, 0, 0, ny, 0, 0});
        // Read after the centre is pushed and before the ring is, so that it names the ring's
        // first vertex.
        const auto first = static_cast<uint16_t>(m.vertices.size());
        ring(y, false, ny);
        for (int j = 0; j < segments; ++j) {
            const auto a = static_cast<uint16_t>(first + j), b = static_cast<uint16_t>(a + 1);
            // The ring runs counter-clockwise seen from above.
            if (cap == 0)
                m.indices.insert(m.indices.end(), {centre, a, b});
            else
                m.indices.insert(m.indices.end(), {centre, b, a});
        }
    }
    checkSize(m, "Cylinder");
    return m;
}

MeshData MeshBuilder::Grid(int n) {
    // 254 cells need 255 * 255 = 65025 vertices, which fits; 255 cells would need 65536, one over
    // the limit of checkSize().
    n = std::clamp(n, 1, 254);
    MeshData m;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const float x = -0.5f + static_cast<float>(i) / n;
            const float z = -0.5f + static_cast<float>(j) / n;
            m.vertices.push_back({x, 0, z, 0, 1, 0, 0});
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const auto a = static_cast<uint16_t>(j * (n + 1) + i);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + n + 1);
            const auto d = static_cast<uint16_t>(c + 1);
            // Seen from above (+y), x then z turns clockwise, so wind (a, c, d).
            m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
        }
    checkSize(m, "Grid");
    return m;
}

}  // namespace render

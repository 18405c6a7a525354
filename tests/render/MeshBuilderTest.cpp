#include "render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/math/Vector3.h"

namespace {

using engine::Vector3;
using render::MeshBuilder;
using render::MeshData;

Vector3 pos(const render::MeshVertex& v) {
    return {v.px, v.py, v.pz};
}
Vector3 nrm(const render::MeshVertex& v) {
    return {v.nx, v.ny, v.nz};
}

// Every triangle must wind counter-clockwise seen from where its vertex normals point, and
// every normal must be of unit length: culling and lighting both rely on it.
void expectOutwardWinding(MeshData m, const char* name) {
    // Capsules as the shader stretches them: caps half a unit apart each way.
    for (auto& v : m.vertices) v.py += 0.5f * v.aux;
    ASSERT_EQ(m.indices.size() % 3, 0u) << name;
    int wrong = 0, degenerate = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        const Vector3 face = Vector3::Cross(pos(b) - pos(a), pos(c) - pos(a));
        if (face.magnitude() < 1e-9f) {
            ++degenerate;
            continue;
        }
        const Vector3 n = nrm(a) + nrm(b) + nrm(c);
        if (Vector3::Dot(face, n) <= 0.0f) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << name;
    for (const auto& v : m.vertices) EXPECT_NEAR(nrm(v).magnitude(), 1.0f, 1e-4f) << name;
    // Poles of a sphere collapse a few triangles; the box and grid have none.
    EXPECT_LT(degenerate, static_cast<int>(m.indices.size() / 3 / 8)) << name;
}

void expectBounds(MeshData m, Vector3 lo, Vector3 hi, const char* name) {
    for (auto& v : m.vertices) v.py += 0.5f * v.aux;
    Vector3 mn{1e9f, 1e9f, 1e9f}, mx{-1e9f, -1e9f, -1e9f};
    for (const auto& v : m.vertices)
        for (int a = 0; a < 3; ++a) {
            mn[a] = std::fmin(mn[a], pos(v)[a]);
            mx[a] = std::fmax(mx[a], pos(v)[a]);
        }
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(mn[a], lo[a], 1e-4f) << name << " axis " << a;
        EXPECT_NEAR(mx[a], hi[a], 1e-4f) << name << " axis " << a;
    }
}

TEST(MeshBuilder, ShapesWindOutwardAndFillTheirUnitBoxes) {
    struct Case {
        const char* name;
        MeshData mesh;
        Vector3 lo, hi;
    };
    // Columns: the shape, then the box its vertices must span exactly.
    const Case cases[] = {
        {"bevelled box", MeshBuilder::BevelledBox(0.08f, 3), {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
        {"sharp box", MeshBuilder::BevelledBox(0.0f, 1), {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
        {"sphere", MeshBuilder::Sphere(12, 20), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"capsule", MeshBuilder::Capsule(10, 16), {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {"cylinder", MeshBuilder::Cylinder(16), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"grid", MeshBuilder::Grid(8), {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        expectOutwardWinding(c.mesh, c.name);
        expectBounds(c.mesh, c.lo, c.hi, c.name);
    }
}

TEST(MeshBuilder, CapsuleCapsAreMarkedSoTheShaderCanStretchThem) {
    const MeshData m = MeshBuilder::Capsule(10, 14);
    for (const auto& v : m.vertices) {
        ASSERT_TRUE(v.aux == 1.0f || v.aux == -1.0f);
        if (v.py > 1e-4f) {
            EXPECT_EQ(v.aux, 1.0f);
        }
        if (v.py < -1e-4f) {
            EXPECT_EQ(v.aux, -1.0f);
        }
    }
    // Pushed apart by 0.5 each way the caps make a closed capsule 2 high: the seam at the
    // equator is a ring of triangles between the two rows, none of them degenerate once split.
    int seam = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const float s = m.vertices[m.indices[i]].aux + m.vertices[m.indices[i + 1]].aux +
                        m.vertices[m.indices[i + 2]].aux;
        if (std::fabs(s) < 2.5f) ++seam;
    }
    EXPECT_EQ(seam, 2 * 14);
}

TEST(MeshBuilder, BevelRoundsTheEdgesOnly) {
    const MeshData m = MeshBuilder::BevelledBox(0.1f, 3);
    // The top face's middle is flat and faces straight up; the corner points are pulled in.
    bool flatTop = false;
    for (const auto& v : m.vertices) {
        if (std::fabs(v.px) < 0.4001f && std::fabs(v.pz) < 0.4001f && v.py > 0.9999f) {
            EXPECT_NEAR(v.ny, 1.0f, 1e-5f);
            flatTop = true;
        }
        const float cornerDistance =
            Vector3{std::fabs(v.px), std::fabs(v.py - 0.5f), std::fabs(v.pz)}.magnitude();
        EXPECT_LT(cornerDistance, std::sqrt(3.0f) * 0.5f - 0.05f);
    }
    EXPECT_TRUE(flatTop);
}

}  // namespace

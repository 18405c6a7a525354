#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeOverlap.h"

// Boxes on the world axes and spheres take short cuts; these compare them with the general
// tests, which a quarter turn sends the same shapes through.
using engine::ShapeOverlap;
using Shape = ShapeOverlap::Shape;

namespace {

constexpr double kDepth = 1e-4;

Shape box(const double (&c)[3], const double (&h)[3]) {
    Shape s;
    s.kind = Shape::Box;
    for (int i = 0; i < 3; ++i) {
        s.center[i] = c[i];
        s.half[i] = h[i];
    }
    return s;
}

// The same box a quarter turn about y: its own x axis points along world -z, its z along x, so
// its half sizes are given swapped to cover the same space.
Shape turned(const Shape& aligned) {
    Shape s = aligned;
    const double axes[3][3] = {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) s.axes[i][k] = axes[i][k];
    s.half[0] = aligned.half[2];
    s.half[2] = aligned.half[0];
    return s;
}

Shape sphere(const double (&c)[3], double r) {
    Shape s;
    s.kind = Shape::Sphere;
    for (int i = 0; i < 3; ++i) s.center[i] = c[i];
    s.radius = r;
    return s;
}

// Distance from a point to an axis-aligned box, worked out independently.
double distanceToBox(const double (&p)[3], const Shape& b) {
    double sq = 0;
    for (int i = 0; i < 3; ++i) {
        const double out = std::fabs(p[i] - b.center[i]) - b.half[i];
        if (out > 0) sq += out * out;
    }
    return std::sqrt(sq);
}

}  // namespace

TEST(ShapeOverlap, BoxesOnTheWorldAxesAgreeWithTheGeneralTest) {
    // Columns: offset of the second box's centre, its half sizes (the first is a unit cube).
    struct Case {
        double offset[3];
        double half[3];
        bool overlap;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0.5, 0.5, 0.5}, false},          // face to face
        {{0.99995, 0, 0}, {0.5, 0.5, 0.5}, false},    // into each other by less than the depth
        {{0.9998, 0, 0}, {0.5, 0.5, 0.5}, true},      // by more
        {{0, 0.95, 0}, {0.5, 0.25, 0.5}, false},      // a brick on top of another, touching
        {{0, 0.7, 0}, {0.5, 0.25, 0.5}, true},        // sunk into it
        {{0.55, 0, 0.55}, {0.05, 0.5, 0.05}, false},  // a thin post at the edge
        {{0.5, 0.4, 0.5}, {0.05, 0.5, 0.05}, true},   // reaching over the corner
        {{1.04, 0.3, -0.2}, {0.55, 0.55, 0.55}, true},
        {{0, 0, 0}, {0.1, 0.1, 0.1}, true},  // inside
        {{3, 0, 0}, {0.5, 0.5, 0.5}, false},
    };
    const double unit[3] = {0.5, 0.5, 0.5};
    for (const Case& c : cases) {
        for (int flip = 0; flip < 2; ++flip) {
            double at[3];
            for (int i = 0; i < 3; ++i) at[i] = 2 + (flip ? -c.offset[i] : c.offset[i]);
            const Shape a = box({2, 2, 2}, unit), b = box(at, c.half);
            SCOPED_TRACE(testing::Message() << "offset " << c.offset[0] << " " << c.offset[1] << " "
                                            << c.offset[2] << (flip ? " mirrored" : ""));
            EXPECT_EQ(ShapeOverlap::Overlap(a, b, kDepth), c.overlap);
            EXPECT_EQ(ShapeOverlap::Overlap(b, a, kDepth), c.overlap);
            EXPECT_EQ(ShapeOverlap::Overlap(turned(a), turned(b), kDepth), c.overlap);
            EXPECT_EQ(ShapeOverlap::Overlap(a, turned(b), kDepth), c.overlap);
        }
    }
}

TEST(ShapeOverlap, SpheresAgainstBoxesOverlapByTheirTrueDistance) {
    const Shape b = box({0, 0, 0}, {0.5, 0.25, 1});
    // Centres over a face, an edge, a corner, inside, and far away; radii around each distance.
    const double centres[][3] = {{0.8, 0, 0},   {0, 0.6, 0.3},      {0.7, 0.5, 0}, {0.7, 0.45, 1.2},
                                 {0.1, 0, 0.2}, {-0.6, -0.3, -1.1}, {3, 3, 3}};
    for (const auto& c : centres) {
        const double d = distanceToBox(c, b);
        for (const double r : {d - 0.01, d + kDepth / 2, d + 2 * kDepth, d + 0.05, 0.3}) {
            if (r <= 0) continue;
            SCOPED_TRACE(testing::Message()
                         << "centre " << c[0] << " " << c[1] << " " << c[2] << ", radius " << r);
            const bool expected = d < r - kDepth;
            EXPECT_EQ(ShapeOverlap::Overlap(sphere(c, r), b, kDepth), expected);
            EXPECT_EQ(ShapeOverlap::Overlap(b, sphere(c, r), kDepth), expected);
            EXPECT_EQ(ShapeOverlap::Overlap(sphere(c, r), turned(b), kDepth), expected);
        }
    }
}

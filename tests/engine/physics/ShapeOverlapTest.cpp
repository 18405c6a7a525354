/*
 * Checks the pairwise overlap answer for boxes, balls and capsules against a table of cases that
 * touch, sink in slightly, contain one another or stand apart. The small builders fill in plain
 * Shape values, the table pairs two of them with an expected answer, and one loop puts each pair
 * to ShapeOverlap::Overlap in both orders. No scene and no physics step takes part, so a failure
 * concerns the geometry alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ShapeOverlap.h"

using engine::ShapeOverlap;
using Shape = ShapeOverlap::Shape;

namespace {

Shape box(double x, double y, double z, double hx = 0.5, double hy = 0.5, double hz = 0.5,
          double turnY = 0) {
    Shape s;
    s.kind = Shape::Box;
    s.center[0] = x;
    s.center[1] = y;
    s.center[2] = z;
    s.half[0] = hx;
    s.half[1] = hy;
    s.half[2] = hz;
    // The rows are the box's own x, y and z directions in world space after a turn about y. At
    // turnY 0 they form the identity; at 45 degrees the first row is about (0.707, 0, -0.707).
    const double c = std::cos(turnY), sn = std::sin(turnY);
    const double axes[3][3] = {{c, 0, -sn}, {0, 1, 0}, {sn, 0, c}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) s.axes[i][k] = axes[i][k];
    return s;
}

Shape ball(double x, double y, double z, double r) {
    Shape s;
    s.kind = Shape::Sphere;
    s.center[0] = x;
    s.center[1] = y;
    s.center[2] = z;
    s.radius = r;
    return s;
}

// halfSegment measures the core line only, and the round ends add r beyond it. On axis 2 with r
// 0.5 and halfSegment 2, a centre at z = 3.1 puts the near end at 0.6, short of a unit box's face
// at 0.5; a centre at 2.95 puts it at 0.45, inside.
Shape capsule(double x, double y, double z, int axis, double r, double halfSegment) {
    Shape s = ball(x, y, z, r);
    s.kind = Shape::Capsule;
    s.axis = axis;
    s.halfSegment = halfSegment;
    return s;
}

}  // namespace

// Surfaces that touch are apart; a hundredth of a unit into each other is an overlap.
TEST(ShapeOverlap, TouchingIsApartAndReachingInIsAnOverlap) {
    const double kQuarterTurn = std::acos(0.0) / 2;  // 45 degrees
    struct Case {
        const char* what;
        Shape a, b;
        bool overlap;
    };
    // A unit box turned 45 degrees reaches sqrt(0.5) along x, so a centre at 0.5 + sqrt(0.5) just
    // meets the other box's face. The ball at (0.8, 0.8, 0.5) is sqrt(0.18), about 0.424, from the
    // box: radius 0.42 misses and 0.43 hits, although the bounding boxes overlap in both cases.
    const Case cases[] = {
        {"boxes face to face", box(0, 0, 0), box(1, 0, 0), false},
        {"boxes a little into each other", box(0, 0, 0), box(0.99, 0, 0), true},
        {"boxes edge to edge", box(0, 0, 0), box(1, 1, 0), false},
        {"a box inside a box", box(0, 0, 0, 2, 2, 2), box(0.5, 0, 0), true},
        {"turned boxes corner to face", box(0, 0, 0),
         box(0.5 + std::sqrt(0.5), 0, 0, 0.5, 0.5, 0.5, kQuarterTurn), false},
        {"turned boxes corner into face", box(0, 0, 0),
         box(0.49 + std::sqrt(0.5), 0, 0, 0.5, 0.5, 0.5, kQuarterTurn), true},
        {"turned boxes apart on a cross axis", box(0, 0, 0, 0.5, 0.5, 0.5, kQuarterTurn),
         box(1.5, 0, 1.5, 0.5, 0.5, 0.5, kQuarterTurn), false},
        {"ball on a box face", ball(0, 1, 0, 0.5), box(0, 0, 0), false},
        {"ball sunk into a box face", ball(0, 0.99, 0, 0.5), box(0, 0, 0), true},
        {"ball off a box corner", ball(0.5 + 0.3, 0.5 + 0.3, 0.5, 0.42), box(0, 0, 0), false},
        {"ball at a box corner", ball(0.5 + 0.3, 0.5 + 0.3, 0.5, 0.43), box(0, 0, 0), true},
        {"ball inside a box", ball(0, 0, 0, 0.1), box(0, 0, 0), true},
        {"balls touching", ball(0, 0, 0, 0.5), ball(1, 0, 0, 0.5), false},
        {"balls overlapping", ball(0, 0, 0, 0.5), ball(0.99, 0, 0, 0.5), true},
        {"capsule lying on a box", capsule(0, 1, 0, 0, 0.5, 2), box(0, 0, 0), false},
        {"capsule sunk into a box", capsule(3, 0.99, 0, 0, 0.5, 3), box(0, 0, 0), true},
        {"capsule passing through a box", capsule(0, 0, 0, 2, 0.1, 5), box(0, 0, 0), true},
        {"capsule end short of a box", capsule(0, 0, 3.1, 2, 0.5, 2), box(0, 0, 0), false},
        {"capsule end into a box", capsule(0, 0, 2.95, 2, 0.5, 2), box(0, 0, 0), true},
        {"capsules crossing apart", capsule(0, 0, 0, 0, 0.5, 2), capsule(0, 1, 0, 2, 0.5, 2),
         false},
        {"capsules crossing", capsule(0, 0, 0, 0, 0.5, 2), capsule(0, 0.99, 0, 2, 0.5, 2), true},
        {"capsule and ball", capsule(0, 0, 0, 1, 0.5, 1), ball(0, 2.49, 0, 1), true},
        {"capsule and ball apart", capsule(0, 0, 0, 1, 0.5, 1), ball(0, 2.5, 0, 1), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShapeOverlap::Overlap(c.a, c.b, 1e-4), c.overlap) << c.what;
        // The answer must not depend on argument order, which matters for mixed pairs such as ball
        // and box.
        EXPECT_EQ(ShapeOverlap::Overlap(c.b, c.a, 1e-4), c.overlap) << c.what << " (swapped)";
    }
}

#include "engine/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using Shape = ShapeOverlap::Shape;

struct D3 {
    double v[3] = {0, 0, 0};
    double operator[](int i) const { return v[i]; }
    double& operator[](int i) { return v[i]; }
};

D3 make(const double* p) {
    return {{p[0], p[1], p[2]}};
}
D3 sub(const D3& a, const D3& b) {
    return {{a[0] - b[0], a[1] - b[1], a[2] - b[2]}};
}
D3 add(const D3& a, const D3& b) {
    return {{a[0] + b[0], a[1] + b[1], a[2] + b[2]}};
}
D3 mul(const D3& a, double s) {
    return {{a[0] * s, a[1] * s, a[2] * s}};
}
double dot(const D3& a, const D3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
D3 cross(const D3& a, const D3& b) {
    return {{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}};
}
D3 axisOf(const Shape& s, int i) {
    return make(s.axes[i]);
}

// Distance from a point to a box.
double pointBox(const D3& p, const Shape& box) {
    const D3 d = sub(p, make(box.center));
    double sq = 0;
    for (int i = 0; i < 3; ++i) {
        const double local = dot(d, axisOf(box, i));
        const double out = std::fabs(local) - box.half[i];
        if (out > 0) sq += out * out;
    }
    return std::sqrt(sq);
}

// Distance from a point to a segment.
double pointSegment(const D3& p, const D3& a, const D3& b) {
    const D3 ab = sub(b, a);
    const double len2 = dot(ab, ab);
    double t = len2 > 0 ? dot(sub(p, a), ab) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const D3 d = sub(p, add(a, mul(ab, t)));
    return std::sqrt(dot(d, d));
}

// Distance between two segments (closest points by clamped parameters).
double segmentSegment(const D3& p1, const D3& q1, const D3& p2, const D3& q2) {
    const D3 d1 = sub(q1, p1), d2 = sub(q2, p2), r = sub(p1, p2);
    const double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    double s = 0, t = 0;
    if (a <= 1e-300 && e <= 1e-300) {
        // both points
    } else if (a <= 1e-300) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = dot(d1, r);
        if (e <= 1e-300) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = dot(d1, d2);
            const double denom = a * e - b * b;
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    const D3 d = sub(add(p1, mul(d1, s)), add(p2, mul(d2, t)));
    return std::sqrt(dot(d, d));
}

// Distance from a segment to a box: convex along the segment, so a golden-section search finds
// the nearest point; a segment that passes through the box is at distance zero.
double segmentBox(const D3& a, const D3& b, const Shape& box) {
    const D3 ab = sub(b, a);
    // A point (a sphere's centre): every probe of the search below would land on it.
    if (ab[0] == 0 && ab[1] == 0 && ab[2] == 0) return pointBox(a, box);
    // Does the segment cross the box? (slab test in the box's frame)
    {
        const D3 o = sub(a, make(box.center));
        double t0 = 0, t1 = 1;
        bool inside = true;
        for (int i = 0; i < 3 && inside; ++i) {
            const D3 ax = axisOf(box, i);
            const double lo = dot(o, ax), d = dot(ab, ax), h = box.half[i];
            if (d == 0) {
                if (lo < -h || lo > h) inside = false;
                continue;
            }
            double u0 = (-h - lo) / d, u1 = (h - lo) / d;
            if (u0 > u1) std::swap(u0, u1);
            t0 = std::max(t0, u0);
            t1 = std::min(t1, u1);
            if (t0 > t1) inside = false;
        }
        if (inside) return 0.0;
    }
    double lo = 0, hi = 1;
    constexpr double g = 0.6180339887498949;
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    double f1 = pointBox(add(a, mul(ab, x1)), box), f2 = pointBox(add(a, mul(ab, x2)), box);
    for (int k = 0; k < 80; ++k) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = pointBox(add(a, mul(ab, x1)), box);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = pointBox(add(a, mul(ab, x2)), box);
        }
    }
    return std::min({f1, f2, pointBox(a, box), pointBox(b, box)});
}

// Separating axes of two boxes: they overlap only if every axis shows more than `depth` of
// overlap.
bool aligned(const Shape& s) {
    return s.axes[0][0] == 1 && s.axes[0][1] == 0 && s.axes[0][2] == 0 && s.axes[1][0] == 0 &&
           s.axes[1][1] == 1 && s.axes[1][2] == 0 && s.axes[2][0] == 0 && s.axes[2][1] == 0 &&
           s.axes[2][2] == 1;
}

bool boxBox(const Shape& a, const Shape& b, double depth) {
    const D3 t = sub(make(b.center), make(a.center));
    // Both boxes on the world axes (bricks on the grid): every axis below is one of the three
    // world axes, where the sums reduce exactly to the half sizes.
    if (aligned(a) && aligned(b)) {
        for (int i = 0; i < 3; ++i)
            if (std::fabs(t[i]) - a.half[i] - b.half[i] > -depth) return false;
        return true;
    }
    D3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = axisOf(a, i);
    for (int i = 0; i < 3; ++i) axes[n++] = axisOf(b, i);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const D3 c = cross(axisOf(a, i), axisOf(b, j));
            const double len = std::sqrt(dot(c, c));
            if (len < 1e-6) continue;  // parallel edges: the face axes cover them
            axes[n++] = mul(c, 1.0 / len);
        }
    for (int k = 0; k < n; ++k) {
        const D3& l = axes[k];
        double ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += a.half[i] * std::fabs(dot(axisOf(a, i), l));
            rb += b.half[i] * std::fabs(dot(axisOf(b, i), l));
        }
        if (std::fabs(dot(t, l)) - ra - rb > -depth) return false;
    }
    return true;
}

void segmentOf(const Shape& s, D3& p, D3& q) {
    const D3 c = make(s.center);
    if (s.kind != Shape::Capsule) {
        p = q = c;
        return;
    }
    const D3 ax = mul(axisOf(s, s.axis), s.halfSegment);
    p = sub(c, ax);
    q = add(c, ax);
}

}  // namespace

bool ShapeOverlap::Overlap(const Shape& a, const Shape& b, double depth) {
    if (a.kind == Shape::Box && b.kind == Shape::Box) return boxBox(a, b, depth);
    if (a.kind == Shape::Box || b.kind == Shape::Box) {
        const Shape& box = a.kind == Shape::Box ? a : b;
        const Shape& round = a.kind == Shape::Box ? b : a;
        D3 p, q;
        segmentOf(round, p, q);
        return segmentBox(p, q, box) < round.radius - depth;
    }
    // Spheres and capsules: segments swept by their radii.
    D3 p1, q1, p2, q2;
    segmentOf(a, p1, q1);
    segmentOf(b, p2, q2);
    const double d = (a.kind == Shape::Sphere && b.kind == Shape::Sphere)
                         ? std::sqrt(dot(sub(p1, p2), sub(p1, p2)))
                     : a.kind == Shape::Sphere ? pointSegment(p1, p2, q2)
                     : b.kind == Shape::Sphere ? pointSegment(p2, p1, q1)
                                               : segmentSegment(p1, q1, p2, q2);
    return d < a.radius + b.radius - depth;
}

}  // namespace engine

/*
 * Finds where a ray first enters a box, sphere or capsule, and the surface normal there. Box and
 * Capsule move the ray into the shape's own frame, solve there and turn the normal back through
 * setNormal; Sphere needs no rotation and works in world axes. Sphere and the capsule's caps share
 * sphereEntry. Hit is written only once a hit is certain, so a miss leaves the caller's value
 * alone.
 */
#include "engine/physics/ShapeRaycast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

struct D3 {
    double x = 0, y = 0, z = 0;
    // Any index other than 0 or 1 gives z, so axis arguments must stay within 0 to 2.
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
};

D3 sub(const D3& a, const D3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
D3 add(const D3& a, const D3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
D3 mul(const D3& a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
double dot(const D3& a, const D3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3 cross(const D3& a, const D3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
D3 of(const Vector3& v) {
    return {v.x, v.y, v.z};
}

struct DQuat {
    double x = 0, y = 0, z = 0, w = 1;
    bool identity = true;
};

DQuat of(const Quaternion& q) {
    DQuat d{q.x, q.y, q.z, q.w, q.isIdentity()};
    // The identity skips the scaling here and the arithmetic in rotate, so unrotated shapes pick
    // up no rounding. An all-zero quaternion is left as it is and then rotates nothing.
    if (!d.identity) {
        const double m = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w);
        if (m > 0) {
            d.x /= m;
            d.y /= m;
            d.z /= m;
            d.w /= m;
        }
    }
    return d;
}

// Rotates v by q (or by its inverse).
D3 rotate(const DQuat& q, const D3& v, bool inverse) {
    if (q.identity) return v;
    // Negating the vector part gives the inverse only for a unit quaternion, which is why of()
    // normalises.
    const D3 u{inverse ? -q.x : q.x, inverse ? -q.y : q.y, inverse ? -q.z : q.z};
    // Computes v + 2w(u x v) + 2u x (u x v). For a quarter turn about z, u = (0, 0, 0.707) and w =
    // 0.707, so (1, 0, 0) gets +(0, 1, 0) and +(-1, 0, 0) and becomes (0, 1, 0).
    const D3 t = mul(cross(u, v), 2.0);
    return add(add(v, mul(t, q.w)), cross(u, t));
}

// Ray in a shape's own frame.
struct LocalRay {
    D3 o, d;
};

// Both operands become double before the subtraction. Rotation keeps lengths, so distances found
// in the local frame hold in the world too.
LocalRay toLocal(const ShapeRaycast::Ray& ray, const Vector3& center, const DQuat& q) {
    const D3 o = sub(of(ray.origin), of(center));
    const D3 d{ray.dir[0], ray.dir[1], ray.dir[2]};
    return {rotate(q, o, true), rotate(q, d, true)};
}

void setNormal(ShapeRaycast::Hit& hit, const DQuat& q, const D3& localNormal) {
    D3 n = rotate(q, localNormal, false);
    const double m = std::sqrt(dot(n, n));
    if (m > 0) n = mul(n, 1.0 / m);
    hit.normal[0] = n.x;
    hit.normal[1] = n.y;
    hit.normal[2] = n.z;
}

// Entry distance of a ray into a sphere, or -1; negative when the ray starts inside.
double sphereEntry(const D3& o, const D3& d, const D3& c, double r) {
    const D3 m = sub(o, c);
    // The quadratic leaves out the square of d, so d must be unit length. With the centre 5 ahead
    // and r = 1, b = -5, cc = 24 and disc = 1, giving an entry at 5 - 1 = 4.
    const double b = dot(m, d);
    const double cc = dot(m, m) - r * r;
    if (cc <= 0.0) return -2.0;  // starts inside
    if (b > 0.0) return -1.0;    // outside and moving away
    const double disc = b * b - cc;
    if (disc < 0.0) return -1.0;
    return -b - std::sqrt(disc);
}

}  // namespace

bool ShapeRaycast::Box(const Ray& ray, const Vector3& center, const Quaternion& rotation,
                       const double halfExtents[3], Hit& hit) {
    const DQuat q = of(rotation);
    const LocalRay r = toLocal(ray, center, q);
    double tmin = -std::numeric_limits<double>::infinity();
    double tmax = std::numeric_limits<double>::infinity();
    int axis = -1;
    double sign = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double h = halfExtents[i];
        // A ray parallel to this pair of faces either lies between them or misses; dividing by
        // zero could give NaN for an origin exactly on a face.
        if (r.d[i] == 0.0) {
            if (r.o[i] < -h || r.o[i] > h) return false;
            continue;
        }
        const double t1 = (-h - r.o[i]) / r.d[i];
        const double t2 = (h - r.o[i]) / r.d[i];
        const double nearT = std::min(t1, t2), farT = std::max(t1, t2);
        // The last slab to be entered decides the face. With o = -3, d = 1 and h = 0.5 the slab
        // spans 2.5 to 3.5, so the hit is at 2.5 with normal -1. On a tie the lower axis keeps the
        // face.
        if (nearT > tmin) {
            tmin = nearT;
            axis = i;
            sign = r.d[i] > 0.0 ? -1.0 : 1.0;
        }
        tmax = std::min(tmax, farT);
        if (tmin > tmax) return false;
    }
    // Starting inside (or the box lies behind): no hit.
    if (axis < 0 || tmin < 0.0 || tmin > ray.maxDistance) return false;
    hit.distance = tmin;
    D3 n;
    n[axis] = sign;
    setNormal(hit, q, n);
    return true;
}

bool ShapeRaycast::Sphere(const Ray& ray, const Vector3& center, double radius, Hit& hit) {
    const D3 o = of(ray.origin), d{ray.dir[0], ray.dir[1], ray.dir[2]}, c = of(center);
    const double t = sphereEntry(o, d, c, radius);
    if (t < 0.0 || t > ray.maxDistance) return false;
    hit.distance = t;
    const D3 n = sub(add(o, mul(d, t)), c);
    setNormal(hit, DQuat{}, n);
    return true;
}

bool ShapeRaycast::Capsule(const Ray& ray, const Vector3& center, const Quaternion& rotation,
                           int axis, double radius, double halfSegment, Hit& hit) {
    const DQuat q = of(rotation);
    const LocalRay r = toLocal(ray, center, q);
    // Starting inside: the distance from the origin to the segment is within the radius.
    {
        const double along = std::clamp(r.o[axis], -halfSegment, halfSegment);
        D3 p = r.o;
        p[axis] -= along;
        // With halfSegment 1 and radius 0.5, an origin 1.3 along the axis is 0.3 from the
        // segment's end, and 0.09 <= 0.25 makes it inside.
        if (dot(p, p) <= radius * radius) return false;
    }
    double best = std::numeric_limits<double>::infinity();
    D3 bestNormal;
    // The cylinder between the caps.
    D3 op = r.o, dp = r.d;
    // Dropping the axis component turns the wall into a circle in the plane across the axis. dp is
    // then shorter than unit length in general, so a stays in the quadratic. When a is zero the
    // ray runs along the axis and only a cap can be hit.
    op[axis] = 0.0;
    dp[axis] = 0.0;
    const double a = dot(dp, dp);
    if (a > 0.0) {
        const double b = dot(op, dp);
        const double c = dot(op, op) - radius * radius;
        const double disc = b * b - a * c;
        if (disc >= 0.0) {
            const double t = (-b - std::sqrt(disc)) / a;
            const double y = r.o[axis] + r.d[axis] * t;
            // The wall was solved as an endless cylinder, so an entry beyond the straight part is
            // refused and left to the caps.
            if (t >= 0.0 && y >= -halfSegment && y <= halfSegment) {
                best = t;
                bestNormal = add(op, mul(dp, t));
            }
        }
    }
    // The two caps.
    for (double side : {-1.0, 1.0}) {
        D3 c;
        c[axis] = side * halfSegment;
        const double t = sphereEntry(r.o, r.d, c, radius);
        // Whole spheres are tested, not halves; the part of a sphere inside the cylinder cannot
        // win, because the ray meets the wall or the other cap first.
        if (t >= 0.0 && t < best) {
            best = t;
            bestNormal = sub(add(r.o, mul(r.d, t)), c);
        }
    }
    if (!(best <= ray.maxDistance)) return false;
    hit.distance = best;
    setNormal(hit, q, bestNormal);
    return true;
}

}  // namespace engine

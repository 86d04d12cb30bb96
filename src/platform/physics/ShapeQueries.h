#pragma once
// Exact tests of rays, spheres and segments against the primitive shapes, in world space.
// Private to the physics module: the sphere overlap, the ray cast and the trigger contacts use
// them for boxes, spheres and capsules, where the general-purpose convex tests of the collision
// library are approximate and slow.

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace platform::detail {

struct RayShapeHit {
    float t = 0;     // distance along the unit direction
    Vec3 normal{0};  // faces back against the ray
};

/// An oriented box: world centre, rotation and half extents.
struct Obb {
    Vec3 centre{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 half{0.5f};
};

inline Vec3 closestPointOnSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= 0.0f) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

/// The point of triangle abc closest to p (Ericson, Real-Time Collision Detection, 5.1.5).
inline Vec3 closestPointOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

/// The squared distance between segments p0p1 and q0q1 (either may be a point), after Ericson,
/// Real-Time Collision Detection, 5.1.9.
inline float segmentSegmentDistance2(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1) {
    const Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= 1e-12f && e <= 1e-12f) {
        // both points
    } else if (a <= 1e-12f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= 1e-12f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2), denom = a * e - b * b;
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;  // parallel: any s
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vec3 gap = (p0 + d1 * s) - (q0 + d2 * t);
    return glm::dot(gap, gap);
}

/// The squared distance between segment ab (or a point) and a solid oriented box. Along the
/// segment the squared distance is a convex quadratic between the points where a coordinate
/// crosses one of the box's slabs, so the least of the pieces' minima is the answer.
inline float segmentBoxDistance2(Vec3 a, Vec3 b, const Obb& box) {
    const Quat inv = glm::inverse(box.rotation);
    const Vec3 p = inv * (a - box.centre), d = inv * (b - a), h = box.half;
    auto at = [&](float t) {
        const Vec3 q = p + d * t;
        const Vec3 out = q - glm::clamp(q, -h, h);
        return glm::dot(out, out);
    };
    float ts[8] = {0, 1};  // the piece ends, kept in order
    int n = 2;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) continue;
        for (float side : {-h[i], h[i]}) {
            const float t = (side - p[i]) / d[i];
            if (!(t > 0 && t < 1)) continue;
            int k = n++;
            for (; ts[k - 1] > t; --k)
                ts[k] = ts[k - 1];
            ts[k] = t;
        }
    }
    float best = std::min(at(0), at(1));
    for (int k = 0; k + 1 < n; ++k) {
        const float lo = ts[k], hi = ts[k + 1];
        if (!(hi > lo)) continue;
        const float mid = 0.5f * (lo + hi);
        // On this piece each coordinate outside its slab stays on the same side of it.
        float qa = 0, qb = 0;
        for (int i = 0; i < 3; ++i) {
            const float q = p[i] + d[i] * mid;
            const float side = q > h[i] ? h[i] : (q < -h[i] ? -h[i] : q);
            if (side == q) continue;
            qa += d[i] * d[i];
            qb += d[i] * (p[i] - side);
        }
        best = std::min(best, at(qa > 0 ? std::clamp(-qb / qa, lo, hi) : mid));
    }
    return best;
}

// ---- spheres (touching counts: distance <= radius) ----

inline bool sphereTouchesSphere(Vec3 c, float r, Vec3 other, float otherRadius) {
    const Vec3 d = c - other;
    const float sum = r + otherRadius;
    return glm::dot(d, d) <= sum * sum;
}

inline bool sphereTouchesBox(Vec3 c, float r, const Obb& box) {
    const Vec3 local = glm::inverse(box.rotation) * (c - box.centre);
    const Vec3 nearest = glm::clamp(local, -box.half, box.half);
    const Vec3 d = local - nearest;
    return glm::dot(d, d) <= r * r;
}

/// A capsule as the segment between its cap centres and its radius.
inline bool sphereTouchesCapsule(Vec3 c, float r, Vec3 a, Vec3 b, float capsuleRadius) {
    return sphereTouchesSphere(c, r, closestPointOnSegment(c, a, b), capsuleRadius);
}

inline bool sphereTouchesTriangle(Vec3 c, float r, Vec3 a, Vec3 b, Vec3 tc) {
    const Vec3 d = c - closestPointOnTriangle(c, a, b, tc);
    return glm::dot(d, d) <= r * r;
}

// ---- rays: origin o, unit direction d, hits in [0, maxT]. A ray that starts inside a shape
// hits the surface where it leaves, as it does a triangle mesh. ----

inline bool rayHitsSphere(Vec3 o, Vec3 d, float maxT, Vec3 centre, float r, RayShapeHit& out) {
    const Vec3 m = o - centre;
    const float b = glm::dot(m, d);
    const float c = glm::dot(m, m) - r * r;
    const float disc = b * b - c;
    if (disc < 0) return false;
    const float s = std::sqrt(disc);
    float t = -b - s;
    if (t < 0) t = -b + s;  // starts inside: the far side
    if (t < 0 || t > maxT) return false;
    out.t = t;
    Vec3 n = (o + d * t - centre) / std::max(r, 1e-12f);
    if (glm::dot(n, d) > 0) n = -n;
    out.normal = n;
    return true;
}

/// The slab test of rayHitsBox with the ray already in the box's frame: the distance, and the
/// axis of the face it crosses there.
inline bool rayHitsLocalBox(Vec3 lo, Vec3 ld, float maxT, Vec3 half, float& tOut, int& axisOut) {
    float tNear = -INFINITY, tFar = INFINITY;
    int nearAxis = -1, farAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(ld[i]) < 1e-12f) {
            if (lo[i] < -half[i] || lo[i] > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - lo[i]) / ld[i];
        float t2 = (half[i] - lo[i]) / ld[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            nearAxis = i;
        }
        if (t2 < tFar) {
            tFar = t2;
            farAxis = i;
        }
        if (tNear > tFar) return false;
    }
    float t = tNear;
    int axis = nearAxis;
    if (t < 0) {
        t = tFar;
        axis = farAxis;
    }
    if (t < 0 || t > maxT || axis < 0) return false;
    tOut = t;
    axisOut = axis;
    return true;
}

/// The world normal of a box face hit along local direction ld: against the ray on either face.
inline Vec3 boxFaceNormal(const Obb& box, Vec3 ld, int axis) {
    Vec3 n{0};
    n[axis] = ld[axis] > 0 ? -1.0f : 1.0f;
    return box.rotation * n;
}

inline bool rayHitsBox(Vec3 o, Vec3 d, float maxT, const Obb& box, RayShapeHit& out) {
    const Quat inv = glm::inverse(box.rotation);
    const Vec3 lo = inv * (o - box.centre);
    const Vec3 ld = inv * d;
    float t = 0;
    int axis = -1;
    if (!rayHitsLocalBox(lo, ld, maxT, box.half, t, axis)) return false;
    out.t = t;
    out.normal = boxFaceNormal(box, ld, axis);
    return true;
}

inline bool rayHitsCapsule(Vec3 o, Vec3 d, float maxT, Vec3 a, Vec3 b, float r, RayShapeHit& out) {
    // The nearest (or, from inside, the last) surface point among the cylinder part and the caps.
    const Vec3 ab = b - a;
    const float len = glm::length(ab);
    if (len < 1e-6f) return rayHitsSphere(o, d, maxT, a, r, out);
    const Vec3 axis = ab / len;
    const Vec3 ao = o - a;
    const Vec3 dPerp = d - axis * glm::dot(d, axis);
    const Vec3 oPerp = ao - axis * glm::dot(ao, axis);
    float best = INFINITY, bestFar = -INFINITY;
    Vec3 bestN{0}, farN{0};
    auto consider = [&](float t, Vec3 n) {
        if (t < best) {
            best = t;
            bestN = n;
        }
        if (t > bestFar) {
            bestFar = t;
            farN = n;
        }
    };
    const float qa = glm::dot(dPerp, dPerp);
    if (qa > 1e-12f) {
        const float qb = glm::dot(oPerp, dPerp);
        const float qc = glm::dot(oPerp, oPerp) - r * r;
        const float disc = qb * qb - qa * qc;
        if (disc >= 0) {
            const float s = std::sqrt(disc);
            for (float t : {(-qb - s) / qa, (-qb + s) / qa}) {
                const float h = glm::dot(ao + d * t, axis);
                if (h >= 0 && h <= len) consider(t, (oPerp + dPerp * t) / r);
            }
        }
    }
    for (Vec3 cap : {a, b}) {
        const Vec3 m = o - cap;
        const float qb = glm::dot(m, d);
        const float qc = glm::dot(m, m) - r * r;
        const float disc = qb * qb - qc;
        if (disc < 0) continue;
        const float s = std::sqrt(disc);
        for (float t : {-qb - s, -qb + s}) {
            const Vec3 p = o + d * t;
            const float h = glm::dot(p - a, axis);
            // Only the outer half of each cap sphere is surface.
            if ((cap == a && h <= 0) || (cap == b && h >= len)) consider(t, (p - cap) / r);
        }
    }
    if (best == INFINITY) return false;
    float t = best;
    Vec3 n = bestN;
    if (t < 0) {
        t = bestFar;
        n = farN;
    }
    if (t < 0 || t > maxT) return false;
    if (glm::dot(n, d) > 0) n = -n;
    out.t = t;
    out.normal = n;
    return true;
}

}  // namespace platform::detail

#pragma once
#include <box2d/box2d.h>

#include "platform/base/Math.h"
#include "platform/physics/Physics2D.h"

namespace hl::physics_detail {

// Alive, enabled, not awaiting destruction, and every object up the tree active and staying.
bool LiveInScene(const Component& c);

// Spin and the two axis scales of a world matrix (mirroring shows up as a half turn).
void Decompose(const Affine2D& m, float& angle, float& sx, float& sy);

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

b2AABB AabbOf(const WorldShape2D& s);
inline b2AABB Union(const b2AABB& a, const b2AABB& b) {
    b2AABB u;
    u.Combine(a, b);
    return u;
}
inline bool AabbsOverlap(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
           a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
}
inline bool AabbContains(const b2AABB& outer, const b2AABB& inner) {
    return outer.lowerBound.x <= inner.lowerBound.x && outer.lowerBound.y <= inner.lowerBound.y &&
           inner.upperBound.x <= outer.upperBound.x && inner.upperBound.y <= outer.upperBound.y;
}

// Exact tests in world space; touching counts, so a box of zero thickness overlaps steadily.
bool ShapesOverlap(const WorldShape2D& a, const WorldShape2D& b);
bool ShapeContains(const WorldShape2D& s, Vec2 p);

// The shape as a Box2D shape in world coordinates (to be used with the identity transform).
struct B2Shape {
    b2PolygonShape polygon;
    b2CircleShape circle;
    bool isCircle = false;
    void Set(const WorldShape2D& s);
    const b2Shape& get() const {
        return isCircle ? static_cast<const b2Shape&>(circle)
                        : static_cast<const b2Shape&>(polygon);
    }
};

// Whether b, moving by moveB relative to a (both as they were before the move), comes into
// contact with a along the way; scale turns world units into units of which a hundredth is a
// negligible gap.
bool SweptHit(const WorldShape2D& a, const WorldShape2D& b, Vec2 moveB, float scale);

}  // namespace hl::physics_detail

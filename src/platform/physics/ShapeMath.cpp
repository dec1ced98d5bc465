#include "platform/physics/ShapeMath.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>

namespace hl::physics_detail {

namespace {

struct Axes {
    Vec2 u, v;  // the box's local x and y in world space
};

Axes AxesOf(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return {{c, s}, {-s, c}};
}

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Half the box's extent along the unit axis n.
float Reach(const WorldShape2D& box, const Axes& ax, Vec2 n) {
    return box.halfExtents.x * std::fabs(Dot(ax.u, n)) +
           box.halfExtents.y * std::fabs(Dot(ax.v, n));
}

// Touching within rounding counts: a spun box of zero thickness lying along another must not
// flicker in and out with the last bits of its sine.
constexpr float kTouchTolerance = 1e-5f;

bool BoxesOverlap(const WorldShape2D& a, const WorldShape2D& b) {
    const Axes aa = AxesOf(a.angle), ab = AxesOf(b.angle);
    const Vec2 d = b.center - a.center;
    const float slack = kTouchTolerance * (std::fabs(d.x) + std::fabs(d.y) + a.halfExtents.x +
                                           a.halfExtents.y + b.halfExtents.x + b.halfExtents.y);
    for (Vec2 n : {aa.u, aa.v, ab.u, ab.v})
        if (std::fabs(Dot(d, n)) > Reach(a, aa, n) + Reach(b, ab, n) + slack) return false;
    return true;
}

bool CircleBoxOverlap(const WorldShape2D& circle, const WorldShape2D& box) {
    const Axes ax = AxesOf(box.angle);
    const Vec2 d = circle.center - box.center;
    float lx = Dot(d, ax.u), ly = Dot(d, ax.v);
    float dx = lx - std::clamp(lx, -box.halfExtents.x, box.halfExtents.x);
    float dy = ly - std::clamp(ly, -box.halfExtents.y, box.halfExtents.y);
    return dx * dx + dy * dy <= circle.radius * circle.radius;
}

}  // namespace

bool LiveInScene(const Component& c) {
    if (!c.IsAlive() || !c.enabled || c.IsDestroyRequested()) return false;
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        if (!o->activeSelf() || o->destroyRequested()) return false;
    return true;
}

void Decompose(const Affine2D& m, float& angle, float& sx, float& sy) {
    sx = std::hypot(m.a, m.b);
    if (sx > 0) {
        angle = std::atan2(m.b, m.a);
        sy = std::fabs(m.a * m.d - m.b * m.c) / sx;
    } else {
        sy = std::hypot(m.c, m.d);
        angle = sy > 0 ? std::atan2(-m.c, m.d) : 0.0f;
    }
}

b2AABB AabbOf(const WorldShape2D& s) {
    Vec2 ext;
    if (s.circle) {
        ext = {s.radius, s.radius};
    } else {
        float c = std::fabs(std::cos(s.angle)), sn = std::fabs(std::sin(s.angle));
        ext = {c * s.halfExtents.x + sn * s.halfExtents.y,
               sn * s.halfExtents.x + c * s.halfExtents.y};
    }
    return {ToB2(s.center - ext), ToB2(s.center + ext)};
}

bool ShapesOverlap(const WorldShape2D& a, const WorldShape2D& b) {
    if (a.circle && b.circle) {
        Vec2 d = b.center - a.center;
        float r = a.radius + b.radius;
        return Dot(d, d) <= r * r;
    }
    if (a.circle) return CircleBoxOverlap(a, b);
    if (b.circle) return CircleBoxOverlap(b, a);
    return BoxesOverlap(a, b);
}

bool ShapeContains(const WorldShape2D& s, Vec2 p) {
    Vec2 d = p - s.center;
    if (s.circle) return Dot(d, d) <= s.radius * s.radius;
    const Axes ax = AxesOf(s.angle);
    return std::fabs(Dot(d, ax.u)) <= s.halfExtents.x && std::fabs(Dot(d, ax.v)) <= s.halfExtents.y;
}

void B2Shape::Set(const WorldShape2D& s) {
    isCircle = s.circle;
    if (s.circle) {
        circle.m_p = ToB2(s.center);
        circle.m_radius = s.radius;
        return;
    }
    polygon.SetAsBox(s.halfExtents.x, s.halfExtents.y, ToB2(s.center), s.angle);
    polygon.m_radius = 0;  // the exact box, without Box2D's contact skin
}

bool SweptHit(const WorldShape2D& a, const WorldShape2D& b, Vec2 moveB, float scale) {
    // Box2D's polygon skin and stopping distance are sized for metres; in world units they would
    // count boxes a pixel apart as touching. Cast in the caller's finer units, without the skin.
    auto scaled = [scale](WorldShape2D s) {
        s.center = s.center * scale;
        s.halfExtents = s.halfExtents * scale;
        s.radius *= scale;
        return s;
    };
    B2Shape sa, sb;
    sa.Set(scaled(a));
    sb.Set(scaled(b));
    sa.polygon.m_radius = 0;
    sb.polygon.m_radius = 0;
    moveB = moveB * scale;
    b2ShapeCastInput in;
    in.proxyA.Set(&sa.get(), 0);
    in.proxyB.Set(&sb.get(), 0);
    in.transformA.SetIdentity();
    in.transformB.SetIdentity();
    in.translationB = ToB2(moveB);
    b2ShapeCastOutput out;
    return b2ShapeCast(&out, &in) && out.lambda <= 1.0f;
}

}  // namespace hl::physics_detail

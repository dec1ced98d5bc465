/*
 * Turns collider components into world-space shapes, passes the life-cycle events of colliders and
 * rigid bodies on to the physics system, and registers these components and the camera with the
 * component registry. Shapes are worked out from the Transform on each call, so no placement is
 * cached here. Waking and enabling go through Physics2D::Instance(), which creates the system on
 * demand; leaving goes through Find(), so teardown never creates one.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/Physics2D.h"
#include "platform/physics/ShapeMath.h"
#include "platform/scene/ComponentRegistry.h"

namespace hl {

using physics_detail::AabbOf;
using physics_detail::Decompose;
using physics_detail::FromB2;
using physics_detail::ShapeContains;
using physics_detail::ToB2;

// ---------------------------------------------------------------- colliders

Bounds2D Collider2D::bounds() const {
    b2AABB box = AabbOf(worldShape());
    return {FromB2(box.lowerBound), FromB2(box.upperBound)};
}

bool Collider2D::OverlapPoint(Vec2 point) const { return ShapeContains(worldShape(), point); }

// Covers a collider that still holds a slot when it is freed; with slot_ null the engine is not
// even looked up.
Collider2D::~Collider2D() {
    if (!slot_) return;
    if (Physics2D* p = Physics2D::Find()) p->RemoveCollider(*this);
}
void Collider2D::Awake() { Physics2D::Instance().AddCollider(*this); }
// Makes the same call as Awake, so adding a collider has to stay harmless when repeated.
void Collider2D::OnEnable() { Physics2D::Instance().AddCollider(*this); }
void Collider2D::OnDisable() {
    if (Physics2D* p = Physics2D::Find()) p->TakeOutCollider(*this);
}
void Collider2D::OnDestroy() {
    if (Physics2D* p = Physics2D::Find()) p->RemoveCollider(*this);
}

WorldShape2D BoxCollider2D::worldShape() const {
    Affine2D m = transform().WorldMatrix();
    WorldShape2D s;
    float sx, sy;
    Decompose(m, s.angle, sx, sy);
    // The offset is in local units, so it takes the object's spin and scale before the translation
    // is added.
    Vec2 off = m.ApplyVector(offset);
    s.center = {m.tx + off.x, m.ty + off.y};
    s.z = m.tz;
    // Absolute sizes keep the extents from turning negative: size.x of -2 at scale 3 gives 2 * 3 *
    // 0.5 = 3.
    s.halfExtents = {std::fabs(size.x) * sx * 0.5f, std::fabs(size.y) * sy * 0.5f};
    return s;
}

WorldShape2D CircleCollider2D::worldShape() const {
    Affine2D m = transform().WorldMatrix();
    WorldShape2D s;
    s.circle = true;
    float sx, sy;
    Decompose(m, s.angle, sx, sy);
    Vec2 off = m.ApplyVector(offset);
    s.center = {m.tx + off.x, m.ty + off.y};
    s.z = m.tz;
    // The two lengths are the world scales of the local axes. The shape stays a circle under
    // uneven scale: radius 0.5 with scales 2 and 3 gives 1.5.
    s.radius = std::fabs(radius) * std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    return s;
}

// ---------------------------------------------------------------- rigid bodies

Vec2 Rigidbody2D::velocity() const {
    return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    // Stored even while a body exists, though velocity() reads this copy only when there is none.
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(ToB2(v));
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (isKinematic) return;
    if (mode == ForceMode2D::Impulse) {
        // Without a body the division happens here: an impulse of 4 on mass 2 adds 2 to the
        // velocity. The floor of 1e-4 avoids dividing by a zero mass.
        if (body_)
            body_->ApplyLinearImpulseToCenter(ToB2(force), true);
        else
            velocity_ = velocity_ + force / std::max(mass, 1e-4f);
        return;
    }
    // The true argument wakes a sleeping body; without a body, forces add up in pendingForce_.
    if (body_)
        body_->ApplyForceToCenter(ToB2(force), true);
    else
        pendingForce_ = pendingForce_ + force;
}

void Rigidbody2D::Awake() { Physics2D::Instance().AddRigidbody(*this); }
void Rigidbody2D::OnEnable() { Physics2D::Instance().AddRigidbody(*this); }
void Rigidbody2D::OnDestroy() {
    if (Physics2D* p = Physics2D::Find()) p->RemoveRigidbody(*this);
}

// ---------------------------------------------------------------- registration

void RegisterPhysicsComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<Camera>("Camera")
        .Field("enabled", &Camera::enabled)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearBackground", &Camera::clearBackground)
        .Custom("cullingMask", [](Camera& cam, const nlohmann::json& j, FieldContext& ctx) {
            // A list of layer names ([] sees nothing); a whole number is taken as the bit mask.
            if (j.is_number_integer()) {
                // Read as 64 bits first, so -1 and 4294967295 both become a mask with all 32 bits
                // set.
                cam.cullingMask = static_cast<uint32_t>(j.get<int64_t>());
                return;
            }
            if (!j.is_array()) ctx.Fail("expected a list of layer names, got " + j.dump());
            // Each name sets the bit of its layer index: indices 0 and 5 give 1 + 32 = 33.
            uint32_t mask = 0;
            for (auto& v : j) {
                if (!v.is_string()) ctx.Fail("expected a layer name, got " + v.dump());
                mask |= 1u << Layers::Index(v.get<std::string>());
            }
            cam.cullingMask = mask;
        });
    r.Register<BoxCollider2D>("BoxCollider2D")
        .Field("enabled", &BoxCollider2D::enabled)
        .Field("isTrigger", &BoxCollider2D::isTrigger)
        .Field("offset", &BoxCollider2D::offset)
        .Field("size", &BoxCollider2D::size);
    r.Register<CircleCollider2D>("CircleCollider2D")
        .Field("enabled", &CircleCollider2D::enabled)
        .Field("isTrigger", &CircleCollider2D::isTrigger)
        .Field("offset", &CircleCollider2D::offset)
        .Field("radius", &CircleCollider2D::radius);
    r.Register<Rigidbody2D>("Rigidbody2D")
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("mass", &Rigidbody2D::mass)
        .Field("isKinematic", &Rigidbody2D::isKinematic);
}

}  // namespace hl

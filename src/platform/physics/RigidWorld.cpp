/*
 * Simulates rigid bodies in a fixtureless Box2D world and keeps each body and its object's
 * transform in agreement. Components enter and leave the entry list at will, but Sync alone
 * creates bodies, so it has to run before Step for a new component to move. Each entry stores the
 * pose of both sides as of their last agreement; Sync reads a difference on the transform side as
 * a move by hand, and Step passes on a difference on the body side as simulated motion. Velocity
 * is carried over in the component while it has no body.
 */
#include "platform/physics/RigidWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/ShapeMath.h"

namespace hl::physics_detail {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr int kMaxSubSteps = 16;

void PoseOf(const GameObject& obj, b2Vec2& pos, float& angle) {
    Affine2D m = obj.transform().WorldMatrix();
    float sx, sy;
    Decompose(m, angle, sx, sy);
    pos = {m.tx, m.ty};
}

}  // namespace

RigidWorld::RigidWorld() {
    // A sleeping body is left out of the solver until something wakes it, and changing the gravity
    // scale does not.
    world_.SetAllowSleeping(false);
    world_.SetAutoClearForces(false);  // forces last over every sub-step of a frame
}

// Clearing first resets the components' body_ pointers, which would otherwise dangle once the
// world is gone.
RigidWorld::~RigidWorld() { Clear(); }

void RigidWorld::Add(Rigidbody2D& rb) {
    for (auto& e : entries_)
        if (e->rb.Get() == &rb) return;
    auto e = std::make_unique<Entry>();
    e->rb = Ref<Rigidbody2D>(&rb);
    e->object = Ref<GameObject>(&rb.gameObject());
    entries_.push_back(std::move(e));
}

void RigidWorld::Remove(Rigidbody2D& rb) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if ((*it)->rb.Get() == &rb) {
            DestroyBody(**it);
            entries_.erase(it);
            break;
        }
    rb.body_ = nullptr;
}

void RigidWorld::Clear() {
    for (auto& e : entries_) DestroyBody(*e);
    entries_.clear();
}

int RigidWorld::BodyCount() const {
    int n = 0;
    for (auto& e : entries_) n += e->body != nullptr;
    return n;
}

void RigidWorld::CreateBody(Entry& e) {
    Rigidbody2D& rb = *e.rb.Get();
    b2BodyDef def;
    def.type = rb.isKinematic ? b2_kinematicBody : b2_dynamicBody;
    PoseOf(*e.object.Get(), def.position, def.angle);
    def.linearVelocity = ToB2(rb.velocity_);
    e.body = world_.CreateBody(&def);
    // Both sides start out agreeing, so the next Sync sees no move by hand.
    e.bodyPos = e.transformPos = def.position;
    e.bodyAngle = e.transformAngle = def.angle;
    rb.body_ = e.body;
    ApplySettings(e, rb);
    if (rb.pendingForce_ != Vec2{}) e.body->ApplyForceToCenter(ToB2(rb.pendingForce_), true);
    // Cleared once handed over, so a body created again later does not get the same push twice.
    rb.pendingForce_ = {};
}

void RigidWorld::DestroyBody(Entry& e) {
    if (!e.body) return;
    if (Rigidbody2D* rb = e.rb.Get()) {
        // Read before the body is freed; CreateBody starts the next body with this velocity, so
        // disabling and enabling keeps the motion.
        rb->velocity_ = FromB2(e.body->GetLinearVelocity());
        rb->body_ = nullptr;
    }
    world_.DestroyBody(e.body);
    e.body = nullptr;
}

void RigidWorld::ApplySettings(Entry& e, const Rigidbody2D& rb) {
    b2BodyType type = rb.isKinematic ? b2_kinematicBody : b2_dynamicBody;
    if (e.body->GetType() != type) e.body->SetType(type);  // resets the mass
    if (e.body->GetGravityScale() != rb.gravityScale) e.body->SetGravityScale(rb.gravityScale);
    const float mass = std::max(rb.mass, 1e-4f);
    // Box2D reports zero mass for kinematic bodies, so comparing theirs would never settle.
    if (type == b2_dynamicBody && e.body->GetMass() != mass) {
        b2MassData md;
        md.mass = mass;
        md.center = b2Vec2(0, 0);
        md.I = 0;  // nothing applies torque to a body without fixtures
        e.body->SetMassData(&md);
    }
}

void RigidWorld::Sync() {
    for (size_t i = 0; i < entries_.size();) {
        Entry& e = *entries_[i];
        Rigidbody2D* rb = e.rb.Get();
        if (!rb) {  // freed without passing OnDestroy
            DestroyBody(e);
            entries_.erase(entries_.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
        // One body per object: the first rigid body on it wins.
        bool first = true;
        // Entries before this one are already settled in this pass: if an earlier one just lost
        // its body, this one takes over at once. With i already advanced, entry 2 has i = 3 and j
        // checks 0 and 1.
        for (size_t j = 0; j + 1 < i && first; ++j)
            first = !(entries_[j]->body && entries_[j]->object == e.object);
        if (!LiveInScene(*rb) || !first) {
            DestroyBody(e);
            continue;
        }
        if (!e.body) {
            CreateBody(e);
            continue;
        }
        ApplySettings(e, *rb);
        b2Vec2 pos;
        float angle;
        PoseOf(*e.object.Get(), pos, angle);
        // Exact comparison works because the stored pose came from PoseOf on the same transform.
        if (pos != e.transformPos || angle != e.transformAngle) {
            // Moved by hand since the last step: teleport, keeping the velocity.
            e.body->SetTransform(pos, angle);
            e.bodyPos = e.transformPos = pos;
            e.bodyAngle = e.transformAngle = angle;
        }
    }
}

void RigidWorld::Step(float dt, Vec2 gravity) {
    if (BodyCount() == 0) return;
    world_.SetGravity(ToB2(gravity));
    // Box2D caps a body's travel per step; sub-step so fast bodies keep their speed.
    float travel = 0;
    for (auto& e : entries_)
        if (e->body) {
            // Adds the speed gravity can give over the whole dt: 10 units/s with gravity 9.81,
            // scale 1 and dt 0.02 counts as about 10.2.
            float speed = e->body->GetLinearVelocity().Length() +
                          gravity.Length() * std::fabs(e->body->GetGravityScale()) * dt;
            travel = std::max(travel, speed * dt);
        }
    // Aims at half the cap per sub-step: a travel of 1.2 times b2_maxTranslation gives ceil(2.4) =
    // 3 steps. Bodies at rest still get one step, and kMaxSubSteps bounds the cost for very fast
    // ones.
    int steps = std::clamp(static_cast<int>(std::ceil(travel / (0.5f * b2_maxTranslation))), 1,
                           kMaxSubSteps);
    for (int i = 0; i < steps; ++i)
        world_.Step(dt / static_cast<float>(steps), kVelocityIterations, kPositionIterations);
    world_.ClearForces();

    for (auto& ep : entries_) {
        Entry& e = *ep;
        Rigidbody2D* rb = e.rb.Get();
        GameObject* obj = e.object.Get();
        if (!e.body || !rb || !obj) continue;
        b2Vec2 p = e.body->GetPosition();
        float a = e.body->GetAngle();
        Transform& t = obj->transform();
        if (p != e.bodyPos) t.SetPosition(Vec3(p.x, p.y, t.position().z));
        // Adds only the change, since the body's angle runs on past a full turn while PoseOf's
        // wraps, and the transform's angle is local. A change of 0.1 rad adds about 5.7 degrees.
        if (a != e.bodyAngle) t.localEulerAngles.z += (a - e.bodyAngle) / kDegToRad;
        e.bodyPos = p;
        e.bodyAngle = a;
        // Read back after the writes, so that rounding in the transform is not taken for a move by
        // hand in the next Sync.
        PoseOf(*obj, e.transformPos, e.transformAngle);
        rb->velocity_ = FromB2(e.body->GetLinearVelocity());
    }
}

}  // namespace hl::physics_detail

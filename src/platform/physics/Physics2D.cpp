#include "platform/physics/Physics2D.h"

#include <box2d/box2d.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <unordered_map>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Time.h"

namespace hl {

namespace physics_detail {

// Geometry of a fixture in its body's frame; a change rebuilds the fixture's shape in place.
struct ShapeKey {
    bool circle = false;
    b2Vec2 center{0, 0};
    float hx = 0, hy = 0, radius = 0;
    bool sensor = true;
    bool operator==(const ShapeKey& o) const {
        return circle == o.circle && center == o.center && hx == o.hx && hy == o.hy &&
               radius == o.radius && sensor == o.sensor;
    }
};

struct BodyEntry;

// One registered collider. Its address is the fixture's user data, so it must not move.
struct ColliderSlot {
    Ref<Collider2D> collider;
    b2Fixture* fixture = nullptr;
    BodyEntry* entry = nullptr;
    ShapeKey built;
};

// A scene object's pose as the physics world sees it: world position and spin of its matrix.
struct Pose {
    b2Vec2 pos{0, 0};
    float angle = 0;
    float z = 0;
    bool operator==(const Pose& o) const { return pos == o.pos && angle == o.angle; }
};

// One body per scene object that has live colliders or a live rigid body.
struct BodyEntry {
    Ref<GameObject> object;
    GameObject* raw = nullptr;
    b2Body* body = nullptr;
    Ref<Rigidbody2D> rigidbody;  // simulating the body, if any
    Rigidbody2D* wantedRigidbody = nullptr;
    bool used = false;
    bool shapesChanged = false;
    bool massDirty = true;
    uint64_t poseGeneration = 0;
    Pose pose;  // cached for the current sync pass
    // Rigid bodies: the body pose and the Transform pose when the two last agreed.
    b2Vec2 bodyPos{0, 0};
    float bodyAngle = 0;
    Pose transformPose;
};

}  // namespace physics_detail

using physics_detail::BodyEntry;
using physics_detail::ColliderSlot;
using physics_detail::Pose;
using physics_detail::ShapeKey;

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr int kMaxSubSteps = 16;

// Alive, enabled, not awaiting destruction, and every object up the tree active and staying.
bool LiveInScene(const Component& c) {
    if (!c.IsAlive() || !c.enabled || c.IsDestroyRequested()) return false;
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        if (!o->activeSelf() || o->destroyRequested()) return false;
    return true;
}

bool InMask(const Collider2D& c, uint32_t mask) {
    return (mask >> (static_cast<unsigned>(c.gameObject().layer) & 31u)) & 1u;
}

// Box2D filter bits are 16 wide; layers above 15 share the top bit (every layer collides with
// every other, so only queries need the exact layer, and they read it from the object).
uint16_t CategoryBits(int layer) {
    return layer >= 0 && layer < 16 ? static_cast<uint16_t>(1u << layer) : uint16_t{0x8000};
}

// Spin and the two axis scales of a world matrix (mirroring shows up as a half turn).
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

Pose PoseOf(const GameObject& obj) {
    Affine2D m = obj.transform().WorldMatrix();
    Pose p;
    float sx, sy;
    Decompose(m, p.angle, sx, sy);
    p.pos = {m.tx, m.ty};
    p.z = m.tz;
    return p;
}

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
b2Vec2 Rotate(b2Vec2 v, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Pre-order position of a component in the scene: sibling indices from the root, then the
// component's index on its object.
struct TreeKey {
    std::vector<int> path;
    int component = 0;
    bool operator<(const TreeKey& o) const {
        if (path != o.path)
            return std::lexicographical_compare(path.begin(), path.end(), o.path.begin(),
                                                o.path.end());
        return component < o.component;
    }
};

TreeKey KeyOf(const Component& c, const std::vector<GameObject*>& roots) {
    TreeKey k;
    const GameObject* o = &c.gameObject();
    for (; o->parent(); o = o->parent()) k.path.push_back(o->transform().GetSiblingIndex());
    auto it = std::find(roots.begin(), roots.end(), o);
    k.path.push_back(it == roots.end() ? static_cast<int>(roots.size())
                                       : static_cast<int>(it - roots.begin()));
    std::reverse(k.path.begin(), k.path.end());
    const auto& comps = c.gameObject().Components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == &c) k.component = static_cast<int>(i);
    return k;
}

// Sorts items by a primary key, ties by tree order of their collider.
template <class T, class Primary>
void SortByTree(std::vector<T>& items, Collider2D* (*colliderOf)(const T&), Primary primary) {
    if (items.size() < 2) return;
    auto roots = Engine::Get().Roots();
    std::vector<std::pair<TreeKey, size_t>> keys;
    keys.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        keys.emplace_back(KeyOf(*colliderOf(items[i]), roots), i);
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        auto pa = primary(items[a]), pb = primary(items[b]);
        if (pa != pb) return pa < pb;
        return keys[a].first < keys[b].first;
    });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (size_t i : order) sorted.push_back(items[i]);
    items = std::move(sorted);
}

Collider2D* HitCollider(const RaycastHit2D& h) { return h.collider; }
Collider2D* SelfCollider(Collider2D* const& c) { return c; }

ColliderSlot* SlotOf(b2Fixture* f) {
    return reinterpret_cast<ColliderSlot*>(f->GetUserData().pointer);
}

struct AabbCollector : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

}  // namespace

// ---------------------------------------------------------------- world

struct Physics2D::Impl : b2ContactListener {
    struct ContactEvent {
        Ref<Collider2D> a, b;
        bool trigger = false;
    };

    b2World world{b2Vec2(0, -9.81f)};
    std::vector<std::unique_ptr<ColliderSlot>> slots;
    std::vector<Ref<Rigidbody2D>> rigidbodies;
    std::vector<std::unique_ptr<BodyEntry>> entries;  // creation order keeps runs reproducible
    std::unordered_map<const GameObject*, BodyEntry*> byObject;
    std::vector<ContactEvent> pending;
    uint64_t syncGeneration = 0;

    Impl() {
        world.SetContactListener(this);
        // Transform-driven bodies never move by themselves; asleep, their contacts would not
        // update.
        world.SetAllowSleeping(false);
        world.SetAutoClearForces(false);  // forces last over every sub-step of a frame
    }

    ~Impl() override { world.SetContactListener(nullptr); }

    // Only queues: the world is locked here, so nothing may be created, destroyed or called.
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        ColliderSlot* sa = SlotOf(fa);
        ColliderSlot* sb = SlotOf(fb);
        if (!sa || !sb) return;
        pending.push_back({sa->collider, sb->collider, fa->IsSensor() || fb->IsSensor()});
    }

    // --- bodies

    BodyEntry& EntryFor(GameObject& obj) {
        auto it = byObject.find(&obj);
        if (it != byObject.end()) {
            if (it->second->object.Get() == &obj) return *it->second;
            DestroyEntry(*it->second);  // a dead object's entry at a reused address
        }
        auto e = std::make_unique<BodyEntry>();
        e->object = Ref<GameObject>(&obj);
        e->raw = &obj;
        Pose p = PoseOf(obj);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.gravityScale = 0;
        def.position = p.pos;
        def.angle = p.angle;
        e->body = world.CreateBody(&def);
        e->pose = p;
        e->poseGeneration = syncGeneration;
        e->transformPose = p;
        e->bodyPos = p.pos;
        e->bodyAngle = p.angle;
        BodyEntry* raw = e.get();
        entries.push_back(std::move(e));
        byObject[&obj] = raw;
        return *raw;
    }

    const Pose& PoseFor(BodyEntry& e) {
        if (e.poseGeneration != syncGeneration) {
            e.pose = PoseOf(*e.raw);
            e.poseGeneration = syncGeneration;
        }
        return e.pose;
    }

    // The body goes back to following its Transform.
    void DetachRigidbody(BodyEntry& e) {
        if (Rigidbody2D* rb = e.rigidbody.Get()) {
            rb->velocity_ = FromB2(e.body->GetLinearVelocity());
            rb->body_ = nullptr;
        }
        e.rigidbody.Reset();
        if (e.body->GetType() != b2_dynamicBody) e.body->SetType(b2_dynamicBody);
        e.body->SetGravityScale(0);
        e.body->SetLinearVelocity(b2Vec2(0, 0));
        e.body->SetAngularVelocity(0);
        e.shapesChanged = true;
    }

    // Removes the body and its fixtures; the entry object is freed.
    void DestroyEntry(BodyEntry& e) {
        for (auto& s : slots)
            if (s->entry == &e) {
                s->fixture = nullptr;
                s->entry = nullptr;
            }
        DetachRigidbody(e);
        world.DestroyBody(e.body);
        auto it = byObject.find(e.raw);
        if (it != byObject.end() && it->second == &e) byObject.erase(it);
        entries.erase(
            std::remove_if(entries.begin(), entries.end(), [&](auto& p) { return p.get() == &e; }),
            entries.end());
    }

    // --- fixtures

    ShapeKey KeyFor(const Collider2D& c, const Pose& pose) {
        WorldShape2D ws = c.worldShape();
        ShapeKey k;
        k.circle = ws.circle;
        k.center = Rotate(b2Vec2(ws.center.x - pose.pos.x, ws.center.y - pose.pos.y), -pose.angle);
        k.hx = ws.halfExtents.x;
        k.hy = ws.halfExtents.y;
        k.radius = ws.radius;
        k.sensor = c.isTrigger;
        return k;
    }

    static void ShapeFromKey(b2Shape& shape, const ShapeKey& k) {
        if (k.circle) {
            auto& c = static_cast<b2CircleShape&>(shape);
            c.m_p = k.center;
            c.m_radius = k.radius;
        } else {
            auto& p = static_cast<b2PolygonShape&>(shape);
            p.SetAsBox(k.hx, k.hy, k.center, 0);
            // Triggers test the exact box; solid boxes keep Box2D's contact skin.
            p.m_radius = k.sensor ? 0.0f : b2_polygonRadius;
        }
    }

    void DestroyFixture(ColliderSlot& s) {
        if (s.fixture && s.entry) {
            s.entry->body->DestroyFixture(s.fixture);
            s.entry->massDirty = true;
        }
        s.fixture = nullptr;
        s.entry = nullptr;
    }

    void SyncFixture(ColliderSlot& s, Collider2D& c, BodyEntry& e) {
        if (s.entry && s.entry != &e) DestroyFixture(s);
        ShapeKey key = KeyFor(c, PoseFor(e));
        uint16_t category = CategoryBits(c.gameObject().layer);
        if (!s.fixture) {
            b2CircleShape circle;
            b2PolygonShape poly;
            b2Shape& shape =
                key.circle ? static_cast<b2Shape&>(circle) : static_cast<b2Shape&>(poly);
            ShapeFromKey(shape, key);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.isSensor = key.sensor;
            fd.density = 0;  // mass comes from the Rigidbody2D
            fd.friction = 0.4f;
            fd.filter.categoryBits = category;
            fd.userData.pointer = reinterpret_cast<uintptr_t>(&s);
            s.fixture = e.body->CreateFixture(&fd);
            s.entry = &e;
            s.built = key;
            e.shapesChanged = true;
            e.massDirty = true;
            return;
        }
        if (!(key == s.built)) {
            // In place, so a resized or rescaled collider keeps its contacts (no new entry).
            ShapeFromKey(*s.fixture->GetShape(), key);
            if (key.sensor != s.built.sensor) s.fixture->SetSensor(key.sensor);
            s.built = key;
            e.shapesChanged = true;
            e.massDirty = true;
        }
        if (s.fixture->GetFilterData().categoryBits != category) {
            b2Filter f = s.fixture->GetFilterData();
            f.categoryBits = category;
            s.fixture->SetFilterData(f);
        }
    }

    void ApplyMass(BodyEntry& e, const Rigidbody2D& rb) {
        // Inertia from the shapes at uniform density, scaled to the requested mass.
        float area = 0, inertia = 0;
        for (auto& s : slots) {
            if (s->entry != &e || !s->fixture) continue;
            const ShapeKey& k = s->built;
            float c2 = b2Dot(k.center, k.center);
            if (k.circle) {
                float a = b2_pi * k.radius * k.radius;
                area += a;
                inertia += a * (0.5f * k.radius * k.radius + c2);
            } else {
                float a = 4 * k.hx * k.hy;
                area += a;
                inertia += a * ((k.hx * k.hx + k.hy * k.hy) / 3.0f + c2);
            }
        }
        b2MassData md;
        md.mass = std::max(rb.mass, 1e-4f);
        md.center = b2Vec2(0, 0);
        md.I = area > 0 ? inertia * md.mass / area : 0.0f;
        e.body->SetMassData(&md);
        e.massDirty = false;
    }

    // --- synchronisation

    void SyncAll() {
        ++syncGeneration;
        for (auto& e : entries) {
            e->used = false;
            e->wantedRigidbody = nullptr;
        }

        rigidbodies.erase(
            std::remove_if(rigidbodies.begin(), rigidbodies.end(), [](auto& r) { return !r; }),
            rigidbodies.end());
        for (auto& ref : rigidbodies) {
            Rigidbody2D* rb = ref.Get();
            if (!LiveInScene(*rb)) continue;
            BodyEntry& e = EntryFor(rb->gameObject());
            e.used = true;
            if (!e.wantedRigidbody) e.wantedRigidbody = rb;  // the first one on an object wins
        }

        for (size_t i = 0; i < slots.size();) {
            ColliderSlot& s = *slots[i];
            Collider2D* c = s.collider.Get();
            if (!c) {  // freed without passing OnDestroy
                DestroyFixture(s);
                slots.erase(slots.begin() + static_cast<long>(i));
                continue;
            }
            ++i;
            if (!LiveInScene(*c)) {
                DestroyFixture(s);
                continue;
            }
            BodyEntry& e = EntryFor(c->gameObject());
            e.used = true;
            SyncFixture(s, *c, e);
        }

        std::vector<BodyEntry*> unused;
        for (auto& ep : entries) {
            BodyEntry& e = *ep;
            if (!e.used || !e.object) {
                unused.push_back(&e);
                continue;
            }
            SyncBody(e);
        }
        for (BodyEntry* e : unused) DestroyEntry(*e);
    }

    void SyncBody(BodyEntry& e) {
        b2Body* body = e.body;
        const Pose& pose = PoseFor(e);
        if (e.rigidbody.Get() != e.wantedRigidbody) {
            DetachRigidbody(e);
            if (Rigidbody2D* rb = e.wantedRigidbody) {
                e.rigidbody = Ref<Rigidbody2D>(rb);
                rb->body_ = body;
                body->SetTransform(pose.pos, pose.angle);
                e.transformPose = pose;
                e.bodyPos = pose.pos;
                e.bodyAngle = pose.angle;
                e.massDirty = true;
                e.shapesChanged = false;
                SyncRigidSettings(e, *rb);
                body->SetLinearVelocity(ToB2(rb->velocity_));
                if (rb->pendingForce_ != Vec2{})
                    body->ApplyForceToCenter(ToB2(rb->pendingForce_), true);
                rb->pendingForce_ = {};
                return;
            }
        }

        if (Rigidbody2D* rb = e.rigidbody.Get()) {
            SyncRigidSettings(e, *rb);
            if (!(pose == e.transformPose)) {
                // Moved by hand since the last step: teleport, keeping the velocity.
                body->SetTransform(pose.pos, pose.angle);
                e.transformPose = pose;
                e.bodyPos = pose.pos;
                e.bodyAngle = pose.angle;
            } else if (e.shapesChanged) {
                body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes the proxies
            }
            e.shapesChanged = false;
            return;
        }

        if (e.shapesChanged || body->GetPosition() != pose.pos || body->GetAngle() != pose.angle)
            body->SetTransform(pose.pos, pose.angle);
        body->SetLinearVelocity(b2Vec2(0, 0));
        body->SetAngularVelocity(0);
        e.shapesChanged = false;
    }

    void SyncRigidSettings(BodyEntry& e, const Rigidbody2D& rb) {
        b2BodyType type = rb.isKinematic ? b2_kinematicBody : b2_dynamicBody;
        if (e.body->GetType() != type) {
            e.body->SetType(type);
            e.massDirty = true;
        }
        if (e.body->GetGravityScale() != rb.gravityScale) e.body->SetGravityScale(rb.gravityScale);
        if (type == b2_dynamicBody &&
            (e.massDirty || e.body->GetMass() != std::max(rb.mass, 1e-4f)))
            ApplyMass(e, rb);
    }

    // --- stepping

    void Step(float dt, Vec2 gravity) {
        world.SetGravity(ToB2(gravity));
        // Box2D caps a body's travel per step; sub-step so fast bodies keep their speed.
        float travel = 0;
        for (auto& e : entries)
            if (Rigidbody2D* rb = e->rigidbody.Get()) {
                float speed = e->body->GetLinearVelocity().Length() +
                              gravity.Length() * std::fabs(rb->gravityScale) * dt;
                travel = std::max(travel, speed * dt);
            }
        int steps = std::clamp(static_cast<int>(std::ceil(travel / (0.5f * b2_maxTranslation))), 1,
                               kMaxSubSteps);
        for (int i = 0; i < steps; ++i)
            world.Step(dt / steps, kVelocityIterations, kPositionIterations);
        world.ClearForces();
    }

    void PullBack() {
        for (auto& ep : entries) {
            BodyEntry& e = *ep;
            Rigidbody2D* rb = e.rigidbody.Get();
            GameObject* obj = e.object.Get();
            if (!rb || !obj) continue;
            b2Vec2 p = e.body->GetPosition();
            float a = e.body->GetAngle();
            Transform& t = obj->transform();
            if (p != e.bodyPos) t.SetPosition(Vec3(p.x, p.y, t.position().z));
            if (a != e.bodyAngle) t.localEulerAngles.z += (a - e.bodyAngle) / kDegToRad;
            e.bodyPos = p;
            e.bodyAngle = a;
            e.transformPose = PoseOf(*obj);
            rb->velocity_ = FromB2(e.body->GetLinearVelocity());
        }
    }

    void Deliver() {
        auto events = std::move(pending);
        pending.clear();
        for (auto& ev : events) {
            auto bothLive = [&] {
                Collider2D* a = ev.a.Get();
                Collider2D* b = ev.b.Get();
                return a && b && LiveInScene(*a) && LiveInScene(*b);
            };
            // Each side is told only while both colliders are still in play, so a handler that
            // removes one (a bullet spending itself) cancels what is left of the contact.
            if (!bothLive()) continue;
            Send(*ev.a.Get(), *ev.b.Get(), ev.trigger);
            if (!bothLive()) continue;
            Send(*ev.b.Get(), *ev.a.Get(), ev.trigger);
        }
    }

    static void Send(Collider2D& self, Collider2D& other, bool trigger) {
        if (trigger)
            self.gameObject().SendMessage("OnTriggerEnter2D", MessageArg(&other));
        else
            self.gameObject().SendMessage(
                "OnCollisionEnter2D", MessageArg(Collision2D{&other, &self, &other.gameObject()}));
    }

    // --- queries

    std::vector<b2Fixture*> FixturesIn(const b2AABB& box) {
        AabbCollector q;
        world.QueryAABB(&q, box);
        return std::move(q.found);
    }

    static Collider2D* Usable(b2Fixture* f, uint32_t mask) {
        ColliderSlot* s = SlotOf(f);
        Collider2D* c = s ? s->collider.Get() : nullptr;
        return c && InMask(*c, mask) ? c : nullptr;
    }

    // Distance from p to the farthest corner of every fixture's box: an unlimited ray stops there.
    float FarthestExtent(b2Vec2 p) {
        float far = 0;
        for (auto& s : slots) {
            if (!s->fixture) continue;
            const b2AABB& box = s->fixture->GetAABB(0);
            float dx =
                std::max(std::fabs(box.lowerBound.x - p.x), std::fabs(box.upperBound.x - p.x));
            float dy =
                std::max(std::fabs(box.lowerBound.y - p.y), std::fabs(box.upperBound.y - p.y));
            far = std::max(far, std::hypot(dx, dy));
        }
        return far;
    }
};

// ---------------------------------------------------------------- system

Physics2D::Physics2D() : impl_(std::make_unique<Impl>()) {}

Physics2D::~Physics2D() { OnShutdown(); }

Physics2D& Physics2D::Instance() { return Engine::Get().GetOrAddSystem<Physics2D>(); }

Physics2D* Physics2D::Find() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<Physics2D>() : nullptr;
}

void Physics2D::OnShutdown() {
    if (!impl_) return;
    while (!impl_->entries.empty()) impl_->DestroyEntry(*impl_->entries.back());
    for (auto& s : impl_->slots)
        if (Collider2D* c = s->collider.Get()) c->slot_ = nullptr;
    impl_->slots.clear();
    impl_->rigidbodies.clear();
    impl_->pending.clear();
}

void Physics2D::OnStage(FrameStage stage) {
    if (stage != FrameStage::Physics) return;
    impl_->SyncAll();
    const float dt = Time::deltaTime;
    if (dt <= 0) return;  // frozen: bodies follow their transforms, nothing moves or enters
    impl_->Step(dt, gravity);
    impl_->PullBack();
    impl_->Deliver();
}

void Physics2D::SyncTransforms() { impl_->SyncAll(); }

int Physics2D::BodyCount() const { return static_cast<int>(impl_->entries.size()); }

void Physics2D::AddCollider(Collider2D& c) {
    if (c.slot_) return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = Ref<Collider2D>(&c);
    c.slot_ = slot.get();
    impl_->slots.push_back(std::move(slot));
}

void Physics2D::RemoveCollider(Collider2D& c) {
    auto& slots = impl_->slots;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].get() == c.slot_) {
            impl_->DestroyFixture(*slots[i]);
            slots.erase(slots.begin() + static_cast<long>(i));
            break;
        }
    c.slot_ = nullptr;
}

void Physics2D::AddRigidbody(Rigidbody2D& rb) {
    for (auto& r : impl_->rigidbodies)
        if (r.Get() == &rb) return;
    impl_->rigidbodies.emplace_back(&rb);
}

void Physics2D::RemoveRigidbody(Rigidbody2D& rb) {
    for (auto& e : impl_->entries)
        if (e->rigidbody.Get() == &rb) impl_->DetachRigidbody(*e);
    auto& list = impl_->rigidbodies;
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](auto& r) { return !r || r.Get() == &rb; }),
        list.end());
    rb.body_ = nullptr;
}

// ---------------------------------------------------------------- queries

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                uint32_t layerMask) {
    Impl& im = *Instance().impl_;
    im.SyncAll();
    std::vector<RaycastHit2D> hits;
    float len = direction.Length();
    if (len <= 0 || !(distance >= 0)) return hits;
    const Vec2 dir = direction / len;
    const b2Vec2 p1 = ToB2(origin);
    const bool unlimited = !std::isfinite(distance);
    const float reach = unlimited ? im.FarthestExtent(p1) + 1.0f : distance;

    // Colliders the ray starts in.
    std::vector<const b2Fixture*> inside;
    for (b2Fixture* f : im.FixturesIn({p1, p1}))
        if (Collider2D* c = Impl::Usable(f, layerMask); c && f->TestPoint(p1)) {
            inside.push_back(f);
            hits.push_back({c, origin, Vec2(-dir.x, -dir.y), 0.0f, 0.0f});
        }

    if (reach > 0) {
        struct Collector : b2RayCastCallback {
            uint32_t mask;
            float reach;
            const std::vector<const b2Fixture*>* inside;
            std::vector<RaycastHit2D>* hits;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                                float fraction) override {
                Collider2D* c = Impl::Usable(f, mask);
                if (!c) return -1.0f;  // not this one; keep going
                if (std::find(inside->begin(), inside->end(), f) == inside->end())
                    hits->push_back({c, FromB2(point), FromB2(normal), fraction * reach, 0.0f});
                return 1.0f;
            }
        } cb;
        cb.mask = layerMask;
        cb.reach = reach;
        cb.inside = &inside;
        cb.hits = &hits;
        im.world.RayCast(&cb, p1, p1 + reach * ToB2(dir));
    }
    for (auto& h : hits)
        h.fraction = unlimited ? 0.0f : (distance > 0 ? h.distance / distance : 0.0f);
    SortByTree(hits, &HitCollider, [](const RaycastHit2D& h) { return h.distance; });
    return hits;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    auto all = RaycastAll(origin, direction, distance, layerMask);
    return all.empty() ? RaycastHit2D{} : all.front();
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance,
                                                           uint32_t layerMask) {
    Impl& im = *Instance().impl_;
    im.SyncAll();
    std::vector<RaycastHit2D> hits;
    float len = ray.direction.Length();
    if (len <= 0 || !(distance >= 0)) return hits;
    const Vec3 dir = ray.direction / len;
    if (dir.z == 0) return hits;  // parallel to every collider plane
    const bool unlimited = !std::isfinite(distance);

    auto consider = [&](b2Fixture* f, Collider2D& c) {
        ColliderSlot* s = SlotOf(f);
        if (!s->entry) return;
        float z = im.PoseFor(*s->entry).z;
        float t = (z - ray.origin.z) / dir.z;
        if (t < 0 || t > distance) return;
        Vec3 p = ray.origin + dir * t;
        if (!f->TestPoint(b2Vec2(p.x, p.y))) return;
        hits.push_back(
            {&c, p.xy(), Vec2{}, t, unlimited ? 0.0f : (distance > 0 ? t / distance : 0.0f)});
    };
    if (dir.x == 0 && dir.y == 0) {
        b2Vec2 p(ray.origin.x, ray.origin.y);
        for (b2Fixture* f : im.FixturesIn({p, p}))
            if (Collider2D* c = Impl::Usable(f, layerMask)) consider(f, *c);
    } else {
        for (auto& s : im.slots)
            if (s->fixture)
                if (Collider2D* c = Impl::Usable(s->fixture, layerMask)) consider(s->fixture, *c);
    }
    SortByTree(hits, &HitCollider, [](const RaycastHit2D& h) { return h.distance; });
    return hits;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius,
                                                     uint32_t layerMask) {
    Impl& im = *Instance().impl_;
    im.SyncAll();
    std::vector<Collider2D*> out;
    if (!(radius >= 0)) return out;
    b2CircleShape circle;
    circle.m_p = ToB2(center);
    circle.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box{b2Vec2(center.x - radius, center.y - radius),
               b2Vec2(center.x + radius, center.y + radius)};
    for (b2Fixture* f : im.FixturesIn(box)) {
        Collider2D* c = Impl::Usable(f, layerMask);
        if (c &&
            b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
            out.push_back(c);
    }
    SortByTree(out, &SelfCollider, [](Collider2D* const&) { return 0; });
    return out;
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
    auto all = OverlapCircleAll(center, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t layerMask) {
    Impl& im = *Instance().impl_;
    im.SyncAll();
    std::vector<Collider2D*> out;
    b2Vec2 p = ToB2(point);
    for (b2Fixture* f : im.FixturesIn({p, p}))
        if (Collider2D* c = Impl::Usable(f, layerMask); c && f->TestPoint(p)) out.push_back(c);
    SortByTree(out, &SelfCollider, [](Collider2D* const&) { return 0; });
    return out;
}

// ---------------------------------------------------------------- colliders

Bounds2D Collider2D::bounds() const {
    WorldShape2D s = worldShape();
    if (s.circle) return {s.center - Vec2(s.radius, s.radius), s.center + Vec2(s.radius, s.radius)};
    float c = std::fabs(std::cos(s.angle)), sn = std::fabs(std::sin(s.angle));
    Vec2 ext(c * s.halfExtents.x + sn * s.halfExtents.y,
             sn * s.halfExtents.x + c * s.halfExtents.y);
    return {s.center - ext, s.center + ext};
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    WorldShape2D s = worldShape();
    Vec2 d = point - s.center;
    if (s.circle) return d.x * d.x + d.y * d.y <= s.radius * s.radius;
    b2Vec2 local = Rotate(ToB2(d), -s.angle);
    return std::fabs(local.x) <= s.halfExtents.x && std::fabs(local.y) <= s.halfExtents.y;
}

void Collider2D::Awake() { Physics2D::Instance().AddCollider(*this); }
void Collider2D::OnEnable() { Physics2D::Instance().AddCollider(*this); }
void Collider2D::OnDestroy() {
    if (Physics2D* p = Physics2D::Find()) p->RemoveCollider(*this);
}

WorldShape2D BoxCollider2D::worldShape() const {
    Affine2D m = transform().WorldMatrix();
    WorldShape2D s;
    float sx, sy;
    Decompose(m, s.angle, sx, sy);
    Vec2 off = m.ApplyVector(offset);
    s.center = {m.tx + off.x, m.ty + off.y};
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
    s.radius = std::fabs(radius) * std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    return s;
}

// ---------------------------------------------------------------- rigid bodies

Vec2 Rigidbody2D::velocity() const {
    return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(ToB2(v));
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (isKinematic) return;
    if (mode == ForceMode2D::Impulse) {
        if (body_)
            body_->ApplyLinearImpulseToCenter(ToB2(force), true);
        else
            velocity_ = velocity_ + force / std::max(mass, 1e-4f);
        return;
    }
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
                cam.cullingMask = static_cast<uint32_t>(j.get<int64_t>());
                return;
            }
            if (!j.is_array()) ctx.Fail("expected a list of layer names, got " + j.dump());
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

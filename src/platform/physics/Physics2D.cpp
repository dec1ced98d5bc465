/*
 * Runs the physics stage of the frame and answers spatial queries over the colliders. The stage
 * brings bodies and colliders up to date with the transforms, steps the rigid bodies, re-places
 * the colliders they carried, finds new contacts and sends them as messages. Queries first refresh
 * the colliders that are awake, then take candidates from the bounding-volume trees or the slot
 * list, test the exact shape and sort the result, so that ties come out in scene order. All state
 * sits in one Impl per system, and the static calls reach it through Instance(), creating the
 * system if needed.
 */
#include "platform/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <limits>
#include <type_traits>
#include <unordered_set>

#include "platform/physics/ColliderSet.h"
#include "platform/physics/RigidWorld.h"
#include "platform/scene/Time.h"

namespace hl {

using physics_detail::ColliderSet;
using physics_detail::ColliderSlot;
using physics_detail::ContactEvent;
using physics_detail::FromB2;
using physics_detail::kWorldCount;
using physics_detail::LiveInScene;
using physics_detail::ShapeContains;
using physics_detail::ShapesOverlap;
using physics_detail::ToB2;

namespace {

constexpr const char* kInterfaceLayersKey = "physics.interface_layers";
constexpr const char* kInterfaceLayersDefault = "UI, Dialog, Transition";
constexpr const char* kLayersApartKey = "physics.layers_apart";
constexpr const char* kLayersApartDefault = "UI:Gameplay, Dialog:Gameplay, Transition:Gameplay";

// In the mask and in play right now: a collider disabled or destroyed since the last refresh is
// not hit (deactivation takes it out of the world at once).
bool InMask(const ColliderSlot& s, uint32_t mask) {
    // The layer is the one recorded when the collider was last placed. Masking with 31 keeps the
    // shift defined, so layer 33 would test bit 1.
    if (!((mask >> (static_cast<unsigned>(s.placed.layer) & 31u)) & 1u)) return false;
    const Collider2D& c = *s.collider;
    return c.enabled && !c.IsDestroyRequested() && !c.gameObject().destroyRequested();
}

int RootIndex(const GameObject* root, const std::vector<GameObject*>& roots) {
    auto it = std::find(roots.begin(), roots.end(), root);
    return static_cast<int>(it - roots.begin());  // roots.size() when not found
}

int ComponentIndex(const Component& c) {
    const auto& comps = c.gameObject().Components();
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == &c) return static_cast<int>(i);
    return 0;
}

int Depth(const GameObject* o) {
    int d = 0;
    for (; o->parent(); o = o->parent()) ++d;
    return d;
}

// Whether a comes before b in a pre-order walk of the scene (objects, then components on each):
// both climb to the children of their lowest common ancestor and compare sibling indices there.
bool TreeBefore(const Component& a, const Component& b, const std::vector<GameObject*>& roots) {
    const GameObject* oa = &a.gameObject();
    const GameObject* ob = &b.gameObject();
    if (oa == ob) return ComponentIndex(a) < ComponentIndex(b);
    int da = Depth(oa), db = Depth(ob);
    const GameObject* pa = oa;
    const GameObject* pb = ob;
    // Lifts the deeper object to the level of the other: with depths 4 and 2, pa climbs twice and
    // pb stays.
    for (; da > db; --da) pa = pa->parent();
    for (; db > da; --db) pb = pb->parent();
    if (pa == pb) return pa == oa;  // one is the other's ancestor, which comes first
    // Both are now at equal depth, so they climb in step and reach a shared parent together, or
    // both reach roots, where each parent is null.
    while (pa->parent() != pb->parent()) {
        pa = pa->parent();
        pb = pb->parent();
    }
    if (!pa->parent()) return RootIndex(pa, roots) < RootIndex(pb, roots);
    return pa->transform().GetSiblingIndex() < pb->transform().GetSiblingIndex();
}

// Sorts items by a primary key; runs of equal keys go in tree order of their collider (the tree
// walk is paid only for ties).
template <class T, class Primary>
void SortByTree(std::vector<T>& items, Collider2D* (*colliderOf)(const T&), Primary primary) {
    if (items.size() < 2) return;
    // After this sort equal keys lie side by side, so each run can be re-sorted alone. Distances
    // 1, 2, 2, 3 leave only the middle two to the tree comparison. A constant key makes the whole
    // list one run.
    std::stable_sort(items.begin(), items.end(),
                     [&](const T& a, const T& b) { return primary(a) < primary(b); });
    std::vector<GameObject*> roots;
    for (size_t begin = 0; begin < items.size();) {
        size_t end = begin + 1;
        while (end < items.size() && !(primary(items[begin]) < primary(items[end]))) ++end;
        if (end - begin > 1) {
            if (roots.empty()) roots = Engine::Get().Roots();
            std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(begin),
                             items.begin() + static_cast<std::ptrdiff_t>(end),
                             [&](const T& a, const T& b) {
                                 return TreeBefore(*colliderOf(a), *colliderOf(b), roots);
                             });
        }
        begin = end;
    }
}

Collider2D* HitCollider(const RaycastHit2D& h) { return h.collider; }
Collider2D* SelfCollider(Collider2D* const& c) { return c; }

// Calls f(slot) for every collider of either world whose padded box overlaps box.
template <class F>
void ForEachIn(const ColliderSet& set, const b2AABB& box, F&& f) {
    for (int w = 0; w < kWorldCount; ++w) set.Query(w, box, f);
}

// Distance from p to the farthest corner of a box: an unlimited ray stops there.
float FarthestCorner(const b2AABB& box, b2Vec2 p) {
    // The farther side is picked per axis: for a box from (0, 0) to (10, 10) and p at (2, 3), dx
    // is 8 and dy is 7, about 10.6 in all.
    float dx = std::max(std::fabs(box.lowerBound.x - p.x), std::fabs(box.upperBound.x - p.x));
    float dy = std::max(std::fabs(box.lowerBound.y - p.y), std::fabs(box.upperBound.y - p.y));
    return std::hypot(dx, dy);
}

}  // namespace

// ---------------------------------------------------------------- system

struct Physics2D::Impl {
    ColliderSet colliders;
    physics_detail::RigidWorld rigid;
    std::vector<ContactEvent> pending;

    // The settings are read once, when the system is created; later changes come through
    // IgnoreLayerCollision and SetInterfaceLayers.
    Impl() {
        colliders.matrix =
            physics_detail::LayerMatrix::FromSetting(kLayersApartKey, kLayersApartDefault);
        colliders.interfaceLayers =
            physics_detail::LayerMaskFromSetting(kInterfaceLayersKey, kInterfaceLayersDefault);
    }

    // Every collider along the segment from origin (unit dir), or only the nearest ones.
    std::vector<RaycastHit2D> Raycast(Vec2 origin, Vec2 dir, float distance, uint32_t mask,
                                      bool nearestOnly);
};

Physics2D::Physics2D() : impl_(std::make_unique<Impl>()) {}

Physics2D::~Physics2D() { OnShutdown(); }

Physics2D& Physics2D::Instance() { return Engine::Get().GetOrAddSystem<Physics2D>(); }

Physics2D* Physics2D::Find() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<Physics2D>() : nullptr;
}

// Empties the containers but keeps impl_, so a collider that unregisters later still finds one to
// call. Running it again from the destructor is expected.
void Physics2D::OnShutdown() {
    if (!impl_) return;
    impl_->colliders.Clear();
    impl_->rigid.Clear();
    impl_->pending.clear();
}

void Physics2D::OnStage(FrameStage stage) {
    if (stage != FrameStage::Physics) return;
    Impl& im = *impl_;
    // Bodies take over hand-made moves before the step, which would otherwise start from their old
    // positions.
    im.rigid.Sync();
    im.colliders.Refresh();
    const float dt = Time::deltaTime;
    if (dt <= 0) {  // frozen: nothing moves or enters, and hand moves are teleports
        im.colliders.ForgetSweeps();
        return;
    }
    // The step writes new transforms, so colliders under the bodies' objects are placed a second
    // time before contacts are tested. Without bodies the first refresh is enough.
    if (!im.rigid.empty()) {
        im.rigid.Step(dt, gravity);
        std::vector<const GameObject*> moved;
        im.rigid.ForEachObject([&](GameObject* o) { moved.push_back(o); });
        im.colliders.RefreshUnder(moved);
    }
    im.colliders.UpdateContacts(im.pending);
    Deliver();
}

void Physics2D::Deliver() {
    // Handlers can run arbitrary game code, so the events are walked in a local list. The clear
    // leaves the moved-from vector in a known empty state for the next step.
    auto events = std::move(impl_->pending);
    impl_->pending.clear();
    auto send = [](Collider2D& self, Collider2D& other, bool trigger) {
        if (trigger)
            self.gameObject().SendMessage("OnTriggerEnter2D", MessageArg(&other));
        else
            self.gameObject().SendMessage(
                "OnCollisionEnter2D", MessageArg(Collision2D{&other, &self, &other.gameObject()}));
    };
    for (auto& ev : events) {
        // The handles are resolved anew on each check, because a handler may have destroyed either
        // collider since the last one.
        auto bothLive = [&] {
            Collider2D* a = ev.a.Get();
            Collider2D* b = ev.b.Get();
            return a && b && LiveInScene(*a) && LiveInScene(*b);
        };
        // Each side is told only while both colliders are still in play, so a handler that
        // removes one (a bullet spending itself) cancels what is left of the contact.
        if (!bothLive()) continue;
        send(*ev.a.Get(), *ev.b.Get(), ev.trigger);
        if (!bothLive()) continue;
        send(*ev.b.Get(), *ev.a.Get(), ev.trigger);
    }
}

void Physics2D::SyncTransforms() {
    impl_->rigid.Sync();
    impl_->colliders.Refresh();
}

int Physics2D::BodyCount() const {
    // The set counts an object once however many parts it has: a box, a circle and a rigid body on
    // one object add 1. A negative world marks a slot that is in neither world.
    std::unordered_set<const GameObject*> objects;
    for (ColliderSlot* s : impl_->colliders.slots())
        if (s->world >= 0) objects.insert(s->object);
    impl_->rigid.ForEachObject([&](GameObject* o) { objects.insert(o); });
    return static_cast<int>(objects.size());
}

void Physics2D::AddCollider(Collider2D& c) { impl_->colliders.Wake(c); }
void Physics2D::RemoveCollider(Collider2D& c) { impl_->colliders.Remove(c); }
void Physics2D::TakeOutCollider(Collider2D& c) { impl_->colliders.TakeOut(c); }
void Physics2D::AddRigidbody(Rigidbody2D& rb) { impl_->rigid.Add(rb); }
void Physics2D::RemoveRigidbody(Rigidbody2D& rb) { impl_->rigid.Remove(rb); }

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    ColliderSet& set = Instance().impl_->colliders;
    // The matrix stores who meets, hence the negation. Changing the rule touches no collider, so
    // the set has to be told explicitly that its results are out of date.
    set.matrix.Set(layerA, layerB, !ignore);
    set.InvalidateAll();
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    // Layer indices outside 0 to 31 are reported as not ignored, since Meet returns true for them.
    return !Instance().impl_->colliders.matrix.Meet(layerA, layerB);
}

void Physics2D::SetInterfaceLayers(uint32_t layerMask) {
    ColliderSet& set = Instance().impl_->colliders;
    // A collider's world follows from its layer, so a new mask can move colliders between the two
    // worlds; the whole set is invalidated for that reason.
    set.interfaceLayers = layerMask;
    set.InvalidateAll();
}

uint32_t Physics2D::InterfaceLayers() { return Instance().impl_->colliders.interfaceLayers; }

// ---------------------------------------------------------------- queries

std::vector<RaycastHit2D> Physics2D::Impl::Raycast(Vec2 origin, Vec2 dir, float distance,
                                                   uint32_t mask, bool nearestOnly) {
    // Expects dir to have length 1, since distances are computed as fraction * reach. Each world
    // is cast separately and the hits are merged afterwards.
    std::vector<RaycastHit2D> hits;
    const b2Vec2 p1 = ToB2(origin);
    const bool unlimited = !std::isfinite(distance);
    auto inside = [&](const ColliderSlot& s) {
        if (InMask(s, mask) && ShapeContains(s.shape, origin))
            hits.push_back({s.collider, origin, Vec2(-dir.x, -dir.y), 0.0f, 0.0f});
    };
    for (int w = 0; w < kWorldCount; ++w) {
        if (!colliders.hasBounds(w)) continue;
        const b2DynamicTree& tree = colliders.tree(w);
        // An unlimited ray is given a finite length, one unit past the farthest corner, because
        // Box2D needs an end point.
        const float reach = unlimited ? FarthestCorner(colliders.bounds(w), p1) + 1.0f : distance;
        // Only a distance of 0 gets here. Box2D's tree cannot cast a ray of zero length, so the
        // origin is looked up as a point instead.
        if (reach <= 0) {
            colliders.Query(w, b2AABB{p1, p1}, inside);
            continue;
        }
        struct Cb {
            const b2DynamicTree* tree;
            std::vector<RaycastHit2D>* hits;
            Vec2 origin, dir;
            uint32_t mask;
            float reach;
            bool nearestOnly;
            b2Vec2 p1, p2;  // in world units
            float RayCastCallback(const b2RayCastInput& treeIn, int32 proxy) {
                const ColliderSlot& s = *ColliderSet::SlotOf(*tree, proxy);
                // The cast against the shape uses world units but the tree's current maxFraction,
                // so anything beyond an earlier clip is rejected.
                b2RayCastInput in{p1, p2, treeIn.maxFraction};
                if (!InMask(s, mask)) return in.maxFraction;
                // Tested before the cast because Box2D reports no hit for a ray that starts inside
                // a shape. The smallest positive float is returned below, as 0 would end the
                // traversal and drop other colliders around the origin.
                if (ShapeContains(s.shape, origin)) {
                    hits->push_back({s.collider, origin, Vec2(-dir.x, -dir.y), 0.0f, 0.0f});
                    // Nearest only: what else contains the origin still overlaps the clipped ray.
                    return nearestOnly ? std::numeric_limits<float>::min() : in.maxFraction;
                }
                // The stored Box2D shape is already in world coordinates, so it is cast against
                // with no further transform.
                b2Transform identity;
                identity.SetIdentity();
                b2RayCastOutput out;
                if (!s.b2.get().RayCast(&out, in, identity, 0)) return in.maxFraction;
                // With a reach of 20, a fraction of 0.25 is a hit at distance 5.
                hits->push_back({s.collider, FromB2(in.p1 + out.fraction * (in.p2 - in.p1)),
                                 FromB2(out.normal), out.fraction * reach, 0.0f});
                // Nearest only: clip the ray here, keeping ties at this distance.
                return nearestOnly ? out.fraction : in.maxFraction;
            }
        } cb{&tree, &hits, origin, dir, mask, reach, nearestOnly, p1, p1 + reach * ToB2(dir)};
        // The tree holds its boxes at a scale of its own. Scaling both ends alike leaves fractions
        // unchanged: at a scale of 0.5 a ray from 0 to 10 runs from 0 to 5, and its midpoint is
        // still at 0.5.
        const float k = ColliderSet::kTreeScale[w];
        b2RayCastInput in{k * cb.p1, k * cb.p2, 1.0f};
        tree.RayCast(&cb, in);
    }
    for (auto& h : hits)
        h.fraction = unlimited ? 0.0f : (distance > 0 ? h.distance / distance : 0.0f);
    // Clipping does not remove hits found earlier, and each world starts with the full ray, so
    // farther ones can remain. From 7, 4 and 4 both hits at 4 are kept, and tree order decides
    // between them.
    if (nearestOnly && !hits.empty()) {
        float best = hits.front().distance;
        for (auto& h : hits) best = std::min(best, h.distance);
        hits.erase(std::remove_if(hits.begin(), hits.end(),
                                  [&](const RaycastHit2D& h) { return h.distance > best; }),
                   hits.end());
    }
    SortByTree(hits, &HitCollider, [](const RaycastHit2D& h) { return h.distance; });
    return hits;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                uint32_t layerMask) {
    Physics2D& p = Instance();
    p.impl_->colliders.RefreshAwake();
    float len = direction.Length();
    // The negated comparison also turns away a NaN distance, while infinity passes. Direction (3,
    // 4) has length 5 and is cast as (0.6, 0.8), so distance does not depend on the length given.
    if (len <= 0 || !(distance >= 0)) return {};
    return p.impl_->Raycast(origin, direction / len, distance, layerMask, false);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    Physics2D& p = Instance();
    p.impl_->colliders.RefreshAwake();
    float len = direction.Length();
    if (len <= 0 || !(distance >= 0)) return {};
    auto hits = p.impl_->Raycast(origin, direction / len, distance, layerMask, true);
    // The front hit is the first in tree order among the nearest; the empty result tests false.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance,
                                                           uint32_t layerMask) {
    Physics2D& p = Instance();
    p.impl_->colliders.RefreshAwake();
    const ColliderSet& set = p.impl_->colliders;
    std::vector<RaycastHit2D> hits;
    float len = ray.direction.Length();
    if (len <= 0 || !(distance >= 0)) return hits;
    const Vec3 dir = ray.direction / len;
    if (dir.z == 0) return hits;  // parallel to every collider plane
    const bool unlimited = !std::isfinite(distance);

    auto consider = [&](const ColliderSlot& s) {
        if (!InMask(s, layerMask)) return;
        // As dir has unit length, t is the distance along the ray, not the depth: a plane 5 away
        // in z with dir.z of 0.5 is reached at t = 10.
        float t = (s.shape.z - ray.origin.z) / dir.z;
        if (t < 0 || t > distance) return;
        Vec3 at = ray.origin + dir * t;
        if (!ShapeContains(s.shape, at.xy())) return;
        hits.push_back({s.collider, at.xy(), Vec2{}, t,
                        unlimited ? 0.0f : (distance > 0 ? t / distance : 0.0f)});
    };
    // A ray straight along z crosses each plane at the same x and y, so one point lookup finds the
    // candidates. A tilted ray meets each depth at a different point, so the slots are scanned
    // instead, skipping those in neither world.
    if (dir.x == 0 && dir.y == 0) {
        b2Vec2 at(ray.origin.x, ray.origin.y);
        ForEachIn(set, b2AABB{at, at}, consider);
    } else {
        for (ColliderSlot* s : set.slots())
            if (s->world >= 0) consider(*s);
    }
    SortByTree(hits, &HitCollider, [](const RaycastHit2D& h) { return h.distance; });
    return hits;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius,
                                                     uint32_t layerMask) {
    Physics2D& p = Instance();
    p.impl_->colliders.RefreshAwake();
    std::vector<Collider2D*> out;
    // Rejects negative and NaN radii; a radius of 0 is allowed.
    if (!(radius >= 0)) return out;
    WorldShape2D circle;
    circle.circle = true;
    circle.center = center;
    circle.radius = radius;
    // The box around the circle only picks candidates, and its corners reach beyond the circle, so
    // ShapesOverlap makes the decision.
    ForEachIn(p.impl_->colliders, physics_detail::AabbOf(circle), [&](const ColliderSlot& s) {
        if (InMask(s, layerMask) && ShapesOverlap(circle, s.shape)) out.push_back(s.collider);
    });
    // The constant key makes all results tie, which puts the whole list in tree order instead of
    // the order the trees were walked.
    SortByTree(out, &SelfCollider, [](Collider2D* const&) { return 0; });
    return out;
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
    auto all = OverlapCircleAll(center, radius, layerMask);
    // Returns the first in tree order, which need not be the one closest to the centre.
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t layerMask) {
    Physics2D& p = Instance();
    p.impl_->colliders.RefreshAwake();
    std::vector<Collider2D*> out;
    b2Vec2 at = ToB2(point);
    // A box with both corners at the point finds the padded boxes over it; the exact shape is then
    // tested.
    ForEachIn(p.impl_->colliders, b2AABB{at, at}, [&](const ColliderSlot& s) {
        if (InMask(s, layerMask) && ShapeContains(s.shape, point)) out.push_back(s.collider);
    });
    SortByTree(out, &SelfCollider, [](Collider2D* const&) { return 0; });
    return out;
}

}  // namespace hl

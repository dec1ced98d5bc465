#include "platform/physics/ColliderSet.h"

#include <algorithm>

namespace hl::physics_detail {

namespace {

bool SameNode(const Placement::Node& n, const GameObject& o) {
    const Transform& t = o.transform();
    return n.object == &o && n.position == t.localPosition && n.euler == t.localEulerAngles &&
           n.scale == t.localScale;
}

bool Overlapping(const ColliderSlot& a, const ColliderSlot& b) {
    if (!AabbsOverlap(a.aabb, b.aabb)) return false;
    return (a.axisAligned && b.axisAligned) || ShapesOverlap(a.shape, b.shape);
}

}  // namespace

// ---------------------------------------------------------------- placement

Placement::State Placement::Compare(const Collider2D& c) const {
    if (!c.enabled || c.IsDestroyRequested()) return State::Out;
    bool same = offset == c.offset && settings == c.shapeSettings() && trigger == c.isTrigger &&
                layer == c.gameObject().layer;
    int i = 0;
    for (const GameObject* o = &c.gameObject(); o; o = o->parent(), ++i) {
        if (!o->activeSelf() || o->destroyRequested()) return State::Out;
        if (same && (i >= depth || i >= kMaxDepth || !SameNode(chain[i], *o))) same = false;
    }
    return same && i == depth ? State::Same : State::Changed;
}

void Placement::Capture(const Collider2D& c) {
    offset = c.offset;
    settings = c.shapeSettings();
    trigger = c.isTrigger;
    layer = c.gameObject().layer;
    int i = 0;
    for (const GameObject* o = &c.gameObject(); o; o = o->parent(), ++i) {
        if (i >= kMaxDepth) continue;
        const Transform& t = o->transform();
        chain[i] = {o, t.localPosition, t.localEulerAngles, t.localScale};
    }
    depth = i;
}

bool Placement::InFamilyLine(const GameObject* o) const {
    if (depth <= kMaxDepth) {
        for (int i = 0; i < depth; ++i)
            if (chain[i].object == o) return true;
        return false;
    }
    for (const GameObject* p = chain[0].object; p; p = p->parent())
        if (p == o) return true;
    return false;
}

b2AABB ColliderSlot::SweptBox() const { return hasPrev ? Union(aabb, prevAabb) : aabb; }

// ---------------------------------------------------------------- set

ColliderSet::ColliderSet() = default;

ColliderSet::~ColliderSet() { Clear(); }

void ColliderSet::Add(Collider2D& c) {
    if (c.slot_) return;
    ColliderSlot* slot;
    if (free_.empty()) {
        slot = &pool_.emplace_back();
    } else {
        slot = free_.back();
        free_.pop_back();
    }
    slot->id = nextId_++;
    slot->ref = Ref<Collider2D>(&c);
    slot->collider = &c;
    slot->object = &c.gameObject();
    c.slot_ = slot;
    MakeAwake(*slot);
    slots_.push_back(slot);
}

void ColliderSet::Wake(Collider2D& c) {
    if (!c.slot_) {
        Add(c);
        return;
    }
    c.slot_->placedValid = false;
    MakeAwake(*c.slot_);
}

void ColliderSet::TakeOut(Collider2D& c) {
    if (!c.slot_) return;
    Leave(*c.slot_);
    c.slot_->placedValid = false;
}

void ColliderSet::MakeAwake(ColliderSlot& s) {
    s.changedAt = pass_;
    if (s.awake) return;
    s.awake = true;
    awake_.push_back(&s);
}

void ColliderSet::Remove(Collider2D& c) {
    ColliderSlot* s = c.slot_;
    c.slot_ = nullptr;
    auto it = std::find(slots_.begin(), slots_.end(), s);
    if (!s || it == slots_.end()) return;
    Leave(*s);
    if (s->awake) awake_.erase(std::remove(awake_.begin(), awake_.end(), s), awake_.end());
    slots_.erase(it);
    s->ref.Reset();
    s->collider = nullptr;
    s->object = nullptr;
    s->placedValid = false;
    s->awake = false;
    free_.push_back(s);
}

void ColliderSet::Clear() {
    for (ColliderSlot* s : slots_) {
        Leave(*s);
        if (Collider2D* c = s->ref.Get()) c->slot_ = nullptr;
    }
    slots_.clear();
    pool_.clear();
    free_.clear();
    dirty_.clear();
    awake_.clear();
}

void ColliderSet::InvalidateAll() {
    for (ColliderSlot* s : slots_) s->placedValid = false;
    rulesChanged_ = true;
}

bool ColliderSet::Check(ColliderSlot& s) {
    Collider2D* c = s.collider;
    Placement::State state = s.placed.Compare(*c);
    if (state == Placement::State::Out) {
        s.placedValid = false;
        if (s.world < 0) return false;
        Leave(s);
        return true;
    }
    if (state == Placement::State::Same && s.placedValid && s.world >= 0) return false;
    const int layer = s.placed.layer;
    s.placed.Capture(*c);
    if (s.world >= 0 && s.placed.layer != layer) rulesChanged_ = true;
    s.placedValid = true;
    Place(s);
    MakeAwake(s);
    return true;
}

void ColliderSet::Refresh() {
    ++pass_;
    const size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 8 < n) {  // the scene's objects are scattered: fetch ahead
            __builtin_prefetch(slots_[i + 8]->collider);
            __builtin_prefetch(&slots_[i + 8]->object->transform());
        }
        Check(*slots_[i]);
    }
    // Whatever has not changed for a while rests: queries stop checking it.
    awake_.clear();
    for (ColliderSlot* s : slots_) {
        s->awake = pass_ - s->changedAt < kRestPasses;
        if (s->awake) awake_.push_back(s);
    }
    if (!boundsStale_) return;
    boundsStale_ = false;
    hasBounds_[0] = hasBounds_[1] = false;
    for (ColliderSlot* s : slots_) {
        if (s->world < 0) continue;
        bounds_[s->world] = hasBounds_[s->world] ? Union(bounds_[s->world], s->aabb) : s->aabb;
        hasBounds_[s->world] = true;
    }
}

void ColliderSet::RefreshUnder(const std::vector<const GameObject*>& movers) {
    if (movers.empty()) return;
    for (ColliderSlot* s : slots_)
        for (const GameObject* m : movers)
            if (s->placedValid && s->placed.InFamilyLine(m)) {
                Check(*s);
                break;
            }
}

void ColliderSet::RefreshAwake() {
    for (size_t i = 0; i < awake_.size(); ++i) Check(*awake_[i]);
}

void ColliderSet::Place(ColliderSlot& s) {
    const int layer = s.placed.layer;
    const int world = layer >= 0 && layer < 32 && ((interfaceLayers >> layer) & 1u)
                          ? kInterfaceWorld
                          : kBattleWorld;
    if (s.world != world) Leave(s);
    const Vec2 from = s.shape.center;
    s.shape = s.collider->worldShape();
    s.aabb = AabbOf(s.shape);
    s.axisAligned = !s.shape.circle && s.shape.angle == 0;
    s.b2.Set(s.shape);
    // The tree holds the swept box, so two movers whose paths cross find each other.
    if (s.world < 0) {
        s.world = world;
        s.hasPrev = false;
        s.proxy = trees_[world].CreateProxy(ToTree(world, s.aabb), &s);
    } else {
        trees_[world].MoveProxy(s.proxy, ToTree(world, s.SweptBox()),
                                kTreeScale[world] * ToB2(s.shape.center - from));
    }
    // Bounds only grow between full refreshes: an unlimited ray reaches a little further.
    bounds_[world] = hasBounds_[world] ? Union(bounds_[world], s.aabb) : s.aabb;
    hasBounds_[world] = true;
    if (!s.dirty) {
        s.dirty = true;
        dirty_.push_back(&s);
    }
}

void ColliderSet::Leave(ColliderSlot& s) {
    if (s.world >= 0) {
        trees_[s.world].DestroyProxy(s.proxy);
        boundsStale_ = true;
    }
    for (ColliderSlot* p : s.partners)
        p->partners.erase(std::remove(p->partners.begin(), p->partners.end(), &s),
                          p->partners.end());
    s.partners.clear();
    s.world = -1;
    s.proxy = -1;
    s.hasPrev = false;
    if (s.dirty) {
        dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), &s), dirty_.end());
        s.dirty = false;
    }
}

bool ColliderSet::Meets(const ColliderSlot& a, const ColliderSlot& b) const {
    const GameObject* oa = &a.collider->gameObject();
    const GameObject* ob = &b.collider->gameObject();
    return matrix.Meet(a.placed.layer, b.placed.layer) && !a.placed.InFamilyLine(ob) &&
           !b.placed.InFamilyLine(oa);
}

bool ColliderSet::Partnered(const ColliderSlot& a, const ColliderSlot& b) {
    return std::find(a.partners.begin(), a.partners.end(), &b) != a.partners.end();
}

void ColliderSet::Unpartner(ColliderSlot& a, ColliderSlot& b) {
    a.partners.erase(std::remove(a.partners.begin(), a.partners.end(), &b), a.partners.end());
    b.partners.erase(std::remove(b.partners.begin(), b.partners.end(), &a), b.partners.end());
}

void ColliderSet::UpdateContacts(std::vector<ContactEvent>& out) {
    std::vector<ColliderSlot*> found;
    for (ColliderSlot* s : dirty_) {
        const b2AABB swept = s->SweptBox();
        found.clear();
        Query(s->world, swept, [&](ColliderSlot& o) { found.push_back(&o); });
        ++mark_;
        for (ColliderSlot* p : s->partners) p->mark = mark_;
        for (ColliderSlot* o : found) {
            // Of two movers, the first placed tests the pair (each one's query finds the other).
            if (o == s || (o->dirty && o->id < s->id)) continue;
            const bool was = o->mark == mark_;
            const bool now = Overlapping(*s, *o);
            if (was && now && !rulesChanged_) continue;  // staying together
            if (!now && !was && !AabbsOverlap(swept, o->SweptBox())) continue;
            if (!Meets(*s, *o)) {
                if (was) Unpartner(*s, *o);
                continue;
            }
            const bool trigger = s->placed.trigger || o->placed.trigger;
            if (now) {
                if (!was) {
                    s->partners.push_back(o);
                    o->partners.push_back(s);
                    out.push_back({s->ref, o->ref, trigger});
                }
                continue;
            }
            if (was) {
                Unpartner(*s, *o);
                continue;
            }
            // Apart now; did they meet on the way here?
            const WorldShape2D& sFrom = s->hasPrev ? s->prev : s->shape;
            const WorldShape2D& oFrom = o->hasPrev ? o->prev : o->shape;
            const Vec2 move = (s->shape.center - sFrom.center) - (o->shape.center - oFrom.center);
            if (move != Vec2{} && SweptHit(oFrom, sFrom, move))
                out.push_back({s->ref, o->ref, trigger});
        }
    }
    // Partners found by neither side's query cannot remain (the tree holds swept boxes), but a
    // change of rules ends pairs wherever they are.
    if (rulesChanged_) {
        for (ColliderSlot* s : dirty_)
            for (size_t i = 0; i < s->partners.size();) {
                ColliderSlot* p = s->partners[i];
                if (Meets(*s, *p) && Overlapping(*s, *p))
                    ++i;
                else
                    Unpartner(*s, *p);
            }
        rulesChanged_ = false;
    }
    ForgetSweeps();
    for (ColliderSlot* s : dirty_) s->dirty = false;
    dirty_.clear();
}

void ColliderSet::ForgetSweeps() {
    for (ColliderSlot* s : dirty_) {
        s->prev = s->shape;
        s->prevAabb = s->aabb;
        s->hasPrev = true;
    }
}

}  // namespace hl::physics_detail

/*
 * Tracks where colliders stand in two worlds and reports the pairs that begin to touch. A refresh
 * compares colliders with their recorded placement; one that differs is captured again, gets a new
 * shape and box, and joins the dirty list. Placing also maintains a box tree and two-sided
 * neighbour lists, so the contact pass tests dirty slots against their neighbours alone.
 * UpdateContacts belongs after a refresh: it consumes the dirty list, then makes the current poses
 * the start of the next sweep. Slots refer to one another by raw pointer, so leaving a world must
 * unhook both sides.
 */
#include "platform/physics/ColliderSet.h"

#include <algorithm>
#include <cmath>

namespace hl::physics_detail {

namespace {

bool SameNode(const Placement::Node& n, const GameObject& o) {
    const Transform& t = o.transform();
    return n.object == &o && n.position == t.localPosition && n.euler == t.localEulerAngles &&
           n.scale == t.localScale;
}

// Room around a fat box, in tree units (design pixels), and how many frames' worth of the last move
// it reaches ahead: a walker is re-inserted every few frames instead of every frame.
constexpr float kFatMargin = 4;
constexpr float kFatAhead = 10;

// Only the side facing the motion is stretched. Margin 4 with ahead (-30, 0) moves the left edge
// out by 34 and the other three by 4.
b2AABB Grown(const b2AABB& box, float margin, b2Vec2 ahead) {
    b2AABB g{box.lowerBound - b2Vec2(margin, margin), box.upperBound + b2Vec2(margin, margin)};
    (ahead.x < 0 ? g.lowerBound.x : g.upperBound.x) += ahead.x;
    (ahead.y < 0 ? g.lowerBound.y : g.upperBound.y) += ahead.y;
    return g;
}

bool Overlapping(const ColliderSlot& a, const ColliderSlot& b) {
    // The cheap box test rejects first. For two unrotated boxes it is also the final answer, since
    // their bounds are the shapes themselves.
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
    // The walk goes on after a mismatch, because an inactive ancestor higher up still turns the
    // answer into Out.
    for (const GameObject* o = &c.gameObject(); o; o = o->parent(), ++i) {
        if (!o->activeSelf() || o->destroyRequested()) return State::Out;
        // The index tests come before chain[i] is read. With six levels, i reaches 5 and the
        // answer is Changed, however still the collider is.
        if (same && (i >= depth || i >= kMaxDepth || !SameNode(chain[i], *o))) same = false;
    }
    // A chain that is now shorter than recorded matched at every node it still has; only the count
    // reveals it.
    return same && i == depth ? State::Same : State::Changed;
}

bool Placement::Moved(const Collider2D& c) const {
    // Rejecting deep chains here also keeps the loop below within the array.
    if (depth > kMaxDepth || !(offset == c.offset) || !(settings == c.shapeSettings()) ||
        trigger != c.isTrigger || layer != c.gameObject().layer)
        return true;
    const GameObject* o = &c.gameObject();
    for (int i = 0; i < depth; ++i, o = o->parent())
        if (!o || !SameNode(chain[i], *o)) return true;
    // An object left over means the recorded root has gained a parent.
    return o != nullptr;
}

void Placement::Capture(const Collider2D& c) {
    offset = c.offset;
    settings = c.shapeSettings();
    trigger = c.isTrigger;
    layer = c.gameObject().layer;
    int i = 0;
    for (const GameObject* o = &c.gameObject(); o; o = o->parent(), ++i) {
        // Keeps counting past the array, so that depth holds the true length and marks the record
        // as incomplete.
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
    // The record stops at kMaxDepth nodes, so a deeper chain is followed through the live parents
    // instead.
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
        // Growing a deque at its end leaves existing elements where they are, as the raw slot
        // pointers require.
        slot = &pool_.emplace_back();
    } else {
        slot = free_.back();
        free_.pop_back();
    }
    // A reused slot gets a fresh id as well, so ids keep following the order of registration.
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
    // The cleared flag forces Check to place the collider again even if its transforms match the
    // record.
    c.slot_->placedValid = false;
    MakeAwake(*c.slot_);
}

void ColliderSet::TakeOut(Collider2D& c) {
    if (!c.slot_) return;
    Leave(*c.slot_);
    // The slot stays registered, so a later check can bring the collider back once it is in play.
    c.slot_->placedValid = false;
}

void ColliderSet::MakeAwake(ColliderSlot& s) {
    // Set before the early return: a slot that is already awake starts its rest period anew.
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
    // Must come before the slot is recycled, while neighbours and partners still list it.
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
        // The pool is about to go, so surviving colliders must lose their pointers into it and can
        // then be added again.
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
    // Matching fields are not enough: an invalidated record, or a slot outside every world, still
    // has to be placed.
    if (state == Placement::State::Same && s.placedValid && s.world >= 0) return false;
    // Read before Capture overwrites it. A layer change inside a world can end pairs that still
    // overlap, so they must be judged again.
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
        // Placed at pass 100, a slot is awake through pass 129 and rests from pass 130.
        s->awake = pass_ - s->changedAt < kRestPasses;
        if (s->awake) awake_.push_back(s);
    }
    if (!boundsStale_) return;
    boundsStale_ = false;
    // Rebuilt from nothing, because a union can grow but never give up the room of a collider that
    // left.
    hasBounds_[0] = hasBounds_[1] = false;
    for (ColliderSlot* s : slots_) {
        if (s->world < 0) continue;
        bounds_[s->world] = hasBounds_[s->world] ? Union(bounds_[s->world], s->aabb) : s->aabb;
        hasBounds_[s->world] = true;
    }
}

void ColliderSet::RefreshUnder(const std::vector<const GameObject*>& movers) {
    // If a mover lies below another mover it is visited twice; the second Check usually finds
    // nothing changed.
    std::vector<const GameObject*> stack(movers);
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& comp : o->Components())
            if (auto* c = dynamic_cast<Collider2D*>(comp.get());
                c && c->slot_ && c->slot_->placedValid)
                Check(*c->slot_);
        for (const auto& child : o->children()) stack.push_back(child.get());
    }
}

void ColliderSet::RefreshAwake() {
    // Leaving the world needs no check here: disabling, deactivating and destroying take a
    // collider out at once, or queries skip it.
    const size_t n = awake_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 4 < n) {  // scattered objects: fetch ahead
            __builtin_prefetch(&awake_[i + 4]->placed);
            __builtin_prefetch(awake_[i + 4]->collider);
            __builtin_prefetch(&awake_[i + 4]->object->transform());
        }
        ColliderSlot& s = *awake_[i];
        // Moved is the cheap filter; Check then does the full comparison and may still find the
        // collider out of play.
        if (!s.placedValid || s.world < 0 || s.placed.Moved(*s.collider)) Check(s);
    }
}

void ColliderSet::Place(ColliderSlot& s) {
    const int layer = s.placed.layer;
    // The range test guards the shift, which is undefined for negative counts or counts of 32 and
    // up. Such layers fall to the battle world.
    const int world = layer >= 0 && layer < 32 && ((interfaceLayers >> layer) & 1u)
                          ? kInterfaceWorld
                          : kBattleWorld;
    // Leave sets world to -1, so a collider that switches worlds is handled below as a newcomer,
    // without a sweep across worlds.
    if (s.world != world) Leave(s);
    const Vec2 from = s.shape.center;
    s.shape = s.collider->worldShape();
    s.aabb = AabbOf(s.shape);
    s.axisAligned = !s.shape.circle && s.shape.angle == 0;
    s.b2.Set(s.shape);
    // The fat box holds the swept box, so two movers whose paths cross are neighbours. It is set
    // again when the swept box leaves it, or when it is far too large (after a jump).
    const b2Vec2 move = ToB2(s.shape.center - from);
    // A newcomer's slot holds a default or outdated shape, so the move measured from it means
    // nothing and zero is passed instead.
    if (s.world < 0) {
        s.world = world;
        s.hasPrev = false;
        Fatten(s, b2Vec2_zero);
    } else {
        const b2AABB swept = s.SweptBox();
        // Converts tree units to world units: 4 / 100 = 0.04 in the battle world, 4 / 1 = 4 in the
        // interface world.
        const float margin = kFatMargin / kTreeScale[world];
        // Must exceed what Fatten adds, or a new box would count as too large at once. In the
        // battle world a move of 0.05 adds 0.04 + 10 * 0.05 = 0.54, against a slack of 4 * 0.04 +
        // 20 * 0.05 = 1.16.
        const float slack =
            4 * margin + 2 * kFatAhead * std::max(std::fabs(move.x), std::fabs(move.y));
        if (!AabbContains(s.fat, swept) || !AabbContains(Grown(swept, slack, b2Vec2_zero), s.fat))
            Fatten(s, move);
    }
    // Bounds only grow between full refreshes: an unlimited ray reaches a little further.
    bounds_[world] = hasBounds_[world] ? Union(bounds_[world], s.aabb) : s.aabb;
    hasBounds_[world] = true;
    if (!s.dirty) {
        s.dirty = true;
        dirty_.push_back(&s);
    }
}

void ColliderSet::Fatten(ColliderSlot& s, b2Vec2 move) {
    const int w = s.world;
    s.fat = Grown(s.SweptBox(), kFatMargin / kTreeScale[w], kFatAhead * move);
    const b2AABB treeBox = ToTree(w, s.fat);
    if (s.proxy < 0)
        s.proxy = trees_[w].CreateProxy(treeBox, &s);
    else
        trees_[w].MoveProxy(s.proxy, treeBox, b2Vec2_zero);
    // The box moved a little: most neighbours stay, only those left behind are unlisted.
    ++mark_;
    // Compacts the list in place; kept never passes the read position. The mark on kept neighbours
    // stops the query below from listing them twice.
    size_t kept = 0;
    for (ColliderSlot* o : s.near) {
        if (AabbsOverlap(s.fat, o->fat)) {
            o->mark = mark_;
            s.near[kept++] = o;
        } else {
            Unlist(o->near, s);
        }
    }
    s.near.resize(kept);
    // The tree's box may be a little larger than the fat box; neighbours are judged by fat boxes.
    Query(w, s.fat, [&](ColliderSlot& o) {
        // The slot's own proxy is in the tree too, so the query also finds the slot itself.
        if (&o == &s || o.mark == mark_ || !AabbsOverlap(s.fat, o.fat)) return;
        s.near.push_back(&o);
        o.near.push_back(&s);
    });
}

void ColliderSet::Unlist(std::vector<ColliderSlot*>& list, const ColliderSlot& s) {
    // Order in the list does not matter, so the last entry fills the gap. A missing entry is
    // ignored.
    auto it = std::find(list.begin(), list.end(), &s);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

// Can be called on a slot that is already out: its lists are empty and world is -1, so nothing
// more happens.
void ColliderSet::Leave(ColliderSlot& s) {
    for (ColliderSlot* o : s.near) Unlist(o->near, s);
    s.near.clear();
    if (s.world >= 0) {
        // Needs the old world and proxy, so it runs before both are reset below.
        trees_[s.world].DestroyProxy(s.proxy);
        boundsStale_ = true;
    }
    for (ColliderSlot* p : s.partners)
        p->partners.erase(std::remove(p->partners.begin(), p->partners.end(), &s),
                          p->partners.end());
    s.partners.clear();
    s.world = -1;
    s.proxy = -1;
    // Without this, a collider that returns elsewhere would sweep from the place it left.
    s.hasPrev = false;
    if (s.dirty) {
        dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), &s), dirty_.end());
        s.dirty = false;
    }
}

bool ColliderSet::Meets(const ColliderSlot& a, const ColliderSlot& b) const {
    const GameObject* oa = &a.collider->gameObject();
    const GameObject* ob = &b.collider->gameObject();
    // Colliders on an object and on its ancestor never meet, whatever the matrix says; siblings
    // may.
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
    for (ColliderSlot* s : dirty_) {
        const b2AABB swept = s->SweptBox();
        ++mark_;
        // Partners overlapped at the last pass, so their fat boxes still overlap: all are near.
        for (ColliderSlot* p : s->partners) p->mark = mark_;
        // The body changes partners but never near, so this iteration stays valid.
        for (ColliderSlot* o : s->near) {
            // Of two movers, the first placed tests the pair (each lists the other).
            if (o->dirty && o->id < s->id) continue;
            const bool was = o->mark == mark_;
            // Neither overlapping before nor able to meet on the way, or never meeting anyway.
            if (!was && (!AabbsOverlap(swept, o->SweptBox()) || !Meets(*s, *o))) continue;
            const bool now = Overlapping(*s, *o);
            if (was && now && !rulesChanged_) continue;  // staying together
            // Reached by a staying pair only after a rule change, or by one that has just come
            // apart.
            if (was && !Meets(*s, *o)) {
                Unpartner(*s, *o);
                continue;
            }
            const bool trigger = s->placed.trigger || o->placed.trigger;
            if (now) {
                if (!was) {
                    s->partners.push_back(o);
                    o->partners.push_back(s);
                    // Only a pair that was apart gets an entry; one that stays together through a
                    // rule change passes silently.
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
            // Motion of s as seen from o, so o can be held still. If s goes from x = 0 to 3 while
            // o goes from 2 to 1, the move is 3 - (-1) = 4, and s passes o's start at 2.
            const Vec2 move = (s->shape.center - sFrom.center) - (o->shape.center - oFrom.center);
            // Such a pair is reported but not partnered, as it is already apart again.
            if (move != Vec2{} && SweptHit(oFrom, sFrom, move, kTreeScale[s->world]))
                out.push_back({s->ref, o->ref, trigger});
        }
        // A partner no longer near was left behind by jumps while time was frozen: apart.
        for (size_t i = 0; i < s->partners.size();) {
            ColliderSlot* p = s->partners[i];
            if (AabbsOverlap(s->fat, p->fat))
                ++i;
            else
                Unpartner(*s, *p);
        }
    }
    // A change of rules ends pairs wherever they are.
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
    // Walks dirty_, so it must run before the list is cleared.
    ForgetSweeps();
    for (ColliderSlot* s : dirty_) s->dirty = false;
    dirty_.clear();
}

// Called by itself it leaves the slots dirty: the next contact pass still tests them for overlap,
// but without the path travelled so far.
void ColliderSet::ForgetSweeps() {
    for (ColliderSlot* s : dirty_) {
        s->prev = s->shape;
        s->prevAabb = s->aabb;
        s->hasPrev = true;
    }
}

}  // namespace hl::physics_detail

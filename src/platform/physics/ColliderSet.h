#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/physics/LayerMatrix.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/ShapeMath.h"

namespace hl::physics_detail {

constexpr int kBattleWorld = 0;
constexpr int kInterfaceWorld = 1;
constexpr int kWorldCount = 2;

// What places a collider: its object and every ancestor's local transform and flags, and its own
// settings. Compared field by field each pass, so an unchanged collider costs no matrix math.
struct Placement {
    struct Node {
        const GameObject* object = nullptr;
        Vec3 position, euler, scale;
        bool operator==(const Node& o) const {
            return object == o.object && position == o.position && euler == o.euler &&
                   scale == o.scale;
        }
    };
    static constexpr int kMaxDepth = 5;  // deeper trees are re-placed every pass
    Node chain[kMaxDepth];
    int depth = 0;
    Vec2 offset, settings;
    bool trigger = false;
    int layer = 0;

    enum class State { Out, Same, Changed };
    // Out when c is not in play (disabled, inactive up the tree, awaiting destruction), else
    // whether it is placed as recorded here.
    State Compare(const Collider2D& c) const;
    void Capture(const Collider2D& c);
    // Whether c's shape may stand elsewhere than recorded: a cheaper Compare that does not look
    // at the flags that take a collider out of play.
    bool Moved(const Collider2D& c) const;
    // Whether o is this collider's object or one of its ancestors.
    bool InFamilyLine(const GameObject* o) const;
};

// One registered collider. Its address is the tree proxy's user data, so it must not move. What
// the contact pass reads of every candidate comes first, in one cache line.
struct ColliderSlot {
    uint32_t id = 0;     // creation order; breaks ties deterministically
    uint32_t mark = 0;   // scratch of the contact pass
    bool dirty = false;  // placed again since the last contact pass
    bool hasPrev = false;
    bool axisAligned = false;  // a box without spin: its aabb is exact
    bool awake = false;        // in the set that queries check
    int world = -1;            // out of every world while -1
    b2AABB aabb;
    b2AABB prevAabb;
    b2AABB fat;  // what the tree holds: the swept box with room to move before it is re-inserted

    int32_t proxy = -1;
    Collider2D* collider = nullptr;
    const GameObject* object = nullptr;
    bool placedValid = false;
    uint64_t changedAt = 0;  // refresh pass that last placed it
    WorldShape2D shape;
    WorldShape2D prev;                    // at the previous contact pass; a sweep starts here
    std::vector<ColliderSlot*> partners;  // overlapping now, both sides listed
    // Of the same world, with overlapping fat boxes, both sides listed: every collider that can
    // touch this one's swept box, so the contact pass needs no tree query.
    std::vector<ColliderSlot*> near;
    Ref<Collider2D> ref;
    Placement placed;
    B2Shape b2;

    // From the previous contact pass to now.
    b2AABB SweptBox() const;
};

// A contact entry waiting to be delivered after the step.
struct ContactEvent {
    Ref<Collider2D> a, b;
    bool trigger = false;
};

// The colliders of both worlds: placement, trees, overlapping pairs.
class ColliderSet {
  public:
    ColliderSet();
    ~ColliderSet();

    LayerMatrix matrix;
    uint32_t interfaceLayers = 0;

    void Add(Collider2D& c);
    void Remove(Collider2D& c);
    void Clear();
    // Everything is placed again at the next refresh (after a matrix or world change).
    void InvalidateAll();

    // Re-places every collider that changed since the last refresh (once per frame, at the step).
    void Refresh();
    // Re-places only the awake colliders (added or placed within the last kRestPasses full
    // refreshes) that changed: what queries do, so that they cost little.
    void RefreshAwake();
    // Re-places the colliders of these objects and their descendants (moved by rigid bodies).
    void RefreshUnder(const std::vector<const GameObject*>& movers);
    // Wakes c, so that the next query sees it where it is (after it was enabled or activated).
    void Wake(Collider2D& c);
    // Takes c out of its world at once (disabled or deactivated); its overlaps end silently.
    void TakeOut(Collider2D& c);
    static constexpr uint64_t kRestPasses = 30;
    // Finds pairs that began overlapping since the last pass (swept from the previous poses) and
    // appends their entries; pairs that came apart are dropped.
    void UpdateContacts(std::vector<ContactEvent>& out);
    // Frozen time: moves are teleports, so the next sweep starts from here.
    void ForgetSweeps();

    // The trees hold boxes in design pixels of each world: Box2D pads every box by a tenth of
    // the tree's unit, and a tenth of a world unit would swell a battle collider by a third.
    static constexpr float kTreeScale[kWorldCount] = {100, 1};
    static b2AABB ToTree(int world, const b2AABB& box) {
        const float k = kTreeScale[world];
        return {k * box.lowerBound, k * box.upperBound};
    }
    const b2DynamicTree& tree(int world) const { return trees_[world]; }
    // Calls f(slot) for every collider of the world whose padded box overlaps box.
    template <class F>
    void Query(int world, const b2AABB& box, F&& f) const {
        using Fn = std::remove_reference_t<F>;
        struct Cb {
            const b2DynamicTree* tree;
            Fn* f;
            bool QueryCallback(int32 proxy) {
                (*f)(*SlotOf(*tree, proxy));
                return true;
            }
        } cb{&trees_[world], &f};
        trees_[world].Query(&cb, ToTree(world, box));
    }
    const b2AABB& bounds(int world) const { return bounds_[world]; }
    bool hasBounds(int world) const { return hasBounds_[world]; }
    const std::vector<ColliderSlot*>& slots() const { return slots_; }
    static ColliderSlot* SlotOf(const b2DynamicTree& t, int32_t proxy) {
        return static_cast<ColliderSlot*>(t.GetUserData(proxy));
    }

  private:
    bool Check(ColliderSlot& s);  // true when it was placed again or left
    void MakeAwake(ColliderSlot& s);
    void Place(ColliderSlot& s);
    void Leave(ColliderSlot& s);
    // Sets s's fat box around its swept box (reaching ahead along move) and lists its neighbours.
    void Fatten(ColliderSlot& s, b2Vec2 move);
    static void Unlist(std::vector<ColliderSlot*>& list, const ColliderSlot& s);
    bool Meets(const ColliderSlot& a, const ColliderSlot& b) const;
    static bool Partnered(const ColliderSlot& a, const ColliderSlot& b);
    static void Unpartner(ColliderSlot& a, ColliderSlot& b);

    std::deque<ColliderSlot> pool_;  // stable addresses, close together
    std::vector<ColliderSlot*> free_;
    std::vector<ColliderSlot*> slots_;  // registration order
    std::vector<ColliderSlot*> dirty_;
    std::vector<ColliderSlot*> awake_;
    std::vector<ColliderSlot*> found_;  // scratch of Fatten
    uint64_t pass_ = 0;
    uint32_t mark_ = 0;
    bool rulesChanged_ = false;  // layers or the matrix changed: every pair is judged again
    bool boundsStale_ = false;   // something left: the bounds shrink at the next full refresh
    b2DynamicTree trees_[kWorldCount];
    b2AABB bounds_[kWorldCount];
    bool hasBounds_[kWorldCount] = {false, false};
    uint32_t nextId_ = 1;
};

}  // namespace hl::physics_detail

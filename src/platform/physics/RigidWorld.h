#pragma once
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "platform/physics/Physics2D.h"

namespace hl::physics_detail {

// The Box2D world of the rigid bodies. A body carries no fixtures: it moves its object, whose
// colliders then take part in overlap tests like any other.
class RigidWorld {
  public:
    RigidWorld();
    ~RigidWorld();

    void Add(Rigidbody2D& rb);
    void Remove(Rigidbody2D& rb);
    void Clear();

    // Creates and drops bodies as rigid bodies come into play and leave it, applies their
    // settings, and teleports bodies whose Transform was moved by hand.
    void Sync();
    // Steps by dt, sub-stepped so that no body travels further than Box2D allows in one step,
    // then writes the bodies' poses back into their transforms.
    void Step(float dt, Vec2 gravity);
    bool empty() const { return entries_.empty(); }
    int BodyCount() const;
    // Objects that have a live body.
    template <class F>
    void ForEachObject(F&& f) const {
        for (auto& e : entries_)
            if (e->body)
                if (GameObject* o = e->object.Get()) f(o);
    }

  private:
    struct Entry {
        Ref<Rigidbody2D> rb;
        Ref<GameObject> object;
        b2Body* body = nullptr;
        // The body pose and the Transform pose when the two last agreed.
        b2Vec2 bodyPos{0, 0};
        float bodyAngle = 0;
        b2Vec2 transformPos{0, 0};
        float transformAngle = 0;
    };
    void CreateBody(Entry& e);
    void DestroyBody(Entry& e);
    static void ApplySettings(Entry& e, const Rigidbody2D& rb);

    b2World world_{b2Vec2(0, -9.81f)};
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace hl::physics_detail

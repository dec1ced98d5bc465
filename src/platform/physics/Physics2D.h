#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

class b2Body;

namespace hl {

class Physics2D;
namespace physics_detail {
struct ColliderSlot;
}

// Axis-aligned box in world units.
struct Bounds2D {
    Vec2 min;
    Vec2 max;
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// A collider's shape placed in the world: a box (halfExtents along the rotated axes) or a circle.
struct WorldShape2D {
    bool circle = false;
    Vec2 center;
    float angle = 0;  // radians, the object's world spin
    Vec2 halfExtents;
    float radius = 0;
};

// A 2D shape of its object, placed by the object's Transform (world position, spin and scale) as
// it is at the moment of use. Colliders register with the physics world when they wake and leave
// it when destroyed; while disabled, inactive or awaiting destruction they are out of the world.
// Contact entries arrive as the messages "OnTriggerEnter2D" (arg: Collider2D*, the other
// collider) when either side is a trigger, else "OnCollisionEnter2D" (arg: Collision2D), after
// the physics step of the frame.
class Collider2D : public Component {
  public:
    bool isTrigger = true;
    Vec2 offset;  // centre in the object's local units

    virtual WorldShape2D worldShape() const = 0;
    Bounds2D bounds() const;
    bool OverlapPoint(Vec2 point) const;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    friend class Physics2D;
    physics_detail::ColliderSlot* slot_ = nullptr;
};

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1, 1};
    WorldShape2D worldShape() const override;
};

// The radius scales with the larger of the object's two world scales.
class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;
    WorldShape2D worldShape() const override;
};

enum class ForceMode2D { Force, Impulse };

// Lets the physics world move its object: after each step the body's position (and spin, when
// it turned) is written back into the Transform. Moving the Transform by hand teleports the body
// and keeps its velocity. Colliders of the same object ride on it.
class Rigidbody2D : public Component {
  public:
    float gravityScale = 1;
    float mass = 1;
    bool isKinematic = false;  // moves by its velocity only; forces and gravity do not act

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    // Force acts over the next physics step; Impulse changes the velocity at once by force / mass.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    friend class Physics2D;
    b2Body* body_ = nullptr;  // while the physics world simulates it
    Vec2 velocity_;           // kept while there is no body
    Vec2 pendingForce_;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;  // distance / the query's distance; 0 for an unlimited query
    explicit operator bool() const { return collider != nullptr; }
};

// Argument of "OnCollisionEnter2D", as seen by the receiving object: collider and gameObject are
// the other side, otherCollider is the receiver's own.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    GameObject* gameObject = nullptr;
};

// The Box2D world of the engine. Every object with a collider is a dynamic body of gravity scale
// 0 whose position follows its Transform, unless a Rigidbody2D simulates it. The world steps at
// FrameStage::Physics with the frame's scaled deltaTime (not at all while time is frozen).
// Queries first bring bodies up to date with the transforms, so they see objects where they are
// now, also right after a move in the same frame. Query results are valid for the current frame.
class Physics2D : public EngineSystem {
  public:
    Physics2D();
    ~Physics2D() override;

    static Physics2D& Instance();  // created on demand for the current engine

    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);  // all but "Ignore Raycast"

    Vec2 gravity{0, -9.81f};

    // Every collider along the segment, by distance (then tree order). A collider containing the
    // origin is hit at distance 0 with the normal against the direction.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction,
                                                float distance = INFINITY,
                                                uint32_t layerMask = kDefaultRaycastLayers);
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = INFINITY,
                                uint32_t layerMask = kDefaultRaycastLayers);
    // Colliders crossed by a 3D ray where it meets the plane of each collider's object (world z),
    // nearest to the ray origin first (then tree order); colliders behind the origin are not hit.
    static std::vector<RaycastHit2D> GetRayIntersectionAll(
        const Ray& ray, float distance = INFINITY, uint32_t layerMask = kDefaultRaycastLayers);
    // Colliders overlapping the circle / containing the point, in tree order.
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                     uint32_t layerMask = kDefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vec2 center, float radius,
                                     uint32_t layerMask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point,
                                                    uint32_t layerMask = kDefaultRaycastLayers);

    // Pushes the transforms into the bodies (queries and the step do it themselves).
    void SyncTransforms();
    // Number of bodies in the world (diagnostics and tests).
    int BodyCount() const;

    void OnStage(FrameStage stage) override;
    void OnShutdown() override;

  private:
    friend class Collider2D;
    friend class Rigidbody2D;
    static Physics2D* Find();  // the current engine's world, without creating one
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void AddRigidbody(Rigidbody2D& rb);
    void RemoveRigidbody(Rigidbody2D& rb);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Registers Camera, BoxCollider2D, CircleCollider2D and Rigidbody2D with the component registry.
void RegisterPhysicsComponents();

}  // namespace hl

#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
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
struct Placement;
class ColliderSet;
class RigidWorld;
}  // namespace physics_detail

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
    float z = 0;  // world depth of the object's plane
};

// A 2D shape of its object, placed by the object's Transform (world position, spin and scale) as
// it is at the moment of use. Colliders register with the physics world when they wake and leave
// it when destroyed; while disabled, inactive or awaiting destruction they are out of the world.
// Contact entries arrive as the messages "OnTriggerEnter2D" (arg: Collider2D*, the other
// collider) when either side is a trigger, else "OnCollisionEnter2D" (arg: Collision2D), after
// the physics step of the frame, once per stretch of overlap. Two colliders meet only when the
// layer matrix lets their layers meet, both are in the same world (battle or interface, by
// layer), and neither object is the other or one of its ancestors.
class Collider2D : public Component {
  public:
    bool isTrigger = true;
    Vec2 offset;  // centre in the object's local units

    virtual WorldShape2D worldShape() const = 0;
    Bounds2D bounds() const;
    bool OverlapPoint(Vec2 point) const;

    ~Collider2D() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    // The shape's own settings (box size, or radius and 0), so the world sees when they change.
    virtual Vec2 shapeSettings() const = 0;

  private:
    friend class Physics2D;
    friend class physics_detail::ColliderSet;
    friend struct physics_detail::Placement;
    physics_detail::ColliderSlot* slot_ = nullptr;
};

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1, 1};
    WorldShape2D worldShape() const override;

  protected:
    Vec2 shapeSettings() const override { return size; }
};

// The radius scales with the larger of the object's two world scales.
class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;
    WorldShape2D worldShape() const override;

  protected:
    Vec2 shapeSettings() const override { return {radius, 0}; }
};

enum class ForceMode2D { Force, Impulse };

// Lets the Box2D world move its object: after each step the body's position (and spin, when it
// turned) is written back into the Transform. Moving the Transform by hand teleports the body and
// keeps its velocity. Colliders of the same object ride on it and report entries like any other;
// bodies do not push each other or other colliders.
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
    friend class physics_detail::RigidWorld;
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

// For a receiver's OnMessage: true when `name` is a contact entry ("OnTriggerEnter2D" or
// "OnCollisionEnter2D"); `other` is then the object on the other side (may be null).
inline bool IsContactEntry(std::string_view name, const MessageArg& arg, GameObject*& other) {
    if (name == "OnTriggerEnter2D") {
        Collider2D* c = ArgAs<Collider2D*>(arg, nullptr);
        other = c ? &c->gameObject() : nullptr;
        return true;
    }
    if (name == "OnCollisionEnter2D") {
        other = ArgAs<Collision2D>(arg).gameObject;
        return true;
    }
    return false;
}

// The engine's physics. Colliders moved by their transforms are overlap-tested, not simulated:
// each world (battle in world units, interface in design pixels) keeps them in a bounding-volume
// tree, and only those whose object, ancestors or settings changed are re-placed. Rigid bodies
// simulate in a Box2D world. At FrameStage::Physics, with the frame's scaled deltaTime (nothing
// steps or enters while time is frozen): transforms are pushed, Box2D steps, bodies are pulled
// back, then pairs are tested and entries delivered. A collider that moved is swept from where it
// was at the previous step, so a fast mover does not pass through a thin one between frames.
// Queries see every collider as placed at the last step, and those that are awake (added,
// enabled, activated or moved within the last 30 steps) where they are now, also right
// after a move in the same frame; one disabled, deactivated or destroyed is gone at once. A
// collider at rest that is moved by hand is seen from the next step, or at once after
// SyncTransforms(). Query results are valid for the current frame.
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

    // Layer matrix, by layer index; symmetric. Starts from the setting "physics.layers_apart"
    // ("A:B, C:D": pairs of layer names that never meet; default: the interface layers and
    // "Gameplay"). Ignoring a pair ends its overlaps without an entry.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Layers whose colliders live in the interface world, apart from the battle's. Starts from
    // the setting "physics.interface_layers" (names separated by commas; default "UI, Dialog,
    // Transition").
    static void SetInterfaceLayers(uint32_t layerMask);
    static uint32_t InterfaceLayers();

    // Brings every collider and body up to date with the transforms (the step does it itself).
    void SyncTransforms();
    // Number of objects with colliders or rigid bodies in the worlds (diagnostics and tests).
    int BodyCount() const;

    void OnStage(FrameStage stage) override;
    void OnShutdown() override;

  private:
    friend class Collider2D;
    friend class Rigidbody2D;
    static Physics2D* Find();  // the current engine's world, without creating one
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void TakeOutCollider(Collider2D& c);
    void AddRigidbody(Rigidbody2D& rb);
    void RemoveRigidbody(Rigidbody2D& rb);
    void Deliver();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Registers Camera, BoxCollider2D, CircleCollider2D and Rigidbody2D with the component registry.
void RegisterPhysicsComponents();

}  // namespace hl

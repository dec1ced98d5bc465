#pragma once
#include <string>
#include <string_view>

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"

namespace hl {

class Animator;

// A shot: flies right along its lane and delivers its damage to the first enemy it touches.
// Variants Bullet01, Bullet03Upgrade, Bullet04, Bullet06, Bullet07.
class BulletController : public Component {
  public:
    enum class Movement { Fixed = 0, Move = 1 };

    // Local x of the battle root past which a bullet has left the screen.
    static constexpr float kScreenRight = 1280.0f;

    float damage = 0;        // set by the firing unit
    bool isCrit = false;     // set by the firing unit
    Ref<Animator> animator;  // bound at creation: on this object, else below it
    // Part of a composite bullet: takes its damage and critical flag from the parent's bullet on
    // the first frame.
    bool isChild = false;
    bool autoPlayAnimation = false;
    std::string animationName;  // flight state
    bool playAnimationWhenHitZombie = false;
    std::string animationNameWhenHitZombie;  // hit state; the bullet goes when it has played
    Movement movement = Movement::Move;
    float moveSpeed = 0;                   // battle-root units (design px) per second of game time
    bool isPlaySoundWhenHitEnemy = false;  // only together with the hit animation
    std::string soundName;
    bool isHitEnemy = false;  // set by the first hit; the flight stops

    // Hooks of the variants: OnStart after the first-frame setup, OnUpdate after the flight.
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    // Every trigger or collision entry, with the other object.
    virtual void CollisionController(GameObject& obj);

    void Awake() override;
    void Start() override;
    void Update() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

  protected:
    // Moves along the bullet's own x axis (its spin in the parent) by `distance` parent units.
    void MoveAlongX(float distance);
    // The bullet's x in the battle root (Master::Gameplay's root), else in its parent.
    float LocalXInBattle() const;
    // Plays `state` from its start and destroys the bullet once it has played through.
    void PlayAndDestroyWhenDone(const std::string& state);

  private:
    bool isWatchingHitAnimation_ = false;
};

void RegisterBulletComponents();

}  // namespace hl

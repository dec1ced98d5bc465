/*
 * Moves a shot, turns its first contact with an enemy into damage and removes it when it is done.
 * Contacts arrive through OnMessage and go to CollisionController, where isHitEnemy lets one hit
 * through and also stops the flight in Update. If a hit animation is set, it is played and Update
 * destroys the object afterwards. Variants change this through OnStart, OnUpdate or their own
 * CollisionController, and share the field registration at the end.
 */
#include "battle/BulletController.h"

#include <cmath>

#include "battle/Bullets.h"
#include "battle/EnemyController.h"
#include "battle/GameplayController.h"
#include "core/AudioController.h"
#include "core/Master.h"
#include "platform/animation/Animator.h"
#include "platform/physics/Physics2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace hl {

namespace {
// The completion watcher of an animation starts this long after the state restarts (game time),
// as for the units' and enemies' animations.
constexpr float kWatchDelay = 0.01f;
}  // namespace

// May leave the reference empty when neither this object nor one below it has an animator; the
// code that uses it checks for that.
void BulletController::Awake() {
    Animator* a = gameObject().GetComponent<Animator>();
    if (!a) a = gameObject().GetComponentInChildren<Animator>(true);
    animator = Ref<Animator>(a);
}

void BulletController::Start() {
    if (autoPlayAnimation)
        if (Animator* a = animator.Get()) a->Play(animationName);
    // Pulled once, on the first frame, so later changes to the parent's damage do not reach the
    // child. If the parent has no bullet, the child keeps its own values.
    if (isChild) {
        GameObject* parent = gameObject().parent();
        if (BulletController* whole = parent ? parent->GetComponent<BulletController>() : nullptr) {
            damage = whole->damage;
            isCrit = whole->isCrit;
        }
    }
    OnStart();
}

void BulletController::Update() {
    // Returns at once, so a bullet that has left the screen neither moves nor runs its variant's
    // OnUpdate again in this frame.
    if (LocalXInBattle() > kScreenRight) {
        Engine::Get().Destroy(&gameObject());
        return;
    }
    if (movement == Movement::Move && !isHitEnemy) MoveAlongX(moveSpeed * Time::deltaTime);
    // A normalizedTime of 1 is one full play of the state. Without an animator there is nothing to
    // wait for, and the bullet goes right away.
    if (isWatchingHitAnimation_) {
        Animator* a = animator.Get();
        if (!a) {
            Engine::Get().Destroy(&gameObject());
        } else if (a->normalizedTime() > 1) {
            isWatchingHitAnimation_ = false;
            if (!a->isBlending) Engine::Get().Destroy(&gameObject());
        }
    }
    OnUpdate();
}

// False tells the caller that the message was no contact entry; a contact without an object counts
// as handled but does nothing.
bool BulletController::OnMessage(std::string_view name, const MessageArg& arg) {
    GameObject* other = nullptr;
    if (!IsContactEntry(name, arg, other)) return false;
    if (other) CollisionController(*other);
    return true;
}

void BulletController::CollisionController(GameObject& obj) {
    // The tag is read from the touched object itself, while the controller may sit on a parent of
    // it.
    if (isHitEnemy || !obj.CompareTag("Enemy")) return;
    EnemyController* enemy = obj.GetComponentInParent<EnemyController>();
    if (!enemy) return;
    // Set before GetHit, so a contact raised while the damage is dealt finds the bullet already
    // spent.
    isHitEnemy = true;
    // Spent: no second contact, even with an enemy overlapping it in this same frame.
    for (Collider2D* c : gameObject().GetComponents<Collider2D>()) Engine::Get().Destroy(c);
    enemy->GetHit(damage, isCrit);
    // The sound depends on this as well: without a hit animation none is played.
    if (!playAnimationWhenHitZombie) return;
    if (isPlaySoundWhenHitEnemy)
        if (AudioController* audio = Master::Audio.Get()) audio->PlaySound(soundName);
    PlayAndDestroyWhenDone(animationNameWhenHitZombie);
}

void BulletController::MoveAlongX(float distance) {
    // The step is in the parent's space: at a spin of 90 degrees a distance of 5 adds 5 to y and
    // nothing to x.
    float angle = transform().localEulerAngles.z * kDegToRad;
    transform().localPosition += Vec3{std::cos(angle) * distance, std::sin(angle) * distance, 0};
}

float BulletController::LocalXInBattle() const {
    const GameObject* root = nullptr;
    if (GameplayController* battle = Master::Gameplay.Get()) root = battle->gameplayRoot.Get();
    if (!root) root = gameObject().parent();
    // Taken through world space into the root's own units, so the comparison with kScreenRight
    // holds whatever the root's position or scale.
    Vec3 world = transform().position();
    return root ? root->transform().InverseTransformPoint(world).x : world.x;
}

void BulletController::PlayAndDestroyWhenDone(const std::string& state) {
    Animator* a = animator.Get();
    if (!a) {
        Engine::Get().Destroy(&gameObject());
        return;
    }
    a->Play(state);
    // The watch is off until the delay has passed, so Update does not judge the new state by a
    // time left over from the one before. The Ref makes the callback do nothing if the bullet is
    // gone by then.
    isWatchingHitAnimation_ = false;
    Ref<BulletController> self(this);
    Master::WaitAndDo(
        kWatchDelay,
        [self] {
            if (BulletController* b = self.Get()) b->isWatchingHitAnimation_ = true;
        },
        this);
}

namespace {

// Registers the shared fields under the same names for every bullet type; the builder is returned
// so that a variant can add its own.
template <class T>
ComponentRegistry::Builder<T> RegisterBullet(const std::string& name) {
    auto b = ComponentRegistry::Get().Register<T>(name);
    b.Field("damage", &BulletController::damage)
        .Field("isCrit", &BulletController::isCrit)
        .Field("isChild", &BulletController::isChild)
        .Field("autoPlayAnimation", &BulletController::autoPlayAnimation)
        .Field("animationName", &BulletController::animationName)
        .Field("playAnimationWhenHitZombie", &BulletController::playAnimationWhenHitZombie)
        .Field("animationNameWhenHitZombie", &BulletController::animationNameWhenHitZombie)
        .Field("movement", &BulletController::movement)
        .Field("moveSpeed", &BulletController::moveSpeed)
        .Field("isPlaySoundWhenHitEnemy", &BulletController::isPlaySoundWhenHitEnemy)
        .Field("soundName", &BulletController::soundName);
    return b;
}

}  // namespace

void RegisterBulletComponents() {
    RegisterBullet<BulletController>("BulletController");
    RegisterBullet<Bullet01>("Bullet01").Field("speed", &Bullet01::speed);
    RegisterBullet<Bullet07>("Bullet07").Field("speed", &Bullet07::speed);
    RegisterBullet<Bullet03Upgrade>("Bullet03Upgrade")
        .Field("decreasePercentDamageAfterEnemy", &Bullet03Upgrade::decreasePercentDamageAfterEnemy)
        .Field("fadeOutTime", &Bullet03Upgrade::fadeOutTime);
    RegisterBullet<Bullet04>("Bullet04");
    RegisterBullet<Bullet06>("Bullet06");
}

}  // namespace hl

/*
 * Gives the bullet variants their own flight and hit on top of BulletController. Bullet01 and
 * Bullet07 break on their first enemy, Bullet03Upgrade strikes along a ray shortly after it
 * starts, and Bullet04 hands its damage to its parts.
 */
#include "battle/Bullets.h"

#include <unordered_set>

#include "battle/EnemyController.h"
#include "core/Master.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Tween.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"

namespace hl {

// Comes on top of the moveSpeed flight in Update when movement is Move.
void Bullet01::OnUpdate() { MoveAlongX(speed * Time::deltaTime); }

void Bullet01::CollisionController(GameObject& obj) { Break(obj, "Bullet_01_Broken"); }

void Bullet07::CollisionController(GameObject& obj) { Break(obj, "Bullet_07_Broken"); }

void Bullet01::Break(GameObject& obj, const char* brokenState) {
    if (isHitEnemy || !obj.CompareTag("Enemy")) return;
    EnemyController* enemy = obj.GetComponentInParent<EnemyController>();
    if (!enemy) return;
    isHitEnemy = true;
    enemy->GetHit(damage, isCrit);
    if (Animator* a = animator.Get()) a->Play(brokenState);
    Engine::Get().Destroy(&gameObject());
}

void Bullet03Upgrade::OnStart() {
    // The strike waits for kStrikeDelay and is dropped if the beam is gone by then. The fade below
    // starts at once and does not hold it back.
    Ref<Bullet03Upgrade> self(this);
    Master::WaitAndDo(
        kStrikeDelay,
        [self] {
            if (Bullet03Upgrade* beam = self.Get()) beam->Strike();
        },
        this);
    if (fadeOutTime > 0)
        for (SpriteRenderer* s : gameObject().GetComponentsInChildren<SpriteRenderer>(true))
            Tween::Fade(s, 0, fadeOutTime).SetEase(Ease::InQuad);
}

void Bullet03Upgrade::Strike() {
    // The battle's world only: an interface collider on the ray is no enemy.
    const uint32_t battleLayers = Physics2D::kDefaultRaycastLayers & ~Physics2D::InterfaceLayers();
    Vec3 origin = transform().position();
    auto hits = Physics2D::RaycastAll(origin.xy(), {1, 0}, kRayDistance, battleLayers);
    // The share that is left for each further enemy: with a decrease of 20 and damage 100, the
    // enemies take 100, 80 and 64 in the order of the hits.
    const float keep = (100.0f - decreasePercentDamageAfterEnemy) / 100.0f;
    float current = damage;
    bool first = true;
    std::unordered_set<const EnemyController*> struck;  // an enemy with two colliders is one
    for (const RaycastHit2D& hit : hits) {
        GameObject& obj = hit.collider->gameObject();
        if (!obj.CompareTag("Enemy")) continue;
        EnemyController* enemy = obj.GetComponentInParent<EnemyController>();
        // A repeated enemy is skipped before the damage is lowered, so its second collider costs
        // the next enemy nothing.
        if (!enemy || !struck.insert(enemy).second) continue;
        if (!first) current *= keep;
        first = false;
        enemy->GetHit(current, isCrit);
    }
}

void Bullet04::OnStart() {
    Transform& t = transform();
    // Only direct children are reached, and each gets the full damage, not a share of it.
    for (int i = 0; i < t.childCount(); ++i)
        if (auto* part = t.GetChild(i)->gameObject().GetComponent<BulletController>()) {
            part->damage = damage;
            part->isCrit = isCrit;
        }
}

}  // namespace hl

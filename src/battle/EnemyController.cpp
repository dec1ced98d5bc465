/*
 * Drives one enemy from its creation to its removal. Start() loads its record and begins three
 * repeating checks: walking, attacking and health. They set the status and action flags, which
 * Update() reads to move the enemy and LateUpdate() to choose its picture. Death and escape both
 * set stopAllAction, which is not cleared here and makes the checks and actions return early. Both
 * also take the enemy out of its lane before asking the battle whether the level is complete.
 * Kinds of enemy change this course through the On... hooks and by overriding Attack(), Dead() or
 * GetFreeze().
 */
#include "battle/EnemyController.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <set>
#include <utility>

#include "battle/GameplayController.h"
#include "battle/LaneController.h"
#include "core/AudioController.h"
#include "core/EffectController.h"
#include "core/Master.h"
#include "data/EnemyDataController.h"
#include "data/QuestDataController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Tween.h"
#include "platform/base/Random.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"
#include "screens/UIControllerGameplay.h"

namespace hl {

// ---------------------------------------------------------------- creation and first frame

void EnemyController::Awake() {
    // Attached before the lookups below, so parts that come with this overlay can be found by name
    // as well.
    if (TemplatePtr overlay = Master::GetGameObjectInPrefabs("Characters/Enemies/General"))
        general = Ref<GameObject>(Engine::Get().Instantiate(overlay, &gameObject()));
    animator = Ref<Animator>(gameObject().GetComponent<Animator>());
    if (!animator) ReportMissing("no Animator");
    spriteRenderer = Ref<SpriteRenderer>(FindPart<SpriteRenderer>("Sprite", "SpriteRenderer"));
    weapon = Ref<GameObject>(FindPart(weaponName));
    freezeEffect = Ref<Picture>(FindPart<Picture>("FreezeEffect", "Picture"));
    healthBar = Ref<Slider>(FindPart<Slider>("HealthBar", "Slider"));
    critical = Master::GetGameObjectInPrefabs("Critical");

    RemoveAllEffect();
    SetShown(weapon, false);
    if (Slider* bar = healthBar.Get()) {
        bar->SetValue(1);
        SetShown(&bar->gameObject(), false);
    }
    // Comes last because the kinds rely on the parts bound above; Enemy05, for example, reads the
    // weapon's position here.
    OnAwake();
}

void EnemyController::Start() {
    if (EnemyDataController* catalogue = Master::EnemyData.Get()) {
        // A kind the catalogue lacks is logged there and keeps the record it was given.
        if (auto grown = catalogue->GetEnemyDataWithUpgradeByID(enemyID)) data = std::move(*grown);
    }
    // Hosted by the enemy: one destroyed sooner never counts its kind as met.
    Master::WaitAndDo(
        kUnlockDelay,
        [this] {
            // Only a kind that gets unlocked by this call is announced on the battle screen.
            if (!Master::EnemyData || !EnemyDataController::CheckAndUnlockEnemy(enemyID)) return;
            if (UIControllerGameplay* screen = Master::UIGameplay.Get())
                screen->SetNewEnemy(enemyID);
        },
        this);
    // Has to follow the catalogue lookup: starting health and the first attack countdown are both
    // taken from the final record.
    status.CurrentHealth = data.Health;
    Walk();
    SetTimeToAttack();
    InvokeRepeating([this] { WalkController(); }, timeUpdate, timeUpdate, "WalkController");
    InvokeRepeating([this] { AttackController(); }, timeUpdate, timeUpdate, "AttackController");
    // Health is checked ten times as often as walking and attacking, so the bar glides and death
    // follows a hit quickly.
    InvokeRepeating([this] { HealthController(); }, timeUpdate, timeUpdate / 10,
                    "HealthController");
    OnStart();
}

// ---------------------------------------------------------------- every frame

void EnemyController::Update() {
    // Moves along the enemy's own left direction. At angle 0 the cosine is 1 and the sine 0, so
    // only x falls; at 90 degrees only y falls. The step is scaled by deltaTime, so game speed and
    // pause apply to it.
    if (action.Walk && !status.IsFreezing && !status.IsAttacking) {
        const float step = -kWalkSpeed * data.MoveSpeed * Time::deltaTime;
        const float angle = transform().eulerZ() * 3.14159265f / 180.0f;
        Vec3 p = transform().position();
        p.x += std::cos(angle) * step;
        p.y += std::sin(angle) * step;
        transform().SetPosition(p);
    }
    // Repeated every frame because other calls, such as a walk or an attack starting, set the
    // speed as well.
    if (status.IsFreezing) SetAnimationSpeed(0);
    if (action.Dead) SetAnimationSpeed(1);  // the death plays out even while frozen
    OnUpdate();
}

void EnemyController::LateUpdate() {
    if (isAutoSetSprite) Skin();
    OnLateUpdate();
}

// The animator shows a frame of its state; the kind's own picture of that frame name replaces it,
// and enemies lower on the screen draw in front.
void EnemyController::Skin() {
    SpriteRenderer* sprite = spriteRenderer.Get();
    if (!sprite) return;
    const char* actionName = action.Idle     ? "Idle"
                             : action.Walk   ? "Walk"
                             : action.Attack ? "Attack"
                             : action.Dead   ? "Dead"
                                             : "";
    const std::string& shown = sprite->sprite;
    // Keeps what follows the last slash: "A/Walk/5" gives "5". Without a slash, find_last_of
    // returns npos, which plus 1 wraps to 0, and the whole name is kept.
    const std::string frame = shown.substr(shown.find_last_of('/') + 1);
    std::string path =
        "Textures/Characters/Enemies/Enemy_" + data.EnemyID + "/" + actionName + "/" + frame;
    // Only a changed frame costs a lookup; a picture the kind lacks keeps the animator's.
    if (path != shown && path != skinnedFrom_) {
        // skinnedFrom_ holds the last path that failed to load, so a missing frame is not looked
        // up again while it stays on screen.
        if (Resources::LoadPicture(path))
            sprite->sprite = path;
        else
            skinnedFrom_ = std::move(path);
    }
    // A lower y gives a higher order: y 100 gives -1090 and y -200 gives -790, which is drawn in
    // front.
    sprite->sortingOrder = -990 - static_cast<int>(transform().localPosition.y);
}

// ---------------------------------------------------------------- decisions

void EnemyController::WalkController() {
    // Frozen enemies keep their pose: Idle() would restart the stopped animation.
    if (stopAllAction || status.IsFreezing || status.IsAttacking) return;
    // Uses the result of the latest attack check. With a unit in range the enemy stops, and it
    // idles unless an attack or death is showing.
    action.Walk = !status.IsCanAttack;
    if (!status.IsCanAttack) Walk();
    if (!action.Walk && !action.Attack && !action.Dead) Idle();
}

void EnemyController::AttackController() {
    if (stopAllAction || status.IsFreezing) return;
    // Refreshed on each check, so an enemy whose target is gone returns to walking at the next
    // walk check.
    CheckIsCanAttack();
    if (!status.IsCanAttack) return;
    // Despite its name, the flag is true once the first attack has been made. That one comes at
    // once on meeting a unit; later ones wait for the countdown, which stands still while no unit
    // is in range.
    if (!isFirstAttack) {
        Attack();
        isFirstAttack = true;
        return;
    }
    // One nominal 60 Hz frame of countdown per check, whatever the period.
    timeToAttack -= 15.0f * (1.0f / 60.0f * Time::timeScale);
    if (timeToAttack <= 0) Attack();
}

void EnemyController::CheckIsCanAttack() {
    // Cleared first, so a missing lane controller or an empty lane means there is nothing to
    // attack.
    status.IsCanAttack = false;
    LaneController* lanes = Master::Lane.Get();
    if (!lanes) return;
    const Vec3 me = transform().position();
    for (GameObject* unit : lanes->GetCharactersInLaneByTag(status.CurrentLane, "Unit")) {
        const Vec3 p = unit->transform().position();
        if (p.x > me.x) continue;  // behind the enemy
        const Vec3 d = p - me;
        // The straight-line distance is multiplied by 100 to compare it with Range: a unit 1.5
        // away counts as 150, within a Range of 200. A distance equal to Range is still too far,
        // and the first unit close enough ends the search.
        if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) * 100 < data.Range) {
            status.IsCanAttack = true;
            return;
        }
    }
}

void EnemyController::SetTimeToAttack() {
    // AttackSpeed 20 gives 7 - 2 = 5, and at normal speed each check takes off 15 / 60 = 0.25, so
    // the next attack comes after 20 checks. From 70 on the result is no longer positive and 0.2
    // is used, which a single check uses up.
    timeToAttack = 7 - 0.1f * data.AttackSpeed;
    if (timeToAttack <= 0) timeToAttack = 0.2f;
}

// The common opening of an attack. On false nothing has changed and the caller must stop. On true
// IsAttacking holds the enemy in place, and the caller has to clear it when its attack ends.
bool EnemyController::BeginAttack() {
    if (stopAllAction || !status.IsCanAttack) return false;
    status.IsAttacking = true;
    SetAnimationSpeed(1);
    SetActionStatus("Attack");
    SetTimeToAttack();
    return true;
}

void EnemyController::Attack() {
    if (!BeginAttack()) return;
    PlayAnimation("Attack", [this] {
        // Cleared at the end of the animation, so that walking and the walk checks can resume.
        status.IsAttacking = false;
        Idle();
    });
    ScheduleHitWindow();
}

void EnemyController::ScheduleHitWindow() {
    Master::WaitAndDo(
        kHitWindowStart,
        [this] {
            if (stopAllAction) return;  // died meanwhile: the corpse hits nobody
            // The weapon is the part that hits, so it is shown only for the hit window and not for
            // the whole animation.
            SetShown(weapon, true);
            Master::WaitAndDo(
                kHitWindowLength, [this] { SetShown(weapon, false); }, this);
        },
        this);
}

void EnemyController::Idle() {
    if (stopAllAction) return;
    SetAnimationSpeed(1);
    SetActionStatus("Idle");
    PlayAnimation("Idle");
}

void EnemyController::Walk() {
    if (stopAllAction) return;
    SetAnimationSpeed(0.8f);
    SetActionStatus("Walk");
    PlayAnimation("Walk");
}

// ---------------------------------------------------------------- health, hits and freezing

void EnemyController::HealthController() {
    if (stopAllAction) return;
    // A record without health gives 0 here instead of a division by zero.
    const float ratio = data.Health > 0 ? status.CurrentHealth / data.Health : 0.0f;
    if (Slider* bar = healthBar.Get()) {
        // A loss is drawn gradually: with a deltaTime of 0.016 the bar drops by 0.032 per check.
        // Once it is at or below the true ratio it is set to it exactly, which also corrects a
        // step that went too far and shows a gain at once.
        if (bar->value > ratio)
            bar->SetValue(bar->value - 2 * Time::deltaTime);
        else
            bar->SetValue(ratio);
        // A bar is displayed only for an enemy that is not at full health.
        SetShown(&bar->gameObject(), ratio != 1);
    }
    // Called through the virtual Dead(), so each kind dies in its own way; the stopAllAction test
    // there keeps later checks from repeating it.
    if (status.CurrentHealth <= 0) Dead();
}

void EnemyController::GetHit(float damage, bool isCrit) {
    // A critical hit of 30 takes 60. The doubling applies even when the marker's template is
    // missing.
    if (isCrit) {
        if (critical) Engine::Get().Instantiate(critical, &gameObject());
        damage *= 2;
    }
    // Death waits for the next health check, so several hits in one frame kill once.
    status.CurrentHealth -= damage;
}

void EnemyController::GetFreeze(float timeFreeze) {
    PlaySound("snd_freeze", 0.7f);
    if (Picture* ice = freezeEffect.Get()) {
        SetShown(&ice->gameObject(), true);
        if (EffectController* effects = Master::Effect.Get()) effects->Fill(ice, 0.6f, 0, 1);
    }
    // Stops movement and both the walk and attack checks, but not the health check, so a frozen
    // enemy can still be hurt and killed.
    status.IsFreezing = true;
    // A second freeze schedules a second thaw; the earlier one ends the freeze.
    Master::WaitAndDo(
        timeFreeze,
        [this] {
            status.IsFreezing = false;
            // Needed because Update() held the speed at 0 and does not restore it by itself.
            SetAnimationSpeed(1);
            RemoveAllEffect();
        },
        this);
}

void EnemyController::RemoveAllEffect() {
    if (Picture* ice = freezeEffect.Get()) SetShown(&ice->gameObject(), false);
}

// ---------------------------------------------------------------- escape and death

void EnemyController::CollisionController(GameObject* obj) {
    // A dying enemy has lost its collider; the flag also covers an entry of the same frame.
    if (!obj || obj->name != "OutOfScreenLeft" || stopAllAction) return;
    // Set before the rest so that neither a second contact nor a health check can remove the enemy
    // twice. An escape gives no rewards and plays no death animation.
    stopAllAction = true;
    if (GameplayController* battle = Master::Gameplay.Get()) battle->zombiesEscaped += 1;
    RemoveFromLane();
    CheckLevelComplete();
    Engine::Get().Destroy(&gameObject());
}

void EnemyController::Dead() {
    if (stopAllAction) return;
    // The latch goes up before the rewards, so coins and quest progress are given once.
    stopAllAction = true;
    SetShown(general, false);
    SetShown(weapon, false);
    FinishDeath([this] { FadeOutAndDestroy(); });
}

void EnemyController::FinishDeath(std::function<void()> afterAnimation) {
    // The Dead flag comes first: Update() then runs the animator at speed 1 even if the enemy is
    // frozen.
    SetActionStatus("Dead");
    RemoveCollider();
    DeathRewards();
    // Must precede the completion check, which would otherwise still find this enemy in its lane.
    RemoveFromLane();
    CheckLevelComplete();
    // Removing the object is left to the callback, which runs even when the animator has no "Dead"
    // state.
    PlayAnimation("Dead", std::move(afterAnimation));
}

void EnemyController::DropGoldController() {
    // The catalogue warns once per kind about entries that are not whole numbers (they count 0).
    const std::vector<int> entries = CoinDropEntries(data.CoinDrop);
    if (entries.empty()) return;
    // The upper bound is exclusive, so the index stays within the list. With entries 0, 2 and 3
    // the pick is one of these counts, and 0 drops nothing.
    const int count = entries[Random::Range(0, static_cast<int>(entries.size()))];
    if (count <= 0) return;
    GameplayController* battle = Master::Gameplay.Get();
    GameObject* root = battle ? battle->gameplayRoot.Get() : nullptr;
    if (!root) return;
    TemplatePtr coin = Master::GetGameObjectInPrefabs("GoldDrop");
    if (!coin) return;
    const Vec3 at = transform().position();
    // The coins are placed under the gameplay root, not under the enemy, so they remain when its
    // object is destroyed.
    for (int i = 0; i < count; ++i)
        if (GameObject* piece = Engine::Get().Instantiate(coin, root))
            piece->transform().SetPosition(at);
}

void EnemyController::DeathRewards() {
    DropGoldController();
    // Picks a sound from 1 to 3, as the upper bound 4 is excluded.
    PlaySound("snd_zombieDead" + std::to_string(Random::Range(1, 4)));
    if (QuestDataController* quests = Master::QuestData.Get())
        quests->IncreaseProgressValue("01", 1, true);
}

void EnemyController::RemoveFromLane() {
    // CurrentLane has to be the lane the enemy is listed in, since the removal looks only there.
    if (LaneController* lanes = Master::Lane.Get())
        lanes->RemoveCharacterAtLane(status.CurrentLane, &gameObject());
}

void EnemyController::CheckLevelComplete() {
    if (GameplayController* battle = Master::Gameplay.Get()) battle->CheckLevelComplete();
}

void EnemyController::RemoveCollider() {
    // Without colliders the dying enemy takes part in no further contacts while its animation
    // plays.
    for (Collider2D* body : gameObject().GetComponents<Collider2D>()) Engine::Get().Destroy(body);
}

void EnemyController::FadeOutAndDestroy(std::function<void()> beforeFade) {
    if (beforeFade) beforeFade();
    // Held as a Ref because the fade lasts a second and the object may be destroyed meanwhile; the
    // test in the lambda then skips it.
    Ref<GameObject> self(&gameObject());
    auto destroy = [self] {
        if (self) Engine::Get().Destroy(self.Get());
    };
    SpriteRenderer* sprite = spriteRenderer.Get();
    TweenHandle fade = sprite ? Tween::Fade(sprite, 0, 1.0f) : TweenHandle();
    // When there is no sprite or the fade did not start, no completion would ever come, so the
    // object is destroyed right away.
    if (fade.IsActive())
        fade.SetEase(Ease::Linear).OnComplete(destroy);
    else
        destroy();
}

// ---------------------------------------------------------------- animation

void EnemyController::SetActionStatus(std::string_view name) {
    // Leaves at most one flag set; a name that matches none of the four leaves them all off.
    action = Action{};
    action.Idle = name == "Idle";
    action.Walk = name == "Walk";
    action.Attack = name == "Attack";
    action.Dead = name == "Dead";
}

void EnemyController::PlayAnimation(const std::string& animationClipName,
                                    std::function<void()> onAnimationComplete) {
    Animator* anim = animator.Get();
    if (!anim || !anim->LoadController() || !anim->HasState(animationClipName)) {
        // Without the state nothing plays; what waits for its end goes on at the next frame.
        if (onAnimationComplete) Master::WaitAndDo(0, std::move(onAnimationComplete), this);
        return;
    }
    // The checks ask for "Walk" and "Idle" over and over; a state that is already current is left
    // running, and no new callback is scheduled.
    if (anim->currentState() == animationClipName) return;
    anim->Play(animationClipName, 0);
    if (!onAnimationComplete) return;
    Master::WaitAndDo(
        0.01f, [this, done = std::move(onAnimationComplete)] { WatchAnimation(done); }, this);
}

// Checks once a frame; the current state having played through ends the watch.
void EnemyController::WatchAnimation(std::function<void()> onComplete) {
    Animator* anim = animator.Get();
    if (!anim) return;
    // A value of 0.4 means the state is 40 percent through. A freeze stops the animator, so the
    // watch keeps waiting and an attack caught by it ends after the thaw.
    if (anim->normalizedTime() <= 1) {
        Master::WaitAndDo(
            0, [this, onComplete] { WatchAnimation(onComplete); }, this);
        return;
    }
    if (!anim->isBlending) onComplete();
}

void EnemyController::SetAnimationSpeed(float speed) {
    if (Animator* anim = animator.Get()) anim->speed = speed;
}

// ---------------------------------------------------------------- helpers

GameObject* EnemyController::FindPart(const std::string& childName) {
    GameObject* part = Master::GetChildByName(&gameObject(), childName);
    // The caller still gets null and has to cope with it; the report does not stop the enemy.
    if (!part) ReportMissing("no child '" + childName + "'");
    return part;
}

void EnemyController::ReportMissing(const std::string& what) {
    // Shared by all enemies and keyed by object name and message, so a wave of the same kind logs
    // each missing part once.
    static std::set<std::pair<std::string, std::string>> reported;
    if (reported.emplace(gameObject().name, what).second)
        spdlog::error("enemy template '{}' has {}; the enemy goes on without it", gameObject().name,
                      what);
}

// Null leaves the hosting to Master, so steps started with it can outlast the enemy; without a
// Master instance the enemy hosts them itself.
Component* EnemyController::RegistryHost() { return Master::instance ? nullptr : this; }

void EnemyController::SetShown(GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

void EnemyController::PlaySound(const std::string& soundName, float volume) {
    if (AudioController* audio = Master::Audio.Get()) audio->PlaySound(soundName, volume);
}

void EnemyController::ShakeCamera(float time) {
    if (EffectController* effects = Master::Effect.Get()) effects->ShakeCamera(1, time, 3, 1);
}

bool EnemyController::OnMessage(std::string_view name, const MessageArg& arg) {
    if (name == "GetHit") {
        // Damage sent as a message is never critical; a critical hit needs a direct call of
        // GetHit().
        GetHit(ArgAs<float>(arg), false);
        return true;
    }
    if (name == "GetFreeze") {
        GetFreeze(ArgAs<float>(arg));
        return true;
    }
    GameObject* other = nullptr;
    // What is neither a hit, a freeze nor a contact entry is reported as unhandled. An entry
    // without an object counts as handled but does nothing.
    if (!IsContactEntry(name, arg, other)) return false;
    if (other) CollisionController(other);
    return true;
}

}  // namespace hl

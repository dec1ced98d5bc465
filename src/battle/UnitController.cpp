/*
 * Runs a unit's battle life from three clocks: every frame Update fills the upgrade bar,
 * LateUpdate ends animations and picks the picture, and named repeating checks decide shooting,
 * health, reload alert and upgrade. The checks run only between SetActive(true) and
 * SetActive(false); they and the messages handled by OnMessage meet in the shared status, action
 * and data. SetAction keeps one action flag set, and the guards at the top of most methods test
 * Dead, Reload or IsFreezing before acting. Shooting, reloading and dying each start an animation,
 * and the callback given to PlayAnimation finishes the job: back to Idle, ammo refilled, or object
 * destroyed. Awake must bind the parts and Start must load data before the checks begin.
 */
#include "battle/UnitController.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>
#include <utility>

#include "battle/BulletController.h"
#include "battle/EnemyController.h"
#include "battle/GameplayController.h"
#include "battle/LaneController.h"
#include "core/AudioController.h"
#include "core/EffectController.h"
#include "core/Master.h"
#include "core/TouchController.h"
#include "data/UnitDataController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Tween.h"
#include "platform/audio/Audio.h"
#include "platform/base/Random.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"
#include "screens/UIControllerGameplay.h"

namespace hl {

namespace {

constexpr const char* kShootCheck = "ShootController";
constexpr const char* kHealthCheck = "HealthController";
constexpr const char* kReloadCheck = "ReloadController";
constexpr const char* kUpgradeCheck = "UpgradeController";

const Color kPriceAffordable{1.0f, 0.921569f, 0.0156863f, 1.0f};
const Color kPriceTooDear{1.0f, 0.0f, 0.0f, 1.0f};

// Touches the object only on a real change, because the fast checks call this about every 0.02 s.
// It compares the part's own flag, so a part under a hidden parent keeps its setting. An empty
// reference is ignored.
void Show(const Ref<GameObject>& part, bool shown) {
    if (GameObject* o = part.Get(); o && o->activeSelf() != shown) o->SetActive(shown);
}
bool Shown(const Ref<GameObject>& part) {
    GameObject* o = part.Get();
    return o && o->activeSelf();
}
// Turns a component reference into its object's, so Show can take bars and pictures. A missing
// component gives an empty reference, which Show and Shown accept.
template <class T>
Ref<GameObject> ObjectOf(const Ref<T>& part) {
    T* c = part.Get();
    return c ? Ref<GameObject>(&c->gameObject()) : Ref<GameObject>();
}
void SetSlider(const Ref<Slider>& slider, float value) {
    if (Slider* s = slider.Get()) s->SetValue(value);
}
void PlaySound(const std::string& name, float volume = -1.0f) {
    if (AudioController* audio = Master::Audio.Get()) audio->PlaySound(name, volume);
}

}  // namespace

// ---------------------------------------------------------------- creation and frame steps

void UnitController::Awake() {
    // The search includes inactive children, so an animator on a hidden child is still found.
    animator = Ref<Animator>(gameObject().GetComponentInChildren<Animator>(true));
    spriteRenderer = BindPart<SpriteRenderer>("Sprite", false);
    boxCollider2D = Ref<BoxCollider2D>(gameObject().GetComponent<BoxCollider2D>());
    // The overlay has to exist before BindViewParts, which looks up the bars, alerts and price
    // label by name among this unit's children.
    if (TemplatePtr overlay = Master::GetGameObjectInPrefabs(kOverlayTemplate))
        general = Ref<GameObject>(Engine::Get().Instantiate(overlay, &gameObject()));
    BindViewParts();
    Show(healthShootBar, false);
    // The kind's hook comes last so that it finds the parts already bound.
    OnAwake();
}

void UnitController::BindViewParts() {
    normalSpawnBullet = BindObject("NormalSpawnBullet", false);
    upgradeSpawnBullet = BindObject("UpgradeSpawnBullet", false);
    healthShootBar = BindObject("HealthShootBar", true);
    healthBar = BindPart<Slider>("HealthBar", true);
    shootBar = BindPart<Slider>("ShootBar", true);
    upgradeBar = BindPart<Slider>("UpgradeBar", true);
    if (Slider* bar = upgradeBar.Get())
        upgradeBarSound = Ref<AudioSource>(bar->gameObject().GetComponent<AudioSource>());
    reloadAlert = BindObject("ReloadAlert", true);
    upgradeAlert = BindObject("UpgradeAlert", true);
    priceUpgrade = BindPart<Label>("PriceLabelUpgrade", true);
    freezeEffect = BindPart<Picture>("FreezeEffect", true);
}

// A missing child is reported and leaves an empty reference; users of the part test for that and
// carry on.
Ref<GameObject> UnitController::BindObject(const std::string& childName, bool inOverlay) {
    if (GameObject* o = Master::GetChildByName(&gameObject(), childName)) return Ref<GameObject>(o);
    ReportMissingPart(childName, inOverlay);
    return {};
}

// A child that exists but lacks the component counts as missing, just like an absent child.
template <class T>
Ref<T> UnitController::BindPart(const std::string& childName, bool inOverlay) {
    GameObject* o = Master::GetChildByName(&gameObject(), childName);
    T* part = o ? o->GetComponent<T>() : nullptr;
    if (!part) ReportMissingPart(childName, inOverlay);
    return Ref<T>(part);
}

void UnitController::ReportMissingPart(const std::string& childName, bool inOverlay) const {
    // Once per template and part: every unit of a broken template would repeat it.
    static std::set<std::string> reported;
    std::string where = inOverlay ? std::string("Prefabs/") + kOverlayTemplate
                                  : "Prefabs/Characters/Units/" + gameObject().name;
    if (!reported.insert(where + "|" + childName).second) return;
    spdlog::error(
        "unit template '{}' has no child '{}' (with its component); the unit goes on "
        "without it",
        where, childName);
}

void UnitController::Start() {
    // The record is moved into this unit's own data, so a later in-battle upgrade changes this
    // unit alone. Without a catalogue or a record, data keeps its defaults.
    if (UnitDataController* catalogue = Master::UnitData.Get()) {
        if (auto record = catalogue->GetUnitDataWithUpgradeByID(unitID))
            data = std::move(*record);
        else
            spdlog::error("unit '{}' is not in the unit catalogue", unitID);
    }
    // Bullet and picture paths are built from data.UnitID, so it needs a value even when no record
    // was found.
    if (data.UnitID.empty()) data.UnitID = unitID;
    // Health and magazine start full, before OnStart, so a kind's hook can read or change them.
    status.CurrentHealth = data.Health;
    status.CurrentAmmo = data.NumberOfAmmoToReload;
    Idle();
    OnStart();
    // The release is subscribed for the whole unit, placed or not, with this as the owner key that
    // OnDestroy uses to remove it.
    if (TouchController* touch = Master::Touch.Get())
        touch->AddTouchEvent(
            TouchType::TouchUp, [this] { OnTouchUp(); }, this);
}

void UnitController::Update() {
    doUpgrade();
    // GetFreeze only sets the flag; the animator is halted here and held at 0 each frame, even if
    // something set another speed meanwhile. A dead unit is exempt so its death animation can
    // play.
    if (status.IsFreezing && !action.Dead) SetAnimationSpeed(0);
    OnUpdate();
}

void UnitController::LateUpdate() {
    // The animation watcher reads the state the animator has just advanced.
    if (watch_.armed) {
        Animator* a = animator.Get();
        bool known = a && a->HasState(a->currentState());
        // A state the animator does not know would never play through, so it counts as finished;
        // otherwise an action such as Reload would hang for good. A frozen unit's time stands
        // still, so its completion waits for the thaw.
        if (!known || a->normalizedTime() > 1) {
            watch_.armed = false;
            // The callback is taken out and the watch cleared before the call, because callbacks
            // such as Idle call PlayAnimation, which fills watch_ again. Clearing afterwards would
            // wipe the new entry.
            auto onComplete = std::move(watch_.onComplete);
            watch_.onComplete = nullptr;
            if (onComplete && !(a && a->isBlending)) onComplete();
        }
    }
    // Runs after the watcher, so a switch from Shoot to Idle made just above already shows in this
    // frame's picture.
    SpriteController();
    OnLateUpdate();
}

// The touch subscription and the repeating checks capture this, so they must go before the object
// does.
void UnitController::OnDestroy() {
    if (TouchController* touch = Master::Touch.Get())
        touch->RemoveTouchEvent(TouchType::TouchUp, this);
    CancelInvoke();
    StopAllRoutines();
}

// Routes messages by name to virtual methods, so a unit kind can override the reaction. A contact
// without an object is still reported as handled; an unknown name returns false.
bool UnitController::OnMessage(std::string_view name, const MessageArg& arg) {
    if (GameObject* other = nullptr; IsContactEntry(name, arg, other)) {
        if (other) CollisionController(other);
    } else if (name == "OnTouchIn") {
        OnTouchIn();
    } else if (name == "OnTouching") {
        OnTouching();
    } else if (name == "GetHit") {
        GetHit(ArgAs<float>(arg));
    } else if (name == "GetFreeze") {
        GetFreeze(ArgAs<float>(arg, freezeTime));
    } else {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- activation and checks

void UnitController::SetActive(bool isActive) {
    status.IsActive = isActive;
    if (!isActive) {
        StopPeriodicChecks();
        return;
    }
    SetTimeToShoot();
    Idle();
    StartPeriodicChecks();
    if (Label* price = priceUpgrade.Get()) price->text = std::to_string(UpgradePrice());
}

// Stops first, so a second activation does not run each check twice. With timeUpdate 0.2, shooting
// and reload run every 0.2 s, health every 0.02 s, and upgrade every 0.02 s after a first wait of
// 0.2 s.
void UnitController::StartPeriodicChecks() {
    StopPeriodicChecks();
    const float t = timeUpdate;
    InvokeRepeating([this] { ShootController(); }, t, t, kShootCheck);
    InvokeRepeating([this] { HealthController(); }, t / 10, t / 10, kHealthCheck);
    InvokeRepeating([this] { ReloadController(); }, t, t, kReloadCheck);
    InvokeRepeating([this] { UpgradeController(); }, t, t / 10, kUpgradeCheck);
}

// Cancels by name, so other invocations on this unit are left alone.
void UnitController::StopPeriodicChecks() {
    for (const char* check : {kShootCheck, kHealthCheck, kReloadCheck, kUpgradeCheck})
        CancelInvoke(check);
}

// A Price of 50 at 200 percent costs 100; a fraction is cut off.
int UnitController::UpgradePrice() const {
    return static_cast<int>(static_cast<float>(data.Price) * percentUpgradePrice / 100.0f);
}

// Higher AttackSpeed shortens the wait. With the fallback limits, 60 gives 7 - 6 = 1, while 80
// gives -1 and is replaced by 0.2. Only zero or less is replaced.
void UnitController::SetTimeToShoot() {
    float maxTime = 7.0f, minTime = 0.2f;
    if (UnitDataController* catalogue = Master::UnitData.Get()) {
        maxTime = catalogue->maxTimeToShoot;
        minTime = catalogue->minTimeToShoot;
    }
    timeToShoot = maxTime - 0.1f * data.AttackSpeed;
    if (timeToShoot <= 0) timeToShoot = minTime;
}

void UnitController::CheckIsCanShoot() {
    status.IsCanShoot = false;
    if (action.Dead || status.IsFreezing || action.Reload) return;
    // A NumberOfAmmoToReload of -1 means unlimited ammo. CurrentAmmo then starts at -1 and keeps
    // falling, so it must not be judged without this test.
    if (status.CurrentAmmo < 1 && data.NumberOfAmmoToReload != -1) return;
    LaneController* lanes = Master::Lane.Get();
    if (!lanes) return;
    const Vec3 here = transform().position();
    for (GameObject* enemy : lanes->GetCharactersInLaneByTag(status.CurrentLane, "Enemy")) {
        const Vec3 there = enemy->transform().position();
        // Enemies already behind the unit, at a smaller x, are skipped; one at the same x still
        // counts.
        if (there.x < here.x) continue;
        const float dx = there.x - here.x, dy = there.y - here.y, dz = there.z - here.z;
        // Range is in hundredths of a world unit: 300 reaches an enemy 2.9 units away (290 < 300)
        // but not one at exactly 3.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) * 100.0f < data.Range) {
            status.IsCanShoot = true;
            return;
        }
    }
}

// The first target in reach is shot at without waiting; later shots wait for the countdown. At
// time scale 1 each check takes off 0.25, so a countdown of 1 lasts four checks. Losing the target
// clears isFirstShoot, so the next one is again met at once.
void UnitController::ShootController() {
    if (action.Dead || status.IsFreezing) return;
    CheckIsCanShoot();
    if (!status.IsCanShoot) {
        isFirstShoot = false;
        return;
    }
    if (!isFirstShoot) {
        Shoot();
        isFirstShoot = true;
        return;
    }
    // Sized by the nominal 60 Hz frame, once per check: the cadence follows the time scale.
    timeToShoot -= 15.0f * (1.0f / 60.0f * Time::timeScale);
    if (timeToShoot <= 0) Shoot();
}

// Moves both bars toward their real values and is also where death is noticed: GetHit only
// subtracts, so a lethal hit takes effect at the next check, and only on an active unit.
void UnitController::HealthController() {
    if (action.Dead) return;
    const float h = data.Health != 0 ? status.CurrentHealth / data.Health : 0.0f;
    // A loss drains the bar by one deltaTime per check, while a gain jumps. From 1 toward 0.5 it
    // slides until it is no longer above 0.5, then settles there. The shoot bar does the reverse,
    // sliding up and jumping down.
    healthShown_ = healthShown_ > h ? healthShown_ - Time::deltaTime : h;
    healthShown_ = std::clamp(healthShown_, 0.0f, 1.0f);
    SetSlider(healthBar, healthShown_);
    const float s = data.NumberOfShootToUpgrade != 0
                        ? static_cast<float>(status.CurrentShoot) / data.NumberOfShootToUpgrade
                        : 1.0f;
    shootShown_ = shootShown_ < s ? shootShown_ + Time::deltaTime : s;
    shootShown_ = std::clamp(shootShown_, 0.0f, 1.0f);
    SetSlider(shootBar, shootShown_);
    // While a finger holds the unit, visibility is left to OnTouching. Otherwise the bars show
    // only for a damaged unit whose bar has not drained to 0.
    if (!isHoldingTouch) Show(healthShootBar, h != 1 && healthShown_ > 0);
    if (status.CurrentHealth <= 0) Dead();
}

void UnitController::ReloadController() {
    if (action.Dead || status.IsFreezing) return;
    if (status.CurrentAmmo < 1 && !action.Reload && data.NumberOfAmmoToReload != -1) {
        Show(reloadAlert, true);
        // The check repeats while the magazine is empty, so the flag limits the sound to once per
        // empty spell. Starting a reload or having ammo again clears it.
        if (!isPlaySoundReload) {
            PlaySound("snd_unitNeedReload");
            isPlaySoundReload = true;
        }
    } else {
        Show(reloadAlert, false);
        isPlaySoundReload = false;
    }
}

// ---------------------------------------------------------------- upgrade

void UnitController::UpgradeController() {
    if (action.Dead || status.IsFreezing) return;
    const Ref<GameObject> shootBarObject = ObjectOf(shootBar);
    if (status.CurrentShoot < data.NumberOfShootToUpgrade || status.IsUpgraded) {
        status.IsCanUpgrade = false;
        Show(upgradeAlert, false);
    } else {
        status.IsCanUpgrade = true;
        if (status.IsUpgraded || status.IsUpgrading) {
            Show(upgradeAlert, false);
        } else if (Shown(reloadAlert)) {
            Show(upgradeAlert, false);
            Show(shootBarObject, true);
        } else {
            Show(upgradeAlert, true);
            Show(shootBarObject, false);
        }
    }
    if (status.IsUpgraded) Show(shootBarObject, false);
    if (isHoldingTouch && status.IsCanUpgrade && !status.IsUpgrading && !isStartedUpgrade) {
        isStartedUpgrade = true;
        // The 0.1 s delay keeps a short tap from opening the bar, and isStartedUpgrade stops the
        // following checks from queuing it again. If the finger has already left, IsUpgrading is
        // still set, but doUpgrade also asks for the hold and the next check clears it.
        After(0.1f, [this] {
            status.IsUpgrading = true;
            Show(ObjectOf(upgradeBar), true);
        });
    }
    if (!isHoldingTouch) {
        status.IsUpgrading = false;
        Show(ObjectOf(upgradeBar), false);
        SetUpgradeBarValue(0);
    }
    GameplayController* battle = Master::Gameplay.Get();
    isEnoughGoldToUpgarde = battle && UpgradePrice() <= battle->gold;
    if (Label* price = priceUpgrade.Get())
        price->color = isEnoughGoldToUpgarde ? kPriceAffordable : kPriceTooDear;
}

// Fills the bar by deltaTime each frame, so an upgrade takes one second of holding. If gold falls
// short midway, the fill pauses and keeps its value; releasing the finger empties it through
// UpgradeController.
void UnitController::doUpgrade() {
    AudioSource* loop = upgradeBarSound.Get();
    if (!(status.IsUpgrading && isHoldingTouch && isEnoughGoldToUpgarde)) {
        if (loop && loop->isPlaying()) loop->Stop();
        return;
    }
    if (loop && !loop->isPlaying()) loop->Play();
    SetUpgradeBarValue(upgradeShown_ + Time::deltaTime);
    if (upgradeShown_ >= 1) FinishUpgrade();
}

void UnitController::FinishUpgrade() {
    status.IsUpgrading = false;
    status.IsUpgraded = true;
    status.IsCanUpgrade = false;
    Show(ObjectOf(upgradeBar), false);
    Show(upgradeAlert, false);
    isStartedUpgrade = false;
    if (Slider* bar = healthBar.Get()) bar->transform().localPosition.y += 11;
    PlaySound("snd_buy");
    // Paid before data is upgraded, so the amount taken is the one compared with the gold and
    // shown on the label.
    if (GameplayController* battle = Master::Gameplay.Get()) battle->gold -= UpgradePrice();
    if (UnitDataController* catalogue = Master::UnitData.Get())
        catalogue->GetUnitDataAfterUpgradeInGameplay(data, 1);
    // Comes after the data upgrade so that the unit is healed to its new full health.
    status.CurrentHealth = data.Health;
}

void UnitController::SetUpgradeBarValue(float value) {
    upgradeShown_ = std::clamp(value, 0.0f, 1.0f);
    SetSlider(upgradeBar, upgradeShown_);
}

// ---------------------------------------------------------------- touch

void UnitController::OnTouchIn() {
    if (status.CurrentAmmo > 0 || data.NumberOfAmmoToReload == -1)
        isHoldingTouch = true;
    else
        Reload();
}

void UnitController::OnTouching() {
    if (status.IsActive) Show(healthShootBar, true);
}

// Runs for every release on the screen, so it must be harmless for units that were not touched.
// The upgrade bar itself is reset by the next UpgradeController check.
void UnitController::OnTouchUp() {
    isHoldingTouch = false;
    isStartedUpgrade = false;
    if (status.CurrentHealth >= data.Health) Show(healthShootBar, false);
}

// ---------------------------------------------------------------- shooting

bool UnitController::BeginShot(bool allowWhileShooting, bool usesAmmo) {
    if (action.Dead || (action.Shoot && !allowWhileShooting) || !status.IsCanShoot ||
        status.IsFreezing)
        return false;
    status.CurrentShoot += 1;
    if (usesAmmo) status.CurrentAmmo -= 1;
    SetTimeToShoot();
    return true;
}

void UnitController::Shoot() {
    if (!BeginShot()) return;
    PlayShootAnimation(1);
    CreateBullet(-1);
}

// The Shoot flag set here makes BeginShot refuse further shots until the animation has played
// through and Idle clears it.
void UnitController::PlayShootAnimation(float speed) {
    SetAnimationSpeed(speed);
    SetAction(&Action::Shoot);
    PlayAnimation("Shoot", [this] { Idle(); });
}

GameObject* UnitController::CreateBullet(float timeToDestroy) {
    PlayShootSound();
    const std::string base = "Prefabs/Bullets/Bullet_" + data.UnitID;
    // An upgraded unit without its own bullet template falls back to the normal one; only when
    // both are missing is no bullet made, and that is logged once per unit.
    TemplatePtr tpl = status.IsUpgraded ? Resources::LoadTemplate(base + "_Upgrade") : nullptr;
    if (!tpl) tpl = Resources::LoadTemplate(base);
    if (!tpl) {
        if (!warnedBullet_) spdlog::error("unit '{}': no bullet template '{}'", unitID, base);
        warnedBullet_ = true;
        return nullptr;
    }
    GameplayController* battle = Master::Gameplay.Get();
    GameObject* root = battle ? battle->gameplayRoot.Get() : nullptr;
    GameObject* bullet = Engine::Get().Instantiate(tpl, root);
    if (!bullet) return nullptr;
    if (auto* shot = bullet->GetComponent<BulletController>()) {
        // Damage and the critical roll are fixed at firing time, so an upgrade does not alter
        // bullets already in flight. A roll equal to Critical still counts as critical.
        shot->damage = data.Damage;
        shot->isCrit = static_cast<float>(Random::Range(0, 101)) <= data.Critical;
    }
    const Ref<GameObject>& spawn = status.IsUpgraded ? upgradeSpawnBullet : normalSpawnBullet;
    // Placed in world space after parenting, so the battle root's own transform does not shift it.
    // Without a spawn point it starts at the unit's position.
    bullet->transform().SetPosition(spawn ? spawn->transform().position() : transform().position());
    if (timeToDestroy != -1) Engine::Get().Destroy(bullet, timeToDestroy);
    return bullet;
}

void UnitController::PlayShootSound() {
    std::string name = "snd_unitShoot_" + unitID;
    // The upgraded sound is used only if it exists; the volume chosen below depends on the unit
    // alone and applies to either sound.
    if (status.IsUpgraded && Resources::FindAudio("Audios/Sounds/UnitShoots/" + name + "_upgraded"))
        name += "_upgraded";
    float volume = 1.0f;
    if (unitID == "03")
        volume = 0.5f;
    else if (unitID == "04")
        volume = 0.1f;
    else if (unitID == "07")
        volume = 0.3f;
    else if (unitID == "08")
        volume = 0.4f;
    PlaySound("UnitShoots/" + name, volume);
}

void UnitController::Reload() {
    if (action.Dead || action.Reload || status.IsFreezing) return;
    PlaySound("snd_unitReload");
    SetAnimationSpeed(0.6f);
    SetAction(&Action::Reload);
    // Ammo returns only when the animation has played through. If another animation replaces it,
    // such as Dead, the refill is dropped with its callback. Clearing isFirstShoot lets the unit
    // fire at the next check that finds a target.
    PlayAnimation("Reload", [this] {
        status.CurrentAmmo = data.NumberOfAmmoToReload;
        Idle();
        isFirstShoot = false;
    });
}

// ---------------------------------------------------------------- hits, freeze, death

void UnitController::GetHit(float damage) { status.CurrentHealth -= damage; }

void UnitController::CollisionController(GameObject* other) {
    if (!other || !other->CompareTag("WeaponEnemy")) return;
    // The touching object is only the weapon, so the damage is read from the EnemyController found
    // above it. Without one the contact has no effect.
    GameObject* owner = other->parent();
    EnemyController* enemy = owner ? owner->GetComponentInParent<EnemyController>() : nullptr;
    if (!enemy) return;
    GetHit(enemy->data.Damage);
    if (other->name == "WeaponEnemyFreeze") GetFreeze(freezeTime);
}

void UnitController::GetFreeze(float timeFreeze) {
    PlaySound("snd_freeze", 0.7f);
    if (Picture* ice = freezeEffect.Get()) {
        Show(ObjectOf(freezeEffect), true);
        if (EffectController* effects = Master::Effect.Get()) effects->Fill(ice, 0.6f, 0, 1);
    }
    status.IsFreezing = true;
    // Each freeze has its own thaw; the first one to come ends the freeze.
    After(timeFreeze, [this] {
        status.IsFreezing = false;
        SetAnimationSpeed(1);
        Show(ObjectOf(freezeEffect), false);
    });
}

// Setting the Dead flag early makes this run once and turns the other guarded methods into no-ops,
// though the checks keep ticking until the object is destroyed.
void UnitController::Dead() {
    if (action.Dead) return;
    status.IsFreezing = false;
    SetAction(&Action::Dead);
    SetAnimationSpeed(1);
    Show(general, false);
    if (LaneController* lanes = Master::Lane.Get())
        lanes->RemoveCharacterAtLane(status.CurrentLane, &gameObject());
    if (GameplayController* battle = Master::Gameplay.Get()) {
        // Counted before CheckLevelComplete, so that check already includes this death.
        battle->unitsDead += 1;
        battle->CheckLevelComplete();
    }
    PlaySound("snd_unitDead");
    if (UIControllerGameplay* screen = Master::UIGameplay.Get()) screen->HightlightUnitDeadLabel();
    PlayAnimation("Dead", [this] {
        GameObject* self = &gameObject();
        if (SpriteRenderer* sprite = spriteRenderer.Get()) {
            // The object goes when the fade ends; the callback holds a reference because the
            // object may be gone by then. If there is no sprite or the tween does not start, the
            // timed destroy below removes it after one second instead.
            if (Tween::Fade(sprite, 0, 1.0f)
                    .OnComplete([self = Ref<GameObject>(self)] {
                        if (self) Engine::Get().Destroy(self.Get());
                    })
                    .IsActive())
                return;
        }
        Engine::Get().Destroy(self, 1.0f);
    });
}

// ---------------------------------------------------------------- animation and pictures

void UnitController::Idle() {
    // A dead or frozen unit keeps its current action, so a late callback cannot bring it back to
    // Idle.
    if (action.Dead || status.IsFreezing) return;
    SetAnimationSpeed(1);
    SetAction(&Action::Idle);
    PlayAnimation("Idle");
}

// Clears every flag before setting one, so two actions are never set together.
void UnitController::SetAction(bool Action::*which) {
    action = Action{};
    action.*which = true;
}

void UnitController::SetAnimationSpeed(float speed) {
    if (Animator* a = animator.Get()) a->speed = speed;
}

void UnitController::PlayAnimation(const std::string& animationName,
                                   std::function<void()> onAnimationComplete) {
    if (Animator* a = animator.Get()) a->Play(animationName, 0);
    // Each call takes a new id, so the timer of an earlier call finds a different id and cannot
    // arm the newer watch. The short delay lets the animator enter the new state before LateUpdate
    // reads its progress.
    const uint64_t id = ++watch_.id;
    watch_.armed = false;
    watch_.onComplete = std::move(onAnimationComplete);
    After(0.01f, [this, id] {
        if (watch_.id == id) watch_.armed = true;
    });
}

void UnitController::After(float delay, std::function<void()> fn) {
    Master::WaitAndDo(delay, std::move(fn), this);
}

void UnitController::SpriteController() {
    SpriteRenderer* sprite = spriteRenderer.Get();
    if (!sprite) return;
    // A placed unit lower on the screen gets a higher order and is drawn in front: y 120 gives
    // -1120, y -50 gives -950. A unit not yet placed uses 1000.
    sprite->sortingOrder =
        status.IsActive ? -1000 - static_cast<int>(transform().localPosition.y) : 1000;
    const char* actionName = action.Dead     ? "Dead"
                             : action.Reload ? "Reload"
                             : action.Shoot  ? "Shoot"
                             : action.Idle   ? "Idle"
                                             : nullptr;
    if (!actionName || sprite->sprite.empty()) return;
    // Unchanged since the last mapping: the animator has not moved on to another frame.
    if (sprite->sprite == mapped_.path && mapped_.action == actionName &&
        mapped_.upgraded == status.IsUpgraded)
        return;
    const std::string_view current = sprite->sprite;
    // Only the file name of the animator's frame is kept; a path without a slash is used whole.
    // For UnitID 01, upgraded and shooting, it is appended to
    // Textures/Characters/Units/Unit_01/Upgrade/Shoot/.
    const std::string_view frame = current.substr(current.find_last_of('/') + 1);
    std::string path = "Textures/Characters/Units/Unit_" + data.UnitID +
                       (status.IsUpgraded ? "/Upgrade/" : "/Normal/") + actionName + "/";
    // frame is a view into sprite->sprite, so it must be copied into path before that string is
    // overwritten.
    path += frame;
    sprite->sprite = path;
    mapped_ = {std::move(path), actionName, status.IsUpgraded};
}

}  // namespace hl

#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/UnitData.h"
#include "platform/scene/GameObject.h"

namespace hl {

class Animator;
class AudioSource;
class BoxCollider2D;
class Label;
class Picture;
class Slider;
class SpriteRenderer;

// A soldier on a lane position: fires at enemies ahead in its lane, reloads on a tap, upgrades
// once per battle on a hold, takes hits from enemy weapons, freezes and dies. The eight unit
// kinds (Unit01..Unit08) differ in Shoot.
//
// Every collaborator (battle, lanes, audio, effects, catalogue, battle screen, touch router) is
// reached through its registry slot and may be missing, as may any view part: the unit then
// skips what needs it.
class UnitController : public Component {
  public:
    struct Status {
        float CurrentHealth = 0;
        int CurrentShoot = 0;
        int CurrentAmmo = 0;
        int CurrentLane = 0;
        bool IsActive = false;  // placed on a position
        bool IsUpgraded = false;
        bool IsCanUpgrade = false;
        bool IsUpgrading = false;
        bool IsFreezing = false;
        bool IsCanShoot = false;
        bool IsOutOfAmmo = false;
    };
    struct Action {
        bool Idle = false, Shoot = false, Reload = false, Dead = false;
    };

    // The in-battle upgrade costs Price × percentUpgradePrice / 100.
    static constexpr int percentUpgradePrice = 200;
    static constexpr const char* kOverlayTemplate = "Characters/Units/General";

    std::string unitID;  // template setting, e.g. "01"
    UnitData data;       // this unit's copy, permanent upgrades applied
    Status status;
    Action action;

    float timeToShoot = 0;    // countdown to the next shot
    float timeUpdate = 0.2f;  // period of the shoot, reload and upgrade checks (scaled seconds)
    float freezeTime = 2.0f;  // freeze length when a freezing weapon hits
    bool isEnoughGoldToUpgarde = false;
    bool isFirstShoot = false;  // the first shot at the current target has been fired
    bool isPlaySoundReload = false;
    bool isStartedUpgrade = false;
    bool isHoldingTouch = false;

    // View parts, bound by name on creation; the overlay parts live in `general`.
    Ref<SpriteRenderer> spriteRenderer;  // child "Sprite"
    Ref<Animator> animator;
    Ref<BoxCollider2D> boxCollider2D;
    Ref<GameObject> general;  // the overlay, a child of the unit
    Ref<GameObject> normalSpawnBullet, upgradeSpawnBullet;
    Ref<GameObject> healthShootBar;
    Ref<Slider> healthBar, shootBar, upgradeBar;
    Ref<AudioSource> upgradeBarSound;  // the upgrade bar's looping sound
    Ref<GameObject> reloadAlert, upgradeAlert;
    Ref<Label> priceUpgrade;
    Ref<Picture> freezeEffect;

    // Called by the placement bar on drop.
    virtual void SetActive(bool isActive);
    virtual void GetHit(float damage);
    virtual void GetFreeze(float timeFreeze);

    // Hooks of the unit kinds (empty here).
    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}

    virtual void ShootController();
    virtual void CheckIsCanShoot();
    virtual void SetTimeToShoot();
    virtual void HealthController();
    virtual void ReloadController();
    virtual void UpgradeController();
    virtual void OnTouchIn();
    virtual void OnTouching();
    virtual void Idle();
    virtual void Shoot();
    virtual void Reload();
    virtual void Dead();
    virtual void PlayShootSound();
    virtual void CollisionController(GameObject* other);

    // Any release of the finger, anywhere (subscribed with the touch router).
    void OnTouchUp();
    // Fires one bullet of this unit's kind; it is destroyed after timeToDestroy scaled seconds
    // unless that is -1. Returns it (none when its template is missing).
    GameObject* CreateBullet(float timeToDestroy = -1);
    // Restarts the animator state; onAnimationComplete runs once when it has played through (not
    // while blending). A later call replaces the pending completion.
    void PlayAnimation(const std::string& animationName,
                       std::function<void()> onAnimationComplete = nullptr);
    // Fills the upgrade bar while the finger holds an upgradable unit (every frame).
    void doUpgrade();
    // Maps the animator's frame onto this unit's skin and action; sets the draw order.
    void SpriteController();
    int UpgradePrice() const;

    // Values the bars show (also kept when a bar is missing).
    float HealthBarValue() const { return healthShown_; }
    float ShootBarValue() const { return shootShown_; }
    float UpgradeBarValue() const { return upgradeShown_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

  protected:
    // Sets exactly one action flag.
    void SetAction(bool Action::*which);
    void SetAnimationSpeed(float speed);
    // The guard every kind's Shoot starts with (allowWhileShooting for the kinds that fire
    // without the shot animation); when it passes, counts the shot (and the round, unless
    // usesAmmo is false) and restarts the countdown.
    bool BeginShot(bool allowWhileShooting = false, bool usesAmmo = true);
    // The shot animation at `speed`, back to Idle when it has played through.
    void PlayShootAnimation(float speed);
    // Runs fn after `delay` scaled seconds, hosted by this unit (dropped only when the unit
    // object is destroyed).
    void After(float delay, std::function<void()> fn);

  private:
    // Where a lesson about this unit points.
    Vec3 LessonArrowPosition() const;
    // A tap on the empty unit ends the reload lesson; the lost-units lesson follows.
    void FinishReloadLesson();
    void BindViewParts();
    template <class T>
    Ref<T> BindPart(const std::string& childName, bool inOverlay);
    Ref<GameObject> BindObject(const std::string& childName, bool inOverlay);
    void ReportMissingPart(const std::string& childName, bool inOverlay) const;
    void SetUpgradeBarValue(float value);
    void FinishUpgrade();
    void StartPeriodicChecks();
    void StopPeriodicChecks();

    float healthShown_ = 1;
    float shootShown_ = 0;
    float upgradeShown_ = 0;
    // The pending completion of PlayAnimation; armed 0.01 s after the call.
    struct AnimationWatch {
        uint64_t id = 0;
        bool armed = false;
        std::function<void()> onComplete;
    } watch_;
    // The picture SpriteController last chose, and for which state.
    struct MappedFrame {
        std::string path;
        std::string_view action;
        bool upgraded = false;
    } mapped_;
    bool warnedBullet_ = false;
};

void RegisterUnitComponents();

}  // namespace hl

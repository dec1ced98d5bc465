#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "data/EnemyData.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace hl {

class Animator;
class Picture;
class Slider;
class SpriteRenderer;

// One enemy on the battlefield: walks left along its lane, hits the first unit within reach,
// takes hits and freezes, drops gold when it dies and escapes at the left edge. The kinds
// Enemy01..Enemy07 and Enemy09 change single steps.
//
// Clocks: walking follows the scaled frame time; the walk and attack decisions repeat every
// timeUpdate game seconds and the health check ten times as often. Every deferred step (unlock
// check, hit window, thaw, animation watcher) is hosted by the enemy and dies with it. Every
// registry slot it reads may be empty.
class EnemyController : public Component {
  public:
    struct Status {
        float CurrentHealth = 0;
        int CurrentLane = 0;  // 1-based, written by the spawner
        bool IsCanAttack = false;
        bool IsAttacking = false;
        bool IsFreezing = false;
        bool IsBurning = false;
        bool IsElectricShock = false;
        bool IsEscaped = false;
    };
    struct Action {
        bool Idle = false, Walk = false, Attack = false, Dead = false;
    };

    std::string enemyID;                // template setting
    std::string weaponName = "Weapon";  // template setting
    float timeUpdate = 0.2f;            // template setting: period of the walk and attack checks
    bool isAutoSetSprite = true;        // template setting: re-skin the sprite after animation
    EnemyData data;                     // level-adjusted copy
    Status status;
    Action action;
    bool stopAllAction = false;  // dead or escaped
    bool isFirstAttack = false;
    float timeToAttack = 0;

    // Bound at creation; any of them may be missing from a broken template.
    Ref<GameObject> general;  // the shared overlay "Characters/Enemies/General"
    Ref<Animator> animator;
    Ref<SpriteRenderer> spriteRenderer;  // on the child "Sprite"
    Ref<GameObject> weapon;              // the child named weaponName
    Ref<Picture> freezeEffect;           // the child "FreezeEffect"
    Ref<Slider> healthBar;               // the child "HealthBar"
    TemplatePtr critical;                // "Critical": the mark of a critical hit

    static constexpr float kWalkSpeed = 0.006f;     // world units per MoveSpeed point and second
    static constexpr float kUnlockDelay = 2.5f;     // seconds alive before the kind counts as met
    static constexpr float kHitWindowStart = 0.3f;  // weapon shown this long after an attack starts
    static constexpr float kHitWindowLength = 0.2f;

    // ---- hooks of the kinds (empty here)
    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}

    // ---- behaviour steps
    virtual void WalkController();
    virtual void AttackController();
    virtual void SetTimeToAttack();
    virtual void HealthController();
    virtual void GetHit(float damage, bool isCrit);
    virtual void GetFreeze(float timeFreeze);
    virtual void Idle();
    virtual void Walk();
    virtual void Attack();
    virtual void Dead();
    virtual void DropGoldController();
    virtual void CollisionController(GameObject* obj);

    // Sets IsCanAttack: a unit of the enemy's own lane stands at or before its x and within Range.
    void CheckIsCanAttack();
    // Starts the state unless it is already the current one (then nothing happens, completion
    // included); onComplete runs once the state has played through, unless the animator is
    // blending at that frame.
    void PlayAnimation(const std::string& animationClipName,
                       std::function<void()> onAnimationComplete = nullptr);
    // Sets exactly the action of that name ("Idle", "Walk", "Attack", "Dead"); others clear all.
    void SetActionStatus(std::string_view name);
    void RemoveAllEffect();

    // Engine hooks: creation, first frame, every frame, after animation, messages ("GetHit" with
    // a damage, "GetFreeze" with seconds, "OnTriggerEnter2D", "OnCollisionEnter2D").
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

  protected:
    // The descendant of that name, or none with one error per template and child name.
    GameObject* FindPart(const std::string& childName);
    // The component T of that descendant, or none with one error per template and part.
    template <class T>
    T* FindPart(const std::string& childName, const char* componentName) {
        GameObject* part = FindPart(childName);
        T* component = part ? part->GetComponent<T>() : nullptr;
        if (part && !component) ReportMissing("child '" + childName + "' has no " + componentName);
        return component;
    }
    // One error per template and missing part: the enemy goes on without it.
    void ReportMissing(const std::string& what);
    void SetAnimationSpeed(float speed);
    static void SetShown(GameObject* obj, bool shown);
    static void SetShown(const Ref<GameObject>& obj, bool shown) { SetShown(obj.Get(), shown); }
    // A sound through the audio service; -1 is its default volume.
    static void PlaySound(const std::string& soundName, float volume = -1.0f);
    static void ShakeCamera(float time);
    void RemoveFromLane();
    void CheckLevelComplete();
    // Takes the body collider out: no more hits, no edge contact.
    void RemoveCollider();
    // Fades the sprite out over 1 s, then destroys the enemy (at once without a sprite).
    void FadeOutAndDestroy(std::function<void()> beforeFade = nullptr);
    // The start of an attack shared by the kinds: false (nothing done) when stopped or nothing is
    // in reach; else attacking, at speed 1, with the timer restarted.
    bool BeginAttack();
    // Starts the hidden-weapon window of a melee attack.
    void ScheduleHitWindow();
    // The middle of every death: the gold drop, a death sound and the kill for the quests.
    void DeathRewards();
    // The rest of a death once the kind has hidden its parts: collider, rewards, lane and end
    // check, then the death animation, after which afterAnimation runs.
    void FinishDeath(std::function<void()> afterAnimation);
    // Host for the steps that run on the registry object: none (the registry) when it exists,
    // else this enemy, so that a test without a registry still sees them through.
    Component* RegistryHost();

  private:
    void Skin();
    void WatchAnimation(std::function<void()> onComplete);
    std::string skinnedFrom_;  // animator picture the sprite was last skinned from
};

void RegisterEnemyComponents();

}  // namespace hl

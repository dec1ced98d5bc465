#pragma once
#include <functional>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Template.h"

namespace hl {

class AudioController;
class TouchController;
class EffectController;
class UnitDataController;
class EnemyDataController;
class SkillDataController;
class ProductDataController;
class QuestDataController;
class StatsController;
class GameplayController;
class UIController;
class UIControllerGameplay;
class UIControllerMenu;
class BackgroundController;
class LaneController;
class LevelDataController;
class LevelController;
class TutorialController;

enum class Platform { Android = 0, iOS = 1 };

// The global registry: class-wide slots through which every controller reaches every other one,
// and the flags that describe the current game. Each controller publishes itself (see the helpers
// below); a slot whose holder was destroyed reads empty.
class Master : public Component {
  public:
    // ---- registry slots
    static inline Ref<Master> instance;
    static inline Ref<AudioController> Audio;
    static inline Ref<TouchController> Touch;
    static inline Ref<EffectController> Effect;
    static inline Ref<UnitDataController> UnitData;
    static inline Ref<EnemyDataController> EnemyData;
    static inline Ref<SkillDataController> SkillData;
    static inline Ref<ProductDataController> ProductData;
    static inline Ref<QuestDataController> QuestData;
    static inline Ref<StatsController> Stats;
    static inline Ref<GameplayController> Gameplay;
    static inline Ref<UIController> UI;
    static inline Ref<UIControllerGameplay> UIGameplay;
    static inline Ref<UIControllerMenu> UIMenu;
    static inline Ref<BackgroundController> Background;
    static inline Ref<LaneController> Lane;
    static inline Ref<LevelDataController> LevelData;
    static inline Ref<LevelController> Level;
    static inline Ref<TutorialController> Tutorial;

    // ---- game state (process lifetime, not persisted)
    static inline bool isGameStart = false;
    static inline bool isLevelComplete = false;
    static inline bool isHardMode = false;
    static inline Ref<GameObject> tutorial;
    static inline int defaultPanelMenu = 0;

    // The pair is always written together.
    static void SetGameState(bool gameStart, bool levelComplete) {
        isGameStart = gameStart;
        isLevelComplete = levelComplete;
    }
    // Clears every slot and flag (tests; a fresh process starts this way).
    static void ResetForTests();

    // ---- per-object settings
    int timesLevelCompleteToShowRatingDialog = 5;
    Platform platform = Platform::Android;
    std::string linkGooglePlay;
    std::string linkAppStore;
    std::string linkGooglePlayDeveloperStore;
    std::string linkAppsStoreDeveloperStore;
    std::string linkInMarket;

    // ---- shared helpers
    static TemplatePtr GetGameObjectInPrefabs(const std::string& path);
    static TemplatePtr GetUnitPrefabByID(const std::string& unitID);
    static TemplatePtr GetEnemyPrefabByID(const std::string& enemyID);
    static TemplatePtr GetSkillPrefabByID(const std::string& skillID);
    static GameObject* GetChildByName(GameObject* parent, const std::string& childName);
    // The component T of the descendant named `childName`; empty, with an error naming `owner`
    // (the screen or widget that needs it), when there is no such object or it lacks T.
    template <class T>
    static Ref<T> GetChildComponent(GameObject* parent, const char* childName, const char* owner) {
        GameObject* part = GetChildByName(parent, childName);
        T* component = part ? part->GetComponent<T>() : nullptr;
        if (!component) ReportMissingPart(owner, childName);
        return Ref<T>(component);
    }
    static void ReportMissingPart(const char* owner, const char* childName);
    static float IncreaseValues(float value, int times, float increasePercent);
    static void PlaySoundButtonClick();

    // Offers the rating dialog when due; otherwise runs actionAfterClose at once.
    void CheckShowRatingDialog(std::function<void()> actionAfterClose);
    bool isInternetConnected();
    // Installed by the screens layer: offers the rating dialog when due, else continues at once.
    static inline std::function<void(Master&, std::function<void()>)> ratingDialogHook;

    // ---- deferred actions (host: given and alive, else instance; none: dropped)
    // Runs onComplete after `time` seconds, never inside this call (zero waits one frame).
    // Scaled mode follows Time::timeScale; real-time mode counts real seconds whatever the scale.
    // The action dies with its host: destroyed, deactivated or StopAllRoutines. A host that is
    // inactive already cannot start routines, so the request is dropped. Returns the scheduler
    // task id (0 when dropped), usable with Scheduler::Cancel or ScopedTask.
    static uint64_t WaitAndDo(float time, std::function<void()> onComplete,
                              Component* host = nullptr, bool isRunWithoutTimeSale = false);
    // A real-time wait of `time` seconds on host (else instance); then runs onEnd.
    static uint64_t WaitForRealSeconds(float time, std::function<void()> onEnd = nullptr,
                                       Component* host = nullptr);
    // Shows the pictures of a resource folder, ordered by the integer value of their names, on a
    // SpriteRenderer (its sprite) or a Picture widget (its picture): frames startIndex..endIndex
    // (clipped to the folder), one every `delay` scaled seconds, the first `delay` after the call;
    // onComplete runs `delay` after the last one unless isLoop. Steps run through WaitAndDo on
    // mono (else instance), and a given mono first stops every routine it hosts. Stops silently
    // when the picture component is destroyed.
    static void PlayAnimation(Component* imageComponent, const std::string& pathToTuxturesAnimation,
                              int startIndex, int endIndex, float delay, bool isLoop,
                              std::function<void()> onComplete = nullptr,
                              Component* mono = nullptr);

    // ---- lifecycle
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void CheatCode();
    // Settings fill what the scene leaves unset (the links when empty, the rating interval when
    // the template does not name it).
    void ApplySettingsDefaults();
    bool ratingIntervalFromScene_ = false;
    friend struct MasterTestAccess;
    friend void RegisterCoreComponents();
};

// Registry protocol helpers used by every controller in its creation step.
namespace registry {
// Rule 1: persistent, first wins. Returns false when this copy was discarded (its object is
// destroyed).
template <class T>
bool PublishPersistentFirstWins(Ref<T>& slot, T* self) {
    Engine::Get().DontDestroyOnLoad(&self->gameObject());
    if (!slot) {
        slot = Ref<T>(self);
        return true;
    }
    if (slot.Get() != self) {
        Engine::Get().Destroy(&self->gameObject());
        return false;
    }
    return true;
}
// Rule 2: persistent, fill if empty; a later copy stays alive.
template <class T>
void PublishPersistentFillIfEmpty(Ref<T>& slot, T* self) {
    Engine::Get().DontDestroyOnLoad(&self->gameObject());
    if (!slot) slot = Ref<T>(self);
}
// Rule 3: fill if empty (a destroyed holder reads empty, so each scene's controller takes over).
template <class T>
void PublishFillIfEmpty(Ref<T>& slot, T* self) {
    if (!slot) slot = Ref<T>(self);
}
}  // namespace registry

}  // namespace hl

/*
 * Runs a battle from scene load to exit. Awake publishes the controller and binds the scene's
 * roots; Start charges the play, clears the game state and leads through any running transition
 * and the level title to the first enemies. Two repeating invokes then earn gold and test for the
 * end, both held back by the flags in Master. An end once seen stops the battle at once and is
 * judged again after a delay by FinishLevel, which picks the ending or the result dialog. The
 * scene-changing exits put the time scale back to 1 as they hand over.
 */
#include "battle/GameplayController.h"

#include <spdlog/spdlog.h>

#include "battle/Config.h"
#include "battle/GoldDrop.h"
#include "battle/LaneController.h"
#include "battle/LevelController.h"
#include "core/Master.h"
#include "core/SceneCameras.h"
#include "core/StatsController.h"
#include "core/TouchController.h"
#include "data/LevelDataController.h"
#include "data/UnitDataController.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"
#include "screens/EndingController.h"
#include "screens/Transition.h"
#include "screens/UIController.h"
#include "screens/UIControllerGameplay.h"

namespace hl {

namespace {

// An end that only the repeating test notices is seen up to 1 s late, and kResultDelay is added to
// that, so the result can follow the deciding event by as much as 3 s.
constexpr float kCheckPeriod = 1.0f;
constexpr float kResultDelay = 2.0f;
constexpr float kExitTime = 0.6f;
constexpr float kExitDelay = 0.2f;
// Start copies these by index into outOfScreenPos, so reordering the names would silently swap the
// screen edges.
constexpr const char* kMarkerNames[4] = {"OutOfScreenLeft", "OutOfScreenTop", "OutOfScreenRight",
                                         "OutOfScreenBottom"};

// A null root returns null without a log line, since Awake has already reported it: a missing root
// gives one error instead of eight, for four parts and four markers.
GameObject* RootPart(GameObject* root, const char* name) {
    GameObject* part = root ? Master::GetChildByName(root, name) : nullptr;
    if (root && !part) spdlog::error("battle: \"Gameplay Root\" has no object named \"{}\"", name);
    return part;
}

}  // namespace

// ---------------------------------------------------------------- creation and first frame

void GameplayController::Awake() {
    registry::PublishFillIfEmpty(Master::Gameplay, this);
    GameObject* root = Engine::Get().Find("Gameplay Root");
    if (!root) spdlog::error("battle: the scene has no object named \"Gameplay Root\"");
    gameplayRoot = Ref<GameObject>(root);
    GameObject* cameraObject = RootPart(root, "Camera");
    camera = Ref<Camera>(cameraObject ? cameraObject->GetComponent<Camera>() : nullptr);
    // A battle without its own camera leaves in place whatever camera the touch already uses.
    if (camera) {
        TouchController::battleCamera = camera;
        SceneCameras::battle = camera;
    }
    unitsRoot = Ref<GameObject>(RootPart(root, "Units"));
    enemiesRoot = Ref<GameObject>(RootPart(root, "Enemies"));
    skillsRoot = Ref<GameObject>(RootPart(root, "Skills"));

    // Loading in Awake puts the unit records in place before Start calls SetUnitSelect.
    if (UnitDataController* units = Master::UnitData.Get()) {
        units->LoadUnitData();
        units->LoadUnitAvaiable();
    }
}

void GameplayController::Start() {
    // The time scale is global and outlives a scene, so a speed or stop left by an earlier battle
    // would otherwise carry over.
    Time::timeScale = 1.0f;
    SetUnitSelect();
    SetSkillSelect();
    if (LevelController* level = Master::Level.Get()) gold = level->currentLevelData.InitialGold;
    // The energy is paid on entry, so leaving or losing does not give it back.
    if (StatsController* stats = Master::Stats.Get()) {
        stats->SetEnergy(stats->Energy() - 1);
        stats->SetTimesPlay(stats->TimesPlay() + 1);
    }
    // The flags are isGameStart and isLevelComplete. With both off, the timers started below tick
    // without effect until FirstLoadLevel turns the first one on.
    Master::SetGameState(false, false);
    GameObject* root = gameplayRoot.Get();
    for (int i = 0; i < 4; ++i)
        outOfScreenPos[i] = Ref<GameObject>(RootPart(root, kMarkerNames[i]));

    Ref<GameplayController> self(this);
    if (hl::Transition* transition = hl::Transition::FindRunning()) {
        // The transition may finish after this controller is gone; the Ref then reads empty and
        // nothing starts.
        transition->tempOnComplete = [self] {
            if (GameplayController* gameplay = self.Get()) gameplay->FirstLoadLevel();
        };
    } else {
        FirstLoadLevel();
    }
    // These lambdas hold a bare this, so the invokes must not outlive the component; OnDestroy
    // cancels them.
    InvokeRepeating([this] { GoldController(); }, timePerGold, timePerGold, "GoldController");
    InvokeRepeating([this] { CheckLevelComplete(); }, kCheckPeriod, kCheckPeriod,
                    "CheckLevelComplete");
}

void GameplayController::OnDestroy() {
    CancelInvoke();
    StopAllRoutines();
}

void GameplayController::FirstLoadLevel() {
    Ref<GameplayController> self(this);
    auto start = [self] {
        if (!self) return;
        LevelController* level = Master::Level.Get();
        // Returning here leaves isGameStart off, so CheckLevelComplete stays idle instead of
        // acting on a level that never began.
        if (!level || !level->hasLevelData) {
            spdlog::error("battle: there is no level record to play; the battle does not start");
            return;
        }
        Master::SetGameState(true, false);
        level->InitEnemy(0, 0);
    };
    if (UIControllerGameplay* ui = Master::UIGameplay.Get())
        ui->ShowLevelTitle(start);
    else
        start();
}

// ---------------------------------------------------------------- running battle

void GameplayController::GoldController() {
    // One gold per 1.2 s makes 50 in a minute of running battle; ticks before the start or after
    // the end earn nothing.
    if (Master::isGameStart) gold += 1;
}

// Reaching the allowance already loses: with 3 allowed, the third death ends the level. An
// allowance of 0, also used without a level controller, counts as lost from the outset because 0
// >= 0.
bool GameplayController::IsDefeat() const {
    const LevelController* level = Master::Level.Get();
    const int allowed = level ? level->currentLevelData.NumberOfUnitsAllowedDead : 0;
    return unitsDead >= allowed || zombiesEscaped >= 1;
}

// Empty lanes alone do not win: with 4 sequences and an index of 3, a pause between waves is not a
// victory. Without a level controller there is no victory, while a missing lane controller counts
// as no enemy left. Defeat takes precedence over both.
bool GameplayController::IsVictory() const {
    const LevelController* level = Master::Level.Get();
    LaneController* lanes = Master::Lane.Get();
    const bool allStarted = level && level->totalSequenceIndex >= level->totalSequences;
    const bool enemyLeft = lanes && lanes->isExistCharacterByTagInAllLane("Enemy");
    return allStarted && !enemyLeft && !IsDefeat();
}

void GameplayController::CheckLevelComplete() {
    if (!Master::isGameStart || Master::isLevelComplete) return;
    if (!IsVictory() && !IsDefeat()) return;
    // Set before the wait, not after it: the next repeat comes within the 2 s delay and would
    // otherwise schedule a second FinishLevel. It also stops the passive gold.
    Master::SetGameState(false, true);
    Ref<GameplayController> self(this);
    Master::WaitAndDo(
        kResultDelay,
        [self] {
            if (GameplayController* gameplay = self.Get()) gameplay->FinishLevel();
        },
        this);
}

void GameplayController::FinishLevel() {
    // Judged afresh, so the outcome may differ from the one that stopped the battle: with 3 deaths
    // allowed, 2 at the test and a third during the delay turn a victory into a defeat.
    const bool victory = IsVictory();
    spdlog::info("battle over: {}", victory ? "victory" : "defeat");
    LevelDataController* levels = Master::LevelData.Get();
    if (victory && levels && IsLastLevel(levels->currentLevel)) {
        // This path returns without the result dialog, so the win is recorded here, before the
        // ending takes over.
        levels->SetLastLevel(levels->currentLevel);
        spdlog::info("battle: the last level ({}) is won; the ending follows",
                     levels->currentLevel);
        EndingController::StartEnding();
        return;
    }
    OpenLevelCompleteDialog();
}

bool GameplayController::OpenLevelCompleteDialog() {
    const std::string& name = UIController::Dialog::ListDialogs::LevelCompleteDialog;
    // The result dialog is not part of the game yet in every build: without it the battle
    // simply stays stopped.
    if (!Resources::FindFile("Prefabs/UI/Dialogs/" + name, {".json"})) return false;
    UIController* ui = Master::UI.Get();
    if (!ui) return false;
    return ui->ShowDialog(name, 0.6f, {}, nullptr, nullptr,
                          DialogController::ShowDialogType::FromTop, true, false, true) != nullptr;
}

// ---------------------------------------------------------------- exits

void GameplayController::LeaveThroughDoors(std::function<void()> onHalfComplete) {
    if (UIController* ui = Master::UI.Get())
        ui->Transition(std::move(onHalfComplete), nullptr, kExitTime, kExitDelay);
    else
        onHalfComplete();
}

void GameplayController::GoToMenu() {
    LeaveThroughDoors([] {
        // Reset inside the callback, so a stopped battle stays stopped until the doors hand over.
        // The callback captures nothing and so does not depend on this controller still existing.
        Time::timeScale = 1.0f;
        Engine::Get().LoadScene("Menu");
    });
}

// A number beyond the last level counts as last too. Without level data the answer is false, and
// GoToNextLevel takes its ordinary way.
bool GameplayController::IsLastLevel(int level) {
    const LevelDataController* levels = Master::LevelData.Get();
    return levels && level >= levels->LastLevelOfGame();
}

void GameplayController::GoToNextLevel() {
    // There is no level after the last one: its Next (the result of a development auto-win, or
    // of a win recorded before the ending existed) leads to the ending.
    if (IsLastLevel(LevelDataController::currentLevel)) {
        Time::timeScale = 1.0f;
        EndingController::StartEnding();
        return;
    }
    LeaveThroughDoors([] {
        // Raised before the load, so that the new scene starts with the new number.
        if (LevelDataController* levels = Master::LevelData.Get()) levels->currentLevel += 1;
        Time::timeScale = 1.0f;
        Engine::Get().LoadScene("Play");
    });
}

void GameplayController::ReplayGame() {
    // This only checks; the energy itself is taken by Start in the reloaded scene.
    if (!CheckEnergy()) return;
    LeaveThroughDoors([] {
        Time::timeScale = 1.0f;
        Engine::Get().LoadScene(Engine::Get().ActiveSceneName());
    });
}

// Not a pure query: a failed check opens the refill dialog. A missing stats controller counts as
// no energy.
bool GameplayController::CheckEnergy() {
    StatsController* stats = Master::Stats.Get();
    if (stats && stats->Energy() >= 1) return true;
    OpenFillEnergyDialog();
    return false;
}

void GameplayController::OpenFillEnergyDialog() {
    if (UIController* ui = Master::UI.Get())
        ui->ShowDialog(UIController::Dialog::ListDialogs::FillEnergyDialog, 0.5f, {"ReplayScene"},
                       nullptr, nullptr, DialogController::ShowDialogType::FromTop, true, false,
                       true);
}

void GameplayController::ResumeGame() {
    // The battle's speed belongs to the Config on this button, so resuming leaves the time scale
    // to it; plain 1 is the fallback when the button or its Config is missing.
    GameObject* button = Engine::Get().Find("SpeedButton");
    if (Config* config = button ? button->GetComponent<Config>() : nullptr)
        config->CheckSpeed();
    else
        Time::timeScale = 1.0f;
}

// Has to run before a scene or template that names these components is loaded. Enemies and lanes
// have register functions of their own.
void RegisterGameplayComponents() {
    auto& r = ComponentRegistry::Get();
    r.Register<GameplayController>("GameplayController");
    RegisterConfigComponents();
    RegisterGoldDropComponents();
}

}  // namespace hl

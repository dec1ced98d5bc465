#include "screens/UIControllerGameplay.h"

#include <spdlog/spdlog.h>

#include "battle/GameplayController.h"
#include "battle/LevelController.h"
#include "core/AudioController.h"
#include "core/Master.h"
#include "core/SceneCameras.h"
#include "core/TouchController.h"
#include "data/LevelDataController.h"
#include "platform/base/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Widgets.h"

namespace hl {

namespace {

constexpr float kTitleTime = 1.5f;
constexpr float kReadyAt = 0.5f;
constexpr float kGoAt = 1.2f;
constexpr float kFlashTime = 1.0f;
constexpr float kFlashScale = 1.25f;
constexpr Color kFlashColor{1.0f, 0.25f, 0.2f, 1.0f};

constexpr const char* kScreen = "battle screen";

void PlaySound(const char* name, float volume = -1.0f) {
    if (AudioController* audio = Master::Audio.Get()) audio->PlaySound(name, volume);
}

}  // namespace

void UIControllerGameplay::OnAwake() {
    registry::PublishFillIfEmpty(Master::UI, static_cast<UIController*>(this));
    Master::UIGameplay = Ref<UIControllerGameplay>(this);
    Master::UIMenu.Reset();
    TouchController::gameplayUICamera = camera;
    SceneCameras::gameplayUI = camera;

    GameObject* root = uiRoot.Get();
    totalGoldLabel = Ref<Label>(ScreenLabel(root, kScreen, "TotalGoldLabel"));
    unitsDeadLabel = Ref<Label>(ScreenLabel(root, kScreen, "UnitsDeadLabel"));
    levelTitle = Ref<GameObject>(ScreenPart(root, kScreen, "LevelTitle"));
    levelTitleLabel = Ref<Label>(ScreenLabel(root, kScreen, "LevelTitleLabel"));
    if (GameObject* title = levelTitle.Get()) title->SetActive(false);
}

void UIControllerGameplay::OnStart() {
    if (AudioController* audio = Master::Audio.Get())
        audio->PlayBackgroundMusic("bg_gameplay_" + std::to_string(Random::Range(1, 3)), -1.0f,
                                   true);
}

void UIControllerGameplay::OnUpdate() {
    const GameplayController* gameplay = Master::Gameplay.Get();
    const LevelController* level = Master::Level.Get();
    if (Label* label = totalGoldLabel.Get(); label && gameplay)
        label->text = std::to_string(gameplay->gold);
    if (Label* label = unitsDeadLabel.Get(); label && gameplay)
        label->text = std::to_string(gameplay->unitsDead) + " / " +
                      std::to_string(level ? level->currentLevelData.NumberOfUnitsAllowedDead : 0);
}

GameObject* UIControllerGameplay::TotalGoldLabel() const {
    Label* label = totalGoldLabel.Get();
    return label ? &label->gameObject() : nullptr;
}

void UIControllerGameplay::SetNewEnemy(const std::string& enemyID) {
    spdlog::info("battle screen: a new enemy kind \"{}\" is met", enemyID);
}

void UIControllerGameplay::HightlightUnitDeadLabel() {
    Label* label = unitsDeadLabel.Get();
    if (!label) return;
    label->color = kFlashColor;
    label->transform().localScale = Vec3(kFlashScale, kFlashScale, 1);
    Ref<Label> ref(label);
    Master::WaitAndDo(
        kFlashTime,
        [ref] {
            if (Label* l = ref.Get()) {
                l->color = Color::White();
                l->transform().localScale = Vec3(1, 1, 1);
            }
        },
        this);
}

void UIControllerGameplay::ShowLevelTitle(std::function<void()> onDone) {
    GameObject* title = levelTitle.Get();
    if (!title) {
        if (onDone) onDone();
        return;
    }
    const LevelDataController* levels = Master::LevelData.Get();
    std::string text = "Level " + std::to_string(levels ? levels->currentLevel : 1);
    if (Master::isHardMode) text += "  Hard";
    if (Label* label = levelTitleLabel.Get()) label->text = text;
    title->SetActive(true);
    PlaySound("snd_showLevelTitle", 0.7f);
    Master::WaitAndDo(
        kReadyAt, [] { PlaySound("snd_ready"); }, this);
    Master::WaitAndDo(
        kGoAt, [] { PlaySound("snd_go"); }, this);
    Ref<GameObject> ref(title);
    Master::WaitAndDo(
        kTitleTime,
        [ref, onDone = std::move(onDone)] {
            if (GameObject* t = ref.Get()) t->SetActive(false);
            if (onDone) onDone();
        },
        this);
}

void RegisterGameplayScreenComponents() {
    ComponentRegistry::Get().Register<UIControllerGameplay>("UIControllerGameplay");
}

}  // namespace hl

/*
 * Drives the battle's heads-up display by polling: OnUpdate runs SetUI, which copies gold, losses
 * and level from the shared controllers into the widgets OnAwake bound by name. Widgets are held
 * as Refs and tested before use, so a missing one costs only its own display. Timed effects run
 * through Master::WaitAndDo or tweens, whose callbacks hold Refs because the objects may be gone
 * when they fire. The level title is a chain, ShowLevelTitle to TitleReady to TitleGo, that moves
 * the completion callback from step to step.
 */
#include "screens/UIControllerGameplay.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "battle/Config.h"
#include "battle/GameplayController.h"
#include "battle/LevelController.h"
#include "core/AudioController.h"
#include "core/Master.h"
#include "core/SceneCameras.h"
#include "core/TouchController.h"
#include "data/EnemyDataController.h"
#include "data/LevelDataController.h"
#include "platform/animation/Tween.h"
#include "platform/base/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Time.h"
#include "platform/ui/Widgets.h"
#include "screens/BackgroundController.h"

namespace hl {

namespace {

constexpr const char* kScreen = "battle screen";

// One world unit of the interface is half the screen height: 360 design px.
constexpr float kUnit = 360.0f;
// 72 design px: the title first stops this far left of the centre, and later swings this far right
// of it before leaving.
constexpr float kTitleXChange = 0.2f * kUnit;
// 180 design px past the left anchor, where the title ends its exit.
constexpr float kTitleExit = 0.5f * kUnit;

constexpr float kFlashTime = 1.0f;
constexpr float kNewEnemyTime = 10.0f;
constexpr float kProgressSpeed = 0.5f;  // bar share per game second
// The icon's local x runs from 165 on an empty bar to 165 - 330 = -165 on a full one, so it
// travels right to left.
constexpr float kIconStartX = 165.0f;
constexpr float kIconTravel = -330.0f;
constexpr float kDialogTime = 0.4f;

void PlaySound(const char* name, float volume = -1.0f) {
    if (AudioController* audio = Master::Audio.Get()) audio->PlaySound(name, volume);
}

int CurrentLevel() {
    const LevelDataController* levels = Master::LevelData.Get();
    return levels ? levels->currentLevel : 1;
}

// Lets the pause button find out whether its dialog can open before it freezes the battle.
bool DialogTemplateExists(const std::string& name) {
    return Resources::LoadTemplate("Prefabs/UI/Dialogs/" + name) != nullptr;
}

// Gives an empty Ref both for a null object and for an object without a T, so lookups can be
// chained without tests.
template <class T>
Ref<T> ComponentOf(GameObject* obj) {
    return Ref<T>(obj ? obj->GetComponent<T>() : nullptr);
}

}  // namespace

void UIControllerGameplay::OnAwake() {
    registry::PublishFillIfEmpty(Master::UI, static_cast<UIController*>(this));
    Master::UIGameplay = Ref<UIControllerGameplay>(this);
    // The two screen references exclude each other: this screen clears UIMenu, and the menu's
    // OnAwake clears UIGameplay.
    Master::UIMenu.Reset();
    TouchController::gameplayUICamera = camera;
    SceneCameras::gameplayUI = camera;

    GameObject* root = uiRoot.Get();
    totalGoldLabel = Ref<Label>(ScreenLabel(root, kScreen, "TotalGoldValue"));
    zombieProgressSlider = ComponentOf<Slider>(ScreenPart(root, kScreen, "ZombieProgressSlider"));
    zombieIconProgress = Ref<GameObject>(ScreenPart(root, kScreen, "ZombieIcon"));
    unitsDeadLabel = Ref<Label>(ScreenLabel(root, kScreen, "UnitsDeadValue"));
    levelIndexLabel = Ref<Label>(ScreenLabel(root, kScreen, "LevelIndexLabel"));
    newEnemy = Ref<GameObject>(ScreenPart(root, kScreen, "NewEnemy"));
    newEnemyPicture = ComponentOf<Picture>(ScreenPart(root, kScreen, "NewEnemyPicture"));
    newEnemyName = Ref<Label>(ScreenLabel(root, kScreen, "NewEnemyName"));
    config = ComponentOf<Config>(ScreenPart(root, kScreen, "SpeedButton"));

    if (GameObject* button = newEnemy.Get()) button->SetActive(false);
    if (Label* label = unitsDeadLabel.Get()) {
        // The flash tweens are looked up on the label's own object. They are switched off below
        // and stay off until HightlightUnitDeadLabel enables them.
        unitsDeadColorTween = ComponentOf<TweenColor>(&label->gameObject());
        unitsDeadScaleTween = ComponentOf<TweenScale>(&label->gameObject());
    }
    if (TweenColor* tween = unitsDeadColorTween.Get()) tween->enabled = false;
    if (TweenScale* tween = unitsDeadScaleTween.Get()) tween->enabled = false;
    // SetZombieProgress only raises the bar, so the starting value of zero has to be set here.
    if (Slider* slider = zombieProgressSlider.Get()) slider->SetValue(0);

    // The base class has bound the anchors before it calls OnAwake, so their positions can be
    // copied now.
    OnAnchorsMoved();
}

void UIControllerGameplay::OnAnchorsMoved() {
    // The cast relies on Positions and the base's Anchor sharing their numbers, 0 for left up to 4
    // for centre; reordering one enum alone would send the title to the wrong anchors. An index
    // that pos does not have falls back to a default Vec3.
    for (int i = 0; i < 5; ++i)
        positionsOnScreen[static_cast<Positions>(i)] =
            static_cast<size_t>(i) < pos.size() ? pos[i] : Vec3();
}

void UIControllerGameplay::OnStart() {
    if (AudioController* audio = Master::Audio.Get())
        audio->PlayBackgroundMusic("bg_gameplay_" + std::to_string(Random::Range(1, 3)), -1.0f,
                                   true);
}

// Gold and losses are written only when both the label and the gameplay controller exist;
// otherwise the old text stays. With 2 units lost and 5 allowed the counter reads "2/5", and
// without a level controller the allowed number shows as 0.
void UIControllerGameplay::SetUI() {
    const GameplayController* gameplay = Master::Gameplay.Get();
    const LevelController* level = Master::Level.Get();
    if (Label* label = totalGoldLabel.Get(); label && gameplay)
        label->text = std::to_string(gameplay->gold);
    if (Label* label = unitsDeadLabel.Get(); label && gameplay)
        label->text = std::to_string(gameplay->unitsDead) + "/" +
                      std::to_string(level ? level->currentLevelData.NumberOfUnitsAllowedDead : 0);
    if (Label* label = levelIndexLabel.Get())
        label->text = "Level " + std::to_string(CurrentLevel());
    // These last two calls are steps for one frame: a second SetUI in the same frame would move
    // the bar by another deltaTime and could answer the same Space press twice.
    SetZombieProgress();
    ToggleSpeedByKey();
}

void UIControllerGameplay::SetZombieProgress() {
    Slider* slider = zombieProgressSlider.Get();
    const LevelController* level = Master::Level.Get();
    if (!slider || !level) return;
    // With 2 of 8 sequences started the target is 0.25. The test for a positive total avoids
    // dividing by zero before a level has sequences.
    const float target = level->totalSequences > 0 ? static_cast<float>(level->totalSequenceIndex) /
                                                         static_cast<float>(level->totalSequences)
                                                   : 0.0f;
    // The bar glides instead of jumping, and min() stops it exactly on the target. From 0.25
    // towards 0.5, a frame of 0.02 s adds 0.01, so the gap closes in half a second of game time. A
    // target below the current value leaves the bar where it is.
    if (slider->value < target)
        slider->SetValue(std::min(target, slider->value + kProgressSpeed * Time::deltaTime));
    if (GameObject* icon = zombieIconProgress.Get()) {
        // The icon follows the displayed value, not the target, so it stays level with the gliding
        // bar: at 0.25 its x is 165 - 82.5 = 82.5.
        Vec3& p = icon->transform().localPosition;
        p.x = slider->value * kIconTravel + kIconStartX;
    }
}

// Returns null when the label was not bound, so callers have to test the result.
GameObject* UIControllerGameplay::TotalGoldLabel() const {
    Label* label = totalGoldLabel.Get();
    return label ? &label->gameObject() : nullptr;
}

// ---------------------------------------------------------------- lost units

void UIControllerGameplay::HightlightUnitDeadLabel() {
    TweenColor* color = unitsDeadColorTween.Get();
    TweenScale* scale = unitsDeadScaleTween.Get();
    if (color) color->enabled = true;
    if (scale) scale->enabled = true;
    Ref<Label> label = unitsDeadLabel;
    Ref<TweenColor> colorRef(color);
    Ref<TweenScale> scaleRef(scale);
    Master::WaitAndDo(
        kFlashTime,
        [label, colorRef, scaleRef] {
            if (Label* l = label.Get()) {
                // Colour and scale are put back by hand because a tween switched off midway would
                // leave the label at an in-between value.
                l->color = Color::White();
                l->transform().localScale = Vec3(1, 1, 1);
            }
            if (TweenColor* c = colorRef.Get()) c->enabled = false;
            if (TweenScale* s = scaleRef.Get()) s->enabled = false;
        },
        this);
}

// ---------------------------------------------------------------- new enemy

void UIControllerGameplay::SetNewEnemy(const std::string& enemyID) {
    // Stored before the button is looked up, since NewEnemyButton_OnClick later passes this id to
    // the info dialog.
    newEnemyID = enemyID;
    GameObject* button = newEnemy.Get();
    if (!button) return;
    if (Picture* picture = newEnemyPicture.Get())
        picture->picture = "Textures/Characters/Enemies/Enemy_" + enemyID + "/Idle/0";
    if (Label* name = newEnemyName.Get()) {
        EnemyDataController* enemies = Master::EnemyData.Get();
        const EnemyData* data = enemies ? enemies->GetEnemyDataByID(enemyID) : nullptr;
        // An unknown kind clears the name, so the button does not show the previous enemy's name
        // beside the new picture.
        name->text = data ? data->EnemyName : std::string();
    }
    button->SetActive(true);
    // A click may hide the button before the timer ends; hiding it again then changes nothing.
    Ref<GameObject> ref(button);
    Master::WaitAndDo(
        kNewEnemyTime,
        [ref] {
            if (GameObject* b = ref.Get()) b->SetActive(false);
        },
        this);
}

void UIControllerGameplay::NewEnemyButton_OnClick() {
    Master::PlaySoundButtonClick();
    // The dialog stops the battle while it is open and gives the chosen speed back.
    UIController* ui = Master::UI.Get();
    if (!ui) return;
    ui->ShowDialog(Dialog::ListDialogs::EnemyInfoDialog, kDialogTime, {newEnemyID, "Gameplay"},
                   nullptr, nullptr, DialogController::ShowDialogType::FromTop, true, false, true);
    // Reached only when a screen was there to take the dialog; with none published, the method has
    // returned and the button stays visible.
    if (GameObject* button = newEnemy.Get()) button->SetActive(false);
}

// ---------------------------------------------------------------- pause and speed

void UIControllerGameplay::PauseButton_OnClick() {
    Master::PlaySoundButtonClick();
    // Freezing without a dialog to resume from would leave the battle stuck.
    if (!DialogTemplateExists(Dialog::ListDialogs::PauseGame)) {
        spdlog::warn("battle screen: there is no pause dialog; the battle goes on");
        return;
    }
    // The dialog still flies in at scale 0 because its tweens run on real time. The zero also
    // makes ToggleSpeedByKey ignore Space.
    Time::timeScale = 0;
    ShowDialog(Dialog::ListDialogs::PauseGame, kDialogTime, {}, nullptr, nullptr,
               DialogController::ShowDialogType::FromTop, true, false, true);
}

void UIControllerGameplay::OnBack() {
    // Back does nothing before the battle has started or once the level is complete, so no pause
    // dialog opens in those phases.
    if (!Master::isGameStart || Master::isLevelComplete) return;
    PauseButton_OnClick();
}

void UIControllerGameplay::ToggleSpeedByKey() {
    if (!Engine::Get().input().GetKeyDown(Input::Key::Space)) return;
    // Not while frozen (pause, result) or behind a dialog.
    if (Time::timeScale == 0 || TopOpenDialog()) return;
    if (Config* speed = config.Get()) speed->ChangeSpeed();
}

bool UIControllerGameplay::OnMessage(std::string_view name, const MessageArg& arg) {
    if (name == "PauseButton_OnClick") {
        PauseButton_OnClick();
        return true;
    }
    if (name == "NewEnemyButton_OnClick") {
        NewEnemyButton_OnClick();
        return true;
    }
    return UIController::OnMessage(name, arg);
}

// ---------------------------------------------------------------- level title

void UIControllerGameplay::ShowLevelTitle(std::function<void()> onComplete) {
    PlaySound("snd_showLevelTitle", 0.7f);
    GameObject* title =
        Engine::Get().Instantiate(Master::GetGameObjectInPrefabs("UI/LevelTitle"), uiRoot.Get());
    if (!title) {
        // Without a title object there is nothing to animate, so the callback runs at once and
        // whatever waits for the title can go on.
        if (onComplete) onComplete();
        return;
    }
    levelTitle = Ref<GameObject>(title);
    levelTitleLabel = Ref<Label>(title->GetComponentInChildren<Label>(true));
    std::string text = "Level " + std::to_string(CurrentLevel());
    if (Master::isHardMode) text += "  Hard";
    if (Label* label = levelTitleLabel.Get()) label->text = text;
    // Placed at the right anchor before the tween starts: MoveX changes only x, so the height
    // comes from this anchor.
    title->transform().SetPosition(positionsOnScreen[Positions::Right]);

    Ref<UIControllerGameplay> self(this);
    // With anchors at x = 640, 0 and -640, the title runs from 640 past the centre to -72, settles
    // back at 0, rests, swings to 72 and leaves to -820. The steps and waits add up to about 1.8
    // s.
    Tween::MoveX(title, positionsOnScreen[Positions::Center].x - kTitleXChange, 0.27f)
        .OnComplete([self, onComplete = std::move(onComplete)]() mutable {
            if (self) self->TitleReady(std::move(onComplete));
        });
}

void UIControllerGameplay::TitleReady(std::function<void()> onComplete) {
    GameObject* title = levelTitle.Get();
    // If the title was destroyed in the meantime, the chain ends here and onComplete is not run.
    if (!title) return;
    PlaySound("snd_ready");
    Ref<UIControllerGameplay> self(this);
    Tween::MoveX(title, positionsOnScreen[Positions::Center].x, 0.15f)
        .OnComplete([self, onComplete = std::move(onComplete)]() mutable {
            if (!self) return;
            Master::WaitAndDo(
                0.8f,
                [self, onComplete = std::move(onComplete)]() mutable {
                    if (self) self->TitleGo(std::move(onComplete));
                },
                self.Get());
        });
}

void UIControllerGameplay::TitleGo(std::function<void()> onComplete) {
    PlaySound("snd_go");
    Ref<UIControllerGameplay> self(this);
    Master::WaitAndDo(
        0.1f,
        [self, onComplete = std::move(onComplete)]() mutable {
            // The screen and the title are both looked up again, since either may have gone during
            // the wait.
            GameObject* title = self ? self->levelTitle.Get() : nullptr;
            if (!title) return;
            const float centre = self->positionsOnScreen[Positions::Center].x;
            // Computed now and captured as a plain number, so the callbacks below depend on the
            // title alone and no longer on this screen.
            const float exit = self->positionsOnScreen[Positions::Left].x - kTitleExit;
            Ref<GameObject> titleRef(title);
            Tween::MoveX(title, centre + kTitleXChange, 0.15f)
                .OnComplete([titleRef, exit, onComplete = std::move(onComplete)]() mutable {
                    GameObject* t = titleRef.Get();
                    if (!t) return;
                    PlaySound("snd_showLevelTitle", 0.7f);
                    Tween::MoveX(t, exit, 0.3f)
                        .OnComplete([titleRef, onComplete = std::move(onComplete)] {
                            // The callback runs while the title still exists. The Ref is read
                            // again afterwards because the callback may itself have removed the
                            // title.
                            if (onComplete) onComplete();
                            if (GameObject* done = titleRef.Get()) Engine::Get().Destroy(done);
                        });
                });
        },
        this);
}

void RegisterGameplayScreenComponents() {
    ComponentRegistry::Get().Register<UIControllerGameplay>("UIControllerGameplay");
    RegisterBackgroundComponents();
}

}  // namespace hl

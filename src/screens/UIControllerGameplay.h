#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "screens/UIController.h"

namespace hl {

class Config;
class Label;
class Picture;
class Slider;
class TweenColor;
class TweenScale;

// The battle screen's heads-up display: gold, lost units against allowed ones (with a warning
// flash), the level number, the enemy-progress bar with its travelling icon, the pause, speed and
// new-enemy buttons, the level title played before the battle, and the battle music. On the
// desktop Escape pauses (and closes the pause dialog again) and Space toggles the speed.
class UIControllerGameplay : public UIController {
  public:
    enum class Positions { Left = 0, Top = 1, Right = 2, Bottom = 3, Center = 4 };

    Ref<Label> totalGoldLabel;           // "TotalGoldValue"
    Ref<Slider> zombieProgressSlider;    // "ZombieProgressSlider": share of sequences started
    Ref<GameObject> zombieIconProgress;  // "ZombieIcon", travels along the bar
    Ref<Label> unitsDeadLabel;           // "UnitsDeadValue": "lost/allowed"
    Ref<Label> levelIndexLabel;          // "LevelIndexLabel"
    Ref<GameObject> newEnemy;            // "NewEnemy", hidden at rest
    std::string newEnemyID;
    std::map<Positions, Vec3> positionsOnScreen;

    // The flash of the lost-units counter, off at rest (their content comes from the scene).
    Ref<TweenColor> unitsDeadColorTween;
    Ref<TweenScale> unitsDeadScaleTween;
    // Inside the new-enemy button: the kind's picture and name.
    Ref<Picture> newEnemyPicture;  // "NewEnemyPicture"
    Ref<Label> newEnemyName;       // "NewEnemyName"
    // The speed toggle on "SpeedButton" (Space presses it).
    Ref<Config> config;
    // The title of the running title sequence, and its label.
    Ref<GameObject> levelTitle;
    Ref<Label> levelTitleLabel;

    // First meeting with an enemy kind: shows the new-enemy button for 10 s.
    void SetNewEnemy(const std::string& enemyID);
    // Flashes the lost-units counter for 1 s (a unit died).
    void HightlightUnitDeadLabel();
    // Plays the level title (level number, ready, go), then runs onComplete.
    void ShowLevelTitle(std::function<void()> onComplete);
    // The total-gold label: coins glide to it.
    GameObject* TotalGoldLabel() const;

    void PauseButton_OnClick();
    void NewEnemyButton_OnClick();
    void SetUI();
    void SetZombieProgress();

    void OnAwake() override;
    void OnAnchorsMoved() override;
    void OnStart() override;
    void OnUpdate() override { SetUI(); }
    // Back with no dialog open pauses the battle.
    void OnBack() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

  private:
    void ToggleSpeedByKey();
    // Title steps after the title has reached its first stop.
    void TitleReady(std::function<void()> onComplete);
    void TitleGo(std::function<void()> onComplete);
};

// Registers the battle screen and the battlefield backdrop.
void RegisterGameplayScreenComponents();

}  // namespace hl
